#include "platform/terminal/renderer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace term {
namespace {

// The classic colour order (blue before red) against the ANSI order.
constexpr std::array<int, 8> kAnsiOfColor = {0, 4, 2, 6, 1, 5, 3, 7};

// Characters that do not fill exactly one cell: they would shift the rest
// of the row, so a stand-in is drawn.
bool FillsOneCell(char32_t ch) {
  struct Range {
    char32_t first, last;
  };
  static constexpr Range kOther[] = {
      {0x0300, 0x036F}, {0x1100, 0x115F},   {0x1AB0, 0x1AFF},   {0x1DC0, 0x1DFF},
      {0x200B, 0x200F}, {0x2028, 0x202E},   {0x2060, 0x2064},   {0x20D0, 0x20FF},
      {0x2E80, 0x303E}, {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
      {0xA000, 0xA4CF}, {0xAC00, 0xD7A3},   {0xD800, 0xDFFF},   {0xF900, 0xFAFF},
      {0xFE00, 0xFE0F}, {0xFE20, 0xFE4F},   {0xFEFF, 0xFEFF},   {0xFF00, 0xFF60},
      {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
  };
  if (ch > 0x10FFFF) return false;
  for (const Range& r : kOther) {
    if (ch >= r.first && ch <= r.last) return false;
  }
  return true;
}

// What is written for a cell's character.
char32_t Shown(char32_t ch) {
  if (ch < 0x20 || ch == 0x7F) return GlyphFromCodePage(static_cast<std::uint8_t>(ch));
  if ((ch >= 0x80 && ch < 0xA0) || !FillsOneCell(ch)) return U'\uFFFD';
  return ch;
}

void AppendNumber(std::string& out, int n) {
  out += std::to_string(n);
}

// Builds one frame's bytes, following where the terminal's cursor and pen are.
class FrameWriter {
 public:
  FrameWriter(std::string& out, const RenderOptions& options, const CellBuffer& next, int x, int y,
              std::optional<std::uint8_t>& pen)
      : out_(out), options_(options), next_(next), x_(x), y_(y), pen_(pen) {}

  int x() const { return x_; }
  int y() const { return y_; }
  void ForgetPosition() { x_ = y_ = -1; }

  void MoveTo(int x, int y) {
    if (x == x_ && y == y_) return;
    if (y == y_ && x_ >= 0 && x > x_ && x - x_ <= 4 && RewriteGap(x)) return;
    std::string best = "\x1b[";
    if (y > 0 || x > 0) AppendNumber(best, y + 1);
    if (x > 0) {
      best += ';';
      AppendNumber(best, x + 1);
    }
    best += 'H';
    if (y == y_ && x_ >= 0) {
      std::string rel = "\x1b[";
      if (std::abs(x - x_) > 1) AppendNumber(rel, std::abs(x - x_));
      rel += x > x_ ? 'C' : 'D';
      if (x == 0) rel = "\r";
      if (rel.size() < best.size()) best = rel;
    } else if (x == 0 && y == y_ + 1 && y_ >= 0) {
      best = "\r\n";
    }
    out_ += best;
    x_ = x;
    y_ = y;
  }

  void SetAttr(std::uint8_t attr) {
    if (pen_ == attr) return;
    if (options_.monochrome) {
      SetMonochromeAttr(attr);
      return;
    }
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x0F;  // bit 7 is the bright half
    std::string codes;
    auto add = [&](int code) {
      if (!codes.empty()) codes += ';';
      AppendNumber(codes, code);
    };
    const bool known = pen_.has_value();
    const int old_fg = known ? (*pen_ & 0x0F) : -1;
    const int old_bg = known ? ((*pen_ >> 4) & 0x0F) : -1;
    if (!known) add(0);
    if (options_.bright_colors) {
      if (fg != old_fg) add(fg < 8 ? 30 + kAnsiOfColor[fg] : 90 + kAnsiOfColor[fg - 8]);
      if (bg != old_bg) add(bg < 8 ? 40 + kAnsiOfColor[bg] : 100 + kAnsiOfColor[bg - 8]);
    } else {
      const bool bold = fg >= 8, blink = bg >= 8;
      if (bold && (!known || old_fg < 8)) add(1);
      if (!bold && known && old_fg >= 8) add(22);
      if (blink && (!known || old_bg < 8)) add(5);
      if (!blink && known && old_bg >= 8) add(25);
      if (!known || (fg & 7) != (old_fg & 7)) add(30 + kAnsiOfColor[fg & 7]);
      if (!known || (bg & 7) != (old_bg & 7)) add(40 + kAnsiOfColor[bg & 7]);
    }
    out_ += "\x1b[";
    out_ += codes;
    out_ += 'm';
    pen_ = attr;
  }

  // The attribute as bold, underline and reverse video; written only when
  // those change.
  void SetMonochromeAttr(std::uint8_t attr) {
    const std::string codes = MonochromeCodes(attr);
    if (!pen_ || MonochromeCodes(*pen_) != codes) {
      out_ += "\x1b[";
      out_ += codes;
      out_ += 'm';
    }
    pen_ = attr;
  }

  static std::string MonochromeCodes(std::uint8_t attr) {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    std::string codes = "0";
    if (fg > 8) codes += ";1";  // dark grey is no brighter than grey
    if (bg == 0 && (fg & 7) == 1) codes += ";4";
    if (bg != 0) codes += ";7";
    return codes;
  }

  void Put(const Cell& cell) {
    SetAttr(cell.attr);
    AppendUtf8(out_, Shown(cell.ch));
    // In the last column the terminal holds a pending wrap: position unknown.
    if (++x_ >= next_.cols()) ForgetPosition();
  }

 private:
  // Moving a few cells right along a row costs less by writing the cells in
  // between again, when they are plain ASCII in the current pen.
  bool RewriteGap(int x) {
    if (!pen_) return false;
    for (int k = x_; k < x; ++k) {
      const Cell& c = next_.at(k, y_);
      if (c.attr != *pen_ || c.ch < 0x20 || c.ch >= 0x7F) return false;
    }
    for (int k = x_; k < x; ++k) out_ += static_cast<char>(next_.at(k, y_).ch);
    x_ = x;
    return true;
  }

  std::string& out_;
  const RenderOptions& options_;
  const CellBuffer& next_;
  int x_, y_;
  std::optional<std::uint8_t>& pen_;  // the attribute the terminal draws in; none: unknown
};

}  // namespace

namespace {

std::string_view CursorShapeBytes(CursorShapes shapes, bool block) {
  switch (shapes) {
    case CursorShapes::kDec:
      return block ? "\x1b[2 q" : "\x1b[6 q";
    case CursorShapes::kLinuxConsole:
      return block ? "\x1b[?6c" : "\x1b[?0c";
    case CursorShapes::kNone:
      break;
  }
  return {};
}

}  // namespace

std::string CursorShapeReset(CursorShapes shapes) {
  switch (shapes) {
    case CursorShapes::kDec:
      return "\x1b[0 q";
    case CursorShapes::kLinuxConsole:
      return "\x1b[?0c";
    case CursorShapes::kNone:
      break;
  }
  return {};
}

void Renderer::set_options(RenderOptions options) {
  if (options.bright_colors != options_.bright_colors ||
      options.monochrome != options_.monochrome) {
    valid_ = false;
  }
  options_ = options;
}

void Renderer::Overwritten(CellRect area) {
  at_x_ = at_y_ = -1;
  pen_.reset();
  cursor_known_ = false;
  if (!valid_) return;
  const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
  const int x1 =
      static_cast<int>(std::min<long>(static_cast<long>(area.x) + area.cols, shown_.cols()));
  const int y1 =
      static_cast<int>(std::min<long>(static_cast<long>(area.y) + area.rows, shown_.rows()));
  if (x0 >= x1 || y0 >= y1) return;
  if (x0 == 0 && y0 == 0 && x1 == shown_.cols() && y1 == shown_.rows()) {
    Invalidate();
    return;
  }
  overwritten_.resize(static_cast<std::size_t>(shown_.cols() * shown_.rows()), false);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x)
      overwritten_[static_cast<std::size_t>(y * shown_.cols() + x)] = true;
  }
  any_overwritten_ = true;
}

std::string Renderer::Render(const CellBuffer& next, CursorState cursor) {
  const bool full = !valid_ || next.size() != shown_.size();
  const bool cells_changed = full || any_overwritten_ || next != shown_;
  cursor.x = std::clamp(cursor.x, 0, std::max(next.cols() - 1, 0));
  cursor.y = std::clamp(cursor.y, 0, std::max(next.rows() - 1, 0));
  if (!cells_changed && cursor == cursor_ && cursor_known_) return {};
  auto overwritten = [&](int x, int y) {
    return any_overwritten_ && overwritten_[static_cast<std::size_t>(y * next.cols() + x)];
  };

  std::string out;
  FrameWriter w(out, options_, next, at_x_, at_y_, pen_);
  if (cells_changed) {
    if (options_.synchronized_output) out += "\x1b[?2026h";
    if (full || cursor_.visible || !cursor_known_) out += "\x1b[?25l";
    if (full) {
      out += "\x1b[0m\x1b[2J";
      pen_.reset();
      w.ForgetPosition();
    }
    for (int y = 0; y < next.rows(); ++y) {
      for (int x = 0; x < next.cols(); ++x) {
        const Cell& cell = next.at(x, y);
        if (!full && cell == shown_.at(x, y) && !overwritten(x, y)) continue;
        w.MoveTo(x, y);
        w.Put(cell);
      }
    }
  }
  if (cursor.visible && next.cols() > 0 && next.rows() > 0) {
    w.MoveTo(cursor.x, cursor.y);
    if (options_.cursor_shapes != CursorShapes::kNone &&
        (!shape_known_ || cursor.block != shape_block_)) {
      out += CursorShapeBytes(options_.cursor_shapes, cursor.block);
      shape_known_ = true;
      shape_block_ = cursor.block;
    }
    if (cells_changed || !cursor_.visible || !cursor_known_) out += "\x1b[?25h";
  } else if (!cells_changed && (cursor_.visible || !cursor_known_)) {
    out += "\x1b[?25l";
  }
  if (cells_changed && options_.synchronized_output) out += "\x1b[?2026l";

  shown_ = next;
  valid_ = true;
  cursor_ = cursor;
  cursor_known_ = true;
  overwritten_.clear();
  any_overwritten_ = false;
  at_x_ = w.x();
  at_y_ = w.y();
  return out;
}

}  // namespace term
