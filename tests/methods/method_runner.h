#pragma once
// Runs a method on input text in a scratch folder and returns its report,
// for tests that feed methods hostile or unusual input.

#include <string>
#include <string_view>

#include "framework/method_run.h"

namespace sumvelta::testing {

struct MethodRun {
  std::string report;     // the whole report text
  MethodOutcome outcome;
};

// Writes input (bytes as given) to a scratch "input.in", runs the method
// named batch_name on it and reads back the report.
MethodRun RunMethodOnText(std::string_view batch_name, std::string_view input);

// True when the report ends with the termination trailer.
bool EndsWithTermination(const std::string& report);
// True when the report holds "inf" or "nan" in any letter case.
bool ShowsInfOrNan(const std::string& report);

}  // namespace sumvelta::testing
