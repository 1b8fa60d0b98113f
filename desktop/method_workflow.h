#pragma once
// The road of every method command from the menu to its report:
//
//   "InputSelectDialog"
//     Template: the method's form (Graph shows the form's graph and reopens
//               the form, as often as the user likes), OK, "SaveAsDialog"
//               proposing "DEFAULT.IN", the form's input file written there;
//     File:     the method's file dialog, starting on "*.*"; Execute runs
//               the file, Form opens it in the method's form (as far as the
//               method's readers can read it), then on as Template does,
//               with "SaveAsDialog" proposing the file's own name;
//   then the status window, the method run on that file with its report in
//   "default.out" (the termination trailer ends a report the method left
//   open), and "default.out" shown in an editor window.
//
// Every Cancel ends the road with nothing run, written or opened. An input
// file that cannot be written is explained and nothing runs. The form records
// live as long as the workflow (one per form type, all empty at first; the
// addition and subtraction forms share theirs): a form opens with what it
// held when it was last closed with OK or Graph. The road reaches the screen
// only through its services.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/last_run.h"
#include "expr/session.h"
#include "graph/graph_output.h"
#include "graph/graphs.h"
#include "methodio/form_records.h"
#include "methodio/messages.h"
#include "methods/catalogue.h"
#include "platform/tui/core/view.h"

namespace sumvelta {

// What the road needs of the program. Tests give scripted services.
struct WorkflowServices {
  // Runs the dialog stored under the key on the record (null: none) and
  // returns the command that ended it (cmCancel when it cannot be built).
  std::function<std::uint16_t(std::string_view key, tui::TDataRecord* data)> execute_dialog;
  // Shows the file in an editor window (the program reuses an unchanged
  // window already on it).
  std::function<void(const std::string& name)> open_editor;
  // Shows a form's graph and gives the desktop back.
  std::function<GraphOutcome(const std::function<GraphOutcome(GraphOutput&)>& draw)> show_graph;
  // Puts the status window with this title on the screen and draws the
  // screen at once: the method that follows handles no events.
  std::function<void(std::string_view title)> show_status;
  // Takes the status window away again (nothing when none is shown).
  std::function<void()> hide_status;
  // Explains a file failure (an input file that could not be written).
  std::function<void(const FileMessage& message)> show_file_message;
};

class MethodWorkflow {
 public:
  // The forms' Graph buttons and the methods evaluate in session, the
  // program's formula session.
  MethodWorkflow(WorkflowServices services, expr::Session& session);

  // Takes the road for one method; returns when it ends.
  void Run(const MethodInfo& method);
  // Runs the method on an input file as the file route's Execute does: the
  // status window, the report, its editor window.
  void RunFile(const MethodInfo& method, const std::string& input_name);

  FormRecords& records() { return records_; }

  // Reports with the Steps lines (Options, Report Detail), or standard ones.
  bool steps() const { return steps_; }
  void set_steps(bool on) { steps_ = on; }
  // The last run that reached its method (the trace of a run stopped by
  // its input file holds that ending); nothing before the first.
  const std::optional<LastRun>& last_run() const { return last_run_; }

 private:
  void RunTemplateRoute(const MethodInfo& method);
  // The form on record (Graph as often as wanted), then OK, "SaveAsDialog"
  // proposing proposed_name, the input file and the run. taken, when
  // given, is set once the form hands its values back (OK or Graph).
  void RunForm(const MethodInfo& method, FormRecord& record, const std::string& proposed_name,
               bool* taken = nullptr);
  void RunFileRoute(const MethodInfo& method);
  void RunFileInForm(const MethodInfo& method, const std::string& input_name);
  // The status window, the method on the input file, the editor window.
  void RunWithStatusWindow(const MethodInfo& method, const std::string& input_name,
                           std::string_view title);

  WorkflowServices services_;
  expr::Session& session_;
  FormRecords records_;
  bool steps_ = false;
  std::optional<LastRun> last_run_;
};

}  // namespace sumvelta
