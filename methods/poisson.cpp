// Poisson's equation u_xx + u_yy = f(x, y) on [a, b] x [c, d] with u given
// on the four sides: the five-point difference scheme on an n x m mesh, its
// interior equations solved by Gauss-Seidel sweeps.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/arrays.h"
#include "expr/evaluation_service.h"
#include "expr/variables.h"
#include "methodio/readers.h"
#include "methodio/writers.h"
#include "methods/parameters.h"
#include "methods/run_on_input.h"

namespace sumvelta {

namespace {

// Reads the rectangle, mesh sizes, stopping rule and five formulas, echoes them, then improves the
// interior mesh values in place until a sweep changes none of them by more than the tolerance.
// Side values are not stored in the mesh: they are evaluated from their formulas whenever a
// neighbouring node is updated. That is why the first and last row and column have update code of
// their own. A failed read or evaluation returns with done false, while convergence and running
// out of sweeps both set it.
constexpr int kMinMesh = 3;
constexpr int kMaxMesh = 40;
constexpr int kDefaultMesh = 5;

using Coordinates = IndexedArray<Real, 1, kMaxMesh>;
using MeshValues = Grid<Real, 1, kMaxMesh, 1, kMaxMesh>;

// m rows, or n columns: unreadable or outside 3..40 falls back to 5.
int ReadMeshSize(InputSource& in, Report& report, const char* what) {
  const std::optional<int> size = ReadIntegerLine(in);
  if (!size || *size < kMinMesh || *size > kMaxMesh) {
    report.WriteLn(std::string("An Error Has Occurred in number of mesh ") + what + " value.");
    report.WriteLn(std::string("Number of mesh ") + what + " set to a default of " +
                   std::to_string(kDefaultMesh));
    return kDefaultMesh;
  }
  return *size;
}

// The five formulas at the mesh points, sweep after sweep. Every sweep meets
// the same points in the same order, so a formula of x and y alone gives a
// point the value of its first evaluation again (MeshFormulas): the same
// values, digit for digit, without evaluating them anew.
class Sweeps {
 public:
  Sweeps(expr::Session& session, Report& report, const std::string (&formulas)[5])
      : session_(session),
        report_(report),
        formulas_(session, {std::begin(formulas), std::end(formulas)}) {}

  void StartSweep() { formulas_.StartPass(); }
  // Leaves the session as the last evaluation left it, for others to use.
  void Settle() { formulas_.Settle(); }

  // The formula `which` (0 f, 1..4 the sides) at (x, y); both coordinates
  // keep the rounding the evaluation gives them. False after writing the
  // message when the formula cannot be evaluated there.
  bool At(int which, Real& x, Real& y, Real& value) {
    const expr::MaybeReal at = formulas_.At(which, x, y);
    if (!at) {
      WriteFailure(which);
      return false;
    }
    value = *at;
    return true;
  }

 private:
  // Apart from At, which then stays small enough to be part of the sweeps.
  [[gnu::noinline, gnu::cold]] void WriteFailure(int which) {
    report_.WriteLn("An error has occurred while evaluating the function: " +
                    formulas_.text(which));
    formulas_.Settle();
    WriteFormulaErrorLine(report_, session_, formulas_.text(which));
  }

  expr::Session& session_;
  Report& report_;
  MeshFormulas formulas_;
};

// What the sweeps leave, for the record and the Steps: the largest change
// of every sweep, and at the end the residual of the difference equations
// at the final w, with f and the sides evaluated in a session of their own
// (the run's session ends as the sweeps leave it).
class SweepRecord {
 public:
  SweepRecord(Report& report, Trace* trace) : report_(report), trace_(trace) {
    steps_ = report.steps();
  }
  bool on() const { return steps_ || trace_ != nullptr; }
  void Sweep(Real norm) { norms_.push_back(norm); }

  // After the last sweep; converged tells how it ended.
  void Finish(const PoissonParameters& parameters, const expr::Session& session, Real a, Real b,
              Real c, Real d, const Coordinates& x, const Coordinates& y, const MeshValues& w,
              Real h, Real lambda, Real mu, bool converged) {
    const int m = parameters.rows;
    const int n = parameters.columns;
    const std::optional<long double> residual =
        Residual(parameters, session, a, b, c, d, x, y, w, h, lambda, mu);
    if (trace_ != nullptr) {
      TraceTable& sweeps = trace_->tables[0];
      for (std::size_t l = 0; l < norms_.size(); ++l) {
        sweeps.AddRow({static_cast<long double>(l + 1), norms_[l]});
      }
      TraceTable& mesh = trace_->AddTable("mesh", {"i", "j", "x", "y", "w"});
      for (int i = 1; i <= n - 1; ++i) {
        for (int j = 1; j <= m - 1; ++j) {
          mesh.AddRow(
              {static_cast<long double>(i), static_cast<long double>(j), x[i], y[j], w(i, j)});
        }
      }
      if (residual) trace_->AddCheck("residual", *residual);
    }
    if (!steps_) return;
    const int count = static_cast<int>(norms_.size());
    report_.WriteStep("NORM, the largest change of w in each sweep" +
                      std::string(count > 25 ? " (a sample):" : ":"));
    const int every = count > 25 ? (count - 10 + 9) / 10 : 1;
    for (int l = 1; l <= count; ++l) {
      if (count > 25 && l > 10 && l < count && (l - 10) % every != 0) continue;
      char index[16];
      std::snprintf(index, sizeof index, "%6d", l);
      report_.WriteStep(std::string(index) + FormatNumber(norms_[static_cast<std::size_t>(l) - 1]));
    }
    if (residual) {
      report_.WriteStep("Largest residual of the difference equations at the final w,");
      report_.WriteStep("2(lambda+1)w[i,j] - w[i-1,j] - w[i+1,j] - lambda(w[i,j-1] + w[i,j+1]) +");
      report_.WriteStep("h^2 f(x[i],y[j]) with the sides' u at the boundary:" +
                        FormatExtended(*residual));
    }
    if (converged) {
      report_.WriteStep("\"Converged\" means only that NORM, the change in the last sweep, was at");
      report_.WriteStep(
          "most the tolerance. It bounds neither the distance of w from the solution");
      report_.WriteStep("of the difference equations nor the error against u.");
    } else {
      report_.WriteStep("The change per sweep never fell to the tolerance.");
    }
    if (count >= 2 && norms_[static_cast<std::size_t>(count) - 2] > 0) {
      const long double rho = norms_.back() / norms_[static_cast<std::size_t>(count) - 2];
      if (rho > 0 && rho < 1) {
        report_.WriteStep("The changes shrink by rho =" + FormatExtended(rho) +
                          " per sweep, so w may still be");
        report_.WriteStep("about NORM*rho/(1-rho) =" +
                          FormatExtended(norms_.back() * rho / (1 - rho)) + " from the solution");
        report_.WriteStep("of the difference equations;");
        report_.WriteStep(
            "that solution differs from u by the mesh error, of the order of h^2 + k^2.");
      }
    }
  }

 private:
  std::optional<long double> Residual(const PoissonParameters& parameters,
                                      const expr::Session& session, Real a, Real b, Real c, Real d,
                                      const Coordinates& x, const Coordinates& y,
                                      const MeshValues& w, Real h, Real lambda, Real mu) {
    const int m = parameters.rows;
    const int n = parameters.columns;
    expr::Session own;
    for (int v = 0; v < kVariableCount; ++v) {
      own.SetVariable(static_cast<Variable>(v), session.variable(static_cast<Variable>(v)));
    }
    auto at = [&](int which, Real px, Real py) -> std::optional<long double> {
      const expr::MaybeReal value = own.EvaluateAtXY(px, py, parameters.formulas[which]);
      if (!value) return std::nullopt;
      return static_cast<long double>(*value);
    };
    // w on the mesh, the sides' u on the boundary.
    auto value = [&](int i, int j) -> std::optional<long double> {
      if (i == 0) return at(1, a, y[j]);
      if (i == n) return at(2, b, y[j]);
      if (j == 0) return at(3, x[i], c);
      if (j == m) return at(4, x[i], d);
      return static_cast<long double>(w(i, j));
    };
    long double largest = 0;
    const long double h2 = h * h;
    for (int i = 1; i <= n - 1; ++i) {
      for (int j = 1; j <= m - 1; ++j) {
        const auto f = at(0, x[i], y[j]);
        const auto west = value(i - 1, j), east = value(i + 1, j);
        const auto south = value(i, j - 1), north = value(i, j + 1);
        if (!f || !west || !east || !south || !north) return std::nullopt;
        const long double r = mu * w(i, j) - *west - *east - lambda * (*south + *north) + h2 * *f;
        largest = std::max(largest, std::fabs(r));
      }
    }
    return largest;
  }

  Report& report_;
  Trace* trace_;
  bool steps_ = false;
  std::vector<Real> norms_;
};

// The values index the formula array and follow the order in which the input lists the formulas:
// f, then the sides x = a, x = b, y = c and y = d.
enum Formula { kF = 0, kU1 = 1, kU2 = 2, kU3 = 3, kU4 = 4 };

MethodEnding Compute(const PoissonParameters& parameters, Report& report, expr::Session& session,
                     Trace* trace) {
  // The sides' formulas are evaluated at a, b, c and d themselves, which
  // then keep the rounding the evaluation gives them.
  Real a = parameters.a;
  Real b = parameters.b;
  Real c = parameters.c;
  Real d = parameters.d;
  const int m = parameters.rows;
  const int n = parameters.columns;
  const Real tol = parameters.tolerance;
  const int max_iterations = parameters.max_iterations;
  const std::string(&formulas)[5] = parameters.formulas;

  WriteNumberLn(report, "Endpoint A is:                 ", a, "");
  WriteNumberLn(report, "Endpoint B is:                 ", b, "");
  WriteNumberLn(report, "Endpoint C is:                 ", c, "");
  WriteNumberLn(report, "Endpoint D is:                 ", d, "");
  report.WriteLn("The mesh dimension is:         " + std::to_string(m) + " rows x " +
                 std::to_string(n) + " columns");
  WriteNumberLn(report, "The tolerance is:              ", tol, "");
  report.WriteLn("The Maximum Iterations is:     " + std::to_string(max_iterations));
  report.WriteLn();
  report.WriteLn("The Function f(x,y) is: " + formulas[kF]);
  report.WriteLn();
  report.WriteLn("The Function u(x,y), where x=a  and c<=y<=d is: " + formulas[kU1]);
  report.WriteLn();
  report.WriteLn("The Function u(x,y), where x=b  and c<=y<=d is: " + formulas[kU2]);
  report.WriteLn();
  report.WriteLn("The Function u(x,y), where y=c  and a<=x<=b is: " + formulas[kU3]);
  report.WriteLn();
  report.WriteLn("The Function u(x,y), where y=d  and a<=x<=b is: " + formulas[kU4]);
  report.WriteLn();
  report.WriteLn();
  report.WriteLn(" Approximations:");
  report.WriteLn();
  report.WriteLn("        x               y           u(x,y)");

  const Real h = (b - a) / n;
  const Real k = (d - c) / m;
  Coordinates x, y;
  for (int i = 1; i <= n - 1; ++i) x[i] = a + i * h;
  for (int j = 1; j <= m - 1; ++j) y[j] = c + j * k;
  MeshValues w;  // all 0
  if (k * k == 0) {
    report.WriteLn("A divide by zero error has occurred during method execution.");
    return MethodEnding::kStopped;
  }
  const Real lambda = h * h / (k * k);
  const Real mu = (lambda + 1) * 2;
  const long double h2 = h * h;

  // One Gauss-Seidel sweep, top row first, each row from left to right. The
  // terms of every update are summed in the order written, and the
  // functions are evaluated in that order too: f first, then the sides.
  Sweeps functions(session, report, formulas);
  const int top = m - 1;
  const int last = n - 1;
  Real norm;
  bool first_update = true;
  auto update = [&](int i, int j, const Real& z) {
    const Real change = std::fabs(z - w(i, j));
    if (first_update || change > norm) norm = change;
    first_update = false;
    w(i, j) = z;
  };
  SweepRecord record(report, trace);
  if (trace != nullptr) {
    const char* names[] = {"a", "b", "c", "d"};
    const Real* values[] = {&a, &b, &c, &d};
    for (int e = 0; e < 4; ++e) trace->AddParameter(names[e], static_cast<long double>(*values[e]));
    trace->AddParameter("m", static_cast<long long>(m));
    trace->AddParameter("n", static_cast<long long>(n));
    trace->AddParameter("tolerance", static_cast<long double>(tol));
    trace->AddParameter("max_iterations", static_cast<long long>(max_iterations));
    const char* formula_names[] = {"f", "u1", "u2", "u3", "u4"};
    for (int e = 0; e < 5; ++e) trace->AddParameter(formula_names[e], formulas[e]);
    trace->AddParameter("h", static_cast<long double>(h));
    trace->AddParameter("k", static_cast<long double>(k));
    // NORM, the largest change of w, in every sweep.
    trace->AddTable("sweeps", {"sweep", "NORM"});
  }
  Real fv, u, v;
  for (int l = 1; l <= max_iterations; ++l) {
    first_update = true;
    functions.StartSweep();

    // Top row: the side y = d above it.
    if (!functions.At(kF, x[1], y[top], fv) || !functions.At(kU1, a, y[top], u) ||
        !functions.At(kU4, x[1], d, v)) {
      return MethodEnding::kStopped;
    }
    update(1, top, (-h2 * fv + u + lambda * v + lambda * w(1, top - 1) + w(2, top)) / mu);
    for (int i = 2; i <= last - 1; ++i) {
      if (!functions.At(kF, x[i], y[top], fv) || !functions.At(kU4, x[i], d, v))
        return MethodEnding::kStopped;
      update(i, top,
             (-h2 * fv + lambda * v + w(i - 1, top) + w(i + 1, top) + lambda * w(i, top - 1)) / mu);
    }
    if (!functions.At(kF, x[last], y[top], fv) || !functions.At(kU2, b, y[top], u) ||
        !functions.At(kU4, x[last], d, v)) {
      return MethodEnding::kStopped;
    }
    update(last, top,
           (-h2 * fv + u + lambda * v + w(last - 1, top) + lambda * w(last, top - 1)) / mu);

    // Middle rows, downwards.
    for (int j = top - 1; j >= 2; --j) {
      if (!functions.At(kF, x[1], y[j], fv) || !functions.At(kU1, a, y[j], u))
        return MethodEnding::kStopped;
      update(1, j, (-h2 * fv + u + lambda * w(1, j + 1) + lambda * w(1, j - 1) + w(2, j)) / mu);
      for (int i = 2; i <= last - 1; ++i) {
        if (!functions.At(kF, x[i], y[j], fv)) return MethodEnding::kStopped;
        update(
            i, j,
            (-h2 * fv + w(i - 1, j) + lambda * w(i, j + 1) + w(i + 1, j) + lambda * w(i, j - 1)) /
                mu);
      }
      if (!functions.At(kF, x[last], y[j], fv) || !functions.At(kU2, b, y[j], u))
        return MethodEnding::kStopped;
      update(
          last, j,
          (-h2 * fv + u + w(last - 1, j) + lambda * w(last, j + 1) + lambda * w(last, j - 1)) / mu);
    }

    // Bottom row: the side y = c below it.
    if (!functions.At(kF, x[1], y[1], fv) || !functions.At(kU1, a, y[1], u) ||
        !functions.At(kU3, x[1], c, v)) {
      return MethodEnding::kStopped;
    }
    update(1, 1, (-h2 * fv + u + lambda * v + lambda * w(1, 2) + w(2, 1)) / mu);
    for (int i = 2; i <= last - 1; ++i) {
      if (!functions.At(kF, x[i], y[1], fv) || !functions.At(kU3, x[i], c, v))
        return MethodEnding::kStopped;
      update(i, 1, (-h2 * fv + lambda * v + w(i - 1, 1) + lambda * w(i, 2) + w(i + 1, 1)) / mu);
    }
    if (!functions.At(kF, x[last], y[1], fv) || !functions.At(kU2, b, y[1], u) ||
        !functions.At(kU3, x[last], c, v)) {
      return MethodEnding::kStopped;
    }
    update(last, 1, (-h2 * fv + u + lambda * v + w(last - 1, 1) + lambda * w(last, 2)) / mu);

    if (record.on()) record.Sweep(norm);
    if (norm <= tol) {
      std::vector<long double> final_w;
      for (int i = 1; i <= last; ++i) {
        for (int j = 1; j <= top; ++j) {
          WriteNumber(report, " ", x[i], "");
          WriteNumber(report, " ", y[j], "");
          WriteNumberLn(report, " ", w(i, j), "");
          if (trace != nullptr) final_w.push_back(w(i, j));
        }
      }
      if (record.on()) {
        functions.Settle();
        record.Finish(parameters, session, a, b, c, d, x, y, w, h, lambda, mu, true);
      }
      if (trace != nullptr) {
        trace->AddResult("w", std::move(final_w));
        trace->AddResult("iterations", static_cast<long long>(l));
      }
      report.WriteLn();
      report.WriteLn("This sequence converged in " + std::to_string(l) + " iterations.");
      WriteCompletion(report);
      return MethodEnding::kFinished;
    }
  }
  if (record.on()) {
    functions.Settle();
    record.Finish(parameters, session, a, b, c, d, x, y, w, h, lambda, mu, false);
  }
  report.WriteLn(" The maximum number of iterations has been exceeded.");
  report.WriteLn();
  report.WriteLn(" Procedure terminated.");
  report.Close();
  return MethodEnding::kFinished;
}

}  // namespace

std::optional<PoissonParameters> ReadPoissonParameters(InputSource& in, expr::Session& session,
                                                       Report& report) {
  PoissonParameters p;
  if (!ReadRequiredRealLines(in, session, report,
                             {{p.a, "An error has occurred in EndPoint A value."},
                              {p.b, "An error has occurred in EndPoint B value."},
                              {p.c, "An error has occurred in EndPoint C value."},
                              {p.d, "An error has occurred in EndPoint D value."}})) {
    return std::nullopt;
  }
  p.rows = ReadMeshSize(in, report, "rows");
  p.columns = ReadMeshSize(in, report, "columns");
  p.tolerance = ReadTolerance(in, session, report);
  p.max_iterations = ReadMaxIterations(in, report);
  for (std::string& f : p.formulas) f = ReadFormula(in);
  return p;
}

MethodEnding PoissonFiniteDifference(const std::string& input_name, Report& report,
                                     expr::Session& session, Trace* trace) {
  return RunOnInputFile<PoissonParameters>(MethodId::kPoisson, input_name, report, session, trace,
                                           ReadPoissonParameters, Compute);
}

}  // namespace sumvelta
