#pragma once
// Starting the desktop.

#include <string>
#include <vector>

#include "platform/terminal/terminal.h"

namespace sumvelta {

// The program's own path, where the help file is looked for after the
// current directory; set at start-up, empty when it cannot be found.
extern std::string ExePath;

// The palette mode the desktop starts in on a terminal: from the colours it
// shows and NO_COLOR (see tui::PaletteModeFor).
int StartPaletteMode(const term::Terminal& terminal);

// Runs the desktop on the user's terminal until Exit. Returns the exit code:
// 0 after Exit, 1 when there is no terminal to run on (the reason on
// standard error).
int RunDesktop(const std::vector<std::string>& files);

}  // namespace sumvelta
