/*
 * Joins the lines of a file message into one centred text and shows it in an error box sized to
 * the longest line.
 */
#include "desktop/file_message_box.h"

#include <algorithm>
#include <string>

#include "platform/tui/controls/message_box.h"
#include "platform/tui/core/desktop.h"
#include "platform/tui/core/program.h"

namespace sumvelta {

void ShowFileMessageBox(const FileMessage& message) {
  // As wide as its longest line (at least the standard 40 columns).
  constexpr int kMinWidth = 40;
  std::string text;
  int longest = 0;
  for (const std::string& line : message.lines) {
    const std::string shown = PrintableName(line);
    longest = std::max(longest, static_cast<int>(shown.size()));
    if (!text.empty()) text += '\n';
    text += '\x03' + shown;
  }
  const int room = tui::TProgram::desktop != nullptr ? tui::TProgram::desktop->size().x : 80;
  // The upper bound is raised to 40 because std::clamp needs it no lower than the minimum: a
  // 30-column desktop still gives 40.
  const int width =
      std::clamp(longest + tui::kMessageBoxSideColumns, kMinWidth, std::max(kMinWidth, room));
  tui::MessageBoxWide(width, text, tui::mfError | tui::mfOKButton);
}

}  // namespace sumvelta
