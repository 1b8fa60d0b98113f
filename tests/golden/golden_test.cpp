// Every method report checked byte for byte against its golden file.
//
// tests/golden/<method>/<case>.in is the input file and <case>.out the
// expected report; a .out without its .in runs on a missing input file. The
// method runs in the case's folder with the input named "<case>.in", as the
// batch command would. SUMVELTA_UPDATE_GOLDEN=1 rewrites the .out files:
// read every rewritten file by hand before committing it.
//
// Beside a case, <case>.steps is its Steps report and <case>.csv and
// <case>.json its trace as the batch command writes them; the update mode
// rewrites those that exist.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "methodio/method_run.h"
#include "methodio/trace_files.h"
#include "methodio/writers.h"
#include "methods/catalogue.h"
#include "tests/support/scratch_directory.h"

namespace sumvelta {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;

struct GoldenCase {
  std::string method;
  std::string name;
  fs::path folder;
};

std::vector<GoldenCase> ListCases() {
  std::vector<GoldenCase> cases;
  const fs::path root = fs::path(SUMVELTA_SOURCE_DIR) / "tests" / "golden";
  for (const auto& dir : fs::directory_iterator(root)) {
    if (!dir.is_directory()) continue;
    for (const auto& file : fs::directory_iterator(dir.path())) {
      if (file.path().extension() != ".out") continue;
      cases.push_back({dir.path().filename().string(), file.path().stem().string(), dir.path()});
    }
  }
  std::sort(cases.begin(), cases.end(), [](const GoldenCase& a, const GoldenCase& b) {
    return std::tie(a.method, a.name) < std::tie(b.method, b.name);
  });
  return cases;
}

// The first line where two reports differ, for the failure message.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string le, la;
  for (int line = 1;; ++line) {
    const bool more_e = static_cast<bool>(std::getline(e, le));
    const bool more_a = static_cast<bool>(std::getline(a, la));
    if (!more_e && !more_a) return "(they differ only in the final line end)";
    if (le != la || more_e != more_a) {
      return "line " + std::to_string(line) + ":\n  expected: [" + (more_e ? le : "<end>") +
             "]\n  actual:   [" + (more_a ? la : "<end>") + "]";
    }
  }
}

class GoldenReport : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenReport, MatchesByteForByte) {
  const GoldenCase& c = GetParam();
  const MethodInfo* method = FindMethod(c.method);
  ASSERT_NE(method, nullptr) << "no method named " << c.method;
  ASSERT_NE(method->procedure, nullptr) << c.method << " is not built";

  const fs::path report_path =
      fs::temp_directory_path() / ("sumvelta-golden-" + std::to_string(::getpid()) + ".out");
  const fs::path previous = fs::current_path();
  fs::current_path(c.folder);
  Report report(report_path.string());
  expr::Session session;
  RunMethod(method->procedure, c.name + ".in", report, session);
  fs::current_path(previous);

  const std::string actual = ReadAll(report_path);
  fs::remove(report_path);
  const fs::path golden = c.folder / (c.name + ".out");
  if (std::getenv("SUMVELTA_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary) << actual;
    GTEST_SKIP() << "rewrote " << golden;
  }
  const std::string expected = ReadAll(golden);
  EXPECT_TRUE(actual == expected) << golden << " differs at " << FirstDifference(expected, actual);
}

// A case run in its folder as the batch command runs it: its report (with
// or without Steps), the Steps lines kept aside (as the desktop keeps them
// for the lab sheet) and its trace.
struct CaseRun {
  std::string report;
  std::string steps_aside;
  Trace trace;
};

enum class Detail { kStandard, kSteps, kStepsAside };

CaseRun RunInFolder(const GoldenCase& c, Detail detail) {
  const MethodInfo* method = FindMethod(c.method);
  CaseRun run;
  if (method == nullptr || method->procedure == nullptr) return run;
  const fs::path previous = fs::current_path();
  fs::current_path(c.folder);
  Report report;
  report.set_memory_only(true);
  report.set_steps(detail == Detail::kSteps);
  report.set_keep_steps_aside(detail == Detail::kStepsAside);
  expr::Session session;
  RunMethod(method->procedure, c.name + ".in", report, session, &run.trace);
  fs::current_path(previous);
  run.report = report.text();
  run.steps_aside = report.steps_aside();
  return run;
}

// Compares text with the golden file beside the case, or rewrites it in the
// update mode; a case without such a file has none to compare.
void CompareWithGolden(const GoldenCase& c, const std::string& extension,
                       const std::string& actual) {
  const fs::path golden = c.folder / (c.name + extension);
  if (!fs::exists(golden)) return;
  if (std::getenv("SUMVELTA_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary) << actual;
    return;
  }
  const std::string expected = ReadAll(golden);
  EXPECT_TRUE(actual == expected) << golden << " differs at " << FirstDifference(expected, actual);
}

// With Steps on, the report is the standard report with marked lines added
// and nothing else changed; recording the trace changes nothing either, and
// neither does keeping the Steps lines aside, which are then those lines.
TEST_P(GoldenReport, StepsOnlyAddMarkedLines) {
  const GoldenCase& c = GetParam();
  const std::string standard = ReadAll(c.folder / (c.name + ".out"));
  const CaseRun plain = RunInFolder(c, Detail::kStandard);
  EXPECT_TRUE(plain.report == standard)
      << c.name << " differs with a trace at " << FirstDifference(standard, plain.report);
  const CaseRun steps = RunInFolder(c, Detail::kSteps);
  EXPECT_TRUE(StandardText(steps.report) == standard)
      << c.name << ": " << FirstDifference(standard, StandardText(steps.report));
  const CaseRun aside = RunInFolder(c, Detail::kStepsAside);
  EXPECT_TRUE(aside.report == standard)
      << c.name << " differs with Steps aside at " << FirstDifference(standard, aside.report);
  EXPECT_EQ(aside.steps_aside, StepsText(steps.report)) << c.name;
  EXPECT_TRUE(plain.steps_aside.empty() && steps.steps_aside.empty()) << c.name;
  CompareWithGolden(c, ".steps", steps.report);
  CompareWithGolden(c, ".csv", TraceCsv(plain.trace));
  CompareWithGolden(c, ".json", TraceJson(plain.trace));
}

// Where a number stands in the report as one of the report's number texts.
bool ReportShows(const std::string& report, long double value) {
  const Real real(value);
  for (const std::string& text : {FormatNumber(real), FormatPreciseNumber(real)}) {
    const std::size_t first = text.find_first_not_of(' ');
    if (report.find(text.substr(first)) != std::string::npos) return true;
  }
  return false;
}

// The JSON's results are the standard report's final numbers: every number
// among them, read back from the JSON text, shows in the report as the
// report writes it; every count too.
TEST_P(GoldenReport, JsonResultsAreTheReportsNumbers) {
  const GoldenCase& c = GetParam();
  const CaseRun run = RunInFolder(c, Detail::kStandard);
  const nlohmann::json json = nlohmann::json::parse(TraceJson(run.trace));
  EXPECT_EQ(json["method"], c.method);
  EXPECT_EQ(json["ending"]["kind"], std::string(EndingName(run.trace.ending)));
  EXPECT_EQ(json["results"].size(), run.trace.results.size());
  for (const auto& [name, value] : json["results"].items()) {
    std::vector<nlohmann::json> numbers;
    if (value.is_array()) {
      numbers.assign(value.begin(), value.end());
    } else {
      numbers.push_back(value);
    }
    for (const nlohmann::json& number : numbers) {
      if (number.is_number_integer()) {
        EXPECT_NE(run.report.find(std::to_string(number.get<long long>())), std::string::npos)
            << c.name << ": " << name << " = " << number;
      } else {
        ASSERT_TRUE(number.is_number()) << c.name << ": " << name;
        EXPECT_TRUE(ReportShows(run.report, number.get<double>()))
            << c.name << ": " << name << " = " << number;
      }
    }
  }
  if (run.trace.ending == TraceEnding::kCompleted) {
    EXPECT_FALSE(run.trace.results.empty()) << c.name;
  }
}

// The report of a case, run in its folder on the input text given.
std::string RunCase(const GoldenCase& c, const std::string& input_text) {
  const MethodInfo* method = FindMethod(c.method);
  if (method == nullptr || method->procedure == nullptr) return {};
  const fs::path dir =
      fs::temp_directory_path() / ("sumvelta-golden-dir-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / (c.name + ".in"), std::ios::binary) << input_text;
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  Report report((dir / "report.out").string());
  expr::Session session;
  RunMethod(method->procedure, c.name + ".in", report, session);
  fs::current_path(previous);
  const std::string text = ReadAll(dir / "report.out");
  fs::remove_all(dir);
  return text;
}

// The report without its "Input File: " line, which names the file.
std::string WithoutInputName(const std::string& report) {
  const auto start = report.find("\nInput File: ");
  if (start == std::string::npos) return report;
  return report.substr(0, start) + report.substr(report.find('\n', start + 1));
}

constexpr std::string_view kHandWritten = "_lf_hand_written";

// A hand-written input (only the lines that are read, free comments, LF)
// gives the report of its form-written twin (tab comments, memos, CR LF), and
// gives it again when its own lines end in CR LF.
TEST(GoldenReport, HandWrittenInputsReadLikeFormWrittenOnes) {
  for (const GoldenCase& c : ListCases()) {
    const std::string_view name = c.name;
    if (name.size() <= kHandWritten.size() || !name.ends_with(kHandWritten)) continue;
    const std::string twin(name.substr(0, name.size() - kHandWritten.size()));
    const std::string hand = ReadAll(c.folder / (c.name + ".out"));
    const std::string form = ReadAll(c.folder / (twin + ".out"));
    ASSERT_FALSE(form.empty()) << c.method << "/" << twin << ".out is missing";
    EXPECT_EQ(WithoutInputName(hand), WithoutInputName(form)) << c.method << "/" << c.name;

    std::string crlf;
    for (char ch : ReadAll(c.folder / (c.name + ".in"))) {
      if (ch == '\n') crlf += '\r';
      crlf += ch;
    }
    EXPECT_EQ(RunCase(c, crlf), hand) << c.method << "/" << c.name << " with CR LF";
  }
}

constexpr std::string_view kNulPadded = "_nul_padded";

// An input file as earlier form writers wrote it, each memo padded with NUL
// characters to 255, gives the report of its twin as the writer writes it now.
TEST(GoldenReport, NulPaddedInputsReadLikeTheirTwins) {
  int count = 0;
  for (const GoldenCase& c : ListCases()) {
    const std::string_view name = c.name;
    if (name.size() <= kNulPadded.size() || !name.ends_with(kNulPadded)) continue;
    ++count;
    const std::string twin(name.substr(0, name.size() - kNulPadded.size()));
    const std::string form = ReadAll(c.folder / (twin + ".out"));
    ASSERT_FALSE(form.empty()) << c.method << "/" << twin << ".out is missing";
    EXPECT_NE(ReadAll(c.folder / (c.name + ".in")).find('\0'), std::string::npos) << c.name;
    EXPECT_EQ(WithoutInputName(ReadAll(c.folder / (c.name + ".out"))), WithoutInputName(form))
        << c.method << "/" << c.name;
  }
  EXPECT_GT(count, 0);
}

std::string CaseName(const ::testing::TestParamInfo<GoldenCase>& info) {
  std::string name = info.param.method + "_" + info.param.name;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Methods, GoldenReport, ::testing::ValuesIn(ListCases()), CaseName);

}  // namespace
}  // namespace sumvelta
