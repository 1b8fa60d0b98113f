// Each result graph drawn from its hand-made input, compared exactly with
// its PNG and its SVG under tests/golden/graphs. On a difference the actual
// files are written beside the golden ones as NAME.actual.png and
// NAME.actual.svg; SUMVELTA_UPDATE_GOLDEN=1 rewrites the golden files
// instead (look at each before committing it).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "graph/plot.h"
#include "graph_test_support.h"
#include "platform/gfx/svg.h"
#include "result_graph_cases.h"

namespace sumvelta {
namespace {

using testing::ResultGraphCase;
using testing::SameImage;

std::string GoldenPath(const std::string& name) {
  return std::string(SUMVELTA_SOURCE_DIR) + "/tests/golden/graphs/" + name;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first line where two texts differ, for the failure message.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
  std::size_t line = 1, start = 0;
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
    if (actual[i] != expected[i]) {
      const std::size_t end = actual.find('\n', i);
      return "line " + std::to_string(line) + ": " + actual.substr(start, end - start);
    }
    if (actual[i] == '\n') ++line, start = i + 1;
  }
  return "one is a prefix of the other";
}

class ResultGraphGolden : public ::testing::TestWithParam<ResultGraphCase> {};

TEST_P(ResultGraphGolden, MatchesItsPngAndSvg) {
  const ResultGraphCase& c = GetParam();
  gfx::Device device;
  device.InitGraph();
  plot::DrawPlot(c.build(), device);
  const std::string svg = gfx::EncodeSvg(device.picture());
  const std::string png_path = GoldenPath(std::string(c.golden) + ".png");
  const std::string svg_path = GoldenPath(std::string(c.golden) + ".svg");
  std::string error;
  if (std::getenv("SUMVELTA_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(gfx::WritePngFile(device.framebuffer(), png_path, false, error)) << error;
    ASSERT_TRUE(gfx::WriteSvgFile(device.picture(), svg_path, error)) << error;
    return;
  }
  gfx::Framebuffer expected;
  ASSERT_TRUE(gfx::ReadPngFile(png_path, expected, error)) << error;
  const ::testing::AssertionResult same = SameImage(device.framebuffer(), expected);
  if (!same) {
    const std::string actual = GoldenPath(std::string(c.golden) + ".actual.png");
    gfx::WritePngFile(device.framebuffer(), actual, false, error);
    ADD_FAILURE() << same.message() << "\n(the actual image is " << actual << ")";
  }
  const std::string expected_svg = ReadAll(svg_path);
  if (svg != expected_svg) {
    const std::string actual = GoldenPath(std::string(c.golden) + ".actual.svg");
    gfx::WriteSvgFile(device.picture(), actual, error);
    ADD_FAILURE() << "the SVG differs at " << FirstDifference(svg, expected_svg)
                  << "\n(the actual SVG is " << actual << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(ResultGraphs, ResultGraphGolden,
                         ::testing::ValuesIn(testing::ResultGraphCases()),
                         [](const ::testing::TestParamInfo<ResultGraphCase>& info) {
                           return std::string(info.param.golden);
                         });

}  // namespace
}  // namespace sumvelta
