#pragma once
// Text in this layer is a string of bytes in the classic PC code page: the
// letters and digits are ASCII, frames, shades, arrows and blocks sit in the
// control range and above 0x7F. The drawing functions turn each byte into the
// Unicode character that the code page shows; typed and pasted text comes
// the other way.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/cell_buffer.h"

namespace tui {

// The Unicode character shown for a code-page byte (0x00 shows as a blank).
inline char32_t Glyph(std::uint8_t byte) {
  return term::GlyphFromCodePage(byte);
}

// The code-page byte of a printable character: ASCII 0x20 to 0x7E as it is,
// others from the upper half of the code page; nothing for control
// characters and characters the code page does not have.
std::optional<std::uint8_t> CodePageByte(char32_t ch);

// Pasted UTF-8 text as a paste event carries it: code-page bytes, every line
// end (CR LF, CR or LF) one "\n", tabs kept, other control characters
// dropped, a character the code page lacks "?", and so each ill-formed part
// of the UTF-8 (see term::DecodeUtf8).
std::string PasteText(std::string_view utf8);

}  // namespace tui
