/*
 * Turns what a run's trace recorded into the input struct of its method's graphs, and that struct
 * into named plots. RunGraphInputOf finds the method by the name in the trace and passes the trace
 * to a builder, which reads tables, parameters and results by their recorded names. A builder
 * returns a filled input, or sets failure and returns nothing. RunPlotsOf drops that reason and
 * returns an empty list instead. The names of tables and columns here must match the recorded ones
 * exactly, since a name that is not found reads as missing data.
 */
#include "graph/run_graphs.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <utility>
#include <variant>

#include "methods/catalogue.h"

namespace sumvelta {

namespace {

// Shared by the builders: they give this reason whenever data they cannot do without is missing.
constexpr const char* kNoSteps = "the run stopped before its first step: there is nothing to draw";

// Narrows each value from long double to double, the type the plots take. The braces hold two
// iterators, which do not convert to double, so this is the range constructor and not a list of
// two elements.
std::vector<double> Doubles(const std::vector<long double>& values) {
  return {values.begin(), values.end()};
}

// A column of a table of the trace, or empty when either is missing.
std::vector<double> ColumnOf(const Trace& trace, std::string_view table, std::string_view column) {
  const TraceTable* t = trace.FindTable(table);
  return t != nullptr ? Doubles(t->Column(column)) : std::vector<double>{};
}

// A list of numbers the run recorded (a parameter or a result), or empty.
std::vector<double> ListOf(const TraceItem* item) {
  if (item == nullptr) return {};
  // get_if gives null when the item holds another type, so an item that is not a list reads the
  // same as a missing one.
  const auto* list = std::get_if<std::vector<long double>>(&item->value);
  return list != nullptr ? Doubles(*list) : std::vector<double>{};
}

// Callers that must tell a missing number from a zero test the optional themselves instead of
// coming here.
double NumberOr(std::optional<long double> value, double otherwise = 0) {
  return value ? static_cast<double>(*value) : otherwise;
}

// The points of two columns of one table, row by row.
std::vector<plot::Point> PointsOf(const Trace& trace, std::string_view table, std::string_view x,
                                  std::string_view y) {
  const std::vector<double> xs = ColumnOf(trace, table, x), ys = ColumnOf(trace, table, y);
  std::vector<plot::Point> points;
  // Stops at the shorter column, so a missing column, read as empty, yields no points at all.
  for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) points.push_back({xs[i], ys[i]});
  return points;
}

// A step size in a legend: "0.25", "0.1".
std::string Short(double value) {
  char text[32];
  // %.6g drops trailing zeros and keeps six significant digits, so even a long value such as
  // -1.23457e-308 fits the buffer.
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::optional<RunGraphInput> Bisection(const Trace& trace, const RunLabel& run,
                                       std::string& failure) {
  const std::vector<double> a = ColumnOf(trace, "iterations", "a"),
                            b = ColumnOf(trace, "iterations", "b"),
                            p = ColumnOf(trace, "iterations", "p");
  // Unequal lengths also catch a single missing column, which reads as empty; past this test one
  // index serves all three.
  if (a.empty() || a.size() != b.size() || a.size() != p.size()) {
    failure = kNoSteps;
    return std::nullopt;
  }
  // The values follow the field order of BisectionInput; steps starts empty and is filled row by
  // row below.
  BisectionInput in{
      run, trace.ParameterText("f"), {}, NumberOr(trace.ParameterNumber("tolerance"))};
  for (std::size_t i = 0; i < a.size(); ++i) in.steps.push_back({a[i], b[i], p[i]});
  return in;
}

std::optional<RunGraphInput> Horner(const Trace& trace, const RunLabel& run, std::string& failure) {
  const std::vector<double> root = ColumnOf(trace, "iterations", "root"),
                            change = ColumnOf(trace, "iterations", "change");
  const std::vector<double> coefficients = ListOf(trace.FindParameter("coefficients"));
  // The roots result is not required here: without it the list of roots stays empty while the
  // changes are still grouped.
  if (root.empty() || root.size() != change.size() || coefficients.empty()) {
    failure = kNoSteps;
    return std::nullopt;
  }
  HornerInput in{run,
                 coefficients,
                 NumberOr(trace.ParameterNumber("x0")),
                 ListOf(trace.FindResult("roots")),
                 {},
                 NumberOr(trace.ParameterNumber("tolerance"))};
  // The changes, one list per root in the order the roots were sought.
  for (std::size_t i = 0; i < root.size(); ++i) {
    // A new list opens whenever the root column changes value: rows with root 1, 1, 1, 2, 2 give
    // lists of three and two changes. The test for row 0 opens the first list, so back() always
    // has one to return.
    if (i == 0 || root[i] != root[i - 1]) in.changes.emplace_back();
    in.changes.back().push_back(change[i]);
  }
  return in;
}

std::optional<RunGraphInput> Neville(const Trace& trace, const RunLabel& run,
                                     std::string& failure) {
  const std::optional<long double> value = trace.ResultNumber("value");
  std::vector<plot::Point> points = PointsOf(trace, "points", "x", "f(x)");
  // Both the value and the points are required, while x falls back to 0 when it was not recorded.
  if (!value || points.empty()) {
    failure = kNoSteps;
    return std::nullopt;
  }
  return NevilleInput{run, std::move(points), NumberOr(trace.ParameterNumber("x")),
                      static_cast<double>(*value)};
}

std::optional<RunGraphInput> Simpson(const Trace& trace, const RunLabel& run,
                                     std::string& failure) {
  const std::optional<long double> area = trace.ResultNumber("integral");
  const std::optional<long double> a = trace.ParameterNumber("a"), b = trace.ParameterNumber("b"),
                                   n = trace.ParameterNumber("n");
  // No fallback is used for these four, because a made-up bound, count or area would draw a
  // picture of another integral.
  if (!area || !a || !b || !n) {
    failure = kNoSteps;
    return std::nullopt;
  }
  return SimpsonInput{run,
                      trace.ParameterText("f"),
                      static_cast<double>(*a),
                      static_cast<double>(*b),
                      static_cast<int>(*n),
                      static_cast<double>(*area)};
}

// Serves both methods that step along x, whose tables and column names differ and so come in as
// arguments. The legend joins name and step size: "Euler" with h = 0.25 gives "Euler, h = 0.25".
std::optional<RunGraphInput> Ode(const Trace& trace, const RunLabel& run, std::string_view table,
                                 std::string_view x, std::string_view w, std::string_view name,
                                 std::string& failure) {
  std::vector<plot::Point> points = PointsOf(trace, table, x, w);
  if (points.empty()) {
    failure = kNoSteps;
    return std::nullopt;
  }
  return OdeInput{run, std::string(name) + ", h = " + Short(NumberOr(trace.ParameterNumber("h"))),
                  std::move(points), trace.ParameterText("exact")};
}

std::optional<RunGraphInput> LeastSquares(const Trace& trace, const RunLabel& run,
                                          std::string& failure) {
  std::vector<double> coefficients = ListOf(trace.FindResult("coefficients"));
  std::vector<plot::Point> points = PointsOf(trace, "points", "x", "y");
  // The fitted curve and the data are both needed; either one missing ends the build.
  if (coefficients.empty() || points.empty()) {
    failure = kNoSteps;
    return std::nullopt;
  }
  return LeastSquaresInput{run, std::move(points), std::move(coefficients)};
}

std::optional<RunGraphInput> Convergence(const Trace& trace, const RunLabel& run,
                                         std::string_view column, std::string quantity,
                                         std::string_view second_column,
                                         std::string second_quantity, std::string& failure) {
  std::vector<double> values = ColumnOf(trace, "iterations", column);
  // Only the first column decides whether there is something to draw.
  if (values.empty()) {
    failure = kNoSteps;
    return std::nullopt;
  }
  ConvergenceInput in{
      run, std::move(quantity), std::move(values), NumberOr(trace.ParameterNumber("tolerance")), "",
      {},  "iteration"};
  // An empty second_column means a plot of one quantity: its name and values both stay empty.
  if (!second_column.empty()) {
    in.second_quantity = std::move(second_quantity);
    in.second_values = ColumnOf(trace, "iterations", second_column);
  }
  return in;
}

std::optional<RunGraphInput> Poisson(const Trace& trace, const RunLabel& run,
                                     std::string& failure) {
  const TraceTable* mesh = trace.FindTable("mesh");
  std::vector<double> changes = ColumnOf(trace, "sweeps", "NORM");
  const std::optional<long double> n = trace.ParameterNumber("n"), m = trace.ParameterNumber("m");
  if (mesh == nullptr || changes.empty() || !n || !m) {
    failure = kNoSteps;
    return std::nullopt;
  }
  PoissonInput in;
  in.run = run;
  // Bounds that were not recorded fall back to the unit square, the same defaults PoissonInput
  // has.
  in.a = NumberOr(trace.ParameterNumber("a"));
  in.b = NumberOr(trace.ParameterNumber("b"), 1);
  in.c = NumberOr(trace.ParameterNumber("c"));
  in.d = NumberOr(trace.ParameterNumber("d"), 1);
  in.n = static_cast<int>(*n);
  in.m = static_cast<int>(*m);
  in.u1 = trace.ParameterText("u1");
  in.u2 = trace.ParameterText("u2");
  in.u3 = trace.ParameterText("u3");
  in.u4 = trace.ParameterText("u4");
  in.changes = std::move(changes);
  in.tolerance = NumberOr(trace.ParameterNumber("tolerance"));
  // Each mesh row names its point: w(i, j) goes where the heat map takes it.
  const std::vector<double> is = Doubles(mesh->Column("i")), js = Doubles(mesh->Column("j")),
                            ws = Doubles(mesh->Column("w"));
  // With fewer than two subintervals either way the mesh has no interior points, and interior
  // stays empty. The test also keeps a negative factor out of the unsigned size below.
  if (in.n >= 2 && in.m >= 2) {
    // NAN marks the points no row fills, so they cannot pass for a computed 0. For n = 4 and m = 3
    // there are 3 * 2 = 6 places.
    in.interior.assign(static_cast<std::size_t>(in.n - 1) * static_cast<std::size_t>(in.m - 1),
                       NAN);
    for (std::size_t r = 0; r < is.size() && r < js.size() && r < ws.size(); ++r) {
      const int i = static_cast<int>(is[r]), j = static_cast<int>(js[r]);
      // Rows on the boundary or outside the mesh are skipped; the index below is within interior
      // only for i and j in these ranges.
      if (i < 1 || i > in.n - 1 || j < 1 || j > in.m - 1) continue;
      // Row j = 1 comes first, with i running fastest: for n = 4, w(2, 2) goes to (2 - 1) * 3 + (2
      // - 1) = 4.
      in.interior[static_cast<std::size_t>((j - 1) * (in.n - 1) + (i - 1))] = ws[r];
    }
  }
  return in;
}

}  // namespace

std::optional<RunGraphInput> RunGraphInputOf(const Trace& trace, std::string& failure) {
  const MethodInfo* method = FindMethod(trace.method);
  if (method == nullptr) {
    failure = "the run recorded no method";
    return std::nullopt;
  }
  const RunLabel run{trace.title, trace.input};
  switch (method->id) {
    case MethodId::kBisection:
      return Bisection(trace, run, failure);
    case MethodId::kHorner:
      return Horner(trace, run, failure);
    case MethodId::kNeville:
      return Neville(trace, run, failure);
    case MethodId::kSimpson:
      return Simpson(trace, run, failure);
    case MethodId::kEuler:
      return Ode(trace, run, "steps", "t", "w", "Euler", failure);
    case MethodId::kLinearShooting:
      // The shooting run's approximations to y are read from column w1 of its mesh table.
      return Ode(trace, run, "mesh", "x", "w1", "shooting", failure);
    case MethodId::kLeastSquares:
      return LeastSquares(trace, run, failure);
    case MethodId::kPowerMethod:
      return Convergence(trace, run, "ERR", "change of the scaled vector", "", "", failure);
    case MethodId::kNewtonSystems:
      return Convergence(trace, run, "||dx||", "||dx||", "||F(x)||", "||F(x)||", failure);
    case MethodId::kPoisson:
      return Poisson(trace, run, failure);
    // These are listed without a default, so that a compiler that checks switches over enums can
    // point out a new MethodId not handled here.
    case MethodId::kMatrixAddition:
    case MethodId::kMatrixSubtraction:
    case MethodId::kMatrixMultiplication:
    case MethodId::kGaussianElimination:
      break;
  }
  failure = std::string(method->report_title) + " has no result graph";
  return std::nullopt;
}

std::vector<RunPlot> RunPlotsOf(const Trace& trace, expr::Session& session) {
  std::string failure;
  const std::optional<RunGraphInput> input = RunGraphInputOf(trace, failure);
  if (!input) return {};
  const std::vector<ResultGraphInfo> graphs = ResultGraphsOf(trace.method);
  std::vector<plot::Plot> plots = ResultPlots(*input, session);
  std::vector<RunPlot> out;
  // Names and plots are paired by position, so ResultPlots must keep the order of ResultGraphsOf;
  // the loop ends with the shorter list.
  for (std::size_t i = 0; i < graphs.size() && i < plots.size(); ++i) {
    out.push_back({std::string(graphs[i].name), std::string(graphs[i].what), std::move(plots[i])});
  }
  return out;
}

}  // namespace sumvelta
