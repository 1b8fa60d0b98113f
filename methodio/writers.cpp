/*
 * Builds the text that method reports share: number formats, matrices, vectors, linear systems,
 * formula error lines and closing trailers. OpenMethodFiles comes first, opening the input and
 * then creating and heading the report. The other writers append to that open report, and the real
 * values they print go through FormatNumber or FormatPreciseNumber, so a value's magnitude picks
 * its layout. A trailer closes the report, so it has to be the last thing written.
 */
#include "methodio/writers.h"

#include <cmath>
#include <optional>

#include "core/decimal.h"
#include "methodio/messages.h"

namespace sumvelta {

std::string FormatNumber(Real value) {
  if (std::fabs(static_cast<long double>(value)) >= 1000000) return FormatScientific17(value);
  return FormatFixed(value, 10, 14);
}

std::string FormatExtended(long double value) {
  if (std::fabs(value) >= 1000000) return FormatScientific17(value);
  return FormatFixed(value, 10, 14);
}

std::string FormatPreciseNumber(Real value) {
  const long double a = std::fabs(static_cast<long double>(value));
  // Zero is tested apart because it lies below 0.0001 and would otherwise print in scientific
  // form: 0 and 0.5 stay fixed, 0.00005 does not.
  if (a == 0 || (a >= 0.0001L && a < 1000000)) return FormatFixed(value, 12, 14);
  return FormatScientific17(value);
}

bool OpenMethodFiles(std::string_view name, InputSource& input, Report& report,
                     std::string_view title) {
  const std::string file_name(name);
  bool result = true;
  if (const OpenResult opened = input.OpenFile(file_name); !opened) {
    result = false;
    ShowFileMessage({{IoErrorReason(opened.error_code),
                      "Unable to open input file:", PrintableName(file_name)}});
  }
  // A report written over its own input would leave nothing of it, even an
  // input that could not be read this time.
  const std::optional<FileIdentity> source =
      result ? input.identity() : RegularFileIdentity(file_name);
  // This test has to come before Create, while the input file still has its content. After a
  // failed open the identity was looked up by name, so this message can follow the one already
  // shown.
  if (source && report.WouldOverwrite(*source)) {
    input.Close();
    ShowFileMessage({{"The report would overwrite the input file.",
                      "Unable to open output file: " + PrintableName(report.shown_name())}});
    return false;
  }
  if (const OpenResult created = report.Create(); !created) {
    ShowFileMessage({{IoErrorReason(created.error_code),
                      "Unable to open output file: " + PrintableName(report.shown_name())}});
    return false;
  }
  report.WriteLn(title);
  report.WriteLn();
  report.WriteLn("Input File: " + PrintableName(file_name));
  report.WriteLn();
  return result;
}

void WriteNumber(Report& report, std::string_view prefix, Real value, std::string_view suffix) {
  report.Write(prefix);
  report.Write(FormatNumber(value));
  report.Write(suffix);
}

void WriteNumberLn(Report& report, std::string_view prefix, Real value, std::string_view suffix) {
  WriteNumber(report, prefix, value, suffix);
  report.WriteLn();
}

void WritePreciseNumberLn(Report& report, std::string_view prefix, Real value,
                          std::string_view suffix) {
  report.Write(prefix);
  report.Write(FormatPreciseNumber(value));
  report.Write(suffix);
  report.WriteLn();
}

void WriteDimensions(Report& report, int rows, int cols) {
  report.WriteLn(" The dimension is " + std::to_string(rows) + " x " + std::to_string(cols) + ".");
}

namespace {
// One matrix row: 11 elements on the first line, 12 on every continuation
// line, the continuation prefix doubling (1, 2, 4, ... blanks) each time.
template <class Row>
void WriteRow(Report& report, int cols, Row element) {
  int counter = 1;
  std::string continuation = " ";
  for (int c = 1; c <= cols; ++c) {
    if (counter < 12) {
      WriteNumber(report, "", element(c), " ");
      ++counter;
    } else {
      report.WriteLn();
      WriteNumber(report, continuation, element(c), " ");
      continuation += continuation;
      // The element just written is not counted, so eleven more fit after it. With 25 columns the
      // lines hold 11, 12 and 2 elements, and elements 12 and 24 start the continuation lines.
      counter = 1;
    }
  }
  report.WriteLn();
}
}  // namespace

void WriteMatrix(Report& report, int rows, int cols, const Matrix& m, std::string_view title) {
  report.WriteLn();
  report.Write(" ");
  report.WriteLn(title);
  // Rows and columns count from 1. WriteRow takes an accessor instead of a matrix, so the same
  // line breaking serves Matrix here and AugmentedMatrix in WriteLinearSystem.
  for (int r = 1; r <= rows; ++r) WriteRow(report, cols, [&](int c) { return m(r, c); });
  report.WriteLn();
}

void WriteLinearSystem(Report& report, int n, const AugmentedMatrix& a) {
  report.WriteLn("The dimension is: " + std::to_string(n));
  report.WriteLn();
  report.WriteLn("The System of Equations is:");
  report.WriteLn();
  report.WriteLn("  A Matrix");
  for (int r = 1; r <= n; ++r) WriteRow(report, n, [&](int c) { return a(r, c); });
  report.WriteLn();
  report.WriteLn("  b Vector");
  // The right-hand side is column n + 1 of the augmented matrix.
  for (int i = 1; i <= n; ++i) WriteNumberLn(report, "", a(i, n + 1), "");
  report.WriteLn();
}

void WriteVector(Report& report, int n, const Vector& v, std::string_view title) {
  report.WriteLn();
  report.Write("  ");
  report.WriteLn(title);
  for (int i = 1; i <= n; ++i) WriteNumberLn(report, " ", static_cast<long double>(v[i]), "");
  report.WriteLn();
}

void WriteCompletion(Report& report) {
  report.WriteLn();
  report.WriteLn("The method completed successfully.");
  // Of the two trailers only this one marks the report completed; WriteTermination closes it
  // without the mark.
  report.MarkCompleted();
  report.Close();
}

void WriteTermination(Report& report) {
  report.WriteLn();
  report.WriteLn("One or more errors were encountered during processing.");
  report.WriteLn();
  report.WriteLn("Procedure terminated.");
  report.Close();
}

std::string FormulaErrorPlace(const expr::FormulaError& error) {
  std::string line = error.Describe();
  // Capitalizes ASCII letters only ('a' is 97, 'A' is 65); a line that starts with a quote or a
  // digit stays as it is.
  if (!line.empty() && line[0] >= 'a' && line[0] <= 'z') line[0] = static_cast<char>(line[0] - 32);
  return line;
}

std::string FormulaErrorLine(const expr::FormulaError& error, std::string_view formula) {
  return FormulaErrorPlace(error) + ": " + std::string(formula);
}

void WriteFormulaErrorLine(Report& report, expr::Session& session, std::string_view formula) {
  if (formula.empty()) return;  // nothing to point into
  // The session must not have evaluated anything else since the failure, or the variables would no
  // longer hold the point where the formula failed.
  const expr::Evaluation again = session.Evaluate(formula);
  if (again.error) report.WriteLn(FormulaErrorLine(*again.error, formula));
}

}  // namespace sumvelta
