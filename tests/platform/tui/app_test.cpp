// The application on a headless terminal: menu bar, menu boxes, status line,
// command sets and the event loop.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/terminal/keys.h"
#include "tests/platform/tui/tui_test_support.h"

namespace tui {
namespace {

using testing::AttrAt;
using testing::FirstRows;
using testing::MatchesSnapshot;
using testing::SameScreen;
using testing::ScriptedApp;
using testing::SnapshotText;

constexpr std::uint16_t cmAbout = 1002;
constexpr std::uint16_t cmBisection = 2001;
constexpr std::uint16_t cmHorner = 2008;
constexpr std::uint16_t cmNeville = 2011;

// An application with a small menu tree; commands that reach its handler
// unhandled are recorded.
class DemoApp : public ScriptedApp {
 public:
  explicit DemoApp(term::HeadlessTerminal& t) : ScriptedApp(t) { InitViews(); }

  std::unique_ptr<TMenuBar> InitMenuBar(TRect r) override {
    r.b.y = r.a.y + 1;
    TMenu menu{{
        SubMenu("~F~ile", 5,
                {MenuItem("~N~ew", cmNew, kbNoKey, 65281),
                 MenuItem("~O~pen...", cmOpen, kbF3, 65282, "F3"), MenuSeparator(),
                 MenuItem("E~x~it", cmQuit, kbAltX, 65288, "Alt+X")}),
        SubMenu("~T~ools", 2, {MenuItem("~A~bout", cmAbout, kbNoKey, 3)}),
        SubMenu("~A~pplications", 50,
                {SubMenu("~S~ingle Variable Equations", 51,
                         {MenuItem("~B~isection Method", cmBisection, kbNoKey, 52), MenuSeparator(),
                          MenuItem("~H~orner Method", cmHorner, kbNoKey, 81)}),
                 SubMenu("~I~nterpolation Methods", 88,
                         {MenuItem("N~e~ville Iterated Interpolation", cmNeville, kbNoKey, 90)})}),
        SubMenu("~W~indow", 9,
                {MenuItem("~T~ile", cmTile, kbNoKey, 65312),
                 MenuItem("C~a~scade", cmCascade, kbNoKey, 65313), MenuSeparator(),
                 MenuItem("~Z~oom", cmZoom, kbF5, 65316, "F5"),
                 MenuItem("~C~lose", cmClose, kbAltF3, 65319, "Alt+F3")}),
    }};
    return std::make_unique<TMenuBar>(r, std::move(menu));
  }
  std::unique_ptr<TStatusLine> InitStatusLine(TRect r) override {
    r.a.y = r.b.y - 1;
    return std::make_unique<TStatusLine>(r,
                                         std::vector<TStatusDef>{{0,
                                                                  0xFFFF,
                                                                  {{"~Alt-X~ Exit", kbAltX, cmQuit},
                                                                   {"~F1~ Help", kbF1, cmHelp},
                                                                   {"~F5~ Zoom", kbF5, cmZoom},
                                                                   {"~F10~ Menu", kbF10, cmMenu},
                                                                   {"", kbCtrlF5, cmResize}}}});
  }
  void HandleEvent(TEvent& event) override {
    ScriptedApp::HandleEvent(event);
    if (event.what == evCommand) {
      commands.push_back(event.message.command);
      ClearEvent(event);
    }
  }

  std::vector<std::uint16_t> commands;
};

TEST(App, EmptyDesktopWithMenuBarAndStatusLine) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  app.RunUntilIdle();
  EXPECT_TRUE(MatchesSnapshot(app.Screen(), "platform/tui/app/empty_desktop"));
  EXPECT_EQ(AttrAt(t, 0, 0), 0x70);    // bar: black on light gray
  EXPECT_EQ(AttrAt(t, 2, 0), 0x74);    // hot letter F in red
  EXPECT_EQ(AttrAt(t, 0, 1), 0x31);    // desktop pattern
  EXPECT_EQ(AttrAt(t, 2, 24), 0x74);   // status line key text
  EXPECT_EQ(AttrAt(t, 22, 24), 0x78);  // "F5 Zoom": no window, so zoom is disabled
  EXPECT_FALSE(t.cursor_visible());
}

TEST(App, MenuByKeyboardOpensSubmenusAndChoosesAnItem) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  testing::Key(t, kbAltA);
  testing::Key(t, kbEnter);
  app.Then([&] {
    // The Applications menu open on its first submenu, "Bisection Method"
    // highlighted.
    EXPECT_TRUE(MatchesSnapshot(FirstRows(app.Screen(), 7), "platform/tui/app/submenu_open"));
    EXPECT_EQ(AttrAt(t, 14, 0), 0x20);  // "Applications" selected on the bar
    EXPECT_EQ(AttrAt(t, 15, 0), 0x24);  // with its hot letter
    EXPECT_EQ(AttrAt(t, 46, 2), 0x20);  // "Bisection Method" selected
    EXPECT_EQ(AttrAt(t, 46, 4), 0x70);  // "Horner Method" not
    EXPECT_EQ(app.GetHelpCtx(), 52);    // the highlighted item's context
    testing::Key(t, kbDown);            // skips the separator
    testing::Key(t, kbEnter);
  });
  app.RunUntilIdle();
  EXPECT_EQ(app.commands, std::vector<std::uint16_t>{cmHorner});
  EXPECT_TRUE(MatchesSnapshot(app.Screen(), "platform/tui/app/empty_desktop"));
}

TEST(App, MenuByMouseDragsThroughSubmenus) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  testing::Press(t, 17, 0);   // "Applications"
  testing::MoveTo(t, 20, 2);  // "Single Variable Equations"
  testing::MoveTo(t, 50, 2);  // "Bisection Method"
  app.Then([&] {
    EXPECT_TRUE(MatchesSnapshot(FirstRows(app.Screen(), 7), "platform/tui/app/submenu_open"));
    testing::Release(t, 50, 2);
  });
  app.RunUntilIdle();
  EXPECT_EQ(app.commands, std::vector<std::uint16_t>{cmBisection});
}

TEST(App, MenuClickOpensAndSecondClickChooses) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  testing::Click(t, 3, 0);  // "File": the box drops and stays
  app.Then([&] {
    EXPECT_NE(app.Screen().find("│ Open...   F3 │"), std::string::npos) << app.Screen();
    testing::Click(t, 5, 3);  // "Open..."
  });
  app.RunUntilIdle();
  EXPECT_EQ(app.commands, std::vector<std::uint16_t>{cmOpen});
}

TEST(App, MenuClosesWithEscAndClickOutside) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  testing::Key(t, kbF10);  // the bar highlighted, nothing dropped
  app.Then([&] {
    EXPECT_EQ(AttrAt(t, 1, 0), 0x20);
    EXPECT_EQ(FirstRows(app.Screen(), 2),
              FirstRows(SnapshotText("platform/tui/app/empty_desktop"), 2));
    testing::Key(t, kbDown);  // drops "File"
  });
  app.Then([&] {
    EXPECT_NE(app.Screen().find("│ New"), std::string::npos);
    testing::Key(t, kbEsc);  // closes the box, the bar stays active
  });
  app.Then([&] {
    EXPECT_EQ(AttrAt(t, 1, 0), 0x20);
    testing::Key(t, kbRight);
    testing::Key(t, kbEnter);  // drops "Tools"
  });
  app.Then([&] {
    EXPECT_NE(app.Screen().find("│ About"), std::string::npos);
    testing::Click(t, 60, 15);  // outside every menu
  });
  app.RunUntilIdle();
  EXPECT_TRUE(MatchesSnapshot(app.Screen(), "platform/tui/app/empty_desktop"));
  EXPECT_TRUE(app.commands.empty());
}

TEST(App, ShortcutsFollowTheCommandSet) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  // Zoom (F5, from the menu and the status line) is disabled without a window.
  testing::Key(t, kbF5);
  testing::Key(t, kbF3);  // menu shortcut of Open
  app.RunUntilIdle();
  EXPECT_EQ(app.commands, std::vector<std::uint16_t>{cmOpen});

  TView::EnableCommand(cmZoom);
  testing::Key(t, kbF5);
  app.RunUntilIdle();
  EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmOpen, cmZoom}));
  EXPECT_EQ(AttrAt(t, 22, 24), 0x74);  // shown enabled again

  TView::DisableCommand(cmOpen);
  TView::DisableCommand(1002);  // above 255: cannot be disabled
  EXPECT_TRUE(TView::CommandEnabled(1002));
  testing::Key(t, kbF3);
  app.RunUntilIdle();
  EXPECT_EQ(app.commands.size(), 2u);
}

TEST(App, DisabledMenuItemIsDimmedAndCannotBeChosen) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  testing::Key(t, kbAltW);
  app.Then([&] {
    // "Zoom" on row 5 of the box, dimmed; Enter on it does nothing.
    EXPECT_NE(app.Screen().find("│ Zoom"), std::string::npos);
    EXPECT_EQ(AttrAt(t, 38, 5), 0x78);
    testing::Key(t, kbUp);
    testing::Key(t, kbUp);
    testing::Key(t, kbEnter);
    testing::Key(t, kbEsc);
    testing::Key(t, kbEsc);
  });
  app.RunUntilIdle();
  EXPECT_TRUE(app.commands.empty());
}

// Every drawing and every key follows the command set as it is then.
TEST(App, MenuItemsFollowTheCommandSet) {
  constexpr std::uint16_t cmCopyText = 100;
  constexpr std::uint16_t cmPasteText = 101;
  constexpr std::uint16_t cmLarge = 1500;  // above 255: never disabled
  term::HeadlessTerminal t;
  DemoApp app(t);
  TProgram::menuBar->SetMenu(
      TMenu{{SubMenu("~E~dit", 0,
                     {MenuItem("~C~opy", cmCopyText, kbF2), MenuItem("~P~aste", cmPasteText, kbF3),
                      MenuItem("~L~arge", cmLarge, kbF4)})}});
  TView::DisableCommand(cmPasteText);
  // Row 2 of the screen is Copy (highlighted), 3 Paste, 4 Large.
  struct Shown {
    std::uint8_t copy, paste, large;
  };
  auto expect_shown = [&](Shown s) {
    EXPECT_EQ(AttrAt(t, 4, 2), s.copy) << app.Screen();
    EXPECT_EQ(AttrAt(t, 4, 3), s.paste);
    EXPECT_EQ(AttrAt(t, 4, 4), s.large);
  };
  testing::Key(t, kbAltE);
  app.Then([&] {
    expect_shown({0x20, 0x78, 0x70});
    testing::Key(t, KeyCodeFor('p'));  // disabled: the menu stays open
  });
  app.Then([&] {
    EXPECT_NE(app.Screen().find("│ Paste"), std::string::npos);
    TView::EnableCommand(cmPasteText);
    TView::DisableCommand(cmCopyText);
    testing::Key(t, kbUp);  // redraws with the new set, Copy highlighted
  });
  app.Then([&] {
    expect_shown({0x28, 0x70, 0x70});
    testing::Key(t, KeyCodeFor('c'));  // disabled now
    testing::Key(t, KeyCodeFor('l'));
  });
  app.RunUntilIdle();
  EXPECT_EQ(app.commands, std::vector<std::uint16_t>{cmLarge});

  // Shortcuts with the menu closed follow the set too; closing the menu
  // kept what changed while it was open.
  EXPECT_FALSE(TView::CommandEnabled(cmCopyText));
  EXPECT_TRUE(TView::CommandEnabled(cmPasteText));
  testing::Key(t, kbF2);
  testing::Key(t, kbF3);
  app.RunUntilIdle();
  TView::EnableCommand(cmCopyText);
  testing::Key(t, kbF2);
  app.RunUntilIdle();
  EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmLarge, cmPasteText, cmCopyText}));
}

// The letter and digit words the views name are those the terminal gives
// for the keys (it names only the other keys as constants).
TEST(Keys, AltAndCtrlWordsAreTheTerminals) {
  const struct {
    char ch;
    std::uint16_t alt, ctrl;
  } cases[] = {{'a', kbAltA, kbCtrlA}, {'c', kbAltC, kbCtrlC}, {'h', kbAltH, kbCtrlH},
               {'s', kbAltS, kbCtrlS}, {'x', kbAltX, kbCtrlX}, {'y', kbAltY, kbCtrlY}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ch);
    EXPECT_EQ(c.alt, term::AltKeyCode(c.ch));
    EXPECT_EQ(c.ctrl, term::CharKeyEvent(static_cast<char32_t>(c.ch), term::kCtrl).code);
  }
  for (char d = '0'; d <= '9'; ++d) EXPECT_EQ(GetAltCode(d), term::AltKeyCode(d)) << d;
  for (char l = 'a'; l <= 'z'; ++l) EXPECT_EQ(GetAltCode(l), term::AltKeyCode(l)) << l;
}

TEST(App, StatusLineClickAndQuit) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  testing::Click(t, 15, 24);  // "F1 Help"
  app.RunUntilIdle();
  EXPECT_EQ(app.commands, std::vector<std::uint16_t>{cmHelp});
  testing::Key(t, kbAltX);
  app.RunUntilIdle();
  EXPECT_EQ(app.endState(), cmQuit);
}

// Keys that are already waiting are handled before the screen is drawn
// again: a burst (a paste the terminal does not mark, a held key) costs a
// frame, not one a key, and ends on the screen the last key leaves.
TEST(App, ABurstOfWaitingKeysIsDrawnOnceNotOnceAKey) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  app.RunUntilIdle();
  const int before = t.frames_presented();
  for (int i = 0; i < 300; ++i) {
    testing::Key(t, kbAltF);  // the File menu opens ...
    testing::Key(t, kbEsc);   // ... and closes: every key changes the screen
  }
  testing::Key(t, kbAltF);
  app.Then([&] {
    EXPECT_LT(t.frames_presented() - before, 60) << "601 keys, drawn at most every 50 ms";
    EXPECT_NE(FirstRows(app.Screen(), 4).find("New"), std::string::npos) << "the File menu is open";
    testing::Key(t, kbEsc);
  });
  app.RunUntilIdle();
  EXPECT_TRUE(MatchesSnapshot(app.Screen(), "platform/tui/app/empty_desktop"));
}

// A view that follows a held button: where the release ended it.
class Follower : public TView {
 public:
  explicit Follower(TRect r) : TView(r) {}
  void HandleEvent(TEvent& event) override {
    if (event.what != evMouseDown) return TView::HandleEvent(event);
    while (MouseEvent(event, evMouseMove)) {
    }
    ends.push_back(event.mouse.where);
    ClearEvent(event);
  }
  std::vector<TPoint> ends;
};

// A release the terminal lost: the next press, on a status-line item, and
// its release belong to the view that still follows the first press; the
// status line neither takes them nor gives its command.
TEST(App, APressWhileAViewFollowsTheMouseIsNotTheStatusLines) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  app.RunUntilIdle();
  auto& follower = app.desktop->Insert(std::make_unique<Follower>(TRect(10, 5, 30, 10)));
  testing::Press(t, 12, 6);   // its release never comes
  testing::Press(t, 15, 24);  // "F1 Help"
  testing::Release(t, 15, 24);
  app.RunUntilIdle();
  EXPECT_EQ(follower.ends, std::vector<TPoint>{TPoint(15, 24)});
  EXPECT_TRUE(app.commands.empty());
  testing::Click(t, 15, 24);  // followed by nothing: the status line's again
  app.RunUntilIdle();
  EXPECT_EQ(app.commands, std::vector<std::uint16_t>{cmHelp});
}

// A key while a view follows a held button ends the following where the
// mouse last was, as a release would, and is not lost: it is handled next.
TEST(App, AKeyWhileAViewFollowsTheMouseEndsItAndIsHandled) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  app.RunUntilIdle();
  auto& follower = app.desktop->Insert(std::make_unique<Follower>(TRect(10, 5, 30, 10)));
  testing::Press(t, 12, 6);  // its release never comes
  testing::Key(t, kbF1);     // the status line's key for help
  app.RunUntilIdle();
  EXPECT_EQ(follower.ends, std::vector<TPoint>{TPoint(12, 6)});
  EXPECT_EQ(app.commands, std::vector<std::uint16_t>{cmHelp});
}

TEST(App, ResizeLaysTheScreenOutAgain) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  app.RunUntilIdle();
  t.ResizeTo({100, 30});
  app.RunUntilIdle();
  auto rows = t.snapshot();
  ASSERT_EQ(rows.size(), 30u);
  EXPECT_EQ(rows[29].substr(0, 12), " Alt-X Exit ");
  EXPECT_EQ(AttrAt(t, 99, 0), 0x70);  // the bar spans the new width
  EXPECT_EQ(AttrAt(t, 99, 28), 0x31);
}

// Shrinking the terminal below a view and growing it back gives the screen
// as it was: the views get their own size and place back.
TEST(App, ViewsComeBackWholeAfterTheTerminalWasSmall) {
  struct Case {
    const char* name;
    // Opens the view; steps queued after it run while it is open.
    std::function<void(DemoApp&, term::HeadlessTerminal&)> open;
  };
  const Case cases[] = {
      {"windows",
       [](DemoApp& app, term::HeadlessTerminal&) {
         app.InsertWindow(std::make_unique<TWindow>(TRect(10, 3, 60, 18), "Grows", 1));
         auto fixed = std::make_unique<TDialog>(TRect(40, 8, 75, 20), "Fixed");
         app.InsertWindow(std::move(fixed));
       }},
      {"centred message box",
       [](DemoApp& app, term::HeadlessTerminal&) {
         app.Then([] { MessageBox("Still here?", mfInformation | mfOKButton); });
       }},
      {"open menu boxes",
       [](DemoApp&, term::HeadlessTerminal& t) {
         testing::Key(t, kbAltA);
         testing::Key(t, kbEnter);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    term::HeadlessTerminal t;
    DemoApp app(t);
    c.open(app, t);
    std::string before;
    app.Then([&] {
      before = app.Screen();
      t.ResizeTo({20, 6});
    });
    app.Then([&] { t.ResizeTo({80, 25}); });
    app.Then([&] {
      EXPECT_TRUE(SameScreen(app.Screen(), before));
      for (int i = 0; i < 3; ++i) testing::Key(t, kbEsc);
    });
    app.RunUntilIdle();
    EXPECT_FALSE(app.StepsLeft());
  }
}

TEST(App, ModalViewOpenedFromAnOpenMenuIsShownOverIt) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  testing::Key(t, kbAltA);
  testing::Key(t, kbEnter);  // two boxes open, rows 1 to 5, columns 14 to 65
  std::uint16_t result = 0;
  app.Then([&] {
    result = MessageBoxRect(TRect(10, 0, 70, 8), "Over the menus", mfError | mfOKButton);
    testing::Key(t, kbDown);  // input for the menu, which is still open
  });
  app.Then([&] {
    const auto rows = t.snapshot();
    EXPECT_TRUE(rows[1].starts_with("░░░░░░░░░░╔") && rows[1].find("Error") != std::string::npos)
        << app.Screen();
    EXPECT_EQ(rows[2].find("Single Variable"), std::string::npos) << app.Screen();
    EXPECT_EQ(rows[2].find("Bisection"), std::string::npos);
    EXPECT_NE(rows[3].find("Over the menus"), std::string::npos);
    EXPECT_EQ(AttrAt(t, 38, 6), 0x2F);  // its OK button has the focus
    EXPECT_FALSE(t.cursor_visible());
    testing::Key(t, kbEnter);
  });
  app.Then([&] {
    EXPECT_NE(app.Screen().find("│ Bisection Method │"), std::string::npos) << app.Screen();
    EXPECT_EQ(app.Screen().find("Error"), std::string::npos);
    for (int i = 0; i < 3; ++i) testing::Key(t, kbEsc);
  });
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
  EXPECT_EQ(result, cmOK);
}

TEST(App, DialogOpenedWhileAMenuIsOpenIsDrawnOverItWithItsCursor) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  testing::Key(t, kbAltA);
  testing::Key(t, kbEnter);  // two boxes open, rows 1 to 5, columns 14 to 65
  TDataRecord data = {std::string("ab")};
  std::uint16_t result = 0;
  app.Then([&] {
    auto d = std::make_unique<TDialog>(TRect(10, 0, 70, 8), "Over");
    d->Insert(std::make_unique<TInputLine>(TRect(3, 2, 40, 3), 20));  // screen row 3, x 13..49
    d->Insert(std::make_unique<TButton>(TRect(45, 4, 55, 6), "O~K~", cmOK, bfDefault));
    d->SelectNext(true);
    testing::Key(t, kbEnd);
    result = app.ExecuteDialog(std::move(d), &data);
    testing::Key(t, kbDown);  // input for the menu, which is still open
  });
  app.Then([&] {
    const auto rows = t.snapshot();
    EXPECT_EQ(rows[2].find("Single Variable"), std::string::npos) << app.Screen();
    EXPECT_TRUE(rows[3].starts_with("░░░░░░░░░░║   ab     ")) << app.Screen();
    EXPECT_TRUE(t.cursor_visible());
    EXPECT_EQ(t.cursor_x(), 16);  // after "ab", over where the menu box is
    EXPECT_EQ(t.cursor_y(), 3);
    testing::Type(t, "c");
    testing::Key(t, kbEnter);
  });
  app.Then([&] {
    EXPECT_NE(app.Screen().find("│ Bisection Method │"), std::string::npos) << app.Screen();
    EXPECT_FALSE(t.cursor_visible());  // the menu has no cursor
    for (int i = 0; i < 3; ++i) testing::Key(t, kbEsc);
  });
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
  EXPECT_EQ(result, cmOK);
  EXPECT_EQ(data, TDataRecord{std::string("abc")});
}

TEST(App, HotLettersInsideAnOpenMenu) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  testing::Key(t, kbAltF);
  testing::Key(t, kbAltW);  // another bar item's Alt letter switches to its box
  app.Then([&] {
    EXPECT_NE(app.Screen().find("│ Cascade"), std::string::npos);
    EXPECT_EQ(app.Screen().find("│ New"), std::string::npos);
    testing::Key(t, kbLeft);  // back along the bar, its box dropped
  });
  app.Then([&] {
    EXPECT_NE(app.Screen().find("│ Single Variable Equations"), std::string::npos);
    testing::Key(t, KeyCodeFor('i'));  // a hot letter opens that submenu
  });
  app.Then([&] {
    EXPECT_NE(app.Screen().find("│ Neville Iterated Interpolation"), std::string::npos);
    testing::Key(t, KeyCodeFor('e'));
  });
  app.RunUntilIdle();
  EXPECT_EQ(app.commands, std::vector<std::uint16_t>{cmNeville});
}

// Ticks under the test's control, for the double-click delay.
class TickingApp : public DemoApp {
 public:
  using DemoApp::DemoApp;
  std::uint32_t Ticks() const override { return ticks; }
  std::uint32_t ticks = 100;
};

TEST(App, DoubleClickDelayAndReversedButtons) {
  term::HeadlessTerminal t;
  TickingApp app(t);
  auto w = std::make_unique<TWindow>(TRect(10, 5, 40, 15), "W");
  TWindow& window = *app.InsertWindow(std::move(w));
  auto double_click_title = [&](std::uint32_t gap) {
    const int y = window.MakeGlobal({0, 0}).y;  // the title row, zoomed or not
    testing::Click(t, 20, y);
    app.RunUntilIdle();
    app.ticks += gap;
    testing::Click(t, 20, y);
    app.RunUntilIdle();
    app.ticks += 100;
  };
  TProgram::doubleDelay = 8;
  double_click_title(9);  // too slow: no zoom
  EXPECT_EQ(window.GetBounds(), TRect(10, 5, 40, 15));
  double_click_title(8);
  EXPECT_TRUE(window.IsZoomed());
  TProgram::doubleDelay = 20;
  double_click_title(15);
  EXPECT_EQ(window.GetBounds(), TRect(10, 5, 40, 15));

  // With the buttons reversed, the right button acts as the left one.
  TProgram::mouseReverse = true;
  testing::Mouse(t, term::MouseAction::kDown, 15, 24, term::kRightButton);
  testing::Mouse(t, term::MouseAction::kUp, 15, 24, 0);
  app.RunUntilIdle();
  TProgram::mouseReverse = false;
  TProgram::doubleDelay = 8;
  EXPECT_EQ(app.commands, std::vector<std::uint16_t>{cmHelp});
}

TEST(App, PaletteMapsFromViewToOwnerToApplication) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  EXPECT_EQ(app.GetPalette().size(), kAppPaletteSize);
  EXPECT_EQ(app.GetPalette()[128], 0x37);  // the help viewer's entries follow the standard ones
  EXPECT_EQ(app.GetPalette()[135], 0x1E);
  auto d = std::make_unique<TDialog>(TRect(0, 0, 30, 8), "Colours");
  TButton& b = d->Insert(std::make_unique<TButton>(TRect(2, 2, 12, 4), "O~K~", cmOK, bfDefault));
  TInputLine& line = d->Insert(std::make_unique<TInputLine>(TRect(2, 5, 20, 6), 10));
  app.desktop->Insert(std::move(d));
  EXPECT_EQ(b.MapColor(1), 0x20);  // button 1 -> dialog 10 -> application 41
  EXPECT_EQ(b.MapColor(2), 0x2B);
  EXPECT_EQ(line.MapColor(1), 0x1F);
  EXPECT_EQ(b.MapColor(9), kErrorAttr);  // beyond the button's palette
  EXPECT_EQ(b.MapColor(0), kErrorAttr);
  // Editing the application palette recolours the views on the next frame.
  app.AppPalette().Set(42, 0x4E);
  app.Redraw();
  app.RunUntilIdle();
  EXPECT_EQ(b.MapColor(2), 0x4E);
  EXPECT_EQ(testing::AttrAt(t, 3, 3), 0x4E);  // the default button, not focused
  // A standalone view has no application above it: its numbers pass through.
  TButton lone(TRect(0, 0, 10, 2), "X", cmOK, bfNormal);
  EXPECT_EQ(lone.MapColor(1), 10);
}

// A dialog that says it could not be built.
class BrokenDialog : public TDialog {
 public:
  BrokenDialog() : TDialog(TRect(0, 0, 20, 6), "Broken") {}
  bool Valid(std::uint16_t command) override {
    return command == cmValid ? false : TDialog::Valid(command);
  }
};

class LowMemoryApp : public DemoApp {
 public:
  using DemoApp::DemoApp;
  bool LowMemory() override { return low; }
  void OutOfMemory() override { ++outOfMemory; }
  bool low = false;
  int outOfMemory = 0;
};

TEST(App, ViewsThatFailValidationAreDropped) {
  term::HeadlessTerminal t;
  LowMemoryApp app(t);
  EXPECT_EQ(app.ExecuteDialog(std::make_unique<BrokenDialog>(), nullptr), cmCancel);
  EXPECT_EQ(app.outOfMemory, 0);
  app.low = true;
  EXPECT_EQ(app.InsertWindow(std::make_unique<TWindow>(TRect(0, 0, 20, 8), "W")), nullptr);
  EXPECT_EQ(app.outOfMemory, 1);
  EXPECT_EQ(app.desktop->subviews().size(), 1u);
}

// A paste reaches the focused view as one event, its text in code-page
// bytes with plain line ends.
TEST(App, PasteIsOneEventWithCodePageText) {
  const struct {
    const char* utf8;
    const char* text;
  } cases[] = {
      {"a\r\nb\rc\nd", "a\nb\nc\nd"},
      {"tab\tkept", "tab\tkept"},
      {"\x1b[31mbell\x07", "[31mbell"},                                // controls dropped
      {"\xC3\xA9t\xC3\xA9 \xCF\x80 \xC2\xB2", "\x82t\x82 \xE3 \xFD"},  // é, π, ²
      {"\xE2\x82\xAC \xF0\x9F\x98\x80", "? ?"},  // € and an emoji: not in the code page
      {"e\xCC\x81\xEF\xBB\xBF", "e"},            // a combining accent, a byte-order mark
      // Broken sequences: one "?" for each ill-formed part.
      {"\xC3\x28 \xE2\x82", "?( ?"},
      {"\xC0\x80", "??"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    term::HeadlessTerminal t;
    DemoApp app(t);
    // Records what reaches the focused view.
    class Sink : public TView {
     public:
      explicit Sink(std::vector<TEvent>* got) : TView(TRect(0, 0, 5, 1)), got_(got) {
        options |= ofSelectable;
        eventMask |= evPaste;
      }
      void HandleEvent(TEvent& event) override {
        if (event.what & (evPaste | evKeyDown)) got_->push_back(event);
      }

     private:
      std::vector<TEvent>* got_;
    };
    std::vector<TEvent> got;
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 8), "Paste");
    d->Insert(std::make_unique<Sink>(&got));
    app.desktop->Insert(std::move(d));
    t.Feed(term::PasteEvent{c.utf8});
    app.RunUntilIdle();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].what, evPaste);
    EXPECT_EQ(got[0].paste.text, c.text);
  }
}

// An idle program waits for input without a time limit; while a mouse
// button is held it wakes for the next auto-repeat.
TEST(App, WaitsForInputOrTheNextMouseRepeatOnly) {
  testing::WaitRecordingTerminal t;
  TApplication app(t);
  app.InitViews();
  const int repeat_ms = TProgram::repeatDelay * 10000 / 182 + 1;
  t.onWait = [&](int) {
    if (t.waits.size() == 1) {
      testing::Press(t.inner, 30, 10);
    } else if (t.waits.size() == 2) {
      testing::Release(t.inner, 30, 10);
    } else {
      app.RequestStop();
    }
  };
  app.Run();
  ASSERT_EQ(t.waits.size(), 3u);
  EXPECT_EQ(t.waits[0], -1);  // nothing to do: no limit
  EXPECT_GT(t.waits[1], 0);   // the button is down: until its first repeat
  EXPECT_LE(t.waits[1], repeat_ms);
  EXPECT_EQ(t.waits[2], -1);  // released
}

// A window that refuses to close while it holds unsaved work.
class StubbornWindow : public TWindow {
 public:
  using TWindow::TWindow;
  bool Valid(std::uint16_t command) override { return command != cmQuit || !dirty; }
  bool dirty = true;
};

TEST(App, RunEndsWithQuitWhenEveryViewAgrees) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  auto w = std::make_unique<StubbornWindow>(TRect(0, 0, 30, 10), "Unsaved");
  StubbornWindow& stubborn = static_cast<StubbornWindow&>(*app.InsertWindow(std::move(w)));
  testing::Key(t, kbAltX);
  app.Then([&] {
    // Still running: the window said no.
    EXPECT_NE(app.Screen().find("Unsaved"), std::string::npos);
    stubborn.dirty = false;
    testing::Key(t, kbAltX);
  });
  app.SetStopWhenIdle(false);  // Run waits for input like the real loop
  app.Run();
  EXPECT_EQ(app.endState(), cmQuit);
  EXPECT_FALSE(app.StepsLeft());
}

TEST(App, RunPassHandlesOneEventAtATime) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  testing::Key(t, kbF3);
  testing::Key(t, kbF3);
  EXPECT_TRUE(app.RunPass());
  EXPECT_EQ(app.commands.size(), 1u);
  EXPECT_TRUE(app.RunPass());
  EXPECT_EQ(app.commands.size(), 2u);
  EXPECT_FALSE(app.RunPass());  // nothing left: Idle ran instead
  EXPECT_TRUE(MatchesSnapshot(app.Screen(), "platform/tui/app/empty_desktop"));
}

}  // namespace
}  // namespace tui
