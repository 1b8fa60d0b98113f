#pragma once
// The road of every method command from the menu to its report:
//
//   "InputSelectDialog"
//     Template: the method's form (Graph shows the form's graph and reopens
//               the form, as often as the user likes), OK, "SaveAsDialog"
//               proposing "DEFAULT.IN", the form's input file written there;
//     File:     the method's file dialog, starting on "*.*";
//   then the status window, the method run on that file with its report in
//   "default.out" (the termination trailer ends a report the method left
//   open), and "default.out" shown in an editor window.
//
// Every Cancel ends the road with nothing run, written or opened. An input
// file that cannot be written is explained in an error box and nothing runs.
// The form records live as long as the workflow (one per form type, all
// empty at first; the addition and subtraction forms share theirs): a form
// opens with what it held when it was last closed with OK or Graph.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "expr/session.h"
#include "methodio/form_records.h"
#include "methodio/method_run.h"
#include "graph/graph_output.h"
#include "graph/graphs.h"
#include "platform/tui/core/view.h"

namespace sumvelta {

// The data records of the forms, one per form type.
struct FormRecords {
  BisectionForm bisection;
  HornerForm horner;
  NevilleForm neville;
  SimpsonForm simpson;
  EulerForm euler;
  MatrixSumForm matrix_sum;  // addition and subtraction
  MatrixProductForm matrix_product;
  GaussForm gauss;
  LeastSquaresForm least_squares;
  PowerForm power;
  NewtonForm newton;
  ShootingForm shooting;
  PoissonForm poisson;
};

// Which record of FormRecords a method's form uses.
enum class FormKind : std::uint8_t {
  kBisection,
  kHorner,
  kNeville,
  kSimpson,
  kEuler,
  kMatrixSum,
  kMatrixProduct,
  kGauss,
  kLeastSquares,
  kPower,
  kNewton,
  kShooting,
  kPoisson,
};

// One method command and what its road uses.
struct MethodCommand {
  std::uint16_t command;
  MethodProcedure procedure;
  std::string_view form_route_title;  // the status window's title after the form
  std::string_view file_route_title;  // ... after the file dialog
  std::string_view form_key;
  std::string_view file_dialog_key;
  FormKind form;
};

// The fourteen method commands, in menu order.
std::span<const MethodCommand> MethodCommands();
// The row of a command, or null for a command that runs no method.
const MethodCommand* FindMethodCommand(std::uint16_t command);

// What the road needs of the program.
struct WorkflowServices {
  // Runs the dialog stored under the key on the record (null: none) and
  // returns the command that ended it (cmCancel when it cannot be built).
  std::function<std::uint16_t(std::string_view key, tui::TDataRecord* data)> execute_dialog;
  // Shows the file in an editor window (the program reuses an unchanged
  // window already on it).
  std::function<void(const std::string& name)> open_editor;
  // Shows a form's graph and gives the desktop back.
  std::function<GraphOutcome(const std::function<GraphOutcome(GraphOutput&)>& draw)> show_graph;
};

class MethodWorkflow {
 public:
  // The forms' Graph buttons and the methods evaluate in session, the
  // program's formula session.
  MethodWorkflow(WorkflowServices services, expr::Session& session);

  // Takes the road for one method; returns when it ends.
  void Run(const MethodCommand& method);

  FormRecords& records() { return records_; }

 private:
  template <class Record>
  void RunTemplateRoute(const MethodCommand& method, Record& record);
  void RunFileRoute(const MethodCommand& method);
  // The status window, the method on the input file, the editor window.
  void RunWithStatusWindow(const MethodCommand& method, const std::string& input_name,
                           std::string_view title);

  WorkflowServices services_;
  expr::Session& session_;
  FormRecords records_;
};

}  // namespace sumvelta
