#include "expr/program.h"

#include "core/real.h"
#include "expr/evaluator.h"
#include "expr/is_integer.h"

namespace sumvelta::expr {

ExponentClass ClassifyExponent(long double e) {
  // The usual exponent, a small positive integer, passes every test below:
  // it is its own real, and so is its reciprocal within [-1, 1].
  if (e >= 1 && e <= 2147483646 && IsInteger(e)) {
    return IsInteger(e / 2) ? ExponentClass::kEven : ExponentClass::kOdd;
  }
  if (!InRealRange(e)) return ExponentClass::kRefused;
  if (e / 2 <= -2147483649.0L || e / 2 >= 2147483648.0L) return ExponentClass::kRefused;
  // A negative base takes integer exponents and odd roots such as 1/3, with
  // e and its reciprocal rounded to real and within the 32-bit integers.
  // Halving is exact, so an integer v is even exactly when v/2 is an
  // integer too.
  double e_real;
  double inverse;
  if (!TryRoundToReal(e, e_real) || e_real == 0) return ExponentClass::kPositiveBases;
  if (!TryRoundToReal(1.0L / e_real, inverse)) return ExponentClass::kPositiveBases;
  auto in_bounds = [](long double v) { return v >= -2147483647.0L && v <= 2147483646.0L; };
  if (!in_bounds(e_real) || !in_bounds(inverse)) return ExponentClass::kPositiveBases;
  if (IsInteger(e_real)) {
    return IsInteger(e_real / 2.0L) ? ExponentClass::kEven : ExponentClass::kOdd;
  }
  double root;
  const bool odd_root =
      TryRoundToReal(1.0L / e, root) && IsInteger(root) && !IsInteger(root / 2.0L);
  return odd_root ? ExponentClass::kOdd : ExponentClass::kPositiveBases;
}

bool IsFunctionOfXY(const Program& program) {
  constexpr std::uint8_t kY = 1;
  for (int i = 0; i < program.size(); ++i) {
    const Op& op = program[i];
    if (op.code == OpCode::kStore) return false;
    if (op.code == OpCode::kLoad && op.arg > kY) return false;
    if (op.source == Operand::kVariable && op.operand > kY) return false;
  }
  return true;
}

}  // namespace sumvelta::expr
