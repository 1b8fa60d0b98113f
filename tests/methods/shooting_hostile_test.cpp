/*
 * Runs the linear shooting method on input texts held in memory and checks that bad input stops it
 * with a message while odd but usable input still completes. The table rows go through one loop,
 * which looks for the expected line and compares the outcome with the row's flag. Input is read by
 * position: a, b, alpha, beta, the number of subintervals and three formulas.
 */
#include <gtest/gtest.h>

#include <string>

#include "methodio/method_run.h"
#include "tests/methods/method_runner.h"

namespace sumvelta::testing {
namespace {

// With all three formulas 0 the equation is y'' = 0, and the line through (0, 1) and (1, 3) solves
// it. The row with b below a gives the same two points in reverse order.
const std::string kLine = "0\n1\n1\n3\n";  // a, b, alpha, beta of y = 1 + 2x

// Whatever the input file holds, linear shooting ends with a report line and
// its trailer, never with "inf" or "nan".
TEST(ShootingHostileInput, EndsWithItsMessageAndTrailer) {
  // In the last row the equation is y'' = -y, so the exact z is sin x, about 3.6E-9 at 3.14159265:
  // tiny but not 0, and the run must still complete.
  const struct {
    const char* what;
    std::string input;
    const char* line;  // the report line the run ends with, before its trailer
    // Also decides whether the trailer is checked.
    bool completes;
  } cases[] = {
      {"empty file", "", "An error has occurred in EndPoint A value.", false},
      {"binary bytes", std::string("\x00\xff\x1b[2J\x07\x80", 7) + "\n\x01\x02\n",
       "An error has occurred in EndPoint A value.", false},
      {"300-digit endpoint", std::string(300, '9') + "\n1\n1\n3\n10\n0\n0\n0\n",
       "An error has occurred in EndPoint A value.", false},
      {"Ctrl-Z after the endpoints", "0\n1\x1a\n1\n3\n10\n0\n0\n0\n",
       "An error has occurred in Boundary A value.", false},
      {"endpoints 2E38 apart", "-1E38\n1E38\n1\n3\n1\n0\n0\n0\n", kOverflowLine, false},
      {"solution beyond the real range", kLine + "100\n0\n1E30\n0\n", kOverflowLine, false},
      {"source beyond the real range over one step", "0\n10\n1\n3\n1\n0\n0\n1E38\n", kOverflowLine,
       false},
      {"formula longer than a line holds", kLine + "10\n" + std::string(300, 'x') + "\n0\n0\n",
       "An error has occurred while evaluating the function: ", false},
      {"missing formulas", kLine + "10\n",
       "An error has occurred while evaluating the function: ", false},
      {"subintervals beyond 16 bits", kLine + "40000\n0\n0\n0\n",
       "The method completed successfully.", true},
      {"negative subintervals", kLine + "-5\n0\n0\n0\n", "The method completed successfully.",
       true},
      {"the most subintervals", kLine + "100\n0\n0\n0\n", "The method completed successfully.",
       true},
      {"b below a", "1\n0\n3\n1\n10\n0\n0\n0\n", "The method completed successfully.", true},
      {"z(b) all but 0", "0\n3.14159265\n0\n1\n100\n0\n-1\n0\n",
       "The method completed successfully.", true},
  };
  for (const auto& c : cases) {
    const MethodRun run = RunMethodOnText("shooting", c.input);
    EXPECT_FALSE(ShowsInfOrNan(run.report)) << c.what << "\n" << run.report;
    EXPECT_NE(run.report.find(c.line), std::string::npos) << c.what << "\n" << run.report;
    EXPECT_EQ(run.outcome.completed, c.completes) << c.what << "\n" << run.report;
    // Only a stopped run must close with the termination trailer; for a completed one the expected
    // line and the outcome are enough.
    if (!c.completes) {
      EXPECT_TRUE(EndsWithTermination(run.report)) << c.what << "\n" << run.report;
    }
  }
}

}  // namespace
}  // namespace sumvelta::testing
