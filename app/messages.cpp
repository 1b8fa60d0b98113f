/*
 * Shows texts in message boxes that fit them. ShowMessage formats an entry of the string list and
 * passes it to ShowTextBox, which measures the text and picks the standard box or a wide one.
 * ShowMessageAt skips the measuring because its caller gives the bounds, such as those
 * ReplacePromptBounds works out from the cursor row.
 */
#include "app/messages.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/terminal/utf8.h"
#include "platform/tui/controls/static_text.h"
#include "platform/tui/core/desktop.h"
#include "platform/tui/core/program.h"
#include "platform/tui/dialogs/file_system.h"
#include "resources/strings.h"

namespace sumvelta {

namespace {

// The standard box and the widest one the desktop gets.
constexpr int kSmallWidth = 40;
constexpr int kSmallTextRows = 4;
constexpr int kWidestBox = 76;

int TextRows(const std::string& text, int width) {
  return static_cast<int>(tui::WrapText(text, width).size());
}

// The characters of the text's longest word (a path, say): a word wider
// than a line would be broken in the middle.
int LongestWord(const std::string& text) {
  int longest = 0;
  int word = 0;
  std::string_view rest = text;
  while (!rest.empty()) {
    const term::Utf8Char c = term::DecodeUtf8(rest);
    rest.remove_prefix(c.length);
    if (c.ch == U' ' || c.ch == U'\n') {
      word = 0;
    } else if (c.ch >= 0x20) {
      // Other control characters, such as the \x03 that begins some messages, neither lengthen the
      // word nor end it.
      longest = std::max(longest, ++word);
    }
  }
  return longest;
}

}  // namespace

std::uint16_t ShowTextBox(const std::string& text, std::uint16_t options) {
  const int small_line = kSmallWidth - tui::kMessageBoxSideColumns;
  // The row count alone does not decide: a path of 60 characters wraps into few rows but would be
  // broken in the middle. Without a desktop there is no width to go by, and the standard box has
  // to do.
  if ((TextRows(text, small_line) <= kSmallTextRows && LongestWord(text) <= small_line) ||
      tui::TProgram::desktop == nullptr) {
    return tui::MessageBox(text, options);
  }
  const int room = tui::TProgram::desktop->size().x;
  // A desktop 80 columns wide gives 76, one of 60 gives 56, and one of 42 gives 40, not 38.
  return tui::MessageBoxWide(std::max(kSmallWidth, std::min(room - 4, kWidestBox)), text, options);
}

std::uint16_t ShowMessage(int key, std::string_view parameter, std::uint16_t options) {
  return ShowTextBox(FormatMessage(key, parameter), options);
}

std::string DisplayPath(std::string_view path) {
  std::string out;
  std::size_t start = 0;
  // The loop runs one step past the end so that the piece after the last control character is
  // added too. Bytes from 0x80 up do not split a piece, which keeps UTF-8 sequences whole for
  // DisplayName.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    const bool end = i == path.size();
    const auto b = end ? 0 : static_cast<unsigned char>(path[i]);
    if (!end && b >= 0x20 && b != 0x7F) continue;
    out += tui::DisplayName(path.substr(start, i - start));
    if (!end) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    }
    start = i + 1;
  }
  return out;
}

std::uint16_t ShowMessageAt(const tui::TRect& bounds, int key, std::string_view parameter,
                            std::uint16_t options) {
  return tui::MessageBoxRect(bounds, FormatMessage(key, parameter), options);
}

tui::TRect ReplacePromptBounds(tui::TPoint desktop_size, tui::TPoint desktop_origin,
                               int cursor_row) {
  constexpr int kWidth = 40;
  constexpr int kHeight = 7;
  const int left = (desktop_size.x - kWidth) / 2;
  tui::TRect r(left, 1, left + kWidth, 1 + kHeight);
  // The row below the box's bottom edge, on the screen.
  const int below = r.b.y + 1 + desktop_origin.y;
  // On a desktop of 80 by 23 with its origin at row 1, the top box spans rows 1 to 8 and below is
  // 10. A cursor at row 10 or higher up moves the box to rows 14 to 21.
  if (cursor_row <= below) {
    r.b.y = desktop_size.y - 2;
    r.a.y = r.b.y - kHeight;
  }
  return r;
}

}  // namespace sumvelta
