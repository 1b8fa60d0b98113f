#include "graph/graphs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/decimal.h"
#include "expr/evaluation_service.h"
#include "methodio/input_source.h"
#include "methodio/readers.h"
#include "methodio/writers.h"

namespace sumvelta {

namespace {

using gfx::Device;

constexpr std::string_view kPrompt = "Press <Return> to Exit...";
constexpr int kMaxPoints = 100;
constexpr int kMaxDegree = 20;
// One sample per screen column of a screen up to 641 columns wide.
constexpr int kSampleCount = 641;

// Screen geometry, read once after the mode is set.
struct Frame {
  int max_x;
  int max_y;
  int mid;  // the row of the horizontal axis
};

Frame FrameOf(const Device& device) {
  return {device.GetMaxX(), device.GetMaxY(), device.GetMaxY() / 2};
}

// The vertical scale: the larger of the two extremes (0 included) reaches
// 45% of the screen height from the axis.
struct Scale {
  Real ymag;
  long double factor;  // rows per unit of y; 0 when every value is 0
};

Scale ScaleFor(Real ymax, Real ymin, const Frame& frame) {
  Scale s{std::max(std::fabs(static_cast<long double>(ymax)),
                   std::fabs(static_cast<long double>(ymin))),
          0};
  if (ymax != 0 || ymin != 0) {
    // Stored as a real when it fits one; for a tiny ymag the quotient lies
    // beyond the real range and is kept in extended precision, so the graph
    // still draws. Every scaled value then stays within 45% of the screen.
    const long double factor = 0.45L * frame.max_y / s.ymag;
    double stored;
    s.factor = TryRoundToReal(factor, stored) ? stored : factor;
  }
  return s;
}

// A row or column offset, rounded to real, is one a screen coordinate can
// be made from: a number within [-2147483647, 2147483646].
bool OffsetUsable(long double offset) {
  double stored;
  return TryRoundToReal(offset, stored) && stored >= -2147483647.0 && stored <= 2147483646.0;
}

// Trunc(v) for an offset that passed OffsetUsable. The double nearest v is
// truncated by the SSE conversion and corrected by one where it lay past an
// integer that v itself does not reach: exact, and without switching the
// x87 rounding mode, which would cost more than drawing the column.
int TruncOffset(long double v) {
  long long i = static_cast<long long>(static_cast<double>(v));
  if (v >= 0 && static_cast<long double>(i) > v) --i;
  if (v < 0 && static_cast<long double>(i) < v) ++i;
  return static_cast<int>(i);
}

int Row(const Frame& frame, const Scale& scale, Real y) {
  return frame.mid - TruncOffset(scale.factor * y);
}

// Two decimals, at least two characters, no exponent.
std::string Label(Real value) {
  return FormatFixed(value, 2, 2);
}

void DrawAxes(Device& device, const Frame& frame) {
  device.SetColor(gfx::kWhite);
  device.Line(0, frame.mid, frame.max_x, frame.mid);
  device.Line(0, 0, 0, frame.max_y);
}

void DrawVerticalTicks(Device& device, const Frame& frame, Real ymag) {
  device.SetColor(gfx::kWhite);
  for (int i = 1; i <= 5; ++i) {
    const int d = (i * frame.max_y) / 11;
    device.Line(0, frame.mid - d, 5, frame.mid - d);
    device.MoveTo(10, frame.mid - d);
    device.OutText(Label(i * ymag / 5));
    device.Line(0, frame.mid + d, 5, frame.mid + d);
    device.MoveTo(10, frame.mid + d);
    device.OutText(Label(-i * ymag / 5));
  }
}

void DrawTitle(Device& device, std::string_view title) {
  device.SetColor(gfx::kYellow);
  device.OutTextXY(10, 1, title);
}

void DrawPrompt(Device& device, const Frame& frame) {
  device.SetColor(gfx::kYellow);
  device.OutTextXY(frame.max_x - 250, frame.max_y - 10, kPrompt);
}

// The x label and tick of column i, when i is a multiple of 50.
void DrawColumnLabel(Device& device, const Frame& frame, int i, Real x) {
  if (i % 50 != 0) return;
  device.SetColor(gfx::kWhite);
  device.OutTextXY(i - 15, frame.mid + 10, Label(x));
  device.Line(i, frame.mid - 5, i, frame.mid + 5);
}

// The rows between an error text and the line below it.
constexpr int kErrorLineStep = 12;

// One graph's run of the output: graphics opened once, finished and closed
// on every way out.
class Session {
 public:
  explicit Session(GraphOutput& output) : output_(output), device_(output.device()) {}
  bool Open(std::string& reason) { return open_ = output_.Open(device_, reason); }
  Device& device() { return device_; }

  GraphOutcome Drawn(bool printable) {
    output_.Finish(device_, printable);
    output_.Close(device_);
    open_ = false;
    return {};
  }
  // Shows an error text at (100, 25), and a second line below it when
  // given, and waits for the user.
  GraphOutcome Failed(std::string text, bool move_then_write = false, std::string_view below = {}) {
    if (move_then_write) {
      device_.MoveTo(100, 25);
      device_.OutText(text);
    } else {
      device_.OutTextXY(100, 25, text);
    }
    if (!below.empty()) device_.OutTextXY(100, 25 + kErrorLineStep, below);
    output_.Finish(device_, false);
    output_.Close(device_);
    open_ = false;
    return {GraphOutcome::Status::kGraphError, std::move(text)};
  }
  ~Session() {
    if (open_) output_.Close(device_);
  }

 private:
  GraphOutput& output_;
  Device& device_;
  bool open_ = false;
};

GraphOutcome CannotStart(std::string reason) {
  return {GraphOutcome::Status::kCannotStart, "Graphics init error: " + reason};
}

// --- The polynomial ------------------------------------------------------

// P(x), highest power first, rounded to real after each term. The powers go
// through CheckedPower; the constant term is c[0] itself, also at x = 0.
// False when a power fails or a sum leaves the real range.
bool PolynomialValue(const Coefficients& c, int n, Real x, Real& value) {
  try {
    Real sum = 0;
    for (int k = n; k >= 1; --k) {
      const expr::MaybeReal power = CheckedPower(x, k);
      if (!power) return false;
      sum = sum + c[k] * *power;
    }
    value = sum + c[0];
    return true;
  } catch (const NumericOverflow&) {
    return false;
  }
}

// --- Raw data ------------------------------------------------------------

struct Points {
  int count = 0;
  std::array<Real, kMaxPoints> x{};
  std::array<Real, kMaxPoints> y{};
  bool read_ok = true;
};

// Exchange sort by x, ascending; points with equal x keep the order the
// exchanges leave them in.
void SortByX(Points& p) {
  for (int i = 0; i < p.count - 1; ++i) {
    for (int j = i + 1; j < p.count; ++j) {
      if (p.x[static_cast<std::size_t>(j)] < p.x[static_cast<std::size_t>(i)]) {
        std::swap(p.x[static_cast<std::size_t>(i)], p.x[static_cast<std::size_t>(j)]);
        std::swap(p.y[static_cast<std::size_t>(i)], p.y[static_cast<std::size_t>(j)]);
      }
    }
  }
}

GraphOutcome DrawDataGraph(Points points, std::string_view title, GraphOutput& output) {
  SortByX(points);
  Session session(output);
  std::string reason;
  if (!session.Open(reason)) return CannotStart(reason);
  Device& device = session.device();
  const Frame frame = FrameOf(device);
  try {
    DrawAxes(device, frame);
    Real ymax = 0, ymin = 0;
    for (int k = 0; k < points.count; ++k) {
      ymax = std::max(ymax, points.y[static_cast<std::size_t>(k)]);
      ymin = std::min(ymin, points.y[static_cast<std::size_t>(k)]);
    }
    const Scale scale = ScaleFor(ymax, ymin, frame);
    DrawVerticalTicks(device, frame, scale.ymag);
    DrawTitle(device, title);
    DrawPrompt(device, frame);

    const Real x_first = points.count > 0 ? points.x[0] : Real(0);
    const Real x_last =
        points.count > 0 ? points.x[static_cast<std::size_t>(points.count - 1)] : Real(0);
    const Real h = std::fabs(x_last - x_first) / frame.max_x;
    Real x = x_first;
    for (int i = 1; i <= frame.max_x; ++i) {
      x = x + h;
      DrawColumnLabel(device, frame, i, x);
    }

    device.SetColor(gfx::kYellow);
    for (int k = 1; k < points.count; ++k) {
      const std::size_t from = static_cast<std::size_t>(k - 1), to = static_cast<std::size_t>(k);
      const long double c0 = (points.x[from] - x_first) / h;
      const long double c1 = (points.x[to] - x_first) / h;
      const long double r0 = scale.factor * points.y[from];
      const long double r1 = scale.factor * points.y[to];
      if (!points.read_ok || !OffsetUsable(c0) || !OffsetUsable(c1) || !OffsetUsable(r0) ||
          !OffsetUsable(r1)) {
        return session.Failed(std::string(kCoordinateErrorText));
      }
      device.Line(TruncOffset(c0), frame.mid - TruncOffset(r0), TruncOffset(c1),
                  frame.mid - TruncOffset(r1));
    }
  } catch (const NumericOverflow&) {
    return session.Failed(std::string(kCoordinateErrorText));
  }
  return session.Drawn(false);
}

}  // namespace

GraphOutcome GraphFunction(expr::Session& formulas, std::string_view formula, Real a, Real b,
                           GraphOutput& output) {
  Session session(output);
  std::string reason;
  if (!session.Open(reason)) return CannotStart(reason);
  Device& device = session.device();
  const Frame frame = FrameOf(device);
  const std::string text(formula);
  try {
    if (a > b) std::swap(a, b);
    const Real h = std::fabs(b - a) / frame.max_x;
    DrawTitle(device, "Graph of:  " + text + " vs. X");
    DrawAxes(device, frame);

    // One evaluation per column. EvaluateAtX rounds x to 12 decimals in
    // place, so each step adds h to the rounded value.
    const int last = std::min(frame.max_x, kSampleCount - 1);
    std::array<Real, kSampleCount> samples{};
    Real x = a;
    expr::MaybeReal sample = formulas.EvaluateAtX(x, text);
    samples[0] = sample.value_or(Real());
    for (int i = 1; sample && i <= last; ++i) {
      x = x + h;
      sample = formulas.EvaluateAtX(x, text);
      samples[static_cast<std::size_t>(i)] = sample.value_or(Real());
    }
    if (!sample) {
      // Evaluated once more at the point it failed at, to say where.
      const expr::Evaluation again = formulas.Evaluate(text);
      const std::string where = again.error ? FormulaErrorPlace(*again.error) : std::string();
      return session.Failed(std::string(kParseErrorText) + text, false, where);
    }

    Real ymax = 0, ymin = 0;
    for (int i = 0; i <= last; ++i) {
      ymax = std::max(ymax, samples[static_cast<std::size_t>(i)]);
      ymin = std::min(ymin, samples[static_cast<std::size_t>(i)]);
    }
    const Scale scale = ScaleFor(ymax, ymin, frame);
    DrawVerticalTicks(device, frame, scale.ymag);

    // Each sample's row once; a sample whose offset cannot be stored stops
    // the drawing at the first segment that needs it.
    std::array<int, kSampleCount> rows{};
    std::array<bool, kSampleCount> usable{};
    for (std::size_t i = 0; i <= static_cast<std::size_t>(last); ++i) {
      usable[i] = OffsetUsable(scale.factor * samples[i]);
      if (usable[i]) rows[i] = Row(frame, scale, samples[i]);
    }

    // The labels' x is counted again from a, without the rounding.
    x = a;
    for (int i = 1; i <= last; ++i) {
      const auto i0 = static_cast<std::size_t>(i - 1);
      const auto i1 = static_cast<std::size_t>(i);
      if (!usable[i0] || !usable[i1]) return session.Failed(std::string(kCoordinateErrorText));
      device.SetColor(gfx::kYellow);
      device.Line(i - 1, rows[i0], i, rows[i1]);
      x = x + h;
      DrawColumnLabel(device, frame, i, x);
    }
    DrawPrompt(device, frame);
  } catch (const NumericOverflow&) {
    return session.Failed(std::string(kCoordinateErrorText));
  }
  return session.Drawn(true);
}

void HornerGraphInterval(Real x0, Real& a, Real& b) {
  a = x0 - 10;
  b = a + 20;
}

GraphOutcome GraphPolynomial(std::string_view list, Real a, Real b, int n, GraphOutput& output) {
  Coefficients c;
  bool read_ok = n >= 0 && n <= kMaxDegree;
  if (read_ok) {
    InputSource source = InputSource::FromText(list);
    read_ok = ReadCoefficients(source, n, c);
  }
  Session session(output);
  std::string reason;
  if (!session.Open(reason)) return CannotStart(reason);
  Device& device = session.device();
  const Frame frame = FrameOf(device);
  auto failed = [&session] { return session.Failed(std::string(kPolynomialErrorText), true); };
  try {
    if (a > b) std::swap(a, b);
    const Real h = std::fabs(b - a) / frame.max_x;
    DrawAxes(device, frame);
    if (!read_ok) return failed();

    Real y_at_a;
    if (!PolynomialValue(c, n, a, y_at_a)) return failed();
    // The scale comes from columns 1..maxX; the value at a is not included.
    Real ymax = 0, ymin = 0;
    Real x = a;
    for (int i = 1; i <= frame.max_x; ++i) {
      x = x + h;
      Real y;
      if (!PolynomialValue(c, n, x, y)) return failed();
      ymax = std::max(ymax, y);
      ymin = std::min(ymin, y);
    }
    const Scale scale = ScaleFor(ymax, ymin, frame);
    DrawVerticalTicks(device, frame, scale.ymag);
    DrawTitle(device, "Graph of Polynomial Coefficients:  " + std::string(list) + " vs. X");
    DrawPrompt(device, frame);

    // P is computed again for every column while drawing.
    x = a;
    Real y0 = y_at_a;
    for (int i = 1; i <= frame.max_x; ++i) {
      x = x + h;
      Real y1;
      if (!PolynomialValue(c, n, x, y1)) return failed();
      if (!OffsetUsable(scale.factor * y0) || !OffsetUsable(scale.factor * y1)) {
        return session.Failed(std::string(kCoordinateErrorText));
      }
      device.SetColor(gfx::kYellow);
      device.Line(i - 1, Row(frame, scale, y0), i, Row(frame, scale, y1));
      DrawColumnLabel(device, frame, i, x);
      y0 = y1;
    }
  } catch (const NumericOverflow&) {
    return session.Failed(std::string(kCoordinateErrorText));
  }
  return session.Drawn(false);
}

GraphOutcome GraphInterpolationData(std::string_view list, int count, GraphOutput& output) {
  Points points;
  if (count > kMaxPoints) {
    points.count = kMaxPoints;
    points.read_ok = false;
  } else if (count > 0) {
    points.count = count;
    PointAbscissas xs;
    PointTable table;
    InputSource source = InputSource::FromText(list);
    points.read_ok = ReadPointTable(source, count - 1, xs, table);
    for (int i = 0; i < count; ++i) {
      points.x[static_cast<std::size_t>(i)] = xs[i];
      points.y[static_cast<std::size_t>(i)] = table(i, 0);
    }
  }
  return DrawDataGraph(points, "Interpolation Method, raw data, f(x) vs. x :", output);
}

GraphOutcome GraphLeastSquaresData(std::string_view list, int count, GraphOutput& output) {
  Points points;
  if (count > kMaxPoints) {
    points.count = kMaxPoints;
    points.read_ok = false;
  } else if (count > 0) {
    points.count = count;
    DataArray xs, ys;
    InputSource source = InputSource::FromText(list);
    points.read_ok = ReadDataPoints(source, count, xs, ys);
    for (int i = 1; i <= count; ++i) {
      points.x[static_cast<std::size_t>(i - 1)] = xs[i];
      points.y[static_cast<std::size_t>(i - 1)] = ys[i];
    }
  }
  return DrawDataGraph(points,
                       "Least Squares Approximation Method, raw data, f(x) vs. x :", output);
}

}  // namespace sumvelta
