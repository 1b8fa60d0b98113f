/*
 * Drives the formula evaluator from statement text to value or error through a Session, and in
 * places through Compile and Run on a bare variable array, then compares both outcomes. A table
 * fixes the grammar and the numeric limits, and later tests add what a single result cannot show:
 * assignments that outlive a statement, the position of an error, the capacity of the statement
 * buffer and the following of changed texts. Variables live in the session, so a test that needs
 * clean ones builds a new session, while the others depend on the order of their statements.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "expr/program.h"
#include "expr/session.h"

namespace sumvelta {
namespace {

using expr::FormulaError;
using Kind = expr::FormulaError::Kind;

// Kept in long double so that an expectation such as 2 * kPi is rounded to Real only once, at the
// comparison.
constexpr long double kPi = std::numbers::pi_v<long double>;

// Splits an Evaluation into its value and a success flag. The flag is needed because a failed
// statement also carries the value 0, which a statement like x-x gives legitimately.
Real Eval(expr::Session& session, std::string_view statement, bool& ok) {
  const expr::Evaluation e = session.Evaluate(statement);
  ok = e.ok();
  return e.value;
}

struct Case {
  const char* statement;
  bool ok;
  long double value;  // the value rounded to real is compared
};

// The table pins precedence and range rules that are easy to break. The minus sign binds tighter
// than the power, so -2^2 is (-2)^2 = 4, and powers group from the right, so 2^3^2 is 2^9 = 512. A
// literal may exceed the real range as long as what is made of it fits: 1E50*0 gives 0, but 1E50
// alone fails, and so does 1E20*1E20. 1E5000 is refused as a number even when multiplied by 0.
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
    // A new session for each row keeps x at 0, so the row x = 3 cannot disturb later rows such as
    // x-3, which expects -3.
    expr::Session session;
    // Starts at the opposite of the expected flag, so the check below can pass only on what the
    // evaluation reports.
    bool ok = !c.ok;
    const Real r = Eval(session, c.statement, ok);
    EXPECT_EQ(ok, c.ok) << c.statement;
    if (c.ok) {
      // Both sides go through Real. 0.001L has more digits than a real keeps, so exact equality
      // holds only after the same rounding.
      EXPECT_EQ(r.value(), Real(c.value).value()) << c.statement;
    } else {
      EXPECT_EQ(r.value(), 0.0) << c.statement;
    }
  }
}

TEST(Evaluator, AssignmentsPersistAndAreSeenEverywhere) {
  expr::Session session;
  bool ok;
  Eval(session, "x = 3", ok);
  ASSERT_TRUE(ok);
  // Read straight from the session, which shows that the assignment stored the value besides
  // returning it.
  EXPECT_EQ(session.variable(Variable::kX), 3.0L);
  Eval(session, "q 3=2", ok);
  EXPECT_EQ(session.variable(Variable::kQ3), 2.0L);
  // Uses both earlier assignments, 3 * 2 = 6, and spells the variable q3 without the space it was
  // assigned with.
  EXPECT_EQ(Eval(session, "x*q3", ok).value(), 6.0);
  // sin(x=0.5) assigns x and returns sin 0.5
  EXPECT_EQ(Eval(session, "sin(x=0.5)", ok).value(), Real(std::sin(0.5L)).value());
  EXPECT_EQ(session.variable(Variable::kX), 0.5L);
  // Another session has variables of its own.
  expr::Session other;
  EXPECT_EQ(other.variable(Variable::kX), 0.0L);
  EXPECT_EQ(Eval(other, "q3", ok).value(), 0.0);
}

// Effects happen from left to right. In (x=3)*foo the store is complete before the unknown name is
// met, so x stays 3. In y=1/0 the division fails before there is a value to store, so y keeps its
// 0.
TEST(Evaluator, AssignmentBeforeAnErrorStaysAndAFailedOneChangesNothing) {
  expr::Session session;
  bool ok;
  Eval(session, "(x=3)*foo", ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(session.variable(Variable::kX), 3.0L);
  Eval(session, "y=1/0", ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(session.variable(Variable::kY), 0.0L);
}

// A Real holds 40 significant bits, fewer than a long double. The comparison would fail if the
// quotient were rounded to Real on its way into x.
TEST(Evaluator, VariablesHoldExtendedPrecision) {
  expr::Session session;
  bool ok;
  Eval(session, "x = 1/3", ok);
  EXPECT_EQ(session.variable(Variable::kX), 1.0L / 3.0L);
}

TEST(Evaluator, OnlyTheFirstStatementIsRead) {
  expr::Session session;
  bool ok;
  Eval(session, "x = 2", ok);
  // y is still 0 here, so a result of 2 can come only from the x before the first semicolon.
  EXPECT_EQ(Eval(session, "x;y;", ok).value(), 2.0);
  EXPECT_TRUE(ok);
}

TEST(Evaluator, TheEndOfTheTextEndsTheStatement) {
  expr::Session session;
  session.SetVariable(Variable::kX, 2);
  // Index 0 is x, so this array matches the session above and both routes should give 1 + 2 = 3.
  // The remaining elements are zero.
  long double variables[kVariableCount] = {2};
  expr::Program program;
  bool ok;
  // As a formula (";" appended) and as a text that simply ends.
  for (const char* text : {"1+x", "1+x  ", "(1+x)"}) {
    EXPECT_EQ(Eval(session, text, ok).value(), 3.0) << text;
    EXPECT_TRUE(ok) << text;
    expr::Compile(text, program);
    EXPECT_EQ(expr::Run(program, variables), 3.0L) << text;
  }
  // Each text stops where something must still follow: an operand, the digit after q, a
  // parenthesis or the digits of an exponent.
  for (const char* text : {"1+", "q", "sin", "x=", "2e", "(1"}) {
    Eval(session, text, ok);
    EXPECT_FALSE(ok) << text;
    expr::Compile(text, program);
    // Tests whether the optional holds a value, not whether that value is zero.
    EXPECT_FALSE(expr::Run(program, variables)) << text;
  }
  // 255 characters fill the buffer and the appended ";" is lost; the
  // formula still reads as the same formula shortened, on every route.
  std::string full;
  while (full.size() < 253) full += "0+";
  // The loop stops at 254 characters, since it adds two at a time, and this makes 257. Erasing the
  // first two removes one whole "0+", which leaves 255 characters that still form a valid sum
  // ending in x*2.
  full += "x*2";
  full.erase(0, full.size() - expr::StatementBuffer::kCapacity);
  ASSERT_EQ(full.size(), 255u);
  const std::string shorter = "0+" + full.substr(full.size() - 5);  // 0+0+x*2
  for (const std::string& s : {full, shorter}) {
    EXPECT_EQ(Eval(session, s, ok).value(), 4.0) << s.size();
    EXPECT_TRUE(ok);
    // The same text parsed without the cache must also cope with the missing semicolon. With x at
    // 2 the sum is 4 either way.
    const expr::Evaluation anew = session.EvaluateParsingAnew(s);
    EXPECT_EQ(anew.value.value(), 4.0) << s.size();
    EXPECT_TRUE(anew.ok());
  }
  // The shorter text was evaluated last and has room for the semicolon. The full one, set next,
  // takes all 255 places and is held without it.
  EXPECT_EQ(session.statement(), shorter + ";");
  Eval(session, full, ok);
  EXPECT_EQ(session.statement(), full);
  // A character that is not the end stays an error after a variable.
  Eval(session, std::string("x\0", 2), ok);
  // The length 2 passed to std::string keeps the null character in the text. Built from the
  // literal alone, the string would end after x and evaluate without error.
  EXPECT_FALSE(ok);
}

// Where a statement goes wrong and what was expected there: the first
// error met reading from the left, at its character (1 for the first).
TEST(Evaluator, AFailureSaysWhatWentWrongAndWhere) {
  // Positions follow from the kind of error. A failed operation is reported at its operator, so
  // 2+3/(x-x) gives 4, and a function outside its domain at its name, so 2*sqrt(-1) gives 3. A
  // missing operand at the end lies one past the last character, as in 2* with 3. The final range
  // test points at the start of the statement after leading spaces, so "  x=1E50" gives 3.
  const struct {
    const char* statement;
    Kind kind;
    int position;
  } cases[] = {
      {"x^3+4x^2-10", Kind::kOperatorExpected, 6},
      {"2x", Kind::kOperatorExpected, 2},
      {"1,5", Kind::kOperatorExpected, 2},
      {"1.5.2", Kind::kOperatorExpected, 4},
      {".5x", Kind::kOperatorExpected, 3},
      {"x2=1", Kind::kOperatorExpected, 2},
      {"xy", Kind::kOperatorExpected, 2},
      {"1+x(2)", Kind::kOperatorExpected, 4},
      {"", Kind::kEmpty, 1},
      {"  ", Kind::kEmpty, 1},
      {"# comment", Kind::kEmpty, 1},
      {"  $", Kind::kOperandExpected, 3},
      {"*2", Kind::kOperandExpected, 1},
      {"2*", Kind::kOperandExpected, 3},
      {"--3", Kind::kOperandExpected, 2},
      {"2^$", Kind::kOperandExpected, 3},
      {"(1+2", Kind::kCloseExpected, 5},
      {"sqrt(4", Kind::kCloseExpected, 7},
      {"sin 0", Kind::kOpenExpected, 5},
      {"sinh(1)", Kind::kUnknownName, 1},
      {"3*foo", Kind::kUnknownName, 3},
      {".e5", Kind::kDigitExpected, 2},
      {"2E", Kind::kDigitExpected, 3},
      {"2.5e 3", Kind::kDigitExpected, 5},
      {"q0=1", Kind::kVariableExpected, 2},
      {"1+q", Kind::kVariableExpected, 4},
      {"1E5000*0", Kind::kNumberOutOfRange, 1},
      {"1/0*2", Kind::kDivisionByZero, 2},
      {"2+3/(x-x)", Kind::kDivisionByZero, 4},
      {"1E38+1E38-1", Kind::kOutOfRange, 5},
      {"1E-20*1E-20", Kind::kOutOfRange, 6},
      {"1E50", Kind::kOutOfRange, 1},
      {"  x=1E50", Kind::kOutOfRange, 3},
      {"1+(-2)^0.5", Kind::kPowerUndefined, 7},
      {"0^0", Kind::kPowerUndefined, 2},
      {"2*sqrt(-1)", Kind::kOutsideDomain, 3},
      {"ln(0)", Kind::kOutsideDomain, 1},
      {"exp(100)", Kind::kOutsideDomain, 1},
      // The first error from the left, whatever follows it.
      {"1/0+foo", Kind::kDivisionByZero, 2},
      {"foo+1/0", Kind::kUnknownName, 1},
  };
  for (const auto& c : cases) {
    expr::Session session;
    const expr::Evaluation cached = session.Evaluate(c.statement);
    // Stops the test on an unexpected success, because the lines below dereference the error.
    ASSERT_FALSE(cached.ok()) << c.statement;
    EXPECT_EQ(cached.error->kind, c.kind) << c.statement << ": " << cached.error->Describe();
    EXPECT_EQ(cached.error->position, c.position) << c.statement;
    EXPECT_EQ(cached.value.value(), 0.0) << c.statement;
    // A second session ensures that neither variables nor parsed text from the first evaluation
    // can influence the other route.
    expr::Session fresh;
    EXPECT_EQ(fresh.EvaluateParsingAnew(c.statement).error, cached.error) << c.statement;
  }
  expr::Session session;
  EXPECT_EQ(session.Evaluate("x^3+4x^2-10").error->Describe(),
            "a '*' or an operator is expected at character 6");
  EXPECT_FALSE(session.Evaluate("x^3+4*x^2-10").error.has_value());
}

TEST(StatementBuffer, SetStatementLeavesABufferThatHoldsTheStatementAlone) {
  // Longer than the 255 characters a buffer holds, so it is cut on every Set.
  const std::string long_text(300, '1');
  const struct {
    std::string before, text, after;
    // Whether the buffer already held exactly the resulting text. A matching beginning is not
    // enough: x;y has to become x; and counts as a change.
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
    expr::StatementBuffer buffer;
    buffer.Set(c.before);
    // Taken after the first Set, so that only the effect of SetStatement is measured.
    const std::uint64_t version = buffer.version();
    buffer.SetStatement(c.text);
    EXPECT_EQ(buffer.view(), c.after) << c.before << " / " << c.text;
    // The version must move exactly when the text does. A missed change would leave a reader of
    // the version with a stale text, and a needless one would make it redo its work.
    EXPECT_EQ(buffer.version() == version, c.unchanged) << c.before << " / " << c.text;
  }
}

// Every route that changes the statement text, the parse cache following
// each change: repeated texts, texts that differ by a ";" or a character,
// the point evaluations and the statements parsed anew in between.
TEST(Evaluator, EveryChangeOfTheStatementIsSeen) {
  // One session serves all steps, and their order is the test. x+20 begins like the x+2 before it,
  // and its second evaluation follows x+3 parsed anew, so a stale parse would show up as a wrong
  // value.
  expr::Session session;
  session.SetVariable(Variable::kX, 1);
  const struct {
    Real (*evaluate)(expr::Session&, const char*);
    const char* text;
    double value;
  } steps[] = {
      {[](expr::Session& s, const char* t) { return s.Evaluate(t).value; }, "x+1", 2},
      {[](expr::Session& s, const char* t) { return s.Evaluate(t).value; }, "x+1", 2},
      {[](expr::Session& s, const char* t) { return s.Evaluate(t).value; }, "x+2;", 3},
      {[](expr::Session& s, const char* t) { return s.Evaluate(t).value; }, "x+2", 3},
      {[](expr::Session& s, const char* t) { return s.Evaluate(t).value; }, "x+20", 21},
      {[](expr::Session& s, const char* t) { return s.EvaluateParsingAnew(t).value; }, "x+3", 4},
      {[](expr::Session& s, const char* t) { return s.Evaluate(t).value; }, "x+20", 21},
      {[](expr::Session& s, const char* t) {
         // EvaluateAtX writes the rounded point back, so it needs a variable of its own to refer
         // to. The point is 1, the value x already has, so the later steps still expect 2.
         Real x = 1;
         return s.EvaluateAtX(x, t).value_or(Real());
       },
       "x+1", 2},
      {[](expr::Session& s, const char* t) { return s.Evaluate(t).value; }, "x+1;", 2},
      {[](expr::Session& s, const char* t) { return s.Evaluate(t).value; }, "x+1", 2},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(step.evaluate(session, step.text).value(), step.value) << step.text;
  }
}

TEST(Evaluator, DeepestNestingThatFitsEvaluates) {
  expr::Session session;
  bool ok;
  // 126 + 1 + 126 = 253 characters, which fit in the buffer together with the semicolon.
  const std::string deep = std::string(126, '(') + "7" + std::string(126, ')');
  EXPECT_EQ(Eval(session, deep, ok).value(), 7.0);
  EXPECT_TRUE(ok);
  std::string chain;
  // Powers group from the right, so none of the 120 can be taken before the last 1 is read. The
  // chain tests depth without parentheses, in 241 characters.
  for (int i = 0; i < 120; ++i) chain += "1^";
  chain += "1";
  EXPECT_EQ(Eval(session, chain, ok).value(), 1.0);
  EXPECT_TRUE(ok);
}

TEST(Evaluator, StartUpPresetsLeaveOnes) {
  expr::Session session;
  session.PresetVariables();
  for (int v = 0; v < kVariableCount; ++v) {
    EXPECT_EQ(session.variable(static_cast<Variable>(v)), 1.0L) << v;
  }
  // The statement for q0 among them fails: q takes a digit 1 to 9.
  EXPECT_EQ(session.Evaluate("q0=1.0").error, (FormulaError{Kind::kVariableExpected, 2}));
  EXPECT_EQ(session.statement(), "q0=1.0;");
}

}  // namespace
}  // namespace sumvelta
