#pragma once
// Report writers: the heading, the number formats, matrices, linear systems
// and the two trailers that every method report shares.

#include <string>
#include <string_view>

#include "core/arrays.h"
#include "core/real.h"
#include "expr/formula_error.h"
#include "expr/session.h"
#include "methodio/input_source.h"
#include "methodio/report.h"

namespace sumvelta {

// Scientific 17 from 1000000 up in magnitude, otherwise fixed 14.10.
std::string FormatNumber(Real value);
// FormatNumber's format on an extended value, not rounded to real first:
// the Steps lines' numbers that the method computed only for them.
std::string FormatExtended(long double value);
// Fixed 14.12 for 0 and magnitudes in [0.0001, 1000000), otherwise scientific 17.
std::string FormatPreciseNumber(Real value);

// Opens the input file and creates the report with its heading. False when
// either failed; the failure is shown through the message sink. After a
// failed input open the report is still created and headed; after a failed
// report create nothing is written. A report that would overwrite the input
// file is refused: nothing is created and the input is closed. The name is
// used whole, and shown with its control characters made visible.
bool OpenMethodFiles(std::string_view name, InputSource& input, Report& report,
                     std::string_view title);

void WriteNumber(Report& report, std::string_view prefix, Real value, std::string_view suffix);
void WriteNumberLn(Report& report, std::string_view prefix, Real value, std::string_view suffix);
void WritePreciseNumberLn(Report& report, std::string_view prefix, Real value,
                          std::string_view suffix);
// " The dimension is " rows " x " cols "."
void WriteDimensions(Report& report, int rows, int cols);
void WriteMatrix(Report& report, int rows, int cols, const Matrix& m, std::string_view title);
void WriteLinearSystem(Report& report, int n, const AugmentedMatrix& a);
// An empty line, then v[1..n] one per line after a title, then an empty line.
void WriteVector(Report& report, int n, const Vector& v, std::string_view title);
// Where a formula went wrong, as the report line that follows the line
// saying that it did: "A '*' or an operator is expected at character 6:
// x^3+4x^2-10". The character counts the formula as given.
std::string FormulaErrorLine(const expr::FormulaError& error, std::string_view formula);
// The same without the formula: "A '*' or an operator is expected at
// character 6".
std::string FormulaErrorPlace(const expr::FormulaError& error);
// Writes that line for a formula that has just failed in session: it is
// evaluated once more, with the point it failed at still assigned, to learn
// where. Nothing for an empty formula, or one that gives a value now.
void WriteFormulaErrorLine(Report& report, expr::Session& session, std::string_view formula);

// The success trailer; closes the report.
void WriteCompletion(Report& report);
// The termination trailer; closes the report.
void WriteTermination(Report& report);

}  // namespace sumvelta
