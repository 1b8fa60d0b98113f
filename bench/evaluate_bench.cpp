// The evaluation service on three formulas, beside a hand-written C++
// function of each formula and beside the literal route (the point printed
// and every statement parsed on every call).
//
// The hand-written functions do what the evaluator does, in the same 80-bit
// precision: the point rounded to 12 decimals exactly and written back, "^"
// through the logarithm and the exponential with the language's domain rules,
// and the language's range test after every operator, so that they return the
// evaluator's results bit for bit (checked before timing).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/decimal.h"
#include "expr/session.h"

namespace sumvelta {
namespace {

// --- hand-written formulas ---

// Rounds the point to 12 decimals and writes it back, as the service does.
long double RoundPoint(Real& point) {
  const long double v = RoundTo12Decimals(point.value());
  point = InRealRange(v) ? Real(v) : Real();
  return v;
}

bool Checked(long double v, bool& ok) {
  ok = ok && InRealRange(v);
  return ok;
}

// a ^ e for an integer exponent, as the language computes it, given the
// logarithm of |a| (a statement with several powers of one base takes it once).
long double Power(long double a, long double e, long double ln_abs_a, bool& ok) {
  if (a == 0) {
    ok = ok && e > 0;
    return 0;
  }
  const long double t = ln_abs_a * e;
  if (std::fabs(t) > 86) {
    ok = false;
    return 0;
  }
  long double r;
  if (a > 0) {
    r = std::exp(t);
  } else {
    r = std::fmod(e, 2.0L) == 0 ? std::exp(t) : -std::exp(t);
  }
  Checked(r, ok);
  return r;
}

long double LnAbs(long double a) {
  return a == 0 ? 0 : std::log(std::fabs(a));
}

Real Finish(long double v, bool& ok) {
  if (!Checked(v, ok)) return Real();
  return Real(v);
}

// x^3+4*x^2-10
Real Cubic(Real& point, bool& ok) {
  ok = true;
  const long double x = RoundPoint(point);
  const long double ln_x = LnAbs(x);
  const long double a = Power(x, 3, ln_x, ok);
  const long double b = Power(x, 2, ln_x, ok);
  const long double c = 4 * b;
  Checked(c, ok);
  const long double d = a + c;
  Checked(d, ok);
  return Finish(d - 10, ok);
}

// sin(x)*exp(-x)+sqrt(abs(x))
Real Damped(Real& point, bool& ok) {
  ok = true;
  const long double x = RoundPoint(point);
  if (!(x > -1E19L && x < 1E19L)) ok = false;
  const long double s = std::sin(x);
  const long double e = std::exp(-x);
  Checked(e, ok);
  const long double p = s * e;
  Checked(p, ok);
  Checked(x, ok);
  const long double r = std::sqrt(std::fabs(x));
  Checked(r, ok);
  return Finish(p + r, ok);
}

// (x^2+y^2)*cos(x*y)-1/(1+x)
Real Wave(Real& px, Real& py, bool& ok) {
  ok = true;
  const long double x = RoundPoint(px);
  const long double y = RoundPoint(py);
  const long double a = Power(x, 2, LnAbs(x), ok);
  const long double b = Power(y, 2, LnAbs(y), ok);
  const long double s = a + b;
  Checked(s, ok);
  const long double xy = x * y;
  Checked(xy, ok);
  if (!(xy > -1E19L && xy < 1E19L)) ok = false;
  const long double p = s * std::cos(xy);
  Checked(p, ok);
  const long double d = 1 + x;
  Checked(d, ok);
  if (d == 0) ok = false;
  const long double q = ok ? 1 / d : 0;
  Checked(q, ok);
  return Finish(p - q, ok);
}

// --- the three routes ---

constexpr std::string_view kCubic = "x^3+4*x^2-10";
constexpr std::string_view kDamped = "sin(x)*exp(-x)+sqrt(abs(x))";
constexpr std::string_view kWave = "(x^2+y^2)*cos(x*y)-1/(1+x)";

enum class Route { kHandWritten, kService, kLiteral };

// Points spread over the domains the methods use, 12-decimal rounding included.
struct Points {
  std::array<Real, 1024> x, y;
  Points() {
    for (std::size_t i = 0; i < x.size(); ++i) {
      x[i] = 0.0137L + static_cast<long double>(i) * 2.71828L / 1024;
      y[i] = -1.5L + static_cast<long double>(i * 7 % 1024) * 3.14159L / 1024;
    }
  }
};
const Points kPoints;

// The session the service routes evaluate in.
expr::Session session;

// The service's value and ok as the hand-written functions give them.
Real ValueOf(const expr::MaybeReal& value, bool& ok) {
  ok = value.has_value();
  return value.value_or(Real());
}

Real EvaluateX(Route route, std::string_view formula, Real& x, bool& ok) {
  switch (route) {
    case Route::kHandWritten:
      return formula == kCubic ? Cubic(x, ok) : Damped(x, ok);
    case Route::kService:
      return ValueOf(session.EvaluateAtX(x, formula), ok);
    case Route::kLiteral:
      return ValueOf(session.EvaluateAtXByText(x, formula), ok);
  }
  return Real();
}

Real EvaluateXY(Route route, Real& x, Real& y, bool& ok) {
  switch (route) {
    case Route::kHandWritten:
      return Wave(x, y, ok);
    case Route::kService:
      return ValueOf(session.EvaluateAtXY(x, y, kWave), ok);
    case Route::kLiteral:
      return ValueOf(session.EvaluateAtXYByText(x, y, kWave), ok);
  }
  return Real();
}

// False unless every route gives the same value, ok and written-back points.
bool RoutesAgree(std::string_view formula) {
  for (std::size_t i = 0; i < kPoints.x.size(); ++i) {
    Real results[3];
    double xs[3], ys[3];
    bool oks[3];
    for (int r = 0; r < 3; ++r) {
      Real x = kPoints.x[i], y = kPoints.y[i];
      results[r] = formula == kWave ? EvaluateXY(static_cast<Route>(r), x, y, oks[r])
                                    : EvaluateX(static_cast<Route>(r), formula, x, oks[r]);
      xs[r] = x.value();
      ys[r] = y.value();
    }
    for (int r = 1; r < 3; ++r) {
      if (results[r].value() != results[0].value() || oks[r] != oks[0] || xs[r] != xs[0] ||
          (formula == kWave && ys[r] != ys[0])) {
        return false;
      }
    }
  }
  return true;
}

void RunX(benchmark::State& state, Route route, std::string_view formula) {
  if (!RoutesAgree(formula)) return state.SkipWithError("the routes disagree");
  std::size_t i = 0;
  bool ok;
  for (auto _ : state) {
    Real x = kPoints.x[i++ & 1023];
    benchmark::DoNotOptimize(EvaluateX(route, formula, x, ok));
    benchmark::DoNotOptimize(x);
  }
  state.SetItemsProcessed(state.iterations());
}

void RunXY(benchmark::State& state, Route route) {
  if (!RoutesAgree(kWave)) return state.SkipWithError("the routes disagree");
  std::size_t i = 0;
  bool ok;
  for (auto _ : state) {
    Real x = kPoints.x[i & 1023], y = kPoints.y[i & 1023];
    ++i;
    benchmark::DoNotOptimize(EvaluateXY(route, x, y, ok));
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(RunX, cubic_hand_written, Route::kHandWritten, kCubic);
BENCHMARK_CAPTURE(RunX, cubic_EvaluateAtX, Route::kService, kCubic);
BENCHMARK_CAPTURE(RunX, cubic_literal, Route::kLiteral, kCubic);
BENCHMARK_CAPTURE(RunX, damped_hand_written, Route::kHandWritten, kDamped);
BENCHMARK_CAPTURE(RunX, damped_EvaluateAtX, Route::kService, kDamped);
BENCHMARK_CAPTURE(RunX, damped_literal, Route::kLiteral, kDamped);
BENCHMARK_CAPTURE(RunXY, wave_hand_written, Route::kHandWritten);
BENCHMARK_CAPTURE(RunXY, wave_EvaluateAtXY, Route::kService);
BENCHMARK_CAPTURE(RunXY, wave_literal, Route::kLiteral);

// The hand-written function's time over the service's, measured in pairs:
// a block of calls of one, then of the other (in turns first), many times
// over, and the median of the pairs' ratios. A busy moment of a shared
// machine falls on both halves of a pair alike, which the separate timings
// of the benchmarks cannot promise.
double PairedRatio(std::string_view formula) {
  constexpr int kPairs = 41;
  constexpr std::size_t kCalls = 20000;
  auto time = [formula](Route route) {
    bool ok;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < kCalls; ++i) {
      Real x = kPoints.x[i & 1023], y = kPoints.y[i & 1023];
      benchmark::DoNotOptimize(formula == kWave ? EvaluateXY(route, x, y, ok)
                                                : EvaluateX(route, formula, x, ok));
      benchmark::DoNotOptimize(x);
      benchmark::DoNotOptimize(y);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::vector<double> ratios;
  for (int pair = 0; pair < kPairs; ++pair) {
    double hand, service;
    if (pair % 2 == 0) {
      hand = time(Route::kHandWritten);
      service = time(Route::kService);
    } else {
      service = time(Route::kService);
      hand = time(Route::kHandWritten);
    }
    ratios.push_back(hand / service);
  }
  std::nth_element(ratios.begin(), ratios.begin() + kPairs / 2, ratios.end());
  return ratios[kPairs / 2];
}

// Keeps the median time of every benchmark for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.aggregate_name == "median" || run.repetitions <= 1) {
        medians_[run.run_name.str()] = run.GetAdjustedRealTime();
      }
    }
  }

  // One line per formula: how fast the service is beside the hand-written
  // function (target at least 0.9), measured apart and in pairs, and beside
  // the literal route (at least 3).
  void PrintSummary() const {
    std::printf("\n%-30s %12s %12s %12s %10s %10s %10s\n", "formula (ns per call)", "hand-written",
                "service", "literal", "vs hand", "paired", "vs literal");
    const struct {
      std::string_view formula;
      const char* prefix;
      const char* service;
    } rows[] = {{kCubic, "RunX/cubic", "EvaluateAtX"},
                {kDamped, "RunX/damped", "EvaluateAtX"},
                {kWave, "RunXY/wave", "EvaluateAtXY"}};
    for (const auto& row : rows) {
      const std::string p = row.prefix;
      const auto hand = medians_.find(p + "_hand_written");
      const auto service = medians_.find(p + "_" + row.service);
      const auto literal = medians_.find(p + "_literal");
      if (hand == medians_.end() || service == medians_.end() || literal == medians_.end())
        continue;
      std::printf("%-30s %12.1f %12.1f %12.1f %9.2fx %9.2fx %9.2fx\n",
                  std::string(row.formula).c_str(), hand->second, service->second, literal->second,
                  hand->second / service->second, PairedRatio(row.formula),
                  literal->second / service->second);
    }
  }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace
}  // namespace sumvelta

// Unless told otherwise, every benchmark runs five times, interleaved in a
// random order so that a busy moment of the machine does not fall on one of
// them alone, and the summary compares the medians.
int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  bool repetitions_given = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]).starts_with("--benchmark_repetitions")) repetitions_given = true;
  }
  std::string repetitions = "--benchmark_repetitions=5";
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  if (!repetitions_given) {
    args.push_back(repetitions.data());
    args.push_back(interleave.data());
    args.push_back(aggregates.data());
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  sumvelta::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
