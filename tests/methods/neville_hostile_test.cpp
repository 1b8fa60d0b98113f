#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "methodio/method_run.h"
#include "tests/methods/method_runner.h"

namespace sumvelta::testing {
namespace {

// m points (i, f) for i = m-1 down to 0, so the method has to sort them.
std::string Points(int m, const std::string& f) {
  std::string text;
  for (int i = m - 1; i >= 0; --i) text += std::to_string(i) + " " + f + "\n";
  return text;
}

// Whatever the input file holds, Neville's method ends with one of its own
// lines and a trailer, never with "inf" or "nan".
TEST(NevilleHostileInput, EndsWithItsOwnLine) {
  const std::string long_line(300, '9');
  const struct {
    const char* what;
    std::string input;
    std::string expected_line;
  } cases[] = {
      {"empty file", "", "An Error Has Occurred in the Value to Interpolate."},
      {"binary bytes", std::string("\x00\xff\x1b[2J\x07\x80", 7) + "\n\x01\x02\n",
       "An Error Has Occurred in the Value to Interpolate."},
      {"300-character value line", long_line + "\n1\n1 1\n",
       "An Error Has Occurred in the Value to Interpolate."},
      {"300-digit abscissa", "1\n2\n1 1\n" + long_line + " 4\n",
       "An error has occurred while reading in the data values."},
      {"no points", "1\n0\n", "An Error Has Occurred in the Number of Data Points."},
      {"101 points", "1\n101\n" + Points(101, "1"),
       "An Error Has Occurred in the Number of Data Points."},
      {"count beyond a 16-bit integer", "1\n40000\n1 1\n",
       "An Error Has Occurred in the Number of Data Points."},
      {"value beyond the real range", "1\n2\n1 1E39\n2 4\n",
       "An error has occurred while reading in the data values."},
      {"1E38 summed twice", "2\n2\n0 1E38\n1 -1E38\n", kOverflowLine},
      {"file ends before the points", "1.5\n3\n1 1\n",
       "incompatible with the selected data points."},
      // The text ends at Ctrl-Z: the third point reads as (0, 0).
      {"Ctrl-Z in the middle", "1.5\n3\n1 1\n2 4\x1a\n3 9\n",
       "The value of f(x) at x =   1.5000000000  is:    2.2500000000"},
  };
  for (const auto& c : cases) {
    const MethodRun run = RunMethodOnText("neville", c.input);
    EXPECT_FALSE(ShowsInfOrNan(run.report)) << c.what << "\n" << run.report;
    EXPECT_NE(run.report.find("\n" + c.expected_line + "\n"), std::string::npos)
        << c.what << "\n" << run.report;
    EXPECT_TRUE(run.outcome.completed || EndsWithTermination(run.report))
        << c.what << "\n" << run.report;
  }
}

// With 100 points the head and the table rows run to 1515 characters; each
// is written whole on one line.
TEST(NevilleLargestTable, WritesLongLinesWhole) {
  // f(x) = x, typed from the last point down; every entry of the table
  // beyond column 0 is exactly 50.5.
  std::string input = "50.5\n100\n";
  for (int i = 99; i >= 0; --i) input += std::to_string(i) + " " + std::to_string(i) + "\n";
  const MethodRun run = RunMethodOnText("neville", input);
  ASSERT_TRUE(run.outcome.completed) << run.report;
  std::vector<std::string> lines;
  std::istringstream text(run.report);
  for (std::string line; std::getline(text, line);) lines.push_back(line);

  std::size_t head = 0;
  while (head < lines.size() && lines[head].rfind("        X      ", 0) != 0) ++head;
  ASSERT_LT(head, lines.size());
  EXPECT_EQ(lines[head].size(), 15u + 100u * 15u);
  EXPECT_EQ(lines[head].substr(lines[head].size() - 15), "    Q(x,99)    ");
  // The table follows after an empty line; row i has i + 2 numbers of 15
  // characters each, with an empty line after every row.
  for (int i = 0; i < 100; ++i) {
    const std::size_t row = head + 2 + 2 * static_cast<std::size_t>(i);
    ASSERT_LT(row, lines.size());
    EXPECT_EQ(lines[row].size(), 15u * static_cast<std::size_t>(i + 2)) << "row " << i;
    if (i > 0) {
      EXPECT_EQ(lines[row].substr(lines[row].size() - 15), " 50.5000000000 ");
    }
  }
  EXPECT_NE(run.report.find("\nThe value of f(x) at x =  50.5000000000  is:   50.5000000000\n"),
            std::string::npos);
}

}  // namespace
}  // namespace sumvelta::testing
