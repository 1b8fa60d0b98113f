#pragma once
// The shared readers of method input files. A method reads its file from the
// top, item by item, in its own fixed order; nothing in the file names an
// item. A reader gives its item as a value, or nothing when the item could
// not be read or was refused; one that fills the caller's container says
// whether it could.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/arrays.h"
#include "core/real.h"
#include "expr/session.h"
#include "methodio/input_source.h"
#include "methodio/report.h"

namespace sumvelta {

inline constexpr long double kDefaultTolerance = 0.00001L;
inline constexpr int kDefaultMaxIterations = 100;
inline constexpr std::size_t kMaxLineLength = 255;

using Coefficients = IndexedArray<Real, 0, 20>;  // index = power of x
using PointAbscissas = IndexedArray<Real, 0, 99>;
using PointTable = Grid<Real, 0, 99, 0, 99>;  // column 0 holds f(x[i])
using DataArray = IndexedArray<Real, 1, 100>;

// Keeps the characters of a value or formula line that the language can use,
// up to the first "#" or ";": ( ) * + - . / digits letters ^.
std::string CleanFormulaLine(std::string_view line);

// A value line: a formula of the language, evaluated in the session.
// Nothing when the line cannot be read or the formula has no value.
[[nodiscard]] std::optional<Real> ReadRealLine(InputSource& in, expr::Session& session);
// A value line that the method cannot do without: when it fails, message
// is written as a report line (then, for a formula the language refused,
// where: FormulaErrorLine) and nothing is given.
[[nodiscard]] std::optional<Real> ReadRequiredRealLine(InputSource& in, expr::Session& session,
                                                       Report& report, std::string_view message);
// Value lines read one after another into their places, each with the
// message of ReadRequiredRealLine; false at the first that fails.
struct RequiredRealLine {
  Real& value;
  std::string_view message;
};
[[nodiscard]] bool ReadRequiredRealLines(InputSource& in, expr::Session& session, Report& report,
                                         std::initializer_list<RequiredRealLine> lines);
// One integer (16-bit) and the rest of its line dropped; leading empty lines
// are passed over. At the end of the text: 0. Nothing for anything else
// than a whole number, or a line that cannot be read to its end.
[[nodiscard]] std::optional<int> ReadIntegerLine(InputSource& in);
// Value line; 0.00001 with two note lines in the report when bad or <= 0.
Real ReadTolerance(InputSource& in, expr::Session& session, Report& report);
// Integer line; 100 with two note lines in the report when bad or <= 0.
int ReadMaxIterations(InputSource& in, Report& report);
// The cleaned text of a formula line (not evaluated).
std::string ReadFormula(InputSource& in);
// The exact solution the Comments give, read from the lines after the
// method's items: the first line holding "exact:" (in any letter case; a
// "#" or ";" before it is allowed) gives the cleaned formula after it. Empty
// when no line does. A form-written file has its Comments after the
// separator line; a hand-written one may have the line anywhere after the
// items.
std::string ReadExactComment(InputSource& in);

// Block readers: plain number tokens that may run over several lines, into
// the caller's container. Each stops at the first bad token and gives false,
// skipping nothing; the entries not read keep what they held.
[[nodiscard]] bool ReadCoefficients(InputSource& in, int n, Coefficients& a);
[[nodiscard]] bool ReadPointTable(InputSource& in, int n, PointAbscissas& x, PointTable& table);
[[nodiscard]] bool ReadDataPoints(InputSource& in, int n, DataArray& x, DataArray& y);
[[nodiscard]] bool ReadMatrix(InputSource& in, int rows, int cols, Matrix& m);
[[nodiscard]] bool ReadAugmentedMatrix(InputSource& in, int n, AugmentedMatrix& m);
// n numbers in extended precision, rounded to double; then the rest of the
// line is dropped.
[[nodiscard]] bool ReadVector(InputSource& in, int n, Vector& v);

// One number token as a real (extended conversion, rounded to real; a value
// beyond the real range is refused). At the end of the text: 0.
[[nodiscard]] std::optional<Real> ReadRealToken(InputSource& in);
[[nodiscard]] std::optional<long double> ReadExtendedToken(InputSource& in);
[[nodiscard]] std::optional<int> ReadIntegerToken(InputSource& in);

}  // namespace sumvelta
