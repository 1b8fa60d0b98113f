#include <gtest/gtest.h>

#include <string>

#include "tests/methods/method_runner.h"

namespace sumvelta::testing {
namespace {

// Whatever the input file holds, bisection ends with a report line and a
// trailer, never with "inf" or "nan".
TEST(BisectionHostileInput, EndsCleanly) {
  const std::string long_line(300, '9');
  const struct {
    const char* what;
    std::string input;
  } cases[] = {
      {"empty file", ""},
      {"binary bytes", std::string("\x00\xff\x1b[2J\x07\x80", 7) + "\n\x01\x02\n"},
      {"300-character line", long_line + "\n2\n0.00001\n100\nx^2-2\n"},
      {"overflowing endpoints", "1E38\n-1E38\n0.00001\n100\nx\n"},
      {"huge function values", "-1E30\n1E30\n0.00001\n100\nx^3\n"},
      {"Ctrl-Z in the middle", "1\n2\x1a\n0.00001\n100\nx^2-2\n"},
  };
  for (const auto& c : cases) {
    const MethodRun run = RunMethodOnText("bisection", c.input);
    EXPECT_FALSE(ShowsInfOrNan(run.report)) << c.what << "\n" << run.report;
    EXPECT_TRUE(run.outcome.completed || EndsWithTermination(run.report) ||
                run.report.find("Procedure terminated.") != std::string::npos)
        << c.what << "\n" << run.report;
  }
}

}  // namespace
}  // namespace sumvelta::testing
