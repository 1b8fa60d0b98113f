/*
 * Turns a recorded run into plots after checking that its method has result graphs and that the
 * trace holds their input. Each way of ending with no plots sets its own message.
 */
#include "desktop/last_run_graphs.h"

#include <cctype>

#include "graph/result_graphs.h"
#include "graph/run_graphs.h"
#include "graph/show_plots.h"

namespace sumvelta {

std::vector<plot::Plot> LastRunPlots(const LastRun& run, expr::Session& session, std::string& why) {
  const MethodInfo& method = Method(run.method);
  if (ResultGraphsOf(run.method).empty()) {
    why = std::string(method.report_title) +
          " has no graph: its result is a few numbers or a matrix, which the report shows "
          "better than a picture.";
    return {};
  }
  std::string failure;
  if (!RunGraphInputOf(run.trace, failure)) {
    // The reason as a sentence of its own.
    why = failure;
    // toupper is undefined for negative values other than EOF, so a char that may be signed goes
    // through unsigned char.
    if (!why.empty()) why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    why += ".";
    return {};
  }
  std::vector<plot::Plot> plots;
  for (RunPlot& shown : RunPlotsOf(run.trace, session)) plots.push_back(std::move(shown.plot));
  if (plots.empty()) why = "The last run has no graph.";
  return plots;
}

GraphOutcome ShowLastRunPlots(const std::vector<plot::Plot>& plots, GraphOutput& output) {
  return ShowPlots(plots, 0, output);
}

}  // namespace sumvelta
