#include "expr/evaluation_service.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "expr/is_integer.h"
#include "expr/program.h"

namespace sumvelta {

MeshFormulas::MeshFormulas(expr::Session& session, const std::vector<std::string>& formulas)
    : session_(session) {
  formulas_.reserve(formulas.size());
  const auto program = std::make_unique<expr::Program>();
  for (const std::string& text : formulas) {
    // The statement as EvaluateAtXY reads it.
    expr::StatementBuffer statement;
    statement.SetStatement(text);
    expr::Compile(statement.view(), *program);
    formulas_.push_back({text, expr::IsFunctionOfXY(*program), {}, 0});
  }
}

void MeshFormulas::StartPass() {
  Settle();
  for (Formula& f : formulas_) f.next = 0;
}

void MeshFormulas::Settle() {
  if (pending_ < 0) return;
  assert(session_.deferred_by_ == this);
  const Formula& f = formulas_[Index(pending_)];
  assert(f.next >= 1 && f.next - 1 < f.points.size());
  const Point& p = f.points[f.next - 1];
  session_.deferred_by_ = nullptr;
  session_.LeaveAsEvaluatedAt(p.x, p.y, f.text);
  // As the evaluation at the point left them: X and Y round back to the
  // point, which the evaluation wrote back unchanged.
  assert(Real(session_.variable(Variable::kX)).value() == p.x &&
         Real(session_.variable(Variable::kY)).value() == p.y);
  pending_ = -1;
}

Real MeshFormulas::Evaluate(Formula& f, Real& x, Real& y, bool& ok) {
  // The evaluation leaves X, Y and the statement itself.
  assert(session_.deferred_by_ == nullptr || session_.deferred_by_ == this);
  pending_ = -1;
  session_.deferred_by_ = nullptr;
  const std::size_t i = f.next - 1;
  const double x_in = x.value(), y_in = y.value();
  const Real value = session_.ValueAtXY(x, y, f.text, ok);
  // A point that the rounding moved is met next time where it was moved to,
  // so only a point written back unchanged is worth keeping.
  const bool unchanged =
      std::bit_cast<std::uint64_t>(x.value()) == std::bit_cast<std::uint64_t>(x_in) &&
      std::bit_cast<std::uint64_t>(y.value()) == std::bit_cast<std::uint64_t>(y_in);
  if (f.reusable && ok && unchanged && i <= f.points.size()) {
    const Point p{x_in, y_in, value};
    if (i == f.points.size()) {
      f.points.push_back(p);
    } else {
      f.points[i] = p;
    }
  }
  return value;
}

Real detail::CheckedPower(Real base, Real exponent, bool& ok) {
  ok = true;
  if (base == 0) {
    if (exponent > 0) return Real();
    ok = false;
    return Real();
  }
  if (exponent == 0) return Real(1.0L);
  // One logarithm serves both uses: rounded to real it is t, the power's
  // domain test, and a positive base takes the extended product itself.
  const long double product = exponent * std::log(std::fabs(static_cast<long double>(base)));
  double t;
  // A product beyond the real range fails like any |t| > 86.
  if (!TryRoundToReal(product, t) || std::fabs(t) > 86 || exponent / 2 <= -2147483649.0L ||
      exponent / 2 >= 2147483648.0L) {
    ok = false;
    return Real();
  }
  if (base > 0) return Real(std::exp(product));
  // Halving a real is exact, so an integer is even exactly when its half is
  // an integer too.
  const long double e = exponent;
  const bool integer = expr::IsInteger(e);
  double root;
  const bool odd_root = TryRoundToReal(1.0L / e, root) && expr::IsInteger(root) &&
                        !expr::IsInteger(static_cast<long double>(root) / 2);
  if (!integer && !odd_root) {
    ok = false;
    return Real();
  }
  const bool even = integer && expr::IsInteger(e / 2);
  const long double magnitude = std::exp(static_cast<long double>(t));
  return Real(even ? magnitude : -magnitude);
}

void MultiplyMatrices(int rowsA, int colsA, Matrix A, int colsB, Matrix B, Matrix& C) {
  for (int c = 1; c <= colsB; ++c) {
    for (int r = 1; r <= rowsA; ++r) {
      C(r, c) = 0;
      for (int k = 1; k <= colsA; ++k) C(r, c) = C(r, c) + A(r, k) * B(k, c);
    }
  }
}

void MultiplyMatrixVector(int n, const Matrix& A, Vector x, Vector& y) {
  for (int i = 1; i <= n; ++i) {
    y[i] = 0;
    for (int j = 1; j <= n; ++j) y[i] = y[i] + A(i, j) * x[j];
  }
}

}  // namespace sumvelta
