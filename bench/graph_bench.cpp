// The function graph from evaluation to finished screen, against its 640
// EvaluateAtX calls alone (the drawing should cost little beside them), and
// the bytes each presenter sends to the terminal for one graph. Each result
// graph from its input to a finished screen, and the size of its SVG; and
// the graphs of real runs from their traces (RunPlotsOf and the drawing) to
// the finished screens, with the size of each SVG.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "expr/session.h"
#include "graph/graphs.h"
#include "graph/plot.h"
#include "graph/run_graphs.h"
#include "methodio/method_run.h"
#include "methods/catalogue.h"
#include "platform/gfx/image_presenter.h"
#include "platform/gfx/svg.h"
#include "platform/gfx/text_presenter.h"
#include "result_graph_cases.h"

namespace {

using namespace sumvelta;

constexpr const char* kFormula = "x^3+4*x^2-10";

// Draws into the device and shows it nowhere.
class NoOutput final : public GraphOutput {
 public:
  bool Open(gfx::Device& device, std::string&) override {
    device.InitGraph();
    return true;
  }
  void Finish(gfx::Device& device, bool) override {
    if (keep) picture = device.picture();
  }
  void Close(gfx::Device& device) override { device.CloseGraph(); }
  bool keep = false;
  gfx::Picture picture;
};

void BM_FunctionGraphToFramebuffer(benchmark::State& state) {
  NoOutput out;
  expr::Session session;
  for (auto _ : state) {
    GraphOutcome outcome = GraphFunction(session, kFormula, 1, 2, out);
    benchmark::DoNotOptimize(outcome);
  }
}
BENCHMARK(BM_FunctionGraphToFramebuffer)->Unit(benchmark::kMicrosecond);

// The graph's evaluations alone: one per column of the 640-column screen,
// x stepping as the graph steps it.
void BM_FunctionGraphEvaluationsAlone(benchmark::State& state) {
  const Real h = Real(1) / 639;
  expr::Session session;
  for (auto _ : state) {
    Real x = 1;
    expr::MaybeReal y = session.EvaluateAtX(x, kFormula);
    for (int i = 1; i <= 639; ++i) {
      x = x + h;
      y = session.EvaluateAtX(x, kFormula);
    }
    benchmark::DoNotOptimize(y);
  }
}
BENCHMARK(BM_FunctionGraphEvaluationsAlone)->Unit(benchmark::kMicrosecond);

gfx::Picture CubicPicture() {
  NoOutput out;
  out.keep = true;
  expr::Session session;
  GraphFunction(session, kFormula, 1, 2, out);
  return out.picture;
}

// Bytes to the terminal for one graph on an 80 x 25 terminal: the frame
// the text presenter draws, and each image with its escape sequences.
void BM_TextPresenterBytes(benchmark::State& state) {
  const gfx::Picture picture = CubicPicture();
  std::size_t bytes = 0;
  for (auto _ : state) {
    term::HeadlessTerminal terminal({80, 25});
    gfx::TextPresenter presenter(terminal, gfx::TextMode::kBraille);
    presenter.Show(picture);
    bytes = terminal.last_frame_bytes().size();
    presenter.Close();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TextPresenterBytes)->Unit(benchmark::kMicrosecond);

void BM_KittyImageBytes(benchmark::State& state) {
  const gfx::Picture picture = CubicPicture();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string image = gfx::KittyImage(picture.image, 1, 64, 24);
    bytes = image.size();
    benchmark::DoNotOptimize(image.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_KittyImageBytes)->Unit(benchmark::kMicrosecond);

void BM_SixelImageBytes(benchmark::State& state) {
  const gfx::Picture picture = CubicPicture();
  std::size_t bytes = 0;
  for (auto _ : state) {
    // 80 x 24 cells of 10 x 20 pixels: the 4:3 picture at 640 x 480.
    const std::string image = gfx::SixelImage(picture.image, 640, 480);
    bytes = image.size();
    benchmark::DoNotOptimize(image.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SixelImageBytes)->Unit(benchmark::kMicrosecond);

// A result graph from its input (the builder, with its evaluations) to the
// finished framebuffer; the counter is the size of its SVG in bytes.
void BM_ResultGraph(benchmark::State& state, const testing::ResultGraphCase& c) {
  gfx::Device device;
  for (auto _ : state) {
    device.InitGraph();
    plot::DrawPlot(c.build(), device);
    benchmark::DoNotOptimize(device.framebuffer().pixels().data());
  }
  state.counters["svg_bytes"] = static_cast<double>(gfx::EncodeSvg(device.picture()).size());
}

// The SVG writer alone, on the largest of them.
void BM_SvgOfPoissonHeatMap(benchmark::State& state) {
  gfx::Device device;
  device.InitGraph();
  plot::DrawPlot(PoissonHeatPlot(testing::FourHundredXY(), testing::GraphSession()), device);
  for (auto _ : state) {
    const std::string svg = gfx::EncodeSvg(device.picture());
    benchmark::DoNotOptimize(svg.data());
  }
}
BENCHMARK(BM_SvgOfPoissonHeatMap)->Unit(benchmark::kMicrosecond);

// A real run of the method on one of its golden input files, in its folder
// (the report kept in memory): its trace.
Trace GoldenRun(MethodId id, const std::string& input) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(SUMVELTA_SOURCE_DIR) / "tests" / "golden" /
                                Method(id).batch_name);
  Report report;
  report.set_memory_only(true);
  expr::Session session;
  Trace trace;
  (void)RunMethod(Method(id).procedure, input, report, session, &trace);
  std::filesystem::current_path(previous);
  return trace;
}

struct RunCase {
  MethodId method;
  const char* input;
};
constexpr RunCase kRunCases[] = {
    {MethodId::kBisection, "sqrt2.in"},
    {MethodId::kHorner, "cubic_three_roots.in"},
    {MethodId::kNeville, "interpolating_cubic.in"},
    {MethodId::kSimpson, "sine_thirds.in"},
    {MethodId::kEuler, "exponential_exact.in"},
    {MethodId::kLinearShooting, "bounded_ode_exact.in"},
    {MethodId::kLeastSquares, "five_points.in"},
    {MethodId::kPowerMethod, "three_by_three.in"},
    {MethodId::kNewtonSystems, "two_equations.in"},
    {MethodId::kPoisson, "four_hundred_xy.in"},
};

// One graph of a run from its trace to the finished framebuffer: the
// graphs of the run built from the trace (RunPlotsOf builds them all, as
// the desktop does for its pages) and this one drawn. The counter is the
// size of its SVG in bytes.
void BM_RunGraph(benchmark::State& state, const Trace& trace, std::size_t graph) {
  expr::Session session;
  gfx::Device device;
  for (auto _ : state) {
    std::vector<RunPlot> plots = RunPlotsOf(trace, session);
    device.InitGraph();
    plot::DrawPlot(plots[graph].plot, device);
    benchmark::DoNotOptimize(device.framebuffer().pixels().data());
  }
  state.counters["svg_bytes"] = static_cast<double>(gfx::EncodeSvg(device.picture()).size());
}

}  // namespace

int main(int argc, char** argv) {
  static std::vector<Trace> traces;
  traces.reserve(std::size(kRunCases));
  for (const RunCase& c : kRunCases) {
    const Trace& trace = traces.emplace_back(GoldenRun(c.method, c.input));
    const std::vector<ResultGraphInfo> graphs = ResultGraphsOf(c.method);
    for (std::size_t g = 0; g < graphs.size(); ++g) {
      benchmark::RegisterBenchmark(
          ("BM_RunGraph/" + trace.method + "/" + std::string(graphs[g].name)).c_str(), BM_RunGraph,
          std::cref(trace), g)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  static const std::vector<testing::ResultGraphCase> cases = testing::ResultGraphCases();
  for (const testing::ResultGraphCase& c : cases) {
    benchmark::RegisterBenchmark(("BM_ResultGraph/" + std::string(c.golden)).c_str(),
                                 BM_ResultGraph, c)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
