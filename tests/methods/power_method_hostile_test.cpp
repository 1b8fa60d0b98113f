/*
 * Runs the power method on matrices and start vectors that are malformed, out of range or hard to
 * iterate on. An input gives the dimension, the matrix row by row, the initial guess, the
 * tolerance and the iteration limit. Each row states one of three endings and a piece of the
 * report, and ExpectReport does all the checking. Several rows stop after the guess and still
 * reach a result.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/methods/method_runner.h"

namespace sumvelta::testing {
namespace {

// Whatever the input file holds, the power method ends with the line it
// names and its trailer (or its own closing lines), never with "inf" or "nan".
TEST(PowerMethodHostileInput, EndsWithItsLineAndATrailer) {
  // 40 x 40 of ones: eigenvalue 40, eigenvector all ones, reached at once.
  std::string ones_40 = "40\n";
  for (int r = 1; r <= 40; ++r) {
    // The last column gets a newline in place of the blank, so each matrix row has a line of its
    // own.
    for (int c = 1; c <= 40; ++c) ones_40 += c < 40 ? "1 " : "1\n";
  }
  std::string guess_40;
  // The guess 1 to 40 is not an eigenvector itself. One multiplication gives 820 in every
  // component, the sum of 1 to 40, which scales to all ones, and the next one gives the eigenvalue
  // 40.
  for (int i = 1; i <= 40; ++i) guess_40 += std::to_string(i) + " ";
  ones_40 += guess_40 + "\n0.00001\n100\n";

  // The rotation turns (1, 0) into (0, 1) and then (-1, 0), so it never settles. The nilpotent
  // matrix takes (0, 1) to (1, 0) and then to the zero vector. The guesses 1E400 and 1E300 fail
  // with different messages: the first cannot be read as a number, the second is read but is too
  // large for the method's reals.
  const struct {
    const char* what;
    std::string input;
    Ending ending;
    const char* line;  // a line the report must hold
  } cases[] = {
      {"empty file", "", Ending::kTerminated, "An Error Has Occurred in dimension value."},
      {"binary bytes", std::string("\x00\xff\x1b[2J\x07\x80", 7) + "\n\x01\x02\n",
       Ending::kTerminated, "An Error Has Occurred in dimension value."},
      {"300-digit dimension", std::string(300, '9') + "\n", Ending::kTerminated,
       "An Error Has Occurred in dimension value."},
      {"dimension 0", "0\n", Ending::kTerminated, "An Error Has Occurred in dimension value."},
      {"dimension 41", "41\n", Ending::kTerminated, "An Error Has Occurred in dimension value."},
      {"dimension 40", ones_40, Ending::kCompleted,
       " The approximated eigenvalue is:  40.0000000000"},
      {"300-character matrix entry", "1\n" + std::string(300, '7') + "\n1\n", Ending::kTerminated,
       "An Error Has Occurred in Array A values."},
      {"matrix entry beyond the real range", "1\n2E38\n1\n", Ending::kTerminated,
       "An Error Has Occurred in Array A values."},
      {"guess beyond the double range", "1\n2\n1E400\n", Ending::kTerminated,
       "An Error Has Occurred in Initial guess vector x values."},
      {"guess beyond the real range", "1\n2\n1E300\n", Ending::kTerminated,
       "A numeric overflow occurred"},
      {"guess below the real range", "2\n1 0\n0 1\n1E-300 1E-300\n", Ending::kTerminated,
       "This must be a non-zero vector"},
      {"file ends after the matrix", "2\n1 2\n3 4\n", Ending::kTerminated,
       "This must be a non-zero vector"},
      {"1E38 summed twice", "2\n1E38 1E38\n1E38 1E38\n1 1\n", Ending::kTerminated,
       "A numeric overflow occurred"},
      {"rotation: no dominant eigenvalue", "2\n0 -1\n1 0\n1 0\n0.00001\n50\n", Ending::kOwnLines,
       " The maximum number of iterations has been exceeded."},
      {"nilpotent matrix", "2\n0 1\n0 0\n0 1\n", Ending::kOwnLines,
       "Matrix A has a 0 eigenvalue. Restart this method with a different"},
      {"eigenvector with a zero component", "2\n2 0\n0 1\n1 0\n", Ending::kCompleted,
       "its column.\n   2.0000000000\n   0.0000000000\n"},
      {"smallest real entries", "2\n3E-39 0\n0 3E-39\n1 1\n", Ending::kCompleted,
       " The approximated eigenvalue is:   0.0000000000"},
  };
  for (const auto& c : cases) {
    // The report is a temporary that lives until ExpectReport returns, so it can be passed by
    // reference without a named variable.
    ExpectReport(RunMethodOnText("power", c.input), c.what, c.line, c.ending);
  }
}

}  // namespace
}  // namespace sumvelta::testing
