// Euler's method: y' = f(x, y), y(a) = alpha on [a, b] in N equal steps, the
// approximation printed at every mesh point after the first.

#include <string>

#include "expr/session.h"
#include "methodio/readers.h"
#include "methodio/writers.h"
#include "methods/methods.h"

namespace sumvelta {

namespace {
constexpr int kDefaultApproximations = 100;
}  // namespace

void EulerMethod(const std::string& input_name, Report& report, expr::Session& session,
                 bool& done) {
  done = false;
  InputSource in;
  if (!OpenMethodFiles(input_name, in, report, "Euler's Method")) return;

  bool ok;
  Real a, b;
  if (!ReadRequiredRealLine(in, session, report, a, "An Error Has Occurred in EndPoint A value."))
    return;
  if (!ReadRequiredRealLine(in, session, report, b, "An Error Has Occurred in EndPoint B value."))
    return;
  int steps;
  ReadIntegerLine(in, steps, ok);
  if (!ok || steps <= 0) {
    report.WriteLn("An Error Has Occurred in Number of Approximations.");
    report.WriteLn("Number of Aproximations set to default of 100");
    steps = kDefaultApproximations;
  }
  std::string f;
  ReadFormula(in, f);
  Real alpha;
  if (!ReadRequiredRealLine(in, session, report, alpha,
                            "An Error Has Occurred in Initial Condition."))
    return;
  in.Close();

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
      return;
    }
    w = w + h * *k;
    t = a + static_cast<long double>(i) * h;
    WriteNumber(report, "     ", t, "");
    WriteNumberLn(report, " ", w, "");
  }
  WriteCompletion(report);
  done = true;
}

}  // namespace sumvelta
