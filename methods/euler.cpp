// Euler's method: y' = f(x, y), y(a) = alpha on [a, b] in N equal steps, the
// approximation printed at every mesh point after the first.

#include <string>

#include "expr/session.h"
#include "methodio/readers.h"
#include "methodio/writers.h"
#include "methods/parameters.h"
#include "methods/run_on_input.h"

namespace sumvelta {

namespace {
constexpr int kDefaultApproximations = 100;

MethodEnding Compute(const EulerParameters& parameters, Report& report, expr::Session& session) {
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
  Real t = a;
  Real w = alpha;
  for (int i = 1; i <= steps; ++i) {
    const expr::MaybeReal k = session.EvaluateAtXY(t, w, f);
    if (!k) {
      report.WriteLn("An error has occurred while evaluating the function: " + f);
      WriteFormulaErrorLine(report, session, f);
      return MethodEnding::kStopped;
    }
    w = w + h * *k;
    t = a + static_cast<long double>(i) * h;
    WriteNumber(report, "     ", t, "");
    WriteNumberLn(report, " ", w, "");
  }
  WriteCompletion(report);
  return MethodEnding::kFinished;
}

}  // namespace

std::optional<EulerParameters> ReadEulerParameters(InputSource& in, expr::Session& session,
                                                   Report& report) {
  EulerParameters p;
  const std::optional<Real> a =
      ReadRequiredRealLine(in, session, report, "An Error Has Occurred in EndPoint A value.");
  if (!a) return std::nullopt;
  const std::optional<Real> b =
      ReadRequiredRealLine(in, session, report, "An Error Has Occurred in EndPoint B value.");
  if (!b) return std::nullopt;
  p.a = *a;
  p.b = *b;
  const std::optional<int> steps = ReadIntegerLine(in);
  if (!steps || *steps <= 0) {
    report.WriteLn("An Error Has Occurred in Number of Approximations.");
    report.WriteLn("Number of Aproximations set to default of 100");
    p.steps = kDefaultApproximations;
  } else {
    p.steps = *steps;
  }
  p.function = ReadFormula(in);
  const std::optional<Real> alpha =
      ReadRequiredRealLine(in, session, report, "An Error Has Occurred in Initial Condition.");
  if (!alpha) return std::nullopt;
  p.alpha = *alpha;
  return p;
}

MethodEnding EulerMethod(const std::string& input_name, Report& report, expr::Session& session) {
  return RunOnInputFile<EulerParameters>(MethodId::kEuler, input_name, report, session,
                                         ReadEulerParameters, Compute);
}

}  // namespace sumvelta
