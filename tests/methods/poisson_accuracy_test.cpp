#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "tests/methods/method_runner.h"

namespace sumvelta::testing {
namespace {

// The five-point scheme is exact for cubic polynomials, so on a mesh with
// h != k and a source that varies, converged values must match
// u = x^2*y + y^3 (u_xx + u_yy = 8y) at every mesh point: a swapped step,
// side or index shows at once.
TEST(PoissonAccuracy, ReproducesACubicOnARectangularMesh) {
  const std::string input =
      "0\n2\n1\n2\n"  // [0, 2] x [1, 2]
      "6\n9\n"        // m = 6 rows (k = 1/6), n = 9 columns (h = 2/9)
      "1E-9\n5000\n"
      "8*y\n"
      "x^2*y+y^3\nx^2*y+y^3\nx^2*y+y^3\nx^2*y+y^3\n";
  const MethodRun run = RunMethodOnText("poisson", input);
  ASSERT_TRUE(run.outcome.completed) << run.report;
  std::istringstream lines(run.report.substr(run.report.find("u(x,y)\n") + 7));
  int points = 0;
  double x, y, w;
  while (lines >> x >> y >> w) {
    EXPECT_NEAR(w, x * x * y + y * y * y, 1E-6) << "at (" << x << ", " << y << ")";
    ++points;
  }
  EXPECT_EQ(points, 8 * 5);
}

}  // namespace
}  // namespace sumvelta::testing
