#pragma once
// The help command: finds the help file and shows help for the current
// context in the help window.

#include <cstdint>
#include <string>

#include "platform/tui/core/event.h"
#include "platform/tui/core/geometry.h"

namespace sumvelta {

inline constexpr const char* kHelpFileName = "VELTHELP.HLP";

// True only while help is being opened or shown, so that F1 inside the help
// viewer opens no second one.
extern bool HelpActive;

// The help file in the current directory, else in the program's directory;
// empty when neither holds a readable regular file of that name.
std::string FindHelpFile(const std::string& program_path);

// Where a help window opens on a desktop of the given size: centred, as wide
// as the widest text a topic holds (80 columns with its frame) or the
// desktop, and all but two rows of the desktop high.
tui::TRect HelpWindowBounds(tui::TPoint desktop_size);

// Handles a help command that the application has just fetched: runs the help
// window on the help file (searched beside ExePath) at help_ctx, or at the
// contents for a view without a context (hcNoContext), and clears the
// command. When there is no sound help file it shows "Could not open help
// file." and leaves the command in the event. Does nothing while help is
// active already or when the event is not the help command.
void HandleHelpCommand(tui::TEvent& event, std::uint16_t help_ctx);

}  // namespace sumvelta
