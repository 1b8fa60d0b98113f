/*
 * Copies the variables of the run's session once into a private session when a formula is given,
 * and evaluates the formula there; with an empty formula no session exists and each lookup yields
 * kNoValue.
 */
#include "methods/exact_solution.h"

#include <utility>

#include "expr/variables.h"
#include "methodio/trace.h"

namespace sumvelta {

ExactSolution::ExactSolution(std::string formula, const expr::Session& session)
    : formula_(std::move(formula)) {
  if (formula_.empty()) return;
  session_ = std::make_unique<expr::Session>();
  for (int v = 0; v < kVariableCount; ++v) {
    const auto variable = static_cast<Variable>(v);
    session_->SetVariable(variable, session.variable(variable));
  }
}

long double ExactSolution::At(Real x) {
  if (!session_) return kNoValue;
  const expr::MaybeReal y = session_->EvaluateAtX(x, formula_);
  return y ? static_cast<long double>(*y) : kNoValue;
}

}  // namespace sumvelta
