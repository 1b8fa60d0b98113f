// The editor model against a plain reference: a std::string edited with
// whole-text scans and undone from full snapshots. Thousands of seeded
// random steps (typing in both modes, Enter, Backspace, Delete, cut, paste,
// clear, delete line, movement, undo, redo) over a small alphabet of line
// ends, tabs, NUL, UTF-8 and broken UTF-8, so that boundary mistakes in the
// gap buffer, its line index or the undo steps show as a first differing
// step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/tui/editor/editor_model.h"

namespace tui {
namespace {

// --- The reference ----------------------------------------------------------

// Well-formed UTF-8 from U+00A0 on, by the table of valid byte sequences.
std::size_t RefUtf8Length(const std::string& s, std::size_t i) {
  // Reading past the end gives 0x100, which lies outside every byte range below, so a sequence cut
  // off by the end of the text fails its range check without a separate length test.
  const auto at = [&](std::size_t k) {
    return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0x100;
  };
  const auto in = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
  const unsigned b0 = at(0);
  const unsigned b1 = at(1);
  // The second byte must be at least A0 here, which keeps U+0080 to U+009F out. The bytes C2 85
  // therefore give 0 and are parsed as two separate one-byte units.
  if (b0 == 0xC2) return in(b1, 0xA0, 0xBF) ? 2 : 0;
  if (in(b0, 0xC3, 0xDF)) return in(b1, 0x80, 0xBF) ? 2 : 0;
  const bool c2 = in(at(2), 0x80, 0xBF);
  // The narrowed second-byte ranges reject what a plain 80 to BF test would let in: overlong forms
  // after E0 and F0, surrogates after ED, and values above U+10FFFF after F4.
  if (b0 == 0xE0) return in(b1, 0xA0, 0xBF) && c2 ? 3 : 0;
  if (in(b0, 0xE1, 0xEC) || in(b0, 0xEE, 0xEF)) return in(b1, 0x80, 0xBF) && c2 ? 3 : 0;
  if (b0 == 0xED) return in(b1, 0x80, 0x9F) && c2 ? 3 : 0;
  const bool c3 = in(at(3), 0x80, 0xBF);
  if (b0 == 0xF0) return in(b1, 0x90, 0xBF) && c2 && c3 ? 4 : 0;
  if (in(b0, 0xF1, 0xF3)) return in(b1, 0x80, 0xBF) && c2 && c3 ? 4 : 0;
  if (b0 == 0xF4) return in(b1, 0x80, 0x8F) && c2 && c3 ? 4 : 0;
  return 0;
}

// The kind of the latest edit, used to decide whether the next one extends the same undo step.
// kNone means that nothing can be joined.
enum class Run { kNone, kType, kBack, kDel };

// Holds the whole text as one string and derives units, lines and columns from it by scanning.
// Every text change goes through Edit, and every plain cursor move through Place, so the undo and
// run rules live in those two.
class Reference {
 public:
  struct State {
    std::string text;
    // The selection lies between anchor and cursor, in either order; equal values mean no
    // selection.
    std::size_t anchor = 0;
    std::size_t cursor = 0;
  };

  explicit Reference(const std::string& text) : now_{text, 0, 0} {
    // The line ending that NewLine inserts is fixed by the first line feed of the initial text and
    // is not revised by later edits. A text without a line feed, or one that begins with it, uses
    // "\n".
    const std::size_t lf = text.find('\n');
    crlf_ = lf != std::string::npos && lf > 0 && text[lf - 1] == '\r';
  }

  const State& now() const { return now_; }
  // Versions are compared, not texts: undoing back to the saved version clears the flag, while
  // typing the same characters again does not.
  bool modified() const { return version_ != saved_; }
  bool can_undo() const { return !undo_.empty(); }
  bool can_redo() const { return !redo_.empty(); }
  bool overwrite = false;

  // Units: where each starts, parsed from the start of the text.
  const std::vector<std::size_t>& Units() const {
    Refresh();
    return units_;
  }
  const std::vector<std::size_t>& LineStarts() const {
    Refresh();
    return starts_;
  }
  void Refresh() const {
    // The cache is checked against the text itself, so no edit has to invalidate it. The vectors
    // handed out by Units and LineStarts are rewritten by the first refresh after a change, so
    // callers must finish with them before editing.
    if (cached_ && cache_text_ == now_.text) return;
    cached_ = true;
    cache_text_ = now_.text;
    units_ = ParseUnits();
    starts_ = {0};
    for (std::size_t i = 0; i < now_.text.size(); ++i) {
      if (now_.text[i] == '\n') starts_.push_back(i + 1);
    }
  }
  std::vector<std::size_t> ParseUnits() const {
    std::vector<std::size_t> units;
    const std::string& s = now_.text;
    for (std::size_t i = 0; i < s.size();) {
      units.push_back(i);
      // A CR LF pair is one unit, so the cursor cannot rest between the two bytes. ASCII, a lone
      // CR and broken UTF-8 all get length 0 from RefUtf8Length and advance by one byte.
      if (s.compare(i, 2, "\r\n") == 0) {
        i += 2;
      } else {
        const std::size_t n = RefUtf8Length(s, i);
        i += n == 0 ? 1 : n;
      }
    }
    return units;
  }
  // Clamps to the text, then moves back to the start of the unit that contains p. In "a\r\n"
  // position 2 becomes 1, while 3 stays, since the end of the text is valid although no unit
  // starts there.
  std::size_t Snap(std::size_t p) const {
    p = std::min(p, now_.text.size());
    std::size_t best = 0;
    for (std::size_t u : Units()) {
      if (u <= p) best = u;
    }
    return p == now_.text.size() ? p : best;
  }
  std::size_t Prev(std::size_t p) const {
    std::size_t best = 0;
    for (std::size_t u : Units()) {
      if (u < p) best = u;
    }
    return best;
  }
  std::size_t Next(std::size_t p) const {
    for (std::size_t u : Units()) {
      if (u > p) return u;
    }
    return now_.text.size();
  }

  std::size_t LineOf(std::size_t p) const {
    // A position on a line feed still belongs to the line that it ends, because only line feeds
    // before p are counted.
    return static_cast<std::size_t>(std::count(now_.text.begin(), now_.text.begin() + p, '\n'));
  }
  std::size_t LineEnd(std::size_t line) const {
    const auto& starts = LineStarts();
    if (line + 1 >= starts.size()) return now_.text.size();
    std::size_t lf = starts[line + 1] - 1;
    return lf > starts[line] && now_.text[lf - 1] == '\r' ? lf - 1 : lf;
  }
  int Width(std::size_t u, int column) const {
    const auto b = static_cast<unsigned char>(now_.text[u]);
    // A tab runs to the next multiple of 8, so at column 3 it is 5 wide. Control bytes and DEL
    // take two columns, and any other unit takes one, however many bytes it has.
    if (b == '\t') return 8 - column % 8;
    return b < 0x20 || b == 0x7F ? 2 : 1;
  }
  int Column(std::size_t p) const {
    const std::size_t line = LineOf(p);
    const std::size_t start = LineStarts()[line];
    const std::size_t end = LineEnd(line);
    int column = 0;
    for (std::size_t u : Units()) {
      if (u >= start && u < p && u < end) column += Width(u, column);
    }
    return column;
  }
  std::size_t PosAt(std::size_t line, int goal) const {
    const std::size_t start = LineStarts()[line];
    const std::size_t end = LineEnd(line);
    int column = 0;
    for (std::size_t u : Units()) {
      if (u < start || u >= end) continue;
      // Stops at the unit that would pass the goal, so a goal inside a tab lands before it. In
      // "a\tb" goal 5 gives position 1 and goal 8 gives position 2; a line that is too short gives
      // its end.
      if (column + Width(u, column) > goal) return u;
      column += Width(u, column);
    }
    return end;
  }

  enum Class { kWord, kBlank, kEnd, kOther, kNone };
  Class ClassAt(std::size_t p) const {
    const std::string& s = now_.text;
    if (p >= s.size()) return kNone;
    const auto b = static_cast<unsigned char>(s[p]);
    if (b == '\n' || s.compare(p, 2, "\r\n") == 0) return kEnd;
    if (b == ' ' || b == '\t') return kBlank;
    // Every byte from 0x80 up counts as part of a word, stray UTF-8 bytes included. A CR without a
    // line feed is kOther, not a line end.
    return b >= 0x80 || std::isalnum(b) || b == '_' ? kWord : kOther;
  }
  std::size_t WordLeft(std::size_t p) const {
    std::size_t q = p;
    while (q > 0 && ClassAt(Prev(q)) == kBlank) q = Prev(q);
    if (q == 0) return 0;
    const Class c = ClassAt(Prev(q));
    // A line end is crossed only when the move starts right after it; if blanks were skipped
    // first, the move stops at the line's start. In "ab\n  c" position 5 goes to 3, and 3 goes to
    // 2.
    if (c == kEnd) return q != p ? q : Prev(q);
    q = Prev(q);
    while (q > 0 && ClassAt(Prev(q)) == c) q = Prev(q);
    return q;
  }
  std::size_t WordRight(std::size_t p) const {
    const Class c = ClassAt(p);
    if (c == kNone) return p;
    std::size_t q = p;
    // Only one line end is crossed per move, unlike words and other characters, which are skipped
    // as a whole run. The blanks after either are skipped too, so "ab  c" goes from 0 to 4.
    if (c == kEnd) {
      q = Next(q);
    } else if (c != kBlank) {
      while (ClassAt(q) == c) q = Next(q);
    }
    while (ClassAt(q) == kBlank) q = Next(q);
    return q;
  }

  std::size_t SelStart() const { return std::min(now_.anchor, now_.cursor); }
  std::size_t SelEnd() const { return std::max(now_.anchor, now_.cursor); }

  // Any explicit placement ends the current undo run and forgets the column goal, even if the
  // cursor does not actually move.
  void Place(std::size_t anchor, std::size_t cursor) {
    now_.anchor = Snap(anchor);
    now_.cursor = Snap(cursor);
    run_ = Run::kNone;
    goal_ = -1;
  }
  void SetCursor(std::size_t p, bool extend) { Place(extend ? now_.anchor : p, p); }
  void MoveLines(int lines, bool extend) {
    // The first vertical move takes its goal from the cursor's column and later ones reuse it, so
    // going from column 10 through a line of 3 characters returns to column 10 on a longer line.
    const int goal = goal_ >= 0 ? goal_ : Column(now_.cursor);
    const long last = static_cast<long>(LineStarts().size()) - 1;
    const long line = std::clamp(static_cast<long>(LineOf(now_.cursor)) + lines, 0L, last);
    SetCursor(PosAt(static_cast<std::size_t>(line), goal), extend);
    // SetCursor has just cleared the goal through Place, so it is put back last.
    goal_ = goal;
  }

  void Edit(std::size_t pos, std::size_t count, const std::string& text, Run kind, bool join,
            std::size_t after, std::size_t run_pos) {
    // The snapshot has to be taken before the replacement, since it holds the text and selection
    // that undo restores.
    const State before = now_;
    now_.text.replace(pos, count, text);
    // New bytes can merge with their neighbours. Typing C3 in front of a stray A9 forms one
    // two-byte unit, so the position 1 after the typed byte snaps back to 0.
    now_.anchor = now_.cursor = Snap(after);
    // Numbers are never reused, so an edit made after an undo cannot be mistaken for the saved
    // version.
    ++next_;
    // Joining keeps the step's old before state and replaces its after state, so one undo takes
    // back the whole run. A run is live only straight after an edit, and Undo and Redo end it, so
    // undo_ has a step to extend and redo_ is already empty.
    if (join) {
      undo_.back().after = now_;
      undo_.back().version_after = next_;
    } else {
      undo_.push_back({before, now_, version_, next_});
      redo_.clear();
    }
    version_ = next_;
    run_ = kind;
    // Stored without snapping. If the cursor was snapped away from this position, the next edit
    // finds the two unequal and starts a new step.
    run_pos_ = run_pos;
    goal_ = -1;
  }

  void Type(const std::string& chars) {
    const std::size_t start = SelStart();
    std::size_t count = SelEnd() - start;
    if (count == 0 && overwrite) {
      std::size_t end = now_.cursor;
      // A temporary Reference splits the typed bytes into units, so overwriting goes by character
      // and not by byte: a three-byte character typed over "ab" replaces just the "a". A line end
      // or the end of the text stops it early.
      const Reference typed(chars);
      for (std::size_t n = typed.Units().size();
           n > 0 && ClassAt(end) != kNone && ClassAt(end) != kEnd; --n) {
        end = Next(end);
      }
      count = end - now_.cursor;
    }
    const bool join = run_ == Run::kType && SelStart() == SelEnd() && now_.cursor == run_pos_;
    Edit(start, count, chars, Run::kType, join, start + chars.size(), start + chars.size());
  }
  void NewLine() {
    const std::size_t start = SelStart();
    std::string text = crlf_ ? "\r\n" : "\n";
    // The indentation is copied only up to the insertion point, so Enter in the middle of the
    // leading blanks repeats just those before it. With "\t a" and the cursor at 3, the inserted
    // text is "\n\t ".
    for (std::size_t p = LineStarts()[LineOf(start)];
         p < start && (now_.text[p] == ' ' || now_.text[p] == '\t'); ++p) {
      text.push_back(now_.text[p]);
    }
    // Enter opens a new undo step but leaves a typing run behind it, so characters typed next join
    // that step and are undone together with the line break.
    Edit(start, SelEnd() - start, text, Run::kType, false, start + text.size(),
         start + text.size());
  }
  void Clear() {
    // With nothing selected this returns without touching the run or the goal, so typing on both
    // sides of an empty clear can still be one undo step.
    if (SelStart() == SelEnd()) return;
    Edit(SelStart(), SelEnd() - SelStart(), "", Run::kNone, false, SelStart(), 0);
  }
  void Backspace() {
    if (SelStart() != SelEnd()) return Clear();
    if (now_.cursor == 0) return;
    const std::size_t from = Prev(now_.cursor);
    // The cursor ends at from, which is also where the next Backspace must find it to join. For
    // Delete the same position is the unmoved cursor.
    Edit(from, now_.cursor - from, "", Run::kBack, run_ == Run::kBack && now_.cursor == run_pos_,
         from, from);
  }
  void Delete() {
    if (SelStart() != SelEnd()) return Clear();
    if (now_.cursor == now_.text.size()) return;
    const std::size_t at = now_.cursor;
    Edit(at, Next(at) - at, "", Run::kDel, run_ == Run::kDel && at == run_pos_, at, at);
  }
  void DeleteLine() {
    const auto& starts = LineStarts();
    const std::size_t line = LineOf(now_.cursor);
    const std::size_t start = starts[line];
    const std::size_t limit = line + 1 < starts.size() ? starts[line + 1] : now_.text.size();
    // Only an empty last line has nothing to remove. Placing the cursor still drops the selection
    // and ends the run, although no undo step is made.
    if (start == limit) return Place(start, start);
    Edit(start, limit - start, "", Run::kNone, false, start, 0);
  }
  void Paste(const std::string& text) {
    const std::size_t start = SelStart();
    // An empty text still deletes a selection; only an empty paste without a selection is a no-op.
    if (text.empty() && start == SelEnd()) return;
    Edit(start, SelEnd() - start, text, Run::kNone, false, start + text.size(), 0);
  }
  std::string Selected() const { return now_.text.substr(SelStart(), SelEnd() - SelStart()); }
  void Undo() {
    if (undo_.empty()) return;
    // The step is copied to the other stack before it is popped, and is then read from there. The
    // closing Place keeps the restored selection but ends the run, so a later edit starts its own
    // step.
    redo_.push_back(undo_.back());
    undo_.pop_back();
    now_ = redo_.back().before;
    version_ = redo_.back().version_before;
    Place(now_.anchor, now_.cursor);
  }
  void Redo() {
    if (redo_.empty()) return;
    undo_.push_back(redo_.back());
    redo_.pop_back();
    now_ = undo_.back().after;
    version_ = undo_.back().version_after;
    Place(now_.anchor, now_.cursor);
  }
  void MarkSaved() {
    saved_ = version_;
    // Ending the run keeps the saved version reachable: typing after a save makes a new step, and
    // undoing it brings back the saved version with the modified flag off.
    run_ = Run::kNone;
  }

 private:
  struct Step {
    State before;
    State after;
    int version_before;
    int version_after;
  };
  State now_;
  std::vector<Step> undo_;
  std::vector<Step> redo_;
  Run run_ = Run::kNone;
  std::size_t run_pos_ = 0;
  int goal_ = -1;
  bool crlf_ = false;
  int version_ = 0;
  int saved_ = 0;
  int next_ = 0;
  mutable bool cached_ = false;
  mutable std::string cache_text_;
  mutable std::vector<std::size_t> units_;
  mutable std::vector<std::size_t> starts_;
};

// --- The comparison ---------------------------------------------------------

std::string Visible(const std::string& s) {
  std::ostringstream out;
  // Line ends are escaped, so each step stays on one line of the log and the tail can be cut at a
  // line feed. Reading the bytes as unsigned keeps those from 0x80 up positive in hex.
  for (unsigned char c : s) {
    if (c == '\n') {
      out << "\\n";
    } else if (c == '\r') {
      out << "\\r";
    } else if (c == '\t') {
      out << "\\t";
    } else if (c < 0x20 || c >= 0x7F) {
      out << "\\x" << std::hex << static_cast<int>(c) << std::dec;
    } else {
      out << c;
    }
  }
  return out.str();
}

// The first way in which the model differs from the reference, or "".
std::string Difference(const EditorModel& model, const Reference& ref) {
  const auto& now = ref.now();
  // The text is compared first because every later value is derived from it, and the line count
  // before the line bounds so that the loop does not ask the model for a line it lacks.
  if (model.Text() != now.text) {
    return "text " + Visible(model.Text()) + " expected " + Visible(now.text);
  }
  if (model.cursor() != now.cursor || model.anchor() != now.anchor) {
    return "selection " + std::to_string(model.anchor()) + "-" + std::to_string(model.cursor()) +
           " expected " + std::to_string(now.anchor) + "-" + std::to_string(now.cursor);
  }
  const auto& starts = ref.LineStarts();
  if (model.LineCount() != starts.size()) return "line count";
  for (std::size_t line = 0; line < starts.size(); ++line) {
    if (model.LineStart(line) != starts[line] || model.LineEnd(line) != ref.LineEnd(line)) {
      return "line " + std::to_string(line) + " bounds";
    }
  }
  if (model.CursorLine() != ref.LineOf(now.cursor)) return "cursor line";
  if (model.CursorColumn() != ref.Column(now.cursor)) {
    return "cursor column " + std::to_string(model.CursorColumn()) + " expected " +
           std::to_string(ref.Column(now.cursor));
  }
  if (model.modified() != ref.modified()) return "modified flag";
  if (model.CanUndo() != ref.can_undo() || model.CanRedo() != ref.can_redo()) return "undo state";
  return "";
}

class Steps {
 public:
  explicit Steps(unsigned seed) : random_(seed) {}

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  // The upper bound is included, so the end of the text can be drawn as well.
  std::size_t Position(std::size_t size) {
    return std::uniform_int_distribution<std::size_t>(0, size)(random_);
  }
  // Pieces that put line ends, tabs, NUL, UTF-8 and stray UTF-8 bytes next
  // to each other.
  std::string Piece(int max_tokens) {
    static const std::vector<std::string> kTokens = {"a",
                                                     "b",
                                                     " ",
                                                     "\t",
                                                     "\n",
                                                     "\r",
                                                     std::string(1, '\0'),
                                                     "\xC3\xA9",
                                                     "\xE2\x82\xAC",
                                                     "\xC3",
                                                     "\xA9",
                                                     "_",
                                                     ".",
                                                     "\r\n",
                                                     "\xC2\x85"};
    std::string out;
    for (int n = Pick(max_tokens) + 1; n > 0; --n) {
      out += kTokens[static_cast<std::size_t>(Pick(static_cast<int>(kTokens.size())))];
    }
    return out;
  }

 private:
  std::mt19937 random_;
};

void RunSteps(unsigned seed, int count) {
  Steps steps(seed);
  const std::string initial = steps.Piece(30);
  EditorModel model(initial);
  Reference ref(initial);
  std::string clipboard = "x\n";
  std::string log;
  for (int step = 0; step < count; ++step) {
    // Above 300 bytes, selections may span any part of the text and the random paste turns empty.
    // That lets cuts and replacements shorten the text, which matters because the reference
    // rescans it on each step.
    const bool shrink = model.size() > 300;
    const int op = steps.Pick(22);
    const bool extend = steps.Pick(3) == 0;
    std::string what;
    switch (op) {
      case 0:
      case 1:
      case 2: {
        const std::string chars = steps.Piece(2);
        what = "type " + Visible(chars);
        ASSERT_TRUE(model.Type(chars));
        ref.Type(chars);
        break;
      }
      case 3:
        what = "enter";
        ASSERT_TRUE(model.NewLine());
        ref.NewLine();
        break;
      case 4:
        what = "backspace";
        ASSERT_TRUE(model.Backspace());
        ref.Backspace();
        break;
      case 5:
        what = "delete";
        ASSERT_TRUE(model.Delete());
        ref.Delete();
        break;
      case 6: {
        const std::size_t a = steps.Position(model.size());
        const std::size_t c = shrink ? steps.Position(model.size()) : std::min(a + 5, model.size());
        what = "select " + std::to_string(a) + "-" + std::to_string(c);
        model.SetSelection(a, c);
        ref.Place(a, c);
        break;
      }
      case 7: {
        const std::size_t p = steps.Position(model.size());
        what = "cursor " + std::to_string(p) + (extend ? " extend" : "");
        model.SetCursor(p, extend);
        ref.SetCursor(p, extend);
        break;
      }
      case 8:
        what = "cut";
        // The expected cut is read before either side changes. With no selection it is empty, and
        // the model must then also hand back an empty string.
        clipboard = ref.Selected();
        {
          std::string cut;
          ASSERT_TRUE(model.Cut(cut));
          ASSERT_EQ(cut, clipboard);
        }
        ref.Clear();
        break;
      case 9:
        what = "paste clipboard";
        ASSERT_TRUE(model.Paste(clipboard));
        ref.Paste(clipboard);
        break;
      case 10: {
        const std::string text = shrink ? std::string() : steps.Piece(6);
        what = "paste " + Visible(text);
        ASSERT_TRUE(model.Paste(text));
        ref.Paste(text);
        break;
      }
      case 11:
        what = "clear";
        ASSERT_TRUE(model.Clear());
        ref.Clear();
        break;
      case 12:
        what = "delete line";
        ASSERT_TRUE(model.DeleteLine());
        ref.DeleteLine();
        break;
      case 13:
      case 14:
        what = "undo";
        ASSERT_TRUE(model.Undo());
        ref.Undo();
        break;
      case 15:
        what = "redo";
        ASSERT_TRUE(model.Redo());
        ref.Redo();
        break;
      case 16: {
        const int lines = steps.Pick(5) - 2;
        what = "lines " + std::to_string(lines);
        model.MoveLines(lines, extend);
        ref.MoveLines(lines, extend);
        break;
      }
      case 17:
      case 18: {
        // The cast relies on the eight motions handled below having the values 0 to 7.
        const auto motion = static_cast<Motion>(steps.Pick(8));
        what = "motion " + std::to_string(static_cast<int>(motion));
        model.Move(motion, extend);
        // The model has already moved, but the reference has not, so the target is worked out from
        // the old cursor. It starts from the cursor even when there is a selection.
        const std::size_t c = ref.now().cursor;
        const std::size_t line = ref.LineOf(c);
        std::size_t target = c;
        switch (motion) {
          case Motion::kCharLeft:
            target = c > 0 ? ref.Prev(c) : 0;
            break;
          case Motion::kCharRight:
            target = c < ref.now().text.size() ? ref.Next(c) : c;
            break;
          case Motion::kWordLeft:
            target = ref.WordLeft(c);
            break;
          case Motion::kWordRight:
            target = ref.WordRight(c);
            break;
          case Motion::kLineStart:
            target = ref.LineStarts()[line];
            break;
          case Motion::kLineEnd:
            target = ref.LineEnd(line);
            break;
          case Motion::kTextStart:
            target = 0;
            break;
          case Motion::kTextEnd:
            target = ref.now().text.size();
            break;
        }
        ref.SetCursor(target, extend);
        break;
      }
      case 19:
        what = "overwrite";
        model.ToggleOverwrite();
        ref.overwrite = !ref.overwrite;
        break;
      case 20:
        what = "saved";
        model.MarkSaved();
        ref.MarkSaved();
        break;
      default: {
        what = "type more";
        const std::string chars = steps.Piece(1);
        ASSERT_TRUE(model.Type(chars));
        ref.Type(chars);
        break;
      }
    }
    log += what + "\n";
    // Both sides are compared after every step, so a failure names the step that caused it and not
    // a later one that merely shows it.
    const std::string difference = Difference(model, ref);
    if (!difference.empty()) {
      // The last steps are enough to replay the fault by hand.
      const std::size_t from = log.size() > 1500 ? log.find('\n', log.size() - 1500) + 1 : 0;
      FAIL() << "seed " << seed << ", step " << step << " (" << what << "): " << difference
             << "\nlast steps:\n"
             << log.substr(from);
    }
  }
}

TEST(EditorDifferential, RandomEditsMatchAPlainString) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    RunSteps(seed, 2500);
    // A fatal assertion leaves only RunSteps, so the loop has to check for it before going on to
    // the next seed.
    if (HasFatalFailure()) return;
  }
}

// The buffer alone, over texts large enough for its blocks to grow many
// times and for both gaps to travel far: every line start and end, the line
// of sampled positions and the two pieces agree with the string.
TEST(EditorDifferential, BufferMatchesAStringOverLargeEdits) {
  std::mt19937 random(11);
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n)(random);
  };
  TextBuffer buffer;
  std::string expected;
  for (int step = 0; step < 600; ++step) {
    const std::size_t at = pick(expected.size());
    // Below 20000 bytes a step removes at most 40 and inserts up to 300, so the text grows by
    // about 130 on average. Above that it may remove up to 4000, which pulls the size back down
    // and makes large deletions happen too.
    const std::size_t count = expected.size() > 20000
                                  ? pick(std::min<std::size_t>(4000, expected.size() - at))
                                  : pick(std::min<std::size_t>(40, expected.size() - at));
    std::string text(pick(300), 'x');
    for (char& c : text) c = "ab\n\r\t"[pick(4)];
    buffer.Replace(at, count, text);
    expected.replace(at, count, text);

    ASSERT_EQ(buffer.size(), expected.size());
    const auto [first, second] = buffer.Pieces(0, buffer.size());
    ASSERT_EQ(std::string(first) + std::string(second), expected) << "step " << step;
    std::size_t line = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= expected.size(); ++i) {
      // The end of the text closes the last line just as a line feed closes the others, so line
      // equals the line count after the loop. A CR at the very end has no line feed after it and
      // stays part of its line.
      if (i == expected.size() || expected[i] == '\n') {
        const std::size_t end =
            i > start && expected[i - 1] == '\r' && i < expected.size() ? i - 1 : i;
        ASSERT_EQ(buffer.LineStart(line), start) << "step " << step << " line " << line;
        ASSERT_EQ(buffer.LineEnd(line), end) << "step " << step << " line " << line;
        ++line;
        start = i + 1;
      }
    }
    ASSERT_EQ(buffer.LineCount(), line);
    for (int probe = 0; probe < 20; ++probe) {
      const std::size_t p = pick(expected.size());
      ASSERT_EQ(buffer.LineOf(p),
                static_cast<std::size_t>(std::count(expected.begin(), expected.begin() + p, '\n')));
    }
  }
}

// A loaded text is indexed in blocks of 64 bytes: runs of line ends, one at
// every block's last byte, long lines and a short tail all come out whole.
TEST(EditorDifferential, ALoadedTextIndexesEveryLineEnd) {
  std::mt19937 random(5);
  std::string text(130, '\n');  // more line ends in a block than it stores at once
  text += std::string(63, 'a') + "\n" + std::string(63, 'b') + "\n";
  for (int line = 0; line < 3000; ++line) {
    // Every seventh line may reach 200 bytes, enough to leave whole blocks without a line end,
    // while the others have at most 12 and put several in one block.
    text.append(std::uniform_int_distribution<std::size_t>(0, line % 7 == 0 ? 200 : 12)(random),
                'x');
    text += line % 5 == 0 ? "\r\n" : "\n";
  }
  text += "tail";
  // Besides the whole text and one byte less, the prefixes of 70 and 5 bytes consist of line feeds
  // only: one full block plus six bytes, and less than a single block.
  for (std::size_t size : {text.size(), text.size() - 1, std::size_t{70}, std::size_t{5}}) {
    const std::string part = text.substr(0, size);
    // The array is left uninitialised and only the first size bytes are filled; the other ten are
    // spare capacity, which is why Adopt gets both numbers along with ownership.
    auto data = std::make_unique_for_overwrite<char[]>(size + 10);
    std::copy(part.begin(), part.end(), data.get());
    TextBuffer buffer;
    buffer.Adopt(std::move(data), size, size + 10);
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < part.size(); ++i) {
      if (part[i] == '\n') starts.push_back(i + 1);
    }
    ASSERT_EQ(buffer.LineCount(), starts.size()) << "size " << size;
    for (std::size_t line = 0; line < starts.size(); ++line) {
      ASSERT_EQ(buffer.LineStart(line), starts[line]) << "size " << size << " line " << line;
    }
    // And it edits like any other text afterwards.
    buffer.Insert(size / 2, "\n\n");
    // The insertion may fall inside a CR LF pair, yet the count still rises by exactly two, since
    // only line feeds start lines.
    ASSERT_EQ(buffer.LineCount(), starts.size() + 2);
    ASSERT_EQ(buffer.Text(), part.substr(0, size / 2) + "\n\n" + part.substr(size / 2));
  }
}

}  // namespace
}  // namespace tui
