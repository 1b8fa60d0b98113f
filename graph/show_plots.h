#pragma once
// Result graphs on a graph output: one plot drawn and shown, or several of
// one run as pages the user turns.

#include <vector>

#include "graph/graph_output.h"
#include "graph/graphs.h"
#include "graph/plot.h"

namespace sumvelta {

// Shows plots[first] (0 <= first < plots.size()) and lets the user page
// through the others. Graphics that cannot start are the outcome's
// kCannotStart with the reason; an empty list draws nothing and is kDrawn.
GraphOutcome ShowPlots(const std::vector<plot::Plot>& plots, int first, GraphOutput& output);

}  // namespace sumvelta
