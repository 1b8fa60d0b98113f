#include "platform/tui/editor/search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/tui/editor/characters.h"

namespace tui {

namespace {

// ASCII letters in lower case; every other byte as it is.
constexpr std::array<unsigned char, 256> kFolded = [] {
  std::array<unsigned char, 256> folded{};
  for (int b = 0; b < 256; ++b) {
    folded[static_cast<std::size_t>(b)] =
        static_cast<unsigned char>(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
  }
  return folded;
}();

unsigned char Fold(char c) {
  return kFolded[static_cast<unsigned char>(c)];
}

// Sixteen bytes, compared and folded lane by lane.
using Bytes16 = unsigned char __attribute__((vector_size(16)));

// The 16 bytes at p with ASCII letters in lower case.
Bytes16 LoadFolded(const char* p) {
  Bytes16 bytes;
  std::memcpy(&bytes, p, sizeof bytes);
  const auto upper = reinterpret_cast<Bytes16>((bytes >= 'A') & (bytes <= 'Z'));
  return bytes | (upper & 0x20);
}

// Finds pattern in one contiguous piece of text, starting at offset. With
// letter case ignored it compares the pattern's first and last bytes,
// folded, at sixteen places at once, and the whole pattern only where both
// match: no table to look up per byte.
class PieceFinder {
 public:
  PieceFinder(std::string_view pattern, bool case_sensitive)
      : pattern_(pattern), case_sensitive_(case_sensitive) {
    for (char c : pattern_) folded_ += static_cast<char>(Fold(c));
  }

  std::size_t Find(std::string_view piece, std::size_t offset) const {
    if (offset > piece.size()) return std::string_view::npos;
    if (case_sensitive_) return piece.find(pattern_, offset);
    const std::size_t length = folded_.size();
    if (piece.size() - offset < length) return std::string_view::npos;
    const char* text = piece.data();
    const std::size_t last_start = piece.size() - length;  // the last place a match can start
    std::size_t at = offset;
    const auto first = static_cast<unsigned char>(folded_.front());
    const auto last = static_cast<unsigned char>(folded_.back());
    for (; at + 15 <= last_start; at += 16) {
      const auto both = reinterpret_cast<Bytes16>((LoadFolded(text + at) == first) &
                                                  (LoadFolded(text + at + length - 1) == last));
      std::uint64_t lanes[2];
      std::memcpy(lanes, &both, sizeof lanes);
      if ((lanes[0] | lanes[1]) == 0) continue;
      for (std::size_t k = 0; k < 16; ++k) {
        if (both[k] != 0 && MatchesFolded(text + at + k)) return at + k;
      }
    }
    for (; at <= last_start; ++at) {
      if (MatchesFolded(text + at)) return at;
    }
    return std::string_view::npos;
  }

 private:
  bool MatchesFolded(const char* text) const {
    for (std::size_t i = 0; i < folded_.size(); ++i) {
      if (Fold(text[i]) != static_cast<unsigned char>(folded_[i])) return false;
    }
    return true;
  }

  std::string_view pattern_;
  bool case_sensitive_;
  std::string folded_;  // the pattern with letter case ignored
};

}  // namespace

std::optional<TextMatch> FindText(const TextBuffer& text, std::string_view pattern,
                                  TextBuffer::Pos from, std::uint16_t options) {
  const std::size_t length = pattern.size();
  if (length == 0 || from > text.size() || text.size() - from < length) return std::nullopt;
  const PieceFinder finder(pattern, (options & kCaseSensitive) != 0);
  const auto acceptable = [&](TextBuffer::Pos at) {
    const TextBuffer::Pos end = at + length;
    if (UnitStart(text, at) != at || UnitStart(text, end) != end) return false;
    if ((options & kWholeWordsOnly) == 0) return true;
    return !(at > 0 && IsWordByte(text.ByteAt(at - 1))) && !IsWordByte(text.ByteAt(end));
  };
  // The text lies in at most two pieces: matches inside the first, those
  // that cross into the second, those inside the second, in text order.
  const auto [first, second] = text.Pieces(from, text.size());
  for (std::size_t at = finder.Find(first, 0); at != std::string_view::npos;
       at = finder.Find(first, at + 1)) {
    if (acceptable(from + at)) return TextMatch{from + at, from + at + length};
  }
  if (!second.empty() && length > 1) {
    const std::size_t tail = std::min(first.size(), length - 1);
    std::string window(first.substr(first.size() - tail));
    window.append(second.substr(0, length - 1));
    const TextBuffer::Pos base = from + first.size() - tail;
    for (std::size_t at = finder.Find(window, 0); at != std::string_view::npos && at < tail;
         at = finder.Find(window, at + 1)) {
      if (at + length > tail && acceptable(base + at)) {
        return TextMatch{base + at, base + at + length};
      }
    }
  }
  const TextBuffer::Pos base = from + first.size();
  for (std::size_t at = finder.Find(second, 0); at != std::string_view::npos;
       at = finder.Find(second, at + 1)) {
    if (acceptable(base + at)) return TextMatch{base + at, base + at + length};
  }
  return std::nullopt;
}

}  // namespace tui
