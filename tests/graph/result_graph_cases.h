/*
 * Supplies fixed method results and pairs them with the functions that turn them into plots, so
 * tests can draw graphs without running a solver. The larger inputs have builders of their own,
 * because two graphs share each of them or a test alters a copy; the rest are written inside the
 * list of cases. Each case holds its input and makes its plot only when build is called. Changing
 * a number here changes the pictures, so the golden files must change with it.
 */
#pragma once
// Hand-made inputs of the result graphs, one per graph, as a run of each
// method would fill them: the golden images are drawn from these, and the
// benchmarks time them.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "graph/result_graphs.h"
#include "graph_session.h"

namespace sumvelta::testing {

struct ResultGraphCase {
  // Also serves as the parameterised test's name, so it must be unique and use only letters,
  // digits and underscores.
  const char* golden;                 // the name of its PNG and SVG under tests/golden/graphs
  std::function<plot::Plot()> build;  // from the input to the plot
};

// Runs the bisection itself instead of listing its brackets. After 17 halvings of a bracket of
// width 1 the half-width is 2^-17, about 7.6e-6, the first below the tolerance of 0.00001.
inline BisectionInput SquareRootOfTwo() {
  BisectionInput in{{"Bisection Method", "sqrt2.in"}, "x^2-2", {}, 0.00001};
  double a = 1, b = 2;
  for (int i = 0; i < 17; ++i) {
    const double p = a + (b - a) / 2;
    // Recorded before the bracket is narrowed, so p is the midpoint of the a and b stored with it.
    in.steps.push_back({a, b, p});
    // Equal signs at a and p put the root in the right half. First p = 1.5 gives -1 * 0.25 < 0, so
    // b becomes 1.5; then p = 1.25 gives a positive product, so a becomes 1.25.
    if ((a * a - 2) * (p * p - 2) > 0) {
      a = p;
    } else {
      b = p;
    }
  }
  return in;
}

// x^3 - 6x^2 + 11x - 6 from x0 = 0: the roots 1, 2 and 3.
inline HornerInput CubicWithRootsOneTwoThree() {
  // Coefficients run from the highest power down. The nested lists go one to a root, and the last
  // two end in 0.0, which a log axis cannot show.
  return {{"Horner's Method", "cubic.in"},
          {1, -6, 11, -6},
          0,
          {1, 2, 3},
          {{0.5454545455, 0.2490118577, 0.1388431590, 0.0591389108, 0.0068797037, 0.0000978560,
            0.0000000194},
           {1.0, 0.0},
           {0.0}},
          0.00001};
}

// The solution is u = 400xy on a square of side 0.5, with values from 0 to 100.
inline PoissonInput FourHundredXY() {
  PoissonInput in;
  in.run = {"Poisson Equation Finite-Difference Method", "poisson.in"};
  in.a = 0;
  in.b = 0.5;
  in.c = 0;
  in.d = 0.5;
  in.n = 4;
  in.m = 4;
  for (int j = 1; j <= 3; ++j) {
    // x varies fastest: the first value is 400 * 0.125 * 0.125 = 6.25 and the last, at 0.375 both
    // ways, is 56.25. The loop limits are n - 1 and m - 1, so they must follow any change of n or
    // m.
    for (int i = 1; i <= 3; ++i) in.interior.push_back(400 * (0.125 * i) * (0.125 * j));
  }
  // The sides must agree with 400xy: it is 0 where x or y is 0, 200*y at x = 0.5 and 200*x at y =
  // 0.5.
  in.u1 = "0";
  in.u2 = "200*y";
  in.u3 = "0";
  in.u4 = "200*x";
  // From the third value on, each is about a quarter of the one before; only the last is below the
  // tolerance.
  in.changes = {34.375,       15.0390625,   6.5795898438, 1.6448974609, 0.4112243652,
                0.1028060913, 0.0257015228, 0.0064253807, 0.0016063452, 0.0004015863,
                0.0001003966, 0.0000250991, 0.0000062748};
  in.tolerance = 0.00001;
  return in;
}

inline std::vector<ResultGraphCase> ResultGraphCases() {
  const BisectionInput bisection = SquareRootOfTwo();
  const HornerInput horner = CubicWithRootsOneTwoThree();
  const PoissonInput poisson = FourHundredXY();
  std::vector<ResultGraphCase> cases;
  // Takes any lambda, since each has its own type. Those passed in capture by value because they
  // outlive this function's locals.
  auto add = [&cases](const char* golden, auto build) { cases.push_back({golden, build}); };
  add("result_bisection_brackets",
      [=] { return BisectionBracketsPlot(bisection, testing::GraphSession()); });
  add("result_bisection_convergence",
      [=] { return ConvergencePlot(BisectionConvergence(bisection)); });
  add("result_horner_roots", [=] { return HornerRootsPlot(horner); });
  add("result_horner_convergence", [=] { return ConvergencePlot(HornerConvergence(horner)); });
  // The points are deliberately usable out of x order; the cubic through them does pass through
  // 1.4375 at x = 1.5.
  add("result_neville_interpolant", [=] {
    return NevillePlot({{"Neville's Iterated Interpolation Method", "neville.in"},
                        {{3, 9}, {1, 1}, {2, 4}, {4, 3}},
                        1.5,
                        1.4375});
  });
  add("result_simpson_panels", [=] {
    return SimpsonPanelsPlot({{"Composite Simpson's Rule", "simpson.in"}, "x^2", 0, 3, 6, 9},
                             testing::GraphSession());
  });
  // Each y is 1.25 times the last, Euler's step for y' = y at h = 0.25, so the points fall below
  // exp(x): 2.44 against 2.72 at x = 1.
  add("result_euler_solution", [=] {
    return OdeSolutionPlot(
        {{"Euler's Method", "euler.in"},
         "Euler, h = 0.25",
         {{0, 1}, {0.25, 1.25}, {0.5, 1.5625}, {0.75, 1.953125}, {1, 2.44140625}},
         "exp(x)"},
        testing::GraphSession());
  });
  add("result_shooting_solution", [=] {
    return OdeSolutionPlot({{"Linear Shooting Method", "shooting.in"},
                            "shooting, h = 0.1",
                            {{1.0, 1.0},
                             {1.1, 1.0926299},
                             {1.2, 1.1871332},
                             {1.3, 1.2844138},
                             {1.4, 1.3852205},
                             {1.5, 1.4901223},
                             {1.6, 1.5995563},
                             {1.7, 1.7138553},
                             {1.8, 1.8332715},
                             {1.9, 1.9579923},
                             {2.0, 2.0}},
                            ""},
                           testing::GraphSession());
  });
  // Coefficients run from the constant up, the reverse of the Horner input: at x = 1 they sum to
  // about 2.65, near the point's 2.6.
  add("result_least_squares_fit", [=] {
    return LeastSquaresFitPlot({{"Polynomial Least Squares", "least.in"},
                                {{0, 1}, {0.25, 1.4}, {0.5, 1.5}, {0.75, 2.3}, {1, 2.6}},
                                {1.0114285714, 1.0685714286, 0.5714285714}});
  });
  add("result_power_convergence", [=] {
    return ConvergencePlot(
        {{"Power Method", "power.in"},
         "change of the scaled vector",
         {0.5, 0.2352941176, 0.0961538462, 0.0379746835, 0.0147783251, 0.0057142857, 0.0022026432,
          0.0008479437, 0.0003262643, 0.0001255058, 0.0000482736, 0.0000185668, 0.0000071411},
         0.00001,
         "",
         {}});
  });
  // The first series ends in an exact 0 and the second in 1.0e-20, so a log axis must cope with
  // both a missing value and a very long range.
  add("result_newton_convergence", [=] {
    return ConvergencePlot({{"Newton's Method for Nonlinear Systems", "newton.in"},
                            "||dx||",
                            {0.4, 0.05, 0.0009, 3.1e-7, 4.0e-14, 0},
                            0.00001,
                            "||F(x)||",
                            {2.5, 0.31, 0.0062, 1.9e-6, 2.2e-13, 1.0e-20}});
  });
  add("result_poisson_heat", [=] { return PoissonHeatPlot(poisson, testing::GraphSession()); });
  add("result_poisson_convergence", [=] { return ConvergencePlot(PoissonConvergence(poisson)); });
  return cases;
}

}  // namespace sumvelta::testing
