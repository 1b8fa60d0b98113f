#include "framework/desktop/file_message_box.h"

#include <algorithm>
#include <string>

#include "platform/tui/controls/message_box.h"
#include "platform/tui/controls/static_text.h"
#include "platform/tui/core/desktop.h"
#include "platform/tui/core/program.h"

namespace sumvelta {

void ShowFileMessageBox(const FileMessage& message) {
  // The box's text runs from column 3 to two columns short of its right
  // edge, from row 2 to three rows short of its bottom (the buttons' rows).
  constexpr int kMinWidth = 40;
  constexpr int kMinHeight = 9;
  constexpr int kSideColumns = 5;
  constexpr int kOtherRows = 5;
  std::string text;
  int longest = 0;
  for (const std::string& line : message.lines) {
    const std::string shown = PrintableName(line);
    longest = std::max(longest, static_cast<int>(shown.size()));
    if (!text.empty()) text += '\n';
    text += '\x03' + shown;
  }
  const tui::TPoint room =
      tui::TProgram::desktop != nullptr ? tui::TProgram::desktop->size() : tui::TPoint{80, 23};
  const int width = std::clamp(longest + kSideColumns, kMinWidth, std::max(kMinWidth, room.x));
  const int rows = static_cast<int>(tui::WrapText(text, width - kSideColumns).size());
  const int height = std::clamp(rows + kOtherRows, kMinHeight, std::max(kMinHeight, room.y));
  const int left = std::max(0, (room.x - width) / 2);
  const int top = std::max(0, (room.y - height) / 2);
  tui::MessageBoxRect(tui::TRect(left, top, left + width, top + height), text,
                      tui::mfError | tui::mfOKButton);
}

}  // namespace sumvelta
