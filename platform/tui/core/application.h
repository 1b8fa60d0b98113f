#pragma once
// TApplication: the program with the standard desktop commands: Tile and
// Cascade arrange the desktop's tileable windows, DOS shell suspends the
// screen and runs the command shell.

#include "platform/tui/core/program.h"

namespace tui {

class TApplication : public TProgram {
 public:
  explicit TApplication(term::Terminal& terminal);

  void HandleEvent(TEvent& event) override;
  // The area Tile and Cascade use (the desktop's extent).
  virtual TRect GetTileRect();
  void Tile();
  void Cascade();
  // Leaves the screen, writes the shell message, runs the shell named by
  // SHELL (or /bin/sh) and redraws everything on return.
  virtual void DosShell();
  // Written to standard output before the shell starts.
  virtual void WriteShellMsg();
};

}  // namespace tui
