#pragma once
// The shared readers of method input files. A method reads its file from the
// top, item by item, in its own fixed order; nothing in the file names an
// item. `ok` is true when the item was read and accepted.

#include <string>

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
using PointTable = Grid<Real, 0, 99, 0, 99>;     // column 0 holds f(x[i])
using DataArray = IndexedArray<Real, 1, 100>;

// Keeps the characters of a value or formula line that the language can use,
// up to the first "#" or ";": ( ) * + - . / digits letters ^.
std::string CleanFormulaLine(std::string_view line);

// A value line: a formula of the language, evaluated in the session.
void ReadRealLine(InputSource& in, expr::Session& session, Real& value, bool& ok);
// A value line that the method cannot do without: when it fails, message
// is written as a report line and false is returned.
bool ReadRequiredRealLine(InputSource& in, expr::Session& session, Report& report, Real& value,
                          std::string_view message);
// One integer (16-bit) and the rest of its line dropped; leading empty lines
// are passed over.
void ReadIntegerLine(InputSource& in, int& value, bool& ok);
// Value line; 0.00001 with two note lines in the report when bad or <= 0.
void ReadTolerance(InputSource& in, expr::Session& session, Report& report, Real& tolerance);
// Integer line; 100 with two note lines in the report when bad or <= 0.
void ReadMaxIterations(InputSource& in, Report& report, int& count);
// The cleaned text of a formula line (not evaluated); also stored in line.
std::string ReadFormula(InputSource& in, std::string& line);

// Block readers: plain number tokens that may run over several lines; each
// stops at the first bad token with ok false, skipping nothing.
void ReadCoefficients(InputSource& in, int n, Coefficients& a, bool& ok);
void ReadPointTable(InputSource& in, int n, PointAbscissas& x, PointTable& table, bool& ok);
// Only ever sets ok to false.
void ReadDataPoints(InputSource& in, int n, DataArray& x, DataArray& y, bool& ok);
void ReadMatrix(InputSource& in, int rows, int cols, Matrix& m, bool& ok);
void ReadAugmentedMatrix(InputSource& in, int n, AugmentedMatrix& m, bool& ok);
// n numbers in extended precision, rounded to double; then the rest of the
// line is dropped.
void ReadVector(InputSource& in, int n, Vector& v, bool& ok);

// One number token as a real (extended conversion, rounded to real; a value
// beyond the real range fails). At the end of the text: 0, success.
bool ReadRealToken(InputSource& in, Real& value);
bool ReadExtendedToken(InputSource& in, long double& value);
bool ReadIntegerToken(InputSource& in, int& value);

}  // namespace sumvelta
