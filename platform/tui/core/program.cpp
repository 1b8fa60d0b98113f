/*
 * Runs the application: it turns terminal input into events, routes them through the view tree and
 * paints the result. GetEvent is the hub: it takes queued events first, then reads the terminal,
 * idles, draws and waits, and Translate and FilterWhileTooSmall shape what it returns. Run,
 * RunUntilIdle and RunPass build the standard views on first use and then pull events from it.
 * Changes only request a repaint; UpdateScreen does the painting later and records which view
 * wrote each cell, which CursorPosition needs. Modal runs, stop requests and delayed destruction
 * live in the shared RunState().
 */
#include "platform/tui/core/program.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/tui/core/desktop.h"
#include "platform/tui/core/dialog.h"
#include "platform/tui/core/glyphs.h"
#include "platform/tui/core/keys.h"
#include "platform/tui/core/run_state.h"
#include "platform/tui/core/window.h"
#include "platform/tui/menus/menu.h"
#include "platform/tui/menus/status_line.h"

namespace tui {

// These are borrowed pointers: the group's subview list owns the desktop, menu bar and status
// line. Each can be null, before InitViews or when its Init function returns nothing.
TProgram* TProgram::application = nullptr;
TDesktop* TProgram::desktop = nullptr;
TMenuBar* TProgram::menuBar = nullptr;
TStatusLine* TProgram::statusLine = nullptr;
// Counted in the units of Ticks(), 18.2 a second, so 8 is about 440 ms.
int TProgram::doubleDelay = 8;
bool TProgram::mouseReverse = false;
int TProgram::repeatDelay = 8;

TProgram::TProgram(term::Terminal& terminal)
    : TGroup(TRect(0, 0, terminal.size().cols, terminal.size().rows)),
      terminal_(terminal),
      start_(std::chrono::steady_clock::now()) {
  // The run state is shared, so what an earlier program left is dropped before this one registers
  // as the root.
  RunState().Reset();
  RunState().SetRoot(this);
  RunState().BeginRun(this, false);
  application = this;
  desktop = nullptr;
  menuBar = nullptr;
  statusLine = nullptr;
  // The order matters: GetPalette uses the mode number (0, 1, 2) as the index into this list.
  for (int mode : {apColor, apBlackWhite, apMonochrome})
    palettes_.push_back(StandardAppPalette(mode));
  options = 0;
  SetState(sfVisible | sfSelected | sfFocused | sfModal | sfActive | sfExposed, true);
  TCommandSet commands = TCommandSet::All();
  commands -= TCommandSet{cmZoom, cmClose, cmResize, cmNext, cmPrev};
  SetCommands(commands);
  // Otherwise the first idle pass could announce this initial set as a change.
  ClearCommandSetChanged();
  RequestRepaint();
}

TProgram::~TProgram() {
  // The check keeps a program that is no longer the root from wiping the state of its successor.
  if (RunState().root() == this) RunState().Reset();  // frees the views kept for destruction
  if (application == this) {
    application = nullptr;
    desktop = nullptr;
    menuBar = nullptr;
    statusLine = nullptr;
  }
}

void TProgram::RequestRepaint() {
  RunState().RequestRepaint();
}

TView* TProgram::ModalView() const {
  TView* v = RunState().ModalView();
  // With no modal view recorded the program itself stands in, so callers in this class get a
  // non-null view.
  return v != nullptr ? v : const_cast<TProgram*>(this);
}

bool TProgram::StopRequested() const {
  return RunState().stopRequested() || RunState().RunEnded();
}

void TProgram::RequestStop() {
  RunState().RequestStop();
}

void TProgram::InitViews() {
  if (viewsReady_) return;
  // Set before the views are built, so a nested call cannot insert them twice.
  viewsReady_ = true;
  TRect r = GetExtent();
  // The desktop goes to the back; the status line and then the menu bar are inserted in front of
  // it.
  if (auto d = InitDesktop(r)) desktop = &InsertInFrontOf(std::move(d), nullptr);
  if (auto s = InitStatusLine(r)) statusLine = &Insert(std::move(s));
  if (auto m = InitMenuBar(r)) menuBar = &Insert(std::move(m));
}

std::unique_ptr<TStatusLine> TProgram::InitStatusLine(TRect r) {
  // Bounds exclude the lower edge: with 25 rows this is row 24 alone, the menu bar takes row 0 and
  // the desktop rows 1 to 23.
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
  // A stop request left from before would end the new run at once.
  RunState().ClearStop();
  Execute();
  UpdateScreen();
}

// Handles events until no input is waiting, without ever blocking for more. With stopWhenIdle_
// set, GetEvent polls the terminal with a zero timeout and requests a stop when it finds nothing.
// The old flag is restored at the end.
void TProgram::RunUntilIdle() {
  InitViews();
  bool saved = stopWhenIdle_;
  stopWhenIdle_ = true;
  TRunState& run = RunState();
  run.ClearStop();
  endState_ = 0;
  for (;;) {
    TEvent e;
    GetEvent(e);
    if (e.what == evNothing) {
      // An empty event alone is no reason to leave: a resize or a filtered key also comes back as
      // evNothing.
      if (run.stopRequested() || run.RunEnded()) break;
      continue;
    }
    {
      // While Busy is in scope a destroyed view stays allocated, since its own handler may be on
      // the stack. The scope closes before the views are asked about ending.
      TRunState::Busy busy;
      HandleEvent(e);
    }
    if (endState_ != 0) {
      // A view can refuse to end, for example after cmQuit; the command is then dropped and the
      // loop goes on.
      if (Valid(endState_)) break;
      endState_ = 0;
    }
  }
  run.ClearStop();
  stopWhenIdle_ = saved;
  run.FlushDestroyed();
  UpdateScreen();
}

// Handles at most one event and tells whether there was one. Unlike RunUntilIdle it may block,
// because GetEvent waits for input or the next wake-up when stopWhenIdle_ is off.
bool TProgram::RunPass() {
  InitViews();
  TEvent e;
  GetEvent(e);
  const bool handled = e.what != evNothing;
  if (handled) {
    TRunState::Busy busy;
    HandleEvent(e);
  }
  RunState().ClearStop();
  RunState().FlushDestroyed();
  UpdateScreen();
  return handled;
}

void TProgram::Redraw() {
  RequestRepaint();
}

bool TProgram::CursorPosition(TPoint& where, bool& block) const {
  const TView* v = this;
  // Follows the current views down to the innermost one, which is the only candidate for the
  // cursor.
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
  // Shown only on a cell the view itself painted: nothing in front of it,
  // no pop-up, no shadow covers it.
  const TPoint p = v->MakeGlobal(v->cursor());
  if (writersCols_ <= 0 || p.x < 0 || p.y < 0 || p.x >= writersCols_) return false;
  // The record is row by row: on an 80-column screen, column 5 of row 2 is entry 2 * 80 + 5 = 165.
  // A row below the screen is caught by the size test that follows.
  const auto i = static_cast<std::size_t>(p.y) * static_cast<std::size_t>(writersCols_) +
                 static_cast<std::size_t>(p.x);
  if (i >= writers_.size() || writers_[i] != v) return false;
  where = p;
  block = v->GetState(sfCursorIns);
  return true;
}

void TProgram::PaintViews(term::CellBuffer& screen) {
  const TRunState& run = RunState();
  auto is_popup = [&run](const TView* v) { return run.IsPopup(v); };
  TPainter painter(screen);
  painter.Paint(*this, is_popup);
  // The pop-ups over everything, in the order their runs began: a message
  // box opened from an open menu comes out over the menu's boxes.
  std::vector<TView*> popups;
  for (const TRunState::ModalRun& r : run.runs()) {
    popups.insert(popups.end(), r.popups.begin(), r.popups.end());
  }
  for (TView* p : popups) {
    // IsPopup is asked before p is dereferenced; a view that has left the tree is not painted.
    if (run.IsPopup(p) && !p->Detached()) painter.Paint(*p, is_popup);
  }
  // Taken after the pop-ups, so a cell they cover no longer counts as written by the view beneath.
  writers_ = painter.TakeWriters();
  writersCols_ = screen.cols();
}

// Lines of the notice, most important first, each with shorter forms for
// narrow screens; a line that fits in none of them is cut at the right.
void TProgram::PaintSizeNotice(term::CellBuffer& screen) const {
  const int cols = screen.cols();
  const int rows = screen.rows();
  const std::string need_x = std::to_string(minSize_.x), need_y = std::to_string(minSize_.y);
  const std::string have_x = std::to_string(cols), have_y = std::to_string(rows);
  struct Line {
    std::string text, narrow, tiny;
  };
  const Line title{"Terminal too small", "Too small", "Small"};
  const Line need{"Needs " + need_x + " x " + need_y, "Need " + need_x + "x" + need_y,
                  need_x + "x" + need_y};
  const Line have{"Has " + have_x + " x " + have_y, "Has " + have_x + "x" + have_y,
                  have_x + "x" + have_y};
  std::vector<const Line*> lines;
  // With fewer rows the blank line goes first, then the title; the needed size stays to the last.
  if (rows >= 4) {
    lines = {&title, nullptr, &need, &have};  // nullptr: a blank line
  } else if (rows == 3) {
    lines = {&title, &need, &have};
  } else if (rows == 2) {
    lines = {&need, &have};
  } else {
    lines = {&need};
  }
  const std::uint8_t text_attr = 0x07;
  const std::uint8_t title_attr = 0x0F;
  const int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) < rows; ++i) {
    if (lines[i] == nullptr) continue;
    // The text is plain ASCII, so its length is its width. The title has 18 characters: 12 columns
    // get "Too small" at x = (12 - 9) / 2 = 1, and 4 columns get "Smal".
    std::string text = lines[i]->text;
    if (static_cast<int>(text.size()) > cols) text = lines[i]->narrow;
    if (static_cast<int>(text.size()) > cols) text = lines[i]->tiny;
    if (static_cast<int>(text.size()) > cols)
      text.resize(static_cast<std::size_t>(std::max(cols, 0)));
    const int x = (cols - static_cast<int>(text.size())) / 2;
    screen.PutText(x, top + static_cast<int>(i), text, lines[i] == &title ? title_attr : text_attr);
  }
}

void TProgram::UpdateScreen() {
  term::CellBuffer& screen = terminal_.screen();
  const bool small = ScreenTooSmall();
  bool drawn = false;
  // The second test repaints when the screen crosses the minimum size, even if nobody asked for
  // it.
  if (RunState().TakeRepaint() || small != noticeShown_) {
    noticeShown_ = small;
    screen.Fill(term::Cell{' ', 0x07});
    if (small) {
      PaintSizeNotice(screen);
      // The notice belongs to no view, so the old record must not place a cursor on it.
      writers_.clear();
    } else {
      PaintViews(screen);
    }
    drawn = true;
  }
  TPoint where;
  bool block = false;
  bool shown = !small && CursorPosition(where, block);
  // A whole repaint places the cursor again: whatever drew on the terminal
  // meanwhile (a graph in its cells) may have moved or hidden it.
  bool cursor_changed =
      drawn || shown != cursorShown_ || (shown && (where != cursorAt_ || block != cursorBlock_));
  if (cursor_changed) {
    cursorShown_ = shown;
    cursorAt_ = where;
    // A hidden cursor keeps its last shape, since block was not filled in.
    if (shown) cursorBlock_ = block;
    terminal_.SetCursorBlock(cursorBlock_);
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
  // Whole ticks of 1/18.2 s, rounded down: 1000 ms gives 18.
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
      // Swaps bits 0 and 1 and keeps the others: 0x05 becomes 0x06.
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
        // A double click needs the same buttons on the same cell within doubleDelay ticks. The
        // unsigned subtraction stays right when the tick count wraps.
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
        // The first repeat of a held button waits repeatDelay ticks; GetEvent makes the later ones
        // due one tick apart.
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
    // One event for the focused view: pasted line ends and tabs must not
    // press buttons or move the focus.
    event = TEvent::Paste(PasteText(p->text));
    event.paste.utf8 = p->text;
    event.paste.droppedBytes = p->dropped_bytes;
    if (event.paste.text.empty()) event.what = evNothing;
  } else if (const auto* r = std::get_if<term::ResizeEvent>(&input)) {
    // Event stays evNothing: the resize is carried out here and no view receives it.
    SetScreenSize(r->size);
  }
}

void TProgram::GetEvent(TEvent& event) {
  event = TEvent{};
  TRunState& run = RunState();
  // A run whose view left the tree gets nothing and ends.
  if (run.RunEnded()) return;
  run.FlushDestroyed();
  // Events queued with PutEvent are delivered before the terminal is read again.
  if (pending_.empty()) {
    // Input that is already waiting is handled before the screen is drawn
    // again, so a burst of keys (a paste the terminal does not mark) costs one
    // frame, not one a key; a long burst still shows a frame now and then.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastFrame_ >= kFrameDuringInput) {
      UpdateScreen();
      lastFrame_ = now;
    }
    std::optional<term::InputEvent> input = terminal_.ReadEvent(0);
    if (!input) {
      {
        // Keeps views destroyed during the idle pass alive until it is over.
        TRunState::Busy busy;
        Idle();
      }
      if (run.RunEnded()) return;
      // Idle may have queued an event, and waiting for input would then hold it back.
      if (pending_.empty()) {
        UpdateScreen();
        lastFrame_ = std::chrono::steady_clock::now();
        input = terminal_.ReadEvent(stopWhenIdle_ ? 0 : WaitTimeout());
      }
    }
    if (input) {
      Translate(*input, event);
      FilterWhileTooSmall(event);
    } else if (pending_.empty()) {
      if (mouseButtons_ != 0 && !stopWhenIdle_ && !ScreenTooSmall() && Ticks() >= nextAutoTicks_) {
        event.what = evMouseAuto;
        event.mouse.where = mouseWhere_;
        event.mouse.buttons = mouseButtons_;
        nextAutoTicks_ = Ticks() + 1;
      } else if (stopWhenIdle_) {
        // Nothing is waiting, so this ends RunUntilIdle.
        run.RequestStop();
      }
    }
  }
  if (event.what == evNothing && !pending_.empty()) {
    event = pending_.front();
    pending_.pop_front();
  }
  if (event.what == evNothing) return;
  // Any delivered event may change a view, so the next UpdateScreen paints everything again.
  RequestRepaint();
  // The status line sees keys and left clicks first, so its items work inside
  // modal views too. Other clicks reach it (outside modal views) through the
  // normal routing, after any filter a derived GetEvent applies.
  if (statusLine != nullptr && statusLine->GetState(sfVisible)) {
    // A press while a view follows a held button (its release was lost) is
    // that view's: the status line would take the release it waits for.
    if (event.what == evKeyDown ||
        (event.what == evMouseDown && event.mouse.buttons == mbLeftButton && !FollowingMouse() &&
         statusLine->MouseInView(event.mouse.where))) {
      statusLine->HandleEvent(event);
    }
  }
}

// Returns how many milliseconds ReadEvent may wait: -1 without limit, 0 when a wake-up is already
// due. Times are rounded up so that the wait does not end just before the tick: tick 1 gives
// (10000 + 181) / 182 = 55 ms, where Ticks() is 1, while at 54 ms it is still 0.
int TProgram::WaitTimeout() {
  TWakeTime wake = WakeUpTime();
  if (mouseButtons_ != 0 && !ScreenTooSmall()) {
    // Ticks are 1/18.2 s from the start.
    const auto at = start_ + std::chrono::milliseconds(
                                 (static_cast<std::int64_t>(nextAutoTicks_) * 10000 + 181) / 182);
    wake = std::min(wake, at);
  }
  if (wake == kNoWakeUp) return -1;
  const auto now = std::chrono::steady_clock::now();
  if (wake <= now) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wake - now).count();
  return static_cast<int>(std::min<std::int64_t>(ms, INT_MAX));
}

// While only the size notice shows, keys, mouse and pastes must not act on views the user cannot
// see. Alt+X and Ctrl+C still pass, and other kinds of event are left alone.
void TProgram::FilterWhileTooSmall(TEvent& event) const {
  if (!ScreenTooSmall()) return;
  if (event.what == evKeyDown &&
      (event.keyDown.keyCode == kbAltX || event.keyDown.keyCode == kbCtrlC)) {
    return;
  }
  if (event.what & (evKeyDown | evMouse | evPaste)) event = TEvent{};
}

void TProgram::PutEvent(const TEvent& event) {
  pending_.push_back(event);
}

void TProgram::HandleEvent(TEvent& event) {
  if (event.what == evKeyDown) {
    char c = GetAltChar(event.keyDown.keyCode);
    // GetAltChar also returns letters and '0', which are not window numbers. If no window clears
    // the broadcast, the key takes the normal route below.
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
  // Tested after the group's routing, so a view may consume cmQuit first.
  if (event.what == evCommand && event.message.command == cmQuit) {
    EndModal(cmQuit);
    ClearEvent(event);
  }
}

void TProgram::Idle() {
  if (CommandSetChanged()) {
    // Cleared before the broadcast, so a change made by one of its receivers is announced in the
    // next idle pass.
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
  // ModalView can return this program, and calling GetHelpCtx on it here would recurse without
  // end.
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

// Takes ownership in every case: when nullptr is returned the window has been freed, otherwise the
// desktop owns it and the pointer is borrowed.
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
  // The dialog may have been destroyed during its run, which leaves the pointer null. On cancel
  // the caller's record stays as it was.
  if (result != cmCancel && data != nullptr && dialog) {
    data->clear();
    dialog->GetData(*data);
  }
  return result;
}

void TProgram::SetScreenSize(term::Size size) {
  term::CellBuffer& screen = terminal_.screen();
  if (screen.size() != size) screen.Resize(size);
  // The views are never laid out below the minimum: with a minimum of 80 x 25, a 60 x 30 terminal
  // gives bounds of 80 x 30, and the notice is painted in their place.
  ChangeBounds(TRect(0, 0, std::max(size.cols, minSize_.x), std::max(size.rows, minSize_.y)));
  RequestRepaint();
}

std::optional<int> TProgram::RequestScreenRows(int rows) {
  if (rows <= 0) return std::nullopt;
  const std::optional<term::Size> now =
      terminal_.RequestSizeAndWait({terminal_.size().cols, rows}, kScreenRowsWaitMs);
  if (!now) return std::nullopt;
  // The rows come from the size the terminal call returns, so the caller should use them instead
  // of the number it asked for.
  return now->rows;
}

void TProgram::SetMinimumSize(TPoint size) {
  // Zero, also used for negative values, means no minimum in that direction.
  minSize_ = {std::max(0, size.x), std::max(0, size.y)};
  SetScreenSize(terminal_.size());
}

bool TProgram::ScreenTooSmall() const {
  const term::Size s = terminal_.size();
  return s.cols < minSize_.x || s.rows < minSize_.y;
}

}  // namespace tui
