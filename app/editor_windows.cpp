/*
 * Opens, finds and re-reads editor windows on the running program's desktop. It keeps no state of
 * its own: the desktop's view list and the editors' shared clipboard pointer tell what is open.
 * Every path that opens a window ends in OpenEditorWindow, for a wildcard or a directory by way of
 * the Open dialog. Functions that return a window give null when there is none, so callers must
 * test the result.
 */
#include "app/editor_windows.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "app/resource_dialogs.h"
#include "platform/tui/core/desktop.h"
#include "platform/tui/core/program.h"

namespace sumvelta {

tui::TEditWindow* OpenEditorWindow(std::string_view file_name, bool visible) {
  tui::TProgram* program = tui::TProgram::application;
  if (program == nullptr || tui::TProgram::desktop == nullptr) return nullptr;
  const tui::TRect bounds = tui::TProgram::desktop->GetExtent();
  // The editor loads the file under its full path and tells the user
  // itself when it cannot; such a window is not valid.
  auto window = program->ValidView(
      std::make_unique<tui::TEditWindow>(bounds, std::string(file_name), tui::wnNoNumber));
  if (!window) return nullptr;
  if (!visible) window->Hide();
  // The desktop owns the window from here on; the pointer returned is borrowed and must not be
  // deleted or kept past the window's closing.
  return &tui::TProgram::desktop->Insert(std::move(window));
}

tui::TEditWindow* ShowWrittenFile(std::string_view file_name) {
  tui::TDesktop* desktop = tui::TProgram::desktop;
  if (desktop == nullptr) return nullptr;
  // Editors hold full paths, so a relative name would match no open window below.
  const std::string path = tui::FullPath(std::string(file_name));
  const auto& views = desktop->subviews();
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    auto* window = dynamic_cast<tui::TEditWindow*>(it->get());
    if (window == nullptr || window == ClipboardWindow() || window->editor == nullptr) continue;
    if (window->editor->fileName() != path || window->editor->modified()) continue;
    // A file that cannot be read again has been reported; its window stays
    // as it was, and a new one would fail the same way.
    if (!window->editor->Reload()) return nullptr;
    window->Show();
    window->Select();
    return window;
  }
  return OpenEditorWindow(path, true);
}

void ChooseFileToOpen(const std::string& start) {
  if (const auto name = ChooseFileName("FileOpenDialog", start)) OpenEditorWindow(*name, true);
}

tui::TEditWindow* ClipboardWindow() {
  if (tui::TEditor::clipboard == nullptr) return nullptr;
  // The cast gives null as well when the clipboard's editor sits in some other kind of view.
  return dynamic_cast<tui::TEditWindow*>(tui::TEditor::clipboard->owner());
}

tui::TEditWindow* OpenClipboardWindow() {
  tui::TEditWindow* window = OpenEditorWindow({}, false);
  if (window != nullptr && window->editor != nullptr) tui::TEditor::SetClipboard(window->editor);
  return window;
}

void ShowClipboard() {
  tui::TEditWindow* window = ClipboardWindow();
  if (window == nullptr) return;
  window->Select();
  window->Show();
}

void OpenCommandLineFile(const std::string& argument) {
  std::string name = argument;
  std::error_code error;
  if (!name.empty() && name.back() != '/' && std::filesystem::is_directory(name, error))
    name += '/';
  if (!name.empty() && name.back() == '/') name += "*.*";
  if (name.find_first_of("*?") != std::string::npos) {
    ChooseFileToOpen(name);
  } else {
    OpenEditorWindow(tui::FullPath(name), true);
  }
}

}  // namespace sumvelta
