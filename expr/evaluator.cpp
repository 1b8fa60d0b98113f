#include "expr/evaluator.h"

#include <cmath>
#include <numbers>

#include "expr/program.h"

namespace sumvelta {

EvalBuffer EvalText;

namespace {
long double g_variables[kVariableCount] = {};
constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr long double kTrigLimit = 1E19L;
}  // namespace

void EvalBuffer::Set(std::string_view text) {
  length_ = 0;
  Append(text);
}

void EvalBuffer::Append(std::string_view text) {
  const std::size_t n = std::min(text.size(), kCapacity - length_);
  text.copy(chars_.data() + length_, n);
  length_ += n;
}

bool InRealRange(long double v) {
  if (v == 0) return true;
  const long double a = std::fabs(v);
  return a >= kRealMin && a <= kRealMax;  // false for NaN
}

void ClearVariables() {
  for (long double& v : g_variables) v = 0;
}

long double VariableValue(Variable v) { return g_variables[static_cast<int>(v)]; }

namespace expr {
namespace {

bool IsInteger(long double v) { return std::trunc(v) == v; }

// base ^ exponent with the language's domain rules.
bool Power(long double a, long double e, long double& result) {
  if (a == 0) {
    if (e > 0) {
      result = 0;
      return true;
    }
    return false;
  }
  if (e == 0) {
    result = 1;
    return true;
  }
  if (!InRealRange(e)) return false;
  const long double t = std::log(std::fabs(a)) * e;
  if (std::fabs(t) > 86) return false;
  if (e / 2 <= -2147483649.0L || e / 2 >= 2147483648.0L) return false;
  if (a > 0) {
    result = std::exp(std::log(a) * e);
  } else {
    // A negative base takes integer exponents and odd roots such as 1/3.
    double e_real;
    double inverse;
    if (!TryRoundToReal(e, e_real) || e_real == 0) return false;
    if (!TryRoundToReal(1.0L / e_real, inverse)) return false;
    auto in_bounds = [](long double v) { return v >= -2147483647.0L && v <= 2147483646.0L; };
    if (!in_bounds(e_real) || !in_bounds(inverse)) return false;
    double root;
    const bool odd_root = TryRoundToReal(1.0L / e, root) && IsInteger(root) &&
                          std::fmod(static_cast<long double>(root), 2.0L) != 0;
    if (!IsInteger(e_real) && !odd_root) return false;
    const bool even = IsInteger(e_real) && std::fmod(static_cast<long double>(e_real), 2.0L) == 0;
    result = even ? std::exp(t) : -std::exp(t);
  }
  return InRealRange(result);
}

bool Call(Function fn, long double x, long double& r) {
  const bool trig_ok = x > -kTrigLimit && x < kTrigLimit;
  switch (fn) {
    case Function::kAbs:
      if (!InRealRange(x)) return false;
      r = std::fabs(x);
      return true;
    case Function::kArccos:
      if (x < -1 || x > 1) return false;
      if (x == 0) {
        r = kPi / 2;
      } else if (x == 1) {
        r = 0;
      } else if (x == -1) {
        r = kPi;
      } else {
        r = std::atan(std::sqrt(1 - x * x) / x);
        if (r < 0) r += kPi;
      }
      return true;
    case Function::kArcsin:
      if (x < -1 || x > 1) return false;
      if (x == 1) {
        r = kPi / 2;
      } else if (x == -1) {
        r = -kPi / 2;
      } else {
        r = std::atan(x / std::sqrt(1 - x * x));
      }
      return true;
    case Function::kArctan:
      if (!trig_ok) return false;
      r = std::atan(x);
      return true;
    case Function::kCos:
      if (!trig_ok) return false;
      r = std::cos(x);
      return true;
    case Function::kCot: {
      if (!trig_ok) return false;
      const long double s = std::sin(x);
      if (s == 0) return false;
      r = std::cos(x) / s;
      return true;
    }
    case Function::kExp:
      r = std::exp(x);
      return InRealRange(r);
    case Function::kLn:
      if (!(x > 0)) return false;
      r = std::log(x);
      return true;
    case Function::kLog10:
      if (!(x > 0)) return false;
      r = std::log(x) / std::log(10.0L);
      return true;
    case Function::kLog2:
      if (!(x > 0)) return false;
      r = std::log(x) / std::log(2.0L);
      return true;
    case Function::kSin:
      if (!trig_ok) return false;
      r = std::sin(x);
      return true;
    case Function::kSqr:
      r = x * x;
      return InRealRange(r);
    case Function::kSqrt:
      if (!(x >= 0)) return false;
      r = std::sqrt(x);
      return InRealRange(r);
    case Function::kTan: {
      if (!trig_ok) return false;
      const long double c = std::cos(x);
      if (c == 0) return false;
      r = std::sin(x) / c;
      return true;
    }
  }
  return false;
}

}  // namespace

bool Run(const Program& program, long double* variables, long double& result) {
  long double stack[Program::kMaxOps];
  int top = -1;
  for (int i = 0; i < program.size(); ++i) {
    const Op& op = program[i];
    switch (op.code) {
      case OpCode::kPush:
        stack[++top] = op.value;
        break;
      case OpCode::kLoad:
        stack[++top] = variables[op.arg];
        break;
      case OpCode::kStore:
        variables[op.arg] = stack[top];
        break;
      case OpCode::kAdd:
        --top;
        stack[top] = stack[top] + stack[top + 1];
        if (!InRealRange(stack[top])) return false;
        break;
      case OpCode::kSub:
        --top;
        stack[top] = stack[top] - stack[top + 1];
        if (!InRealRange(stack[top])) return false;
        break;
      case OpCode::kMul:
        --top;
        stack[top] = stack[top] * stack[top + 1];
        if (!InRealRange(stack[top])) return false;
        break;
      case OpCode::kDiv:
        --top;
        if (stack[top + 1] == 0) return false;
        stack[top] = stack[top] / stack[top + 1];
        if (!InRealRange(stack[top])) return false;
        break;
      case OpCode::kNeg:
        stack[top] = -stack[top];
        break;
      case OpCode::kPow:
        --top;
        if (!Power(stack[top], stack[top + 1], stack[top])) return false;
        break;
      case OpCode::kCall:
        if (!Call(static_cast<Function>(op.arg), stack[top], stack[top])) return false;
        break;
      case OpCode::kFail:
        return false;
    }
  }
  if (top != 0) return false;
  result = stack[0];
  return true;
}

}  // namespace expr

Real Evaluate(bool& ok) {
  static expr::Program program;  // one evaluator, one caller at a time
  expr::Compile(EvalText.view(), program);
  long double value = 0;
  ok = expr::Run(program, g_variables, value) && InRealRange(value);
  if (!ok) return Real();
  return Real(value);
}

}  // namespace sumvelta
