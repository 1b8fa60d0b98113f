#pragma once
// The picture of a run, as values: a plot has a title, two axes and the
// series drawn in it (or a heat map). DrawPlot renders one onto the 640 x
// 480 graphics screen; the result graphs (result_graphs.h) build them.
//
// Everything outside the plotting area (titles, legend, notes, tick labels,
// the heat map's colour scale) is placed where no curve is drawn: curves are
// clipped to the plotting area and the texts keep out of it, so no label
// ever collides with a curve or with another label.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/device.h"

namespace sumvelta::plot {

enum class Scale : std::uint8_t { kLinear, kLog };

struct Axis {
  std::string name;  // written beside the axis
  Scale scale = Scale::kLinear;
  // Ticks only at whole numbers (an iteration count).
  bool integers = false;
  // The data's range, where the series alone would not give the one to
  // show; it is widened to round ticks unless exact.
  std::optional<double> min, max;
  bool exact = false;
};

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

enum class SeriesKind : std::uint8_t {
  kLine,       // points joined in order; a point that cannot be drawn breaks the line
  kMarkers,    // a marker at each point
  kSegments,   // points taken in pairs, each pair a segment (residuals, brackets)
  kRegion,     // the points are a polygon, filled (a panel of an integral)
  kReference,  // a dashed horizontal line across the plot at level (a tolerance)
};

enum class Marker : std::uint8_t { kSquare, kCross, kDiamond, kDot };

struct Series {
  SeriesKind kind = SeriesKind::kLine;
  std::uint8_t colour = gfx::kYellow;
  std::string legend;  // empty: not in the legend
  std::vector<Point> points;
  Marker marker = Marker::kSquare;
  double level = 0;  // kReference
};

// A mesh of values at its nodes, from (x_min, y_min) at node (0, 0) to
// (x_max, y_max) at node (columns - 1, rows - 1). A value that is not a
// finite number leaves its cell black.
struct HeatMap {
  int columns = 0;
  int rows = 0;
  std::vector<double> values;  // row by row from y_min upwards
  double x_min = 0, x_max = 1, y_min = 0, y_max = 1;
  std::string quantity;  // the colour scale's caption
  double at(int column, int row) const {
    return values[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                  static_cast<std::size_t>(column)];
  }
};

struct Plot {
  std::string title;               // first line, in yellow: the method and the graph
  std::string subtitle;            // second line: the input file
  std::vector<std::string> notes;  // lines under the titles (a result's value)
  Axis x, y;
  std::vector<Series> series;
  std::optional<HeatMap> heat;  // drawn under the series, with its colour scale
};

// Draws the plot on the device, which must be in graphics mode; the whole
// screen is redrawn.
void DrawPlot(const Plot& plot, gfx::Device& device);

}  // namespace sumvelta::plot
