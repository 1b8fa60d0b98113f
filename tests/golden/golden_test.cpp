// Every method report checked byte for byte against its golden file.
//
// tests/golden/<method>/<case>.in is the input file and <case>.out the
// expected report; a .out without its .in runs on a missing input file. The
// method runs in the case's folder with the input named "<case>.in", as the
// batch command would. SUMVELTA_UPDATE_GOLDEN=1 rewrites the .out files:
// read every rewritten file by hand before committing it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/method_run.h"
#include "methods/methods.h"

namespace sumvelta {
namespace {

namespace fs = std::filesystem;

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

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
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
  RunMethod(method->procedure, c.name + ".in", report);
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
