#pragma once
// Exact decimal formatting of binary values. The digits are those of the
// stored binary value, correctly rounded (glibc's long double conversions).

#include <string>

namespace sumvelta {

// v rounded to `decimals` places, "-" in front when negative, right-aligned
// in `width` characters; a longer result is returned whole.
std::string FormatFixed(long double v, int decimals, int width = 0);

// A blank (or "-"), one digit, ".", 10 digits, "E", sign, two exponent digits:
// 17 characters for every real.
std::string FormatScientific17(long double v);

// The value that v written with 12 decimals reads back as: v rounded to 12
// decimal places (ties to even, as the fixed format rounds), then converted to
// the nearest extended (ties to even, as decimal input is read). A negative v
// that rounds to 0 gives -0, as its text "-0.000000000000" does. Exact, with
// no text in between.
long double RoundTo12Decimals(double v);

// Writes v with `decimals` places and no padding into buf; returns the
// length. buf must hold at least 64 + decimals characters.
int FormatFixedInto(char* buf, std::size_t size, long double v, int decimals);

}  // namespace sumvelta
