#include "expr/program.h"

#include "core/real.h"
#include "expr/is_integer.h"
#include "expr/run.h"
#include "expr/variables.h"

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

std::optional<long double> Run(const Program& program, long double* variables) {
  bool ok;
  machine::RunFailure unused;
  const long double value = machine::RunProgram(program, variables, ok, unused);
  if (!ok) return std::nullopt;
  return value;
}

FormulaError machine::ErrorOf(const Program& program, const RunFailure& failure) {
  using Kind = FormulaError::Kind;
  // Compile makes no program that Run refuses; one built by hand that is
  // refused fails where it begins.
  if (failure.op < 0) return {Kind::kOperandExpected, program.start()};
  const Op& op = program[failure.op];
  const int at = program.position(failure.op);
  switch (op.code) {
    case OpCode::kDiv:
      return {failure.right == 0 ? Kind::kDivisionByZero : Kind::kOutOfRange, at};
    case OpCode::kPow:
      return {Kind::kPowerUndefined, at};
    case OpCode::kCall:
      return {Kind::kOutsideDomain, at};
    case OpCode::kFail:
      return program.failure();
    default:  // + - *: a result beyond the range
      return {Kind::kOutOfRange, at};
  }
}

}  // namespace sumvelta::expr
