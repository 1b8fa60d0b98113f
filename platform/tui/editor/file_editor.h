#pragma once
// TFileEditor: an editor bound to a file. It loads the file when it is
// built (a file that cannot be read makes it invalid, after telling the
// user; a very large one is loaded only when the user agrees), saves with
// F2 (cmSave) and under a new name (cmSaveAs), and asks before a modified
// text is closed. Saving never loses the previous file: the new version is
// written beside it and renamed into place (see FileEditorModel); a failed
// save says so and keeps the text, still modified. A file changed on disk
// since it was read, and a read-only file, are replaced only when the user
// agrees.
//
// The clipboard is a file editor without a name that never asks to be
// saved.

#include <string>

#include "platform/tui/editor/editor.h"

namespace tui {

// The full path of a file name: relative names are taken from the current
// directory, "." and ".." are resolved by the name alone (symbolic links
// are kept). Empty stays empty.
std::string FullPath(const std::string& name);

class TFileEditor : public TEditor {
 public:
  // file_name empty: untitled text. Otherwise the file is loaded (under its
  // full path); when it cannot be, editorDialog is told (kReadError or
  // kFileTooLarge, info the path) and Valid(cmValid) is false.
  TFileEditor(const TRect& bounds, TScrollBar* h_scroll_bar, TScrollBar* v_scroll_bar,
              TIndicator* indicator, const std::string& file_name);

  void HandleEvent(TEvent& event) override;
  // cmValid: the file was loaded. cmClose and cmQuit: a modified text asks
  // kSaveModified (or kSaveUntitled) and is saved on Yes; No closes it as it
  // is, anything else keeps it open.
  bool Valid(std::uint16_t command) override;

  // The full path; empty when untitled.
  const std::string& fileName() const { return document().file_name(); }
  bool modified() const { return document().modified(); }
  // Saves under the file's name (Save As for untitled text); true when the
  // text is on disk.
  bool Save();
  // Asks for a name (kSaveAs) and saves under it.
  bool SaveAs();
  // Reads the file again under its name: the text as the file holds it
  // now, not modified, the cursor and the view at its start, the undo steps
  // forgotten. A file that can no longer be read is reported as when it was
  // loaded, and the text stays as it was; false then, and for untitled text.
  bool Reload();

  // --- Streams: the editor, then the file name; loading reads the file
  // again (a file that can no longer be read makes the editor invalid) ---
  explicit TFileEditor(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

 protected:
  // Also Save and Save as.
  TCommandSet AvailableCommands() const override;

 private:
  // Loads the file under name; tells the user and returns false when it
  // cannot.
  bool LoadFile(const std::string& name);
  // Reports a failed load or save; false.
  bool Report(const FileResult& result);
  // Asks whether the read-only file name may be replaced (kReadOnly).
  bool AgreeToReplaceReadOnly(const std::string& name);
  void NameChanged();
};

}  // namespace tui
