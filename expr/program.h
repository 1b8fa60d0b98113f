#pragma once
// A statement of the formula language compiled into a postfix program.
// Running the program does exactly what reading the text from left to right
// does: the same operations in the same order, the same range tests, and an
// error at the first point where the text is wrong. No allocation.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "expr/formula_error.h"

namespace sumvelta::expr {

enum class OpCode : std::uint8_t {
  kPush,   // push constant arg
  kLoad,   // push variable arg
  kStore,  // variable arg := top (kept on the stack)
  kAdd,
  kSub,
  kMul,
  kDiv,
  kPow,  // the two-operand operations end here
  kNeg,
  kCall,  // function arg applied to top
  kFail,  // the text is wrong here
};

// Where the right operand of an operation (the argument of kNeg and kCall)
// comes from: the top of the stack, or a constant or variable fused into the
// operation in place of its push.
enum class Operand : std::uint8_t { kStack, kConstant, kVariable };

enum class Function : std::uint8_t {
  kSin,
  kSqr,
  kSqrt,
  kCos,
  kCot,
  kLn,
  kLog10,
  kLog2,
  kAbs,
  kArctan,
  kArcsin,
  kArccos,
  kExp,
  kTan,
};

struct Op {
  OpCode code = OpCode::kFail;
  // The constant, variable or function; for kPow with a constant exponent,
  // the ExponentClass of that exponent.
  std::uint8_t arg = 0;
  Operand source = Operand::kStack;
  std::uint8_t operand = 0;  // the fused constant or variable
  // What Run dispatches on, set by Program: see DispatchOf.
  std::uint8_t dispatch = 0;
};

// The operation and its operand source in one number, and for kCall the
// function too, so that Run picks each case with one jump.
constexpr std::uint8_t DispatchOf(OpCode code, Operand source, std::uint8_t function = 0) {
  constexpr int kCalls = (static_cast<int>(OpCode::kFail) + 1) * 3;  // after every other code
  const int s = static_cast<int>(source);
  return static_cast<std::uint8_t>(code == OpCode::kCall ? kCalls + function * 3 + s
                                                         : static_cast<int>(code) * 3 + s);
}

// What the power rules make of a non-zero exponent before they look at the
// base: refused for every base, or the power of a negative base. A constant
// exponent is classified once, when its program is built.
enum class ExponentClass : std::uint8_t {
  kRefused,        // out of range, or |e|/2 beyond the 32-bit integers
  kPositiveBases,  // a negative base is refused (e = 0.5)
  kEven,           // a negative base gives exp(t) (e = 2)
  kOdd,            // a negative base gives -exp(t) (e = 3, 1/3)
};
ExponentClass ClassifyExponent(long double e);

// Kept small (a few kilobytes), so that many compiled statements can be held
// at once by the evaluator's parse cache.
//
// A program is built only through Emit and EmitPush, which keep it well
// formed: every operation finds its operands on the stack, and every index
// names a constant, variable or function that exists. An operation that
// breaks this makes the program malformed, and Run refuses a malformed
// program before it runs any of it. A program that runs out of room ends in
// kFail where the operation that did not fit would have stood, so a
// statement too long for its program fails rather than runs in part.
//
// Every operation keeps the place in the text it stands for (an operator,
// a function name, a number), and the kFail that ends a program keeps the
// error that put it there, so that a failed run can say where it failed.
class Program {
 public:
  // Every token of a 255-character statement yields at most one operation;
  // every constant takes at least one character and an operator before the
  // next one, so 255 characters hold at most 128. Longer texts given to
  // Compile directly fail where they run out of either.
  static constexpr int kMaxOps = 600;
  static constexpr int kMaxConstants = 128;

  int size() const { return size_; }
  const Op& operator[](int i) const { return ops_[static_cast<std::size_t>(i)]; }
  const Op* ops() const { return ops_.data(); }
  long double constant(int i) const { return constants_[static_cast<std::size_t>(i)]; }
  // True when the program ends in kFail: the text is wrong or too long.
  bool failed() const { return failed_; }
  // True when Run may run the program: well formed, and either ending in
  // kFail or leaving exactly the statement's value on the stack.
  bool runnable() const { return !malformed_ && (failed_ || depth_ == 1); }
  // The place in the text of operation i (1 for the first character).
  int position(int i) const { return positions_[static_cast<std::size_t>(i)]; }
  // The error of the kFail that ends a failed() program.
  const FormulaError& failure() const { return failure_; }
  // True when the value a successful run leaves has passed the range test
  // already: the last operation to change it tests its result (+ - * / ^,
  // ABS, EXP, SQR, SQRT), and a negation or assignment since then keeps it.
  bool value_tested() const { return value_tested_; }
  // Where the statement begins: the place of an error in its value as a whole.
  int start() const { return start_; }
  void SetStart(int position) { start_ = Place(position); }

  void Clear() {
    size_ = 0;
    constant_count_ = 0;
    depth_ = 0;
    failed_ = false;
    malformed_ = false;
    failure_ = {};
    start_ = 1;
    value_tested_ = false;
  }
  // Appends op, given as the text reads (its operand on the stack), for the
  // text at position. Nothing is appended after kFail: a program ends at its
  // first failure (a kFail given here records an operand expected there).
  // An operation whose right operand (or argument) is one constant or
  // variable is fused with its push: the same arithmetic and tests in the
  // same order, with less work between them.
  void Emit(Op op, int position = 1) {
    if (failed_ || malformed_) return;
    if (op.code == OpCode::kFail) return EmitFail({FormulaError::Kind::kOperandExpected, position});
    if (!Account(op)) {
      malformed_ = true;
      return;
    }
    if (fuse_ && size_ > 0 && Fuse(ops_[static_cast<std::size_t>(size_ - 1)], op)) {
      positions_[static_cast<std::size_t>(size_ - 1)] = Place(position);
      // A fused negation is the negated constant or variable, untested.
      value_tested_ = TestsItsResult(op);
      return;
    }
    // The last slot is kept for the kFail that ends a program out of room.
    if (size_ >= kMaxOps - 1) return EmitFail({FormulaError::Kind::kTooLong, position});
    op.dispatch = DispatchOf(op.code, op.source, op.arg);
    positions_[static_cast<std::size_t>(size_)] = Place(position);
    ops_[static_cast<std::size_t>(size_++)] = op;
    if (op.code != OpCode::kNeg && op.code != OpCode::kStore) value_tested_ = TestsItsResult(op);
  }
  // Emits a push of value; a program out of room for constants fails there.
  void EmitPush(long double value, int position = 1) {
    if (failed_ || malformed_) return;
    if (constant_count_ >= kMaxConstants) {
      return EmitFail({FormulaError::Kind::kTooLong, position});
    }
    constants_[static_cast<std::size_t>(constant_count_)] = value;
    Emit({OpCode::kPush, static_cast<std::uint8_t>(constant_count_++)}, position);
  }
  // Ends the program in kFail for error: the text is wrong there.
  void EmitFail(FormulaError error) {
    if (failed_ || malformed_) return;
    Op fail{OpCode::kFail};
    fail.dispatch = DispatchOf(OpCode::kFail, Operand::kStack);
    error.position = Place(error.position);
    failure_ = error;
    positions_[static_cast<std::size_t>(size_)] = static_cast<std::uint16_t>(error.position);
    ops_[static_cast<std::size_t>(size_++)] = fail;
    failed_ = true;
  }
  // Every operation on its own, as the text reads: the reference that the
  // fused form is tested against.
  void DisableFusion() { fuse_ = false; }

 private:
  // A position as kept: from 1 up to what 16 bits hold (texts given to
  // Compile directly may be longer than any statement).
  static std::uint16_t Place(int position) {
    return static_cast<std::uint16_t>(position < 1 ? 1 : position > 65535 ? 65535 : position);
  }

  static bool TestsItsResult(const Op& op) {
    switch (op.code) {
      case OpCode::kAdd:
      case OpCode::kSub:
      case OpCode::kMul:
      case OpCode::kDiv:
      case OpCode::kPow:
        return true;
      case OpCode::kCall:
        return op.arg == static_cast<std::uint8_t>(Function::kAbs) ||
               op.arg == static_cast<std::uint8_t>(Function::kExp) ||
               op.arg == static_cast<std::uint8_t>(Function::kSqr) ||
               op.arg == static_cast<std::uint8_t>(Function::kSqrt);
      default:
        return false;
    }
  }

  // Checks op's indices and its operands on the stack, and records what it
  // leaves there; false for an operation that cannot run at this point.
  bool Account(const Op& op) {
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

  // A push of one constant or variable right before an operation is its
  // whole right operand (or argument): postfix code puts it last.
  bool Fuse(Op& last, Op op) const {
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

  std::array<Op, kMaxOps> ops_;
  std::array<long double, kMaxConstants> constants_;
  std::array<std::uint16_t, kMaxOps> positions_;  // apart: Run reads them only on failure
  FormulaError failure_;
  int start_ = 1;
  bool value_tested_ = false;
  int size_ = 0;
  int constant_count_ = 0;
  int depth_ = 0;  // stack elements after the operations so far
  bool failed_ = false;
  bool malformed_ = false;
  bool fuse_ = true;
};

// True when running the program assigns no variable and reads none but X
// and Y: its value and ok are then a function of X and Y alone.
bool IsFunctionOfXY(const Program& program);

// Compiles one statement from the start of text; the end of the text ends
// the statement as ";" does. Never fails: a wrong text, or one too long for a
// program, compiles into a program that fails where the text goes wrong.
void Compile(std::string_view text, Program& program);

// Runs a program on the variable store and returns its value, not yet given
// the final range test; nothing at the first error (assignments made before
// it stay). A program that is not runnable() fails at once and changes
// nothing.
std::optional<long double> Run(const Program& program, long double* variables);

}  // namespace sumvelta::expr
