/*
 * Builds a modal dialog from a text and an options word that picks both title and buttons, and
 * returns the command that ended it. The three public functions differ in how they place the box:
 * fixed size and centred, bounds from the caller, or height fitted to the wrapped text. All reach
 * RunBox, which returns cmCancel when there is no application.
 */
#include "platform/tui/controls/message_box.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/tui/controls/button.h"
#include "platform/tui/controls/static_text.h"
#include "platform/tui/core/desktop.h"
#include "platform/tui/core/dialog.h"
#include "platform/tui/core/program.h"

namespace tui {
namespace {

constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;

std::uint16_t RunBox(std::unique_ptr<TDialog> dialog, std::string_view text,
                     std::uint16_t options) {
  TProgram* app = TProgram::application;
  if (app == nullptr) return cmCancel;
  const TPoint size = dialog->size();
  dialog->Insert(
      std::make_unique<TStaticText>(TRect(3, 2, size.x - 2, size.y - 3), std::string(text)));
  struct ButtonKind {
    std::uint16_t flag;
    const char* title;
    std::uint16_t command;
  };
  static constexpr ButtonKind kButtons[] = {{mfYesButton, "~Y~es", cmYes},
                                            {mfNoButton, "~N~o", cmNo},
                                            {mfOKButton, "O~K~", cmOK},
                                            {mfCancelButton, "Cancel", cmCancel}};
  std::vector<const ButtonKind*> chosen;
  // Table order decides the layout, and the first button chosen becomes the default one: Yes
  // before No, OK before Cancel.
  for (const auto& b : kButtons) {
    if (options & b.flag) chosen.push_back(&b);
  }
  const int n = static_cast<int>(chosen.size());
  // Two buttons take 2 * 10 + 2 = 22 columns, so in a box 40 wide they start at 9 and 21.
  const int total = n * kButtonWidth + (n > 0 ? (n - 1) * kButtonGap : 0);
  int x = (size.x - total) / 2;
  for (int i = 0; i < n; ++i) {
    const ButtonKind& b = *chosen[static_cast<std::size_t>(i)];
    dialog->Insert(std::make_unique<TButton>(TRect(x, size.y - 3, x + kButtonWidth, size.y - 1),
                                             b.title, b.command, i == 0 ? bfDefault : bfNormal));
    x += kButtonWidth + kButtonGap;
  }
  dialog->SelectNext(true);  // the first button
  TGroup* host = TProgram::desktop != nullptr ? static_cast<TGroup*>(TProgram::desktop) : app;
  return host->ExecView(dialog);
}

std::string TitleFor(std::uint16_t options) {
  static const char* const kTitles[] = {"Warning", "Error", "Information", "Confirm"};
  // The mask keeps the index within the four titles whatever button flags are set.
  return kTitles[options & 0x3];
}

}  // namespace

std::uint16_t MessageBox(std::string_view text, std::uint16_t options) {
  auto dialog = std::make_unique<TDialog>(TRect(0, 0, 40, 9), TitleFor(options));
  dialog->options |= ofCentered;
  return RunBox(std::move(dialog), text, options);
}

std::uint16_t MessageBoxRect(const TRect& bounds, std::string_view text, std::uint16_t options) {
  return RunBox(std::make_unique<TDialog>(bounds, TitleFor(options)), text, options);
}

std::uint16_t MessageBoxWide(int width, std::string_view text, std::uint16_t options) {
  // The rows above and below the text: the frame, a margin and the buttons.
  constexpr int kOtherRows = 5;
  constexpr int kLowest = 9;
  const TPoint room = TProgram::desktop != nullptr ? TProgram::desktop->size() : TPoint{80, 23};
  // Wraps at the width the text will have in the box, so the row count matches what is drawn.
  const int rows =
      static_cast<int>(WrapText(std::string(text), width - kMessageBoxSideColumns).size());
  // 10 rows of text give a height of 15, 3 rows the minimum of 9. The inner max keeps the clamp
  // bounds in order on a desktop lower than 9 rows.
  const int height = std::clamp(rows + kOtherRows, kLowest, std::max(kLowest, room.y));
  const int x = std::max(0, (room.x - width) / 2);
  const int y = std::max(0, (room.y - height) / 2);
  return MessageBoxRect(TRect(x, y, x + width, y + height), text, options);
}

}  // namespace tui
