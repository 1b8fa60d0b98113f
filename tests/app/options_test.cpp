// The dialogs behind the File, Tools and Options commands as the desktop
// runs them, and what Mouse and Colors change.

#include <gtest/gtest.h>

#include <string>

#include "resources/commands.h"
#include "tests/app/desktop_test_support.h"

namespace sumvelta {
namespace {

namespace tt = tui::testing;
using testing::AttrAt;
using testing::DesktopApp;

TEST(ShellCommands, EachOpensItsDialogOverTheDesktop) {
  const struct {
    std::uint16_t command;
    const char* title;
    std::uint16_t help;
  } cases[] = {
      {cmChangeDir, "═ Change Directory ═", 46},
      {cmMouseOptions, "═ Mouse options ═", 47},
      {cmColors, "═ Colors ═", 48},
      {cmReportDetail, "═ Report Detail ═", 23},
      {cmPrintFile, "═ Print a File ═", 29},
      {cmAbout, "═ About ═", 0},
  };
  for (const auto& c : cases) {
    term::HeadlessTerminal t;
    DesktopApp app(t);
    tt::Key(t, tui::kbEnter);  // the About box of start-up
    app.RunUntilIdle();
    app.PutEvent(tui::TEvent::Command(c.command));
    app.Then([&] {
      EXPECT_NE(app.Screen().find(c.title), std::string::npos) << c.title << "\n" << app.Screen();
      EXPECT_EQ(app.GetHelpCtx(), c.help) << c.title;
      tt::Key(t, tui::kbEsc);
    });
    app.RunUntilIdle();
    EXPECT_FALSE(app.StepsLeft()) << c.title;
    EXPECT_EQ(app.Screen().find(c.title), std::string::npos) << c.title;
  }
}

// Report Detail opens on the setting in force; OK takes the button chosen,
// Esc keeps the setting.
TEST(ReportDetail, OkTakesTheChoiceAndEscKeepsTheSetting) {
  const struct {
    bool before;
    std::uint16_t move;   // the key that moves between the buttons
    std::uint16_t close;  // the key that ends the dialog
    bool after;
  } cases[] = {
      {false, tui::kbDown, tui::kbEnter, true},
      {true, tui::kbUp, tui::kbEnter, false},
      {false, tui::kbDown, tui::kbEsc, false},
      {true, tui::kbUp, tui::kbEsc, true},
  };
  for (const auto& c : cases) {
    term::HeadlessTerminal t;
    DesktopApp app(t);
    tt::Key(t, tui::kbEnter);
    app.RunUntilIdle();
    app.Workflow().set_steps(c.before);
    tt::Key(t, tui::kbAltO);
    tt::Type(t, "d");
    app.Then([&] {
      EXPECT_NE(app.Screen().find(c.before ? "(•) Steps" : "(•) Standard"), std::string::npos)
          << app.Screen();
      tt::Key(t, c.move);
      tt::Key(t, c.close);
    });
    app.RunUntilIdle();
    EXPECT_EQ(app.Workflow().steps(), c.after);
  }
}

TEST(MouseOptions, OkAppliesTheReverseButtonsFlagAndCancelDoesNot) {
  const struct {
    bool before;
    std::uint16_t close;  // the key that ends the dialog after the check box is toggled
    bool after;
  } cases[] = {
      {false, tui::kbEnter, true},
      {true, tui::kbEnter, false},
      {false, tui::kbEsc, false},
      {true, tui::kbEsc, true},
  };
  for (const auto& c : cases) {
    term::HeadlessTerminal t;
    DesktopApp app(t);
    tt::Key(t, tui::kbEnter);
    app.RunUntilIdle();
    tui::TProgram::mouseReverse = c.before;
    const int delay = tui::TProgram::doubleDelay;
    app.PutEvent(tui::TEvent::Command(cmMouseOptions));
    app.Then([&] {
      EXPECT_NE(app.Screen().find(c.before ? "[X] Reverse" : "[ ] Reverse"), std::string::npos)
          << app.Screen();
      tt::Key(t, tui::kbRight);  // the delay moves at once ...
      EXPECT_EQ(tui::TProgram::mouseReverse, c.before);
      tt::Key(t, tui::kbTab);  // ... to the check box
      tt::Type(t, " ");
      tt::Key(t, c.close);
    });
    app.RunUntilIdle();
    EXPECT_EQ(tui::TProgram::mouseReverse, c.after) << c.before << " " << c.close;
    // Cancel puts the delay back; OK keeps the new one.
    EXPECT_EQ(tui::TProgram::doubleDelay, c.close == tui::kbEsc ? delay : delay + 1);
    tui::TProgram::mouseReverse = false;
    tui::TProgram::doubleDelay = delay;
  }
}

TEST(Colors, AChangeShowsAtOnceEverywhereAndCancelKeepsThePalette) {
  for (const bool confirm : {true, false}) {
    ASSERT_TRUE(tui::SetColorDialogPositions({}));
    term::HeadlessTerminal t;
    DesktopApp app(t);
    tt::Key(t, tui::kbEnter);
    app.RunUntilIdle();
    EXPECT_EQ(AttrAt(t, 0, 5), 0x31);   // the desktop: blue on cyan
    EXPECT_EQ(AttrAt(t, 10, 0), 0x70);  // the menu bar: black on grey
    app.PutEvent(tui::TEvent::Command(cmColors));
    app.Then([&] {
      tt::Key(t, tui::kbAltF);   // Desktop, Color: its foreground
      tt::Key(t, tui::kbRight);  // green
    });
    app.Then([&] {
      // The sample shows the new colour, the desktop not yet.
      EXPECT_EQ(AttrAt(t, 0, 5), 0x31);
      tt::Key(t, confirm ? tui::kbEnter : tui::kbEsc);
    });
    app.RunUntilIdle();
    EXPECT_FALSE(app.StepsLeft());
    EXPECT_EQ(AttrAt(t, 0, 5), confirm ? 0x32 : 0x31) << confirm;
    EXPECT_EQ(AttrAt(t, 79, 23), confirm ? 0x32 : 0x31) << confirm;
    EXPECT_EQ(app.AppPalette()[1], confirm ? 0x32 : 0x31);
    EXPECT_EQ(AttrAt(t, 10, 0), 0x70);
    ASSERT_TRUE(tui::SetColorDialogPositions({}));
  }
}

}  // namespace
}  // namespace sumvelta
