/*
 * Scales a picture's pixels down to character cells, lays its texts over them and presents the
 * result with a status line. Show() and SetStatus() each store their part and redraw everything
 * through Draw(), so either may come first, and ReadKey() can redraw from the stored parts when
 * the terminal is resized. Close() puts back the cells copied at construction.
 */
#include "platform/gfx/text_presenter.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/terminal/keys.h"

namespace gfx {

namespace {

constexpr std::uint8_t kStatusAttr = 0x70;  // black on light grey

// Per cell area: which dots are set and how many pixels of each colour lie
// in each dot's block.
struct Tally {
  std::array<std::uint16_t, kColourCount> count{};
  std::uint8_t Dominant() const {
    // The most frequent non-black colour; the lower index wins a tie, so a
    // yellow curve shows over a white axis of equal weight.
    std::uint8_t best = kBlack;
    // The renderers skip black pixels, so black's count stays zero and a tally without pixels
    // gives kBlack, which RenderHalfBlocks takes as an empty half.
    for (int c = 1; c < kColourCount; ++c) {
      if (count[static_cast<std::size_t>(c)] > count[best]) best = static_cast<std::uint8_t>(c);
    }
    return best;
  }
};

// Attribute byte for a foreground and a background colour (a bright
// background in bit 7, as term::CellBuffer reads it).
std::uint8_t Attr(std::uint8_t fg, std::uint8_t bg) {
  // The low three background bits go to bits 4 to 6 and its brightness bit to bit 7: foreground 14
  // on background 9 gives 0x9E.
  return static_cast<std::uint8_t>(fg | ((bg & 7) << 4) | ((bg & 8) << 4));
}

// One coloured pixel is enough to set a dot, so thin lines survive the scaling. With 640 x 480
// strokes on 80 x 24 cells there are 160 x 96 dots: pixel (100, 50) falls on dot (25, 10), which
// is cell column 12, row 2, and bit kDotBit[1][2], 0x20.
void RenderBraille(const Framebuffer& strokes, int cols, int rows, term::CellBuffer& cells) {
  const int dots_w = cols * 2, dots_h = rows * 4;
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(cols * rows), 0);
  std::vector<Tally> tallies(static_cast<std::size_t>(cols * rows));
  // The bit of each dot in the Braille pattern, by (column, row) in the cell.
  static constexpr std::uint8_t kDotBit[2][4] = {{0x01, 0x02, 0x04, 0x40},
                                                 {0x08, 0x10, 0x20, 0x80}};
  for (int y = 0; y < strokes.height(); ++y) {
    const int dy = y * dots_h / strokes.height();
    for (int x = 0; x < strokes.width(); ++x) {
      const std::uint8_t c = strokes.at(x, y);
      if (c == kBlack) continue;
      const int dx = x * dots_w / strokes.width();
      const std::size_t cell = static_cast<std::size_t>((dy / 4) * cols + dx / 2);
      bits[cell] |= kDotBit[dx % 2][dy % 4];
      ++tallies[cell].count[c];
    }
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const std::size_t cell = static_cast<std::size_t>(r * cols + c);
      if (bits[cell] == 0) {
        cells.Put(c, r, {U' ', Attr(kLightGray, kBlack)});
      } else {
        // The dot bits are the offset from the blank pattern U+2800, so 0x20 gives U+2820. A cell
        // has a single foreground, hence one colour for all its dots.
        cells.Put(
            c, r,
            {static_cast<char32_t>(0x2800 + bits[cell]), Attr(tallies[cell].Dominant(), kBlack)});
      }
    }
  }
}

// Tallies are kept per half cell: rows 2r and 2r + 1 of the grid are the upper and lower half of
// cell row r.
void RenderHalfBlocks(const Framebuffer& strokes, int cols, int rows, term::CellBuffer& cells) {
  const int halves = rows * 2;
  std::vector<Tally> tallies(static_cast<std::size_t>(cols * halves));
  for (int y = 0; y < strokes.height(); ++y) {
    const int hy = y * halves / strokes.height();
    for (int x = 0; x < strokes.width(); ++x) {
      const std::uint8_t c = strokes.at(x, y);
      if (c == kBlack) continue;
      const int hx = x * cols / strokes.width();
      ++tallies[static_cast<std::size_t>(hy * cols + hx)].count[c];
    }
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const std::uint8_t top = tallies[static_cast<std::size_t>(2 * r * cols + c)].Dominant();
      const std::uint8_t bottom =
          tallies[static_cast<std::size_t>((2 * r + 1) * cols + c)].Dominant();
      term::Cell cell{U' ', Attr(kLightGray, kBlack)};
      if (top != kBlack && top == bottom) {
        cell = {U'\u2588', Attr(top, kBlack)};
      } else if (top != kBlack) {
        // The lower half shows as the background, so this covers both a black and a differently
        // coloured one: 14 above 1 gives attribute 0x1E.
        cell = {U'\u2580', Attr(top, bottom)};
      } else if (bottom != kBlack) {
        cell = {U'\u2584', Attr(bottom, kBlack)};
      }
      cells.Put(c, r, cell);
    }
  }
}

bool Printable(char ch) {
  return ch > ' ' && ch < 0x7F;
}

void PlaceTexts(const std::vector<TextItem>& texts, int cols, int rows, term::CellBuffer& cells) {
  // Cells already holding a character of an earlier text: texts whose rows
  // meet at a coarse scale would overwrite each other, so a later one moves
  // to the nearest row where it finds its cells free (within two rows).
  std::vector<bool> taken(static_cast<std::size_t>(cols * rows), false);
  // Only the columns on the screen are checked, so a span wholly beside it counts as free; a row
  // outside the screen never does.
  auto free = [&](int row, long long from, long long to) {
    if (row < 0 || row >= rows) return false;
    for (long long c = std::max(from, 0LL); c <= std::min(to, cols - 1LL); ++c) {
      if (taken[static_cast<std::size_t>(row * cols + c)]) return false;
    }
    return true;
  };
  for (const TextItem& t : texts) {
    // The first glyph goes to the cell under its middle; the others follow it
    // one cell each, so a text reads as a word at any terminal width.
    int row = (t.y + 4) * rows / kScreenHeight;
    // The sign is tested before scaling because division truncates toward zero: a slightly
    // negative position would otherwise land in row 0.
    if (t.y + 4 < 0 || row >= rows) continue;
    const std::string_view s = t.text;
    // The explicit length 2 keeps the NUL in the set, so leading NULs are skipped like blanks.
    const std::size_t first = s.find_first_not_of(std::string_view(" \0", 2));
    if (first == std::string_view::npos) continue;
    std::size_t last = first;
    for (std::size_t i = first; i < s.size(); ++i) {
      if (Printable(s[i])) last = i;
    }
    const long long start = t.x + 8LL * static_cast<long long>(first) + 4;
    // Rounds down for negative positions too: start -4 on 80 columns gives -1, where plain
    // division would give 0 and pull a glyph from off the left edge into view.
    const long long start_col = start < 0 ? -((-start * cols + kScreenWidth - 1) / kScreenWidth)
                                          : start * cols / kScreenWidth;
    const long long end_col = start_col + static_cast<long long>(last - first);
    if (!free(row, start_col, end_col)) {
      // Nearer rows come first, and below before above. When none is free the text stays in its
      // own row and overwrites what is there.
      for (int offset : {1, -1, 2, -2}) {
        if (free(row + offset, start_col, end_col)) {
          row += offset;
          break;
        }
      }
    }
    for (std::size_t i = first; i <= last; ++i) {
      const long long col = start_col + static_cast<long long>(i - first);
      if (col >= cols) break;
      const char ch = s[i];
      // Inner blanks are written and claim their cell; other unprintable characters use up a
      // column but leave its cell as it was.
      if (col < 0 || (ch != ' ' && !Printable(ch))) continue;
      cells.Put(static_cast<int>(col), row, {static_cast<char32_t>(ch), Attr(t.colour, kBlack)});
      taken[static_cast<std::size_t>(row * cols + col)] = true;
    }
  }
}

}  // namespace

TextMode TextModeForTerminal() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::string_view(term) == "linux" ? TextMode::kHalfBlocks
                                                              : TextMode::kBraille;
}

void RenderPictureAsText(const Picture& picture, TextMode mode, int cols, int rows,
                         term::CellBuffer& cells) {
  if (cols <= 0 || rows <= 0) return;
  if (mode == TextMode::kBraille) {
    RenderBraille(picture.strokes, cols, rows, cells);
  } else {
    RenderHalfBlocks(picture.strokes, cols, rows, cells);
  }
  // Texts come last because the renderers write every cell of the rectangle and would erase them.
  PlaceTexts(picture.texts, cols, rows, cells);
}

void DrawStatusLine(term::CellBuffer& cells, std::string_view text) {
  const int row = cells.rows() - 1;
  if (row < 0) return;
  for (int x = 0; x < cells.cols(); ++x) cells.Put(x, row, {U' ', kStatusAttr});
  cells.PutText(1, row, text, kStatusAttr);
}

std::optional<Key> KeyFromTerminal(const term::KeyEvent& key) {
  namespace k = term::key;
  // Codes are tested before the text, so a listed key is reported by its kind even if it also
  // carries a character.
  if (key.code == k::kEnter || key.code == k::kCtrlEnter) return Key{Key::Kind::kReturn, 0};
  if (key.code == k::kEsc) return Key{Key::Kind::kEscape, 0};
  if (key.code == k::kBackspace) return Key{Key::Kind::kBackspace, 0};
  if (key.code == k::kPgUp) return Key{Key::Kind::kPageUp, 0};
  if (key.code == k::kPgDn) return Key{Key::Kind::kPageDown, 0};
  if (key.text != 0) return Key{Key::Kind::kCharacter, key.text};
  return Key{Key::Kind::kOther, 0};
}

TextPresenter::TextPresenter(term::Terminal& terminal, TextMode mode)
    : terminal_(terminal), mode_(mode), saved_(terminal.screen()) {
  terminal_.SetCursor(0, 0, false);
}

TextPresenter::~TextPresenter() {
  Close();
}

void TextPresenter::Draw() {
  term::CellBuffer& cells = terminal_.screen();
  cells.Fill({U' ', 0x07});
  // One row is held back for the status line; on a one-row screen that leaves zero rows and the
  // picture is skipped.
  if (picture_) RenderPictureAsText(*picture_, mode_, cells.cols(), cells.rows() - 1, cells);
  DrawStatusLine(cells, status_);
  terminal_.Present();
}

void TextPresenter::Show(const Picture& picture) {
  picture_ = picture;
  Draw();
}

void TextPresenter::SetStatus(std::string_view text) {
  status_ = std::string(text);
  Draw();
}

std::optional<Key> TextPresenter::ReadKey(int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  // The deadline is fixed once, so other events do not restart the timeout: after a resize 200 ms
  // into a 500 ms wait, about 300 ms remain. A negative timeout sets no deadline and passes -1 on
  // each round.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
  for (;;) {
    int wait = -1;
    if (timeout_ms >= 0) {
      wait = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
      if (wait < 0) wait = 0;
    }
    std::optional<term::InputEvent> event = terminal_.ReadEvent(wait);
    if (!event) return std::nullopt;
    if (const auto* key = std::get_if<term::KeyEvent>(&*event)) return KeyFromTerminal(*key);
    if (std::holds_alternative<term::ResizeEvent>(*event)) Draw();
    if (timeout_ms >= 0 && Clock::now() >= deadline) return std::nullopt;
  }
}

void TextPresenter::Close() {
  // The destructor calls Close() again after an explicit call; without the flag, that would
  // overwrite whatever was drawn since.
  if (closed_) return;
  closed_ = true;
  term::CellBuffer& cells = terminal_.screen();
  // Saved cells of another size no longer fit the screen, so after such a resize the current ones
  // stay.
  if (cells.size() == saved_.size()) cells = saved_;
  terminal_.Present();
}

}  // namespace gfx
