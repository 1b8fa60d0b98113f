/*
 * Turns values that a stored number type cannot hold into exceptions, and narrows extended values
 * to double. The inline real store only reports failure, so the kind of error is worked out here
 * from the value.
 */
#include "core/real.h"

#include <cmath>
#include <limits>

namespace sumvelta {

namespace {
const char* KindText(NumericOverflow::Kind kind) {
  return kind == NumericOverflow::Kind::kOverflow ? "numeric overflow"
                                                  : "invalid numeric operation";
}

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit extended type");
}  // namespace

NumericOverflow::NumericOverflow(Kind kind) : std::runtime_error(KindText(kind)), kind_(kind) {}

void ThrowNotAReal(long double v) {
  throw NumericOverflow(std::isnan(v) ? NumericOverflow::Kind::kInvalid
                                      : NumericOverflow::Kind::kOverflow);
}

double RoundToDouble(long double v) {
  if (std::isnan(v)) throw NumericOverflow(NumericOverflow::Kind::kInvalid);
  const double d = static_cast<double>(v);
  // A finite v beyond the double range, such as 1E400, has become infinite in the conversion, so
  // this one test covers it and an infinite v.
  if (std::isinf(d)) throw NumericOverflow(NumericOverflow::Kind::kOverflow);
  return d;
}

}  // namespace sumvelta
