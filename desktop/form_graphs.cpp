#include "desktop/form_graphs.h"

#include <charconv>

#include "expr/evaluator.h"

namespace sumvelta {

Real FieldValue(std::string_view text) {
  EvalText.Set(text);
  EvalText.Append(";");
  bool ok;
  const Real value = Evaluate(ok);
  return ok ? value : Real(0);
}

int FieldCount(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
  return value;
}

namespace {

GraphOutcome FunctionGraph(const FormRecord& form, std::size_t a, std::size_t b,
                           std::size_t function, GraphOutput& output) {
  // A before B: a field may assign a variable that the other one uses.
  const Real from = FieldValue(form[a].text());
  const Real to = FieldValue(form[b].text());
  return GraphFunction(form[function].text(), from, to, output);
}

}  // namespace

GraphOutcome DrawFormGraph(MethodId method, const FormRecord& form, GraphOutput& output) {
  switch (method) {
    case MethodId::kBisection:
      return FunctionGraph(form, BisectionForm::kEndpointA, BisectionForm::kEndpointB,
                           BisectionForm::kFunction, output);
    case MethodId::kSimpson:
      return FunctionGraph(form, SimpsonForm::kEndpointA, SimpsonForm::kEndpointB,
                           SimpsonForm::kFunction, output);
    case MethodId::kHorner: {
      const Real x0 = FieldValue(form[HornerForm::kInitialApproximation].text());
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
