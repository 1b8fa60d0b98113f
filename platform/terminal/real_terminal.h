#pragma once
// The terminal the program runs in: the controlling tty in full-screen mode.

#include <memory>
#include <optional>
#include <string>

#include "platform/terminal/terminal.h"

namespace term {

struct TerminalOptions {
  // The terminal device; a test passes the slave side of a pseudo-terminal.
  std::string device = "/dev/tty";
  // The terminfo name; empty: $TERM.
  std::string terminfo_name;
  // How long an ESC waits for the rest of a sequence before it counts as
  // the Esc key; 0: $ESCDELAY in milliseconds if set, else 40 ms.
  int escape_timeout_ms = 0;
  // Synchronized output (DEC mode 2026); unset: used when the terminfo
  // entry announces it or the terminal answers the mode query that it has
  // it. $SUMVELTA_SYNC=0 or 1 decides when unset.
  std::optional<bool> synchronized_output;
  bool mouse = true;            // button and drag reports (1000, 1002) in SGR form (1006)
  bool bracketed_paste = true;  // 2004
};

// Why the terminal that `options` name (terminfo_name, else $TERM) cannot
// be used full screen, as one short sentence: it cannot place the cursor
// ($TERM unset or "dumb", or a terminfo entry without cursor addressing).
// Nothing when it can, or when the name has no terminfo entry (an xterm is
// assumed then).
std::optional<std::string> WhyNotFullScreen(const TerminalOptions& options = {});

// Opens the terminal for full-screen use: raw mode (Ctrl+C, Ctrl+S, Ctrl+Z
// and the rest arrive as keys), the alternate screen, mouse and bracketed
// paste on, SIGWINCH through a self-pipe. The terminal is given back when
// the object is destroyed and on every other way out (see exit_guard.h).
// Returns nullptr, with the reason in *error if given, having written
// nothing, when the terminal cannot be used full screen (WhyNotFullScreen),
// when the device cannot be opened or is not a terminal, or when a terminal
// is open already.
std::unique_ptr<Terminal> OpenTerminal(const TerminalOptions& options = {},
                                       std::string* error = nullptr);

}  // namespace term
