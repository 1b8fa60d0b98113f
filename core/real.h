#pragma once
// The system's stored number types.
//
// `Real` is the 6-byte real: a 40-bit significand and a binary exponent that
// gives magnitudes from 2^-128 (about 2.9E-39) to just below 2^127 (about
// 1.7E38). `Double` is the 8-byte double. Both convert implicitly to
// `long double`, so every arithmetic step runs in 80-bit extended precision
// and the result is rounded once, when it is stored:
//
//   Real c = a + b / 2;   // extended arithmetic, one rounding to real
//
// Storing a value beyond the type's range throws `NumericOverflow`; methods
// turn that into a report line, never into a printed "inf".

#include <cstdint>
#include <stdexcept>

namespace sumvelta {

// A stored value fell outside its type's range, or was not a number.
class NumericOverflow : public std::runtime_error {
 public:
  enum class Kind { kOverflow, kInvalid };
  explicit NumericOverflow(Kind kind);
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// The limits of the real type as extended constants.
inline constexpr long double kRealMin = 2.9E-39L;  // the evaluator's range test
inline constexpr long double kRealMax = 1.7E38L;

// Rounds an extended value to the nearest real (ties to even); magnitudes
// below the smallest normal real become 0, and -0 becomes 0. Throws
// NumericOverflow when the rounded magnitude reaches 2^127 or v is a NaN.
double RoundToReal(long double v);

// The same without the throw: false when v does not fit a real.
bool TryRoundToReal(long double v, double& out);

class Real {
 public:
  constexpr Real() = default;
  Real(long double v) : value_(RoundToReal(v)) {}  // NOLINT: implicit by design

  operator long double() const { return value_; }  // NOLINT: implicit by design
  double value() const { return value_; }

  Real& operator+=(long double v) { return *this = *this + v; }
  Real& operator-=(long double v) { return *this = *this - v; }
  Real& operator*=(long double v) { return *this = *this * v; }
  Real& operator/=(long double v) { return *this = *this / v; }

 private:
  double value_ = 0.0;
};

// Rounds an extended value to double; throws NumericOverflow beyond the
// double range or for a NaN.
double RoundToDouble(long double v);

class Double {
 public:
  constexpr Double() = default;
  Double(long double v) : value_(RoundToDouble(v)) {}  // NOLINT: implicit by design

  operator long double() const { return value_; }  // NOLINT: implicit by design
  double value() const { return value_; }

  Double& operator+=(long double v) { return *this = *this + v; }
  Double& operator-=(long double v) { return *this = *this - v; }
  Double& operator*=(long double v) { return *this = *this * v; }
  Double& operator/=(long double v) { return *this = *this / v; }

 private:
  double value_ = 0.0;
};

}  // namespace sumvelta
