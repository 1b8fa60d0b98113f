#pragma once
// The method last run on each input file from its editor window (Tools, Run
// File in Window), so that the next run on that file proposes it: the
// file's full path and the method's batch name ("bisection"), most recent
// first. The program keeps one such list for the whole run; the saved
// desktop keeps it too.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/tui/core/stream.h"

namespace sumvelta {

// The most files the list keeps; remembering one more forgets the oldest.
inline constexpr std::size_t kMaxInputFileMethods = 64;

// The batch name of the method last run on path; empty for none.
std::string LastMethodFor(std::string_view path);
// Puts path at the front of the list with method.
void RememberMethodFor(std::string_view path, std::string_view method);
void ClearInputFileMethods();
bool NoInputFileMethods();

// The list as the desktop file holds it: a 16-bit count, then for each file
// its path (long string) and the method's batch name (string), neither
// empty, no path twice.
void StoreInputFileMethods(tui::TStream& s);
// Reads such a list and makes it the program's; a list that cannot be read
// whole is refused (the stream's status says so) and the list stays.
void LoadInputFileMethods(tui::TStream& s);

}  // namespace sumvelta
