#pragma once
// How the methods evaluate their own formulas: the point is assigned through
// the language itself, so the caller's x (and y) are replaced by their value
// rounded to 12 decimals and then to real, exactly as the evaluator's X (and
// Y) see it. Also the power function with the language's domain rules and
// the matrix products that several methods share.

#include <string_view>

#include "core/arrays.h"
#include "core/real.h"

namespace sumvelta {

// f(x). x is rounded to 12 decimals (|x| below 5E-13 becomes 0) and written
// back. Returns 0 with ok false when the formula cannot be evaluated there.
Real EvaluateAtX(Real& x, std::string_view formula, bool& ok);

// f(x, y), with x and y rounded and written back as by EvaluateAtX.
Real EvaluateAtXY(Real& x, Real& y, std::string_view formula, bool& ok);

// The literal route to the same results: the point printed with 12 decimals
// and assigned by a statement, and every statement parsed anew. Slower; the
// reference that the fast route is tested and measured against.
Real EvaluateAtXByText(Real& x, std::string_view formula, bool& ok);
Real EvaluateAtXYByText(Real& x, Real& y, std::string_view formula, bool& ok);

// base ^ exponent on reals with the language's rules for a zero or negative
// base; 0 with ok false outside that domain.
Real CheckedPower(Real base, Real exponent, bool& ok);

// C := A * B for the rowsA x colsA and colsA x colsB blocks; sums in
// increasing k, rounded to real at every step. C may be A or B.
void MultiplyMatrices(int rowsA, int colsA, Matrix A, int colsB, Matrix B, Matrix& C);

// y := A * x for the n x n block; sums in increasing j, rounded to double at
// every step. y may be x.
void MultiplyMatrixVector(int n, const Matrix& A, Vector x, Vector& y);

}  // namespace sumvelta
