/*
 * Sets up the desktop application and routes its events. The constructor builds the graph screen,
 * the status window and the method workflow around one formula session, and posts a command for
 * the work that needs a running event loop. From then on GetEvent filters each fetched event,
 * HandleEvent turns the commands the base class left over into calls, and Idle keeps the enabled
 * commands in step with the windows and the last run. That last run belongs to the workflow and is
 * asked for anew by each command that uses it.
 */
#include "app/main_app.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "app/calculator.h"
#include "app/desktop_file.h"
#include "app/editor_dialogs.h"
#include "app/editor_windows.h"
#include "app/help.h"
#include "app/last_run_commands.h"
#include "app/messages.h"
#include "app/options.h"
#include "app/printing.h"
#include "app/resource_dialogs.h"
#include "app/run_file.h"
#include "app/status_line.h"
#include "app/stream_types.h"
#include "desktop/file_message_box.h"
#include "methodio/messages.h"
#include "methodio/trace_files.h"
#include "platform/host/printer.h"
#include "platform/tui/core/desktop.h"
#include "platform/tui/core/dialog.h"
#include "platform/tui/core/program.h"
#include "platform/tui/editor/editor.h"
#include "resources/commands.h"
#include "resources/dialogs.h"
#include "resources/menus.h"

namespace sumvelta {

namespace {

// Opens the files named on the command line, then shows the About box.
constexpr std::uint16_t cmOpenStartFiles = 1090;

// What a paste cut short kept, in the bytes the terminal sent.
std::string CutPasteMessage(std::size_t kept, std::size_t sent) {
  return "\x03The paste was too long: only its first " + std::to_string(kept) + " of " +
         std::to_string(sent) + " bytes were kept.";
}

// A hidden window does not count, so the clipboard's window, opened hidden at start-up, does not
// by itself enable Tile and Cascade.
bool TileableWindowShown() {
  if (tui::TProgram::desktop == nullptr) return false;
  for (const auto& v : tui::TProgram::desktop->subviews()) {
    if ((v->options & tui::ofTileable) && v->GetState(tui::sfVisible)) return true;
  }
  return false;
}

}  // namespace

TMainApp::TMainApp(term::Terminal& terminal, MainAppOptions options) : tui::TApplication(terminal) {
  RegisterStreamTypes();
  // A method's file failures are message boxes on the desktop.
  SetMessageSink(ShowFileMessageBox);
  session_.PresetVariables();
  graphScreen_ = std::make_unique<TGraphScreen>(*this, host::SendPrintJob, ShowStatusMessage);
  statusWindow_ = std::make_unique<StatusWindowOnDesktop>(*this);
  // The callbacks capture this and reach graphScreen_ and statusWindow_ through it when they are
  // called. Both are therefore made before the workflow and, being declared before it, are
  // destroyed after it.
  workflow_ = std::make_unique<MethodWorkflow>(
      WorkflowServices{
          .execute_dialog = ExecuteResourceDialog,
          .open_editor =
              [this](const std::string& name) {
                const tui::TEditWindow* window = ShowWrittenFile(name);
                // The name is read back from the editor instead of copied from name, because
                // ReportInFront compares it with an editor's fileName(). Without a window it
                // becomes empty, which ReportInFront takes as no report.
                reportFile_ = window != nullptr && window->editor != nullptr
                                  ? window->editor->fileName()
                                  : std::string();
              },
          .show_graph = [this](const TGraphScreen::Draw& draw) { return graphScreen_->Show(draw); },
          .show_status = [this](std::string_view title) { statusWindow_->Show(title); },
          .hide_status = [this] { statusWindow_->Hide(); },
          .show_file_message = ShowFileMessageBox},
      session_);
  SetMinimumSize({80, 25});
  // Copied before options.clock is moved into the clock view below; InitStatusLine hands this copy
  // to the status line.
  statusClock_ = options.clock;
  InitViews();
  const tui::TRect r = GetExtent();
  ClockView = &Insert(std::make_unique<TClockIndicator>(
      tui::TRect(r.b.x - TClockIndicator::kWidth, 0, r.b.x, 1), std::move(options.clock)));
  // The editor windows enable these while they have the focus.
  DisableCommands({cmCut, cmCopy, cmPaste, cmUndo, cmClear, cmSave, cmSaveAs, cmFind, cmReplace,
                   cmSearchAgain});
  // Idle keeps these in step with the desktop, which has no window yet.
  DisableCommands({cmTile, cmCascade, cmCopyAsCsv, cmGraphLastRun, cmSaveRunAsHtml});
  tui::TEditor::editorDialog = EditorDialogHandler;
  OpenClipboardWindow();
  // The files open from the event loop, where the Open dialog and the
  // messages can run; the About box comes after them.
  startFiles_ = std::move(options.files);
  // Just one of the two commands is posted: with start files the About box has to wait, and
  // OpenStartFiles posts cmAbout itself when it is through.
  PutEvent(tui::TEvent::Command(startFiles_.empty() ? std::uint16_t{cmAbout} : cmOpenStartFiles));
}

void TMainApp::OpenStartFiles() {
  // The list leaves the member before the first file opens. A file may bring up a dialog, which
  // handles events of its own, and no list is left there to be opened twice.
  std::vector<std::string> files = std::move(startFiles_);
  startFiles_.clear();
  for (const std::string& file : files) OpenCommandLineFile(file);
  PutEvent(tui::TEvent::Command(cmAbout));
}

TMainApp::~TMainApp() {
  // This runs before the members are destroyed, so a file failure during their destruction no
  // longer asks for a message box on a desktop that is going away.
  SetMessageSink(nullptr);
}

std::unique_ptr<tui::TMenuBar> TMainApp::InitMenuBar(tui::TRect r) {
  r.b.y = r.a.y + 1;
  return std::make_unique<tui::TMenuBar>(r, MakeMenuBar());
}

std::unique_ptr<tui::TStatusLine> TMainApp::InitStatusLine(tui::TRect r) {
  r.a.y = r.b.y - 1;
  return std::make_unique<TMainStatusLine>(r, MakeStatusLine(), statusClock_,
                                           MakeReportStatusLine());
}

void TMainApp::GetEvent(tui::TEvent& event) {
  // The record is unset before the box opens: events are fetched through here while a dialog is
  // modal too, and a record still set would bring up box after box.
  if (cutPaste_) {
    const auto [kept, sent] = *cutPaste_;
    cutPaste_.reset();
    ShowTextBox(CutPasteMessage(kept, sent), tui::mfInformation | tui::mfOKButton);
  }
  tui::TApplication::GetEvent(event);
  if (event.what == tui::evPaste && event.paste.droppedBytes != 0) {
    const std::size_t kept = event.paste.utf8.size();
    // Stored as kept and sent: 1000 bytes kept with 24 dropped gives 1000 and 1024, so the message
    // reads "its first 1000 of 1024 bytes".
    cutPaste_.emplace(kept, kept + event.paste.droppedBytes);
  }
  if (event.what == tui::evCommand && event.message.command == tui::cmHelp && !HelpActive) {
    if (dynamic_cast<tui::TMenuView*>(ModalView()) != nullptr) {
      // An open menu closes on the command and hands it back: help then
      // opens over the desktop, for the item that was highlighted.
      menuHelpCtx_ = GetHelpCtx();
      return;
    }
    // A context stored when a menu closed wins over the present focus. It serves once: left set,
    // it would answer the next help request with the old menu item's topic.
    const std::uint16_t ctx = menuHelpCtx_.value_or(CurrentHelpCtx());
    menuHelpCtx_.reset();
    HandleHelpCommand(event, ctx);
  }
  if (event.what == tui::evMouseDown && event.mouse.buttons != tui::mbLeftButton) {
    event.what = tui::evNothing;
  }
}

std::uint16_t TMainApp::CurrentHelpCtx() const {
  const std::uint16_t ctx = GetHelpCtx();
  if (ctx != tui::hcNoContext || desktop == nullptr) return ctx;
  if (ModalView() != this) {
    // The dialogs a command shows without a context of their own lead to
    // that command's topic.
    const auto* dialog = dynamic_cast<const tui::TDialog*>(ModalView());
    // A modal view that is no dialog has no title to look up and keeps the empty context.
    if (dialog == nullptr) return ctx;
    static constexpr std::pair<std::string_view, std::uint16_t> kCommandTopics[] = {
        {"About", 3}, {"Find", 11}, {"Replace", 12}, {"Save file as", 65284}};
    // The whole title has to match, so a dialog whose title changes loses its topic until the
    // table follows.
    for (const auto& [title, topic] : kCommandTopics) {
      if (dialog->title == title) return topic;
    }
    return ctx;
  }
  // Editor windows carry no context: the one in front leads to the editor's
  // topic, the clipboard's window to the clipboard's.
  const auto* window = dynamic_cast<const tui::TEditWindow*>(desktop->current());
  if (window == nullptr) return ctx;
  return window == ClipboardWindow() ? kClipboardHelp : kEditorHelp;
}

void TMainApp::HandleEvent(tui::TEvent& event) {
  // The base class goes first, and only what is still a command afterwards is looked at here. A
  // command that no branch knows returns without ClearEvent, so the caller still sees it as
  // unhandled.
  tui::TApplication::HandleEvent(event);
  if (event.what != tui::evCommand) return;
  const std::uint16_t command = event.message.command;
  if (RunFileAndOptionCommand(command)) {
    ClearEvent(event);
    return;
  }
  if (command == cmCalculator) {
    OpenCalculator();
  } else if (command == cmAbout) {
    ExecuteResourceDialog("AboutDialog", nullptr);
  } else if (command == cmToggleVideo) {
    ToggleVideo();
  } else if (const MethodInfo* method = FindMethodByCommand(command)) {
    ClearEvent(event);  // the road is modal from here to its end
    workflow_->Run(*method);
    return;
  } else if (command == cmRunFileInWindow) {
    ClearEvent(event);  // the run is modal from here to its end
    RunFileInWindow(*workflow_);
    return;
  } else if (command == cmSaveDesktop) {
    if (SaveDesktop() == 0) ShowStatusMessage(DesktopSavedMessage(kDesktopFileName));
  } else if (command == cmRetrieveDesktop) {
    RetrieveDesktop();
  } else {
    return;
  }
  ClearEvent(event);
}

// True means that the command belongs here, not that it had an effect: cmGraphLastRun without a
// last run does nothing and still returns true, so HandleEvent clears it.
bool TMainApp::RunFileAndOptionCommand(std::uint16_t command) {
  switch (command) {
    case cmOpenStartFiles:
      OpenStartFiles();
      return true;
    case cmNew:
      OpenEditorWindow({}, true);
      return true;
    case cmOpen:
      ChooseFileToOpen();
      return true;
    case cmShowClipboard:
      ShowClipboard();
      return true;
    case cmChangeDir:
      ExecuteResourceDialog("ChDirDialog", nullptr);
      return true;
    case cmMouseOptions:
      ChangeMouseOptions();
      return true;
    case cmColors:
      ChangeColors();
      return true;
    case cmPrintFile:
      ChooseFileToPrint();
      return true;
    case cmReportDetail:
      ChangeReportDetail();
      return true;
    case cmCopyAsCsv:
      CopyLastRunAsCsv();
      return true;
    case cmGraphLastRun:
      // The condition tests whether the optional holds a run, so *run is reached only with one,
      // even if Idle has not yet disabled the command.
      if (const std::optional<LastRun>& run = workflow_->last_run()) {
        ShowGraphOfLastRun(*run, session_, *graphScreen_);
      }
      return true;
    case cmSaveRunAsHtml:
      if (const std::optional<LastRun>& run = workflow_->last_run()) {
        SaveLastRunAsHtml(*run, session_);
      }
      return true;
    default:
      return false;
  }
}

void TMainApp::ChangeReportDetail() {
  // The record carries 1 for Steps and 0 for Standard, both ways: the present setting goes in and
  // the choice comes back.
  tui::TDataRecord data{std::int64_t{workflow_->steps() ? 1 : 0}};
  if (ExecuteResourceDialog("ReportDetailDialog", &data) != tui::cmOK) return;
  // The shape is checked first because std::get throws when the variant holds another type; a
  // record of another shape leaves the setting alone.
  if (data.size() == 1 && std::holds_alternative<std::int64_t>(data[0])) {
    workflow_->set_steps(std::get<std::int64_t>(data[0]) == 1);
  }
}

void TMainApp::CopyLastRunAsCsv() {
  const std::optional<LastRun>& run = workflow_->last_run();
  if (!run) return;
  // The main table; a run that stopped before it had one gives its run,
  // parameters and ending instead.
  const Trace& trace = run->trace;
  const std::string csv = trace.tables.empty() ? TraceCsv(trace) : TableCsv(trace.tables.front());
  if (!tui::TEditor::CopyToClipboard(csv)) OutOfMemory();
}

void TMainApp::Idle() {
  tui::TApplication::Idle();
  if (ClockView != nullptr) ClockView->Update();
  if (auto* line = dynamic_cast<TMainStatusLine*>(statusLine)) line->Update();
  // Set again on every idle turn, so the code that finishes a run or opens, hides or closes a
  // window need not touch these commands itself.
  if (workflow_->last_run()) {
    EnableCommands({cmCopyAsCsv, cmGraphLastRun, cmSaveRunAsHtml});
  } else {
    DisableCommands({cmCopyAsCsv, cmGraphLastRun, cmSaveRunAsHtml});
  }
  if (auto* line = dynamic_cast<TMainStatusLine*>(statusLine)) {
    line->SetReportInFront(ReportInFront());
  }
  if (TileableWindowShown()) {
    EnableCommands({cmTile, cmCascade});
  } else {
    DisableCommands({cmTile, cmCascade});
  }
}

// The test goes by file name, so another editor window on the same file counts as well as the one
// the workflow opened.
bool TMainApp::ReportInFront() const {
  if (reportFile_.empty() || !workflow_->last_run() || desktop == nullptr || ModalView() != this) {
    return false;
  }
  const auto* window = dynamic_cast<const tui::TEditWindow*>(desktop->current());
  return window != nullptr && window->GetState(tui::sfVisible) && window->editor != nullptr &&
         window->editor->fileName() == reportFile_;
}

void TMainApp::OutOfMemory() {
  ShowMessage(1, {}, kErrorBox);
}

void TMainApp::WriteShellMsg() {
  std::printf("Type exit to return to Sumvelta...\n");
}

void TMainApp::ToggleVideo() {
  const term::Size size = terminal().size();
  // Going back needs the rows the last toggle gave. From 43 rows the first toggle asks for 50 and
  // the second, still at 50, for 43 again. If the window was resized to 60 in between, the second
  // is a fresh toggle and asks for 25.
  const bool back = toggled_ && size.rows == toggled_->to;
  const int rows = back                          ? toggled_->from
                   : size.rows < kTallScreenRows ? kTallScreenRows
                                                 : kShortScreenRows;
  // A terminal may give fewer rows than asked for (a window that would not
  // fit the display): it toggled all the same.
  if (const std::optional<int> now = RequestScreenRows(rows); now && *now != size.rows) {
    // The rows obtained are stored, not those asked for: a terminal that goes from 30 to 45 when
    // asked for 50 is stored as 30 and 45, and the next toggle at 45 rows finds its way back to
    // 30. size still holds the rows from before the request.
    toggled_ = back ? std::nullopt : std::optional<ToggledRows>({size.rows, *now});
    return;
  }
  // Reached both when the request gave no size and when it gave the rows the terminal already had;
  // toggled_ stays as it was.
  ShowTextBox("\x03The terminal stays at " + std::to_string(size.cols) + " x " +
                  std::to_string(size.rows) + ":\n\x03it does not resize when asked.",
              tui::mfInformation | tui::mfOKButton);
}

void TMainApp::OpenCalculator() {
  auto calculator = std::make_unique<TCalculatorDialog>();
  // Set before the hand-over below, since the move leaves calculator null.
  calculator->helpCtx = 1;
  InsertWindow(std::move(calculator));
}

}  // namespace sumvelta
