// Euler's method: y' = f(x, y), y(a) = alpha on [a, b] in N equal steps, the
// approximation printed at every mesh point after the first.

#include <cmath>
#include <string>

#include "expr/session.h"
#include "methodio/readers.h"
#include "methodio/writers.h"
#include "methods/exact_solution.h"
#include "methods/parameters.h"
#include "methods/run_on_input.h"

namespace sumvelta {

namespace {
// The message in ReadEulerParameters spells out 100 as text, so a change here needs the same
// change there.
constexpr int kDefaultApproximations = 100;

// Writes the echo of the parameters, then one row for each step, each computed from the row
// before. The trace and the step lines are optional extras: neither feeds back into t or w, so the
// printed table is the same with or without them.
MethodEnding Compute(const EulerParameters& parameters, Report& report, expr::Session& session,
                     Trace* trace) {
  const Real a = parameters.a;
  const Real b = parameters.b;
  const int steps = parameters.steps;
  const std::string& f = parameters.function;
  const Real alpha = parameters.alpha;

  WriteNumberLn(report, "Endpoint A is:                   ", a, "");
  WriteNumberLn(report, "Endpoint B is:                   ", b, "");
  report.WriteLn("The Number of Approximations is: " + std::to_string(steps));
  report.WriteLn("The Function is:                 " + f);
  WriteNumberLn(report, "The Initial Condition f(a) is:   ", alpha, "");
  report.WriteLn();
  report.WriteLn("             x             y");
  report.WriteLn();

  // Each mesh point is a + i*h from the a as read, so the rounding of t by
  // the evaluation does not accumulate.
  const Real h = (b - a) / steps;
  // t and w hold the latest mesh point and its approximation. h keeps its sign, so with b < a the
  // mesh runs downward from a.
  Real t = a;
  Real w = alpha;
  const bool steps_on = report.steps();
  // With neither a trace nor step lines wanted, the formula is passed as empty, so given() is
  // false and no second session is built.
  ExactSolution exact(trace != nullptr || steps_on ? parameters.exact : std::string(), session);
  TraceTable* table = nullptr;
  if (trace != nullptr) {
    trace->AddParameter("a", static_cast<long double>(a));
    trace->AddParameter("b", static_cast<long double>(b));
    trace->AddParameter("N", static_cast<long long>(steps));
    trace->AddParameter("f", f);
    trace->AddParameter("alpha", static_cast<long double>(alpha));
    trace->AddParameter("h", static_cast<long double>(h));
    trace->AddParameter("exact", parameters.exact);
    // Row i: the mesh point t[i], w[i], the slope f(t[i-1], w[i-1]) that
    // led there (none at a), and the exact y(t[i]) with the error
    // y - w where the Comments give y.
    table = &trace->AddTable("steps", {"i", "t", "w", "slope", "exact", "error"});
    // Without a usable exact value y0 is NaN, and the subtraction carries that into the error
    // column too.
    const long double y0 = exact.At(a);
    table->AddRow({0, a, alpha, kNoValue, y0, y0 - alpha});
  }
  if (steps_on) {
    report.WriteStep("w[i] = w[i-1] + h*f(t[i-1], w[i-1]), h =" + FormatNumber(h) + ";");
    report.WriteStep("under each row the slope f(t[i-1], w[i-1]) that led to it");
    if (exact.given()) {
      report.WriteStep("and the error y(t[i]) - w[i], y(x) = " + exact.formula() + ".");
    } else {
      report.WriteStep("(\"exact: FORMULA\" in the Comments adds the error column).");
    }
  }
  for (int i = 1; i <= steps; ++i) {
    // The slope must be taken before w and t change, since it belongs to the left end of the step.
    // A failure ends the run here: rows already written stay, but the trace gets no results and no
    // completion line is written.
    const expr::MaybeReal k = session.EvaluateAtXY(t, w, f);
    if (!k) {
      report.WriteLn("An error has occurred while evaluating the function: " + f);
      WriteFormulaErrorLine(report, session, f);
      return MethodEnding::kStopped;
    }
    // For f = y, a = 0, b = 1, N = 2 and alpha = 1, h is 0.5: the first slope is 1, giving w =
    // 1.5, and the second is 1.5, giving w = 2.25 at t = 1.
    w = w + h * *k;
    t = a + static_cast<long double>(i) * h;
    WriteNumber(report, "     ", t, "");
    WriteNumberLn(report, " ", w, "");
    if (table != nullptr || steps_on) {
      const long double y = exact.At(t);
      if (table != nullptr) table->AddRow({static_cast<long double>(i), t, w, *k, y, y - w});
      if (steps_on) {
        std::string line = "slope =" + FormatNumber(*k);
        if (exact.given()) {
          // A formula that is given can still have no value at this t, so that case gets words in
          // place of numbers.
          line += std::isnan(y)
                      ? "  y(t) has no value"
                      : "  y(t) =" + FormatExtended(y) + "  error =" + FormatExtended(y - w);
        }
        report.WriteStep(line);
      }
    }
  }
  if (trace != nullptr) {
    trace->AddResult("t", static_cast<long double>(t));
    trace->AddResult("w", static_cast<long double>(w));
  }
  WriteCompletion(report);
  return MethodEnding::kFinished;
}

}  // namespace

std::optional<EulerParameters> ReadEulerParameters(InputSource& in, expr::Session& session,
                                                   Report& report) {
  EulerParameters p;
  if (!ReadRequiredRealLines(in, session, report,
                             {{p.a, "An Error Has Occurred in EndPoint A value."},
                              {p.b, "An Error Has Occurred in EndPoint B value."}})) {
    return std::nullopt;
  }
  const std::optional<int> steps = ReadIntegerLine(in);
  // A missing, zero or negative count is replaced rather than refused, which also keeps the
  // division by steps in Compute away from zero. Bad endpoints or a bad initial condition end the
  // reading instead.
  if (!steps || *steps <= 0) {
    report.WriteLn("An Error Has Occurred in Number of Approximations.");
    report.WriteLn("Number of Aproximations set to default of 100");
    p.steps = kDefaultApproximations;
  } else {
    p.steps = *steps;
  }
  // The reads follow the order of the lines in the input, so they can't be rearranged. The formula
  // is stored without a check here; Compute reports a failure when it evaluates it.
  p.function = ReadFormula(in);
  const std::optional<Real> alpha =
      ReadRequiredRealLine(in, session, report, "An Error Has Occurred in Initial Condition.");
  if (!alpha) return std::nullopt;
  p.alpha = *alpha;
  p.exact = ReadExactComment(in);
  return p;
}

MethodEnding EulerMethod(const std::string& input_name, Report& report, expr::Session& session,
                         Trace* trace) {
  return RunOnInputFile<EulerParameters>(MethodId::kEuler, input_name, report, session, trace,
                                         ReadEulerParameters, Compute);
}

}  // namespace sumvelta
