// Newton's method for a system of n nonlinear equations in q1..qn: at each
// iteration the functions and the typed partial derivatives are evaluated at
// the current approximation, J y = -F is solved by Gaussian elimination with
// scaled partial pivoting, and y is added, until the sum of |y[i]| is below
// the tolerance.
//
// The Jacobian, the function values, the multipliers, the corrections and
// the approximation are doubles; the row maxima, the running maximum of the
// pivot ratios, the substitution sums and the convergence measure are reals.
// Every step is computed in extended precision and rounded where it is stored.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/decimal.h"
#include "expr/session.h"
#include "methodio/readers.h"
#include "methodio/writers.h"
#include "methods/parameters.h"
#include "methods/run_on_input.h"

namespace sumvelta {

namespace {

constexpr int kMaxEquations = kMaxNewtonEquations;

using Approximation = IndexedArray<Double, 1, kMaxEquations>;
using RowOrder = IndexedArray<int, 1, kMaxEquations>;
// Column n + 1 holds -F.
using AugmentedJacobian = Grid<Double, 1, kMaxEquations, 1, kMaxEquations + 1>;

constexpr const char* kNoUniqueSolution = "This system has no unique solution";

// One row of partial derivatives: formulas separated by ";" or "#", each
// keeping only the characters the language uses. Formulas the line does not
// hold stay empty (and fail when they are evaluated).
void ReadDerivativeRow(InputSource& in, int row, NewtonParameters& system) {
  std::string line;
  in.ReadLine(line, kMaxLineLength);
  std::string_view rest = line;
  for (int j = 1; j <= system.n && !rest.empty(); ++j) {
    system.derivatives(row, j) = CleanFormulaLine(rest);
    const std::size_t separator = rest.find_first_of(";#");
    rest = separator == std::string_view::npos ? std::string_view() : rest.substr(separator + 1);
  }
}

// q1..qn := x rounded to 12 decimals, through the language itself.
bool AssignVariables(expr::Session& session, Report& report, int n, const Approximation& x) {
  for (int i = 1; i <= n; ++i) {
    const std::string statement =
        "q" + std::to_string(i) + " =" + FormatFixed(static_cast<long double>(x[i]), 12, 14);
    if (!session.Evaluate(statement).ok()) {
      report.WriteLn("An error occurred while evaluating variable " +
                     std::string(session.statement()));
      return false;
    }
  }
  return true;
}

bool EvaluateFormula(expr::Session& session, Report& report, const std::string& formula,
                     Double& value) {
  const expr::Evaluation result = session.Evaluate(formula);
  if (!result.ok()) {
    report.WriteLn("An error occurred while evaluating function: " +
                   std::string(session.statement()));
    if (result.error && !formula.empty()) report.WriteLn(FormulaErrorLine(*result.error, formula));
    return false;
  }
  value = static_cast<long double>(result.value);
  return true;
}

bool EvaluateFunctions(expr::Session& session, Report& report, const NewtonParameters& system,
                       const Approximation& x, Approximation& F) {
  if (!AssignVariables(session, report, system.n, x)) return false;
  for (int i = 1; i <= system.n; ++i) {
    if (!EvaluateFormula(session, report, system.functions[i], F[i])) return false;
  }
  return true;
}

bool EvaluateJacobian(expr::Session& session, Report& report, const NewtonParameters& system,
                      const Approximation& x, AugmentedJacobian& J) {
  if (!AssignVariables(session, report, system.n, x)) return false;
  for (int i = 1; i <= system.n; ++i) {
    for (int j = 1; j <= system.n; ++j) {
      if (!EvaluateFormula(session, report, system.derivatives(i, j), J(i, j))) return false;
    }
  }
  return true;
}

// Gaussian elimination with scaled partial pivoting on J (n rows of n + 1
// columns), rows addressed through a row-index vector, then backward
// substitution into y. False when the system has no unique solution.
bool SolveLinearSystem(int n, AugmentedJacobian& J, Approximation& y) {
  Approximation s;
  RowOrder row;
  for (int i = 1; i <= n; ++i) {
    Real largest = 0;
    for (int j = 1; j <= n; ++j) {
      const long double magnitude = std::fabs(static_cast<long double>(J(i, j)));
      if (magnitude > largest) largest = magnitude;
    }
    if (largest == 0) return false;
    s[i] = static_cast<long double>(largest);
    row[i] = i;
  }
  for (int i = 1; i <= n - 1; ++i) {
    int p = i;
    Real largest = 0;
    for (int j = i; j <= n; ++j) {
      const long double ratio = std::fabs(static_cast<long double>(J(row[j], i))) / s[row[j]];
      if (ratio > largest) {
        largest = ratio;
        p = j;
      }
    }
    if (J(row[p], i) == 0) return false;
    if (row[i] != row[p]) std::swap(row[i], row[p]);
    for (int j = i + 1; j <= n; ++j) {
      const Double multiplier = J(row[j], i) / J(row[i], i);
      for (int c = 1; c <= n + 1; ++c) {
        J(row[j], c) = J(row[j], c) - multiplier * J(row[i], c);
      }
    }
  }
  if (J(row[n], n) == 0) return false;
  y[n] = J(row[n], n + 1) / J(row[n], n);
  for (int i = n - 1; i >= 1; --i) {
    Real sum = 0;
    for (int j = i + 1; j <= n; ++j) sum = sum + J(row[i], j) * y[j];
    y[i] = (J(row[i], n + 1) - sum) / J(row[i], i);
  }
  return true;
}

void WriteSystem(Report& report, const NewtonParameters& system, const Approximation& x, Real tol,
                 int max_iterations) {
  const int n = system.n;
  WriteDimensions(report, n, n);
  report.WriteLn();
  report.WriteLn(" The System Equations are:");
  report.WriteLn();
  for (int i = 1; i <= n; ++i)
    report.WriteLn(" f" + std::to_string(i) + "(q) = " + system.functions[i]);
  report.WriteLn();
  report.WriteLn();
  report.WriteLn(" The System Partial Derivative array is:");
  report.WriteLn();
  // Every column is as wide as the longest derivative plus 7.
  std::size_t widest = 0;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) widest = std::max(widest, system.derivatives(i, j).size());
  }
  for (int i = 1; i <= n; ++i) {
    std::string line;
    for (int j = 1; j <= n; ++j) {
      const std::string& formula = system.derivatives(i, j);
      line += ' ';
      line += formula;
      line.append(widest - formula.size() + 6, ' ');
    }
    report.WriteLn(line);
  }
  report.WriteLn();
  report.WriteLn();
  report.WriteLn(" The Initial Condition Vector is:");
  report.WriteLn();
  for (int i = 1; i <= n; ++i) WriteNumberLn(report, " ", static_cast<long double>(x[i]), "");
  report.WriteLn();
  WriteNumberLn(report, "The Tolerance is:            ", tol, "");
  report.WriteLn("The Number of Iterations is: " + std::to_string(max_iterations));
  report.WriteLn();
}

MethodEnding Compute(const NewtonParameters& system, Report& report, expr::Session& session,
                     Trace* trace) {
  const int n = system.n;
  Approximation x;
  for (int i = 1; i <= n; ++i) x[i] = system.start[i];
  const Real tol = system.tolerance;
  const int max_iterations = system.max_iterations;
  WriteSystem(report, system, x, tol, max_iterations);

  Approximation F, y;
  AugmentedJacobian J;
  const bool steps = report.steps();
  TraceTable* iterations = nullptr;
  if (trace != nullptr) {
    trace->AddParameter("n", static_cast<long long>(n));
    for (int i = 1; i <= n; ++i) trace->AddParameter("f" + std::to_string(i), system.functions[i]);
    std::vector<long double> start;
    for (int i = 1; i <= n; ++i) start.push_back(x[i]);
    trace->AddParameter("x", std::move(start));
    trace->AddParameter("tolerance", static_cast<long double>(tol));
    trace->AddParameter("max_iterations", static_cast<long long>(max_iterations));
    // Row k: ||F(x)|| at the approximation the iteration starts from, the
    // size of its correction ||dx|| (the stopping measure), the observed
    // order of convergence from the last three corrections, and the new
    // approximation. Both sizes are sums of magnitudes.
    std::vector<std::string> columns{"k", "||F(x)||", "||dx||", "order"};
    for (int i = 1; i <= n; ++i) columns.push_back("q" + std::to_string(i));
    iterations = &trace->AddTable("iterations", std::move(columns));
  }
  if (steps) {
    report.WriteStep("Each iteration solves J(x) dx = -F(x) and sets x := x + dx; it stops when");
    report.WriteStep("||dx|| = sum |dx(i)| < TOL. ||F(x)|| = sum |f(i)| at the x it starts from;");
    report.WriteStep("the order ln(d(k)/d(k-1)) / ln(d(k-1)/d(k-2)) of the sizes d = ||dx||");
    report.WriteStep("tends to 2 when the convergence is quadratic.");
  }
  // The last two corrections' sizes, for the observed order.
  long double previous = 0, before_previous = 0;
  for (int k = 1; k <= max_iterations; ++k) {
    if (!EvaluateFunctions(session, report, system, x, F)) return MethodEnding::kStopped;
    if (!EvaluateJacobian(session, report, system, x, J)) return MethodEnding::kStopped;
    for (int i = 1; i <= n; ++i) J(i, n + 1) = -F[i];
    if (!SolveLinearSystem(n, J, y)) return StopWith(report, kNoUniqueSolution);
    for (int i = 1; i <= n; ++i) x[i] = x[i] + y[i];
    Real measure = 0;
    for (int i = 1; i <= n; ++i) measure = measure + std::fabs(static_cast<long double>(y[i]));
    if (iterations != nullptr || steps) {
      long double size_of_f = 0;
      for (int i = 1; i <= n; ++i) size_of_f += std::fabs(static_cast<long double>(F[i]));
      long double order = kNoValue;
      if (k >= 3 && measure > 0 && previous > 0 && before_previous > 0 &&
          previous != before_previous) {
        order = std::log(measure / previous) / std::log(previous / before_previous);
      }
      if (iterations != nullptr) {
        std::vector<long double> row{static_cast<long double>(k), size_of_f,
                                     static_cast<long double>(measure), order};
        for (int i = 1; i <= n; ++i) row.push_back(x[i]);
        iterations->AddRow(std::move(row));
      }
      if (steps) {
        std::string line = "k = " + std::to_string(k) + ": ||F(x)|| =" + FormatExtended(size_of_f) +
                           "  ||dx|| =" + FormatNumber(measure);
        if (!std::isnan(order)) line += "  order =" + FormatExtended(order);
        report.WriteStep(line);
        for (int i = 1; i <= n; ++i) {
          report.WriteStep("    q" + std::to_string(i) + " =" +
                           FormatExtended(static_cast<long double>(x[i])));
        }
      }
    }
    before_previous = previous;
    previous = measure;
    if (measure < tol) {
      if (trace != nullptr) {
        std::vector<long double> solution;
        for (int i = 1; i <= n; ++i) solution.push_back(x[i]);
        trace->AddResult("x", std::move(solution));
        trace->AddResult("iterations", static_cast<long long>(k));
      }
      report.WriteLn();
      report.WriteLn(" The solution vector to this system is: ");
      for (int i = 1; i <= n; ++i) {
        WriteNumberLn(report, " q" + std::to_string(i) + " = ", static_cast<long double>(x[i]), "");
      }
      report.WriteLn();
      report.WriteLn("This solution converged in " + std::to_string(k) + " iterations.");
      WriteCompletion(report);
      return MethodEnding::kFinished;
    }
  }
  report.WriteLn(" The maximumn number of iterations has been exceeded");
  report.WriteLn();
  report.WriteLn(" Procedure terminated.");
  report.Close();
  return MethodEnding::kFinished;
}

}  // namespace

std::optional<NewtonParameters> ReadNewtonParameters(InputSource& in, expr::Session& session,
                                                     Report& report) {
  NewtonParameters p;
  const std::optional<int> n = ReadIntegerLine(in);
  if (!n || *n < 1 || *n > kMaxEquations) {
    report.WriteLn("An Error Has Occurred in Dimension.");
    return std::nullopt;
  }
  p.n = *n;
  for (int i = 1; i <= p.n; ++i) p.functions[i] = ReadFormula(in);
  for (int i = 1; i <= p.n; ++i) ReadDerivativeRow(in, i, p);
  if (!ReadVector(in, p.n, p.start)) {
    report.WriteLn("An error has occurred while reading in the Initial Approximation Vector.");
    return std::nullopt;
  }
  p.tolerance = ReadTolerance(in, session, report);
  p.max_iterations = ReadMaxIterations(in, report);
  return p;
}

MethodEnding NewtonSystems(const std::string& input_name, Report& report, expr::Session& session,
                           Trace* trace) {
  return RunOnInputFile<NewtonParameters>(MethodId::kNewtonSystems, input_name, report, session,
                                          trace, ReadNewtonParameters, Compute);
}

}  // namespace sumvelta
