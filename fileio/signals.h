#pragma once
// What a signal that ends the program leaves behind, and which signals end
// it at all. Every scratch name a NewFile gives its file is listed here
// while the file is not in place yet; RemoveUnfinishedFiles removes them.

namespace fileio {

// Removes the scratch file of every NewFile that is not in place yet.
// Async-signal-safe: meant for handlers that end the program.
void RemoveUnfinishedFiles();

// For every signal whose default action ends the program and that still
// has that action (neither ignored nor handled), installs a handler that
// removes the unfinished files and then ends the program as the signal
// would have (the signal is raised again under its default action). For a
// program without handlers of its own for those signals.
void RemoveUnfinishedFilesOnSignals();

// Makes a write that would pass the file-size limit (ulimit -f) fail with
// EFBIG instead of ending the program with SIGXFSZ. The signal is caught by
// a handler that does nothing, not ignored, so that programs started from
// this one get its default action back. Nothing changes when the signal is
// ignored or handled already.
void FailWritesPastTheSizeLimit();

// The list of unfinished files, for NewFile: List gives path a place (or
// -1 when there is no room or it is too long) and Unlist frees it. Call
// both while signals are held.
int ListUnfinished(const char* path);
void UnlistUnfinished(int place);

}  // namespace fileio
