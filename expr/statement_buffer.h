#pragma once
// The text of one statement as the evaluator reads it: at most 255
// characters, a formula with ";" appended where it fits.

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace sumvelta::expr {

namespace detail {
// True when the n characters at a and b are the same; eight at a time, as
// a library call costs more than the comparison of a short formula.
inline bool SameChars(const char* a, const char* b, std::size_t n) {
  auto word = [](const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  };
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      if (word(a + i) != word(b + i)) return false;
    }
    return word(a + n - 8) == word(b + n - 8);  // the last eight, overlapping
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Copies n characters from src to dst the same way (dst may be src).
inline void CopyChars(char* dst, const char* src, std::size_t n) {
  if (n >= 8) {
    const std::size_t last = n - 8;
    std::uint64_t tail;
    std::memcpy(&tail, src + last, 8);  // read before any word is written
    for (std::size_t i = 0; i < last; i += 8) std::memmove(dst + i, src + i, 8);
    std::memcpy(dst + last, &tail, 8);
    return;
  }
  for (std::size_t i = 0; i < n; ++i) dst[i] = src[i];
}
}  // namespace detail

// A length-limited statement buffer; text beyond 255 characters is cut off.
// Its length never exceeds kCapacity (asserted in builds with assertions).
class StatementBuffer {
 public:
  static constexpr std::size_t kCapacity = 255;

  void Set(std::string_view text) {
    length_ = 0;
    Append(text);
  }
  // Appends as much of text as fits.
  void Append(std::string_view text) {
    const std::size_t n = text.size() < kCapacity - length_ ? text.size() : kCapacity - length_;
    text.copy(chars_.data() + length_, n);
    length_ += n;
    ++version_;
    assert(length_ <= kCapacity);
  }
  // Set(text) and Append(";"): the statement of a formula. A buffer that
  // holds that statement already is left as it is.
  [[gnu::always_inline]] void SetStatement(std::string_view text) {
    const std::size_t n = text.size() < kCapacity ? text.size() : kCapacity;
    const std::size_t total = n < kCapacity ? n + 1 : n;
    if (length_ == total && (n == kCapacity || chars_[n] == ';') &&
        detail::SameChars(chars_.data(), text.data(), n)) {
      return;
    }
    detail::CopyChars(chars_.data(), text.data(), n);
    if (n < kCapacity) chars_[n] = ';';
    length_ = total;
    ++version_;
    assert(length_ <= kCapacity);
  }
  std::string_view view() const {
    assert(length_ <= kCapacity);
    return {chars_.data(), length_};
  }
  std::string str() const { return std::string(view()); }
  // Changes with every Set and Append and with every SetStatement that
  // changes the text, so that the evaluator can tell the text it compiled last without
  // reading it again.
  std::uint64_t version() const { return version_; }

 private:
  std::array<char, kCapacity> chars_{};
  std::size_t length_ = 0;
  std::uint64_t version_ = 0;
};

}  // namespace sumvelta::expr
