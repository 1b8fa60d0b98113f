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

GraphOutcome DrawFormGraph(const BisectionForm& form, GraphOutput& output) {
  const Real a = FieldValue(form.endpoint_a.text());
  const Real b = FieldValue(form.endpoint_b.text());
  return GraphFunction(form.function.text(), a, b, output);
}

GraphOutcome DrawFormGraph(const SimpsonForm& form, GraphOutput& output) {
  const Real a = FieldValue(form.endpoint_a.text());
  const Real b = FieldValue(form.endpoint_b.text());
  return GraphFunction(form.function.text(), a, b, output);
}

GraphOutcome DrawFormGraph(const HornerForm& form, GraphOutput& output) {
  const Real x0 = FieldValue(form.initial_approximation.text());
  Real a, b;
  HornerGraphInterval(x0, a, b);
  return GraphPolynomial(form.coefficients.buffer(), a, b, FieldCount(form.degree.text()), output);
}

GraphOutcome DrawFormGraph(const NevilleForm& form, GraphOutput& output) {
  return GraphInterpolationData(form.points.buffer(), FieldCount(form.point_count.text()), output);
}

GraphOutcome DrawFormGraph(const LeastSquaresForm& form, GraphOutput& output) {
  return GraphLeastSquaresData(form.points.buffer(), FieldCount(form.point_count.text()), output);
}

}  // namespace sumvelta
