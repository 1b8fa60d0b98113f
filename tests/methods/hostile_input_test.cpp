// Whatever an input file holds, every method ends with a report line that
// says what happened and with the ending that line calls for (the success
// trailer, the termination trailer, or the method's own closing lines),
// never with "inf" or "nan" and never past its arrays. One row per case: the
// method, the input, a line the report must hold and how it ends.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "methodio/method_run.h"
#include "tests/methods/method_runner.h"

namespace sumvelta::testing {
namespace {

// Where the report must hold the case's line.
enum class Holds {
  // The test puts a newline on both sides of the text. It therefore cannot match inside a longer
  // line, nor on the very first line of a report, which has no newline before it.
  kLine,       // as a whole line
  // Only the newline in front is added, so a row may give the beginning of a message and leave
  // open how the line goes on.
  kLineStart,  // at the start of a line
  // The text is searched for as it stands. A row can name a piece from the middle of a line, such
  // as " a20 = ", or a run of several lines, as the newton row with dimension 9 does for q1 and
  // q2.
  kText,       // anywhere
};

// One run of a method together with what is expected of it. The rows in Cases() fill the fields by
// position, so a new field belongs at the end or every row has to change. The two pointers refer
// to string literals, which live as long as the program; input and line own their text because
// many rows build it from temporary strings.
struct HostileCase {
  const char* method;  // the batch name
  // Part of the test's name, from which CaseName() drops spaces and punctuation. Within one method
  // two descriptions must still differ after that: "a b" and "a-b" would both become "AB", and
  // GoogleTest does not accept duplicate names.
  const char* what;
  // The complete text of the input file. It may contain NUL bytes, so a row that needs them has to
  // construct the string with an explicit length.
  std::string input;
  std::string line;
  Holds holds;
  // Compared separately from the line, because a message alone does not settle how a run ends.
  // Simpson's "Subintervals set to a default of 10," is followed by a completed run, while other
  // complaints lead to termination. kOwnLines is for runs that stop with neither trailer, for
  // example when power reaches its iteration limit.
  Ending ending;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of HostileCase. Without it a failing test would show the parameter as raw bytes.
void PrintTo(const HostileCase& c, std::ostream* out) {
  *out << c.method << ", " << c.what;
}

// The explicit length is needed because the text begins with a NUL byte, at which a plain C string
// would end and leave nothing of the first part. The second part has no NUL and can be appended as
// an ordinary literal.
const std::string kBinary = std::string("\x00\xff\x1b[2J\x07\x80", 7) + "\n\x01\x02\n";

// m points (i, f) for i = m-1 down to 0, so the method has to sort them.
std::string Points(int m, const std::string& f) {
  std::string text;
  // For m = 3 and f = "1" this gives "2 1", "1 1" and "0 1" on three lines. The abscissas are all
  // different, so with 101 points the count is the only thing wrong with the input.
  for (int i = m - 1; i >= 0; --i) text += std::to_string(i) + " " + f + "\n";
  return text;
}

// The polynomial x - 2 written at degree 20: nineteen leading zeros.
std::string DegreeTwentyLine() {
  std::string line;
  // The loop stops at k = 2, after 19 zeros for x^20 down to x^2. The two coefficients added below
  // bring the line to 21. The same line serves degree 20, where the count fits, and degree 21,
  // where the degree is refused.
  for (int k = 20; k >= 2; --k) line += "0 ";
  return line + "1 -2\n";
}

// n equations of n+1 entries each, all equal to `value`, one per line.
std::string System(int n, const std::string& value) {
  // The dimension comes first, so the result is a complete input for gauss. System(2, "1") gives
  // "2" and then two lines "1 1 1".
  std::string text = std::to_string(n) + "\n";
  for (int r = 0; r < n; ++r) {
    // c runs up to and including n because the last entry of a row is the right-hand side. The
    // separator goes in front of each entry but the first, so no line ends in a space. With equal
    // equations, subtracting the first row from the others leaves nothing but zeros, and no unique
    // solution can be found.
    for (int c = 0; c <= n; ++c) text += (c ? " " : "") + value;
    text += "\n";
  }
  return text;
}

// Text for an r x c matrix whose every entry is `value`, one row per line.
std::string Filled(int rows, int cols, const std::string& value) {
  // Dimensions are not included, since the methods expect them in different places: matrix-sub
  // reads one pair for both matrices, matrix-mul a pair before each. Filled(2, 3, "1") gives two
  // lines "1 1 1".
  std::string text;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) text += (c ? " " : "") + value;
    text += "\n";
  }
  return text;
}

// 100 points and degree 20, the most least squares takes.
std::string HundredPointsDegreeTwenty() {
  std::string text = "100\n";
  // x runs from 1.02 to 3 in steps of 0.02 and y cycles through 0 to 6. The divisor has to be
  // 50.0: integer division would give the first 49 points the same x. Even x^40, the highest power
  // in the normal equations for degree 20, is only about 1.2E19 at x = 3, far inside the range of
  // a real.
  for (int i = 1; i <= 100; ++i) {
    text += std::to_string(1 + i / 50.0) + " " + std::to_string(i % 7) + "\n";
  }
  // The degree follows the points. It asks for 21 coefficients, which 100 different abscissas are
  // enough to determine.
  return text + "20\n";
}

// q(i+1) = i for i = 1..8 and q1 = 9: every derivative row holds its 1 away
// from the diagonal, so each elimination step has to exchange rows.
std::string CyclicSystem() {
  // The dimension, then the nine functions, one per line. For i = 1 the line is "q2-1", for i = 8
  // it is "q9-8", and for i = 9 the remainder is 0 and the line is "q1-9". The solution is thus q1
  // = 9 and q2 = 1, the two values the row for dimension 9 looks for.
  std::string text = "9\n";
  for (int i = 1; i <= 9; ++i)
    text += "q" + std::to_string(i % 9 + 1) + "-" + std::to_string(i) + "\n";
  // Row i of the derivatives has its 1 in column i % 9 + 1, with semicolons between the entries.
  // Row 1 is "0;1;0;0;0;0;0;0;0" and only row 9 has a 1 in the first column. Once rows 1 and 9
  // have changed places, row 9 holds the 1 of column 2, so the next pivot is again at the bottom.
  for (int i = 1; i <= 9; ++i) {
    for (int j = 1; j <= 9; ++j)
      text += std::string(j == i % 9 + 1 ? "1" : "0") + (j < 9 ? ";" : "\n");
  }
  // The start vector of nine zeros, the tolerance and the iteration limit. The functions are
  // linear, so a single Newton step from zero already lands on the solution and the limit of 100
  // is never a concern.
  return text + "0 0 0 0 0 0 0 0 0\n0.00001\n100\n";
}

// 40 x 40 of ones: eigenvalue 40, eigenvector all ones, reached at once.
std::string OnesForty() {
  std::string text = "40\n";
  for (int r = 1; r <= 40; ++r) {
    // The last entry of a row takes the newline in place of a space, so each of the 40 rows is one
    // line of 40 ones.
    for (int c = 1; c <= 40; ++c) text += c < 40 ? "1 " : "1\n";
  }
  // The initial guess is 1, 2, ..., 40 rather than the eigenvector itself. The first product with
  // the matrix has 1 + 2 + ... + 40 = 820 in every component, which scales to all ones; the next
  // product gives 40 in every component, the eigenvalue the report must show.
  for (int i = 1; i <= 40; ++i) text += std::to_string(i) + " ";
  return text + "\n0.00001\n100\n";
}

// Builds the table, grouped by method. A row's input lists its values in the order in which the
// method reads them, so an error can be aimed at one value by spoiling its line. The character
// \x1a ends the text: whatever follows is ignored, and values that are then missing read as 0 or
// as an empty formula. In the gauss row with \x1a the second equation becomes "0 1 0", which still
// has a solution, so that run completes.
std::vector<HostileCase> Cases() {
  using enum Holds;
  using enum Ending;
  // As a number this is about 1E300, which a double can hold but a real cannot. A reader that
  // checked only the double would let it through. It is also longer than the 255 characters at
  // which the simpson formula is cut.
  const std::string long_9(300, '9');
  // About 3.3E299, used by gauss both as a dimension and as a coefficient. The same digits must
  // lead to two different messages, depending on which value was being read.
  const std::string long_3(300, '3');
  // About 7.8E299, used in the matrix and power rows as a dimension or an entry. The message has
  // to name the value at fault, such as the number of rows or Array A.
  const std::string long_7(300, '7');
  // Gaussian elimination and the matrix methods read 11 bytes of binary.
  const std::string binary_11("\x00\xff\x1b[2J\x07\x80\n\x01\x02\n", 11);
  // An unusable dimension ends the run: 0, 99999 and the word "two" are all refused. This differs
  // from poisson, whose mesh sizes of 0, 41 or 40000 do not keep the run from completing.
  const char* kGaussDimension = "An Error Has Occurred in Equation Dimension value.";
  // Expected when an entry is present but is not a real number, such as 1E39 or the bytes
  // \xff\xfe. Entries that are missing because the text has ended are not reading errors; they
  // count as 0 and lead to the next message instead.
  const char* kGaussSystem = "An Error Has Occurred while reading in the system of equations.";
  // Shared by gauss and least-squares. Three unknowns with only "1 2 3 4" given leave two
  // equations of zeros, and four points at x = 2 cannot fix a parabola. A pivot of 1e-39 is too
  // small for a real and counts as 0, whereas 1e-30 is accepted and gives 1e-20 / 1e-30 = 1e10.
  const char* kNoSolution = "This system has no unique solution";
  // Only the beginning of the message, so it must not be combined with kLine; rows that want the
  // whole line use kOverflowLine. A real holds 1E38 but not 2E38. In gauss, subtracting 1E38 from
  // -1E38 gives -2E38, and 1e38 / 1e-38 is 1e76. In matrix-mul, 1E19 * 1E19 = 1E38 still fits, and
  // it is the sum of two such products that overflows.
  const char* kOverflow = "A numeric overflow occurred";
  // Poisson: tolerance, iterations and the five formulas of the 400xy
  // problem, and the square [0, 0.5] x [0, 0.5].
  const std::string poisson_rest = "0.00001\n100\n0\n0\n200*y\n0\n200*x\n";
  // The endpoints a, b, c and d; two mesh sizes and poisson_rest come after them. For u = 400xy
  // the source is 0, and the edges at x = 0.5 and y = 0.5 carry 200*y and 200*x. With 4 steps the
  // mesh lines lie 0.125 apart, so x = 0.25 is one of them and 1/(x-0.25) fails inside the mesh.
  const std::string square = "0\n0.5\n0\n0.5\n";
  // Rows append the number of subintervals and three formulas; when all three are 0 the equation
  // is y'' = 0 and the straight line solves it. The count is never a reason to stop: 40000 and -5
  // complete just as 100 does. Swapping the endpoints and their boundary values, as in "b below
  // a", describes the same line from the other end.
  const std::string line = "0\n1\n1\n3\n";  // shooting: a, b, alpha, beta of y = 1 + 2x
  // The formula has 150 + 1 + 150 = 301 characters. The first 255 keep the 150 opening
  // parentheses, the x and 104 closing ones, so 46 stay open and the evaluation fails. The message
  // quotes the cut text, which is why the row expects substr(0, 255).
  const std::string simpson_formula = std::string(150, '(') + "x" + std::string(150, ')');
  // Extreme input is not always an error, so several rows must complete. Bisection between 1E38
  // and -1E38 has its first midpoint at 0, the root of x, while x^3 at -1E30 would be -1E90 and
  // fails. In matrix-sub 1E37 minus -1E37 is 2E37, and in matrix-mul 40 products of 1E36 add up to
  // 4E37; both fit a real. In poisson a y step of 1E-38 / 4 is too small for a real and counts as
  // 0, hence the division by zero.
  return {
      {"bisection", "empty file", "", "An error has occurred in EndPoint A value.", kLine,
       kTerminated},
      {"bisection", "binary bytes", kBinary, "An error has occurred in EndPoint A value.", kLine,
       kTerminated},
      {"bisection", "300-character line", long_9 + "\n2\n0.00001\n100\nx^2-2\n",
       "An error has occurred in EndPoint A value.", kLine, kTerminated},
      {"bisection", "overflowing endpoints", "1E38\n-1E38\n0.00001\n100\nx\n",
       "Iteration No 1 Converged to a root of:   0.0000000000", kLine, kCompleted},
      {"bisection", "huge function values", "-1E30\n1E30\n0.00001\n100\nx^3\n",
       "An error has occurred while evaluating the function: x^3", kLine, kTerminated},
      {"bisection", "Ctrl-Z in the middle", "1\n2\x1a\n0.00001\n100\nx^2-2\n",
       "An error has occurred while evaluating the function: ", kLine, kTerminated},

      {"horner", "empty file", "", "An error has occurred in Initial Approximation value.", kLine,
       kTerminated},
      {"horner", "binary bytes", kBinary, "An error has occurred in Initial Approximation value.",
       kLine, kTerminated},
      {"horner", "300-character value line", long_9 + "\n1e-5\n100\n1\n2 -4\n",
       "An error has occurred in Initial Approximation value.", kLine, kTerminated},
      {"horner", "300-digit coefficient", "0\n1e-5\n100\n1\n" + long_9 + " -4\n",
       "An error has occurred while reading in the coefficients.", kLine, kTerminated},
      {"horner", "degree 20, the largest", "0\n1e-5\n100\n20\n" + DegreeTwentyLine(),
       "A divide by zero error has occurred while calculating the root.", kLine, kTerminated},
      {"horner", "degree 21", "0\n1e-5\n100\n21\n" + DegreeTwentyLine(),
       "An error has occurred in the Polynomial Degree value.", kLine, kTerminated},
      {"horner", "negative degree", "0\n1e-5\n100\n-1\n2 -4\n",
       "An error has occurred in the Polynomial Degree value.", kLine, kTerminated},
      {"horner", "degree beyond a 16-bit integer", "0\n1e-5\n100\n65538\n2 -4\n",
       "An error has occurred in the Polynomial Degree value.", kLine, kTerminated},
      {"horner", "coefficient beyond the real range", "0\n1e-5\n100\n1\n1E39 1\n",
       "An error has occurred while reading in the coefficients.", kLine, kTerminated},
      {"horner", "1E38 summed twice", "1\n1e-5\n100\n2\n1E38 1E38 1E38\n", kOverflowLine, kLine,
       kTerminated},
      {"horner", "all coefficients zero", "1\n1e-5\n100\n2\n0 0 0\n",
       "A divide by zero error has occurred while calculating the root.", kLine, kTerminated},
      {"horner", "no real root, most iterations", "0.5\n1e-5\n32767\n2\n1 0 1\n",
       "Unable to converge to a real root within 32767 iterations.", kLine, kTerminated},
      {"horner", "Ctrl-Z in the middle", "0\n1e-5\x1a\n100\n2\n1 -3 2\n",
       "An error has occurred in the Polynomial Degree value.", kLine, kTerminated},

      {"neville", "empty file", "", "An Error Has Occurred in the Value to Interpolate.", kLine,
       kTerminated},
      {"neville", "binary bytes", kBinary, "An Error Has Occurred in the Value to Interpolate.",
       kLine, kTerminated},
      {"neville", "300-character value line", long_9 + "\n1\n1 1\n",
       "An Error Has Occurred in the Value to Interpolate.", kLine, kTerminated},
      {"neville", "300-digit abscissa", "1\n2\n1 1\n" + long_9 + " 4\n",
       "An error has occurred while reading in the data values.", kLine, kTerminated},
      {"neville", "no points", "1\n0\n", "An Error Has Occurred in the Number of Data Points.",
       kLine, kTerminated},
      {"neville", "101 points", "1\n101\n" + Points(101, "1"),
       "An Error Has Occurred in the Number of Data Points.", kLine, kTerminated},
      {"neville", "count beyond a 16-bit integer", "1\n40000\n1 1\n",
       "An Error Has Occurred in the Number of Data Points.", kLine, kTerminated},
      {"neville", "value beyond the real range", "1\n2\n1 1E39\n2 4\n",
       "An error has occurred while reading in the data values.", kLine, kTerminated},
      {"neville", "1E38 summed twice", "2\n2\n0 1E38\n1 -1E38\n", kOverflowLine, kLine,
       kTerminated},
      {"neville", "file ends before the points", "1.5\n3\n1 1\n",
       "incompatible with the selected data points.", kLine, kTerminated},
      // The text ends at Ctrl-Z: the third point reads as (0, 0).
      {"neville", "Ctrl-Z in the middle", "1.5\n3\n1 1\n2 4\x1a\n3 9\n",
       "The value of f(x) at x =   1.5000000000  is:    2.2500000000", kLine, kCompleted},

      {"simpson", "empty file", "", "An Error Has Occurred in EndPoint A value.", kLine,
       kTerminated},
      {"simpson", "binary bytes", kBinary, "An Error Has Occurred in EndPoint A value.", kLine,
       kTerminated},
      {"simpson", "300-character value line", "0\n" + long_9 + "\n6\nx\n",
       "An Error Has Occurred in EndPoint B value.", kLine, kTerminated},
      // Cut at 255 characters the formula loses its closing parentheses.
      {"simpson", "300-character formula", "0\n1\n6\n" + simpson_formula + "\n",
       "An error has occurred while evaluating the function: " + simpson_formula.substr(0, 255),
       kLine, kTerminated},
      // The most the form allows is odd: the rule runs on 32768.
      {"simpson", "32767 subintervals, the most", "0\n1\n32767\n1\n",
       "evaluated from:   0.0000000000 to   1.0000000000 is =   1.0000000000", kLine, kCompleted},
      {"simpson", "32768 subintervals", "0\n3\n32768\nx^2\n",
       "Subintervals set to a default of 10,", kLine, kCompleted},
      {"simpson", "negative subintervals", "0\n3\n-6\nx^2\n",
       "Subintervals set to a default of 10,", kLine, kCompleted},
      {"simpson", "1E38 summed twice", "0\n1\n4\n1E38\n", kOverflowLine, kLine, kTerminated},
      // One step of 2E38 would be beyond the real range; the even count halves it.
      {"simpson", "step beyond the real range", "-1E38\n1E38\n1\nx\n",
       "evaluated from: -1.0000000000E+38 to  1.0000000000E+38 is =   0.0000000000", kLine,
       kCompleted},
      {"simpson", "function beyond the real range", "0\n1\n4\nexp(100)\n",
       "An error has occurred while evaluating the function: exp(100)", kLine, kTerminated},
      {"simpson", "limits near the real range", "-1E38\n1E38\n2\nx/1E38\n",
       "evaluated from: -1.0000000000E+38 to  1.0000000000E+38 is =   0.0000000000", kLine,
       kCompleted},
      {"simpson", "Ctrl-Z in the middle", "0\n3\x1a\n6\nx^2\n",
       "An error has occurred while evaluating the function: ", kLine, kTerminated},

      {"euler", "empty file", "", "An Error Has Occurred in EndPoint A value.", kLine, kTerminated},
      {"euler", "binary bytes", kBinary, "An Error Has Occurred in EndPoint A value.", kLine,
       kTerminated},
      {"euler", "300-character initial condition", "0\n1\n4\ny\n" + long_9 + "\n",
       "An Error Has Occurred in Initial Condition.", kLine, kTerminated},
      {"euler", "32767 steps, the most", "0\n32767\n32767\n1\n0\n",
       "     32767.0000000000 32767.0000000000", kLine, kCompleted},
      {"euler", "32768 steps", "0\n1\n32768\ny\n1\n",
       "Number of Aproximations set to default of 100", kLine, kCompleted},
      {"euler", "no steps", "0\n1\n0\ny\n1\n", "Number of Aproximations set to default of 100",
       kLine, kCompleted},
      {"euler", "1E38 summed twice", "0\n1\n1\ny\n1E38\n", kOverflowLine, kLine, kTerminated},
      {"euler", "step beyond the real range", "-1E38\n1E38\n1\ny\n1\n", kOverflowLine, kLine,
       kTerminated},
      {"euler", "solution leaving the real range", "0\n10\n10\ny*y\n10\n",
       "An error has occurred while evaluating the function: y*y", kLine, kTerminated},
      {"euler", "Ctrl-Z before the initial condition", "0\n1\n4\ny\x1a\n1\n",
       "An Error Has Occurred in Initial Condition.", kLine, kTerminated},

      {"matrix-add", "empty file", "", "An Error Has Occurred in number of rows value.", kLineStart,
       kTerminated},
      {"matrix-mul", "empty file", "", "An Error Has Occurred in number of A rows value.",
       kLineStart, kTerminated},
      {"matrix-sub", "binary bytes", binary_11, "An Error Has Occurred in number of rows value.",
       kLineStart, kTerminated},
      {"matrix-mul", "binary bytes in a matrix", "1\n1\n" + binary_11,
       "An Error Has Occurred in Array A values.", kLineStart, kTerminated},
      {"matrix-add", "300-character dimension", long_7 + "\n1\n1\n1\n",
       "An Error Has Occurred in number of rows value.", kLineStart, kTerminated},
      {"matrix-sub", "300-character entry", "1\n1\n" + long_7 + "\n1\n",
       "An Error Has Occurred in Array A values.", kLineStart, kTerminated},
      {"matrix-add", "dimension beyond 16 bits", "1\n65537\n",
       "An Error Has Occurred in number of columns value.", kLineStart, kTerminated},
      {"matrix-mul", "negative dimension", "-1\n1\n",
       "An Error Has Occurred in number of A rows value.", kLineStart, kTerminated},
      {"matrix-mul", "fractional dimension", "1\n1\n1\n1\n2.5\n1\n",
       "An Error Has Occurred in number of B columns value.", kLineStart, kTerminated},
      {"matrix-mul", "B rows beyond the limit", "1\n1\n1\n41\n1\n",
       "An Error Has Occurred in number of B rows value.", kLineStart, kTerminated},
      {"matrix-sub", "40 x 40 at the limit",
       "40\n40\n" + Filled(40, 40, "1E37") + Filled(40, 40, "-1E37"), " Matrix C = A-B", kLineStart,
       kCompleted},
      {"matrix-mul", "40 x 40 product at the limit",
       "40\n40\n" + Filled(40, 40, "1E18") + "40\n40\n" + Filled(40, 40, "1E18"),
       " The dimension is 40 x 40.", kLineStart, kCompleted},
      {"matrix-mul", "41 columns of B", "1\n40\n" + Filled(1, 40, "1") + "40\n41\n",
       "An Error Has Occurred in number of B columns value.", kLineStart, kTerminated},
      {"matrix-add", "1E38 summed twice", "1\n1\n1E38\n1E38\n", kOverflow, kLineStart, kTerminated},
      {"matrix-sub", "1E38 minus -1E38", "1\n1\n1E38\n-1E38\n", kOverflow, kLineStart, kTerminated},
      {"matrix-mul", "product beyond the range", "1\n1\n1E20\n1\n1\n1E20\n", kOverflow, kLineStart,
       kTerminated},
      {"matrix-mul", "sum of products beyond the range", "1\n2\n1E19 1E19\n2\n1\n1E19\n1E19\n",
       kOverflow, kLineStart, kTerminated},
      {"matrix-add", "entry beyond the range", "1\n1\n3.5E38\n1\n",
       "An Error Has Occurred in Array A values.", kLineStart, kTerminated},
      {"matrix-mul", "exponent beyond any type", "1\n1\n1\n1\n1\n1E99999\n",
       "An Error Has Occurred in Array B values.", kLineStart, kTerminated},
      {"matrix-add", "Ctrl-Z inside matrix B", "1\n2\n1 2\n3\x1a 4\n", " Matrix C = A+B",
       kLineStart, kCompleted},
      {"matrix-add", "NUL characters between entries", std::string("1\n2\n1\0\0 2\n3 4\n", 14),
       " Matrix C = A+B", kLineStart, kCompleted},

      {"gauss", "empty file", "", kGaussDimension, kLineStart, kTerminated},
      {"gauss", "binary bytes", binary_11, kGaussDimension, kLineStart, kTerminated},
      {"gauss", "binary bytes in the system", "1\n\xff\xfe\n", kGaussSystem, kLineStart,
       kTerminated},
      {"gauss", "300-character dimension", long_3 + "\n", kGaussDimension, kLineStart, kTerminated},
      {"gauss", "300-character coefficient", "1\n" + long_3 + " 1\n", kGaussSystem, kLineStart,
       kTerminated},
      {"gauss", "dimension 0", "0\n1 1\n", kGaussDimension, kLineStart, kTerminated},
      {"gauss", "dimension beyond 16 bits", "99999\n", kGaussDimension, kLineStart, kTerminated},
      {"gauss", "non-numeric dimension", "two\n1 2 3\n4 5 6\n", kGaussDimension, kLineStart,
       kTerminated},
      {"gauss", "missing equations read as zeros", "3\n1 2 3 4\n", kNoSolution, kLineStart,
       kTerminated},
      {"gauss", "40 equal equations", System(40, "1"), kNoSolution, kLineStart, kTerminated},
      {"gauss", "solution beyond the range", "1\n1e-38 1e38\n", kOverflow, kLineStart, kTerminated},
      {"gauss", "multiplier beyond the range", "2\n1e-30 1e10 1\n1 1 2\n", kOverflow, kLineStart,
       kTerminated},
      {"gauss", "1E38 summed twice", "2\n1 1 1E38\n1 -1 -1E38\n", kOverflow, kLineStart,
       kTerminated},
      {"gauss", "coefficient beyond the range", "1\n1E39 1\n", kGaussSystem, kLineStart,
       kTerminated},
      {"gauss", "pivot below the smallest real", "1\n1e-39 1\n", kNoSolution, kLineStart,
       kTerminated},
      {"gauss", "Ctrl-Z ends the system, the rest reads as 0", "2\n1 0 1\n0 1\x1a 2\n", "  X",
       kLineStart, kCompleted},
      {"gauss", "tiny pivot accepted", "1\n1e-30 1e-20\n", "  X", kLineStart, kCompleted},

      {"least-squares", "empty file", "", "An Error Has Occurred in Number of Data Points", kText,
       kTerminated},
      {"least-squares", "binary bytes", kBinary, "An Error Has Occurred in Number of Data Points",
       kText, kTerminated},
      {"least-squares", "300-digit count", long_9 + "\n",
       "An Error Has Occurred in Number of Data Points", kText, kTerminated},
      {"least-squares", "no points", "0\n", "An Error Has Occurred in Number of Data Points", kText,
       kTerminated},
      {"least-squares", "101 points", "101\n", "An Error Has Occurred in Number of Data Points",
       kText, kTerminated},
      {"least-squares", "300-character data line", "2\n" + std::string(300, '1') + " 2\n3 4\n1\n",
       "An error has occurred while reading in the data values", kText, kTerminated},
      {"least-squares", "100 points, degree 20", HundredPointsDegreeTwenty(), " a20 = ", kText,
       kCompleted},
      {"least-squares", "file ends before the points", "5\n1 2\n", kNoSolution, kText, kTerminated},
      {"least-squares", "all points at one x", "4\n2 1\n2 2\n2 3\n2 4\n2\n", kNoSolution, kText,
       kTerminated},
      {"least-squares", "1E38 summed twice", "3\n1 1E38\n1 1E38\n2 1\n1\n", kOverflow, kText,
       kTerminated},
      {"least-squares", "abscissa 1E38", "3\n1E38 1\n1 2\n2 3\n1\n",
       "An error has occurred while performing an exponentiation (power) operation", kText,
       kTerminated},
      {"least-squares", "value beyond the real range", "2\n1 2E38\n2 3\n1\n",
       "An error has occurred while reading in the data values", kText, kTerminated},
      {"least-squares", "relative error beyond the real range", "3\n1 3E-39\n2 1E38\n3 -1E38\n1\n",
       kOverflow, kText, kTerminated},
      {"least-squares", "nearly equal abscissae", "3\n1 1\n1.0000000001 2\n1.0000000002 3\n2\n",
       "The method completed successfully.", kText, kCompleted},

      {"power", "empty file", "", "An Error Has Occurred in dimension value.", kText, kTerminated},
      {"power", "binary bytes", kBinary, "An Error Has Occurred in dimension value.", kText,
       kTerminated},
      {"power", "300-digit dimension", long_9 + "\n", "An Error Has Occurred in dimension value.",
       kText, kTerminated},
      {"power", "dimension 0", "0\n", "An Error Has Occurred in dimension value.", kText,
       kTerminated},
      {"power", "dimension 41", "41\n", "An Error Has Occurred in dimension value.", kText,
       kTerminated},
      {"power", "dimension 40", OnesForty(), " The approximated eigenvalue is:  40.0000000000",
       kText, kCompleted},
      {"power", "300-character matrix entry", "1\n" + long_7 + "\n1\n",
       "An Error Has Occurred in Array A values.", kText, kTerminated},
      {"power", "matrix entry beyond the real range", "1\n2E38\n1\n",
       "An Error Has Occurred in Array A values.", kText, kTerminated},
      {"power", "guess beyond the double range", "1\n2\n1E400\n",
       "An Error Has Occurred in Initial guess vector x values.", kText, kTerminated},
      {"power", "guess beyond the real range", "1\n2\n1E300\n", kOverflow, kText, kTerminated},
      {"power", "guess below the real range", "2\n1 0\n0 1\n1E-300 1E-300\n",
       "This must be a non-zero vector", kText, kTerminated},
      {"power", "file ends after the matrix", "2\n1 2\n3 4\n", "This must be a non-zero vector",
       kText, kTerminated},
      {"power", "1E38 summed twice", "2\n1E38 1E38\n1E38 1E38\n1 1\n", kOverflow, kText,
       kTerminated},
      {"power", "rotation: no dominant eigenvalue", "2\n0 -1\n1 0\n1 0\n0.00001\n50\n",
       " The maximum number of iterations has been exceeded.", kText, kOwnLines},
      {"power", "nilpotent matrix", "2\n0 1\n0 0\n0 1\n",
       "Matrix A has a 0 eigenvalue. Restart this method with a different", kText, kOwnLines},
      {"power", "eigenvector with a zero component", "2\n2 0\n0 1\n1 0\n",
       "its column.\n   2.0000000000\n   0.0000000000\n", kText, kCompleted},
      {"power", "smallest real entries", "2\n3E-39 0\n0 3E-39\n1 1\n",
       " The approximated eigenvalue is:   0.0000000000", kText, kCompleted},

      {"newton", "empty file", "", "An Error Has Occurred in Dimension.", kText, kTerminated},
      {"newton", "binary bytes", kBinary, "An Error Has Occurred in Dimension.", kText,
       kTerminated},
      {"newton", "dimension 0", "0\n", "An Error Has Occurred in Dimension.", kText, kTerminated},
      {"newton", "dimension 9", CyclicSystem(), " q1 =   9.0000000000\n q2 =   1.0000000000\n",
       kText, kCompleted},
      {"newton", "file ends after the dimension", "1\n",
       "An error occurred while evaluating function: ;", kText, kTerminated},
      {"newton", "300-character formula", "1\nq1" + std::string(298, '+') + "1\n1\n0\n",
       "An error occurred while evaluating function: q1+++", kText, kTerminated},
      {"newton", "300-character start value", "1\nq1-1\n1\n" + std::string(300, '1') + "\n",
       "An error has occurred while reading in the Initial Approximation", kText, kTerminated},
      {"newton", "start beyond the real range", "1\nq1-1\n1\n1E300\n", kOverflow, kText,
       kTerminated},
      {"newton", "1E38 summed twice", "1\n1E38+1E38\n1\n0\n",
       "An error occurred while evaluating function: 1E38+1E38;", kText, kTerminated},
      {"newton", "division by zero", "1\nq1/0\n1\n0\n",
       "An error occurred while evaluating function: q1/0;", kText, kTerminated},
      {"newton", "corrections beyond the real range", "1\n1E38\n3E-39\n0\n", kOverflow, kText,
       kTerminated},
      {"newton", "derivative below the real range", "1\nq1-1\n1E-39\n0\n",
       "An error occurred while evaluating function: 1E-39;", kText, kTerminated},
      {"newton", "no root: the iteration wanders", "1\nq1^2+1\n2*q1\n0.5\n0.00001\n40\n",
       " The maximumn number of iterations has been exceeded", kText, kOwnLines},
      {"newton", "separators only", "2\nq1\nq2\n;;;;\n#\n1 1\n",
       "An error occurred while evaluating function: ;", kText, kTerminated},

      {"shooting", "empty file", "", "An error has occurred in EndPoint A value.", kText,
       kTerminated},
      {"shooting", "binary bytes", kBinary, "An error has occurred in EndPoint A value.", kText,
       kTerminated},
      {"shooting", "300-digit endpoint", long_9 + "\n1\n1\n3\n10\n0\n0\n0\n",
       "An error has occurred in EndPoint A value.", kText, kTerminated},
      {"shooting", "Ctrl-Z after the endpoints", "0\n1\x1a\n1\n3\n10\n0\n0\n0\n",
       "An error has occurred in Boundary A value.", kText, kTerminated},
      {"shooting", "endpoints 2E38 apart", "-1E38\n1E38\n1\n3\n1\n0\n0\n0\n", kOverflowLine, kText,
       kTerminated},
      {"shooting", "solution beyond the real range", line + "100\n0\n1E30\n0\n", kOverflowLine,
       kText, kTerminated},
      {"shooting", "source beyond the real range over one step", "0\n10\n1\n3\n1\n0\n0\n1E38\n",
       kOverflowLine, kText, kTerminated},
      {"shooting", "formula longer than a line holds",
       line + "10\n" + std::string(300, 'x') + "\n0\n0\n",
       "An error has occurred while evaluating the function: ", kText, kTerminated},
      {"shooting", "missing formulas", line + "10\n",
       "An error has occurred while evaluating the function: ", kText, kTerminated},
      {"shooting", "subintervals beyond 16 bits", line + "40000\n0\n0\n0\n",
       "The method completed successfully.", kText, kCompleted},
      {"shooting", "negative subintervals", line + "-5\n0\n0\n0\n",
       "The method completed successfully.", kText, kCompleted},
      {"shooting", "the most subintervals", line + "100\n0\n0\n0\n",
       "The method completed successfully.", kText, kCompleted},
      {"shooting", "b below a", "1\n0\n3\n1\n10\n0\n0\n0\n", "The method completed successfully.",
       kText, kCompleted},
      {"shooting", "z(b) all but 0", "0\n3.14159265\n0\n1\n100\n0\n-1\n0\n",
       "The method completed successfully.", kText, kCompleted},

      {"poisson", "empty file", "", "An error has occurred in EndPoint A value.", kText,
       kTerminated},
      {"poisson", "binary bytes", kBinary, "An error has occurred in EndPoint A value.", kText,
       kTerminated},
      {"poisson", "300-digit endpoint", "0\n0.5\n0\n" + long_9 + "\n4\n4\n" + poisson_rest,
       "An error has occurred in EndPoint D value.", kText, kTerminated},
      {"poisson", "Ctrl-Z after the endpoints", square + "\x1a" + "4\n4\n" + poisson_rest,
       "An error has occurred while evaluating the function: ", kText, kTerminated},
      {"poisson", "endpoints 2E38 apart", "-1E38\n1E38\n0\n0.5\n4\n4\n" + poisson_rest,
       kOverflowLine, kText, kTerminated},
      {"poisson", "source beyond the real range",
       "0\n1E10\n0\n1E10\n4\n4\n0.00001\n100\n1E38\n0\n0\n0\n0\n", kOverflowLine, kText,
       kTerminated},
      {"poisson", "steps of very different size", "0\n1\n0\n1E-30\n4\n4\n" + poisson_rest,
       kOverflowLine, kText, kTerminated},
      {"poisson", "a y step below the real range", "0\n1\n0\n1E-38\n4\n4\n" + poisson_rest,
       "A divide by zero error has occurred during method execution.", kText, kTerminated},
      {"poisson", "f failing inside the mesh",
       square + "4\n4\n0.00001\n100\n1/(x-0.25)\n0\n0\n0\n0\n",
       "An error has occurred while evaluating the function: 1/(x-0.25)", kText, kTerminated},
      {"poisson", "formulas missing", square + "4\n4\n0.00001\n100\n",
       "An error has occurred while evaluating the function: ", kText, kTerminated},
      {"poisson", "mesh sizes 0 and 41", square + "0\n41\n" + poisson_rest,
       "The method completed successfully.", kText, kCompleted},
      {"poisson", "mesh sizes beyond 16 bits", square + "40000\n-40000\n" + poisson_rest,
       "The method completed successfully.", kText, kCompleted},
      {"poisson", "the largest mesh", square + "40\n40\n0.00001\n3\n0\n0\n200*y\n0\n200*x\n",
       " Procedure terminated.", kText, kOwnLines},
      {"poisson", "b equal to a", "1\n1\n0\n1\n4\n4\n" + poisson_rest,
       "The method completed successfully.", kText, kCompleted},
      {"poisson", "diverging boundary values",
       square + "4\n4\n0.00001\n100\n0\n1E38\n1E38\n1E38\n1E38\n",
       "The method completed successfully.", kText, kCompleted},
  };
}

// "matrix-add" and "1E38 summed twice": "matrix_add_1E38SummedTwice".
std::string CaseName(const HostileCase& c) {
  // The batch name comes first. Its hyphens become underscores because a GoogleTest parameter name
  // may hold only letters, digits and underscores.
  std::string name = c.method;
  for (char& ch : name) {
    if (ch == '-') ch = '_';
  }
  name += '_';
  // True at the start, so the first letter of the description is a capital as well. It is set
  // again by each character that is dropped and cleared by each one that is kept.
  bool word_start = true;
  for (const char* p = c.what; *p != '\0'; ++p) {
    // std::isalnum() and std::toupper() are defined only for EOF and values that fit an unsigned
    // char. A plain char may be negative for bytes above 127, so it is converted first.
    const auto ch = static_cast<unsigned char>(*p);
    // Spaces and punctuation are left out and only mark where a word begins. "Ctrl-Z in the
    // middle" becomes "CtrlZInTheMiddle", with the hyphen acting like a space.
    if (!std::isalnum(ch)) {
      word_start = true;
      continue;
    }
    // A digit passes through std::toupper() unchanged but still counts as the start of its word.
    // In "300-digit count" the letters after the hyphen start a new word, which gives
    // "300DigitCount".
    name += word_start ? static_cast<char>(std::toupper(ch)) : static_cast<char>(ch);
    word_start = false;
  }
  return name;
}

// An empty fixture that fixes the parameter type and links the test body to the table below. It
// shares nothing between rows, so they can run in any order or singly.
class HostileInput : public ::testing::TestWithParam<HostileCase> {};

// The body for a single row: it runs the method on the row's text and checks the report three
// ways. None of the checks stops the test, so a wrong line and a wrong ending show up together.
TEST_P(HostileInput, EndsWithItsLineAndItsEnding) {
  const HostileCase& c = GetParam();
  const MethodRun run = RunMethodOnText(c.method, c.input);
  // Refers into run, which must therefore outlive the checks; a reference into a temporary result
  // would dangle.
  const std::string& report = run.report;
  // A copy, since the parameter is const and the newlines added next depend on the row's Holds
  // value.
  std::string wanted = c.line;
  // For "  X" with kLineStart the search text becomes a newline followed by "  X". Dropping the
  // newline would let the match begin in the middle of a line.
  if (c.holds != Holds::kText) wanted.insert(0, "\n");
  // Only kLine closes the text as well. Some of these rows end in a space after "evaluating the
  // function: ", and the newline then proves that the quoted formula is empty.
  if (c.holds == Holds::kLine) wanted += "\n";
  // Checked for completed runs too, because a result that left the range could be printed without
  // any error message.
  EXPECT_FALSE(ShowsInfOrNan(report)) << report;
  EXPECT_NE(report.find(wanted), std::string::npos) << report;
  // Catches a method that writes the right message and then carries on. The whole report is
  // printed on failure, since the ending alone would not show where the run went wrong.
  EXPECT_EQ(EndingOf(run), c.ending) << report;
}

// ValuesIn() copies the rows, so the vector returned by Cases() need not be kept. Each row becomes
// a test of its own and can be selected with a filter by the name that follows the last slash.
INSTANTIATE_TEST_SUITE_P(EveryMethod, HostileInput, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                           // Without this function the tests would be numbered by position, and
                           // inserting a row would rename the ones after it.
                           return CaseName(info.param);
                         });

}  // namespace
}  // namespace sumvelta::testing
