// Windows on the desktop: frames, tile and cascade, moving, resizing,
// zooming, closing and cycling the focus.

#include <gtest/gtest.h>

#include "tests/platform/tui/tui_test_support.h"

namespace tui {
namespace {

using testing::AttrAt;
using testing::MatchesSnapshot;
using testing::ScriptedApp;

// Lets each test open windows on a full desktop and still queue scripted steps through
// ScriptedApp. The terminal must outlive the app, since the base class keeps a reference to it, so
// the tests declare it first.
class WindowApp : public ScriptedApp {
 public:
  explicit WindowApp(term::HeadlessTerminal& t) : ScriptedApp(t) { InitViews(); }

  // A tileable window; the desktop starts on screen row 1.
  TWindow& Open(TRect r, std::string title, int number = wnNoNumber) {
    // InsertWindow takes over the unique_ptr, so the returned reference owns nothing and must not
    // be used once the window has been closed. The option is set before insertion, so the window
    // is already tileable when it joins the desktop.
    auto w = std::make_unique<TWindow>(r, std::move(title), number);
    w->options |= ofTileable;
    return static_cast<TWindow&>(*InsertWindow(std::move(w)));
  }
};

TEST(Window, TileAndCascadeArrangeTheTileableWindows) {
  term::HeadlessTerminal t;
  WindowApp app(t);
  app.Open(TRect(2, 1, 30, 10), "First", 1);
  app.Open(TRect(20, 5, 60, 15), "Second");
  TWindow& third = app.Open(TRect(5, 3, 40, 12), "Third");
  auto calculator = std::make_unique<TWindow>(TRect(50, 2, 70, 8), "Not tiled");
  TWindow* untiled = app.InsertWindow(std::move(calculator));
  third.Select();  // the front window goes to the top left

  app.PutEvent(TEvent::Command(cmTile));
  app.RunUntilIdle();
  untiled->Hide();
  app.RunUntilIdle();
  EXPECT_TRUE(MatchesSnapshot(app.Screen(), "platform/tui/window/tiled"));
  // The window that is not tileable kept its place.
  EXPECT_EQ(untiled->GetBounds(), TRect(50, 2, 70, 8));

  app.PutEvent(TEvent::Command(cmCascade));
  app.RunUntilIdle();
  EXPECT_TRUE(MatchesSnapshot(app.Screen(), "platform/tui/window/cascaded"));
  EXPECT_EQ(third.GetBounds(), TRect(2, 2, 80, 23));
}

TEST(Window, TooManyWindowsToTileLeaveTheLayoutAlone) {
  term::HeadlessTerminal t;
  WindowApp app(t);
  std::vector<TWindow*> windows;
  // The windows are 20 by 8 and each starts one column right of the last, so the rightmost ends at
  // column 49, inside the desktop. Thirty tiles would have to share 80 x 23 = 1840 cells, about 61
  // each.
  for (int i = 0; i < 30; ++i) windows.push_back(&app.Open(TRect(i, 0, i + 20, 8), "W"));
  app.PutEvent(TEvent::Command(cmTile));
  app.RunUntilIdle();
  // The first and last windows stand for the whole set: a layout that was begun and then given up
  // would probably have moved one of them.
  EXPECT_EQ(windows[0]->GetBounds(), TRect(0, 0, 20, 8));
  EXPECT_EQ(windows[29]->GetBounds(), TRect(29, 0, 49, 8));
}

TEST(Window, MovedAndResizedByMouse) {
  term::HeadlessTerminal t;
  WindowApp app(t);
  TWindow& w = app.Open(TRect(4, 1, 31, 7), "Notes");
  // Drag the title bar (screen row 2) by (+10, +3).
  testing::Press(t, 10, 2);
  testing::MoveTo(t, 15, 3);
  testing::MoveTo(t, 20, 5);
  testing::Release(t, 20, 5);
  app.RunUntilIdle();
  EXPECT_EQ(w.GetBounds(), TRect(14, 4, 41, 10));
  EXPECT_TRUE(MatchesSnapshot(testing::FirstRows(app.Screen(), 12), "platform/tui/window/moved"));
  // The shadow darkens what lies beneath, two columns right and one row down.
  EXPECT_EQ(AttrAt(t, 41, 6), TView::shadowAttr);
  EXPECT_EQ(AttrAt(t, 42, 11), TView::shadowAttr);
  EXPECT_EQ(AttrAt(t, 16, 11), TView::shadowAttr);
  EXPECT_EQ(AttrAt(t, 15, 11), 0x31);
  EXPECT_EQ(AttrAt(t, 41, 5), 0x31);

  // Drag the bottom-right corner (screen 40,10) to make it 6 wider, 2 higher.
  testing::Press(t, 40, 10);
  testing::MoveTo(t, 46, 12);
  testing::Release(t, 46, 12);
  app.RunUntilIdle();
  EXPECT_EQ(w.GetBounds(), TRect(14, 4, 47, 12));

  // Neither above the desktop's top nor smaller than the minimum size.
  testing::Press(t, 20, 5);
  testing::MoveTo(t, 20, 0);
  testing::Release(t, 20, 0);
  testing::Press(t, 46, 8);
  testing::MoveTo(t, 20, 3);
  testing::Release(t, 20, 3);
  app.RunUntilIdle();
  EXPECT_EQ(w.GetBounds(), TRect(14, 0, 14 + TWindow::minWinSize.x, TWindow::minWinSize.y));
}

TEST(Window, MovedAndResizedByKeyboard) {
  term::HeadlessTerminal t;
  WindowApp app(t);
  TWindow& w = app.Open(TRect(10, 5, 40, 15), "Notes");
  // Ctrl+F5 (the status line's hidden key is not in the default set, so post
  // the command), then arrows move and Shift+arrows resize; Enter keeps.
  app.PutEvent(TEvent::Command(cmResize));
  // The arrows shift the window to (12, 6, 42, 16); the shifted ones then move only the right edge
  // to 43 and the bottom edge to 15.
  testing::Key(t, kbRight);
  testing::Key(t, kbRight);
  testing::Key(t, kbDown);
  testing::Key(t, kbRight, kbShift);
  testing::Key(t, kbUp, kbShift);
  // Runs when the five keys are used up and the move is still in progress. Enter has to come from
  // here: queued with the other keys, it would end the move before the frame could be looked at.
  app.Then([&] {
    // While it moves the frame is drawn with single lines.
    EXPECT_EQ(testing::CharAt(t, 12, 7), U'┌');
    testing::Key(t, kbEnter);
  });
  app.RunUntilIdle();
  EXPECT_EQ(w.GetBounds(), TRect(12, 6, 43, 15));
  // Esc puts it back where it was when the move started.
  app.PutEvent(TEvent::Command(cmResize));
  // This moves the window to column 11, so the check below fails unless Esc really restores the
  // position. That position is the result of the first move, not the one the window was opened
  // with.
  testing::Key(t, kbLeft);
  testing::Key(t, kbEsc);
  app.RunUntilIdle();
  EXPECT_EQ(w.GetBounds(), TRect(12, 6, 43, 15));
}

TEST(Window, ZoomCloseAndTheWindowCommands) {
  term::HeadlessTerminal t;
  WindowApp app(t);
  // With no window open there is nothing to close, so the command starts out disabled. The state
  // is read through a static call and belongs to no particular window.
  EXPECT_FALSE(TView::CommandEnabled(cmClose));
  TWindow& back = app.Open(TRect(0, 0, 30, 10), "Back");
  TWindow& front = app.Open(TRect(10, 5, 40, 15), "Front");
  app.RunUntilIdle();
  for (auto c : {cmClose, cmZoom, cmResize, cmNext, cmPrev}) EXPECT_TRUE(TView::CommandEnabled(c));

  // The zoom box (screen columns 35-37 of row 6) fills the desktop; F5 undoes it.
  testing::Click(t, 36, 6);
  app.RunUntilIdle();
  EXPECT_EQ(front.GetBounds(), TRect(0, 0, 80, 23));
  EXPECT_TRUE(t.snapshot()[1].starts_with("╔═[■]════"));
  // The zoom box changes its arrow while the window is zoomed.
  EXPECT_NE(t.snapshot()[1].find("[↕]"), std::string::npos);
  app.PutEvent(TEvent::Command(cmZoom));
  app.RunUntilIdle();
  EXPECT_EQ(front.GetBounds(), TRect(10, 5, 40, 15));

  // A click on the passive window selects it and brings it forward.
  testing::Click(t, 3, 3);
  app.RunUntilIdle();
  EXPECT_EQ(app.desktop->current(), &back);
  EXPECT_EQ(app.desktop->First(), &back);

  // Its close box closes it; the other window becomes the current one.
  testing::Click(t, 3, 1);
  app.RunUntilIdle();
  EXPECT_EQ(app.desktop->current(), &front);
  EXPECT_EQ(app.desktop->subviews().size(), 2u);  // background and front

  app.PutEvent(TEvent::Command(cmClose));
  app.RunUntilIdle();
  EXPECT_EQ(app.desktop->current(), nullptr);
  EXPECT_FALSE(TView::CommandEnabled(cmClose));
  EXPECT_FALSE(TView::CommandEnabled(cmNext));
}

TEST(Window, NextAndPreviousCycleThroughTheWindows) {
  term::HeadlessTerminal t;
  WindowApp app(t);
  TWindow& a = app.Open(TRect(0, 0, 30, 10), "A", 1);
  TWindow& b = app.Open(TRect(5, 2, 35, 12), "B", 2);
  TWindow& c = app.Open(TRect(10, 4, 40, 14), "C", 3);
  // The desktop's list runs from back to front, so it is read in reverse. The cast skips the
  // background, which is not a window, and the one-letter titles make the order readable as a
  // string.
  auto front_to_back = [&] {
    std::string order;
    const auto& list = app.desktop->subviews();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      if (auto* w = dynamic_cast<TWindow*>(it->get())) order += w->title;
    }
    return order;
  };
  EXPECT_EQ(front_to_back(), "CBA");
  // Next sends the front window to the very back: CBA becomes BAC, and a second time ACB.
  app.PutEvent(TEvent::Command(cmNext));
  app.RunUntilIdle();
  EXPECT_EQ(front_to_back(), "BAC");
  EXPECT_EQ(app.desktop->current(), &b);
  app.PutEvent(TEvent::Command(cmNext));
  app.RunUntilIdle();
  EXPECT_EQ(front_to_back(), "ACB");
  // Previous does the opposite and brings the rearmost window, B, to the front, undoing the last
  // step.
  app.PutEvent(TEvent::Command(cmPrev));
  app.RunUntilIdle();
  EXPECT_EQ(front_to_back(), "BAC");
  // Alt+number selects the window with that number.
  testing::Key(t, kbAlt3);
  app.RunUntilIdle();
  EXPECT_EQ(app.desktop->current(), &c);
  // C comes from the back to the front, while B and A keep their order relative to each other.
  EXPECT_EQ(front_to_back(), "CBA");
  (void)a;
}

// Lines "line 0" to "line 29" in a scroller inside a window with a scroll bar.
class LinesView : public TScroller {
 public:
  LinesView(const TRect& r, TScrollBar* v) : TScroller(r, nullptr, v) { SetLimit(20, 30); }
  void Draw() override {
    for (int y = 0; y < size().y; ++y) {
      TDrawBuffer b;
      b.MoveChar(0, ' ', MapColor(1), size().x);
      b.MoveStr(0, "line " + std::to_string(delta.y + y), MapColor(1));
      WriteLine(0, y, size().x, 1, b);
    }
  }
};

TEST(Window, ScrollerFollowsKeysAndItsScrollBar) {
  term::HeadlessTerminal t;
  WindowApp app(t);
  auto w = std::make_unique<TWindow>(TRect(0, 0, 30, 12), "Lines");
  TScrollBar* bar = w->StandardScrollBar(true);
  TRect inner = w->GetExtent();
  inner.Grow(-1, -1);
  LinesView& view = w->Insert(std::make_unique<LinesView>(inner, bar));
  app.InsertWindow(std::move(w));
  app.RunUntilIdle();
  EXPECT_TRUE(t.snapshot()[2].starts_with("║line 0 ")) << app.Screen();
  EXPECT_EQ(testing::CharAt(t, 29, 2), U'▲');
  testing::Key(t, kbPgDn);  // a page is the ten rows less one
  app.RunUntilIdle();
  EXPECT_EQ(view.delta.y, 9);
  EXPECT_EQ(bar->value, 9);
  EXPECT_TRUE(t.snapshot()[2].starts_with("║line 9 ")) << app.Screen();
  testing::Key(t, kbCtrlPgDn);  // the last page: 30 lines, 10 in view
  app.RunUntilIdle();
  EXPECT_EQ(view.delta.y, 20);
  testing::Click(t, 29, 2);  // the scroll bar's up arrow
  app.RunUntilIdle();
  EXPECT_EQ(view.delta.y, 19);
  EXPECT_TRUE(t.snapshot()[11].starts_with("║line 28 ")) << app.Screen();
}

}  // namespace
}  // namespace tui
