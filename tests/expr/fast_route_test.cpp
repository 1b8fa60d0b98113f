// The fast route of the evaluation service (the point rounded without text,
// statements parsed once) against the literal route (the point printed with
// 12 decimals, every statement parsed anew): the same values, bit for bit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <random>
#include <string>

#include "core/decimal.h"
#include "expr/program.h"
#include "expr/session.h"

namespace {
// Counts every allocation in this test program, so a test can show that a
// stretch of calls allocates nothing.
long g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace sumvelta {
namespace {

// The extended value bit for bit, the sign of zero included.
bool SameBits(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}

// The real next to r, steps units of its last place away (r not 0).
double RealNeighbour(double r, int steps) {
  int e;
  std::frexp(r, &e);  // |r| = f * 2^e, f in [0.5, 1)
  return r + std::ldexp(static_cast<double>(steps), e - 40);
}

// A million points from every corner of the real type.
class PointSource {
 public:
  double Next(int i) {
    double v = 0;
    switch (i % 8) {
      case 0:  // anywhere in the real range
        v = Significand() * std::ldexp(1.0, Uniform(-128, 126));
        break;
      case 1:  // where the 12th decimal is the last one that counts
        v = Significand() * std::ldexp(1.0, Uniform(-45, 40));
        break;
      case 2:  // exact halves at the 13th decimal: odd multiples of 2^-13
        v = std::ldexp(static_cast<double>(Bits(40) | 1), -13);
        break;
      case 3: {  // a few units beside a decimal half
        const long double half = (static_cast<long double>(Bits(Uniform(1, 60))) + 0.5L) * 1E-12L;
        v = RealNeighbour(Real(half).value(), Uniform(-2, 2));
        break;
      }
      case 4:  // at and below the smallest magnitude that keeps a digit
        v = Uniform(0, 1) ? RealNeighbour(Real(5E-13L).value(), Uniform(-3, 3))
                          : Significand() * std::ldexp(1.0, Uniform(-128, -42));
        break;
      case 5:  // integers, and the top of the range beyond the evaluator's 1.7E38
        v = Uniform(0, 1) ? RealNeighbour(Real(1.7E38L).value(), Uniform(-3, 3))
                          : Significand() * std::ldexp(1.0, Uniform(38, 126));
        break;
      case 6: {  // mesh points a + i*h as the methods form them
        const Real a = Uniform(-20, 20) / 8.0L;
        const Real h = static_cast<long double>(Uniform(1, 400)) / Uniform(1, 997);
        v = Real(a + Uniform(0, 100) * h).value();
        break;
      }
      default:  // beyond 2^24, where twelve decimals need more than 64 bits
        v = Significand() * std::ldexp(1.0, Uniform(24, 39));
        break;
    }
    v = Real(v).value();
    return Uniform(0, 1) ? -v : v;
  }

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  std::uint64_t Bits(int n) { return random_() >> (64 - n); }
  // A 40-bit significand in [1, 2).
  double Significand() { return std::ldexp(static_cast<double>(Bits(39) | (1ull << 39)), -39); }

  std::mt19937_64 random_{20240611};
};

// The value and ok of a formula at a point, as compared between routes.
double ValueOf(const expr::MaybeReal& value) {
  return value.value_or(Real()).value();
}

TEST(FastRoute, RoundsAMillionPointsExactlyAsTheText) {
  PointSource points;
  expr::Session session;
  int failures = 0;
  for (int i = 0; i < 1000000 && failures < 10; ++i) {
    const double v = points.Next(i);
    Real fast = v, text = v;
    const expr::MaybeReal f_fast = session.EvaluateAtX(fast, "x");
    const long double x_fast = session.variable(Variable::kX);
    const expr::MaybeReal f_text = session.EvaluateAtXByText(text, "x");
    const long double x_text = session.variable(Variable::kX);
    const bool same = fast.value() == text.value() && SameBits(x_fast, x_text) &&
                      ValueOf(f_fast) == ValueOf(f_text) &&
                      f_fast.has_value() == f_text.has_value();
    if (!same) {
      ++failures;
      ADD_FAILURE() << "point " << FormatFixed(v, 20) << ": written back "
                    << FormatFixed(fast.value(), 14) << " / " << FormatFixed(text.value(), 14)
                    << ", X " << FormatFixed(x_fast, 20) << " / " << FormatFixed(x_text, 20);
    }
  }
}

TEST(FastRoute, AssignsBothPointsOfAFormulaInXAndY) {
  PointSource points;
  expr::Session session;
  for (int i = 0; i < 20000; ++i) {
    const double u = points.Next(i), v = points.Next(i + 3);
    Real xf = u, yf = v, xt = u, yt = v;
    const expr::MaybeReal ff = session.EvaluateAtXY(xf, yf, "x-y");
    const long double fx = session.variable(Variable::kX), fy = session.variable(Variable::kY);
    const expr::MaybeReal ft = session.EvaluateAtXYByText(xt, yt, "x-y");
    ASSERT_TRUE(xf.value() == xt.value() && yf.value() == yt.value() &&
                SameBits(fx, session.variable(Variable::kX)) &&
                SameBits(fy, session.variable(Variable::kY)) && ValueOf(ff) == ValueOf(ft) &&
                ff.has_value() == ft.has_value())
        << FormatFixed(u, 20) << ", " << FormatFixed(v, 20);
  }
}

TEST(FastRoute, KnownRoundings) {
  const struct {
    double point;
    long double x;  // the extended value the 12-decimal text reads back as
  } cases[] = {
      {Real(1.0L / 3).value(), 0.333333333333L},
      {0.0001220703125, 0.000122070312L},      // exact half: to the even digit
      {0.0001220703125 * 3, 0.000366210938L},  // 0.0003662109375: up to the even digit
      {1E-13, 0.0L},
      {-1E-13, -0.0L},  // the text is -0.000000000000
      {-2.5, -2.5L},
      {1099511627776.5, 1099511627776.5L},  // 2^40 + 0.5 is exact with 12 decimals
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SameBits(RoundTo12Decimals(c.point), c.x)) << FormatFixed(c.point, 20);
  }
  // Beyond 1.7E38 the variable takes the value but the written-back point is
  // 0, as the assignment statement's final range test refuses it.
  Real huge = RealNeighbour(Real(1.7E38L).value(), 2);
  const long double huge_value = huge;
  expr::Session session;
  session.EvaluateAtX(huge, "1");
  EXPECT_EQ(huge.value(), 0.0);
  EXPECT_EQ(session.variable(Variable::kX), huge_value);
}

TEST(ParseCache, GivesWhatParsingAnewGives) {
  // More texts than the cache holds, each evaluated twice, with assignments
  // whose effect the later statements see; the errors alike too.
  expr::Session session;
  for (int round = 0; round < 2; ++round) {
    for (int k = 0; k < 300; ++k) {
      const std::string statements[] = {
          "q1 = " + std::to_string(k) + "/7", "x*q1 - " + std::to_string(k),
          "sqrt(" + std::to_string(k - 150) + ")", "(x=" + std::to_string(k) + ")^0.5*q1"};
      for (const std::string& s : statements) {
        session.ClearVariables();
        const expr::Evaluation cached = session.Evaluate(s + ";");
        const long double x1 = session.variable(Variable::kX);
        const long double q1 = session.variable(Variable::kQ1);
        session.ClearVariables();
        const expr::Evaluation anew = session.EvaluateParsingAnew(s + ";");
        ASSERT_EQ(cached.value.value(), anew.value.value()) << s;
        ASSERT_EQ(cached.ok(), anew.ok()) << s;
        ASSERT_EQ(cached.error, anew.error) << s;
        ASSERT_TRUE(SameBits(x1, session.variable(Variable::kX)) &&
                    SameBits(q1, session.variable(Variable::kQ1)))
            << s;
      }
    }
  }
  // The same session with a changed text gives the changed statement's value.
  EXPECT_EQ(session.Evaluate("2+2;").value.value(), 4.0);
  EXPECT_EQ(session.Evaluate("2+3;").value.value(), 5.0);
}

// Random statements of the language: every operator and function, with
// variables and constants in every operand position, assignments inside.
class StatementSource {
 public:
  std::string Next() { return Expression(0); }

 private:
  std::string Expression(int depth) {
    if (depth > 4 || Uniform(0, 3) == 0) return Leaf();
    static const char* const kOperators[] = {"+", "-", "*", "/", "^"};
    static const char* const kFunctions[] = {"sin",   "cos",    "tan",    "cot",   "ln",
                                             "log10", "log2",   "exp",    "sqr",   "sqrt",
                                             "abs",   "arctan", "arcsin", "arccos"};
    switch (Uniform(0, 4)) {
      case 0:
        return std::string(kFunctions[Uniform(0, 13)]) + "(" + Expression(depth + 1) + ")";
      case 1:
        return "-" + Leaf();
      case 2:
        return "(" + Expression(depth + 1) + ")";
      case 3:
        return "(q1=" + Expression(depth + 1) + ")";
      default:
        return Expression(depth + 1) + kOperators[Uniform(0, 4)] + Expression(depth + 1);
    }
  }
  std::string Leaf() {
    static const char* const kLeaves[] = {"x", "y",   "q1",   "0",     "1",  "2",
                                          "3", "0.5", "1E20", "1E-20", "pi", "e"};
    return kLeaves[Uniform(0, 11)];
  }
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

  std::mt19937_64 random_{31};
};

TEST(CompiledProgram, FusedOperandsGiveWhatSeparatePushesGive) {
  StatementSource statements;
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> value(-3, 3);
  expr::Program fused, separate;
  separate.DisableFusion();
  long double vars_fused[kVariableCount], vars_separate[kVariableCount];
  expr::Session session;
  int succeeded = 0;
  for (int i = 0; i < 50000; ++i) {
    const std::string text = statements.Next() + ";";
    expr::Compile(text, fused);
    expr::Compile(text, separate);
    long double vars_start[kVariableCount];
    for (int v = 0; v < kVariableCount; ++v) {
      vars_start[v] = vars_fused[v] = vars_separate[v] = i % 7 == 0 ? 0 : value(random);
    }
    const std::optional<long double> a = expr::Run(fused, vars_fused);
    const std::optional<long double> b = expr::Run(separate, vars_separate);
    ASSERT_EQ(a.has_value(), b.has_value()) << text;
    ASSERT_TRUE(SameBits(a.value_or(0), b.value_or(0))) << text;
    for (int v = 0; v < kVariableCount; ++v) {
      ASSERT_TRUE(SameBits(vars_fused[v], vars_separate[v])) << text;
    }
    // The session's statement from the same variables: the machine's value
    // after the final range test, and an error exactly when it fails.
    for (int v = 0; v < kVariableCount; ++v) {
      session.SetVariable(static_cast<Variable>(v), i % 7 == 0 ? 0 : vars_start[v]);
    }
    const expr::Evaluation e = session.Evaluate(text);
    const bool expected_ok = a && InRealRange(*a);
    ASSERT_EQ(e.ok(), expected_ok) << text;
    if (expected_ok) {
      ASSERT_EQ(e.value.value(), Real(*a).value()) << text;
    }
    succeeded += a ? 1 : 0;
  }
  // Both endings well represented: the comparison covers failures too.
  EXPECT_GT(succeeded, 10000);
  EXPECT_LT(succeeded, 48000);
}

TEST(FastRoute, AllocatesNothingPerCall) {
  expr::Session session;
  Real x = 0.5, y = 1.5;
  const std::string f = "sin(x)*exp(-x)+sqrt(abs(x))", g = "(x^2+y^2)*cos(x*y)-1/(1+x)";
  session.EvaluateAtX(x, f);  // the first call may set the cache up
  session.EvaluateAtXY(x, y, g);
  const long before = g_allocations;
  for (int i = 0; i < 1000; ++i) {
    x = i / 100.0L;
    session.EvaluateAtX(x, f);
    session.EvaluateAtXY(x, y, g);
  }
  EXPECT_EQ(g_allocations, before);
}

}  // namespace
}  // namespace sumvelta
