#pragma once
// TProgram: the root group on a terminal. It owns the desktop, the menu bar
// and the status line, fetches events (GetEvent) for every modal loop, runs
// Idle when nothing is waiting, and draws the screen before it waits again.
// It waits for input, a resize or the moment a view's WakeUpTime() names,
// nothing else: an idle desktop costs no processor time.
//
// A derived application builds its views by calling InitViews() from its own
// constructor (so that its InitMenuBar/InitStatusLine/InitDesktop overrides
// are used); Run() does it when it has not been done.

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/terminal/terminal.h"
#include "platform/tui/core/group.h"

namespace tui {

class TDesktop;
class TDialog;
class TMenuBar;
class TStatusLine;
class TWindow;

class TProgram : public TGroup {
 public:
  explicit TProgram(term::Terminal& terminal);
  ~TProgram() override;

  // The running program and its three main views (observers; null when absent).
  static TProgram* application;
  static TDesktop* desktop;
  static TMenuBar* menuBar;
  static TStatusLine* statusLine;

  // Mouse settings: the double-click delay in timer ticks (1/18.2 s), whether
  // the left and right buttons are swapped, and the ticks before a held
  // button starts repeating (evMouseAuto).
  static int doubleDelay;
  static bool mouseReverse;
  static int repeatDelay;

  // Builds the status line, menu bar and desktop through the Init* functions.
  void InitViews();
  virtual std::unique_ptr<TStatusLine> InitStatusLine(TRect r);
  virtual std::unique_ptr<TMenuBar> InitMenuBar(TRect r);
  virtual std::unique_ptr<TDesktop> InitDesktop(TRect r);

  // Runs the event loop until cmQuit (accepted by Valid) ends it.
  void Run();
  // Handles events until none is waiting and Idle brings none, then draws
  // the screen and returns. Modal views still running when the input runs
  // out end with cmCancel. For tests and scripted use.
  void RunUntilIdle();
  // Handles one event from the top level (or runs Idle when none comes) and
  // shows the screen; true when an event was handled. A modal view that the
  // event opens runs within it, until it ends (or, with SetStopWhenIdle,
  // until the input runs out).
  bool RunPass();
  // Draws the screen if anything changed and shows it: the view tree, then
  // the pop-ups of the modal runs in the order the runs began (or the size
  // notice while the terminal is smaller than the minimum size).
  void UpdateScreen();
  // Draws everything anew (after palette changes or a shell).
  void Redraw();
  static void RequestRepaint();

  void GetEvent(TEvent& event) override;
  void PutEvent(const TEvent& event) override;
  void HandleEvent(TEvent& event) override;
  // Called whenever no event is waiting: broadcasts command-set changes.
  // Then the program waits for input, a resize or the earliest WakeUpTime()
  // of its views (this one included: an application whose Idle has timed
  // work of its own overrides it), and runs Idle again after that.
  virtual void Idle();
  // Called when a view could not be made for lack of memory.
  virtual void OutOfMemory();
  virtual bool LowMemory();
  const TPalette& GetPalette() const override;
  // The help context of the innermost modal view.
  std::uint16_t GetHelpCtx() const override;

  // The application palette of the current mode, to edit in place.
  TPalette& AppPalette() { return palettes_[static_cast<std::size_t>(paletteMode_)]; }
  int paletteMode() const { return paletteMode_; }
  void SetPaletteMode(int mode);

  // Checks a new view: nullptr (the view destroyed) when memory is low (after
  // OutOfMemory) or when it fails Valid(cmValid).
  template <class T>
  std::unique_ptr<T> ValidView(std::unique_ptr<T> view) {
    if (!view) return nullptr;
    if (LowMemory()) {
      OutOfMemory();
      return nullptr;
    }
    if (!view->Valid(cmValid)) return nullptr;
    return view;
  }
  // May the focus leave the current window?
  bool CanMoveFocus();
  // Validates the window and inserts it on the desktop when the focus may
  // move; returns it, or nullptr when it was dropped.
  TWindow* InsertWindow(std::unique_ptr<TWindow> window);
  // Validates the dialog, fills it from data (when given), runs it modally on
  // the desktop, copies its values back into data unless the result is
  // cmCancel, and destroys it. Returns the command that ended it (cmCancel
  // when the dialog was not valid).
  std::uint16_t ExecuteDialog(std::unique_ptr<TDialog> dialog, TDataRecord* data);

  // Adapts the views to a new screen size. The views never get less than
  // the minimum size: below it the screen shows a notice instead.
  void SetScreenSize(term::Size size);
  // Asks the terminal for a screen of rows rows at its present width (the
  // screen-mode switch) and waits up to kScreenRowsWaitMs for it to take a
  // new size. The views are laid out again when the terminal reports its
  // new size; a terminal that ignores the request leaves everything as it
  // was. Returns the rows the terminal has afterwards (the old number when
  // it kept its size); nothing when it could not be asked.
  std::optional<int> RequestScreenRows(int rows);
  static constexpr int kScreenRowsWaitMs = 500;
  term::Terminal& terminal() { return terminal_; }

  // The smallest screen the views are drawn on (0 x 0, none, unless set).
  // On a smaller terminal the screen says what size is needed and what it
  // has, and only resizes, Alt+X and Ctrl+C reach the views: other keys,
  // the mouse and pastes are dropped, since the user cannot see where they
  // would go.
  void SetMinimumSize(TPoint size);
  TPoint minimumSize() const { return minSize_; }
  bool ScreenTooSmall() const;

  // The view of the innermost modal run; the program itself at the bottom.
  TView* ModalView() const;

  // When set, running out of input (after Idle) makes every modal loop end
  // with cmCancel, so a scripted run cannot wait for ever.
  void SetStopWhenIdle(bool stop) { stopWhenIdle_ = stop; }
  // True when the innermost modal loop must end: a stop, or its view left.
  bool StopRequested() const;
  // Ends every modal loop with cmCancel and Run with it.
  void RequestStop();

  // Timer ticks (18.2 a second) since the program started.
  virtual std::uint32_t Ticks() const;

 private:
  void Translate(const term::InputEvent& input, TEvent& event);
  // Drops what must not reach views the user cannot see (ScreenTooSmall).
  void FilterWhileTooSmall(TEvent& event) const;
  // Milliseconds to wait for input: until WakeUpTime or the next mouse
  // repeat, -1 for no limit.
  int WaitTimeout();
  void PaintViews(term::CellBuffer& screen);
  void PaintSizeNotice(term::CellBuffer& screen) const;
  // Where the focused view's cursor shows, and whether as a block.
  bool CursorPosition(TPoint& where, bool& block) const;

  term::Terminal& terminal_;
  std::vector<TPalette> palettes_;
  int paletteMode_ = apColor;
  bool viewsReady_ = false;
  std::deque<TEvent> pending_;
  bool stopWhenIdle_ = false;
  TPoint minSize_{0, 0};
  bool noticeShown_ = false;
  // Who wrote each cell of the last frame (row by row, writersCols_ wide):
  // the cursor shows only on a cell its view wrote.
  std::vector<const TView*> writers_;
  int writersCols_ = 0;
  bool presented_ = false;
  bool cursorShown_ = false;
  TPoint cursorAt_{-1, -1};
  bool cursorBlock_ = false;

  // Mouse tracking for double clicks and auto-repeat.
  std::uint8_t mouseButtons_ = 0;
  TPoint mouseWhere_;
  std::uint8_t lastDownButtons_ = 0;
  TPoint lastDownWhere_;
  std::uint32_t lastDownTicks_ = 0;
  bool lastDownValid_ = false;
  std::uint32_t nextAutoTicks_ = 0;
  std::chrono::steady_clock::time_point start_;
  // While input keeps coming, the screen is drawn at most this often.
  static constexpr std::chrono::milliseconds kFrameDuringInput{50};
  std::chrono::steady_clock::time_point lastFrame_{};
};

}  // namespace tui
