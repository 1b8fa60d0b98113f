#pragma once
// The situations in which an editor needs the program to show a message or
// run a dialog for it. The program installs one function that handles them
// all and hands the pressed button's command back to the editor.

namespace tui {

enum class EditorDialog : int {
  kOutOfMemory = 0,     // "Not enough memory available to complete operation."
  kReadError = 1,       // the file cannot be read; info: its full path
  kWriteError = 2,      // the file cannot be written; info: its full path
  kCreateError = 3,     // the file cannot be created; info: its full path
  kSaveModified = 4,    // a modified file is being closed; info: its full path
  kSaveUntitled = 5,    // modified untitled text is being closed
  kSaveAs = 6,          // ask for a file name to save under
  kFind = 7,            // the Find dialog on the find record
  kSearchFailed = 8,    // "Search string not found."
  kReplace = 9,         // the Replace dialog on the replace record
  kReplacePrompt = 10,  // confirm one replacement; info: the cursor on the screen
  kFileTooLarge = 11,   // no memory to load the file; info: its full path
};

}  // namespace tui
