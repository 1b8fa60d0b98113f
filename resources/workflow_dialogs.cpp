#include "resources/workflow_dialogs.h"

#include "desktop/input_select_dialog.h"
#include "methods/catalogue.h"
#include "platform/tui/controls/button.h"
#include "platform/tui/controls/static_text.h"
#include "platform/tui/dialogs/file_dialog.h"
#include "resources/commands.h"
#include "resources/forms.h"

namespace sumvelta {

namespace {

using tui::TRect;

constexpr std::uint16_t kInputSelectHelp = 370;
// The file names typed into the Open dialog and the method file dialogs.
constexpr std::uint8_t kOpenHistory = 100;

// A method's file dialog: the Open dialog's layout with the method's title
// and help, "~E~xecute" as the default button and "Fo~r~m" beside it, which
// ends the dialog on the file as well, to open it in the method's form.
std::unique_ptr<tui::TDialog> MethodFileDialog(const MethodInfo& method) {
  // Like the Open dialog, it takes only a file that exists.
  auto dialog = std::make_unique<tui::TFileDialog>("*.*", std::string(method.file_dialog_title),
                                                   "~N~ame", "~E~xecute", cmExecuteButton,
                                                   kOpenHistory, tui::fdMustExist);
  dialog->InsertChoiceButton(TRect(47, 3, 58, 5), "Fo~r~m", cmFormButton);
  dialog->helpCtx = method.help.file_dialog;
  return dialog;
}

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
  for (const MethodInfo& method : AllMethods()) {
    if (method.file_dialog_key == key) return MethodFileDialog(method);
  }
  return nullptr;
}

}  // namespace sumvelta
