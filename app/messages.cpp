/*
 * Shows texts from the string list in message boxes and works out a place for the replace prompt.
 */
#include "app/messages.h"

#include <string>

#include "resources/strings.h"

namespace sumvelta {

std::uint16_t ShowMessage(int key, std::string_view parameter, std::uint16_t options) {
  return tui::MessageBox(FormatMessage(key, parameter), options);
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
  // On an 80 by 23 desktop whose origin is row 1, the top box ends at y = 8 and below is 8 + 1 + 1
  // = 10. A cursor on row 10 or above moves the box down to y = 14 through 21.
  if (cursor_row <= below) {
    r.b.y = desktop_size.y - 2;
    r.a.y = r.b.y - kHeight;
  }
  return r;
}

}  // namespace sumvelta
