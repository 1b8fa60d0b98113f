/*
 * Turns the results of a numerical method's run into plot descriptions made of axes, series, an
 * optional heat map and notes; the drawing itself is left to the code that takes them. ResultPlots
 * looks at which input type it holds and calls the matching plot builders. Convergence graphs go
 * through one common path: an input is first reduced to a ConvergenceInput, then ConvergencePlot
 * builds the log-scale graph. Formulas are evaluated through the caller's session, and a missing
 * value travels on as NaN, which the range computations skip. A constant table separately lists
 * the graphs available for each method.
 */
#include "graph/result_graphs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "graph/plot_axis.h"
#include "methodio/writers.h"

namespace sumvelta {

namespace {

using plot::Marker;
using plot::Plot;
using plot::Point;
using plot::Scale;
using plot::Series;
using plot::SeriesKind;

// Samples along x for a curve: about one per pixel column of the area.
constexpr int kSamples = 560;

// Takes the batch name from the method's own entry, so the graph table cannot disagree with the
// method table about it.
constexpr ResultGraphInfo Graph(MethodId id, std::string_view name, std::string_view what) {
  return {id, Method(id).batch_name, name, what};
}

// Every method's graphs, a method's most telling one first.
constexpr ResultGraphInfo kGraphs[] = {
    Graph(MethodId::kBisection, "brackets",
          "the function with the bracket of every iteration and its midpoint"),
    Graph(MethodId::kBisection, "convergence",
          "the half-width of the bracket per iteration against the tolerance"),
    Graph(MethodId::kHorner, "roots",
          "the polynomial over the range of the roots found, the roots marked"),
    Graph(MethodId::kHorner, "convergence",
          "the change |x - x0| per iteration, root by root, against the tolerance"),
    Graph(MethodId::kNeville, "interpolant",
          "the data points, the interpolating polynomial and the value found"),
    Graph(MethodId::kSimpson, "panels",
          "the function with the parabolic panels shaded and the area's value"),
    Graph(MethodId::kEuler, "solution",
          "the approximations against x, and the exact solution when given"),
    Graph(MethodId::kLeastSquares, "fit",
          "the data points, the fitted polynomial and the residuals"),
    Graph(MethodId::kPowerMethod, "convergence",
          "the change of the scaled vector per iteration against the tolerance"),
    Graph(MethodId::kNewtonSystems, "convergence",
          "||dx|| and ||F(x)|| per iteration against the tolerance"),
    Graph(MethodId::kLinearShooting, "solution",
          "the approximations against x, and the exact solution when given"),
    Graph(MethodId::kPoisson, "heat",
          "the mesh solution as a heat map with its colour scale and the boundary"),
    Graph(MethodId::kPoisson, "convergence", "the largest change per sweep against the tolerance"),
};

// A number as the reports write it, without the leading blanks.
std::string Number(double v) {
  std::string text = FormatNumber(Real(static_cast<long double>(v)));
  // For a text of blanks alone find_first_not_of gives npos, and the erase then leaves an empty
  // string.
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

std::string Tolerance(double tol) {
  return plot::TickLabel(tol, tol);
}

// Sets the two headings and nothing else; the builders fill in axes, series and notes on the plot
// they get back.
Plot Titled(const RunLabel& run, std::string_view graph) {
  Plot p;
  p.title = run.method + ": " + std::string(graph);
  p.subtitle = "Input file: " + run.input_file;
  return p;
}

// f(x) through the evaluator; NaN where it has no value.
double ValueAt(expr::Session& session, const std::string& formula, double x) {
  Real point = static_cast<long double>(x);
  const expr::MaybeReal y = session.EvaluateAtX(point, formula);
  // An empty result becomes NaN rather than 0, so a gap in the function cannot pass for a zero or
  // pull the y range towards it.
  return y ? static_cast<double>(*y) : NAN;
}

// Takes kSamples + 1 points, so both ends of the range are sampled: from 0 to 5.6 gives x = 0,
// 0.01, 0.02 and so on up to 5.6. Points where value_at yields NaN are kept, so whoever computes a
// range from them must skip those.
Series Curve(double from, double to, std::uint8_t colour, std::string legend,
             const auto& value_at) {
  Series s{SeriesKind::kLine, colour, std::move(legend), {}, Marker::kSquare, 0};
  for (int i = 0; i <= kSamples; ++i) {
    const double x = from + (to - from) * i / kSamples;
    s.points.push_back({x, value_at(x)});
  }
  return s;
}

// [lo, hi] widened on both sides by a share of its length (by `alone` when
// it is a single value).
std::pair<double, double> Widened(double lo, double hi, double share, double alone = 1) {
  // Written as a negated test so that a NaN limit also takes this branch. The single value 2
  // becomes [1, 3] with the default `alone`, while [0, 10] with a share of 0.05 becomes [-0.5,
  // 10.5].
  if (!(hi > lo)) return {lo - alone, hi + alone};
  const double margin = (hi - lo) * share;
  return {lo - margin, hi + margin};
}

// The y range of the given values (finite ones), widened by a tenth; the
// curves beyond it are clipped.
void LimitY(Plot& p, const std::vector<double>& values) {
  // The limits start inverted, so the first finite value replaces both of them.
  double lo = INFINITY, hi = -INFINITY;
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // Without a finite value the limits are still inverted; the axis then keeps the limits it had,
  // instead of infinite ones.
  if (!(lo <= hi)) return;
  auto [from, to] = Widened(lo, hi, 0.1);
  p.y.min = from;
  p.y.max = to;
}

// Horner's rule: one multiplication and one addition per coefficient. For {2, -3, 1} at x = 3 the
// sum runs 2, 3, 10, which is 2*9 - 3*3 + 1. An empty list gives 0. The order matters:
// coefficients stored lowest first must be reversed before the call.
double PolynomialAt(const std::vector<double>& highest_first, double x) {
  long double sum = 0;
  for (double c : highest_first) sum = sum * x + c;
  return static_cast<double>(sum);
}

// Adds the same points twice, as a connecting line and as markers, with the legend text on the
// markers alone so that a quantity is not named twice. not_drawn is added to, not reset, so one
// counter can serve two calls.
void Convergence(Plot& p, const std::vector<double>& values, std::uint8_t colour,
                 const std::string& legend, Marker marker, int& not_drawn) {
  Series line{SeriesKind::kLine, colour, "", {}, marker, 0};
  Series marks{SeriesKind::kMarkers, colour, legend, {}, marker, 0};
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Point pt{static_cast<double>(i + 1), values[i]};
    // Zero, negative and non-finite values have no place on a log scale. They are counted but
    // still stored, so the x of each point remains its position in the list, counted from 1.
    if (!(values[i] > 0) || !std::isfinite(values[i])) ++not_drawn;
    line.points.push_back(pt);
    marks.points.push_back(pt);
  }
  p.series.push_back(std::move(line));
  p.series.push_back(std::move(marks));
}

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run of the program.
std::span<const ResultGraphInfo> AllResultGraphs() {
  return kGraphs;
}

// Keeps the table's order, so the first entry returned is the method's most telling graph. A
// method without an entry gives an empty list.
std::vector<ResultGraphInfo> ResultGraphsOf(MethodId method) {
  std::vector<ResultGraphInfo> out;
  for (const ResultGraphInfo& g : kGraphs) {
    if (g.id == method) out.push_back(g);
  }
  return out;
}

// A name that FindMethod does not know gives an empty list, the same answer as for a method
// without graphs.
std::vector<ResultGraphInfo> ResultGraphsOf(std::string_view batch_name) {
  const MethodInfo* method = FindMethod(batch_name);
  return method != nullptr ? ResultGraphsOf(method->id) : std::vector<ResultGraphInfo>{};
}

Plot ConvergencePlot(const ConvergenceInput& in) {
  Plot p = Titled(in.run, "convergence");
  // The upper limit is at least 2, so a run with one value, or none, still gets an axis of nonzero
  // length, from 1 to 2.
  p.x = {in.step,
         Scale::kLinear,
         true,
         1.0,
         std::max<double>(2, static_cast<double>(in.values.size())),
         false};
  const std::string sizes =
      in.second_values.empty() ? in.quantity : in.quantity + " and " + in.second_quantity;
  p.y = {sizes + " (log scale)", Scale::kLog, false, {}, {}, false};
  int not_drawn = 0;
  // With a single quantity the y axis title already names it, so its legend stays empty; with two,
  // the legends tell the curves apart.
  Convergence(p, in.values, gfx::kYellow, in.second_values.empty() ? "" : in.quantity,
              Marker::kSquare, not_drawn);
  if (!in.second_values.empty()) {
    Convergence(p, in.second_values, gfx::kLightCyan, in.second_quantity, Marker::kCross,
                not_drawn);
  }
  // A reference series carries no points: its last field holds the level, here the tolerance.
  p.series.push_back({SeriesKind::kReference,
                      gfx::kLightRed,
                      "tolerance " + Tolerance(in.tolerance),
                      {},
                      Marker::kSquare,
                      in.tolerance});
  // The plural is formed by adding an "s", so in.step has to be a singular noun for which that
  // works, as "iteration" and "sweep" are.
  std::string note =
      std::to_string(in.values.size()) + " " + in.step + (in.values.size() == 1 ? "" : "s");
  if (not_drawn > 0) {
    note += "; " + std::to_string(not_drawn) + (not_drawn == 1 ? " value" : " values") +
            " of 0 not drawn on the log scale";
  }
  p.notes.push_back(note);
  return p;
}

Plot BisectionBracketsPlot(const BisectionInput& in, expr::Session& session) {
  Plot p = Titled(in.run, "brackets and midpoints");
  p.x.name = "x";
  p.y.name = "f(x)";
  double lo = INFINITY, hi = -INFINITY;
  for (const BisectionInput::Step& s : in.steps) {
    // Both ends enter both limits, so a step with a greater than b is handled as well.
    lo = std::min({lo, s.a, s.b});
    hi = std::max({hi, s.a, s.b});
  }
  // Without steps the range collapses to 0, which Widened then opens to [-1, 1], so the curve can
  // still be sampled.
  if (!(lo <= hi)) lo = hi = 0;
  auto [from, to] = Widened(lo, hi, 0.05);
  Series f = Curve(from, to, gfx::kYellow, "f(x) = " + in.formula,
                   [&](double x) { return ValueAt(session, in.formula, x); });
  double fmin = INFINITY, fmax = -INFINITY;
  for (const Point& pt : f.points) {
    // Samples without a finite value must not reach the limits, since the height of the bracket
    // rows is derived from them.
    if (!std::isfinite(pt.y)) continue;
    fmin = std::min(fmin, pt.y);
    fmax = std::max(fmax, pt.y);
  }
  if (!(fmin <= fmax)) fmin = fmax = 0;
  // The brackets stand under the curve, the first on top, a row per
  // iteration while they can still be told apart.
  const std::size_t shown = std::min<std::size_t>(in.steps.size(), 12);
  // A row is 1/24 of the curve's height, so the 12 rows at most take up half as much height as the
  // curve. A constant function has no height, and 1 stands in for it to keep the rows apart.
  const double row = (fmax > fmin ? fmax - fmin : 1) / 24;
  Series brackets{SeriesKind::kSegments,
                  gfx::kLightCyan,
                  "brackets, one row per iteration",
                  {},
                  Marker::kSquare,
                  0};
  Series ends{SeriesKind::kSegments, gfx::kLightCyan, "", {}, Marker::kSquare, 0};
  Series mids{SeriesKind::kMarkers, gfx::kLightRed, "midpoints", {}, Marker::kCross, 0};
  for (std::size_t i = 0; i < shown; ++i) {
    const BisectionInput::Step& s = in.steps[i];
    // Starting from the lower of the curve's minimum and 0 keeps the rows below the x axis too.
    // With fmin = -2 and fmax = 10 a row is 0.5 high: the first bracket stands at -2.5, the
    // twelfth at -8.
    const double y = std::min(fmin, 0.0) - row * static_cast<double>(i + 1);
    brackets.points.push_back({s.a, y});
    brackets.points.push_back({s.b, y});
    // Upright ticks close the bracket at both ends. They reach a third of a row up and down, which
    // leaves a third of a row free between the ticks of neighbouring rows. Segment points go in
    // pairs, two per stroke.
    ends.points.push_back({s.a, y - row / 3});
    ends.points.push_back({s.a, y + row / 3});
    ends.points.push_back({s.b, y - row / 3});
    ends.points.push_back({s.b, y + row / 3});
  }
  // Midpoints are marked for all steps, not just those whose bracket is shown.
  for (const BisectionInput::Step& s : in.steps) {
    mids.points.push_back({s.p, ValueAt(session, in.formula, s.p)});
  }
  p.series.push_back(std::move(f));
  p.series.push_back(std::move(brackets));
  p.series.push_back(std::move(ends));
  p.series.push_back(std::move(mids));
  if (!in.steps.empty()) {
    p.notes.push_back("last midpoint " + Number(in.steps.back().p) + " after " +
                      std::to_string(in.steps.size()) + " iterations" +
                      (in.steps.size() > shown ? " (the first 12 brackets shown)" : ""));
  }
  return p;
}

// The absolute value makes the order of the ends irrelevant: the bracket [1, 2] gives 0.5 either
// way round.
ConvergenceInput BisectionConvergence(const BisectionInput& in) {
  ConvergenceInput c{in.run, "half-width |b - a| / 2", {}, in.tolerance, "", {}, "iteration"};
  for (const BisectionInput::Step& s : in.steps) c.values.push_back(std::fabs(s.b - s.a) / 2);
  return c;
}

Plot HornerRootsPlot(const HornerInput& in) {
  Plot p = Titled(in.run, "polynomial and roots");
  p.x.name = "x";
  p.y.name = "P(x)";
  double lo = INFINITY, hi = -INFINITY;
  for (double r : in.roots) {
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  if (!(lo <= hi)) lo = hi = in.initial;  // no root found: around the start
  // Roots 1 and 3 give the range 0.7 to 3.3; a single root at 3 gives 2 to 4.
  auto [from, to] = Widened(lo, hi, 0.15);
  Series curve = Curve(from, to, gfx::kYellow, "P(x)",
                       [&](double x) { return PolynomialAt(in.coefficients, x); });
  Series roots{SeriesKind::kMarkers, gfx::kLightGreen, "roots found", {}, Marker::kDiamond, 0};
  for (double r : in.roots) roots.points.push_back({r, 0});
  std::vector<double> ys;
  for (const Point& pt : curve.points) ys.push_back(pt.y);
  // The roots are marked at y = 0, so 0 has to be in the y range even if no sample comes close to
  // it.
  ys.push_back(0);
  LimitY(p, ys);
  p.series.push_back(std::move(curve));
  p.series.push_back(std::move(roots));
  std::string note;
  for (double r : in.roots) note += (note.empty() ? "roots " : ", ") + Number(r);
  p.notes.push_back(note.empty() ? "no root found" : note);
  return p;
}

// Joins the changes of all roots into one sequence. If the first root took 4 iterations, the
// second root's first change is drawn at x = 5.
ConvergenceInput HornerConvergence(const HornerInput& in) {
  ConvergenceInput c{in.run, "change |x - x0|", {}, in.tolerance, "", {}, "iteration"};
  for (const std::vector<double>& root : in.changes) {
    c.values.insert(c.values.end(), root.begin(), root.end());
  }
  return c;
}

Plot NevillePlot(const NevilleInput& in) {
  Plot p = Titled(in.run, "interpolating polynomial");
  p.x.name = "x";
  p.y.name = "f(x)";
  // Sorts a copy, leaving the caller's points as they are; points with equal x keep their order.
  std::vector<Point> sorted = in.points;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Point& a, const Point& b) { return a.x < b.x; });
  // Starting from the x asked for keeps it in view when it lies outside the data, and gives a
  // valid range even without data points.
  double lo = in.x, hi = in.x;
  std::vector<double> ys{in.value};
  for (const Point& pt : sorted) {
    lo = std::min(lo, pt.x);
    hi = std::max(hi, pt.x);
    ys.push_back(pt.y);
  }
  auto [from, to] = Widened(lo, hi, 0.05);
  // Neville's scheme at every sample, in extended precision.
  auto value_at = [&](double x) {
    std::vector<long double> q;
    for (const Point& pt : sorted) q.push_back(pt.y);
    for (std::size_t j = 1; j < sorted.size(); ++j) {
      // One column of the scheme overwrites the last in place. i must run downwards, because q[i -
      // 1] still has to hold the previous column's value when q[i] is computed. For the points (0,
      // 1) and (2, 5) at x = 1, q[1] becomes (1*5 + 1*1) / 2 = 3. As j is at least 1, the unsigned
      // i cannot wrap.
      for (std::size_t i = sorted.size() - 1; i >= j; --i) {
        const long double d = static_cast<long double>(sorted[i].x) - sorted[i - j].x;
        // Two points with the same x meet here in some round whatever x is sampled, so duplicates
        // turn the whole curve into NaN instead of dividing by zero.
        if (d == 0) return static_cast<double>(NAN);
        q[i] = ((x - sorted[i - j].x) * q[i] - (x - sorted[i].x) * q[i - 1]) / d;
      }
    }
    // After the last round the final entry is the value of the polynomial through all the points.
    return q.empty() ? static_cast<double>(NAN) : static_cast<double>(q.back());
  };
  Series curve = Curve(from, to, gfx::kYellow, "interpolating polynomial", value_at);
  // The range comes from the data and the value found, not from the curve, so wide swings between
  // the points cannot flatten the rest of the picture.
  LimitY(p, ys);
  p.series.push_back(std::move(curve));
  p.series.push_back(
      {SeriesKind::kMarkers, gfx::kLightCyan, "data points", sorted, Marker::kSquare, 0});
  p.series.push_back(
      {SeriesKind::kMarkers, gfx::kLightRed, "value found", {{in.x, in.value}}, Marker::kCross, 0});
  p.notes.push_back("P(" + Number(in.x) + ") = " + Number(in.value));
  return p;
}

Plot SimpsonPanelsPlot(const SimpsonInput& in, expr::Session& session) {
  Plot p = Titled(in.run, "parabolic panels");
  p.x.name = "x";
  p.y.name = "f(x)";
  // The limits of integration may be given in either order. The axis needs them ascending, while
  // the nodes below follow the given direction with a negative h.
  const double lo = std::min(in.a, in.b), hi = std::max(in.a, in.b);
  auto [from, to] = Widened(lo, hi, 0.05);
  // At least one subinterval, so that h never divides by zero; the note further down still reports
  // n as it was given.
  const int n = std::max(in.n, 1);
  const long double h = (static_cast<long double>(in.b) - in.a) / n;
  // The nodes as the rule takes them: a + i h.
  std::vector<Point> nodes;
  for (int i = 0; i <= n; ++i) {
    // The last node takes b itself, as a + n h may miss it by a rounding error.
    const double x = static_cast<double>(i == n ? in.b : in.a + i * h);
    nodes.push_back({x, ValueAt(session, in.formula, x)});
  }
  // One panel per pair of subintervals: the parabola through its three
  // nodes, filled down to the axis; an odd last subinterval is a trapezoid.
  constexpr int kPanelSamples = 24;
  const std::uint8_t shades[] = {gfx::kCyan, gfx::kBlue};
  // The 0 keeps the x axis, down to which the panels are filled, within the y range.
  std::vector<double> ys{0};
  int panel = 0;
  // Steps two subintervals at a time: n = 5 gives parabolas over nodes 0 to 2 and 2 to 4, then a
  // trapezoid from 4 to 5. The panel count alternates the two shades so that neighbours can be
  // told apart.
  for (int i = 0; i < n; i += 2, ++panel) {
    Series region{SeriesKind::kRegion, shades[panel % 2], "", {}, Marker::kSquare, 0};
    const Point a = nodes[static_cast<std::size_t>(i)];
    // The outline begins and ends on the axis, so that closing it runs along y = 0.
    region.points.push_back({a.x, 0});
    if (i + 2 <= n) {
      const Point m = nodes[static_cast<std::size_t>(i + 1)];
      const Point b = nodes[static_cast<std::size_t>(i + 2)];
      for (int k = 0; k <= kPanelSamples; ++k) {
        const double x = a.x + (b.x - a.x) * k / kPanelSamples;
        // Lagrange's form through the three nodes.
        const long double l0 = (x - m.x) * (x - b.x) / ((a.x - m.x) * (a.x - b.x));
        const long double l1 = (x - a.x) * (x - b.x) / ((m.x - a.x) * (m.x - b.x));
        const long double l2 = (x - a.x) * (x - m.x) / ((b.x - a.x) * (b.x - m.x));
        // Each weight is 1 at its own node and 0 at the other two, so the parabola meets all three
        // node values. With nodes at 0, 1 and 2, x = 0.5 gives the weights 0.375, 0.75 and -0.125,
        // which add up to 1.
        region.points.push_back({x, static_cast<double>(a.y * l0 + m.y * l1 + b.y * l2)});
      }
      region.points.push_back({b.x, 0});
    } else {
      const Point b = nodes[static_cast<std::size_t>(i + 1)];
      region.points.push_back(a);
      region.points.push_back(b);
      region.points.push_back({b.x, 0});
    }
    for (const Point& pt : region.points) ys.push_back(pt.y);
    p.series.push_back(std::move(region));
  }
  // Only the first panel carries a legend, so the shading is named once and not once per panel.
  // This has to come while the front series is still a panel.
  if (!p.series.empty()) p.series.front().legend = "panels";
  Series f = Curve(from, to, gfx::kYellow, "f(x) = " + in.formula,
                   [&](double x) { return ValueAt(session, in.formula, x); });
  // Here the curve's samples count towards the y range as well, so the function is shown in full
  // between the nodes too.
  for (const Point& pt : f.points) ys.push_back(pt.y);
  LimitY(p, ys);
  p.series.push_back(std::move(f));
  p.series.push_back({SeriesKind::kMarkers, gfx::kWhite, "", nodes, Marker::kDot, 0});
  p.notes.push_back("area = " + Number(in.area) + " with n = " + std::to_string(in.n) +
                    (in.n % 2 != 0 ? " (n is odd: the last panel is a trapezoid)" : ""));
  return p;
}

Plot OdeSolutionPlot(const OdeInput& in, expr::Session& session) {
  Plot p = Titled(in.run, "solution");
  p.x.name = "x";
  p.y.name = "y";
  std::vector<double> ys;
  double lo = INFINITY, hi = -INFINITY;
  for (const Point& pt : in.points) {
    lo = std::min(lo, pt.x);
    hi = std::max(hi, pt.x);
    ys.push_back(pt.y);
  }
  // Without points the limits are still infinite and inverted, and there would be no range to
  // sample the exact solution over. The curve spans just the x range of the points, without a
  // margin.
  if (!in.exact.empty() && lo <= hi) {
    Series exact = Curve(lo, hi, gfx::kLightGreen, "exact: " + in.exact,
                         [&](double x) { return ValueAt(session, in.exact, x); });
    for (const Point& pt : exact.points) ys.push_back(pt.y);
    p.series.push_back(std::move(exact));
  }
  LimitY(p, ys);
  p.series.push_back({SeriesKind::kLine, gfx::kYellow, "", in.points, Marker::kSquare, 0});
  p.series.push_back(
      {SeriesKind::kMarkers, gfx::kYellow, in.approximation, in.points, Marker::kSquare, 0});
  if (!in.points.empty()) {
    // This is the last point in the order stored, which need not be the one with the largest x.
    p.notes.push_back("y(" + Number(in.points.back().x) + ") = " + Number(in.points.back().y));
  }
  return p;
}

Plot LeastSquaresFitPlot(const LeastSquaresInput& in) {
  Plot p = Titled(in.run, "fit and residuals");
  p.x.name = "x";
  p.y.name = "y";
  // The fit's coefficients are stored lowest power first, the reverse of what PolynomialAt takes:
  // {1, 0, 2}, meaning 1 + 2x^2, becomes {2, 0, 1}.
  std::vector<double> highest_first(in.coefficients.rbegin(), in.coefficients.rend());
  double lo = INFINITY, hi = -INFINITY;
  std::vector<double> ys;
  Series residuals{SeriesKind::kSegments, gfx::kLightRed, "residuals", {}, Marker::kSquare, 0};
  long double squares = 0;
  for (const Point& pt : in.points) {
    lo = std::min(lo, pt.x);
    hi = std::max(hi, pt.x);
    const double fit = PolynomialAt(highest_first, pt.x);
    // The two points share their x, so each residual is an upright stroke from the data point to
    // the fitted curve. A data value of 5 against a fit of 3 adds 4 to the sum of squares.
    residuals.points.push_back({pt.x, pt.y});
    residuals.points.push_back({pt.x, fit});
    squares += static_cast<long double>(pt.y - fit) * (pt.y - fit);
    ys.push_back(pt.y);
    ys.push_back(fit);
  }
  if (!(lo <= hi)) lo = hi = 0;
  auto [from, to] = Widened(lo, hi, 0.05);
  const int degree = static_cast<int>(in.coefficients.size()) - 1;
  Series fit = Curve(from, to, gfx::kYellow, "fit of degree " + std::to_string(degree),
                     [&](double x) { return PolynomialAt(highest_first, x); });
  LimitY(p, ys);
  p.series.push_back(std::move(residuals));
  p.series.push_back(std::move(fit));
  p.series.push_back(
      {SeriesKind::kMarkers, gfx::kLightCyan, "data points", in.points, Marker::kSquare, 0});
  p.notes.push_back("sum of squared residuals " + Number(static_cast<double>(squares)));
  return p;
}

Plot PoissonHeatPlot(const PoissonInput& in, expr::Session& session) {
  Plot p = Titled(in.run, "mesh solution");
  p.x.name = "x";
  p.y.name = "y";
  plot::HeatMap heat;
  // n subintervals have n + 1 mesh lines, the two boundary lines included; the same holds for m
  // and the rows.
  heat.columns = in.n + 1;
  heat.rows = in.m + 1;
  heat.x_min = in.a;
  heat.x_max = in.b;
  heat.y_min = in.c;
  heat.y_max = in.d;
  heat.quantity = "colour: u(x,y)";
  // Cells start as NaN, so a cell that gets no value is not mistaken for a solution of 0.
  heat.values.assign(static_cast<std::size_t>(heat.columns) * static_cast<std::size_t>(heat.rows),
                     NAN);
  // A mesh with fewer than 2 subintervals either way has no interior point; its cells stay NaN,
  // and h and k are not computed.
  if (in.n >= 2 && in.m >= 2) {
    const long double h = (static_cast<long double>(in.b) - in.a) / in.n;
    const long double k = (static_cast<long double>(in.d) - in.c) / in.m;
    auto boundary = [&session](const std::string& formula, double x, double y) {
      Real rx = static_cast<long double>(x), ry = static_cast<long double>(y);
      const expr::MaybeReal v = session.EvaluateAtXY(rx, ry, formula);
      return v ? static_cast<double>(*v) : static_cast<double>(NAN);
    };
    for (int j = 0; j <= in.m; ++j) {
      const double y = static_cast<double>(j == in.m ? in.d : in.c + j * k);
      for (int i = 0; i <= in.n; ++i) {
        const double x = static_cast<double>(i == in.n ? in.b : in.a + i * h);
        double v = NAN;
        // The rows are tested before the columns, so the four corners take their value from u3 or
        // u4, not from u1 or u2. Changing the order of the tests would change the corners.
        if (j == 0) {
          v = boundary(in.u3, x, in.c);
        } else if (j == in.m) {
          v = boundary(in.u4, x, in.d);
        } else if (i == 0) {
          v = boundary(in.u1, in.a, y);
        } else if (i == in.n) {
          v = boundary(in.u2, in.b, y);
        } else {
          // The interior values are stored row by row without the boundary, n - 1 to a row. With n
          // = 4, the point i = 3, j = 2 is found at 1*3 + 2 = 5.
          const std::size_t at = static_cast<std::size_t>((j - 1) * (in.n - 1) + (i - 1));
          // A list of interior values that is too short leaves the remaining cells NaN instead of
          // being read past its end.
          if (at < in.interior.size()) v = in.interior[at];
        }
        // Row 0 is the edge y = c, and a row here has n + 1 cells: with n = 4 the point i = 3, j =
        // 2 goes to 2*5 + 3 = 13.
        heat.values[static_cast<std::size_t>(j * heat.columns + i)] = v;
      }
    }
  }
  p.heat = std::move(heat);
  p.notes.push_back("mesh " + std::to_string(in.m) + " rows x " + std::to_string(in.n) +
                    " columns; the outer ring is the boundary; " +
                    std::to_string(in.changes.size()) +
                    (in.changes.size() == 1 ? " sweep" : " sweeps"));
  return p;
}

// The changes are taken over as they are, one per sweep; the empty second quantity makes
// ConvergencePlot draw a single curve.
ConvergenceInput PoissonConvergence(const PoissonInput& in) {
  return {in.run, "largest change", in.changes, in.tolerance, "", {}, "sweep"};
}

// std::visit selects the overload for the type the input holds, so a type added to RunGraphInput
// without an overload here does not compile. Where there are two plots, they come in the order of
// the method's entries in kGraphs, and the two orders have to be kept in step.
std::vector<Plot> ResultPlots(const RunGraphInput& input, expr::Session& session) {
  struct Visitor {
    expr::Session& session;
    std::vector<Plot> operator()(const BisectionInput& in) const {
      return {BisectionBracketsPlot(in, session), ConvergencePlot(BisectionConvergence(in))};
    }
    std::vector<Plot> operator()(const HornerInput& in) const {
      return {HornerRootsPlot(in), ConvergencePlot(HornerConvergence(in))};
    }
    std::vector<Plot> operator()(const NevilleInput& in) const { return {NevillePlot(in)}; }
    std::vector<Plot> operator()(const SimpsonInput& in) const {
      return {SimpsonPanelsPlot(in, session)};
    }
    std::vector<Plot> operator()(const OdeInput& in) const {
      return {OdeSolutionPlot(in, session)};
    }
    std::vector<Plot> operator()(const LeastSquaresInput& in) const {
      return {LeastSquaresFitPlot(in)};
    }
    std::vector<Plot> operator()(const PoissonInput& in) const {
      return {PoissonHeatPlot(in, session), ConvergencePlot(PoissonConvergence(in))};
    }
    // For methods whose one graph is the convergence, the input arrives in this form already and
    // needs no reduction.
    std::vector<Plot> operator()(const ConvergenceInput& in) const { return {ConvergencePlot(in)}; }
  };
  return std::visit(Visitor{session}, input);
}

}  // namespace sumvelta
