#pragma once
// The pixels of the graphics screen: one colour index (0-15) per pixel, and
// the 16 colours of the VGA palette they stand for.

#include <array>
#include <cstdint>
#include <vector>

namespace gfx {

// The 640 x 480 16-colour VGA screen.
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

enum Colour : std::uint8_t {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGray,
  kDarkGray,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};
inline constexpr int kColourCount = 16;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The default VGA palette, indexed by Colour.
const std::array<Rgb, kColourCount>& Palette();

// A grid of colour indexes, black at first. Reads and writes outside the
// grid are the caller's error; the drawing device clips before it writes.
class Framebuffer {
 public:
  explicit Framebuffer(int width = kScreenWidth, int height = kScreenHeight)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), 0) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  std::uint8_t at(int x, int y) const { return pixels_[Index(x, y)]; }
  void set(int x, int y, std::uint8_t colour) { pixels_[Index(x, y)] = colour; }
  void Clear(std::uint8_t colour = kBlack) { pixels_.assign(pixels_.size(), colour); }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  bool operator==(const Framebuffer&) const = default;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace gfx
