#pragma once
// The lab sheet of a run: its report, its Steps lines and every result
// graph of the run, composed from what the run recorded and wrote.

#include <string>
#include <string_view>

#include "expr/session.h"
#include "methodio/trace.h"

namespace sumvelta {

// The page (see LabSheetHtml) of the run that recorded trace and wrote
// report_with_steps (its report with the Steps lines): the standard report
// with those lines taken out, the Steps lines on their own, and each graph
// of RunPlotsOf inline as SVG (none when the run has none). Formulas are
// evaluated in session.
std::string RunSheetHtml(const Trace& trace, std::string_view report_with_steps,
                         expr::Session& session);

}  // namespace sumvelta
