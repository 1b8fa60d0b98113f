/*
 * Picks tick positions and labels for an axis. ChooseTicks hands over to LinearTicks or LogTicks,
 * and both start with a dense spacing and coarsen it until the tick count is within kMaxTicks and
 * Fits accepts the labels. If no spacing passes, the range comes back without ticks, so callers
 * must cope with empty lists. The small 1e-9 terms keep rounding errors from adding or losing a
 * tick at the ends.
 */
#include "graph/plot_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sumvelta::plot {

namespace {

// Must stay ascending: RoundStepAtLeast takes the first one that is large enough.
constexpr double kMantissas[] = {1, 2, 2.5, 5};
constexpr int kMaxTicks = 11;
constexpr int kCharWidth = 8;
constexpr int kLabelGap = 8;          // between two labels on a horizontal axis
constexpr int kVerticalSpacing = 14;  // from one label's row to the next

int Decimals(double step) {
  // The step's own decimals: 2.5E-3 needs 4, 5E-3 needs 3.
  for (int d = 0; d <= 15; ++d) {
    const double scaled = step * std::pow(10.0, d);
    if (std::fabs(scaled - std::round(scaled)) < 1e-9 * std::max(1.0, scaled)) return d;
  }
  return 15;
}

// Horizontally the widest label counts: "-0.25" needs 5 * 8 + 8 = 48 pixels per tick. Vertically
// the label text does not matter.
bool Fits(const std::vector<std::string>& labels, double pixels_per_tick, const TickRoom& room) {
  if (!room.horizontal) return pixels_per_tick >= kVerticalSpacing;
  std::size_t widest = 0;
  for (const std::string& l : labels) widest = std::max(widest, l.size());
  return pixels_per_tick >= static_cast<double>(widest) * kCharWidth + kLabelGap;
}

Ticks LinearTicks(double lo, double hi, bool integers, bool exact, const TickRoom& room) {
  // A single value gets room on both sides: 5 becomes 4.5 to 5.5, and 0 becomes -1 to 1.
  if (!(hi > lo)) {
    const double d = lo == 0 ? 1 : std::fabs(lo) * 0.1;
    lo -= d;
    hi += d;
    exact = false;
  }
  const double span = hi - lo;
  // The division by 1.0001 stops rounding from pushing a fitting step up to the next: a span of 10
  // asks for at least 0.9999 and gets 1.
  double step = RoundStepAtLeast(span / (kMaxTicks - 1) / 1.0001);
  if (integers) step = std::max(step, 1.0);
  for (int attempt = 0; attempt < 64; ++attempt) {
    // For 0.3 to 9.7 with step 1, exact ticks run inside from 1 to 9; otherwise they run outside
    // from 0 to 10.
    const double first = exact ? std::ceil(lo / step - 1e-9) : std::floor(lo / step + 1e-9);
    const double last = exact ? std::floor(hi / step + 1e-9) : std::ceil(hi / step - 1e-9);
    Ticks t;
    // The ends reach the data even where the products round inwards.
    t.min = exact ? lo : std::min(first * step, lo);
    t.max = exact ? hi : std::max(last * step, hi);
    for (double k = first; k <= last; ++k) {
      const double v = std::fabs(k) < 0.5 ? 0.0 : k * step;
      t.values.push_back(v);
      t.labels.push_back(TickLabel(v, step));
    }
    const double pixels = room.length * step / (t.max - t.min);
    if (t.values.size() <= kMaxTicks && Fits(t.labels, pixels, room)) return t;
    // The slight increase forces the next round step: 1, 2, 2.5, 5, 10.
    step = RoundStepAtLeast(step * 1.0001);
  }
  return {lo, hi, {}, {}};
}

std::string PowerOfTenLabel(int e) {
  if (e >= 0 && e <= 4) return std::to_string(static_cast<long>(std::pow(10.0, e)));
  if (e < 0 && e >= -3) return "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + "1";
  return "1E" + std::to_string(e);
}

Ticks LogTicks(double lo, double hi, bool exact, const TickRoom& room) {
  // Data from 0.03 to 40 widens to exponents -2 to 2; with exact the ticks keep to -1 to 1.
  int e_lo = static_cast<int>(std::floor(std::log10(lo) + 1e-9));
  int e_hi = static_cast<int>(std::ceil(std::log10(hi) - 1e-9));
  if (exact) {
    e_lo = static_cast<int>(std::ceil(std::log10(lo) - 1e-9));
    e_hi = static_cast<int>(std::floor(std::log10(hi) + 1e-9));
  }
  // A lone power of ten, such as 10, would give an empty range; it becomes 10 to 100.
  if (!exact && e_hi <= e_lo) e_hi = e_lo + 1;
  const double min = exact ? lo : std::pow(10.0, e_lo);
  const double max = exact ? hi : std::pow(10.0, e_hi);
  const double decades = std::log10(max) - std::log10(min);
  // Every decade, or every 2nd, 5th, 10th, ... when they would crowd.
  for (int every : {1, 2, 5, 10, 20, 50, 100}) {
    Ticks t{min, max, {}, {}};
    for (int e = e_lo; e <= e_hi; ++e) {
      // Testing the exponent itself keeps 10^0 among the ticks whenever it is in range: every 5th
      // gives -5, 0, 5.
      if (e % every != 0) continue;
      t.values.push_back(std::pow(10.0, e));
      t.labels.push_back(PowerOfTenLabel(e));
    }
    const double pixels = decades > 0 ? room.length * every / decades : room.length;
    if (t.values.size() <= kMaxTicks && Fits(t.labels, pixels, room)) return t;
  }
  return {min, max, {}, {}};
}

}  // namespace

double RoundStepAtLeast(double at_least) {
  if (!(at_least > 0) || !std::isfinite(at_least)) return 1;
  // Starts in the decade at or below the request and moves up if needed: 0.3 gives 0.5, while 7
  // passes 5 and gives 10.
  int e = static_cast<int>(std::floor(std::log10(at_least)));
  for (;; ++e) {
    for (double m : kMantissas) {
      const double step = m * std::pow(10.0, e);
      if (step >= at_least) return step;
    }
  }
}

std::string TickLabel(double value, double step) {
  if (value == 0) return "0";
  char text[64];
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e6 || step < 1e-4) {
    // Scientific: the mantissa keeps the digits the step needs.
    const int e = static_cast<int>(std::floor(std::log10(magnitude) + 1e-12));
    // For 2500000 with step 500000, e is 6, the mantissa 2.5 and the scaled step 0.5, which gives
    // "2.5E6".
    const double mantissa = value / std::pow(10.0, e);
    const int digits = std::clamp(Decimals(step / std::pow(10.0, e)), 0, 10);
    std::snprintf(text, sizeof text, "%.*fE%d", digits, mantissa, e);
    return text;
  }
  // Decimals follow the step, not the value, so labels line up: 0.5 with step 0.25 reads "0.50".
  std::snprintf(text, sizeof text, "%.*f", Decimals(step), value);
  return text;
}

Ticks ChooseTicks(double lo, double hi, Scale scale, bool integers, bool exact, TickRoom room) {
  if (scale == Scale::kLog) return LogTicks(lo, hi, exact, room);
  return LinearTicks(lo, hi, integers, exact, room);
}

}  // namespace sumvelta::plot
