#include "fileio/signals.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fileio {

namespace {

// Plain data in static storage: signal handlers read it.
struct Unfinished {
  volatile sig_atomic_t used = 0;
  char path[PATH_MAX] = {};
};
constexpr int kPlaces = 16;  // more files than a program writes at once
Unfinished g_unfinished[kPlaces];

// The signals whose default action ends the program, faults included
// (SIGXFSZ has its own handling, see FailWritesPastTheSizeLimit).
constexpr int kEndingSignals[] = {SIGHUP,    SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                  SIGFPE,    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                  SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
constexpr int kMaxSignal = 65;

extern "C" void RemoveAndEnd(int sig) {
  const int saved_errno = errno;
  RemoveUnfinishedFiles();
  // Raised again under the default action once this handler returns (the
  // signal is blocked until then); a fault simply happens again.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigemptyset(&fallback.sa_mask);
  ::sigaction(sig, &fallback, nullptr);
  ::raise(sig);
  errno = saved_errno;
}

extern "C" void IgnoreFileSizeSignal(int) {}

// Whether sig has its default action now.
bool HasDefaultAction(int sig) {
  struct sigaction current {};
  if (::sigaction(sig, nullptr, &current) != 0) return false;
  return !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL;
}

void Install(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  ::sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(sig, &action, nullptr);
}

}  // namespace

int ListUnfinished(const char* path) {
  const std::size_t length = std::strlen(path);
  if (length >= PATH_MAX) return -1;
  for (int i = 0; i < kPlaces; ++i) {
    if (g_unfinished[i].used) continue;
    std::memcpy(g_unfinished[i].path, path, length + 1);
    g_unfinished[i].used = 1;
    return i;
  }
  return -1;
}

void UnlistUnfinished(int place) {
  if (place >= 0 && place < kPlaces) g_unfinished[place].used = 0;
}

void RemoveUnfinishedFiles() {
  for (Unfinished& file : g_unfinished) {
    if (!file.used) continue;
    file.used = 0;
    ::unlink(file.path);
  }
}

void RemoveUnfinishedFilesOnSignals() {
  for (int sig : kEndingSignals) {
    if (HasDefaultAction(sig)) Install(sig, RemoveAndEnd);
  }
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < kMaxSignal; ++sig) {
    if (HasDefaultAction(sig)) Install(sig, RemoveAndEnd);
  }
}

void FailWritesPastTheSizeLimit() {
  if (HasDefaultAction(SIGXFSZ)) Install(SIGXFSZ, IgnoreFileSizeSignal);
}

}  // namespace fileio
