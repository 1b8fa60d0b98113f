// Gaussian elimination with backward substitution for n equations in n
// unknowns (n <= 40). The pivot of a column is the first non-zero entry on or
// below the diagonal (exact comparison, no search for the largest), so a tiny
// pivot is used as it is.

#include <string>

#include "methodio/readers.h"
#include "methodio/writers.h"
#include "methods/parameters.h"
#include "methods/run_on_input.h"

namespace sumvelta {

namespace {

// m(j, i): the multiplier that clears entry (j, i); stored as a real.
using Multipliers = Grid<Real, 1, kMaxDimension, 1, kMaxDimension>;

// Makes a(k, k) non-zero by exchanging row k with the first row p > k that
// has a non-zero entry in column k (all n+1 columns move). False, with the
// matrix unchanged, when rows k..n are all zero in column k.
bool FindPivotRow(int n, int k, AugmentedMatrix& a) {
  int p = k;
  while (p <= n && a(p, k) == 0) ++p;
  if (p > n) return false;
  if (p != k) {
    for (int c = 1; c <= n + 1; ++c) {
      const Real t = a(p, c);
      a(p, c) = a(k, c);
      a(k, c) = t;
    }
  }
  return true;
}

MethodEnding Compute(const GaussParameters& parameters, Report& report, expr::Session&) {
  const int n = parameters.n;
  AugmentedMatrix a = parameters.system;

  // The echo shows the equations in file order, before any exchange.
  WriteLinearSystem(report, n, a);

  // Every stored step (matrix entries, multipliers, the running sum) rounds
  // to real and the solution to double; each expression is evaluated in
  // extended precision from those stored values.
  Multipliers m;
  for (int i = 1; i <= n - 1; ++i) {
    if (!FindPivotRow(n, i, a)) {
      report.WriteLn("This system has no unique solution");
      return MethodEnding::kStopped;
    }
    for (int j = i + 1; j <= n; ++j) {
      m(j, i) = a(j, i) / a(i, i);
      // All n+1 columns, also those left of i; what is left there is
      // never read again.
      for (int k = 1; k <= n + 1; ++k) a(j, k) = a(j, k) - m(j, i) * a(i, k);
    }
  }
  if (a(n, n) == 0) {
    report.WriteLn("This system has no unique solution");
    return MethodEnding::kStopped;
  }

  Vector x;
  x[n] = a(n, n + 1) / a(n, n);
  for (int i = n - 1; i >= 1; --i) {
    Real sum = 0;
    for (int j = i + 1; j <= n; ++j) sum = sum + a(i, j) * x[j];
    x[i] = (a(i, n + 1) - sum) / a(i, i);
  }

  WriteVector(report, n, x, "X");
  WriteCompletion(report);
  return MethodEnding::kFinished;
}

}  // namespace

std::optional<GaussParameters> ReadGaussParameters(InputSource& in, expr::Session&,
                                                   Report& report) {
  GaussParameters p;
  const std::optional<int> n = ReadIntegerLine(in);
  if (!n || *n < 1 || *n > kMaxDimension) {
    report.WriteLn("An Error Has Occurred in Equation Dimension value.");
    return std::nullopt;
  }
  p.n = *n;
  if (!ReadAugmentedMatrix(in, p.n, p.system)) {
    report.WriteLn("An Error Has Occurred while reading in the system of equations.");
    return std::nullopt;
  }
  return p;
}

MethodEnding GaussianElimination(const std::string& input_name, Report& report,
                                 expr::Session& session) {
  return RunOnInputFile<GaussParameters>(MethodId::kGaussianElimination, input_name, report,
                                         session, ReadGaussParameters, Compute);
}

}  // namespace sumvelta
