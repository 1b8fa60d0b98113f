#pragma once
// The pixel graphics device the graphs draw on: a 640 x 480 16-colour screen
// ("EGAVGA", mode 2) with lines, an 8 x 8 bitmap font, single pixels and a
// viewport. Coordinates are relative to the viewport; every primitive clips
// through one function, so any point, however far off the screen, is fine.
//
// The device only draws; a presenter shows what it drew (presenter.h).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/gfx/framebuffer.h"

namespace gfx {

struct ViewPort {
  int left = 0;
  int top = 0;
  int right = kScreenWidth - 1;
  int bottom = kScreenHeight - 1;
  bool clip = true;
  bool operator==(const ViewPort&) const = default;
};

// A text written on the screen, where and in which colour: presenters that
// cannot show the pixels of a glyph place the characters instead.
struct TextItem {
  int x = 0;  // screen position of the first glyph's top-left pixel
  int y = 0;
  std::string text;
  std::uint8_t colour = kWhite;
  bool operator==(const TextItem&) const = default;
};

struct PixelPoint {
  long long x = 0;
  long long y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// The drawing operations in the order they were made, in screen
// coordinates, each with the rectangle it was clipped to (the screen, or a
// clipping viewport): what a vector output (SVG) redraws. Texts are also
// kept in Picture::texts.
struct LineOp {
  PixelPoint from, to;
  std::uint8_t colour = kWhite;
  bool operator==(const LineOp&) const = default;
};
struct PixelOp {
  PixelPoint at;
  std::uint8_t colour = kWhite;
  bool operator==(const PixelOp&) const = default;
};
// A filled polygon: the pixels whose centres lie inside it (even-odd rule).
struct FillOp {
  std::vector<PixelPoint> corners;
  std::uint8_t colour = kWhite;
  bool operator==(const FillOp&) const = default;
};
struct Primitive {
  std::variant<LineOp, PixelOp, FillOp, TextItem> op;
  ViewPort clip;  // the rectangle the pixels were clipped to
  bool operator==(const Primitive&) const = default;
};

// What the screen shows, in three layers: every pixel; the pixels drawn by
// lines, points and fills alone (no glyphs); and the texts. Beside them the
// primitives that drew them.
struct Picture {
  Framebuffer image;
  Framebuffer strokes;
  std::vector<TextItem> texts;
  std::vector<Primitive> primitives;
};

class Device {
 public:
  // Enters graphics mode: a black screen, the whole screen as the viewport
  // with clipping on, colour white, the current position at (0, 0).
  void InitGraph();
  // Leaves graphics mode. The picture stays readable until InitGraph.
  void CloseGraph() { active_ = false; }
  bool active() const { return active_; }

  int GetMaxX() const { return kScreenWidth - 1; }
  int GetMaxY() const { return kScreenHeight - 1; }
  const char* GetDriverName() const { return "EGAVGA"; }
  int GetGraphMode() const { return 2; }

  void SetColor(int colour) { colour_ = static_cast<std::uint8_t>(colour & 0x0F); }
  int GetColor() const { return colour_; }

  void MoveTo(int x, int y) {
    cp_x_ = x;
    cp_y_ = y;
  }
  int GetX() const { return cp_x_; }
  int GetY() const { return cp_y_; }

  // Both end points are drawn.
  void Line(int x1, int y1, int x2, int y2);
  void PutPixel(int x, int y, int colour);
  // 0 outside the screen (and outside a clipping viewport).
  int GetPixel(int x, int y) const;

  // Fills the rectangle with corners (left, top) and (right, bottom), both
  // included, in the current colour.
  void Bar(int left, int top, int right, int bottom);
  // Fills the polygon with these corners (viewport coordinates) in the
  // current colour: every pixel whose centre lies inside it, by the
  // even-odd rule. Fewer than three corners fill nothing.
  void FillPoly(std::span<const PixelPoint> corners);

  // Writes at the current position and advances it by the text's width.
  void OutText(std::string_view text);
  // Writes with the text's top-left corner at (x, y); the current position
  // does not move.
  void OutTextXY(int x, int y, std::string_view text);
  int TextWidth(std::string_view text) const { return 8 * static_cast<int>(text.size()); }
  int TextHeight() const { return 8; }

  // Corners in screen coordinates, clipped to the screen; the current
  // position moves to the viewport's (0, 0).
  void SetViewPort(int left, int top, int right, int bottom, bool clip);
  ViewPort GetViewSettings() const { return viewport_; }
  // Clears the viewport to black; the current position moves to (0, 0).
  void ClearViewPort();

  const Picture& picture() const { return picture_; }
  const Framebuffer& framebuffer() const { return picture_.image; }

 private:
  enum class Layer { kStroke, kGlyph };
  // The one clip: true with the screen position of the viewport point
  // (x, y) when it may be drawn.
  bool Clip(long long x, long long y, int& sx, int& sy) const;
  void Plot(long long x, long long y, std::uint8_t colour, Layer layer);
  void DrawText(int x, int y, std::string_view text);
  // The rectangle a primitive drawn now is clipped to, in screen
  // coordinates.
  ViewPort ClipRectangle() const;
  void Record(std::variant<LineOp, PixelOp, FillOp, TextItem> op);

  Picture picture_;
  ViewPort viewport_;
  std::uint8_t colour_ = kWhite;
  int cp_x_ = 0;
  int cp_y_ = 0;
  bool active_ = false;
};

}  // namespace gfx
