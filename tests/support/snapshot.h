#pragma once
// Texts compared with snapshot files: the screens of the headless terminal
// and the tables tests derive from running dialogs.
//
// A snapshot NAME ("app/desktop/start_up") is the file
// tests/snapshots/NAME.txt. On a difference the actual text is written
// beside it as NAME.actual.txt and the failure lists the rows that differ,
// with a marker under the differing characters. With SUMVELTA_UPDATE_GOLDEN
// set the snapshots are written from the actual texts instead (read each
// one before committing it).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace sumvelta::testing {

inline bool UpdatingSnapshots() {
  return std::getenv("SUMVELTA_UPDATE_GOLDEN") != nullptr;
}

inline std::filesystem::path SnapshotPath(std::string_view name) {
  return std::filesystem::path(SUMVELTA_SOURCE_DIR) / "tests" / "snapshots" /
         (std::string(name) + ".txt");
}

namespace snapshot_detail {

// The text's rows without their line ends; a last row without one counts.
inline std::vector<std::string> Rows(std::string_view text) {
  std::vector<std::string> rows;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    rows.emplace_back(text.substr(0, nl));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return rows;
}

// The row cut into its characters (UTF-8 sequences kept whole).
inline std::vector<std::string_view> Characters(std::string_view row) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < row.size()) {
    std::size_t end = at + 1;
    while (end < row.size() && (static_cast<unsigned char>(row[end]) & 0xC0) == 0x80) ++end;
    out.push_back(row.substr(at, end - at));
    at = end;
  }
  return out;
}

// "^" under each character where the rows differ, blanks elsewhere.
inline std::string Marker(std::string_view expected, std::string_view actual) {
  const std::vector<std::string_view> e = Characters(expected), a = Characters(actual);
  std::string marker;
  for (std::size_t i = 0; i < std::max(e.size(), a.size()); ++i) {
    marker += i < e.size() && i < a.size() && e[i] == a[i] ? ' ' : '^';
  }
  while (!marker.empty() && marker.back() == ' ') marker.pop_back();
  return marker;
}

}  // namespace snapshot_detail

// The rows where two texts differ, each as expected, actual and a marker;
// a text's line ends count (a missing last one is said so).
inline std::string DescribeDifference(std::string_view expected, std::string_view actual) {
  using namespace snapshot_detail;
  const std::vector<std::string> e = Rows(expected), a = Rows(actual);
  std::ostringstream out;
  int shown = 0;
  for (std::size_t row = 0; row < std::max(e.size(), a.size()); ++row) {
    const bool has_e = row < e.size(), has_a = row < a.size();
    if (has_e && has_a && e[row] == a[row]) continue;
    if (++shown > 30) {
      out << "(more rows differ)\n";
      break;
    }
    out << "row " << row << ":\n";
    out << "  expected |" << (has_e ? e[row] : "") << (has_e ? "|" : " (no such row)") << "\n";
    out << "  actual   |" << (has_a ? a[row] : "") << (has_a ? "|" : " (no such row)") << "\n";
    if (has_e && has_a) out << "            " << Marker(e[row], a[row]) << "\n";
  }
  if (shown == 0) {
    out << "the rows are equal, but " << (expected.ends_with('\n') ? "the actual" : "the expected")
        << " text has no line end after its last row\n";
  }
  return out.str();
}

// Equal texts, or the rows where they differ and both texts in full.
inline ::testing::AssertionResult SameText(std::string_view actual, std::string_view expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << DescribeDifference(expected, actual) << "actual text:\n"
                                       << actual;
}

// The text against the snapshot file (see above).
inline ::testing::AssertionResult MatchesSnapshotFile(std::string_view actual,
                                                      const std::filesystem::path& file) {
  std::filesystem::path actual_file = file;
  actual_file.replace_extension(".actual" + file.extension().string());
  std::error_code ignored;
  if (UpdatingSnapshots()) {
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary);
    out << actual;
    std::filesystem::remove(actual_file, ignored);
    if (!out.flush()) return ::testing::AssertionFailure() << "could not write " << file.string();
    return ::testing::AssertionSuccess();
  }
  std::ifstream in(file, std::ios::binary);
  const bool exists = in.is_open();
  std::ostringstream expected;
  if (exists) expected << in.rdbuf();
  if (exists && expected.str() == actual) {
    std::filesystem::remove(actual_file, ignored);
    return ::testing::AssertionSuccess();
  }
  std::filesystem::create_directories(file.parent_path(), ignored);
  std::ofstream(actual_file, std::ios::binary) << actual;
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  if (!exists) {
    failure << "there is no snapshot " << file.string() << "\n";
  } else {
    failure << "the text differs from the snapshot " << file.string() << "\n"
            << DescribeDifference(expected.str(), actual);
  }
  return failure << "the actual text is in " << actual_file.string()
                 << " (SUMVELTA_UPDATE_GOLDEN=1 writes it as the snapshot)";
}

// The snapshot's text, for a test that compares a part of it; empty when
// there is none.
inline std::string SnapshotText(std::string_view name) {
  std::ifstream in(SnapshotPath(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text against the snapshot NAME.
inline ::testing::AssertionResult MatchesSnapshot(std::string_view actual, std::string_view name) {
  return MatchesSnapshotFile(actual, SnapshotPath(name));
}

}  // namespace sumvelta::testing
