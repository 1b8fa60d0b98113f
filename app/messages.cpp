#include "app/messages.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/tui/controls/static_text.h"
#include "platform/tui/core/desktop.h"
#include "platform/tui/core/program.h"
#include "platform/tui/dialogs/file_system.h"
#include "resources/strings.h"

namespace sumvelta {

namespace {

// The message box's frame, margins and button rows around its text.
constexpr int kSideRoom = 5;
constexpr int kOtherRows = 5;
constexpr int kSmallWidth = 40;
constexpr int kSmallHeight = 9;
constexpr int kWidestBox = 76;

int TextRows(const std::string& text, int width) {
  return static_cast<int>(tui::WrapText(text, width).size());
}

}  // namespace

std::uint16_t ShowTextBox(const std::string& text, std::uint16_t options) {
  if (TextRows(text, kSmallWidth - kSideRoom) <= kSmallHeight - kOtherRows ||
      tui::TProgram::desktop == nullptr) {
    return tui::MessageBox(text, options);
  }
  const tui::TPoint room = tui::TProgram::desktop->size();
  const int width = std::max(kSmallWidth, std::min(room.x - 4, kWidestBox));
  const int height = std::clamp(TextRows(text, width - kSideRoom) + kOtherRows, kSmallHeight,
                                std::max(kSmallHeight, room.y));
  const int x = std::max(0, (room.x - width) / 2);
  const int y = std::max(0, (room.y - height) / 2);
  return tui::MessageBoxRect(tui::TRect(x, y, x + width, y + height), text, options);
}

std::uint16_t ShowMessage(int key, std::string_view parameter, std::uint16_t options) {
  return ShowTextBox(FormatMessage(key, parameter), options);
}

std::string DisplayPath(std::string_view path) {
  std::string out;
  std::size_t start = 0;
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
  if (cursor_row <= below) {
    r.b.y = desktop_size.y - 2;
    r.a.y = r.b.y - kHeight;
  }
  return r;
}

}  // namespace sumvelta
