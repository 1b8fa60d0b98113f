// The colour dialog and the mouse options dialog.

#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/tui/tui_test_support.h"

namespace tui {
namespace {

using testing::AttrAt;
using testing::ScriptedApp;

// Drives the colour dialog and the mouse options dialog on a headless terminal with scripted keys
// and clicks, then checks the screen, the closing command and the data record. RunDialog queues
// the steps before it opens the dialog; input fed in one step shows its effect in the next, so
// checks sit one step later. Two things outlive a dialog, the remembered colour positions and
// TProgram::doubleDelay, and each test sets the one it depends on before opening anything. Colours
// travel through the record as a palette string, while the delay acts on the static directly and
// the record holds only the check box.
class DialogApp : public ScriptedApp {
 public:
  explicit DialogApp(term::HeadlessTerminal& t) : ScriptedApp(t) { InitViews(); }
};

// The number beside each item is its 1-based palette entry, so Disabled, entry 3, is byte 2 of the
// palette string. The key counts and position bytes in the tests rely on the group sizes 1, 3 and
// 2 and on this order.
std::vector<TColorGroup> Groups() {
  return {{"Desktop", {{"Color", 1}}},
          {"Menus", {{"Normal", 2}, {"Disabled", 3}, {"Shortcut", 4}}},
          {"Dialogs", {{"Frame", 33}, {"Static text", 37}}}};
}

// Flattens the palette into the string form the dialog's record uses, with entry 1 at index 0.
std::string Palette(int mode) {
  const TPalette palette = StandardAppPalette(mode);
  return std::string(palette.entries().begin(), palette.entries().end());
}

// The centred colour dialog's top left corner is at (9, 3) on the screen.
constexpr int kX = 9;
constexpr int kY = 3;

// The palette with one entry (1-based) changed.
std::string With(std::string palette, int entry, std::uint8_t attr) {
  // The entry must lie between 1 and the palette's size, as nothing checks it here. The string
  // came in by value, so the caller's copy keeps its old colours.
  palette[static_cast<std::size_t>(entry - 1)] = static_cast<char>(attr);
  return palette;
}

// The steps are queued first because ExecuteDialog returns only when the dialog has ended. The
// last step therefore has to feed the key or click that closes it.
std::uint16_t RunDialog(DialogApp& app, std::unique_ptr<TDialog> dialog, TDataRecord* record,
                        const std::vector<std::function<void()>>& steps) {
  for (const auto& step : steps) app.Then(step);
  return app.ExecuteDialog(std::move(dialog), record);
}

TEST(ColorDialog, ThePickedColoursLandInTheRecordAndCancelLeavesIt) {
  ASSERT_TRUE(SetColorDialogPositions({}));
  const std::string start = Palette(apColor);
  ASSERT_EQ(start[2], '\x78');  // "Disabled" starts dark gray on light gray
  struct Case {
    const char* what;
    // Only the picking goes here; the loop below feeds Enter or Esc according to the expected
    // result.
    std::function<void(term::HeadlessTerminal&)> input;
    std::uint16_t result;
    std::string palette;
  };
  const Case cases[] = {
      {"keys",
       [](auto& t) {
         // Tab goes from the group list to the item list, then to the foreground and the
         // background selector. Disabled starts as 0x78: the low digit goes from 8 to 9 and the
         // high digit from 7 to 6, which gives 0x69.
         testing::Key(t, kbDown);  // Menus
         testing::Key(t, kbTab);
         testing::Key(t, kbDown);  // Disabled
         testing::Key(t, kbTab);
         testing::Key(t, kbRight);  // foreground 8 to 9
         testing::Key(t, kbTab);
         testing::Key(t, kbLeft);  // background 7 to 6
       },
       cmOK, With(start, 3, 0x69)},
      {"keys wrap",
       [](auto& t) {
         // Desktop's only item is 0x31, so the foreground starts at 1. Down moves one row of four
         // and wraps within its column, while Left steps by one and wraps from 0 to 15. The
         // background stays 3, hence 0x3F.
         testing::Key(t, kbTab);
         testing::Key(t, kbTab);
         testing::Key(t, kbDown);  // foreground 1 to 5
         testing::Key(t, kbDown);  // 9
         testing::Key(t, kbDown);  // 13
         testing::Key(t, kbDown);  // 1 again
         testing::Key(t, kbLeft);  // 0
         testing::Key(t, kbLeft);  // 15
       },
       cmOK, With(start, 1, 0x3F)},
      {"mouse",
       [](auto& t) {
         testing::Click(t, kX + 4, kY + 4);   // the group Menus
         testing::Click(t, kX + 22, kY + 5);  // its item Shortcut
         // The selectors are grids of four colours a row, each cell three columns wide. Foreground
         // colour n has its middle at column 46 + 3 * (n % 4) and row 3 + n / 4 of the dialog; 14
         // gives column 52, and 51 is still in that cell. Background rows start at 9.
         testing::Click(t, kX + 51, kY + 6);  // foreground 14: row 3, column 2
         testing::Click(t, kX + 49, kY + 9);  // background 1
       },
       cmOK, With(start, 4, 0x1E)},
      {"cancelled", [](auto& t) { testing::Key(t, kbRight); }, cmCancel, start},
  };
  for (const Case& c : cases) {
    // A case that ends with OK stores its positions. After "keys" the next dialog would open on
    // Menus, and the relative key presses would pick another item.
    ASSERT_TRUE(SetColorDialogPositions({}));  // each case starts on Desktop
    term::HeadlessTerminal t;
    DialogApp app(t);
    TDataRecord record{start};
    const std::uint16_t result =
        RunDialog(app, std::make_unique<TColorDialog>(Groups(), false), &record,
                  {[&] { c.input(t); },
                   [&] {
                     if (c.result == cmOK) {
                       testing::Key(t, kbEnter);
                     } else {
                       testing::Key(t, kbEsc);
                     }
                   }});
    EXPECT_EQ(result, c.result) << c.what;
    ASSERT_EQ(record.size(), 1u) << c.what;
    // The whole palette is compared, so a change to any entry besides the picked one fails as
    // well.
    EXPECT_EQ(std::get<std::string>(record[0]), c.palette) << c.what;
  }
}

TEST(ColorDialog, TheSampleAndTheSelectorsShowTheSelectedItem) {
  ASSERT_TRUE(SetColorDialogPositions({}));
  term::HeadlessTerminal t;
  DialogApp app(t);
  TDataRecord record{Palette(apColor)};
  RunDialog(app, std::make_unique<TColorDialog>(Groups(), false), &record,
            {[&] {
               // Desktop, Color: 0x31, blue on cyan.
               EXPECT_EQ(AttrAt(t, kX + 44, kY + 12), 0x31);
               // The sample text is drawn in the selected item's own attribute, so one cell of it
               // tells which item is current.
               EXPECT_EQ(testing::CharAt(t, kX + 44, kY + 12), U'T');
               EXPECT_EQ(testing::CharAt(t, kX + 49, kY + 3), U'\u25D8');  // foreground 1
               EXPECT_EQ(AttrAt(t, kX + 49, kY + 3), 0x01);
               EXPECT_EQ(testing::CharAt(t, kX + 55, kY + 9), U'\u25D8');  // background 3
               EXPECT_EQ(AttrAt(t, kX + 45, kY + 3), 0x00);                // black, drawn as it is
               // These keys are handled after this step returns, so the new colours are checked in
               // the next one.
               testing::Key(t, kbDown);
               testing::Key(t, kbDown);  // Dialogs, Frame: 0x7F
             },
             [&] {
               EXPECT_EQ(AttrAt(t, kX + 44, kY + 12), 0x7F);
               EXPECT_EQ(testing::CharAt(t, kX + 55, kY + 6), U'\u25D8');  // foreground 15
               testing::Key(t, kbTab);
               testing::Key(t, kbDown);  // Static text: 0x70
             },
             [&] {
               EXPECT_EQ(AttrAt(t, kX + 44, kY + 12), 0x70);
               // Black is marked on gray, or the mark would not show.
               EXPECT_EQ(testing::CharAt(t, kX + 46, kY + 3), U'\u25D8');
               // Static text has foreground 0, and a mark in black's own attribute 0x00 would be
               // black on black. An unmarked black cell keeps 0x00, as the first step checked.
               EXPECT_EQ(AttrAt(t, kX + 46, kY + 3), 0x70);
               testing::Key(t, kbEsc);
             }});
}

TEST(ColorDialog, ConfirmedPositionsAreRememberedForTheNextDialog) {
  ASSERT_TRUE(SetColorDialogPositions({}));
  EXPECT_TRUE(ColorDialogPositions().empty());
  using Step = std::function<void(term::HeadlessTerminal&, TColorDialog&)>;
  // Builds a new terminal, application and dialog for each call, so the remembered positions are
  // all that carries over from one dialog to the next. The pointer d is meant for the steps only,
  // since the dialog itself is moved into RunDialog.
  auto open = [](std::vector<Step> steps) {
    term::HeadlessTerminal t;
    DialogApp app(t);
    auto dialog = std::make_unique<TColorDialog>(Groups(), false);
    TColorDialog* d = dialog.get();
    TDataRecord record{Palette(apColor)};
    std::vector<std::function<void()>> run;
    for (Step& step : steps) run.push_back([&t, d, step] { step(t, *d); });
    return RunDialog(app, std::move(dialog), &record, run);
  };
  auto keys = [](std::vector<std::uint16_t> codes) {
    // The codes are captured by value because the returned step runs after this call has ended.
    return [codes](term::HeadlessTerminal& t, TColorDialog&) {
      for (std::uint16_t k : codes) testing::Key(t, k);
    };
  };
  // Menus, Shortcut; then Dialogs, Static text; OK.
  EXPECT_EQ(
      open({keys({kbDown, kbTab, kbDown, kbDown, kbShiftTab, kbDown, kbTab, kbDown, kbEnter})}),
      cmOK);
  // The layout is the focused group, the number of groups, then the focused item of each group,
  // all counted from 0. Here that is group 2 of 3, with Desktop on 0, Menus on 2 (Shortcut) and
  // Dialogs on 1 (Static text).
  EXPECT_EQ(ColorDialogPositions(), (std::vector<std::uint8_t>{2, 3, 0, 2, 1}));
  // The next dialog opens there and each group keeps its item; a cancelled
  // one changes nothing.
  EXPECT_EQ(open({[](auto& t, TColorDialog& d) {
                    EXPECT_EQ(d.groupList->focused, 2);
                    EXPECT_EQ(d.itemList->focused, 1);
                    testing::Key(t, kbUp);
                  },
                  [](auto& t, TColorDialog& d) {
                    EXPECT_EQ(d.itemList->focused, 2);  // Menus comes back on Shortcut
                    testing::Key(t, kbEsc);
                  }}),
            cmCancel);
  EXPECT_EQ(ColorDialogPositions(), (std::vector<std::uint8_t>{2, 3, 0, 2, 1}));
  // Records from a desktop file: one that does not fit its count byte is
  // refused; one for other groups is used as far as it fits.
  EXPECT_FALSE(SetColorDialogPositions(std::vector<std::uint8_t>{1, 3, 0, 0}));
  EXPECT_EQ(ColorDialogPositions(), (std::vector<std::uint8_t>{2, 3, 0, 2, 1}));
  // The count 2 matches the two item bytes, so the record is accepted although there are three
  // groups. Group 9 becomes 2, Desktop's item 5 becomes 0, Menus' item 7 becomes 2, and Dialogs,
  // which has no byte, starts on 0.
  ASSERT_TRUE(SetColorDialogPositions(std::vector<std::uint8_t>{9, 2, 5, 7}));
  open({[](auto& t, TColorDialog& d) {
    EXPECT_EQ(d.groupList->focused, 2);  // the last group
    EXPECT_EQ(d.Positions(), (std::vector<std::uint8_t>{2, 3, 0, 2, 0}));
    testing::Key(t, kbEsc);
  }});
  // Clears the remembered positions so that the odd record above does not reach a later test.
  ASSERT_TRUE(SetColorDialogPositions({}));
}

TEST(ColorDialog, AMonochromeScreenPicksOneOfFourAttributes) {
  ASSERT_TRUE(SetColorDialogPositions({}));
  const std::string start = Palette(apMonochrome);
  term::HeadlessTerminal t;
  DialogApp app(t);
  auto dialog = std::make_unique<TColorDialog>(Groups(), true);
  TColorDialog* d = dialog.get();
  EXPECT_FALSE(d->foreground->GetState(sfVisible));
  EXPECT_FALSE(d->background->GetState(sfVisible));
  EXPECT_TRUE(d->mono->GetState(sfVisible));
  TDataRecord record{start};
  EXPECT_EQ(RunDialog(app, std::move(dialog), &record,
                      {[&] {
                         EXPECT_EQ(d->mono->value, 0u);  // Desktop is 0x07: Normal
                         // If either hidden selector took the focus here, the two Tabs would count
                         // from there and the check of current() in the next step would not find
                         // the monochrome selector.
                         testing::Key(t, kbAltF);        // the hidden selectors take no keys
                         testing::Key(t, kbAltB);
                         testing::Key(t, kbTab);
                         testing::Key(t, kbTab);  // item, then the monochrome selector
                       },
                       [&] {
                         EXPECT_EQ(d->current(), d->mono);
                         // The selector's value counts from 0, so three Downs go from Normal (0)
                         // to Inverse (3), which is stored as attribute 0x70.
                         testing::Key(t, kbDown);
                         testing::Key(t, kbDown);
                         testing::Key(t, kbDown);  // Inverse
                         testing::Key(t, kbEnter);
                       }}),
            cmOK);
  EXPECT_EQ(record, TDataRecord{With(start, 1, 0x70)});
}

// The mouse options dialog sits at (23, 6) on the screen.
constexpr int kMouseX = 23;
constexpr int kMouseY = 6;

TEST(MouseOptionsDialog, TheDelayFollowsTheScrollBarAndCancelPutsItBack) {
  struct Case {
    const char* what;
    std::function<void(term::HeadlessTerminal&)> input;
    std::uint16_t result;
    int delay;  // afterwards
  };
  const Case cases[] = {
      {"OK keeps it", [](auto& t) { testing::Key(t, kbEnter); }, cmOK, 11},
      {"Esc", [](auto& t) { testing::Key(t, kbEsc); }, cmCancel, 8},
      {"Cancel button",
       [](auto& t) {
         // Shift+Tab from the scroll bar reaches the Cancel button, so Enter presses that one
         // instead of the default OK.
         testing::Key(t, kbShiftTab);
         testing::Key(t, kbEnter);
       },
       cmCancel, 8},
      {"close box", [](auto& t) { testing::Click(t, kMouseX + 3, kMouseY); }, cmCancel, 8},
  };
  for (const Case& c : cases) {
    // The delay is a static that the OK case leaves at 11, so every case has to start again from
    // 8.
    TProgram::doubleDelay = 8;
    term::HeadlessTerminal t;
    DialogApp app(t);
    TDataRecord record{std::int64_t{0}};
    EXPECT_EQ(RunDialog(app, std::make_unique<TMouseOptionsDialog>(), &record,
                        {[&] {
                           // The scroll bar has the focus when the dialog opens, and each Right
                           // adds one: 8 to 11.
                           for (int i = 0; i < 3; ++i) testing::Key(t, kbRight);
                         },
                         [&] {
                           EXPECT_EQ(TProgram::doubleDelay, 11) << c.what;  // at once
                           c.input(t);
                         }}),
              c.result)
        << c.what;
    EXPECT_EQ(TProgram::doubleDelay, c.delay) << c.what;
  }
  // The bar keeps to 1 to 20, a page jumping to the end.
  TProgram::doubleDelay = 8;
  term::HeadlessTerminal t;
  DialogApp app(t);
  TDataRecord record{std::int64_t{0}};
  RunDialog(app, std::make_unique<TMouseOptionsDialog>(), &record,
            {[&] {
               // Home goes to the minimum, and Left then tries to go below it; the value has to
               // stay 1.
               testing::Key(t, kbHome);
               testing::Key(t, kbLeft);
             },
             [&] {
               EXPECT_EQ(TProgram::doubleDelay, 1);
               testing::Key(t, kbPgDn);
             },
             [&] {
               EXPECT_EQ(TProgram::doubleDelay, 20);
               testing::Key(t, kbEsc);
             }});
  // Esc restores the 8 found on opening, not the value before the last move.
  EXPECT_EQ(TProgram::doubleDelay, 8);
}

TEST(MouseOptionsDialog, TheCheckBoxIsTheRecordAndTheTesterTogglesOnDoubleClicks) {
  TProgram::doubleDelay = 8;
  term::HeadlessTerminal t;
  DialogApp app(t);
  TDataRecord record{std::int64_t{1}};
  const int tester_x = kMouseX + 5, tester_y = kMouseY + 3;
  EXPECT_EQ(RunDialog(app, std::make_unique<TMouseOptionsDialog>(), &record,
                      {[&] {
                         EXPECT_NE(app.Screen().find("[X] Reverse mouse buttons"),
                                   std::string::npos);
                         EXPECT_EQ(AttrAt(t, tester_x, tester_y), 0x70);
                         // The two clicks are in separate steps so that the tester can be seen
                         // unchanged after the first. Both hit the same cell, and the second
                         // counts as a double click only if it comes within the delay.
                         testing::Click(t, tester_x, tester_y);  // one click: nothing
                       },
                       [&] {
                         EXPECT_EQ(AttrAt(t, tester_x, tester_y), 0x70);
                         testing::Click(t, tester_x, tester_y);  // the second: a double click
                       },
                       [&] {
                         EXPECT_EQ(AttrAt(t, tester_x, tester_y), 0x7F);
                         EXPECT_EQ(AttrAt(t, kMouseX + 29, tester_y), 0x7F);  // the whole row
                         // Alt+R clears the box that the record's 1 had set, and OK writes the 0
                         // back.
                         testing::Key(t, kbAltR);
                         testing::Key(t, kbEnter);
                       }}),
            cmOK);
  EXPECT_EQ(record, TDataRecord{std::int64_t{0}});
  // The scroll bar was not touched, so OK keeps the delay as it was.
  EXPECT_EQ(TProgram::doubleDelay, 8);
}

}  // namespace
}  // namespace tui
