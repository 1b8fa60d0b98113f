#include "app/batch.h"

#include <cstdio>

#include "app/calculator_text.h"
#include "app/plot.h"
#include "expr/evaluator.h"
#include "framework/method_run.h"
#include "methods/methods.h"

namespace sumvelta {

namespace {

int UsageError(const std::string& message) {
  std::fprintf(stderr, "sumvelta: %s (see sumvelta --help)\n", message.c_str());
  return 2;
}

void PrintHelp() {
  std::printf(
      "Usage: sumvelta [FILE...]                      start the desktop, opening the files\n"
      "       sumvelta --run METHOD INPUT [--report FILE]\n"
      "                                               run a method on an input file; the\n"
      "                                               report goes to default.out or FILE\n"
      "       sumvelta --plot METHOD INPUT [--png FILE] [--pcl FILE]\n"
      "                                               draw the graph of an input file (bisection,\n"
      "                                               simpson, horner, neville, least-squares)\n"
      "       sumvelta --eval FORMULA                 show what the calculator shows\n"
      "       sumvelta --help | --version\n"
      "\n"
      "Methods:\n");
  std::size_t count;
  const MethodInfo* methods = AllMethods(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::printf("  %-15s %s%s\n", std::string(methods[i].batch_name).c_str(),
                std::string(methods[i].title).c_str(),
                methods[i].procedure ? "" : " (not available yet)");
  }
  std::printf(
      "\nExit status of --run: 0 when the method completed successfully, 1 when it\n"
      "stopped or did not converge, 2 for a usage error.\n");
}

int RunMethodCommand(const std::vector<std::string>& args) {
  // --run METHOD INPUT [--report FILE]
  if (args.size() < 3) return UsageError("--run needs a method name and an input file");
  const std::string& name = args[1];
  const std::string& input = args[2];
  std::string report_path = "default.out";
  std::string shown_name = "DEFAULT.OUT";
  for (std::size_t i = 3; i < args.size(); ++i) {
    if (args[i] == "--report" && i + 1 < args.size()) {
      report_path = shown_name = args[++i];
    } else if (args[i] == "--report") {
      return UsageError("--report needs a file name");
    } else {
      return UsageError("unexpected argument '" + args[i] + "'");
    }
  }
  const MethodInfo* method = FindMethod(name);
  if (method == nullptr) return UsageError("unknown method '" + name + "'");
  if (method->procedure == nullptr) {
    return UsageError("the method '" + name + "' is not available yet");
  }
  Report report(report_path, shown_name);
  const MethodOutcome outcome = RunMethod(method->procedure, input, report);
  return outcome.completed && !outcome.write_failed ? 0 : 1;
}

int EvalCommand(const std::vector<std::string>& args) {
  if (args.size() != 2) return UsageError("--eval needs one formula");
  // The variables start as the desktop presets them: x, y, z and q1..q9 hold 1.
  ClearVariables();
  for (const char* preset : {"x=1.0;", "y=1.0;", "z=1.0;", "q1=1.0;", "q2=1.0;", "q3=1.0;",
                             "q4=1.0;", "q5=1.0;", "q6=1.0;", "q7=1.0;", "q8=1.0;", "q9=1.0;"}) {
    bool ignored;
    EvalText.Set(preset);
    Evaluate(ignored);
  }
  EvalText.Set(args[1]);
  EvalText.Append(";");
  bool ok;
  const Real value = Evaluate(ok);
  const std::optional<std::string> text = ok ? CalculatorText(value) : std::nullopt;
  std::printf("%s\n", text ? text->c_str() : "Error");
  return text ? 0 : 1;
}

}  // namespace

std::optional<int> RunBatchCommand(const std::vector<std::string>& args) {
  if (args.empty()) return std::nullopt;
  const std::string& option = args[0];
  if (option == "--run") return RunMethodCommand(args);
  if (option == "--eval") return EvalCommand(args);
  if (option == "--plot") return RunPlotCommand(args);
  if (option == "--help" || option == "-h") {
    PrintHelp();
    return 0;
  }
  if (option == "--version") {
    std::printf("Sumvelta %s\n", SUMVELTA_VERSION);
    return 0;
  }
  if (option.size() > 1 && option[0] == '-') return UsageError("unknown option '" + option + "'");
  return std::nullopt;
}

}  // namespace sumvelta
