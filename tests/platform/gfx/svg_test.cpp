// The SVG writer: texts escaped and kept to the font's characters, lines
// joined into polylines through the pixel centres, clipping viewports as
// clip paths.

#include "platform/gfx/svg.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

bool Holds(const std::string& svg, const std::string& part) {
  return svg.find(part) != std::string::npos;
}

TEST(Svg, TextsAreEscapedAndOnlyTheFontsCharactersShow) {
  Device d;
  d.InitGraph();
  d.SetColor(kYellow);
  d.OutTextXY(10, 20, "a<b & \"c\"\x01\xc3\xa9>");
  const std::string svg = EncodeSvg(d.picture());
  EXPECT_TRUE(Holds(svg,
                    "<text x=\"11\" y=\"27\" textLength=\"101\" lengthAdjust=\"spacing\" "
                    "xml:space=\"preserve\" fill=\"#ffff55\">a&lt;b &amp; &quot;c&quot;   "
                    "&gt;</text>"))
      << svg;
}

TEST(Svg, JoinedLinesArePolylinesAndViewportsClipPaths) {
  Device d;
  d.InitGraph();
  d.SetColor(kWhite);
  d.Line(0, 0, 10, 0);
  d.Line(10, 0, 10, 10);
  d.Line(20, 20, 10, 10);  // drawn backwards, still joined
  d.Line(50, 50, 60, 60);  // not joined: it starts elsewhere
  d.SetViewPort(100, 100, 199, 149, true);
  d.SetColor(kRed);
  d.Line(0, 0, 500, 0);
  const std::string svg = EncodeSvg(d.picture());
  EXPECT_TRUE(Holds(svg,
                    "<polyline points=\"0.5,0.5 10.5,0.5 10.5,10.5 20.5,20.5\" "
                    "stroke=\"#ffffff\"/>"))
      << svg;
  EXPECT_TRUE(Holds(svg, "<polyline points=\"50.5,50.5 60.5,60.5\" stroke=\"#ffffff\"/>"));
  EXPECT_TRUE(Holds(svg,
                    "<clipPath id=\"clip1\"><rect x=\"100\" y=\"100\" width=\"100\" "
                    "height=\"50\"/></clipPath>"));
  EXPECT_TRUE(Holds(svg,
                    "<polyline points=\"100.5,100.5 600.5,100.5\" stroke=\"#aa0000\" "
                    "clip-path=\"url(#clip1)\"/>"));
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_TRUE(svg.ends_with("</g>\n</svg>\n"));
}

}  // namespace
}  // namespace gfx
