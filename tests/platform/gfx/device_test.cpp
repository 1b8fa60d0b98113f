// The graphics device: lines with both end points, clipping through the
// viewport and the screen edge, the text position rules, and the font.

#include "platform/gfx/device.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/gfx/font.h"

namespace gfx {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Collects the pixels that are not black, in screen coordinates whatever the viewport. Anything
// drawn in black is invisible to it.
Pixels SetPixels(const Framebuffer& f) {
  Pixels p;
  for (int y = 0; y < f.height(); ++y) {
    for (int x = 0; x < f.width(); ++x) {
      if (f.at(x, y) != kBlack) p.insert({x, y});
    }
  }
  return p;
}

// Uses a fresh device for each line, so that nothing from an earlier call is in the set, and draws
// in the white that InitGraph selects.
Pixels LinePixels(int x1, int y1, int x2, int y2) {
  Device d;
  d.InitGraph();
  d.Line(x1, y1, x2, y2);
  return SetPixels(d.framebuffer());
}

TEST(Device, ModeAndGeometry) {
  Device d;
  d.InitGraph();
  EXPECT_EQ(d.GetMaxX(), 639);
  EXPECT_EQ(d.GetMaxY(), 479);
  EXPECT_STREQ(d.GetDriverName(), "EGAVGA");
  EXPECT_EQ(d.GetGraphMode(), 2);
  EXPECT_EQ(d.GetColor(), kWhite);
}

TEST(Device, LinesIncludeBothEndPointsInEitherDirection) {
  struct Case {
    int x1, y1, x2, y2;
    Pixels expected;
  };
  // The line steps along its longer side and rounds the other coordinate. From (0,0) to (1,5) it
  // walks y: row 2 gives x = 0.4, so 0, and row 3 gives 0.6, so 1.
  const Case cases[] = {
      {3, 4, 3, 4, {{3, 4}}},
      {0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {5, 2, 5, 4, {{5, 2}, {5, 3}, {5, 4}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},  // halves round upwards
      {0, 0, 1, 5, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {1, 5}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LinePixels(c.x1, c.y1, c.x2, c.y2), c.expected)
        << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    // Exact halves must round to the same pixel in both directions, so the rounding may not depend
    // on which end the line starts from.
    EXPECT_EQ(LinePixels(c.x2, c.y2, c.x1, c.y1), c.expected) << "reversed";
  }
}

TEST(Device, PointsFarOffTheScreenAreClippedNotErrors) {
  // The visible part of a clipped line is the part of the whole line.
  const Pixels whole = LinePixels(-1000, -500, 1639, 979);
  Pixels expected;
  for (int x = 0; x <= 639; ++x) {
    // y = -500 + (x + 1000) * 1479 / 2639, rounded
    const long long n = 2LL * (x + 1000) * 1479 + 2639;
    // Adding 2639 before dividing by twice 2639 adds one half, so the integer division rounds to
    // the nearest row. For x = 0, n is 2960639, the quotient 560 and y = 60.
    const int y = static_cast<int>(-500 + n / (2 * 2639));
    if (y >= 0 && y <= 479) expected.insert({x, y});
  }
  EXPECT_EQ(whole, expected);
  // The end points are 4294967293 apart, more than a 32-bit int holds, so the difference needs
  // wider arithmetic. Only the 640 visible pixels are set.
  EXPECT_EQ(LinePixels(-2147483647, 240, 2147483646, 240).size(), 640u);
  // Both ends lie beyond the top left corner, and so does the whole line between them.
  EXPECT_TRUE(LinePixels(-5000, -10, -10, -5000).empty());
  Device d;
  d.InitGraph();
  d.PutPixel(-1, 0, kWhite);
  d.PutPixel(640, 480, kWhite);
  // Reading off the screen gives 0 and writing there is ignored.
  EXPECT_EQ(d.GetPixel(-1, 0), 0);
  EXPECT_EQ(d.GetPixel(700, 10), 0);
  EXPECT_TRUE(SetPixels(d.framebuffer()).empty());
}

TEST(Device, TheViewportMovesTheOriginAndClipsWhenAsked) {
  Device d;
  d.InitGraph();
  d.SetViewPort(100, 100, 199, 149, true);
  // With the origin at 100 this covers screen columns 50 to 400 in row 110, of which the viewport
  // keeps 100 to 199.
  d.Line(-50, 10, 300, 10);
  Pixels expected;
  for (int x = 100; x <= 199; ++x) expected.insert({x, 110});
  EXPECT_EQ(SetPixels(d.framebuffer()), expected);
  EXPECT_EQ(d.GetPixel(0, 10), kWhite);  // viewport coordinates
  EXPECT_EQ(d.GetPixel(-1, 10), 0);      // outside the clipping viewport

  // InitGraph also clears the picture and resets the viewport, so the second half starts from an
  // empty screen.
  d.InitGraph();
  d.SetViewPort(100, 100, 199, 149, false);
  d.Line(-50, 10, 300, 10);  // no clipping: the screen edge still holds
  // Columns 50 to 400, both included, are 351 pixels.
  EXPECT_EQ(SetPixels(d.framebuffer()).size(), 351u);
}

TEST(Device, OutTextAdvancesThePositionAndOutTextXYDoesNot) {
  Device d;
  d.InitGraph();
  d.MoveTo(10, 20);
  d.OutText("abc");
  // Three characters of 8 pixels each move the position from 10 to 34.
  EXPECT_EQ(d.GetX(), 34);
  EXPECT_EQ(d.GetY(), 20);
  d.OutTextXY(300, 300, "xyz");
  EXPECT_EQ(d.GetX(), 34);
  d.SetColor(kYellow);
  d.OutText("d");
  const Picture& p = d.picture();
  ASSERT_EQ(p.texts.size(), 3u);
  EXPECT_EQ(p.texts[2], (TextItem{34, 20, "d", kYellow}));
  // Glyph pixels are in the image, within the glyph's cell, and not among
  // the strokes.
  const Pixels glyphs = SetPixels(p.image);
  EXPECT_FALSE(glyphs.empty());
  for (auto [x, y] : glyphs) {
    const bool in_abcd = x >= 10 && x < 42 && y >= 20 && y < 28;
    const bool in_xyz = x >= 300 && x < 324 && y >= 300 && y < 308;
    EXPECT_TRUE(in_abcd || in_xyz) << x << "," << y;
  }
  // Glyphs go into the image but not into the strokes, so a picture of text alone has empty
  // strokes.
  EXPECT_TRUE(SetPixels(p.strokes).empty());
}

TEST(Font, EveryPrintableCharacterHasItsOwnGlyph) {
  // Holds the glyphs met so far; insert reports false for one already there, which is how a
  // repeated shape is found.
  std::set<Glyph> seen;
  for (int c = 33; c <= 126; ++c) {
    const Glyph& g = GlyphFor(static_cast<unsigned char>(c));
    bool any = false;
    for (std::uint8_t row : g) {
      any = any || row != 0;
      // The mask picks the first and last bit of the row. Keeping both clear leaves a gap between
      // characters set 8 pixels apart.
      EXPECT_EQ(row & 0x81, 0) << "glyph " << char(c) << " leaves the cell's side columns";
    }
    EXPECT_TRUE(any) << "glyph " << char(c) << " is blank";
    EXPECT_TRUE(seen.insert(g).second) << "glyph " << char(c) << " repeats another";
  }
  // Samples codes outside 33 to 126, which must give a blank glyph rather than read past the font.
  for (int c : {0, 32, 127, 200}) {
    for (std::uint8_t row : GlyphFor(static_cast<unsigned char>(c))) EXPECT_EQ(row, 0);
  }
}

}  // namespace
}  // namespace gfx

namespace gfx {
namespace {

TEST(DeviceFills, BarAndPolygonCoverThePixelsWhoseCentresAreInside) {
  Device d;
  d.InitGraph();
  d.SetColor(kCyan);
  d.Bar(12, 5, 10, 6);  // corners in any order, both included
  EXPECT_EQ(SetPixels(d.framebuffer()),
            (Pixels{{10, 5}, {11, 5}, {12, 5}, {10, 6}, {11, 6}, {12, 6}}));
  // The triangle (0,0) (4,0) (0,4): the pixels whose centres lie below its
  // slanted side.
  d.InitGraph();
  const PixelPoint triangle[] = {{0, 0}, {4, 0}, {0, 4}};
  d.FillPoly(triangle);
  Pixels expected;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      // A centre exactly on the slanted side is outside: pixel (3,0) has its centre at (3.5, 0.5),
      // and 3.5 + 0.5 is not below 4. Six pixels remain.
      if (x + 0.5 + y + 0.5 < 4) expected.insert({x, y});
    }
  }
  EXPECT_EQ(SetPixels(d.framebuffer()), expected);
  EXPECT_EQ(d.picture().strokes, d.framebuffer()) << "fills are strokes, not glyphs";
}

TEST(DeviceFills, ClipToTheViewportAndCostNothingOffTheScreen) {
  Device d;
  d.InitGraph();
  d.SetViewPort(100, 100, 103, 101, true);
  // The bar spans 2E9 pixels each way, so it has to be clipped before it is filled; visiting each
  // of its pixels would not finish in reasonable time.
  d.Bar(-1000000000, -1000000000, 1000000000, 1000000000);
  Pixels inside;
  for (int y = 100; y <= 101; ++y) {
    for (int x = 100; x <= 103; ++x) inside.insert({x, y});
  }
  EXPECT_EQ(SetPixels(d.framebuffer()), inside);
  d.InitGraph();
  // The upper side is 4E9 long, beyond a 32-bit int, so edge arithmetic must be wider than the
  // coordinates.
  const PixelPoint far[] = {{-2000000000, -5}, {2000000000, -5}, {0, 2000000000}};
  d.FillPoly(far);  // covers the whole screen
  EXPECT_EQ(SetPixels(d.framebuffer()).size(), 640u * 480u);
}

TEST(DeviceRecord, EveryPrimitiveInOrderInScreenCoordinatesWithItsClip) {
  Device d;
  d.InitGraph();
  d.SetColor(kYellow);
  d.Line(0, 0, 5, 5);
  d.SetViewPort(10, 20, 30, 40, true);
  d.PutPixel(1, 2, kRed);
  d.Bar(0, 0, 1, 1);
  d.OutTextXY(3, 4, "ab");
  const ViewPort clip{10, 20, 30, 40, true};
  const ViewPort screen{};
  // Positions are stored with the viewport's origin added: pixel (1,2) becomes (11,22). A bar
  // includes both corners, so its polygon reaches one further, from (10,20) to (12,22), to cover 2
  // x 2 pixels. Each primitive carries the viewport in force when it was drawn, so a later change
  // does not affect it.
  const std::vector<Primitive> expected = {
      {LineOp{{0, 0}, {5, 5}, kYellow}, screen},
      {PixelOp{{11, 22}, kRed}, clip},
      {FillOp{{{10, 20}, {12, 20}, {12, 22}, {10, 22}}, kYellow}, clip},
      {TextItem{13, 24, "ab", kYellow}, clip},
  };
  EXPECT_EQ(d.picture().primitives, expected);
  d.InitGraph();
  EXPECT_TRUE(d.picture().primitives.empty());
}

}  // namespace
}  // namespace gfx
