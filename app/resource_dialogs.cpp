/*
 * Builds dialogs from stored resources and runs them modally; the file chooser is the same run
 * with a one-string record that carries the start in and the chosen name out.
 */
#include "app/resource_dialogs.h"

#include <memory>

#include "platform/tui/core/program.h"
#include "resources/dialogs.h"

namespace sumvelta {

std::uint16_t ExecuteResourceDialog(std::string_view key, tui::TDataRecord* data) {
  std::unique_ptr<tui::TDialog> dialog = LoadDialog(key);
  if (!dialog || tui::TProgram::application == nullptr) return tui::cmCancel;
  dialog->options |= tui::ofCentered;
  return tui::TProgram::application->ExecuteDialog(std::move(dialog), data);
}

std::optional<std::string> ChooseFileName(std::string_view key, const std::string& start) {
  tui::TDataRecord record{start};
  if (ExecuteResourceDialog(key, &record) == tui::cmCancel) return std::nullopt;
  // Whatever ended the dialog other than cmCancel counts as a choice.
  const auto* name = std::get_if<std::string>(&record.front());
  if (name == nullptr) return std::nullopt;
  return *name;
}

}  // namespace sumvelta
