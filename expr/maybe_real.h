#pragma once
// A real that may be missing: the result of a computation that can fail,
// as the evaluations at points and the checked power give it.

#include "core/real.h"

namespace sumvelta::expr {

// The value and whether there is one, side by side. Not std::optional:
// a loop that tests one on every call (a mesh sweep) keeps this pair in
// registers, where the compiler takes std::optional's union through memory.
class MaybeReal {
 public:
  constexpr MaybeReal() = default;                            // no value
  MaybeReal(Real value) : value_(value), has_value_(true) {}  // NOLINT: implicit by design

  bool has_value() const { return has_value_; }
  explicit operator bool() const { return has_value_; }
  // The value; 0 when there is none.
  Real operator*() const { return value_; }
  const Real* operator->() const { return &value_; }
  Real value_or(Real other) const { return has_value_ ? value_ : other; }

 private:
  Real value_;
  bool has_value_ = false;
};

}  // namespace sumvelta::expr
