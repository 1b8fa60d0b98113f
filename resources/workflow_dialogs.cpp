#include "resources/workflow_dialogs.h"

#include "framework/desktop/input_select_dialog.h"
#include "framework/desktop/workflow_commands.h"
#include "platform/tui/controls/button.h"
#include "platform/tui/controls/static_text.h"
#include "resources/commands.h"
#include "resources/forms.h"

namespace sumvelta {

static_assert(cmFileButton == kFileCommand && cmTemplateButton == kTemplateCommand &&
              cmGraphButton == kGraphCommand && cmExecuteButton == kExecuteCommand);

namespace {

using tui::TRect;

constexpr std::uint16_t kInputSelectHelp = 370;

}  // namespace

std::unique_ptr<tui::TDialog> InputSelectDialog() {
  auto dialog = std::make_unique<TInputSelectDialog>(TRect(0, 0, 50, 10), "Input Method");
  dialog->options |= tui::ofCentered;
  dialog->helpCtx = kInputSelectHelp;
  dialog->Insert(
      std::make_unique<tui::TStaticText>(TRect(1, 1, 49, 9), "\n\n\x03Please Select Input Method"));
  dialog->Insert(
      std::make_unique<tui::TButton>(TRect(2, 6, 12, 8), "~F~ile", cmFileButton, tui::bfDefault));
  dialog->Insert(std::make_unique<tui::TButton>(TRect(12, 6, 24, 8), "~T~emplate", cmTemplateButton,
                                                tui::bfNormal));
  dialog->Insert(
      std::make_unique<tui::TButton>(TRect(26, 6, 36, 8), "~C~ancel", cmCancel, tui::bfNormal));
  dialog->Insert(
      std::make_unique<tui::TButton>(TRect(38, 6, 48, 8), "~H~elp", cmHelp, tui::bfNormal));
  dialog->SelectNext(true);  // File
  return dialog;
}

std::unique_ptr<tui::TDialog> LoadWorkflowDialog(std::string_view key) {
  if (key == "InputSelectDialog") return InputSelectDialog();
  if (key.starts_with("Form")) return LoadForm(key);
  return nullptr;
}

}  // namespace sumvelta
