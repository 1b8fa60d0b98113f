#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/terminal/terminal.h"

namespace term {
namespace {

// A small VT100-style screen that replays what the renderer writes: cursor
// addressing and relative moves, CR/LF, SGR colours, erase display, cursor
// visibility and synchronized-output brackets. Anything else fails the test.
class Screen {
 public:
  Screen(int cols, int rows) : cols_(cols), rows_(rows), cells_(cols, rows) { Clear(); }

  void Play(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        i = Escape(bytes, i);
      } else if (b == '\r') {
        x_ = 0, wrap_ = false, ++i;
      } else if (b == '\n') {
        ++y_, wrap_ = false, ++i;
        ASSERT_LT(y_, rows_) << "line feed scrolled";
      } else {
        std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        CellBuffer one(1, 1);
        one.PutText(0, 0, bytes.substr(i, len), 0);
        i += len;
        ASSERT_FALSE(wrap_) << "wrote past the last column";
        ASSERT_GE(pen_, 0) << "drew in the terminal's default colours";
        cells_.at(x_, y_) = Cell{one.at(0, 0).ch, static_cast<std::uint8_t>(pen_)};
        if (x_ == cols_ - 1)
          wrap_ = true;
        else
          ++x_;
      }
    }
    EXPECT_FALSE(in_sync_) << "synchronized update left open";
  }

  const CellBuffer& cells() const { return cells_; }
  int x() const { return x_; }
  int y() const { return y_; }
  bool cursor_visible() const { return cursor_visible_; }
  int sync_updates() const { return sync_updates_; }

 private:
  void Clear() { cells_.Fill(Cell{U' ', 0xFF}); }

  std::size_t Escape(std::string_view s, std::size_t i) {
    EXPECT_LT(i + 1, s.size());
    EXPECT_EQ(s[i + 1], '[') << "only CSI sequences are expected";
    std::size_t j = i + 2;
    bool priv = j < s.size() && s[j] == '?';
    if (priv) ++j;
    std::vector<int> params{0};
    bool given = false;
    for (; j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == ';'); ++j) {
      if (s[j] == ';')
        params.push_back(0);
      else
        params.back() = params.back() * 10 + (s[j] - '0'), given = true;
    }
    const char f = j < s.size() ? s[j] : '\0';
    auto p = [&](std::size_t k, int def) {
      return k < params.size() && params[k] ? params[k] : def;
    };
    if (priv) {
      EXPECT_TRUE(f == 'h' || f == 'l');
      if (params[0] == 25)
        cursor_visible_ = f == 'h';
      else if (params[0] == 2026) {
        EXPECT_NE(in_sync_, f == 'h') << "unbalanced synchronized output";
        in_sync_ = f == 'h';
        if (in_sync_) ++sync_updates_;
      } else
        ADD_FAILURE() << "unexpected mode " << params[0];
      return j + 1;
    }
    switch (f) {
      case 'H':
        y_ = p(0, 1) - 1, x_ = p(1, 1) - 1, wrap_ = false;
        break;
      case 'C':
        x_ += p(0, 1), wrap_ = false;
        break;
      case 'D':
        x_ -= p(0, 1), wrap_ = false;
        break;
      case 'J':
        EXPECT_EQ(params[0], 2);
        Clear();
        break;
      case 'm':
        Sgr(params, given);
        break;
      default:
        ADD_FAILURE() << "unexpected sequence final " << f;
    }
    EXPECT_TRUE(x_ >= 0 && x_ < cols_ && y_ >= 0 && y_ < rows_) << "cursor off screen";
    return j + 1;
  }

  void Sgr(const std::vector<int>& params, bool given) {
    // ANSI colour number back to the classic one.
    static constexpr int kClassic[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (!given) params_reset();
    for (int n : params) {
      if (n == 0)
        params_reset();
      else if (n == 1)
        bold_ = true;
      else if (n == 22)
        bold_ = false;
      else if (n == 5)
        blink_ = true;
      else if (n == 25)
        blink_ = false;
      else if (n >= 30 && n <= 37)
        fg_ = kClassic[n - 30];
      else if (n >= 90 && n <= 97)
        fg_ = kClassic[n - 90] + 8;
      else if (n >= 40 && n <= 47)
        bg_ = kClassic[n - 40];
      else if (n >= 100 && n <= 107)
        bg_ = kClassic[n - 100] + 8;
      else
        ADD_FAILURE() << "unexpected SGR " << n;
    }
    pen_ = fg_ < 0 || bg_ < 0 ? -1 : ((fg_ | (bold_ ? 8 : 0)) | (bg_ | (blink_ ? 8 : 0)) << 4);
  }
  void params_reset() { fg_ = bg_ = -1, bold_ = blink_ = false; }

  int cols_, rows_;
  CellBuffer cells_;
  int x_ = 0, y_ = 0;
  bool wrap_ = false;
  int fg_ = -1, bg_ = -1;
  bool bold_ = false, blink_ = false;
  int pen_ = -1;
  bool cursor_visible_ = true;
  bool in_sync_ = false;
  int sync_updates_ = 0;
};

// Draws some frame content: a framed box in double lines with a shadow.
void DrawDesktop(CellBuffer& b) {
  b.Fill(Cell{GlyphFromCodePage(0xB0), 0x17});
  b.PutText(0, 0, "  File  Edit  Search  Window", 0x70);
  for (int y = 3; y < 12; ++y) {
    for (int x = 10; x < 50; ++x) b.Put(x, y, Cell{U' ', 0x1F});
    b.Put(50, y + 1, Cell{b.at(50, y + 1).ch, 0x08});
  }
  b.Put(10, 3, {GlyphFromCodePage(0xC9), 0x1F});
  b.Put(49, 3, {GlyphFromCodePage(0xBB), 0x1F});
  b.PutText(12, 5, "x^3 + 4*x^2 - 10", 0x1E);
}

void ExpectScreenShows(const Screen& s, const CellBuffer& frame, CursorState cursor) {
  for (int y = 0; y < frame.rows(); ++y) {
    for (int x = 0; x < frame.cols(); ++x) {
      ASSERT_EQ(s.cells().at(x, y), frame.at(x, y)) << "cell " << x << "," << y;
    }
  }
  EXPECT_EQ(s.cursor_visible(), cursor.visible);
  if (cursor.visible) {
    EXPECT_EQ(s.x(), cursor.x);
    EXPECT_EQ(s.y(), cursor.y);
  }
}

TEST(Renderer, TypingOneCharacterWritesAFewBytes) {
  HeadlessTerminal t({80, 25});
  DrawDesktop(t.screen());
  t.SetCursor(28, 5, true);
  t.Present();
  const std::size_t full = t.last_frame_bytes().size();
  EXPECT_GT(full, 2000u);  // every cell once

  t.screen().Put(28, 5, Cell{U'+', 0x1E});
  t.SetCursor(29, 5, true);
  t.Present();
  const std::string& bytes = t.last_frame_bytes();
  EXPECT_LE(bytes.size(), 24u) << bytes;
  EXPECT_NE(bytes.find('+'), std::string::npos);
  EXPECT_EQ(bytes.rfind("\x1b[?25l", 0), 0u) << "cursor hidden before drawing";
  EXPECT_TRUE(bytes.ends_with("\x1b[?25h")) << "and shown again";

  t.Present();
  EXPECT_EQ(t.last_frame_bytes(), "") << "an unchanged frame writes nothing";
  t.SetCursor(10, 10, true);
  t.Present();
  EXPECT_EQ(t.last_frame_bytes(), "\x1b[11;11H") << "a cursor move is only a move";
}

TEST(Renderer, TheCursorShapeIsSentWhenItChanges) {
  struct Case {
    CursorShapes shapes;
    std::string normal, block, reset;
  };
  for (const Case& c : {Case{CursorShapes::kDec, "\x1b[6 q", "\x1b[2 q", "\x1b[0 q"},
                        Case{CursorShapes::kLinuxConsole, "\x1b[?0c", "\x1b[?6c", "\x1b[?0c"},
                        Case{CursorShapes::kNone, "", "", ""}}) {
    SCOPED_TRACE(static_cast<int>(c.shapes));
    Renderer r({.cursor_shapes = c.shapes});
    CellBuffer frame(10, 3);
    auto sends = [](const std::string& bytes, const std::string& shape) {
      return !shape.empty() && bytes.find(shape) != std::string::npos;
    };
    std::string bytes = r.Render(frame, {1, 1, true, false});
    EXPECT_EQ(sends(bytes, c.normal), !c.normal.empty()) << "the first frame says it";
    EXPECT_EQ(r.Render(frame, {1, 1, true, false}), "");
    bytes = r.Render(frame, {1, 1, true, true});
    EXPECT_EQ(sends(bytes, c.block), !c.block.empty());
    bytes = r.Render(frame, {2, 1, true, true});
    EXPECT_FALSE(sends(bytes, c.block)) << "a move keeps the shape";
    bytes = r.Render(frame, {2, 1, false, false});
    EXPECT_FALSE(sends(bytes, c.normal)) << "a hidden cursor has no shape";
    bytes = r.Render(frame, {2, 1, true, true});
    EXPECT_FALSE(sends(bytes, c.block)) << "the terminal still has the block";
    r.Invalidate();
    bytes = r.Render(frame, {2, 1, true, true});
    EXPECT_EQ(sends(bytes, c.block), !c.block.empty()) << "after other output, again";
    EXPECT_EQ(CursorShapeReset(c.shapes), c.reset);
  }
}

TEST(Renderer, ReplayedFramesShowExactlyTheFrame) {
  // Random edits over many frames: single cells, runs of text, colour
  // changes, cells in the last column, cursor moves and hides.
  for (bool bright : {true, false}) {
    Renderer r({.synchronized_output = true, .bright_colors = bright});
    CellBuffer frame(40, 12);
    Screen screen(40, 12);
    std::mt19937 rng(7);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char32_t glyphs[] = {U'a',
                               U'Z',
                               U' ',
                               U'7',
                               GlyphFromCodePage(0xC4),
                               GlyphFromCodePage(0xDB),
                               U'\u00e9',
                               GlyphFromCodePage(0x10)};
    for (int step = 0; step < 300; ++step) {
      const int edits = pick(4) == 0 ? 40 : 1 + pick(3);
      for (int e = 0; e < edits; ++e) {
        const int x = pick(3) == 0 ? 39 : pick(40), y = pick(12), len = 1 + pick(6);
        const auto attr = static_cast<std::uint8_t>(pick(3) == 0 ? pick(256) : 0x1F);
        for (int k = 0; k < len; ++k) frame.Put(x + k, y, Cell{glyphs[pick(8)], attr});
      }
      const CursorState cursor{pick(40), pick(12), pick(4) != 0};
      std::string bytes = r.Render(frame, cursor);
      screen.Play(bytes);
      ASSERT_NO_FATAL_FAILURE(ExpectScreenShows(screen, frame, cursor)) << "step " << step;
    }
    EXPECT_GT(screen.sync_updates(), 200);
  }
}

TEST(Renderer, ResizeAndResumeDrawTheWholeFrame) {
  HeadlessTerminal t({80, 25});
  DrawDesktop(t.screen());
  t.Present();

  t.ResizeTo({100, 30});
  DrawDesktop(t.screen());
  t.Present();
  Screen wide(100, 30);
  wide.Play(t.last_frame_bytes());
  EXPECT_NE(t.last_frame_bytes().find("\x1b[2J"), std::string::npos);
  ExpectScreenShows(wide, t.shown(), {0, 0, false});

  t.Suspend();
  t.Resume();
  t.Present();  // nothing changed, but the shell wrote over the screen
  Screen after_shell(100, 30);
  after_shell.Play(t.last_frame_bytes());
  ExpectScreenShows(after_shell, t.shown(), {0, 0, false});
}

TEST(Renderer, CellsThatRawOutputCoveredAreDrawnAgain) {
  struct Case {
    const char* what;
    CellRect covers;
    bool full;  // the whole screen is cleared and drawn
  };
  const Case cases[] = {
      {"a block inside", {20, 4, 12, 5}, false},
      {"a block over the edges", {70, 20, 30, 10}, false},
      {"no cell", {5, 5, 0, 3}, false},
      {"the whole screen", CellRect::WholeScreen(), true},
  };
  for (const Case& c : cases) {
    for (bool cursor_visible : {false, true}) {
      const std::string what = std::string(c.what) + (cursor_visible ? ", cursor shown" : "");
      HeadlessTerminal t({80, 25});
      DrawDesktop(t.screen());
      t.SetCursor(28, 5, cursor_visible);
      t.Present();
      Screen screen(80, 25);
      screen.Play(t.last_frame_bytes());

      // Stands in for an image: the covered cells overwritten in other
      // colours, the cursor shown and left at the top left.
      std::string image = "\x1b[0;31;42m";
      const int x0 = std::max(c.covers.x, 0), y0 = std::max(c.covers.y, 0);
      const int x1 = std::min(c.covers.x + c.covers.cols, 80);
      const int y1 = std::min(c.covers.y + c.covers.rows, 25);
      for (int y = y0; y < y1 && x0 < x1; ++y) {
        image += "\x1b[" + std::to_string(y + 1) + ";" + std::to_string(x0 + 1) + "H";
        image += std::string(static_cast<std::size_t>(x1 - x0), 'X');
      }
      image += "\x1b[?25h\x1b[1;1H";
      ASSERT_TRUE(t.WriteRaw(image, c.covers));
      EXPECT_EQ(t.raw_output(), image) << what;
      screen.Play(image);

      t.Present();
      screen.Play(t.last_frame_bytes());
      ASSERT_NO_FATAL_FAILURE(ExpectScreenShows(screen, t.shown(), {28, 5, cursor_visible}))
          << what;
      EXPECT_EQ(t.last_frame_bytes().find("\x1b[2J") != std::string::npos, c.full) << what;
      if (!c.full) {
        EXPECT_LT(t.last_frame_bytes().size(), 700u) << what << ": only those cells";
      }
      t.Present();
      EXPECT_EQ(t.last_frame_bytes(), "") << what << ": drawn once";
    }
  }
  HeadlessTerminal suspended;
  suspended.Suspend();
  EXPECT_FALSE(suspended.WriteRaw("image", CellRect::WholeScreen()));
  EXPECT_EQ(suspended.raw_output(), "");
}

TEST(Renderer, ClassicAttributesAsSgrCodes) {
  struct Case {
    std::uint8_t attr;
    bool bright;
    const char* sgr;
  };
  const Case cases[] = {
      {0x07, true, "\x1b[0;37;40m"},       // light grey on black
      {0x1E, true, "\x1b[0;93;44m"},       // yellow on blue
      {0x4F, true, "\x1b[0;97;41m"},       // white on red
      {0x30, true, "\x1b[0;30;46m"},       // black on cyan
      {0x9F, true, "\x1b[0;97;104m"},      // bit 7: bright blue background
      {0x6C, true, "\x1b[0;91;43m"},       // light red on brown
      {0x9F, false, "\x1b[0;1;5;37;44m"},  // bold and blink stand for bright
  };
  for (const Case& c : cases) {
    Renderer r({.synchronized_output = false, .bright_colors = c.bright});
    CellBuffer one(1, 1);
    one.Put(0, 0, Cell{U'x', c.attr});
    const std::string bytes = r.Render(one, {});
    EXPECT_NE(bytes.find(std::string(c.sgr) + "x"), std::string::npos)
        << std::hex << int(c.attr) << ": " << bytes.substr(1);
  }
}

TEST(Renderer, WithoutColoursAttributesAreBoldUnderlineAndReverse) {
  struct Case {
    std::uint8_t attr;
    const char* sgr;
  };
  const Case cases[] = {
      {0x07, "\x1b[0m"},                             // grey on black: plain
      {0x08, "\x1b[0m"},                             // dark grey is no brighter
      {0x0F, "\x1b[0;1m"},                           // white: bold
      {0x01, "\x1b[0;4m"},                           // blue on black: underlined
      {0x09, "\x1b[0;1;4m"},                         // light blue: bold and underlined
      {0x70, "\x1b[0;7m"},                           // any background: reverse video
      {0x7F, "\x1b[0;1;7m"}, {0x1E, "\x1b[0;1;7m"},  // yellow on blue
  };
  for (const Case& c : cases) {
    Renderer r({.synchronized_output = false, .bright_colors = true, .monochrome = true});
    CellBuffer one(1, 1);
    one.Put(0, 0, Cell{U'x', c.attr});
    const std::string bytes = r.Render(one, {});
    EXPECT_NE(bytes.find(std::string(c.sgr) + "x"), std::string::npos)
        << std::hex << int(c.attr) << ": " << bytes.substr(1);
    EXPECT_EQ(bytes.find("\x1b[3"), std::string::npos) << "no colour codes";
  }
  // Attributes that look alike need no codes between them.
  Renderer r({.synchronized_output = false, .bright_colors = true, .monochrome = true});
  CellBuffer row(3, 1);
  row.Put(0, 0, Cell{U'a', 0x70});
  row.Put(1, 0, Cell{U'b', 0x30});
  row.Put(2, 0, Cell{U'c', 0x07});
  const std::string bytes = r.Render(row, {});
  EXPECT_NE(bytes.find("\x1b[0;7mab\x1b[0mc"), std::string::npos) << bytes.substr(1);
}

TEST(Renderer, CharactersThatWouldShiftTheRowAreReplaced) {
  CellBuffer b(4, 1);
  b.PutText(0, 0, "\xe4\xb8\xad", 0x07);  // a double-width character
  b.Put(1, 0, Cell{U'\u0301', 0x07});     // a combining accent
  b.Put(2, 0, Cell{0x0F, 0x07});          // a control byte: its code-page glyph
  Renderer r;
  const std::string bytes = r.Render(b, {});
  EXPECT_NE(bytes.find("\xef\xbf\xbd\xef\xbf\xbd\xe2\x98\xbc"), std::string::npos) << bytes;
}

TEST(CodePage, GlyphsOfFramesShadowsArrowsAndBlocks) {
  const std::pair<std::uint8_t, char32_t> cases[] = {
      {'A', U'A'},       {0x20, U' '},      {0xC4, U'\u2500'}, {0xB3, U'\u2502'}, {0xDA, U'\u250C'},
      {0xD9, U'\u2518'}, {0xCD, U'\u2550'}, {0xBA, U'\u2551'}, {0xC9, U'\u2554'}, {0xBC, U'\u255D'},
      {0xB5, U'\u2561'}, {0xD6, U'\u2553'}, {0xB0, U'\u2591'}, {0xB1, U'\u2592'}, {0xB2, U'\u2593'},
      {0xDB, U'\u2588'}, {0xDC, U'\u2584'}, {0xDF, U'\u2580'}, {0xDD, U'\u258C'}, {0xDE, U'\u2590'},
      {0x10, U'\u25BA'}, {0x11, U'\u25C4'}, {0x1E, U'\u25B2'}, {0x1F, U'\u25BC'}, {0x18, U'\u2191'},
      {0x19, U'\u2193'}, {0x1A, U'\u2192'}, {0x1B, U'\u2190'}, {0x12, U'\u2195'}, {0x1D, U'\u2194'},
      {0xFE, U'\u25A0'}, {0xFA, U'\u00B7'}, {0xFB, U'\u221A'}, {0xF8, U'\u00B0'}, {0xE3, U'\u03C0'},
      {0x7F, U'\u2302'}, {0x07, U'\u2022'}, {0x04, U'\u2666'}, {0x82, U'\u00E9'}, {0xFF, U'\u00A0'},
  };
  for (auto [byte, glyph] : cases) {
    EXPECT_EQ(static_cast<std::uint32_t>(GlyphFromCodePage(byte)),
              static_cast<std::uint32_t>(glyph))
        << std::hex << int(byte);
  }
}

}  // namespace
}  // namespace term
