#pragma once
// The colour scale of a heat map: the value range cut into bands at round
// values, each band one colour of an ordered ramp of the 16-colour palette.
//
// The ramp runs blue, magenta, brown, light red, yellow, white: from dark to
// light (each colour brighter than the one before it, as the eye weighs
// them), and from cold to hot in hue, so the order of the bands reads at a
// glance, survives a grey-scale printout, and never needs the legend to
// tell which of two bands is higher. Six colours keep neighbouring bands
// clearly apart; the palette has no more that are both distinct and in
// that order.

#include <cstdint>
#include <vector>

namespace sumvelta::plot {

// The ramp, lowest first.
const std::vector<std::uint8_t>& HeatRamp();

struct BandScale {
  // edges[0] < edges[1] < ... ; band i holds the values from edges[i] up to
  // edges[i + 1] (the last band includes its upper edge).
  std::vector<double> edges;
  std::vector<std::uint8_t> colours;  // one per band, in ramp order
  int bands() const { return static_cast<int>(colours.size()); }
  // The band of a value within [edges.front(), edges.back()]; values
  // outside go to the nearest end band.
  int BandOf(double value) const;
  std::uint8_t ColourOf(double value) const {
    return colours[static_cast<std::size_t>(BandOf(value))];
  }
};

// Bands at round values covering [lo, hi] (finite), at most one per ramp
// colour, the colours spread over the whole ramp.
BandScale MakeBandScale(double lo, double hi);

}  // namespace sumvelta::plot
