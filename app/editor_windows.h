#pragma once
// Editor windows on the desktop.

#include <string_view>

#include "platform/tui/core/window.h"

namespace sumvelta {

// Opens a new editor window on the file (an empty name: untitled text),
// covering the whole desktop, without a number, in front of the others
// (hidden unless visible). A file that cannot be read shows message 2 with
// its full path and opens nothing; returns the window or null.
tui::TWindow* OpenEditorWindow(std::string_view file_name, bool visible);

}  // namespace sumvelta
