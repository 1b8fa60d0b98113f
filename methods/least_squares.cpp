// Polynomial least squares: fits a0 + a1*x + ... + an*x^n to m data points
// by solving the normal equations, and reports the coefficients with the
// relative and absolute error sums.
//
// Every sum, matrix entry, multiplier and coefficient is stored as a real
// after each step (the power sums after every added term), so the printed
// digits follow from that order of rounding.

#include <cmath>
#include <string>
#include <utility>

#include "expr/evaluation_service.h"
#include "methodio/readers.h"
#include "methodio/writers.h"
#include "methods/parameters.h"
#include "methods/run_on_input.h"

namespace sumvelta {

namespace {

constexpr int kMaxPoints = 100;
constexpr int kMaxDegree = 20;
constexpr int kFallbackDegree = 2;

// Row j holds the power sums S(j + c) in columns 0..n and the sum of
// y * x^j in column n + 1.
using NormalMatrix = Grid<Real, 0, kMaxDegree, 0, kMaxDegree + 1>;
using PolynomialCoefficients = IndexedArray<Real, 0, kMaxDegree>;

constexpr const char* kPowerError =
    "An error has occurred while performing an exponentiation (power) operation";
constexpr const char* kNoUniqueSolution = "This system has no unique solution";

// x^k through the checked power; x^0 is 1 for every x, 0 included, so a data
// point at x = 0 takes part in the fit.
inline expr::MaybeReal PowerOf(Real x, int k) {
  if (k == 0) return Real(1.0L);
  return CheckedPower(x, Real(static_cast<long double>(k)));
}

// Exchange sort, ascending in x; equal abscissae are not exchanged.
void SortPoints(int m, DataArray& x, DataArray& y) {
  for (int i = 1; i <= m - 1; ++i) {
    for (int j = i + 1; j <= m; ++j) {
      if (x[j] < x[i]) {
        std::swap(x[i], x[j]);
        std::swap(y[i], y[j]);
      }
    }
  }
}

bool BuildNormalEquations(int m, int n, const DataArray& x, const DataArray& y, NormalMatrix& s) {
  for (int j = 0; j <= n; ++j) {
    for (int c = 0; c <= n; ++c) {
      Real sum = 0;
      for (int i = 1; i <= m; ++i) {
        const expr::MaybeReal power = PowerOf(x[i], j + c);
        if (!power) return false;
        sum = sum + *power;
      }
      s(j, c) = sum;
    }
    Real sum = 0;
    for (int i = 1; i <= m; ++i) {
      const expr::MaybeReal power = PowerOf(x[i], j);
      if (!power) return false;
      sum = sum + y[i] * *power;
    }
    s(j, n + 1) = sum;
  }
  return true;
}

// Gaussian elimination with the first non-zero pivot, then backward
// substitution. False when the system has no unique solution.
bool SolveNormalEquations(int n, NormalMatrix& s, PolynomialCoefficients& a) {
  for (int i = 0; i <= n - 1; ++i) {
    int p = i;
    while (p <= n && s(p, i) == 0) ++p;
    if (p > n) return false;
    if (p != i) {
      for (int k = 0; k <= n + 1; ++k) std::swap(s(p, k), s(i, k));
    }
    for (int j = i + 1; j <= n; ++j) {
      const Real multiplier = s(j, i) / s(i, i);
      for (int k = 0; k <= n + 1; ++k) s(j, k) = s(j, k) - multiplier * s(i, k);
    }
  }
  if (s(n, n) == 0) return false;
  a[n] = s(n, n + 1) / s(n, n);
  for (int i = n - 1; i >= 0; --i) {
    Real sum = 0;
    for (int j = i + 1; j <= n; ++j) sum = sum + s(i, j) * a[j];
    a[i] = (s(i, n + 1) - sum) / s(i, i);
  }
  return true;
}

void WriteErrorLine(Report& report, const char* label, Real sum, int m) {
  WriteNumber(report, label, sum, ";");
  WriteNumberLn(report, " mean = ", sum / m, "");
}

MethodEnding Compute(const LeastSquaresParameters& parameters, Report& report, expr::Session&) {
  const int m = parameters.points;
  DataArray x = parameters.x;
  DataArray y = parameters.y;
  const int n = parameters.degree;

  SortPoints(m, x, y);
  report.WriteLn("The Number of Data Points is: " + std::to_string(m));
  report.WriteLn();
  report.WriteLn("The Data points are:         x              f(x)");
  report.WriteLn();
  for (int i = 1; i <= m; ++i) {
    WriteNumber(report, "                      ", x[i], "");
    WriteNumberLn(report, "   ", y[i], "");
  }
  report.WriteLn();
  report.WriteLn("The Polynomial Degree is:     " + std::to_string(n));
  report.WriteLn();

  NormalMatrix s;
  if (!BuildNormalEquations(m, n, x, y, s)) return StopWith(report, kPowerError);
  PolynomialCoefficients a;
  if (!SolveNormalEquations(n, s, a)) return StopWith(report, kNoUniqueSolution);

  Real relative = 0;
  Real hard = 0;
  for (int i = 1; i <= m; ++i) {
    Real value = 0;
    for (int j = 0; j <= n; ++j) {
      const expr::MaybeReal power = PowerOf(x[i], j);
      if (!power) return StopWith(report, kPowerError);
      value = value + a[j] * *power;
    }
    // A point with y = 0 has no relative error but still counts in the mean.
    if (y[i] != 0) relative = relative + std::fabs(y[i] - value) / std::fabs(y[i]);
    hard = hard + std::fabs(y[i] - value);
  }

  report.WriteLn("The Least Squares Approximating Polynomial Coefficients are :");
  report.WriteLn();
  for (int j = 0; j <= n; ++j) {
    WritePreciseNumberLn(report, " a" + std::to_string(j) + " = ", a[j], "");
  }
  report.WriteLn();
  WriteErrorLine(report, "Relative error:  summation = ", relative, m);
  report.WriteLn();
  WriteErrorLine(report, "Hard error:  summation = ", hard, m);
  report.WriteLn();
  report.WriteLn();
  report.WriteLn("Where the approximating function is of the form:");
  report.WriteLn();
  report.WriteLn(" y = a0 + a1*x + a2*x^2 + a3*x^3 + ... ");
  report.WriteLn();
  WriteCompletion(report);
  return MethodEnding::kFinished;
}

}  // namespace

std::optional<LeastSquaresParameters> ReadLeastSquaresParameters(InputSource& in, expr::Session&,
                                                                 Report& report) {
  LeastSquaresParameters p;
  const std::optional<int> m = ReadIntegerLine(in);
  if (!m || *m < 1 || *m > kMaxPoints) {
    report.WriteLn("An Error Has Occurred in Number of Data Points");
    return std::nullopt;
  }
  p.points = *m;
  if (!ReadDataPoints(in, p.points, p.x, p.y)) {
    report.WriteLn("An error has occurred while reading in the data values");
    return std::nullopt;
  }
  const std::optional<int> n = ReadIntegerLine(in);
  if (!n || *n < 1 || *n > kMaxDegree || *n >= p.points) {
    report.WriteLn("An Error Has Occurred in Polynomial Degree");
    report.WriteLn("Polynomial degree set to default of 2");
    p.degree = kFallbackDegree;
  } else {
    p.degree = *n;
  }
  return p;
}

MethodEnding PolynomialLeastSquares(const std::string& input_name, Report& report,
                                    expr::Session& session) {
  return RunOnInputFile<LeastSquaresParameters>(MethodId::kLeastSquares, input_name, report,
                                                session, ReadLeastSquaresParameters, Compute);
}

}  // namespace sumvelta
