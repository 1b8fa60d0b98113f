#include "expr/evaluation_service.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace sumvelta {
namespace {

TEST(EvaluateAtX, RoundsThePointTo12DecimalsAndWritesItBack) {
  expr::Session session;
  Real x = 1.0L / 3.0L;
  const expr::MaybeReal fx = session.EvaluateAtX(x, "x");
  ASSERT_TRUE(fx);
  EXPECT_EQ(x.value(), Real(0.333333333333L).value());
  EXPECT_EQ(fx->value(), x.value());
  EXPECT_EQ(session.variable(Variable::kX), 0.333333333333L);

  Real tiny = 1E-13L;
  session.EvaluateAtX(tiny, "x");
  EXPECT_EQ(tiny.value(), 0.0);
  Real negative = -0.25L;
  EXPECT_EQ(session.EvaluateAtX(negative, "x*2")->value(), -0.5);
}

TEST(EvaluateAtX, LeavesYAsItWasAndReportsFailures) {
  expr::Session session;
  Real y0 = 7;
  Real x0 = 0;
  session.EvaluateAtXY(x0, y0, "0");
  Real x = 2;
  EXPECT_EQ(session.EvaluateAtX(x, "y")->value(), 7.0);
  EXPECT_FALSE(session.EvaluateAtX(x, "1/(x-2)"));
  EXPECT_FALSE(session.EvaluateAtX(x, ""));
  // The point is rounded and written back even when the formula fails.
  Real third = 1.0L / 3.0L;
  EXPECT_FALSE(session.EvaluateAtX(third, "1/0"));
  EXPECT_EQ(third.value(), Real(0.333333333333L).value());
}

TEST(EvaluateAtX, AFormulaThatFillsTheBufferEvaluatesInFull) {
  expr::Session session;
  std::string formula = "x";
  while (formula.size() < expr::StatementBuffer::kCapacity) formula += "+x";
  ASSERT_EQ(formula.size(), 255u);  // 128 terms
  Real x = 0.5;
  EXPECT_EQ(session.EvaluateAtX(x, formula).value_or(Real()).value(), 64.0);
  EXPECT_EQ(session.EvaluateAtXByText(x, formula).value_or(Real()).value(), 64.0);
}

TEST(EvaluateAtXY, AssignsBoth) {
  expr::Session session;
  Real x = 1.5, y = -2;
  EXPECT_EQ(session.EvaluateAtXY(x, y, "x*y").value_or(Real()).value(), -3.0);
}

// A mesh's passes through MeshFormulas and through EvaluateAtXY from the
// same start: every value, ok and written-back point alike, and X, Y, Q1 and
// the statement alike once the group has settled (at the end of every pass, and
// when it is destroyed), for formulas that may be reused and formulas that
// may not.
TEST(MeshFormulas, GiveWhatEvaluateAtXYGivesPassAfterPass) {
  const std::vector<std::string> formulas = {
      "x*y+sin(x)",   // a function of x and y: reused
      "1/(x-0.5)",    // fails at one point, every pass
      "(q1=q1+1)+x",  // assigns: evaluated every time
      "x-y",          // reused, so that two remembered values alternate
      "z*x",          // reads z, which changes between passes
  };
  struct Outcome {
    double value, x, y;
    bool ok;
    bool operator==(const Outcome&) const = default;
  };
  struct State {
    long double X, Y, Q1;
    std::string text;
    bool operator==(const State&) const = default;
  };
  auto state = [](const expr::Session& session) {
    return State{session.variable(Variable::kX), session.variable(Variable::kY),
                 session.variable(Variable::kQ1), std::string(session.statement())};
  };
  auto passes = [&](bool mesh, std::vector<Outcome>& outcomes, std::vector<State>& states) {
    expr::Session session;
    {
      MeshFormulas group(session, formulas);
      // 12 decimals change 1.23456789012345 once, and then (at or above 1)
      // its 12-decimal text once more; 0.5 is where 1/(x-0.5) fails.
      Real xs[] = {0.25L, 0.5L, 1.23456789012345L, -3.75L, 1E-13L};
      Real ys[] = {2, -0.125L, 7.00000000000049L, 0, 1.5L};
      // Every pass ends with an evaluation after remembered values; the
      // last pass is one remembered value of x-y alone, so the final state
      // comes from the group's destruction.
      for (int pass = 0; pass < 5; ++pass) {
        if (mesh) group.StartPass();
        states.push_back(state(session));
        session.SetVariable(Variable::kZ, pass);
        if (pass == 2) xs[0] = 0.375L;  // a point that moves between passes
        for (std::size_t i = 0; i < std::size(xs); ++i) {
          for (std::size_t f = 0; f < formulas.size(); ++f) {
            if (pass == 4 && (i > 0 || f != 3)) continue;
            const expr::MaybeReal v = mesh ? group.At(static_cast<int>(f), xs[i], ys[i])
                                           : session.EvaluateAtXY(xs[i], ys[i], formulas[f]);
            outcomes.push_back(
                {v.value_or(Real()).value(), xs[i].value(), ys[i].value(), v.has_value()});
          }
        }
      }
    }
    states.push_back(state(session));
  };
  std::vector<Outcome> by_mesh, by_service;
  std::vector<State> mesh_states, service_states;
  passes(true, by_mesh, mesh_states);
  passes(false, by_service, service_states);
  ASSERT_EQ(by_mesh.size(), by_service.size());
  for (std::size_t i = 0; i < by_mesh.size(); ++i) {
    EXPECT_TRUE(by_mesh[i] == by_service[i]) << "call " << i;
  }
  ASSERT_EQ(mesh_states.size(), service_states.size());
  for (std::size_t i = 0; i < mesh_states.size(); ++i) {
    EXPECT_TRUE(mesh_states[i] == service_states[i])
        << "settled " << i << ": " << service_states[i].text;
  }
  // The assignments ran on every call, 4 passes of 5 points; the last call
  // of all was x-y at the moved point.
  EXPECT_EQ(service_states.back().Q1, 20.0L);
  EXPECT_EQ(service_states.back().text, "x-y;");
  EXPECT_EQ(service_states.back().X, 0.375L);
}

// While a remembered value holds back X, Y and the statement, nothing but
// the group may use the session: builds with assertions stop the run.
TEST(MeshFormulas, AnyOtherUseOfTheSessionWhileAValueIsHeldBackIsCaught) {
  expr::Session session;
  MeshFormulas group(session, {"x*y"});
  Real x = 0.5, y = 2;
  for (int pass = 0; pass < 2; ++pass) {
    group.StartPass();
    ASSERT_EQ(group.At(0, x, y).value_or(Real()).value(), 1.0);
  }
  EXPECT_DEBUG_DEATH(session.variable(Variable::kX), "");
  EXPECT_DEBUG_DEATH(session.Evaluate("x"), "");
  group.Settle();
  EXPECT_EQ(session.variable(Variable::kX), 0.5L);
  EXPECT_EQ(session.statement(), "x*y;");
}

TEST(CheckedPower, FollowsTheLanguageDomain) {
  struct C {
    long double base, exponent;
    bool ok;
    long double value;
  };
  for (const C& c :
       {C{0, 0, false, 0}, C{0, 2, true, 0}, C{-8, 1.0L / 3.0L, true, -2}, C{-2, 0.5L, false, 0},
        C{10, 40, false, 0}, C{2, -3, true, 0.125L}, C{5, 0, true, 1}, C{1E30L, 1E30L, false, 0}}) {
    const expr::MaybeReal r = CheckedPower(c.base, c.exponent);
    EXPECT_EQ(r.has_value(), c.ok) << c.base << "^" << c.exponent;
    EXPECT_EQ(r.value_or(Real()).value(), Real(c.value).value()) << c.base << "^" << c.exponent;
  }
  // A negative base goes through exp(t) with t rounded to real, so integer
  // powers come out within a few real units of the exact value.
  EXPECT_NEAR(CheckedPower(-2, 3).value_or(Real()).value(), -8.0, 1E-10);
  const expr::MaybeReal nine = CheckedPower(-3, 2);
  ASSERT_TRUE(nine);
  EXPECT_NEAR(nine->value(), 9.0, 1E-10);
}

// CheckedPower as first written, with a logarithm for the domain test and
// another for the value and the library's integer tests: the new one must
// give the same bits.
Real CheckedPowerAsWritten(Real base, Real exponent, bool& ok) {
  ok = true;
  if (base == 0) {
    ok = exponent > 0;
    return Real();
  }
  if (exponent == 0) return Real(1.0L);
  double t;
  if (!TryRoundToReal(exponent * std::log(std::fabs(static_cast<long double>(base))), t) ||
      std::fabs(t) > 86 || exponent / 2 <= -2147483649.0L || exponent / 2 >= 2147483648.0L) {
    ok = false;
    return Real();
  }
  if (base > 0) return Real(std::exp(std::log(static_cast<long double>(base)) * exponent));
  const long double e = exponent;
  double root;
  const bool integer = std::trunc(e) == e;
  const bool odd_root = TryRoundToReal(1.0L / e, root) && std::trunc(root) == root &&
                        std::fmod(static_cast<long double>(root), 2.0L) != 0;
  if (!integer && !odd_root) {
    ok = false;
    return Real();
  }
  const long double magnitude = std::exp(static_cast<long double>(t));
  return Real(integer && std::fmod(e, 2.0L) == 0 ? magnitude : -magnitude);
}

TEST(CheckedPower, GivesWhatTwoLogarithmsGave) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> small(-40, 40);
  for (int i = 0; i < 100000; ++i) {
    const Real base = unit(random) * std::ldexp(1.0, small(random));
    Real exponent;
    switch (i % 4) {
      case 0:
        exponent = small(random);
        break;
      case 1:
        exponent = 1.0L / (2 * small(random) + 1);  // odd roots and their negatives
        break;
      case 2: {
        const int k = small(random);
        exponent = 1.0L / (k == 0 ? 2 : k);
        break;
      }
      default:
        exponent = unit(random) * 50;
        break;
    }
    bool ok_old;
    const expr::MaybeReal a = CheckedPower(base, exponent);
    const Real b = CheckedPowerAsWritten(base, exponent, ok_old);
    ASSERT_EQ(a.has_value(), ok_old) << base.value() << "^" << exponent.value();
    ASSERT_EQ(a.value_or(Real()).value(), b.value()) << base.value() << "^" << exponent.value();
  }
}

TEST(MultiplyMatrices, ProductAndAliasing) {
  Matrix a, b, c;
  // A = [1 2; 3 4], B = [5 6; 7 8]
  a(1, 1) = 1;
  a(1, 2) = 2;
  a(2, 1) = 3;
  a(2, 2) = 4;
  b(1, 1) = 5;
  b(1, 2) = 6;
  b(2, 1) = 7;
  b(2, 2) = 8;
  MultiplyMatrices(2, 2, a, 2, b, a);  // result into A itself
  EXPECT_EQ(a(1, 1).value(), 19.0);
  EXPECT_EQ(a(1, 2).value(), 22.0);
  EXPECT_EQ(a(2, 1).value(), 43.0);
  EXPECT_EQ(a(2, 2).value(), 50.0);
  c(1, 1) = 9;
  MultiplyMatrices(2, 0, a, 2, b, c);
  EXPECT_EQ(c(1, 1).value(), 0.0);
  EXPECT_EQ(c(2, 2).value(), 0.0);
}

TEST(MultiplyMatrixVector, ResultMayOverwriteTheInput) {
  Matrix a;
  a(1, 1) = 2;
  a(1, 2) = 1;
  a(2, 1) = 0;
  a(2, 2) = 3;
  Vector x;
  x[1] = 1;
  x[2] = 2;
  MultiplyMatrixVector(2, a, x, x);
  EXPECT_EQ(x[1].value(), 4.0);
  EXPECT_EQ(x[2].value(), 6.0);
}

}  // namespace
}  // namespace sumvelta
