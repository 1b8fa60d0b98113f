#pragma once
// The exact solution y(x) that the Comments of an input file may give
// ("exact: FORMULA"), evaluated beside a method for its error column.

#include <memory>
#include <string>

#include "core/real.h"
#include "expr/session.h"

namespace sumvelta {

class ExactSolution {
 public:
  // Evaluated in a session of its own that starts with the variables of the
  // run's session, so that the run's session ends as the method leaves it.
  ExactSolution(std::string formula, const expr::Session& session);

  bool given() const { return !formula_.empty(); }
  const std::string& formula() const { return formula_; }
  // y(x), x as the method holds it (rounded to 12 decimals for the formula,
  // as every evaluation at a point is); NaN where the formula has no value
  // or none is given.
  long double At(Real x);

 private:
  std::string formula_;
  std::unique_ptr<expr::Session> session_;
};

}  // namespace sumvelta
