// Horner's method: the real roots of a polynomial one after another, by
// Newton's iteration with the value and the derivative computed by nested
// multiplication, deflating the polynomial by every root found.

#include <cmath>
#include <cstdio>
#include <string>

#include "methodio/readers.h"
#include "methodio/writers.h"
#include "methods/parameters.h"
#include "methods/run_on_input.h"

namespace sumvelta {

namespace {
// Taken from the top index of the coefficient array, so a degree that passes the reader's check
// can index a[n].
constexpr int kMaxDegree = Coefficients::kHigh;

std::string RightAligned(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, value);
  return text;
}

// x0, n and a are working copies: x0 moves with each iteration, while n and a shrink to the
// deflated polynomial after each root.
MethodEnding Compute(const HornerParameters& parameters, Report& report, expr::Session&) {
  Real x0 = parameters.x0;
  const Real tol = parameters.tolerance;
  const int max_iterations = parameters.max_iterations;
  int n = parameters.degree;
  Coefficients a = parameters.coefficients;

  WriteNumberLn(report, "Initial Approximation is:    ", x0, "");
  WriteNumberLn(report, "The Tolerance is:            ", tol, "");
  report.WriteLn("The Number of Iterations is: " + std::to_string(max_iterations));
  report.WriteLn("The Polynomial Degree is:    " + RightAligned(n, 5));
  report.WriteLn();
  report.WriteLn("The Polynomial Coefficients Are:");
  report.WriteLn();
  for (int k = n; k >= 0; --k) {
    WriteNumber(report, " ", a[k], " ");
    report.WriteLn("x^" + std::to_string(k));
  }
  report.WriteLn();
  report.WriteLn();
  report.WriteLn("The Polynomial Roots are:");

  // n drops inside the loop, so the number of roots to seek is fixed beforehand.
  const int degree = n;
  for (int k = 1; k <= degree; ++k) {
    bool converged = false;
    // The iteration count starts afresh for each root, so the limit applies per root and not to
    // the whole run.
    for (int i = 1; !converged && i <= max_iterations; ++i) {
      // y = P(x0) and z = P'(x0), each step rounded to real when stored.
      Real y = a[n];
      Real z = a[n];
      // z must use the y just updated. For x^2 - 3x + 2 at x0 = 0, y and z start at 1 and both
      // become -3; the step for a[0] below then makes y = 2, so x = 0 - 2/(-3), about 0.667. That
      // last step is outside the loop because z takes one step fewer than y.
      for (int j = n - 1; j >= 1; --j) {
        y = x0 * y + a[j];
        z = x0 * z + y;
      }
      y = x0 * y + a[0];
      if (z == 0) {
        report.WriteLn();
        report.WriteLn("A divide by zero error has occurred while calculating the root.");
        report.WriteLn("The function may be incorrect or the initial approximations may require");
        report.WriteLn("modification.");
        return MethodEnding::kStopped;
      }
      const Real x = x0 - y / z;
      // Convergence is judged by the size of the step, not by P(x). x0 takes the new value even on
      // the last pass, because the deflation below divides by that root.
      converged = std::fabs(x - x0) < tol;
      x0 = x;
      if (converged) {
        report.WriteLn();
        WriteNumberLn(report, "    ", x, "");
      }
    }
    if (!converged) {
      report.WriteLn();
      report.WriteLn("Unable to converge to a real root within " + std::to_string(max_iterations) +
                     " iterations.");
      report.WriteLn("The Polynomial Coefficients may be incorrect or the initial approximations");
      report.WriteLn("may require modification.");
      return MethodEnding::kStopped;
    }
    // Synthetic division by x - x0; the remainder is dropped and the next
    // root is sought from this one.
    Real y = a[n];
    // a[n] stays as the leading coefficient and the quotient lands in a[1..n]. Dividing x^2 - 3x +
    // 2 by x - 1 leaves a[2] = 1 and a[1] = -2.
    for (int j = n - 1; j >= 1; --j) {
      y = x0 * y + a[j];
      a[j] = y;
    }
    // Moves the quotient down one place, lowest index first so that no entry is overwritten before
    // it is copied. The example becomes a[1] = 1, a[0] = -2, which is x - 2.
    for (int j = 1; j <= n; ++j) a[j - 1] = a[j];
    --n;
  }
  WriteCompletion(report);
  return MethodEnding::kFinished;
}

}  // namespace

std::optional<HornerParameters> ReadHornerParameters(InputSource& in, expr::Session& session,
                                                     Report& report) {
  HornerParameters p;
  const std::optional<Real> x0 = ReadRequiredRealLine(
      in, session, report, "An error has occurred in Initial Approximation value.");
  if (!x0) return std::nullopt;
  p.x0 = *x0;
  p.tolerance = ReadTolerance(in, session, report);
  p.max_iterations = ReadMaxIterations(in, report);
  const std::optional<int> n = ReadIntegerLine(in);
  // The degree is checked before the coefficients are read because it sets how many are expected;
  // at least 1 is needed for there to be a root to seek.
  if (!n || *n < 1 || *n > kMaxDegree) {
    report.WriteLn("An error has occurred in the Polynomial Degree value.");
    return std::nullopt;
  }
  p.degree = *n;
  if (!ReadCoefficients(in, p.degree, p.coefficients)) {
    report.WriteLn("An error has occurred while reading in the coefficients.");
    return std::nullopt;
  }
  return p;
}

MethodEnding Horner(const std::string& input_name, Report& report, expr::Session& session) {
  return RunOnInputFile<HornerParameters>(MethodId::kHorner, input_name, report, session,
                                          ReadHornerParameters, Compute);
}

}  // namespace sumvelta
