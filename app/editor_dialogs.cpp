#include "app/editor_dialogs.h"

#include <sys/stat.h>

#include <string>

#include "app/messages.h"
#include "app/resource_dialogs.h"
#include "methodio/input_source.h"
#include "methodio/messages.h"
#include "platform/tui/core/desktop.h"
#include "platform/tui/core/program.h"
#include "platform/tui/editor/editor.h"
#include "resources/strings.h"

namespace sumvelta {

namespace {

using tui::EditorDialog;

// The path an editor passes, as a message shows it.
std::string PathOf(const void* info) {
  return info != nullptr ? DisplayPath(*static_cast<const std::string*>(info)) : std::string();
}

// The path of a file that failed, as a message shows it.
std::string FailedPath(const void* info) {
  return info != nullptr ? DisplayPath(static_cast<const tui::FileFailure*>(info)->path)
                         : std::string();
}

// Why a file operation failed, in the words the messages about input files
// and reports use; empty when nothing more is known. A missing file is "File
// Not Found" when it was to be read, "Path Not Found" when it was to be
// created (its directory is missing).
std::string ReasonOf(const tui::FileFailure& failure, bool reading) {
  if (failure.error != 0) {
    return reading ? IoErrorReason(OpenErrorCode(failure.path, failure.error))
                   : FileErrorReason(failure.error);
  }
  struct stat st {};
  if (::stat(failure.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    return IoErrorReason(kNotRegularFile);
  }
  return {};
}

// The message of the string list under key for a file that failed, with
// the reason on a line of its own.
std::uint16_t ShowFailure(int key, const void* info, bool reading) {
  if (info == nullptr) return ShowMessage(key, {}, kErrorBox);
  const auto& failure = *static_cast<const tui::FileFailure*>(info);
  std::string text = FormatMessage(key, DisplayPath(failure.path));
  const std::string reason = ReasonOf(failure, reading);
  if (!reason.empty()) text += "\n\x03" + reason;
  return ShowTextBox(text, kErrorBox);
}

// The Save As dialog on the editor's name (in and out); it starts on all
// files of the current directory for an untitled text.
std::uint16_t SaveAs(std::string* name) {
  if (name == nullptr) return tui::cmCancel;
  tui::TDataRecord record{name->empty() ? std::string("*.*") : *name};
  const std::uint16_t result = ExecuteResourceDialog("SaveAsDialog", &record);
  if (result != tui::cmCancel) {
    if (const auto* chosen = std::get_if<std::string>(&record.front())) *name = *chosen;
  }
  return result;
}

// A search dialog on one of the editor's records (in and out).
template <class Record>
std::uint16_t SearchDialog(const char* key, Record* rec) {
  if (rec == nullptr) return tui::cmCancel;
  tui::TDataRecord record = rec->ToRecord();
  const std::uint16_t result = ExecuteResourceDialog(key, &record);
  if (result != tui::cmCancel) rec->FromRecord(record);
  return result;
}

std::uint16_t ReplacePrompt(const tui::TPoint* cursor) {
  const tui::TDesktop* desktop = tui::TProgram::desktop;
  if (desktop == nullptr) return tui::cmCancel;
  const int row = cursor != nullptr ? cursor->y : 0;
  return ShowMessageAt(ReplacePromptBounds(desktop->size(), desktop->origin(), row), 8, {},
                       kQuestionBox);
}

}  // namespace

std::uint16_t EditorDialogHandler(EditorDialog dialog, void* info) {
  switch (dialog) {
    case EditorDialog::kOutOfMemory:
      return ShowMessage(1, {}, kErrorBox);
    case EditorDialog::kReadError:
      return ShowFailure(2, info, true);
    case EditorDialog::kWriteError:
      return ShowFailure(3, info, false);
    case EditorDialog::kCreateError:
      return ShowFailure(4, info, false);
    case EditorDialog::kSaveModified:
      return ShowMessage(5, PathOf(info), kQuestionBox);
    case EditorDialog::kSaveUntitled:
      return ShowMessage(6, {}, kQuestionBox);
    case EditorDialog::kSaveAs:
      return SaveAs(static_cast<std::string*>(info));
    case EditorDialog::kFind:
      return SearchDialog("FindDialog", static_cast<tui::TFindDialogRec*>(info));
    case EditorDialog::kSearchFailed:
      return ShowMessage(7, {}, kErrorBox);
    case EditorDialog::kReplace:
      return SearchDialog("ReplaceDialog", static_cast<tui::TReplaceDialogRec*>(info));
    case EditorDialog::kReplacePrompt:
      return ReplacePrompt(static_cast<const tui::TPoint*>(info));
    case EditorDialog::kFileTooLarge:
      // The message says why already.
      return ShowMessage(17, FailedPath(info), kErrorBox);
    case EditorDialog::kChangedOnDisk:
      return ShowMessage(18, PathOf(info), kQuestionBox);
    case EditorDialog::kReadOnly:
      return ShowMessage(19, PathOf(info), kQuestionBox);
    case EditorDialog::kOpenLargeFile:
      return ShowMessage(20, PathOf(info), kQuestionBox);
  }
  return tui::cmCancel;
}

}  // namespace sumvelta
