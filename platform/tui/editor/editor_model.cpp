/*
 * Holds one text with its selection, undo history and version numbers, and carries out the edits,
 * moves and searches asked of it. An edit works out a byte range, the text to put there and the
 * selection to leave, then passes them to Change, which makes room and records the step before it
 * touches the buffer. Moves, selections and edits set the cursor through Place, which also ends
 * the current typing or deleting run and drops the goal column, so callers that keep either must
 * set it again afterwards. Undo and Redo replay recorded steps and bring back the version number
 * that belonged to that text. For drawing, a line is turned into cells by walking it from its
 * start.
 */
#include "platform/tui/editor/editor_model.h"

#include <algorithm>
#include <new>
#include <utility>

namespace tui {

namespace {

// A CR LF pair counts once and a lone CR not at all, since only '\n' is counted.
std::size_t CountLf(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Most text is printable ASCII: one byte, one cell, no decoding.
bool IsPlainAscii(char c) {
  // Bytes from 0x80 up fail the test whether char is signed (they are negative) or unsigned (they
  // exceed 0x7F), so UTF-8 sequences go to UnitAt.
  return c >= 0x20 && c < 0x7F;
}

// The cell a unit shows as its index-th cell.
ScreenCell CellOf(const TextUnit& unit, int index, bool selected) {
  switch (unit.kind) {
    // The exclusive or flips a single bit: 0x0D becomes 0x4D, 'M', and 0x7F becomes 0x3F, '?', so
    // one expression serves both ends of the control range.
    case CellKind::kControl:
      // Caret notation: NUL is ^@, a lone CR ^M, DEL ^?.
      return {index == 0 ? U'^' : static_cast<char32_t>(unit.ch ^ 0x40), CellKind::kControl,
              selected};
    case CellKind::kTab:
      return {U' ', CellKind::kTab, selected};
    default:
      return {unit.ch, unit.kind, selected};
  }
}

}  // namespace

std::string_view LineEndBytes(LineEndStyle style) {
  return style == LineEndStyle::kCrLf ? "\r\n" : "\n";
}

LineEndStyle DetectLineEnd(const TextBuffer& text) {
  if (text.LineCount() < 2) return LineEndStyle::kLf;
  return text.LineEnd(0) + 1 < text.LineStart(1) ? LineEndStyle::kCrLf : LineEndStyle::kLf;
}

// A CR LF pair, a lone CR and a lone LF each become one line end of the style, so "a\r\nb\rc\n"
// comes out with three.
std::string WithLineEnds(std::string_view text, LineEndStyle style) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      // Steps over the LF of a pair, which would otherwise be turned into a second line end.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out.append(LineEndBytes(style));
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

EditorModel::EditorModel() = default;

// Nothing is caught here, so a std::bad_alloc from building the buffer reaches the caller, where
// SetText would return false.
EditorModel::EditorModel(std::string_view text) {
  TextBuffer buffer(text);
  Adopt(std::move(buffer));
}

// The new text is built in a buffer of its own under the same size limit, so a failure there
// leaves the present text, selection and history as they were.
bool EditorModel::SetText(std::string_view text) {
  try {
    TextBuffer buffer;
    buffer.set_max_size(buffer_.max_size());
    buffer.Insert(0, text);
    Adopt(std::move(buffer));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void EditorModel::Adopt(TextBuffer&& text) {
  // Read before the assignment, which replaces buffer_ together with its limit.
  const std::size_t limit = buffer_.max_size();
  buffer_ = std::move(text);
  // A text larger than the limit raises it: with a limit of 100 and a text of 150 bytes it becomes
  // 150.
  buffer_.set_max_size(std::max(limit, buffer_.size()));
  history_.Clear();
  anchor_ = cursor_ = 0;
  goal_valid_ = false;
  run_ = RunKind::kSingle;
  line_end_ = DetectLineEnd(buffer_);
  // Equal numbers mark the text as saved, and taking a fresh one keeps it apart from the versions
  // of the text it replaces.
  version_ = saved_version_ = ++next_version_;
}

// --- Lines and columns -------------------------------------------------------

std::string EditorModel::LineText(std::size_t line) const {
  const Pos start = buffer_.LineStart(line);
  return buffer_.Substr(start, buffer_.LineEnd(line) - start);
}

// Walks from the line's start because a unit's width is asked for at the column where it begins. A
// position inside or after the line end's bytes counts as the end of the line.
int EditorModel::ColumnOf(Pos p) const {
  const std::size_t line = buffer_.LineOf(p);
  const Pos end = std::min(p, buffer_.LineEnd(line));
  int column = 0;
  for (Pos q = buffer_.LineStart(line); q < end;) {
    if (IsPlainAscii(buffer_[q])) {
      ++column;
      ++q;
      continue;
    }
    const TextUnit unit = UnitAt(buffer_, q);
    column += unit.Width(column);
    q += unit.length;
  }
  return column;
}

// Finds the last position whose column does not exceed the one asked for. A line past the end
// becomes the last line, a column past the end gives the line's end, and a negative column gives
// its start. LineCount() must be at least 1, or the subtraction wraps around.
EditorModel::Pos EditorModel::PosAt(std::size_t line, int column) const {
  line = std::min(line, buffer_.LineCount() - 1);
  const Pos end = buffer_.LineEnd(line);
  Pos q = buffer_.LineStart(line);
  for (int at = 0; q < end;) {
    if (IsPlainAscii(buffer_[q])) {
      if (at + 1 > column) break;
      ++at;
      ++q;
      continue;
    }
    const TextUnit unit = UnitAt(buffer_, q);
    const int width = unit.Width(at);
    // A column in the middle of a wide unit yields the unit's start: for a unit on columns 4 to 7
    // and column 6, 4 + 4 > 6 stops the walk before it.
    if (at + width > column) break;
    at += width;
    q += unit.length;
  }
  return q;
}

// --- Cursor and selection ----------------------------------------------------

void EditorModel::Place(Selection s) {
  // Both ends are clipped to the text and then taken through UnitStart, so callers may pass
  // positions beyond the end.
  anchor_ = UnitStart(buffer_, std::min(s.anchor, buffer_.size()));
  cursor_ = UnitStart(buffer_, std::min(s.cursor, buffer_.size()));
  // Any placing of the cursor ends the run, so the next typed character or deletion starts an undo
  // step of its own unless the caller sets run_ again.
  run_ = RunKind::kSingle;
  goal_valid_ = false;
}

// Extending keeps the old anchor and moves only the cursor; otherwise both ends become p and the
// selection is empty.
void EditorModel::SetCursor(Pos p, bool extend) {
  Place({extend ? anchor_ : p, p});
}

void EditorModel::SetCursorAt(std::size_t line, int column, bool extend) {
  SetCursor(PosAt(line, column), extend);
}

void EditorModel::SetSelection(Pos anchor, Pos cursor) {
  Place({anchor, cursor});
}

void EditorModel::SelectAll() {
  Place({0, buffer_.size()});
}

void EditorModel::SelectWord(Pos p) {
  p = UnitStart(buffer_, std::min(p, buffer_.size()));
  CharClass kind = ClassAt(buffer_, p);
  // A click past the end of a line lands on its line end: the word it ends.
  if ((kind == CharClass::kLineEnd || kind == CharClass::kNone) && p > 0 &&
      ClassAt(buffer_, PreviousUnit(buffer_, p)) == CharClass::kWord) {
    p = PreviousUnit(buffer_, p);
    kind = CharClass::kWord;
  }
  // With no word just before the line end or text end there is nothing to select, so only the
  // cursor is placed.
  if (kind == CharClass::kLineEnd || kind == CharClass::kNone) {
    Place({p, p});
    return;
  }
  Pos begin = p;
  while (begin > 0 && ClassAt(buffer_, PreviousUnit(buffer_, begin)) == kind) {
    begin = PreviousUnit(buffer_, begin);
  }
  // The loop below has no check against the text's size: it relies on ClassAt giving kNone at the
  // end, which differs from kind here.
  Pos end = p;
  while (ClassAt(buffer_, end) == kind) end = NextUnit(buffer_, end);
  Place({begin, end});
}

// Skips blanks to the left, then the run of one class before them: in "foo  bar" position 5 leads
// to 3 and from there to 0.
EditorModel::Pos EditorModel::WordLeft(Pos p) const {
  Pos q = p;
  while (q > 0 && ClassAt(buffer_, PreviousUnit(buffer_, q)) == CharClass::kBlank) {
    q = PreviousUnit(buffer_, q);
  }
  if (q == 0) return 0;
  const Pos before = PreviousUnit(buffer_, q);
  const CharClass kind = ClassAt(buffer_, before);
  if (kind == CharClass::kLineEnd) {
    // Blanks that open a line stop at the line's start; at the start
    // itself, the step goes to the end of the line before.
    return q != p ? q : before;
  }
  q = before;
  while (q > 0 && ClassAt(buffer_, PreviousUnit(buffer_, q)) == kind) {
    q = PreviousUnit(buffer_, q);
  }
  return q;
}

// Passes the rest of the run at p and the blanks after it: in "foo  bar" position 0 leads to 5.
// From a line end it crosses that one line end and the next line's indentation, and it stops at a
// line end that follows the blanks.
EditorModel::Pos EditorModel::WordRight(Pos p) const {
  const CharClass kind = ClassAt(buffer_, p);
  if (kind == CharClass::kNone) return p;
  Pos q = p;
  if (kind == CharClass::kLineEnd) {
    q = NextUnit(buffer_, q);
  } else if (kind != CharClass::kBlank) {
    while (ClassAt(buffer_, q) == kind) q = NextUnit(buffer_, q);
  }
  while (ClassAt(buffer_, q) == CharClass::kBlank) q = NextUnit(buffer_, q);
  return q;
}

void EditorModel::Move(Motion motion, bool extend) {
  // A move starts from the cursor even when text is selected; without extend the selection is
  // simply dropped.
  Pos p = cursor_;
  switch (motion) {
    case Motion::kCharLeft:
      if (p > 0) p = PreviousUnit(buffer_, p);
      break;
    case Motion::kCharRight:
      if (p < buffer_.size()) p = NextUnit(buffer_, p);
      break;
    case Motion::kWordLeft:
      p = WordLeft(p);
      break;
    case Motion::kWordRight:
      p = WordRight(p);
      break;
    case Motion::kLineStart:
      p = buffer_.LineStart(buffer_.LineOf(p));
      break;
    case Motion::kLineEnd:
      p = buffer_.LineEnd(buffer_.LineOf(p));
      break;
    case Motion::kTextStart:
      p = 0;
      break;
    case Motion::kTextEnd:
      p = buffer_.size();
      break;
  }
  SetCursor(p, extend);
}

void EditorModel::MoveLines(std::ptrdiff_t lines, bool extend) {
  // The goal column outlives short lines: going down from column 10 over a line of 3 characters
  // puts the cursor at column 3, and the next longer line brings it back to 10.
  const int goal = goal_valid_ ? goal_column_ : CursorColumn();
  const auto line = static_cast<std::ptrdiff_t>(CursorLine());
  const auto last = static_cast<std::ptrdiff_t>(buffer_.LineCount() - 1);
  const std::ptrdiff_t target = std::clamp(line + lines, std::ptrdiff_t{0}, last);
  SetCursor(PosAt(static_cast<std::size_t>(target), goal), extend);
  // Must follow SetCursor, because Place clears goal_valid_.
  goal_column_ = goal;
  goal_valid_ = true;
}

// --- Editing -------------------------------------------------------------------

bool EditorModel::JoinStep(UndoStep& step, Pos pos, const std::string& removed,
                           std::string_view text, RunKind kind) {
  // The versions differ when the newest step did not produce the present text, and a step of
  // another kind is not extended either.
  if (step.kind != kind || step.version_after != version_ || step.changes.empty()) return false;
  TextChange& last = step.changes.back();
  std::size_t grown = removed.size() + text.size();
  switch (kind) {
    case RunKind::kTyping: {
      // Typing on from the end of the run (overwritten bytes join the run's
      // removed bytes, which lie just after those it removed before).
      if (pos != last.pos + last.inserted.size()) return false;
      // Remembered so that the removed bytes can be cut back if the second append throws; the
      // change then still describes what was really done.
      const std::size_t removed_size = last.removed.size();
      last.removed.append(removed);
      try {
        last.inserted.append(text);
      } catch (...) {
        last.removed.resize(removed_size);
        throw;
      }
      break;
    }
    case RunKind::kBackspace:
      // Each removal must end where the last one began. Backspacing twice from the end of "abc"
      // removes "c" at 2, then "b" at 1; as 1 + 1 = 2 they join into "bc" at 1.
      if (!last.inserted.empty() || pos + removed.size() != last.pos) return false;
      last.removed.insert(0, removed);
      last.pos = pos;
      break;
    case RunKind::kDelete:
      // Deleting forward keeps the position still while the text behind it moves up, so the bytes
      // join at the end.
      if (!last.inserted.empty() || pos != last.pos) return false;
      last.removed.append(removed);
      break;
    // Replacements may lie far apart, so each stays a change of its own. Their order matters, as
    // each position refers to the text left by the changes before it.
    case RunKind::kGroup:
      step.changes.push_back({pos, removed, std::string(text)});
      grown = UndoHistory::Cost(step.changes.back());
      break;
    case RunKind::kSingle:
      return false;
  }
  history_.Grow(grown);
  return true;
}

// Replaces count bytes at pos by text and leaves the selection after. Apart from Undo, Redo and
// Adopt, changes to the text go through here. On false the text, selection and version are
// untouched.
bool EditorModel::Change(Pos pos, std::size_t count, std::string_view text, RunKind kind, bool join,
                         Selection after) {
  // Only worked out here; it is stored once the buffer has changed, so a failed edit uses up no
  // number.
  const std::uint64_t version = next_version_ + 1;
  UndoStep* step = nullptr;
  try {
    std::string removed = buffer_.Substr(pos, count);
    const std::size_t added_lf = CountLf(text);
    const std::size_t removed_lf = CountLf(removed);
    // Room first, so that once the history holds the change the buffer
    // cannot fail to make it.
    buffer_.Reserve(text.size() > count ? text.size() - count : 0,
                    added_lf > removed_lf ? added_lf - removed_lf : 0);
    // With the history off, step stays null and the edit goes ahead unrecorded.
    if (history_.enabled()) {
      if (join && history_.CanUndo() && JoinStep(history_.NewestUndo(), pos, removed, text, kind)) {
        step = &history_.NewestUndo();
      } else {
        UndoStep fresh;
        fresh.changes.push_back({pos, std::move(removed), std::string(text)});
        // Taken before Place moves the cursor. A joined change keeps the first one's value, so
        // undoing a run returns to where the run began.
        fresh.before = selection();
        fresh.version_before = version_;
        fresh.kind = kind;
        history_.Push(std::move(fresh));
        step = &history_.NewestUndo();
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  buffer_.Replace(pos, count, text);
  // Numbers are not reused after an undo: if version 5 is undone to 4, the next edit gets 6, so a
  // text saved as 5 is not mistaken for the new one.
  next_version_ = version_ = version;
  Place(after);
  // Set after Place, which has just reset it; this is what lets the next edit of the same kind
  // join.
  run_ = kind;
  if (step != nullptr) {
    step->after = selection();
    step->version_after = version;
  }
  return true;
}

bool EditorModel::Type(std::string_view characters) {
  if (characters.empty()) return true;
  const Pos start = SelectionStart();
  std::size_t count = SelectionEnd() - start;
  // Overwriting applies only without a selection. It takes as many units as are typed but stops at
  // the line end: at position 1 of "abc", typing "xyz" replaces "bc" and the line grows by one.
  if (count == 0 && overwrite_) {
    Pos end = cursor_;
    for (std::size_t n = CountUnits(characters);
         n > 0 && end < buffer_.size() && !buffer_.IsLineEndAt(end); --n) {
      end = NextUnit(buffer_, end);
    }
    count = end - cursor_;
  }
  const Pos after = start + characters.size();
  // Typing over a selection starts a new step, even right after other typing.
  return Change(start, count, characters, RunKind::kTyping,
                run_ == RunKind::kTyping && !HasSelection(), {after, after});
}

bool EditorModel::NewLine() {
  const Pos start = SelectionStart();
  std::string text(LineEndBytes(line_end_));
  // Copies the blanks that open the line, but only those before the insertion point, so Enter at
  // the line's start adds no indentation.
  if (auto_indent_) {
    for (Pos p = buffer_.LineStart(buffer_.LineOf(start));
         p < start && (buffer_[p] == ' ' || buffer_[p] == '\t'); ++p) {
      text.push_back(buffer_[p]);
    }
  }
  const Pos after = start + text.size();
  // The line end starts a step of its own, yet as kTyping it lets the characters typed next join
  // it, so one undo takes back both.
  return Change(start, SelectionEnd() - start, text, RunKind::kTyping, false, {after, after});
}

bool EditorModel::Backspace() {
  if (HasSelection()) return Clear();
  // Nothing to delete is not a failure: true here keeps the caller from reporting an edit that was
  // refused.
  if (cursor_ == 0) return true;
  const Pos from = PreviousUnit(buffer_, cursor_);
  return Change(from, cursor_ - from, {}, RunKind::kBackspace, run_ == RunKind::kBackspace,
                {from, from});
}

bool EditorModel::Delete() {
  if (HasSelection()) return Clear();
  if (cursor_ == buffer_.size()) return true;
  const Pos at = cursor_;
  return Change(at, NextUnit(buffer_, at) - at, {}, RunKind::kDelete, run_ == RunKind::kDelete,
                {at, at});
}

bool EditorModel::DeleteLine() {
  const std::size_t line = CursorLine();
  const Pos start = buffer_.LineStart(line);
  const Pos limit = buffer_.LineLimit(line);
  // The line holds no bytes, not even a line end, so no step is recorded; a selection is still
  // dropped.
  if (start == limit) {
    Place({start, start});
    return true;
  }
  return Change(start, limit - start, {}, RunKind::kSingle, false, {start, start});
}

// The text goes in byte for byte, with no conversion of line ends here. As kSingle the paste
// neither joins the step before nor is joined by later typing.
bool EditorModel::Paste(std::string_view text, bool select) {
  const Pos start = SelectionStart();
  const std::size_t count = SelectionEnd() - start;
  if (text.empty() && count == 0) return true;
  const Pos end = start + text.size();
  return Change(start, count, text, RunKind::kSingle, false, {select ? start : end, end});
}

bool EditorModel::Copy(std::string& out) const {
  try {
    out = buffer_.Substr(SelectionStart(), SelectionEnd() - SelectionStart());
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool EditorModel::Cut(std::string& out) {
  std::string text;
  // The copy comes first, so nothing is removed unless its bytes are held, and out is set only
  // after both have worked.
  if (!Copy(text) || !Clear()) return false;
  out = std::move(text);
  return true;
}

bool EditorModel::Clear() {
  if (!HasSelection()) return true;
  const Pos start = SelectionStart();
  return Change(start, SelectionEnd() - start, {}, RunKind::kSingle, false, {start, start});
}

// --- Undo ----------------------------------------------------------------------------

namespace {

// The most the text and its line ends grow at any moment while changes are
// made in order (forward) or taken back in reverse order, so that room for
// all of them can be made before the first.
struct Growth {
  std::size_t bytes = 0;
  std::size_t lf = 0;
};

// Net changes of +5, -3 and +4 bytes run through 5, 2 and 6, so the peak is 6. Bytes and line ends
// may peak at different changes; each is kept separately.
Growth PeakGrowth(const std::vector<TextChange>& changes, bool forward) {
  Growth peak;
  std::ptrdiff_t bytes = 0;
  std::ptrdiff_t lf = 0;
  const auto account = [&](const TextChange& change) {
    const std::string& added = forward ? change.inserted : change.removed;
    const std::string& taken = forward ? change.removed : change.inserted;
    // The sums are signed because a change may shrink the text; only a total above zero can raise
    // the peak.
    bytes += static_cast<std::ptrdiff_t>(added.size()) - static_cast<std::ptrdiff_t>(taken.size());
    lf += static_cast<std::ptrdiff_t>(CountLf(added)) - static_cast<std::ptrdiff_t>(CountLf(taken));
    peak.bytes = std::max(peak.bytes, static_cast<std::size_t>(std::max<std::ptrdiff_t>(bytes, 0)));
    peak.lf = std::max(peak.lf, static_cast<std::size_t>(std::max<std::ptrdiff_t>(lf, 0)));
  };
  if (forward) {
    std::for_each(changes.begin(), changes.end(), account);
  } else {
    std::for_each(changes.rbegin(), changes.rend(), account);
  }
  return peak;
}

}  // namespace

bool EditorModel::Undo() {
  if (!history_.CanUndo()) return true;
  try {
    // Room is made and the step moved before the first replacement, so running out of memory
    // returns false with the text unchanged.
    const Growth growth = PeakGrowth(history_.NewestUndo().changes, false);
    buffer_.Reserve(growth.bytes, growth.lf);
    history_.MoveToRedo();
  } catch (const std::bad_alloc&) {
    return false;
  }
  const UndoStep& step = history_.NewestRedo();
  // Taken back last to first, since later positions count on earlier changes. Replacing both "a"
  // in "a a" by "xyz" records positions 0 and 4; undoing 0 first would leave the second "xyz" at
  // 2, not 4.
  for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change) {
    buffer_.Replace(change->pos, change->inserted.size(), change->removed);
  }
  Place(step.before);
  // When undo reaches the saved text, this equals saved_version_ again.
  version_ = step.version_before;
  return true;
}

bool EditorModel::Redo() {
  if (!history_.CanRedo()) return true;
  try {
    const Growth growth = PeakGrowth(history_.NewestRedo().changes, true);
    buffer_.Reserve(growth.bytes, growth.lf);
    history_.MoveToUndo();
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Run forward, the recorded positions fit as they did when the changes were first made.
  const UndoStep& step = history_.NewestUndo();
  for (const TextChange& change : step.changes) {
    buffer_.Replace(change.pos, change.removed.size(), change.inserted);
  }
  Place(step.after);
  version_ = step.version_after;
  return true;
}

void EditorModel::MarkSaved() {
  saved_version_ = version_;
  run_ = RunKind::kSingle;  // typing after a save starts a step of its own
}

// --- Search ----------------------------------------------------------------------------

bool EditorModel::Find(std::string_view pattern, std::uint16_t options) {
  std::optional<TextMatch> match;
  try {
    // The search starts at the cursor, and a match leaves the cursor at its end, so repeating the
    // call looks further on. With no match the selection stays as it was.
    match = FindText(buffer_, pattern, cursor_, options);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!match) return false;
  Place({match->begin, match->end});
  return true;
}

SearchResult EditorModel::Replace(std::string_view pattern, std::string_view replacement,
                                  std::uint16_t options, const ReplaceConfirm& confirm) {
  SearchResult result;
  const bool all = (options & kReplaceAll) != 0;
  Pos from = cursor_;
  for (;;) {
    std::optional<TextMatch> match;
    try {
      match = FindText(buffer_, pattern, from, options);
    } catch (const std::bad_alloc&) {
      result.out_of_memory = true;
      break;
    }
    if (!match) break;
    result.found = true;
    // Selects the match before confirm is called, so the model it receives shows what would be
    // replaced. Without a confirm function the prompt option has no effect.
    Place({match->begin, match->end});
    if ((options & kPromptOnReplace) != 0 && confirm) {
      const ReplaceAnswer answer = confirm(*this);
      if (answer == ReplaceAnswer::kCancel) {
        result.cancelled = true;
        break;
      }
      if (answer == ReplaceAnswer::kNo) {
        // A refused match is left as it is and the search goes on behind it, or ends if only one
        // replacement was wanted.
        from = match->end;
        if (!all) break;
        continue;
      }
    }
    const Pos after = match->begin + replacement.size();
    // The first replacement opens a new step and later ones join it, so one undo takes back the
    // whole command without reaching into an earlier one. If memory runs out midway, the
    // replacements already made stay and are counted.
    if (!Change(match->begin, match->end - match->begin, replacement, RunKind::kGroup,
                result.replaced > 0, {after, after})) {
      result.out_of_memory = true;
      break;
    }
    ++result.replaced;
    // Continuing behind the inserted text keeps it from being searched: replacing "a" by "aa"
    // would otherwise find its own result without end.
    from = after;
    if (!all) break;
  }
  run_ = RunKind::kSingle;
  return result;
}

SearchResult EditorModel::Search(const SearchRequest& request, const ReplaceConfirm& confirm) {
  if (request.replacing) return Replace(request.find, request.replace, request.options, confirm);
  SearchResult result;
  result.found = Find(request.find, request.options);
  return result;
}

// --- What the view shows -----------------------------------------------------------------

void EditorModel::ReadLine(std::size_t line, int left, int width,
                           std::vector<ScreenCell>& cells) const {
  // The row gets exactly width cells, blank to begin with, so lines past the end of the text and
  // the space after a line need no filling.
  cells.assign(static_cast<std::size_t>(std::max(width, 0)), ScreenCell{});
  if (line >= buffer_.LineCount() || width <= 0) return;
  const Pos start = SelectionStart();
  const Pos end = SelectionEnd();
  const Pos line_end = buffer_.LineEnd(line);
  const int right = left + width;
  int column = 0;
  for (Pos p = buffer_.LineStart(line); p < line_end && column < right;) {
    if (IsPlainAscii(buffer_[p])) {
      if (column >= left) {
        cells[static_cast<std::size_t>(column - left)] = {static_cast<char32_t>(buffer_[p]),
                                                          CellKind::kText, p >= start && p < end};
      }
      ++column;
      ++p;
      continue;
    }
    const TextUnit unit = UnitAt(buffer_, p);
    const int unit_width = unit.Width(column);
    const bool selected = p >= start && p < end;
    for (int i = 0; i < unit_width; ++i, ++column) {
      // A unit cut by the view's edge shows only the cells inside: one on columns 4 to 7 with left
      // at 6 fills cells 0 and 1 with its third and fourth.
      if (column >= left && column < right) {
        cells[static_cast<std::size_t>(column - left)] = CellOf(unit, i, selected);
      }
    }
    p += unit.length;
  }
  // A selection that takes in the line end is shown to the right edge of the row. The last line
  // has no line end, so it gets no such tail.
  const bool end_selected = line_end < buffer_.size() && line_end >= start && line_end < end;
  if (!end_selected) return;
  // The line may end to the left of the view, hence the later of the two columns.
  for (int c = std::max(column, left); c < right; ++c) {
    cells[static_cast<std::size_t>(c - left)].selected = true;
  }
}

std::vector<std::vector<ScreenCell>> EditorModel::ReadScreen(std::size_t top, int left, int width,
                                                             int height) const {
  std::vector<std::vector<ScreenCell>> rows(static_cast<std::size_t>(std::max(height, 0)));
  for (std::size_t row = 0; row < rows.size(); ++row) ReadLine(top + row, left, width, rows[row]);
  return rows;
}

}  // namespace tui
