#pragma once
// Keeping the previous version of an input file before a form writes over
// it: the file is renamed to the same name with the extension ".BAK".

#include <string>

#include "methodio/messages.h"

namespace sumvelta {

// How writing a file went: ok, or the lines of the message box that says why
// not (the reason first, then what failed and the file's name).
struct FileOutcome {
  bool ok = true;
  FileMessage failure;
};

// The name the previous version of name is kept under: the same directory
// and base name with the extension ".BAK" (never cut to a length). Empty when
// name already has the extension ".BAK" in any letter case.
std::string BackupName(const std::string& name);

// Renames an existing file called name to its BackupName, replacing an older
// copy. Does nothing for a ".BAK" name, for a name that does not exist and
// for one that is not a file (a directory, a device). Fails, with name left
// where it was, when the rename is refused.
FileOutcome BackupInputFile(const std::string& name);

}  // namespace sumvelta
