/*
 * Runs the file of the front editor window through a method picked from a list. RunFileInWindow
 * settles the file on disk first, then looks up the method remembered for its path, lets
 * ChooseMethodForFile ask, and hands method and path to the workflow. A preselected id serves
 * directly as a row number, so the order of AllMethods() has to match the MethodId values.
 */
#include "app/run_file.h"

#include <filesystem>
#include <memory>

#include "app/editor_windows.h"
#include "app/input_file_methods.h"
#include "app/messages.h"
#include "methodio/messages.h"
#include "platform/tui/controls/button.h"
#include "platform/tui/controls/label.h"
#include "platform/tui/controls/list_viewer.h"
#include "platform/tui/controls/static_text.h"
#include "platform/tui/core/desktop.h"
#include "platform/tui/core/dialog.h"
#include "platform/tui/core/program.h"
#include "platform/tui/editor/edit_window.h"

namespace sumvelta {

namespace {

constexpr std::uint16_t kMethodListHelp = 21;

// The menu item's text without its hot key's tildes.
std::string PlainTitle(std::string_view title) {
  // Every tilde goes, paired or not: "~F~ile" gives "File".
  std::string plain;
  for (char c : title) {
    if (c != '~') plain += c;
  }
  return plain;
}

// The list's double click (or Space) takes the method as OK does.
class TMethodListDialog : public tui::TDialog {
 public:
  using tui::TDialog::TDialog;
  void HandleEvent(tui::TEvent& event) override {
    tui::TDialog::HandleEvent(event);
    // Tested after the base class has had the event, and only while modal, since EndModal needs a
    // modal run to end.
    if (event.what == tui::evBroadcast && event.message.command == tui::cmListItemSelected &&
        GetState(tui::sfModal)) {
      ClearEvent(event);
      EndModal(tui::cmOK);
    }
  }
};

// A name that no method carries gives nothing, and the list then opens on row 0.
std::optional<MethodId> MethodByBatchName(std::string_view name) {
  for (const MethodInfo& method : AllMethods()) {
    if (method.batch_name == name) return method.id;
  }
  return std::nullopt;
}

}  // namespace

std::optional<MethodId> ChooseMethodForFile(const std::string& path,
                                            std::optional<MethodId> preselected) {
  tui::TProgram* app = tui::TProgram::application;
  if (app == nullptr) return std::nullopt;
  using tui::TRect;
  auto dialog = std::make_unique<TMethodListDialog>(TRect(0, 0, 66, 22), "Run File in Window");
  dialog->options |= tui::ofCentered;
  dialog->helpCtx = kMethodListHelp;
  dialog->Insert(std::make_unique<tui::TStaticText>(
      TRect(2, 2, 64, 3), "\x03" + DisplayPath(std::filesystem::path(path).filename().string())));
  // The dialog owns the list; this pointer must not be used once the dialog is moved into
  // ExecuteDialog.
  auto* list = &dialog->Insert(std::make_unique<tui::TListBox>(TRect(3, 5, 52, 19), 1, nullptr));
  std::vector<std::string> titles;
  // Titles go in unsorted, so row n stays method n; the lookup at the end depends on it.
  for (const MethodInfo& method : AllMethods()) titles.push_back(PlainTitle(method.menu_title));
  list->NewList(std::move(titles));
  dialog->Insert(std::make_unique<tui::TLabel>(TRect(2, 4, 24, 5), "Run it ~w~ith:", list));
  dialog->Insert(
      std::make_unique<tui::TButton>(TRect(53, 5, 64, 7), "O~K~", tui::cmOK, tui::bfDefault));
  dialog->Insert(
      std::make_unique<tui::TButton>(TRect(53, 8, 64, 10), "Cancel", tui::cmCancel, tui::bfNormal));
  dialog->Insert(
      std::make_unique<tui::TButton>(TRect(53, 11, 64, 13), "Help", tui::cmHelp, tui::bfNormal));
  list->Select();
  // The list is the dialog's only control with data: the focused index.
  tui::TDataRecord record{std::int64_t{preselected ? static_cast<std::int64_t>(*preselected) : 0}};
  if (app->ExecuteDialog(std::move(dialog), &record) == tui::cmCancel) return std::nullopt;
  const auto* index = record.empty() ? nullptr : std::get_if<std::int64_t>(&record.front());
  // The row is checked before it indexes the catalogue: row 3 returns AllMethods()[3].id, while a
  // negative row or one past the end counts as no choice.
  if (index == nullptr || *index < 0 || *index >= static_cast<std::int64_t>(kMethodCount)) {
    return std::nullopt;
  }
  return AllMethods()[static_cast<std::size_t>(*index)].id;
}

void RunFileInWindow(MethodWorkflow& workflow) {
  tui::TDesktop* desktop = tui::TProgram::desktop;
  auto* window = desktop != nullptr ? dynamic_cast<tui::TEditWindow*>(desktop->current()) : nullptr;
  // The clipboard is an editor window too, but its text is no input file, so it gets the same
  // message as no window.
  if (window == nullptr || window == ClipboardWindow() || window->editor == nullptr) {
    ShowTextBox(
        "\x03Run File in Window runs the input file in the editor window in front: open the "
        "file first (F3).",
        tui::mfInformation | tui::mfOKButton);
    return;
  }
  tui::TFileEditor& editor = *window->editor;
  // The workflow is given a path, not the text, so the disk copy must be current; an unnamed text
  // is saved even when unmodified.
  if ((editor.modified() || editor.fileName().empty()) && !editor.Save()) return;
  // Read after Save, which may have just given the text its name.
  const std::string path = editor.fileName();
  if (path.empty()) return;
  const std::optional<MethodId> method =
      ChooseMethodForFile(path, MethodByBatchName(LastMethodFor(path)));
  if (!method) return;
  // Remembered before the run, so the choice stands however the run ends; a cancelled list leaves
  // the earlier one.
  RememberMethodFor(path, Method(*method).batch_name);
  workflow.RunFile(Method(*method), path);
}

}  // namespace sumvelta
