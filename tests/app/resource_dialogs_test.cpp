// The dialogs of the resource store as the desktop shows them, with the
// records, commands, help contexts and histories the program relies on.

#include "app/resource_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/main_app.h"
#include "resources/commands.h"
#include "resources/dialogs.h"
#include "tests/app/desktop_test_support.h"
#include "tests/platform/tui/file_fixture.h"

namespace sumvelta {
namespace {

namespace tt = tui::testing;
using testing::AttrAt;
using testing::DesktopApp;
using testing::MatchesSnapshot;

// The desktop after the About box that start-up shows.
class Desktop {
 public:
  // The histories are not part of the desktop object and outlive it, so they are cleared here;
  // otherwise entries from an earlier case could be offered in the next one.
  Desktop() : app(t) {
    app.RunUntilIdle();
    tui::ClearHistory();
  }
  // Runs the resource dialog with the record through the steps, one each
  // time the input runs dry.
  std::uint16_t Run(std::string_view key, tui::TDataRecord* record,
                    const std::vector<std::function<void()>>& steps) {
    // All steps are queued first because ExecuteResourceDialog returns only when the dialog has
    // ended. The steps must therefore close it themselves, with a button's key or Esc.
    for (const auto& step : steps) app.Then(step);
    return ExecuteResourceDialog(key, record);
  }
  // The terminal has to be declared before the app: members are built in this order and destroyed
  // in reverse, and the app is constructed on the terminal.
  term::HeadlessTerminal t;
  DesktopApp app;
};

TEST(ResourceDialogs, FileDialogsAsLaidOutEndWithTheirButtonsCommand) {
  tt::FileFixture fixture;
  struct Case {
    const char* key;
    std::uint16_t help;
    const char* screen;
    std::uint16_t command;
  };
  const Case cases[] = {
      {"FileOpenDialog", 28, "app/resource_dialogs/open", tui::cmFileOpen},
      {"SaveAsDialog", 0, "app/resource_dialogs/save_as", tui::cmFileOpen},
      {"FilePrintDialog", 29, "app/resource_dialogs/print", cmFilePrintButton},
  };
  for (const Case& c : cases) {
    Desktop d;
    tui::TDataRecord record{std::string("*.*")};
    // The result is the command of the default button that Enter presses, so the print dialog ends
    // with a command of its own while the other two share cmFileOpen.
    const std::uint16_t result =
        d.Run(c.key, &record, {[&] {
                EXPECT_TRUE(MatchesSnapshot(fixture.Mask(d.app.Screen()), c.screen)) << c.key;
                EXPECT_EQ(d.app.GetHelpCtx(), c.help) << c.key;
                tt::Type(d.t, "notes");
                tt::Key(d.t, tui::kbEnter);  // the default button
              }});
    EXPECT_EQ(result, c.command) << c.key;
    // The typed text replaces the wildcard, and the record comes back with a full path: "notes"
    // becomes the fixture's work directory followed by "/notes".
    EXPECT_EQ(record, tui::TDataRecord{fixture.work() + "/notes"}) << c.key;
  }
}

TEST(ResourceDialogs, ChangeDirectoryAsLaidOut) {
  tt::FileFixture fixture;
  Desktop d;
  // This dialog takes no record. Its result is the current directory itself, which is checked
  // after the dialog has ended.
  EXPECT_EQ(d.Run("ChDirDialog", nullptr, {[&] {
                    EXPECT_TRUE(MatchesSnapshot(fixture.Mask(d.app.Screen()),
                                                "app/resource_dialogs/change_directory"));
                    EXPECT_EQ(d.app.GetHelpCtx(), 46);
                    tt::Type(d.t, "docs");
                    tt::Key(d.t, tui::kbEnter);
                  }}),
            tui::cmOK);
  EXPECT_EQ(tui::CurrentDirectory(), fixture.work() + "/docs");
}

// The last field of each record holds the options as bits. In Find, 2 goes in and Alt-C adds 1,
// which gives 3. In Replace, 5 (1 and 4) goes in, Alt-R adds 8 to make 13, and Alt-P clears 4,
// which leaves 9. Bits that no key touches must come back unchanged.
TEST(ResourceDialogs, FindAndReplaceAsLaidOutWithTheirRecords) {
  struct Case {
    const char* key;
    tui::TDataRecord in;
    const char* screen;
    std::function<void(term::HeadlessTerminal&)> input;
    tui::TDataRecord out;
  };
  const Case cases[] = {
      {"FindDialog",
       {std::string("x^2"), std::int64_t{2}},
       "app/resource_dialogs/find",
       [](auto& t) {
         tt::Type(t, "sin(x)");
         tt::Key(t, tui::kbAltC);  // case sensitive
         tt::Key(t, tui::kbEnter);
       },
       {std::string("sin(x)"), std::int64_t{1 | 2}}},
      {"ReplaceDialog",
       {std::string("sin"), std::string("cos"), std::int64_t{5}},
       "app/resource_dialogs/replace",
       [](auto& t) {
         tt::Type(t, "tan");
         tt::Key(t, tui::kbTab);
         tt::Type(t, "atan");
         tt::Key(t, tui::kbAltR);  // replace all
         tt::Key(t, tui::kbAltP);  // no prompt
         tt::Key(t, tui::kbEnter);
       },
       {std::string("tan"), std::string("atan"), std::int64_t{1 | 8}}},
  };
  for (const Case& c : cases) {
    Desktop d;
    tui::TDataRecord record = c.in;
    EXPECT_EQ(d.Run(c.key, &record, {[&] {
                      EXPECT_TRUE(MatchesSnapshot(d.app.Screen(), c.screen)) << c.key;
                      EXPECT_EQ(d.app.GetHelpCtx(), 0) << c.key;
                      c.input(d.t);
                    }}),
              tui::cmOK)
        << c.key;
    EXPECT_EQ(record, c.out) << c.key;
  }
}

TEST(ResourceDialogs, EveryDialogIsCentredOnATallScreenToo) {
  const struct {
    const char* key;
    tui::TPoint size;
  } cases[] = {{"FileOpenDialog", {67, 19}},    {"SaveAsDialog", {67, 19}},
               {"FilePrintDialog", {67, 19}},   {"ChDirDialog", {48, 18}},
               {"FindDialog", {38, 12}},        {"ReplaceDialog", {40, 16}},
               {"ColorSelectDialog", {61, 18}}, {"AboutDialog", {40, 15}}};
  for (const term::Size screen : {term::Size{80, 25}, term::Size{80, 50}}) {
    term::HeadlessTerminal t(screen);
    DesktopApp app(t);
    tt::Key(t, tui::kbEnter);  // the About box of start-up
    app.RunUntilIdle();
    // Dialogs are centred in the desktop, not on the whole screen, since the menu bar and the
    // status line take rows of their own. The division drops the remainder: in a room 80 wide, a
    // dialog 67 wide starts at column (80 - 67) / 2 = 6.
    const tui::TPoint room = app.desktop->size();
    for (const auto& c : cases) {
      // The step may refer to the loop variable because it runs inside the ExecuteResourceDialog
      // call below, before the loop moves on. While that call lasts, the dialog is the desktop's
      // current view.
      app.Then([&] {
        const tui::TView* dialog = app.desktop->current();
        ASSERT_NE(dialog, nullptr) << c.key;
        EXPECT_EQ(dialog->size(), c.size) << c.key;
        EXPECT_EQ(dialog->origin(), tui::TPoint((room.x - c.size.x) / 2, (room.y - c.size.y) / 2))
            << c.key << " on " << screen.rows << " rows";
        tt::Key(t, tui::kbEsc);
      });
      // With a null record the dialog opens with its contents as loaded. Esc ends it, and the same
      // desktop then takes the next one.
      EXPECT_EQ(ExecuteResourceDialog(c.key, nullptr), tui::cmCancel) << c.key;
    }
  }
}

TEST(ResourceDialogs, ReplaceTabsThroughItsControlsInOrder) {
  Desktop d;
  tui::TDataRecord record{std::string(), std::string(), std::int64_t{0}};
  std::vector<tui::TPoint> visited;
  std::vector<std::function<void()>> steps;
  // Each step notes where the focused control lies and then sends Tab, which is handled before the
  // next step runs. There are five stops, so the sixth visit shows that the focus wraps round to
  // the first field.
  for (int i = 0; i < 6; ++i) {
    steps.push_back([&] {
      auto* dialog = dynamic_cast<tui::TGroup*>(d.app.ModalView());
      ASSERT_NE(dialog, nullptr);
      visited.push_back(dialog->current()->origin());
      tt::Key(d.t, tui::kbTab);
    });
  }
  // Esc needs a step of its own, after the last Tab; without it the dialog would never end and Run
  // would not return.
  steps.push_back([&] { tt::Key(d.t, tui::kbEsc); });
  d.Run("ReplaceDialog", &record, steps);
  // Find text, new text, the check boxes, OK, Cancel and round again.
  EXPECT_EQ(visited,
            (std::vector<tui::TPoint>{{3, 3}, {3, 6}, {3, 8}, {17, 13}, {28, 13}, {3, 3}}));
}

// Text accepted in the first dialog must be the selected entry when the second one opens the
// history of its first field. Both run on one Desktop, since constructing another would clear the
// histories between them.
TEST(ResourceDialogs, HistoriesAreSharedAsTheirIdsSay) {
  tt::FileFixture fixture;
  struct Case {
    const char* first;
    tui::TDataRecord record;
    std::string typed;
    const char* second;
  };
  const Case cases[] = {
      {"FindDialog", {std::string(), std::int64_t{0}}, "alpha", "ReplaceDialog"},
      {"FileOpenDialog", {std::string("*.*")}, "notes", "FilePrintDialog"},
      {"ChDirDialog", {}, fixture.work(), "SaveAsDialog"},
  };
  for (const Case& c : cases) {
    Desktop d;
    tui::TDataRecord record = c.record;
    // An empty record in the table stands for a dialog that takes none, here Change directory, and
    // is passed as null.
    d.Run(c.first, c.record.empty() ? nullptr : &record, {[&] {
            tt::Type(d.t, c.typed);
            tt::Key(d.t, tui::kbEnter);
          }});
    // The comparison goes through std::string because comparing two char pointers would compare
    // addresses. The record must have the fields of the dialog it is given to: two texts and the
    // options for Replace, one text for the file dialogs.
    record = c.second == std::string("ReplaceDialog")
                 ? tui::TDataRecord{std::string(), std::string(), std::int64_t{0}}
                 : tui::TDataRecord{std::string("*.*")};
    bool offered = false;
    d.Run(c.second, &record,
          {[&] { tt::Key(d.t, tui::kbDown); },  // the first field's history list
           [&] {
             // Down has opened the list as a modal window over the dialog, so ModalView now gives
             // the list. Of the two Esc keys, the first closes the list and the second the dialog.
             auto* list = dynamic_cast<tui::THistoryWindow*>(d.app.ModalView());
             offered = list != nullptr && list->GetSelection() == c.typed;
             tt::Key(d.t, tui::kbEsc);
             tt::Key(d.t, tui::kbEsc);
           }});
    // The flag is still false if the list did not open or the step did not run, so both count as
    // failures.
    EXPECT_TRUE(offered) << c.first << " to " << c.second;
  }
}

// The history that Save file as shares with Change directory, which offers
// its entries as directories, takes only directories.
TEST(ResourceDialogs, TheSaveAndDirectoryHistoryHoldsOnlyDirectories) {
  tt::FileFixture fixture;
  Desktop d;
  auto run = [&](std::string_view key, const std::vector<std::function<void()>>& steps) {
    tui::TDataRecord record{std::string("*.*")};
    d.Run(key, key == "ChDirDialog" ? nullptr : &record, steps);
  };
  const auto type = [&](const char* text) {
    // The text pointer is captured by value, because the parameter is gone by the time the step
    // runs. The string literals passed in live on.
    return [&d, text] {
      tt::Type(d.t, text);
      tt::Key(d.t, tui::kbEnter);
    };
  };
  const auto close = [&] { tt::Key(d.t, tui::kbEsc); };
  // The untitled text's wildcard, as the history list opens on it.
  run("SaveAsDialog", {[&] { tt::Key(d.t, tui::kbDown); }, close, close});
  run("SaveAsDialog", {type("notes")});         // an existing file
  run("SaveAsDialog", {type("new.txt")});       // a new one
  // Entering a directory does not end the dialog, which is why this run needs a closing Esc and
  // the two before it do not. This is where "docs/" gets into the history.
  run("SaveAsDialog", {type("docs/"), close});  // a directory: entered
  // A name that is not accepted as a directory leaves the dialog open, so Enter and Esc have to
  // follow. Nothing from this run may be kept.
  run("ChDirDialog", {type("alpha.txt"), [&] { tt::Key(d.t, tui::kbEnter); }, close});
  run("ChDirDialog", {type("Examples")});
  std::vector<std::string> kept;
  // Index 0 is the newest entry, so "Examples" from the last run comes before "docs/". 101 is the
  // id of the shared history.
  for (int i = 0; i < tui::HistoryCount(101); ++i) kept.push_back(tui::HistoryStr(101, i));
  EXPECT_EQ(kept, (std::vector<std::string>{"Examples", "docs/"}));
}

TEST(ResourceDialogs, ColoursAsLaidOutInColourAndOnAMonochromeScreen) {
  // The positions in the colour dialog's lists are kept outside the dialog and survive it.
  // Clearing them makes it open at the same place whichever tests ran before; the snapshots depend
  // on that.
  ASSERT_TRUE(tui::SetColorDialogPositions({}));
  for (int mode : {tui::apColor, tui::apMonochrome}) {
    Desktop d;
    // The mode is set before the record is built, so that the dialog gets the palette of that
    // mode.
    d.app.SetPaletteMode(mode);
    tui::TDataRecord record = PaletteRecord(d.app.AppPalette());
    d.Run("ColorSelectDialog", &record, {[&] {
            EXPECT_TRUE(MatchesSnapshot(
                d.app.Screen(), mode == tui::apColor ? "app/resource_dialogs/colors"
                                                     : "app/resource_dialogs/colors_monochrome"));
            EXPECT_EQ(d.app.GetHelpCtx(), 48);
            tt::Key(d.t, tui::kbEsc);
          }});
  }
  // No group lists the help viewer's entries (128 to 135).
  std::unique_ptr<tui::TDialog> dialog = LoadDialog("ColorSelectDialog");
  // The dialog is only loaded here, not run, which is enough to read its groups. The unique_ptr
  // keeps ownership, so colors is valid as long as dialog lives.
  auto* colors = dynamic_cast<tui::TColorDialog*>(dialog.get());
  ASSERT_NE(colors, nullptr);
  for (const tui::TColorGroup& group : colors->groupList->groups) {
    for (const tui::TColorItem& item : group.items) {
      EXPECT_TRUE(item.index >= 1 && item.index <= 127) << group.name << " " << item.name;
    }
  }
}

TEST(ResourceDialogs, AConfirmedColourChangeReachesTheScreen) {
  ASSERT_TRUE(tui::SetColorDialogPositions({}));
  Desktop d;
  // The record is a copy of the palette, and OK changes only that copy. The new colour shows after
  // ApplyPaletteRecord has written it back, Redraw has been called and the loop has run. The
  // desktop's 0x31 is background 3 with foreground 1; one step right makes the foreground 2, hence
  // 0x32.
  tui::TDataRecord record = PaletteRecord(d.app.AppPalette());
  EXPECT_EQ(AttrAt(d.t, 0, 5), 0x31);  // the desktop: blue on cyan
  EXPECT_EQ(d.Run("ColorSelectDialog", &record, {[&] {
                    tt::Key(d.t, tui::kbAltF);   // Desktop, Color: its foreground
                    tt::Key(d.t, tui::kbRight);  // green
                    tt::Key(d.t, tui::kbEnter);
                  }}),
            tui::cmOK);
  ASSERT_TRUE(ApplyPaletteRecord(record, d.app.AppPalette()));
  d.app.Redraw();
  d.app.RunUntilIdle();
  EXPECT_EQ(AttrAt(d.t, 0, 5), 0x32);
  // A record of another size changes nothing.
  EXPECT_FALSE(ApplyPaletteRecord({std::string(3, '\x07')}, d.app.AppPalette()));
  EXPECT_EQ(d.app.AppPalette()[1], 0x32);
  // Running the dialog leaves positions behind, so they are cleared again for the tests that
  // follow.
  ASSERT_TRUE(tui::SetColorDialogPositions({}));
}

TEST(ResourceDialogs, MouseOptionsAsLaidOut) {
  Desktop d;
  // This dialog is built directly instead of being loaded by key, so Desktop::Run cannot be used:
  // the help context is set by hand and the step is queued on the app.
  auto dialog = std::make_unique<tui::TMouseOptionsDialog>();
  dialog->helpCtx = 47;
  tui::TDataRecord record{std::int64_t{0}};
  d.app.Then([&] {
    EXPECT_TRUE(MatchesSnapshot(d.app.Screen(), "app/resource_dialogs/mouse"));
    EXPECT_EQ(d.app.GetHelpCtx(), 47);
    tt::Key(d.t, tui::kbEsc);
  });
  // ExecuteDialog takes over the dialog, so the local pointer is empty afterwards and must not be
  // used again.
  EXPECT_EQ(d.app.ExecuteDialog(std::move(dialog), &record), tui::cmCancel);
}

}  // namespace
}  // namespace sumvelta
