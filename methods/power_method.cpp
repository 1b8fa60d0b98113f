// Power method: approximates the dominant eigenvalue of an n x n matrix and
// an eigenvector by repeated multiplication, rescaling by the component of
// largest magnitude, until two successive scaled vectors differ by less than
// the tolerance in the maximum norm.
//
// The vectors are doubles and the matrix reals; the running maxima and the
// difference ERR are reals, rounded whenever they are replaced, so the
// choice of the scaling component follows that rounding.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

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

MethodEnding Compute(const PowerParameters& parameters, Report& report, expr::Session&,
                     Trace* trace) {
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

  const bool steps = report.steps();
  TraceTable* iterations = nullptr;
  if (trace != nullptr) {
    trace->AddParameter("n", static_cast<long long>(n));
    std::vector<long double> guess;
    for (int i = 1; i <= n; ++i) guess.push_back(x[i]);
    trace->AddParameter("x", std::move(guess));
    trace->AddParameter("tolerance", static_cast<long double>(tol));
    trace->AddParameter("max_iterations", static_cast<long long>(max_iterations));
    // Row k: the eigenvalue approximation mu, ERR (the largest change of the
    // scaled vector), the Rayleigh quotient x.Ax / x.x and ||Ax - mu x|| in
    // the maximum norm, both of the new x, and x's components.
    std::vector<std::string> columns{"k", "mu", "ERR", "Rayleigh", "residual"};
    for (int i = 1; i <= n; ++i) columns.push_back("x" + std::to_string(i));
    iterations = &trace->AddTable("iterations", std::move(columns));
    trace->AddMatrix("A", n, n, a);
  }
  if (steps) {
    report.WriteStep("Each iteration: y = Ax, mu = y(p) for the p of the previous step's largest");
    report.WriteStep("component, x := y / y(p) for the new one; ERR = max |change of x|. The");
    report.WriteStep("Rayleigh quotient x.Ax/x.x and ||Ax - mu x|| (largest component) of the");
    report.WriteStep("new x show how near an eigenpair the iteration is:");
    report.WriteStep("    k       mu              ERR         Rayleigh     ||Ax - mu x||");
  }

  int p = LargestComponent(n, x);
  const long double scale = x[p];
  for (int i = 1; i <= n; ++i) x[i] = x[i] / scale;

  Vector y;
  Vector ax;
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
    if (iterations != nullptr || steps) {
      // Of the new x, in extended precision.
      MultiplyMatrixVector(n, a, x, ax);
      long double xax = 0, xx = 0, residual = 0;
      for (int i = 1; i <= n; ++i) {
        xax += static_cast<long double>(x[i]) * ax[i];
        xx += static_cast<long double>(x[i]) * x[i];
        residual = std::max(residual, std::fabs(ax[i] - static_cast<long double>(mu) * x[i]));
      }
      const long double rayleigh = xax / xx;
      if (iterations != nullptr) {
        std::vector<long double> row{static_cast<long double>(k), mu, err, rayleigh, residual};
        for (int i = 1; i <= n; ++i) row.push_back(x[i]);
        iterations->AddRow(std::move(row));
      }
      if (steps) {
        char index[16];
        std::snprintf(index, sizeof index, "%5d", k);
        report.WriteStep(std::string(index) + FormatNumber(mu) + " " + FormatNumber(err) + " " +
                         FormatExtended(rayleigh) + " " + FormatExtended(residual));
      }
    }
    if (err < tol) {
      if (trace != nullptr) {
        trace->AddResult("eigenvalue", static_cast<long double>(mu));
        trace->AddResult("iterations", static_cast<long long>(k));
        std::vector<long double> vector;
        for (int i = 1; i <= n; ++i) vector.push_back(x[i]);
        trace->AddResult("eigenvector", std::move(vector));
      }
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

MethodEnding PowerMethod(const std::string& input_name, Report& report, expr::Session& session,
                         Trace* trace) {
  return RunOnInputFile<PowerParameters>(MethodId::kPowerMethod, input_name, report, session, trace,
                                         ReadPowerParameters, Compute);
}

}  // namespace sumvelta
