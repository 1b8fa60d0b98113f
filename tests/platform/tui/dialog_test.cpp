// Dialogs and their controls: message boxes, buttons, labels, static text.

#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/tui/tui_test_support.h"

namespace tui {
namespace {

using testing::AttrAt;
using testing::MatchesSnapshot;
using testing::ScriptedApp;

class DialogApp : public ScriptedApp {
 public:
  explicit DialogApp(term::HeadlessTerminal& t) : ScriptedApp(t) { InitViews(); }
};

// Rows 8 to 16 of the screen: where a message box sits.
std::string BoxRows(const term::HeadlessTerminal& t) {
  std::string out;
  auto rows = t.snapshot();
  for (int y = 8; y <= 16; ++y) out += rows[static_cast<std::size_t>(y)].substr(20 * 3) + "\n";
  return out;
}

TEST(MessageBox, ErrorBoxLooksAndEndsWithOK) {
  term::HeadlessTerminal t;
  DialogApp app(t);
  app.Then([&] {
    EXPECT_TRUE(MatchesSnapshot(BoxRows(t), "platform/tui/dialog/error_box"));
    EXPECT_EQ(AttrAt(t, 38, 14), 0x2F);  // the focused OK button: white on green
    EXPECT_EQ(AttrAt(t, 39, 14), 0x2E);  // its hot letter K
    EXPECT_EQ(AttrAt(t, 44, 14), 0x70);  // the half-block shadow, black on gray
    EXPECT_EQ(AttrAt(t, 60, 9), TView::shadowAttr);
    testing::Key(t, kbEnter);
  });
  EXPECT_EQ(MessageBox("\x03Value not in the range 1 to 32767", mfError | mfOKButton), cmOK);
  // The box is gone again.
  app.RunUntilIdle();
  EXPECT_EQ(app.desktop->subviews().size(), 1u);
}

TEST(MessageBox, InformationBoxAnswers) {
  struct Case {
    const char* what;
    std::function<void(term::HeadlessTerminal&)> input;
    std::uint16_t result;
  };
  const Case cases[] = {
      {"Enter presses the default", [](auto& t) { testing::Key(t, kbEnter); }, cmYes},
      {"hot letter", [](auto& t) { testing::Key(t, KeyCodeFor('n')); }, cmNo},
      {"Alt+hot letter", [](auto& t) { testing::Key(t, kbAltY); }, cmYes},
      {"Tab, Tab, Enter",
       [](auto& t) {
         testing::Key(t, kbTab);
         testing::Key(t, kbTab);
         testing::Key(t, kbEnter);
       },
       cmCancel},
      {"Tab then Space",
       [](auto& t) {
         testing::Key(t, kbTab);
         testing::Key(t, kbSpace);
       },
       cmNo},
      {"Esc", [](auto& t) { testing::Key(t, kbEsc); }, cmCancel},
      {"click on No", [](auto& t) { testing::Click(t, 36, 14); }, cmNo},
      {"press on No, release outside",
       [](auto& t) {
         testing::Press(t, 36, 14);
         testing::MoveTo(t, 36, 20);
         testing::Release(t, 36, 20);
         testing::Key(t, kbEsc);
       },
       cmCancel},
      {"close box", [](auto& t) { testing::Click(t, 23, 8); }, cmCancel},
  };
  for (const Case& c : cases) {
    term::HeadlessTerminal t;
    DialogApp app(t);
    app.Then([&] {
      EXPECT_TRUE(t.snapshot()[8].find(" Information ") != std::string::npos) << c.what;
      EXPECT_TRUE(t.snapshot()[14].find("Yes") != std::string::npos) << c.what;
      c.input(t);
    });
    EXPECT_EQ(MessageBox("\x03Save untitled file?", mfInformation | mfYesNoCancel), c.result)
        << c.what;
  }
}

TEST(MessageBox, RectPlacesTheBoxAndWrapsTheText) {
  term::HeadlessTerminal t;
  DialogApp app(t);
  app.Then([&] {
    auto rows = t.snapshot();
    EXPECT_TRUE(rows[2].starts_with("░░░░░░░░░░╔═[■]══════════ Warning ═══════════════╗"))
        << app.Screen();
    EXPECT_TRUE(rows[4].starts_with("░░░░░░░░░░║  This line is long enough that it    ║"))
        << app.Screen();
    EXPECT_TRUE(rows[5].starts_with("░░░░░░░░░░║  wraps.                              ║"))
        << app.Screen();
    EXPECT_TRUE(rows[6].starts_with("░░░░░░░░░░║           OK    ▄   Cancel  ▄        ║"))
        << app.Screen();
    testing::Key(t, kbEsc);
  });
  EXPECT_EQ(MessageBoxRect(TRect(10, 1, 50, 8), "This line is long enough that it wraps.",
                           mfWarning | mfOKCancel),
            cmCancel);
}

TEST(StaticText, WrapsAtBlanksAndCentresMarkedLines) {
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;  // centred lines start with '^'
  };
  const Case cases[] = {
      {"short", 10, {"short"}},
      {"two words", 5, {"two", "words"}},
      {"a longer sentence here", 10, {"a longer", "sentence", "here"}},
      {"unbreakablewordhere", 8, {"unbreaka", "blewordh", "ere"}},
      {"first\nsecond", 20, {"first", "second"}},
      {"\n\x03"
       "Centred",
       20,
       {"", "^Centred"}},
      {"\x03"
       "centred and wrapped",
       10,
       {"^centred", "^and", "^wrapped"}},
      {"Fast       Medium      Slow", 27, {"Fast       Medium      Slow"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const auto& line : WrapText(c.text, c.width)) {
      got.push_back((line.centred ? "^" : "") + line.text);
    }
    EXPECT_EQ(got, c.lines) << c.text;
  }
}

TEST(StaticText, DrawsCentredLinesInTheMiddle) {
  term::CellBuffer buffer(12, 3);
  TStaticText text(TRect(0, 0, 12, 3), "\n\x03Sumvelta");
  text.DrawInto(buffer);
  EXPECT_EQ(buffer.Lines()[1], "  Sumvelta  ");
}

// A dialog with a label on a button row, a static text and three buttons.
class SampleDialog : public TDialog {
 public:
  SampleDialog() : TDialog(TRect(0, 0, 40, 10), "Sample") {
    options |= ofCentered;
    Insert(std::make_unique<TStaticText>(TRect(2, 2, 38, 3), "Pick one."));
    ok = &Insert(std::make_unique<TButton>(TRect(2, 6, 12, 8), "O~K~", cmOK, bfNormal));
    help = &Insert(std::make_unique<TButton>(TRect(14, 6, 24, 8), "~H~elp", cmHelp, bfDefault));
    cancel = &Insert(std::make_unique<TButton>(TRect(26, 6, 36, 8), "Cancel", cmCancel, bfNormal));
    Insert(std::make_unique<TLabel>(TRect(2, 4, 20, 5), "~F~ocus cancel", cancel));
    SelectNext(true);
  }
  TButton* ok;
  TButton* help;
  TButton* cancel;
};

TEST(Dialog, ButtonsLabelsAndTheDefault) {
  term::HeadlessTerminal t;
  DialogApp app(t);
  std::vector<std::uint16_t> seen;
  auto run = [&](std::function<void()> input) {
    app.Then([&, input] { input(); });
    return app.ExecuteDialog(std::make_unique<SampleDialog>(), nullptr);
  };
  // The focus starts on OK; Enter presses the focused button.
  EXPECT_EQ(run([&] { testing::Key(t, kbEnter); }), cmOK);
  // Alt+F on the label focuses Cancel; Enter then presses it.
  EXPECT_EQ(run([&] {
              testing::Key(t, kbAltF);
              testing::Key(t, kbEnter);
            }),
            cmCancel);
  // Help (not a dialog-ending command) is pressed by its hot letter; the
  // dialog stays open until Esc.
  EXPECT_EQ(run([&] {
              testing::Key(t, KeyCodeFor('h'));
              testing::Key(t, kbEsc);
            }),
            cmCancel);
}

TEST(Dialog, DefaultButtonLooksAndDisabledCommands) {
  term::HeadlessTerminal t;
  DialogApp app(t);
  TView::DisableCommand(cmHelp);
  auto dialog = std::make_unique<SampleDialog>();
  SampleDialog* d = dialog.get();
  app.Then([&] {
    // The dialog sits at (20, 6) on the desktop: buttons on screen row 13.
    EXPECT_EQ(AttrAt(t, 24, 13), 0x2F);  // OK has the focus
    EXPECT_EQ(AttrAt(t, 36, 13), 0x28);  // Help is disabled with its command
    EXPECT_TRUE(d->help->GetState(sfDisabled));
    TView::EnableCommand(cmHelp);
  });
  app.Then([&] {
    // Re-enabled when the command set change is broadcast.
    EXPECT_FALSE(d->help->GetState(sfDisabled));
    EXPECT_FALSE(d->help->IsDefaultNow());  // OK has the focus: Enter presses OK
    EXPECT_EQ(AttrAt(t, 24, 11), 0x70);     // the label, its button not focused
    testing::Key(t, kbAltF);
  });
  app.Then([&] {
    EXPECT_EQ(AttrAt(t, 24, 11), 0x7F);  // the label lights up with its button
    EXPECT_EQ(AttrAt(t, 36, 13), 0x20);  // Help drawn normal: Cancel has the focus
    EXPECT_EQ(AttrAt(t, 48, 13), 0x2F);
    // A click on the static text leaves the focus where it is.
    testing::Click(t, 25, 9);
    testing::Key(t, kbEnter);
  });
  EXPECT_EQ(app.ExecuteDialog(std::move(dialog), nullptr), cmCancel);
}

}  // namespace
}  // namespace tui
