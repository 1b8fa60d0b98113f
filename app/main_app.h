#pragma once
// TMainApp: the desktop with the program's menu bar, status line and clock.
// Start-up opens the clipboard's hidden window and the files named on the
// command line, then shows the About box; from then on every menu and status-line
// command arrives in HandleEvent. It wants at least 80 x 25 cells; a
// smaller terminal shows a notice until it grows again.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/clock_indicator.h"
#include "app/formula_session_owner.h"
#include "desktop/graph_screen.h"
#include "desktop/method_workflow.h"
#include "desktop/status_window.h"
#include "expr/session.h"
#include "platform/tui/core/application.h"
#include "platform/tui/menus/menu.h"
#include "platform/tui/menus/status_line.h"

namespace sumvelta {

struct MainAppOptions {
  // The files named on the command line, opened in editor windows in this
  // order before the About box shows (a directory or a wildcard runs the
  // Open dialog instead).
  std::vector<std::string> files;
  // Where the clock reads the time of day.
  TClockIndicator::TimeSource clock = host::LocalTime;
};

// It holds the program's formula session, its variables preset to 1: the
// calculators, the forms' Graph buttons and the methods all evaluate in it.
class TMainApp : public tui::TApplication, public TFormulaSessionOwner {
 public:
  explicit TMainApp(term::Terminal& terminal, MainAppOptions options = {});
  ~TMainApp() override;

  // The platform's fetch, then the help command, then mouse presses of any
  // button but the left one alone are dropped. A paste that was cut short
  // (the terminal sent more than a paste keeps) is delivered, and the next
  // fetch first shows a message with the size kept.
  void GetEvent(tui::TEvent& event) override;
  void HandleEvent(tui::TEvent& event) override;
  // Updates the clock, takes a status-line message away once its time is
  // up, enables Tile and Cascade while a tileable window is visible on the
  // desktop and the commands on the last run once there is one, and has the
  // status line name the graph key while the last run's report is in front.
  void Idle() override;
  std::unique_ptr<tui::TMenuBar> InitMenuBar(tui::TRect r) override;
  // On the bottom row, whatever the screen's height; its messages are timed
  // by the clock of the options.
  std::unique_ptr<tui::TStatusLine> InitStatusLine(tui::TRect r) override;
  void OutOfMemory() override;
  void WriteShellMsg() override;

  // Opens another calculator window on the desktop.
  void OpenCalculator();
  // Asks the terminal to switch from the rows it has to the other mode at
  // the same width: a screen of fewer than 50 rows goes to 50, any other to
  // 25. The next toggle, while the terminal still has the rows this one
  // gave it, goes back to the rows it had before. The desktop follows when
  // the terminal reports its new size; a terminal that keeps its size gets
  // a message that says so, and the desktop stays as it is.
  void ToggleVideo();
  static constexpr int kShortScreenRows = 25;
  static constexpr int kTallScreenRows = 50;

  TClockIndicator* ClockView = nullptr;  // its own subview

  // The road of the method commands (the catalogue's); the form records it
  // keeps last as long as the application.
  MethodWorkflow& Workflow() { return *workflow_; }

  expr::Session& FormulaSession() override { return session_; }

 private:
  TClockIndicator::TimeSource statusClock_;
  expr::Session session_;  // before the workflow, which uses it
  std::unique_ptr<TGraphScreen> graphScreen_;
  std::unique_ptr<StatusWindowOnDesktop> statusWindow_;
  std::unique_ptr<MethodWorkflow> workflow_;
  // The commands of the File, Edit and Options menus that the program
  // carries out itself; false for any other command.
  bool RunFileAndOptionCommand(std::uint16_t command);
  void OpenStartFiles();
  // Options, Report Detail: Standard or Steps for the runs that follow.
  void ChangeReportDetail();
  // Edit, Copy as CSV: the last run's main table into the clipboard.
  void CopyLastRunAsCsv();
  // The full path of the last run's report, as its window was opened on it.
  std::string reportFile_;
  // The window in front of the desktop, with no dialog over it, is one on
  // the last run's report: the status line names the key of its graphs.
  bool ReportInFront() const;
  std::vector<std::string> startFiles_;
  // The help context of the focused view chain. Where the chain has none, an
  // editor window in front gives the editor's (or the clipboard's) topic, and
  // the About, Find, Replace and Save file as dialogs their command's.
  std::uint16_t CurrentHelpCtx() const;
  static constexpr std::uint16_t kEditorHelp = 1006;
  static constexpr std::uint16_t kClipboardHelp = 8;
  // The context of the menu item highlighted when F1 closed a menu.
  std::optional<std::uint16_t> menuHelpCtx_;
  // The rows the terminal had before the last toggle and the rows that
  // toggle gave it; unset once it went back.
  struct ToggledRows {
    int from;
    int to;
  };
  std::optional<ToggledRows> toggled_;
  // A paste cut short, delivered and still to be told about: the bytes
  // kept and the bytes the terminal sent.
  std::optional<std::pair<std::size_t, std::size_t>> cutPaste_;
};

}  // namespace sumvelta
