// Matrix addition, subtraction and multiplication of real matrices of at most
// 40 x 40. Every element is computed in extended precision and rounded to
// real when stored, so a sum beyond the real range ends the run with the
// overflow line rather than a printed infinity.

#include <optional>
#include <string>

#include "expr/evaluation_service.h"
#include "methodio/readers.h"
#include "methodio/writers.h"
#include "methods/parameters.h"
#include "methods/run_on_input.h"

namespace sumvelta {

namespace {

bool IsDimension(int value) {
  return value >= 1 && value <= kMaxDimension;
}

// Reads one dimension line; nothing (with the message written) when it is
// not an integer in 1..40.
std::optional<int> ReadDimension(InputSource& in, Report& report, const char* message) {
  const std::optional<int> value = ReadIntegerLine(in);
  if (value && IsDimension(*value)) return value;
  report.WriteLn(message);
  return std::nullopt;
}

bool ReadMatrixOrReport(InputSource& in, Report& report, int rows, int cols, Matrix& m,
                        const char* message) {
  const bool read = ReadMatrix(in, rows, cols, m);
  if (!read) report.WriteLn(message);
  return read;
}

// B must have as many rows as A has columns; a mismatch is reported as a bad
// row count of B.
bool ReadRowsOfB(InputSource& in, Report& report, int cols_a) {
  const std::optional<int> rows_b = ReadIntegerLine(in);
  if (rows_b && IsDimension(*rows_b) && *rows_b == cols_a) return true;
  report.WriteLn("An Error Has Occurred in number of B rows value.");
  return false;
}

enum class Operation { kAdd, kSubtract };

// Addition and subtraction share their input layout and report; only the
// operation and the title of C differ.
MethodEnding ComputeElementwise(const MatrixSumParameters& p, Report& report, Operation op) {
  const int rows = p.rows;
  const int cols = p.columns;
  WriteDimensions(report, rows, cols);
  WriteMatrix(report, rows, cols, p.a, "Matrix A");
  WriteMatrix(report, rows, cols, p.b, "Matrix B");

  Matrix c;
  for (int i = 1; i <= rows; ++i) {
    for (int j = 1; j <= cols; ++j) {
      c(i, j) = op == Operation::kAdd ? p.a(i, j) + p.b(i, j) : p.a(i, j) - p.b(i, j);
    }
  }
  WriteMatrix(report, rows, cols, c, op == Operation::kAdd ? "Matrix C = A+B" : "Matrix C = A-B");
  WriteCompletion(report);
  return MethodEnding::kFinished;
}

MethodEnding ComputeSum(const MatrixSumParameters& p, Report& report, expr::Session&) {
  return ComputeElementwise(p, report, Operation::kAdd);
}

MethodEnding ComputeDifference(const MatrixSumParameters& p, Report& report, expr::Session&) {
  return ComputeElementwise(p, report, Operation::kSubtract);
}

MethodEnding ComputeProduct(const MatrixProductParameters& p, Report& report, expr::Session&) {
  WriteDimensions(report, p.rows_a, p.columns_a);
  WriteMatrix(report, p.rows_a, p.columns_a, p.a, "Matrix A");
  WriteDimensions(report, p.columns_a, p.columns_b);
  WriteMatrix(report, p.columns_a, p.columns_b, p.b, "Matrix B");

  Matrix c;
  MultiplyMatrices(p.rows_a, p.columns_a, p.a, p.columns_b, p.b, c);
  WriteDimensions(report, p.rows_a, p.columns_b);
  WriteMatrix(report, p.rows_a, p.columns_b, c, "Matrix C = A*B");
  WriteCompletion(report);
  return MethodEnding::kFinished;
}

}  // namespace

std::optional<MatrixSumParameters> ReadMatrixSumParameters(InputSource& in, expr::Session&,
                                                           Report& report) {
  MatrixSumParameters p;
  const std::optional<int> rows =
      ReadDimension(in, report, "An Error Has Occurred in number of rows value.");
  if (!rows) return std::nullopt;
  const std::optional<int> columns =
      ReadDimension(in, report, "An Error Has Occurred in number of columns value.");
  if (!columns) return std::nullopt;
  p.rows = *rows;
  p.columns = *columns;
  if (!ReadMatrixOrReport(in, report, p.rows, p.columns, p.a,
                          "An Error Has Occurred in Array A values.") ||
      !ReadMatrixOrReport(in, report, p.rows, p.columns, p.b,
                          "An Error Has Occurred in Array B values.")) {
    return std::nullopt;
  }
  return p;
}

// The items are checked in file order and A is read before B's dimensions,
// so only the first bad item is reported.
std::optional<MatrixProductParameters> ReadMatrixProductParameters(InputSource& in, expr::Session&,
                                                                   Report& report) {
  MatrixProductParameters p;
  const std::optional<int> rows_a =
      ReadDimension(in, report, "An Error Has Occurred in number of A rows value.");
  if (!rows_a) return std::nullopt;
  const std::optional<int> columns_a =
      ReadDimension(in, report, "An Error Has Occurred in number of A columns value.");
  if (!columns_a) return std::nullopt;
  p.rows_a = *rows_a;
  p.columns_a = *columns_a;
  if (!ReadMatrixOrReport(in, report, p.rows_a, p.columns_a, p.a,
                          "An Error Has Occurred in Array A values.") ||
      !ReadRowsOfB(in, report, p.columns_a)) {
    return std::nullopt;
  }
  const std::optional<int> columns_b =
      ReadDimension(in, report, "An Error Has Occurred in number of B columns value.");
  if (!columns_b) return std::nullopt;
  p.columns_b = *columns_b;
  if (!ReadMatrixOrReport(in, report, p.columns_a, p.columns_b, p.b,
                          "An Error Has Occurred in Array B values.")) {
    return std::nullopt;
  }
  return p;
}

MethodEnding MatrixAddition(const std::string& input_name, Report& report, expr::Session& session) {
  return RunOnInputFile<MatrixSumParameters>(MethodId::kMatrixAddition, input_name, report, session,
                                             ReadMatrixSumParameters, ComputeSum);
}

MethodEnding MatrixSubtraction(const std::string& input_name, Report& report,
                               expr::Session& session) {
  return RunOnInputFile<MatrixSumParameters>(MethodId::kMatrixSubtraction, input_name, report,
                                             session, ReadMatrixSumParameters, ComputeDifference);
}

MethodEnding MatrixMultiplication(const std::string& input_name, Report& report,
                                  expr::Session& session) {
  return RunOnInputFile<MatrixProductParameters>(MethodId::kMatrixMultiplication, input_name,
                                                 report, session, ReadMatrixProductParameters,
                                                 ComputeProduct);
}

}  // namespace sumvelta
