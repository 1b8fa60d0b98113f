// The plot model's guarantees: round ticks that fit their axis, labels that
// meet neither a curve nor each other on any data, and the heat map's
// colour bands in order, matching its legend.

#include "graph/plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graph/heat_scale.h"
#include "graph/plot_axis.h"
#include "result_graph_cases.h"

namespace sumvelta {
namespace {

using plot::ChooseTicks;
using plot::Scale;

// Each row pins the exact label texts, trailing zeros included, so a change of step or of number
// format fails as surely as a wrong tick. Rows that share a range differ only in length: -0.9 to
// 0.9 is stepped by 0.2 over 390 pixels but by 0.5 over 100.
TEST(PlotTicks, AreRoundAndFitTheirAxis) {
  struct Case {
    double lo, hi;
    Scale scale;
    // When set, no fractional step may be chosen: 1 to 3 gives only 1, 2 and 3, while 0 to 3
    // without it is stepped by 0.5.
    bool integers;
    int length;
    std::vector<std::string> labels;
  };
  // The last rows cover the awkward ranges. Equal ends, 2 to 2, must still open into an axis, here
  // 1.80 to 2.20. The range -2.5 to 7.5 widens to -4 and 8 at a step of 2, but keeps its ends at a
  // step of 2.5.
  const Case cases[] = {
      {0, 3, Scale::kLinear, false, 570, {"0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0"}},
      {-0.9,
       0.9,
       Scale::kLinear,
       false,
       390,
       {"-1.0", "-0.8", "-0.6", "-0.4", "-0.2", "0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
      {-0.9, 0.9, Scale::kLinear, false, 100, {"-1.0", "-0.5", "0", "0.5", "1.0"}},
      {1, 13, Scale::kLinear, true, 570, {"0", "2", "4", "6", "8", "10", "12", "14"}},
      {1, 3, Scale::kLinear, true, 570, {"1", "2", "3"}},
      {0,
       5e-5,
       Scale::kLinear,
       false,
       570,
       {"0", "5E-6", "1.0E-5", "1.5E-5", "2.0E-5", "2.5E-5", "3.0E-5", "3.5E-5", "4.0E-5", "4.5E-5",
        "5.0E-5"}},
      {1e6, 4e6, Scale::kLinear, false, 60, {"1E6", "2E6", "3E6", "4E6"}},
      {6e-6,
       34,
       Scale::kLog,
       false,
       390,
       {"1E-6", "1E-5", "1E-4", "0.001", "0.01", "0.1", "1", "10", "100"}},
      {1e-30,
       1e30,
       Scale::kLog,
       false,
       390,
       {"1E-30", "1E-20", "1E-10", "1", "1E10", "1E20", "1E30"}},
      {2,
       2,
       Scale::kLinear,
       false,
       570,
       {"1.80", "1.85", "1.90", "1.95", "2.00", "2.05", "2.10", "2.15", "2.20"}},
      {-2.5, 7.5, Scale::kLinear, false, 150, {"-4", "-2", "0", "2", "4", "6", "8"}},
      {-2.5, 7.5, Scale::kLinear, false, 60, {"-2.5", "0", "2.5", "5.0", "7.5"}},
  };
  for (const Case& c : cases) {
    // The table stores no direction: 570 is taken as a horizontal axis, and the lengths from 60 to
    // 390 as vertical ones. A new row has to keep to this split at 400.
    const bool horizontal = c.length > 400;
    const plot::Ticks t =
        ChooseTicks(c.lo, c.hi, c.scale, c.integers, false, {c.length, horizontal});
    EXPECT_EQ(t.labels, c.labels) << c.lo << " to " << c.hi;
    // The axis may reach past the data but may not cut it: 1 to 13 is drawn from 0 to 14.
    EXPECT_LE(t.min, c.lo);
    EXPECT_GE(t.max, c.hi);
  }
  // An exact range keeps its ends and the ticks inside it.
  const plot::Ticks exact = ChooseTicks(0.1, 0.47, Scale::kLinear, false, true, {570, true});
  // The ends are compared without tolerance, so they must come back unrounded. The step is 0.05,
  // and the last tick, 0.45, stays short of the end at 0.47.
  EXPECT_EQ(exact.min, 0.1);
  EXPECT_EQ(exact.max, 0.47);
  EXPECT_EQ(exact.labels, (std::vector<std::string>{"0.10", "0.15", "0.20", "0.25", "0.30", "0.35",
                                                    "0.40", "0.45"}));
}

// Pixels of a text's box, a glyph cell per character.
struct Box {
  // All four edges are inclusive pixels, which is why the width and height below are reduced by
  // one.
  int left, top, right, bottom;
  // Sharing a single pixel counts as meeting; boxes that merely adjoin, one ending at 7 and the
  // next starting at 8, do not.
  bool Meets(const Box& o) const {
    return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
  }
};

// Draws the plot on a fresh device, then checks each recorded text against the screen's sides, the
// drawn lines and the texts before it. The name only identifies the plot in failure messages.
void ExpectLabelsApart(const plot::Plot& p, const std::string& name) {
  gfx::Device device;
  device.InitGraph();
  plot::DrawPlot(p, device);
  const gfx::Picture& picture = device.picture();
  std::vector<Box> boxes;
  for (const gfx::TextItem& t : picture.texts) {
    // Glyph cells are 8 by 8: three characters at x = 10 cover columns 10 to 33.
    const Box box{t.x, t.y, t.x + 8 * static_cast<int>(t.text.size()) - 1, t.y + 7};
    EXPECT_GE(box.left, 0) << name << ": \"" << t.text << "\" leaves the screen";
    EXPECT_LE(box.right, 639) << name << ": \"" << t.text << "\" leaves the screen";
    // The expectations above do not stop the test, so the loops are clamped to the 640 by 480
    // screen to keep a box that leaves it from reading outside the picture.
    for (int y = std::max(0, box.top); y <= std::min(479, box.bottom); ++y) {
      for (int x = std::max(0, box.left); x <= std::min(639, box.right); ++x) {
        // The strokes are read rather than the finished image, where a text's own pixels would
        // count as a crossing.
        if (picture.strokes.at(x, y) != gfx::kBlack) {
          ADD_FAILURE() << name << ": a line crosses \"" << t.text << "\" at (" << x << ", " << y
                        << ")";
          // One crossed pixel is enough; going on would report a failure for each further pixel of
          // the same line.
          return;
        }
      }
    }
    // Comparing only with earlier boxes tests each pair once. Index i also finds the other text,
    // because each text that gets this far adds exactly one box, in order.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_FALSE(box.Meets(boxes[i]))
          << name << ": \"" << t.text << "\" meets \"" << picture.texts[i].text << "\"";
    }
    boxes.push_back(box);
  }
}

TEST(PlotLabels, MeetNeitherACurveNorEachOther) {
  for (const testing::ResultGraphCase& c : testing::ResultGraphCases()) {
    ExpectLabelsApart(c.build(), c.golden);
  }
  // Data that strain the layout: huge, tiny and mixed values, long texts,
  // values a log axis cannot show, a single point, many iterations.
  ConvergenceInput many{
      {"Power Method", std::string(120, 'f') + ".in"}, "change", {}, 1e-12, "", {}, "iteration"};
  // The values fall below the 1e-12 given above at about i = 908, so the curve passes that level
  // before its end.
  for (int i = 0; i < 1000; ++i) many.values.push_back(std::pow(0.97, i));
  // Zero has no logarithm, and a NaN makes every ordered comparison false, so neither may upset
  // the axis range or the layout.
  many.values.push_back(0);
  many.values.push_back(NAN);
  ExpectLabelsApart(ConvergencePlot(many), "1000 iterations");
  ExpectLabelsApart(
      OdeSolutionPlot({{"Euler's Method", "e.in"}, "Euler", {{-1e30, 3e29}, {2e30, -1e30}}, ""},
                      testing::GraphSession()),
      "huge values");
  ExpectLabelsApart(
      OdeSolutionPlot({{"Euler's Method", "e.in"}, "Euler", {{1e-30, 1e-31}, {2e-30, -1e-31}}, ""},
                      testing::GraphSession()),
      "tiny values");
  ExpectLabelsApart(
      OdeSolutionPlot({{"Euler's Method", "e.in"}, "Euler", {{5, 5}}, ""}, testing::GraphSession()),
      "one point");
  // The line stays within about -244 to 250 over these x values while one point lies near 1E8, so
  // the fit and the data differ greatly in scale.
  ExpectLabelsApart(LeastSquaresFitPlot({{"Polynomial Least Squares", "l.in"},
                                         {{-123456.7, 0.001}, {123456.7, 98765432.1}},
                                         {3, -2e-3}}),
                    "wide fit");
  PoissonInput flat = testing::FourHundredXY();
  // Nine values fill the 3 by 3 interior of the 4 by 4 mesh. With the sides also at 7.5, the
  // lowest and highest values coincide.
  flat.interior.assign(9, 7.5);
  flat.u1 = flat.u2 = flat.u3 = flat.u4 = "7.5";
  ExpectLabelsApart(PoissonHeatPlot(flat, testing::GraphSession()), "flat mesh");
}

TEST(HeatScale, BandsAreRoundOrderedAndSpreadOverTheRamp) {
  const plot::BandScale s = plot::MakeBandScale(0, 100);
  EXPECT_EQ(s.edges, (std::vector<double>{0, 20, 40, 60, 80, 100}));
  EXPECT_EQ(s.colours, (std::vector<std::uint8_t>{gfx::kBlue, gfx::kMagenta, gfx::kLightRed,
                                                  gfx::kYellow, gfx::kWhite}));
  struct Value {
    double v;
    int band;
  };
  // A band owns its lower edge: 19.99 is in band 0 and 20 in band 1. The top edge belongs to the
  // last band, and values outside the range go to the nearest end band.
  for (const Value& c : {Value{-5, 0}, Value{0, 0}, Value{19.99, 0}, Value{20, 1}, Value{59, 2},
                         Value{80, 4}, Value{100, 4}, Value{1e9, 4}}) {
    EXPECT_EQ(s.BandOf(c.v), c.band) << c.v;
  }
  // Over any range: the bands cover it, in order, each a later ramp colour
  // than the one below it, from the ramp's first colour to its last.
  const std::vector<std::uint8_t>& ramp = plot::HeatRamp();
  // Colour numbers do not follow the ramp's order, so colours are compared by their position in
  // it.
  auto rank = [&](std::uint8_t c) { return std::find(ramp.begin(), ramp.end(), c) - ramp.begin(); };
  for (auto [lo, hi] : std::vector<std::pair<double, double>>{
           {0, 1}, {-3.2, 7.9}, {1e-9, 3e-9}, {5, 5}, {-1e30, 1e30}, {0.9989, 1.0005}}) {
    const plot::BandScale b = plot::MakeBandScale(lo, hi);
    // This must stop the test, since front() and back() below are undefined on empty vectors.
    ASSERT_GE(b.bands(), 1);
    EXPECT_LE(b.bands(), static_cast<int>(ramp.size()));
    EXPECT_EQ(b.edges.size(), b.colours.size() + 1);
    EXPECT_LE(b.edges.front(), lo);
    EXPECT_GE(b.edges.back(), hi);
    EXPECT_EQ(b.colours.back(), ramp.back());
    // A single band takes the ramp's last colour, so only two or more bands can also start at its
    // first.
    if (b.bands() > 1) {
      EXPECT_EQ(b.colours.front(), ramp.front());
    }
    for (int i = 1; i < b.bands(); ++i) {
      EXPECT_LT(b.edges[static_cast<std::size_t>(i)], b.edges[static_cast<std::size_t>(i + 1)]);
      EXPECT_LT(rank(b.colours[static_cast<std::size_t>(i - 1)]),
                rank(b.colours[static_cast<std::size_t>(i)]));
    }
    int last = 0;
    // Samples 101 evenly spaced values, both ends included; for the range 5 to 5 they are all 5.
    for (int k = 0; k <= 100; ++k) {
      const int band = b.BandOf(lo + (hi - lo) * k / 100);
      EXPECT_GE(band, last) << "values to bands are monotone";
      last = band;
    }
  }
}

TEST(HeatScale, TheLegendShowsTheBandsTheMapUses) {
  // The colour bar beside the map: one stripe per band, lowest at the
  // bottom, in the band's colour, and every mesh cell in the colour of the
  // band its value is in.
  const PoissonInput in = testing::FourHundredXY();
  const plot::Plot p = PoissonHeatPlot(in, testing::GraphSession());
  gfx::Device device;
  device.InitGraph();
  plot::DrawPlot(p, device);
  const gfx::Framebuffer& f = device.framebuffer();
  // The mesh values run from 0 to 100, the corner where 200*x and 200*y meet at 0.5, so this scale
  // should equal the one the plot makes for itself.
  const plot::BandScale scale = plot::MakeBandScale(0, 100);
  // The bar is the rightmost thing of its lowest band's colour; read its
  // column from the bottom up.
  int bar_x = 639;
  while (bar_x > 0 && f.at(bar_x, 440) != scale.colours.front()) --bar_x;
  // Guards the search above, which would otherwise end at column 0 or on a cell of the map if the
  // bar were not found.
  ASSERT_GT(bar_x, 500);
  std::vector<std::uint8_t> stripes;
  for (int y = 479; y >= 0; --y) {
    const std::uint8_t c = f.at(bar_x, y);
    if (c == gfx::kBlack) {
      // Black below the bar is skipped, and the first black above it ends the scan, so the stripes
      // have to touch one another.
      if (!stripes.empty()) break;
      continue;
    }
    // A run of equal pixels becomes one entry, so stripe heights do not matter but their order
    // does.
    if (stripes.empty() || stripes.back() != c) stripes.push_back(c);
  }
  EXPECT_EQ(stripes, scale.colours);
  std::vector<std::string> labels;
  for (const gfx::TextItem& t : device.picture().texts) {
    // Texts come in drawing order, so the match below also needs the legend's labels to be drawn
    // from the lowest edge up.
    if (t.x > bar_x) labels.push_back(t.text);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "20", "40", "60", "80", "100"}));
}

}  // namespace
}  // namespace sumvelta
