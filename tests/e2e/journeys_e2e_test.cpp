// What a user does from start to end, in a real terminal: a method by its
// form to a report that is searched, printed and kept with the desktop; an
// example file edited and run; a graph and back to the form; help from a
// form field and back. Each journey starts the program afresh in a directory
// of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace sumvelta::e2e {
namespace {

const fs::path kExamples = fs::path(SUMVELTA_SOURCE_DIR) / "examples";

// Applications, Single Variable Equations, the method's letter, then the
// input route's letter: t for the form, f for a file.
bool OpenRootMethod(const Session& s, const char* method, const char* route,
                    const std::string& shows) {
  s.Keys("M-a");
  if (!s.WaitForText("│ Single Variable Equations")) return false;
  s.Text("s");
  if (!s.WaitForText("│ Bisection Method")) return false;
  s.Text(method);
  if (!s.WaitForText("Please Select Input Method")) return false;
  s.Text(route);
  return s.WaitForText(shows);
}

// Types the values into the form's fields, Tab between them.
void Fill(const Session& s, std::initializer_list<const char*> values) {
  bool first = true;
  for (const char* value : values) {
    if (!first) s.Keys("Tab");
    s.Text(value);
    first = false;
  }
}

// The rows between the menu bar and the status line: neither the clock nor
// a status-line message.
std::string BetweenBars(const Session& s) {
  const auto rows = s.Rows();
  std::string text;
  for (std::size_t i = 1; i + 1 < rows.size(); ++i) text += rows[i] + "\n";
  return text;
}

// The help window's title row names the topic.
bool HelpTitled(const Session& s, const std::string& title) {
  return s.WaitFor([&] {
    const auto rows = s.Rows();
    return rows.size() > 2 && rows[2].starts_with("╔═[■]") &&
           rows[2].find("═ " + title + " ═") != std::string::npos;
  });
}

TEST(JourneysEndToEnd, AFormToAReportThatIsSearchedPrintedAndKeptWithTheDesktop) {
  REQUIRE_TMUX();
  Session s("journey-report", Launch{kProgram, {}, "SUMVELTA_PRINTER=printer.out", {}});
  ASSERT_TRUE(s.Started()) << s.Screen();
  ASSERT_TRUE(OpenRootMethod(s, "b", "t", "Endpoint A:")) << s.Screen();
  Fill(s, {"1", "2", "0.00001", "100", "x^3+4*x^2-10"});
  ASSERT_TRUE(s.WaitForText("Function: x^3+4*x^2-10")) << s.Screen();
  s.Keys("M-k");
  ASSERT_TRUE(s.WaitForText("Save file as")) << s.Screen();
  ASSERT_TRUE(s.WaitForText("DEFAULT.IN")) << s.Screen();
  s.Keys("Enter");
  const std::string title = (s.dir() / "default.out").string() + " ═";
  ASSERT_TRUE(s.WaitForText(title)) << s.Screen();
  EXPECT_TRUE(s.WaitForText("Input File: " + (s.dir() / "DEFAULT.IN").string())) << s.Screen();

  // Find: the window scrolls to the match, the cursor after it.
  s.Keys("M-s");
  s.Text("f");
  ASSERT_TRUE(s.WaitForText("═ Find ═")) << s.Screen();
  s.Text("completed");
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForNo("═ Find ═")) << s.Screen();
  EXPECT_TRUE(s.WaitForText("║The method completed successfully.")) << s.Screen();
  EXPECT_TRUE(s.WaitForText(" 33:21 ")) << s.Screen();

  // Print proposes the report in front: the printer file holds it, CR LF
  // and a form feed, and the status line says so.
  s.Keys("M-f");
  s.Text("p");
  ASSERT_TRUE(s.WaitForText(" Print a File ")) << s.Screen();
  // The name field (with its history arrow) holds the report's name.
  ASSERT_TRUE(s.WaitFor([&] {
    for (const std::string& row : s.Rows()) {
      if (row.find("║   default.out ") != std::string::npos && row.find("▐↓▌") != std::string::npos)
        return true;
    }
    return false;
  })) << s.Screen();
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForNo(" Print a File ")) << s.Screen();
  EXPECT_TRUE(s.WaitForText("\n Printed default.out.")) << s.Screen();
  const std::string report = ReadFile(s.dir() / "default.out");
  std::string printed;
  for (char c : report) printed += c == '\n' ? std::string("\r\n") : std::string(1, c);
  printed += "\f\r\n";
  EXPECT_TRUE(s.WaitFor([&] { return ReadFile(s.dir() / "printer.out") == printed; }))
      << ReadFile(s.dir() / "printer.out");

  // Save the desktop, quit, start again here and retrieve it.
  s.Keys("M-o");
  s.Text("s");
  ASSERT_TRUE(s.WaitFor([&] { return fs::exists(s.dir() / "Sumvelta.DSK"); })) << s.Screen();
  EXPECT_TRUE(s.WaitForText("\n Saved the desktop in Sumvelta.DSK.")) << s.Screen();
  const std::string saved = BetweenBars(s);
  s.Keys("M-x");
  ASSERT_TRUE(s.WaitFor([&] { return fs::exists(s.dir() / "status"); })) << s.Screen();
  EXPECT_EQ(ReadFile(s.dir() / "status"), "0\n");
  s.Restart();
  ASSERT_TRUE(s.Started()) << s.Screen();
  EXPECT_EQ(s.Screen().find(title), std::string::npos) << s.Screen();
  s.Keys("M-o");
  s.Text("r");
  ASSERT_TRUE(s.WaitForText(title)) << s.Screen();
  EXPECT_TRUE(s.WaitFor([&] { return BetweenBars(s) == saved; })) << s.Screen();
  // The retrieved window's text goes to the clipboard as before.
  s.Keys("Home");
  s.Keys("S-End");
  s.Keys("C-Insert");
  s.Keys("M-e");
  s.Text("s");
  ASSERT_TRUE(s.WaitForText(" Clipboard ")) << s.Screen();
  EXPECT_TRUE(s.WaitForText("║The method completed successfully.")) << s.Screen();
}

TEST(JourneysEndToEnd, AnExampleFileEditedSavedAndRunByTheFileRoute) {
  REQUIRE_TMUX();
  Session s("journey-edit", Launch{kProgram, "bisection.in", {}, [](const fs::path& dir) {
                                     fs::copy_file(kExamples / "bisection.in",
                                                   dir / "bisection.in");
                                   }});
  ASSERT_TRUE(s.Started()) << s.Screen();
  ASSERT_TRUE(s.WaitForText("║1               # Endpoint A")) << s.Screen();
  s.Keys("Delete");
  s.Text("1.25");
  ASSERT_TRUE(s.WaitForText("║1.25               # Endpoint A")) << s.Screen();
  s.Keys("F2");
  ASSERT_TRUE(s.WaitFor([&] {
    return ReadFile(s.dir() / "bisection.in").starts_with("1.25               # Endpoint A\n");
  })) << ReadFile(s.dir() / "bisection.in");

  ASSERT_TRUE(OpenRootMethod(s, "b", "f", "Execute")) << s.Screen();
  s.Text("bisection.in");
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForText((s.dir() / "default.out").string() + " ═")) << s.Screen();
  EXPECT_TRUE(s.WaitForText("Input File: " + (s.dir() / "bisection.in").string())) << s.Screen();
  EXPECT_TRUE(s.WaitForText("Endpoint A is:                 1.2500000000")) << s.Screen();
  EXPECT_TRUE(s.WaitForText("    1            1.2500000000   2.0000000000   1.6250000000"))
      << s.Screen();
  // Behind the report, the edited file.
  s.Keys("M-F3");
  EXPECT_TRUE(s.WaitForText((s.dir() / "bisection.in").string() + " ═")) << s.Screen();
  EXPECT_TRUE(s.WaitForText("║1.25               # Endpoint A")) << s.Screen();
}

TEST(JourneysEndToEnd, AGraphFromAFormAndBackToTheFormAndTheDesktop) {
  REQUIRE_TMUX();
  Session s("journey-graph", Launch{kProgram, {}, "SUMVELTA_GRAPHICS=text", {}});
  ASSERT_TRUE(s.Started()) << s.Screen();
  const std::string desktop = BelowMenuBar(s);
  ASSERT_TRUE(OpenRootMethod(s, "h", "t", "Initial Approximation")) << s.Screen();
  Fill(s, {"0", "1E-10", "50", "3", "1 -6 11 -6"});
  ASSERT_TRUE(s.WaitForText("1 -6 11 -6")) << s.Screen();
  const std::string form = BelowMenuBar(s);
  s.Keys("M-g");
  ASSERT_TRUE(s.WaitForText("Graph of Polynomial Coefficients:")) << s.Screen();
  EXPECT_EQ(s.Screen().find("═ Horner's Method ═"), std::string::npos) << s.Screen();
  ASSERT_TRUE(s.WaitForText("Press <Return> to Exit...")) << s.Screen();
  s.Keys("Enter");
  // The form as it was, with its values.
  ASSERT_TRUE(s.WaitFor([&] { return BelowMenuBar(s) == form; })) << s.Screen();
  s.Keys("Escape");
  EXPECT_TRUE(s.WaitFor([&] { return BelowMenuBar(s) == desktop; })) << s.Screen();
}

TEST(JourneysEndToEnd, HelpFromAFormFieldAReferenceBackAndTheFormRemains) {
  REQUIRE_TMUX();
  Session s("journey-help");
  ASSERT_TRUE(s.Started()) << s.Screen();
  ASSERT_TRUE(OpenRootMethod(s, "b", "t", "Endpoint A:")) << s.Screen();
  Fill(s, {"1", "2"});
  ASSERT_TRUE(s.WaitForText("Endpoint B: 2 ")) << s.Screen();
  s.Keys("F1");  // on Endpoint B
  ASSERT_TRUE(HelpTitled(s, "Endpoint")) << s.Screen();
  EXPECT_TRUE(s.WaitForText("An endpoint is an end of the interval")) << s.Screen();
  s.Keys("Tab");  // "formula"
  s.Keys("Enter");
  ASSERT_TRUE(HelpTitled(s, "Formulas")) << s.Screen();
  s.Keys("M-F1");
  ASSERT_TRUE(HelpTitled(s, "Endpoint")) << s.Screen();
  s.Keys("Escape");
  ASSERT_TRUE(s.WaitForNo("An endpoint is an end")) << s.Screen();
  EXPECT_TRUE(s.WaitForText("═ Bisection Method ═")) << s.Screen();
  EXPECT_TRUE(s.WaitForText("Endpoint A: 1 ")) << s.Screen();
  // The field that asked for help has the keys again.
  s.Keys("End");
  s.Text("5");
  EXPECT_TRUE(s.WaitForText("Endpoint B: 25 ")) << s.Screen();
}

}  // namespace
}  // namespace sumvelta::e2e
