#include "desktop/form_graphs.h"

#include <charconv>

namespace sumvelta {

Real FieldValue(expr::Session& session, std::string_view text) {
  const expr::Evaluation e = session.Evaluate(text);
  return e.ok() ? e.value : Real(0);
}

int FieldCount(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
  return value;
}

GraphOutcome DrawFormGraph(const BisectionForm& form, expr::Session& session, GraphOutput& output) {
  const Real a = FieldValue(session, form.endpoint_a.text());
  const Real b = FieldValue(session, form.endpoint_b.text());
  return GraphFunction(session, form.function.text(), a, b, output);
}

GraphOutcome DrawFormGraph(const SimpsonForm& form, expr::Session& session, GraphOutput& output) {
  const Real a = FieldValue(session, form.endpoint_a.text());
  const Real b = FieldValue(session, form.endpoint_b.text());
  return GraphFunction(session, form.function.text(), a, b, output);
}

GraphOutcome DrawFormGraph(const HornerForm& form, expr::Session& session, GraphOutput& output) {
  const Real x0 = FieldValue(session, form.initial_approximation.text());
  Real a, b;
  HornerGraphInterval(x0, a, b);
  return GraphPolynomial(form.coefficients.buffer(), a, b, FieldCount(form.degree.text()), output);
}

GraphOutcome DrawFormGraph(const NevilleForm& form, expr::Session& /*session*/,
                           GraphOutput& output) {
  return GraphInterpolationData(form.points.buffer(), FieldCount(form.point_count.text()), output);
}

GraphOutcome DrawFormGraph(const LeastSquaresForm& form, expr::Session& /*session*/,
                           GraphOutput& output) {
  return GraphLeastSquaresData(form.points.buffer(), FieldCount(form.point_count.text()), output);
}

}  // namespace sumvelta
