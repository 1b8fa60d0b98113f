#pragma once
// The help command: finds the help file and shows help for the current
// context.

#include <string>

#include "platform/tui/core/event.h"

namespace sumvelta {

inline constexpr const char* kHelpFileName = "VELTHELP.HLP";

// True only while help is being opened or shown, so that F1 inside the help
// viewer opens no second one.
extern bool HelpActive;

// The help file in the current directory, else in the program's directory;
// empty when neither holds a readable one.
std::string FindHelpFile(const std::string& program_path);

// Handles a help command that the application has just fetched: shows help
// for help_ctx (the help file searched beside ExePath), or "Could not open help file." when there
// is no help file, in which case the command stays in the event. Does nothing while help is active
// already or when the event is not the help command.
void HandleHelpCommand(tui::TEvent& event, std::uint16_t help_ctx);

}  // namespace sumvelta
