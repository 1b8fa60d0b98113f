#include "platform/tui/controls/message_box.h"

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
  for (const auto& b : kButtons) {
    if (options & b.flag) chosen.push_back(&b);
  }
  const int n = static_cast<int>(chosen.size());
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

}  // namespace tui
