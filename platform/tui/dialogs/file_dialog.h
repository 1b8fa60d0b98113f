#pragma once
// The file dialog: a name field with its history, a two-column list of the
// dialog's directory (subdirectories, marked with a trailing "/", then the
// files matching the wildcard), a pane with the focused entry's size, date
// and time, and the buttons. Used to open, save and print files.
//
// The default button (and Enter, and a double click on a file) chooses what
// the name field names, seen from the dialog's directory:
//   - a wildcard (with or without a directory part) refilters the list;
//   - a directory (or any name ending in "/", ".." included) becomes the
//     dialog's directory (the process's current directory is not changed);
//   - anything else is the file: the dialog ends with the button's command
//     and its data record is the file's full path.
// A directory that cannot be read, and (with fdMustExist) a file that does
// not exist, give a message and the dialog stays. While the list has the
// focus the name field shows its focused entry.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tui/controls/input_line.h"
#include "platform/tui/controls/list_viewer.h"
#include "platform/tui/core/dialog.h"
#include "platform/tui/dialogs/file_system.h"

namespace tui {

// File dialog options.
inline constexpr std::uint16_t fdMustExist = 0x0001;  // only existing files (open, print)
// The name field's history takes only the directories typed into it, never
// a wildcard or a file name: a history shared with the change-directory
// dialog, which offers its entries as directories.
inline constexpr std::uint16_t fdDirectoryHistory = 0x0002;

// The list of a directory's entries, two columns in the file dialog.
// Typing letters jumps to the first entry whose name starts with them.
class TFileList : public TListViewer {
 public:
  TFileList(const TRect& bounds, int num_cols, TScrollBar* h_scroll_bar);

  void NewList(std::vector<TFileEntry> entries);
  const std::vector<TFileEntry>& entries() const { return entries_; }
  // The focused entry; nullptr for an empty list.
  const TFileEntry* FocusedEntry() const;
  // An entry as the list and the name field show it ("name/" for a directory).
  static std::string EntryText(const TFileEntry& entry);

  std::string GetText(int item, int max_len) const override;
  void FocusItem(int item) override;
  void SelectItem(int item) override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t flags, bool enable) override;

  // --- Streams: the list viewer, then the entries ---
  explicit TFileList(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

 private:
  std::vector<TFileEntry> entries_;
  std::string search_;  // what was typed to find an entry
};

// Two rows under the list: the directory with the wildcard, then the name,
// size ("Directory" for a directory), date and time of the focused entry.
class TFileInfoPane : public TView {
 public:
  explicit TFileInfoPane(const TRect& bounds);

  void Draw() override;
  // 1: the pane's colour (the dialog's information pane).
  const TPalette& GetPalette() const override;
  void SetPath(std::string path);
  // nullptr for no entry.
  void SetEntry(const TFileEntry* entry);

  // --- Streams: the view, then the path and the entry ---
  explicit TFileInfoPane(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  std::string path;  // as the file system spells it
  bool hasEntry = false;
  TFileEntry entry;
};

class TFileDialog : public TDialog {
 public:
  // The layout of the standard file dialog (67 x 19): the name field with
  // input_label and the history list history_id, the list of the current
  // directory filtered by wildcard, the default button button_title issuing
  // command, Cancel and Help.
  TFileDialog(std::string wildcard, std::string title, std::string input_label,
              std::string button_title, std::uint16_t command, std::uint8_t history_id,
              std::uint16_t dialog_options);

  void HandleEvent(TEvent& event) override;
  // For the dialog's commands: true only when the name field names a file
  // (having refiltered or changed the directory otherwise).
  bool Valid(std::uint16_t command) override;
  // Inserts a second button that ends the dialog with its own command as
  // the default button ends it with the dialog's: on the file the name
  // field names.
  void InsertChoiceButton(const TRect& bounds, std::string title, std::uint16_t command);
  // The record is one string. In: a file name, a path (its directory
  // becomes the dialog's) or a wildcard. Out: the chosen file's full path.
  void GetData(TDataRecord& record) const override;
  void SetData(const TDataRecord& record, std::size_t& next) override;

  // The full path the name field names, as the file system spells it.
  std::string FileName() const;
  const std::string& directory() const { return directory_; }
  const std::string& wildcard() const { return wildcard_; }
  std::uint16_t command() const { return command_; }
  // The second button's command; 0 without one.
  std::uint16_t choiceCommand() const { return choiceCommand_; }
  // Lists dir filtered by pattern; false (after a message) when it cannot
  // be read, the dialog's directory and list staying as they were.
  bool ReadDirectory(const std::string& dir, const std::string& pattern);

  // --- Streams: the dialog, then directory, wildcard, command, options,
  // which subviews are the name field, the list and the pane, and the second
  // button's command ---
  explicit TFileDialog(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  TInputLine* fileName = nullptr;  // its own subviews
  TFileList* fileList = nullptr;
  TFileInfoPane* infoPane = nullptr;

 private:
  // The file-system spelling of the name field's text: the entry's own
  // name when it shows a list entry.
  std::string TypedName() const;
  // Acts on the name field; true when it names a file to end with.
  bool Choose();
  // Lists dir filtered by pattern without a message: 0, or the errno.
  int Refill(const std::string& dir, const std::string& pattern);
  void ShowWildcard();
  void UpdatePane();
  // Gives the name field's history what fdDirectoryHistory asks.
  void FilterHistory();

  std::string directory_;
  std::string wildcard_;
  std::uint16_t command_ = 0;
  std::uint16_t choiceCommand_ = 0;
  std::uint16_t dialogOptions_ = 0;
};

}  // namespace tui
