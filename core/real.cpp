#include "core/real.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace sumvelta {

namespace {
const char* KindText(NumericOverflow::Kind kind) {
  return kind == NumericOverflow::Kind::kOverflow ? "numeric overflow" : "invalid numeric operation";
}

// x86 extended: 64-bit significand with explicit integer bit, 15-bit exponent.
struct Extended {
  std::uint64_t mantissa;
  std::uint16_t sign_exponent;
};
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit extended type");
}  // namespace

NumericOverflow::NumericOverflow(Kind kind) : std::runtime_error(KindText(kind)), kind_(kind) {}

bool TryRoundToReal(long double v, double& out) {
  if (std::isnan(v)) return false;
  if (v == 0) {
    out = 0.0;
    return true;
  }
  if (std::isinf(v)) return false;
  Extended bits{};
  std::memcpy(&bits, &v, 10);
  const bool negative = (bits.sign_exponent & 0x8000) != 0;
  int exponent = (bits.sign_exponent & 0x7FFF) - 16383;  // value = 1.f * 2^exponent
  std::uint64_t m = bits.mantissa;
  if ((m >> 63) == 0) {
    // Extended denormal: far below the real range.
    out = 0.0;
    return true;
  }
  // Keep 40 significant bits, rounding the 24 dropped ones to nearest even.
  constexpr std::uint64_t kDropMask = (std::uint64_t{1} << 24) - 1;
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 23;
  const std::uint64_t dropped = m & kDropMask;
  m &= ~kDropMask;
  if (dropped > kHalf || (dropped == kHalf && (m & (std::uint64_t{1} << 24)) != 0)) {
    m += std::uint64_t{1} << 24;
    if (m == 0) {  // carried out of the top bit
      m = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  if (exponent >= 127) return false;
  if (exponent < -128) {
    out = 0.0;
    return true;
  }
  const double magnitude = std::ldexp(static_cast<double>(m >> 24), exponent - 39);
  out = negative ? -magnitude : magnitude;
  return true;
}

double RoundToReal(long double v) {
  double out;
  if (!TryRoundToReal(v, out)) {
    throw NumericOverflow(std::isnan(v) ? NumericOverflow::Kind::kInvalid
                                        : NumericOverflow::Kind::kOverflow);
  }
  return out;
}

double RoundToDouble(long double v) {
  if (std::isnan(v)) throw NumericOverflow(NumericOverflow::Kind::kInvalid);
  const double d = static_cast<double>(v);
  if (std::isinf(d)) throw NumericOverflow(NumericOverflow::Kind::kOverflow);
  return d;
}

}  // namespace sumvelta
