#include "platform/tui/core/program.h"

#include <algorithm>

#include "platform/tui/core/desktop.h"
#include "platform/tui/core/dialog.h"
#include "platform/tui/core/keys.h"
#include "platform/tui/core/window.h"
#include "platform/tui/menus/menu.h"
#include "platform/tui/menus/status_line.h"

namespace tui {

TProgram* TProgram::application = nullptr;
TDesktop* TProgram::desktop = nullptr;
TMenuBar* TProgram::menuBar = nullptr;
TStatusLine* TProgram::statusLine = nullptr;
int TProgram::doubleDelay = 8;
bool TProgram::mouseReverse = false;
int TProgram::repeatDelay = 8;
bool TProgram::repaintPending_ = true;

namespace {

// How long the loop waits for input before it calls Idle again.
constexpr int kWaitMs = 50;

}  // namespace

TProgram::TProgram(term::Terminal& terminal)
    : TGroup(TRect(0, 0, terminal.size().cols, terminal.size().rows)),
      terminal_(terminal),
      start_(std::chrono::steady_clock::now()) {
  application = this;
  desktop = nullptr;
  menuBar = nullptr;
  statusLine = nullptr;
  for (int mode : {apColor, apBlackWhite, apMonochrome})
    palettes_.push_back(StandardAppPalette(mode));
  options = 0;
  SetState(sfVisible | sfSelected | sfFocused | sfModal | sfActive | sfExposed, true);
  TCommandSet commands = TCommandSet::All();
  commands -= TCommandSet{cmZoom, cmClose, cmResize, cmNext, cmPrev};
  SetCommands(commands);
  ClearCommandSetChanged();
  modal_.push_back(this);
  RequestRepaint();
}

TProgram::~TProgram() {
  if (application == this) {
    application = nullptr;
    desktop = nullptr;
    menuBar = nullptr;
    statusLine = nullptr;
  }
}

void TProgram::RequestRepaint() {
  repaintPending_ = true;
}

void TProgram::InitViews() {
  if (viewsReady_) return;
  viewsReady_ = true;
  TRect r = GetExtent();
  if (auto d = InitDesktop(r)) desktop = &InsertInFrontOf(std::move(d), nullptr);
  if (auto s = InitStatusLine(r)) statusLine = &Insert(std::move(s));
  if (auto m = InitMenuBar(r)) menuBar = &Insert(std::move(m));
}

std::unique_ptr<TStatusLine> TProgram::InitStatusLine(TRect r) {
  r.a.y = r.b.y - 1;
  std::vector<TStatusItem> items = {
      {"~Alt-X~ Exit", kbAltX, cmQuit}, {"", kbF10, cmMenu},
      {"", kbAltF3, cmClose},           {"", kbF5, cmZoom},
      {"", kbCtrlF5, cmResize},         {"", kbF6, cmNext},
      {"", kbShiftF6, cmPrev},
  };
  return std::make_unique<TStatusLine>(r, std::vector<TStatusDef>{{0, 0xFFFF, std::move(items)}});
}

std::unique_ptr<TMenuBar> TProgram::InitMenuBar(TRect r) {
  r.b.y = r.a.y + 1;
  return std::make_unique<TMenuBar>(r, TMenu{});
}

std::unique_ptr<TDesktop> TProgram::InitDesktop(TRect r) {
  r.a.y += 1;
  r.b.y -= 1;
  return std::make_unique<TDesktop>(r);
}

void TProgram::Run() {
  InitViews();
  stopRequested_ = false;
  Execute();
  UpdateScreen();
}

void TProgram::RunUntilIdle() {
  InitViews();
  bool saved = stopWhenIdle_;
  stopWhenIdle_ = true;
  stopRequested_ = false;
  endState_ = 0;
  for (;;) {
    TEvent e;
    GetEvent(e);
    if (e.what == evNothing) {
      if (stopRequested_) break;
      continue;
    }
    HandleEvent(e);
    if (endState_ != 0) {
      if (Valid(endState_)) break;
      endState_ = 0;
    }
  }
  stopRequested_ = false;
  stopWhenIdle_ = saved;
  FlushDestroyed();
  UpdateScreen();
}

bool TProgram::RunPass() {
  InitViews();
  TEvent e;
  GetEvent(e);
  const bool handled = e.what != evNothing;
  if (handled) HandleEvent(e);
  stopRequested_ = false;
  FlushDestroyed();
  UpdateScreen();
  return handled;
}

void TProgram::Redraw() {
  RequestRepaint();
}

bool TProgram::CursorPosition(TPoint& where) const {
  const TView* v = this;
  while (const auto* g = dynamic_cast<const TGroup*>(v)) {
    if (g->current() == nullptr) break;
    v = g->current();
  }
  if (v == this || !v->GetState(sfFocused | sfCursorVis)) return false;
  // The modal view must be on the focus chain (not so while a menu runs).
  bool modal_on_chain = false;
  for (const TView* w = v; w != nullptr; w = w->owner()) {
    if (w == ModalView()) modal_on_chain = true;
  }
  if (!modal_on_chain) return false;
  if (!v->GetExtent().Contains(v->cursor())) return false;
  TPoint p = v->MakeGlobal(v->cursor());
  for (const TView* w = v; w->owner() != nullptr; w = w->owner()) {
    // Nothing in front of a modal view painted over the menus hides it.
    if (w == ModalView() && OverMenu(w)) break;
    const TGroup* g = w->owner();
    if (!w->GetState(sfVisible) || !g->MouseInView(p)) return false;
    const auto& list = g->subviews();
    for (int i = g->IndexOf(w) + 1; i < static_cast<int>(list.size()); ++i) {
      const TView* s = list[static_cast<std::size_t>(i)].get();
      if (s->GetState(sfVisible) && s->MouseInView(p)) return false;
    }
  }
  where = p;
  return true;
}

bool TProgram::OverMenu(const TView* view) const {
  bool menu_below = false;
  for (const TView* v : modal_) {
    if (v == view) return menu_below && dynamic_cast<const TMenuView*>(v) == nullptr;
    if (dynamic_cast<const TMenuView*>(v) != nullptr) menu_below = true;
  }
  return false;
}

// An open menu's boxes live in front of everything in the menu's owner, so a
// modal view run while the menu is open (a message box on the desktop, say)
// would be drawn behind them. Such views are painted once more on top, in
// the order they were opened, with the boxes of any menu opened from them.
void TProgram::PaintOverMenus(term::CellBuffer& screen) {
  bool menu_below = false;
  for (TView* v : modal_) {
    if (auto* menu = dynamic_cast<TMenuView*>(v)) {
      if (menu_below) {
        for (TMenuView* box = menu->childMenu; box != nullptr; box = box->childMenu) {
          box->DrawInto(screen);
        }
      }
      menu_below = true;
    } else if (menu_below) {
      v->DrawInto(screen);
    }
  }
}

void TProgram::UpdateScreen() {
  term::CellBuffer& screen = terminal_.screen();
  bool drawn = false;
  if (repaintPending_) {
    repaintPending_ = false;
    if (screen.size() != term::Size{size().x, size().y}) {
      screen.Resize({size().x, size().y});
    }
    screen.Fill(term::Cell{});
    DrawInto(screen);
    PaintOverMenus(screen);
    drawn = true;
  }
  TPoint where;
  bool shown = CursorPosition(where);
  bool cursor_changed = shown != cursorShown_ || (shown && where != cursorAt_);
  if (cursor_changed) {
    cursorShown_ = shown;
    cursorAt_ = where;
    terminal_.SetCursor(where.x, where.y, shown);
  }
  if (drawn || cursor_changed || !presented_) {
    presented_ = true;
    terminal_.Present();
  }
}

std::uint32_t TProgram::Ticks() const {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  start_)
                .count();
  return static_cast<std::uint32_t>(ms * 182 / 10000);
}

void TProgram::Translate(const term::InputEvent& input, TEvent& event) {
  event = TEvent{};
  if (const auto* k = std::get_if<term::KeyEvent>(&input)) {
    event.what = evKeyDown;
    event.keyDown.keyCode = k->code;
    event.keyDown.modifiers = k->modifiers;
    event.keyDown.text = k->text;
  } else if (const auto* m = std::get_if<term::MouseEvent>(&input)) {
    std::uint8_t buttons = m->buttons;
    if (mouseReverse) {
      buttons = static_cast<std::uint8_t>((buttons & ~0x03) | ((buttons & 1) << 1) |
                                          ((buttons >> 1) & 1));
    }
    event.mouse.where = {m->x, m->y};
    event.mouse.buttons = buttons;
    event.mouse.modifiers = m->modifiers;
    mouseWhere_ = event.mouse.where;
    switch (m->action) {
      case term::MouseAction::kDown: {
        event.what = evMouseDown;
        std::uint32_t now = Ticks();
        if (lastDownValid_ && buttons == lastDownButtons_ && event.mouse.where == lastDownWhere_ &&
            now - lastDownTicks_ <= static_cast<std::uint32_t>(std::max(doubleDelay, 0))) {
          event.mouse.doubleClick = true;
          lastDownValid_ = false;  // a third click starts again
        } else {
          lastDownValid_ = true;
          lastDownButtons_ = buttons;
          lastDownWhere_ = event.mouse.where;
          lastDownTicks_ = now;
        }
        mouseButtons_ = buttons;
        nextAutoTicks_ = now + static_cast<std::uint32_t>(std::max(repeatDelay, 1));
        break;
      }
      case term::MouseAction::kUp:
        event.what = evMouseUp;
        mouseButtons_ = buttons;
        break;
      case term::MouseAction::kMove:
        event.what = evMouseMove;
        mouseButtons_ = buttons;
        break;
      case term::MouseAction::kWheelUp:
      case term::MouseAction::kWheelDown:
        event.what = evMouseWheel;
        event.mouse.wheel = m->action == term::MouseAction::kWheelUp ? -1 : 1;
        break;
    }
  } else if (const auto* p = std::get_if<term::PasteEvent>(&input)) {
    // Pasted text arrives as typed keys; a CR LF pair is one Enter.
    const std::string& text = p->text;
    for (std::size_t i = 0; i < text.size(); ++i) {
      auto ch = static_cast<unsigned char>(text[i]);
      if (ch == '\r' || ch == '\n') {
        if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        pending_.push_back(TEvent::Key(kbEnter));
      } else if (ch == '\t') {
        pending_.push_back(TEvent::Key(kbTab));
      } else if (ch >= 0x20 && ch < 0x7F) {
        pending_.push_back(TEvent::Key(KeyCodeFor(static_cast<char>(ch))));
      }
    }
  } else if (const auto* r = std::get_if<term::ResizeEvent>(&input)) {
    SetScreenSize(r->size);
  }
}

void TProgram::GetEvent(TEvent& event) {
  FlushDestroyed();
  event = TEvent{};
  if (pending_.empty()) {
    UpdateScreen();
    std::optional<term::InputEvent> input = terminal_.ReadEvent(stopWhenIdle_ ? 0 : kWaitMs);
    if (!input) {
      Idle();
      if (pending_.empty()) input = terminal_.ReadEvent(0);
    }
    if (input) {
      Translate(*input, event);
    } else if (pending_.empty()) {
      if (mouseButtons_ != 0 && !stopWhenIdle_ && Ticks() >= nextAutoTicks_) {
        event.what = evMouseAuto;
        event.mouse.where = mouseWhere_;
        event.mouse.buttons = mouseButtons_;
        nextAutoTicks_ = Ticks() + 1;
      } else if (stopWhenIdle_) {
        stopRequested_ = true;
      }
    }
  }
  if (event.what == evNothing && !pending_.empty()) {
    event = pending_.front();
    pending_.pop_front();
  }
  if (event.what == evNothing) return;
  RequestRepaint();
  // The status line sees keys and left clicks first, so its items work inside
  // modal views too. Other clicks reach it (outside modal views) through the
  // normal routing, after any filter a derived GetEvent applies.
  if (statusLine != nullptr && statusLine->GetState(sfVisible)) {
    if (event.what == evKeyDown ||
        (event.what == evMouseDown && event.mouse.buttons == mbLeftButton &&
         statusLine->MouseInView(event.mouse.where))) {
      statusLine->HandleEvent(event);
    }
  }
}

void TProgram::PutEvent(const TEvent& event) {
  pending_.push_back(event);
}

void TProgram::HandleEvent(TEvent& event) {
  if (event.what == evKeyDown) {
    char c = GetAltChar(event.keyDown.keyCode);
    if (c >= '1' && c <= '9' && desktop != nullptr) {
      TEvent e = TEvent::Broadcast(cmSelectWindowNum);
      e.message.infoLong = c - '0';
      desktop->HandleEvent(e);
      if (e.what == evNothing) {
        ClearEvent(event);
        return;
      }
    }
  }
  TGroup::HandleEvent(event);
  if (event.what == evCommand && event.message.command == cmQuit) {
    EndModal(cmQuit);
    ClearEvent(event);
  }
}

void TProgram::Idle() {
  if (CommandSetChanged()) {
    ClearCommandSetChanged();
    Message(this, evBroadcast, cmCommandSetChanged, nullptr);
    RequestRepaint();
  }
}

void TProgram::OutOfMemory() {}

bool TProgram::LowMemory() {
  return false;
}

const TPalette& TProgram::GetPalette() const {
  return palettes_[static_cast<std::size_t>(paletteMode_)];
}

std::uint16_t TProgram::GetHelpCtx() const {
  const TView* top = ModalView();
  if (top != nullptr && top != this) return top->GetHelpCtx();
  return TGroup::GetHelpCtx();
}

void TProgram::SetPaletteMode(int mode) {
  paletteMode_ = std::clamp(mode, apColor, apMonochrome);
  RequestRepaint();
}

bool TProgram::CanMoveFocus() {
  return desktop == nullptr || desktop->Valid(cmReleasedFocus);
}

TWindow* TProgram::InsertWindow(std::unique_ptr<TWindow> window) {
  window = ValidView(std::move(window));
  if (!window || desktop == nullptr) return nullptr;
  if (!CanMoveFocus()) return nullptr;
  return &desktop->Insert(std::move(window));
}

std::uint16_t TProgram::ExecuteDialog(std::unique_ptr<TDialog> dialog, TDataRecord* data) {
  dialog = ValidView(std::move(dialog));
  if (!dialog) return cmCancel;
  if (data != nullptr) {
    std::size_t next = 0;
    dialog->SetData(*data, next);
  }
  std::uint16_t result = desktop != nullptr ? desktop->ExecView(dialog) : ExecView(dialog);
  if (result != cmCancel && data != nullptr && dialog) {
    data->clear();
    dialog->GetData(*data);
  }
  return result;
}

void TProgram::SetScreenSize(term::Size size) {
  term::CellBuffer& screen = terminal_.screen();
  if (screen.size() != size) screen.Resize(size);
  ChangeBounds(TRect(0, 0, size.cols, size.rows));
  RequestRepaint();
}

void TProgram::DestroyLater(std::unique_ptr<TView> view) {
  destroyed_.emplace_back(modal_.size(), std::move(view));
}

void TProgram::FlushDestroyed() {
  std::size_t depth = modal_.size();
  // Destroying a view may destroy more; take the due ones out first.
  std::vector<std::unique_ptr<TView>> due;
  for (auto it = destroyed_.begin(); it != destroyed_.end();) {
    if (it->first >= depth) {
      due.push_back(std::move(it->second));
      it = destroyed_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace tui
