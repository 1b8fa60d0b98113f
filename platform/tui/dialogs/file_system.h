#pragma once
// What the file and directory dialogs read of the file system, and how they
// show names. Paths are kept as the file system spells them (UTF-8 bytes) and
// are never cut; views show them as code-page text (DisplayName), and text
// the user typed goes back with FileSystemName.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tui {

// The longest path the dialogs' input lines take (the system's limit less
// its terminator).
inline constexpr int kMaxPathLength = 4095;

// One entry of a directory listing.
struct TFileEntry {
  std::string name;  // as the file system spells it; ".." for the parent
  bool directory = false;
  std::int64_t size = 0;
  std::int64_t time = 0;  // last modification, seconds since the epoch
  bool operator==(const TFileEntry&) const = default;
};

// Code-page text for a UTF-8 name: every character the code page has as its
// byte, anything else (a control character, a character the code page
// lacks, each ill-formed part of the UTF-8: see term::DecodeUtf8) as "?".
std::string DisplayName(std::string_view raw);
// The UTF-8 spelling of code-page text (the inverse of DisplayName for
// names it shows without "?").
std::string FileSystemName(std::string_view text);
// The text, cut to width columns with "»" as its last column when it does
// not fit; a trailing "/" stays visible.
std::string FitText(std::string_view text, int width);
// The path cut at the left to width columns, "..." showing the cut.
std::string FitPathLeft(std::string_view path, int width);

// True when the name holds a wildcard character (* or ?).
bool IsWildcard(std::string_view name);
// True when the name matches one of the wildcard's patterns (separated by
// ";", blanks around them ignored), letter case ignored. "*.*" and "*"
// match every name, also one without a dot.
bool MatchesWildcard(std::string_view name, std::string_view wildcard);

// The absolute, normalised path that name stands for in the directory dir
// (itself absolute): an absolute name as it is, "~" and "~/..." in the home
// directory, anything else below dir. No trailing "/" except for the root.
std::string ResolvePath(std::string_view dir, std::string_view name);
// The directory holding path ("/" for the root itself).
std::string ParentPath(std::string_view path);
// The process's current directory; "/" when it cannot be told.
std::string CurrentDirectory();
bool IsDirectory(const std::string& path);
bool Exists(const std::string& path);
// 0 when the directory can be made current, otherwise the errno that says
// why not (ENOTDIR for something that is not a directory).
int CanEnter(const std::string& path);

// Reads the directory: its subdirectories (with ".." first, except at the
// root) and the files matching the wildcard, directories first, then files,
// each sorted by name with letter case ignored. Names starting with a dot
// are left out unless the wildcard asks for them (a pattern starting with a
// dot). Returns 0, or the errno when the directory cannot be read (out is
// then unchanged).
int ReadFileEntries(const std::string& dir, std::string_view wildcard,
                    std::vector<TFileEntry>& out);
// The names of the subdirectories of dir that do not start with a dot,
// sorted with letter case ignored; empty when it cannot be read.
std::vector<std::string> ReadSubdirectories(const std::string& dir);

// The text of a message about a directory or file, with the system's reason:
// FormatStr(format, {shown path, reason}).
std::string PathMessage(std::string_view format, const std::string& path, int error);

}  // namespace tui
