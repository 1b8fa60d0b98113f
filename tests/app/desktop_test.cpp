// The whole desktop on a headless terminal: start-up, menus, status line,
// clock, calculators, help, messages, Tile and Cascade, the command shell.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "app/help.h"
#include "app/messages.h"
#include "app/startup.h"
#include "app/status_line.h"
#include "expr/session.h"
#include "resources/commands.h"
#include "resources/menu_data.h"
#include "tests/app/desktop_test_support.h"

namespace sumvelta {
namespace {

namespace fs = std::filesystem;
namespace tt = tui::testing;
using testing::AttrAt;
using testing::DesktopApp;
using testing::FirstRows;
using testing::MatchesSnapshot;
using testing::NoHelpFile;
using testing::SameScreen;
using testing::ScratchDirectory;
using testing::SnapshotText;

// A tileable window, as the editor windows will be.
void InsertTileable(const char* title, tui::TRect bounds) {
  // The flag has to be set before the move, because w is empty once the desktop has taken
  // ownership. The desktop pointer is static, so a DesktopApp must be alive when this is called.
  auto w = std::make_unique<tui::TWindow>(bounds, title);
  w->options |= tui::ofTileable;
  tui::TProgram::desktop->Insert(std::move(w));
}

TCalculatorDialog* FrontCalculator() {
  // Null when the desktop has no current view or when that view is some other kind of window, so
  // callers check before they follow it.
  return dynamic_cast<TCalculatorDialog*>(tui::TProgram::desktop->current());
}

// The 39 cells of a centred calculator's display.
std::string DisplayRow(const term::HeadlessTerminal& t) {
  std::string row;
  // The window's left border is in column 15 and its top in row 3, which puts the display in row 5
  // from column 20 to 58. The cast narrows a character to one byte, which is enough for the ASCII
  // that a display shows.
  for (int x = 20; x < 59; ++x) row += static_cast<char>(t.shown().at(x, 5).ch);
  return row;
}

// What the display row shows for a text: right-aligned, one blank at the end.
std::string Shown(const std::string& text) {
  // The result has 39 characters to match DisplayRow. "6" gives 37 blanks, the digit and one
  // blank, so the digit stands in column 57. The text may have at most 38 characters, or the
  // subtraction would wrap round; the display's own limit is 37.
  return std::string(38 - text.size(), ' ') + text + " ";
}

TEST(Desktop, StartsWithTheAboutBoxOverTheEmptyDesktop) {
  term::HeadlessTerminal t;
  DesktopApp app(t);
  app.Then([&] {
    EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/desktop/start_up"));
    EXPECT_EQ(AttrAt(t, 38, 17), 0x2F);  // the focused OK button
    EXPECT_EQ(AttrAt(t, 39, 17), 0x2E);  // its hot key K
    EXPECT_EQ(AttrAt(t, 71, 0), 0x70);   // the clock in the menu bar's colour
    tt::Key(t, tui::kbEnter);
  });
  app.RunUntilIdle();
  EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/desktop/empty_desktop"));
  // The background and the clipboard's hidden window.
  EXPECT_EQ(app.desktop->subviews().size(), 2u);
  EXPECT_FALSE(app.desktop->subviews().back()->GetState(tui::sfVisible));
  EXPECT_EQ(app.endState(), 0);  // still running
}

TEST(Desktop, CommandsAtStartUp) {
  term::HeadlessTerminal t;
  DesktopApp app(t);
  app.RunUntilIdle();  // the About box ends for want of input
  // The editing commands wait for an editor, the window commands for a
  // window, Copy as CSV and the last run's graph and lab sheet for a method
  // run; everything else in the menus is enabled.
  const std::vector<std::uint16_t> disabled = {
      cmCut,  cmCopy,    cmPaste,       cmUndo,      cmClear,        cmSave,         cmSaveAs,
      cmFind, cmReplace, cmSearchAgain, cmTile,      cmCascade,      cmResize,       cmZoom,
      cmNext, cmPrev,    cmClose,       cmCopyAsCsv, cmGraphLastRun, cmSaveRunAsHtml};
  std::function<void(const std::vector<MenuEntry>&)> check = [&](const auto& entries) {
    for (const MenuEntry& e : entries) {
      if (e.kind == MenuEntry::Kind::kSubmenu) check(e.items);
      if (e.kind != MenuEntry::Kind::kCommand) continue;
      const bool expect_enabled =
          std::find(disabled.begin(), disabled.end(), e.command) == disabled.end();
      EXPECT_EQ(tui::TView::CommandEnabled(e.command), expect_enabled) << e.title;
    }
  };
  check(MenuBarData());
}

TEST(Desktop, CommandsWithNothingToActOnLeaveTheDesktopAlone) {
  term::HeadlessTerminal t;
  DesktopApp app(t);
  tt::Key(t, tui::kbEnter);
  app.RunUntilIdle();
  std::function<void(const std::vector<MenuEntry>&)> run = [&](const auto& entries) {
    for (const MenuEntry& e : entries) {
      if (e.kind == MenuEntry::Kind::kSubmenu) run(e.items);
      if (e.kind != MenuEntry::Kind::kCommand) continue;
      // These do something already; they have tests of their own.
      if (e.command == cmQuit || e.command == cmDosShell || e.command == cmAbout ||
          e.command == cmChangeDir || e.command == cmMouseOptions || e.command == cmColors ||
          e.command == cmPrintFile || e.command == cmNew || e.command == cmShowClipboard ||
          e.command == cmSaveDesktop || e.command == cmRetrieveDesktop) {
        continue;
      }
      app.PutEvent(tui::TEvent::Command(e.command));
      app.RunUntilIdle();
      EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/desktop/empty_desktop")) << e.title;
      EXPECT_EQ(app.endState(), 0) << e.title;
    }
  };
  run(MenuBarData());
}

TEST(Desktop, FileMenu) {
  term::HeadlessTerminal t;
  DesktopApp app(t);
  tt::Key(t, tui::kbEnter);
  tt::Key(t, tui::kbAltF);
  app.Then([&] {
    EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/desktop/file_menu"));
    EXPECT_EQ(AttrAt(t, 4, 2), 0x20);  // "New" highlighted
    EXPECT_EQ(AttrAt(t, 3, 3), 0x74);  // "Open..." enabled, its hot letter red
    EXPECT_EQ(AttrAt(t, 3, 4), 0x78);  // "Save" disabled until an editor is open
    EXPECT_EQ(app.GetHelpCtx(), 65281);
    tt::Key(t, tui::kbEsc);
    tt::Key(t, tui::kbEsc);
  });
  app.RunUntilIdle();
  EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/desktop/empty_desktop"));
}

TEST(Desktop, ApplicationsMenuWithItsFirstSubmenu) {
  term::HeadlessTerminal t;
  DesktopApp app(t);
  tt::Key(t, tui::kbEnter);
  tt::Key(t, tui::kbAltA);
  tt::Key(t, tui::kbEnter);
  app.Then([&] {
    EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/desktop/applications_menu"));
    EXPECT_EQ(app.GetHelpCtx(), 52);  // "Bisection Method"
    // Inside the menu, A is "Approximation Theory", not the bar's item.
    tt::Key(t, tui::kbEsc);
    tt::Type(t, "a");
  });
  app.Then([&] {
    EXPECT_NE(app.Screen().find("│ Polynomial Least Squares Approximation │"), std::string::npos)
        << app.Screen();
    EXPECT_EQ(app.GetHelpCtx(), 227);
    tt::Key(t, tui::kbEnter);  // a method still to come: nothing happens
  });
  app.RunUntilIdle();
  EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/desktop/empty_desktop"));
}

// Options, Toggle video.
void ToggleVideo(term::HeadlessTerminal& t) {
  tt::Key(t, tui::kbAltO);
  tt::Type(t, "t");
}

TEST(ToggleVideo, AsksForFiftyRowsAndBackAndTheDesktopFollows) {
  term::HeadlessTerminal t;
  t.set_honour_size_requests(true);
  DesktopApp app(t);
  tt::Key(t, tui::kbEnter);
  ToggleVideo(t);
  app.Then([&] {
    ASSERT_EQ(t.size_requests(), (std::vector<term::Size>{{80, 50}}));
    const std::vector<std::string> rows = t.snapshot();
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_TRUE(rows[0].starts_with("  File  Tools")) << rows[0];
    EXPECT_TRUE(rows[48].starts_with("░░░░")) << rows[48];
    EXPECT_TRUE(rows[49].starts_with(" Alt-X Exit  F1 Help")) << rows[49];
    EXPECT_EQ(app.desktop->size(), (tui::TPoint{80, 48}));
    ToggleVideo(t);
  });
  app.RunUntilIdle();
  EXPECT_EQ(t.size_requests(), (std::vector<term::Size>{{80, 50}, {80, 25}}));
  EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/desktop/empty_desktop"));
}

// The toggle starts from the rows the terminal has and goes back to them.
TEST(ToggleVideo, GoesBackToTheRowsTheTerminalHad) {
  struct Case {
    int rows;     // of the terminal
    int toggled;  // the rows the first toggle asks for
  };
  for (const Case c : {Case{30, 50}, Case{49, 50}, Case{50, 25}, Case{60, 25}}) {
    term::HeadlessTerminal t({80, c.rows});
    t.set_honour_size_requests(true);
    DesktopApp app(t);
    tt::Key(t, tui::kbEnter);
    for (int i = 0; i < 3; ++i) ToggleVideo(t);
    app.RunUntilIdle();
    EXPECT_EQ(t.size_requests(),
              (std::vector<term::Size>{{80, c.toggled}, {80, c.rows}, {80, c.toggled}}))
        << c.rows;
    EXPECT_EQ(app.size(), (tui::TPoint{80, c.toggled})) << c.rows;
  }
}

TEST(ToggleVideo, ATerminalThatKeepsItsSizeSaysSoAndKeepsTheDesktop) {
  struct Case {
    int rows;       // of the terminal
    int requested;  // by Toggle video
  };
  for (const Case c : {Case{25, 50}, Case{30, 50}, Case{49, 50}, Case{50, 25}, Case{60, 25}}) {
    term::HeadlessTerminal t({100, c.rows});
    DesktopApp app(t);
    tt::Key(t, tui::kbEnter);
    app.RunUntilIdle();
    const std::string before = app.Screen();
    std::vector<std::string> said;
    const auto read_and_close = [&] {
      said.push_back(testing::BoxWords(app.Screen()));
      tt::Key(t, tui::kbEnter);
    };
    ToggleVideo(t);
    app.Then(read_and_close);
    app.Then([&] { ToggleVideo(t); });
    app.Then(read_and_close);
    app.RunUntilIdle();
    const std::string message = "The terminal stays at 100 x " + std::to_string(c.rows) +
                                ": it does not resize when asked.";
    ASSERT_EQ(said.size(), 2u) << c.rows;
    for (const std::string& words : said) {
      EXPECT_TRUE(words.starts_with(message)) << c.rows << ": " << words;
    }
    EXPECT_EQ(t.size_requests(), (std::vector<term::Size>{{100, c.requested}, {100, c.requested}}))
        << c.rows;
    EXPECT_TRUE(SameScreen(app.Screen(), before)) << c.rows;
    EXPECT_EQ(app.size(), (tui::TPoint{100, c.rows}));
  }
}

TEST(Desktop, OnlyTheLeftButtonActs) {
  struct Case {
    const char* what;
    std::uint8_t buttons;
    bool reversed;
    bool opens;
  };
  const Case cases[] = {
      {"left", term::kLeftButton, false, true},
      {"right", term::kRightButton, false, false},
      {"both", term::kLeftButton | term::kRightButton, false, false},
      {"middle", term::kMiddleButton, false, false},
      {"right with the buttons reversed", term::kRightButton, true, true},
      {"left with the buttons reversed", term::kLeftButton, true, false},
  };
  for (const Case& c : cases) {
    term::HeadlessTerminal t;
    DesktopApp app(t);
    tui::TProgram::mouseReverse = c.reversed;
    tt::Key(t, tui::kbEnter);
    // "F4 Calculator" on the status line, then "File" on the menu bar.
    tt::Mouse(t, term::MouseAction::kDown, 50, 24, c.buttons);
    tt::Mouse(t, term::MouseAction::kUp, 50, 24, 0);
    tt::Mouse(t, term::MouseAction::kDown, 3, 0, c.buttons);
    tt::Mouse(t, term::MouseAction::kUp, 3, 0, 0);
    app.Then([&] {
      EXPECT_EQ(app.Screen().find("│ New") != std::string::npos, c.opens) << c.what;
      tt::Key(t, tui::kbEsc);
    });
    app.RunUntilIdle();
    tui::TProgram::mouseReverse = false;
    // The background, the clipboard's window and perhaps a calculator.
    EXPECT_EQ(app.desktop->subviews().size(), c.opens ? 3u : 2u) << c.what;
  }
}

TEST(CalculatorWindow, ShowsWhatItEvaluates) {
  term::HeadlessTerminal t;
  DesktopApp app(t);
  tt::Key(t, tui::kbEnter);
  tt::Key(t, tui::kbF4);
  tt::Type(t, "2*3\r");
  app.RunUntilIdle();
  EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/desktop/calculator_six"));
  EXPECT_EQ(AttrAt(t, 20, 5), 0x1F);  // the display in the input-line colour
  EXPECT_EQ(app.GetHelpCtx(), 1);

  // Each row goes on from what the one before left on the display.
  const struct {
    const char* keys;
    const char* text;
  } steps[] = {
      {"/4", "6/4"},
      {"\r", "1.5"},
      {"\x1b", ""},
      {"1/3\r", "0.3333333333"},
      {"\x1b"
       "1.0e+12\r",
       " 1.0000000000E+12"},
      {"\x1b(1+2\r", "Error"},
      {"5", ""},  // the key after an error only clears
      {"x\r", "1"},
      {"\x1bq1+q9\r", "2"},
      {"\x1byzd\t", ""},  // keys it does not take
      {"\r", ""},
      {"1234567890123456789012345678901234567890", "1234567890123456789012345678901234567"},
      {"\b\b", "12345678901234567890123456789012345"},
  };
  for (const auto& s : steps) {
    tt::Type(t, s.keys);
    app.RunUntilIdle();
    ASSERT_NE(FrontCalculator(), nullptr);
    EXPECT_EQ(FrontCalculator()->display->model().text(), s.text) << s.keys;
    // A formula that fails shows where, after the display's "Error".
    const std::string row = std::string(s.text) == "Error" ? "Error at character 5" : s.text;
    EXPECT_EQ(DisplayRow(t), Shown(row)) << s.keys;
  }
  // Esc clears the display rather than closing the window; Alt+F3 closes it.
  tt::Key(t, tui::kbEsc);
  app.RunUntilIdle();
  EXPECT_EQ(app.desktop->subviews().size(), 3u);  // with the clipboard's window
  tt::Key(t, tui::kbAltF3);
  app.RunUntilIdle();
  EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/desktop/empty_desktop"));
}

TEST(CalculatorWindow, SeveralAtOnceEachWithItsOwnDisplay) {
  term::HeadlessTerminal t;
  DesktopApp app(t);
  tt::Key(t, tui::kbEnter);
  tt::Key(t, tui::kbF4);
  tt::Type(t, "2*3\r");
  tt::Key(t, tui::kbF4);
  app.RunUntilIdle();
  // The second opens where the first is; drag it aside by its title.
  tt::Press(t, 40, 3);
  tt::MoveTo(t, 30, 3);
  tt::MoveTo(t, 26, 4);
  tt::Release(t, 26, 4);
  app.RunUntilIdle();
  EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/desktop/two_calculators"));

  tt::Type(t, "7\r");
  app.RunUntilIdle();
  EXPECT_EQ(FrontCalculator()->display->model().text(), "7");
  tt::Key(t, tui::kbAltF3);
  app.RunUntilIdle();
  ASSERT_EQ(app.desktop->subviews().size(), 3u);  // with the clipboard's window
  EXPECT_EQ(FrontCalculator()->display->model().text(), "6");
  EXPECT_EQ(DisplayRow(t), Shown("6"));
}

TEST(CalculatorWindow, TypingRewritesOnlyTheChangedCell) {
  term::HeadlessTerminal t;
  DesktopApp app(t);
  tt::Key(t, tui::kbEnter);
  tt::Key(t, tui::kbF4);
  // Lets the window's first drawing finish, so that the next frame contains nothing but the typed
  // digit.
  app.RunUntilIdle();
  tt::Type(t, "7");
  app.Then([&] {
    // A cursor move, a colour and the digit, where the window took a few
    // thousand.
    const std::string& bytes = t.last_frame_bytes();
    // A loose upper bound and not an exact length, so the test does not depend on how the cursor
    // move and the colour are encoded. The search for the digit makes sure that the frame is not
    // simply empty.
    EXPECT_LT(bytes.size(), 32u) << bytes;
    EXPECT_NE(bytes.find('7'), std::string::npos) << bytes;
  });
  app.RunUntilIdle();
}

TEST(Help, WithoutAHelpFileSaysSoEveryTime) {
  NoHelpFile none;
  term::HeadlessTerminal t;
  DesktopApp app(t);
  tt::Key(t, tui::kbEnter);
  tt::Key(t, tui::kbF1);
  app.Then([&] {
    EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/desktop/help_missing"));
    tt::Key(t, tui::kbF1);  // inside the message: no second one
  });
  app.Then([&] {
    EXPECT_EQ(app.desktop->subviews().size(), 3u);  // with the clipboard's window
    tt::Key(t, tui::kbEnter);
    tt::Key(t, tui::kbF1);
  });
  app.Then([&] {
    EXPECT_NE(app.Screen().find("Could not open help file."), std::string::npos);
    tt::Key(t, tui::kbEnter);
  });
  app.RunUntilIdle();
  EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/desktop/empty_desktop"));
  EXPECT_FALSE(HelpActive);
}

TEST(Help, F1InAMenuClosesItAndSaysSoOnce) {
  NoHelpFile none;
  term::HeadlessTerminal t;
  DesktopApp app(t);
  tt::Key(t, tui::kbEnter);
  tt::Key(t, tui::kbAltO);
  tt::Key(t, tui::kbF1);
  app.Then([&] {
    EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/desktop/help_missing"));  // the menu is closed
    tt::Key(t, tui::kbEnter);
  });
  app.Then([&] {
    EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/desktop/empty_desktop"));
    tt::Key(t, tui::kbEnter);
  });
  app.RunUntilIdle();
}

TEST(Help, AFileThatIsNoHelpFileCannotBeOpened) {
  NoHelpFile none;
  std::ofstream(none.path() / kHelpFileName) << "help";
  term::HeadlessTerminal t;
  DesktopApp app(t);
  tt::Key(t, tui::kbEnter);
  tt::Key(t, tui::kbF4);
  tt::Key(t, tui::kbF1);
  app.Then([&] {
    EXPECT_NE(app.Screen().find(" Error "), std::string::npos) << app.Screen();
    EXPECT_NE(app.Screen().find("Could not open help file."), std::string::npos);
    tt::Key(t, tui::kbEnter);
  });
  app.RunUntilIdle();
  EXPECT_EQ(app.desktop->subviews().size(), 3u);  // the calculator stays
}

TEST(Help, TheCurrentDirectoryComesBeforeTheProgramsDirectory) {
  // Its destructor restores the directory that was current before, so the change to "work" below
  // needs no undoing.
  ScratchDirectory base("helpfile");
  fs::create_directories(base.path() / "work");
  fs::create_directories(base.path() / "bin");
  // No program is created under this name; the lookup needs only the directory part.
  const std::string program = (base.path() / "bin" / "sumvelta").string();
  fs::current_path(base.path() / "work");
  // No file in either place gives an empty string.
  EXPECT_EQ(FindHelpFile(program), "");
  std::ofstream(base.path() / "bin" / kHelpFileName) << "x";
  // Found beside the program, the result is the full path.
  EXPECT_EQ(FindHelpFile(program), (base.path() / "bin" / kHelpFileName).string());
  std::ofstream(base.path() / "work" / kHelpFileName) << "x";
  // With a file in both places the current directory wins, and the result is the bare name. It is
  // relative, so it is good only while the current directory stays the same.
  EXPECT_EQ(FindHelpFile(program), kHelpFileName);
}

TEST(Messages, ShowTheStringWithItsParameterAndAnswer) {
  struct Case {
    int key;
    const char* parameter;
    std::uint16_t options;
    const char* title;
    const char* line;
    // Each row brings its own key press, because the answer has to be given while the message is
    // open.
    std::function<void(term::HeadlessTerminal&)> answer;
    std::uint16_t result;
  };
  // An error box is answered with OK. In a question box n picks No, Enter takes the default Yes
  // and Esc counts as Cancel. Message 6 has no "%s", so its parameter is empty; message 5 has it
  // at the very start of the text.
  const Case cases[] = {
      {2, "/tmp/d.in", kErrorBox, " Error ", "Error reading file /tmp/d.in.",
       [](auto& t) { tt::Key(t, tui::kbEnter); }, tui::cmOK},
      {5, "/tmp/a.in", kQuestionBox, " Information ", "/tmp/a.in has been modified. Save?",
       [](auto& t) { tt::Type(t, "n"); }, tui::cmNo},
      {6, "", kQuestionBox, " Information ", "Save untitled file?",
       [](auto& t) { tt::Key(t, tui::kbEnter); }, tui::cmYes},
      {6, "", kQuestionBox, " Information ", "Save untitled file?",
       [](auto& t) { tt::Key(t, tui::kbEsc); }, tui::cmCancel},
  };
  for (const Case& c : cases) {
    term::HeadlessTerminal t;
    DesktopApp app(t);
    // Registered before the call, because ShowMessage does not return until the box is answered.
    // Its own loop runs the step, so RunUntilIdle is not needed here.
    app.Then([&] {
      const std::string screen = app.Screen();
      EXPECT_NE(screen.find(c.title), std::string::npos) << screen;
      EXPECT_NE(screen.find(c.line), std::string::npos) << screen;
      c.answer(t);
    });
    EXPECT_EQ(ShowMessage(c.key, c.parameter, c.options), c.result) << c.line;
  }
}

TEST(Messages, TheReplacePromptNeverCoversTheCursorLine) {
  // The box is 40 by 7 and centred across: (80-40)/2 = 20, or 30 on 100 columns. It normally ends
  // two rows above the desktop's bottom, 23-2 = 21 or 48-2 = 46. When the cursor is too far down
  // it goes to the top instead, on desktop rows 1 to 7. On 23 rows the change comes between cursor
  // rows 10 and 11.
  const struct {
    tui::TPoint desktop_size;
    int cursor_row;
    tui::TRect bounds;
  } cases[] = {
      // 25 lines: the desktop is screen rows 1 to 23.
      {{80, 23}, 1, {20, 14, 60, 21}},
      {{80, 23}, 10, {20, 14, 60, 21}},
      {{80, 23}, 11, {20, 1, 60, 8}},
      {{80, 23}, 23, {20, 1, 60, 8}},
      // 50 lines.
      {{80, 48}, 10, {20, 39, 60, 46}},
      {{80, 48}, 30, {20, 1, 60, 8}},
      {{100, 23}, 5, {30, 14, 70, 21}},
  };
  for (const auto& c : cases) {
    // The desktop's origin is (0, 1): the cursor row counts from the top of the screen, while the
    // returned bounds count from the top of the desktop. Desktop row 14 is therefore screen row
    // 15.
    const tui::TRect r = ReplacePromptBounds(c.desktop_size, {0, 1}, c.cursor_row);
    EXPECT_EQ(r.a, c.bounds.a) << c.cursor_row;
    EXPECT_EQ(r.b, c.bounds.b) << c.cursor_row;
  }

  // Shown there: screen rows 15 to 21, columns 20 to 59.
  term::HeadlessTerminal t;
  DesktopApp app(t);
  app.Then([&] {
    const auto rows = t.snapshot();
    // Together with the next check this fixes the top edge to row 15 exactly.
    EXPECT_EQ(rows[14].find("╔"), std::string::npos) << app.Screen();
    EXPECT_NE(rows[15].find("╔═[■]════════ Information"), std::string::npos) << app.Screen();
    EXPECT_NE(rows[17].find("Replace this occurence?"), std::string::npos) << app.Screen();
    EXPECT_NE(rows[21].find("╚"), std::string::npos) << app.Screen();
    // The snapshot rows are UTF-8 text, where a position counts bytes and not columns, so the
    // corners are read by cell. The far bound (60, 21) is exclusive, which makes the last cell
    // column 59 in screen row 21.
    EXPECT_EQ(tt::CharAt(t, 20, 15), U'╔');
    EXPECT_EQ(tt::CharAt(t, 59, 21), U'╝');
    tt::Type(t, "y");
  });
  // Message 8 with the cursor in row 10 gives the lower position, the one the step expects.
  EXPECT_EQ(ShowMessageAt(ReplacePromptBounds(app.desktop->size(), app.desktop->origin(), 10), 8,
                          {}, kQuestionBox),
            tui::cmYes);
}

TEST(Desktop, TileAndCascadeFollowTheTileableWindows) {
  term::HeadlessTerminal t;
  DesktopApp app(t);
  tt::Key(t, tui::kbEnter);
  tt::Key(t, tui::kbF4);  // a calculator is not tileable
  app.RunUntilIdle();
  EXPECT_FALSE(tui::TView::CommandEnabled(cmTile));
  EXPECT_FALSE(tui::TView::CommandEnabled(cmCascade));
  tt::Key(t, tui::kbAltF3);
  app.RunUntilIdle();

  InsertTileable("One", {0, 0, 30, 8});
  InsertTileable("Two", {5, 5, 40, 12});
  InsertTileable("Three", {8, 8, 50, 16});
  app.RunUntilIdle();
  EXPECT_TRUE(tui::TView::CommandEnabled(cmTile));
  tt::Key(t, tui::kbAltW);
  tt::Type(t, "t");
  app.RunUntilIdle();
  EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/desktop/tiled"));
  tt::Key(t, tui::kbAltW);
  tt::Type(t, "a");
  app.RunUntilIdle();
  EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/desktop/cascaded"));

  // A hidden window counts for nothing.
  for (const auto& v : app.desktop->subviews()) {
    if (v->options & tui::ofTileable) v->Hide();
  }
  app.RunUntilIdle();
  EXPECT_FALSE(tui::TView::CommandEnabled(cmTile));
  EXPECT_FALSE(tui::TView::CommandEnabled(cmCascade));
}

TEST(Desktop, ClockAndStatusLineKeepTheirPlaces) {
  host::TimeOfDay now{9, 5, 7};
  term::HeadlessTerminal t;
  DesktopApp app(t, &now);
  tt::Key(t, tui::kbEnter);
  app.RunUntilIdle();
  EXPECT_EQ(t.snapshot()[0].substr(70), " 09:05:07 ");
  now = {23, 59, 59};
  app.RunUntilIdle();
  EXPECT_EQ(t.snapshot()[0].substr(70), " 23:59:59 ");

  t.ResizeTo({100, 30});
  app.RunUntilIdle();
  const auto rows = t.snapshot();
  ASSERT_EQ(rows.size(), 30u);
  EXPECT_EQ(rows[0].substr(90), " 23:59:59 ");
  EXPECT_TRUE(rows[29].starts_with(" Alt-X Exit  F1 Help")) << rows[29];
  EXPECT_TRUE(rows[28].starts_with("░░░░")) << rows[28];

  // Narrower than the clock and back: nothing stays cut.
  t.ResizeTo({6, 4});
  app.RunUntilIdle();
  t.ResizeTo({80, 25});
  app.RunUntilIdle();
  EXPECT_TRUE(SameScreen(app.Screen(),
                         SnapshotText("app/desktop/empty_desktop").replace(71, 8, "23:59:59")));
}

// A status-line message stands in place of the items for its seconds of
// the clock (across midnight too), the items' keys working all the while; a
// newer message replaces it and starts its time again; a click on the line
// takes it away and clicks nothing.
TEST(StatusLineMessage, StaysItsSecondsOfTheClockAndGoes) {
  host::TimeOfDay now{23, 59, 58};
  term::HeadlessTerminal t;
  DesktopApp app(t, &now);
  tt::Key(t, tui::kbEnter);
  app.RunUntilIdle();
  const auto status_row = [&] { return t.snapshot()[24]; };
  const std::string items = status_row();
  ASSERT_TRUE(items.starts_with(" Alt-X Exit")) << items;

  ShowStatusMessage("Printed report.out.");
  app.RunUntilIdle();
  EXPECT_EQ(status_row(), " Printed report.out." + std::string(60, ' '));
  EXPECT_EQ(AttrAt(t, 1, 24), AttrAt(t, 79, 24));  // the line's normal colour throughout
  // A key of an item works while the message shows.
  tt::Key(t, tui::kbF4);
  app.RunUntilIdle();
  EXPECT_NE(app.Screen().find("Calculator"), std::string::npos) << app.Screen();
  tt::Key(t, tui::kbAltF3);

  const struct {
    host::TimeOfDay at;
    bool shown;
  } times[] = {{{23, 59, 59}, true}, {{0, 0, 1}, true}, {{0, 0, 2}, false}};
  for (const auto& step : times) {
    now = step.at;
    app.RunUntilIdle();
    EXPECT_EQ(status_row().starts_with(" Printed"), step.shown) << now.hour << ":" << now.second;
  }
  EXPECT_EQ(status_row(), items);

  ShowStatusMessage("First.");
  now = {0, 0, 5};
  ShowStatusMessage("Second.");
  now = {0, 0, 8};
  app.RunUntilIdle();
  EXPECT_TRUE(status_row().starts_with(" Second. ")) << status_row();
  tt::Click(t, 50, 24);  // on "F4 Calculator", hidden under the message
  app.RunUntilIdle();
  EXPECT_EQ(status_row(), items);
  EXPECT_EQ(app.Screen().find("Calculator ─"), std::string::npos) << app.Screen();
  tt::Click(t, 50, 24);
  app.RunUntilIdle();
  EXPECT_NE(app.Screen().find("Calculator ═"), std::string::npos) << app.Screen();
}

TEST(CalculatorWindow, ComesBackWholeAfterTheTerminalWasSmall) {
  term::HeadlessTerminal t;
  DesktopApp app(t);
  tt::Key(t, tui::kbEnter);
  tt::Key(t, tui::kbF4);
  tt::Type(t, "2*3\r");
  app.RunUntilIdle();
  const auto before = t.snapshot();
  // Makes sure there is a drawn result to compare with; without it two equally empty screens would
  // pass.
  ASSERT_NE(before[5].find("║                                         6     ║"), std::string::npos)
      << app.Screen();
  // Smaller than the 49 by 18 window in both directions, so neither its width nor its height fits.
  t.ResizeTo({30, 10});
  app.RunUntilIdle();
  t.ResizeTo({80, 25});
  app.RunUntilIdle();
  // Its size, place and display as they were (the top row holds the clock).
  const auto rows = t.snapshot();
  // Must hold before the loop, which uses one index for both lists.
  ASSERT_EQ(rows.size(), before.size());
  for (std::size_t y = 1; y < rows.size(); ++y) EXPECT_EQ(rows[y], before[y]) << "row " << y;
}

// Below 80 x 25 the screen shows what it needs and what it has, readable
// down to 20 x 5 and cut to the essentials below that.
TEST(Desktop, TooSmallATerminalShowsTheSizeNeeded) {
  const struct {
    term::Size size;
    const char* screen;
  } cases[] = {
      {{40, 10},
       "\n\n\n           Terminal too small\n\n             Needs 80 x 25\n"
       "              Has 40 x 10\n\n\n\n"},
      {{79, 25}, nullptr},  // one column short is too small as well
      {{20, 5}, " Terminal too small\n\n   Needs 80 x 25\n     Has 20 x 5\n\n"},
      {{12, 2}, " Need 80x25\n Has 12 x 2\n"},
      {{6, 1}, "80x25\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.cols) + "x" + std::to_string(c.size.rows));
    term::HeadlessTerminal t;
    DesktopApp app(t);
    tt::Key(t, tui::kbEnter);
    app.RunUntilIdle();
    t.ResizeTo(c.size);
    app.RunUntilIdle();
    if (c.screen != nullptr) {
      EXPECT_TRUE(SameScreen(app.Screen(), c.screen));
    } else {
      EXPECT_NE(app.Screen().find("Has 79 x 25"), std::string::npos) << app.Screen();
    }
    EXPECT_FALSE(t.cursor_visible());
  }
}

// Started small, the desktop waits: keys do not reach the views it cannot
// show, and once the terminal is large enough the About box is there whole.
TEST(Desktop, StartedTooSmallItComesUpWholeWhenTheTerminalGrows) {
  term::HeadlessTerminal t({40, 10});
  DesktopApp app(t);
  app.Then([&] {  // inside the About box's run
    EXPECT_NE(app.Screen().find("Has 40 x 10"), std::string::npos) << app.Screen();
    tt::Key(t, tui::kbEnter);  // would close the About box
    tt::Key(t, tui::kbF4);     // would open a calculator
    tt::Click(t, 39, 17);      // would press OK
    t.Feed(term::PasteEvent{"1+1"});
  });
  app.Then([&] { t.ResizeTo({80, 25}); });
  app.Then([&] {
    EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/desktop/start_up"));
    tt::Key(t, tui::kbEnter);
  });
  app.Then([&] {
    // Alt+X still quits while the notice is up.
    t.ResizeTo({30, 8});
    tt::Key(t, tui::kbAltX);
  });
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
  EXPECT_EQ(app.endState(), tui::cmQuit);
}

// Idle, the desktop wakes once a second for the clock and for nothing else;
// the clock is in the very first frame.
TEST(Desktop, WakesOnlyForTheClocksNextSecond) {
  tui::testing::WaitRecordingTerminal t;
  MainAppOptions options;
  options.clock = [] { return host::TimeOfDay{12, 34, 56}; };
  TMainApp app(t, options);
  t.onWait = [&](int) {
    if (t.waits.size() == 1) {
      tt::Key(t.inner, tui::kbEnter);  // closes the About box
    } else if (t.waits.size() == 3) {
      app.RequestStop();
    }
  };
  app.Run();
  ASSERT_EQ(t.waits.size(), 3u);
  for (int w : t.waits) {
    EXPECT_GT(w, 0);
    EXPECT_LE(w, 1001);
  }
  EXPECT_EQ(FirstRows(t.firstFrame, 1).substr(70), " 12:34:56\n");
}

TEST(Desktop, DosShellLeavesTheScreenAndComesBack) {
  ScratchDirectory dir("shell");
  const fs::path shell = dir.path() / "shell";
  std::ofstream(shell) << "#!/bin/sh\necho ran > \"" << (dir.path() / "ran").string() << "\"\n";
  fs::permissions(shell, fs::perms::owner_all);
  const char* saved = std::getenv("SHELL");
  const std::string keep = saved != nullptr ? saved : "";
  ::setenv("SHELL", shell.c_str(), 1);

  term::HeadlessTerminal t;
  DesktopApp app(t);
  tt::Key(t, tui::kbEnter);
  app.RunUntilIdle();
  tt::Key(t, tui::kbAltF);
  tt::Type(t, "d");
  ::testing::internal::CaptureStdout();
  app.RunUntilIdle();
  const std::string out = ::testing::internal::GetCapturedStdout();
  if (saved != nullptr) {
    ::setenv("SHELL", keep.c_str(), 1);
  } else {
    ::unsetenv("SHELL");
  }
  EXPECT_EQ(out, "Type exit to return to Sumvelta...\n");
  EXPECT_TRUE(fs::exists(dir.path() / "ran"));
  EXPECT_FALSE(t.suspended());
  EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/desktop/empty_desktop"));
}

TEST(Startup, PresetsTheFormulaVariablesToOne) {
  term::HeadlessTerminal t;
  DesktopApp app(t);
  for (int v = 0; v < kVariableCount; ++v) {
    EXPECT_EQ(app.FormulaSession().variable(static_cast<Variable>(v)), 1.0L) << v;
  }
}

}  // namespace
}  // namespace sumvelta
