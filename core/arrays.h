#pragma once
// Fixed-size numeric containers indexed the way the algorithms index them
// (1..40, or 0..n where a method counts from 0), so code reads like the
// algorithm. Only the leading block given by a method's dimensions is used.

#include <array>
#include <cassert>
#include <cstddef>

#include "core/real.h"

namespace sumvelta {

// Elements indexed Lo..Hi inclusive, zero-initialised.
template <class T, int Lo, int Hi>
class IndexedArray {
 public:
  static constexpr int kLow = Lo;
  static constexpr int kHigh = Hi;

  T& operator[](int i) {
    assert(i >= Lo && i <= Hi);
    return items_[static_cast<std::size_t>(i - Lo)];
  }
  const T& operator[](int i) const {
    assert(i >= Lo && i <= Hi);
    return items_[static_cast<std::size_t>(i - Lo)];
  }

 private:
  std::array<T, Hi - Lo + 1> items_{};
};

// Elements indexed (row, column), rows RLo..RHi, columns CLo..CHi.
template <class T, int RLo, int RHi, int CLo, int CHi>
class Grid {
 public:
  static constexpr int kRowLow = RLo;
  static constexpr int kRowHigh = RHi;
  static constexpr int kColLow = CLo;
  static constexpr int kColHigh = CHi;

  T& operator()(int r, int c) {
    assert(r >= RLo && r <= RHi && c >= CLo && c <= CHi);
    return items_[Index(r, c)];
  }
  const T& operator()(int r, int c) const {
    assert(r >= RLo && r <= RHi && c >= CLo && c <= CHi);
    return items_[Index(r, c)];
  }

 private:
  static constexpr std::size_t kCols = CHi - CLo + 1;
  static std::size_t Index(int r, int c) {
    return static_cast<std::size_t>(r - RLo) * kCols + static_cast<std::size_t>(c - CLo);
  }
  std::array<T, (RHi - RLo + 1) * kCols> items_{};
};

inline constexpr int kMaxDimension = 40;

// 40 doubles, indexed 1..40.
using Vector = IndexedArray<Double, 1, kMaxDimension>;
// 40 x 40 reals, first index the row.
using Matrix = Grid<Real, 1, kMaxDimension, 1, kMaxDimension>;
// 40 rows of 41 reals; column n+1 holds the right-hand side.
using AugmentedMatrix = Grid<Real, 1, kMaxDimension, 1, kMaxDimension + 1>;

}  // namespace sumvelta
