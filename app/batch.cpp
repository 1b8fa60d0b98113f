#include "app/batch.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string_view>

#include "app/arguments.h"
#include "app/calculator_text.h"
#include "app/plot.h"
#include "app/startup.h"
#include "expr/session.h"
#include "fileio/signals.h"
#include "graph/run_sheet.h"
#include "methodio/input_source.h"
#include "methodio/messages.h"
#include "methodio/method_run.h"
#include "methodio/trace.h"
#include "methodio/trace_files.h"
#include "methods/catalogue.h"

namespace sumvelta {

namespace {

// Writes text to standard output. 0 when all of it was written; otherwise
// the failure is reported on standard error and the status is 1.
int PrintToStandardOutput(std::string_view text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                       std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  if (written) return 0;
  const int error = errno != 0 ? errno : EIO;
  std::fprintf(stderr, "sumvelta: cannot write to standard output: %s\n", std::strerror(error));
  return 1;
}

int HelpCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) return UsageError(args[0] + " takes no arguments");
  std::string text =
      "Usage: sumvelta [FILE...]                      start the desktop, opening the files\n"
      "       sumvelta --run METHOD INPUT [--report FILE] [--steps]\n"
      "                [--format csv|json|html]\n"
      "                                               run a method on an input file; the\n"
      "                                               report goes to default.out or FILE;\n"
      "                                               --steps adds the Steps lines; --format\n"
      "                                               writes the run's trace instead, to\n"
      "                                               default.csv or default.json, or FILE;\n"
      "                                               html: one page with the report, the\n"
      "                                               Steps lines and the graphs of the run\n"
      "                                               (default.html)\n"
      "       sumvelta --plot METHOD INPUT [--graph NAME]\n"
      "                [--png FILE] [--svg FILE] [--pcl FILE]\n"
      "                                               draw a graph of an input file (the graphs\n"
      "                                               below; the first is the default): form\n"
      "                                               as the form's Graph button draws it,\n"
      "                                               the others from a run of the method on\n"
      "                                               it (its report is not written)\n"
      "       sumvelta --eval FORMULA                 print the value of a formula\n"
      "       sumvelta --help | --version\n"
      "\n"
      "A file whose name starts with '-' is given as ./-name.\n"
      "\n"
      "Methods:\n";
  for (const MethodInfo& method : AllMethods()) {
    char line[160];
    std::snprintf(line, sizeof line, "  %-15s %s%s\n", std::string(method.batch_name).c_str(),
                  std::string(method.report_title).c_str(),
                  method.procedure ? "" : " (not available yet)");
    text += line;
  }
  text += "\nGraphs (--graph NAME; form is what the form's Graph button draws):\n";
  for (const MethodInfo& method : AllMethods()) {
    const std::vector<std::string> names = PlotGraphNames(method.batch_name);
    std::string line = "  " + std::string(method.batch_name);
    line.resize(18, ' ');
    if (names.empty()) line += "none";
    for (std::size_t n = 0; n < names.size(); ++n) line += (n == 0 ? "" : " ") + names[n];
    text += line + "\n";
  }
  text +=
      "\nExit status: 0 when the method completed successfully (or the formula has a\n"
      "value, or the graph is drawn), 1 when it stopped or did not converge (a graph\n"
      "of its run is still drawn from what it recorded), the report, the graph or\n"
      "standard output could not be written, or the formula has no value; 2 for a\n"
      "usage error.\n";
  return PrintToStandardOutput(text);
}

int VersionCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) return UsageError(args[0] + " takes no arguments");
  return PrintToStandardOutput("Sumvelta " SUMVELTA_VERSION "\n");
}

// File messages are the message box's lines, each as one line of its own.
void PrintFileMessage(const FileMessage& message) {
  for (const std::string& line : message.lines)
    std::fprintf(stderr, "sumvelta: %s\n", line.c_str());
}

// What --format writes instead of the report: the trace as a file of this
// kind, or the lab sheet of the run (its report with the Steps lines, and
// its graphs drawn with the run's formula session), named "default" with
// the extension unless --report names it.
struct TraceFormat {
  std::string_view name;
  std::string_view default_file;
  bool steps;  // the report is composed with its Steps lines
  std::string (*write)(const Trace& trace, std::string_view report, expr::Session& session);
};
constexpr TraceFormat kTraceFormats[] = {
    {"csv", "default.csv", false,
     [](const Trace& trace, std::string_view, expr::Session&) { return TraceCsv(trace); }},
    {"json", "default.json", false,
     [](const Trace& trace, std::string_view, expr::Session&) { return TraceJson(trace); }},
    {"html", "default.html", true, RunSheetHtml},
};

// Takes the flag out of the words; true when it was there.
bool TakeFlag(std::vector<std::string>& args, std::string_view flag) {
  const auto at = std::find(args.begin() + 1, args.end(), flag);
  if (at == args.end()) return false;
  args.erase(at);
  return true;
}

// True (after the message) when the file at path is the input file itself.
bool WouldOverwriteInput(const std::string& path, const std::string& input) {
  const Report file(path, path);
  const std::optional<FileIdentity> source = RegularFileIdentity(input);
  if (!source || !file.WouldOverwrite(*source)) return false;
  PrintFileMessage({{"The report would overwrite the input file.",
                     "Unable to open output file: " + PrintableName(path)}});
  return true;
}

// Writes text as the file path the way reports are written. False after the
// failure was shown.
bool WriteTraceFile(const std::string& path, const std::string& text) {
  Report file(path, path);
  if (const OpenResult created = file.Create(); !created) {
    PrintFileMessage({{IoErrorReason(created.error_code),
                       "Unable to open output file: " + PrintableName(path)}});
    return false;
  }
  file.Write(text);
  file.Close();
  return !file.write_failed();
}

int RunMethodCommand(const std::vector<std::string>& given) {
  // --run METHOD INPUT [--report FILE] [--steps] [--format csv|json|html]
  std::vector<std::string> args = given;
  const bool steps = TakeFlag(args, "--steps");
  const TraceFormat* format = nullptr;
  if (const auto at = std::find(args.begin() + 1, args.end(), "--format"); at != args.end()) {
    if (at + 1 == args.end()) return UsageError("--format needs csv, json or html");
    for (const TraceFormat& f : kTraceFormats) {
      if (*(at + 1) == f.name) format = &f;
    }
    if (format == nullptr) {
      return UsageError("unknown format '" + PrintableName(*(at + 1)) + "': csv, json or html");
    }
    args.erase(at, at + 2);
  }
  ModeArguments parsed;
  std::string error;
  if (!SplitArguments(args, {"--report"}, parsed, error)) return UsageError(error);
  if (parsed.words.size() < 2) return UsageError("--run needs a method name and an input file");
  if (parsed.words.size() > 2) {
    return UsageError("unexpected argument '" + PrintableName(parsed.words[2]) + "'");
  }
  const std::string& name = parsed.words[0];
  const std::string& input = parsed.words[1];
  const MethodInfo* method = FindMethod(name);
  if (method == nullptr) return UsageError("unknown method '" + PrintableName(name) + "'");
  if (method->procedure == nullptr) {
    return UsageError("the method '" + name + "' is not available yet");
  }
  std::string report_path = format != nullptr ? std::string(format->default_file) : "default.out";
  std::string shown_name = format != nullptr ? report_path : "DEFAULT.OUT";
  if (auto file = parsed.files.find("--report"); file != parsed.files.end()) {
    report_path = shown_name = file->second;
  }
  SetMessageSink(PrintFileMessage);
  // The file written instead of the report is refused before the run when
  // it is the input file (the run's own check sees only the report in memory).
  if (format != nullptr && WouldOverwriteInput(report_path, input)) {
    SetMessageSink(nullptr);
    return 1;
  }
  // A signal that ends the run leaves no unfinished report behind; signals
  // ignored by whoever started the program stay ignored.
  fileio::RemoveUnfinishedFilesOnSignals();
  Report report(report_path, shown_name);
  report.set_steps(steps || (format != nullptr && format->steps));
  // With --format the report is composed as always but kept in memory: the
  // trace file takes its place.
  report.set_memory_only(format != nullptr);
  // A formula means the same here as on the desktop: x, y, z and q1..q9 hold 1.
  expr::Session session;
  session.PresetVariables();
  Trace trace;
  const MethodOutcome outcome =
      RunMethod(method->procedure, input, report, session, format != nullptr ? &trace : nullptr);
  bool written = !outcome.write_failed;
  if (format != nullptr) {
    written = WriteTraceFile(report_path, format->write(trace, report.text(), session));
  }
  SetMessageSink(nullptr);
  return outcome.completed && written ? 0 : 1;
}

int EvalCommand(const std::vector<std::string>& args) {
  // The formula is taken as it is, even when it starts with '-'.
  if (args.size() != 2) return UsageError("--eval needs one formula");
  // The variables start as the desktop presets them: x, y, z and q1..q9 hold 1.
  expr::Session session;
  session.PresetVariables();
  const expr::Evaluation e = session.Evaluate(args[1]);
  const std::optional<std::string> text = e.ok() ? CalculatorText(e.value) : std::nullopt;
  if (PrintToStandardOutput((text ? *text : "Error") + "\n") != 0) return 1;
  return text ? 0 : 1;
}

// The batch modes, by the option that starts each. Another mode is one more
// row here.
struct Mode {
  std::string_view option;
  int (*run)(const std::vector<std::string>& args);
};
constexpr Mode kModes[] = {
    {"--run", RunMethodCommand}, {"--plot", RunPlotCommand}, {"--eval", EvalCommand},
    {"--help", HelpCommand},     {"-h", HelpCommand},        {"--version", VersionCommand},
};

}  // namespace

std::optional<int> RunBatchCommand(const std::vector<std::string>& args) {
  if (args.empty()) return std::nullopt;
  const std::string& option = args[0];
  for (const Mode& mode : kModes) {
    if (option == mode.option) {
      return mode.run(args);
    }
  }
  if (LooksLikeOption(option)) return UsageError("unknown option '" + PrintableName(option) + "'");
  return std::nullopt;
}

}  // namespace sumvelta
