#pragma once
// What an editor does to its text, apart from how it is drawn: the cursor
// and the selected block, movement by characters, words, lines and pages,
// typing in insert and overwrite mode, the block operations, undo and redo,
// find and replace, and the cells of the lines a view shows. The editor
// view, the memo, the file editor and the clipboard are layers over it.
//
// Positions are byte offsets into the text; a position always lies at the
// start of a unit (characters.h), never inside a UTF-8 character or a CR LF.
// Lines and columns count from 0; a column is a cell on the screen (a tab
// reaches the next multiple of 8, a control byte takes two cells).
//
// Every operation costs what it changes plus what it looks at on the lines
// it touches (a binary search finds a line, never a scan of the text), so a
// keystroke costs the same in a 20 MB file as in a small one.
//
// The editing operations return false only when memory ran out; the text,
// the cursor and the history are then as they were (the view shows "Not
// enough memory available to complete operation.").

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tui/editor/characters.h"
#include "platform/tui/editor/search.h"
#include "platform/tui/editor/text_buffer.h"
#include "platform/tui/editor/undo_history.h"

namespace tui {

// How the lines of a text end; new lines typed into it end the same way.
enum class LineEndStyle : std::uint8_t { kLf, kCrLf };

// The bytes of a line end in that style.
std::string_view LineEndBytes(LineEndStyle style);
// The style of a text's first line end; LF for a text of one line.
LineEndStyle DetectLineEnd(const TextBuffer& text);
// text with each CR LF, lone CR and LF turned into the style's line end (for
// text that arrives as typing, such as a terminal's paste).
std::string WithLineEnds(std::string_view text, LineEndStyle style);

// A cursor movement; with Shift held it extends the selection.
enum class Motion : std::uint8_t {
  kCharLeft,
  kCharRight,
  kWordLeft,   // to the start of this or the previous word; a line end is a stop
  kWordRight,  // to the start of the next word; a line end is a stop
  kLineStart,
  kLineEnd,
  kTextStart,
  kTextEnd,
};

// One cell of a line as the view draws it.
struct ScreenCell {
  char32_t ch = U' ';
  CellKind kind = CellKind::kEnd;
  bool selected = false;
  bool operator==(const ScreenCell&) const = default;
};

enum class ReplaceAnswer : std::uint8_t { kYes, kNo, kCancel };
// Asked with the match selected; the view shows it and the question.
using ReplaceConfirm = std::function<ReplaceAnswer(const class EditorModel&)>;

struct SearchResult {
  bool found = false;          // false: the view shows "Search string not found."
  std::size_t replaced = 0;    // replacements made
  bool cancelled = false;      // the prompt was answered with Cancel
  bool out_of_memory = false;  // a replacement failed for lack of memory
};

class EditorModel {
 public:
  using Pos = TextBuffer::Pos;

  EditorModel();
  explicit EditorModel(std::string_view text);

  // --- The text ----------------------------------------------------------

  const TextBuffer& buffer() const { return buffer_; }
  std::size_t size() const { return buffer_.size(); }
  std::string Text() const { return buffer_.Text(); }
  // Replaces the whole text: cursor at the start, no selection, history
  // forgotten, not modified, line-end style taken from the text.
  bool SetText(std::string_view text);
  // The same with a buffer already filled (a loaded file); never fails.
  void Adopt(TextBuffer&& text);
  LineEndStyle line_end() const { return line_end_; }
  void set_line_end(LineEndStyle style) { line_end_ = style; }
  // The most bytes the text may grow to; edits beyond it fail as when memory
  // runs out.
  std::size_t max_size() const { return buffer_.max_size(); }
  void set_max_size(std::size_t bytes) { buffer_.set_max_size(bytes); }

  // --- Lines and columns ---------------------------------------------------

  std::size_t LineCount() const { return buffer_.LineCount(); }
  std::size_t LineOf(Pos p) const { return buffer_.LineOf(p); }
  Pos LineStart(std::size_t line) const { return buffer_.LineStart(line); }
  Pos LineEnd(std::size_t line) const { return buffer_.LineEnd(line); }
  std::string LineText(std::size_t line) const;
  // The column of the unit at p.
  int ColumnOf(Pos p) const;
  // The unit of the line (clamped to the last) shown at column: the one that
  // covers the column, or the line's end when the column lies past it.
  Pos PosAt(std::size_t line, int column) const;

  // --- Cursor and selection ------------------------------------------------

  Pos cursor() const { return cursor_; }
  Pos anchor() const { return anchor_; }
  Selection selection() const { return {anchor_, cursor_}; }
  bool HasSelection() const { return anchor_ != cursor_; }
  Pos SelectionStart() const { return anchor_ < cursor_ ? anchor_ : cursor_; }
  Pos SelectionEnd() const { return anchor_ < cursor_ ? cursor_ : anchor_; }
  // The line and column of the cursor, for the line:column indicator.
  std::size_t CursorLine() const { return buffer_.LineOf(cursor_); }
  int CursorColumn() const { return ColumnOf(cursor_); }

  // Puts the cursor at p (moved back to the start of its unit); extend keeps
  // the anchor, so the selection runs from it to p.
  void SetCursor(Pos p, bool extend = false);
  // A mouse press (or a drag, with extend) on a line and column.
  void SetCursorAt(std::size_t line, int column, bool extend = false);
  void SetSelection(Pos anchor, Pos cursor);
  // A double click: selects the word at p (or the run of blanks or of other
  // characters there); at a line end or the end of the text, the word that
  // ends there.
  void SelectWord(Pos p);
  void SelectAll();
  void Move(Motion motion, bool extend = false);
  // Up and down by lines (negative up), as arrows and page keys do, keeping
  // the column the cursor wanted when the lines between are shorter.
  void MoveLines(std::ptrdiff_t lines, bool extend = false);

  // --- Editing -------------------------------------------------------------

  bool overwrite() const { return overwrite_; }
  void set_overwrite(bool on) { overwrite_ = on; }
  void ToggleOverwrite() { overwrite_ = !overwrite_; }
  bool auto_indent() const { return auto_indent_; }
  void set_auto_indent(bool on) { auto_indent_ = on; }

  // Typed characters (a tab is typed as "\t"): replace the selection, or in
  // overwrite mode as many characters of the line after the cursor. A run of
  // typing is one undo step.
  bool Type(std::string_view characters);
  // Enter: a line end of the text's style, then the blanks and tabs that
  // start the cursor's line, up to the cursor (with auto-indent on). Starts
  // a new undo step that the typing after it joins.
  bool NewLine();
  // Delete the selection, or the unit before or after the cursor (a CR LF
  // as a whole). A run of either is one undo step.
  bool Backspace();
  bool Delete();
  // Removes the cursor's line with its line end; on the last line, its text.
  bool DeleteLine();
  // Replaces the selection by text as one undo step; the cursor ends after
  // it, and select leaves the inserted text selected.
  bool Paste(std::string_view text, bool select = false);
  // The selected text into out (false: no memory for the copy).
  bool Copy(std::string& out) const;
  // Copy, then the selection is removed (one undo step).
  bool Cut(std::string& out);
  // Removes the selection (one undo step).
  bool Clear();

  // --- Undo ------------------------------------------------------------------

  bool CanUndo() const { return history_.CanUndo(); }
  bool CanRedo() const { return history_.CanRedo(); }
  // Each undoes or redoes one step and restores its cursor and selection.
  bool Undo();
  bool Redo();
  bool undo_enabled() const { return history_.enabled(); }
  // Off forgets the history and keeps none (the clipboard's text).
  void set_undo_enabled(bool on) { history_.set_enabled(on); }
  void set_undo_limit(std::size_t bytes) { history_.set_limit(bytes); }
  const UndoHistory& history() const { return history_; }

  // Whether the text differs from the version last marked saved (undoing
  // back to that version clears it again).
  bool modified() const { return version_ != saved_version_; }
  void MarkSaved();
  void MarkModified() { saved_version_ = 0; }

  // --- Search ------------------------------------------------------------------

  // Selects the next match from the cursor on; false when there is none.
  bool Find(std::string_view pattern, std::uint16_t options);
  // Replaces the next match from the cursor on, or every match with
  // kReplaceAll; with kPromptOnReplace, confirm decides each (Cancel stops).
  // All replacements of one call are one undo step.
  SearchResult Replace(std::string_view pattern, std::string_view replacement,
                       std::uint16_t options, const ReplaceConfirm& confirm);
  // Find or Replace as the request says (Search again repeats the last one).
  SearchResult Search(const SearchRequest& request, const ReplaceConfirm& confirm);

  // --- What the view shows -------------------------------------------------------

  // The cells of a line from column left on, exactly width of them: the
  // text, then kEnd cells (selected when the line's end is in the selection).
  // A line past the text gives kEnd cells only. Costs left + width.
  void ReadLine(std::size_t line, int left, int width, std::vector<ScreenCell>& cells) const;
  // height lines from top, each as ReadLine gives it.
  std::vector<std::vector<ScreenCell>> ReadScreen(std::size_t top, int left, int width,
                                                  int height) const;

 private:
  // Replaces count bytes at pos by text and selects after (positions in the
  // changed text). join lets the change extend the newest undo step of the
  // same kind when it continues it.
  bool Change(Pos pos, std::size_t count, std::string_view text, RunKind kind, bool join,
              Selection after);
  bool JoinStep(UndoStep& step, Pos pos, const std::string& removed, std::string_view text,
                RunKind kind);
  void Place(Selection s);
  Pos WordLeft(Pos p) const;
  Pos WordRight(Pos p) const;

  TextBuffer buffer_;
  UndoHistory history_;
  Pos anchor_ = 0;
  Pos cursor_ = 0;
  int goal_column_ = 0;
  bool goal_valid_ = false;
  RunKind run_ = RunKind::kSingle;  // the open run that typing may join
  LineEndStyle line_end_ = LineEndStyle::kLf;
  bool overwrite_ = false;
  bool auto_indent_ = true;
  std::uint64_t version_ = 1;
  std::uint64_t saved_version_ = 1;
  std::uint64_t next_version_ = 1;
};

}  // namespace tui
