#include "platform/terminal/utf8.h"

namespace term {
namespace {

bool IsContinuation(unsigned char b) {
  return b >= 0x80 && b <= 0xBF;
}

}  // namespace

Utf8Char DecodeUtf8(std::string_view bytes) {
  if (bytes.empty()) return {0, 0, false, false};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {1, lead, true, false};
  // The length of the sequence the lead byte opens and the range of its
  // second byte, which rules out overlong forms, surrogates and values
  // past U+10FFFF; the later bytes are any continuation byte.
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {1};  // a continuation byte, C0, C1 or F5..FF: never part of a character
  }
  char32_t ch = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return {i, kReplacementCharacter, false, true};
    const unsigned char b = byte(i);
    const bool fits = i == 1 ? b >= low && b <= high : IsContinuation(b);
    if (!fits) return {i};  // the well-formed start so far is one subpart
    ch = ch << 6 | (b & 0x3F);
  }
  return {length, ch, true, false};
}

std::size_t Utf8CharStart(std::string_view text, std::size_t at) {
  // Every byte that is no continuation byte begins a character, and a
  // character is at most four bytes long.
  for (std::size_t back = 1; back <= 3 && back <= at; ++back) {
    const std::size_t start = at - back;
    if (IsContinuation(static_cast<unsigned char>(text[start]))) continue;
    return start + DecodeUtf8(text.substr(start)).length > at ? start : at;
  }
  return at;
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

}  // namespace term
