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

// The formulas of x and y of an iterative method, evaluated at the same
// points in the same order pass after pass: the sweeps over its mesh. At
// gives what EvaluateAtXY gives, the points rounded and written back alike.
// When a formula assigns no variable and reads none but x and y, its value
// at a point depends on that point alone: a point met again with the same
// coordinates, bit for bit, takes the value of its first successful
// evaluation instead of a new one.
//
// A value taken from memory leaves X, Y and EvalText for later: nothing
// but the next evaluation looks at them between two calls of At, and that
// evaluation sets them itself. Settle (at the start of every pass and when
// the group is destroyed, so also when a method stops or throws) leaves
// them exactly as the last At's evaluation would have.
class MeshFormulas {
 public:
  explicit MeshFormulas(const std::vector<std::string>& formulas);
  ~MeshFormulas() { Settle(); }
  MeshFormulas(const MeshFormulas&) = delete;
  MeshFormulas& operator=(const MeshFormulas&) = delete;

  const std::string& text(int which) const { return formulas_[Index(which)].text; }
  // The next At of every formula is its first point again.
  void StartPass();
  // EvaluateAtXY(x, y, text(which), ok) at the formula's next point.
  [[gnu::always_inline]] Real At(int which, Real& x, Real& y, bool& ok) {
    Formula& f = formulas_[Index(which)];
    const std::size_t i = f.next++;
    if (i < f.points.size()) {
      const Point& p = f.points[i];
      if (std::bit_cast<std::uint64_t>(p.x) == std::bit_cast<std::uint64_t>(x.value()) &&
          std::bit_cast<std::uint64_t>(p.y) == std::bit_cast<std::uint64_t>(y.value())) {
        pending_ = which;  // the point stays as it is; X, Y and EvalText wait
        ok = true;
        return p.value;
      }
    }
    return Evaluate(f, x, y, ok);
  }
  // Makes the effects a remembered value left for later: X and Y assigned,
  // the formula in EvalText.
  void Settle();

 private:
  // A point whose evaluation wrote it back unchanged; kept small, as a
  // sweep reads every one of them.
  struct Point {
    double x, y;
    Real value;
    unsigned char x_value[10], y_value[10];  // X and Y, the 80 bits as assigned
  };
  struct Formula {
    std::string text;
    bool reusable;  // assigns nothing and reads no variable but X and Y
    std::vector<Point> points;
    std::size_t next = 0;
  };

  static std::size_t Index(int which) { return static_cast<std::size_t>(which); }
  // At by evaluating, remembering the point's value when it may be reused.
  Real Evaluate(Formula& f, Real& x, Real& y, bool& ok);

  std::vector<Formula> formulas_;
  int pending_ = -1;  // the formula whose last At took a remembered value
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
