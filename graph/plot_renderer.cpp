// DrawPlot: the layout of a plot on the 640 x 480 screen.
//
//   title, subtitle, notes      one 12-pixel row each, from the top
//   axis row                    the y axis's name on the left, the legend
//                               (or the heat map's caption) on the right
//   plotting area               grid, heat map, series: clipped to it
//   tick labels, x axis name    left of and under the area
//   colour scale                right of the area, for a heat map
//
// The texts are all outside the plotting area, in rows and columns of their
// own, so they meet neither a curve nor each other.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graph/heat_scale.h"
#include "graph/plot.h"
#include "graph/plot_axis.h"

namespace sumvelta::plot {

namespace {

using gfx::Device;
using gfx::PixelPoint;

constexpr int kScreenW = gfx::kScreenWidth;
constexpr int kScreenH = gfx::kScreenHeight;
constexpr int kChar = 8;
constexpr int kRow = 12;
constexpr int kMargin = 8;
constexpr int kTickLength = 4;
constexpr int kMarkerReach = 3;          // from a marker's centre to its farthest pixel
constexpr std::size_t kMaxColumns = 78;  // characters on one row of text
constexpr int kScaleBarWidth = 14;

int TextWidth(const std::string& s) {
  return kChar * static_cast<int>(s.size());
}

std::string Fitted(const std::string& s, std::size_t columns = kMaxColumns) {
  if (s.size() <= columns) return s;
  return s.substr(0, columns - 3) + "...";
}

struct Rect {
  int left, top, right, bottom;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// An axis's mapping from values to pixels along [from, to] (to < from for
// the vertical axis, whose values grow upwards).
class Mapping {
 public:
  Mapping(const Ticks& ticks, Scale scale, int from, int to) : scale_(scale), from_(from), to_(to) {
    lo_ = Transform(ticks.min);
    hi_ = Transform(ticks.max);
  }
  // NaN where the value cannot be drawn (not finite, or not positive on a
  // log axis).
  double operator()(double v) const {
    const double t = Transform(v);
    if (!std::isfinite(t) || hi_ == lo_) return NAN;
    return from_ + (t - lo_) / (hi_ - lo_) * (to_ - from_);
  }

 private:
  double Transform(double v) const {
    if (!std::isfinite(v)) return NAN;
    if (scale_ == Scale::kLog) return v > 0 ? std::log10(v) : NAN;
    return v;
  }
  Scale scale_;
  double from_, to_, lo_ = 0, hi_ = 1;
};

// A screen coordinate from a pixel position, kept where the device's
// arithmetic is exact; only parts beyond the clipping rectangle are cut.
long long Pixel(double v) {
  return static_cast<long long>(std::lround(std::clamp(v, -1e7, 1e7)));
}

// Liang-Barsky: the part of the segment inside r widened by a pixel; false
// when nothing of it is.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, const Rect& r) {
  const double dx = x1 - x0, dy = y1 - y0;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - (r.left - 1), (r.right + 1) - x0, y0 - (r.top - 1),
                       (r.bottom + 1) - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
  x1 = x0 + t1 * dx;
  y1 = y0 + t1 * dy;
  x0 = ax;
  y0 = ay;
  return true;
}

class Renderer {
 public:
  Renderer(const Plot& plot, Device& device) : plot_(plot), device_(device) {}

  void Draw() {
    Layout();
    device_.SetViewPort(0, 0, kScreenW - 1, kScreenH - 1, true);
    DrawGrid();
    if (plot_.heat) DrawHeatMap();
    for (const Series& s : plot_.series) DrawSeries(s);
    device_.SetViewPort(0, 0, kScreenW - 1, kScreenH - 1, true);
    DrawAxes();
    DrawHeader();
    if (plot_.heat) DrawColourScale();
  }

 private:
  // --- layout -------------------------------------------------------------

  void Layout() {
    int y = 4;
    if (!plot_.title.empty()) header_.push_back({y, Fitted(plot_.title), gfx::kYellow}), y += kRow;
    if (!plot_.subtitle.empty()) {
      header_.push_back({y, Fitted(plot_.subtitle), gfx::kLightGray});
      y += kRow;
    }
    for (const std::string& note : plot_.notes) {
      header_.push_back({y, Fitted(note), gfx::kLightCyan});
      y += kRow;
    }
    // The axis row: the y axis's name, then the legend on the right; a
    // legend that would reach the name gets a row of its own.
    for (const Series& s : plot_.series) {
      if (!s.legend.empty()) legend_.push_back(&s);
    }
    legend_width_ = 0;
    for (const Series* s : legend_) legend_width_ += 24 + TextWidth(Fitted(s->legend, 40)) + 16;
    if (plot_.heat && !plot_.heat->quantity.empty()) {
      legend_width_ += TextWidth(Fitted(plot_.heat->quantity, 30));
    }
    const std::string y_name = Fitted(plot_.y.name, 40);
    axis_row_ = y;
    legend_row_ = y;
    if (!y_name.empty() || legend_width_ > 0) y += kRow;
    if (!y_name.empty() && legend_width_ > 0 &&
        kMargin + TextWidth(y_name) + 2 * kChar + legend_width_ > kScreenW - kMargin) {
      legend_row_ = y;
      y += kRow;
    }

    area_.top = y + 6;
    area_.bottom = kScreenH - kMargin - kRow - (plot_.x.name.empty() ? 0 : kRow) - 2;

    // The vertical axis first: its labels' width sets the left margin.
    auto [ylo, yhi] = Range(plot_.y, /*vertical=*/true);
    y_ticks_ = ChooseTicks(ylo, yhi, plot_.y.scale, plot_.y.integers, Exact(plot_.y),
                           {area_.height(), false});
    int widest = 0;
    for (const std::string& l : y_ticks_.labels) widest = std::max(widest, TextWidth(l));
    area_.left = kMargin + widest + kTickLength + 4;
    area_.right = kScreenW - kMargin - 4;
    if (plot_.heat) {
      scale_ = MakeHeatScale();
      int label = 0;
      const double step = scale_.edges.size() > 1 ? scale_.edges[1] - scale_.edges[0] : 1;
      for (double e : scale_.edges) label = std::max(label, TextWidth(TickLabel(e, step)));
      area_.right = kScreenW - kMargin - label - 4 - kScaleBarWidth - 12;
    }
    // The outer x labels, centred on their ticks, must stay on the screen:
    // the area gives up what they would overhang, and the ticks are chosen
    // again for its new width.
    auto [xlo, xhi] = Range(plot_.x, /*vertical=*/false);
    for (int attempt = 0; attempt < 4; ++attempt) {
      x_ticks_ = ChooseTicks(xlo, xhi, plot_.x.scale, plot_.x.integers, Exact(plot_.x),
                             {area_.width(), true});
      x_map_ = Mapping(x_ticks_, plot_.x.scale, area_.left, area_.right);
      if (x_ticks_.values.empty()) break;
      const double first =
          x_map_(x_ticks_.values.front()) - TextWidth(x_ticks_.labels.front()) / 2.0;
      const double last = x_map_(x_ticks_.values.back()) + TextWidth(x_ticks_.labels.back()) / 2.0;
      const int over_left = first < 0 ? static_cast<int>(std::ceil(-first)) : 0;
      const int over_right = last > kScreenW ? static_cast<int>(std::ceil(last - kScreenW)) : 0;
      if (over_left == 0 && over_right == 0) break;
      area_.left += over_left;
      area_.right -= over_right;
    }
    x_map_ = Mapping(x_ticks_, plot_.x.scale, area_.left, area_.right);
    y_map_ = Mapping(y_ticks_, plot_.y.scale, area_.bottom, area_.top);
  }

  bool Exact(const Axis& axis) const { return axis.exact || plot_.heat.has_value(); }

  // The data's range on an axis: its given bounds, or what the series and
  // the heat map hold (on a log axis the positive values only).
  std::pair<double, double> Range(const Axis& axis, bool vertical) const {
    double lo = INFINITY, hi = -INFINITY;
    auto take = [&](double v) {
      if (!std::isfinite(v) || (axis.scale == Scale::kLog && v <= 0)) return;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    };
    if (plot_.heat) {
      take(vertical ? plot_.heat->y_min : plot_.heat->x_min);
      take(vertical ? plot_.heat->y_max : plot_.heat->x_max);
    }
    for (const Series& s : plot_.series) {
      if (s.kind == SeriesKind::kReference) {
        if (vertical) take(s.level);
        continue;
      }
      for (const Point& p : s.points) take(vertical ? p.y : p.x);
    }
    if (axis.min) lo = *axis.min;
    if (axis.max) hi = *axis.max;
    if (!(lo <= hi)) {
      lo = axis.scale == Scale::kLog ? 0.1 : 0;
      hi = 1;
    }
    return {lo, hi};
  }

  BandScale MakeHeatScale() const {
    double lo = INFINITY, hi = -INFINITY;
    for (double v : plot_.heat->values) {
      if (!std::isfinite(v)) continue;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    if (!(lo <= hi)) lo = hi = 0;
    return MakeBandScale(lo, hi);
  }

  // --- drawing ------------------------------------------------------------

  void ClipToArea() { device_.SetViewPort(area_.left, area_.top, area_.right, area_.bottom, true); }

  // A segment between two plot positions, clipped to the area.
  void Segment(double x0, double y0, double x1, double y1) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) {
      return;
    }
    if (!ClipSegment(x0, y0, x1, y1, area_)) return;
    device_.Line(static_cast<int>(Pixel(x0) - area_.left), static_cast<int>(Pixel(y0) - area_.top),
                 static_cast<int>(Pixel(x1) - area_.left), static_cast<int>(Pixel(y1) - area_.top));
  }

  void DrawGrid() {
    device_.SetColor(gfx::kDarkGray);
    ClipToArea();
    for (double v : x_ticks_.values) {
      const double x = x_map_(v);
      Segment(x, area_.top, x, area_.bottom);
    }
    for (double v : y_ticks_.values) {
      const double y = y_map_(v);
      Segment(area_.left, y, area_.right, y);
    }
    // The zero line of a linear axis whose range holds zero inside.
    if (plot_.y.scale == Scale::kLinear && !plot_.heat && y_ticks_.min < 0 && y_ticks_.max > 0) {
      device_.SetColor(gfx::kLightGray);
      const double y = y_map_(0);
      Segment(area_.left, y, area_.right, y);
    }
  }

  // A marker at screen position (px, py), drawn in the viewport whose
  // corner is at (origin_x, origin_y). It reaches kMarkerReach pixels from
  // its centre.
  void DrawMarker(Marker marker, double px, double py, int origin_x, int origin_y) {
    if (!std::isfinite(px) || !std::isfinite(py)) return;
    if (px < area_.left - kMarkerReach || px > area_.right + kMarkerReach ||
        py < area_.top - kMarkerReach || py > area_.bottom + kMarkerReach) {
      return;
    }
    const int x = static_cast<int>(Pixel(px)) - origin_x;
    const int y = static_cast<int>(Pixel(py)) - origin_y;
    switch (marker) {
      case Marker::kSquare:
        device_.Line(x - 2, y - 2, x + 2, y - 2);
        device_.Line(x + 2, y - 2, x + 2, y + 2);
        device_.Line(x + 2, y + 2, x - 2, y + 2);
        device_.Line(x - 2, y + 2, x - 2, y - 2);
        break;
      case Marker::kCross:
        device_.Line(x - 2, y - 2, x + 2, y + 2);
        device_.Line(x - 2, y + 2, x + 2, y - 2);
        break;
      case Marker::kDiamond:
        device_.Line(x, y - 3, x + 3, y);
        device_.Line(x + 3, y, x, y + 3);
        device_.Line(x, y + 3, x - 3, y);
        device_.Line(x - 3, y, x, y - 3);
        break;
      case Marker::kDot:
        device_.Bar(x - 1, y - 1, x + 1, y + 1);
        break;
    }
  }

  void Dashed(double y, int from, int to) {
    for (int x = from; x <= to; x += 10) Segment(x, y, std::min(x + 5, to), y);
  }

  void DrawSeries(const Series& s) {
    ClipToArea();
    device_.SetColor(s.colour);
    switch (s.kind) {
      case SeriesKind::kLine:
        for (std::size_t i = 1; i < s.points.size(); ++i) {
          Segment(x_map_(s.points[i - 1].x), y_map_(s.points[i - 1].y), x_map_(s.points[i].x),
                  y_map_(s.points[i].y));
        }
        break;
      case SeriesKind::kMarkers: {
        // A point on the area's edge (the first and last steps of a
        // solution, a value at the top of a decade) keeps its whole marker,
        // which then lies over the frame.
        const int left = area_.left - kMarkerReach, top = area_.top - kMarkerReach;
        device_.SetViewPort(left, top, area_.right + kMarkerReach, area_.bottom + kMarkerReach,
                            true);
        for (const Point& p : s.points) {
          DrawMarker(s.marker, x_map_(p.x), y_map_(p.y), left, top);
        }
        ClipToArea();
        break;
      }
      case SeriesKind::kSegments:
        for (std::size_t i = 1; i < s.points.size(); i += 2) {
          Segment(x_map_(s.points[i - 1].x), y_map_(s.points[i - 1].y), x_map_(s.points[i].x),
                  y_map_(s.points[i].y));
        }
        break;
      case SeriesKind::kRegion: {
        std::vector<PixelPoint> corners;
        for (const Point& p : s.points) {
          const double x = x_map_(p.x), y = y_map_(p.y);
          if (!std::isfinite(x) || !std::isfinite(y)) return;
          corners.push_back({Pixel(x) - area_.left, Pixel(y) - area_.top});
        }
        device_.FillPoly(corners);
        break;
      }
      case SeriesKind::kReference:
        Dashed(y_map_(s.level), area_.left, area_.right);
        break;
    }
  }

  void DrawHeatMap() {
    const HeatMap& h = *plot_.heat;
    if (h.columns < 1 || h.rows < 1 ||
        h.values.size() != static_cast<std::size_t>(h.columns) * static_cast<std::size_t>(h.rows)) {
      return;
    }
    ClipToArea();
    // Each node's cell reaches half-way to its neighbours and ends at the
    // domain's sides; neighbouring cells share their edge's pixel column,
    // so they tile the domain without gaps or overlaps.
    auto edge = [](double lo, double hi, int count, int k) {
      if (k <= 0) return lo;
      if (k >= count) return hi;
      return lo + (k - 0.5) * (hi - lo) / (count - 1);
    };
    for (int row = 0; row < h.rows; ++row) {
      const long long y_low = Pixel(y_map_(edge(h.y_min, h.y_max, h.rows, row)));
      const long long y_high = Pixel(y_map_(edge(h.y_min, h.y_max, h.rows, row + 1)));
      for (int column = 0; column < h.columns; ++column) {
        const double v = h.at(column, row);
        if (!std::isfinite(v)) continue;
        const long long x_low = Pixel(x_map_(edge(h.x_min, h.x_max, h.columns, column)));
        const long long x_high = Pixel(x_map_(edge(h.x_min, h.x_max, h.columns, column + 1)));
        if (x_high <= x_low || y_low <= y_high) continue;
        device_.SetColor(scale_.ColourOf(v));
        device_.Bar(static_cast<int>(x_low - area_.left), static_cast<int>(y_high - area_.top),
                    static_cast<int>(x_high - 1 - area_.left),
                    static_cast<int>(y_low - 1 - area_.top));
      }
    }
  }

  void DrawAxes() {
    device_.SetColor(gfx::kWhite);
    device_.Line(area_.left - 1, area_.top, area_.left - 1, area_.bottom + 1);
    device_.Line(area_.left - 1, area_.bottom + 1, area_.right, area_.bottom + 1);
    if (plot_.heat) {
      // The boundary of the domain, all four sides.
      device_.Line(area_.left - 1, area_.top - 1, area_.right + 1, area_.top - 1);
      device_.Line(area_.right + 1, area_.top - 1, area_.right + 1, area_.bottom + 1);
    }
    for (std::size_t i = 0; i < x_ticks_.values.size(); ++i) {
      const long long x = Pixel(x_map_(x_ticks_.values[i]));
      device_.SetColor(gfx::kWhite);
      device_.Line(static_cast<int>(x), area_.bottom + 2, static_cast<int>(x),
                   area_.bottom + 1 + kTickLength);
      const std::string& label = x_ticks_.labels[i];
      const int left = static_cast<int>(x) - TextWidth(label) / 2;
      device_.OutTextXY(left, area_.bottom + 4 + kTickLength, label);
    }
    for (std::size_t i = 0; i < y_ticks_.values.size(); ++i) {
      const long long y = Pixel(y_map_(y_ticks_.values[i]));
      device_.SetColor(gfx::kWhite);
      device_.Line(area_.left - 2 - kTickLength, static_cast<int>(y), area_.left - 2,
                   static_cast<int>(y));
      const std::string& label = y_ticks_.labels[i];
      device_.OutTextXY(area_.left - 4 - kTickLength - TextWidth(label), static_cast<int>(y) - 3,
                        label);
    }
    if (!plot_.x.name.empty()) {
      const std::string name = Fitted(plot_.x.name);
      device_.SetColor(gfx::kLightGray);
      const int centre = (area_.left + area_.right) / 2;
      device_.OutTextXY(std::clamp(centre - TextWidth(name) / 2, 0, kScreenW - TextWidth(name)),
                        area_.bottom + 6 + kTickLength + kRow, name);
    }
  }

  void LegendSample(const Series& s, int x, int y) {
    device_.SetColor(s.colour);
    switch (s.kind) {
      case SeriesKind::kLine:
        device_.Line(x, y + 3, x + 15, y + 3);
        break;
      case SeriesKind::kMarkers: {
        device_.SetViewPort(0, 0, kScreenW - 1, kScreenH - 1, true);
        const Rect saved = area_;
        area_ = {0, 0, kScreenW - 1, kScreenH - 1};
        DrawMarker(s.marker, x + 8, y + 3, 0, 0);
        area_ = saved;
        break;
      }
      case SeriesKind::kSegments:
        device_.Line(x + 8, y - 1, x + 8, y + 7);
        break;
      case SeriesKind::kRegion:
        device_.Bar(x + 2, y, x + 13, y + 6);
        break;
      case SeriesKind::kReference:
        device_.Line(x, y + 3, x + 5, y + 3);
        device_.Line(x + 10, y + 3, x + 15, y + 3);
        break;
    }
  }

  void DrawHeader() {
    for (const HeaderLine& line : header_) {
      device_.SetColor(line.colour);
      device_.OutTextXY(kMargin, line.y, line.text);
    }
    if (!plot_.y.name.empty()) {
      device_.SetColor(gfx::kLightGray);
      device_.OutTextXY(kMargin, axis_row_, Fitted(plot_.y.name, 40));
    }
    int x = kScreenW - kMargin - legend_width_;
    for (const Series* s : legend_) {
      LegendSample(*s, x, legend_row_);
      const std::string text = Fitted(s->legend, 40);
      device_.SetColor(gfx::kLightGray);
      device_.OutTextXY(x + 24, legend_row_, text);
      x += 24 + TextWidth(text) + 16;
    }
    if (plot_.heat && !plot_.heat->quantity.empty()) {
      device_.SetColor(gfx::kLightGray);
      device_.OutTextXY(x, legend_row_, Fitted(plot_.heat->quantity, 30));
    }
  }

  void DrawColourScale() {
    const int bands = scale_.bands();
    if (bands < 1) return;
    const int left = area_.right + 12;
    const int right = left + kScaleBarWidth - 1;
    auto edge_y = [&](int k) { return area_.bottom + 1 - k * (area_.height() + 1) / bands; };
    for (int b = 0; b < bands; ++b) {
      device_.SetColor(scale_.colours[static_cast<std::size_t>(b)]);
      device_.Bar(left, edge_y(b + 1), right, edge_y(b) - 1);
    }
    const double step = scale_.edges.size() > 1 ? scale_.edges[1] - scale_.edges[0] : 1;
    device_.SetColor(gfx::kWhite);
    for (int k = 0; k <= bands; ++k) {
      const int y = std::clamp(edge_y(k), area_.top, area_.bottom);
      device_.Line(right + 1, y, right + 3, y);
      device_.OutTextXY(right + 5, y - 3,
                        TickLabel(scale_.edges[static_cast<std::size_t>(k)], step));
    }
  }

  struct HeaderLine {
    int y;
    std::string text;
    std::uint8_t colour;
  };

  const Plot& plot_;
  Device& device_;
  std::vector<HeaderLine> header_;
  std::vector<const Series*> legend_;
  int legend_width_ = 0;
  int axis_row_ = 0, legend_row_ = 0;
  Rect area_{0, 0, 1, 1};
  Ticks x_ticks_, y_ticks_;
  Mapping x_map_{Ticks{}, Scale::kLinear, 0, 1};
  Mapping y_map_{Ticks{}, Scale::kLinear, 1, 0};
  BandScale scale_;
};

}  // namespace

void DrawPlot(const Plot& plot, gfx::Device& device) {
  Renderer(plot, device).Draw();
}

}  // namespace sumvelta::plot
