#pragma once
// The twelve variables of the formula language and the range test its
// values meet.

#include <cmath>
#include <cstdint>

#include "core/real.h"

namespace sumvelta {

enum class Variable : std::uint8_t { kX, kY, kZ, kQ1, kQ2, kQ3, kQ4, kQ5, kQ6, kQ7, kQ8, kQ9 };
inline constexpr int kVariableCount = 12;

// True when v is 0 or its magnitude lies within the real range
// [2.9E-39, 1.7E38].
inline bool InRealRange(long double v) {
  // Ordered for the usual case: one value in range takes two comparisons.
  const long double a = std::fabs(v);
  return a <= kRealMax && (a >= kRealMin || a == 0);  // false for NaN
}

}  // namespace sumvelta
