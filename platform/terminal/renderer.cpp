#include "platform/terminal/renderer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <unordered_map>

namespace term {

std::string NumberedCap::With(int n) const {
  if (parts.size() != 2) return {};
  return parts[0] + std::to_string(n + offset) + parts[1];
}

std::string NumberedCap::With(int n, int m) const {
  if (parts.size() != 3) return {};
  return parts[0] + std::to_string(n + offset) + parts[1] + std::to_string(m + offset) + parts[2];
}

EditingCaps EditingCaps::Xterm() {
  EditingCaps caps;
  caps.dch1 = "\x1b[P";
  caps.ich = {{"\x1b[", "@"}, 0};
  caps.dch = {{"\x1b[", "P"}, 0};
  caps.il1 = "\x1b[L";
  caps.dl1 = "\x1b[M";
  caps.il = {{"\x1b[", "L"}, 0};
  caps.dl = {{"\x1b[", "M"}, 0};
  caps.ech = {{"\x1b[", "X"}, 0};
  caps.csr = {{"\x1b[", ";", "r"}, 1};
  caps.ind = "\n";
  caps.ri = "\x1bM";
  caps.indn = {{"\x1b[", "S"}, 0};
  caps.rin = {{"\x1b[", "T"}, 0};
  caps.back_color_erase = true;
  return caps;
}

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

void AppendNumber(std::string& out, int n) {
  out += std::to_string(n);
}

// About what moving the cursor costs, for choosing between ways.
constexpr std::size_t kMoveBytes = 6;
// Changes of at most this many bytes are drawn with the cursor left showing.
constexpr std::size_t kShortChange = 64;

// The cheaper of `one` written n times and `many` with n; empty when the
// terminal has neither.
std::string Repeated(const std::string& one, const NumberedCap& many, int n) {
  std::string best = many.present() ? many.With(n) : std::string();
  // A control sequence's count of 1 may be left out: 1 is its default.
  if (n == 1 && many.parts.size() == 2 && many.parts[0] == "\x1b[" && many.parts[1].size() == 1 &&
      many.offset == 0) {
    best = many.parts[0] + many.parts[1];
  }
  if (!one.empty() && (best.empty() || one.size() * static_cast<std::size_t>(n) < best.size())) {
    best.clear();
    for (int k = 0; k < n; ++k) best += one;
  }
  return best;
}

// What the terminal shows while a frame's edits are made: the cells, and
// which are unknown (overwritten by output not made here, or freed by an
// edit in colours the renderer does not know).
class ScreenModel {
 public:
  ScreenModel(const CellBuffer& shown, const std::vector<bool>& overwritten)
      : cols_(shown.cols()),
        rows_(shown.rows()),
        cells_(shown),
        known_(static_cast<std::size_t>(cols_ * rows_), 1) {
    for (std::size_t i = 0; i < overwritten.size() && i < known_.size(); ++i) {
      if (overwritten[i]) known_[i] = 0;
    }
  }

  bool Known(int x, int y) const { return known_[Index(x, y)] != 0; }
  // The terminal's cell (mx, my) shows what next has at (x, y).
  bool Shows(const CellBuffer& next, int x, int y, int mx, int my) const {
    return Known(mx, my) && cells_.at(mx, my) == next.at(x, y);
  }
  bool Shows(const CellBuffer& next, int x, int y) const { return Shows(next, x, y, x, y); }
  // One value for each row that is known throughout, another for each
  // that is not (so that no two such rows are taken for the same).
  std::size_t RowHash(int y) const {
    std::size_t h = 1469598103934665603u;
    for (int x = 0; x < cols_; ++x) {
      if (!Known(x, y)) return ~static_cast<std::size_t>(y);
      const Cell& c = cells_.at(x, y);
      h = (h ^ (static_cast<std::size_t>(c.ch) << 8 | c.attr)) * 1099511628211u;
    }
    return h;
  }

  // Rows top..bottom move by rows (down when positive); the rows they
  // leave show `freed` (unknown when none).
  void ShiftRows(int top, int bottom, int by, std::optional<Cell> freed) {
    auto copy_row = [&](int to, int from) {
      for (int x = 0; x < cols_; ++x) {
        cells_.at(x, to) = cells_.at(x, from);
        known_[Index(x, to)] = known_[Index(x, from)];
      }
    };
    auto free_row = [&](int y) {
      for (int x = 0; x < cols_; ++x) Free(x, y, freed);
    };
    if (by > 0) {
      for (int y = bottom; y >= top + by; --y) copy_row(y, y - by);
      for (int y = top; y < top + by; ++y) free_row(y);
    } else {
      const int k = -by;
      for (int y = top; y <= bottom - k; ++y) copy_row(y, y + k);
      for (int y = bottom - k + 1; y <= bottom; ++y) free_row(y);
    }
  }

  // Cells first..last of row y move by columns (right when positive); the
  // cells they leave show `freed`.
  void ShiftCells(int y, int first, int last, int by, std::optional<Cell> freed) {
    auto copy = [&](int to, int from) {
      cells_.at(to, y) = cells_.at(from, y);
      known_[Index(to, y)] = known_[Index(from, y)];
    };
    if (by > 0) {
      for (int x = last; x >= first + by; --x) copy(x, x - by);
      for (int x = first; x < first + by; ++x) Free(x, y, freed);
    } else {
      const int k = -by;
      for (int x = first; x <= last - k; ++x) copy(x, x + k);
      for (int x = last - k + 1; x <= last; ++x) Free(x, y, freed);
    }
  }

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * cols_ + x); }
  void Free(int x, int y, const std::optional<Cell>& freed) {
    if (freed) cells_.at(x, y) = *freed;
    known_[Index(x, y)] = freed ? 1 : 0;
  }

  int cols_, rows_;
  CellBuffer cells_;
  std::vector<unsigned char> known_;
};

// Rows top..bottom of the terminal move by rows (down when positive), made
// with the pen set to `pen` first when there is one.
struct LineShift {
  int top = 0;
  int bottom = 0;
  int by = 0;
  std::optional<std::uint8_t> pen;
};

// Cells first..last of row y move by columns (right when positive).
struct CharShift {
  int y = 0;
  int first = 0;
  int last = 0;
  int by = 0;
  std::optional<std::uint8_t> pen;
};

// How the terminal makes a shift, with its editing capabilities.
class Editing {
 public:
  Editing(const RenderOptions& options, int rows)
      : caps_(options.editing),
        rows_(rows),
        blank_freed_(options.editing.back_color_erase && !options.monochrome) {}

  // What the cells a shift frees show when it is made with `pen`: blanks in
  // its colours where the terminal erases so, unknown otherwise.
  std::optional<Cell> Freed(std::optional<std::uint8_t> pen) const {
    if (!blank_freed_ || !pen) return std::nullopt;
    return Cell{U' ', *pen};
  }
  bool blank_freed() const { return blank_freed_; }

  std::string InsertChars(int n) const { return Repeated(caps_.ich1, caps_.ich, n); }
  std::string DeleteChars(int n) const { return Repeated(caps_.dch1, caps_.dch, n); }
  std::string InsertLines(int n) const { return Repeated(caps_.il1, caps_.il, n); }
  std::string DeleteLines(int n) const { return Repeated(caps_.dl1, caps_.dl, n); }
  std::string ScrollUp(int n) const { return Repeated(caps_.ind, caps_.indn, n); }
  std::string ScrollDown(int n) const { return Repeated(caps_.ri, caps_.rin, n); }
  std::string Erase(int n) const { return caps_.ech.present() ? caps_.ech.With(n) : ""; }
  std::string Region(int top, int bottom) const { return caps_.csr.With(top, bottom); }

  // Whether cells first..last of a row of `cols` can move `by` columns.
  bool CanShiftChars(int cols, int last, int by) const {
    const int k = std::abs(by);
    const bool keep_beyond = last < cols - 1;  // the cells after the run stay in place
    if (by > 0) return !InsertChars(k).empty() && (!keep_beyond || !DeleteChars(k).empty());
    return !DeleteChars(k).empty() && (!keep_beyond || !InsertChars(k).empty());
  }

  // How rows top..bottom move `by` rows: with insert and delete line, or by
  // scrolling a region, whichever is shorter; nothing when neither can.
  enum class LineWay { kInsertDelete, kRegion };
  std::optional<LineWay> LineShiftWay(int top, int bottom, int by) const {
    const int k = std::abs(by);
    const std::string insert = InsertLines(k), remove = DeleteLines(k);
    const bool keep_below = bottom < rows_ - 1;  // the rows below the band stay in place
    std::optional<std::size_t> lines;
    const std::string& opens = by > 0 ? insert : remove;  // the edit at the band's moving end
    if (!opens.empty() && !keep_below) lines = opens.size();
    if (!opens.empty() && keep_below && !insert.empty() && !remove.empty()) {
      lines = insert.size() + remove.size();
    }
    const std::string scroll = by > 0 ? ScrollDown(k) : ScrollUp(k);
    if (caps_.csr.present() && !scroll.empty()) {
      const std::size_t region =
          Region(top, bottom).size() + Region(0, rows_ - 1).size() + scroll.size();
      // Setting the region leaves the cursor anywhere: a move more to pay.
      if (!lines || region + kMoveBytes < *lines) return LineWay::kRegion;
    }
    if (lines) return LineWay::kInsertDelete;
    return std::nullopt;
  }

 private:
  const EditingCaps& caps_;
  int rows_;
  bool blank_freed_;
};

// Builds one frame's bytes, following where the terminal's cursor and pen are.
class FrameWriter {
 public:
  FrameWriter(std::string& out, const RenderOptions& options, const CellBuffer& next, int x, int y,
              std::optional<std::uint8_t>& pen)
      : out_(out), options_(options), next_(next), x_(x), y_(y), pen_(pen) {}

  int x() const { return x_; }
  int y() const { return y_; }
  void ForgetPosition() { x_ = y_ = -1; }

  // Moves the cursor to (x, y); where that is shorter, by writing the few
  // cells on the way again, unless `exact` (before an edit that moves
  // them).
  void MoveTo(int x, int y, bool exact = false) {
    if (x == x_ && y == y_) return;
    if (!exact && y == y_ && x_ >= 0 && x > x_ && x - x_ <= 4 && RewriteGap(x)) return;
    std::string best = "\x1b[";
    if (y > 0 || x > 0) AppendNumber(best, y + 1);
    if (x > 0) {
      best += ';';
      AppendNumber(best, x + 1);
    }
    best += 'H';
    auto consider = [&](std::string candidate) {
      if (candidate.size() < best.size()) best = std::move(candidate);
    };
    if (y == y_ && x_ >= 0) {
      consider(x == 0 ? "\r" : Relative(x - x_, 'C', 'D'));
    } else if (y == y_) {  // the row is known, the column not
      consider(x == 0 ? "\r" : "\r" + Relative(x, 'C', 'D'));
    } else if (x == x_ && x_ >= 0 && y_ >= 0) {
      consider(Relative(y - y_, 'B', 'A'));
    } else if (x == 0 && y == y_ + 1 && y_ >= 0) {
      best = "\r\n";
    }
    out_ += best;
    x_ = x;
    y_ = y;
  }

  // Moves to row y, to any column.
  void MoveToRow(int y) {
    if (y_ == y) return;
    MoveTo(x_ >= 0 && y_ >= 0 ? x_ : 0, y, true);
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
    AppendUtf8(out_, DisplayedCharacter(cell.ch));
    // In the last column the terminal holds a pending wrap: position unknown.
    if (++x_ >= next_.cols()) ForgetPosition();
  }

  // Bytes that leave the cursor where it is (insert or delete characters,
  // erase).
  void InPlace(const std::string& bytes) { out_ += bytes; }
  // Bytes that keep the cursor's row but may move it along the row (insert
  // or delete lines).
  void OnRow(const std::string& bytes) {
    out_ += bytes;
    x_ = -1;
  }
  // Bytes after which the cursor may be anywhere (setting the scroll
  // region).
  void Anywhere(const std::string& bytes) {
    out_ += bytes;
    ForgetPosition();
  }

 private:
  static std::string Relative(int by, char forward, char back) {
    std::string out = "\x1b[";
    if (std::abs(by) > 1) AppendNumber(out, std::abs(by));
    out += by > 0 ? forward : back;
    return out;
  }

  // Moving a few cells right along a row costs less by writing the cells in
  // between again, when they are plain ASCII in the current pen.
  bool RewriteGap(int x) {
    // The gap cells are unchanged or already written in this frame, so writing them again alters
    // nothing on the screen. On false nothing has been appended, and MoveTo falls back to an
    // escape sequence.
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

// Makes the planned shifts in the terminal.
void WriteLineShift(FrameWriter& w, const Editing& editing, const LineShift& s, int rows) {
  const auto way = editing.LineShiftWay(s.top, s.bottom, s.by);
  if (!way) return;
  if (s.pen) w.SetAttr(*s.pen);
  const int k = std::abs(s.by);
  if (*way == Editing::LineWay::kRegion) {
    w.Anywhere(editing.Region(s.top, s.bottom));
    w.MoveToRow(s.by > 0 ? s.top : s.bottom);
    w.OnRow(s.by > 0 ? editing.ScrollDown(k) : editing.ScrollUp(k));
    w.Anywhere(editing.Region(0, rows - 1));
    return;
  }
  // Lines deleted above what stays in place below the band are inserted
  // again at its end, and the other way round, so that only the band moves.
  const bool below = s.bottom < rows - 1;
  if (s.by > 0) {
    if (below) {
      w.MoveToRow(s.bottom - k + 1);
      w.OnRow(editing.DeleteLines(k));
    }
    w.MoveToRow(s.top);
    w.OnRow(editing.InsertLines(k));
  } else {
    w.MoveToRow(s.top);
    w.OnRow(editing.DeleteLines(k));
    if (below) {
      w.MoveToRow(s.bottom - k + 1);
      w.OnRow(editing.InsertLines(k));
    }
  }
}

void WriteCharShift(FrameWriter& w, const Editing& editing, const CharShift& s, int cols) {
  if (s.pen) w.SetAttr(*s.pen);
  const int k = std::abs(s.by);
  const bool beyond = s.last < cols - 1;  // cells after the run stay in place
  if (s.by > 0) {
    if (beyond) {
      w.MoveTo(s.last - k + 1, s.y, true);
      w.InPlace(editing.DeleteChars(k));
    }
    w.MoveTo(s.first, s.y, true);
    w.InPlace(editing.InsertChars(k));
  } else {
    w.MoveTo(s.first, s.y, true);
    w.InPlace(editing.DeleteChars(k));
    if (beyond) {
      w.MoveTo(s.last - k + 1, s.y, true);
      w.InPlace(editing.InsertChars(k));
    }
  }
}

// Draws the cells of next's row y that the terminal does not show yet
// (shows(x) false). A run of blanks in one colour is erased at once where
// the terminal erases in the pen's colours and that is shorter.
template <class ShowsFn>
void DrawRow(FrameWriter& w, const CellBuffer& next, int y, const Editing& editing, ShowsFn shows) {
  for (int x = 0; x < next.cols(); ++x) {
    if (shows(x)) continue;
    const Cell& cell = next.at(x, y);
    if (cell.ch == U' ' && editing.blank_freed()) {
      int end = x, missing = 0;
      for (; end < next.cols() && next.at(end, y) == cell; ++end) {
        if (!shows(end)) ++missing;
      }
      const std::string erase = editing.Erase(end - x);
      // Erasing leaves the cursor at the run's start: a move more to pay.
      if (!erase.empty() && static_cast<std::size_t>(missing) > erase.size() + kMoveBytes) {
        w.MoveTo(x, y);
        w.SetAttr(cell.attr);
        w.InPlace(erase);
        x = end - 1;
        continue;
      }
    }
    w.MoveTo(x, y);
    w.Put(cell);
  }
}

// Chooses the shifts that bring the terminal's screen (the model) closer to
// the next frame for fewer bytes than drawing the cells, and applies them
// to the model. Costs are the bytes written, each part counted from an
// unknown cursor position and pen.
class ShiftPlanner {
 public:
  ShiftPlanner(const CellBuffer& next, ScreenModel& model, const RenderOptions& options,
               const Editing& editing)
      : next_(next), model_(model), options_(options), editing_(editing) {}

  std::vector<LineShift> LineShifts() {
    std::vector<LineShift> shifts;
    for (int round = 0; round < 4; ++round) {
      std::optional<LineShift> best = BestLineShift();
      if (!best) break;
      model_.ShiftRows(best->top, best->bottom, best->by, editing_.Freed(best->pen));
      shifts.push_back(*best);
    }
    return shifts;
  }

  // A shift of cells along row y that pays, applied to the model.
  std::optional<CharShift> CharShiftIn(int y) {
    const int cols = next_.cols();
    int a = 0;
    while (a < cols && model_.Shows(next_, a, y)) ++a;
    int b = cols - 1;
    while (b > a && model_.Shows(next_, b, y)) --b;
    if (b - a < 3) return std::nullopt;
    std::optional<CharShift> best;
    std::size_t best_bytes = RowBytes(y, [&](int x) { return model_.Shows(next_, x, y); });
    const int widest = std::min(16, b - a);
    for (int k = 1; k <= widest; ++k) {
      for (int by : {k, -k}) {
        // The longest run from a on that the shift carries into place.
        int last;
        if (by > 0) {
          int x = a + k;
          while (x < cols && model_.Shows(next_, x, y, x - k, y)) ++x;
          if (x - (a + k) < 2) continue;
          last = x - 1;
        } else {
          int x = a;
          while (x + k < cols && model_.Shows(next_, x, y, x + k, y)) ++x;
          if (x - a < 2) continue;
          last = x - 1 + k;
        }
        if (!editing_.CanShiftChars(cols, last, by)) continue;
        const int free_from = by > 0 ? a : last - k + 1;
        const CharShift shift{y, a, last, by, BlankPen(y, free_from, free_from + k - 1)};
        const std::optional<Cell> freed = editing_.Freed(shift.pen);
        auto shows = [&](int x) {
          if (x < a || x > last) return model_.Shows(next_, x, y);
          if (x >= free_from && x < free_from + k) return freed && *freed == next_.at(x, y);
          return model_.Shows(next_, x, y, x - by, y);
        };
        const std::size_t bytes = Bytes([&](FrameWriter& w) {
          WriteCharShift(w, editing_, shift, cols);
          DrawRow(w, next_, y, editing_, shows);
        });
        if (bytes < best_bytes) {
          best = shift;
          best_bytes = bytes;
        }
      }
    }
    if (best) model_.ShiftCells(y, best->first, best->last, best->by, editing_.Freed(best->pen));
    return best;
  }

 private:
  template <class Fn>
  std::size_t Bytes(Fn write) const {
    std::string scratch;
    std::optional<std::uint8_t> pen;
    FrameWriter w(scratch, options_, next_, -1, -1, pen);
    write(w);
    return scratch.size();
  }
  template <class ShowsFn>
  std::size_t RowBytes(int y, ShowsFn shows) const {
    return Bytes([&](FrameWriter& w) { DrawRow(w, next_, y, editing_, shows); });
  }

  // The pen a shift is made with so that the cells x0..x1 of row y it
  // frees show the next frame's blanks there: the colours most of those
  // blanks have; none when the terminal does not erase so or none is blank.
  std::optional<std::uint8_t> BlankPen(int y, int x0, int x1) const {
    if (!editing_.blank_freed()) return std::nullopt;
    std::array<int, 256> count{};
    int most = 0;
    std::optional<std::uint8_t> pen;
    for (int x = x0; x <= x1; ++x) {
      const Cell& c = next_.at(x, y);
      if (c.ch == U' ' && ++count[c.attr] > most) {
        most = count[c.attr];
        pen = c.attr;
      }
    }
    return pen;
  }

  std::size_t RowHashOfNext(int y) const {
    std::size_t h = 1469598103934665603u;
    for (int x = 0; x < next_.cols(); ++x) {
      const Cell& c = next_.at(x, y);
      h = (h ^ (static_cast<std::size_t>(c.ch) << 8 | c.attr)) * 1099511628211u;
    }
    return h;
  }

  std::optional<LineShift> BestLineShift() {
    const int rows = next_.rows(), cols = next_.cols();
    std::vector<std::size_t> want(static_cast<std::size_t>(rows));
    std::vector<std::size_t> have(static_cast<std::size_t>(rows));
    std::unordered_map<std::size_t, std::vector<int>> rows_showing;
    for (int y = 0; y < rows; ++y) {
      have[static_cast<std::size_t>(y)] = model_.RowHash(y);
      want[static_cast<std::size_t>(y)] = RowHashOfNext(y);
      rows_showing[have[static_cast<std::size_t>(y)]].push_back(y);
    }
    // Each changed row that the terminal shows elsewhere votes for the
    // distance it moved; the three most voted for are tried.
    std::unordered_map<int, int> votes;
    for (int y = 0; y < rows; ++y) {
      if (want[static_cast<std::size_t>(y)] == have[static_cast<std::size_t>(y)]) continue;
      auto it = rows_showing.find(want[static_cast<std::size_t>(y)]);
      if (it == rows_showing.end()) continue;
      for (int s : it->second) ++votes[y - s];
    }
    if (votes.empty()) return std::nullopt;
    std::vector<std::pair<int, int>> ranked(votes.begin(), votes.end());
    std::sort(ranked.begin(), ranked.end(), [](const auto& p, const auto& q) {
      return p.second != q.second ? p.second > q.second : std::abs(p.first) < std::abs(q.first);
    });
    if (ranked.size() > 3) ranked.resize(3);

    auto row_bytes = [&](int y, int source) {
      return static_cast<long>(
          RowBytes(y, [&](int x) { return model_.Shows(next_, x, y, x, source); }));
    };
    std::vector<long> base(static_cast<std::size_t>(rows));
    for (int y = 0; y < rows; ++y) base[static_cast<std::size_t>(y)] = row_bytes(y, y);
    std::optional<LineShift> best;
    long best_saving = 0;
    for (const auto& [by, count] : ranked) {
      // The band whose move saves most: the run of destination rows with
      // the largest sum of savings.
      const int first = std::max(0, by), last = std::min(rows - 1, rows - 1 + by);
      long run = 0, top = 0;
      int run_from = first, top_from = -1, top_to = -1;
      for (int y = first; y <= last; ++y) {
        if (run <= 0) {
          run = 0;
          run_from = y;
        }
        run += base[static_cast<std::size_t>(y)] - row_bytes(y, y - by);
        if (run > top) {
          top = run;
          top_from = run_from;
          top_to = y;
        }
      }
      if (top_from < 0) continue;
      LineShift shift;
      shift.by = by;
      shift.top = by > 0 ? top_from - by : top_from;
      shift.bottom = by > 0 ? top_to : top_to - by;
      const int freed_from = by > 0 ? shift.top : top_to + 1;
      const int freed_to = freed_from + std::abs(by) - 1;
      std::array<int, 256> count_of{};
      int most = 0;
      for (int y = freed_from; editing_.blank_freed() && y <= freed_to; ++y) {
        for (int x = 0; x < cols; ++x) {
          const Cell& c = next_.at(x, y);
          if (c.ch == U' ' && ++count_of[c.attr] > most) {
            most = count_of[c.attr];
            shift.pen = c.attr;
          }
        }
      }
      if (!editing_.LineShiftWay(shift.top, shift.bottom, by)) continue;
      long saving = top - static_cast<long>(Bytes(
                              [&](FrameWriter& w) { WriteLineShift(w, editing_, shift, rows); }));
      const std::optional<Cell> freed = editing_.Freed(shift.pen);
      for (int y = freed_from; y <= freed_to; ++y) {
        saving += base[static_cast<std::size_t>(y)] - static_cast<long>(RowBytes(y, [&](int x) {
                    return freed && *freed == next_.at(x, y);
                  }));
      }
      if (saving > best_saving) {
        best = shift;
        best_saving = saving;
      }
    }
    return best;
  }

  const CellBuffer& next_;
  ScreenModel& model_;
  const RenderOptions& options_;
  const Editing& editing_;
};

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

char32_t DisplayedCharacter(char32_t ch) {
  if (ch < 0x20 || ch == 0x7F) return GlyphFromCodePage(static_cast<std::uint8_t>(ch));
  if ((ch >= 0x80 && ch < 0xA0) || !FillsOneCell(ch)) return U'\uFFFD';
  return ch;
}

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

  std::string out;
  FrameWriter w(out, options_, next, at_x_, at_y_, pen_);
  bool hidden = false;  // the cursor is hidden while the cells are drawn
  if (cells_changed) {
    if (options_.synchronized_output) out += "\x1b[?2026h";
    const std::size_t drawing_starts = out.size();
    if (full) {
      out += "\x1b[0m\x1b[2J";
      pen_.reset();
      w.ForgetPosition();
      for (int y = 0; y < next.rows(); ++y) {
        for (int x = 0; x < next.cols(); ++x) {
          w.MoveTo(x, y);
          w.Put(next.at(x, y));
        }
      }
    } else {
      ScreenModel model(shown_, overwritten_);
      const Editing editing(options_, next.rows());
      ShiftPlanner planner(next, model, options_, editing);
      // Nothing is moved while output not made here (an image) covers
      // cells: the terminal may keep it in place or move it with the text.
      const bool may_move = !any_overwritten_;
      if (may_move) {
        for (const LineShift& s : planner.LineShifts()) WriteLineShift(w, editing, s, next.rows());
      }
      // The cursor's row last, so that drawing ends near where it goes.
      for (int i = 0; i < next.rows(); ++i) {
        int y = i;
        if (cursor.visible) y = i < cursor.y ? i : i + 1 < next.rows() ? i + 1 : cursor.y;
        if (const auto shift = may_move ? planner.CharShiftIn(y) : std::nullopt) {
          WriteCharShift(w, editing, *shift, next.cols());
        }
        DrawRow(w, next, y, editing, [&](int x) { return model.Shows(next, x, y); });
      }
    }
    // A short change of a frame whose cursor stays visible goes out in one
    // write, which the terminal takes in whole before it shows anything:
    // hiding the cursor around it would only cost bytes (a typed key).
    const bool short_change = !full && out.size() - drawing_starts <= kShortChange;
    hidden = (full || cursor_.visible || !cursor_known_) &&
             !(short_change && cursor_known_ && cursor_.visible && cursor.visible);
    if (hidden) out.insert(drawing_starts, "\x1b[?25l");
  }
  if (cursor.visible && next.cols() > 0 && next.rows() > 0) {
    w.MoveTo(cursor.x, cursor.y);
    if (options_.cursor_shapes != CursorShapes::kNone &&
        (!shape_known_ || cursor.block != shape_block_)) {
      out += CursorShapeBytes(options_.cursor_shapes, cursor.block);
      shape_known_ = true;
      shape_block_ = cursor.block;
    }
    if (hidden || !cursor_.visible || !cursor_known_) out += "\x1b[?25h";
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
