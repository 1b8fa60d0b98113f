/*
 * Lets the user edit a palette string one attribute byte at a time, through a group list, an item
 * list and colour selectors. Control runs as a chain of broadcasts: focusing a group fills the
 * item list, which focuses an item, which loads its attribute into the selectors and the sample. A
 * pick runs the other way, changing the byte in palette_ and then refreshing the views through
 * SetColor, which does not broadcast and so ends the chain. The selected positions live in one
 * process-wide record, read when a dialog is constructed and written when it is confirmed.
 */
#include "platform/tui/dialogs/color_dialog.h"

#include <algorithm>

#include "platform/tui/controls/button.h"
#include "platform/tui/controls/label.h"
#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/core/keys.h"
#include "platform/tui/dialogs/dialog_commands.h"

namespace tui {
namespace {

// One record shared by all colour dialogs of the process, created on first use. Callers get a
// reference and change it in place.
std::vector<std::uint8_t>& Remembered() {
  static std::vector<std::uint8_t> positions;
  return positions;
}

// Columns of one colour in a selector, and colours in a row.
constexpr int kCellWidth = 3;
constexpr int kPerRow = 4;

// A control the dialog does not use on this screen: neither shown nor
// reachable by its hot key.
void Retire(TView& view) {
  view.Hide();
  view.SetState(sfDisabled, true);
}

}  // namespace

std::vector<std::uint8_t> ColorDialogPositions() {
  return Remembered();
}

bool SetColorDialogPositions(std::span<const std::uint8_t> record) {
  if (record.empty()) {
    Remembered().clear();
    return true;
  }
  // The length is tested first, so that the count byte exists and the subtraction cannot wrap. A
  // record of 5 bytes such as {1, 3, 0, 2, 0} passes because its count 3 equals 5 - 2.
  if (record.size() < 2 || record[1] != record.size() - 2) return false;
  Remembered().assign(record.begin(), record.end());
  return true;
}

// --- TColorGroupList, TColorItemList ---

TColorGroupList::TColorGroupList(const TRect& bounds, TScrollBar* v_scroll_bar,
                                 std::vector<TColorGroup> color_groups)
    : TListViewer(bounds, 1, nullptr, v_scroll_bar), groups(std::move(color_groups)) {
  SetRange(static_cast<int>(groups.size()));
}

std::string TColorGroupList::GetText(int item, int max_len) const {
  if (item < 0 || item >= static_cast<int>(groups.size())) return {};
  // A negative max_len is raised to 0; cast directly it would become a huge length and return the
  // whole name.
  return groups[static_cast<std::size_t>(item)].name.substr(
      0, static_cast<std::size_t>(std::max(0, max_len)));
}

void TColorGroupList::FocusItem(int item) {
  TListViewer::FocusItem(item);
  Message(owner(), evBroadcast, cmColorGroupFocused, this);
}

TColorItemList::TColorItemList(const TRect& bounds, TScrollBar* v_scroll_bar)
    : TListViewer(bounds, 1, nullptr, v_scroll_bar) {}

// Focus and scroll position are reset before the range changes, so they do not carry over from the
// previous group. FocusItem broadcasts even for an empty list, which is how the dialog learns that
// it has no item to show.
void TColorItemList::SetItems(std::vector<TColorItem> new_items, int focus_item) {
  items = std::move(new_items);
  focused = 0;
  topItem = 0;
  SetRange(static_cast<int>(items.size()));
  FocusItem(focus_item);
}

const TColorItem* TColorItemList::FocusedItem() const {
  if (focused < 0 || focused >= static_cast<int>(items.size())) return nullptr;
  return &items[static_cast<std::size_t>(focused)];
}

std::string TColorItemList::GetText(int item, int max_len) const {
  if (item < 0 || item >= static_cast<int>(items.size())) return {};
  return items[static_cast<std::size_t>(item)].name.substr(
      0, static_cast<std::size_t>(std::max(0, max_len)));
}

void TColorItemList::FocusItem(int item) {
  TListViewer::FocusItem(item);
  Message(owner(), evBroadcast, cmColorItemFocused, this);
}

// --- TColorSelector ---

TColorSelector::TColorSelector(const TRect& bounds, Kind selector_kind)
    : TView(bounds), kind(selector_kind) {
  options |= ofSelectable | ofFirstClick;
  SetState(sfCursorVis, true);
}

// Stays silent because the dialog calls it while handling cmColorPicked. The remainder keeps the
// colour within the grid.
void TColorSelector::SetColor(std::uint8_t c) {
  color = static_cast<std::uint8_t>(c % Count());
  DrawView();
}

void TColorSelector::Pick(int c) {
  const int n = Count();
  // C++ remainders keep the sign, so n is added before the second one: left from 0 with 16 colours
  // gives -1, then 15. Up from 2 with 8 colours gives -2, then 6, the same column in the last row.
  c = (c % n + n) % n;
  if (c == color) return;
  color = static_cast<std::uint8_t>(c);
  DrawView();
  Message(owner(), evBroadcast, cmColorPicked, this);
}

// Each colour as three full blocks in it; the selected one with a hollow
// block in the middle (on gray for black, which would not show).
void TColorSelector::Draw() {
  const std::uint8_t back = MapColor(6);
  for (int y = 0; y < size().y; ++y) {
    TDrawBuffer b;
    b.MoveChar(0, ' ', back, size().x);
    // Colour 6 falls in row 1 at column 6, as 6 % 4 is 2 and each colour takes three cells. The
    // Count() test leaves rows past the last colour blank.
    for (int i = y * kPerRow; i < (y + 1) * kPerRow && i < Count(); ++i) {
      const int x = (i % kPerRow) * kCellWidth;
      const auto attr = static_cast<std::uint8_t>(i);
      b.MoveChar(x, 0xDB, 0, kCellWidth);
      for (int k = 0; k < kCellWidth; ++k) b.PutAttribute(x + k, attr);
      if (i == color) {
        b.PutChar(x + 1, 0x08);
        b.PutAttribute(x + 1, i == 0 ? 0x70 : attr);
      }
    }
    WriteLine(0, y, size().x, 1, b);
  }
  // The cursor goes to the middle cell of the selected colour: column 7, row 1 for colour 6.
  SetCursor((color % kPerRow) * kCellWidth + 1, color / kPerRow);
}

void TColorSelector::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evMouseDown) {
    // Colours are picked continuously while the mouse is dragged, and positions outside the view
    // are skipped.
    do {
      if (MouseInView(event.mouse.where)) {
        const TPoint p = MakeLocal(event.mouse.where);
        const int c = p.y * kPerRow + p.x / kCellWidth;
        // Without the column test, a point right of the fourth colour would count as the first
        // colour of the next row. A click at column 7, row 1 gives 1 * 4 + 7 / 3 = 6.
        if (p.x < kPerRow * kCellWidth && c < Count()) Pick(c);
      }
    } while (MouseEvent(event, evMouseMove));
    ClearEvent(event);
    return;
  }
  if (event.what != evKeyDown || !GetState(sfFocused)) return;
  switch (event.keyDown.keyCode) {
    case kbLeft:
      Pick(color - 1);
      break;
    case kbRight:
      Pick(color + 1);
      break;
    case kbUp:
      Pick(color - kPerRow);
      break;
    case kbDown:
      Pick(color + kPerRow);
      break;
    default:
      // Other keys leave uncleared, so that other views can still handle them.
      return;
  }
  ClearEvent(event);
}

// --- TMonoSelector ---

TMonoSelector::TMonoSelector(const TRect& bounds)
    : TRadioButtons(bounds, {"Normal", "Highlight", "Underline", "Inverse"}) {}

// The base call comes first, here and in MovedTo, because the dialog reads Color() while handling
// the broadcast and needs the new value.
void TMonoSelector::Press(int item) {
  TRadioButtons::Press(item);
  Message(owner(), evBroadcast, cmColorPicked, this);
}

void TMonoSelector::MovedTo(int item) {
  TRadioButtons::MovedTo(item);
  Message(owner(), evBroadcast, cmColorPicked, this);
}

void TMonoSelector::SetColor(std::uint8_t attr) {
  // A miss yields the end pointer and thus index 4, which matches no button. 0x70 gives 3, while
  // 0x1F gives 4; sel then falls back to 0 so that it still names an existing button.
  const auto* at = std::find(std::begin(kAttributes), std::end(kAttributes), attr);
  value = static_cast<std::uint32_t>(at - std::begin(kAttributes));  // 4: none
  sel = value < 4 ? static_cast<int>(value) : 0;
  DrawView();
}

// With no button on, this reports the first attribute, 0x07.
std::uint8_t TMonoSelector::Color() const {
  return value < 4 ? kAttributes[value] : kAttributes[0];
}

// --- TColorDisplay ---

TColorDisplay::TColorDisplay(const TRect& bounds, std::string sample)
    : TView(bounds), text(std::move(sample)) {}

void TColorDisplay::SetColor(std::uint8_t attr) {
  color = attr;
  DrawView();
}

void TColorDisplay::Draw() {
  TDrawBuffer b;
  const int width = size().x;
  b.MoveChar(0, ' ', 0, width);
  // The empty test also prevents an endless loop, since the step would be 0. In 14 columns "Text "
  // starts at 0, 5 and 10, and the last copy is cut to 4 characters.
  for (int x = 0; x < width && !text.empty(); x += static_cast<int>(text.size())) {
    b.MoveStr(x, text.substr(0, static_cast<std::size_t>(width - x)), 0);
  }
  for (int x = 0; x < width; ++x) b.PutAttribute(x, color);
  WriteLine(0, 0, width, size().y, b);
}

// --- TColorDialog ---

TColorDialog::TColorDialog(std::vector<TColorGroup> groups, bool monochrome)
    : TDialog(TRect(0, 0, 61, 18), "Colors"), monochrome_(monochrome) {
  options |= ofCentered;
  auto* group_bar = &Insert(std::make_unique<TScrollBar>(TRect(18, 3, 19, 14)));
  groupList =
      &Insert(std::make_unique<TColorGroupList>(TRect(3, 3, 18, 14), group_bar, std::move(groups)));
  Insert(std::make_unique<TLabel>(TRect(2, 2, 8, 3), "~G~roup", groupList));
  auto* item_bar = &Insert(std::make_unique<TScrollBar>(TRect(41, 3, 42, 14)));
  itemList = &Insert(std::make_unique<TColorItemList>(TRect(21, 3, 41, 14), item_bar));
  Insert(std::make_unique<TLabel>(TRect(20, 2, 25, 3), "~I~tem", itemList));
  foreground = &Insert(
      std::make_unique<TColorSelector>(TRect(45, 3, 57, 7), TColorSelector::Kind::kForeground));
  auto* fore_label =
      &Insert(std::make_unique<TLabel>(TRect(45, 2, 57, 3), "~F~oreground", foreground));
  background = &Insert(
      std::make_unique<TColorSelector>(TRect(45, 9, 57, 11), TColorSelector::Kind::kBackground));
  auto* back_label =
      &Insert(std::make_unique<TLabel>(TRect(45, 8, 57, 9), "~B~ackground", background));
  display = &Insert(std::make_unique<TColorDisplay>(TRect(44, 12, 58, 14), "Text "));
  mono = &Insert(std::make_unique<TMonoSelector>(TRect(44, 3, 59, 8)));
  auto* mono_label = &Insert(std::make_unique<TLabel>(TRect(43, 2, 49, 3), "~C~olor", mono));
  Insert(std::make_unique<TButton>(TRect(36, 15, 46, 17), "O~K~", cmOK, bfDefault));
  Insert(std::make_unique<TButton>(TRect(48, 15, 58, 17), "Cancel", cmCancel, bfNormal));
  // Both sets of selectors are always created, so the pointers are valid in either mode; the set
  // not wanted is retired, as the two occupy the same area.
  if (monochrome_) {
    for (TView* v : {static_cast<TView*>(foreground), static_cast<TView*>(fore_label),
                     static_cast<TView*>(background), static_cast<TView*>(back_label)}) {
      Retire(*v);
    }
  } else {
    Retire(*mono);
    Retire(*mono_label);
  }
  // This has to follow the insertions: focusing a group broadcasts to this dialog, and its handler
  // uses the lists and selectors. The explicit FocusItem(0) is what fills the item list when
  // nothing is remembered. palette_ is still empty here, so items show attribute 0 until SetData
  // supplies one.
  SelectNext(true);
  const std::vector<std::uint8_t> remembered = ColorDialogPositions();
  if (!remembered.empty()) {
    SetPositions(remembered);
  } else {
    groupList->FocusItem(0);
  }
}

std::uint8_t TColorDialog::CurrentAttr() const {
  const TColorItem* item = itemList != nullptr ? itemList->FocusedItem() : nullptr;
  // Indexes are 1-based, so 0 names no entry and index 1 is byte 0 of the string. SetCurrentAttr
  // applies the same test and never lengthens the palette.
  if (item == nullptr || item->index == 0 || item->index > palette_.size()) return 0;
  return static_cast<std::uint8_t>(palette_[item->index - 1u]);
}

void TColorDialog::SetCurrentAttr(std::uint8_t attr) {
  const TColorItem* item = itemList->FocusedItem();
  if (item == nullptr || item->index == 0 || item->index > palette_.size()) return;
  palette_[item->index - 1u] = static_cast<char>(attr);
}

void TColorDialog::ShowItem() {
  if (foreground == nullptr || background == nullptr || mono == nullptr || display == nullptr) {
    return;
  }
  const std::uint8_t attr = CurrentAttr();
  foreground->SetColor(attr & 0x0F);
  // The background has 8 colours, so the top bit of the attribute is left out: 0x9E shows
  // foreground 14 and background 1.
  background->SetColor((attr >> 4) & 0x07);
  mono->SetColor(attr);
  display->SetColor(attr);
}

void TColorDialog::HandleEvent(TEvent& event) {
  TDialog::HandleEvent(event);
  if (event.what != evBroadcast || groupList == nullptr || itemList == nullptr) return;
  void* from = event.message.infoPtr;
  switch (event.message.command) {
    case cmColorGroupFocused:
      if (from == groupList) {
        const int g = groupList->focused;
        if (g >= 0 && g < static_cast<int>(groupList->groups.size())) {
          const TColorGroup& group = groupList->groups[static_cast<std::size_t>(g)];
          // The items are copied into the list. SetItems broadcasts cmColorItemFocused before it
          // returns, so the next case runs nested inside this one and refreshes the selectors.
          itemList->SetItems(group.items, group.focused);
        } else {
          itemList->SetItems({}, 0);
        }
      }
      break;
    case cmColorItemFocused:
      if (from == itemList) {
        const int g = groupList->focused;
        if (g >= 0 && g < static_cast<int>(groupList->groups.size())) {
          // The choice is written back to the group, so returning to that group restores it. It is
          // kept in one byte, hence the clamp to 255.
          groupList->groups[static_cast<std::size_t>(g)].focused =
              static_cast<std::uint8_t>(std::clamp(itemList->focused, 0, 255));
        }
        ShowItem();
      }
      break;
    case cmColorPicked: {
      const std::uint8_t attr = CurrentAttr();
      if (from == foreground && foreground != nullptr) {
        // Only the low four bits change; the background and the top bit stay.
        SetCurrentAttr(static_cast<std::uint8_t>((attr & 0xF0) | foreground->color));
      } else if (from == background && background != nullptr) {
        // The mask 0x8F keeps the foreground and the top bit: 0x9E with background 4 becomes 0x8E
        // | 0x40 = 0xCE.
        SetCurrentAttr(static_cast<std::uint8_t>((attr & 0x8F) | (background->color << 4)));
      } else if (from == mono && mono != nullptr) {
        SetCurrentAttr(mono->Color());
      } else {
        break;
      }
      ShowItem();
      break;
    }
    default:
      break;
  }
}

// Positions are stored only once the base class has agreed and only for cmOK, so cancelling leaves
// the earlier record in place.
bool TColorDialog::Valid(std::uint16_t command) {
  if (!TDialog::Valid(command)) return false;
  if (command == cmOK) Remembered() = Positions();
  return true;
}

void TColorDialog::GetData(TDataRecord& record) const {
  record.emplace_back(palette_);
}

// Uses up one slot even when it holds something other than a string, so that whatever reads the
// record next stays aligned with GetData; the palette is then left as it was.
void TColorDialog::SetData(const TDataRecord& record, std::size_t& next) {
  if (next >= record.size()) return;
  if (const auto* s = std::get_if<std::string>(&record[next])) {
    palette_ = *s;
    ShowItem();
  }
  ++next;
}

std::vector<std::uint8_t> TColorDialog::Positions() const {
  // Capped at 255 because the count has to fit in one byte. Three groups with the second selected
  // give, for example, {1, 3, 0, 2, 0}.
  const std::size_t n = std::min<std::size_t>(groupList->groups.size(), 255);
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(std::clamp(groupList->focused, 0, 255)),
                                static_cast<std::uint8_t>(n)};
  for (std::size_t i = 0; i < n; ++i) out.push_back(groupList->groups[i].focused);
  return out;
}

void TColorDialog::SetPositions(std::span<const std::uint8_t> record) {
  if (record.size() < 2) return;
  std::vector<TColorGroup>& groups = groupList->groups;
  // The smallest of the three counts bounds the loop, so a short record or a different set of
  // groups cannot lead past either end. Groups beyond it keep their own focus.
  const std::size_t n = std::min({std::size_t{record[1]}, record.size() - 2, groups.size()});
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t items = groups[i].items.size();
    groups[i].focused =
        static_cast<std::uint8_t>(items == 0 ? 0 : std::min<std::size_t>(record[2 + i], items - 1));
  }
  // Comes last because the broadcast it causes reads the group's focused value to place the item
  // list.
  groupList->FocusItem(record[0]);
}

}  // namespace tui
