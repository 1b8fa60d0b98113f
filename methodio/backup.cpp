#include "methodio/backup.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "methodio/input_source.h"

namespace sumvelta {

namespace {

// DOS names ignore letter case, and so does this test.
bool IsBakExtension(std::string_view extension) {
  constexpr std::string_view kBak = ".bak";
  return std::equal(
      extension.begin(), extension.end(), kBak.begin(), kBak.end(),
      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

std::string BackupName(const std::string& name) {
  std::filesystem::path path(name);
  if (IsBakExtension(path.extension().string())) return {};
  path.replace_extension(".BAK");
  return path.string();
}

FileOutcome BackupInputFile(const std::string& name) {
  const std::string backup = BackupName(name);
  if (backup.empty()) return {};
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0) return {};
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return {};
  // rename replaces an older copy in one step, so there is no moment at
  // which neither the old copy nor the file it is about to become is there.
  if (std::rename(name.c_str(), backup.c_str()) != 0) {
    return {false,
            {{FileErrorReason(errno), "Unable to keep the previous input file as:", backup}}};
  }
  return {};
}

}  // namespace sumvelta
