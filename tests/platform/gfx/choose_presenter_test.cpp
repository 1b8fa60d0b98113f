// Which presenter shows the picture: the override, the terminal's answers,
// and the text rendering when nothing else can.

#include "platform/gfx/choose_presenter.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "fake_channel.h"
#include "platform/gfx/text_presenter.h"
#include "platform/terminal/keys.h"

namespace gfx {
namespace {

// A kitty graphics query for a 1 x 1 image, followed by the request for the terminal's device
// attributes. A terminal that ignores the first part can still answer the second, so silence is
// not the only sign of missing kitty support. FakeChannel looks answers up by the exact query, so
// these bytes must equal what the chooser sends.
const std::string kProbe = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c";

// Gives each test an environment without the variables that steer the choice, and puts the old
// values back afterwards. The environment belongs to the whole process, so without this a
// developer's own display or override would change the results, and one test's setenv would reach
// the next.
class ChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"SUMVELTA_GRAPHICS", "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                             "SUMVELTA_SDL_LIBRARY"}) {
      const char* v = std::getenv(name);
      // The value is copied before unsetenv, which may invalidate the pointer from getenv. An
      // empty optional marks a variable that was not set, as distinct from one set to an empty
      // text.
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      ::unsetenv(name);
    }
  }
  void TearDown() override {
    for (auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  // Opens a presenter, notes its name and closes it again, so that one test can choose several
  // times with the same chooser_. "none" stands for a null result, whose explanation goes to
  // reason_out.
  std::string Choose(std::string* reason_out = nullptr) {
    std::string reason;
    std::unique_ptr<Presenter> p = chooser_.Open(reason);
    if (reason_out) *reason_out = reason;
    if (!p) return "none";
    std::string name(p->name());
    p->Close();
    return name;
  }

  term::HeadlessTerminal terminal_;
  testing::FakeChannel channel_;
  // Holds the addresses of terminal_ and channel_, so it must stay declared after them: members
  // are destroyed in reverse order.
  PresenterChooser chooser_{&terminal_, &channel_};
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(ChooserTest, TheTerminalsAnswersDecide) {
  struct Case {
    std::optional<std::string> answer;
    const char* expected;
  };
  // Sixel support is attribute 4 as a whole number: "?4c" has it, while the 4 inside "?64c" does
  // not count.
  const Case cases[] = {
      {"\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", "kitty"},
      {"\x1b[?63;1;2;4;6;9;15;22c", "sixel"},
      {"\x1b[?62;22c", "text"},
      {"\x1b[?4c", "sixel"},
      {"\x1b[?64c", "text"},
      {std::nullopt, "text"},  // no answer within the timeout
  };
  for (const Case& c : cases) {
    testing::FakeChannel channel;
    // Without an entry FakeChannel returns nullopt at once, so the timeout case costs no waiting.
    if (c.answer) channel.answers[kProbe] = *c.answer;
    // A new chooser for each case, because a chooser keeps the first answer it got from its
    // terminal.
    PresenterChooser chooser(&terminal_, &channel);
    std::string reason;
    std::unique_ptr<Presenter> p = chooser.Open(reason);
    ASSERT_NE(p, nullptr) << reason;
    EXPECT_EQ(p->name(), c.expected) << (c.answer ? *c.answer : "no answer");
  }
}

TEST_F(ChooserTest, TheTerminalIsAskedOnce) {
  channel_.answers[kProbe] = "\x1b[?62;22c";
  EXPECT_EQ(Choose(), "text");
  EXPECT_EQ(Choose(), "text");
  // Counts queries of every kind, so the second choice must have reused the first answer.
  EXPECT_EQ(channel_.queries.size(), 1u);
}

TEST_F(ChooserTest, TheEnvironmentOverridesTheChoice) {
  ::setenv("SUMVELTA_GRAPHICS", "sixel", 1);
  EXPECT_EQ(Choose(), "sixel");
  ::setenv("SUMVELTA_GRAPHICS", "kitty", 1);
  EXPECT_EQ(Choose(), "kitty");
  ::setenv("SUMVELTA_GRAPHICS", "text", 1);
  EXPECT_EQ(Choose(), "text");
  // Only the probe is ruled out; another query, such as one for the cell size, would not fail
  // this.
  EXPECT_TRUE(std::none_of(channel_.queries.begin(), channel_.queries.end(),
                           [](const std::string& q) { return q == kProbe; }));
  std::string reason;
  ::setenv("SUMVELTA_GRAPHICS", "vga", 1);
  EXPECT_EQ(Choose(&reason), "none");
  EXPECT_EQ(reason, "SUMVELTA_GRAPHICS is \"vga\"; it must be sdl, kitty, sixel or text");
}

TEST_F(ChooserTest, WithoutATerminalOrChannelTheReasonIsGiven) {
  PresenterChooser none(static_cast<term::Terminal*>(nullptr), nullptr);
  std::string reason;
  EXPECT_EQ(none.Open(reason), nullptr);
  EXPECT_EQ(reason, "there is no display and no terminal to show the graph on");
  ::setenv("SUMVELTA_GRAPHICS", "kitty", 1);
  PresenterChooser no_channel(&terminal_, nullptr);
  // Asking for kitty by name does not help without a channel: the terminal alone cannot carry the
  // image bytes.
  EXPECT_EQ(no_channel.Open(reason), nullptr);
  EXPECT_EQ(reason, "this terminal cannot be sent images");
}

// A display is no use without the window's library, or with a library that
// lacks its functions: the graph is shown in the terminal instead, and when
// the window was asked for, the reason names the library.
TEST_F(ChooserTest, WithoutTheWindowLibraryTheGraphFallsBackToTheTerminal) {
  struct Case {
    const char* library;
    // Only the start is compared, because in the first case the system loader's own wording
    // follows.
    std::string reason_start;
  };
  const Case cases[] = {
      {"libSDL2-hidden.so.0",
       "the graphics window cannot start: the SDL2 library cannot be loaded "
       "(libSDL2-hidden.so.0: "},
      {"libm.so.6",
       "the graphics window cannot start: libm.so.6 has no SDL_CreateRenderer (SDL 2.0.5 or later "
       "is needed)"},
  };
  ::setenv("DISPLAY", ":97", 1);
  channel_.answers[kProbe] = "\x1b[?62;22c";
  // Each library is tried without an override and then with "sdl". The override has to be removed
  // first, since the previous round leaves it set.
  for (const Case& c : cases) {
    ::setenv("SUMVELTA_SDL_LIBRARY", c.library, 1);
    ::unsetenv("SUMVELTA_GRAPHICS");
    EXPECT_EQ(Choose(), "text") << c.library;
    ::setenv("SUMVELTA_GRAPHICS", "sdl", 1);
    std::string reason;
    EXPECT_EQ(Choose(&reason), "none") << c.library;
    EXPECT_EQ(reason.substr(0, c.reason_start.size()), c.reason_start);
  }
}

// Characters outside ASCII keep their code point, and a key without a counterpart, such as F1,
// becomes kOther with no character.
TEST(KeyFromTerminal, MapsTheKeysTheGraphsAnswerTo) {
  using term::KeyEvent;
  EXPECT_EQ(KeyFromTerminal(KeyEvent{term::key::kEnter, 0, 0}), (Key{Key::Kind::kReturn, 0}));
  EXPECT_EQ(KeyFromTerminal(KeyEvent{term::key::kEsc, 0, 0}), (Key{Key::Kind::kEscape, 0}));
  EXPECT_EQ(KeyFromTerminal(KeyEvent{term::key::kBackspace, 0, 0}),
            (Key{Key::Kind::kBackspace, 0}));
  EXPECT_EQ(KeyFromTerminal(KeyEvent{term::key::kPgUp, 0, 0}), (Key{Key::Kind::kPageUp, 0}));
  EXPECT_EQ(KeyFromTerminal(KeyEvent{term::key::kPgDn, 0, 0}), (Key{Key::Kind::kPageDown, 0}));
  EXPECT_EQ(KeyFromTerminal(term::CharKeyEvent(U'p', 0)), (Key{Key::Kind::kCharacter, U'p'}));
  EXPECT_EQ(KeyFromTerminal(term::CharKeyEvent(U'é', 0)), (Key{Key::Kind::kCharacter, U'é'}));
  EXPECT_EQ(KeyFromTerminal(KeyEvent{term::key::kF1, 0, 0}), (Key{Key::Kind::kOther, 0}));
}

}  // namespace
}  // namespace gfx
