// Neville's iterated interpolation: the value at x of the polynomial through
// up to 100 points, with the whole triangular table of iterated linear
// interpolations.

#include <cstdio>
#include <string>
#include <utility>

#include "methodio/readers.h"
#include "methodio/writers.h"
#include "methods/parameters.h"
#include "methods/run_on_input.h"

namespace sumvelta {

namespace {
// Pads with spaces on the left up to width, so 7 at width 5 gives four spaces and the 7. The width
// is a minimum: a longer number is written whole, within the 15 characters the buffer holds.
std::string RightAligned(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, value);
  return text;
}

// Sorts copies of the points, prints them, fills q row by row and prints the triangle. The
// parameters themselves keep the order they were read in.
MethodEnding Compute(const NevilleParameters& parameters, Report& report, expr::Session&) {
  const Real x = parameters.x;
  const int m = parameters.points;
  const int n = m - 1;
  PointAbscissas xs = parameters.xs;
  PointTable q;  // q(i, j): the polynomial through points i-j..i, at x
  for (int i = 0; i <= n; ++i) q(i, 0) = parameters.values[i];

  // Exchange sort on the abscissas; the strict comparison leaves a point in
  // place against an equal one.
  for (int i = 0; i <= n - 1; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      if (xs[j] < xs[i]) {
        std::swap(xs[i], xs[j]);
        // Each value has to move with its abscissa, or the points would be paired wrongly.
        std::swap(q(i, 0), q(j, 0));
      }
    }
  }

  WriteNumberLn(report, "Value to Interpolate is:      ", x, "");
  report.WriteLn("The Number of Data Points is: " + RightAligned(m, 5));
  report.WriteLn();
  report.WriteLn("The Data points are:         x              f(x)");
  report.WriteLn();
  for (int i = 0; i <= n; ++i) {
    WriteNumber(report, "                      ", xs[i], "");
    WriteNumberLn(report, "   ", q(i, 0), "");
  }
  report.WriteLn();
  report.WriteLn();
  report.Write("        X      ");
  for (int i = 0; i <= n; ++i) report.Write("    Q(x," + RightAligned(i, 2) + ")    ");
  report.WriteLn();

  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= i; ++j) {
      // After the sort equal abscissas are neighbours, so a repeated one is met at j = 1, before
      // any division by it. The point list is already in the report by then, but no table row is.
      if (xs[i] - xs[i - j] == 0) {
        report.WriteLn("A divide by zero error has occurred while calculating the interpolating");
        report.WriteLn("Polynomial. The data entry may be incorrect or this method may be");
        report.WriteLn("incompatible with the selected data points.");
        return MethodEnding::kStopped;
      }
      // Needs the entry to the left and the one above that, hence rows downwards and j upwards.
      // For (1,1), (2,4), (3,9) at x = 2.5: q(1,1) = 5.5, q(2,1) = 6.5, q(2,2) = (1.5*6.5 +
      // 0.5*5.5)/2 = 6.25.
      q(i, j) =
          ((x - xs[i - j]) * q(i, j - 1) - (x - xs[i]) * q(i - 1, j - 1)) / (xs[i] - xs[i - j]);
    }
  }

  report.WriteLn();
  for (int i = 0; i <= n; ++i) {
    WriteNumber(report, "", xs[i], " ");
    for (int j = 0; j <= i; ++j) WriteNumber(report, "", q(i, j), " ");
    report.WriteLn();
    report.WriteLn();
  }
  report.WriteLn();
  WriteNumber(report, "The value of f(x) at x = ", x, "");
  // The last diagonal entry uses every point; with a single point it is that point's own value.
  WriteNumberLn(report, "  is:  ", q(n, n), "");
  WriteCompletion(report);
  return MethodEnding::kFinished;
}

}  // namespace

std::optional<NevilleParameters> ReadNevilleParameters(InputSource& in, expr::Session& session,
                                                       Report& report) {
  NevilleParameters p;
  const std::optional<Real> x = ReadRequiredRealLine(
      in, session, report, "An Error Has Occurred in the Value to Interpolate.");
  if (!x) return std::nullopt;
  p.x = *x;
  const std::optional<int> m = ReadIntegerLine(in);
  // Checked before the count is used as an array bound.
  if (!m || *m < 1 || *m > kMaxNevillePoints) {
    report.WriteLn("An Error Has Occurred in the Number of Data Points.");
    return std::nullopt;
  }
  p.points = *m;
  PointTable table;
  // Takes the last index, not the count: 4 for five points.
  if (!ReadPointTable(in, p.points - 1, p.xs, table)) {
    report.WriteLn("An error has occurred while reading in the data values.");
    return std::nullopt;
  }
  for (int i = 0; i < p.points; ++i) p.values[i] = table(i, 0);
  return p;
}

MethodEnding NevilleInterpolation(const std::string& input_name, Report& report,
                                  expr::Session& session) {
  return RunOnInputFile<NevilleParameters>(MethodId::kNeville, input_name, report, session,
                                           ReadNevilleParameters, Compute);
}

}  // namespace sumvelta
