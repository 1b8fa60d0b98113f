#pragma once
// The change-directory dialog: a directory name field with its history and
// a tree of the directory shown: the path from the root to it, one level per
// line, then its subdirectories. While the tree has the focus the name field
// shows the path of its focused entry. "Chdir" (or a double click in the
// tree) shows the named directory in the tree, "Revert" the one that was
// current when the dialog opened, and OK makes the named directory (the
// shown one when the field is empty) the process's current directory. A
// directory that does not exist or cannot be entered gives a message and
// the dialog stays. The name field's history keeps only names of
// directories. The dialog has no data record.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tui/controls/input_line.h"
#include "platform/tui/controls/list_viewer.h"
#include "platform/tui/core/dialog.h"

namespace tui {

// One line of the tree.
struct TDirEntry {
  std::string text;  // as drawn: indent, line glyphs and the name (code page)
  std::string path;  // full path, as the file system spells it
  bool operator==(const TDirEntry&) const = default;
};

// The lines of the tree for dir with its subdirectories (names), and the
// index of dir's own line.
std::vector<TDirEntry> DirectoryTree(const std::string& dir,
                                     const std::vector<std::string>& subdirs, int& current);

// The tree; the shown directory's line is marked as selected.
class TDirListBox : public TListViewer {
 public:
  TDirListBox(const TRect& bounds, TScrollBar* v_scroll_bar);

  // Shows dir and its subdirectories; the focus goes to dir's line.
  void NewDirectory(const std::string& dir);
  const std::vector<TDirEntry>& entries() const { return entries_; }
  int current() const { return current_; }
  // The focused entry; nullptr for an empty tree.
  const TDirEntry* FocusedEntry() const;

  std::string GetText(int item, int max_len) const override;
  bool IsSelected(int item) const override { return item == current_; }
  void FocusItem(int item) override;
  void SelectItem(int item) override;
  void SetState(std::uint16_t flags, bool enable) override;

  // --- Streams: the list viewer, then the entries and the shown line ---
  explicit TDirListBox(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

 private:
  std::vector<TDirEntry> entries_;
  int current_ = 0;
};

class TChDirDialog : public TDialog {
 public:
  // The standard layout (48 x 18), its name field keeping the history list
  // history_id; it shows the process's current directory.
  explicit TChDirDialog(std::uint8_t history_id);

  void HandleEvent(TEvent& event) override;
  // For cmOK: changes the process's current directory, or says why not and
  // returns false.
  bool Valid(std::uint16_t command) override;
  void GetData(TDataRecord& record) const override;
  void SetData(const TDataRecord& record, std::size_t& next) override;

  // Shows dir in the tree (and its path in the name field); false after a
  // message when it cannot be entered.
  bool ShowDirectory(std::string dir);
  // The full path the name field names; the shown directory when it is empty.
  std::string ChosenDirectory() const;
  const std::string& shown() const { return shown_; }
  const std::string& original() const { return original_; }

  // --- Streams: the dialog, then the shown and original directories and
  // which subviews are the name field and the tree ---
  explicit TChDirDialog(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  TInputLine* dirInput = nullptr;  // its own subviews
  TDirListBox* dirList = nullptr;

 private:
  // Puts a path into the name field, remembering its spelling.
  void ShowPath(const std::string& path);
  // The name field's history takes only what names a directory.
  void FilterHistory();

  std::string shown_;
  std::string original_;
  // The path last put into the name field and its text there: a field that
  // still holds that text names that path (whatever "?" it shows).
  std::string filledPath_;
  std::string filledText_;
};

}  // namespace tui
