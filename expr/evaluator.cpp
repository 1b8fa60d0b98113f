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

// Run itself, inline so that Evaluate takes no second call.
[[gnu::always_inline]] inline long double RunProgram(const Program& program, long double* variables,
                                                     bool& ok) {
  ok = false;
  if (!program.runnable()) return 0;
  // The top of the stack is kept apart in `top`, so that most operations
  // touch no memory; below it, element k of the stack is below[k + 1]. A
  // fused operand is never pushed: it stands where top would have.
  long double below[Program::kMaxOps + 1];
  long double top = 0;
  int depth = 0;  // elements on the stack, top included
  Logarithm ln;
  bool fine;  // the last power or function was allowed
  const Op* const end = program.ops() + program.size();
  for (const Op* p = program.ops(); p != end; ++p) {
    const Op op = *p;
    // Each two-operand operation three times: its right operand on the
    // stack (the left one below it), a constant or a variable (top is left).
#define SUMVELTA_BINARY(code, apply)                         \
  case Key(code, Operand::kStack): {                         \
    const long double right = top;                           \
    top = below[--depth];                                    \
    if (!apply(top, right)) return 0;                        \
    break;                                                   \
  }                                                          \
  case Key(code, Operand::kConstant):                        \
    if (!apply(top, program.constant(op.operand))) return 0; \
    break;                                                   \
  case Key(code, Operand::kVariable):                        \
    if (!apply(top, variables[op.operand])) return 0;        \
    break;
    // Each function three times, for the three sources of its argument: a
    // fused argument is pushed in place of the value below it.
#define SUMVELTA_CALL(fn)                               \
  case CallKey(fn, Operand::kStack):                    \
    top = Call(fn, top, fine);                          \
    if (!fine) return 0;                                \
    break;                                              \
  case CallKey(fn, Operand::kConstant):                 \
    below[depth++] = top;                               \
    top = Call(fn, program.constant(op.operand), fine); \
    if (!fine) return 0;                                \
    break;                                              \
  case CallKey(fn, Operand::kVariable):                 \
    below[depth++] = top;                               \
    top = Call(fn, variables[op.operand], fine);        \
    if (!fine) return 0;                                \
    break;
    switch (op.dispatch) {
      case Key(OpCode::kPush, Operand::kStack):
        below[depth++] = top;
        top = program.constant(op.arg);
        break;
      case Key(OpCode::kLoad, Operand::kStack):
        below[depth++] = top;
        top = variables[op.arg];
        break;
      case Key(OpCode::kStore, Operand::kStack):
        variables[op.arg] = top;
        break;
        SUMVELTA_BINARY(OpCode::kAdd, Add)
        SUMVELTA_BINARY(OpCode::kSub, Subtract)
        SUMVELTA_BINARY(OpCode::kMul, Multiply)
        SUMVELTA_BINARY(OpCode::kDiv, Divide)
      case Key(OpCode::kPow, Operand::kStack):
        top = Power(below[--depth], top, ln, fine);
        if (!fine) return 0;
        break;
      case Key(OpCode::kPow, Operand::kConstant):
        top = PowerOfConstant(top, program.constant(op.operand), static_cast<ExponentClass>(op.arg),
                              ln, fine);
        if (!fine) return 0;
        break;
      case Key(OpCode::kPow, Operand::kVariable):
        top = Power(top, variables[op.operand], ln, fine);
        if (!fine) return 0;
        break;
      case Key(OpCode::kNeg, Operand::kStack):
        top = -top;
        break;
      case Key(OpCode::kNeg, Operand::kConstant):
        below[depth++] = top;
        top = -program.constant(op.operand);
        break;
      case Key(OpCode::kNeg, Operand::kVariable):
        below[depth++] = top;
        top = -variables[op.operand];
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
        return 0;
    }
#undef SUMVELTA_BINARY
#undef SUMVELTA_CALL
  }
  if (depth != 1) return 0;
  ok = true;
  return top;
}

}  // namespace

long double Run(const Program& program, long double* variables, bool& ok) {
  return RunProgram(program, variables, ok);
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
  // The program of the buffer's statement.
  const expr::Program& Find(const EvalBuffer& buffer) {
    // Most calls repeat the statement of the call before, often with the
    // buffer untouched since.
    if (last_ != nullptr && &buffer == last_buffer_ && buffer.version() == last_version_) {
      return last_->program;
    }
    last_buffer_ = &buffer;
    last_version_ = buffer.version();
    return Find(buffer.view());
  }

  const expr::Program& Find(std::string_view text) {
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

  static bool Matches(const Entry& e, std::string_view text) {
    return e.length == text.size() && detail::SameChars(e.text.data(), text.data(), text.size());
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
  const EvalBuffer* last_buffer_ = nullptr;  // the buffer last looked up
  std::uint64_t last_version_ = 0;           // and its version then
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
  const long double value = expr::RunProgram(g_cache.Find(EvalText), g_variables, run_ok);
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
