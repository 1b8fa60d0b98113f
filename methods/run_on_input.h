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
#include "methodio/method_run.h"
#include "methodio/report.h"
#include "methodio/writers.h"
#include "methods/catalogue.h"

namespace sumvelta {

template <class Parameters>
using ReaderOf = std::optional<Parameters> (*)(InputSource& in, expr::Session& session,
                                               Report& report);
template <class Parameters>
using ComputationOf = MethodEnding (*)(const Parameters& parameters, Report& report,
                                       expr::Session& session);

// Stopped when a file cannot be opened or an item stops the reading.
template <class Parameters>
MethodEnding RunOnInputFile(MethodId method, const std::string& input_name, Report& report,
                            expr::Session& session, ReaderOf<Parameters> read,
                            ComputationOf<Parameters> compute) {
  InputSource in;
  if (!OpenMethodFiles(input_name, in, report, Method(method).report_title)) {
    return MethodEnding::kStopped;
  }
  const std::optional<Parameters> parameters = read(in, session, report);
  in.Close();
  if (!parameters) return MethodEnding::kStopped;
  return compute(*parameters, report, session);
}

// Writes the line that stops a method's computation, and says it stopped.
inline MethodEnding StopWith(Report& report, std::string_view line) {
  report.WriteLn(line);
  return MethodEnding::kStopped;
}

}  // namespace sumvelta
