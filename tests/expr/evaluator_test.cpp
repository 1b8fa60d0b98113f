#include "expr/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace sumvelta {
namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

Real Eval(std::string_view statement, bool& ok) {
  EvalText.Set(statement);
  EvalText.Append(";");
  return Evaluate(ok);
}

struct Case {
  const char* statement;
  bool ok;
  long double value;  // the value rounded to real is compared
};

TEST(Evaluator, TableOfStatements) {
  const Case cases[] = {
      Case{"-2^2", true, 4},
      Case{"2^-2", true, 0.25L},
      Case{"2^3^2", true, 512},
      Case{"(-8)^(1/3)", true, -2},
      Case{"(-2)^0.5", false, 0},
      Case{"0^0", false, 0},
      Case{"0^2", true, 0},
      Case{"5^0", true, 1},
      Case{"0^-1", false, 0},
      Case{"(-2)^3", true, -8},
      Case{"(-2)^2", true, 4},
      Case{"x = 3", true, 3},
      Case{"x2=1", false, 0},
      Case{"x 2", false, 0},
      Case{"q 3=2", true, 2},
      Case{"q0=1", false, 0},
      Case{"Q10", false, 0},
      Case{"xy", false, 0},
      Case{"x(2)", false, 0},
      Case{"sin(0)", true, 0},
      Case{"SIN(0)", true, 0},
      Case{"Sin (0)", true, 0},
      Case{"sin 0", false, 0},
      Case{"sinh(1)", false, 0},
      Case{"sqr(3)", true, 9},
      Case{"sqrt(9)", true, 3},
      Case{"sqrt(-1)", false, 0},
      Case{".5", true, 0.5L},
      Case{"5.", true, 5},
      Case{".e5", false, 0},
      Case{"1e5", true, 100000},
      Case{"1E-3", true, 0.001L},
      Case{"1.5E+3", true, 1500},
      Case{"2.5e-3", true, 0.0025L},
      Case{"2.5e 3", false, 0},
      Case{"2E", false, 0},
      Case{"1.5.2", false, 0},
      Case{"2x", false, 0},
      Case{"1,5", false, 0},
      Case{"1E-20*1E-20", false, 0},
      Case{"1E20*1E20", false, 0},
      Case{"1E50*0", true, 0},
      Case{"1E50", false, 0},
      Case{"1E5000*0", false, 0},
      Case{"arccos(0)", true, kPi / 2},
      Case{"arccos(-1)", true, kPi},
      Case{"arccos(1)", true, 0},
      Case{"arcsin(1)", true, kPi / 2},
      Case{"arcsin(1.0000001)", false, 0},
      Case{"ln(0)", false, 0},
      Case{"log10(1000)", true, 3},
      Case{"log2(8)", true, 3},
      Case{"cot(0)", false, 0},
      Case{"tan(1E19)", false, 0},
      Case{"tan(0)", true, 0},
      Case{"exp(0)", true, 1},
      Case{"exp(100)", false, 0},
      Case{"abs(-2.5)", true, 2.5L},
      Case{"e", true, std::exp(1.0L)},
      Case{"pi", true, kPi},
      Case{"2*pi", true, 2 * kPi},
      Case{"1/0*2", false, 0},
      Case{"2+3/0*1", false, 0},
      Case{"1E38+1E38-1", false, 0},
      Case{"(x=3)*2", true, 6},
      Case{"  ", false, 0},
      Case{"x+1 # comment", true, 1},
      Case{"x-3", true, -3},
      Case{"3*e-1", true, 3 * std::exp(1.0L) - 1},
      Case{"(1+2", false, 0},
      Case{"2*", false, 0},
      Case{"*2", false, 0},
      Case{"=2", false, 0},
      Case{"2+-3", true, -1},
      Case{"2--3", true, 5},
      Case{"--3", false, 0},
      Case{"2^$", false, 0},
      Case{"B", false, 0},
      Case{"2 000", true, 2},
  };
  for (const Case& c : cases) {
    ClearVariables();
    bool ok = !c.ok;
    const Real r = Eval(c.statement, ok);
    EXPECT_EQ(ok, c.ok) << c.statement;
    if (c.ok) {
      EXPECT_EQ(r.value(), Real(c.value).value()) << c.statement;
    } else {
      EXPECT_EQ(r.value(), 0.0) << c.statement;
    }
  }
}

TEST(Evaluator, AssignmentsPersistAndAreSeenEverywhere) {
  ClearVariables();
  bool ok;
  Eval("x = 3", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(VariableValue(Variable::kX), 3.0L);
  Eval("q 3=2", ok);
  EXPECT_EQ(VariableValue(Variable::kQ3), 2.0L);
  EXPECT_EQ(Eval("x*q3", ok).value(), 6.0);
  // sin(x=0.5) assigns x and returns sin 0.5
  EXPECT_EQ(Eval("sin(x=0.5)", ok).value(), Real(std::sin(0.5L)).value());
  EXPECT_EQ(VariableValue(Variable::kX), 0.5L);
}

TEST(Evaluator, AssignmentBeforeAnErrorStaysAndAFailedOneChangesNothing) {
  ClearVariables();
  bool ok;
  Eval("(x=3)*foo", ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(VariableValue(Variable::kX), 3.0L);
  Eval("y=1/0", ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(VariableValue(Variable::kY), 0.0L);
}

TEST(Evaluator, VariablesHoldExtendedPrecision) {
  ClearVariables();
  bool ok;
  Eval("x = 1/3", ok);
  EXPECT_EQ(VariableValue(Variable::kX), 1.0L / 3.0L);
}

TEST(Evaluator, OnlyTheFirstStatementIsRead) {
  ClearVariables();
  bool ok;
  Eval("x = 2", ok);
  EvalText.Set("x;y;");
  EXPECT_EQ(Evaluate(ok).value(), 2.0);
  EXPECT_TRUE(ok);
}

TEST(Evaluator, TheEndOfTheTextEndsTheStatement) {
  ClearVariables();
  SetVariable(Variable::kX, 2);
  bool ok;
  for (const char* text : {"1+x", "1+x  ", "(1+x)"}) {
    EvalText.Set(text);
    EXPECT_EQ(Evaluate(ok).value(), 3.0) << text;
    EXPECT_TRUE(ok) << text;
  }
  for (const char* text : {"1+", "q", "sin", "x=", "2e", "(1"}) {
    EvalText.Set(text);
    Evaluate(ok);
    EXPECT_FALSE(ok) << text;
  }
  // 255 characters fill the buffer and the appended ";" is lost; the
  // formula still reads as the same formula shortened, on every route.
  std::string full;
  while (full.size() < 253) full += "0+";
  full += "x*2";
  full.erase(0, full.size() - EvalBuffer::kCapacity);
  ASSERT_EQ(full.size(), 255u);
  const std::string shorter = "0+" + full.substr(full.size() - 5);  // 0+0+x*2
  for (const std::string& s : {full, shorter}) {
    EXPECT_EQ(Eval(s, ok).value(), 4.0) << s.size();
    EXPECT_TRUE(ok);
    EvalText.Set(s);
    EvalText.Append(";");
    EXPECT_EQ(EvaluateParsingAnew(ok).value(), 4.0) << s.size();
    EXPECT_TRUE(ok);
  }
  // A character that is not the end stays an error after a variable.
  EvalText.Set(std::string("x\0;", 3));
  Evaluate(ok);
  EXPECT_FALSE(ok);
}

TEST(EvalBuffer, SetStatementLeavesABufferThatHoldsTheStatementAlone) {
  const std::string long_text(300, '1');
  const struct {
    std::string before, text, after;
    bool unchanged;
  } cases[] = {
      {"", "x", "x;", false},
      {"x;", "x", "x;", true},
      {"x;y", "x", "x;", false},
      {"xy;", "x", "x;", false},
      {"x#", "x", "x;", false},
      {long_text, long_text, long_text.substr(0, 255), true},  // cut, so no ";"
      {"", long_text, long_text.substr(0, 255), false},
  };
  for (const auto& c : cases) {
    EvalText.Set(c.before);
    const std::uint64_t version = EvalText.version();
    EvalText.SetStatement(c.text);
    EXPECT_EQ(EvalText.view(), c.after) << c.before << " / " << c.text;
    EXPECT_EQ(EvalText.version() == version, c.unchanged) << c.before << " / " << c.text;
  }
}

TEST(Evaluator, EveryChangeOfTheBufferIsSeen) {
  ClearVariables();
  SetVariable(Variable::kX, 1);
  bool ok;
  const struct {
    void (*change)();
    double value;
  } steps[] = {
      {[] { EvalText.SetStatement("x+1"); }, 2}, {[] { EvalText.SetStatement("x+1"); }, 2},
      {[] { EvalText.Set("x+2;"); }, 3},         {[] { EvalText.Set("x+2"); }, 3},
      {[] { EvalText.Append("0"); }, 21},        {[] { EvalText.SetStatement("x+1"); }, 2},
      {[] { EvalText.Set("x+1;"); }, 2},
  };
  for (const auto& step : steps) {
    step.change();
    EXPECT_EQ(Evaluate(ok).value(), step.value) << EvalText.str();
  }
}

TEST(Evaluator, DeepestNestingThatFitsEvaluates) {
  bool ok;
  const std::string deep = std::string(126, '(') + "7" + std::string(126, ')');
  EXPECT_EQ(Eval(deep, ok).value(), 7.0);
  EXPECT_TRUE(ok);
  std::string chain;
  for (int i = 0; i < 120; ++i) chain += "1^";
  chain += "1";
  EXPECT_EQ(Eval(chain, ok).value(), 1.0);
  EXPECT_TRUE(ok);
}

TEST(Evaluator, StartUpPresetsLeaveOnes) {
  ClearVariables();
  bool ok;
  for (const char* s : {"x=1.0;", "y=1.0;", "z=1.0;"}) {
    EvalText.Set(s);
    Evaluate(ok);
  }
  for (char d = '0'; d <= '9'; ++d) {
    EvalText.Set(std::string("q") + d + "=1.0;");
    Evaluate(ok);
    EXPECT_EQ(ok, d != '0');
  }
  for (int v = 0; v < kVariableCount; ++v) EXPECT_EQ(VariableValue(static_cast<Variable>(v)), 1.0L);
}

}  // namespace
}  // namespace sumvelta
