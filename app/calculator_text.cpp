/*
 * Picks scientific or fixed notation by the size of the value and trims the fixed text.
 */
#include "app/calculator_text.h"

#include <cmath>

#include "core/decimal.h"

namespace sumvelta {

std::optional<std::string> CalculatorText(Real value) {
  const long double a = std::fabs(static_cast<long double>(value));
  if (a >= 1.0e10L || (a != 0 && a <= 1.0e-10L)) return FormatScientific17(value);
  std::string text = FormatFixed(value, 10);
  while (text.back() == '0') text.pop_back();
  // The point has stopped the loop above, so 100.0000000000 becomes "100." and then "100", not
  // "1".
  if (text.back() == '.') text.pop_back();
  if (text.size() > kCalculatorTextLength) return std::nullopt;
  return text;
}

}  // namespace sumvelta
