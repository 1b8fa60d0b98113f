#include "resources/dialogs.h"

#include "platform/tui/controls/button.h"
#include "platform/tui/controls/static_text.h"
#include "platform/tui/core/commands.h"
#include "resources/workflow_dialogs.h"

namespace sumvelta {

namespace {

std::unique_ptr<tui::TDialog> AboutDialog() {
  auto dialog = std::make_unique<tui::TDialog>(tui::TRect(0, 0, 40, 15), "About");
  dialog->helpCtx = tui::hcNoContext;
  dialog->Insert(
      std::make_unique<tui::TStaticText>(tui::TRect(1, 1, 39, 14), "\n\x03Sumvelta for DOS"));
  // One tilde: K is the hot key and the highlight runs to the end.
  dialog->Insert(
      std::make_unique<tui::TButton>(tui::TRect(15, 12, 25, 14), "O~K", tui::cmOK, tui::bfDefault));
  return dialog;
}

}  // namespace

std::unique_ptr<tui::TDialog> LoadDialog(std::string_view key) {
  if (auto dialog = LoadWorkflowDialog(key)) return dialog;
  if (key == "AboutDialog") return AboutDialog();
  return nullptr;
}

}  // namespace sumvelta
