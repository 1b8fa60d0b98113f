/*
 * Declares the run graph functions with inline bodies that ignore the trace: RunGraphInputOf fails
 * with a fixed reason, and RunPlotsOf returns an empty list.
 */
#pragma once
// Temporary: the declarations of graph/run_graphs.h until it is merged.

#include <optional>
#include <string>
#include <vector>

#include "expr/session.h"
#include "graph/plot.h"
#include "graph/result_graphs.h"
#include "methodio/trace.h"

namespace sumvelta {

struct RunPlot {
  std::string name;
  std::string what;
  plot::Plot plot;
};

inline std::optional<RunGraphInput> RunGraphInputOf(const Trace&, std::string& failure) {
  failure = "its graphs cannot be drawn yet";
  return std::nullopt;
}

inline std::vector<RunPlot> RunPlotsOf(const Trace&, expr::Session&) {
  return {};
}

}  // namespace sumvelta
