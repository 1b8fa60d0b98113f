#pragma once
// A model of an ANSI terminal's screen that replays what the renderer
// writes, so that a test can compare what a terminal would show with the
// frame. It knows the sequences the renderer may send: cursor addressing
// and relative moves, CR and LF, SGR colours, erase display, cursor
// visibility, synchronized-output brackets, and the editing sequences
// (insert and delete characters and lines, erase characters, the scroll
// region, index and reverse index, scroll up and down). Anything else, a
// line feed that would scroll the screen, writing past the last column and
// drawing in the terminal's default colours fail the test.
//
// Cells the terminal fills in colours of its own (erased without
// back-colour erase, or when the pen is the default) show kUnknown, which
// no frame holds, so that a renderer relying on them fails the comparison.
// Cells hold the classic attribute they were drawn in (or, without colours,
// their look).

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/cell_buffer.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/utf8.h"

namespace term::testing {

// How the modelled terminal differs from others.
struct ModelBehaviour {
  // Erased and inserted cells take the pen's background (bce).
  bool back_color_erase = true;
  // Inserting and deleting lines leave the cursor in the first column, as
  // an xterm does; otherwise in its column.
  bool line_edits_go_to_first_column = true;
  // A terminal without colours: cells keep the look (bold, underline,
  // reverse video; see MonochromeLook) instead of the colours, and what
  // the terminal erases is unknown.
  bool monochrome = false;
};

// The look a terminal without colours gives the classic attribute: bold
// (1) for a bright foreground but dark grey, underline (2) for blue on
// black, reverse video (4) for any background.
inline std::uint8_t MonochromeLook(std::uint8_t attr) {
  const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  return static_cast<std::uint8_t>((fg > 8 ? 1 : 0) | (bg == 0 && (fg & 7) == 1 ? 2 : 0) |
                                   (bg != 0 ? 4 : 0));
}

class ModelTerminal {
 public:
  static constexpr Cell kUnknown{char32_t{0x110000}, 0};
  using Behaviour = ModelBehaviour;

  ModelTerminal(int cols, int rows, Behaviour behaviour = {})
      : cols_(cols), rows_(rows), behaviour_(behaviour), cells_(cols, rows), bottom_(rows - 1) {
    cells_.Fill(kUnknown);
  }

  void Play(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        i = Escape(bytes, i);
      } else if (b == '\r') {
        x_ = 0, wrap_ = false, ++i;
      } else if (b == '\n') {
        LineFeed();
        ++i;
      } else {
        ASSERT_GE(b, 0x20) << "a control byte " << int(b);
        const Utf8Char c = DecodeUtf8(bytes.substr(i));
        ASSERT_TRUE(c.well_formed) << "ill-formed UTF-8 written";
        i += c.length;
        ASSERT_FALSE(wrap_) << "wrote past the last column";
        ASSERT_GE(pen_, 0) << "drew in the terminal's default colours";
        cells_.at(x_, y_) = Cell{c.ch, static_cast<std::uint8_t>(pen_)};
        if (x_ == cols_ - 1)
          wrap_ = true;
        else
          ++x_;
      }
    }
    EXPECT_FALSE(in_sync_) << "synchronized update left open";
    EXPECT_TRUE(top_ == 0 && bottom_ == rows_ - 1) << "scroll region left set";
  }

  const CellBuffer& cells() const { return cells_; }
  const Behaviour& behaviour() const { return behaviour_; }
  int x() const { return x_; }
  int y() const { return y_; }
  bool cursor_visible() const { return cursor_visible_; }
  int sync_updates() const { return sync_updates_; }
  // Editing sequences played, by final byte ("@PLMXrSTDM" and 'n' for a
  // line feed that scrolled a region), for tests that want them used.
  const std::string& edits() const { return edits_; }

 private:
  Cell Blank() const {
    if (!behaviour_.back_color_erase || behaviour_.monochrome || pen_ < 0) return kUnknown;
    return Cell{U' ', static_cast<std::uint8_t>(pen_)};
  }
  void CopyRow(int to, int from) {
    for (int x = 0; x < cols_; ++x) cells_.at(x, to) = cells_.at(x, from);
  }
  void BlankRow(int y) {
    for (int x = 0; x < cols_; ++x) cells_.at(x, y) = Blank();
  }
  // Rows from..bottom_ move down n (n > 0) or rows from..bottom_ move up.
  void ScrollBand(int from, int n) {
    if (n > 0) {
      for (int y = bottom_; y >= from + n; --y) CopyRow(y, y - n);
      for (int y = from; y < from + n && y <= bottom_; ++y) BlankRow(y);
    } else {
      n = -n;
      for (int y = from; y + n <= bottom_; ++y) CopyRow(y, y + n);
      for (int y = std::max(from, bottom_ - n + 1); y <= bottom_; ++y) BlankRow(y);
    }
  }
  void LineFeed() {
    wrap_ = false;
    if (y_ == bottom_) {
      edits_ += 'n';
      ScrollBand(top_, -1);
      return;
    }
    ++y_;
    ASSERT_LT(y_, rows_) << "line feed scrolled the screen";
  }

  std::size_t Escape(std::string_view s, std::size_t i) {
    EXPECT_LT(i + 1, s.size());
    if (s[i + 1] == 'M') {  // reverse index
      edits_ += 'M';
      wrap_ = false;
      if (y_ == top_)
        ScrollBand(top_, 1);
      else if (y_ > 0)
        --y_;
      return i + 2;
    }
    if (s[i + 1] == 'D') {  // index
      edits_ += 'D';
      LineFeed();
      return i + 2;
    }
    EXPECT_EQ(s[i + 1], '[') << "only CSI sequences, index and reverse index are expected";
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
    const int n = p(0, 1);
    switch (f) {
      case 'H':
        y_ = p(0, 1) - 1, x_ = p(1, 1) - 1, wrap_ = false;
        break;
      case 'A':
        y_ -= n, wrap_ = false;
        break;
      case 'B':
        y_ += n, wrap_ = false;
        break;
      case 'C':
        x_ += n, wrap_ = false;
        break;
      case 'D':
        x_ -= n, wrap_ = false;
        break;
      case 'J':
        EXPECT_EQ(params[0], 2);
        cells_.Fill(kUnknown);
        break;
      case 'm':
        Sgr(params, given);
        break;
      case '@':  // insert blanks: the rest of the row moves right
        edits_ += f;
        for (int x = cols_ - 1; x >= x_ + n; --x) cells_.at(x, y_) = cells_.at(x - n, y_);
        for (int x = x_; x < x_ + n && x < cols_; ++x) cells_.at(x, y_) = Blank();
        wrap_ = false;
        break;
      case 'P':  // delete characters: the rest of the row moves left
        edits_ += f;
        for (int x = x_; x + n < cols_; ++x) cells_.at(x, y_) = cells_.at(x + n, y_);
        for (int x = std::max(x_, cols_ - n); x < cols_; ++x) cells_.at(x, y_) = Blank();
        wrap_ = false;
        break;
      case 'X':  // erase characters
        edits_ += f;
        for (int x = x_; x < x_ + n && x < cols_; ++x) cells_.at(x, y_) = Blank();
        wrap_ = false;
        break;
      case 'L':
      case 'M':  // insert or delete lines within the region
        edits_ += f;
        EXPECT_TRUE(y_ >= top_ && y_ <= bottom_) << "line edit outside the region";
        ScrollBand(y_, f == 'L' ? n : -n);
        if (behaviour_.line_edits_go_to_first_column) x_ = 0;
        wrap_ = false;
        break;
      case 'S':
      case 'T':  // scroll the region
        edits_ += f;
        ScrollBand(top_, f == 'T' ? n : -n);
        break;
      case 'r':  // the scroll region; the cursor goes home
        edits_ += f;
        top_ = p(0, 1) - 1;
        bottom_ = p(1, rows_) - 1;
        EXPECT_TRUE(top_ >= 0 && top_ < bottom_ && bottom_ < rows_) << "bad region";
        x_ = y_ = 0, wrap_ = false;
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
    if (!given) Reset();
    for (int n : params) {
      if (n == 0)
        Reset();
      else if (n == 1)
        bold_ = true;
      else if (n == 4 && behaviour_.monochrome)
        underline_ = true;
      else if (n == 7 && behaviour_.monochrome)
        reverse_ = true;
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
    if (behaviour_.monochrome) {
      pen_ = (bold_ ? 1 : 0) | (underline_ ? 2 : 0) | (reverse_ ? 4 : 0);
      return;
    }
    pen_ = fg_ < 0 || bg_ < 0 ? -1 : ((fg_ | (bold_ ? 8 : 0)) | (bg_ | (blink_ ? 8 : 0)) << 4);
  }
  void Reset() { fg_ = bg_ = -1, bold_ = blink_ = underline_ = reverse_ = false; }

  int cols_, rows_;
  Behaviour behaviour_;
  CellBuffer cells_;
  int x_ = 0, y_ = 0;
  bool wrap_ = false;
  int top_ = 0, bottom_;
  int fg_ = -1, bg_ = -1;
  bool bold_ = false, blink_ = false, underline_ = false, reverse_ = false;
  int pen_ = -1;
  bool cursor_visible_ = true;
  bool in_sync_ = false;
  int sync_updates_ = 0;
  std::string edits_;
};

// Fails unless the model shows exactly the frame (each character as the
// renderer writes it; each attribute as its look on a terminal without
// colours), with the cursor as given.
inline ::testing::AssertionResult ShowsFrame(const ModelTerminal& model, const CellBuffer& frame,
                                             CursorState cursor) {
  for (int y = 0; y < frame.rows(); ++y) {
    for (int x = 0; x < frame.cols(); ++x) {
      const std::uint8_t attr =
          model.behaviour().monochrome ? MonochromeLook(frame.at(x, y).attr) : frame.at(x, y).attr;
      const Cell shown{DisplayedCharacter(frame.at(x, y).ch), attr};
      if (!(model.cells().at(x, y) == shown)) {
        return ::testing::AssertionFailure()
               << "cell " << x << "," << y << " shows U+" << std::hex
               << static_cast<std::uint32_t>(model.cells().at(x, y).ch) << " in "
               << int(model.cells().at(x, y).attr) << ", the frame has U+"
               << static_cast<std::uint32_t>(frame.at(x, y).ch) << " in "
               << int(frame.at(x, y).attr);
      }
    }
  }
  if (model.cursor_visible() != cursor.visible) {
    return ::testing::AssertionFailure() << "cursor visible: " << model.cursor_visible();
  }
  if (cursor.visible && (model.x() != cursor.x || model.y() != cursor.y)) {
    return ::testing::AssertionFailure() << "cursor at " << model.x() << "," << model.y() << " for "
                                         << cursor.x << "," << cursor.y;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace term::testing
