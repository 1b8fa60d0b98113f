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

#include <bit>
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
// below the smallest normal real become 0, and -0 becomes 0. False when the
// rounded magnitude reaches 2^127 or v is not a number.
//
// Every store of a real goes through here, so it is inline and works on the
// double nearest v: rounding that double to 40 bits gives what rounding v
// itself gives, except where the double lands exactly halfway between two
// reals while v does not; there v decides the direction.
inline bool TryRoundToReal(long double v, double& out) {
  constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
  constexpr std::uint64_t kDropped = (std::uint64_t{1} << 13) - 1;  // 53 - 40 bits
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 12;
  const double d = static_cast<double>(v);
  std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  const std::uint64_t sign = bits & kSign;
  bits &= ~kSign;
  if (bits >= 0x7FF0000000000000u) return false;  // infinite or not a number
  const std::uint64_t dropped = bits & kDropped;
  bits &= ~kDropped;
  bool up;
  if (dropped == kHalf && static_cast<long double>(d) != v) {
    up = (sign != 0) == (v < d);  // v lies beyond d, away from 0
  } else {
    up = dropped > kHalf || (dropped == kHalf && (bits & (kDropped + 1)) != 0);
  }
  if (up) bits += kDropped + 1;  // a carry runs on into the exponent
  const int exponent = static_cast<int>(bits >> 52) - 1023;
  if (exponent >= 127) return false;
  out = exponent < -128 ? 0.0 : std::bit_cast<double>(bits | sign);
  return true;
}

[[noreturn]] void ThrowNotAReal(long double v);

// TryRoundToReal, throwing NumericOverflow where it would return false.
inline double RoundToReal(long double v) {
  double out;
  if (!TryRoundToReal(v, out)) ThrowNotAReal(v);
  return out;
}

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
