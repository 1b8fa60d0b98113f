/*
 * Runs a catalogue method on given text by way of real files in a scratch folder, then judges how
 * the run ended. The text goes into an input file, the method fills a report file, and that report
 * comes back together with the outcome. EndingOf checks the two against each other.
 */
#include "tests/methods/method_runner.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "methods/catalogue.h"

namespace sumvelta::testing {

namespace fs = std::filesystem;

MethodRun RunMethodOnText(std::string_view batch_name, std::string_view input) {
  expr::Session session;
  return RunMethodOnText(batch_name, input, session);
}

MethodRun RunMethodOnText(std::string_view batch_name, std::string_view input,
                          expr::Session& session) {
  // The process id keeps test processes apart; calls within one process share this folder, so they
  // must not overlap.
  const fs::path dir = fs::temp_directory_path() / ("sumvelta-run-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path input_path = dir / "input.in";
  const fs::path report_path = dir / "default.out";
  // The temporary stream closes at the end of this statement, so the input is written out before
  // the method opens it. Binary mode keeps each byte as given.
  std::ofstream(input_path, std::ios::binary) << input;
  const MethodInfo* method = FindMethod(batch_name);
  MethodRun run;
  if (method == nullptr || method->procedure == nullptr) return run;
  Report report(report_path.string());
  run.outcome = RunMethod(method->procedure, input_path.string(), report, session);
  std::ifstream in(report_path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  run.report = text.str();
  fs::remove_all(dir);
  return run;
}

bool EndsWithTermination(const std::string& report) {
  static const std::string kTrailer =
      "\nOne or more errors were encountered during processing.\n\nProcedure terminated.\n";
  // The size test comes first because the unsigned subtraction would wrap around for a shorter
  // report.
  return report.size() >= kTrailer.size() &&
         report.compare(report.size() - kTrailer.size(), kTrailer.size(), kTrailer) == 0;
}

bool ShowsInfOrNan(const std::string& report) {
  std::string lower(report);
  // Taking unsigned char matters: tolower is undefined for negative values other than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("inf") != std::string::npos || lower.find("nan") != std::string::npos;
}

Ending EndingOf(const MethodRun& run) {
  const bool trailer = EndsWithTermination(run.report);
  const MethodOutcome& o = run.outcome;
  // Flags and text must agree: a completed run whose report still ends in the termination trailer
  // falls through to kUnclear.
  if (o.completed && !o.terminated && !trailer) return Ending::kCompleted;
  if (o.terminated && !o.completed && trailer) return Ending::kTerminated;
  // The space before "Procedure" tells these lines from the trailer, which has none.
  if (!o.completed && !o.terminated && run.report.ends_with("\n\n Procedure terminated.\n")) {
    return Ending::kOwnLines;
  }
  return Ending::kUnclear;
}

// GoogleTest finds this overload by argument-dependent lookup and prints these words when a
// comparison fails.
void PrintTo(Ending ending, std::ostream* out) {
  switch (ending) {
    case Ending::kTerminated:
      *out << "the termination trailer";
      return;
    case Ending::kCompleted:
      *out << "the success trailer";
      return;
    case Ending::kOwnLines:
      *out << "the method's own closing lines";
      return;
    case Ending::kUnclear:
      *out << "no clear ending";
      return;
  }
}

}  // namespace sumvelta::testing
