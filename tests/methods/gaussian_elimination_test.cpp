#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/methods/method_runner.h"

namespace sumvelta::testing {
namespace {

// A fixed pseudo-random sequence, so the systems are the same on every run.
class Sequence {
 public:
  explicit Sequence(std::uint32_t seed) : state_(seed) {}
  // A value in [-1, 1) with six decimals, as a user would type it.
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>(state_ >> 8) % 2000000 / 1e6 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// The solution printed under "  X", one value per line.
std::vector<double> ReportedSolution(const std::string& report) {
  std::vector<double> x;
  const auto start = report.find("\n  X\n");
  if (start == std::string::npos) return x;
  std::istringstream lines(report.substr(start + 5));
  std::string line;
  while (std::getline(lines, line) && !line.empty()) x.push_back(std::stod(line));
  return x;
}

// Systems of every size up to the limit, with zero leading entries that force
// row exchanges: the reported solution must satisfy the equations as typed.
TEST(GaussianElimination, SolutionSatisfiesTheSystem) {
  for (int n : {2, 3, 7, 20, 40}) {
    Sequence random(static_cast<std::uint32_t>(n));
    std::vector<std::vector<double>> a(n, std::vector<double>(n + 1));
    for (auto& row : a) {
      for (double& v : row) v = random.Next();
    }
    // Rows 1..n/2 start with a zero, so the first pivot sits further down,
    // and the second unknown is missing from the first rows too.
    for (int r = 0; r < n / 2; ++r) a[r][0] = 0;
    for (int r = 0; r < n / 3; ++r) a[r][1] = 0;

    std::string input = std::to_string(n) + "\n";
    for (const auto& row : a) {
      for (double v : row) {
        char number[32];
        std::snprintf(number, sizeof number, "%.6f ", v);
        input += number;
      }
      input += "\n";
    }
    const MethodRun run = RunMethodOnText("gauss", input);
    ASSERT_TRUE(run.outcome.completed) << run.report;
    const std::vector<double> x = ReportedSolution(run.report);
    ASSERT_EQ(x.size(), static_cast<std::size_t>(n)) << run.report;

    double worst = 0;
    for (const auto& row : a) {
      long double sum = 0;
      for (int j = 0; j < n; ++j) sum += static_cast<long double>(row[j]) * x[j];
      worst = std::fmax(worst, static_cast<double>(std::fabs(sum - row[n])));
    }
    // Ten printed decimals of each x[j] and the 40-bit reals of the
    // elimination bound the residual well below this.
    EXPECT_LT(worst, 1e-7) << "n = " << n << "\n" << run.report;
  }
}

}  // namespace
}  // namespace sumvelta::testing
