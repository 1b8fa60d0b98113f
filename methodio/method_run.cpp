/*
 * Runs a method procedure and sees that its report gets an ending, whether the method finished,
 * stopped on an error or hit a numeric overflow.
 */
#include "methodio/method_run.h"

#include "core/real.h"
#include "methodio/writers.h"

namespace sumvelta {

MethodOutcome RunMethod(MethodProcedure procedure, const std::string& input_name, Report& report,
                        expr::Session& session) {
  bool done = false;
  try {
    done = procedure(input_name, report, session) == MethodEnding::kFinished;
  } catch (const NumericOverflow& e) {
    if (report.is_open()) {
      // Ends a half-written line first, so the reason stands on its own line.
      if (!report.at_line_start()) report.WriteLn();
      report.WriteLn();
      report.WriteLn(e.kind() == NumericOverflow::Kind::kOverflow ? kOverflowLine : kInvalidLine);
    }
  }
  MethodOutcome outcome;
  // An overflow leaves done false, so it gets the trailer too.
  if (!done && report.is_open()) {
    WriteTermination(report);
    outcome.terminated = true;
  } else if (report.is_open()) {
    report.Close();  // a method that forgot to close its report
  }
  outcome.completed = report.completed();
  outcome.write_failed = report.write_failed();
  return outcome;
}

}  // namespace sumvelta
