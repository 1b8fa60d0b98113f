#include "desktop/method_workflow.h"

#include <iterator>
#include <memory>

#include "desktop/file_message_box.h"
#include "desktop/form_dialog.h"
#include "desktop/form_graphs.h"
#include "desktop/status_window.h"
#include "desktop/workflow_commands.h"
#include "methodio/input_file_writer.h"
#include "methodio/report.h"
#include "methods/methods.h"
#include "platform/tui/core/desktop.h"
#include "platform/tui/core/program.h"

namespace sumvelta {

namespace {

// clang-format off
constexpr MethodCommand kMethodCommands[] = {
    {2001, Bisection, "Bisection Method", "Bisection Method",
     "Form2_1Dlg", "Alg2_1Dialog", FormKind::kBisection},
    {2008, Horner, "Horner's Method", "Horner's Method",
     "Form2_6Dlg", "Alg2_6Dialog", FormKind::kHorner},
    {2011, NevilleInterpolation, "Neville's Iterated Interpolation",
     "Neville's Iterated Interpolation", "Form3_1Dlg", "Alg3_1Dialog", FormKind::kNeville},
    {2021, CompositeSimpson, "Simpson's Single Integration", "Simpson's Single Integration",
     "Form4_1Dlg", "Alg4_1Dialog", FormKind::kSimpson},
    {2031, EulerMethod, "Euler Method for ODE", "Euler Method for ODE",
     "Form5_1Dlg", "Alg5_1Dialog", FormKind::kEuler},
    {2111, MatrixAddition, "Matrix Addition", "Matrix Addition",
     "FormM_1Dlg", "AlgM_1Dialog", FormKind::kMatrixSum},
    {2112, MatrixSubtraction, "Matrix Subtraction", "Matrix Subtraction",
     "FormM_2Dlg", "AlgM_2Dialog", FormKind::kMatrixSum},
    {2113, MatrixMultiplication, "Matrix Multiplication", "Matrix Multiplication",
     "FormM_3Dlg", "AlgM_3Dialog", FormKind::kMatrixProduct},
    {2041, GaussianElimination, "Gaussian Elimination with Backward Substitution",
     "Gaussian Elimination with Backward Substitution", "Form6_1Dlg", "Alg6_1Dialog",
     FormKind::kGauss},
    {2061, PolynomialLeastSquares, "Polynomial Least Squares Approximation",
     "Polynomial Least Squares Approximation", "Form8_1Dlg", "Alg8_1Dialog",
     FormKind::kLeastSquares},
    {2071, PowerMethod, "Power Method", "Power Method",
     "Form9_1Dlg", "Alg9_1Dialog", FormKind::kPower},
    {2081, NewtonSystems, "Newton Method For Non-Linear Systems",
     "Newton Method for Non-Linear Systems", "Form10_1Dlg", "Alg10_1Dialog", FormKind::kNewton},
    {2091, LinearShooting, "Linear Shooting Method for Bounded O.D.E.",
     "Linear Shooting Method for Bounded O.D.E.", "Form11_1Dlg", "Alg11_1Dialog",
     FormKind::kShooting},
    {2101, PoissonFiniteDifference, "Poisson Equation Finite Difference Method for P.D.E.",
     "Poisson Equation Finite Difference Method for P.D.E.", "Form12_1Dlg", "Alg12_1Dialog",
     FormKind::kPoisson},
};
// clang-format on

// Calls f with the record of the form kind.
template <class F>
void WithRecord(FormRecords& records, FormKind kind, F&& f) {
  switch (kind) {
    case FormKind::kBisection:
      return f(records.bisection);
    case FormKind::kHorner:
      return f(records.horner);
    case FormKind::kNeville:
      return f(records.neville);
    case FormKind::kSimpson:
      return f(records.simpson);
    case FormKind::kEuler:
      return f(records.euler);
    case FormKind::kMatrixSum:
      return f(records.matrix_sum);
    case FormKind::kMatrixProduct:
      return f(records.matrix_product);
    case FormKind::kGauss:
      return f(records.gauss);
    case FormKind::kLeastSquares:
      return f(records.least_squares);
    case FormKind::kPower:
      return f(records.power);
    case FormKind::kNewton:
      return f(records.newton);
    case FormKind::kShooting:
      return f(records.shooting);
    case FormKind::kPoisson:
      return f(records.poisson);
  }
}

// The file name a file dialog handed back in its record.
std::string NameIn(const tui::TDataRecord& data) {
  if (data.size() != 1 || !std::holds_alternative<std::string>(data[0])) return {};
  return std::get<std::string>(data[0]);
}

}  // namespace

std::span<const MethodCommand> MethodCommands() {
  return kMethodCommands;
}

const MethodCommand* FindMethodCommand(std::uint16_t command) {
  for (const MethodCommand& m : kMethodCommands) {
    if (m.command == command) return &m;
  }
  return nullptr;
}

MethodWorkflow::MethodWorkflow(WorkflowServices services, expr::Session& session)
    : services_(std::move(services)), session_(session) {}

void MethodWorkflow::Run(const MethodCommand& method) {
  const std::uint16_t choice = services_.execute_dialog("InputSelectDialog", nullptr);
  if (choice == kTemplateCommand) {
    WithRecord(records_, method.form, [&](auto& record) { RunTemplateRoute(method, record); });
  } else if (choice == kFileCommand) {
    RunFileRoute(method);
  }
}

template <class Record>
void MethodWorkflow::RunTemplateRoute(const MethodCommand& method, Record& record) {
  std::uint16_t result;
  for (;;) {
    tui::TDataRecord data = ToFormValues(record);
    result = services_.execute_dialog(method.form_key, &data);
    if (result != tui::cmCancel) FromFormValues(data, record);
    if constexpr (kFormHasGraph<Record>) {
      if (result == kGraphCommand) {
        services_.show_graph(
            [this, &record](GraphOutput& out) { return DrawFormGraph(record, session_, out); });
        continue;
      }
    }
    break;
  }
  if (result != tui::cmOK) return;

  tui::TDataRecord name{std::string("DEFAULT.IN")};
  if (services_.execute_dialog("SaveAsDialog", &name) == tui::cmCancel) return;
  const std::string input_name = NameIn(name);
  if (input_name.empty()) return;
  const FileOutcome written = WriteInputFile(input_name, record);
  if (!written.ok) {
    ShowFileMessageBox(written.failure);
    return;
  }
  RunWithStatusWindow(method, input_name, method.form_route_title);
}

void MethodWorkflow::RunFileRoute(const MethodCommand& method) {
  tui::TDataRecord name{std::string("*.*")};
  if (services_.execute_dialog(method.file_dialog_key, &name) == tui::cmCancel) return;
  const std::string input_name = NameIn(name);
  if (input_name.empty()) return;
  RunWithStatusWindow(method, input_name, method.file_route_title);
}

void MethodWorkflow::RunWithStatusWindow(const MethodCommand& method, const std::string& input_name,
                                         std::string_view title) {
  tui::TProgram* program = tui::TProgram::application;
  tui::TView* status = nullptr;
  if (program != nullptr && tui::TProgram::desktop != nullptr) {
    // A window that fails the low-memory check is simply not shown.
    if (auto window = program->ValidView(MakeStatusWindow(std::string(title)))) {
      status = &tui::TProgram::desktop->Insert(std::move(window));
    }
    // The method handles no events: the window must be on the screen before
    // it starts. Keys typed meanwhile wait in the terminal's input.
    program->UpdateScreen();
  }
  {
    Report report;  // "default.out" in the current directory
    sumvelta::RunMethod(method.procedure, input_name, report, session_);
  }
  if (status != nullptr) tui::TProgram::desktop->Remove(status);
  services_.open_editor("default.out");
}

}  // namespace sumvelta
