// Neville's iterated interpolation: the value at x of the polynomial through
// up to 100 points, with the whole triangular table of iterated linear
// interpolations.

#include <cstdio>
#include <string>
#include <utility>

#include "methodio/readers.h"
#include "methodio/writers.h"
#include "methods/methods.h"

namespace sumvelta {

namespace {
constexpr int kMaxPoints = PointAbscissas::kHigh + 1;

std::string RightAligned(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, value);
  return text;
}
}  // namespace

void NevilleInterpolation(const std::string& input_name, Report& report, expr::Session& session,
                          bool& done) {
  done = false;
  InputSource in;
  if (!OpenMethodFiles(input_name, in, report, "Neville's Iterated Interpolation Method")) return;

  bool ok;
  Real x;
  if (!ReadRequiredRealLine(in, session, report, x,
                            "An Error Has Occurred in the Value to Interpolate."))
    return;
  int m;
  ReadIntegerLine(in, m, ok);
  if (!ok || m < 1 || m > kMaxPoints) {
    report.WriteLn("An Error Has Occurred in the Number of Data Points.");
    return;
  }
  const int n = m - 1;
  PointAbscissas xs;
  PointTable q;  // q(i, j): the polynomial through points i-j..i, at x
  ReadPointTable(in, n, xs, q, ok);
  if (!ok) {
    report.WriteLn("An error has occurred while reading in the data values.");
    return;
  }
  in.Close();

  // Exchange sort on the abscissas; the strict comparison leaves a point in
  // place against an equal one.
  for (int i = 0; i <= n - 1; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      if (xs[j] < xs[i]) {
        std::swap(xs[i], xs[j]);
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
      if (xs[i] - xs[i - j] == 0) {
        report.WriteLn("A divide by zero error has occurred while calculating the interpolating");
        report.WriteLn("Polynomial. The data entry may be incorrect or this method may be");
        report.WriteLn("incompatible with the selected data points.");
        return;
      }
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
  WriteNumberLn(report, "  is:  ", q(n, n), "");
  WriteCompletion(report);
  done = true;
}

}  // namespace sumvelta
