// Compiled programs on their own: a statement too long for its program
// fails, and Run refuses a program that is not well formed.

#include "expr/program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "expr/is_integer.h"

namespace sumvelta::expr {
namespace {

// Run's value, 0 when it fails, and whether it failed.
long double RunValue(const Program& program, long double* variables, bool& ok) {
  const std::optional<long double> value = expr::Run(program, variables);
  // A program may legitimately return 0, so the flag has to be taken from the optional before the
  // failure is turned into 0.
  ok = value.has_value();
  return value.value_or(0);
}

TEST(Compile, AStatementLongerThanItsProgramFails) {
  // Each "+x" takes one fused operation, or two on their own; each "+1" a
  // constant. The shortest text of each kind that no longer fits fails,
  // one term shorter runs to its value.
  struct Case {
    // Includes its leading plus sign, which is dropped for the first term of the text.
    std::string term;
    int fits;  // terms after the first that still fit
    bool fused;
  };
  // The limits count the first term too. A load of x and kMaxOps - 2 fused additions make kMaxOps
  // - 1 operations, and one more term must fail. Without fusion each further term costs two
  // operations, hence the halving. In the last case the first 1 takes a constant as well, so
  // kMaxConstants - 1 terms may follow.
  for (const Case& c :
       {Case{"+x", Program::kMaxOps - 2, true}, Case{"+x", (Program::kMaxOps - 2) / 2, false},
        Case{"+1", Program::kMaxConstants - 1, true}}) {
    // Exactly full, one term over, and far over, since a program that has run out must stay failed
    // however much is still added.
    for (int extra : {0, 1, 50}) {
      std::string text = c.term.substr(1);
      for (int i = 0; i < c.fits + extra; ++i) text += c.term;
      Program program;
      // Has to come before Compile, which decides on fusion while it emits the operations.
      if (!c.fused) program.DisableFusion();
      Compile(text, program);
      // x is 1, so either kind of term adds 1 and the sum equals the number of terms, c.fits + 1
      // when the text fits.
      long double vars[12] = {1};
      bool ok;
      const long double value = RunValue(program, vars, ok);
      EXPECT_EQ(ok, extra == 0) << c.term << " x " << c.fits + extra + 1
                                << (c.fused ? "" : " unfused");
      EXPECT_EQ(value, extra == 0 ? c.fits + 1 : 0) << c.term;
      EXPECT_EQ(program.failed(), extra != 0);
      if (extra != 0) {
        EXPECT_EQ(program.failure().kind, FormulaError::Kind::kTooLong);
      }
    }
  }
}

TEST(Compile, AnAssignmentBeforeTheProgramRunsOutKeepsItsEffect) {
  // The parentheses complete the assignment before the additions that exhaust the program begin.
  std::string text = "(y=3)";
  while (text.size() < 2000) text += "+x";
  Program program;
  Compile(text, program);
  long double vars[12] = {};
  bool ok;
  RunValue(program, vars, ok);
  EXPECT_FALSE(ok);
  // Index 1 is y. A program that Compile marked as failed still runs up to the point of failure,
  // unlike the malformed ones in the next test, which change no variable at all.
  EXPECT_EQ(vars[1], 3.0L);
}

TEST(Run, RefusesAMalformedProgramAndChangesNothing) {
  struct Case {
    const char* what;
    std::vector<Op> ops;
    // These supply operands, so that a case fails for the reason it names. With one constant
    // emitted, constant 1 is the first index that does not exist.
    int constants;  // pushes of 1 emitted first
  };
  const Case cases[] = {
      {"empty", {}, 0},
      {"two values left", {{OpCode::kLoad, 0}}, 1},
      {"binary without its left operand", {{OpCode::kAdd}}, 1},
      {"binary on an empty stack", {{OpCode::kMul}}, 0},
      {"negation of nothing", {{OpCode::kNeg}}, 0},
      {"store of nothing", {{OpCode::kStore, 1}}, 0},
      {"store after a failed operand", {{OpCode::kAdd}, {OpCode::kStore, 1}}, 1},
      {"no such constant", {{OpCode::kPush, 1}}, 1},
      {"no such variable", {{OpCode::kLoad, 12}, {OpCode::kAdd}}, 1},
      {"store into no variable", {{OpCode::kStore, 12}}, 1},
      {"no such function", {{OpCode::kCall, 14}}, 1},
      {"an operand fused from outside", {{OpCode::kAdd, 0, Operand::kConstant, 100}}, 1},
      {"no such operation", {{static_cast<OpCode>(11)}}, 1},
  };
  for (const Case& c : cases) {
    Program program;
    for (int i = 0; i < c.constants; ++i) program.EmitPush(1);
    for (const Op& op : c.ops) program.Emit(op);
    // Whatever follows cannot repair it.
    program.Emit({OpCode::kStore, 0});
    // All zero, while the constants pushed are 1, so a store that was carried out by mistake would
    // be visible.
    long double vars[12] = {};
    // Starts as true, so the check below depends on RunValue having reported the failure.
    bool ok = true;
    EXPECT_EQ(RunValue(program, vars, ok), 0.0L) << c.what;
    EXPECT_FALSE(ok) << c.what;
    // The refusal is already known from the emitted operations, without running them.
    EXPECT_FALSE(program.runnable()) << c.what;
    for (long double v : vars) EXPECT_EQ(v, 0.0L) << c.what;
  }
}

TEST(Run, AWellFormedProgramBuiltByHandRuns) {
  // q1 := 2 * (x + 1), as "q1 = 2*(x+1)" compiles.
  Program program;
  // The 2 waits at the bottom of the stack while x and 1 are added above it: with x = 0.5 the sum
  // is 1.5 and the product 3.
  program.EmitPush(2);
  program.Emit({OpCode::kLoad, 0});
  program.EmitPush(1);
  program.Emit({OpCode::kAdd});
  program.Emit({OpCode::kMul});
  // Index 3 is q1. The store leaves its value on the stack, which is why the program still ends
  // with one value and returns 3.
  program.Emit({OpCode::kStore, 3});
  ASSERT_TRUE(program.runnable());
  long double vars[12] = {0.5L};
  bool ok;
  EXPECT_EQ(RunValue(program, vars, ok), 3.0L);
  EXPECT_TRUE(ok);
  EXPECT_EQ(vars[3], 3.0L);
}

TEST(IsInteger, AgreesWithTruncEverywhere) {
  using Limits = std::numeric_limits<long double>;
  // Gathers the places where a shortcut through machine integers or bits could differ from trunc:
  // both zeros, halves, the surroundings of 2^31, 2^32, 2^63 and 2^64, the ends of the type,
  // infinities and NaN. 2^62 + 0.5 matters because a 64-bit significand has just one bit left for
  // the fraction there.
  std::vector<long double> values = {0.0L,
                                     -0.0L,
                                     0.5L,
                                     -0.5L,
                                     1,
                                     -1,
                                     2,
                                     3,
                                     1.5L,
                                     -2.5L,
                                     0x1p62L + 0.5L,
                                     0x1p63L - 1,
                                     0x1p63L,
                                     0x1p63L + 2,
                                     0x1p64L,
                                     -0x1p63L - 2,
                                     2147483646.5L,
                                     4294967296.0L,
                                     1E38L,
                                     1.7E38L,
                                     2.9E-39L,
                                     -1.7E38L,
                                     Limits::max(),
                                     Limits::lowest(),
                                     Limits::min(),
                                     Limits::denorm_min(),
                                     Limits::infinity(),
                                     -Limits::infinity(),
                                     Limits::quiet_NaN(),
                                     std::nextafter(1.0L, 0.0L),
                                     std::nextafter(1.0L, 2.0L),
                                     std::nextafter(0x1p63L, 0.0L)};
  // Every exponent, with random significands and with integers near the
  // units' last bit.
  std::mt19937_64 random(11);
  for (int e = -70; e <= 70; ++e) {
    for (int i = 0; i < 200; ++i) {
      // Setting the top bit gives a full 64-bit significand between 2^63 and 2^64, and the scaling
      // moves it to between 2^e and 2^(e+1). From e = 63 upward no fraction bits remain and the
      // value is whole.
      const long double v = std::ldexp(static_cast<long double>(random() | (1ull << 63)), e - 63);
      values.push_back(random() % 2 ? v : -v);
      values.push_back(std::trunc(v));
      // One unit in the last place above an integer, the smallest fraction that can be missed.
      // Where trunc gives 0, this is the smallest denormal.
      values.push_back(std::nextafter(std::trunc(v), Limits::infinity()));
    }
  }
  // Covers nearly the whole exponent range in coarse steps, denormals included. 1.75 * 2^e equals
  // 7 * 2^(e-2), so it is whole from e = 2 upward.
  for (int e = -16445; e <= 16383; e += 97) values.push_back(std::ldexp(1.0L, e) * 1.75L);
  for (long double v : values) {
    // The comparison also settles the special values: an infinity equals its own trunc and counts
    // as an integer, while a NaN equals nothing and does not.
    EXPECT_EQ(IsInteger(v), std::trunc(v) == v) << v;
  }
}

// A constant exponent is classified when its program is built; a computed
// one when its power is taken. Both give the same, for every base.
TEST(Power, ConstantExponentsGiveWhatComputedOnesGive) {
  const char* const bases[] = {"0",      "2",     "(-2)",    "(-8)", "0.5",
                               "(-0.5)", "1E-30", "(-1E30)", "1E38", "(-1)"};
  const char* const exponents[] = {
      "0",        "1",    "2",          "3",          "0.5",        "0.2",        "0.25",
      "1E-20",    "1E20", "2147483646", "2147483647", "4294967294", "4294967296", "2.9E-39",
      "2.95E-39", "1E38", "86",         "pi",         "e"};
  Program fused, separate;
  // Without fusion the exponent is pushed like any other operand, so its class is found only when
  // the power is taken.
  separate.DisableFusion();
  for (const char* base : bases) {
    for (const char* exponent : exponents) {
      const std::string text = std::string(base) + "^" + exponent;
      Compile(text, fused);
      Compile(text, separate);
      long double vars[12] = {};
      bool ok_fused, ok_separate;
      const long double a = RunValue(fused, vars, ok_fused);
      const long double b = RunValue(separate, vars, ok_separate);
      EXPECT_EQ(ok_fused, ok_separate) << text;
      // Compares the ten bytes that carry an extended value and leaves out the padding after them.
      // Unlike ==, this tells 0 from -0. When both fail, both values are 0.
      EXPECT_EQ(std::memcmp(&a, &b, 10), 0) << text;
    }
  }
  // And the classes themselves, where the rules are easy to state.
  const struct {
    // 0.2 counts as odd because it is the fifth root, which exists for negative bases, while 0.25
    // is an even root and needs a positive one. Large whole exponents lose their parity:
    // 2147483647 is odd, yet it is taken for positive bases only. 4294967295 is still accepted,
    // and 4294967296 is refused.
    long double e;
    ExponentClass c;
  } classes[] = {
      {2, ExponentClass::kEven},
      {3, ExponentClass::kOdd},
      {0.2L, ExponentClass::kOdd},
      {0.25L, ExponentClass::kPositiveBases},
      {0.5L, ExponentClass::kPositiveBases},
      {2147483647, ExponentClass::kPositiveBases},
      {4294967295.0L, ExponentClass::kPositiveBases},
      {4294967296.0L, ExponentClass::kRefused},
      {1E50L, ExponentClass::kRefused},
      {1E-50L, ExponentClass::kRefused},
  };
  for (const auto& c : classes) EXPECT_EQ(ClassifyExponent(c.e), c.c) << c.e;
}

}  // namespace
}  // namespace sumvelta::expr
