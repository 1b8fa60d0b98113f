#include "methodio/method_run.h"

#include <string_view>
#include <vector>

#include "core/real.h"
#include "methodio/writers.h"

namespace sumvelta {

namespace {

std::string_view Trimmed(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = line.find_last_not_of(" \t\r");
  return line.substr(first, last - first + 1);
}

}  // namespace

std::string EndingMessage(const std::string& report_text) {
  // The report's lines, Steps lines left out, trimmed.
  std::vector<std::string_view> lines;
  std::string_view rest = report_text;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.starts_with(kStepMarker)) lines.push_back(Trimmed(line));
  }
  std::size_t end = lines.size();
  while (end > 0 && lines[end - 1].empty()) --end;
  if (end > 0 && lines[end - 1] == "Procedure terminated.") {
    --end;
    while (end > 0 && lines[end - 1].empty()) --end;
    if (end > 0 && lines[end - 1] == "One or more errors were encountered during processing.") {
      --end;
    }
  } else if (end > 0 && lines[end - 1] == "The method completed successfully.") {
    return "The method completed successfully.";
  }
  while (end > 0 && lines[end - 1].empty()) --end;
  std::size_t start = end;
  while (start > 0 && !lines[start - 1].empty()) --start;
  std::string message;
  for (std::size_t i = start; i < end; ++i) {
    if (!message.empty()) message += '\n';
    message += lines[i];
  }
  return message;
}

MethodOutcome RunMethod(MethodProcedure procedure, const std::string& input_name, Report& report,
                        expr::Session& session, Trace* trace) {
  bool done = false;
  try {
    done = procedure(input_name, report, session, trace) == MethodEnding::kFinished;
  } catch (const NumericOverflow& e) {
    if (report.is_open()) {
      if (!report.at_line_start()) report.WriteLn();
      report.WriteLn();
      report.WriteLn(e.kind() == NumericOverflow::Kind::kOverflow ? kOverflowLine : kInvalidLine);
    }
  }
  MethodOutcome outcome;
  if (!done && report.is_open()) {
    WriteTermination(report);
    outcome.terminated = true;
  } else if (report.is_open()) {
    report.Close();  // a method that forgot to close its report
  }
  outcome.completed = report.completed();
  outcome.write_failed = report.write_failed();
  if (trace != nullptr) {
    trace->ending = outcome.completed    ? TraceEnding::kCompleted
                    : outcome.terminated ? TraceEnding::kStopped
                                         : TraceEnding::kEnded;
    if (trace->message.empty()) trace->message = EndingMessage(report.text());
  }
  return outcome;
}

}  // namespace sumvelta
