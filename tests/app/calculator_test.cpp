/*
 * Types keys into the calculator's display model, with no window or desktop, and checks the text,
 * state, value and error position that result. Keys pass one at a time through HandleChar,
 * together with the session that evaluates the formula. The table tests take a fresh model for
 * each case, while the session and its variables last for the whole test.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/calculator_model.h"
#include "expr/session.h"

namespace sumvelta {
namespace {

class Calculator : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cases that type x and q1 expect 1, so both are assigned before each test.
    for (const char* s : {"x=1.0", "q1=1.0"}) session.Evaluate(s);
  }
  void Type(CalculatorDisplayModel& model, std::string_view keys) {
    for (char ch : keys) model.HandleChar(ch, session);
  }
  expr::Session session;
  CalculatorDisplayModel calc;
};

// A result stays as editable text, so "/4" after 6 evaluates 6/4.
TEST_F(Calculator, ResultsCanBeExtended) {
  Type(calc, "2*3\r");
  EXPECT_EQ(calc.text(), "6");
  Type(calc, "/4\r");
  EXPECT_EQ(calc.text(), "1.5");
  Type(calc, "*2=");
  EXPECT_EQ(calc.text(), "3");
}

TEST_F(Calculator, Displays) {
  const struct {
    const char* keys;
    const char* shown;
  } cases[] = {
      {"1/3\r", "0.3333333333"},
      {"1.0e+12\r", " 1.0000000000E+12"},
      {"0.00000000005\r", " 5.0000000000E-11"},
      {"x\r", "1"},
      {"q1\r", "1"},
      {"(1+2\r", "Error"},
      {"0-5/2\r", "-2.5"},
      {"12345678901\r", " 1.2345678901E+10"},
      {"yzd\t", ""},
      {"\r", ""},
      {"\x1b", ""},
      {"12\b\b\b", ""},
  };
  for (const auto& c : cases) {
    CalculatorDisplayModel fresh;
    Type(fresh, c.keys);
    EXPECT_EQ(fresh.text(), c.shown) << c.keys;
  }
}

// The first 5 is used up by clearing the error; only the second is entered.
TEST_F(Calculator, TheKeyAfterAnErrorOnlyClears) {
  Type(calc, "1/0\r");
  EXPECT_EQ(calc.state(), CalcState::kFailed);
  EXPECT_EQ(calc.value().value(), 0.0);
  Type(calc, "5");
  EXPECT_EQ(calc.state(), CalcState::kCleared);
  EXPECT_EQ(calc.text(), "");
  Type(calc, "5");
  EXPECT_EQ(calc.text(), "5");
}

// A formula that fails keeps "Error" as its text and says where it failed
// until the next key.
TEST_F(Calculator, AFailedFormulaShowsWhereItFailed) {
  const struct {
    const char* formula;
    int position;
  } cases[] = {
      {"x^3+4x^2-10", 6}, {"(1+2", 5},  // one past the end: it ended too early
      {"2*", 3},          {"sqrt(0-1)", 1}, {"1/0", 2}, {"1.0e+37*1.0e+37", 8},
  };
  // Positions count from 1: in 1/0 the operator is character 2. Zero means no failure is recorded.
  for (const auto& c : cases) {
    CalculatorDisplayModel fresh;
    Type(fresh, std::string(c.formula) + "\r");
    EXPECT_EQ(fresh.text(), "Error") << c.formula;
    EXPECT_EQ(fresh.errorPosition(), c.position) << c.formula;
    EXPECT_EQ(fresh.Shown(), "Error at character " + std::to_string(c.position)) << c.formula;
    Type(fresh, "1");
    EXPECT_EQ(fresh.errorPosition(), 0) << c.formula;
    EXPECT_EQ(fresh.Shown(), "") << c.formula;
  }
}

// The 38th key is dropped and the first 37 stay.
TEST_F(Calculator, KeepsOnlyThirtySevenCharacters) {
  Type(calc, std::string(38, '1'));
  EXPECT_EQ(calc.text(), std::string(37, '1'));
}

}  // namespace
}  // namespace sumvelta
