// Linear shooting: y'' = p(x)y' + q(x)y + r(x) on [a, b] with y(a) = alpha
// and y(b) = beta, split into two initial-value problems that fourth-order
// Runge-Kutta integrates side by side; their combination meets beta.

#include <cmath>
#include <string>

#include "core/arrays.h"
#include "expr/session.h"
#include "methodio/readers.h"
#include "methodio/writers.h"
#include "methods/exact_solution.h"
#include "methods/parameters.h"
#include "methods/run_on_input.h"

namespace sumvelta {

namespace {

// Bounds both the count the reader accepts and the last index of each Solution array: 100
// subintervals give 101 mesh points, 0 to 100. Compute indexes the arrays up to n without a test
// of its own, so the two uses must stay tied to this one constant.
constexpr int kMaxSubintervals = 100;
// Assigned by the reader without a further range test, so it must itself lie between 1 and
// kMaxSubintervals.
constexpr int kDefaultSubintervals = 10;
// Multiplied, not divided by: the weight is an extended constant.
constexpr long double kSixth = 1.0L / 6.0L;

using Solution = IndexedArray<Real, 0, kMaxSubintervals>;

// p, q and r at one abscissa.
struct FunctionValues {
  Real p, q, r;
};

// Evaluates the three coefficient formulas for the integration loop. It keeps references, not
// copies, so the session, the report and the formula strings must outlive it; in Compute the
// strings belong to the parameters.
class Integration {
 public:
  Integration(expr::Session& session, Report& report, const std::string& p, const std::string& q,
              const std::string& r)
      : session_(session), report_(report), p_(p), q_(q), r_(r) {}

  // p, q, r at x in this order; x keeps the rounding the evaluation gives
  // it. False after writing the message for the first formula that fails.
  bool Evaluate(Real& x, FunctionValues& c) {
    // The && chain stops at the first failure: later formulas are not evaluated, their fields in c
    // stay unset, and just one message is written. x goes by reference through all three, so q is
    // evaluated at x as p's evaluation left it.
    return EvaluateOne(x, p_, c.p) && EvaluateOne(x, q_, c.q) && EvaluateOne(x, r_, c.r);
  }

 private:
  // On failure value is left untouched, so the caller must not use it.
  bool EvaluateOne(Real& x, const std::string& formula, Real& value) {
    const expr::MaybeReal at_x = session_.EvaluateAtX(x, formula);
    if (!at_x) {
      report_.WriteLn("An error has occurred while evaluating the function: " + formula);
      WriteFormulaErrorLine(report_, session_, formula);
      return false;
    }
    value = *at_x;
    return true;
  }

  expr::Session& session_;
  Report& report_;
  const std::string& p_;
  const std::string& q_;
  const std::string& r_;
};

// Integrates u and z over the whole mesh first and writes the rows afterwards, because the factor
// w depends on both solutions at b. A formula that fails part-way therefore leaves the table
// heading with no rows under it.
MethodEnding Compute(const ShootingParameters& parameters, Report& report, expr::Session& session,
                     Trace* trace) {
  const Real a = parameters.a;
  const Real b = parameters.b;
  const Real alpha = parameters.alpha;
  const Real beta = parameters.beta;
  const int n = parameters.subintervals;
  const std::string& p = parameters.p;
  const std::string& q = parameters.q;
  const std::string& r = parameters.r;

  WriteNumberLn(report, "Endpoint A is:                 ", a, "");
  WriteNumberLn(report, "Endpoint B is:                 ", b, "");
  WriteNumberLn(report, "Boundary A is:                 ", alpha, "");
  WriteNumberLn(report, "Boundary B is:                 ", beta, "");
  report.WriteLn("The Number of Subintervals is: " + std::to_string(n));
  report.WriteLn();
  report.WriteLn("The Function is:");
  report.WriteLn();
  // The same equation with y'' moved to the other side, hence its minus sign.
  report.WriteLn(" -y'' + (" + p + ")*y' + (" + q + ")*y + (" + r + ") = 0");
  report.WriteLn();
  report.WriteLn("Approximations:");
  report.WriteLn();
  report.WriteLn("        x             y(x)          y'(x)");

  // u solves u'' = p u' + q u + r, u(a) = alpha, u'(a) = 0; z solves
  // z'' = p z' + q z, z(a) = 0, z'(a) = 1. Every increment is stored as a
  // real, so each step rounds exactly where the report expects it to.
  Integration functions(session, report, p, q, r);
  // Negative when b is less than a, and the mesh then runs downwards.
  const Real h = (b - a) / n;
  Solution u1, u2, z1, z2;
  u1[0] = alpha;
  u2[0] = 0;
  z1[0] = 0;
  z2[0] = 1;
  for (int i = 0; i < n; ++i) {
    // Computed from the index instead of adding h repeatedly, so rounding errors do not pile up
    // along the mesh.
    Real x = a + i * h;
    FunctionValues at_x, at_mid, at_end;
    // In k and l names the first digit is the Runge-Kutta stage, the second the component: 1 for
    // the function, 2 for its slope. Each stage uses the slopes of the one before, so the order of
    // these lines matters.
    const Real k11 = h * u2[i];
    if (!functions.Evaluate(x, at_x)) return MethodEnding::kStopped;
    const Real k12 = h * (at_x.p * u2[i] + at_x.q * u1[i] + at_x.r);
    const Real k21 = h * (u2[i] + 0.5L * k12);
    // Formed from x as the evaluations at x left it.
    Real mid = x + h / 2;
    // Stages 2 and 3 share the midpoint, and z reuses the values found for u, so a step costs
    // three abscissas, or nine formula evaluations; 10 subintervals take 90.
    if (!functions.Evaluate(mid, at_mid)) return MethodEnding::kStopped;
    const Real k22 =
        h * (at_mid.p * (u2[i] + 0.5L * k12) + at_mid.q * (u1[i] + 0.5L * k11) + at_mid.r);
    const Real k31 = h * (u2[i] + 0.5L * k22);
    const Real k32 =
        h * (at_mid.p * (u2[i] + 0.5L * k22) + at_mid.q * (u1[i] + 0.5L * k21) + at_mid.r);
    const Real k41 = h * (u2[i] + k32);
    Real end = x + h;
    if (!functions.Evaluate(end, at_end)) return MethodEnding::kStopped;
    const Real k42 = h * (at_end.p * (u2[i] + k32) + at_end.q * (u1[i] + k31) + at_end.r);
    // The weights 1, 2, 2, 1 add up to 6, which kSixth divides out.
    u1[i + 1] = u1[i] + (k11 + 2 * k21 + 2 * k31 + k41) * kSixth;
    u2[i + 1] = u2[i] + (k12 + 2 * k22 + 2 * k32 + k42) * kSixth;

    // The same scheme for z, without the r term. With p = q = 0 and h = 0.1, the first step has
    // l11 = 0.1 and l12 = 0, so z grows from 0 to 0.1 and its slope stays 1.
    const Real l11 = h * z2[i];
    const Real l12 = h * (at_x.p * z2[i] + at_x.q * z1[i]);
    const Real l21 = h * (z2[i] + 0.5L * l12);
    const Real l22 = h * (at_mid.p * (z2[i] + 0.5L * l12) + at_mid.q * (z1[i] + 0.5L * l11));
    const Real l31 = h * (z2[i] + 0.5L * l22);
    const Real l32 = h * (at_mid.p * (z2[i] + 0.5L * l22) + at_mid.q * (z1[i] + 0.5L * l21));
    const Real l41 = h * (z2[i] + l32);
    const Real l42 = h * (at_end.p * (z2[i] + l32) + at_end.q * (z1[i] + l31));
    z1[i + 1] = z1[i] + (l11 + 2 * l21 + 2 * l31 + l41) * kSixth;
    z2[i + 1] = z2[i] + (l12 + 2 * l22 + 2 * l32 + l42) * kSixth;
  }

  // With z(b) = 0, u + w z equals u(b) at b whatever w is, so no w can be solved for.
  if (z1[n] == 0) {
    report.WriteLn("A divide by zero error has occurred during execution");
    return MethodEnding::kStopped;
  }
  // With beta = 2, u(b) = 1 and z(b) = 0.5, w is 2, and y(b) = 1 + 2 * 0.5 = 2.
  const Real w = (beta - u1[n]) / z1[n];
  const bool steps = report.steps();
  // The exact formula is handed over only when a trace or the Steps will show it.
  ExactSolution exact(trace != nullptr || steps ? parameters.exact : std::string(), session);
  TraceTable* mesh = nullptr;
  if (trace != nullptr) {
    trace->AddParameter("a", static_cast<long double>(a));
    trace->AddParameter("b", static_cast<long double>(b));
    trace->AddParameter("alpha", static_cast<long double>(alpha));
    trace->AddParameter("beta", static_cast<long double>(beta));
    trace->AddParameter("N", static_cast<long long>(n));
    trace->AddParameter("p", p);
    trace->AddParameter("q", q);
    trace->AddParameter("r", r);
    trace->AddParameter("h", static_cast<long double>(h));
    trace->AddParameter("exact", parameters.exact);
    // Row i: x[i], w1 = y(x[i]) and w2 = y'(x[i]) of the combination
    // u + w z, the two initial-value solutions u and z, and the exact y
    // with the error y - w1 where the Comments give y.
    mesh = &trace->AddTable("mesh", {"i", "x", "w1", "w2", "u", "z", "exact", "error"});
    trace->AddCheck("w", static_cast<long double>(w));
  }
  if (steps) {
    report.WriteStep("u solves y'' = p y' + q y + r, u(a) = alpha, u'(a) = 0; z solves");
    report.WriteStep("z'' = p z' + q z, z(a) = 0, z'(a) = 1, both by Runge-Kutta of order 4,");
    report.WriteStep("h =" + FormatNumber(h) + ". y = u + w z meets y(b) = beta for");
    report.WriteStep("w = (beta - u(b)) / z(b) =" + FormatNumber(w) + ";");
    report.WriteStep("under each row u, z and the slope y' = u' + w z' there.");
    if (exact.given()) {
      report.WriteStep("The error is y(x) - w1 with the exact y(x) = " + exact.formula() + ".");
    } else {
      report.WriteStep("(\"exact: FORMULA\" in the Comments adds the error column.)");
    }
  }
  // The Steps line and the record of mesh point i.
  auto record = [&](int i, Real x, Real y, Real dy) {
    // Can be NaN where the formula has no value; the Steps line then says so instead of printing
    // an error.
    const long double exact_y = exact.At(x);
    if (mesh != nullptr) {
      mesh->AddRow({static_cast<long double>(i), x, y, dy, u1[i], z1[i], exact_y, exact_y - y});
    }
    if (steps) {
      std::string line =
          "u =" + FormatNumber(u1[i]) + " z =" + FormatNumber(z1[i]) + " y' =" + FormatNumber(dy);
      if (exact.given()) {
        line +=
            std::isnan(exact_y) ? "  y(x) has no value" : "  error =" + FormatExtended(exact_y - y);
      }
      report.WriteStep(line);
    }
  };
  // The row at a needs no arithmetic: z(a) = 0 leaves y = alpha, and u'(a) = 0 with z'(a) = 1
  // makes the slope w itself.
  WriteNumber(report, " ", a, "");
  WriteNumber(report, " ", alpha, "");
  WriteNumberLn(report, " ", w, "");
  if (mesh != nullptr || steps) record(0, a, alpha, w);
  for (int i = 1; i <= n; ++i) {
    const Real x = a + i * h;
    const Real y = u1[i] + w * z1[i];
    const Real dy = u2[i] + w * z2[i];
    WriteNumber(report, " ", x, "");
    WriteNumber(report, " ", y, "");
    WriteNumberLn(report, " ", dy, "");
    if (mesh != nullptr || steps) record(i, x, y, dy);
    // The last row is the result; its w1 should reproduce beta up to rounding, which makes it a
    // check on w.
    if (i == n && trace != nullptr) {
      trace->AddResult("x", static_cast<long double>(x));
      trace->AddResult("w1", static_cast<long double>(y));
      trace->AddResult("w2", static_cast<long double>(dy));
    }
  }
  WriteCompletion(report);
  return MethodEnding::kFinished;
}

}  // namespace

// Reads the items in their fixed order in the input. A bad endpoint or boundary value ends the
// run, while a bad subinterval count is replaced by the default.
std::optional<ShootingParameters> ReadShootingParameters(InputSource& in, expr::Session& session,
                                                         Report& report) {
  ShootingParameters p;
  if (!ReadRequiredRealLines(in, session, report,
                             {{p.a, "An error has occurred in EndPoint A value."},
                              {p.b, "An error has occurred in EndPoint B value."},
                              {p.alpha, "An error has occurred in Boundary A value."},
                              {p.beta, "An error has occurred in Boundary B value."}})) {
    return std::nullopt;
  }
  const std::optional<int> n = ReadIntegerLine(in);
  // The empty case is tested first, so *n is read only when present. Counts 1 and 100 are
  // accepted; 0 and 101 become 10, with a message.
  if (!n || *n < 1 || *n > kMaxSubintervals) {
    report.WriteLn("An error has occurred in SubIntervals value.");
    report.WriteLn("SubIntervals set to a default of " + std::to_string(kDefaultSubintervals));
    p.subintervals = kDefaultSubintervals;
  } else {
    p.subintervals = *n;
  }
  // The formulas are not tested here; one that cannot be evaluated stops Compute at its first use.
  p.p = ReadFormula(in);
  p.q = ReadFormula(in);
  p.r = ReadFormula(in);
  p.exact = ReadExactComment(in);
  return p;
}

// trace may be null: Compute tests it before each use.
MethodEnding LinearShooting(const std::string& input_name, Report& report, expr::Session& session,
                            Trace* trace) {
  return RunOnInputFile<ShootingParameters>(MethodId::kLinearShooting, input_name, report, session,
                                            trace, ReadShootingParameters, Compute);
}

}  // namespace sumvelta
