#include "platform/tui/editor/characters.h"

namespace tui {

using Pos = TextBuffer::Pos;

namespace {

bool IsContinuation(int byte) {
  return byte >= 0x80 && byte <= 0xBF;
}

// The length and code point of the well-formed UTF-8 character whose bytes
// byte(0), byte(1), ... give (-1 past the end); length 0 when there is none.
// C1 controls (U+0080 to U+009F) do not count: shown as text they would act
// as terminal controls.
template <typename ByteFn>
std::size_t DecodeUtf8(ByteFn byte, char32_t& code_point) {
  const int b0 = byte(0);
  if (b0 < 0xC2 || b0 > 0xF4) return 0;
  // The allowed range of the second byte narrows for the first lead byte of
  // each length, which rules out overlong forms, surrogates and values past
  // U+10FFFF.
  int low = 0x80;
  int high = 0xBF;
  std::size_t length = 2;
  char32_t value = 0;
  if (b0 < 0xE0) {
    value = static_cast<char32_t>(b0 & 0x1F);
    if (b0 == 0xC2) low = 0xA0;
  } else if (b0 < 0xF0) {
    length = 3;
    value = static_cast<char32_t>(b0 & 0x0F);
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else {
    length = 4;
    value = static_cast<char32_t>(b0 & 0x07);
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  }
  const int b1 = byte(1);
  if (b1 < low || b1 > high) return 0;
  value = value << 6 | static_cast<char32_t>(b1 & 0x3F);
  for (std::size_t i = 2; i < length; ++i) {
    const int b = byte(i);
    if (!IsContinuation(b)) return 0;
    value = value << 6 | static_cast<char32_t>(b & 0x3F);
  }
  code_point = value;
  return length;
}

std::size_t Utf8LengthAt(const TextBuffer& text, Pos p) {
  char32_t unused = 0;
  return DecodeUtf8([&](std::size_t i) { return text.ByteAt(p + i); }, unused);
}

}  // namespace

TextUnit UnitAt(const TextBuffer& text, Pos p) {
  const int b = text.ByteAt(p);
  if (b == '\t') return {1, U' ', CellKind::kTab};
  if (b < 0x20 || b == 0x7F) return {1, static_cast<char32_t>(b), CellKind::kControl};
  if (b < 0x80) return {1, static_cast<char32_t>(b), CellKind::kText};
  char32_t code_point = 0;
  const std::size_t length =
      DecodeUtf8([&](std::size_t i) { return text.ByteAt(p + i); }, code_point);
  if (length == 0) return {1, static_cast<char32_t>(b), CellKind::kByte};
  return {length, code_point, CellKind::kText};
}

std::size_t Utf8Length(std::string_view bytes) {
  char32_t unused = 0;
  return DecodeUtf8(
      [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : -1; },
      unused);
}

std::size_t CountUnits(std::string_view bytes) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < bytes.size(); ++count) {
    if (bytes.compare(i, 2, "\r\n") == 0) {
      i += 2;
    } else {
      const std::size_t length = Utf8Length(bytes.substr(i));
      i += length == 0 ? 1 : length;
    }
  }
  return count;
}

Pos NextUnit(const TextBuffer& text, Pos p) {
  if (text.ByteAt(p) == '\r' && text.ByteAt(p + 1) == '\n') return p + 2;
  const std::size_t length = Utf8LengthAt(text, p);
  return p + (length == 0 ? 1 : length);
}

Pos PreviousUnit(const TextBuffer& text, Pos p) {
  if (p >= 2 && text[p - 1] == '\n' && text[p - 2] == '\r') return p - 2;
  // A character is well formed from its lead byte on, so at most one lead
  // byte within three before p can end exactly at p.
  for (std::size_t back = 2; back <= 4 && back <= p; ++back) {
    if (Utf8LengthAt(text, p - back) == back) return p - back;
  }
  return p - 1;
}

Pos UnitStart(const TextBuffer& text, Pos p) {
  if (p == 0 || p >= text.size()) return p;
  if (text[p] == '\n' && text[p - 1] == '\r') return p - 1;
  for (std::size_t back = 1; back <= 3 && back <= p; ++back) {
    if (Utf8LengthAt(text, p - back) > back) return p - back;
  }
  return p;
}

CharClass ClassAt(const TextBuffer& text, Pos p) {
  const int b = text.ByteAt(p);
  if (b < 0) return CharClass::kNone;
  if (text.IsLineEndAt(p)) return CharClass::kLineEnd;
  if (b == ' ' || b == '\t') return CharClass::kBlank;
  return IsWordByte(b) ? CharClass::kWord : CharClass::kOther;
}

}  // namespace tui
