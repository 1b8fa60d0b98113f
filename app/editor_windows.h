#pragma once
// Editor windows on the desktop: opening files, untitled texts and the
// clipboard, and the files named on the command line.

#include <string>
#include <string_view>

#include "platform/tui/editor/edit_window.h"

namespace sumvelta {

// Opens a new editor window on the file (empty: an untitled text), covering
// the whole desktop, without a window number, in front of the others, and
// hidden unless visible. Its title is the file's full path; names are used
// whole, however long. A file that cannot be read shows message 2, one too
// large for memory message 17 (through the editors' dialog function), and
// opens nothing; returns the window, or null.
tui::TEditWindow* OpenEditorWindow(std::string_view file_name, bool visible);

// Shows a file the program has just written (a method's report): the
// front-most unmodified editor window on that file is read again from the
// file and brought to the front; when there is none (or only windows with
// unsaved changes, which are left as they are) a new window opens on it, as
// OpenEditorWindow does. Returns the window, or null.
tui::TEditWindow* ShowWrittenFile(std::string_view file_name);

// The Open dialog ("FileOpenDialog", starting on start: a wildcard, a
// directory or a path with a wildcard); unless it is cancelled, opens the
// file chosen in a visible editor window.
void ChooseFileToOpen(const std::string& start = "*.*");

// The window whose editor is the clipboard; null when there is none.
tui::TEditWindow* ClipboardWindow();

// Opens the clipboard's window (untitled, hidden) and makes its editor the
// clipboard, with undo off. Returns the window, or null.
tui::TEditWindow* OpenClipboardWindow();

// Show clipboard: selects the clipboard's window and makes it visible.
void ShowClipboard();

// One file named on the command line: a directory (with or without a
// trailing "/") stands for all files of that directory ("*.*" is added); a name with "*" or "?"
// runs the Open dialog, which starts in that directory with that pattern;
// any other opens the file in a visible editor window.
void OpenCommandLineFile(const std::string& argument);

}  // namespace sumvelta
