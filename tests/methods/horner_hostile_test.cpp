/*
 * Runs Horner's method on input it has to refuse or give up on, and checks how the report ends.
 * Each row of the table holds an input text and the line that must explain the failure. The loop
 * runs the method once per row and looks for that line, for the termination trailer and for stray
 * "inf" or "nan" text.
 */
#include <gtest/gtest.h>

#include <string>

#include "methodio/method_run.h"
#include "tests/methods/method_runner.h"

namespace sumvelta::testing {
namespace {

// The polynomial x - 2 written at degree 20: nineteen leading zeros.
std::string DegreeTwentyLine() {
  std::string line;
  // k runs from 20 down to 2, which gives 19 zeros; with "1 -2" the line has the 21 coefficients
  // that degree 20 needs.
  for (int k = 20; k >= 2; --k) line += "0 ";
  return line + "1 -2\n";
}

// Whatever the input file holds, Horner's method ends with one of its own
// lines and a trailer, never with "inf" or "nan".
TEST(HornerHostileInput, EndsWithItsOwnLine) {
  const std::string long_line(300, '9');
  // Some values sit right at a limit. Degree 65538 would wrap to 2 in 16 bits and look valid, so
  // it has to be refused before it is narrowed. With x = 1, adding two coefficients of 1E38 gives
  // 2E38, which a real cannot hold.
  const struct {
    const char* what;
    std::string input;
    std::string expected_line;
  } cases[] = {
      {"empty file", "", "An error has occurred in Initial Approximation value."},
      {"binary bytes", std::string("\x00\xff\x1b[2J\x07\x80", 7) + "\n\x01\x02\n",
       "An error has occurred in Initial Approximation value."},
      {"300-character value line", long_line + "\n1e-5\n100\n1\n2 -4\n",
       "An error has occurred in Initial Approximation value."},
      {"300-digit coefficient", "0\n1e-5\n100\n1\n" + long_line + " -4\n",
       "An error has occurred while reading in the coefficients."},
      {"degree 20, the largest", "0\n1e-5\n100\n20\n" + DegreeTwentyLine(),
       "A divide by zero error has occurred while calculating the root."},
      {"degree 21", "0\n1e-5\n100\n21\n" + DegreeTwentyLine(),
       "An error has occurred in the Polynomial Degree value."},
      {"negative degree", "0\n1e-5\n100\n-1\n2 -4\n",
       "An error has occurred in the Polynomial Degree value."},
      {"degree beyond a 16-bit integer", "0\n1e-5\n100\n65538\n2 -4\n",
       "An error has occurred in the Polynomial Degree value."},
      {"coefficient beyond the real range", "0\n1e-5\n100\n1\n1E39 1\n",
       "An error has occurred while reading in the coefficients."},
      {"1E38 summed twice", "1\n1e-5\n100\n2\n1E38 1E38 1E38\n", kOverflowLine},
      {"all coefficients zero", "1\n1e-5\n100\n2\n0 0 0\n",
       "A divide by zero error has occurred while calculating the root."},
      {"no real root, most iterations", "0.5\n1e-5\n32767\n2\n1 0 1\n",
       "Unable to converge to a real root within 32767 iterations."},
      {"Ctrl-Z in the middle", "0\n1e-5\x1a\n100\n2\n1 -3 2\n",
       "An error has occurred in the Polynomial Degree value."},
  };
  for (const auto& c : cases) {
    const MethodRun run = RunMethodOnText("horner", c.input);
    EXPECT_FALSE(ShowsInfOrNan(run.report)) << c.what << "\n" << run.report;
    EXPECT_NE(run.report.find("\n" + c.expected_line + "\n"), std::string::npos)
        << c.what << "\n" << run.report;
    // No row is expected to succeed, so the termination trailer is required without an
    // alternative.
    EXPECT_TRUE(EndsWithTermination(run.report)) << c.what << "\n" << run.report;
  }
}

}  // namespace
}  // namespace sumvelta::testing
