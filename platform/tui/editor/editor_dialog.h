#pragma once
// The situations in which an editor needs the program to show a message or
// run a dialog for it. The program installs one function that handles them
// all (TEditor::editorDialog) and hands the pressed button's command back to
// the editor. What the info pointer points to is given for each.

#include <string>

namespace tui {

// The info of the messages about one file that failed: its full path and
// why (an errno value; 0 when none applies, as for a file that is not a
// regular one).
struct FileFailure {
  std::string path;
  int error = 0;
};

enum class EditorDialog : int {
  kOutOfMemory = 0,     // "Not enough memory available to complete operation."; info: null
  kReadError = 1,       // the file cannot be read; info: FileFailure*
  kWriteError = 2,      // the file cannot be written; info: FileFailure*
  kCreateError = 3,     // the file cannot be created; info: FileFailure*
  kSaveModified = 4,    // a modified file is being closed; info: std::string*, its full path
  kSaveUntitled = 5,    // modified untitled text is being closed; info: null
  kSaveAs = 6,          // ask for a file name; info: std::string*, the name in and out
  kFind = 7,            // the Find dialog; info: TFindDialogRec*, in and out
  kSearchFailed = 8,    // "Search string not found."; info: null
  kReplace = 9,         // the Replace dialog; info: TReplaceDialogRec*, in and out
  kReplacePrompt = 10,  // confirm one replacement; info: TPoint*, the cursor on the screen
  kFileTooLarge = 11,   // no memory to load the file; info: FileFailure*
  // The file changed on disk since it was read: overwrite it (cmYes) or
  // leave it alone (anything else)? info: std::string*, its full path.
  kChangedOnDisk = 12,
  // The file is read-only: replace it all the same (cmYes; it stays
  // read-only) or leave it alone? info: std::string*, its full path.
  kReadOnly = 13,
  // The file is larger than the editor opens without asking: open it
  // (cmYes) or not? info: std::string*, its full path.
  kOpenLargeFile = 14,
};

}  // namespace tui
