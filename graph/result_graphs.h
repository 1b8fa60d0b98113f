#pragma once
// The result graphs: what a method did, drawn after its run from what the
// run recorded. Each method's graphs are built from a small input struct
// holding what its pictures need; a run's record fills it. Functions of the
// input (a formula, an exact solution, a boundary) are evaluated through
// the program's evaluator, as the form graphs evaluate them.
//
// The matrix methods and Gaussian elimination have no result graph: a
// picture teaches nothing there that their reports do not.

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "expr/session.h"
#include "graph/plot.h"
#include "methods/catalogue.h"

namespace sumvelta {

// What every result graph names in its titles.
struct RunLabel {
  std::string method;      // the report's title: "Bisection Method"
  std::string input_file;  // as the report's "Input File:" line shows it
};

// A convergence plot: a size per iteration (from iteration 1) on a log
// scale against the tolerance. A second size (Newton's ||F(x)||) may share
// the plot.
struct ConvergenceInput {
  RunLabel run;
  std::string quantity;  // what the values are: "largest change per sweep"
  std::vector<double> values;
  double tolerance = 0;
  std::string second_quantity;
  std::vector<double> second_values;
  std::string step = "iteration";  // what one value is the size of: "sweep"
};

struct BisectionInput {
  RunLabel run;
  std::string formula;  // f(x)
  struct Step {
    double a = 0, b = 0;  // the bracket of the iteration, before it is halved
    double p = 0;         // its midpoint
  };
  std::vector<Step> steps;
  double tolerance = 0;
};

struct HornerInput {
  RunLabel run;
  std::vector<double> coefficients;  // of the polynomial read, highest power first
  double initial = 0;                // the first approximation
  std::vector<double> roots;         // in the order found
  // |x - x0| of every iteration, root by root.
  std::vector<std::vector<double>> changes;
  double tolerance = 0;
};

struct NevilleInput {
  RunLabel run;
  std::vector<plot::Point> points;  // the data, as given
  double x = 0;                     // the value interpolated at
  double value = 0;                 // the run's result there
};

struct SimpsonInput {
  RunLabel run;
  std::string formula;
  double a = 0, b = 0;
  int n = 0;  // subintervals
  double area = 0;
};

// Euler's method and the shooting method: the approximations against x,
// the initial point first.
struct OdeInput {
  RunLabel run;
  std::string approximation;  // the legend of the approximations: "Euler, h = 0.25"
  std::vector<plot::Point> points;
  std::string exact;  // a formula of x for y, or empty
};

struct LeastSquaresInput {
  RunLabel run;
  std::vector<plot::Point> points;
  std::vector<double> coefficients;  // a0, a1, ..., an: a[j] multiplies x^j
};

struct PoissonInput {
  RunLabel run;
  double a = 0, b = 1, c = 0, d = 1;
  int n = 0;  // mesh columns (subintervals in x)
  int m = 0;  // mesh rows (subintervals in y)
  // w[i, j] at interior[(j - 1) * (n - 1) + (i - 1)], i = 1..n-1, j = 1..m-1.
  std::vector<double> interior;
  std::string u1, u2, u3, u4;   // u on x = a, x = b, y = c, y = d
  std::vector<double> changes;  // the largest change of every sweep
  double tolerance = 0;
};

// The result graphs of one run, of whichever method.
using RunGraphInput = std::variant<BisectionInput, HornerInput, NevilleInput, SimpsonInput,
                                   OdeInput, LeastSquaresInput, PoissonInput, ConvergenceInput>;

// The graphs of each method: the name `--graph` takes and what the graph
// shows. The first of a method is its most telling one.
struct ResultGraphInfo {
  MethodId id;
  std::string_view method;  // its batch name
  std::string_view name;
  std::string_view what;
};
std::span<const ResultGraphInfo> AllResultGraphs();
// The graphs of a method, in order; empty for a method without one (and
// for a name that is no method's).
std::vector<ResultGraphInfo> ResultGraphsOf(MethodId method);
std::vector<ResultGraphInfo> ResultGraphsOf(std::string_view batch_name);

// The plots of a run, one per graph of its method, in that order.
// Formulas (functions, exact solutions, boundaries) are evaluated in session.
std::vector<plot::Plot> ResultPlots(const RunGraphInput& input, expr::Session& session);

// Each graph on its own.
plot::Plot ConvergencePlot(const ConvergenceInput& input);
plot::Plot BisectionBracketsPlot(const BisectionInput& input, expr::Session& session);
ConvergenceInput BisectionConvergence(const BisectionInput& input);
plot::Plot HornerRootsPlot(const HornerInput& input);
ConvergenceInput HornerConvergence(const HornerInput& input);
plot::Plot NevillePlot(const NevilleInput& input);
plot::Plot SimpsonPanelsPlot(const SimpsonInput& input, expr::Session& session);
plot::Plot OdeSolutionPlot(const OdeInput& input, expr::Session& session);
plot::Plot LeastSquaresFitPlot(const LeastSquaresInput& input);
plot::Plot PoissonHeatPlot(const PoissonInput& input, expr::Session& session);
ConvergenceInput PoissonConvergence(const PoissonInput& input);

}  // namespace sumvelta
