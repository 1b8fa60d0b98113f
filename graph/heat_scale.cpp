#include "graph/heat_scale.h"

#include <algorithm>
#include <cmath>

#include "graph/plot_axis.h"
#include "platform/gfx/framebuffer.h"

namespace sumvelta::plot {

const std::vector<std::uint8_t>& HeatRamp() {
  static const std::vector<std::uint8_t> kRamp = {gfx::kBlue,     gfx::kMagenta, gfx::kBrown,
                                                  gfx::kLightRed, gfx::kYellow,  gfx::kWhite};
  return kRamp;
}

int BandScale::BandOf(double value) const {
  // The first edge above the value closes its band.
  const auto above = std::upper_bound(edges.begin() + 1, edges.end() - 1, value);
  return static_cast<int>(above - edges.begin()) - 1;
}

BandScale MakeBandScale(double lo, double hi) {
  const int most = static_cast<int>(HeatRamp().size());
  if (!(hi > lo)) {
    const double d = lo == 0 ? 1 : std::fabs(lo) * 0.1;
    lo -= d;
    hi += d;
  }
  double step = RoundStepAtLeast((hi - lo) / most / 1.0001);
  double first = 0, last = 0;
  for (;;) {
    first = std::floor(lo / step + 1e-9);
    last = std::ceil(hi / step - 1e-9);
    if (last - first <= most) break;
    step = RoundStepAtLeast(step * 1.0001);
  }
  BandScale scale;
  for (double k = first; k <= last; ++k) scale.edges.push_back(std::fabs(k) < 0.5 ? 0.0 : k * step);
  // The end edges hold the range even where the products round inwards.
  scale.edges.front() = std::min(scale.edges.front(), lo);
  scale.edges.back() = std::max(scale.edges.back(), hi);
  const int bands = static_cast<int>(last - first);
  for (int b = 0; b < bands; ++b) {
    // Spread over the ramp: the first band its first colour, the last its last.
    const int at = bands == 1 ? most - 1 : (b * (most - 1) + (bands - 1) / 2) / (bands - 1);
    scale.colours.push_back(HeatRamp()[static_cast<std::size_t>(at)]);
  }
  return scale;
}

}  // namespace sumvelta::plot
