// The PCL printout of the graph screen: its commands, the bit order of the
// raster rows, stopping with Esc, and one whole printout as a golden file.

#include "graph/print_graph.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "graph/graphs.h"
#include "graph_test_support.h"

namespace sumvelta {
namespace {

const std::string kEsc = "\x1b";
const std::string kRowHead = kEsc + "*r0A" + kEsc + "*b122W";
const std::string kRowTail = kEsc + "*rB" + kEsc + "*p+2Y";
constexpr std::size_t kRowBytes = 122;  // Round(479 / 8) + 1 = 61 groups
constexpr std::size_t kRowSize = 12 + kRowBytes + 10;

gfx::Device AxesOnly() {
  gfx::Device device;
  device.InitGraph();
  device.Line(0, 239, 639, 239);
  device.Line(0, 0, 0, 479);
  return device;
}

// The bytes of raster row `column` of a whole printout.
std::string RasterRow(const std::string& printout, int column) {
  const std::size_t at = 7 + static_cast<std::size_t>(column) * kRowSize;
  EXPECT_EQ(printout.substr(at, 12), kRowHead);
  EXPECT_EQ(printout.substr(at + 12 + kRowBytes, 10), kRowTail);
  return printout.substr(at + 12, kRowBytes);
}

TEST(PrintGraph, TheAxesScreenPrintsTheLeftEdgeAsAFullRowOfDots) {
  gfx::Device device = AxesOnly();
  const std::string out = GraphPrintout(device, nullptr);
  EXPECT_EQ(out.substr(0, 7), kEsc + "*t150R");
  ASSERT_EQ(out.size(), 7 + 640 * kRowSize + 1);
  EXPECT_EQ(out.back(), '\f');

  // Groups run from k = 60 (rows 480-487, below the screen: unset) down to
  // k = 0, each a word sent high byte first.
  const std::string first = RasterRow(out, 0);
  EXPECT_EQ(first.substr(0, 2), std::string(2, '\0'));
  EXPECT_EQ(first.substr(2), std::string(120, '\xFF'));

  // Column 1 holds only the axis pixel at row 239 = 8 * 29 + 7: group 29,
  // bits 15 and 14; the group's top pixel would be in the lowest bits.
  const std::string second = RasterRow(out, 1);
  std::string expected(kRowBytes, '\0');
  expected[2 * (60 - 29)] = '\xC0';
  EXPECT_EQ(second, expected);

  device.InitGraph();
  device.PutPixel(5, 8 * 3, gfx::kWhite);  // the top pixel of group 3
  const std::string top = RasterRow(GraphPrintout(device, nullptr), 5);
  EXPECT_EQ(top[2 * (60 - 3)], '\0');
  EXPECT_EQ(top[2 * (60 - 3) + 1], '\x03');
}

TEST(PrintGraph, EscStopsAtTheGroupItIsReadAfter) {
  gfx::Device device = AxesOnly();
  // Esc at the very first group: only the resolution and the form feed.
  EXPECT_EQ(GraphPrintout(device, [] { return true; }), kEsc + "*t150R\f");

  // Esc read in the middle of column 3: columns 0-2 are sent whole.
  int asked = 0;
  const std::string out = GraphPrintout(device, [&asked] { return ++asked == 3 * 61 + 10; });
  EXPECT_EQ(out.size(), 7 + 3 * kRowSize + 1);
  EXPECT_EQ(out.back(), '\f');
}

TEST(PrintGraph, TheViewportAndPositionAreAsBefore) {
  gfx::Device device = AxesOnly();
  device.SetViewPort(10, 20, 110, 120, false);
  device.MoveTo(7, 8);
  const std::string out = GraphPrintout(device, nullptr);
  // Printed as the whole screen, whatever the viewport.
  EXPECT_EQ(RasterRow(out, 0).substr(2), std::string(120, '\xFF'));
  EXPECT_EQ(device.GetViewSettings(), (gfx::ViewPort{10, 20, 110, 120, false}));
  EXPECT_EQ(device.GetX(), 7);
  EXPECT_EQ(device.GetY(), 8);
}

TEST(PrintGraph, TheFunctionGraphPrintoutMatchesItsGoldenFile) {
  testing::RecordingOutput recorded;
  testing::DrawFunction("x^3+4*x^2-10", 1, 2, recorded);
  // The printout is made from a device showing the finished picture.
  gfx::Device device;
  device.InitGraph();
  const gfx::Framebuffer& image = recorded.picture->image;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) device.PutPixel(x, y, image.at(x, y));
  }
  std::string sent;
  std::string error;
  ASSERT_TRUE(PrintGraph(
      device, nullptr,
      [&sent](std::string_view job, std::string&) {
        sent = std::string(job);
        return true;
      },
      error));

  const std::string path =
      std::string(SUMVELTA_SOURCE_DIR) + "/tests/golden/graphs/function_cubic.pcl";
  if (std::getenv("SUMVELTA_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << sent;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(sent.size(), golden.size());
  const auto diff = std::mismatch(sent.begin(), sent.end(), golden.begin());
  EXPECT_TRUE(diff.first == sent.end())
      << "first difference at byte " << (diff.first - sent.begin()) << " (raster row "
      << (static_cast<long>(diff.first - sent.begin()) - 7) / static_cast<long>(kRowSize) << ")";
}

}  // namespace
}  // namespace sumvelta
