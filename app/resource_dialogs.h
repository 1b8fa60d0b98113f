#pragma once
// The dialogs of the resource store, run on the application's desktop.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/tui/core/dialog.h"

namespace sumvelta {

// Runs the dialog stored under key modally on the desktop, centred, with the
// data record (nullptr for none), which it fills unless cancelled. Returns
// the command that ended it; cmCancel when the key names no dialog.
std::uint16_t ExecuteResourceDialog(std::string_view key, tui::TDataRecord* data);

// Runs the file dialog stored under key, starting on start: a wildcard
// ("*.*", all files), a directory, or a file's path (the dialog opens in
// its directory with its name in the name field). The name chosen, or
// nothing when it was cancelled.
std::optional<std::string> ChooseFileName(std::string_view key, const std::string& start = "*.*");

}  // namespace sumvelta
