#pragma once
// The shell's dialogs, built in code and looked up by key.

#include <memory>
#include <string_view>

#include "platform/tui/core/dialog.h"

namespace sumvelta {

// A new dialog for the key ("AboutDialog", ...), not yet centred or shown;
// nullptr for a key this store does not hold.
std::unique_ptr<tui::TDialog> LoadDialog(std::string_view key);

}  // namespace sumvelta
