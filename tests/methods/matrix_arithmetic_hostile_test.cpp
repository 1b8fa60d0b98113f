/*
 * Drives matrix addition, subtraction and multiplication through one shared table of hostile
 * inputs. For "matrix-add" and "matrix-sub" the text holds one pair of dimensions and then both
 * matrices. For "matrix-mul" each matrix follows its own pair of dimensions. Each row names its
 * method, and the loop compares the report line, the outcome flag and the trailer with what the
 * row expects.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/methods/method_runner.h"

namespace sumvelta::testing {
namespace {

// Text for an r x c matrix whose every entry is `value`, one row per line.
std::string Filled(int rows, int cols, const std::string& value) {
  std::string text;
  for (int r = 0; r < rows; ++r) {
    // The separator goes before every entry but the first, so a row has no leading or trailing
    // blank. Filled(1, 40, "1") is one line of 40 ones.
    for (int c = 0; c < cols; ++c) text += (c ? " " : "") + value;
    text += "\n";
  }
  return text;
}

// The expected line needs only the beginning of a report line. The completes flag decides both
// outcome checks, so a row cannot ask for a run that neither completes nor shows the termination
// trailer.
struct HostileCase {
  const char* what;
  const char* method;
  std::string input;
  const char* expected_line;  // a line the report must hold
  bool completes;             // ends with the success trailer
};

// Whatever the input file holds, the matrix methods end with a report line
// and a trailer, never with "inf" or "nan" and never past their arrays.
TEST(MatrixArithmeticHostileInput, EndsWithItsLineAndATrailer) {
  const std::string long_line(300, '7');
  // The explicit length keeps the NUL at the front. The same bytes serve as a whole file and,
  // after valid dimensions, as the entries of a matrix.
  const std::string binary("\x00\xff\x1b[2J\x07\x80\n\x01\x02\n", 11);
  const char* kOverflow = "A numeric overflow occurred";
  // The rows at the limit stay in range on purpose: 1E37 - (-1E37) = 2E37, and a product entry is
  // 40 * 1E18 * 1E18 = 4E37. The sum of products goes over although its terms fit, since 1E19 *
  // 1E19 = 1E38 and two of them make 2E38. The dimension 65537 would turn into a valid 1 if it
  // were cut to 16 bits.
  const HostileCase cases[] = {
      {"empty file", "matrix-add", "", "An Error Has Occurred in number of rows value.", false},
      {"empty file", "matrix-mul", "", "An Error Has Occurred in number of A rows value.", false},
      {"binary bytes", "matrix-sub", binary, "An Error Has Occurred in number of rows value.",
       false},
      {"binary bytes in a matrix", "matrix-mul", "1\n1\n" + binary,
       "An Error Has Occurred in Array A values.", false},
      {"300-character dimension", "matrix-add", long_line + "\n1\n1\n1\n",
       "An Error Has Occurred in number of rows value.", false},
      {"300-character entry", "matrix-sub", "1\n1\n" + long_line + "\n1\n",
       "An Error Has Occurred in Array A values.", false},
      {"dimension beyond 16 bits", "matrix-add", "1\n65537\n",
       "An Error Has Occurred in number of columns value.", false},
      {"negative dimension", "matrix-mul", "-1\n1\n",
       "An Error Has Occurred in number of A rows value.", false},
      {"fractional dimension", "matrix-mul", "1\n1\n1\n1\n2.5\n1\n",
       "An Error Has Occurred in number of B columns value.", false},
      {"B rows beyond the limit", "matrix-mul", "1\n1\n1\n41\n1\n",
       "An Error Has Occurred in number of B rows value.", false},
      {"40 x 40 at the limit", "matrix-sub",
       "40\n40\n" + Filled(40, 40, "1E37") + Filled(40, 40, "-1E37"), " Matrix C = A-B", true},
      {"40 x 40 product at the limit", "matrix-mul",
       "40\n40\n" + Filled(40, 40, "1E18") + "40\n40\n" + Filled(40, 40, "1E18"),
       " The dimension is 40 x 40.", true},
      {"41 columns of B", "matrix-mul", "1\n40\n" + Filled(1, 40, "1") + "40\n41\n",
       "An Error Has Occurred in number of B columns value.", false},
      {"1E38 summed twice", "matrix-add", "1\n1\n1E38\n1E38\n", kOverflow, false},
      {"1E38 minus -1E38", "matrix-sub", "1\n1\n1E38\n-1E38\n", kOverflow, false},
      {"product beyond the range", "matrix-mul", "1\n1\n1E20\n1\n1\n1E20\n", kOverflow, false},
      {"sum of products beyond the range", "matrix-mul", "1\n2\n1E19 1E19\n2\n1\n1E19\n1E19\n",
       kOverflow, false},
      {"entry beyond the range", "matrix-add", "1\n1\n3.5E38\n1\n",
       "An Error Has Occurred in Array A values.", false},
      {"exponent beyond any type", "matrix-mul", "1\n1\n1\n1\n1\n1E99999\n",
       "An Error Has Occurred in Array B values.", false},
      {"Ctrl-Z inside matrix B", "matrix-add", "1\n2\n1 2\n3\x1a 4\n", " Matrix C = A+B", true},
      {"NUL characters between entries", "matrix-add", std::string("1\n2\n1\0\0 2\n3 4\n", 14),
       " Matrix C = A+B", true},
  };
  for (const HostileCase& c : cases) {
    const MethodRun run = RunMethodOnText(c.method, c.input);
    // The method name is part of the label because two rows share the name "empty file".
    const std::string where = std::string(c.method) + ", " + c.what + ":\n" + run.report;
    EXPECT_FALSE(ShowsInfOrNan(run.report)) << where;
    EXPECT_NE(run.report.find(std::string("\n") + c.expected_line), std::string::npos) << where;
    EXPECT_EQ(run.outcome.completed, c.completes) << where;
    // The trailer must be present exactly when the run does not complete, so the report text and
    // the outcome flag have to agree.
    EXPECT_EQ(EndsWithTermination(run.report), !c.completes) << where;
  }
}

}  // namespace
}  // namespace sumvelta::testing
