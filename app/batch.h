#pragma once
// The batch command: run one method on an input file, or evaluate a formula,
// without a terminal.
//
//   sumvelta --run METHOD INPUT [--report FILE]
//   sumvelta --eval FORMULA
//   sumvelta --help | --version

#include <optional>
#include <string>
#include <vector>

namespace sumvelta {

// Exit status of the batch command: 0 success trailer, 1 the method stopped
// or ended with its own closing lines, the report or standard output could
// not be written, or an evaluation failed; 2 usage. Every line it writes to
// standard error starts with "sumvelta: ". Nothing when the arguments ask for
// the desktop.
std::optional<int> RunBatchCommand(const std::vector<std::string>& args);

}  // namespace sumvelta
