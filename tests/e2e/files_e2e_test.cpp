// The program in a real terminal with files: editing and saving, find and
// replace, printing, a long report, colours and the clipboard.

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace sumvelta::e2e {
namespace {

// A session on one file named on the command line.
Launch WithFile(const std::string& name, const std::string& text) {
  return Launch{kProgram, Quote(name), {}, [name, text](const fs::path& dir) {
                  std::ofstream(dir / name, std::ios::binary) << text;
                }};
}

TEST(EndToEndFiles, AnEditSavedWithF2IsThereTheNextTime) {
  REQUIRE_TMUX();
  {
    Session s("edit", WithFile("notes.txt", "first line\n"));
    ASSERT_TRUE(s.Started()) << s.Screen();
    ASSERT_TRUE(s.WaitForText("first line")) << s.Screen();
    EXPECT_NE(s.Screen().find((s.dir() / "notes.txt").string()), std::string::npos) << s.Screen();
    s.Text("Added ");
    ASSERT_TRUE(s.WaitForText("Added first line")) << s.Screen();
    s.Keys("F2");
    ASSERT_TRUE(s.WaitFor([&] { return ReadFile(s.dir() / "notes.txt") == "Added first line\n"; }))
        << ReadFile(s.dir() / "notes.txt");
    s.Keys("M-x");  // saved: no question
    ASSERT_TRUE(s.WaitFor([&] { return fs::exists(s.dir() / "status"); })) << s.Screen();
    EXPECT_EQ(ReadFile(s.dir() / "status"), "0\n");
    // The previous version is kept beside it.
    EXPECT_EQ(ReadFile(s.dir() / "notes.txt.BAK"), "first line\n");
  }
  Session again("edit-again", WithFile("notes.txt", "Added first line\n"));
  ASSERT_TRUE(again.Started()) << again.Screen();
  EXPECT_TRUE(again.WaitForText("Added first line")) << again.Screen();
}

TEST(EndToEndFiles, FindAndReplaceWithThePrompt) {
  REQUIRE_TMUX();
  Session s("replace", WithFile("text.txt", "one cat\ntwo cat\nthree cat\n"));
  ASSERT_TRUE(s.Started()) << s.Screen();
  ASSERT_TRUE(s.WaitForText("three cat")) << s.Screen();
  // Find: the first match is selected.
  s.Keys("M-s");
  s.Text("f");
  ASSERT_TRUE(s.WaitForText("═ Find ═")) << s.Screen();
  s.Text("two");
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForNo("═ Find ═")) << s.Screen();
  // Replace "cat" by "dog", asking for each: yes, no, yes.
  s.Keys("C-Home");
  s.Keys("M-s");
  s.Text("r");
  ASSERT_TRUE(s.WaitForText("═ Replace ═")) << s.Screen();
  s.Text("cat");
  s.Keys("Tab");
  s.Text("dog");
  s.Keys("Tab");
  s.Keys("Down");
  s.Keys("Down");
  s.Text(" ");  // prompt on replace
  s.Keys("Down");
  s.Text(" ");  // replace all
  s.Keys("Enter");
  // Each prompt stands where the last one stood; the indicator tells which
  // match it asks about.
  struct Step {
    const char* at;
    const char* answer;
  };
  for (const Step& step : {Step{" 1:8 ", "y"}, Step{" 2:8 ", "n"}, Step{" 3:10 ", "y"}}) {
    ASSERT_TRUE(s.WaitForText(step.at)) << s.Screen();
    ASSERT_TRUE(s.WaitForText("Replace this occurence?")) << s.Screen();
    s.Text(step.answer);
  }
  ASSERT_TRUE(s.WaitForNo("Replace this occurence?")) << s.Screen();
  EXPECT_TRUE(s.WaitForText("one dog")) << s.Screen();
  EXPECT_TRUE(s.WaitForText("two cat")) << s.Screen();
  EXPECT_TRUE(s.WaitForText("three dog")) << s.Screen();
}

TEST(EndToEndFiles, AReportOverSixtyFourKilobytesOpensWhole) {
  REQUIRE_TMUX();
  // A 100-point Neville report, made by the batch command.
  Session s("neville", Launch{kProgram, "default.out", {}, [](const fs::path& dir) {
                                std::ofstream in(dir / "points.in");
                                in << "0.5\n100\n";
                                for (int i = 1; i <= 100; ++i) in << i << " " << i * i << "\n";
                                in.close();
                                const std::string run = "cd " + Quote(dir.string()) + " && " +
                                                        Quote(kProgram) +
                                                        " --run neville points.in >/dev/null";
                                ASSERT_EQ(std::system(run.c_str()), 0);
                              }});
  ASSERT_GT(fs::file_size(s.dir() / "default.out"), 64u * 1024);
  ASSERT_TRUE(s.Started()) << s.Screen();
  ASSERT_TRUE(s.WaitForText("Neville's Iterated Interpolation Method")) << s.Screen();
  s.Keys("C-End");
  EXPECT_TRUE(s.WaitForText("The method completed successfully.")) << s.Screen();
  EXPECT_EQ(s.Screen().find("Not enough memory"), std::string::npos) << s.Screen();
}

TEST(EndToEndFiles, ShowClipboardAfterACutShowsTheCutText) {
  REQUIRE_TMUX();
  Session s("clipboard", WithFile("cut.txt", "keep this\ncut-me-out\n"));
  ASSERT_TRUE(s.Started()) << s.Screen();
  ASSERT_TRUE(s.WaitForText("cut-me-out")) << s.Screen();
  s.Keys("Down");
  s.Keys("S-End");
  s.Keys("S-Delete");  // Cut
  ASSERT_TRUE(s.WaitForNo("cut-me-out")) << s.Screen();
  s.Keys("M-e");
  s.Text("s");  // Show clipboard
  EXPECT_TRUE(s.WaitForText(" Clipboard ")) << s.Screen();
  EXPECT_TRUE(s.WaitForText("cut-me-out")) << s.Screen();
}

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
