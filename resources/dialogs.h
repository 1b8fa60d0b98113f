#pragma once
// The shell's dialogs, built in code and looked up by key.
//
// Data records (TDataRecord, one value per entry):
//   "FileOpenDialog", "SaveAsDialog", "FilePrintDialog": {file name}; in, a
//       name, a path or a wildcard ("*.*"); out, the chosen file's full path
//       as the file system spells it (never cut).
//   "ChDirDialog": none; OK has changed the current directory.
//   "FindDialog": {find text, option bits}; "ReplaceDialog": {find text,
//       replacement text, option bits}; bits: case sensitive 1, whole words
//       only 2, prompt on replace 4, replace all 8.
//   "ColorSelectDialog": {palette}: the application palette of the current
//       mode as a string of its attribute bytes (PaletteRecord); after OK
//       the caller copies it back (ApplyPaletteRecord) and redraws.
//   "AboutDialog": none.

#include <memory>
#include <string_view>

#include "platform/tui/core/dialog.h"
#include "platform/tui/core/palette.h"

namespace sumvelta {

// A new dialog for the key ("AboutDialog", ...), set to be centred, not yet
// shown; nullptr for a key this store does not hold.
std::unique_ptr<tui::TDialog> LoadDialog(std::string_view key);

// The colour dialog's record for a palette, and the palette back from a
// record the dialog filled; false (palette unchanged) when the record holds
// no palette of the same size.
tui::TDataRecord PaletteRecord(const tui::TPalette& palette);
bool ApplyPaletteRecord(const tui::TDataRecord& record, tui::TPalette& palette);

}  // namespace sumvelta
