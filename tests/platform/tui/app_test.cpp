// The application on a headless terminal: menu bar, menu boxes, status line,
// command sets and the event loop.

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/tui/tui_test_support.h"

namespace tui {
namespace {

using testing::AttrAt;
using testing::FirstRows;
using testing::SameScreen;
using testing::ScriptedApp;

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

const char* const kEmptyDesktop = R"(  File  Tools  Applications  Window
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 Alt-X Exit  F1 Help  F5 Zoom  F10 Menu
)";

TEST(App, EmptyDesktopWithMenuBarAndStatusLine) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  app.RunUntilIdle();
  EXPECT_TRUE(SameScreen(app.Screen(), kEmptyDesktop));
  EXPECT_EQ(AttrAt(t, 0, 0), 0x70);    // bar: black on light gray
  EXPECT_EQ(AttrAt(t, 2, 0), 0x74);    // hot letter F in red
  EXPECT_EQ(AttrAt(t, 0, 1), 0x31);    // desktop pattern
  EXPECT_EQ(AttrAt(t, 2, 24), 0x74);   // status line key text
  EXPECT_EQ(AttrAt(t, 22, 24), 0x78);  // "F5 Zoom": no window, so zoom is disabled
  EXPECT_FALSE(t.cursor_visible());
}

// The Applications menu open on its first submenu, "Bisection Method" highlighted.
const char* const kSubmenuOpen = R"(  File  Tools  Applications  Window
░░░░░░░░░░░░░░┌─────────────────────────────┐┌──────────────────┐░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░│ Single Variable Equations ► ││ Bisection Method │░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░│ Interpolation Methods     ► │├──────────────────┤░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░└─────────────────────────────┘│ Horner Method    │░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░└──────────────────┘░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
)";

TEST(App, MenuByKeyboardOpensSubmenusAndChoosesAnItem) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  testing::Key(t, kbAltA);
  testing::Key(t, kbEnter);
  app.Then([&] {
    EXPECT_TRUE(SameScreen(FirstRows(app.Screen(), 7), kSubmenuOpen));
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
  EXPECT_TRUE(SameScreen(app.Screen(), kEmptyDesktop));
}

TEST(App, MenuByMouseDragsThroughSubmenus) {
  term::HeadlessTerminal t;
  DemoApp app(t);
  testing::Press(t, 17, 0);   // "Applications"
  testing::MoveTo(t, 20, 2);  // "Single Variable Equations"
  testing::MoveTo(t, 50, 2);  // "Bisection Method"
  app.Then([&] {
    EXPECT_TRUE(SameScreen(FirstRows(app.Screen(), 7), kSubmenuOpen));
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
    EXPECT_EQ(FirstRows(app.Screen(), 2), FirstRows(kEmptyDesktop, 2));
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
  EXPECT_TRUE(SameScreen(app.Screen(), kEmptyDesktop));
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

}  // namespace
}  // namespace tui
