#include "platform/gfx/device.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gfx/font.h"

namespace gfx {

namespace {

// Wide enough for the product of two differences of ints.
__extension__ typedef __int128 Wide;

// n / d rounded to the nearest integer, halves upwards; d > 0. The product
// of two screen-independent offsets may need more than 64 bits.
long long RoundedQuotient(Wide n, Wide d) {
  Wide q = (2 * n + d) / (2 * d);
  if ((2 * n + d) % (2 * d) != 0 && (2 * n + d) < 0) --q;  // floor, not truncation
  return static_cast<long long>(q);
}

}  // namespace

void Device::InitGraph() {
  picture_.image.Clear();
  picture_.strokes.Clear();
  picture_.texts.clear();
  picture_.primitives.clear();
  viewport_ = ViewPort{};
  colour_ = kWhite;
  cp_x_ = cp_y_ = 0;
  active_ = true;
}

bool Device::Clip(long long x, long long y, int& sx, int& sy) const {
  const long long ax = x + viewport_.left;
  const long long ay = y + viewport_.top;
  if (viewport_.clip && (ax < viewport_.left || ax > viewport_.right || ay < viewport_.top ||
                         ay > viewport_.bottom)) {
    return false;
  }
  if (ax < 0 || ay < 0 || ax >= kScreenWidth || ay >= kScreenHeight) return false;
  sx = static_cast<int>(ax);
  sy = static_cast<int>(ay);
  return true;
}

void Device::Plot(long long x, long long y, std::uint8_t colour, Layer layer) {
  int sx, sy;
  if (!Clip(x, y, sx, sy)) return;
  picture_.image.set(sx, sy, colour);
  if (layer == Layer::kStroke) picture_.strokes.set(sx, sy, colour);
}

ViewPort Device::ClipRectangle() const {
  if (viewport_.clip) return viewport_;
  return ViewPort{0, 0, kScreenWidth - 1, kScreenHeight - 1, true};
}

void Device::Record(std::variant<LineOp, PixelOp, FillOp, TextItem> op) {
  picture_.primitives.push_back({std::move(op), ClipRectangle()});
}

void Device::PutPixel(int x, int y, int colour) {
  const auto c = static_cast<std::uint8_t>(colour & 0x0F);
  Record(PixelOp{{x + viewport_.left, y + viewport_.top}, c});
  Plot(x, y, c, Layer::kStroke);
}

void Device::Bar(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const long long ox = viewport_.left, oy = viewport_.top;
  const long long l = left + ox, t = top + oy, r = right + 1LL + ox, b = bottom + 1LL + oy;
  Record(FillOp{{{l, t}, {r, t}, {r, b}, {l, b}}, colour_});
  // Only the part on the screen is visited.
  const long long x0 = std::max<long long>(left, -ox);
  const long long x1 = std::min<long long>(right, kScreenWidth - 1 - ox);
  const long long y0 = std::max<long long>(top, -oy);
  const long long y1 = std::min<long long>(bottom, kScreenHeight - 1 - oy);
  for (long long y = y0; y <= y1; ++y) {
    for (long long x = x0; x <= x1; ++x) Plot(x, y, colour_, Layer::kStroke);
  }
}

void Device::FillPoly(std::span<const PixelPoint> corners) {
  if (corners.size() < 3) return;
  FillOp op{{}, colour_};
  for (const PixelPoint& p : corners)
    op.corners.push_back({p.x + viewport_.left, p.y + viewport_.top});
  Record(std::move(op));
  // Scan lines through the pixel centres (y + 0.5), crossings counted on
  // the half-open edge spans so a corner on a scan line counts once.
  long long top = corners[0].y, bottom = corners[0].y;
  for (const PixelPoint& p : corners) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  top = std::max<long long>(top, -viewport_.top);
  bottom = std::min<long long>(bottom, kScreenHeight - 1 - viewport_.top);
  std::vector<double> crossings;
  for (long long y = top; y <= bottom; ++y) {
    const double cy = static_cast<double>(y) + 0.5;
    crossings.clear();
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const PixelPoint& a = corners[i];
      const PixelPoint& b = corners[(i + 1) % corners.size()];
      if ((static_cast<double>(a.y) <= cy) == (static_cast<double>(b.y) <= cy)) continue;
      crossings.push_back(static_cast<double>(a.x) + (cy - static_cast<double>(a.y)) *
                                                         static_cast<double>(b.x - a.x) /
                                                         static_cast<double>(b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // Pixels whose centre x + 0.5 lies in [from, to).
      const double from = std::max(crossings[i], -viewport_.left - 1.0);
      const double to = std::min(crossings[i + 1], kScreenWidth + 1.0 - viewport_.left);
      for (long long x = static_cast<long long>(std::ceil(from - 0.5));
           static_cast<double>(x) + 0.5 < to; ++x) {
        Plot(x, y, colour_, Layer::kStroke);
      }
    }
  }
}

int Device::GetPixel(int x, int y) const {
  int sx, sy;
  return Clip(x, y, sx, sy) ? picture_.image.at(sx, sy) : 0;
}

void Device::Line(int x1, int y1, int x2, int y2) {
  // The pixel of each step along the longer axis is the nearest to the true
  // line; only the steps that can be on the screen are taken, so a segment
  // from far outside costs no more than one across it.
  long long ax = x1, ay = y1, bx = x2, by = y2;
  const long long dx = std::llabs(bx - ax), dy = std::llabs(by - ay);
  const bool x_major = dx >= dy;
  if (x_major ? ax > bx : ay > by) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  const long long major_from = x_major ? ax : ay;
  const long long major_to = x_major ? bx : by;
  const long long minor_from = x_major ? ay : ax;
  const long long major_span = major_to - major_from;
  const long long minor_span = x_major ? by - ay : bx - ax;
  // The screen's extent on the major axis, in viewport coordinates.
  const long long offset = x_major ? viewport_.left : viewport_.top;
  const long long first = std::max(major_from, -offset);
  const long long last = std::min(major_to, (x_major ? kScreenWidth : kScreenHeight) - 1 - offset);
  // Spans below 2^31 (every line of a screen's size) keep the products in
  // 64 bits; only lines from far off the screen need the wide ones.
  const bool narrow = major_span < (1LL << 31) && std::llabs(minor_span) < (1LL << 31);
  Record(LineOp{{ax + viewport_.left, ay + viewport_.top},
                {bx + viewport_.left, by + viewport_.top},
                colour_});
  for (long long m = first; m <= last; ++m) {
    long long minor = minor_from;
    if (major_span != 0 && narrow) {
      const long long n = 2 * (m - major_from) * minor_span + major_span;
      const long long d = 2 * major_span;
      minor += n >= 0 ? n / d : -((-n + d - 1) / d);  // floor
    } else if (major_span != 0) {
      minor += RoundedQuotient(static_cast<Wide>(m - major_from) * minor_span, major_span);
    }
    if (x_major) {
      Plot(m, minor, colour_, Layer::kStroke);
    } else {
      Plot(minor, m, colour_, Layer::kStroke);
    }
  }
}

void Device::DrawText(int x, int y, std::string_view text) {
  // Recorded at its screen position, whether or not it is visible there.
  TextItem item{x + viewport_.left, y + viewport_.top, std::string(text), colour_};
  Record(item);
  picture_.texts.push_back(std::move(item));
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph& glyph = GlyphFor(static_cast<unsigned char>(text[i]));
    const long long gx = static_cast<long long>(x) + 8 * static_cast<long long>(i);
    if (gx > kScreenWidth + 8 - viewport_.left) break;  // the rest is off the screen
    for (int row = 0; row < kGlyphSize; ++row) {
      const std::uint8_t bits = glyph[static_cast<std::size_t>(row)];
      for (int col = 0; bits != 0 && col < kGlyphSize; ++col) {
        if (bits & (0x80 >> col)) Plot(gx + col, y + row, colour_, Layer::kGlyph);
      }
    }
  }
}

void Device::OutText(std::string_view text) {
  DrawText(cp_x_, cp_y_, text);
  cp_x_ += TextWidth(text);
}

void Device::OutTextXY(int x, int y, std::string_view text) {
  DrawText(x, y, text);
}

void Device::SetViewPort(int left, int top, int right, int bottom, bool clip) {
  viewport_.left = std::clamp(left, 0, kScreenWidth - 1);
  viewport_.top = std::clamp(top, 0, kScreenHeight - 1);
  viewport_.right = std::clamp(right, viewport_.left, kScreenWidth - 1);
  viewport_.bottom = std::clamp(bottom, viewport_.top, kScreenHeight - 1);
  viewport_.clip = clip;
  cp_x_ = cp_y_ = 0;
}

void Device::ClearViewPort() {
  const std::uint8_t colour = colour_;
  colour_ = kBlack;
  Bar(0, 0, viewport_.right - viewport_.left, viewport_.bottom - viewport_.top);
  colour_ = colour;
  for (int y = viewport_.top; y <= viewport_.bottom; ++y) {
    for (int x = viewport_.left; x <= viewport_.right; ++x) {
      picture_.image.set(x, y, kBlack);
      picture_.strokes.set(x, y, kBlack);
    }
  }
  std::erase_if(picture_.texts, [this](const TextItem& t) {
    return t.x >= viewport_.left && t.x <= viewport_.right && t.y >= viewport_.top &&
           t.y <= viewport_.bottom;
  });
  cp_x_ = cp_y_ = 0;
}

}  // namespace gfx
