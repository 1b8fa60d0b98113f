/*
 * Leads a method from the choice of its input to its report in an editor. The template route and a
 * file opened in a form both pass through RunForm, which edits a record in place and writes it as
 * an input file; a file executed directly skips that step. The routes meet in RunWithStatusWindow,
 * which runs the method and replaces last_run_. A route that ends earlier leaves last_run_ as it
 * was and opens no editor.
 */
#include "desktop/method_workflow.h"

#include "desktop/form_from_file.h"
#include "desktop/form_graphs.h"
#include "desktop/workflow_commands.h"
#include "methodio/input_file_writer.h"
#include "methodio/method_run.h"
#include "methodio/report.h"
#include "platform/tui/core/commands.h"

namespace sumvelta {

namespace {

// The file name a file dialog handed back in its record.
std::string NameIn(const tui::TDataRecord& data) {
  // A record of another shape gives an empty name, which the callers treat like a name left blank:
  // the route ends.
  if (data.size() != 1 || !std::holds_alternative<std::string>(data[0])) return {};
  return std::get<std::string>(data[0]);
}

}  // namespace

MethodWorkflow::MethodWorkflow(WorkflowServices services, expr::Session& session)
    : services_(std::move(services)), session_(session) {}

void MethodWorkflow::Run(const MethodInfo& method) {
  const std::uint16_t choice = services_.execute_dialog("InputSelectDialog", nullptr);
  if (choice == kTemplateCommand) {
    RunTemplateRoute(method);
  } else if (choice == kFileCommand) {
    RunFileRoute(method);
  }
}

void MethodWorkflow::RunFile(const MethodInfo& method, const std::string& input_name) {
  RunWithStatusWindow(method, input_name, method.file_route_title);
}

void MethodWorkflow::RunTemplateRoute(const MethodInfo& method) {
  RunForm(method, records_[method.form], "DEFAULT.IN");
}

void MethodWorkflow::RunForm(const MethodInfo& method, FormRecord& record,
                             const std::string& proposed_name, bool* taken) {
  std::uint16_t result;
  for (;;) {
    tui::TDataRecord data = ToFormValues(record);
    result = services_.execute_dialog(method.form_key, &data);
    if (result != tui::cmCancel) {
      // The values are taken before the Graph test, so the graph draws what was just typed and the
      // reopened form shows it again.
      FromFormValues(data, record);
      if (taken != nullptr) *taken = true;
    }
    // Only a form with a Graph button ends with its command.
    if (result == kGraphCommand && method.graph != GraphKind::kNone) {
      services_.show_graph(
          [&](GraphOutput& out) { return DrawFormGraph(method.id, record, session_, out); });
      continue;
    }
    break;
  }
  // Commands other than OK end the route here, but the record keeps the values taken above.
  if (result != tui::cmOK) return;

  tui::TDataRecord name{proposed_name};
  if (services_.execute_dialog("SaveAsDialog", &name) == tui::cmCancel) return;
  const std::string input_name = NameIn(name);
  if (input_name.empty()) return;
  const FileOutcome written = WriteInputFile(input_name, record);
  if (!written.ok) {
    if (services_.show_file_message) services_.show_file_message(written.failure);
    return;
  }
  RunWithStatusWindow(method, input_name, method.form_route_title);
}

void MethodWorkflow::RunFileRoute(const MethodInfo& method) {
  tui::TDataRecord name{std::string("*.*")};
  const std::uint16_t choice = services_.execute_dialog(method.file_dialog_key, &name);
  if (choice == tui::cmCancel) return;
  const std::string input_name = NameIn(name);
  if (input_name.empty()) return;
  // Form is the only command singled out; anything else except Cancel runs the file directly.
  if (choice == kFormCommand) {
    RunFileInForm(method, input_name);
    return;
  }
  RunWithStatusWindow(method, input_name, method.file_route_title);
}

void MethodWorkflow::RunFileInForm(const MethodInfo& method, const std::string& input_name) {
  FormFromFile file = ReadFileIntoForm(method, input_name);
  if (file.message && services_.show_file_message) services_.show_file_message(*file.message);
  if (!file.opened) return;
  // The form's record takes what the file gave once the form is closed
  // with OK or Graph, as when it was typed.
  FormRecord& kept = records_[method.form];
  // kept refers to the stored record itself, which the next line overwrites, so the old values
  // need a copy. If the form is cancelled at once they are put back; if Graph was used before
  // Cancel, taken is already true and the file's values stay.
  const FormRecord before = kept;
  kept = file.record;
  bool taken = false;
  RunForm(method, kept, input_name, &taken);
  if (!taken) kept = before;
}

void MethodWorkflow::RunWithStatusWindow(const MethodInfo& method, const std::string& input_name,
                                         std::string_view title) {
  if (services_.show_status) services_.show_status(title);
  {
    // The block destroys the report before the editor opens the same file.
    Report report;  // "default.out" in the current directory
    report.set_steps(steps_);
    // The lab sheet of the run has its Steps lines whatever the report holds.
    report.set_keep_steps_aside(true);
    LastRun run{.method = method.id,
                .input_name = input_name,
                .report = {},
                .trace = {},
                .steps_aside = {}};
    sumvelta::RunMethod(method.procedure, input_name, report, session_, &run.trace);
    run.report = report.text();
    run.steps_aside = report.steps_aside();
    // Stored only after the method returns and both texts are copied out of the report, so
    // last_run_ never holds a half-filled run.
    last_run_ = std::move(run);
  }
  if (services_.hide_status) services_.hide_status();
  services_.open_editor("default.out");
}

}  // namespace sumvelta
