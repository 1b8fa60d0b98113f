#include "app/help.h"

#include <fstream>

#include "app/messages.h"
#include "app/startup.h"
#include "platform/host/host.h"
#include "platform/tui/core/commands.h"

namespace sumvelta {

bool HelpActive = false;

std::string FindHelpFile(const std::string& program_path) {
  return host::FindFile(kHelpFileName, {"", host::DirectoryOf(program_path)});
}

void HandleHelpCommand(tui::TEvent& event, std::uint16_t /*help_ctx*/) {
  if (event.what != tui::evCommand || event.message.command != tui::cmHelp || HelpActive) return;
  HelpActive = true;
  const std::string path = FindHelpFile(ExePath);
  std::ifstream file;
  if (!path.empty()) file.open(path, std::ios::binary);
  if (!file.is_open()) {
    ShowMessage(9, {}, kErrorBox);
  } else {
    // The help viewer is not there yet: every context is one without a topic.
    tui::MessageBox("\x03No help available in this context.", tui::mfInformation | tui::mfOKButton);
    event.what = tui::evNothing;
  }
  HelpActive = false;
}

}  // namespace sumvelta
