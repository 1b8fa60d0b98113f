#include <gtest/gtest.h>

#include <string>

#include "tests/methods/method_runner.h"

namespace sumvelta::testing {
namespace {

// q(i+1) = i for i = 1..8 and q1 = 9: every derivative row holds its 1 away
// from the diagonal, so each elimination step has to exchange rows.
std::string CyclicSystem() {
  std::string text = "9\n";
  for (int i = 1; i <= 9; ++i)
    text += "q" + std::to_string(i % 9 + 1) + "-" + std::to_string(i) + "\n";
  for (int i = 1; i <= 9; ++i) {
    for (int j = 1; j <= 9; ++j)
      text += std::string(j == i % 9 + 1 ? "1" : "0") + (j < 9 ? ";" : "\n");
  }
  return text + "0 0 0 0 0 0 0 0 0\n0.00001\n100\n";
}

// Whatever the input file holds, Newton's method ends with the line it names
// and its trailer (or its own closing lines), never with "inf" or "nan".
TEST(NewtonSystemsHostileInput, EndsWithItsLineAndATrailer) {
  const std::string long_formula = "q1" + std::string(298, '+') + "1";
  const struct {
    const char* what;
    std::string input;
    Ending ending;
    const char* line;  // a line the report must hold
  } cases[] = {
      {"empty file", "", Ending::kTerminated, "An Error Has Occurred in Dimension."},
      {"binary bytes", std::string("\x00\xff\x1b[2J\x07\x80", 7) + "\n\x01\x02\n",
       Ending::kTerminated, "An Error Has Occurred in Dimension."},
      {"dimension 0", "0\n", Ending::kTerminated, "An Error Has Occurred in Dimension."},
      {"dimension 9", CyclicSystem(), Ending::kCompleted,
       " q1 =   9.0000000000\n q2 =   1.0000000000\n"},
      {"file ends after the dimension", "1\n", Ending::kTerminated,
       "An error occurred while evaluating function: ;"},
      {"300-character formula", "1\n" + long_formula + "\n1\n0\n", Ending::kTerminated,
       "An error occurred while evaluating function: q1+++"},
      {"300-character start value", "1\nq1-1\n1\n" + std::string(300, '1') + "\n",
       Ending::kTerminated, "An error has occurred while reading in the Initial Approximation"},
      {"start beyond the real range", "1\nq1-1\n1\n1E300\n", Ending::kTerminated,
       "A numeric overflow occurred"},
      {"1E38 summed twice", "1\n1E38+1E38\n1\n0\n", Ending::kTerminated,
       "An error occurred while evaluating function: 1E38+1E38;"},
      {"division by zero", "1\nq1/0\n1\n0\n", Ending::kTerminated,
       "An error occurred while evaluating function: q1/0;"},
      {"corrections beyond the real range", "1\n1E38\n3E-39\n0\n", Ending::kTerminated,
       "A numeric overflow occurred"},
      {"derivative below the real range", "1\nq1-1\n1E-39\n0\n", Ending::kTerminated,
       "An error occurred while evaluating function: 1E-39;"},
      {"no root: the iteration wanders", "1\nq1^2+1\n2*q1\n0.5\n0.00001\n40\n", Ending::kOwnLines,
       " The maximumn number of iterations has been exceeded"},
      {"separators only", "2\nq1\nq2\n;;;;\n#\n1 1\n", Ending::kTerminated,
       "An error occurred while evaluating function: ;"},
  };
  for (const auto& c : cases) {
    ExpectReport(RunMethodOnText("newton", c.input), c.what, c.line, c.ending);
  }
}

}  // namespace
}  // namespace sumvelta::testing
