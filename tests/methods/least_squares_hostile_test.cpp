/*
 * Runs least squares on damaged, extreme and borderline data and checks the line and the ending of
 * each report. An input gives the number of points, then one x y pair per line, then the degree.
 * Rows that must complete sit beside rows that must fail, so the table also pins down which odd
 * inputs are still accepted.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/methods/method_runner.h"

namespace sumvelta::testing {
namespace {

// Whatever the input file holds, least squares ends with the line it names
// and a trailer, never with "inf" or "nan".
TEST(LeastSquaresHostileInput, EndsWithItsLineAndATrailer) {
  std::string hundred_points = "100\n";
  for (int i = 1; i <= 100; ++i) {
    // The x values climb evenly from 1.02 to 3.00 and stay distinct after std::to_string rounds
    // them to six decimals. The y values cycle through 0 to 6, for example 0 at i = 7. Distinct x
    // values matter because repeated ones can leave a fit without a unique solution.
    hundred_points += std::to_string(1 + i / 50.0) + " " + std::to_string(i % 7) + "\n";
  }
  const std::string degree_20 = hundred_points + "20\n";
  // The large values fail at different stages: two y values of 1E38 add up to 2E38, while an x of
  // 1E38 already fails when raised to a power, since its square is 1E76.
  const struct {
    const char* what;
    std::string input;
    bool completes;
    const char* line;  // a line the report must hold
  } cases[] = {
      {"empty file", "", false, "An Error Has Occurred in Number of Data Points"},
      {"binary bytes", std::string("\x00\xff\x1b[2J\x07\x80", 7) + "\n\x01\x02\n", false,
       "An Error Has Occurred in Number of Data Points"},
      {"300-digit count", std::string(300, '9') + "\n", false,
       "An Error Has Occurred in Number of Data Points"},
      {"no points", "0\n", false, "An Error Has Occurred in Number of Data Points"},
      {"101 points", "101\n", false, "An Error Has Occurred in Number of Data Points"},
      {"300-character data line", "2\n" + std::string(300, '1') + " 2\n3 4\n1\n", false,
       "An error has occurred while reading in the data values"},
      {"100 points, degree 20", degree_20, true, " a20 = "},
      {"file ends before the points", "5\n1 2\n", false, "This system has no unique solution"},
      {"all points at one x", "4\n2 1\n2 2\n2 3\n2 4\n2\n", false,
       "This system has no unique solution"},
      {"1E38 summed twice", "3\n1 1E38\n1 1E38\n2 1\n1\n", false, "A numeric overflow occurred"},
      {"abscissa 1E38", "3\n1E38 1\n1 2\n2 3\n1\n", false,
       "An error has occurred while performing an exponentiation (power) operation"},
      {"value beyond the real range", "2\n1 2E38\n2 3\n1\n", false,
       "An error has occurred while reading in the data values"},
      {"relative error beyond the real range", "3\n1 3E-39\n2 1E38\n3 -1E38\n1\n", false,
       "A numeric overflow occurred"},
      {"nearly equal abscissae", "3\n1 1\n1.0000000001 2\n1.0000000002 3\n2\n", true,
       "The method completed successfully."},
  };
  for (const auto& c : cases) {
    const MethodRun run = RunMethodOnText("least-squares", c.input);
    EXPECT_FALSE(ShowsInfOrNan(run.report)) << c.what << "\n" << run.report;
    // The text may stand anywhere in the report, because a row can name a fragment such as " a20 =
    // ".
    EXPECT_NE(run.report.find(c.line), std::string::npos) << c.what << "\n" << run.report;
    // A completing row is checked through the outcome flag and a failing row through the trailer
    // text.
    if (c.completes) {
      EXPECT_TRUE(run.outcome.completed) << c.what << "\n" << run.report;
    } else {
      EXPECT_TRUE(EndsWithTermination(run.report)) << c.what << "\n" << run.report;
    }
  }
}

}  // namespace
}  // namespace sumvelta::testing
