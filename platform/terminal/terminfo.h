#pragma once
// What the terminfo database says about a terminal, as far as full-screen
// drawing and key decoding need it.

#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/terminal.h"

namespace term {

struct TerminalCaps {
  std::string name;    // the terminfo name looked up
  bool found = false;  // false: the entry is missing and the defaults stand
  // The terminal can place the cursor anywhere (cup). False for an entry
  // without it, for "dumb" and when no name is given.
  bool cursor_addressing = true;
  // Entering and leaving the alternate screen; empty when the terminal has
  // none (the Linux console): the screen is then cleared on leaving.
  std::string enter_alt_screen = "\x1b[?1049h";
  std::string exit_alt_screen = "\x1b[?1049l";
  // Application cursor and keypad mode, in which the key sequences of the
  // entry hold.
  std::string keypad_on;
  std::string keypad_off;
  std::string cursor_hide = "\x1b[?25l";
  std::string cursor_show = "\x1b[?25h";
  std::string bell_bytes = "\a";
  int colors = 16;
  // The entry announces synchronized output (the Sync extension).
  bool synchronized_output = false;
  // Inserting and deleting characters and lines, erasing, scrolling a
  // region: each capability whose numbers the entry writes as plain
  // decimals, without padding delays.
  EditingCaps editing = EditingCaps::Xterm();
  // The unmodified editing and function keys (and a few Shift ones) as the
  // entry spells them.
  std::vector<std::pair<std::string, KeyEvent>> key_sequences;
};

// Looks `name` up in the terminfo database (empty: $TERM). Never fails: a
// missing entry gives the xterm-like defaults with `found` false (and
// cursor addressing unless the name is empty or "dumb").
TerminalCaps LoadTerminalCaps(const std::string& name);

// The Linux console (TERM=linux...), which has ways of its own.
bool IsLinuxConsole(const TerminalCaps& caps);

// How the renderer draws on such a terminal (synchronized output aside,
// which the terminal is asked about).
RenderOptions RenderOptionsFor(const TerminalCaps& caps);

}  // namespace term
