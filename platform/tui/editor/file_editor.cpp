/*
 * Puts the user's decisions between the editor and its document. The document's load and save
 * calls return a status and ask nothing; the methods here turn a status that needs consent into a
 * dialog and, on cmYes, repeat the call with the matching permission. Real failures go through
 * Report, while a load or save that works refreshes the view. Closing runs through Valid, which
 * may call Save, which may turn into SaveAs, so a refusal anywhere along that path keeps the text
 * open.
 */
#include "platform/tui/editor/file_editor.h"

#include <filesystem>
#include <system_error>

#include "platform/tui/core/group.h"

namespace tui {

std::string FullPath(const std::string& name) {
  if (name.empty()) return {};
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(name, error);
  if (error) return name;
  // For example, "/a/b/../c" becomes "/a/c" even where b is a symbolic link to another directory.
  return path.lexically_normal().string();
}

TFileEditor::TFileEditor(const TRect& bounds, TScrollBar* h_scroll_bar, TScrollBar* v_scroll_bar,
                         TIndicator* indicator_view, const std::string& file_name)
    : TEditor(bounds, h_scroll_bar, v_scroll_bar, indicator_view) {
  if (!file_name.empty()) isValid = LoadFile(FullPath(file_name));
}

TFileEditor::TFileEditor(TStreamableInit) : TEditor(streamableInit) {}

bool TFileEditor::LoadFile(const std::string& name) {
  FileResult result = document().Load(name);
  if (result.status == FileResult::Status::kLargeFile) {
    std::string path = name;
    if (editorDialog(EditorDialog::kOpenLargeFile, &path) != cmYes) return false;
    result = document().Load(name, true);
  }
  // Covers both attempts: the second load opens the file afresh and can fail in its own way.
  if (!result.ok()) return Report(result);
  Refresh();
  return true;
}

bool TFileEditor::Report(const FileResult& result) {
  FileFailure failure{result.path, result.error};
  editorDialog(result.message, &failure);
  return false;
}

bool TFileEditor::AgreeToReplaceReadOnly(const std::string& name) {
  std::string path = name;
  return editorDialog(EditorDialog::kReadOnly, &path) == cmYes;
}

void TFileEditor::NameChanged() {
  Refresh();
  // The window's title shows the name.
  if (owner() != nullptr) owner()->DrawView();
}

TCommandSet TFileEditor::AvailableCommands() const {
  TCommandSet set = TEditor::AvailableCommands();
  set += cmSave;
  set += cmSaveAs;
  return set;
}

bool TFileEditor::Save() {
  if (document().untitled()) return SaveAs();
  // A file someone removed is simply written again; one that changed is
  // overwritten only when the user says so.
  FileResult result = document().Save(document().CheckDisk() == DiskChange::kRemoved);
  if (result.status == FileResult::Status::kChangedOnDisk) {
    std::string path = fileName();
    if (editorDialog(EditorDialog::kChangedOnDisk, &path) != cmYes) return false;
    result = document().Save(true);
  }
  if (result.status == FileResult::Status::kReadOnly) {
    if (!AgreeToReplaceReadOnly(fileName())) return false;
    // The first argument is true because a change on disk is settled by now: the model tests for
    // it before it tests for a read-only file.
    result = document().Save(true, true);
  }
  if (result.status == FileResult::Status::kNeedsName) return SaveAs();
  if (!result.ok()) return Report(result);
  NameChanged();
  return true;
}

bool TFileEditor::SaveAs() {
  std::string name = fileName();
  if (editorDialog(EditorDialog::kSaveAs, &name) == cmCancel) return false;
  // Made absolute before it is stored, so later saves reach the same file even if the current
  // directory changes.
  name = FullPath(name);
  if (name.empty()) return false;
  FileResult result = document().SaveAs(name);
  if (result.status == FileResult::Status::kReadOnly) {
    if (!AgreeToReplaceReadOnly(name)) return false;
    result = document().SaveAs(name, true);
  }
  if (!result.ok()) return Report(result);
  NameChanged();
  return true;
}

bool TFileEditor::Reload() {
  if (document().untitled()) return false;
  // A copy, because fileName() refers to the very string that a successful load assigns.
  const std::string name = fileName();
  const TPoint shown = delta;
  // Reset before loading, since LoadFile refreshes the view as soon as it succeeds; a failed load
  // puts the old position back.
  delta = {0, 0};
  if (LoadFile(name)) return true;
  delta = shown;
  return false;
}

void TFileEditor::HandleEvent(TEvent& event) {
  if (event.what == evCommand &&
      (event.message.command == cmSave || event.message.command == cmSaveAs)) {
    const bool save = event.message.command == cmSave;
    // The command is used up whatever the save returns; Save and SaveAs report failures
    // themselves.
    ClearEvent(event);
    if (save) {
      Save();
    } else {
      SaveAs();
    }
    return;
  }
  TEditor::HandleEvent(event);
}

bool TFileEditor::Valid(std::uint16_t command) {
  if (command == cmValid) return isValid;
  if (command != cmClose && command != cmQuit) return true;
  // The clipboard's text is scratch: it never asks.
  if (IsClipboard() || !modified()) return true;
  std::uint16_t answer;
  if (document().untitled()) {
    answer = editorDialog(EditorDialog::kSaveUntitled, nullptr);
  } else {
    std::string path = fileName();
    answer = editorDialog(EditorDialog::kSaveModified, &path);
  }
  switch (answer) {
    case cmYes:
      return Save();
    case cmNo:
      return true;
    default:
      return false;
  }
}

}  // namespace tui
