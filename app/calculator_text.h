#pragma once
// What the calculator's display shows for a value.

#include <optional>
#include <string>

#include "core/real.h"

namespace sumvelta {

inline constexpr std::size_t kCalculatorTextLength = 37;

// Scientific (17 characters, leading blank or "-") from 1.0e10 up and for
// non-zero magnitudes up to 1.0e-10; otherwise fixed with 10 decimals and
// trailing zeros (and a trailing point) removed. Nothing when the text would
// not fit the display.
std::optional<std::string> CalculatorText(Real value);

}  // namespace sumvelta
