// Bisection: halves [a, b] around a sign change of f and writes every step
// with the observed convergence factor Lambda = |P3 - P2| / |P2 - P1|.

#include <cmath>
#include <string>
#include <string_view>

#include "expr/session.h"
#include "methodio/readers.h"
#include "methodio/writers.h"
#include "methods/parameters.h"
#include "methods/run_on_input.h"

namespace sumvelta {

namespace {

// Call this directly after the failed evaluation: the second line comes from evaluating f again at
// the point the session still holds. The report is left open for the caller.
MethodEnding WriteEvaluationError(Report& report, expr::Session& session, const std::string& f) {
  report.WriteLn("An error has occurred while evaluating the function: " + f);
  WriteFormulaErrorLine(report, session, f);
  return MethodEnding::kStopped;
}

// The Steps line of one iteration: the values of f at the bracket's ends
// and at its midpoint, the half-width and what follows.
void WriteIterationStep(Report& report, Real fa, Real fb, Real fp, long double half,
                        std::string_view next) {
  report.WriteStep("f(a) =" + FormatNumber(fa) + " f(b) =" + FormatNumber(fb) +
                   " f(p) =" + FormatNumber(fp) + " (b-a)/2 =" + FormatExtended(half) + "  " +
                   std::string(next));
}

// Evaluates f at both ends, refuses a bracket without a sign change, then halves it until f(p) is
// zero, the half-width falls below the tolerance or n iterations are used up. Running out of
// iterations still returns kFinished; kStopped is for evaluation errors, equal signs and a zero
// divisor in Lambda, and those paths leave the report open.
MethodEnding Compute(const BisectionParameters& parameters, Report& report, expr::Session& session,
                     Trace* trace) {
  Real a = parameters.a;
  Real b = parameters.b;
  const Real tol = parameters.tolerance;
  const int n = parameters.max_iterations;
  const std::string& f = parameters.function;
  const bool steps = report.steps();

  WriteNumberLn(report, "Endpoint A is:               ", a, "");
  WriteNumberLn(report, "Endpoint B is:               ", b, "");
  WriteNumberLn(report, "The Tolerance is:            ", tol, "");
  report.WriteLn("The Number of Iterations is: " + std::to_string(n));
  report.WriteLn("The Function is:             " + f);
  report.WriteLn();

  // a, b and later p are rounded to 12 decimals by each evaluation and keep
  // that rounding.
  const expr::MaybeReal at_b = session.EvaluateAtX(b, f);
  if (!at_b) return WriteEvaluationError(report, session, f);
  // Until the loop starts, fp holds f(b); the sign test below relies on that.
  Real fp = *at_b;
  const expr::MaybeReal at_a = session.EvaluateAtX(a, f);
  if (!at_a) return WriteEvaluationError(report, session, f);
  Real fa = *at_a;

  TraceTable* iterations = nullptr;
  // Recorded only after both evaluations, so the trace gets a and b as rounded, and an evaluation
  // error at an endpoint leaves it without parameters.
  if (trace != nullptr) {
    trace->AddParameter("a", static_cast<long double>(a));
    trace->AddParameter("b", static_cast<long double>(b));
    trace->AddParameter("tolerance", static_cast<long double>(tol));
    trace->AddParameter("max_iterations", static_cast<long long>(n));
    trace->AddParameter("f", f);
    // Each row: the bracket [a, b] before it is halved, its midpoint p, f at
    // all three, the half-width the stopping test compares with the
    // tolerance, and the row's Lambda as the report shows it.
    iterations = &trace->AddTable(
        "iterations", {"n", "a", "b", "p", "f(a)", "f(b)", "f(p)", "half-width", "lambda"});
  }
  // f at the ends of the current bracket, for the record and the Steps.
  Real f_left = fa;
  Real f_right = fp;

  // A zero at an endpoint passes this test. If f(a) = 0, the product f(a)*f(p) is never positive,
  // so b keeps moving towards a.
  if ((fa > 0 && fp > 0) || (fa < 0 && fp < 0)) {
    report.WriteLn(fa > 0 ? "Both f(a) and f(b) are positive. The function must"
                          : "Both f(a) and f(b) are negative. The function must");
    report.WriteLn("evaluate to opposite signs at the endpoints for");
    report.WriteLn("this method to be valid.");
    return MethodEnding::kStopped;
  }

  report.WriteLn("Iteration no.     Endpoint A     Endpoint B         X            Lambda");
  report.WriteLn();
  if (steps) {
    report.WriteStep("Under each row: f at a, b and the midpoint p, and the half-width (b-a)/2.");
    report.WriteStep("f(a)*f(p) > 0 keeps [p, b] (a := p), otherwise [a, p] (b := p); the");
    report.WriteStep("method stops when f(p) = 0 or (b-a)/2 < TOL.");
  }
  int i = 1;
  bool converged = false;
  // None of these has a value yet: p is set at the top of each pass, p1 to p3 are filled by passes
  // 1 to 3, and lambda is first computed and read in pass 3.
  Real p, p1, p2, p3, lambda;
  while (i <= n && !converged) {
    p = a + (b - a) / 2;
    if (i == 1) {
      p1 = p;
    } else if (i == 2) {
      p2 = p;
    } else if (i == 3) {
      p3 = p;
    } else {
      // From pass 4 on the three midpoints slide along: in pass 4 they become those of iterations
      // 2, 3 and 4.
      p1 = p2;
      p2 = p3;
      p3 = p;
    }
    if (i >= 3) {
      if (std::fabs(p2 - p1) == 0) {
        report.WriteLn();
        report.WriteLn();
        report.WriteLn(
            "A divide by zero occurred while calculating the convergence factor (Lambda)");
        return MethodEnding::kStopped;
      }
      // For x^3+4x^2-10 on [1, 2] the first midpoints are 1.5, 1.25 and 1.375, so Lambda is 0.125
      // / 0.25 = 0.5.
      lambda = std::fabs(p3 - p2) / std::fabs(p2 - p1);
    }
    const expr::MaybeReal at_p = session.EvaluateAtX(p, f);
    if (!at_p) {
      report.WriteLn();
      report.WriteLn();
      return WriteEvaluationError(report, session, f);
    }
    fp = *at_p;
    // Lambda ends the previous row: row k shows the factor of the midpoints
    // of iterations k-1, k and k+1.
    if (i >= 3) {
      WriteNumberLn(report, " ", lambda, "");
      // The last row is still that of the previous iteration, so this has to happen before AddRow
      // below.
      if (iterations != nullptr) iterations->rows.back().back() = lambda;
    }

    char index[16];
    std::snprintf(index, sizeof index, "%5d", i);
    report.Write(index);
    WriteNumber(report, "          ", a, "");
    WriteNumber(report, " ", b, "");
    // Row 1 ends here because no Lambda belongs to it. Later rows stay open until the next pass
    // adds theirs, or until one of the exits ends the line.
    if (i == 1) {
      WriteNumberLn(report, " ", p, "");
    } else {
      WriteNumber(report, " ", p, "");
    }
    // Taken before the bracket moves; fabs allows an a greater than b.
    const long double half = std::fabs((b - a) / 2);
    if (iterations != nullptr) {
      iterations->AddRow(
          {static_cast<long double>(i), a, b, p, f_left, f_right, fp, half, kNoValue});
    }

    // The comparison is strict. From [1, 2] with tolerance 0.001 the half-width is 1/512 in
    // iteration 9 and 1/1024 in iteration 10, which stops the loop unless f(p) = 0 came earlier.
    if (fp == 0 || half < tol) {
      if (steps) {
        WriteIterationStep(report, f_left, f_right, fp, half, fp == 0 ? "f(p) = 0" : "< TOL");
      }
      report.WriteLn();
      report.WriteLn();
      report.Write("Iteration No " + std::to_string(i));
      WriteNumberLn(report, " Converged to a root of: ", p, "");
      converged = true;
      if (trace != nullptr) {
        trace->AddResult("root", static_cast<long double>(p));
        trace->AddResult("iterations", static_cast<long long>(i));
      }
    } else {
      // Counted before the next pass, so after a run without convergence i is n + 1 and the
      // message below reports i - 1.
      ++i;
      const expr::MaybeReal at_new_a = session.EvaluateAtX(a, f);
      if (!at_new_a) {
        report.WriteLn();
        report.WriteLn();
        return WriteEvaluationError(report, session, f);
      }
      fa = *at_new_a;
      // In the example above f(1) = -5 and f(1.5) = 2.375 differ in sign, so b becomes 1.5; then
      // f(1.25) is about -1.8, with the sign of f(1), so a becomes 1.25.
      const bool right_half = fa * fp > 0;
      if (steps) {
        // Written before the move, so the line shows f at the ends of the bracket that was just
        // halved.
        WriteIterationStep(report, f_left, f_right, fp, half, right_half ? "a := p" : "b := p");
      }
      if (right_half) {
        a = p;
        f_left = fp;
      } else {
        b = p;
        f_right = fp;
      }
    }
  }

  if (converged) {
    WriteCompletion(report);
  } else {
    report.WriteLn();
    report.WriteLn();
    report.WriteLn("The Method failed to converge after " + std::to_string(i - 1) + " iterations.");
    report.WriteLn();
    report.WriteLn("Procedure terminated.");
    report.Close();
  }
  return MethodEnding::kFinished;
}

}  // namespace

// Reads in a fixed order: both endpoints, tolerance, iteration limit, formula. Only a failure in
// the endpoints gives no parameters; the later readers' results are stored as they come.
std::optional<BisectionParameters> ReadBisectionParameters(InputSource& in, expr::Session& session,
                                                           Report& report) {
  BisectionParameters p;
  if (!ReadRequiredRealLines(in, session, report,
                             {{p.a, "An error has occurred in EndPoint A value."},
                              {p.b, "An error has occurred in EndPoint B value."}})) {
    return std::nullopt;
  }
  p.tolerance = ReadTolerance(in, session, report);
  p.max_iterations = ReadMaxIterations(in, report);
  p.function = ReadFormula(in);
  return p;
}

MethodEnding Bisection(const std::string& input_name, Report& report, expr::Session& session,
                       Trace* trace) {
  return RunOnInputFile<BisectionParameters>(MethodId::kBisection, input_name, report, session,
                                             trace, ReadBisectionParameters, Compute);
}

}  // namespace sumvelta
