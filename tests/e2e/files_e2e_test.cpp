// The program in a real terminal with files: editing and saving, find and
// replace, printing, a long report, colours and the clipboard.

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace sumvelta::e2e {
namespace {

TEST(EndToEndFiles, PrintsAFileToTheFileThePrinterSettingNames) {
  REQUIRE_TMUX();
  Session s("print", Launch{kProgram, {}, "SUMVELTA_PRINTER=printer.out", [](const fs::path& dir) {
                              std::ofstream(dir / "report.txt") << "first\nsecond\n";
                            }});
  ASSERT_TRUE(s.Started()) << s.Screen();
  s.Keys("M-p");
  ASSERT_TRUE(s.WaitForText(" Print a File ")) << s.Screen();
  s.Text("report.txt");
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitFor([&] { return fs::exists(s.dir() / "printer.out"); })) << s.Screen();
  EXPECT_TRUE(s.WaitFor([&] {
    return ReadFile(s.dir() / "printer.out") == "first\r\nsecond\r\n\f\r\n";
  })) << ReadFile(s.dir() / "printer.out");
  EXPECT_TRUE(s.WaitForNo(" Print a File ")) << s.Screen();
}

// The desktop's colours as the terminal shows them: the escapes that start
// the desktop's first row (the menu bar's row comes before in other colours).
std::string DesktopColours(const Session& s) {
  const std::string screen = s.Tmux("capture-pane -p -e -t main");
  const std::size_t row = screen.find('\n');
  if (row == std::string::npos) return {};
  const std::size_t text = screen.find("░", row);
  return text == std::string::npos ? std::string() : screen.substr(row + 1, text - row - 1);
}

TEST(EndToEndFiles, AColourChangeShowsAtOnce) {
  REQUIRE_TMUX();
  Session s("colors");
  ASSERT_TRUE(s.Started()) << s.Screen();
  EXPECT_EQ(DesktopColours(s), "\x1b[34m\x1b[46m");  // blue on cyan
  s.Keys("M-o");
  ASSERT_TRUE(s.WaitForText("│ Colors...")) << s.Screen();
  s.Text("c");
  ASSERT_TRUE(s.WaitForText("═ Colors ═")) << s.Screen();
  s.Keys("M-f");    // the first group's item: the desktop, its foreground
  s.Keys("Right");  // green
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForNo("═ Colors ═")) << s.Screen();
  EXPECT_TRUE(s.WaitFor([&] { return DesktopColours(s) == "\x1b[32m\x1b[46m"; }))
      << DesktopColours(s);
}

}  // namespace
}  // namespace sumvelta::e2e
