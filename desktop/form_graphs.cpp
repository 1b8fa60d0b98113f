/*
 * Turns the text of a form's fields into numbers and lists and hands them to the drawing function
 * that suits the method. For a function graph the endpoints are evaluated first and the function
 * is drawn in the same session, so it sees the variables the endpoints assigned. The list graphs
 * take their length from a separate count field.
 */
#include "desktop/form_graphs.h"

#include <charconv>

namespace sumvelta {

Real FieldValue(expr::Session& session, std::string_view text) {
  const expr::Evaluation e = session.Evaluate(text);
  return e.ok() ? e.value : Real(0);
}

int FieldCount(std::string_view text) {
  // std::from_chars accepts a minus sign but no plus, so a leading plus is taken off first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number that fits an int: "+12" gives 12, while "12a", an empty text
  // and "99999999999" give 0. A negative number is returned as it is.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
  return value;
}

namespace {

GraphOutcome FunctionGraph(const FormRecord& form, std::size_t a, std::size_t b,
                           std::size_t function, expr::Session& session, GraphOutput& output) {
  // A before B: a field may assign a variable that the other one uses.
  const Real from = FieldValue(session, form[a].text());
  const Real to = FieldValue(session, form[b].text());
  return GraphFunction(session, form[function].text(), from, to, output);
}

}  // namespace

GraphOutcome DrawFormGraph(MethodId method, const FormRecord& form, expr::Session& session,
                           GraphOutput& output) {
  switch (method) {
    case MethodId::kBisection:
      return FunctionGraph(form, BisectionForm::kEndpointA, BisectionForm::kEndpointB,
                           BisectionForm::kFunction, session, output);
    case MethodId::kSimpson:
      return FunctionGraph(form, SimpsonForm::kEndpointA, SimpsonForm::kEndpointB,
                           SimpsonForm::kFunction, session, output);
    case MethodId::kHorner: {
      const Real x0 = FieldValue(session, form[HornerForm::kInitialApproximation].text());
      Real a, b;
      HornerGraphInterval(x0, a, b);
      return GraphPolynomial(form[HornerForm::kCoefficients].buffer(), a, b,
                             FieldCount(form[HornerForm::kDegree].text()), output);
    }
    case MethodId::kNeville:
      return GraphInterpolationData(form[NevilleForm::kPoints].buffer(),
                                    FieldCount(form[NevilleForm::kPointCount].text()), output);
    case MethodId::kLeastSquares:
      return GraphLeastSquaresData(form[LeastSquaresForm::kPoints].buffer(),
                                   FieldCount(form[LeastSquaresForm::kPointCount].text()), output);
    // The methods without a graph are named instead of falling under a default, so a compiler that
    // warns about unhandled enumerators points here when a method is added.
    case MethodId::kEuler:
    case MethodId::kMatrixAddition:
    case MethodId::kMatrixSubtraction:
    case MethodId::kMatrixMultiplication:
    case MethodId::kGaussianElimination:
    case MethodId::kPowerMethod:
    case MethodId::kNewtonSystems:
    case MethodId::kLinearShooting:
    case MethodId::kPoisson:
      break;
  }
  return {};
}

}  // namespace sumvelta
