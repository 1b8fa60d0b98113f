// Horner's method: the real roots of a polynomial one after another, by
// Newton's iteration with the value and the derivative computed by nested
// multiplication, deflating the polynomial by every root found.

#include <cmath>
#include <cstdio>
#include <string>

#include "methodio/readers.h"
#include "methodio/writers.h"
#include "methods/methods.h"

namespace sumvelta {

namespace {
constexpr int kMaxDegree = Coefficients::kHigh;

std::string RightAligned(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, value);
  return text;
}
}  // namespace

void Horner(const std::string& input_name, Report& report, expr::Session& session, bool& done) {
  done = false;
  InputSource in;
  if (!OpenMethodFiles(input_name, in, report, "Horner's Method")) return;

  bool ok;
  Real x0;
  if (!ReadRequiredRealLine(in, session, report, x0,
                            "An error has occurred in Initial Approximation value."))
    return;
  Real tol;
  int max_iterations;
  ReadTolerance(in, session, report, tol);
  ReadMaxIterations(in, report, max_iterations);
  int n;
  ReadIntegerLine(in, n, ok);
  if (!ok || n < 1 || n > kMaxDegree) {
    report.WriteLn("An error has occurred in the Polynomial Degree value.");
    return;
  }
  Coefficients a;
  ReadCoefficients(in, n, a, ok);
  if (!ok) {
    report.WriteLn("An error has occurred while reading in the coefficients.");
    return;
  }
  in.Close();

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

  const int degree = n;
  for (int k = 1; k <= degree; ++k) {
    bool converged = false;
    for (int i = 1; !converged && i <= max_iterations; ++i) {
      // y = P(x0) and z = P'(x0), each step rounded to real when stored.
      Real y = a[n];
      Real z = a[n];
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
        return;
      }
      const Real x = x0 - y / z;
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
      return;
    }
    // Synthetic division by x - x0; the remainder is dropped and the next
    // root is sought from this one.
    Real y = a[n];
    for (int j = n - 1; j >= 1; --j) {
      y = x0 * y + a[j];
      a[j] = y;
    }
    for (int j = 1; j <= n; ++j) a[j - 1] = a[j];
    --n;
  }
  WriteCompletion(report);
  done = true;
}

}  // namespace sumvelta
