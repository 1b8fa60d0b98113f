// The help viewer and its window: what the browser keeps (selection, history,
// positions that survive re-wrapping), and the window on a headless screen:
// references highlighted, selected and followed, going back, the contents
// key, re-wrapping on resize, the horizontal bar, the mouse, closing and
// streams.

#include "platform/tui/help/help_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/tui/help/help_browser.h"
#include "platform/tui/help/help_viewer.h"
#include "tests/platform/tui/tui_test_support.h"
#include "tools/helpc/help_source.h"
#include "tools/helpc/help_writer.h"

namespace tui {
namespace {

using testing::AttrAt;
using testing::Key;
using testing::MatchesSnapshot;
using testing::SameScreen;
using testing::ScriptedApp;

// Contents (1000) leads to Tolerance (324) and Iterations (325), Tolerance
// to Iterations; Wide (326) holds a line wider than the windows here.
THelpFile Fixture() {
  helpc::HelpSource source;
  std::vector<helpc::Diagnostic> errors;
  helpc::ParseSource("f.txt", R"(@topic 1000 contents "Contents"
Read about the {tolerance|tolerance} and the {iterations|iterations} first.
@heading More
- {A wide table|wide}
@topic 324 tolerance "Tolerance"
The tolerance is a small positive number: the method stops once the interval is shorter than it. See {iterations|iterations}.
@topic 325 iterations "Iterations"
The most iterations a method may take before it gives up: one hundred unless the input file says otherwise, and at most thirty thousand.
@topic 326 wide "Wide"
A table:
@pre
step      x                 f(x)                error
@end
)",
                     source, errors);
  helpc::CheckSource(source, {}, errors);
  EXPECT_TRUE(errors.empty()) << errors.front().Format();
  auto file = THelpFile::Parse(helpc::WriteHelpFile(source));
  EXPECT_TRUE(file.has_value());
  return std::move(*file);
}

// --- The browser ---

TEST(HelpBrowser, TabGoesFromTheTopOfTheViewAndWrapsAround) {
  const THelpFile file = Fixture();
  THelpBrowser b(&file, 1000);
  b.Layout(20);
  // "Read about the" / "tolerance and the" / "iterations first." / "" / "More" / "" / "- A wide
  // table"
  ASSERT_EQ(b.refCount(), 3);
  ASSERT_EQ(b.Extent(1).firstLine, 2);
  struct Case {
    int selected;  // before
    bool forwards;
    int top, height;
    int expected;
  };
  const Case cases[] = {
      {-1, true, 0, 5, 0},   // the first at or below the top
      {-1, true, 2, 5, 1},   // the first one is above the view
      {-1, true, 7, 5, 0},   // none below: the first
      {-1, false, 0, 3, 1},  // the last above the view's bottom
      {-1, false, 0, 9, 2}, {0, true, 0, 5, 1}, {2, true, 0, 5, 0},  // wraps around
      {0, false, 0, 5, 2},
  };
  for (const Case& c : cases) {
    b.Select(c.selected);
    b.SelectNext(c.forwards, c.top, c.height);
    EXPECT_EQ(b.selected(), c.expected)
        << c.selected << (c.forwards ? " forwards " : " backwards ") << c.top << "+" << c.height;
  }
  THelpBrowser none(&file, 325);
  none.Layout(20);
  none.SelectNext(true, 0, 5);
  EXPECT_EQ(none.selected(), -1);
}

TEST(HelpBrowser, FollowAndBackKeepSelectionAndPositionThroughTheHistory) {
  const THelpFile file = Fixture();
  THelpBrowser b(&file, 1000);
  b.Layout(30);
  EXPECT_FALSE(b.Follow(0));  // nothing selected
  b.Select(1);
  ASSERT_TRUE(b.Follow(5));
  EXPECT_EQ(b.context(), 325);
  EXPECT_EQ(b.Title(), "Iterations");
  EXPECT_EQ(b.selected(), -1);
  b.Go(1000, 7);  // the contents key
  b.Select(0);
  ASSERT_TRUE(b.Follow(0));
  EXPECT_EQ(b.context(), 324);
  EXPECT_EQ(b.history(), (std::vector<THelpPlace>{{1000, 1, 5}, {325, -1, 7}, {1000, 0, 0}}));
  THelpPlace place;
  for (const THelpPlace& expected :
       {THelpPlace{1000, 0, 0}, THelpPlace{325, -1, 7}, THelpPlace{1000, 1, 5}}) {
    ASSERT_TRUE(b.Back(place));
    EXPECT_EQ(place, expected);
    EXPECT_EQ(b.context(), expected.context);
    EXPECT_EQ(b.selected(), expected.selected);
  }
  EXPECT_FALSE(b.Back(place));
  EXPECT_EQ(b.context(), 1000);
  // A long walk keeps only the latest places.
  for (int i = 0; i < 100; ++i) b.Go(i % 2 ? 324 : 325, i);
  ASSERT_EQ(b.history().size(), THelpBrowser::kMaxHistory);
  EXPECT_EQ(b.history().back().anchor, 99);
}

TEST(HelpBrowser, AnAnchorFindsTheSameTextAtEveryWidth) {
  const THelpFile file = Fixture();
  THelpBrowser b(&file, 324);
  b.Layout(16);
  // "The tolerance is" / "a small positive" / "number: the" / "method stops" ...
  ASSERT_EQ(b.lines()[3].text, "method stops");
  const int anchor = b.AnchorOf(3);
  for (int width : {12, 16, 25, 40, 200}) {
    b.Layout(width);
    const std::string& line = b.lines()[static_cast<std::size_t>(b.LineOf(anchor))].text;
    EXPECT_NE(line.find("method"), std::string::npos) << width << ": " << line;
    if (b.lines().size() > 2) {
      EXPECT_EQ(b.LineOf(b.AnchorOf(2)), 2) << width;
    }
  }
  EXPECT_EQ(b.LineOf(0), 0);
  EXPECT_EQ(b.LineOf(1 << 24), static_cast<int>(b.lines().size()) - 1);
  EXPECT_EQ(THelpBrowser().LineOf(5), 0);  // no file, no lines
  EXPECT_EQ(THelpBrowser().Title(), "Help");
}

// --- The window ---

// A 48 x 16 screen: the desktop is rows 1 to 14.
class HelpApp : public ScriptedApp {
 public:
  explicit HelpApp(term::HeadlessTerminal& t) : ScriptedApp(t) {
    InitViews();
    RegisterStreamTypes();
  }
  // Runs a help window on the desktop until the steps are done; its result.
  std::uint16_t Run(std::unique_ptr<THelpWindow>& window) { return desktop->ExecView(window); }
};

std::unique_ptr<THelpWindow> Window(std::uint16_t context, TRect r = TRect(2, 0, 42, 10)) {
  return std::make_unique<THelpWindow>(r, Fixture(), context);
}

TEST(HelpWindow, ReferencesAreSelectedFollowedAndTheWayBackKeepsTheSelection) {
  term::HeadlessTerminal t({48, 16});
  HelpApp app(t);
  auto w = Window(1000);
  app.Then([&] {
    EXPECT_TRUE(MatchesSnapshot(app.Screen(), "platform/tui/help_window/contents"));
    EXPECT_EQ(AttrAt(t, 4, 2), 0x30);   // text: black on cyan
    EXPECT_EQ(AttrAt(t, 19, 2), 0x3E);  // "tolerance": yellow on cyan
    EXPECT_EQ(AttrAt(t, 2, 1), 0x3F);   // the frame, active
    EXPECT_EQ(AttrAt(t, 41, 3), 0x13);  // the scroll bar
    Key(t, kbTab);
    Key(t, kbTab);
  });
  app.Then([&] {
    EXPECT_EQ(AttrAt(t, 19, 2), 0x3E);
    EXPECT_EQ(AttrAt(t, 4, 3), 0x1E);  // "iterations" selected: yellow on blue
    EXPECT_EQ(AttrAt(t, 13, 3), 0x1E);
    EXPECT_EQ(AttrAt(t, 14, 3), 0x30);
    Key(t, kbShiftTab);
    Key(t, kbEnter);
  });
  app.Then([&] {
    EXPECT_TRUE(MatchesSnapshot(app.Screen(), "platform/tui/help_window/tolerance"));
    EXPECT_EQ(AttrAt(t, 4, 5), 0x3E);
    Key(t, kbAltF1);
  });
  app.Then([&] {
    EXPECT_TRUE(MatchesSnapshot(app.Screen(), "platform/tui/help_window/contents"));
    EXPECT_EQ(AttrAt(t, 19, 2), 0x1E);  // back on "tolerance", still selected
    Key(t, kbAltF1);                    // nothing further back
    Key(t, kbEsc);
  });
  EXPECT_EQ(app.Run(w), cmCancel);
  EXPECT_FALSE(app.StepsLeft());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->viewer->browser().context(), 1000);
  EXPECT_EQ(app.desktop->subviews().size(), 1u);  // the background alone
}

// Iterations in a narrow window, scrolled down two lines, then zoomed to the
// whole desktop and back: the text is wrapped to each width, and unzoomed it
// is scrolled to the same words as before.
TEST(HelpWindow, ResizingWrapsTheTextAgainAndKeepsTheTopLineInView) {
  term::HeadlessTerminal t({48, 16});
  HelpApp app(t);
  app.desktop->Insert(std::make_unique<TWindow>(TRect(0, 0, 20, 7), ""));
  auto w = Window(325, TRect(22, 1, 46, 8));
  app.Then([&] {
    Key(t, kbDown);
    Key(t, kbDown);
  });
  app.Then([&] {
    EXPECT_TRUE(
        MatchesSnapshot(testing::FirstRows(app.Screen(), 9), "platform/tui/help_window/narrow"));
    Key(t, kbF5);
  });
  app.Then([&] {
    EXPECT_TRUE(
        MatchesSnapshot(testing::FirstRows(app.Screen(), 15), "platform/tui/help_window/zoomed"));
    Key(t, kbF5);
  });
  app.Then([&] {
    EXPECT_TRUE(
        MatchesSnapshot(testing::FirstRows(app.Screen(), 9), "platform/tui/help_window/narrow"));
  });
  app.Run(w);
  EXPECT_FALSE(app.StepsLeft());
}

// The bottom frame row of a 40-column window.
std::string BottomRow(const HelpApp& app, int row) {
  std::string rows = app.Screen();
  std::size_t at = 0;
  for (int i = 0; i < row; ++i) at = rows.find('\n', at) + 1;
  return rows.substr(at, rows.find('\n', at) - at);
}

TEST(HelpWindow, TheHorizontalBarShowsWhileALineIsWiderThanTheWindow) {
  term::HeadlessTerminal t({48, 16});
  HelpApp app(t);
  auto w = Window(1000);
  const std::string plain = "░░╚═════════════════════════════════════─┘░░░░░░";
  app.Then([&] {
    EXPECT_EQ(BottomRow(app, 10), plain);
    for (int i = 0; i < 3; ++i) Key(t, kbTab);  // "A wide table"
    Key(t, kbEnter);
  });
  app.Then([&] {
    EXPECT_EQ(BottomRow(app, 10), "░░╚═◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►─┘░░░░░░");
    EXPECT_NE(app.Screen().find("║ step      x                 f(x)     ▒"), std::string::npos)
        << app.Screen();
    Key(t, kbEnd);
  });
  app.Then([&] {
    EXPECT_NE(app.Screen().find("║            f(x)                error ▒"), std::string::npos)
        << app.Screen();
    Key(t, kbAltF1);
  });
  app.Then([&] { EXPECT_EQ(BottomRow(app, 10), plain); });
  app.Run(w);
  EXPECT_FALSE(app.StepsLeft());
}

TEST(HelpWindow, AClickOnAReferenceFollowsItAndOtherClicksDoNot) {
  term::HeadlessTerminal t({48, 16});
  HelpApp app(t);
  auto w = Window(1000);
  const THelpViewer& viewer = *w->viewer;  // w is empty while the window runs
  app.Then([&] {
    testing::Click(t, 10, 2);  // "about": plain text
    testing::Press(t, 20, 2);  // "tolerance", released elsewhere
    testing::Release(t, 30, 2);
  });
  app.Then([&] {
    EXPECT_EQ(viewer.browser().context(), 1000);
    EXPECT_EQ(viewer.browser().selected(), 0);
    testing::Click(t, 8, 3);  // "iterations"
  });
  app.Then([&] { EXPECT_EQ(viewer.browser().context(), 325); });
  app.Run(w);
  EXPECT_FALSE(app.StepsLeft());
}

TEST(HelpWindow, TheContentsKeysAndTheWaysToClose) {
  struct Case {
    const char* what;
    std::function<void(HelpApp&, term::HeadlessTerminal&)> contents;
  };
  const Case contents_keys[] = {
      {"F1", [](HelpApp&, term::HeadlessTerminal& t) { Key(t, kbF1); }},
      {"Shift+F1", [](HelpApp&, term::HeadlessTerminal& t) { Key(t, kbShiftF1); }},
      {"the help command",
       [](HelpApp& a, term::HeadlessTerminal&) { a.PutEvent(TEvent::Command(cmHelp)); }},
  };
  for (const Case& c : contents_keys) {
    SCOPED_TRACE(c.what);
    term::HeadlessTerminal t({48, 16});
    HelpApp app(t);
    auto w = Window(324);
    const THelpViewer& viewer = *w->viewer;
    app.Then([&] { c.contents(app, t); });
    app.Then([&] {
      EXPECT_NE(app.Screen().find(" Contents "), std::string::npos);
      c.contents(app, t);  // already there: nothing more to go back through
    });
    app.Then([&] {
      EXPECT_EQ(viewer.browser().history().size(), 1u);
      Key(t, kbAltF1);
    });
    app.Then([&] { EXPECT_NE(app.Screen().find(" Tolerance "), std::string::npos); });
    app.Run(w);
    EXPECT_FALSE(app.StepsLeft());
  }
  const Case closers[] = {
      {"Esc", [](HelpApp&, term::HeadlessTerminal& t) { Key(t, kbEsc); }},
      {"Alt+F3", [](HelpApp&, term::HeadlessTerminal& t) { Key(t, kbAltF3); }},
      {"the close box", [](HelpApp&, term::HeadlessTerminal& t) { testing::Click(t, 6, 1); }},
  };
  for (const Case& c : closers) {
    SCOPED_TRACE(c.what);
    term::HeadlessTerminal t({48, 16});
    HelpApp app(t);
    auto w = Window(324);
    bool still_open = false;
    app.Then([&] { c.contents(app, t); });
    app.Then([&] { still_open = true; });  // comes only while the window runs
    EXPECT_EQ(app.Run(w), cmCancel);
    EXPECT_FALSE(still_open);
    EXPECT_EQ(app.desktop->subviews().size(), 1u);
  }
}

// --- Streams ---

std::vector<std::uint8_t> Store(const TStreamable& object) {
  TMemoryStream s;
  s.Put(&object);
  EXPECT_TRUE(s.ok());
  return s.bytes();
}

TEST(HelpWindowStream, ALoadedWindowWaitsForItsFileThenShowsWhatWasStored) {
  std::vector<std::uint8_t> stored;
  std::string original_screen, original_back;
  {
    term::HeadlessTerminal t({48, 16});
    HelpApp app(t);
    auto w = Window(1000);
    const THelpWindow& window = *w;
    app.Then([&] {
      Key(t, kbTab);
      Key(t, kbEnter);  // to Tolerance
    });
    app.Then([&] { Key(t, kbTab); });  // "iterations" selected
    app.Then([&] {
      original_screen = app.Screen();
      stored = Store(window);
      Key(t, kbAltF1);
    });
    app.Then([&] { original_back = app.Screen(); });
    app.Run(w);
  }
  term::HeadlessTerminal t({48, 16});
  HelpApp app(t);
  TMemoryStream s(stored);
  std::unique_ptr<THelpWindow> w = s.Get<THelpWindow>();
  ASSERT_TRUE(s.ok()) << s.status() << " at " << s.errorInfo();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->Valid(cmValid));  // no help file yet
  EXPECT_EQ(w->GetTitle(20), "Help");
  EXPECT_EQ(Store(*w), stored);  // stored again as it came
  w->AttachFile(Fixture());
  EXPECT_TRUE(w->Valid(cmValid));
  app.Then([&] {
    EXPECT_TRUE(SameScreen(app.Screen(), original_screen));
    EXPECT_EQ(AttrAt(t, 4, 5), 0x1E);  // the selection came back
    Key(t, kbAltF1);
  });
  app.Then([&] { EXPECT_TRUE(SameScreen(app.Screen(), original_back)); });
  app.Run(w);
  EXPECT_FALSE(app.StepsLeft());
}

TEST(HelpWindowStream, ADamagedPlaceIsRefused) {
  term::HeadlessTerminal t({48, 16});
  HelpApp app(t);
  THelpViewer viewer(TRect(0, 0, 30, 8), nullptr, nullptr, nullptr, 1000);
  const std::vector<std::uint8_t> good = Store(viewer);
  // The record ends with the selection (4 bytes), the anchor (4) and the
  // history count (2).
  const std::size_t end = good.size();
  struct Case {
    const char* what;
    std::size_t at;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"a selection below none", end - 10, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"a selection past any topic", end - 10, {0x00, 0x00, 0x01, 0x00}},
      {"a negative anchor", end - 6, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"more places than a history keeps", end - 2, {65, 0}},
      {"places that are not there", end - 2, {1, 0}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.at));
    TMemoryStream s(bytes);
    EXPECT_EQ(s.Get<THelpViewer>(), nullptr) << c.what;
    EXPECT_FALSE(s.ok()) << c.what;
  }
  TMemoryStream s(good);
  EXPECT_NE(s.Get<THelpViewer>(), nullptr);
}

}  // namespace
}  // namespace tui
