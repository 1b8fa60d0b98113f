#pragma once
// The graphs of the last run, as Graph of Last Run shows them: the result
// graphs of its method, drawn from what the run recorded, one page each.

#include <string>
#include <vector>

#include "desktop/last_run.h"
#include "expr/session.h"
#include "graph/graph_output.h"
#include "graph/graphs.h"
#include "graph/plot.h"

namespace sumvelta {

// The plots of the run, in the order of its method's graphs. Empty, with
// the message that says why, when there is nothing to draw: its method has
// no graph, or the run ended before it recorded what its graphs show.
std::vector<plot::Plot> LastRunPlots(const LastRun& run, expr::Session& session, std::string& why);

// Draws the plots on the output, the first shown, the others as pages.
GraphOutcome ShowLastRunPlots(const std::vector<plot::Plot>& plots, GraphOutput& output);

}  // namespace sumvelta
