#include "core/real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "core/decimal.h"

namespace sumvelta {
namespace {

TEST(Real, RoundsToFortyBitsTiesToEven) {
  // 1 + 2^-40 is a tie between 1 and 1 + 2^-39: the even one (1) wins.
  EXPECT_EQ(Real(1.0L + std::ldexp(1.0L, -40)).value(), 1.0);
  // 1 + 3 * 2^-40 is a tie between 1 + 2^-39 and 1 + 2^-38: 1 + 2^-38 wins.
  EXPECT_EQ(Real(1.0L + 3 * std::ldexp(1.0L, -40)).value(), 1.0 + std::ldexp(1.0, -38));
  EXPECT_EQ(Real(1.0L + std::ldexp(1.0L, -40) + std::ldexp(1.0L, -60)).value(),
            1.0 + std::ldexp(1.0, -39));
  // 0.1 keeps 40 significant bits only.
  EXPECT_NE(Real(0.1L).value(), 0.1);
  EXPECT_NEAR(Real(0.1L).value(), 0.1, 1E-12);
  // Rounding up across a power of two.
  EXPECT_EQ(Real(2.0L - std::ldexp(1.0L, -50)).value(), 2.0);
}

// Rounding straight from the 64 bits of the extended significand: the
// definition that the fast conversion through double must match.
bool RoundFromExtendedBits(long double v, double& out) {
  if (std::isnan(v) || std::isinf(v)) return false;
  if (v == 0) {
    out = 0;
    return true;
  }
  std::uint64_t m;
  std::uint16_t sign_exponent;
  std::memcpy(&m, &v, 8);
  std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&v) + 8, 2);
  int exponent = (sign_exponent & 0x7FFF) - 16383;
  const std::uint64_t dropped = m & 0xFFFFFF;
  m &= ~std::uint64_t{0xFFFFFF};
  if (dropped > 0x800000 || (dropped == 0x800000 && (m & 0x1000000) != 0)) {
    m += 0x1000000;
    if (m == 0) {
      m = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  if (exponent >= 127) return false;
  if (exponent < -128 || (m >> 63) == 0) {
    out = 0;
    return true;
  }
  const long double magnitude = std::ldexp(static_cast<long double>(m), exponent - 63);
  out = static_cast<double>((sign_exponent & 0x8000) != 0 ? -magnitude : magnitude);
  return true;
}

TEST(Real, RoundsLikeTheExtendedBitsOnMillionsOfValues) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 4000000; ++i) {
    std::uint64_t m = random() | (std::uint64_t{1} << 63);
    switch (i % 4) {
      case 1:  // an exact tie between two reals
        m = (m & ~std::uint64_t{0xFFFFFF}) | 0x800000;
        break;
      case 2:  // just above a tie, below the double's last bit
        m = (m & ~std::uint64_t{0xFFFFFF}) | 0x800000 | (random() & 0x7FF);
        break;
      case 3:  // just below a tie
        m = (m & ~std::uint64_t{0xFFFFFF}) | (0x7FFFFF - (random() & 0x7FF));
        break;
    }
    const int exponent = static_cast<int>(random() % 300) - 150;  // beyond both ends
    long double v = std::ldexp(static_cast<long double>(m), exponent - 63);
    if (random() & 1) v = -v;
    double fast = 1, reference = 2;
    const bool fast_ok = TryRoundToReal(v, fast);
    const bool reference_ok = RoundFromExtendedBits(v, reference);
    ASSERT_EQ(fast_ok, reference_ok) << FormatScientific17(v);
    if (fast_ok) {
      ASSERT_EQ(std::memcmp(&fast, &reference, 8), 0) << FormatFixed(v, 60);
    }
  }
}

TEST(Real, RangeLimits) {
  const long double largest = std::ldexp(1.0L, 127) * (1 - std::ldexp(1.0L, -40));
  EXPECT_EQ(Real(largest).value(), static_cast<double>(largest));
  EXPECT_THROW(Real(std::ldexp(1.0L, 127)), NumericOverflow);
  EXPECT_THROW(Real(1E38L + 1E38L), NumericOverflow);
  EXPECT_THROW(Real(-1E39L), NumericOverflow);
  EXPECT_EQ(Real(std::ldexp(1.0L, -128)).value(), std::ldexp(1.0, -128));
  EXPECT_EQ(Real(std::ldexp(1.0L, -129)).value(), 0.0);
  EXPECT_EQ(Real(1E-300L).value(), 0.0);
  EXPECT_FALSE(std::signbit(Real(-0.0L).value()));
  try {
    Real(std::nan(""));
    FAIL();
  } catch (const NumericOverflow& e) {
    EXPECT_EQ(e.kind(), NumericOverflow::Kind::kInvalid);
  }
}

TEST(Real, ArithmeticRunsInExtendedAndRoundsOnce) {
  const Real third = 1.0L / 3.0L;
  // In extended, third*3 differs from 1 by less than half a real ulp: one
  // rounding gives exactly 1.
  const Real one = third * 3;
  EXPECT_EQ(one.value(), 1.0);
  Real sum = 0;
  sum += 0.5L;
  sum *= 4;
  EXPECT_EQ(sum.value(), 2.0);
}

TEST(Double, RoundsToDoubleAndRefusesOverflow) {
  const Double d = 1.0L / 3.0L;
  EXPECT_EQ(d.value(), 1.0 / 3.0);
  EXPECT_THROW(Double(1E309L), NumericOverflow);
}

TEST(Decimal, Formats) {
  EXPECT_EQ(FormatFixed(1.5L, 10, 14), "  1.5000000000");
  EXPECT_EQ(FormatFixed(-2.5L, 12, 0), "-2.500000000000");
  EXPECT_EQ(FormatFixed(123456.25L, 10, 14), "123456.2500000000");
  EXPECT_EQ(FormatScientific17(1234567.8L), " 1.2345678000E+06");
  EXPECT_EQ(FormatScientific17(-0.00005L), "-5.0000000000E-05");
}

}  // namespace
}  // namespace sumvelta
