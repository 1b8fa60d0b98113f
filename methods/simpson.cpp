// Composite Simpson's rule: the integral of f over [a, b] on n equal
// subintervals.

#include <string>

#include "expr/session.h"
#include "methodio/readers.h"
#include "methodio/writers.h"
#include "methods/parameters.h"
#include "methods/run_on_input.h"

namespace sumvelta {

namespace {
constexpr int kDefaultSubintervals = 10;

MethodEnding WriteEvaluationError(Report& report, expr::Session& session, const std::string& f) {
  report.WriteLn("An error has occurred while evaluating the function: " + f);
  WriteFormulaErrorLine(report, session, f);
  return MethodEnding::kStopped;
}

MethodEnding Compute(const SimpsonParameters& parameters, Report& report, expr::Session& session) {
  Real a = parameters.a;
  Real b = parameters.b;
  const int n = parameters.subintervals;
  const std::string& f = parameters.function;

  WriteNumberLn(report, "Endpoint A is:                 ", a, "");
  WriteNumberLn(report, "Endpoint B is:                 ", b, "");
  report.WriteLn("The Number of Subintervals is: " + std::to_string(n));
  report.WriteLn("The Function is:               " + f);
  report.WriteLn();

  // The step comes from the limits as read; the evaluations then round a and
  // b to 12 decimals, and the inner points start from that rounded a.
  const Real h = (b - a) / n;
  const expr::MaybeReal fa = session.EvaluateAtX(a, f);
  if (!fa) return WriteEvaluationError(report, session, f);
  const expr::MaybeReal fb = session.EvaluateAtX(b, f);
  if (!fb) return WriteEvaluationError(report, session, f);

  const Real xi0 = *fa + *fb;
  Real xi1 = 0;  // odd inner points
  Real xi2 = 0;  // even inner points
  for (int i = 1; i <= n - 1; ++i) {
    Real x = a + static_cast<long double>(i) * h;
    const expr::MaybeReal at_x = session.EvaluateAtX(x, f);
    if (!at_x) return WriteEvaluationError(report, session, f);
    const Real fx = *at_x;
    // Stored as a real after every addition, as the sums are defined.
    if (i % 2 == 0) {
      xi2 = xi2 + fx;
    } else {
      xi1 = xi1 + fx;
    }
  }
  const Real xi = h * (xi0 + 2 * xi2 + 4 * xi1) / 3;

  report.WriteLn();
  report.WriteLn("The approximation of integral:  " + f);
  report.WriteLn();
  WriteNumber(report, "evaluated from: ", a, "");
  WriteNumber(report, " to ", b, "");
  WriteNumberLn(report, " is = ", xi, "");
  WriteCompletion(report);
  return MethodEnding::kFinished;
}

}  // namespace

std::optional<SimpsonParameters> ReadSimpsonParameters(InputSource& in, expr::Session& session,
                                                       Report& report) {
  SimpsonParameters p;
  const std::optional<Real> a =
      ReadRequiredRealLine(in, session, report, "An Error Has Occurred in EndPoint A value.");
  if (!a) return std::nullopt;
  const std::optional<Real> b =
      ReadRequiredRealLine(in, session, report, "An Error Has Occurred in EndPoint B value.");
  if (!b) return std::nullopt;
  p.a = *a;
  p.b = *b;
  const std::optional<int> n = ReadIntegerLine(in);
  if (!n || *n <= 0) {
    report.WriteLn("An Error Has Occurred in Number of SubIntervals value.");
    report.WriteLn("Subintervals set to a default of 10,");
    p.subintervals = kDefaultSubintervals;
  } else if (*n % 2 != 0) {
    // The rule pairs the subintervals; an odd count would weight the last
    // one as if it had a partner and give a value that is no Simpson's rule.
    report.WriteLn("Simpson's rule needs an even Number of SubIntervals.");
    report.WriteLn("Subintervals set to " + std::to_string(*n + 1) + ", one more than the " +
                   std::to_string(*n) + " given.");
    p.subintervals = *n + 1;
  } else {
    p.subintervals = *n;
  }
  p.function = ReadFormula(in);
  return p;
}

MethodEnding CompositeSimpson(const std::string& input_name, Report& report,
                              expr::Session& session) {
  return RunOnInputFile<SimpsonParameters>(MethodId::kSimpson, input_name, report, session,
                                           ReadSimpsonParameters, Compute);
}

}  // namespace sumvelta
