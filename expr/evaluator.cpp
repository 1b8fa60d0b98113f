#include "expr/evaluator.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "expr/program.h"

namespace sumvelta {

EvalBuffer EvalText;
long double detail::g_variables[kVariableCount] = {};
using detail::g_variables;

namespace {
constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr long double kTrigLimit = 1E19L;
}  // namespace

void ClearVariables() {
  for (long double& v : g_variables) v = 0;
}

namespace expr {
namespace {

// The natural logarithm with a memory of its last argument, so that a
// statement raising one base to several powers (x^3+4*x^2) takes its
// logarithm once. The same argument gives the same value: nothing changes.
class Logarithm {
 public:
  long double operator()(long double a) {
    if (!(a == argument_)) {
      argument_ = a;
      value_ = std::log(a);
    }
    return value_;
  }

 private:
  long double argument_ = -1;  // never asked for: arguments are positive
  long double value_ = 0;
};

// base ^ exponent with the language's domain rules, the exponent (not 0)
// already classified. The tests that depend on the exponent alone are its
// class; they are pure, so testing them before t changes no outcome.
[[gnu::always_inline]] inline bool PowerOfClass(long double a, long double e, ExponentClass c,
                                                long double& result, Logarithm& ln) {
  if (c == ExponentClass::kRefused) return false;
  const long double t = ln(std::fabs(a)) * e;
  if (std::fabs(t) > 86) return false;
  if (a > 0 || c == ExponentClass::kEven) {
    result = std::exp(t);  // for a > 0, ln(a) * e is t itself: |a| = a
  } else if (c == ExponentClass::kOdd) {
    result = -std::exp(t);
  } else {
    return false;
  }
  return InRealRange(result);
}

// The cases that come before the exponent's class: a zero base or exponent.
// False when they do not settle the power.
[[gnu::always_inline]] inline bool PowerOfZero(long double a, long double e, bool& ok,
                                               long double& result) {
  if (a == 0) {
    ok = e > 0;
    if (ok) result = 0;
    return true;
  }
  if (e == 0) {
    ok = true;
    result = 1;
    return true;
  }
  return false;
}

// base ^ exponent with the language's domain rules.
bool Power(long double a, long double e, long double& result, Logarithm& ln) {
  bool ok;
  if (PowerOfZero(a, e, ok, result)) return ok;
  // A positive base needs only the tests that refuse an exponent outright.
  if (a > 0) {
    if (!InRealRange(e) || e / 2 <= -2147483649.0L || e / 2 >= 2147483648.0L) return false;
    return PowerOfClass(a, e, ExponentClass::kPositiveBases, result, ln);
  }
  return PowerOfClass(a, e, ClassifyExponent(e), result, ln);
}

// base ^ constant exponent, classified when the program was built.
[[gnu::always_inline]] inline bool PowerOfConstant(long double a, long double e, ExponentClass c,
                                                   long double& result, Logarithm& ln) {
  bool ok;
  if (PowerOfZero(a, e, ok, result)) return ok;
  return PowerOfClass(a, e, c, result, ln);
}

bool Call(Function fn, long double x, long double& r) {
  // Tested only by the functions it bounds.
  auto trig_ok = [x] { return x > -kTrigLimit && x < kTrigLimit; };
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
      if (!trig_ok()) return false;
      r = std::atan(x);
      return true;
    case Function::kCos:
      if (!trig_ok()) return false;
      r = std::cos(x);
      return true;
    case Function::kCot: {
      if (!trig_ok()) return false;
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
      if (!trig_ok()) return false;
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
      if (!trig_ok()) return false;
      const long double c = std::cos(x);
      if (c == 0) return false;
      r = std::sin(x) / c;
      return true;
    }
  }
  return false;
}

}  // namespace

long double Run(const Program& program, long double* variables, bool& ok) {
  ok = false;
  if (!program.runnable()) return 0;
  // The top of the stack is kept apart in `top`, so that most operations
  // touch no memory; below it, element k of the stack is below[k + 1].
  long double below[Program::kMaxOps + 1];
  long double top = 0;
  int depth = 0;  // elements on the stack, top included
  Logarithm ln;
  const int size = program.size();
  for (int i = 0; i < size; ++i) {
    const Op op = program[i];
    // The right operand (or argument) and, for a two-operand operation, the
    // left one. A fused operand was never pushed: it stands where top would.
    long double right = top;
    long double left = 0;
    if (op.source == Operand::kStack) {
      if (op.code >= OpCode::kAdd && op.code <= OpCode::kPow) left = below[--depth];
    } else {
      right =
          op.source == Operand::kConstant ? program.constant(op.operand) : variables[op.operand];
      left = top;
      if (op.code == OpCode::kNeg || op.code == OpCode::kCall) below[depth++] = top;
    }
    switch (op.code) {
      case OpCode::kPush:
        below[depth++] = top;
        top = program.constant(op.arg);
        break;
      case OpCode::kLoad:
        below[depth++] = top;
        top = variables[op.arg];
        break;
      case OpCode::kStore:
        variables[op.arg] = top;
        break;
      case OpCode::kAdd:
        top = left + right;
        if (!InRealRange(top)) return 0;
        break;
      case OpCode::kSub:
        top = left - right;
        if (!InRealRange(top)) return 0;
        break;
      case OpCode::kMul:
        top = left * right;
        if (!InRealRange(top)) return 0;
        break;
      case OpCode::kDiv:
        if (right == 0) return 0;
        top = left / right;
        if (!InRealRange(top)) return 0;
        break;
      case OpCode::kNeg:
        top = -right;
        break;
      case OpCode::kPow:
        if (op.source == Operand::kConstant) {
          if (!PowerOfConstant(left, right, static_cast<ExponentClass>(op.arg), top, ln)) return 0;
        } else if (!Power(left, right, top, ln)) {
          return 0;
        }
        break;
      case OpCode::kCall:
        if (!Call(static_cast<Function>(op.arg), right, top)) return 0;
        break;
      case OpCode::kFail:
        return 0;
    }
  }
  if (depth != 1) return 0;
  ok = true;
  return top;
}

}  // namespace expr

namespace {

// Compiled statements by their text, so that a formula evaluated again and
// again is parsed once. Compiling is a function of the text alone, so a
// cached program gives exactly what parsing the text anew gives.
//
// 32 sets of 8 entries; a miss replaces the least recently used entry of its
// set. 256 entries hold every formula of the largest method (a system of 9
// equations with its 81 derivatives) beside the one-off statements that
// assign its variables between two uses of each formula. An entry (a few
// kilobytes) is allocated when its slot is first filled: a run that
// evaluates a handful of formulas holds a handful of programs.
class ParseCache {
 public:
  const expr::Program& Find(std::string_view text) {
    // Most calls repeat the statement of the call before.
    if (last_ != nullptr && Matches(*last_, text)) return last_->program;
    const std::uint64_t hash = Hash(text);
    const std::size_t set = static_cast<std::size_t>(hash % kSets) * kWays;
    ++clock_;
    Slot* victim = &slots_[set];
    for (std::size_t i = set; i < set + kWays; ++i) {
      Slot& slot = slots_[i];
      if (slot.hash == hash && slot.entry != nullptr && Matches(*slot.entry, text)) {
        slot.last_use = clock_;
        last_ = slot.entry.get();
        return last_->program;
      }
      if (slot.last_use < victim->last_use) victim = &slot;
    }
    if (victim->entry == nullptr) victim->entry = std::make_unique<Entry>();
    Entry& e = *victim->entry;
    text.copy(e.text.data(), text.size());
    e.length = text.size();
    victim->hash = hash;
    victim->last_use = clock_;
    expr::Compile(text, e.program);
    last_ = &e;
    return e.program;
  }

 private:
  static constexpr std::size_t kSets = 32;
  static constexpr std::size_t kWays = 8;

  struct Entry {
    std::array<char, EvalBuffer::kCapacity> text;
    std::size_t length = 0;
    expr::Program program;
  };
  struct Slot {
    std::uint64_t last_use = 0;  // 0: never filled
    std::uint64_t hash = 0;
    std::unique_ptr<Entry> entry;
  };

  // Compared here eight bytes at a time: a library call costs more than the
  // comparison of a short formula.
  static bool Matches(const Entry& e, std::string_view text) {
    if (e.length != text.size()) return false;
    const char* a = e.text.data();
    const char* b = text.data();
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
      std::uint64_t wa, wb;
      std::memcpy(&wa, a + i, 8);
      std::memcpy(&wb, b + i, 8);
      if (wa != wb) return false;
    }
    for (; i < text.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

  // Eight bytes at a time: formulas are short and this runs on every call.
  static std::uint64_t Hash(std::string_view text) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    std::uint64_t h = text.size() * kMultiplier;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      h = (h ^ word) * kMultiplier;
      h ^= h >> 29;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, text.data() + i, text.size() - i);
    h = (h ^ tail) * kMultiplier;
    return h ^ (h >> 32);
  }

  std::array<Slot, kSets * kWays> slots_{};
  std::uint64_t clock_ = 0;
  Entry* last_ = nullptr;
};

// Constant-initialised, so no call pays for a first-use test.
constinit ParseCache g_cache;

// Inline: the value stays in a register rather than passing through memory.
[[gnu::always_inline]] inline Real Finish(bool run_ok, long double value, bool& ok) {
  ok = run_ok && InRealRange(value);
  if (!ok) return Real();
  return Real(value);
}

}  // namespace

Real Evaluate(bool& ok) {
  bool run_ok;
  const long double value = expr::Run(g_cache.Find(EvalText.view()), g_variables, run_ok);
  return Finish(run_ok, value, ok);
}

Real EvaluateParsingAnew(bool& ok) {
  static expr::Program program;  // one evaluator, one caller at a time
  expr::Compile(EvalText.view(), program);
  bool run_ok;
  const long double value = expr::Run(program, g_variables, run_ok);
  return Finish(run_ok, value, ok);
}

}  // namespace sumvelta
