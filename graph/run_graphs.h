#pragma once
// The result graphs of a run, drawn from what the run recorded in its
// trace: the input struct of its method's graphs filled from the trace's
// parameters, tables and results, never from the report's text.

#include <optional>
#include <string>
#include <vector>

#include "expr/session.h"
#include "graph/plot.h"
#include "graph/result_graphs.h"
#include "methodio/trace.h"

namespace sumvelta {

// The input of a run's result graphs, from what the run recorded; nothing
// (and why, in failure) when the method has no result graph or the trace
// lacks what they need (a run stopped before its first step).
std::optional<RunGraphInput> RunGraphInputOf(const Trace& trace, std::string& failure);

// One result graph of a run: its name (as --graph takes it), what it shows
// and the plot.
struct RunPlot {
  std::string name;
  std::string what;
  plot::Plot plot;
};

// The run's result graphs, one per graph of its method, in the order of
// ResultGraphsOf; empty when there are none. Formulas are evaluated in
// session.
std::vector<RunPlot> RunPlotsOf(const Trace& trace, expr::Session& session);

}  // namespace sumvelta
