// Gaussian elimination with backward substitution for n equations in n
// unknowns (n <= 40). The pivot of a column is the first non-zero entry on or
// below the diagonal (exact comparison, no search for the largest), so a tiny
// pivot is used as it is.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "methodio/readers.h"
#include "methodio/writers.h"
#include "methods/parameters.h"
#include "methods/run_on_input.h"

namespace sumvelta {

namespace {

// m(j, i): the multiplier that clears entry (j, i); stored as a real.
using Multipliers = Grid<Real, 1, kMaxDimension, 1, kMaxDimension>;

// The row that gives column k its pivot: the first p >= k with a non-zero
// entry in column k, or n + 1 when rows k..n are all zero there.
int PivotRow(int n, int k, const AugmentedMatrix& a) {
  int p = k;
  while (p <= n && a(p, k) == 0) ++p;
  return p;
}

// Exchanges rows p and k (all n+1 columns).
void ExchangeRows(int n, int p, int k, AugmentedMatrix& a) {
  for (int c = 1; c <= n + 1; ++c) {
    const Real t = a(p, c);
    a(p, c) = a(k, c);
    a(k, c) = t;
  }
}

std::string Index(int i, int j) {
  return "(" + std::to_string(i) + "," + std::to_string(j) + ")";
}

// A Steps number: the report's format, except that a tiny non-zero value is
// written in scientific form so that it does not look like 0.
std::string StepNumber(Real value) {
  const bool tiny = value != 0 && std::fabs(static_cast<long double>(value)) < 0.0001L;
  return tiny ? FormatPreciseNumber(value) : FormatNumber(value);
}

// The augmented matrix as Steps lines, one row a line.
void WriteMatrixSteps(Report& report, int n, const AugmentedMatrix& a) {
  for (int r = 1; r <= n; ++r) {
    std::string line;
    for (int c = 1; c <= n; ++c) line += StepNumber(a(r, c)) + " ";
    report.WriteStep(line + "| " + StepNumber(a(r, n + 1)));
  }
}

// Steps and record of the elimination, kept apart from the computation.
class EliminationRecord {
 public:
  EliminationRecord(Report& report, Trace* trace, int n) : report_(report), trace_(trace), n_(n) {
    steps_ = report.steps();
    if (trace_ != nullptr) {
      // The solution with the residual of each equation first, filled at
      // the end; then what each elimination step did.
      trace_->AddTable("solution", {"i", "x", "residual"});
      trace_->AddTable("multipliers", {"step", "row", "multiplier"});
      trace_->AddTable("exchanges", {"step", "row", "with"});
    }
  }
  bool on() const { return steps_ || trace_ != nullptr; }

  void Pivot(int k, int p, const AugmentedMatrix& a) {
    if (trace_ != nullptr && p != k) {
      trace_->tables[2].AddRow(
          {static_cast<long double>(k), static_cast<long double>(k), static_cast<long double>(p)});
    }
    if (!steps_) return;
    report_.WriteStep("Step " + std::to_string(k) + ": column " + std::to_string(k) + ".");
    if (p != k) {
      report_.WriteStep("a" + Index(k, k) + " = 0 cannot be the pivot: row " + std::to_string(k) +
                        " is exchanged with row " + std::to_string(p) + ",");
      report_.WriteStep("the first row below with a non-zero entry in column " + std::to_string(k) +
                        ".");
    }
    report_.WriteStep("pivot a" + Index(k, k) + " =" + StepNumber(a(k, k)));
    // A pivot much smaller than an entry under it makes large multipliers:
    // rounding in them can spoil the solution, which the residual shows.
    long double largest = 0;
    for (int r = k + 1; r <= n_; ++r) {
      largest = std::max(largest, std::fabs(static_cast<long double>(a(r, k))));
    }
    if (std::fabs(static_cast<long double>(a(k, k))) < 1E-6L * largest) {
      report_.WriteStep(
          "this pivot is tiny beside the entries under it: the multipliers are large,");
      report_.WriteStep("and rounding may spoil x (see the residual below).");
    }
  }

  void Multiplier(int k, int j, Real m) {
    if (trace_ != nullptr) {
      trace_->tables[1].AddRow(
          {static_cast<long double>(k), static_cast<long double>(j), static_cast<long double>(m)});
    }
    if (steps_) {
      report_.WriteStep("m" + Index(j, k) + " = a" + Index(j, k) + "/a" + Index(k, k) + " =" +
                        StepNumber(m) + "; row " + std::to_string(j) + " := row " +
                        std::to_string(j) + " - m" + Index(j, k) + " * row " + std::to_string(k));
    }
  }

  void AfterStep(int k, const AugmentedMatrix& a) {
    if (trace_ != nullptr) trace_->AddMatrix("after step " + std::to_string(k), n_, n_ + 1, a);
    if (steps_) {
      report_.WriteStep("After step " + std::to_string(k) + ":");
      WriteMatrixSteps(report_, n_, a);
    }
  }

  void Triangular(const AugmentedMatrix& a) {
    if (trace_ != nullptr) trace_->AddMatrix("triangular system", n_, n_ + 1, a);
    if (!steps_) return;
    report_.WriteStep("The triangular system (only the entries on and above the diagonal count):");
    WriteMatrixSteps(report_, n_, a);
    report_.WriteStep(
        "Back substitution: x(i) = (b(i) - a(i,i+1)x(i+1) - ... - a(i,n)x(n)) / a(i,i)");
  }

  // x(i) = (b(i) - sum) / a(i,i), with the numbers.
  void Unknown(int i, Real b, Real sum, Real diagonal, const Vector& x) {
    if (steps_) {
      report_.WriteStep("x(" + std::to_string(i) + ") = (" + StepNumber(b) + " -" +
                        StepNumber(sum) + ") /" + StepNumber(diagonal) + " =" +
                        FormatExtended(static_cast<long double>(x[i])));
    }
  }

  // The residual b - Ax of the equations as read, in extended precision.
  void Residual(const AugmentedMatrix& system, const Vector& x) {
    std::vector<long double> r;
    long double largest = 0;
    for (int i = 1; i <= n_; ++i) {
      long double sum = system(i, n_ + 1);
      for (int j = 1; j <= n_; ++j) sum -= system(i, j) * static_cast<long double>(x[j]);
      r.push_back(sum);
      largest = std::max(largest, std::fabs(sum));
    }
    if (trace_ != nullptr) {
      for (int i = 1; i <= n_; ++i) {
        trace_->tables[0].AddRow({static_cast<long double>(i), static_cast<long double>(x[i]),
                                  r[static_cast<std::size_t>(i) - 1]});
      }
      trace_->AddCheck("largest residual", largest);
    }
    if (!steps_) return;
    report_.WriteStep("The residual r = b - Ax of the equations as read:");
    for (int i = 1; i <= n_; ++i) {
      report_.WriteStep("r(" + std::to_string(i) +
                        ") =" + FormatExtended(r[static_cast<std::size_t>(i) - 1]));
    }
    report_.WriteStep("largest |r(i)| =" + FormatExtended(largest));
  }

 private:
  Report& report_;
  Trace* trace_;
  int n_;
  bool steps_ = false;
};

MethodEnding Compute(const GaussParameters& parameters, Report& report, expr::Session&,
                     Trace* trace) {
  const int n = parameters.n;
  AugmentedMatrix a = parameters.system;

  // The echo shows the equations in file order, before any exchange.
  WriteLinearSystem(report, n, a);
  if (trace != nullptr) {
    trace->AddParameter("n", static_cast<long long>(n));
  }
  EliminationRecord record(report, trace, n);
  if (trace != nullptr) trace->AddMatrix("system", n, n + 1, a);

  // Every stored step (matrix entries, multipliers, the running sum) rounds
  // to real and the solution to double; each expression is evaluated in
  // extended precision from those stored values.
  Multipliers m;
  for (int i = 1; i <= n - 1; ++i) {
    const int p = PivotRow(n, i, a);
    if (p > n) {
      report.WriteStep("Step " + std::to_string(i) + ": column " + std::to_string(i) +
                       " is 0 on and below the diagonal: no pivot.");
      report.WriteLn("This system has no unique solution");
      return MethodEnding::kStopped;
    }
    if (p != i) ExchangeRows(n, p, i, a);
    if (record.on()) record.Pivot(i, p, a);
    for (int j = i + 1; j <= n; ++j) {
      m(j, i) = a(j, i) / a(i, i);
      if (record.on()) record.Multiplier(i, j, m(j, i));
      // All n+1 columns, also those left of i; what is left there is
      // never read again.
      for (int k = 1; k <= n + 1; ++k) a(j, k) = a(j, k) - m(j, i) * a(i, k);
    }
    if (record.on()) record.AfterStep(i, a);
  }
  if (a(n, n) == 0) {
    report.WriteStep("a" + Index(n, n) +
                     " = 0 after the elimination: no pivot in the last column.");
    report.WriteLn("This system has no unique solution");
    return MethodEnding::kStopped;
  }
  if (record.on()) record.Triangular(a);

  Vector x;
  x[n] = a(n, n + 1) / a(n, n);
  if (record.on()) record.Unknown(n, a(n, n + 1), Real(0), a(n, n), x);
  for (int i = n - 1; i >= 1; --i) {
    Real sum = 0;
    for (int j = i + 1; j <= n; ++j) sum = sum + a(i, j) * x[j];
    x[i] = (a(i, n + 1) - sum) / a(i, i);
    if (record.on()) record.Unknown(i, a(i, n + 1), sum, a(i, i), x);
  }
  if (record.on()) record.Residual(parameters.system, x);
  if (trace != nullptr) {
    std::vector<long double> solution;
    for (int i = 1; i <= n; ++i) solution.push_back(x[i]);
    trace->AddResult("x", std::move(solution));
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
                                 expr::Session& session, Trace* trace) {
  return RunOnInputFile<GaussParameters>(MethodId::kGaussianElimination, input_name, report,
                                         session, trace, ReadGaussParameters, Compute);
}

}  // namespace sumvelta
