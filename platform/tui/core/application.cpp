/*
 * Carries out the tile, cascade and shell commands that are still uncleared after the base program
 * has seen them, then clears them.
 */
#include "platform/tui/core/application.h"

#include <cstdio>

#include "platform/host/host.h"
#include "platform/tui/core/desktop.h"

namespace tui {

TApplication::TApplication(term::Terminal& terminal) : TProgram(terminal) {}

TRect TApplication::GetTileRect() {
  return desktop != nullptr ? desktop->GetExtent() : GetExtent();
}

void TApplication::Tile() {
  if (desktop != nullptr) desktop->Tile(GetTileRect());
}

void TApplication::Cascade() {
  if (desktop != nullptr) desktop->Cascade(GetTileRect());
}

void TApplication::WriteShellMsg() {
  std::printf("Type exit to return...\n");
}

void TApplication::DosShell() {
  // The terminal is given up before anything is printed, and the flush puts the message out before
  // the shell writes its own output.
  terminal().Suspend();
  WriteShellMsg();
  std::fflush(stdout);
  // The shell's own exit status means nothing here; a shell that cannot run
  // says why before the screen comes back.
  if (const host::ShellRun shell = host::RunShell(); !shell.started) {
    std::printf("%s\nPress any key to return...", shell.error.c_str());
    std::fflush(stdout);
    // Waits here because Resume and Redraw would cover the error text.
    host::WaitForKey();
  }
  terminal().Resume();
  Redraw();
}

void TApplication::HandleEvent(TEvent& event) {
  TProgram::HandleEvent(event);
  // The base class may already have handled and cleared the event.
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmTile:
      Tile();
      ClearEvent(event);
      break;
    case cmCascade:
      Cascade();
      ClearEvent(event);
      break;
    case cmDosShell:
      DosShell();
      ClearEvent(event);
      break;
    default:
      break;
  }
}

}  // namespace tui
