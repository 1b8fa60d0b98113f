#pragma once
// How the methods evaluate their own formulas: the point is assigned through
// the language itself, so the caller's x (and y) are replaced by their value
// rounded to 12 decimals and then to real, exactly as the evaluator's X (and
// Y) see it. Also the power function with the language's domain rules and
// the matrix products that several methods share.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/arrays.h"
#include "core/real.h"
#include "expr/evaluator.h"

namespace sumvelta {

// f(x). x is rounded to 12 decimals (|x| below 5E-13 becomes 0) and written
// back. Returns 0 with ok false when the formula cannot be evaluated there.
Real EvaluateAtX(Real& x, std::string_view formula, bool& ok);

// f(x, y), with x and y rounded and written back as by EvaluateAtX.
Real EvaluateAtXY(Real& x, Real& y, std::string_view formula, bool& ok);

// A formula of x and y evaluated at the same points in the same order, pass
// after pass: the sweeps of an iterative method over its mesh. At gives
// exactly what EvaluateAtXY gives, with the points rounded and written back,
// X and Y assigned and the formula left in EvalText alike. When the formula
// assigns no variable and reads none but x and y, its value at a point
// depends on that point alone: a point met again with the same coordinates,
// bit for bit, takes the value of its first successful evaluation instead
// of a new one.
class MeshFormula {
 public:
  explicit MeshFormula(std::string formula);

  const std::string& text() const { return formula_; }
  // The next At is the first point of a pass again.
  void StartPass() { next_ = 0; }
  // EvaluateAtXY(x, y, text(), ok) at the next point of the pass.
  [[gnu::always_inline]] Real At(Real& x, Real& y, bool& ok) {
    const std::size_t i = next_++;
    if (i < points_.size()) {
      const Point& p = points_[i];
      if (std::bit_cast<std::uint64_t>(p.x_in) == std::bit_cast<std::uint64_t>(x.value()) &&
          std::bit_cast<std::uint64_t>(p.y_in) == std::bit_cast<std::uint64_t>(y.value())) {
        // What the evaluation would leave, copied as stored: no arithmetic.
        std::memcpy(&detail::g_variables[static_cast<int>(Variable::kX)], &p.x_value,
                    sizeof p.x_value);
        std::memcpy(&detail::g_variables[static_cast<int>(Variable::kY)], &p.y_value,
                    sizeof p.y_value);
        x = p.x_out;
        y = p.y_out;
        EvalText.SetStatement(formula_);
        ok = true;
        return p.value;
      }
    }
    return Evaluate(i, x, y, ok);
  }

 private:
  struct Point {
    double x_in, y_in;             // the coordinates given
    Real x_out, y_out;             // as written back
    long double x_value, y_value;  // as assigned to X and Y
    Real value;
  };

  // At by evaluating, remembering the point's value when it may be reused.
  Real Evaluate(std::size_t i, Real& x, Real& y, bool& ok);

  std::string formula_;
  bool reusable_;  // assigns nothing and reads no variable but X and Y
  std::vector<Point> points_;
  std::size_t next_ = 0;
};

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
