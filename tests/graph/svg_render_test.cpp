// The SVG of every graph as a viewer draws it: rsvg-convert turns it into a
// PNG, and each pixel the device drew with a line, a point or a fill must
// be there in its colour (within a pixel, as the viewer smooths edges), and
// each text must show in its colour inside its box.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "graph/graphs.h"
#include "graph/plot.h"
#include "graph_test_support.h"
#include "platform/gfx/svg.h"
#include "result_graph_cases.h"

namespace sumvelta {
namespace {

bool Near(const gfx::Rgb& a, const gfx::Rgb& b, int within) {
  return std::abs(a.r - b.r) <= within && std::abs(a.g - b.g) <= within &&
         std::abs(a.b - b.b) <= within;
}

bool HasRsvg() {
  return std::system("rsvg-convert --version >/dev/null 2>&1") == 0;
}

// The share of drawn pixels that the viewer shows in their colour, and
// whether every text shows.
void ExpectDrawnAlike(const gfx::Picture& picture, const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path();
  const std::string stem = (dir / ("svg-" + std::to_string(::getpid()) + "-" + name)).string();
  std::string error;
  ASSERT_TRUE(gfx::WriteSvgFile(picture, stem + ".svg", error)) << error;
  const std::string command =
      "rsvg-convert -w 640 -h 480 -o '" + stem + ".png' '" + stem + ".svg' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << name << ": rsvg-convert refused the SVG";
  std::ifstream in(stem + ".png", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  gfx::RgbImage shown;
  ASSERT_TRUE(gfx::DecodePngRgb(bytes, shown, error)) << error;
  ASSERT_EQ(shown.width, 640);
  ASSERT_EQ(shown.height, 480);
  std::filesystem::remove(stem + ".svg");
  std::filesystem::remove(stem + ".png");

  long drawn = 0, found = 0;
  const gfx::Framebuffer& strokes = picture.strokes;
  for (int y = 0; y < strokes.height(); ++y) {
    for (int x = 0; x < strokes.width(); ++x) {
      const std::uint8_t c = strokes.at(x, y);
      if (c == gfx::kBlack) continue;
      ++drawn;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy) {
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= 640 || sy >= 480) continue;
          near = Near(shown.at(sx, sy), gfx::Palette()[c], 40);
        }
      }
      if (near) ++found;
    }
  }
  ASSERT_GT(drawn, 0);
  EXPECT_GE(static_cast<double>(found) / static_cast<double>(drawn), 0.97)
      << name << ": " << found << " of " << drawn << " drawn pixels show in their colour";

  for (const gfx::TextItem& t : picture.texts) {
    if (t.text.find_first_not_of(' ') == std::string::npos) continue;
    bool shows = false;
    const int right = std::min<int>(639, t.x + 8 * static_cast<int>(t.text.size()));
    for (int y = std::max(0, t.y); y <= std::min(479, t.y + 8) && !shows; ++y) {
      for (int x = std::max(0, t.x); x <= right && !shows; ++x) {
        shows = Near(shown.at(x, y), gfx::Palette()[t.colour], 90);
      }
    }
    EXPECT_TRUE(shows) << name << ": the text \"" << t.text << "\" does not show";
  }
}

TEST(SvgAsAViewerShowsIt, EveryResultGraph) {
  if (!HasRsvg())
    GTEST_SKIP() << "rsvg-convert is not installed (tools/setup installs librsvg2-bin)";
  for (const testing::ResultGraphCase& c : testing::ResultGraphCases()) {
    gfx::Device device;
    device.InitGraph();
    plot::DrawPlot(c.build(), device);
    ExpectDrawnAlike(device.picture(), c.golden);
  }
}

TEST(SvgAsAViewerShowsIt, TheFormGraphs) {
  if (!HasRsvg())
    GTEST_SKIP() << "rsvg-convert is not installed (tools/setup installs librsvg2-bin)";
  testing::RecordingOutput cubic, data;
  GraphFunction(testing::GraphSession(), "x^3+4*x^2-10", 1, 2, cubic);
  GraphInterpolationData("1 1\n2 4\n3 9\n4 3\n", 4, data);
  ASSERT_TRUE(cubic.picture && data.picture);
  ExpectDrawnAlike(*cubic.picture, "function_cubic");
  ExpectDrawnAlike(*data.picture, "interpolation_points");
}

}  // namespace
}  // namespace sumvelta
