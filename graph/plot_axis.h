#pragma once
// The ticks of a plot's axis: round values (1, 2, 2.5 or 5 times a power of
// ten apart on a linear axis, whole powers of ten on a log axis), as many as
// fit along the axis with their labels apart.

#include <string>
#include <vector>

#include "graph/plot.h"

namespace sumvelta::plot {

struct Ticks {
  double min = 0, max = 1;  // the axis's range (log axes: the values, not exponents)
  std::vector<double> values;
  std::vector<std::string> labels;
};

struct TickRoom {
  int length = 0;  // pixels along the axis
  // Horizontal axes need a label's width between ticks, vertical ones its
  // height; the gap is the room left between two labels.
  bool horizontal = true;
};

// The ticks for data from lo to hi (finite, lo <= hi; on a log axis both
// positive). exact: the range is [lo, hi] as given and the ticks lie in it;
// otherwise the range is widened to the first and last tick. A range of one
// value is widened around it.
Ticks ChooseTicks(double lo, double hi, Scale scale, bool integers, bool exact, TickRoom room);

// A tick's label: decimals enough for the step between ticks, scientific
// ("2.5E-5") for very small or large values, "0" for zero.
std::string TickLabel(double value, double step);

// The smallest round step (1, 2, 2.5, 5 x 10^k) of at least `at_least`.
double RoundStepAtLeast(double at_least);

}  // namespace sumvelta::plot
