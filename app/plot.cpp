#include "app/plot.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "app/arguments.h"
#include "graph/graphs.h"
#include "graph/interactive_output.h"
#include "graph/print_graph.h"
#include "graph/result_graphs.h"
#include "graph/run_graphs.h"
#include "graph/show_plots.h"
#include "methodio/input_source.h"
#include "methodio/messages.h"
#include "methodio/method_run.h"
#include "methodio/readers.h"
#include "methodio/report.h"
#include "methods/catalogue.h"
#include "platform/gfx/choose_presenter.h"
#include "platform/gfx/png.h"
#include "platform/gfx/svg.h"
#include "platform/gfx/terminal_channel.h"
#include "platform/host/printer.h"
#include "platform/terminal/real_terminal.h"

namespace sumvelta {

namespace {

int Failure(const std::string& message) {
  std::fprintf(stderr, "sumvelta: %s\n", message.c_str());
  return 1;
}

// The graph written to files instead of shown: the PNG, the SVG and the
// printout of the finished screen.
class FileGraphOutput final : public GraphOutput {
 public:
  FileGraphOutput(std::optional<std::string> png, std::optional<std::string> svg,
                  std::optional<std::string> pcl)
      : png_(std::move(png)), svg_(std::move(svg)), pcl_(std::move(pcl)) {}

  bool Open(gfx::Device& device, std::string&) override {
    device.InitGraph();
    return true;
  }
  void Finish(gfx::Device& device, bool) override {
    std::string error;
    if (png_ && !gfx::WritePngFile(device.framebuffer(), *png_, /*exclusive=*/false, error)) {
      errors_.push_back("cannot write " + *png_ + ": " + error);
    }
    if (svg_ && !gfx::WriteSvgFile(device.picture(), *svg_, error)) {
      errors_.push_back("cannot write " + *svg_ + ": " + error);
    }
    if (pcl_) {
      // The file holds this printout alone; a device is simply written to.
      std::ofstream file(*pcl_, std::ios::binary | std::ios::trunc);
      file << GraphPrintout(device, nullptr);
      file.flush();
      if (!file) errors_.push_back("cannot write " + *pcl_ + ": " + std::strerror(errno));
    }
  }
  void Close(gfx::Device& device) override { device.CloseGraph(); }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  std::optional<std::string> png_;
  std::optional<std::string> svg_;
  std::optional<std::string> pcl_;
  std::vector<std::string> errors_;
};

// The text of the rest of the input that read takes from it, up to the
// point where it stopped: a list to hand to a graph, which reads it again
// by the same rules with the same result.
std::string TextTaken(InputSource& in, const std::function<void(InputSource&)>& read) {
  std::string rest;
  for (int c = in.Get(); c != InputSource::kEnd; c = in.Get()) rest += static_cast<char>(c);
  InputSource copy = InputSource::FromText(rest);
  read(copy);
  std::size_t left = 0;
  while (copy.Get() != InputSource::kEnd) ++left;
  return rest.substr(0, rest.size() - left);
}

// The text up to the end of its count-th number token (all of it when it
// holds fewer): the coefficient list without what follows the last
// coefficient on its line.
std::string UpToToken(const std::string& text, int count) {
  std::size_t i = 0;
  for (int token = 0; token < count; ++token) {
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) ++i;
    if (i == text.size()) return text;
    while (i < text.size() && static_cast<unsigned char>(text[i]) > 32) ++i;
  }
  return text.substr(0, i);
}

struct PlotInput {
  std::string failure;  // the method's own message for a bad item
  std::function<GraphOutcome(GraphOutput&)> draw;
};

// Reads what the form's Graph button would take from its fields, with the
// method's readers, in the method's order.
// The formulas are evaluated in session, which must outlive the drawing.
PlotInput ReadPlotInput(const std::string& method, InputSource& in, expr::Session& session) {
  Report ignored;  // the tolerance and iteration notes have no report here
  PlotInput plot;
  if (method == "bisection" || method == "simpson") {
    const bool simpson = method == "simpson";
    const std::optional<Real> read_a = ReadRealLine(in, session);
    if (!read_a) {
      plot.failure = simpson ? "An Error Has Occurred in EndPoint A value."
                             : "An error has occurred in EndPoint A value.";
      return plot;
    }
    const std::optional<Real> read_b = ReadRealLine(in, session);
    if (!read_b) {
      plot.failure = simpson ? "An Error Has Occurred in EndPoint B value."
                             : "An error has occurred in EndPoint B value.";
      return plot;
    }
    const Real a = *read_a;
    const Real b = *read_b;
    if (simpson) {
      (void)ReadIntegerLine(in);  // the subintervals: not drawn
    } else {
      ReadTolerance(in, session, ignored);
      ReadMaxIterations(in, ignored);
    }
    const std::string f = ReadFormula(in);
    plot.draw = [&session, f, a, b](GraphOutput& out) {
      return GraphFunction(session, f, a, b, out);
    };
    return plot;
  }
  if (method == "horner") {
    const std::optional<Real> x0 = ReadRealLine(in, session);
    if (!x0) {
      plot.failure = "An error has occurred in Initial Approximation value.";
      return plot;
    }
    ReadTolerance(in, session, ignored);
    ReadMaxIterations(in, ignored);
    const std::optional<int> degree = ReadIntegerLine(in);
    if (!degree || *degree < 1 || *degree > 20) {
      plot.failure = "An error has occurred in the Polynomial Degree value.";
      return plot;
    }
    const int n = *degree;
    const std::string list = UpToToken(TextTaken(in,
                                                 [n](InputSource& s) {
                                                   Coefficients c;
                                                   (void)ReadCoefficients(s, n, c);
                                                 }),
                                       n + 1);
    Real a, b;
    HornerGraphInterval(*x0, a, b);
    plot.draw = [list, a, b, n](GraphOutput& out) { return GraphPolynomial(list, a, b, n, out); };
    return plot;
  }
  if (method == "neville") {
    if (!ReadRealLine(in, session)) {
      plot.failure = "An Error Has Occurred in the Value to Interpolate.";
      return plot;
    }
    const std::optional<int> points = ReadIntegerLine(in);
    if (!points || *points < 1 || *points > 100) {
      plot.failure = "An Error Has Occurred in the Number of Data Points.";
      return plot;
    }
    const int m = *points;
    const std::string list = TextTaken(in, [m](InputSource& s) {
      PointAbscissas xs;
      PointTable table;
      (void)ReadPointTable(s, m - 1, xs, table);
    });
    plot.draw = [list, m](GraphOutput& out) { return GraphInterpolationData(list, m, out); };
    return plot;
  }
  // least-squares
  const std::optional<int> points = ReadIntegerLine(in);
  if (!points || *points < 1 || *points > 100) {
    plot.failure = "An Error Has Occurred in Number of Data Points";
    return plot;
  }
  const int m = *points;
  const std::string list = TextTaken(in, [m](InputSource& s) {
    DataArray xs, ys;
    (void)ReadDataPoints(s, m, xs, ys);
  });
  plot.draw = [list, m](GraphOutput& out) { return GraphLeastSquaresData(list, m, out); };
  return plot;
}

// The methods whose form has a Graph button: their graph is "form".
bool HasFormGraph(std::string_view method) {
  const MethodInfo* row = FindMethod(method);
  return row != nullptr && row->graph != GraphKind::kNone;
}

// The run's message on one line: the lines of the report that say how it
// ended, without the table lines (numbers, a column heading) that may stand
// just before them.
std::string OneLine(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    int letters = 0, longest = 0;
    for (const char c : line) {
      letters = std::isalpha(static_cast<unsigned char>(c)) != 0 ? letters + 1 : 0;
      longest = std::max(longest, letters);
    }
    if (longest >= 3) out += (out.empty() ? "" : " ") + line;
    start = end + 1;
  }
  return out.empty() ? text : out;
}

// The method run on the input with a trace, its report kept in memory: the
// run's result graphs, or its own message (in failure) when it recorded
// nothing to draw them from. completed: the run ended with the success
// trailer.
std::vector<RunPlot> RunGraphsOf(const MethodInfo& method, const std::string& input,
                                 expr::Session& session, bool& completed, std::string& failure) {
  Report report;
  report.set_memory_only(true);
  Trace trace;
  const MethodOutcome outcome = RunMethod(method.procedure, input, report, session, &trace);
  completed = outcome.completed;
  std::string why;
  if (!RunGraphInputOf(trace, why)) {
    failure = trace.ending == TraceEnding::kStopped && !trace.message.empty()
                  ? OneLine(trace.message)
                  : why;
    return {};
  }
  if (!completed) failure = OneLine(trace.message);
  return RunPlotsOf(trace, session);
}

}  // namespace

std::vector<std::string> PlotGraphNames(std::string_view method) {
  std::vector<std::string> names;
  if (HasFormGraph(method)) names.emplace_back(kFormGraph);
  for (const ResultGraphInfo& g : ResultGraphsOf(method)) names.emplace_back(g.name);
  return names;
}

int RunPlotCommand(const std::vector<std::string>& args) {
  // --plot METHOD INPUT [--graph NAME] [--png FILE] [--svg FILE] [--pcl FILE]
  ModeArguments parsed;
  std::string error;
  if (!SplitArguments(args, {"--graph", "--png", "--svg", "--pcl"}, parsed, error)) {
    return UsageError(error);
  }
  if (parsed.words.size() < 2) return UsageError("--plot needs a method name and an input file");
  if (parsed.words.size() > 2) {
    return UsageError("unexpected argument '" + PrintableName(parsed.words[2]) + "'");
  }
  const std::string& method = parsed.words[0];
  const std::string& input = parsed.words[1];
  auto option = [&parsed](const char* name) -> std::optional<std::string> {
    if (auto file = parsed.files.find(name); file != parsed.files.end()) return file->second;
    return std::nullopt;
  };
  const std::optional<std::string> png = option("--png"), svg = option("--svg"),
                                   pcl = option("--pcl");
  const std::vector<std::string> names = PlotGraphNames(method);
  if (names.empty()) {
    return UsageError(
        "--plot draws bisection, horner, neville, simpson, euler, least-squares, power, newton, "
        "shooting or poisson, not '" +
        PrintableName(method) + "'" +
        (FindMethod(method) != nullptr ? ", which has no graph" : ""));
  }
  const std::string graph = option("--graph").value_or(names.front());
  const auto chosen = std::find(names.begin(), names.end(), graph);
  if (chosen == names.end()) {
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    return UsageError("the graphs of " + method + " are " + list + ", not '" +
                      PrintableName(graph) + "'");
  }

  // A formula means the same here as on the desktop: x, y, z and q1..q9 hold
  // 1. The session outlives the drawing, which evaluates in it.
  expr::Session session;
  session.PresetVariables();
  std::function<GraphOutcome(GraphOutput&)> draw;
  std::string run_failure;
  InputSource in;
  if (const OpenResult opened = in.OpenFile(input); !opened) {
    return Failure("cannot open " + PrintableName(input) + ": " + IoErrorReason(opened.error_code));
  }
  if (graph == kFormGraph) {
    const PlotInput plot = ReadPlotInput(method, in, session);
    in.Close();
    if (!plot.draw) return Failure(PrintableName(input) + ": " + plot.failure);
    draw = plot.draw;
  } else {
    in.Close();  // the run opens it again
    bool completed = false;
    std::string failure;
    std::vector<RunPlot> run = RunGraphsOf(*FindMethod(method), input, session, completed, failure);
    if (run.empty()) return Failure(PrintableName(input) + ": " + failure);
    // A run that stopped or did not converge is drawn as far as it went,
    // and fails with its message.
    if (!completed) run_failure = PrintableName(input) + ": " + failure;
    // The form graph, where there is one, is not among the run's pages.
    const int page = static_cast<int>(chosen - names.begin()) - (HasFormGraph(method) ? 1 : 0);
    std::vector<plot::Plot> plots;
    for (RunPlot& p : run) plots.push_back(std::move(p.plot));
    draw = [plots = std::move(plots), page](GraphOutput& out) {
      return ShowPlots(plots, page, out);
    };
  }

  GraphOutcome outcome;
  if (png || svg || pcl) {
    FileGraphOutput output(png, svg, pcl);
    outcome = draw(output);
    for (const std::string& message : output.errors()) Failure(message);
    if (!output.errors().empty()) return 1;
  } else {
    std::unique_ptr<term::Terminal> terminal;
    std::unique_ptr<gfx::TerminalChannel> channel;
    std::string terminal_error;
    gfx::PresenterChooser chooser(
        [&]() -> term::Terminal* {
          terminal = term::OpenTerminal({}, &terminal_error);
          return terminal.get();
        },
        [&]() -> gfx::TerminalChannel* {
          channel = gfx::ChannelOf(*terminal);
          return channel.get();
        });
    InteractiveGraphOutput output([&chooser](std::string& reason) { return chooser.Open(reason); },
                                  host::SendPrintJob);
    outcome = draw(output);
    channel.reset();
    terminal.reset();
    for (const std::string& name : output.saved_files()) std::printf("Saved %s\n", name.c_str());
    if (outcome.status == GraphOutcome::Status::kCannotStart && !terminal_error.empty()) {
      outcome.message += " (" + terminal_error + ")";
    }
  }
  switch (outcome.status) {
    case GraphOutcome::Status::kDrawn:
      return run_failure.empty() ? 0 : Failure(run_failure);
    case GraphOutcome::Status::kGraphError:
      return Failure(PrintableName(input) + ": the graph shows \"" + outcome.message + "\"");
    case GraphOutcome::Status::kCannotStart:
      return Failure(outcome.message);
  }
  return 1;
}

}  // namespace sumvelta
