/*
 * Pins down how UTF-8 is split into characters, well-formed or not, and how code points are
 * encoded. Strings are decoded front to back, each result's length giving the offset of the next
 * character. That same walk serves as the reference for Utf8CharStart, which has to find the
 * boundaries from an arbitrary offset. Encoding is checked by decoding its output again.
 */
#include "platform/terminal/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace term {
namespace {

// The characters of a byte string as DecodeUtf8 takes them, one after the
// other: the code point of each well-formed one, U+FFFD for each ill-formed
// part, with the bytes each takes.
std::vector<std::pair<char32_t, std::size_t>> Characters(std::string_view bytes) {
  std::vector<std::pair<char32_t, std::size_t>> out;
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Char c = DecodeUtf8(bytes.substr(i));
    // A length of 0 on non-empty input would keep the loop from advancing.
    EXPECT_GE(c.length, 1u);
    out.emplace_back(c.ch, c.length);
    i += c.length;
  }
  return out;
}

constexpr char32_t R = kReplacementCharacter;

TEST(Utf8, EachMaximalIllFormedPartIsOneReplacement) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::pair<char32_t, std::size_t>> characters;
  };
  // The lengths show where an ill-formed part ends. E2 82 could still begin a character, so before
  // z it is one replacement of 2 bytes; 80 can never follow E0, so E0 80 80 gives three of 1 byte.
  // The mixed case spells its letters in hex because a plain b after \xC2 would be read as another
  // hex digit.
  const Case cases[] = {
      {"ASCII", "a~", {{U'a', 1}, {U'~', 1}}},
      {"two, three and four bytes",
       "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
       {{U'\u00E9', 2}, {U'\u20AC', 3}, {U'\U0001F600', 4}}},
      {"the edges of Unicode",
       "\xC2\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
       {{U'\u0080', 2}, {U'\uFFFF', 3}, {U'\U0010FFFF', 4}}},
      {"the replacement character itself", "\xEF\xBF\xBD", {{R, 3}}},
      {"C0 and C1 never begin a character", "\xC0\x80\xC1\xBF", {{R, 1}, {R, 1}, {R, 1}, {R, 1}}},
      {"an overlong three-byte form", "\xE0\x80\x80", {{R, 1}, {R, 1}, {R, 1}}},
      {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", {{R, 1}, {R, 1}, {R, 1}, {R, 1}}},
      {"a surrogate", "\xED\xA0\x80", {{R, 1}, {R, 1}, {R, 1}}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {{R, 1}, {R, 1}, {R, 1}, {R, 1}}},
      {"F5 and above", "\xF5\x80\xFF", {{R, 1}, {R, 1}, {R, 1}}},
      {"stray continuation bytes", "\x80\xBF", {{R, 1}, {R, 1}}},
      {"a start cut short by a letter", "\xE2\x82z", {{R, 2}, {U'z', 1}}},
      {"a start cut short by another start", "\xF0\x9F\x98\xC3\xA9", {{R, 3}, {U'\u00E9', 2}}},
      {"a start at the end", "a\xF0\x9F\x98", {{U'a', 1}, {R, 3}}},
      // The example of the Unicode standard's chapter on conformance.
      {"mixed",
       "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       {{U'a', 1},
        {R, 3},
        {R, 2},
        {R, 1},
        {U'b', 1},
        {R, 1},
        {U'c', 1},
        {R, 1},
        {R, 1},
        {U'd', 1}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Characters(c.bytes), c.characters) << c.what;
  }
  // Empty input is the one case here with length 0, and it is not reported as truncated.
  EXPECT_EQ(DecodeUtf8(""), (Utf8Char{0, 0, false, false}));
}

TEST(Utf8, OnlyAWellFormedStartAtTheEndIsTruncated) {
  EXPECT_TRUE(DecodeUtf8("\xE2\x82").truncated);
  EXPECT_TRUE(DecodeUtf8("\xF0").truncated);
  EXPECT_FALSE(DecodeUtf8("\xE2\x82z").truncated);
  EXPECT_FALSE(DecodeUtf8("\xE0\x80").truncated);  // no byte could make it whole
  EXPECT_FALSE(DecodeUtf8("\xC0").truncated);
  EXPECT_FALSE(DecodeUtf8("\xC3\xA9").truncated);
}

TEST(Utf8, CharacterStartsAreThoseOfDecodingFromTheStart) {
  // Characters start at bytes 0, 1, 3, 7 to 10 and 11. The four stray 80 bytes follow a complete
  // four-byte character, so a search backwards must not attach them to its F0.
  const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80\x80\x80\x80\x80\xE2\x82";
  std::vector<bool> starts(text.size() + 1, false);
  for (std::size_t i = 0; i < text.size(); i += DecodeUtf8(std::string_view(text).substr(i)).length)
    starts[i] = true;
  // The end offset, 13, counts as its own start even though the text stops inside a character.
  starts[text.size()] = true;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    // Walks back to the nearest start, so byte 5 expects 3 and byte 12 expects 11; it stops at
    // byte 0 at the latest, which is marked.
    std::size_t expected = at;
    while (!starts[expected]) --expected;
    EXPECT_EQ(Utf8CharStart(text, at), expected) << "byte " << at;
  }
}

TEST(Utf8, EncodesEachLength) {
  const std::pair<char32_t, std::string> cases[] = {
      {U'a', "a"},
      {U'\u00E9', "\xC3\xA9"},
      {U'\u20AC', "\xE2\x82\xAC"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
  };
  for (const auto& [ch, bytes] : cases) {
    std::string out;
    AppendUtf8(out, ch);
    EXPECT_EQ(out, bytes);
    // The round trip must consume exactly the bytes written, for each length from one to four.
    EXPECT_EQ(DecodeUtf8(out), (Utf8Char{bytes.size(), ch, true, false}));
  }
}

}  // namespace
}  // namespace term
