#pragma once
// Text in this layer is a string of bytes in the classic PC code page: the
// letters and digits are ASCII, frames, shades, arrows and blocks sit in the
// control range and above 0x7F. The drawing functions turn each byte into the
// Unicode character that the code page shows.

#include <cstdint>

#include "platform/terminal/cell_buffer.h"

namespace tui {

// The Unicode character shown for a code-page byte (0x00 shows as a blank).
inline char32_t Glyph(std::uint8_t byte) { return term::GlyphFromCodePage(byte); }

}  // namespace tui
