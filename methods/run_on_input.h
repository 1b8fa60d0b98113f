#pragma once
// The shape of every method procedure: the input file opened and the report
// created and headed with the method's report title (OpenMethodFiles), the
// parameters read by the method's reader, the input file closed, and only
// then the computation on what was read, which echoes the parameters and
// writes the rest of the report.

#include <optional>
#include <string>
#include <string_view>

#include "expr/session.h"
#include "methodio/input_source.h"
#include "methodio/messages.h"
#include "methodio/method_run.h"
#include "methodio/report.h"
#include "methodio/trace.h"
#include "methodio/writers.h"
#include "methods/catalogue.h"

namespace sumvelta {

template <class Parameters>
using ReaderOf = std::optional<Parameters> (*)(InputSource& in, expr::Session& session,
                                               Report& report);
// The computation records its parameters, steps and results into the
// trace when there is one (null: none).
template <class Parameters>
using ComputationOf = MethodEnding (*)(const Parameters& parameters, Report& report,
                                       expr::Session& session, Trace* trace);

// Stopped when a file cannot be opened or an item stops the reading. A
// trace is named after the method and the input file first.
template <class Parameters>
MethodEnding RunOnInputFile(MethodId method, const std::string& input_name, Report& report,
                            expr::Session& session, Trace* trace, ReaderOf<Parameters> read,
                            ComputationOf<Parameters> compute) {
  if (trace != nullptr) {
    trace->method = Method(method).batch_name;
    trace->title = Method(method).report_title;
    trace->input = PrintableName(input_name);
  }
  InputSource in;
  if (!OpenMethodFiles(input_name, in, report, Method(method).report_title)) {
    if (trace != nullptr) {
      trace->message = report.is_open()
                           ? "Unable to open input file: " + trace->input
                           : "Unable to open output file: " + PrintableName(report.shown_name());
    }
    return MethodEnding::kStopped;
  }
  const std::optional<Parameters> parameters = read(in, session, report);
  in.Close();
  if (!parameters) return MethodEnding::kStopped;
  return compute(*parameters, report, session, trace);
}

// Writes the line that stops a method's computation, and says it stopped.
inline MethodEnding StopWith(Report& report, std::string_view line) {
  report.WriteLn(line);
  return MethodEnding::kStopped;
}

}  // namespace sumvelta
