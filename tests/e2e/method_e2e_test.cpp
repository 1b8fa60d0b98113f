// A method from the menu to its report, in a real terminal: the form route
// and the file route of the bisection method, the Horner form's graph and
// back, Cancel at every step, and runs in a row sharing their report's window.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace sumvelta::e2e {
namespace {

const fs::path kExamples = fs::path(SUMVELTA_SOURCE_DIR) / "examples";

// Applications, Single Variable Equations, then the method's letter.
bool OpenRootMethod(const Session& s, const char* letter) {
  s.Keys("M-a");
  if (!s.WaitForText("│ Single Variable Equations")) return false;
  s.Text("s");
  if (!s.WaitForText("│ Bisection Method")) return false;
  s.Text(letter);
  return s.WaitForText("Please Select Input Method");
}

// The front window is an editor on the report: its title, and its text.
bool ReportShown(const Session& s, const std::string& input) {
  return s.WaitFor([&] {
    const std::string screen = s.Screen();
    return screen.find("default.out ═") != std::string::npos &&
           screen.find("Bisection Method") != std::string::npos &&
           screen.find("Input File: " + input) != std::string::npos;
  });
}

// Only the script the session runs is in its directory.
bool NothingWritten(const Session& s) {
  for (const auto& entry : fs::directory_iterator(s.dir())) {
    const std::string name = entry.path().filename().string();
    if (name != "run.sh") return false;
  }
  return true;
}

TEST(MethodEndToEnd, TheFormRouteSavesDefaultInAndShowsTheReport) {
  REQUIRE_TMUX();
  Session s("form-route");
  ASSERT_TRUE(s.Started()) << s.Screen();
  ASSERT_TRUE(OpenRootMethod(s, "b")) << s.Screen();
  s.Text("t");
  ASSERT_TRUE(s.WaitForText("Endpoint A:")) << s.Screen();
  for (const char* field : {"1", "2", "0.00001", "100"}) {
    s.Text(field);
    s.Keys("Tab");
  }
  s.Text("x^3+4*x^2-10");
  s.Keys("M-k");
  ASSERT_TRUE(s.WaitForText("Save file as")) << s.Screen();
  EXPECT_NE(s.Screen().find("DEFAULT.IN"), std::string::npos) << s.Screen();
  s.Keys("Enter");
  ASSERT_TRUE(ReportShown(s, (s.dir() / "DEFAULT.IN").string())) << s.Screen();
  EXPECT_TRUE(ReadFile(s.dir() / "DEFAULT.IN").starts_with("1\t # Endpoint A\n"));
  EXPECT_NE(ReadFile(s.dir() / "default.out").find("The method completed successfully."),
            std::string::npos);
}

TEST(MethodEndToEnd, TheFileRouteRunsAnExampleFile) {
  REQUIRE_TMUX();
  Session s("file-route");
  fs::copy_file(kExamples / "bisection.in", s.dir() / "bisection.in");
  ASSERT_TRUE(s.Started()) << s.Screen();
  ASSERT_TRUE(OpenRootMethod(s, "b")) << s.Screen();
  s.Text("f");
  ASSERT_TRUE(s.WaitForText("Execute")) << s.Screen();
  s.Text("bisection.in");
  s.Keys("Enter");
  ASSERT_TRUE(ReportShown(s, (s.dir() / "bisection.in").string())) << s.Screen();
}

TEST(MethodEndToEnd, TheHornerGraphAndBackToTheForm) {
  REQUIRE_TMUX();
  Session s("graph", Launch{kProgram, {}, "SUMVELTA_GRAPHICS=text", {}});
  ASSERT_TRUE(s.Started()) << s.Screen();
  ASSERT_TRUE(OpenRootMethod(s, "h")) << s.Screen();
  s.Text("t");
  ASSERT_TRUE(s.WaitForText("Initial Approximation")) << s.Screen();
  for (const char* field : {"0", "1E-10", "50", "3"}) {
    s.Text(field);
    s.Keys("Tab");
  }
  s.Text("1 -6 11 -6");
  s.Keys("M-g");
  ASSERT_TRUE(s.WaitForText("Graph of Polynomial Coefficients:")) << s.Screen();
  EXPECT_TRUE(s.WaitForText("Press <Return> to Exit...")) << s.Screen();
  s.Keys("Enter");
  // The desktop comes back whole, the form with what was typed.
  ASSERT_TRUE(s.WaitForText("═ Horner's Method ═")) << s.Screen();
  EXPECT_TRUE(s.WaitFor([&] {
    const auto rows = s.Rows();
    return rows.size() == 25 && rows[0].starts_with("  File  Tools  Applications") &&
           rows[24].starts_with(" Alt-X Exit") &&
           s.Screen().find("1 -6 11 -6") != std::string::npos;
  })) << s.Screen();
  s.Keys("Escape");
  EXPECT_TRUE(s.WaitForNo("Horner's Method")) << s.Screen();
  EXPECT_TRUE(NothingWritten(s));
}

TEST(MethodEndToEnd, CancelAtEveryStepRunsWritesAndOpensNothing) {
  REQUIRE_TMUX();
  Session s("cancel");
  ASSERT_TRUE(s.Started()) << s.Screen();
  const std::string desktop = BelowMenuBar(s);
  struct Step {
    const char* choice;  // in the input selection ("" to cancel it)
    const char* shows;   // what the next dialog shows
    bool through_form;   // OK the form first, then cancel the save dialog
  };
  for (const Step& step : {Step{"", "", false}, Step{"t", "Endpoint A:", false},
                           Step{"t", "Endpoint A:", true}, Step{"f", "Execute", false}}) {
    ASSERT_TRUE(OpenRootMethod(s, "b")) << s.Screen();
    if (*step.choice != '\0') {
      s.Text(step.choice);
      ASSERT_TRUE(s.WaitForText(step.shows)) << s.Screen();
    }
    if (step.through_form) {
      s.Text("1");  // Maximum Iterations must hold a number for OK
      for (int i = 0; i < 3; ++i) s.Keys("Tab");
      s.Text("100");
      s.Keys("M-k");
      ASSERT_TRUE(s.WaitForText("Save file as")) << s.Screen();
    }
    s.Keys("Escape");
    EXPECT_TRUE(s.WaitFor([&] { return BelowMenuBar(s) == desktop; })) << step.choice << s.Screen();
  }
  EXPECT_TRUE(NothingWritten(s));
}

// Each run shows its report in the window of the run before; a window whose
// text was changed is left as it is, and the next report gets a new one.
TEST(MethodEndToEnd, RunsShareTheReportWindowUntilItsTextIsChanged) {
  REQUIRE_TMUX();
  Session s("two-runs");
  fs::copy_file(kExamples / "bisection.in", s.dir() / "first.in");
  fs::copy_file(kExamples / "bisection.in", s.dir() / "second.in");
  ASSERT_TRUE(s.Started()) << s.Screen();
  const auto run = [&](const char* name) {
    ASSERT_TRUE(OpenRootMethod(s, "b")) << s.Screen();
    s.Text("f");
    ASSERT_TRUE(s.WaitForText("Execute")) << s.Screen();
    s.Text(name);
    s.Keys("Enter");
    ASSERT_TRUE(ReportShown(s, (s.dir() / name).string())) << s.Screen();
  };
  run("first.in");
  run("second.in");
  s.Text("Edited: ");
  ASSERT_TRUE(s.WaitForText("║Edited: Bisection Method")) << s.Screen();
  run("first.in");
  EXPECT_EQ(s.Screen().find("Edited: "), std::string::npos) << s.Screen();
  // Behind the new window, the edited one; behind that, none.
  s.Keys("M-F3");
  EXPECT_TRUE(s.WaitForText("║Edited: Bisection Method")) << s.Screen();
  EXPECT_TRUE(ReportShown(s, (s.dir() / "second.in").string())) << s.Screen();
  s.Keys("M-F3");
  ASSERT_TRUE(s.WaitForText("has been modified. Save?")) << s.Screen();
  s.Text("n");
  EXPECT_TRUE(s.WaitForNo("default.out")) << s.Screen();
}

// Options, Report Detail switched to Steps; a run shows its Steps lines in
// the report window; Edit, Copy as CSV puts the run's table into the
// clipboard, which Show clipboard then shows.
TEST(MethodEndToEnd, StepsLinesInTheReportAndCopyAsCsvOfTheRun) {
  REQUIRE_TMUX();
  Session s("steps");
  fs::copy_file(kExamples / "bisection.in", s.dir() / "bisection.in");
  ASSERT_TRUE(s.Started()) << s.Screen();
  s.Keys("M-o");
  ASSERT_TRUE(s.WaitForText("Report Detail...")) << s.Screen();
  s.Text("d");
  ASSERT_TRUE(s.WaitForText("( ) Steps")) << s.Screen();
  s.Keys("Down");
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForNo("( ) Standard")) << s.Screen();

  ASSERT_TRUE(OpenRootMethod(s, "b")) << s.Screen();
  s.Text("f");
  ASSERT_TRUE(s.WaitForText("Execute")) << s.Screen();
  s.Text("bisection.in");
  s.Keys("Enter");
  ASSERT_TRUE(ReportShown(s, (s.dir() / "bisection.in").string())) << s.Screen();
  EXPECT_TRUE(s.WaitForText("| f(a) =")) << s.Screen();

  s.Keys("M-e");
  ASSERT_TRUE(s.WaitForText("Copy as CSV")) << s.Screen();
  s.Text("a");
  s.Keys("M-e");
  ASSERT_TRUE(s.WaitForText("Show clipboard")) << s.Screen();
  s.Text("s");
  EXPECT_TRUE(s.WaitForText(" Clipboard ")) << s.Screen();
  EXPECT_TRUE(s.WaitForText("n,a,b,p,f(a),f(b),f(p),half-width,lambda")) << s.Screen();
  EXPECT_TRUE(s.WaitForText("1,1,2,1.5,-5,14,2.375,0.5,")) << s.Screen();
}

}  // namespace
}  // namespace sumvelta::e2e
