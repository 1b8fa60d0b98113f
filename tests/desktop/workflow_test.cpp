// The road of a method command, driven with scripted dialogs on a headless
// desktop: which dialogs it asks for, with what data, what it writes, runs
// and opens, and what survives a run (the form records, keys typed while the
// method computes, a resize meanwhile).

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/method_workflow.h"
#include "desktop/status_window.h"
#include "desktop/workflow_commands.h"
#include "methodio/backup.h"
#include "methodio/input_file_writer.h"
#include "methodio/writers.h"
#include "platform/tui/core/desktop.h"
#include "tests/platform/tui/tui_test_support.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/snapshot.h"

namespace sumvelta {
namespace {

namespace fs = std::filesystem;
namespace tt = tui::testing;
using namespace std::string_literals;
using testing::MatchesSnapshot;
using testing::ReadAll;
using testing::ScratchDirectory;

class DesktopApp : public tt::ScriptedApp {
 public:
  explicit DesktopApp(term::HeadlessTerminal& t) : ScriptedApp(t) { InitViews(); }
};

// One dialog the script expects: its key, and what the user does in it
// (changes the data, returns the command that ends it).
struct Step {
  std::string key;
  std::function<std::uint16_t(tui::TDataRecord*)> act;
};

Step Answer(std::string key, std::uint16_t command) {
  return {std::move(key), [command](tui::TDataRecord*) { return command; }};
}
// A file dialog that hands back the name.
Step Choose(std::string key, std::string name, std::uint16_t command = tui::cmOK) {
  return {std::move(key), [name, command](tui::TDataRecord* data) {
            *data = {name};
            return command;
          }};
}
// A form filled with the values and closed with the command.
Step Fill(std::string key, tui::TDataRecord values, std::uint16_t command = tui::cmOK) {
  return {std::move(key), [values, command](tui::TDataRecord* data) {
            *data = values;
            return command;
          }};
}

// The program's side of the road, scripted, and what the road did with it.
class Script {
 public:
  std::deque<Step> steps;
  std::vector<std::string> asked;        // the keys of the dialogs run
  std::vector<tui::TDataRecord> handed;  // the data each got
  std::vector<std::string> opened;       // the files opened in editors
  std::vector<std::string> statuses;     // the status windows' titles, "-" when one went
  std::vector<std::string> messages;     // what each file message shown says failed
  int graphs = 0;
  // Where the status windows are really shown, when set.
  StatusWindowOnDesktop* status_window = nullptr;

  WorkflowServices Services() {
    return {
        .execute_dialog = [this](std::string_view key, tui::TDataRecord* data) -> std::uint16_t {
          asked.emplace_back(key);
          handed.push_back(data != nullptr ? *data : tui::TDataRecord{});
          if (steps.empty() || steps.front().key != key) return tui::cmCancel;
          Step step = std::move(steps.front());
          steps.pop_front();
          return step.act(data);
        },
        .open_editor = [this](const std::string& name) { opened.push_back(name); },
        .show_graph =
            [this](const std::function<GraphOutcome(GraphOutput&)>&) {
              ++graphs;
              return GraphOutcome{};
            },
        .show_status =
            [this](std::string_view title) {
              statuses.emplace_back(title);
              if (status_window != nullptr) status_window->Show(title);
            },
        .hide_status =
            [this] {
              statuses.emplace_back("-");
              if (status_window != nullptr) status_window->Hide();
            },
        .show_file_message =
            [this](const FileMessage& message) {
              // The line that says what failed, between the reason and the name.
              messages.push_back(message.lines.size() > 1 ? message.lines[1] : "");
            }};
  }
};

const MethodInfo& Row(MethodId id) {
  return Method(id);
}

const tui::TDataRecord kSqrt2 = {"1"s, "2"s, "0.00001"s, "100"s, "x^2-2"s, "Root of two"s};

class Workflow : public ::testing::Test {
 protected:
  ScratchDirectory dir{"workflow"};
  term::HeadlessTerminal t;
  DesktopApp app{t};
  Script script;
  expr::Session session;
  MethodWorkflow workflow{script.Services(), session};
};

TEST_F(Workflow, EveryCancelEndsTheRoadWithNothingRunWrittenOrOpened) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> asked;
  };
  const Case cases[] = {
      {"input selection", {Answer("InputSelectDialog", tui::cmCancel)}, {"InputSelectDialog"}},
      {"form",
       {Answer("InputSelectDialog", kTemplateCommand), Answer("Form2_1Dlg", tui::cmCancel)},
       {"InputSelectDialog", "Form2_1Dlg"}},
      {"save dialog",
       {Answer("InputSelectDialog", kTemplateCommand), Fill("Form2_1Dlg", kSqrt2),
        Answer("SaveAsDialog", tui::cmCancel)},
       {"InputSelectDialog", "Form2_1Dlg", "SaveAsDialog"}},
      {"file dialog",
       {Answer("InputSelectDialog", kFileCommand), Answer("Alg2_1Dialog", tui::cmCancel)},
       {"InputSelectDialog", "Alg2_1Dialog"}},
  };
  for (const Case& c : cases) {
    script = Script{};
    script.steps.assign(c.steps.begin(), c.steps.end());
    MethodWorkflow road(script.Services(), session);
    road.Run(Row(MethodId::kBisection));
    EXPECT_EQ(script.asked, c.asked) << c.what;
    EXPECT_TRUE(script.opened.empty()) << c.what;
    EXPECT_TRUE(fs::is_empty(dir.path())) << c.what;
  }
}

TEST_F(Workflow, TheTemplateRouteSavesTheFormRunsTheMethodAndOpensTheReport) {
  script.steps = {Answer("InputSelectDialog", kTemplateCommand), Fill("Form2_1Dlg", kSqrt2),
                  Answer("SaveAsDialog", tui::cmOK)};
  workflow.Run(Row(MethodId::kBisection));
  ASSERT_EQ(script.asked,
            (std::vector<std::string>{"InputSelectDialog", "Form2_1Dlg", "SaveAsDialog"}));
  // The form opened empty; the save dialog proposed DEFAULT.IN.
  EXPECT_EQ(script.handed[1], (tui::TDataRecord{""s, ""s, ""s, ""s, ""s, ""s}));
  EXPECT_EQ(script.handed[2], tui::TDataRecord{"DEFAULT.IN"s});
  EXPECT_TRUE(ReadAll("DEFAULT.IN").starts_with("1\t # Endpoint A\n2\t # Endpoint B\n"));
  const std::string report = ReadAll("default.out");
  EXPECT_TRUE(report.starts_with("Bisection Method\n\nInput File: DEFAULT.IN\n")) << report;
  EXPECT_NE(report.find("The method completed successfully."), std::string::npos) << report;
  EXPECT_EQ(script.opened, std::vector<std::string>{"default.out"});
  EXPECT_EQ(workflow.records()[FormKind::kBisection][BisectionForm::kFunction].text(), "x^2-2");
  EXPECT_EQ(script.statuses, (std::vector<std::string>{"Bisection Method", "-"}));
}

TEST_F(Workflow, TheFileRouteRunsTheChosenFileAndTheTrailerEndsAStoppedReport) {
  std::ofstream("bad.in") << "1\nnonsense(\n";
  script.steps = {Answer("InputSelectDialog", kFileCommand),
                  Choose("Alg2_1Dialog", (dir.path() / "bad.in").string(), kExecuteCommand)};
  workflow.Run(Row(MethodId::kBisection));
  // The file dialog started on "*.*".
  ASSERT_EQ(script.handed.size(), 2u);
  EXPECT_EQ(script.handed[1], tui::TDataRecord{"*.*"s});
  const std::string report = ReadAll("default.out");
  EXPECT_NE(report.find("Input File: " + (dir.path() / "bad.in").string()), std::string::npos);
  EXPECT_TRUE(
      report.ends_with("One or more errors were encountered during processing.\n\n"
                       "Procedure terminated.\n"))
      << report;
  EXPECT_EQ(script.opened, std::vector<std::string>{"default.out"});
}

// Form in the file dialog opens the file in the method's form; changed
// there and saved under its own name (proposed), it runs as the form route
// does, and the form's record keeps what was closed with OK.
TEST_F(Workflow, FormOpensTheChosenFileInTheFormAndSavesItUnderItsName) {
  const std::string path = (dir.path() / "cubic.in").string();
  std::ofstream(path) << "1\t # Endpoint A\n2\t # Endpoint B\n0.00001\t # Tolerance\n"
                         "100\t # Maximum Iterations\nx^3+4*x^2-10\t # Function\n"
                      << kInputFileSeparator << "\nYesterday's problem\n";
  tui::TDataRecord changed = {
      "1"s, "2"s, "0.00001"s, "50"s, "x^3+4*x^2-10"s, "Yesterday's problem"s};
  script.steps = {Answer("InputSelectDialog", kFileCommand),
                  Choose("Alg2_1Dialog", path, kFormCommand), Fill("Form2_1Dlg", changed),
                  Answer("SaveAsDialog", tui::cmOK)};
  workflow.Run(Row(MethodId::kBisection));
  ASSERT_EQ(script.asked, (std::vector<std::string>{"InputSelectDialog", "Alg2_1Dialog",
                                                    "Form2_1Dlg", "SaveAsDialog"}));
  EXPECT_TRUE(script.messages.empty());
  changed[3] = "100"s;
  EXPECT_EQ(script.handed[2], changed);  // the file's values
  EXPECT_EQ(script.handed[3], tui::TDataRecord{path});
  EXPECT_TRUE(
      ReadAll(path).starts_with("1\t # Endpoint A\n2\t # Endpoint B\n0.00001\t # "
                                "Tolerance\n50\t # Maximum Iterations\n"));
  EXPECT_TRUE(ReadAll(BackupName(path)).starts_with("1\t # Endpoint A\n"));
  EXPECT_NE(ReadAll("default.out").find("The Number of Iterations is: 50"), std::string::npos);
  EXPECT_EQ(workflow.records()[FormKind::kBisection][BisectionForm::kMaxIterations].text(), "50");
}

// A file the method's readers stop in says where; the form shows what was
// read before it, and a form cancelled leaves the record as it was.
TEST_F(Workflow, FormOnAFileTheReadersStopInSaysWhichLineAndCancelKeepsTheRecord) {
  std::ofstream("horner.in") << "0\n1E-10\n50\n25\n1 -6 11 -6\n";
  workflow.records()[FormKind::kHorner].Assign(HornerForm::kComments, "typed before");
  const FormRecord before = workflow.records()[FormKind::kHorner];
  script.steps = {Answer("InputSelectDialog", kFileCommand),
                  Choose("Alg2_6Dialog", (dir.path() / "horner.in").string(), kFormCommand),
                  Answer("Form2_6Dlg", tui::cmCancel)};
  workflow.Run(Row(MethodId::kHorner));
  EXPECT_EQ(script.messages,
            std::vector<std::string>{"could not be read into the form's Polynomial Degree field."});
  EXPECT_EQ(script.handed[2], (tui::TDataRecord{"0"s, "1E-10"s, "50"s, ""s, ""s, ""s}));
  EXPECT_EQ(workflow.records()[FormKind::kHorner], before);
  EXPECT_FALSE(fs::exists("default.out"));

  // A file that cannot be opened opens no form.
  script = Script{};
  script.steps = {Answer("InputSelectDialog", kFileCommand),
                  Choose("Alg2_6Dialog", (dir.path() / "gone.in").string(), kFormCommand)};
  MethodWorkflow road(script.Services(), session);
  road.Run(Row(MethodId::kHorner));
  EXPECT_EQ(script.messages, std::vector<std::string>{"Unable to open input file:"});
  EXPECT_EQ(script.asked.size(), 2u);
}

TEST_F(Workflow, GraphShowsTheGraphAndReopensTheFormWithItsValues) {
  tui::TDataRecord values = kSqrt2;
  script.steps = {Answer("InputSelectDialog", kTemplateCommand)};
  for (const char* function : {"x", "x^2", "x^3"}) {
    values[4] = std::string(function);
    script.steps.push_back(Fill("Form2_1Dlg", values, kGraphCommand));
  }
  script.steps.push_back(Answer("Form2_1Dlg", tui::cmOK));
  script.steps.push_back(Answer("SaveAsDialog", tui::cmCancel));
  workflow.Run(Row(MethodId::kBisection));
  EXPECT_EQ(script.graphs, 3);
  ASSERT_EQ(script.handed.size(), 6u);
  EXPECT_EQ(std::get<std::string>(script.handed[2][4]), "x");
  EXPECT_EQ(std::get<std::string>(script.handed[3][4]), "x^2");
  EXPECT_EQ(std::get<std::string>(script.handed[4][4]), "x^3");
  EXPECT_EQ(script.asked[5], "SaveAsDialog");
}

TEST_F(Workflow, TheRecordsLastForTheRunAndCancelLeavesThemAsTheyWere) {
  const tui::TDataRecord sum = {"2"s, "2"s, "1 2\n3 4"s, "5 6\n7 8"s, "note"s};
  // Addition on its form, then subtraction: the subtraction form opens with
  // what the addition form was closed with.
  script.steps = {Answer("InputSelectDialog", kTemplateCommand), Fill("FormM_1Dlg", sum),
                  Answer("SaveAsDialog", tui::cmCancel)};
  workflow.Run(Row(MethodId::kMatrixAddition));
  script.steps = {Answer("InputSelectDialog", kTemplateCommand),
                  Fill("FormM_2Dlg", {"9"s, "9"s, ""s, ""s, ""s}, tui::cmCancel)};
  workflow.Run(Row(MethodId::kMatrixSubtraction));
  EXPECT_EQ(script.handed.back(), sum);
  // The cancelled form changed nothing: the next run shows the same again.
  script.steps = {Answer("InputSelectDialog", kTemplateCommand)};
  workflow.Run(Row(MethodId::kMatrixSubtraction));
  EXPECT_EQ(script.handed.back(), sum);
}

TEST_F(Workflow, AnInputFileThatCannotBeWrittenIsExplainedAndNothingRuns) {
  script.steps = {Answer("InputSelectDialog", kTemplateCommand), Fill("Form2_1Dlg", kSqrt2),
                  Choose("SaveAsDialog", (dir.path() / "missing" / "DEFAULT.IN").string())};
  workflow.Run(Row(MethodId::kBisection));
  EXPECT_EQ(script.messages, std::vector<std::string>{"Unable to write input file:"});
  EXPECT_TRUE(script.statuses.empty());
  EXPECT_FALSE(fs::exists("default.out"));
  EXPECT_TRUE(script.opened.empty());
}

// The Newton form's status window is titled a little differently from the
// file route's; every other method shows one title on both. The window is on
// the screen while the method runs and gone before the report opens.
TEST_F(Workflow, TheStatusWindowShowsTheMethodsTitleWhileItRuns) {
  StatusWindowOnDesktop status_window(app);
  const auto title_seen = [&](MethodId id, bool form_route) {
    static std::string seen;
    seen.clear();
    script = Script{};
    script.status_window = &status_window;
    MethodInfo row = Row(id);
    row.procedure = [](const std::string&, Report&, expr::Session&, Trace*) {
      seen = static_cast<term::HeadlessTerminal&>(tui::TProgram::application->terminal())
                 .snapshot()[7];
      return MethodEnding::kFinished;
    };
    if (form_route) {
      script.steps = {Answer("InputSelectDialog", kTemplateCommand),
                      Answer(std::string(row.form_key), tui::cmOK),
                      Answer("SaveAsDialog", tui::cmOK)};
    } else {
      script.steps = {Answer("InputSelectDialog", kFileCommand),
                      Choose(std::string(row.file_dialog_key), "x.in")};
    }
    MethodWorkflow road(script.Services(), session);
    road.Run(row);
    EXPECT_EQ(script.statuses.size(), 2u);
    EXPECT_EQ(script.statuses.back(), "-");
    EXPECT_EQ(script.opened, std::vector<std::string>{"default.out"});
    return script.statuses.empty() ? std::string() : script.statuses.front() + "|" + seen;
  };
  const struct {
    MethodId method;
    bool form_route;
    const char* title;
  } cases[] = {
      {MethodId::kNewtonSystems, true, "Newton Method For Non-Linear Systems"},
      {MethodId::kNewtonSystems, false, "Newton Method for Non-Linear Systems"},
      {MethodId::kSimpson, true, "Simpson's Single Integration"},
  };
  for (const auto& c : cases) {
    const std::string seen = title_seen(c.method, c.form_route);
    EXPECT_TRUE(seen.starts_with(std::string(c.title) + "|")) << seen;
    EXPECT_NE(seen.find(std::string(" ") + c.title + " "), std::string::npos) << seen;
  }
  EXPECT_EQ(app.desktop->subviews().size(), 1u) << "the status window is gone";
}

// Keys typed while the method computes, and a resize meanwhile, are handled
// once it is done.
class KeyRecorder : public tui::TView {
 public:
  explicit KeyRecorder(const tui::TRect& r) : tui::TView(r) { options |= tui::ofSelectable; }
  void HandleEvent(tui::TEvent& e) override {
    if (e.what == tui::evKeyDown) {
      keys.push_back(e.keyDown.keyCode);
      ClearEvent(e);
    }
  }
  std::vector<std::uint16_t> keys;
};

TEST_F(Workflow, ALongRunShowsTheStatusWindowAndLosesNoInput) {
  auto& recorder = app.desktop->Insert(std::make_unique<KeyRecorder>(tui::TRect(0, 0, 1, 1)));
  static term::HeadlessTerminal* terminal = nullptr;
  static std::string during;
  terminal = &t;
  StatusWindowOnDesktop status_window(app);
  script.status_window = &status_window;
  MethodInfo row = Row(MethodId::kPowerMethod);
  row.procedure = [](const std::string&, Report&, expr::Session&, Trace*) {
    std::string rows;
    for (int y = 7; y <= 16; ++y) rows += terminal->snapshot()[static_cast<std::size_t>(y)] + "\n";
    during = rows;
    tt::Type(*terminal, "ab");
    terminal->ResizeTo({100, 30});
    tt::Key(*terminal, tui::kbF4);
    return MethodEnding::kFinished;
  };
  script.steps = {Answer("InputSelectDialog", kFileCommand), Choose("Alg9_1Dialog", "x.in")};
  workflow.Run(row);
  EXPECT_TRUE(MatchesSnapshot(during, "desktop/workflow/status_window"));
  app.RunUntilIdle();
  EXPECT_EQ(recorder.keys,
            (std::vector<std::uint16_t>{tui::KeyCodeFor('a'), tui::KeyCodeFor('b'), tui::kbF4}));
  EXPECT_EQ(app.size(), (tui::TPoint{100, 30}));
  EXPECT_EQ(t.snapshot().size(), 30u);
  // The status window is gone again; the recorder kept the focus.
  EXPECT_EQ(app.desktop->subviews().size(), 2u);
  EXPECT_EQ(app.desktop->current(), &recorder);
}

}  // namespace
}  // namespace sumvelta
