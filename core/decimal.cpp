#include "core/decimal.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace sumvelta {

int FormatFixedInto(char* buf, std::size_t size, long double v, int decimals) {
  return std::snprintf(buf, size, "%.*Lf", decimals, v);
}

namespace {

// GCC's 128-bit integer: exact products and quotients of the decimal scaling.
__extension__ typedef unsigned __int128 Wide;

int BitLength(Wide n) {
  const auto high = static_cast<std::uint64_t>(n >> 64);
  if (high != 0) return 128 - std::countl_zero(high);
  return 64 - std::countl_zero(static_cast<std::uint64_t>(n));
}

// n / 10^12 rounded to the nearest extended, ties to even, for n of up to 120
// bits. The quotient by 5^12 is taken with at least 66 bits, and the
// remainder decides the ties.
long double DivideByTenTo12(Wide n) {
  constexpr std::uint64_t kFiveTo12 = 244140625;
  const int shift = 127 - BitLength(n);
  const Wide scaled = n << shift;
  Wide q = scaled / kFiveTo12;
  const bool inexact = scaled % kFiveTo12 != 0;
  const int drop = BitLength(q) - 64;
  const Wide dropped = q & ((Wide{1} << drop) - 1);
  const Wide half = Wide{1} << (drop - 1);
  auto m = static_cast<std::uint64_t>(q >> drop);
  int exponent = drop - shift - 12;
  if (dropped > half || (dropped == half && (inexact || (m & 1) != 0))) {
    if (++m == 0) {  // carried out of the top bit
      m = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  return std::ldexp(static_cast<long double>(m), exponent);
}

}  // namespace

long double RoundTo12Decimals(double v) {
  if (v == 0 || !std::isfinite(v)) return v;
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int e;  // |v| = m * 2^e
  if (biased == 0) {
    e = -1074;
  } else {
    m |= std::uint64_t{1} << 52;
    e = biased - 1075;
  }
  // An integer prints with twelve zero decimals and reads back as itself.
  if (e >= 0) return v;

  // |v| * 10^12 = m * 5^12 * 2^(e+12), rounded to the integer n, ties to even.
  const Wide scaled = Wide{m} * 244140625u;  // below 2^81
  const int shift = -(e + 12);
  Wide n = 0;
  if (shift <= 0) {
    n = scaled << -shift;  // below 2^93
  } else if (shift < 100) {
    n = scaled >> shift;
    const Wide rest = scaled - (n << shift);
    const Wide half = Wide{1} << (shift - 1);
    if (rest > half || (rest == half && (n & 1) != 0)) ++n;
  }
  long double r;
  if (n == 0) {
    r = 0;
  } else if (n >> 64 == 0) {
    // Both operands exact: one correctly rounded division.
    r = static_cast<long double>(static_cast<std::uint64_t>(n)) / 1E12L;
  } else {
    r = DivideByTenTo12(n);
  }
  return v < 0 ? -r : r;
}

std::string FormatFixed(long double v, int decimals, int width) {
  char buf[128];
  const int n = std::snprintf(buf, sizeof buf, "%*.*Lf", width, decimals, v);
  if (n >= 0 && static_cast<std::size_t>(n) < sizeof buf)
    return std::string(buf, static_cast<std::size_t>(n));
  // Wider than any real needs; fall back to a dynamic buffer.
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), "%*.*Lf", width, decimals, v);
  out.pop_back();
  return out;
}

std::string FormatScientific17(long double v) {
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "% .10LE", v);
  return std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace sumvelta
