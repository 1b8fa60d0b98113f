// Working the way a student works, in a real terminal: yesterday's input
// file opened in its form, changed and run; an input file edited and run
// from its window, the report read again into its one window; a mistyped
// formula found where it was typed.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace sumvelta::e2e {
namespace {

const fs::path kExamples = fs::path(SUMVELTA_SOURCE_DIR) / "examples";

Launch WithExample(const char* example, const char* as, std::string arguments = {}) {
  return Launch{kProgram, std::move(arguments), {}, [example, as](const fs::path& dir) {
                  fs::copy_file(kExamples / example, dir / as);
                }};
}

// The front window's title names the report and it shows the text.
bool ReportShows(const Session& s, const std::string& text) {
  return s.WaitFor([&] {
    const std::string screen = s.Screen();
    return screen.find((s.dir() / "default.out").string() + " ═") != std::string::npos &&
           screen.find(text) != std::string::npos;
  });
}

TEST(WorkflowEndToEnd, AnInputFileOpenedInItsFormChangedAndRun) {
  REQUIRE_TMUX();
  Session s("file-to-form", WithExample("poisson.in", "poisson.in"));
  ASSERT_TRUE(s.Started()) << s.Screen();
  s.Keys("M-a");
  ASSERT_TRUE(s.WaitForText("P.D.E. Numerical Solutions")) << s.Screen();
  s.Text("u");
  ASSERT_TRUE(s.WaitForText("Poisson Equation Finite-Difference Method")) << s.Screen();
  s.Text("p");
  ASSERT_TRUE(s.WaitForText("Please Select Input Method")) << s.Screen();
  s.Text("f");
  ASSERT_TRUE(s.WaitForText("Form")) << s.Screen();
  s.Text("poisson.in");
  s.Keys("M-r");
  // The form holds the file's values.
  ASSERT_TRUE(s.WaitForText("Endpoint D (y variable):")) << s.Screen();
  ASSERT_TRUE(s.WaitForText("200*y")) << s.Screen();
  for (int i = 0; i < 7; ++i) s.Keys("Tab");  // Maximum Iterations
  s.Text("50");
  s.Keys("M-k");
  ASSERT_TRUE(s.WaitForText("Save file as")) << s.Screen();
  ASSERT_TRUE(s.WaitForText("poisson.in")) << s.Screen();
  s.Keys("Enter");
  EXPECT_TRUE(ReportShows(s, "The Maximum Iterations is:     50")) << s.Screen();
  EXPECT_TRUE(ReadFile(s.dir() / "poisson.in").starts_with("0\t # Endpoint A (x variable)\n"))
      << ReadFile(s.dir() / "poisson.in");
  EXPECT_NE(ReadFile(s.dir() / "poisson.in").find("50\t # Maximum Iterations\n"),
            std::string::npos);
}

TEST(WorkflowEndToEnd, AnEditedInputFileRunFromItsWindowIntoOneReportWindow) {
  REQUIRE_TMUX();
  Session s("run-in-window", WithExample("bisection.in", "mine.in", "mine.in"));
  ASSERT_TRUE(s.Started()) << s.Screen();
  // Endpoint A, 1 in the example, becomes 1.25 and then 1.5, unsaved.
  const struct {
    const char* endpoint;
    int replaced;  // the characters of the one before
  } edits[] = {{"1.25", 1}, {"1.5", 4}};
  for (const auto& [endpoint, replaced] : edits) {
    ASSERT_TRUE(s.WaitForText("mine.in ═")) << s.Screen();
    s.Keys("C-Home");
    for (int i = 0; i < replaced; ++i) s.Keys("Delete");
    s.Text(endpoint);
    s.Keys("C-F9");
    ASSERT_TRUE(s.WaitForText("Run it with:")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("Bisection Method")) << s.Screen();
    s.Keys("Enter");
    ASSERT_TRUE(ReportShows(s, "Endpoint A is:                 " + std::string(endpoint)))
        << s.Screen();
    s.Keys("F6");  // back to the input file
  }
  // One report window: behind the input file, then nothing else.
  ASSERT_TRUE(s.WaitForText("mine.in ═")) << s.Screen();
  s.Keys("M-F3");
  ASSERT_TRUE(ReportShows(s, "Endpoint A is:                 1.5")) << s.Screen();
  s.Keys("M-F3");
  EXPECT_TRUE(s.WaitForNo("default.out")) << s.Screen();
}

TEST(WorkflowEndToEnd, AMistypedFormulaIsFoundWhereItIsTyped) {
  REQUIRE_TMUX();
  Session s("mistyped-formula");
  ASSERT_TRUE(s.Started()) << s.Screen();
  s.Keys("M-a");
  ASSERT_TRUE(s.WaitForText("│ Single Variable Equations")) << s.Screen();
  s.Text("s");
  ASSERT_TRUE(s.WaitForText("│ Bisection Method")) << s.Screen();
  s.Text("b");
  ASSERT_TRUE(s.WaitForText("Please Select Input Method")) << s.Screen();
  s.Text("t");
  ASSERT_TRUE(s.WaitForText("Endpoint A:")) << s.Screen();
  for (const char* field : {"1", "2", "0.00001", "100"}) {
    s.Text(field);
    s.Keys("Tab");
  }
  s.Text("x^3+4x^2-10");
  s.Keys("M-k");
  ASSERT_TRUE(s.WaitForText("Function: a '*' or an operator is expected at character 6:"))
      << s.Screen();
  // The formula, and the mark under its sixth character.
  const auto rows = s.Rows();
  std::size_t row = 0;
  while (row < rows.size() && rows[row].find("x^3+4x^2-10") == std::string::npos) ++row;
  ASSERT_LT(row + 1, rows.size()) << s.Screen();
  EXPECT_EQ(rows[row + 1].find('^'), rows[row].find("x^3+4x^2-10") + 5) << s.Screen();
  s.Text("r");  // Run Anyway
  ASSERT_TRUE(s.WaitForText("Save file as")) << s.Screen();
  s.Keys("Enter");
  EXPECT_TRUE(ReportShows(s, "A '*' or an operator is expected at character 6: x^3+4x^2-10"))
      << s.Screen();
}

}  // namespace
}  // namespace sumvelta::e2e
