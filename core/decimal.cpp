#include "core/decimal.h"

#include <cstdio>

namespace sumvelta {

int FormatFixedInto(char* buf, std::size_t size, long double v, int decimals) {
  return std::snprintf(buf, size, "%.*Lf", decimals, v);
}

std::string FormatFixed(long double v, int decimals, int width) {
  char buf[128];
  const int n = std::snprintf(buf, sizeof buf, "%*.*Lf", width, decimals, v);
  if (n >= 0 && static_cast<std::size_t>(n) < sizeof buf) return std::string(buf, static_cast<std::size_t>(n));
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
