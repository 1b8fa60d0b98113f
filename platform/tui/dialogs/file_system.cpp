/*
 * Reads directories for the dialogs and turns names and paths into display text and back.
 * ReadFileEntries splits the wildcard with Patterns to decide on hidden names, and MatchesWildcard
 * splits it the same way to test each file, so both judge the same pieces. Paths reach the system
 * calls in their raw spelling, and PathMessage converts one with DisplayName just for its text.
 * Nothing is kept between calls. A failure shows in the result: an errno, false, an empty list or
 * "/".
 */
#include "platform/tui/dialogs/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/terminal/utf8.h"
#include "platform/tui/core/glyphs.h"
#include "platform/tui/core/text.h"

namespace tui {
namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Letter case ignored, then the exact bytes, so that the order is total.
bool NameLess(const std::string& a, const std::string& b) {
  // Neither less nor greater means equal but for letter case, and then the bytes decide: "README"
  // comes before "Readme" because 'E' (0x45) is below 'e' (0x65).
  const bool less =
      std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Compared as unsigned, so that UTF-8 bytes from 0x80 up sort after ASCII also where char
        // is signed.
        return static_cast<unsigned char>(Lower(x)) < static_cast<unsigned char>(Lower(y));
      });
  const bool greater =
      std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
        return static_cast<unsigned char>(Lower(x)) < static_cast<unsigned char>(Lower(y));
      });
  if (less || greater) return less;
  return a < b;
}

std::vector<std::string> Patterns(std::string_view wildcard) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // For "*.c; *.h" the first part ends at 3 and the next starts at 4. No further ";" is found, so
  // end becomes 8, start becomes 9 and the loop stops.
  while (start <= wildcard.size()) {
    std::size_t end = wildcard.find(';', start);
    if (end == std::string_view::npos) end = wildcard.size();
    std::string_view part = wildcard.substr(start, end - start);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    // Callers may take front() of each pattern, so empty parts, as from ";;" or an empty wildcard,
    // must not get into the list.
    if (!part.empty()) out.emplace_back(part);
    start = end + 1;
  }
  return out;
}

using DirHandle = std::unique_ptr<DIR, int (*)(DIR*)>;

}  // namespace

std::string DisplayName(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    const term::Utf8Char c = term::DecodeUtf8(raw.substr(i));
    i += c.length;
    std::optional<std::uint8_t> byte;
    if (c.well_formed) byte = CodePageByte(c.ch);
    out += byte ? static_cast<char>(*byte) : '?';
  }
  return out;
}

std::string FileSystemName(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      term::AppendUtf8(out, Glyph(b));
    }
  }
  return out;
}

std::string FitText(std::string_view text, int width) {
  if (width <= 0) return {};
  const auto w = static_cast<std::size_t>(width);
  if (text.size() <= w) return std::string(text);
  // "documents/" in 6 columns keeps "docu", then the cut mark and the slash. In a single column
  // the slash is given up for the mark.
  const bool slash = text.back() == '/' && w >= 2;
  std::string out(text.substr(0, w - (slash ? 2 : 1)));
  out += '\xAF';  // »
  if (slash) out += '/';
  return out;
}

std::string FitPathLeft(std::string_view path, int width) {
  if (width <= 0) return {};
  const auto w = static_cast<std::size_t>(width);
  if (path.size() <= w) return std::string(path);
  // Up to three columns leave no room for the dots and some text, so just the tail is shown. In 10
  // columns "/home/user/src" becomes "...ser/src".
  if (w <= 3) return std::string(path.substr(path.size() - w));
  return "..." + std::string(path.substr(path.size() - (w - 3)));
}

bool IsWildcard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

bool MatchesWildcard(std::string_view name, std::string_view wildcard) {
  const std::string n(name);
  for (const std::string& p : Patterns(wildcard)) {
    // fnmatch would ask for a dot in the name for "*.*", hence the shortcut. An empty pattern list
    // matches nothing.
    if (p == "*" || p == "*.*") return true;
    if (::fnmatch(p.c_str(), n.c_str(), FNM_CASEFOLD) == 0) return true;
  }
  return false;
}

std::string ResolvePath(std::string_view dir, std::string_view name) {
  namespace fs = std::filesystem;
  fs::path p;
  const char* home = std::getenv("HOME");
  if ((name == "~" || name.starts_with("~/")) && home != nullptr && *home == '/') {
    // For a bare "~" the minimum is 1, which leaves an empty rest; "~/src" leaves "src". Without
    // an absolute HOME, "~" is taken as an ordinary name below dir.
    p = fs::path(home) / std::string(name.substr(std::min<std::size_t>(2, name.size())));
  } else if (name.starts_with("/")) {
    p = std::string(name);
  } else {
    p = fs::path(std::string(dir)) / std::string(name);
  }
  // Purely textual: "/a/b/../c" gives "/a/c" even when b is a link. The result can end in "/", as
  // "/a/" for "/a/b/..", which the loop below takes off.
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s.empty() ? "/" : s;
}

std::string ParentPath(std::string_view path) {
  std::string s = std::filesystem::path(std::string(path)).parent_path().string();
  return s.empty() ? "/" : s;
}

std::string CurrentDirectory() {
  // With an error code the call does not throw when the directory cannot be told, for instance
  // after it was removed.
  std::error_code ec;
  std::string s = std::filesystem::current_path(ec).string();
  if (ec || s.empty() || s[0] != '/') return "/";
  return s;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

int CanEnter(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  // Search permission is what entering needs. Listing needs read permission, so ReadFileEntries
  // can still fail where this returns 0.
  if (::access(path.c_str(), X_OK) != 0) return errno;
  return 0;
}

int ReadFileEntries(const std::string& dir, std::string_view wildcard,
                    std::vector<TFileEntry>& out) {
  DirHandle d(::opendir(dir.c_str()), ::closedir);
  if (!d) return errno;
  bool show_hidden = false;
  // One pattern with a leading dot shows hidden names for the whole listing, directories too;
  // hidden files must still match a pattern.
  for (const std::string& p : Patterns(wildcard)) show_hidden |= p.front() == '.';
  std::vector<TFileEntry> dirs, files;
  if (dir != "/") {
    TFileEntry up{"..", true, 0, 0};
    struct stat st {};
    if (::fstatat(::dirfd(d.get()), "..", &st, 0) == 0) up.time = st.st_mtime;
    dirs.push_back(up);
  }
  while (const dirent* e = ::readdir(d.get())) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (name[0] == '.' && !show_hidden) continue;
    struct stat st {};
    // A link counts as what it points to; a broken one as a file.
    if (::fstatat(::dirfd(d.get()), name.c_str(), &st, 0) != 0 &&
        ::fstatat(::dirfd(d.get()), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      // Neither lookup worked, as when the entry was deleted after readdir named it; the listing
      // goes on without it.
      continue;
    }
    // Directories are not held against the wildcard, so "*.c" still lets the user move through the
    // tree.
    if (S_ISDIR(st.st_mode)) {
      dirs.push_back({name, true, 0, st.st_mtime});
    } else if (MatchesWildcard(name, wildcard)) {
      files.push_back({name, false, st.st_size, st.st_mtime});
    }
  }
  // std::sort needs a strict order, so ".." compared with itself must give false.
  auto by_name = [](const TFileEntry& a, const TFileEntry& b) {
    if (a.name == "..") return b.name != "..";
    if (b.name == "..") return false;
    return NameLess(a.name, b.name);
  };
  std::sort(dirs.begin(), dirs.end(), by_name);
  std::sort(files.begin(), files.end(), by_name);
  // The first change to out, which is why an early return leaves it as it was.
  out = std::move(dirs);
  out.insert(out.end(), files.begin(), files.end());
  return 0;
}

std::vector<std::string> ReadSubdirectories(const std::string& dir) {
  std::vector<std::string> out;
  DirHandle d(::opendir(dir.c_str()), ::closedir);
  if (!d) return out;
  while (const dirent* e = ::readdir(d.get())) {
    const std::string name = e->d_name;
    // This also drops "." and "..".
    if (name[0] == '.') continue;
    struct stat st {};
    if (::fstatat(::dirfd(d.get()), name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode)) {
      out.push_back(name);
    }
  }
  std::sort(out.begin(), out.end(), NameLess);
  return out;
}

std::string PathMessage(std::string_view format, const std::string& path, int error) {
  return FormatStr(format, {DisplayName(path), std::strerror(error)});
}

}  // namespace tui
