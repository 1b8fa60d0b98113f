#include "platform/tui/editor/search.h"

#include <algorithm>
#include <functional>

#include "platform/tui/editor/characters.h"

namespace tui {

namespace {

unsigned char Fold(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + ('a' - 'A')) : b;
}

struct FoldedHash {
  std::size_t operator()(char c) const { return Fold(c); }
};
struct FoldedEqual {
  bool operator()(char a, char b) const { return Fold(a) == Fold(b); }
};

// Finds pattern in one contiguous piece of text, starting at offset.
class PieceFinder {
 public:
  PieceFinder(std::string_view pattern, bool case_sensitive)
      : pattern_(pattern),
        case_sensitive_(case_sensitive),
        folded_(pattern.begin(), pattern.end(), FoldedHash{}, FoldedEqual{}) {}

  std::size_t Find(std::string_view piece, std::size_t offset) const {
    if (offset > piece.size()) return std::string_view::npos;
    if (case_sensitive_) return piece.find(pattern_, offset);
    const auto at =
        std::search(piece.begin() + static_cast<std::ptrdiff_t>(offset), piece.end(), folded_);
    return at == piece.end() ? std::string_view::npos
                             : static_cast<std::size_t>(at - piece.begin());
  }

 private:
  std::string_view pattern_;
  bool case_sensitive_;
  std::boyer_moore_horspool_searcher<std::string_view::const_iterator, FoldedHash, FoldedEqual>
      folded_;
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
