/*
 * Shows an error in the standard message box when the wrapped text fits there, and otherwise in a
 * box sized from the text and centred on the desktop.
 */
#include "platform/tui/dialogs/error_box.h"

#include <algorithm>

#include "platform/tui/controls/message_box.h"
#include "platform/tui/controls/static_text.h"
#include "platform/tui/core/desktop.h"
#include "platform/tui/core/program.h"

namespace tui {
namespace {

// The message box's frame, margins and button rows around its text.
constexpr int kSideRoom = 5;
constexpr int kOtherRows = 5;
constexpr int kSmallWidth = 40;
constexpr int kSmallHeight = 9;

int TextRows(std::string_view text, int width) {
  return static_cast<int>(WrapText(std::string(text), width).size());
}

}  // namespace

void ShowErrorBox(std::string_view text) {
  const std::uint16_t kind = mfError | mfOKButton;
  // The small box leaves 35 columns and 4 rows for text. Without a desktop there is nothing to
  // size a larger box by, so the small one serves for any text.
  if (TextRows(text, kSmallWidth - kSideRoom) <= kSmallHeight - kOtherRows ||
      TProgram::desktop == nullptr) {
    MessageBox(text, kind);
    return;
  }
  const TPoint room = TProgram::desktop->size();
  // The width comes first because the row count depends on it. On an 80 x 23 desktop it is 76; a
  // text of 6 rows then gives height 11, placed at column 2, row 6. The inner max keeps the upper
  // limit of clamp from falling below the lower one.
  const int width = std::max(kSmallWidth, std::min(room.x - 4, 76));
  const int height = std::clamp(TextRows(text, width - kSideRoom) + kOtherRows, kSmallHeight,
                                std::max(kSmallHeight, room.y));
  const int x = std::max(0, (room.x - width) / 2);
  const int y = std::max(0, (room.y - height) / 2);
  MessageBoxRect(TRect(x, y, x + width, y + height), text, kind);
}

}  // namespace tui
