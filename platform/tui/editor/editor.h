#pragma once
// TEditor: a view of an EditorModel. It maps keys, the mouse and commands
// to the model's operations, draws the lines the model gives, keeps the
// cursor in view, and keeps its scroll bars and line:column indicator up to
// date.
//
// Keys (Shift with any movement selects):
//   arrows, Home, End, PgUp, PgDn        move by characters, lines and pages
//   Ctrl+Left, Ctrl+Right                by words
//   Ctrl+Home, Ctrl+End, Ctrl+PgUp, Ctrl+PgDn   to the start or end of the text
//   Ctrl+Up, Ctrl+Down                   scroll a line, the cursor stays
//   Ctrl+A                               select everything
//   Ins                                  insert or overwrite (block cursor)
//   Del, Backspace, Ctrl+Backspace       delete a character, the word before
//   Tab, Enter                           a tab; a line end with auto-indent
//   Ctrl+Y                               delete the line
//   Shift+Del, Ctrl+Ins, Shift+Ins, Ctrl+Del   cut, copy, paste, clear
//   Alt+Backspace                        undo
//   Alt+Shift+Backspace, Ctrl+Alt+Backspace    redo
// The mouse places the cursor (Shift extends), a drag selects and scrolls
// while the mouse is past an edge, a double click selects a word, the wheel
// scrolls (with Shift sideways).
//
// While focused the editor enables exactly the editing commands that apply
// (Cut, Copy and Clear with a selection, Paste when the clipboard holds
// text, Undo when there is something to undo, Find, Replace, and Search
// again once something was searched for); it disables them all when it
// loses the focus.
//
// Text is UTF-8. Typed characters and pastes go in as UTF-8; a paste is one
// block and one undo step, its line ends in the text's own style.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tui/core/view.h"
#include "platform/tui/editor/editor_dialog.h"
#include "platform/tui/editor/file_editor_model.h"

namespace tui {

class TIndicator;
class TScrollBar;

// The Find dialog's record: the text (at most 80 characters) and the option
// bits (FindOption: case sensitive 1, whole words only 2).
struct TFindDialogRec {
  static constexpr std::size_t kMaxText = 80;
  std::string find;
  std::uint16_t options = 0;
  // As a dialog's data record: {find, options}.
  TDataRecord ToRecord() const;
  void FromRecord(const TDataRecord& record);
};

// The Replace dialog's record: find and replacement text (80 characters
// each) and the option bits (also prompt on replace 4, replace all 8).
struct TReplaceDialogRec {
  static constexpr std::size_t kMaxText = 80;
  std::string find;
  std::string replace;
  std::uint16_t options = 0;
  // As a dialog's data record: {find, replace, options}.
  TDataRecord ToRecord() const;
  void FromRecord(const TDataRecord& record);
};

// How an editor asks the program to show a message or run a dialog: the
// situation and its information (see EditorDialog for what info points
// to), answered with the command that ended the box or dialog.
using TEditorDialog = std::uint16_t (*)(EditorDialog dialog, void* info);
// Answers everything with cmCancel.
std::uint16_t DefEditorDialog(EditorDialog dialog, void* info);

class TEditor : public TView {
 public:
  // No limit on the size of the text but memory.
  static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max() / 2;

  // The scroll bars and the indicator are observed (owned by the same
  // group) and may be null. max_size caps the text (a memo's limit).
  TEditor(const TRect& bounds, TScrollBar* h_scroll_bar, TScrollBar* v_scroll_bar,
          TIndicator* indicator, std::size_t max_size = kNoLimit);
  ~TEditor() override;

  // The function the program installs; DefEditorDialog until then.
  static TEditorDialog editorDialog;
  // The editor whose text Cut and Copy fill and Paste reads (the program's
  // clipboard window); null for none.
  static TEditor* clipboard;
  // Makes editor the clipboard (null: none), with undo off for it.
  static void SetClipboard(TEditor* editor);
  // What the Find and Replace dialogs start with, and what Search again
  // repeats; shared by all editors.
  static TFindDialogRec findRecord;
  static TReplaceDialogRec replaceRecord;
  static SearchRequest lastSearch;
  // The most bytes Cut and Copy hand to the terminal's clipboard as well.
  static constexpr std::size_t kMaxSystemClipboard = 100 * 1024;
  // Puts text into the clipboard, replacing what it held, and hands it to
  // the terminal's clipboard as Copy does. False, with nothing changed, when
  // there is no clipboard or it cannot hold the text.
  static bool CopyToClipboard(std::string_view text);

  EditorModel& model() { return document_.editor(); }
  const EditorModel& model() const { return document_.editor(); }
  bool IsClipboard() const { return clipboard == this; }

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t flags, bool enable) override;
  void ChangeBounds(const TRect& bounds) override;
  // cmValid: whether the editor was built (its file loaded).
  bool Valid(std::uint16_t command) override;
  // 1 normal text, 2 selected text, 3 control characters (the window's).
  const TPalette& GetPalette() const override;

  // Replaces the whole text (cursor at the start, history forgotten, not
  // modified); false when it does not fit.
  bool SetText(std::string_view text);
  // Inserts text at the cursor in place of the selection, as one undo step.
  bool InsertText(std::string_view text);
  // The block operations; each returns whether it did anything.
  bool ClipCut();
  bool ClipCopy();
  bool ClipPaste();
  bool ClearSelection();
  bool Undo();
  bool Redo();
  // The search commands, asking through editorDialog.
  void Find();
  void Replace();
  void SearchAgain();

  // Shows the text from column x and line y (kept inside the text).
  void ScrollTo(int x, int y);
  // Takes in a change made to the model from outside: scroll bars,
  // indicator, commands and cursor follow, and the view is drawn.
  void Refresh();
  // Enables the editing commands that apply (when focused).
  void UpdateCommands();

  // The top-left cell shown: x the column, y the line.
  TPoint delta;
  // The size of the area the scroll bars span: columns and lines.
  TPoint limit;
  TScrollBar* hScrollBar;  // observed, owned by the same group
  TScrollBar* vScrollBar;
  TIndicator* indicator;
  bool isValid = true;

  // --- Streams ---
  explicit TEditor(TStreamableInit);
  // The view, the links to the scroll bars and the indicator, the size
  // limit, overwrite and auto-indent, the selection and the scroll position.
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

 protected:
  FileEditorModel& document() { return document_; }
  const FileEditorModel& document() const { return document_; }
  // An edit the model refused: a beep for an editor with a size limit (the
  // text would not fit), the out-of-memory message otherwise.
  void EditFailed();
  // Puts back the selection and scroll position read by Load, now that the
  // text is there (memo and file editor call it after loading their text).
  void RestorePlace();
  // Every command an editor may enable.
  static const TCommandSet& EditorCommands();
  // The commands that apply now, among EditorCommands().
  virtual TCommandSet AvailableCommands() const;
  // Handles the key; false when it is not one of the editor's.
  virtual bool HandleKey(const TEvent& event);

 private:
  // The cursor's line and column, found once per change (each is a search
  // in the line index).
  struct CursorCell {
    std::size_t line = 0;
    int column = 0;
  };
  CursorCell Where() const;
  // After a change: keep the cursor in view (track), set limits, scroll
  // bars, indicator, cursor and commands, and draw.
  void Update(bool track);
  void TrackCursor(const CursorCell& at);
  void UpdateLimits(const CursorCell& at);
  void SyncScrollBars();
  void ShowCursorPos(const CursorCell& at);
  // ScrollTo without placing the cursor (Update does that).
  void Scroll(int x, int y);
  void HandleMouse(TEvent& event);
  void DoSearch(const SearchRequest& request);
  // The text a paste event carries, as UTF-8.
  static std::string PastedText(const TEvent& event);
  // Hands text to the terminal's clipboard (OSC 52) when it is not too large.
  static void SendToSystemClipboard(std::string_view text);

  FileEditorModel document_;
  bool syncing_ = false;
  std::vector<ScreenCell> cells_;  // one line while drawing
  // What Load read, for RestorePlace.
  struct Place {
    std::size_t anchor = 0;
    std::size_t cursor = 0;
    TPoint delta;
  };
  Place loaded_;
};

}  // namespace tui
