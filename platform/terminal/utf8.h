#pragma once
// The program's one UTF-8 codec: encoding, and decoding under one rule for
// ill-formed input, which every reader of UTF-8 text follows.

#include <cstddef>
#include <string>
#include <string_view>

namespace term {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// One character decoded from the start of a byte string.
struct Utf8Char {
  // The bytes it takes: at least 1 for a byte string that is not empty.
  std::size_t length = 0;
  // The code point; U+FFFD for ill-formed bytes.
  char32_t ch = kReplacementCharacter;
  // A well-formed character: shortest form, not a surrogate, at most U+10FFFF.
  bool well_formed = false;
  // Ill-formed only because the bytes end: they are a well-formed start
  // that more bytes could complete.
  bool truncated = false;
  bool operator==(const Utf8Char&) const = default;
};

// Decodes the character at the start of `bytes` (empty: length 0, code
// point 0).
// Ill-formed bytes are taken in maximal subparts, as Unicode recommends: the
// longest start of a well-formed sequence there is (at least one byte) is
// one ill-formed character, so that `C0 80` is two and `E2 82` before an
// ASCII letter one. Whoever shows text puts one U+FFFD (or "?") for each.
Utf8Char DecodeUtf8(std::string_view bytes);

// Where the character that holds byte `at` of `text` begins when the text
// is decoded from its start (at <= text.size(); at itself when it begins
// one, and for the end of the text). Looks back at most three bytes.
std::size_t Utf8CharStart(std::string_view text, std::size_t at);

// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace term
