#pragma once
// The function through which the editors show their messages and run their
// dialogs (installed at start-up as tui::TEditor::editorDialog).

#include <cstdint>

#include "platform/tui/editor/editor_dialog.h"

namespace sumvelta {

// Shows the message or runs the dialog for the editor's situation and hands
// back the command that ended it (cmCancel for a situation it does not
// know, or when no program runs):
//   out of memory 1; cannot read 2, write 3, create 4 (the full path);
//   a modified file closing 5 (its path) or untitled text 6, asked Yes, No
//   or Cancel; file too large 17 (its path); search string not found 7;
//   the Save As, Find and Replace dialogs on the editor's records; the
//   replace prompt 8, placed so that it never covers the cursor's line; a
//   file changed on disk since it was read 18 (its path), asked to
//   overwrite.
std::uint16_t EditorDialogHandler(tui::EditorDialog dialog, void* info);

}  // namespace sumvelta
