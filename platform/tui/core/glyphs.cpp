#include "platform/tui/core/glyphs.h"

#include <array>

#include "platform/terminal/utf8.h"

namespace tui {
namespace {

// Marks that show nothing by themselves: combining accents, zero-width
// spaces and joiners, direction marks, the byte-order mark.
bool Invisible(char32_t cp) {
  return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x200B && cp <= 0x200F) || cp == 0xFEFF;
}

}  // namespace

std::optional<std::uint8_t> CodePageByte(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<std::uint8_t>(ch);
  if (ch < 0xA0) return std::nullopt;  // C0 and C1 controls, DEL
  static const std::array<char32_t, 128> high = [] {
    std::array<char32_t, 128> a{};
    for (int b = 0x80; b <= 0xFF; ++b)
      a[static_cast<std::size_t>(b - 0x80)] = Glyph(static_cast<std::uint8_t>(b));
    return a;
  }();
  for (std::size_t i = 0; i < high.size(); ++i) {
    if (high[i] == ch) return static_cast<std::uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

std::string PasteText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const term::Utf8Char c = term::DecodeUtf8(utf8.substr(i));
    i += c.length;
    if (!c.well_formed) {
      out += '?';
      continue;
    }
    const char32_t cp = c.ch;
    if (cp == '\r') {
      if (i < utf8.size() && utf8[i] == '\n') ++i;
      out += '\n';
    } else if (cp == '\n' || cp == '\t') {
      out += static_cast<char>(cp);
    } else if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || Invisible(cp)) {
      // other control characters and invisible marks: dropped
    } else if (const std::optional<std::uint8_t> b = CodePageByte(cp)) {
      out += static_cast<char>(*b);
    } else {
      out += '?';
    }
  }
  return out;
}

}  // namespace tui
