// Composite Simpson's rule: the integral of f over [a, b] on n equal
// subintervals.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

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

// The weight of point i of n in the composite rule: 1 at the ends, 4 at odd
// and 2 at even inner points.
int Weight(int i, int n) {
  if (i == 0 || i == n) return 1;
  return i % 2 == 1 ? 4 : 2;
}

// The terms (point, f there, weight), the rule's value with n/2
// subintervals from every second point when n/2 is even, and Richardson's
// estimate of the error of S(n) from the two: (S(n) - S(n/2)) / 15.
void RecordTerms(Report& report, Trace* trace, const SimpsonParameters& parameters, Real h,
                 const std::vector<long double>& xs, const std::vector<long double>& fs,
                 Real result) {
  const int n = parameters.subintervals;
  std::optional<long double> half;
  if (n % 4 == 0) {
    long double sum = 0;
    for (int i = 0; i <= n; i += 2) sum += Weight(i / 2, n / 2) * fs[static_cast<std::size_t>(i)];
    half = 2 * h * sum / 3;
  }
  if (trace != nullptr) {
    trace->AddParameter("a", static_cast<long double>(parameters.a));
    trace->AddParameter("b", static_cast<long double>(parameters.b));
    trace->AddParameter("n", static_cast<long long>(n));
    trace->AddParameter("f", parameters.function);
    trace->AddParameter("h", static_cast<long double>(h));
    TraceTable& terms = trace->AddTable("terms", {"i", "x", "f(x)", "weight", "weight*f(x)"});
    for (int i = 0; i <= n; ++i) {
      const long double fx = fs[static_cast<std::size_t>(i)];
      terms.AddRow({static_cast<long double>(i), xs[static_cast<std::size_t>(i)], fx,
                    static_cast<long double>(Weight(i, n)), Weight(i, n) * fx});
    }
    trace->AddResult("integral", static_cast<long double>(result));
    if (half) {
      trace->AddCheck("integral with n/2", *half);
      trace->AddCheck("error estimate", (result - *half) / 15);
      trace->AddCheck("Richardson", result + (result - *half) / 15);
    }
  }
  if (!report.steps()) return;
  report.WriteStep("S(n) = h/3 * (f(x0) + 4 f(x1) + 2 f(x2) + ... + 4 f(x[n-1]) + f(xn)),");
  report.WriteStep("h = (b - a)/n =" + FormatNumber(h));
  report.WriteStep("    i         x             f(x)       weight");
  for (int i = 0; i <= n; ++i) {
    char index[16];
    std::snprintf(index, sizeof index, "%5d", i);
    report.WriteStep(std::string(index) + FormatExtended(xs[static_cast<std::size_t>(i)]) + " " +
                     FormatExtended(fs[static_cast<std::size_t>(i)]) + "       " +
                     std::to_string(Weight(i, n)));
  }
  report.WriteStep("S(n)   =" + FormatNumber(result));
  if (!half) {
    report.WriteStep("n/2 = " + std::to_string(n / 2) +
                     " is odd: no Simpson's rule with n/2 to compare with.");
    return;
  }
  report.WriteStep("S(n/2) =" + FormatExtended(*half) + " (every second point)");
  report.WriteStep("Error estimate (S(n) - S(n/2))/15 =" + FormatExtended((result - *half) / 15));
  report.WriteStep("Richardson's S(n) + (S(n) - S(n/2))/15 =" +
                   FormatExtended(result + (result - *half) / 15));
}

MethodEnding Compute(const SimpsonParameters& parameters, Report& report, expr::Session& session,
                     Trace* trace) {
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
  // The points and f there, for the record and the Steps: a, the inner
  // points, b.
  const bool keep = trace != nullptr || report.steps();
  std::vector<long double> xs, fs;
  if (keep) {
    xs.reserve(static_cast<std::size_t>(n) + 1);
    fs.reserve(static_cast<std::size_t>(n) + 1);
    xs.push_back(a);
    fs.push_back(*fa);
  }
  for (int i = 1; i <= n - 1; ++i) {
    Real x = a + static_cast<long double>(i) * h;
    const expr::MaybeReal at_x = session.EvaluateAtX(x, f);
    if (!at_x) return WriteEvaluationError(report, session, f);
    const Real fx = *at_x;
    if (keep) {
      xs.push_back(x);
      fs.push_back(fx);
    }
    // Stored as a real after every addition, as the sums are defined.
    if (i % 2 == 0) {
      xi2 = xi2 + fx;
    } else {
      xi1 = xi1 + fx;
    }
  }
  const Real xi = h * (xi0 + 2 * xi2 + 4 * xi1) / 3;
  if (keep) {
    xs.push_back(b);
    fs.push_back(*fb);
    RecordTerms(report, trace, parameters, h, xs, fs, xi);
  }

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
  if (!ReadRequiredRealLines(in, session, report,
                             {{p.a, "An Error Has Occurred in EndPoint A value."},
                              {p.b, "An Error Has Occurred in EndPoint B value."}})) {
    return std::nullopt;
  }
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

MethodEnding CompositeSimpson(const std::string& input_name, Report& report, expr::Session& session,
                              Trace* trace) {
  return RunOnInputFile<SimpsonParameters>(MethodId::kSimpson, input_name, report, session, trace,
                                           ReadSimpsonParameters, Compute);
}

}  // namespace sumvelta
