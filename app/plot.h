#pragma once
// The plot command: a graph of a method's input file, shown on the screen or
// written to files. "form" is what the form's Graph button draws (and the
// default of the methods that have one); the others are the graphs of a run
// of the method on the file, drawn from its trace (the run's report is kept
// in memory, never written).
//
//   sumvelta --plot METHOD INPUT [--graph NAME] [--png FILE] [--svg FILE] [--pcl FILE]

#include <string>
#include <string_view>
#include <vector>

namespace sumvelta {

inline constexpr std::string_view kFormGraph = "form";

// The graphs --graph takes for a method, the default first; empty for a
// method without a graph.
std::vector<std::string> PlotGraphNames(std::string_view method);

// args[0] is "--plot". Exit status: 0 drawn, 1 when the graph shows one of
// its error texts or cannot be made (the input, the output files, no
// screen) or the run stopped or did not converge (with the run's message;
// what it recorded is drawn), 2 for a usage error. Messages go to standard
// error.
int RunPlotCommand(const std::vector<std::string>& args);

}  // namespace sumvelta
