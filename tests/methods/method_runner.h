#pragma once
// Runs a method on input text in a scratch folder and returns its report,
// for tests that feed methods hostile or unusual input.

#include <ostream>
#include <string>
#include <string_view>

#include "methodio/method_run.h"

namespace sumvelta::testing {

struct MethodRun {
  std::string report;  // the whole report text
  MethodOutcome outcome;
};

// Writes input (bytes as given) to a scratch "input.in", runs the method
// named batch_name on it in session (or in a session of its own) and reads
// back the report.
MethodRun RunMethodOnText(std::string_view batch_name, std::string_view input,
                          expr::Session& session);
MethodRun RunMethodOnText(std::string_view batch_name, std::string_view input);

// True when the report ends with the termination trailer.
bool EndsWithTermination(const std::string& report);
// True when the report holds "inf" or "nan" in any letter case.
bool ShowsInfOrNan(const std::string& report);

// How a method's report ends: the termination trailer, the success trailer,
// or the method's own closing lines (" Procedure terminated." and no trailer).
enum class Ending { kTerminated, kCompleted, kOwnLines, kUnclear };

// The run's ending, where its outcome and its report's last lines agree on
// one; kUnclear otherwise.
Ending EndingOf(const MethodRun& run);
void PrintTo(Ending ending, std::ostream* out);

}  // namespace sumvelta::testing
