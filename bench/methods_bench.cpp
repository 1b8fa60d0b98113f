// Whole method runs through the batch route (RunMethod on an input file):
// Poisson on the largest mesh for 1000 sweeps, least squares with 100 points
// and degree 20, Newton with 9 equations.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/method_run.h"
#include "methods/methods.h"

namespace sumvelta {
namespace {

namespace fs = std::filesystem;

// Runs the method on input in a scratch folder, once per iteration; the
// report must hold `ending` (either trailer when it is empty), or the
// benchmark fails.
void RunOnInput(benchmark::State& state, std::string_view method_name, const std::string& input,
                const std::string& ending) {
  const MethodInfo* method = FindMethod(method_name);
  if (method == nullptr || method->procedure == nullptr) {
    return state.SkipWithError("the method is not built yet");
  }
  const fs::path dir = fs::temp_directory_path() / ("sumvelta-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string input_path = (dir / "bench.in").string();
  const std::string report_path = (dir / "default.out").string();
  std::ofstream(input_path, std::ios::binary) << input;
  for (auto _ : state) {
    Report report(report_path);
    RunMethod(method->procedure, input_path, report);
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

// m = n = 40: 39 x 39 interior points, f = x*y, four boundary functions of x
// and y; a tolerance no sweep reaches, so exactly 1000 sweeps run.
void Poisson1000Sweeps(benchmark::State& state) {
  const std::string input =
      "0\n1\n0\n1\n40\n40\n1E-30\n1000\nx*y\nx*x+y*y\nexp(-x)*y\nsin(x)+y\nx^2-y\n";
  RunOnInput(state, "poisson", input, " The maximum number of iterations has been exceeded.");
}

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
BENCHMARK(LeastSquares100PointsDegree20)->Unit(benchmark::kMillisecond);
BENCHMARK(Newton9Equations)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sumvelta

BENCHMARK_MAIN();
