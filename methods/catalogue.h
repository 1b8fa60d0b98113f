#pragma once
// The method catalogue: one row per method with what every layer knows of
// it, from the batch command's name to the menu item, the form and the file
// dialog of the desktop. Upper layers keep their own per-method facts keyed
// by MethodId (an array indexed by it that must cover every id, or a switch
// the compiler checks for completeness), never by a row's position.
//
// A property every method has is one more member of MethodInfo and one more
// value in each row below.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "methodio/form_fields.h"
#include "methodio/method_run.h"
#include "methods/methods.h"
#include "methods/parameters.h"

namespace sumvelta {

// The methods, in the order of the Applications menu.
enum class MethodId : std::uint8_t {
  kBisection,
  kHorner,
  kNeville,
  kSimpson,
  kEuler,
  kMatrixAddition,
  kMatrixSubtraction,
  kMatrixMultiplication,
  kGaussianElimination,
  kLeastSquares,
  kPowerMethod,
  kNewtonSystems,
  kLinearShooting,
  kPoisson,
};
inline constexpr std::size_t kMethodCount = 14;

// The graph a method's form draws with its Graph button, and the batch
// command's --plot.
enum class GraphKind : std::uint8_t {
  kNone,               // the form has no Graph button
  kFunction,           // the function over [Endpoint A, Endpoint B]
  kPolynomial,         // the polynomial of the coefficient list
  kInterpolationData,  // the data points of an interpolation
  kLeastSquaresData,   // the data points of a fit
};

struct HelpContexts {
  std::uint16_t menu_item;
  std::uint16_t file_dialog;
  std::uint16_t form;
};

struct MethodInfo {
  MethodId id;
  std::string_view batch_name;    // the name the batch command takes
  std::string_view report_title;  // the report's first line
  MethodProcedure procedure;
  // Its reading alone: the parameters its procedure reads from its input
  // file, from any input source, with the report lines the reading writes.
  ParameterReader read_parameters;
  std::uint16_t command;        // the menu item's command
  std::string_view menu_title;  // the menu item, hot key between tildes
  FormKind form;                // the form's type and record
  std::string_view form_key;
  std::string_view form_title;
  std::string_view file_dialog_key;
  std::string_view file_dialog_title;
  // The status window's title while the method runs, after the form and
  // after the file dialog.
  std::string_view form_route_title;
  std::string_view file_route_title;
  HelpContexts help;
  GraphKind graph;
};

// clang-format off
inline constexpr std::array<MethodInfo, kMethodCount> kMethods = {{
    {.id = MethodId::kBisection,
     .batch_name = "bisection",
     .report_title = "Bisection Method",
     .procedure = Bisection,
     .read_parameters = ReadAsParameters<ReadBisectionParameters>,
     .command = 2001,
     .menu_title = "~B~isection Method",
     .form = FormKind::kBisection,
     .form_key = "Form2_1Dlg",
     .form_title = "Bisection Method",
     .file_dialog_key = "Alg2_1Dialog",
     .file_dialog_title = "Bisection Method",
     .form_route_title = "Bisection Method",
     .file_route_title = "Bisection Method",
     .help = {.menu_item = 52, .file_dialog = 53, .form = 58},
     .graph = GraphKind::kFunction},
    {.id = MethodId::kHorner,
     .batch_name = "horner",
     .report_title = "Horner's Method",
     .procedure = Horner,
     .read_parameters = ReadAsParameters<ReadHornerParameters>,
     .command = 2008,
     .menu_title = "~H~orner Method",
     .form = FormKind::kHorner,
     .form_key = "Form2_6Dlg",
     .form_title = "Horner's Method",
     .file_dialog_key = "Alg2_6Dialog",
     .file_dialog_title = "Horner's Method",
     .form_route_title = "Horner's Method",
     .file_route_title = "Horner's Method",
     .help = {.menu_item = 81, .file_dialog = 82, .form = 80},
     .graph = GraphKind::kPolynomial},
    {.id = MethodId::kNeville,
     .batch_name = "neville",
     .report_title = "Neville's Iterated Interpolation Method",
     .procedure = NevilleInterpolation,
     .read_parameters = ReadAsParameters<ReadNevilleParameters>,
     .command = 2011,
     .menu_title = "N~e~ville Iterated Interpolation",
     .form = FormKind::kNeville,
     .form_key = "Form3_1Dlg",
     .form_title = "Neville's Iterated Interpolation",
     .file_dialog_key = "Alg3_1Dialog",
     .file_dialog_title = "Neville Iterated Interpolation",
     .form_route_title = "Neville's Iterated Interpolation",
     .file_route_title = "Neville's Iterated Interpolation",
     .help = {.menu_item = 90, .file_dialog = 91, .form = 89},
     .graph = GraphKind::kInterpolationData},
    {.id = MethodId::kSimpson,
     .batch_name = "simpson",
     .report_title = "Composite Simpson's Rule",
     .procedure = CompositeSimpson,
     .read_parameters = ReadAsParameters<ReadSimpsonParameters>,
     .command = 2021,
     .menu_title = "~C~omposite Simpson's Rule",
     .form = FormKind::kSimpson,
     .form_key = "Form4_1Dlg",
     .form_title = "Composite Simpson's Rule for Single Integrals",
     .file_dialog_key = "Alg4_1Dialog",
     .file_dialog_title = "Composite Simpson's Rule",
     .form_route_title = "Simpson's Single Integration",
     .file_route_title = "Simpson's Single Integration",
     .help = {.menu_item = 115, .file_dialog = 116, .form = 114},
     .graph = GraphKind::kFunction},
    {.id = MethodId::kEuler,
     .batch_name = "euler",
     .report_title = "Euler's Method",
     .procedure = EulerMethod,
     .read_parameters = ReadAsParameters<ReadEulerParameters>,
     .command = 2031,
     .menu_title = "~E~uler Method",
     .form = FormKind::kEuler,
     .form_key = "Form5_1Dlg",
     .form_title = "Euler Method for ODE",
     .file_dialog_key = "Alg5_1Dialog",
     .file_dialog_title = "Euler Method",
     .form_route_title = "Euler Method for ODE",
     .file_route_title = "Euler Method for ODE",
     .help = {.menu_item = 140, .file_dialog = 141, .form = 137},
     .graph = GraphKind::kNone},
    {.id = MethodId::kMatrixAddition,
     .batch_name = "matrix-add",
     .report_title = "Matrix Addition",
     .procedure = MatrixAddition,
     .read_parameters = ReadAsParameters<ReadMatrixSumParameters>,
     .command = 2111,
     .menu_title = "Matrix ~A~ddition",
     .form = FormKind::kMatrixSum,
     .form_key = "FormM_1Dlg",
     .form_title = "Matrix Addition",
     .file_dialog_key = "AlgM_1Dialog",
     .file_dialog_title = "Matrix Addition",
     .form_route_title = "Matrix Addition",
     .file_route_title = "Matrix Addition",
     .help = {.menu_item = 166, .file_dialog = 167, .form = 165},
     .graph = GraphKind::kNone},
    {.id = MethodId::kMatrixSubtraction,
     .batch_name = "matrix-sub",
     .report_title = "Matrix Subtraction",
     .procedure = MatrixSubtraction,
     .read_parameters = ReadAsParameters<ReadMatrixSumParameters>,
     .command = 2112,
     .menu_title = "Matrix ~S~ubtraction",
     .form = FormKind::kMatrixSum,
     .form_key = "FormM_2Dlg",
     .form_title = "Matrix Subtraction",
     .file_dialog_key = "AlgM_2Dialog",
     .file_dialog_title = "Matrix Subtraction",
     .form_route_title = "Matrix Subtraction",
     .file_route_title = "Matrix Subtraction",
     .help = {.menu_item = 169, .file_dialog = 170, .form = 165},
     .graph = GraphKind::kNone},
    {.id = MethodId::kMatrixMultiplication,
     .batch_name = "matrix-mul",
     .report_title = "Matrix Multiplication",
     .procedure = MatrixMultiplication,
     .read_parameters = ReadAsParameters<ReadMatrixProductParameters>,
     .command = 2113,
     .menu_title = "Matrix ~M~ultiplication",
     .form = FormKind::kMatrixProduct,
     .form_key = "FormM_3Dlg",
     .form_title = "Matrix Multiplication",
     .file_dialog_key = "AlgM_3Dialog",
     .file_dialog_title = "Matrix Multiplication",
     .form_route_title = "Matrix Multiplication",
     .file_route_title = "Matrix Multiplication",
     .help = {.menu_item = 173, .file_dialog = 174, .form = 172},
     .graph = GraphKind::kNone},
    {.id = MethodId::kGaussianElimination,
     .batch_name = "gauss",
     .report_title = "Gaussian Elimination with Backward Substitution",
     .procedure = GaussianElimination,
     .read_parameters = ReadAsParameters<ReadGaussParameters>,
     .command = 2041,
     .menu_title = "Gaussian Elimination with ~B~ackward Substitution",
     .form = FormKind::kGauss,
     .form_key = "Form6_1Dlg",
     .form_title = "Gaussian Elimination with Backward Substitution",
     .file_dialog_key = "Alg6_1Dialog",
     .file_dialog_title = "Gaussian Elimination with Backward Substitution",
     .form_route_title = "Gaussian Elimination with Backward Substitution",
     .file_route_title = "Gaussian Elimination with Backward Substitution",
     .help = {.menu_item = 192, .file_dialog = 193, .form = 191},
     .graph = GraphKind::kNone},
    {.id = MethodId::kLeastSquares,
     .batch_name = "least-squares",
     .report_title = "Polynomial Least Squares Approximation",
     .procedure = PolynomialLeastSquares,
     .read_parameters = ReadAsParameters<ReadLeastSquaresParameters>,
     .command = 2061,
     .menu_title = "~P~olynomial Least Squares Approximation",
     .form = FormKind::kLeastSquares,
     .form_key = "Form8_1Dlg",
     .form_title = "Polynomial Least Squares Approximation",
     .file_dialog_key = "Alg8_1Dialog",
     .file_dialog_title = "Polynomial Least Squares Approximation",
     .form_route_title = "Polynomial Least Squares Approximation",
     .file_route_title = "Polynomial Least Squares Approximation",
     .help = {.menu_item = 227, .file_dialog = 228, .form = 226},
     .graph = GraphKind::kLeastSquaresData},
    {.id = MethodId::kPowerMethod,
     .batch_name = "power",
     .report_title = "Eigenvalue Power Method",
     .procedure = PowerMethod,
     .read_parameters = ReadAsParameters<ReadPowerParameters>,
     .command = 2071,
     .menu_title = "~P~ower Method",
     .form = FormKind::kPower,
     .form_key = "Form9_1Dlg",
     .form_title = "Power Method",
     .file_dialog_key = "Alg9_1Dialog",
     .file_dialog_title = "Power Method",
     .form_route_title = "Power Method",
     .file_route_title = "Power Method",
     .help = {.menu_item = 243, .file_dialog = 244, .form = 242},
     .graph = GraphKind::kNone},
    {.id = MethodId::kNewtonSystems,
     .batch_name = "newton",
     .report_title = "Newton's Method for Nonlinear Systems",
     .procedure = NewtonSystems,
     .read_parameters = ReadAsParameters<ReadNewtonParameters>,
     .command = 2081,
     .menu_title = "~N~ewton Method for Systems",
     .form = FormKind::kNewton,
     .form_key = "Form10_1Dlg",
     .form_title = "Newton Method For Non-Linear Systems",
     .file_dialog_key = "Alg10_1Dialog",
     .file_dialog_title = "Newton Method for Systems",
     .form_route_title = "Newton Method For Non-Linear Systems",
     .file_route_title = "Newton Method for Non-Linear Systems",
     .help = {.menu_item = 271, .file_dialog = 272, .form = 270},
     .graph = GraphKind::kNone},
    {.id = MethodId::kLinearShooting,
     .batch_name = "shooting",
     .report_title = "Linear Shooting Method",
     .procedure = LinearShooting,
     .read_parameters = ReadAsParameters<ReadShootingParameters>,
     .command = 2091,
     .menu_title = "~L~inear Shooting Method",
     .form = FormKind::kShooting,
     .form_key = "Form11_1Dlg",
     .form_title = "Linear Shooting Method for Bounded O.D.E.",
     .file_dialog_key = "Alg11_1Dialog",
     .file_dialog_title = "Linear Shooting Method",
     .form_route_title = "Linear Shooting Method for Bounded O.D.E.",
     .file_route_title = "Linear Shooting Method for Bounded O.D.E.",
     .help = {.menu_item = 286, .file_dialog = 287, .form = 285},
     .graph = GraphKind::kNone},
    {.id = MethodId::kPoisson,
     .batch_name = "poisson",
     .report_title = "Poisson Equation Finite-Difference Method",
     .procedure = PoissonFiniteDifference,
     .read_parameters = ReadAsParameters<ReadPoissonParameters>,
     .command = 2101,
     .menu_title = "~P~oisson Equation Finite-Difference Method",
     .form = FormKind::kPoisson,
     .form_key = "Form12_1Dlg",
     .form_title = "Poisson Equation Finite Difference Method for P.D.E.",
     .file_dialog_key = "Alg12_1Dialog",
     .file_dialog_title = "Poisson Equation Finite-Difference Method",
     .form_route_title = "Poisson Equation Finite Difference Method for P.D.E.",
     .file_route_title = "Poisson Equation Finite Difference Method for P.D.E.",
     .help = {.menu_item = 304, .file_dialog = 305, .form = 303},
     .graph = GraphKind::kNone},
}};
// clang-format on

namespace detail {
constexpr bool RowsStandAtTheirIds() {
  for (std::size_t i = 0; i < kMethods.size(); ++i) {
    if (static_cast<std::size_t>(kMethods[i].id) != i) return false;
  }
  return true;
}
}  // namespace detail
static_assert(detail::RowsStandAtTheirIds(), "every row of kMethods stands at its MethodId");

constexpr const MethodInfo& Method(MethodId id) {
  return kMethods[static_cast<std::size_t>(id)];
}

// Every method, in menu order.
constexpr std::span<const MethodInfo> AllMethods() {
  return kMethods;
}

// The method with this batch name, or null.
const MethodInfo* FindMethod(std::string_view batch_name);
// The method the menu command runs, or null for a command that runs none.
const MethodInfo* FindMethodByCommand(std::uint16_t command);

// True when some method's form of this type has a Graph button. Methods that
// share a form type share its graph.
constexpr bool FormHasGraph(FormKind form) {
  for (const MethodInfo& m : kMethods) {
    if (m.form == form && m.graph != GraphKind::kNone) return true;
  }
  return false;
}

}  // namespace sumvelta
