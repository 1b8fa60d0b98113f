// Matrix addition, subtraction and multiplication of real matrices of at most
// 40 x 40. Every element is computed in extended precision and rounded to
// real when stored, so a sum beyond the real range ends the run with the
// overflow line rather than a printed infinity.

#include <string>
#include <string_view>

#include "expr/evaluation_service.h"
#include "methodio/readers.h"
#include "methodio/writers.h"
#include "methods/methods.h"

namespace sumvelta {

namespace {

bool IsDimension(int value) {
  return value >= 1 && value <= kMaxDimension;
}

// Reads one dimension line; false (with the message written) when it is not
// an integer in 1..40.
bool ReadDimension(InputSource& in, Report& report, int& value, const char* message) {
  bool ok;
  ReadIntegerLine(in, value, ok);
  if (ok && IsDimension(value)) return true;
  report.WriteLn(message);
  return false;
}

bool ReadMatrixOrReport(InputSource& in, Report& report, int rows, int cols, Matrix& m,
                        const char* message) {
  bool ok;
  ReadMatrix(in, rows, cols, m, ok);
  if (!ok) report.WriteLn(message);
  return ok;
}

// B must have as many rows as A has columns; a mismatch is reported as a bad
// row count of B.
bool ReadRowsOfB(InputSource& in, Report& report, int cols_a, int& rows_b) {
  bool ok;
  ReadIntegerLine(in, rows_b, ok);
  if (ok && IsDimension(rows_b) && rows_b == cols_a) return true;
  report.WriteLn("An Error Has Occurred in number of B rows value.");
  return false;
}

enum class Operation { kAdd, kSubtract };

// Addition and subtraction share their input layout and report; only the
// title, the operation and the title of C differ.
void ElementwiseMethod(const std::string& input_name, Report& report, bool& done,
                       std::string_view title, Operation op) {
  done = false;
  InputSource in;
  if (!OpenMethodFiles(input_name, in, report, title)) return;

  int rows, cols;
  Matrix a, b;
  const bool read =
      ReadDimension(in, report, rows, "An Error Has Occurred in number of rows value.") &&
      ReadDimension(in, report, cols, "An Error Has Occurred in number of columns value.") &&
      ReadMatrixOrReport(in, report, rows, cols, a, "An Error Has Occurred in Array A values.") &&
      ReadMatrixOrReport(in, report, rows, cols, b, "An Error Has Occurred in Array B values.");
  in.Close();
  if (!read) return;

  WriteDimensions(report, rows, cols);
  WriteMatrix(report, rows, cols, a, "Matrix A");
  WriteMatrix(report, rows, cols, b, "Matrix B");

  Matrix c;
  for (int i = 1; i <= rows; ++i) {
    for (int j = 1; j <= cols; ++j) {
      c(i, j) = op == Operation::kAdd ? a(i, j) + b(i, j) : a(i, j) - b(i, j);
    }
  }
  WriteMatrix(report, rows, cols, c, op == Operation::kAdd ? "Matrix C = A+B" : "Matrix C = A-B");
  WriteCompletion(report);
  done = true;
}

}  // namespace

void MatrixAddition(const std::string& input_name, Report& report, expr::Session& /*session*/,
                    bool& done) {
  ElementwiseMethod(input_name, report, done, "Matrix Addition", Operation::kAdd);
}

void MatrixSubtraction(const std::string& input_name, Report& report, expr::Session& /*session*/,
                       bool& done) {
  ElementwiseMethod(input_name, report, done, "Matrix Subtraction", Operation::kSubtract);
}

void MatrixMultiplication(const std::string& input_name, Report& report, expr::Session& /*session*/,
                          bool& done) {
  done = false;
  InputSource in;
  if (!OpenMethodFiles(input_name, in, report, "Matrix Multiplication")) return;

  // The items are checked in file order and A is read before B's
  // dimensions, so only the first bad item is reported.
  int rows_a, cols_a, rows_b, cols_b;
  Matrix a, b;
  const bool read =
      ReadDimension(in, report, rows_a, "An Error Has Occurred in number of A rows value.") &&
      ReadDimension(in, report, cols_a, "An Error Has Occurred in number of A columns value.") &&
      ReadMatrixOrReport(in, report, rows_a, cols_a, a,
                         "An Error Has Occurred in Array A values.") &&
      ReadRowsOfB(in, report, cols_a, rows_b) &&
      ReadDimension(in, report, cols_b, "An Error Has Occurred in number of B columns value.") &&
      ReadMatrixOrReport(in, report, rows_b, cols_b, b, "An Error Has Occurred in Array B values.");
  in.Close();
  if (!read) return;

  WriteDimensions(report, rows_a, cols_a);
  WriteMatrix(report, rows_a, cols_a, a, "Matrix A");
  WriteDimensions(report, rows_b, cols_b);
  WriteMatrix(report, rows_b, cols_b, b, "Matrix B");

  Matrix c;
  MultiplyMatrices(rows_a, cols_a, a, cols_b, b, c);
  WriteDimensions(report, rows_a, cols_b);
  WriteMatrix(report, rows_a, cols_b, c, "Matrix C = A*B");
  WriteCompletion(report);
  done = true;
}

}  // namespace sumvelta
