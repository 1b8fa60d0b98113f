#pragma once
// Save Run as HTML: the lab sheet of the last run as a file of its own.

#include <optional>
#include <string>
#include <string_view>

#include "desktop/last_run.h"
#include "expr/session.h"

namespace sumvelta {

// The name proposed for the page: the input file's name with ".html" in
// place of its extension ("poisson.in" gives "poisson.html").
std::string LabSheetFileName(std::string_view input_name);

// The page of the run: its standard report, its Steps lines and every
// result graph of its method.
std::string LastRunLabSheet(const LastRun& run, expr::Session& session);

// Why a page could not be written; the file named path is as it was.
struct LabSheetFailure {
  enum class Step { kCreate, kWrite };
  Step step = Step::kCreate;
  std::string path;       // as it was asked for
  int error = 0;          // the errno value; 0 with is_input set
  bool is_input = false;  // the path leads to the run's input file
};

// Writes html as path all or nothing, as the editor saves a file: a
// symbolic link stays one and its target is replaced, an existing file keeps
// its permissions, a device or a pipe is written directly, and a failure
// leaves the old file whole. A path that leads to the input file (by any
// name) is refused. Nothing when the page is in place.
std::optional<LabSheetFailure> WriteLabSheetFile(const std::string& path, std::string_view html,
                                                 const std::string& input_name);

}  // namespace sumvelta
