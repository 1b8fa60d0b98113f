// Poisson's equation u_xx + u_yy = f(x, y) on [a, b] x [c, d] with u given
// on the four sides: the five-point difference scheme on an n x m mesh, its
// interior equations solved by Gauss-Seidel sweeps.

#include <cmath>
#include <iterator>
#include <string>

#include "core/arrays.h"
#include "expr/evaluation_service.h"
#include "methodio/readers.h"
#include "methodio/writers.h"
#include "methods/parameters.h"
#include "methods/run_on_input.h"

namespace sumvelta {

namespace {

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

enum Formula { kF = 0, kU1 = 1, kU2 = 2, kU3 = 3, kU4 = 4 };

MethodEnding Compute(const PoissonParameters& parameters, Report& report, expr::Session& session) {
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

    if (norm <= tol) {
      for (int i = 1; i <= last; ++i) {
        for (int j = 1; j <= top; ++j) {
          WriteNumber(report, " ", x[i], "");
          WriteNumber(report, " ", y[j], "");
          WriteNumberLn(report, " ", w(i, j), "");
        }
      }
      report.WriteLn();
      report.WriteLn("This sequence converged in " + std::to_string(l) + " iterations.");
      WriteCompletion(report);
      return MethodEnding::kFinished;
    }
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
  const struct {
    Real& value;
    const char* message;
  } values[] = {
      {p.a, "An error has occurred in EndPoint A value."},
      {p.b, "An error has occurred in EndPoint B value."},
      {p.c, "An error has occurred in EndPoint C value."},
      {p.d, "An error has occurred in EndPoint D value."},
  };
  for (const auto& v : values) {
    const std::optional<Real> value = ReadRequiredRealLine(in, session, report, v.message);
    if (!value) return std::nullopt;
    v.value = *value;
  }
  p.rows = ReadMeshSize(in, report, "rows");
  p.columns = ReadMeshSize(in, report, "columns");
  p.tolerance = ReadTolerance(in, session, report);
  p.max_iterations = ReadMaxIterations(in, report);
  for (std::string& f : p.formulas) f = ReadFormula(in);
  return p;
}

MethodEnding PoissonFiniteDifference(const std::string& input_name, Report& report,
                                     expr::Session& session) {
  return RunOnInputFile<PoissonParameters>(MethodId::kPoisson, input_name, report, session,
                                           ReadPoissonParameters, Compute);
}

}  // namespace sumvelta
