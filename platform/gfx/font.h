#pragma once
// The device's 8 x 8 bitmap font: one byte per glyph row, the leftmost pixel
// in the highest bit. Printable ASCII has glyphs; every other byte is blank.

#include <array>
#include <cstdint>

namespace gfx {

inline constexpr int kGlyphSize = 8;

using Glyph = std::array<std::uint8_t, kGlyphSize>;

const Glyph& GlyphFor(unsigned char c);

}  // namespace gfx
