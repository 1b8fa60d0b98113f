#include "platform/terminal/exit_guard.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "fileio/signals.h"

namespace term {
namespace {

// Everything a signal handler reads: plain data in static storage.
struct RestoreRecord {
  volatile sig_atomic_t armed = 0;
  int fd = -1;
  termios saved{};
  char leave[1024] = {};
  std::size_t leave_length = 0;
  int wake_fd = -1;
  volatile sig_atomic_t continued = 0;  // SIGCONT came since a stop began
};
RestoreRecord g_record;

// Signals that end the program, taken over even when a handler was set
// (the faults chain to it, so a sanitizer still reports).
constexpr int kTerminatingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                       SIGABRT, SIGBUS, SIGFPE, SIGILL};
// The other signals whose default action ends the program (the real-time
// signals too); taken over only while they have that default action.
constexpr int kOtherEndingSignals[] = {SIGUSR1, SIGUSR2,   SIGALRM, SIGPIPE, SIGXCPU,
                                       SIGXFSZ, SIGVTALRM, SIGPROF, SIGTRAP, SIGSYS,
                                       SIGPWR,  SIGSTKFLT, SIGIO};
constexpr int kMaxSignal = 65;
struct sigaction g_previous[kMaxSignal];
bool g_installed[kMaxSignal];

std::terminate_handler g_previous_terminate = nullptr;

void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Writes the leave bytes and puts the saved mode back; keeps the record.
void LeaveTerminal() {
  WriteAll(g_record.fd, g_record.leave, g_record.leave_length);
  // TCSAFLUSH also drops unread input: mouse reports still in flight would
  // otherwise land on the shell's command line.
  ::tcsetattr(g_record.fd, TCSAFLUSH, &g_record.saved);
}

extern "C" void OnTerminatingSignal(int sig) {
  const int saved_errno = errno;
  ExitGuard::RestoreNow();
  fileio::RemoveUnfinishedFiles();  // a save cut short leaves no scratch file
  // Raised again under the old disposition once this handler returns (the
  // signal is blocked until then); a fault simply happens again.
  ::sigaction(sig, &g_previous[sig], nullptr);
  ::raise(sig);
  errno = saved_errno;
}

extern "C" void OnStopSignal(int) {
  const int saved_errno = errno;
  const bool left = g_record.armed;
  if (left) LeaveTerminal();  // the owner enters again on SIGCONT
  g_record.continued = 0;
  struct sigaction dfl {
  }, ours{};
  dfl.sa_handler = SIG_DFL;
  ::sigemptyset(&dfl.sa_mask);
  ::sigaction(SIGTSTP, &dfl, &ours);
  sigset_t unblock;
  ::sigemptyset(&unblock);
  ::sigaddset(&unblock, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(SIGTSTP);  // stops here until continued
  ::sigaction(SIGTSTP, &ours, nullptr);
  // A continued program has had SIGCONT by now. Without it the stop did not
  // happen (the process group is orphaned, and nothing would ever continue
  // it): the owner takes the terminal back at once, as after a stop.
  if (left && !g_record.continued && g_record.wake_fd >= 0) {
    const char byte = 'C';
    (void)!::write(g_record.wake_fd, &byte, 1);
  }
  errno = saved_errno;
}

extern "C" void OnWakeSignal(int sig) {
  const int saved_errno = errno;
  const char byte = sig == SIGWINCH ? 'W' : 'C';
  if (sig == SIGCONT) g_record.continued = 1;
  if (g_record.wake_fd >= 0) (void)!::write(g_record.wake_fd, &byte, 1);
  errno = saved_errno;
}

void RestoreAtExit() {
  ExitGuard::RestoreNow();
}

[[noreturn]] void RestoreOnTerminate() {
  ExitGuard::RestoreNow();
  if (g_previous_terminate) g_previous_terminate();
  std::abort();
}

void Install(int sig, void (*handler)(int), int flags, bool only_default = false) {
  struct sigaction old {};
  if (sig <= 0 || sig >= kMaxSignal || ::sigaction(sig, nullptr, &old) != 0) return;
  const bool has_handler = (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL;
  if (old.sa_handler == SIG_IGN && !(old.sa_flags & SA_SIGINFO)) return;
  if (only_default && has_handler) return;
  struct sigaction action {};
  action.sa_handler = handler;
  ::sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  ::sigaction(sig, &action, &g_previous[sig]);
  g_installed[sig] = true;
}

// A stack for the fault handlers, so that a stack overflow still restores.
void EnsureAlternateStack() {
  static char stack[64 * 1024];
  stack_t current{};
  if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
  stack_t ours{};
  ours.ss_sp = stack;
  ours.ss_size = sizeof stack;
  ::sigaltstack(&ours, nullptr);
}

}  // namespace

ExitGuard::ExitGuard(int wake_fd) {
  g_record.wake_fd = wake_fd;
  static const bool once = [] {
    std::atexit(RestoreAtExit);
    g_previous_terminate = std::set_terminate(RestoreOnTerminate);
    return true;
  }();
  (void)once;
  EnsureAlternateStack();
  for (int sig : kTerminatingSignals) Install(sig, OnTerminatingSignal, SA_ONSTACK);
  for (int sig : kOtherEndingSignals) Install(sig, OnTerminatingSignal, SA_ONSTACK, true);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
    Install(sig, OnTerminatingSignal, SA_ONSTACK, true);
  }
  Install(SIGTSTP, OnStopSignal, SA_RESTART);
  Install(SIGWINCH, OnWakeSignal, SA_RESTART);
  Install(SIGCONT, OnWakeSignal, SA_RESTART);
}

ExitGuard::~ExitGuard() {
  RestoreNow();
  for (int sig = 0; sig < kMaxSignal; ++sig) {
    if (g_installed[sig]) ::sigaction(sig, &g_previous[sig], nullptr);
    g_installed[sig] = false;
  }
  g_record.wake_fd = -1;
}

void ExitGuard::Arm(int fd, const termios& saved, std::string_view leave_bytes) {
  g_record.armed = 0;
  g_record.fd = fd;
  g_record.saved = saved;
  g_record.leave_length = std::min(leave_bytes.size(), sizeof g_record.leave);
  std::memcpy(g_record.leave, leave_bytes.data(), g_record.leave_length);
  g_record.armed = 1;
}

void ExitGuard::Disarm() {
  g_record.armed = 0;
}

void ExitGuard::RestoreNow() {
  if (!g_record.armed) return;
  g_record.armed = 0;
  LeaveTerminal();
}

}  // namespace term
