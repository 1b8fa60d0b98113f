#pragma once
// What the methods share beside the session's formulas at points (see
// expr/session.h): a group of formulas swept over a mesh, the power function
// with the language's domain rules, and the matrix products.

#include <bit>
#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

#include "core/arrays.h"
#include "core/real.h"
#include "expr/session.h"

namespace sumvelta {

// The formulas of x and y of an iterative method, evaluated at the same
// points in the same order pass after pass: the sweeps over its mesh. At
// gives what the session's EvaluateAtXY gives, the points rounded and
// written back alike. When a formula assigns no variable and reads none but
// x and y, its value at a point depends on that point alone: a point met
// again with the same coordinates, bit for bit, takes the value of its
// first successful evaluation instead of a new one.
//
// A value taken from memory leaves the session's X, Y and statement for
// later: nothing but the group's next evaluation looks at them between two
// calls of At (in builds with assertions, any other use of the session
// then fails an assertion), and that evaluation sets them itself. Settle (at
// the start of every pass and when the group is destroyed, so also when a
// method stops or throws) leaves them exactly as the last At's evaluation
// would have.
class MeshFormulas {
 public:
  MeshFormulas(expr::Session& session, const std::vector<std::string>& formulas);
  ~MeshFormulas() { Settle(); }
  MeshFormulas(const MeshFormulas&) = delete;
  MeshFormulas& operator=(const MeshFormulas&) = delete;

  const std::string& text(int which) const { return formulas_[Index(which)].text; }
  // The next At of every formula is its first point again.
  void StartPass();
  // session.EvaluateAtXY(x, y, text(which)) at the formula's next point.
  [[gnu::always_inline]] expr::MaybeReal At(int which, Real& x, Real& y) {
    bool ok;
    const Real value = ValueAt(which, x, y, ok);
    if (!ok) return expr::MaybeReal();
    return value;
  }
  // Makes the effects a remembered value left for later: X and Y assigned,
  // the formula the session's last statement.
  void Settle();

 private:
  // A point whose evaluation wrote it back unchanged, so that X and Y are
  // the point's coordinates rounded to 12 decimals; kept small, as a sweep
  // reads every one of them.
  struct Point {
    double x, y;
    Real value;
  };
  struct Formula {
    std::string text;
    bool reusable;  // assigns nothing and reads no variable but X and Y
    std::vector<Point> points;
    std::size_t next = 0;
  };

  std::size_t Index(int which) const {
    assert(which >= 0 && static_cast<std::size_t>(which) < formulas_.size());
    return static_cast<std::size_t>(which);
  }
  // At with the value in a register and ok beside it (0 with ok false on
  // failure), under the inline At that makes the MaybeReal of them.
  [[gnu::always_inline]] Real ValueAt(int which, Real& x, Real& y, bool& ok) {
    Formula& f = formulas_[Index(which)];
    const std::size_t i = f.next++;
    if (i < f.points.size()) {
      // Only a formula of the point alone keeps values.
      assert(f.reusable);
      const Point& p = f.points[i];
      if (std::bit_cast<std::uint64_t>(p.x) == std::bit_cast<std::uint64_t>(x.value()) &&
          std::bit_cast<std::uint64_t>(p.y) == std::bit_cast<std::uint64_t>(y.value())) {
        // The point stays as it is; X, Y and the statement wait.
        pending_ = which;
        session_.deferred_by_ = this;
        ok = true;
        return p.value;
      }
    }
    return Evaluate(f, x, y, ok);
  }
  // At by evaluating, remembering the point's value when it may be reused.
  Real Evaluate(Formula& f, Real& x, Real& y, bool& ok);

  expr::Session& session_;
  std::vector<Formula> formulas_;
  int pending_ = -1;  // the formula whose last At took a remembered value
};

namespace detail {
// CheckedPower with the value in a register and ok beside it (0 with ok
// false outside the domain).
Real CheckedPower(Real base, Real exponent, bool& ok);
}  // namespace detail

// base ^ exponent on reals with the language's rules for a zero or negative
// base; nothing outside that domain.
inline expr::MaybeReal CheckedPower(Real base, Real exponent) {
  bool ok;
  const Real value = detail::CheckedPower(base, exponent, ok);
  if (!ok) return expr::MaybeReal();
  return value;
}

// C := A * B for the rowsA x colsA and colsA x colsB blocks; sums in
// increasing k, rounded to real at every step. C may be A or B.
void MultiplyMatrices(int rowsA, int colsA, Matrix A, int colsB, Matrix B, Matrix& C);

// y := A * x for the n x n block; sums in increasing j, rounded to double at
// every step. y may be x.
void MultiplyMatrixVector(int n, const Matrix& A, Vector x, Vector& y);

}  // namespace sumvelta
