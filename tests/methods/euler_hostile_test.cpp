/*
 * Runs Euler's method on damaged, cut-off and extreme input and checks the report it leaves. Each
 * row of the table pairs an input text with a line the report must hold. The loop passes the text
 * to RunMethodOnText and then examines the report and the outcome; the checks do not abort, so a
 * failing row does not hide the later ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "methodio/method_run.h"
#include "tests/methods/method_runner.h"

namespace sumvelta::testing {
namespace {

// Whatever the input file holds, Euler's method ends with one of its own
// lines and a trailer, never with "inf" or "nan".
TEST(EulerHostileInput, EndsWithItsOwnLine) {
  const std::string long_line(300, '9');
  const struct {
    const char* what;
    std::string input;
    std::string expected_line;
  } cases[] = {
      {"empty file", "", "An Error Has Occurred in EndPoint A value."},
      {"binary bytes", std::string("\x00\xff\x1b[2J\x07\x80", 7) + "\n\x01\x02\n",
       "An Error Has Occurred in EndPoint A value."},
      {"300-character initial condition", "0\n1\n4\ny\n" + long_line + "\n",
       "An Error Has Occurred in Initial Condition."},
      {"32767 steps, the most", "0\n32767\n32767\n1\n0\n",
       "     32767.0000000000 32767.0000000000"},
      {"32768 steps", "0\n1\n32768\ny\n1\n", "Number of Aproximations set to default of 100"},
      {"no steps", "0\n1\n0\ny\n1\n", "Number of Aproximations set to default of 100"},
      {"1E38 summed twice", "0\n1\n1\ny\n1E38\n", kOverflowLine},
      {"step beyond the real range", "-1E38\n1E38\n1\ny\n1\n", kOverflowLine},
      {"solution leaving the real range", "0\n10\n10\ny*y\n10\n",
       "An error has occurred while evaluating the function: y*y"},
      {"Ctrl-Z before the initial condition", "0\n1\n4\ny\x1a\n1\n",
       "An Error Has Occurred in Initial Condition."},
  };
  for (const auto& c : cases) {
    const MethodRun run = RunMethodOnText("euler", c.input);
    EXPECT_FALSE(ShowsInfOrNan(run.report)) << c.what << "\n" << run.report;
    // The newlines on both sides demand a whole line, so a longer line that merely contains the
    // text does not count.
    EXPECT_NE(run.report.find("\n" + c.expected_line + "\n"), std::string::npos)
        << c.what << "\n" << run.report;
    // Both endings are allowed because 0 or 32768 steps are replaced by 100 and the run goes on.
    EXPECT_TRUE(run.outcome.completed || EndsWithTermination(run.report))
        << c.what << "\n" << run.report;
  }
}

}  // namespace
}  // namespace sumvelta::testing
