#include "app/help.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "app/messages.h"
#include "app/startup.h"
#include "platform/host/host.h"
#include "platform/tui/core/commands.h"
#include "platform/tui/core/desktop.h"
#include "platform/tui/core/program.h"
#include "platform/tui/help/help_file.h"
#include "platform/tui/help/help_window.h"

namespace sumvelta {

bool HelpActive = false;

namespace {

// The widest text of a topic (a preformatted line of 76 columns), its
// margins and the frame.
constexpr int kHelpWindowWidth = 80;

// Sets HelpActive for its lifetime, on every way out.
class HelpActiveScope {
 public:
  HelpActiveScope() { HelpActive = true; }
  ~HelpActiveScope() { HelpActive = false; }
  HelpActiveScope(const HelpActiveScope&) = delete;
  HelpActiveScope& operator=(const HelpActiveScope&) = delete;
};

}  // namespace

std::string FindHelpFile(const std::string& program_path) {
  // The empty entry is the current directory; being first, it wins over the program's own.
  return host::FindFile(kHelpFileName, {"", host::DirectoryOf(program_path)});
}

tui::TRect HelpWindowBounds(tui::TPoint desktop_size) {
  const int width = std::min(desktop_size.x, kHelpWindowWidth);
  const int height = std::max(std::min(desktop_size.y, 6), desktop_size.y - 2);
  const int x = (desktop_size.x - width) / 2;
  const int y = (desktop_size.y - height) / 2;
  return {x, y, x + width, y + height};
}

void HandleHelpCommand(tui::TEvent& event, std::uint16_t help_ctx) {
  if (event.what != tui::evCommand || event.message.command != tui::cmHelp || HelpActive) return;
  tui::TProgram* app = tui::TProgram::application;
  if (app == nullptr) return;
  HelpActiveScope active;
  const std::string path = FindHelpFile(ExePath);
  std::optional<tui::THelpFile> file;
  if (!path.empty()) file = tui::THelpFile::Open(path);
  if (!file) {
    ShowMessage(9, {}, kErrorBox);
    return;
  }
  event.what = tui::evNothing;
  // No context: the user asks for help as such, which starts at the contents.
  if (help_ctx == tui::hcNoContext) help_ctx = file->ContentsContext();
  tui::TGroup* owner = tui::TProgram::desktop;
  if (owner == nullptr) owner = app;
  auto window = std::make_unique<tui::THelpWindow>(HelpWindowBounds(owner->size()),
                                                   std::move(*file), help_ctx);
  window = app->ValidView(std::move(window));
  if (!window) return;
  owner->ExecView(window);
}

}  // namespace sumvelta
