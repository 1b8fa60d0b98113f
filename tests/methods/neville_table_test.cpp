#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/methods/method_runner.h"

namespace sumvelta::testing {
namespace {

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
