#pragma once
// PNG files of the screen: written as indexed colour with the VGA palette,
// read back (any PNG whose colours are all palette colours) for comparisons.

#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/framebuffer.h"

namespace gfx {

// The PNG encoding of the pixels; empty when encoding failed (or libpng,
// loaded on first use, cannot be), with the reason in the second form.
std::string EncodePng(const Framebuffer& pixels);
std::string EncodePng(const Framebuffer& pixels, std::string& error);

// True when PNGs can be encoded and decoded; false with the reason when
// libpng cannot be loaded.
bool PngAvailable(std::string& reason);

// Decodes a PNG into colour indexes. False with the reason when the bytes
// are not a PNG or hold a colour that is not in the palette.
bool DecodePng(std::string_view bytes, Framebuffer& pixels, std::string& error);

// A picture of any colours, as other programs draw them (a browser, an SVG
// renderer): what tests compare the screen's colours with.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row by row
  const Rgb& at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// Decodes any PNG into its colours (transparency dropped). False with the
// reason when the bytes are not a PNG.
bool DecodePngRgb(std::string_view bytes, RgbImage& pixels, std::string& error);

// Writes the pixels as a PNG file. With exclusive, an existing file of that
// name is left alone and the write fails. False with the reason (the
// system's error text) on failure; a partly written file is removed.
bool WritePngFile(const Framebuffer& pixels, const std::string& path, bool exclusive,
                  std::string& error);

bool ReadPngFile(const std::string& path, Framebuffer& pixels, std::string& error);

}  // namespace gfx
