// Whole method runs through the batch route (RunMethod on an input file):
// Poisson on the largest mesh for 1000 sweeps, least squares with 100 points
// and degree 20, Newton with 9 equations. Beside Poisson, its sweeps written
// out by hand, the yardstick of the method's own machinery.
//
// The input file and the report live in memory (a folder in /dev/shm where
// there is one), so that the figures are the method's work and not the file
// system's; the CPU column is the one to quote.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/real.h"
#include "expr/evaluation_service.h"
#include "methodio/method_run.h"
#include "methodio/writers.h"
#include "methods/catalogue.h"

namespace sumvelta {
namespace {

namespace fs = std::filesystem;

// A scratch folder in memory when the machine has one.
fs::path ScratchFolder() {
  std::error_code error;
  const fs::path base =
      fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
  const fs::path dir = base / ("sumvelta-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

// The report of one run of the method on input.
std::string RunToText(const MethodInfo& method, const std::string& input) {
  const fs::path dir = ScratchFolder();
  const std::string input_path = (dir / "check.in").string();
  const std::string report_path = (dir / "check.out").string();
  std::ofstream(input_path, std::ios::binary) << input;
  {
    Report report(report_path);
    expr::Session session;
    RunMethod(method.procedure, input_path, report, session);
  }
  std::ifstream in(report_path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  fs::remove_all(dir);
  return text.str();
}

// Runs the method on input once per iteration; the report must hold
// `ending` (either trailer when it is empty), or the benchmark fails.
void RunOnInput(benchmark::State& state, std::string_view method_name, const std::string& input,
                const std::string& ending) {
  const MethodInfo* method = FindMethod(method_name);
  if (method == nullptr || method->procedure == nullptr) {
    return state.SkipWithError("the method is not built yet");
  }
  const fs::path dir = ScratchFolder();
  const std::string input_path = (dir / "bench.in").string();
  const std::string report_path = (dir / "default.out").string();
  std::ofstream(input_path, std::ios::binary) << input;
  // One session for every run, as the desktop keeps one.
  expr::Session session;
  for (auto _ : state) {
    Report report(report_path);
    RunMethod(method->procedure, input_path, report, session);
  }
  std::ifstream in(report_path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  fs::remove_all(dir);
  const std::string report = text.str();
  const bool ended = ending.empty() ? report.ends_with("The method completed successfully.\n") ||
                                          report.ends_with("Procedure terminated.\n")
                                    : report.find(ending) != std::string::npos;
  if (!ended) {
    state.SkipWithError(("the report does not end as expected:\n" + report).c_str());
  }
}

// --- Poisson ---

constexpr std::string_view kPoissonFormulas[5] = {"x*y", "x*x+y*y", "exp(-x)*y", "sin(x)+y",
                                                  "x^2-y"};

std::string PoissonInput(int mesh, std::string_view tolerance, int iterations) {
  std::string input = "0\n1\n0\n1\n" + std::to_string(mesh) + "\n" + std::to_string(mesh) + "\n" +
                      std::string(tolerance) + "\n" + std::to_string(iterations) + "\n";
  for (std::string_view f : kPoissonFormulas) input += std::string(f) + "\n";
  return input;
}

// The method's Gauss-Seidel sweeps written out directly: the same mesh, the
// same updates with their terms in the same order and the same rounding to
// real at every store. f and the sides are evaluated once, beforehand,
// through EvaluateAtXY at the points and in the order of the method's first
// sweep, which rounds the coordinates as the method's evaluations do.
class PoissonByHand {
 public:
  PoissonByHand(int mesh, Real tol, int max_iterations)
      : m_(mesh), n_(mesh), tol_(tol), max_iterations_(max_iterations) {
    a_ = 0;
    b_ = 1;
    c_ = 0;
    d_ = 1;
    h_ = (b_ - a_) / n_;
    k_ = (d_ - c_) / m_;
    for (int i = 1; i <= n_ - 1; ++i) x_[i] = a_ + i * h_;
    for (int j = 1; j <= m_ - 1; ++j) y_[j] = c_ + j * k_;
    lambda_ = h_ * h_ / (k_ * k_);
    mu_ = (lambda_ + 1) * 2;
    h2_ = h_ * h_;
    ok_ = Precompute();
  }

  bool ok() const { return ok_; }

  // The sweeps from w = 0; the iterations they took, or 0 when the limit
  // was reached first.
  int Solve() {
    for (auto& row : w_) {
      for (Real& v : row) v = 0;
    }
    const int top = m_ - 1;
    const int last = n_ - 1;
    const long double h2 = h2_;
    const Real lambda = lambda_, mu = mu_;
    for (int l = 1; l <= max_iterations_; ++l) {
      first_update_ = true;
      Update(
          1, top,
          (-h2 * f_[1][top] + u1_[top] + lambda * u4_[1] + lambda * w_[1][top - 1] + w_[2][top]) /
              mu);
      for (int i = 2; i <= last - 1; ++i) {
        Update(i, top,
               (-h2 * f_[i][top] + lambda * u4_[i] + w_[i - 1][top] + w_[i + 1][top] +
                lambda * w_[i][top - 1]) /
                   mu);
      }
      Update(last, top,
             (-h2 * f_[last][top] + u2_[top] + lambda * u4_[last] + w_[last - 1][top] +
              lambda * w_[last][top - 1]) /
                 mu);
      for (int j = top - 1; j >= 2; --j) {
        Update(
            1, j,
            (-h2 * f_[1][j] + u1_[j] + lambda * w_[1][j + 1] + lambda * w_[1][j - 1] + w_[2][j]) /
                mu);
        for (int i = 2; i <= last - 1; ++i) {
          Update(i, j,
                 (-h2 * f_[i][j] + w_[i - 1][j] + lambda * w_[i][j + 1] + w_[i + 1][j] +
                  lambda * w_[i][j - 1]) /
                     mu);
        }
        Update(last, j,
               (-h2 * f_[last][j] + u2_[j] + w_[last - 1][j] + lambda * w_[last][j + 1] +
                lambda * w_[last][j - 1]) /
                   mu);
      }
      Update(1, 1, (-h2 * f_[1][1] + u1_[1] + lambda * u3_[1] + lambda * w_[1][2] + w_[2][1]) / mu);
      for (int i = 2; i <= last - 1; ++i) {
        Update(
            i, 1,
            (-h2 * f_[i][1] + lambda * u3_[i] + w_[i - 1][1] + lambda * w_[i][2] + w_[i + 1][1]) /
                mu);
      }
      Update(last, 1,
             (-h2 * f_[last][1] + u2_[1] + lambda * u3_[last] + w_[last - 1][1] +
              lambda * w_[last][2]) /
                 mu);
      if (norm_ <= tol_) return l;
    }
    return 0;
  }

  // The table of the report after a converged Solve.
  std::string Table() const {
    std::string table;
    for (int i = 1; i <= n_ - 1; ++i) {
      for (int j = 1; j <= m_ - 1; ++j) {
        table += " " + FormatNumber(x_[i]) + " " + FormatNumber(y_[j]) + " " +
                 FormatNumber(w_[i][j]) + "\n";
      }
    }
    return table;
  }

 private:
  enum { kF, kU1, kU2, kU3, kU4 };

  void Update(int i, int j, const Real& z) {
    const Real change = std::fabs(z - w_[i][j]);
    if (first_update_ || change > norm_) norm_ = change;
    first_update_ = false;
    w_[i][j] = z;
  }

  bool At(int which, Real& x, Real& y, Real& value) {
    const expr::MaybeReal at = session_.EvaluateAtXY(x, y, kPoissonFormulas[which]);
    value = at.value_or(Real());
    return at.has_value();
  }

  bool Precompute() {
    const int top = m_ - 1;
    const int last = n_ - 1;
    bool ok = At(kF, x_[1], y_[top], f_[1][top]) && At(kU1, a_, y_[top], u1_[top]) &&
              At(kU4, x_[1], d_, u4_[1]);
    for (int i = 2; i <= last - 1; ++i) {
      ok = ok && At(kF, x_[i], y_[top], f_[i][top]) && At(kU4, x_[i], d_, u4_[i]);
    }
    ok = ok && At(kF, x_[last], y_[top], f_[last][top]) && At(kU2, b_, y_[top], u2_[top]) &&
         At(kU4, x_[last], d_, u4_[last]);
    for (int j = top - 1; j >= 2; --j) {
      ok = ok && At(kF, x_[1], y_[j], f_[1][j]) && At(kU1, a_, y_[j], u1_[j]);
      for (int i = 2; i <= last - 1; ++i) ok = ok && At(kF, x_[i], y_[j], f_[i][j]);
      ok = ok && At(kF, x_[last], y_[j], f_[last][j]) && At(kU2, b_, y_[j], u2_[j]);
    }
    ok = ok && At(kF, x_[1], y_[1], f_[1][1]) && At(kU1, a_, y_[1], u1_[1]) &&
         At(kU3, x_[1], c_, u3_[1]);
    for (int i = 2; i <= last - 1; ++i) {
      ok = ok && At(kF, x_[i], y_[1], f_[i][1]) && At(kU3, x_[i], c_, u3_[i]);
    }
    return ok && At(kF, x_[last], y_[1], f_[last][1]) && At(kU2, b_, y_[1], u2_[1]) &&
           At(kU3, x_[last], c_, u3_[last]);
  }

  int m_, n_;
  Real tol_;
  int max_iterations_;
  Real a_, b_, c_, d_, h_, k_, lambda_, mu_;
  long double h2_;
  Real x_[41], y_[41];
  Real f_[41][41], w_[41][41];
  Real u1_[41], u2_[41], u3_[41], u4_[41];
  Real norm_;
  bool first_update_ = true;
  bool ok_ = false;
  expr::Session session_;
};

// m = n = 40: 39 x 39 interior points, f = x*y, four boundary functions of x
// and y; a tolerance no sweep reaches, so exactly 1000 sweeps run.
void Poisson1000Sweeps(benchmark::State& state) {
  RunOnInput(state, "poisson", PoissonInput(40, "1E-30", 1000),
             " The maximum number of iterations has been exceeded.");
}

// The same 1000 sweeps by hand, once it has shown on a mesh where the
// method converges that it computes the method's table to the last digit.
void Poisson1000SweepsByHand(benchmark::State& state) {
  const MethodInfo* method = FindMethod("poisson");
  if (method == nullptr || method->procedure == nullptr) {
    return state.SkipWithError("the method is not built yet");
  }
  const std::string report = RunToText(*method, PoissonInput(12, "1E-7", 1000));
  PoissonByHand check(12, 1E-7L, 1000);
  const int sweeps = check.ok() ? check.Solve() : 0;
  const std::string expected =
      check.Table() + "\nThis sequence converged in " + std::to_string(sweeps) + " iterations.\n";
  if (sweeps == 0 || report.find(expected) == std::string::npos) {
    return state.SkipWithError("the sweeps by hand do not give the method's table");
  }
  PoissonByHand by_hand(40, 1E-30L, 1000);
  if (!by_hand.ok()) return state.SkipWithError("a formula failed");
  for (auto _ : state) benchmark::DoNotOptimize(by_hand.Solve());
}

// --- least squares, Newton ---

// 100 points of a smooth curve on [0.21, 1.2], a polynomial of degree 20
// (whether its normal equations come out solvable in reals or not).
void LeastSquares100PointsDegree20(benchmark::State& state) {
  std::string input = "100\n";
  for (int i = 1; i <= 100; ++i) {
    char line[64];
    const double x = 0.2 + i * 0.01;
    std::snprintf(line, sizeof line, "%.2f %.10f\n", x, std::sin(3 * x) + x * x);
    input += line;
  }
  input += "20\n";
  RunOnInput(state, "least-squares", input, "");
}

// q_i^3 + q_(i+1) - 2 = 0 for i = 1..9 (cyclic), started from 1.5: the root
// is all ones.
void Newton9Equations(benchmark::State& state) {
  std::string functions, derivatives, start;
  for (int i = 1; i <= 9; ++i) {
    const int next = i % 9 + 1;
    functions += "q" + std::to_string(i) + "^3+q" + std::to_string(next) + "-2\n";
    for (int j = 1; j <= 9; ++j) {
      if (j > 1) derivatives += ";";
      derivatives += j == i ? "3*q" + std::to_string(i) + "^2" : j == next ? "1" : "0";
    }
    derivatives += "\n";
    start += "1.5 ";
  }
  const std::string input = "9\n" + functions + derivatives + start + "\n0.00001\n100\n";
  RunOnInput(state, "newton", input, "This solution converged in ");
}

BENCHMARK(Poisson1000Sweeps)->Unit(benchmark::kMillisecond);
BENCHMARK(Poisson1000SweepsByHand)->Unit(benchmark::kMillisecond);
BENCHMARK(LeastSquares100PointsDegree20)->Unit(benchmark::kMillisecond);
BENCHMARK(Newton9Equations)->Unit(benchmark::kMillisecond);

// Keeps the median CPU time of every benchmark (the one time of a single
// run) for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.aggregate_name == "median" || run.repetitions <= 1) {
        medians_[run.run_name.str()] = run.GetAdjustedCPUTime();
      }
    }
  }

  // How far the method's sweeps are from the sweeps by hand (target: within
  // 1.5 times their time).
  void PrintSummary() const {
    const auto method = medians_.find("Poisson1000Sweeps");
    const auto by_hand = medians_.find("Poisson1000SweepsByHand");
    if (method == medians_.end() || by_hand == medians_.end()) return;
    std::printf(
        "\nPoisson, 1000 sweeps of 39 x 39 points (ms CPU): method %.2f, by hand %.2f, "
        "method / by hand %.2fx\n",
        method->second, by_hand->second, method->second / by_hand->second);
  }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace
}  // namespace sumvelta

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  sumvelta::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
