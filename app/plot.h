#pragma once
// The plot command: the graph a method form's Graph button draws, made from
// an input file, shown on the screen or written to files.
//
//   sumvelta --plot METHOD INPUT [--png FILE] [--pcl FILE]

#include <string>
#include <vector>

namespace sumvelta {

// args[0] is "--plot". Exit status: 0 drawn, 1 when the graph shows one of
// its error texts or cannot be made (the input, the output files, no
// screen), 2 for a usage error. Messages go to standard error.
int RunPlotCommand(const std::vector<std::string>& args);

}  // namespace sumvelta
