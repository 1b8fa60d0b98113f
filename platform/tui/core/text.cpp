/*
 * Measures, strips and fills display text one byte at a time, keeping no state between calls, so a
 * character of several bytes counts as several.
 */
#include "platform/tui/core/text.h"

#include <vector>

namespace tui {

int CStrLen(std::string_view text) {
  int n = 0;
  for (char c : text) {
    if (c != '~') ++n;
  }
  return n;
}

std::string StripTildes(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '~') out += c;
  }
  return out;
}

char UpCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char HotKey(std::string_view text) {
  auto p = text.find('~');
  // A tilde that ends the text has no letter after it, so "Save~" gives 0.
  if (p == std::string_view::npos || p + 1 >= text.size()) return 0;
  return UpCase(text[p + 1]);
}

std::string FormatStr(std::string_view fmt, std::initializer_list<std::string_view> args) {
  std::vector<std::string_view> list(args);
  std::size_t next = 0;
  std::string out;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] == '%' && i + 1 < fmt.size()) {
      char k = fmt[i + 1];
      if (k == 's' || k == 'd') {
        if (next < list.size()) out += list[next++];
        ++i;
        continue;
      }
      if (k == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    // A percent sign before another letter, or at the very end, is copied as it stands: "50%"
    // stays "50%".
    out += fmt[i];
  }
  return out;
}

}  // namespace tui
