#pragma once
// Gives the terminal back on every way out of the program: normal exit
// (std::atexit), std::terminate, SIGTERM, SIGHUP, SIGINT, SIGQUIT and the
// fatal signals (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL), and every other
// signal whose default action ends the program while it has that action
// (SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
// SIGTRAP, SIGSYS, SIGPWR, SIGSTKFLT, SIGIO and the real-time signals). Each
// is then raised again with the disposition it had before, so the program
// ends as the signal would have ended it, after removing the scratch files
// of saves it cut short (fileio::RemoveUnfinishedFiles). SIGTSTP from
// outside gives the terminal back before the program stops; when the stop
// does not happen (an orphaned process group is not stopped), the owner is
// woken as by SIGCONT and takes the terminal again at once.
//
// It also forwards SIGWINCH and SIGCONT to a self-pipe, as the byte 'W' or
// 'C', so that a poll() loop sees them.
//
// The record of what to restore is process-wide and read by signal
// handlers; one guard exists at a time.

#include <termios.h>

#include <string_view>

namespace term {

class ExitGuard {
 public:
  // Installs the handlers; the previous dispositions come back with the
  // destructor. Signals that were ignored stay ignored.
  explicit ExitGuard(int wake_fd);
  ~ExitGuard();
  ExitGuard(const ExitGuard&) = delete;
  ExitGuard& operator=(const ExitGuard&) = delete;

  // From now on every way out writes `leave_bytes` to `fd` and puts back
  // `saved` (the mode before raw mode). At most 1024 bytes are kept.
  void Arm(int fd, const termios& saved, std::string_view leave_bytes);
  // Stops restoring (the owner restored the terminal itself).
  void Disarm();
  // Restores now if armed, then disarms. Async-signal-safe.
  static void RestoreNow();
};

}  // namespace term
