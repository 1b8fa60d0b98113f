#pragma once
// Running one method procedure the way the program always does: the
// procedure opens its files and writes its report; when it stops on an error
// the termination trailer ends the report. A stored value beyond its type's
// range ends the method with a report line instead of a printed "inf".

#include <cstdint>
#include <string>

#include "expr/session.h"
#include "methodio/report.h"
#include "methodio/trace.h"

namespace sumvelta {

// How a method procedure ended. Every function that gives one must have it
// looked at.
// clang-format off
enum class [[nodiscard]] MethodEnding : std::uint8_t {
  // It wrote its own ending (the success trailer, or closing lines of its
  // own such as a failure to converge) and closed the report.
  kFinished,
  // It stopped on an error; the termination trailer is still to be written.
  kStopped,
};
// clang-format on

// Every method: (input-file name, report, the formula session its value
// lines and formulas are evaluated in, the trace it records its steps into
// or null for none) and how it ended.
using MethodProcedure = MethodEnding (*)(const std::string& input_name, Report& report,
                                         expr::Session& session, Trace* trace);

struct MethodOutcome {
  bool completed = false;     // it ends with the success trailer
  bool terminated = false;    // the termination trailer was added
  bool write_failed = false;  // the report could not be written completely
};

// With a trace, the procedure records into it, and the run adds how it
// ended: the kind, and the report's lines that say so (the paragraph before
// the trailer or the method's closing line) unless the method set them.
MethodOutcome RunMethod(MethodProcedure procedure, const std::string& input_name, Report& report,
                        expr::Session& session, Trace* trace = nullptr);

// The paragraph of the report that says how it ended: the lines before the
// termination trailer, or before the method's own "Procedure terminated.";
// Steps lines left out, each line without its leading and trailing blanks.
std::string EndingMessage(const std::string& report_text);

// The report lines for a value that did not fit its type.
inline constexpr const char* kOverflowLine =
    "A numeric overflow occurred: a result is too large to be stored as a number.";
inline constexpr const char* kInvalidLine =
    "An invalid numeric operation occurred: a result is not a number.";

}  // namespace sumvelta
