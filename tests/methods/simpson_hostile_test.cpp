#include <gtest/gtest.h>

#include <string>

#include "methodio/method_run.h"
#include "tests/methods/method_runner.h"

namespace sumvelta::testing {
namespace {

// Whatever the input file holds, the composite Simpson rule ends with one of
// its own lines and a trailer, never with "inf" or "nan".
TEST(SimpsonHostileInput, EndsWithItsOwnLine) {
  const std::string long_line(300, '9');
  const std::string long_formula = std::string(150, '(') + "x" + std::string(150, ')');
  const struct {
    const char* what;
    std::string input;
    std::string expected_line;
  } cases[] = {
      {"empty file", "", "An Error Has Occurred in EndPoint A value."},
      {"binary bytes", std::string("\x00\xff\x1b[2J\x07\x80", 7) + "\n\x01\x02\n",
       "An Error Has Occurred in EndPoint A value."},
      {"300-character value line", "0\n" + long_line + "\n6\nx\n",
       "An Error Has Occurred in EndPoint B value."},
      // Cut at 255 characters the formula loses its closing parentheses.
      {"300-character formula", "0\n1\n6\n" + long_formula + "\n",
       "An error has occurred while evaluating the function: " + long_formula.substr(0, 255)},
      // The most the form allows is odd: the rule runs on 32768.
      {"32767 subintervals, the most", "0\n1\n32767\n1\n",
       "evaluated from:   0.0000000000 to   1.0000000000 is =   1.0000000000"},
      {"32768 subintervals", "0\n3\n32768\nx^2\n", "Subintervals set to a default of 10,"},
      {"negative subintervals", "0\n3\n-6\nx^2\n", "Subintervals set to a default of 10,"},
      {"1E38 summed twice", "0\n1\n4\n1E38\n", kOverflowLine},
      // One step of 2E38 would be beyond the real range; the even count halves it.
      {"step beyond the real range", "-1E38\n1E38\n1\nx\n",
       "evaluated from: -1.0000000000E+38 to  1.0000000000E+38 is =   0.0000000000"},
      {"function beyond the real range", "0\n1\n4\nexp(100)\n",
       "An error has occurred while evaluating the function: exp(100)"},
      {"limits near the real range", "-1E38\n1E38\n2\nx/1E38\n",
       "evaluated from: -1.0000000000E+38 to  1.0000000000E+38 is =   0.0000000000"},
      {"Ctrl-Z in the middle", "0\n3\x1a\n6\nx^2\n",
       "An error has occurred while evaluating the function: "},
  };
  for (const auto& c : cases) {
    const MethodRun run = RunMethodOnText("simpson", c.input);
    EXPECT_FALSE(ShowsInfOrNan(run.report)) << c.what << "\n" << run.report;
    EXPECT_NE(run.report.find("\n" + c.expected_line + "\n"), std::string::npos)
        << c.what << "\n" << run.report;
    EXPECT_TRUE(run.outcome.completed || EndsWithTermination(run.report))
        << c.what << "\n" << run.report;
  }
}

}  // namespace
}  // namespace sumvelta::testing
