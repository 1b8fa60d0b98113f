/*
 * Runs the poisson method on input texts held in memory and checks how its report ends when the
 * input is empty, malformed, out of range or merely extreme. Each table row pairs an input with a
 * line the report must contain and one of three endings, and a single loop puts the rows through
 * RunMethodOnText. The input is read by position: endpoints a, b, c and d, two mesh sizes,
 * tolerance, iterations and five formulas, so a row that drops or adds a line shifts what follows
 * it.
 */
#include <gtest/gtest.h>

#include <string>

#include "methodio/method_run.h"
#include "tests/methods/method_runner.h"

namespace sumvelta::testing {
namespace {

// Tolerance, iterations and the five formulas of the 400xy problem.
const std::string kRest = "0.00001\n100\n0\n0\n200*y\n0\n200*x\n";
// With mesh sizes of 4, each step on this square is 0.5 / 4 = 0.125, so x = 0.25 is a mesh line
// and the source 1/(x-0.25) divides by zero there.
const std::string kSquare = "0\n0.5\n0\n0.5\n";

// Whatever the input file holds, the Poisson method ends with a report line
// and its trailer, never with "inf" or "nan".
TEST(PoissonHostileInput, EndsWithItsMessageAndTrailer) {
  // kOwnEnding is a run that neither completes nor closes with the common termination trailer, as
  // expected of the largest mesh with its limit of 3 iterations.
  enum Ending { kTerminated, kCompleted, kOwnEnding };
  const struct {
    const char* what;
    // A std::string, since the binary row starts with a NUL byte, at which a plain C string would
    // end.
    std::string input;
    const char* line;  // the report line the run ends with, before its trailer
    Ending ending;
  } cases[] = {
      {"empty file", "", "An error has occurred in EndPoint A value.", kTerminated},
      {"binary bytes", std::string("\x00\xff\x1b[2J\x07\x80", 7) + "\n\x01\x02\n",
       "An error has occurred in EndPoint A value.", kTerminated},
      {"300-digit endpoint", "0\n0.5\n0\n" + std::string(300, '9') + "\n4\n4\n" + kRest,
       "An error has occurred in EndPoint D value.", kTerminated},
      {"Ctrl-Z after the endpoints", kSquare + "\x1a" + "4\n4\n" + kRest,
       "An error has occurred while evaluating the function: ", kTerminated},
      {"endpoints 2E38 apart", "-1E38\n1E38\n0\n0.5\n4\n4\n" + kRest, kOverflowLine, kTerminated},
      {"source beyond the real range", "0\n1E10\n0\n1E10\n4\n4\n0.00001\n100\n1E38\n0\n0\n0\n0\n",
       kOverflowLine, kTerminated},
      {"steps of very different size", "0\n1\n0\n1E-30\n4\n4\n" + kRest, kOverflowLine,
       kTerminated},
      {"a y step below the real range", "0\n1\n0\n1E-38\n4\n4\n" + kRest,
       "A divide by zero error has occurred during method execution.", kTerminated},
      {"f failing inside the mesh", kSquare + "4\n4\n0.00001\n100\n1/(x-0.25)\n0\n0\n0\n0\n",
       "An error has occurred while evaluating the function: 1/(x-0.25)", kTerminated},
      {"formulas missing", kSquare + "4\n4\n0.00001\n100\n",
       "An error has occurred while evaluating the function: ", kTerminated},
      {"mesh sizes 0 and 41", kSquare + "0\n41\n" + kRest, "The method completed successfully.",
       kCompleted},
      {"mesh sizes beyond 16 bits", kSquare + "40000\n-40000\n" + kRest,
       "The method completed successfully.", kCompleted},
      {"the largest mesh", kSquare + "40\n40\n0.00001\n3\n0\n0\n200*y\n0\n200*x\n",
       " Procedure terminated.", kOwnEnding},
      {"b equal to a", "1\n1\n0\n1\n4\n4\n" + kRest, "The method completed successfully.",
       kCompleted},
      {"diverging boundary values", kSquare + "4\n4\n0.00001\n100\n0\n1E38\n1E38\n1E38\n1E38\n",
       "The method completed successfully.", kCompleted},
  };
  for (const auto& c : cases) {
    const MethodRun run = RunMethodOnText("poisson", c.input);
    EXPECT_FALSE(ShowsInfOrNan(run.report)) << c.what << "\n" << run.report;
    // The line is searched for in the whole report, so its position is not checked here.
    EXPECT_NE(run.report.find(c.line), std::string::npos) << c.what << "\n" << run.report;
    EXPECT_EQ(run.outcome.completed, c.ending == kCompleted) << c.what << "\n" << run.report;
    // This and the check before it apply to every row, so kOwnEnding requires both to be false.
    EXPECT_EQ(EndsWithTermination(run.report), c.ending == kTerminated) << c.what << "\n"
                                                                        << run.report;
  }
}

}  // namespace
}  // namespace sumvelta::testing
