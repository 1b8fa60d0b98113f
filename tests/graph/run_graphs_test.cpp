// The result graphs of real runs: each method with a picture run on one of
// its golden inputs with a trace, and every graph drawn from the trace
// compared exactly with its PNG and SVG under tests/golden/graphs. On a
// difference the actual files are written beside the golden ones as
// NAME.actual.png and NAME.actual.svg; SUMVELTA_UPDATE_GOLDEN=1 rewrites
// the golden files instead (look at each before committing it).

#include "graph/run_graphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "graph/plot.h"
#include "graph_test_support.h"
#include "methodio/method_run.h"
#include "methods/catalogue.h"
#include "platform/gfx/svg.h"
#include "tests/support/scratch_directory.h"

namespace sumvelta {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::SameImage;

fs::path GoldenPath(const std::string& name) {
  return fs::path(SUMVELTA_SOURCE_DIR) / "tests" / "golden" / "graphs" / name;
}

// A golden case of the method run in its folder, as the batch command runs
// it, into trace; session keeps what the run left in it.
void RunCase(MethodId id, const std::string& name, Trace& trace, expr::Session& session) {
  const fs::path previous = fs::current_path();
  fs::current_path(fs::path(SUMVELTA_SOURCE_DIR) / "tests" / "golden" / Method(id).batch_name);
  Report report;
  report.set_memory_only(true);
  (void)RunMethod(Method(id).procedure, name + ".in", report, session, &trace);
  fs::current_path(previous);
}

struct RunCaseInfo {
  MethodId method;
  const char* input;  // the golden case it runs on
  // The golden images' names begin with this and go on with the method and
  // the graph: "result_" where the hand-made input of the graph's own
  // golden is this very run's data.
  const char* golden = "run_";
};

class RunGraphGolden : public ::testing::TestWithParam<RunCaseInfo> {};

TEST_P(RunGraphGolden, EveryGraphMatchesItsPngAndSvg) {
  const RunCaseInfo& c = GetParam();
  Trace trace;
  expr::Session session;
  RunCase(c.method, c.input, trace, session);
  const std::vector<RunPlot> plots = RunPlotsOf(trace, session);
  const std::vector<ResultGraphInfo> graphs = ResultGraphsOf(c.method);
  ASSERT_EQ(plots.size(), graphs.size()) << c.input;
  std::string method(Method(c.method).batch_name);
  std::replace(method.begin(), method.end(), '-', '_');
  for (std::size_t i = 0; i < plots.size(); ++i) {
    EXPECT_EQ(plots[i].name, graphs[i].name);
    EXPECT_EQ(plots[i].what, graphs[i].what);
    const std::string golden = c.golden + method + "_" + plots[i].name;
    gfx::Device device;
    device.InitGraph();
    plot::DrawPlot(plots[i].plot, device);
    std::string error;
    if (std::getenv("SUMVELTA_UPDATE_GOLDEN") != nullptr) {
      ASSERT_TRUE(gfx::WritePngFile(device.framebuffer(), GoldenPath(golden + ".png").string(),
                                    false, error))
          << error;
      ASSERT_TRUE(gfx::WriteSvgFile(device.picture(), GoldenPath(golden + ".svg").string(), error))
          << error;
      continue;
    }
    gfx::Framebuffer expected;
    ASSERT_TRUE(gfx::ReadPngFile(GoldenPath(golden + ".png").string(), expected, error)) << error;
    const ::testing::AssertionResult same = SameImage(device.framebuffer(), expected);
    if (!same) {
      const std::string actual = GoldenPath(golden + ".actual.png").string();
      gfx::WritePngFile(device.framebuffer(), actual, false, error);
      ADD_FAILURE() << golden << ": " << same.message() << "\n(the actual image is " << actual
                    << ")";
    }
    if (gfx::EncodeSvg(device.picture()) != ReadAll(GoldenPath(golden + ".svg"))) {
      const std::string actual = GoldenPath(golden + ".actual.svg").string();
      gfx::WriteSvgFile(device.picture(), actual, error);
      ADD_FAILURE() << golden << ": the SVG differs (the actual SVG is " << actual << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RunGraphs, RunGraphGolden,
                         ::testing::Values(RunCaseInfo{MethodId::kBisection, "sqrt2", "result_"},
                                           RunCaseInfo{MethodId::kHorner, "cubic_three_roots"},
                                           RunCaseInfo{MethodId::kNeville, "interpolating_cubic"},
                                           RunCaseInfo{MethodId::kSimpson, "sine_thirds"},
                                           RunCaseInfo{MethodId::kEuler, "exponential_exact"},
                                           RunCaseInfo{MethodId::kLinearShooting,
                                                       "bounded_ode_exact"},
                                           RunCaseInfo{MethodId::kLeastSquares, "five_points"},
                                           RunCaseInfo{MethodId::kPowerMethod, "three_by_three"},
                                           RunCaseInfo{MethodId::kNewtonSystems, "two_equations"},
                                           RunCaseInfo{MethodId::kPoisson, "four_hundred_xy"}),
                         [](const ::testing::TestParamInfo<RunCaseInfo>& info) {
                           std::string name(Method(info.param.method).batch_name);
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// Every mesh value lands where the heat map takes it, on a mesh of 5 rows
// and 4 columns: the scheme reproduces u = 400xy exactly (to the
// tolerance), so each interior value is 400 x y at its own point.
TEST(RunGraphInput, PoissonMeshValuesStandAtTheirPoints) {
  Trace trace;
  expr::Session session;
  RunCase(MethodId::kPoisson, "mesh_rows_2", trace, session);
  std::string failure;
  const std::optional<RunGraphInput> input = RunGraphInputOf(trace, failure);
  ASSERT_TRUE(input) << failure;
  const auto& poisson = std::get<PoissonInput>(*input);
  ASSERT_EQ(poisson.n, 4);
  ASSERT_EQ(poisson.m, 5);
  ASSERT_EQ(poisson.interior.size(), 12u);
  for (int j = 1; j <= 4; ++j) {
    for (int i = 1; i <= 3; ++i) {
      const double x = 0.125 * i, y = 0.1 * j;
      EXPECT_NEAR(poisson.interior[static_cast<std::size_t>((j - 1) * 3 + (i - 1))], 400 * x * y,
                  1e-3)
          << i << ", " << j;
    }
  }
  EXPECT_EQ(poisson.u2, "200*y");
  EXPECT_FALSE(poisson.changes.empty());
}

// Horner's changes are split root by root, in the order the roots were
// sought, and the roots are the run's.
TEST(RunGraphInput, HornerChangesGoRootByRoot) {
  Trace trace;
  expr::Session session;
  RunCase(MethodId::kHorner, "cubic_three_roots", trace, session);
  std::string failure;
  const std::optional<RunGraphInput> input = RunGraphInputOf(trace, failure);
  ASSERT_TRUE(input) << failure;
  const auto& horner = std::get<HornerInput>(*input);
  EXPECT_EQ(horner.roots, (std::vector<double>{1, 2, 3}));
  ASSERT_EQ(horner.changes.size(), 3u);
  EXPECT_EQ(horner.changes[0].size(), 7u);
  EXPECT_EQ(horner.coefficients, (std::vector<double>{1, -6, 11, -6}));
}

// No graph: a method without a picture, and a run stopped before its first
// step; each says why, and RunPlotsOf gives none.
TEST(RunGraphInput, NothingToDrawSaysWhy) {
  struct Case {
    MethodId method;
    const char* input;
    const char* failure;
  };
  const Case cases[] = {
      {MethodId::kGaussianElimination, "row_exchange",
       "Gaussian Elimination with Backward Substitution has no result graph"},
      {MethodId::kMatrixAddition, "sum_2x2", "Matrix Addition has no result graph"},
      {MethodId::kBisection, "same_sign_positive",
       "the run stopped before its first step: there is nothing to draw"},
      {MethodId::kPoisson, "failing_boundary",
       "the run stopped before its first step: there is nothing to draw"},
      {MethodId::kEuler, "missing_input_file",
       "the run stopped before its first step: there is nothing to draw"},
  };
  for (const Case& c : cases) {
    Trace trace;
    expr::Session session;
    RunCase(c.method, c.input, trace, session);
    std::string failure;
    EXPECT_FALSE(RunGraphInputOf(trace, failure)) << c.input;
    EXPECT_EQ(failure, c.failure) << c.input;
    EXPECT_TRUE(RunPlotsOf(trace, session).empty()) << c.input;
  }
  std::string failure;
  EXPECT_FALSE(RunGraphInputOf(Trace{}, failure));
  EXPECT_EQ(failure, "the run recorded no method");
}

}  // namespace
}  // namespace sumvelta
