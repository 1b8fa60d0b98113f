/*
 * Feeds Gaussian elimination one broken or extreme input text after another and checks how each
 * report ends. A table pairs each input with the start of the report line it must produce and with
 * whether the run completes. The loop runs each input through the "gauss" method and applies the
 * same four checks, so a new case needs only a new row.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/methods/method_runner.h"

namespace sumvelta::testing {
namespace {

// n equations of n+1 entries each, all equal to `value`, one per line.
std::string System(int n, const std::string& value) {
  std::string text = std::to_string(n) + "\n";
  for (int r = 0; r < n; ++r) {
    // The column loop runs to n inclusive because the last entry is the right-hand side.
    // System(40, "1") therefore gives 40 rows of 41 ones.
    for (int c = 0; c <= n; ++c) text += (c ? " " : "") + value;
    text += "\n";
  }
  return text;
}

// Whatever the input file holds, Gaussian elimination ends with a report
// line and a trailer, never with "inf" or "nan" and never past its arrays.
TEST(GaussianEliminationHostileInput, EndsWithItsLineAndATrailer) {
  const std::string long_line(300, '3');
  const char* kDimension = "An Error Has Occurred in Equation Dimension value.";
  const char* kSystem = "An Error Has Occurred while reading in the system of equations.";
  const char* kNoSolution = "This system has no unique solution";
  const char* kOverflow = "A numeric overflow occurred";
  // The input is a std::string built with an explicit length where it holds a NUL, which would
  // otherwise end the literal. The overflow rows follow from arithmetic: 1e-38 x = 1e38 needs x =
  // 1e76, and subtracting row 1 from row 2 in the 1E38 case gives -2E38.
  const struct {
    const char* what;
    std::string input;
    const char* expected_line;
    bool completes;
  } cases[] = {
      {"empty file", "", kDimension, false},
      {"binary bytes", std::string("\x00\xff\x1b[2J\x07\x80\n\x01\x02\n", 11), kDimension, false},
      {"binary bytes in the system", "1\n\xff\xfe\n", kSystem, false},
      {"300-character dimension", long_line + "\n", kDimension, false},
      {"300-character coefficient", "1\n" + long_line + " 1\n", kSystem, false},
      {"dimension 0", "0\n1 1\n", kDimension, false},
      {"dimension beyond 16 bits", "99999\n", kDimension, false},
      {"non-numeric dimension", "two\n1 2 3\n4 5 6\n", kDimension, false},
      {"missing equations read as zeros", "3\n1 2 3 4\n", kNoSolution, false},
      {"40 equal equations", System(40, "1"), kNoSolution, false},
      {"solution beyond the range", "1\n1e-38 1e38\n", kOverflow, false},
      {"multiplier beyond the range", "2\n1e-30 1e10 1\n1 1 2\n", kOverflow, false},
      {"1E38 summed twice", "2\n1 1 1E38\n1 -1 -1E38\n", kOverflow, false},
      {"coefficient beyond the range", "1\n1E39 1\n", kSystem, false},
      {"pivot below the smallest real", "1\n1e-39 1\n", kNoSolution, false},
      {"Ctrl-Z ends the system, the rest reads as 0", "2\n1 0 1\n0 1\x1a 2\n", "  X", true},
      {"tiny pivot accepted", "1\n1e-30 1e-20\n", "  X", true},
  };
  for (const auto& c : cases) {
    const MethodRun run = RunMethodOnText("gauss", c.input);
    const std::string where = std::string(c.what) + ":\n" + run.report;
    EXPECT_FALSE(ShowsInfOrNan(run.report)) << where;
    // The leading newline ties the match to the start of a line, while the end stays open, so "
    // X" is enough for a solved system.
    EXPECT_NE(run.report.find(std::string("\n") + c.expected_line), std::string::npos) << where;
    EXPECT_EQ(run.outcome.completed, c.completes) << where;
    EXPECT_EQ(EndsWithTermination(run.report), !c.completes) << where;
  }
}

}  // namespace
}  // namespace sumvelta::testing
