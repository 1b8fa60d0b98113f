/*
 * Lets the base dialog handle each event first, then ends the modal run with the File or Template
 * command as its result.
 */
#include "desktop/input_select_dialog.h"

#include "desktop/workflow_commands.h"

namespace sumvelta {

TInputSelectDialog::TInputSelectDialog(const tui::TRect& bounds, std::string title)
    : tui::TDialog(bounds, std::move(title)) {}

TInputSelectDialog::TInputSelectDialog(tui::TStreamableInit) : tui::TDialog(tui::streamableInit) {}

void TInputSelectDialog::HandleEvent(tui::TEvent& event) {
  tui::TDialog::HandleEvent(event);
  // The test follows the base handler because that handler may already have consumed the event.
  if (event.what != tui::evCommand || !GetState(tui::sfModal)) return;
  const std::uint16_t command = event.message.command;
  if (command == kFileCommand || command == kTemplateCommand) {
    ClearEvent(event);
    EndModal(command);
  }
}

}  // namespace sumvelta
