#pragma once
// A statement of the formula language compiled into a postfix program.
// Running the program does exactly what reading the text from left to right
// does: the same operations in the same order, the same range tests, and an
// error at the first point where the text is wrong. No allocation.

#include <array>
#include <cstdint>
#include <string_view>

namespace sumvelta::expr {

enum class OpCode : std::uint8_t {
  kPush,   // push constant arg
  kLoad,   // push variable arg
  kStore,  // variable arg := top (kept on the stack)
  kAdd,
  kSub,
  kMul,
  kDiv,
  kNeg,
  kPow,
  kCall,   // function arg applied to top
  kFail,   // the text is wrong here
};

enum class Function : std::uint8_t {
  kSin, kSqr, kSqrt, kCos, kCot, kLn, kLog10, kLog2, kAbs, kArctan, kArcsin, kArccos, kExp, kTan,
};

struct Op {
  OpCode code = OpCode::kFail;
  std::uint8_t arg = 0;
};

// Kept small (a few kilobytes), so that many compiled statements can be held
// at once by the evaluator's parse cache.
class Program {
 public:
  // Every token of a 255-character statement yields at most two operations;
  // every constant takes at least one character and an operator before the
  // next one, so 255 characters hold at most 128.
  static constexpr int kMaxOps = 600;
  static constexpr int kMaxConstants = 128;

  int size() const { return size_; }
  const Op& operator[](int i) const { return ops_[static_cast<std::size_t>(i)]; }
  long double constant(int i) const { return constants_[static_cast<std::size_t>(i)]; }
  bool full() const { return size_ >= kMaxOps; }
  void Clear() {
    size_ = 0;
    constant_count_ = 0;
  }
  void Emit(Op op) {
    if (size_ < kMaxOps) ops_[static_cast<std::size_t>(size_++)] = op;
  }
  // Emits a push of value; a program out of room for constants fails there.
  void EmitPush(long double value) {
    if (constant_count_ >= kMaxConstants) return Emit({OpCode::kFail});
    constants_[static_cast<std::size_t>(constant_count_)] = value;
    Emit({OpCode::kPush, static_cast<std::uint8_t>(constant_count_++)});
  }

 private:
  std::array<Op, kMaxOps> ops_;
  std::array<long double, kMaxConstants> constants_;
  int size_ = 0;
  int constant_count_ = 0;
};

// Compiles one statement from the start of text. Never fails: a wrong text
// compiles into a program that fails where the text is wrong.
void Compile(std::string_view text, Program& program);

// Runs a program on the variable store. Returns false at the first error;
// assignments made before it stay. result is valid only on success and has
// not yet had the final range test.
bool Run(const Program& program, long double* variables, long double& result);

}  // namespace sumvelta::expr
