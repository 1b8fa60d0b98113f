// Palette modes: the mode the desktop starts in follows the terminal's
// colours and NO_COLOR, and every mode draws readable screens: the About
// box, a menu, a message box and the help window.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/help.h"
#include "app/startup.h"
#include "platform/terminal/renderer.h"
#include "platform/tui/core/palette.h"
#include "tests/app/desktop_test_support.h"
#include "tools/helpc/help_source.h"
#include "tools/helpc/help_writer.h"

namespace sumvelta {
namespace {

namespace tt = tui::testing;
using testing::DesktopApp;
using testing::NoHelpFile;

// Sets NO_COLOR (or unsets it for nullptr) while it lives.
class NoColor {
 public:
  explicit NoColor(const char* value) {
    if (const char* old = std::getenv("NO_COLOR")) saved_ = old;
    if (value != nullptr) {
      ::setenv("NO_COLOR", value, 1);
    } else {
      ::unsetenv("NO_COLOR");
    }
  }
  ~NoColor() {
    if (saved_) {
      ::setenv("NO_COLOR", saved_->c_str(), 1);
    } else {
      ::unsetenv("NO_COLOR");
    }
  }

 private:
  std::optional<std::string> saved_;
};

TEST(PaletteMode, FollowsTheTerminalsColoursAndNoColor) {
  struct Case {
    int colors;
    const char* no_color;
    int mode;
  };
  const Case cases[] = {
      {256, nullptr, tui::apColor},     {16, nullptr, tui::apColor},
      {8, nullptr, tui::apColor},       {8, "", tui::apColor},  // empty: not set
      {256, "1", tui::apBlackWhite},    {16, "yes", tui::apBlackWhite},
      {7, nullptr, tui::apBlackWhite},  {2, nullptr, tui::apBlackWhite},
      {1, nullptr, tui::apMonochrome},  {0, nullptr, tui::apMonochrome},
      {-1, nullptr, tui::apMonochrome},  // the terminfo entry names no colours
      {-1, "1", tui::apMonochrome},
  };
  for (const Case& c : cases) {
    NoColor env(c.no_color);
    term::HeadlessTerminal t;
    t.set_colors(c.colors);
    EXPECT_EQ(StartPaletteMode(t), c.mode)
        << c.colors << " colours, NO_COLOR " << (c.no_color ? c.no_color : "unset");
  }
}

// How a monochrome terminal shows an attribute: the renderer's codes.
std::string MonochromeLook(std::uint8_t attr) {
  term::Renderer r({.synchronized_output = false, .bright_colors = true, .monochrome = true});
  term::CellBuffer one(1, 1);
  one.Put(0, 0, term::Cell{U'x', attr});
  const std::string bytes = r.Render(one, {});
  const std::size_t x = bytes.rfind('x');
  return bytes.substr(bytes.rfind("\x1b[", x), x - bytes.rfind("\x1b[", x));
}

// Two attributes a user can tell apart in the mode.
bool LookDifferent(int mode, std::uint8_t a, std::uint8_t b) {
  return mode == tui::apMonochrome ? MonochromeLook(a) != MonochromeLook(b) : a != b;
}

// The cell where text first appears on the screen.
std::pair<int, int> Find(const term::HeadlessTerminal& t, const std::u32string& text) {
  const term::CellBuffer& cells = t.shown();
  for (int y = 0; y < cells.rows(); ++y) {
    for (int x = 0; x + static_cast<int>(text.size()) <= cells.cols(); ++x) {
      bool match = true;
      for (std::size_t i = 0; i < text.size() && match; ++i) {
        match = cells.at(x + static_cast<int>(i), y).ch == text[i];
      }
      if (match) return {x, y};
    }
  }
  ADD_FAILURE() << "not on the screen";
  return {0, 0};
}

std::uint8_t AttrOf(const term::HeadlessTerminal& t, const std::u32string& text, int offset = 0) {
  auto [x, y] = Find(t, text);
  return t.shown().at(x + offset, y).attr;
}

// Every character can be seen (its colour is not its background's), and
// without colours only black, grey and white are used.
void ExpectReadable(const term::HeadlessTerminal& t, int mode) {
  const term::CellBuffer& cells = t.shown();
  for (int y = 0; y < cells.rows(); ++y) {
    for (int x = 0; x < cells.cols(); ++x) {
      const term::Cell& c = cells.at(x, y);
      const int fg = c.attr & 0x0F, bg = (c.attr >> 4) & 0x07;
      if (c.ch != U' ' && mode != tui::apMonochrome) {
        EXPECT_NE(fg, bg) << "invisible at " << x << "," << y;
      }
      if (mode != tui::apColor) {
        EXPECT_TRUE((fg == 0 || fg == 7 || fg == 8 || fg == 15) && (bg == 0 || bg == 7))
            << std::hex << int(c.attr) << " at " << std::dec << x << "," << y;
      }
    }
  }
}

void WriteHelp(const std::filesystem::path& dir) {
  helpc::HelpSource source;
  std::vector<helpc::Diagnostic> errors;
  helpc::ParseSource("f.txt", R"(@topic 1000 contents "Contents"
Read about the {first|first} and the {second|second} topic.
@topic 1001 first "First"
One.
@topic 1002 second "Second"
Two.
)",
                     source, errors);
  helpc::CheckSource(source, {}, errors);
  std::ofstream(dir / kHelpFileName, std::ios::binary) << helpc::WriteHelpFile(source);
}

// One screen in one mode: what to do to get there, then the checks.
struct Screen {
  const char* name;
  std::function<void(term::HeadlessTerminal&, const std::filesystem::path&)> open;
  std::function<void(const term::HeadlessTerminal&, int mode)> check;
};

const Screen kScreens[] = {
    {"the About box", [](auto&, auto&) {},
     [](const term::HeadlessTerminal& t, int mode) {
       const std::uint8_t text = AttrOf(t, U"Sumvelta for DOS");
       EXPECT_TRUE(LookDifferent(mode, AttrOf(t, U"OK"), text)) << "the focused button";
       EXPECT_TRUE(LookDifferent(mode, AttrOf(t, U"About"), text)) << "the active title";
     }},
    {"the File menu",
     [](term::HeadlessTerminal& t, auto&) {
       tt::Key(t, tui::kbEnter);
       tt::Key(t, tui::kbAltF);
     },
     [](const term::HeadlessTerminal& t, int mode) {
       const std::uint8_t item = AttrOf(t, U"Open...", 1);
       EXPECT_TRUE(LookDifferent(mode, AttrOf(t, U"New"), item)) << "the highlighted item";
       EXPECT_TRUE(LookDifferent(mode, AttrOf(t, U"Open..."), item)) << "the hot letter";
       EXPECT_TRUE(LookDifferent(mode, AttrOf(t, U"New", 1), AttrOf(t, U"New")))
           << "the hot letter of the highlighted item";
     }},
    {"a message box",
     [](term::HeadlessTerminal& t, auto&) {
       tt::Key(t, tui::kbEnter);
       tt::Key(t, tui::kbF1);
     },
     [](const term::HeadlessTerminal& t, int mode) {
       EXPECT_TRUE(LookDifferent(mode, AttrOf(t, U"OK"), AttrOf(t, U"Could not")));
     }},
    {"the help window",
     [](term::HeadlessTerminal& t, const std::filesystem::path& dir) {
       WriteHelp(dir);
       tt::Key(t, tui::kbEnter);
       tt::Key(t, tui::kbF1);
       tt::Key(t, tui::kbTab);
     },
     [](const term::HeadlessTerminal& t, int mode) {
       const std::uint8_t text = AttrOf(t, U"Read about");
       const std::uint8_t selected = AttrOf(t, U"first");
       const std::uint8_t reference = AttrOf(t, U"second");
       EXPECT_TRUE(LookDifferent(mode, reference, text)) << "a reference";
       EXPECT_TRUE(LookDifferent(mode, selected, text)) << "the selected reference";
       EXPECT_TRUE(LookDifferent(mode, selected, reference)) << "selected from not";
     }},
};

TEST(PaletteMode, EveryModeDrawsReadableScreens) {
  for (int mode : {tui::apColor, tui::apBlackWhite, tui::apMonochrome}) {
    for (const Screen& screen : kScreens) {
      SCOPED_TRACE(std::string(screen.name) + " in mode " + std::to_string(mode));
      NoHelpFile dir;
      term::HeadlessTerminal t;
      DesktopApp app(t);
      app.SetPaletteMode(mode);
      screen.open(t, dir.path());
      bool checked = false;
      app.Then([&] {
        ExpectReadable(t, mode);
        screen.check(t, mode);
        checked = true;
      });
      app.RunUntilIdle();
      EXPECT_TRUE(checked);
    }
  }
}

// A region of the screen as a monochrome terminal shows it, one letter a
// cell: '.' plain, 'B' bold, 'r' reverse video, 'R' reverse and bold.
std::string MonochromeRows(const term::HeadlessTerminal& t, int x0, int y0, int x1, int y1) {
  std::string out;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::string look = MonochromeLook(t.shown().at(x, y).attr);
      out += look == "\x1b[0m"       ? '.'
             : look == "\x1b[0;1m"   ? 'B'
             : look == "\x1b[0;7m"   ? 'r'
             : look == "\x1b[0;1;7m" ? 'R'
                                     : '?';
    }
    out += '\n';
  }
  return out;
}

TEST(PaletteMode, MonochromeMenuAndHelpWindowAsTheTerminalShowsThem) {
  NoHelpFile dir;
  WriteHelp(dir.path());
  term::HeadlessTerminal t;
  DesktopApp app(t);
  app.SetPaletteMode(tui::apMonochrome);
  tt::Key(t, tui::kbEnter);
  tt::Key(t, tui::kbAltF);
  app.Then([&] {
    // The bar with "File" open, then New (highlighted), Open (hot letter
    // bold), Save and Save as (disabled: no hot letter), and the shadow.
    EXPECT_EQ(MonochromeRows(t, 0, 0, 22, 6),
              "r.B....rRrrrrrrRrrrrrr\n"
              ".rrrrrrrrrrrrrrrrr....\n"
              ".r.B.............r....\n"
              ".rrRrrrrrrrrrrrrrr....\n"
              ".rrrrrrrrrrrrrrrrr....\n"
              ".rrrrrrrrrrrrrrrrr....\n");
    tt::Key(t, tui::kbEsc);
    tt::Key(t, tui::kbEsc);  // the box, then the bar
    tt::Key(t, tui::kbF1);
    tt::Key(t, tui::kbTab);
  });
  app.Then([&] {
    // The frame (its close box plain), then "Read about the first and the
    // second topic." with "first" selected (reverse) and "second" a
    // reference (bold).
    EXPECT_EQ(MonochromeRows(t, 0, 2, 48, 4),
              "BBB.BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB\n"
              "B................rrrrr.........BBBBBB...........\n")
        << app.Screen();
  });
  app.RunUntilIdle();
}

}  // namespace
}  // namespace sumvelta
