#pragma once
// The four graphs the method forms draw: a function over an interval, a
// polynomial from its coefficient list, and the raw data points of the
// interpolation and least-squares forms. Each draws on a 640 x 480 screen,
// hands it to the output to be shown (or written) and returns when the user
// is done with it.
//
// The lists are the forms' memo texts, parsed in memory by the input-file
// block readers: a list typed into a form reads exactly as in a file.

#include <string>
#include <string_view>

#include "core/real.h"
#include "expr/session.h"
#include "graph/graph_output.h"

namespace sumvelta {

struct GraphOutcome {
  enum class Status {
    kDrawn,        // the graph was drawn
    kGraphError,   // the graph showed one of its error texts instead
    kCannotStart,  // graphics could not start; nothing was shown
  };
  Status status = Status::kDrawn;
  // The error text shown, or why graphics could not start.
  std::string message;
};

// The graph's error texts, shown at (100, 25).
inline constexpr std::string_view kParseErrorText = "An error has occurred while parsing: ";
inline constexpr std::string_view kPolynomialErrorText =
    "An error has occurred while calculating the polynomial";
inline constexpr std::string_view kCoordinateErrorText =
    "An error has occurred while converting graph coordinates";

// f(x) on [a, b] (the ends swapped when a > b), sampled once per screen
// column through the session's EvaluateAtX. Its answer may print it.
GraphOutcome GraphFunction(expr::Session& session, std::string_view formula, Real a, Real b,
                           GraphOutput& output);

// The polynomial of degree n whose n + 1 coefficients (highest power first)
// the list holds, on [a, b]. The Horner form passes a = x0 - 10 and
// b = a + 20 around its initial approximation x0. A list that cannot be read,
// or a degree outside 0..20, shows the polynomial error text.
GraphOutcome GraphPolynomial(std::string_view list, Real a, Real b, int n, GraphOutput& output);

// The interval the Horner form's graph shows around x0.
void HornerGraphInterval(Real x0, Real& a, Real& b);

// The polyline through `count` points (x y, one per line), sorted by x. A
// list that cannot be read, or a count above 100, shows the coordinate error
// text at the first segment; with fewer than two points there is none.
GraphOutcome GraphInterpolationData(std::string_view list, int count, GraphOutput& output);
GraphOutcome GraphLeastSquaresData(std::string_view list, int count, GraphOutput& output);

}  // namespace sumvelta
