/*
 * Keeps pairs of path and method, newest first, for the life of the process, and moves them to and
 * from a stream. All functions work on the one list behind List(), and paths are compared exactly
 * as given. Remembering and loading both keep a path from appearing twice.
 */
#include "app/input_file_methods.h"

#include <algorithm>

namespace sumvelta {

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries& List() {
  static Entries entries;
  return entries;
}

Entries::iterator Find(Entries& entries, std::string_view path) {
  return std::find_if(entries.begin(), entries.end(),
                      [&](const auto& entry) { return entry.first == path; });
}

// A path and a batch name: four bytes of length, one, and a byte each.
constexpr std::size_t kMinEntryBytes = 4 + 1 + 1 + 1;

}  // namespace

std::string LastMethodFor(std::string_view path) {
  Entries& entries = List();
  const auto it = Find(entries, path);
  return it == entries.end() ? std::string() : it->second;
}

void RememberMethodFor(std::string_view path, std::string_view method) {
  Entries& entries = List();
  // The old entry goes first, so a repeat run moves its file to the front without pushing another
  // out. With 64 files listed, a new one makes 65 and the resize drops the last.
  if (const auto it = Find(entries, path); it != entries.end()) entries.erase(it);
  entries.insert(entries.begin(), {std::string(path), std::string(method)});
  if (entries.size() > kMaxInputFileMethods) entries.resize(kMaxInputFileMethods);
}

void ClearInputFileMethods() {
  List().clear();
}

bool NoInputFileMethods() {
  return List().empty();
}

void StoreInputFileMethods(tui::TStream& s) {
  const Entries& entries = List();
  s.WriteU16(static_cast<std::uint16_t>(entries.size()));
  for (const auto& [path, method] : entries) {
    s.WriteLongString(path);
    s.WriteString(method);
  }
}

void LoadInputFileMethods(tui::TStream& s) {
  const std::size_t count = s.ReadCount(kMaxInputFileMethods, kMinEntryBytes);
  // Entries gather in a local list that replaces the shared one only after the last was read, so a
  // failure halfway changes nothing.
  Entries entries;
  for (std::size_t i = 0; i < count && s.ok(); ++i) {
    std::string path = s.ReadLongString();
    std::string method = s.ReadString();
    if (!s.ok() ||
        !s.Check(!path.empty() && !method.empty() && Find(entries, path) == entries.end()))
      return;
    entries.emplace_back(std::move(path), std::move(method));
  }
  if (s.ok()) List() = std::move(entries);
}

}  // namespace sumvelta
