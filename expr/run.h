#pragma once
// The machine that runs a compiled statement, inline for the evaluations
// that run one on every call: the operations in the program's order with the
// language's range and domain tests, the top of the stack in a register.
// Only the formula language's own sources include this.

#include <cmath>
#include <numbers>

#include "core/real.h"
#include "expr/formula_error.h"
#include "expr/program.h"
#include "expr/variables.h"

namespace sumvelta::expr::machine {

inline constexpr long double kPi = std::numbers::pi_v<long double>;
inline constexpr long double kTrigLimit = 1E19L;

// The natural logarithm with a memory of its last argument, so that a
// statement raising one base to several powers (x^3+4*x^2) takes its
// logarithm once. The same argument gives the same value: nothing changes.
class Logarithm {
 public:
  long double operator()(long double a) {
    if (!known_ || !(a == argument_)) {
      argument_ = a;
      value_ = std::log(a);
      known_ = true;
    }
    return value_;
  }

 private:
  // Set on first use only: most statements take no power at all.
  bool known_ = false;
  long double argument_;
  long double value_;
};

// The power and function helpers return their value and report through ok,
// rather than write a result through a reference: Run's top of stack then
// never has its address taken and stays in a register.

// base ^ exponent with the language's domain rules, the exponent (not 0)
// already classified. The tests that depend on the exponent alone are its
// class; they are pure, so testing them before t changes no outcome.
[[gnu::always_inline]] inline long double PowerOfClass(long double a, long double e,
                                                       ExponentClass c, Logarithm& ln, bool& ok) {
  ok = false;
  if (c == ExponentClass::kRefused) return 0;
  const long double t = ln(std::fabs(a)) * e;
  if (std::fabs(t) > 86) return 0;
  long double result;
  if (a > 0 || c == ExponentClass::kEven) {
    result = std::exp(t);  // for a > 0, ln(a) * e is t itself: |a| = a
  } else if (c == ExponentClass::kOdd) {
    result = -std::exp(t);
  } else {
    return 0;
  }
  ok = InRealRange(result);
  return result;
}

// base ^ exponent with the language's domain rules.
[[gnu::always_inline]] inline long double Power(long double a, long double e, Logarithm& ln,
                                                bool& ok) {
  if (a == 0) {
    ok = e > 0;
    return 0;
  }
  if (e == 0) {
    ok = true;
    return 1;
  }
  // A positive base needs only the tests that refuse an exponent outright.
  if (a > 0) {
    if (!InRealRange(e) || e / 2 <= -2147483649.0L || e / 2 >= 2147483648.0L) {
      ok = false;
      return 0;
    }
    return PowerOfClass(a, e, ExponentClass::kPositiveBases, ln, ok);
  }
  return PowerOfClass(a, e, ClassifyExponent(e), ln, ok);
}

// base ^ constant exponent, classified when the program was built.
[[gnu::always_inline]] inline long double PowerOfConstant(long double a, long double e,
                                                          ExponentClass c, Logarithm& ln,
                                                          bool& ok) {
  if (a == 0) {
    ok = e > 0;
    return 0;
  }
  if (e == 0) {
    ok = true;
    return 1;
  }
  return PowerOfClass(a, e, c, ln, ok);
}

// The function fn at x; ok false where the language refuses the argument or
// the result.
[[gnu::always_inline]] inline long double Call(Function fn, long double x, bool& ok) {
  ok = true;
  auto refuse = [&ok] {
    ok = false;
    return 0.0L;
  };
  // Tested only by the functions it bounds.
  auto trig_ok = [x] { return x > -kTrigLimit && x < kTrigLimit; };
  switch (fn) {
    case Function::kAbs:
      if (!InRealRange(x)) return refuse();
      return std::fabs(x);
    case Function::kArccos: {
      if (x < -1 || x > 1) return refuse();
      if (x == 0) return kPi / 2;
      if (x == 1) return 0;
      if (x == -1) return kPi;
      const long double r = std::atan(std::sqrt(1 - x * x) / x);
      return r < 0 ? r + kPi : r;
    }
    case Function::kArcsin:
      if (x < -1 || x > 1) return refuse();
      if (x == 1) return kPi / 2;
      if (x == -1) return -kPi / 2;
      return std::atan(x / std::sqrt(1 - x * x));
    case Function::kArctan:
      if (!trig_ok()) return refuse();
      return std::atan(x);
    case Function::kCos:
      if (!trig_ok()) return refuse();
      return std::cos(x);
    case Function::kCot: {
      if (!trig_ok()) return refuse();
      const long double s = std::sin(x);
      if (s == 0) return refuse();
      return std::cos(x) / s;
    }
    case Function::kExp: {
      const long double r = std::exp(x);
      ok = InRealRange(r);
      return r;
    }
    case Function::kLn:
      if (!(x > 0)) return refuse();
      return std::log(x);
    case Function::kLog10:
      if (!(x > 0)) return refuse();
      return std::log(x) / std::log(10.0L);
    case Function::kLog2:
      if (!(x > 0)) return refuse();
      return std::log(x) / std::log(2.0L);
    case Function::kSin:
      if (!trig_ok()) return refuse();
      return std::sin(x);
    case Function::kSqr: {
      const long double r = x * x;
      ok = InRealRange(r);
      return r;
    }
    case Function::kSqrt: {
      if (!(x >= 0)) return refuse();
      const long double r = std::sqrt(x);
      ok = InRealRange(r);
      return r;
    }
    case Function::kTan: {
      if (!trig_ok()) return refuse();
      const long double c = std::cos(x);
      if (c == 0) return refuse();
      return std::sin(x) / c;
    }
  }
  return refuse();
}

// One case label per operation and operand source.
constexpr int Key(OpCode code, Operand source) {
  return DispatchOf(code, source);
}
constexpr int CallKey(Function fn, Operand source) {
  return DispatchOf(OpCode::kCall, source, static_cast<std::uint8_t>(fn));
}

// The two-operand operations on left and right, the result in left; false
// where the language refuses the result.
[[gnu::always_inline]] inline bool Add(long double& left, long double right) {
  left = left + right;
  return InRealRange(left);
}
[[gnu::always_inline]] inline bool Subtract(long double& left, long double right) {
  left = left - right;
  return InRealRange(left);
}
[[gnu::always_inline]] inline bool Multiply(long double& left, long double right) {
  left = left * right;
  return InRealRange(left);
}
[[gnu::always_inline]] inline bool Divide(long double& left, long double right) {
  if (right == 0) return false;
  left = left / right;
  return InRealRange(left);
}

// Where a run failed, written only when it fails.
struct RunFailure {
  int op = -1;            // the operation that failed; -1: the program was refused
  long double right = 0;  // the right operand of a two-operand operation that failed
};

// The error that a failed run of program met, as a place in its text.
FormulaError ErrorOf(const Program& program, const RunFailure& failure);

// Values of the first variables that the caller has just assigned, given
// again so that the program's first operation need not read them back: an
// 80-bit value read back at once after it was written waits for the write
// to settle, and the whole statement waits for its first operand.
struct JustAssigned {
  int count = 0;  // X, then Y
  long double x = 0, y = 0;
};

// Run itself, inline so that the session's evaluations take no second call.
// A caller that never reads failure pays nothing for it. variables[0] (and
// [1]) hold what assigned gives for them.
[[gnu::always_inline]] inline long double RunProgram(const Program& program, long double* variables,
                                                     bool& ok, RunFailure& failure,
                                                     JustAssigned assigned = {}) {
  ok = false;
  if (!program.runnable()) return 0;
  // A variable for the first operation.
  auto first_variable = [&](std::uint8_t v) {
    if (v == 0 && assigned.count >= 1) return assigned.x;
    if (v == 1 && assigned.count >= 2) return assigned.y;
    return variables[v];
  };
  // The top of the stack is kept apart in `top`, so that most operations
  // touch no memory; below it, element k of the stack is below[k + 1]
  // (below[0] is never used). A fused operand is never pushed: it stands
  // where top would have.
  long double below[Program::kMaxOps + 1];
  long double top = 0;
  int depth = 1;  // elements on the stack, top included
  Logarithm ln;
  bool fine;  // the last power or function was allowed
  const Op* const end = program.ops() + program.size();
  const Op* p = program.ops();
  // A runnable program begins with the operation that puts the first
  // operand on the empty stack (or with kFail): there is nothing to save
  // below it, so it is run apart.
  switch (p->dispatch) {
    case Key(OpCode::kPush, Operand::kStack):
      top = program.constant(p->arg);
      break;
    case Key(OpCode::kLoad, Operand::kStack):
      top = first_variable(p->arg);
      break;
    case Key(OpCode::kNeg, Operand::kConstant):
      top = -program.constant(p->operand);
      break;
    case Key(OpCode::kNeg, Operand::kVariable):
      top = -first_variable(p->operand);
      break;
#define SUMVELTA_FIRST_CALL(fn)                         \
  case CallKey(fn, Operand::kConstant):                 \
    top = Call(fn, program.constant(p->operand), fine); \
    if (!fine) goto fail;                               \
    break;                                              \
  case CallKey(fn, Operand::kVariable):                 \
    top = Call(fn, first_variable(p->operand), fine);   \
    if (!fine) goto fail;                               \
    break;
      SUMVELTA_FIRST_CALL(Function::kSin)
      SUMVELTA_FIRST_CALL(Function::kSqr)
      SUMVELTA_FIRST_CALL(Function::kSqrt)
      SUMVELTA_FIRST_CALL(Function::kCos)
      SUMVELTA_FIRST_CALL(Function::kCot)
      SUMVELTA_FIRST_CALL(Function::kLn)
      SUMVELTA_FIRST_CALL(Function::kLog10)
      SUMVELTA_FIRST_CALL(Function::kLog2)
      SUMVELTA_FIRST_CALL(Function::kAbs)
      SUMVELTA_FIRST_CALL(Function::kArctan)
      SUMVELTA_FIRST_CALL(Function::kArcsin)
      SUMVELTA_FIRST_CALL(Function::kArccos)
      SUMVELTA_FIRST_CALL(Function::kExp)
      SUMVELTA_FIRST_CALL(Function::kTan)
#undef SUMVELTA_FIRST_CALL
    default:  // kFail: the text is wrong from the start
      goto fail;
  }
  for (++p; p != end; ++p) {
    const Op op = *p;
    // Puts value on the stack (computed after the push), and takes the top
    // off the stack, leaving the element under it in top.
#define SUMVELTA_PUSH(value) \
  below[depth++] = top;      \
  top = (value);
#define SUMVELTA_POP() top = below[--depth];
    // Each two-operand operation three times: its right operand on the
    // stack (the left one below it), a constant or a variable (top is left).
#define SUMVELTA_BINARY(code, apply)                 \
  case Key(code, Operand::kStack): {                 \
    const long double right = top;                   \
    SUMVELTA_POP()                                   \
    if (!apply(top, right)) {                        \
      failure.right = right;                         \
      goto fail;                                     \
    }                                                \
    break;                                           \
  }                                                  \
  case Key(code, Operand::kConstant):                \
    if (!apply(top, program.constant(op.operand))) { \
      failure.right = program.constant(op.operand);  \
      goto fail;                                     \
    }                                                \
    break;                                           \
  case Key(code, Operand::kVariable):                \
    if (!apply(top, variables[op.operand])) {        \
      failure.right = variables[op.operand];         \
      goto fail;                                     \
    }                                                \
    break;
    // Each function three times, for the three sources of its argument: a
    // fused argument is pushed in place of the value below it.
#define SUMVELTA_CALL(fn)                                       \
  case CallKey(fn, Operand::kStack):                            \
    top = Call(fn, top, fine);                                  \
    if (!fine) goto fail;                                       \
    break;                                                      \
  case CallKey(fn, Operand::kConstant):                         \
    SUMVELTA_PUSH(Call(fn, program.constant(op.operand), fine)) \
    if (!fine) goto fail;                                       \
    break;                                                      \
  case CallKey(fn, Operand::kVariable):                         \
    SUMVELTA_PUSH(Call(fn, variables[op.operand], fine))        \
    if (!fine) goto fail;                                       \
    break;
    switch (op.dispatch) {
      case Key(OpCode::kPush, Operand::kStack):
        SUMVELTA_PUSH(program.constant(op.arg))
        break;
      case Key(OpCode::kLoad, Operand::kStack):
        SUMVELTA_PUSH(variables[op.arg])
        break;
      case Key(OpCode::kStore, Operand::kStack):
        variables[op.arg] = top;
        break;
        SUMVELTA_BINARY(OpCode::kAdd, Add)
        SUMVELTA_BINARY(OpCode::kSub, Subtract)
        SUMVELTA_BINARY(OpCode::kMul, Multiply)
        SUMVELTA_BINARY(OpCode::kDiv, Divide)
      case Key(OpCode::kPow, Operand::kStack): {
        const long double exponent = top;
        SUMVELTA_POP()
        top = Power(top, exponent, ln, fine);
        if (!fine) goto fail;
        break;
      }
      case Key(OpCode::kPow, Operand::kConstant):
        top = PowerOfConstant(top, program.constant(op.operand), static_cast<ExponentClass>(op.arg),
                              ln, fine);
        if (!fine) goto fail;
        break;
      case Key(OpCode::kPow, Operand::kVariable):
        top = Power(top, variables[op.operand], ln, fine);
        if (!fine) goto fail;
        break;
      case Key(OpCode::kNeg, Operand::kStack):
        top = -top;
        break;
      case Key(OpCode::kNeg, Operand::kConstant):
        SUMVELTA_PUSH(-program.constant(op.operand))
        break;
      case Key(OpCode::kNeg, Operand::kVariable):
        SUMVELTA_PUSH(-variables[op.operand])
        break;
        SUMVELTA_CALL(Function::kSin)
        SUMVELTA_CALL(Function::kSqr)
        SUMVELTA_CALL(Function::kSqrt)
        SUMVELTA_CALL(Function::kCos)
        SUMVELTA_CALL(Function::kCot)
        SUMVELTA_CALL(Function::kLn)
        SUMVELTA_CALL(Function::kLog10)
        SUMVELTA_CALL(Function::kLog2)
        SUMVELTA_CALL(Function::kAbs)
        SUMVELTA_CALL(Function::kArctan)
        SUMVELTA_CALL(Function::kArcsin)
        SUMVELTA_CALL(Function::kArccos)
        SUMVELTA_CALL(Function::kExp)
        SUMVELTA_CALL(Function::kTan)
      default:  // kFail: the text is wrong here
        goto fail;
    }
#undef SUMVELTA_BINARY
#undef SUMVELTA_CALL
#undef SUMVELTA_PUSH
#undef SUMVELTA_POP
  }
  if (depth != 1) return 0;
  ok = true;
  return top;
fail:
  failure.op = static_cast<int>(p - program.ops());
  return 0;
}

}  // namespace sumvelta::expr::machine
