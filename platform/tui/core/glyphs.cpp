#include "platform/tui/core/glyphs.h"

#include <array>

namespace tui {
namespace {

// Decodes one UTF-8 sequence at text[i] and advances i; nothing for a
// broken sequence (i then moves past its first byte).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return std::nullopt;
  }
  const std::size_t start = i;
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      i = start;
      return std::nullopt;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are broken too.
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return cp;
}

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
    const std::optional<char32_t> cp = NextCodePoint(utf8, i);
    if (!cp) {
      out += '?';
      continue;
    }
    if (*cp == '\r') {
      if (i < utf8.size() && utf8[i] == '\n') ++i;
      out += '\n';
    } else if (*cp == '\n' || *cp == '\t') {
      out += static_cast<char>(*cp);
    } else if (*cp < 0x20 || (*cp >= 0x7F && *cp < 0xA0) || Invisible(*cp)) {
      // other control characters and invisible marks: dropped
    } else if (const std::optional<std::uint8_t> b = CodePageByte(*cp)) {
      out += static_cast<char>(*b);
    } else {
      out += '?';
    }
  }
  return out;
}

}  // namespace tui
