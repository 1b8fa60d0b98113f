#pragma once
// The integer test of the power rules, inline: it runs on every power of a
// negative base, where a library call costs more than the power's checks.

#include <cstdint>
#include <cstring>

namespace sumvelta::expr {

// True when v is an integer: exactly std::trunc(v) == v for every extended
// value, so true for -0 and the infinities and false for NaN.
inline bool IsInteger(long double v) {
  static_assert(sizeof(long double) >= 10, "x87 extended precision expected");
  // The 80-bit layout: a 64-bit significand m with an explicit leading bit,
  // then the sign and a 15-bit exponent with bias 16383, so that a normal
  // |v| = m * 2^(e - 63).
  std::uint64_t m;
  std::uint16_t sign_exponent;
  std::memcpy(&m, &v, 8);
  std::memcpy(&sign_exponent, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
  const int biased = sign_exponent & 0x7FFF;
  if (biased == 0x7FFF) return m << 1 == 0;  // an infinity, not a NaN
  const int e = biased - 16383;
  if (e >= 63) return true;  // no bit below the units
  if (e < 0) return m == 0;  // |v| < 1 (denormals included): only zeros
  return m << (e + 1) == 0;  // the 63 - e bits below the units
}

}  // namespace sumvelta::expr
