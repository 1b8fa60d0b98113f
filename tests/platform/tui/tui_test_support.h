#pragma once
// Helpers for driving the windowing layer on a headless terminal.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal.h"
#include "platform/tui/tui.h"
#include "tests/support/snapshot.h"

namespace tui::testing {

using sumvelta::testing::MatchesSnapshot;
using sumvelta::testing::SnapshotText;

// Compares screen text; on a difference lists the rows that differ, with a
// marker under the differing characters, and the whole actual screen.
inline ::testing::AssertionResult SameScreen(const std::string& actual,
                                             const std::string& expected) {
  return sumvelta::testing::SameText(actual, expected);
}

// The first rows of a screen text.
inline std::string FirstRows(const std::string& screen, int rows) {
  std::size_t at = 0;
  for (int i = 0; i < rows && at < screen.size(); ++i) {
    std::size_t nl = screen.find('\n', at);
    at = nl == std::string::npos ? screen.size() : nl + 1;
  }
  return screen.substr(0, at);
}

inline char32_t CharAt(const term::HeadlessTerminal& t, int x, int y) {
  return t.shown().at(x, y).ch;
}

inline std::uint8_t AttrAt(const term::HeadlessTerminal& t, int x, int y) {
  return t.shown().at(x, y).attr;
}

inline void Key(term::HeadlessTerminal& t, std::uint16_t code, std::uint8_t modifiers = 0) {
  auto ch = static_cast<unsigned char>(code & 0xFF);
  char32_t text = ch >= 0x20 && ch < 0x7F ? ch : 0;
  t.Feed(term::KeyEvent{code, modifiers, text});
}

inline void Type(term::HeadlessTerminal& t, std::string_view text) {
  for (char c : text) Key(t, KeyCodeFor(c));
}

inline void Mouse(term::HeadlessTerminal& t, term::MouseAction action, int x, int y,
                  std::uint8_t buttons) {
  t.Feed(term::MouseEvent{action, x, y, buttons, 0});
}

inline void Press(term::HeadlessTerminal& t, int x, int y) {
  Mouse(t, term::MouseAction::kDown, x, y, term::kLeftButton);
}
inline void MoveTo(term::HeadlessTerminal& t, int x, int y) {
  Mouse(t, term::MouseAction::kMove, x, y, term::kLeftButton);
}
inline void Release(term::HeadlessTerminal& t, int x, int y) {
  Mouse(t, term::MouseAction::kUp, x, y, 0);
}
inline void Click(term::HeadlessTerminal& t, int x, int y) {
  Press(t, x, y);
  Release(t, x, y);
}

// A headless terminal that tells how long the program meant to wait each
// time it waited for input (a timeout other than 0): onWait sees the
// timeout and may feed input or stop the program before the wait returns.
class WaitRecordingTerminal : public term::Terminal {
 public:
  explicit WaitRecordingTerminal(term::Size size = {80, 25}) : inner(size) {}

  term::Size size() const override { return inner.size(); }
  term::CellBuffer& screen() override { return inner.screen(); }
  void SetCursor(int x, int y, bool visible) override { inner.SetCursor(x, y, visible); }
  void SetCursorBlock(bool block) override { inner.SetCursorBlock(block); }
  void Present() override {
    inner.Present();
    if (firstFrame.empty()) firstFrame = inner.text();
  }
  std::optional<term::InputEvent> ReadEvent(int timeout_ms) override {
    if (timeout_ms != 0) {
      waits.push_back(timeout_ms);
      if (onWait) onWait(timeout_ms);
    }
    return inner.ReadEvent(timeout_ms);
  }
  void Suspend() override { inner.Suspend(); }
  void Resume() override { inner.Resume(); }

  term::HeadlessTerminal inner;
  std::vector<int> waits;
  std::function<void(int)> onWait;
  std::string firstFrame;  // the text of the first frame presented
};

// An application whose Idle runs scripted steps, one each time the input
// runs dry: a step looks at the screen and feeds the next input. Steps run
// inside whatever modal loop is active then (a dialog, a menu), so tests can
// look at a message box while it is open.
class ScriptedApp : public TApplication {
 public:
  explicit ScriptedApp(term::HeadlessTerminal& t) : TApplication(t), terminal_(t) {
    // A test must never wait for input that will not come.
    SetStopWhenIdle(true);
  }

  void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
  void Idle() override {
    TApplication::Idle();
    if (steps_.empty()) return;
    auto step = std::move(steps_.front());
    steps_.pop_front();
    UpdateScreen();
    step();
  }
  std::string Screen() const { return terminal_.text(); }
  bool StepsLeft() const { return !steps_.empty(); }

 private:
  term::HeadlessTerminal& terminal_;
  std::deque<std::function<void()>> steps_;
};

}  // namespace tui::testing
