#include "expr/program.h"

#include "core/real.h"
#include "expr/evaluator.h"
#include "expr/is_integer.h"

namespace sumvelta::expr {

ExponentClass ClassifyExponent(long double e) {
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

void Program::Clear() {
  size_ = 0;
  constant_count_ = 0;
  depth_ = 0;
  failed_ = false;
  malformed_ = false;
}

void Program::Emit(Op op) {
  if (failed_ || malformed_) return;
  if (op.code == OpCode::kFail) return EmitFail();
  if (!Account(op)) {
    malformed_ = true;
    return;
  }
  if (fuse_ && size_ > 0 && Fuse(ops_[static_cast<std::size_t>(size_ - 1)], op)) return;
  // The last slot is kept for the kFail that ends a program out of room.
  if (size_ >= kMaxOps - 1) return EmitFail();
  op.dispatch = DispatchOf(op.code, op.source, op.arg);
  ops_[static_cast<std::size_t>(size_++)] = op;
}

void Program::EmitPush(long double value) {
  if (failed_ || malformed_) return;
  if (constant_count_ >= kMaxConstants) return EmitFail();
  constants_[static_cast<std::size_t>(constant_count_)] = value;
  Emit({OpCode::kPush, static_cast<std::uint8_t>(constant_count_++)});
}

void Program::EmitFail() {
  Op fail{OpCode::kFail};
  fail.dispatch = DispatchOf(OpCode::kFail, Operand::kStack);
  ops_[static_cast<std::size_t>(size_++)] = fail;
  failed_ = true;
}

// Checks op's indices and its operands on the stack, and records what it
// leaves there; false for an operation that cannot run at this point.
bool Program::Account(const Op& op) {
  constexpr int kVariables = 12;                   // X, Y, Z, Q1 to Q9
  if (op.source != Operand::kStack) return false;  // fusion is Emit's own
  switch (op.code) {
    case OpCode::kPush:
      if (op.arg >= constant_count_) return false;
      ++depth_;
      return true;
    case OpCode::kLoad:
      if (op.arg >= kVariables) return false;
      ++depth_;
      return true;
    case OpCode::kStore:
      return op.arg < kVariables && depth_ >= 1;
    case OpCode::kAdd:
    case OpCode::kSub:
    case OpCode::kMul:
    case OpCode::kDiv:
    case OpCode::kPow:
      if (depth_ < 2) return false;
      --depth_;
      return true;
    case OpCode::kNeg:
      return depth_ >= 1;
    case OpCode::kCall:
      return op.arg <= static_cast<std::uint8_t>(Function::kTan) && depth_ >= 1;
    case OpCode::kFail:
      break;
  }
  return false;
}

// A push of one constant or variable right before an operation is its whole
// right operand (or argument): postfix code puts it last.
bool Program::Fuse(Op& last, Op op) const {
  if (last.code != OpCode::kPush && last.code != OpCode::kLoad) return false;
  switch (op.code) {
    case OpCode::kAdd:
    case OpCode::kSub:
    case OpCode::kMul:
    case OpCode::kDiv:
    case OpCode::kPow:
    case OpCode::kNeg:
    case OpCode::kCall:
      break;
    default:
      return false;
  }
  op.source = last.code == OpCode::kPush ? Operand::kConstant : Operand::kVariable;
  op.operand = last.arg;
  op.dispatch = DispatchOf(op.code, op.source, op.arg);
  if (op.code == OpCode::kPow && op.source == Operand::kConstant) {
    op.arg = static_cast<std::uint8_t>(ClassifyExponent(constants_[last.arg]));
  }
  last = op;
  return true;
}

}  // namespace sumvelta::expr
