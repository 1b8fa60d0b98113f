#include "app/editor_windows.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "app/messages.h"
#include "platform/tui/core/desktop.h"
#include "platform/tui/core/program.h"
#include "platform/tui/editor/edit_window.h"
#include "platform/tui/editor/file_editor.h"

namespace sumvelta {

namespace {

// A named file that can be opened for reading (a directory cannot).
bool Readable(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  const bool file = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  return file;
}

}  // namespace

tui::TWindow* OpenEditorWindow(std::string_view file_name, bool visible) {
  tui::TProgram* program = tui::TProgram::application;
  if (program == nullptr || tui::TProgram::desktop == nullptr) return nullptr;
  const std::string name(file_name);
  // Said here, so that it is said whatever the editors' message function
  // does with it: the window would only come out invalid.
  if (!name.empty() && !Readable(name)) {
    ShowMessage(2, tui::FullPath(name), kErrorBox);
    return nullptr;
  }
  auto window = std::make_unique<tui::TEditWindow>(tui::TProgram::desktop->GetExtent(), name,
                                                   tui::wnNoNumber);
  // Low memory (after message 1) or a file the editor could not load.
  std::unique_ptr<tui::TEditWindow> valid = program->ValidView(std::move(window));
  if (!valid) return nullptr;
  if (!visible) valid->Hide();
  return &tui::TProgram::desktop->Insert(std::move(valid));
}

}  // namespace sumvelta
