// Power method: approximates the dominant eigenvalue of an n x n matrix and
// an eigenvector by repeated multiplication, rescaling by the component of
// largest magnitude, until two successive scaled vectors differ by less than
// the tolerance in the maximum norm.
//
// The vectors are doubles and the matrix reals; the running maxima and the
// difference ERR are reals, rounded whenever they are replaced, so the
// choice of the scaling component follows that rounding.

#include <cmath>
#include <string>

#include "expr/evaluation_service.h"
#include "methodio/readers.h"
#include "methodio/writers.h"
#include "methods/parameters.h"
#include "methods/run_on_input.h"

namespace sumvelta {

namespace {

// The smallest index of the largest magnitude: the running maximum starts at
// 0 and is replaced (rounded to real) only by a strictly greater magnitude.
int LargestComponent(int n, const Vector& v) {
  int p = 1;
  Real largest = 0;
  for (int i = 1; i <= n; ++i) {
    const long double magnitude = std::fabs(static_cast<long double>(v[i]));
    if (magnitude > largest) {
      largest = magnitude;
      p = i;
    }
  }
  return p;
}

void WriteSuccess(Report& report, int n, const Matrix& a, const Vector& x, Real mu, int k) {
  WriteNumberLn(report, " The approximated eigenvalue is: ", mu, "");
  report.WriteLn(" in " + std::to_string(k) + " iterations.");
  WriteVector(report, n, x, " Approximated Eigenvector x");
  report.WriteLn(" The approximated Eigenvector may be \"normalized\" by multiplying");
  report.WriteLn(" each element of a column by a constant.");

  // A x divided component by component by x: each ratio is the eigenvalue
  // where x is a good eigenvector; a zero component of x gives 0.
  Vector ratio;
  MultiplyMatrixVector(n, a, x, ratio);
  for (int i = 1; i <= n; ++i) ratio[i] = x[i] != 0 ? ratio[i] / x[i] : 0;
  WriteVector(report, n, ratio,
              "Validity test: This vector should contain the Eigenvalue for its column.");
  report.WriteLn(" Note that any zero or very incorrect elements in the Validity test vector");
  report.WriteLn(" should correspond to either the zero elements in the Eigenvector vector,");
  report.WriteLn(" or to the appropriate eigenvalue.");
  WriteCompletion(report);
}

void WriteZeroEigenvalue(Report& report, int n, const Vector& x) {
  WriteVector(report, n, x, "Eigenvector");
  report.WriteLn();
  report.WriteLn("Matrix A has a 0 eigenvalue. Restart this method with a different");
  report.WriteLn("initial guess vector x.");
  report.WriteLn();
  report.WriteLn(" Procedure terminated.");
  report.Close();
}

void WriteIterationLimit(Report& report) {
  report.WriteLn(" The maximum number of iterations has been exceeded.");
  report.WriteLn(" You may want to restart this method with a different");
  report.WriteLn(" initial guess vector x.");
  report.WriteLn();
  report.WriteLn(" Procedure terminated.");
  report.Close();
}

MethodEnding Compute(const PowerParameters& parameters, Report& report, expr::Session&) {
  const int n = parameters.n;
  const Matrix& a = parameters.a;
  Vector x = parameters.guess;
  const Real tol = parameters.tolerance;
  const int max_iterations = parameters.max_iterations;

  WriteDimensions(report, n, n);
  WriteMatrix(report, n, n, a, "Matrix A");
  WriteVector(report, n, x, "Initial guess Vector X");
  report.WriteLn();
  WriteNumberLn(report, " The tolerance is:          ", tol, "");
  report.WriteLn(" The maximum iterations is: " + std::to_string(max_iterations));
  report.WriteLn();

  int p = LargestComponent(n, x);
  const long double scale = x[p];
  for (int i = 1; i <= n; ++i) x[i] = x[i] / scale;

  Vector y;
  for (int k = 1; k <= max_iterations; ++k) {
    MultiplyMatrixVector(n, a, x, y);
    const Real mu = static_cast<long double>(y[p]);
    p = LargestComponent(n, y);
    if (y[p] == 0) {
      WriteZeroEigenvalue(report, n, x);
      return MethodEnding::kFinished;
    }
    Real err = 0;
    for (int i = 1; i <= n; ++i) {
      const long double difference = std::fabs(x[i] - y[i] / y[p]);
      if (difference > err) err = difference;
    }
    for (int i = 1; i <= n; ++i) x[i] = y[i] / y[p];
    if (err < tol) {
      WriteSuccess(report, n, a, x, mu, k);
      return MethodEnding::kFinished;
    }
  }
  WriteIterationLimit(report);
  return MethodEnding::kFinished;
}

}  // namespace

std::optional<PowerParameters> ReadPowerParameters(InputSource& in, expr::Session& session,
                                                   Report& report) {
  PowerParameters p;
  const std::optional<int> n = ReadIntegerLine(in);
  if (!n || *n < 1 || *n > kMaxDimension) {
    report.WriteLn("An Error Has Occurred in dimension value.");
    return std::nullopt;
  }
  p.n = *n;
  if (!ReadMatrix(in, p.n, p.n, p.a)) {
    report.WriteLn("An Error Has Occurred in Array A values.");
    return std::nullopt;
  }
  if (!ReadVector(in, p.n, p.guess)) {
    report.WriteLn("An Error Has Occurred in Initial guess vector x values.");
    return std::nullopt;
  }
  Real magnitude_sum = 0;
  for (int i = 1; i <= p.n; ++i) {
    magnitude_sum = magnitude_sum + std::fabs(static_cast<long double>(p.guess[i]));
  }
  if (magnitude_sum == 0) {
    report.WriteLn("An Error Has Occurred in initial guess vector x values.");
    report.WriteLn("This must be a non-zero vector");
    return std::nullopt;
  }
  p.tolerance = ReadTolerance(in, session, report);
  p.max_iterations = ReadMaxIterations(in, report);
  return p;
}

MethodEnding PowerMethod(const std::string& input_name, Report& report, expr::Session& session) {
  return RunOnInputFile<PowerParameters>(MethodId::kPowerMethod, input_name, report, session,
                                         ReadPowerParameters, Compute);
}

}  // namespace sumvelta
