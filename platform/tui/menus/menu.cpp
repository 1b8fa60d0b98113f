/*
 * Builds menu trees, draws them as a bar or as boxes, and runs an open menu in its own event loop
 * until a command is chosen or the menu is left. A bar turns a click, an Alt+letter or cmMenu into
 * a start mode and executes itself modally; MenuSession then keeps a stack of open views, adding a
 * box for each submenu entered and removing it on the way back. The chosen command travels back as
 * a return value and is posted as an event only after the boxes are gone. The boxes point into the
 * menu tree and do not own it, so the tree must outlive the run.
 */
#include "platform/tui/menus/menu.h"

#include <algorithm>

#include "platform/tui/core/program.h"
#include "platform/tui/core/run_state.h"
#include "platform/tui/core/text.h"
#include "platform/tui/menus/status_line.h"

namespace tui {

// --- Items ---

TMenuItem::TMenuItem(const TMenuItem& other)
    : name(other.name),
      command(other.command),
      keyCode(other.keyCode),
      helpCtx(other.helpCtx),
      param(other.param),
      subMenu(other.subMenu ? std::make_unique<TMenu>(*other.subMenu) : nullptr) {}

// Makes the deep copy first and then moves it in. If copying throws, this item is unchanged, and
// an item may be assigned from one inside its own submenu, since the old tree is released only
// after the copy exists.
TMenuItem& TMenuItem::operator=(const TMenuItem& other) {
  if (this != &other) {
    TMenuItem copy(other);
    *this = std::move(copy);
  }
  return *this;
}

// Defined here because destroying the unique_ptr needs the complete TMenu, which the header
// declares only after TMenuItem.
TMenuItem::~TMenuItem() = default;

// Asks for the command's state on each call and caches nothing, so drawing and choosing both
// follow the current command set.
bool TMenuItem::Enabled() const {
  if (IsSeparator()) return false;
  return subMenu != nullptr || TView::CommandEnabled(command);
}

TMenuItem MenuItem(std::string name, std::uint16_t command, std::uint16_t key_code,
                   std::uint16_t help_ctx, std::string param) {
  TMenuItem item;
  item.name = std::move(name);
  item.command = command;
  item.keyCode = key_code;
  item.helpCtx = help_ctx;
  item.param = std::move(param);
  return item;
}

// The command stays 0, so a submenu item can never be mistaken for a chosen command.
TMenuItem SubMenu(std::string name, std::uint16_t help_ctx, std::vector<TMenuItem> items) {
  TMenuItem item;
  item.name = std::move(name);
  item.helpCtx = help_ctx;
  item.subMenu = std::make_unique<TMenu>(TMenu{std::move(items)});
  return item;
}

// The empty name is what makes it a separator.
TMenuItem MenuSeparator() {
  return TMenuItem{};
}

// Searches depth first in item order, so the first of two items with the same key wins. A disabled
// item is returned too; callers test Enabled themselves. A key code set on a submenu item is
// ignored, as only its contents are searched.
const TMenuItem* FindShortcut(const TMenu& menu, std::uint16_t key_code) {
  // Items without a shortcut hold kbNoKey, so without this test the first of them would match.
  if (key_code == kbNoKey) return nullptr;
  for (const auto& item : menu.items) {
    if (item.subMenu) {
      if (const TMenuItem* found = FindShortcut(*item.subMenu, key_code)) return found;
    } else if (!item.IsSeparator() && item.keyCode == key_code) {
      return &item;
    }
  }
  return nullptr;
}

// --- The menu while it is open ---

// One run of a menu: the root view (bar or box) and the boxes opened below
// it, which live in the root's owner in front of everything else.
class MenuSession {
 public:
  explicit MenuSession(TMenuView& root) : levels_{&root} {}
  ~MenuSession() { CloseAbove(0); }

  std::uint16_t Run();

 private:
  TMenuView& Top() { return *levels_.back(); }
  TMenuView& Root() { return *levels_.front(); }
  // Gives nullptr when nothing is highlighted (current is -1) or the index is outside the menu.
  const TMenuItem* CurrentItem(const TMenuView& v) const {
    if (v.menu == nullptr || v.current < 0 || v.current >= static_cast<int>(v.menu->items.size())) {
      return nullptr;
    }
    return &v.menu->items[static_cast<std::size_t>(v.current)];
  }
  void Open(std::size_t level, bool select_first);
  void CloseAbove(std::size_t level);
  // Moves the highlight of a view by one item, skipping separators.
  void Step(TMenuView& v, int delta);
  void First(TMenuView& v, bool last);
  // Opens the submenu or chooses the command of the top level's current item.
  void Choose(std::size_t level);
  void MoveBar(int delta);
  void MouseAt(const TEvent& e, bool pressed);
  void MouseUp(const TEvent& e);
  void Key(const TEvent& e);
  // The deepest level under the point, -1 if none.
  int LevelAt(TPoint where) const;

  // The chain of open views: the root at 0, then each box after the one it dropped from. It is
  // never empty, and no entry is owned here; boxes belong to the root's owner.
  std::vector<TMenuView*> levels_;
  // Stays 0 unless an enabled command is chosen, so every other way out reports that the menu was
  // left.
  std::uint16_t result_ = 0;
  bool done_ = false;
};

// Removes boxes from the deepest up, so that no box outlives one opened below it. The given level
// itself stays: with a bar and two boxes open, CloseAbove(0) leaves the bar and CloseAbove(1)
// leaves the bar and first box.
void MenuSession::CloseAbove(std::size_t level) {
  while (levels_.size() > level + 1) {
    TMenuView* box = levels_.back();
    levels_.pop_back();
    // Unlinked before the box is destroyed, as GetHelpCtx follows this pointer.
    levels_.back()->childMenu = nullptr;
    if (TGroup* g = box->owner()) g->Remove(box);  // the box dies here
  }
}

// Drops the box for the current item of a level, replacing whatever was open above that level.
// Does nothing for a plain command or without a highlight. The highlight inside the new box is set
// only on request: keyboard use wants one, a mouse drag sets its own.
void MenuSession::Open(std::size_t level, bool select_first) {
  TMenuView& v = *levels_[level];
  const TMenuItem* item = CurrentItem(v);
  if (item == nullptr || !item->subMenu) return;
  CloseAbove(level);
  TGroup* host = Root().owner();
  if (host == nullptr) return;
  TPoint size = TMenuBox::SizeFor(*item->subMenu);
  TRect limits = host->GetExtent();
  // A visible status line in the same owner shortens the space, so boxes do not cover it.
  if (TProgram::statusLine != nullptr && TProgram::statusLine->owner() == host &&
      TProgram::statusLine->GetState(sfVisible)) {
    limits.b.y = std::min(limits.b.y, TProgram::statusLine->origin().y);
  }
  TRect item_rect = v.GetItemRect(v.current);
  TPoint at = host->MakeLocal(v.MakeGlobal(item_rect.a));
  // Under a bar the box starts one row below the item. Beside a box it starts at the right edge
  // and one row higher, to allow for its own frame: item 2 lies on row 3, the new box on row 2,
  // and its first item on row 3 again.
  if (v.Horizontal()) {
    at.y += 1;
  } else {
    at.x = host->MakeLocal(v.MakeGlobal({v.size().x, 0})).x;
    at.y -= 1;
  }
  // Shifts the box back inside the limits. The outer max wins, so a box too large for the space
  // keeps its top left corner visible and runs over at the right or bottom.
  at.x = std::max(limits.a.x, std::min(at.x, limits.b.x - size.x));
  at.y = std::max(limits.a.y, std::min(at.y, limits.b.y - size.y));
  auto box = std::make_unique<TMenuBox>(TRect(at, at + size), item->subMenu.get(), &v);
  TMenuBox& ref = host->Insert(std::move(box));
  RunState().AddPopup(&Root(), &ref);
  v.childMenu = &ref;
  levels_.push_back(&ref);
  ref.current = -1;
  if (select_first) First(ref, false);
}

// Wraps at both ends and redraws only when it finds an item. At most n tries are made, so a menu
// of nothing but separators ends the loop with the highlight unchanged.
void MenuSession::Step(TMenuView& v, int delta) {
  const int n = v.menu != nullptr ? static_cast<int>(v.menu->items.size()) : 0;
  if (n == 0) return;
  // Without a highlight the start lies just outside the list, so that one step reaches the first
  // item going forward or the last going back.
  int i = v.current < 0 ? (delta > 0 ? -1 : n) : v.current;
  for (int k = 0; k < n; ++k) {
    // Adding n keeps the remainder from going negative: with 4 items, stepping back from 0 gives
    // (0 - 1 + 4) % 4 = 3.
    i = (i + delta + n) % n;
    if (!v.menu->items[static_cast<std::size_t>(i)].IsSeparator()) {
      v.current = i;
      v.DrawView();
      return;
    }
  }
}

// Clears the highlight so that Step enters from the chosen end and skips any separators there.
void MenuSession::First(TMenuView& v, bool last) {
  v.current = -1;
  Step(v, last ? -1 : 1);
}

// A disabled command is ignored and the menu stays open.
void MenuSession::Choose(std::size_t level) {
  TMenuView& v = *levels_[level];
  const TMenuItem* item = CurrentItem(v);
  if (item == nullptr) return;
  if (item->subMenu) {
    Open(level, true);
  } else if (item->Enabled()) {
    result_ = item->command;
    done_ = true;
  }
}

// Closes the boxes before moving, since they belong to the item being left. If the new item is a
// plain command it is only highlighted, not chosen.
void MenuSession::MoveBar(int delta) {
  CloseAbove(0);
  Step(Root(), delta);
  const TMenuItem* item = CurrentItem(Root());
  if (item != nullptr && item->subMenu) Open(0, true);
}

int MenuSession::LevelAt(TPoint where) const {
  // Deepest first, because a later box can overlap the views it was opened from.
  for (int i = static_cast<int>(levels_.size()) - 1; i >= 0; --i) {
    if (levels_[static_cast<std::size_t>(i)]->MouseInView(where)) return i;
  }
  return -1;
}

// Handles presses and drags alike: the item under the mouse becomes the highlight and its submenu
// opens at once. Commands are not chosen here but in MouseUp, so the user can still drag away.
void MenuSession::MouseAt(const TEvent& e, bool pressed) {
  int level = LevelAt(e.mouse.where);
  if (level < 0) {
    if (pressed) done_ = true;  // a click outside every menu closes them
    return;
  }
  auto l = static_cast<std::size_t>(level);
  TMenuView& v = *levels_[l];
  int item = v.ItemAt(e.mouse.where);
  // On a frame or separator the highlight and open boxes stay as they are.
  if (item < 0) return;
  // Must be worked out before current changes. Dragging within an item whose box is already open
  // then leaves that box, and deeper ones, alone.
  bool reopen = v.current != item || v.childMenu == nullptr;
  v.current = item;
  v.DrawView();
  const TMenuItem* it = CurrentItem(v);
  if (it->subMenu) {
    if (reopen) Open(l, false);
  } else {
    // A plain item has no box, so one left open by a neighbouring item goes.
    CloseAbove(l);
  }
}

void MenuSession::MouseUp(const TEvent& e) {
  int level = LevelAt(e.mouse.where);
  if (level < 0) {
    done_ = true;
    return;
  }
  TMenuView& v = *levels_[static_cast<std::size_t>(level)];
  int item = v.ItemAt(e.mouse.where);
  if (item < 0 && levels_.size() == 1 && Root().current < 0) {
    done_ = true;  // a click on the bar beside its items
    return;
  }
  // Only a release on the highlighted item counts, that is, the one the last press or drag
  // reached.
  if (item < 0 || item != v.current) return;
  const TMenuItem* it = CurrentItem(v);
  // Releasing on a submenu item leaves its box open, which lets a menu be used by single clicks as
  // well as by dragging.
  if (!it->subMenu && it->Enabled()) {
    result_ = it->command;
    done_ = true;
  }
}

// Tries the key in a fixed order: navigation in the deepest view, then Alt+letter on the bar, then
// a plain hot letter in the deepest view, and last a shortcut anywhere in the tree. The first
// match ends the search.
void MenuSession::Key(const TEvent& e) {
  const std::uint16_t key = e.keyDown.keyCode;
  const std::size_t top = levels_.size() - 1;
  TMenuView& v = Top();
  const bool bar_root = Root().Horizontal();
  // The deepest view is horizontal only while the bar has no box open, so here the arrows just
  // move the highlight.
  if (v.Horizontal()) {
    switch (key) {
      case kbLeft:
        Step(v, -1);
        return;
      case kbRight:
        Step(v, 1);
        return;
      case kbDown:
      case kbEnter:
        Choose(top);
        return;
      case kbEsc:
        done_ = true;
        return;
      default:
        break;
    }
  } else {
    switch (key) {
      case kbUp:
        Step(v, -1);
        return;
      case kbDown:
        Step(v, 1);
        return;
      case kbHome:
      case kbPgUp:
        First(v, false);
        return;
      case kbEnd:
      case kbPgDn:
        First(v, true);
        return;
      case kbEnter:
        Choose(top);
        return;
      // Goes into a submenu if there is one; otherwise moves on to the next bar item.
      case kbRight: {
        const TMenuItem* item = CurrentItem(v);
        if (item != nullptr && item->subMenu) {
          Open(top, true);
        } else if (bar_root) {
          MoveBar(1);
        }
        return;
      }
      case kbLeft:
        // In a nested box, Left goes back one level: with top at 2, CloseAbove(1) removes just the
        // deepest box. In the first box below a bar it moves to the previous bar item instead.
        if (top >= 2) {
          CloseAbove(top - 1);
        } else if (top == 1 && bar_root) {
          MoveBar(-1);
        }
        return;
      case kbEsc:
        // The root itself is a box here, so there is no level left to go back to. From a bar's
        // first box, Esc returns to the highlighted bar.
        if (top == 0) {
          done_ = true;
        } else {
          CloseAbove(top - 1);
        }
        return;
      default:
        break;
    }
  }
  // Alt+letter: the bar's item with that hot letter.
  if (char alt = GetAltChar(key)) {
    // An Alt key that matches no bar item falls through and may still be an item's shortcut.
    if (bar_root) {
      int i = Root().FindItem(alt);
      if (i >= 0) {
        // Boxes of the old item go first; Choose then opens the new item's box or takes its
        // command.
        CloseAbove(0);
        Root().current = i;
        Root().DrawView();
        Choose(0);
        return;
      }
    }
  } else if (char c = e.keyDown.charCode(); c > ' ') {
    int i = v.FindItem(UpCase(c));
    if (i >= 0) {
      v.current = i;
      v.DrawView();
      Choose(top);
      return;
    }
  }
  if (const TMenuItem* item = FindShortcut(*Root().menu, key)) {
    // A disabled item's shortcut is swallowed and the menu stays open.
    if (item->Enabled()) {
      result_ = item->command;
      done_ = true;
    }
  }
}

// Sets up the highlight or box the start mode asks for, then reads events until something sets
// done_. Afterwards the root is left without boxes or highlight, ready for another run.
std::uint16_t MenuSession::Run() {
  TMenuView& root = Root();
  switch (root.start_) {
    case TMenuView::Start::kHighlight:
      if (root.current < 0) First(root, false);
      break;
    case TMenuView::Start::kDrop:
      // The bar has normally set current already; the first item is the fallback.
      if (root.current < 0) First(root, false);
      Choose(0);
      break;
    case TMenuView::Start::kMouse:
      // Handles the press that opened the menu as though it had arrived inside the loop.
      MouseAt(root.startEvent_, true);
      break;
  }
  while (!done_) {
    TEvent e;
    root.GetEvent(e);
    switch (e.what) {
      case evNothing:
        if (root.StopWaiting()) done_ = true;
        break;
      case evMouseDown:
        MouseAt(e, true);
        break;
      case evMouseMove:
        // Movement without a button held does not change the highlight.
        if (e.mouse.buttons != 0) MouseAt(e, false);
        break;
      case evMouseUp:
        MouseUp(e);
        break;
      case evKeyDown:
        Key(e);
        break;
      case evCommand:
        // Another command (from the status line) closes the menu and runs.
        if (e.message.command != cmMenu) root.PutEvent(e);
        // The result stays 0, so a command put back in the queue is not also returned. cmMenu is
        // not put back, so repeating it simply closes the menu.
        done_ = true;
        break;
      default:
        break;
    }
  }
  CloseAbove(0);
  root.current = -1;
  root.DrawView();
  return result_;
}

// --- Menu views ---

TMenuView::TMenuView(const TRect& bounds, TMenu* menu_items, TMenuView* parent)
    : TView(bounds), menu(menu_items), parentMenu(parent) {
  // The bar redraws on the cmCommandSetChanged broadcast and needs this to receive it.
  eventMask |= evBroadcast;
}

std::uint16_t TMenuView::Execute() {
  MenuSession session(*this);
  return session.Run();
}

// Starts at the deepest open box and walks back towards the root, taking the first highlighted
// item that has a context. A box without a highlight is passed over in favour of the item it
// dropped from, and the view's own context is the last resort.
std::uint16_t TMenuView::GetHelpCtx() const {
  const TMenuView* v = this;
  while (v->childMenu != nullptr) v = v->childMenu;
  for (; v != nullptr; v = v->parentMenu) {
    if (v->menu != nullptr && v->current >= 0 &&
        v->current < static_cast<int>(v->menu->items.size())) {
      std::uint16_t h = v->menu->items[static_cast<std::size_t>(v->current)].helpCtx;
      if (h != hcNoContext) return h;
    }
  }
  return helpCtx;
}

const TPalette& TMenuView::GetPalette() const {
  static const TPalette p = {2, 3, 4, 5, 6, 7};
  return p;
}

// Either case matches. With duplicate hot letters the first item wins, and disabled items are
// found as well.
int TMenuView::FindItem(char hot) const {
  if (menu == nullptr || hot == 0) return -1;
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    const TMenuItem& item = menu->items[i];
    if (!item.IsSeparator() && HotKey(item.name) == UpCase(hot)) return static_cast<int>(i);
  }
  return -1;
}

// Tests against the same rectangles the view draws with, so clicks and drawing agree as long as
// GetItemRect does.
int TMenuView::ItemAt(TPoint global) const {
  if (menu == nullptr) return -1;
  TPoint p = MakeLocal(global);
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    if (menu->items[i].IsSeparator()) continue;
    if (GetItemRect(static_cast<int>(i)).Contains(p)) return static_cast<int>(i);
  }
  return -1;
}

// --- Menu bar ---

TMenuBar::TMenuBar(const TRect& bounds, TMenu menu_items)
    : TMenuView(bounds, nullptr, nullptr), ownMenu_(std::move(menu_items)) {
  // Set here because the base class is constructed before ownMenu_ exists.
  menu = &ownMenu_;
  growMode = gfGrowHiX;
  options |= ofPreProcess;
}

// Frees the old tree, so it must not be called while boxes of this bar are open: they point into
// that tree.
void TMenuBar::SetMenu(TMenu menu_items) {
  ownMenu_ = std::move(menu_items);
  menu = &ownMenu_;
  current = -1;
  DrawView();
}

// Adds up the widths of the items before it, starting at column 1, each name having a blank on
// either side. Two names of length 4 thus cover columns 1 to 6 and 7 to 12. A separator still
// takes two columns, and an index out of range gives an empty rectangle.
TRect TMenuBar::GetItemRect(int index) const {
  int x = 1;
  for (int i = 0; i < static_cast<int>(ownMenu_.items.size()); ++i) {
    int w = CStrLen(ownMenu_.items[static_cast<std::size_t>(i)].name) + 2;
    if (i == index) return TRect(x, 0, x + w, 1);
    x += w;
  }
  return {};
}

void TMenuBar::Draw() {
  const TAttrPair normal = GetColor(1, 3);
  const TAttrPair disabled = GetColor(2, 2);
  const TAttrPair selected = GetColor(4, 6);
  const TAttrPair selected_disabled = GetColor(5, 5);
  TDrawBuffer b;
  b.MoveChar(0, ' ', normal.normal, size().x);
  for (int i = 0; i < static_cast<int>(ownMenu_.items.size()); ++i) {
    const TMenuItem& item = ownMenu_.items[static_cast<std::size_t>(i)];
    if (item.IsSeparator()) continue;
    TRect r = GetItemRect(i);
    bool on = i == current;
    TAttrPair c = item.Enabled() ? (on ? selected : normal) : (on ? selected_disabled : disabled);
    // Colours the blanks around the name too, so the highlight fills the whole clickable area.
    b.MoveChar(r.a.x, ' ', c.normal, r.width());
    b.MoveCStr(r.a.x + 1, item.name, c);
  }
  WriteLine(0, 0, size().x, 1, b);
}

void TMenuBar::RunMenu() {
  TGroup* host = owner();
  if (host == nullptr) return;
  std::uint16_t command = host->ExecView(*this);
  // The command is posted only after the modal run has ended, and checked again in case it was
  // disabled meanwhile.
  if (command != 0 && CommandEnabled(command)) PutEvent(TEvent::Command(command));
}

// Each opening path sets the start mode, clears the event and then calls RunMenu, so the event is
// already used up when the menu's own loop begins.
void TMenuBar::HandleEvent(TEvent& event) {
  TMenuView::HandleEvent(event);
  switch (event.what) {
    case evMouseDown:
      if (MouseInView(event.mouse.where)) {
        start_ = Start::kMouse;
        // Copied before ClearEvent, since Run needs the mouse position.
        startEvent_ = event;
        ClearEvent(event);
        RunMenu();
      }
      break;
    case evKeyDown: {
      if (char alt = GetAltChar(event.keyDown.keyCode)) {
        int i = FindItem(alt);
        // A bar hot letter takes precedence over a shortcut with the same key.
        if (i >= 0) {
          current = i;
          start_ = Start::kDrop;
          ClearEvent(event);
          RunMenu();
          break;
        }
      }
      if (const TMenuItem* item = FindShortcut(ownMenu_, event.keyDown.keyCode)) {
        // Turns the key into a command in place without opening the menu. When the item is
        // disabled the key event is left as it is for other views.
        if (item->Enabled()) {
          std::uint16_t command = item->command;
          // Saved first because the assignment below overwrites the whole event.
          const KeyDownEvent key = event.keyDown;
          event = TEvent::Command(command);
          // The key it came from, with all its modifiers: a view may tell
          // Alt+Shift+Backspace (redo) from Alt+Backspace (undo).
          event.keyDown = key;
        }
      }
      break;
    }
    case evCommand:
      if (event.message.command == cmMenu) {
        // Clearing the highlight makes Run start at the first item.
        current = -1;
        start_ = Start::kHighlight;
        ClearEvent(event);
        RunMenu();
      }
      break;
    case evBroadcast:
      if (event.message.command == cmCommandSetChanged) DrawView();
      break;
    default:
      break;
  }
}

// --- Menu box ---

TMenuBox::TMenuBox(const TRect& bounds, TMenu* menu_items, TMenuView* parent)
    : TMenuView(bounds, menu_items, parent) {
  SetState(sfShadow, true);
}

// Takes the widest item, at least 10 columns, and adds the frame. A name of length 4 with the key
// text "F3" needs 1 + 4 + 1 + 3 + 2 = 11 columns, so the box is 13 wide; two such items make it 4
// high.
TPoint TMenuBox::SizeFor(const TMenu& menu) {
  int inner = 10;
  for (const auto& item : menu.items) {
    if (item.IsSeparator()) continue;
    int w = 1 + CStrLen(item.name) + 1;
    if (!item.param.empty()) w += 3 + static_cast<int>(item.param.size());
    if (item.subMenu) w += 2;
    inner = std::max(inner, w);
  }
  return {inner + 2, static_cast<int>(menu.items.size()) + 2};
}

// Item 0 is on row 1, below the frame. The full inner width counts, so a click beside the name
// works too.
TRect TMenuBox::GetItemRect(int index) const {
  return TRect(1, index + 1, size().x - 1, index + 2);
}

void TMenuBox::Draw() {
  const TAttrPair normal = GetColor(1, 3);
  const TAttrPair disabled = GetColor(2, 2);
  const TAttrPair selected = GetColor(4, 6);
  const TAttrPair selected_disabled = GetColor(5, 5);
  const int w = size().x;
  // Draws one row of frame: top edge, separator or bottom edge, depending on the characters
  // passed.
  auto line = [&](int y, std::uint8_t left, std::uint8_t fill, std::uint8_t right) {
    TDrawBuffer b;
    b.MoveChar(0, left, normal.normal, 1);
    b.MoveChar(1, fill, normal.normal, w - 2);
    b.MoveChar(w - 1, right, normal.normal, 1);
    WriteLine(0, y, w, 1, b);
  };
  line(0, 0xDA, 0xC4, 0xBF);
  int y = 1;
  for (int i = 0; i < static_cast<int>(menu->items.size()); ++i, ++y) {
    const TMenuItem& item = menu->items[static_cast<std::size_t>(i)];
    if (item.IsSeparator()) {
      line(y, 0xC3, 0xC4, 0xB4);
      continue;
    }
    bool on = i == current;
    TAttrPair c = item.Enabled() ? (on ? selected : normal) : (on ? selected_disabled : disabled);
    TDrawBuffer b;
    b.MoveChar(0, 0xB3, normal.normal, 1);
    b.MoveChar(1, ' ', c.normal, w - 2);
    b.MoveCStr(2, item.name, c);
    // The submenu mark takes the place of the key text, so a param on a submenu item is not shown.
    if (item.subMenu) {
      b.MoveChar(w - 3, 0x10, c.normal, 1);
    } else if (!item.param.empty()) {
      // Right-aligned with one blank before the frame: in a box 13 wide, "F3" starts at column 9.
      b.MoveStr(w - 2 - static_cast<int>(item.param.size()), item.param, c.normal);
    }
    b.MoveChar(w - 1, 0xB3, normal.normal, 1);
    WriteLine(0, y, w, 1, b);
  }
  // The loop leaves y one past the last item, which is the bottom row of a box sized by SizeFor.
  line(y, 0xC0, 0xC4, 0xD9);
}

}  // namespace tui
