#include "resources/workflow_dialogs.h"

#include "desktop/input_select_dialog.h"
#include "desktop/workflow_commands.h"
#include "platform/tui/controls/button.h"
#include "platform/tui/controls/static_text.h"
#include "platform/tui/dialogs/file_dialog.h"
#include "resources/commands.h"
#include "resources/forms.h"

namespace sumvelta {

static_assert(cmFileButton == kFileCommand && cmTemplateButton == kTemplateCommand &&
              cmGraphButton == kGraphCommand && cmExecuteButton == kExecuteCommand);

namespace {

using tui::TRect;

constexpr std::uint16_t kInputSelectHelp = 370;
// The file names typed into the Open dialog and the method file dialogs.
constexpr std::uint8_t kOpenHistory = 100;

// The method file dialogs: the Open dialog's layout with the method's title
// and help, and "~E~xecute" as the default button.
struct MethodFileDialog {
  std::string_view key;
  const char* title;
  std::uint16_t help;
};
constexpr MethodFileDialog kMethodFileDialogs[] = {
    {"Alg2_1Dialog", "Bisection Method", 53},
    {"Alg2_6Dialog", "Horner's Method", 82},
    {"Alg3_1Dialog", "Neville Iterated Interpolation", 91},
    {"Alg4_1Dialog", "Composite Simpson's Rule", 116},
    {"Alg5_1Dialog", "Euler Method", 141},
    {"AlgM_1Dialog", "Matrix Addition", 167},
    {"AlgM_2Dialog", "Matrix Subtraction", 170},
    {"AlgM_3Dialog", "Matrix Multiplication", 174},
    {"Alg6_1Dialog", "Gaussian Elimination with Backward Substitution", 193},
    {"Alg8_1Dialog", "Polynomial Least Squares Approximation", 228},
    {"Alg9_1Dialog", "Power Method", 244},
    {"Alg10_1Dialog", "Newton Method for Systems", 272},
    {"Alg11_1Dialog", "Linear Shooting Method", 287},
    {"Alg12_1Dialog", "Poisson Equation Finite-Difference Method", 305},
};

std::unique_ptr<tui::TDialog> MethodFileDialogFor(const MethodFileDialog& entry) {
  // Like the Open dialog, it takes only a file that exists.
  auto dialog = std::make_unique<tui::TFileDialog>("*.*", entry.title, "~N~ame", "~E~xecute",
                                                   cmExecuteButton, kOpenHistory, tui::fdMustExist);
  dialog->helpCtx = entry.help;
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
  for (const MethodFileDialog& entry : kMethodFileDialogs) {
    if (entry.key == key) return MethodFileDialogFor(entry);
  }
  return nullptr;
}

}  // namespace sumvelta
