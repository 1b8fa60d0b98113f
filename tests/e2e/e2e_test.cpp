// The program itself in a real terminal: start-up, menus, the calculator,
// help, the video toggle, resizing, the shell and quitting.

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace sumvelta::e2e {
namespace {

TEST(EndToEnd, StartsWithTheAboutBoxAndF10OpensTheMenu) {
  REQUIRE_TMUX();
  Session s("menu");
  ASSERT_TRUE(s.WaitForText("Sumvelta for DOS")) << s.Screen();
  const auto rows = s.Rows();
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_TRUE(rows[0].starts_with("  File  Tools  Applications  Edit  Search  Window  Options"));
  EXPECT_TRUE(rows[24].starts_with(" Alt-X Exit  F1 Help  F3 Open  Alt-F3 Close  F4 Calculator"));
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForNo("Sumvelta for DOS")) << s.Screen();
  s.Keys("F10");
  s.Keys("Enter");  // drops the highlighted "File"
  EXPECT_TRUE(s.WaitForText("│ Open...    F3 │")) << s.Screen();
  // A key that follows Esc at once would read as Alt with that key: wait
  // for the box to close first, as a person would.
  s.Keys("Escape");
  ASSERT_TRUE(s.WaitForNo("│ Open...")) << s.Screen();
  s.Keys("Right");
  s.Keys("Enter");
  EXPECT_TRUE(s.WaitForText("│ About")) << s.Screen();
}

TEST(EndToEnd, CalculatorEvaluates) {
  REQUIRE_TMUX();
  Session s("calculator");
  ASSERT_TRUE(s.Started()) << s.Screen();
  s.Keys("F4");
  ASSERT_TRUE(s.WaitForText(" Calculator ")) << s.Screen();
  s.Text("1/3");
  s.Keys("Enter");
  EXPECT_TRUE(s.WaitForText("0.3333333333 ")) << s.Screen();
  s.Keys("Escape");
  ASSERT_TRUE(s.WaitForNo("0.3333333333")) << s.Screen();
  s.Text("x=");  // preset to 1 at start-up
  EXPECT_TRUE(s.WaitFor([&] {
    const auto rows = s.Rows();
    return rows.size() > 5 && rows[5].find(" 1     ║") != std::string::npos;
  })) << s.Screen();
}

TEST(EndToEnd, HelpWithoutAHelpFile) {
  REQUIRE_TMUX();
  // A copy of the program in a directory of its own: no help file beside it
  // and none in the current directory.
  const fs::path alone =
      fs::temp_directory_path() / ("sumvelta-alone-" + std::to_string(::getpid()));
  fs::remove_all(alone);
  fs::create_directories(alone);
  fs::copy_file(kProgram, alone / "sumvelta");
  Session s("help", (alone / "sumvelta").string());
  ASSERT_TRUE(s.Started()) << s.Screen();
  s.Keys("F1");
  EXPECT_TRUE(s.WaitForText("Could not open help file.")) << s.Screen();
  s.Keys("Enter");
  EXPECT_TRUE(s.WaitForNo("Could not open help file.")) << s.Screen();
  fs::remove_all(alone);
}

// The help window's title row: the top frame row with the topic's title.
bool HelpTitled(const Session& s, const std::string& title) {
  return s.WaitFor([&] {
    const auto rows = s.Rows();
    return rows.size() > 2 && rows[2].starts_with("╔═[■]") &&
           rows[2].find("═ " + title + " ═") != std::string::npos;
  });
}

TEST(EndToEnd, HelpOnTheDesktopInACalculatorAndOnAMenuItem) {
  REQUIRE_TMUX();
  Session s("helpfile");  // the help file beside the program
  ASSERT_TRUE(s.Started()) << s.Screen();
  // The empty desktop has no context of its own: the contents.
  s.Keys("F1");
  ASSERT_TRUE(HelpTitled(s, "Sumvelta Help Contents")) << s.Screen();
  s.Keys("Tab");  // "Applications menu", the first reference
  s.Keys("Enter");
  EXPECT_TRUE(HelpTitled(s, "Applications Menu")) << s.Screen();
  s.Keys("M-F1");
  EXPECT_TRUE(HelpTitled(s, "Sumvelta Help Contents")) << s.Screen();
  s.Keys("Escape");
  ASSERT_TRUE(s.WaitForNo("Sumvelta Help Contents")) << s.Screen();

  // A calculator: its own topic, with the formula language a reference away.
  s.Keys("F4");
  ASSERT_TRUE(s.WaitForText(" Calculator ")) << s.Screen();
  s.Keys("F1");
  ASSERT_TRUE(HelpTitled(s, "Calculator")) << s.Screen();
  EXPECT_TRUE(s.WaitForText("opens a calculator")) << s.Screen();
  s.Keys("Tab");
  s.Keys("Enter");
  EXPECT_TRUE(HelpTitled(s, "Formulas")) << s.Screen();
  s.Keys("F1");  // inside help: the contents, no second window
  EXPECT_TRUE(HelpTitled(s, "Sumvelta Help Contents")) << s.Screen();
  s.Keys("M-F1");
  EXPECT_TRUE(HelpTitled(s, "Formulas")) << s.Screen();
  s.Keys("M-F1");
  EXPECT_TRUE(HelpTitled(s, "Calculator")) << s.Screen();
  s.Keys("Escape");
  ASSERT_TRUE(s.WaitForNo("opens a calculator")) << s.Screen();
  s.Keys("M-F3");  // the calculator closes: the help window had gone
  ASSERT_TRUE(s.WaitForNo("═ Calculator ═")) << s.Screen();

  // A menu item: the highlighted one's topic, and the menu closes.
  s.Keys("F10");
  for (int i = 0; i < 6; ++i) s.Keys("Right");  // Options
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForText("│ Mouse...")) << s.Screen();
  s.Keys("End");  // Toggle video
  s.Keys("F1");
  EXPECT_TRUE(HelpTitled(s, "Toggle Video")) << s.Screen();
  EXPECT_EQ(s.Screen().find("│ Mouse..."), std::string::npos) << s.Screen();
  s.Keys("Escape");
  EXPECT_TRUE(s.WaitForNo("Toggle Video")) << s.Screen();
}

// tmux does not resize its pane when a program asks: a message says so, and
// the desktop stays as it was, the status line on the bottom row.
TEST(EndToEnd, ToggleVideoWhereTheTerminalKeepsItsSize) {
  REQUIRE_TMUX();
  Session s("video");
  ASSERT_TRUE(s.Started()) << s.Screen();
  // The screen but for the clock, which goes on ticking meanwhile.
  auto without_clock = [&s] {
    std::string screen = s.Screen();
    const std::size_t end = screen.find('\n');
    const std::size_t clock = screen.rfind(':', end);
    if (clock != std::string::npos && clock >= 6) screen.replace(clock - 5, 8, "hh:mm:ss");
    return screen;
  };
  const std::string before = without_clock();
  for (int i = 0; i < 2; ++i) {
    s.Keys("M-o");
    ASSERT_TRUE(s.WaitForText("│ Toggle video")) << s.Screen();
    s.Text("t");
    ASSERT_TRUE(s.WaitForNo("│ Toggle video")) << s.Screen();
    ASSERT_TRUE(s.WaitForText("The terminal stays at 80 x 25:")) << s.Screen();
    s.Keys("Enter");
    const auto rows = s.Rows();
    ASSERT_EQ(rows.size(), 25u) << s.Screen();
    EXPECT_TRUE(rows[24].starts_with(" Alt-X Exit")) << s.Screen();
    EXPECT_TRUE(s.WaitFor([&] { return without_clock() == before; })) << s.Screen();
  }
}

// Below 80 x 25 the screen says so instead of drawing cut views.
TEST(EndToEnd, ResizedTheDesktopFollowsOrTellsWhatSizeItNeeds) {
  REQUIRE_TMUX();
  Session s("resize");
  ASSERT_TRUE(s.Started()) << s.Screen();
  for (const auto& [cols, rows] : std::vector<std::pair<int, int>>{{100, 30}, {60, 20}, {80, 25}}) {
    s.Tmux("resize-window -t main -x " + std::to_string(cols) + " -y " + std::to_string(rows));
    const bool small = cols < 80 || rows < 25;
    const std::string has = "Has " + std::to_string(cols) + " x " + std::to_string(rows);
    EXPECT_TRUE(s.WaitFor([&] {
      const auto r = s.Rows();
      if (static_cast<int>(r.size()) != rows) return false;
      if (small) return s.Screen().find(has) != std::string::npos;
      return r.back().starts_with(" Alt-X Exit") &&
             r[static_cast<std::size_t>(rows - 2)].starts_with("░");
    })) << cols
        << "x" << rows << "\n"
        << s.Screen();
  }
}

TEST(EndToEnd, DosShellAndBack) {
  REQUIRE_TMUX();
  Session s("shell");
  ASSERT_TRUE(s.Started()) << s.Screen();
  s.Keys("M-f");
  s.Text("d");
  ASSERT_TRUE(s.WaitForText("Type exit to return to Sumvelta...")) << s.Screen();
  s.Text("echo inside-the-shell");
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForText("inside-the-shell\n")) << s.Screen();
  s.Text("exit");
  s.Keys("Enter");
  EXPECT_TRUE(s.WaitForText("  File  Tools  Applications")) << s.Screen();
  EXPECT_TRUE(s.WaitForNo("Type exit")) << s.Screen();
}

TEST(EndToEnd, AltXEndsWithExitCodeZeroAndGivesTheTerminalBack) {
  REQUIRE_TMUX();
  Session s("quit");
  ASSERT_TRUE(s.Started()) << s.Screen();
  s.Keys("F4");
  ASSERT_TRUE(s.WaitForText(" Calculator ")) << s.Screen();
  s.Keys("M-x");
  ASSERT_TRUE(s.WaitFor([&] { return fs::exists(s.dir() / "status"); })) << s.Screen();
  EXPECT_EQ(ReadFile(s.dir() / "status"), "0\n");
  ASSERT_TRUE(s.WaitForText("Finished.")) << s.Screen();
  std::istringstream modes(ReadFile(s.dir() / "stty"));
  std::vector<std::string> words;
  for (std::string w; modes >> w;) words.push_back(w);
  for (const char* mode : {"icanon", "echo", "isig", "icrnl", "opost", "ixon"}) {
    EXPECT_NE(std::find(words.begin(), words.end(), mode), words.end()) << mode;
  }
  // The desktop is gone: the alternate screen was left.
  EXPECT_EQ(s.Screen().find("Alt-X Exit"), std::string::npos) << s.Screen();
}

}  // namespace
}  // namespace sumvelta::e2e
