#pragma once
// The last method run on the desktop, kept by the application for the
// commands that work on it afterwards (Copy as CSV, the graphs of the run,
// the lab sheet): which method ran on which input file, the report as it was
// written, and what the method recorded.

#include <string>

#include "methodio/trace.h"
#include "methods/catalogue.h"

namespace sumvelta {

struct LastRun {
  MethodId method = MethodId::kBisection;
  std::string input_name;  // as the workflow gave it to the method
  std::string report;      // the report's text, Steps lines included when on
  Trace trace;
  // The Steps lines, marked, of a report that has none (they are kept
  // aside for the lab sheet); empty when the report holds them.
  std::string steps_aside;
};

}  // namespace sumvelta
