#include "platform/host/host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace host {

TimeOfDay LocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec};
}

std::string ProgramPath() {
  std::error_code ec;
  // The kernel keeps this link to the running executable; the error_code overload reports a failed
  // read without throwing.
  const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : path.string();
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  // For "/file" the cut below would give "", which means no directory at all.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string FindFile(const std::string& name, const std::vector<std::string>& directories) {
  for (const std::string& dir : directories) {
    const std::string candidate = dir.empty() ? name : dir + "/" + name;
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), R_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

std::string ShellPath() {
  const char* shell = std::getenv("SHELL");
  return shell != nullptr && *shell != '\0' ? shell : "/bin/sh";
}

int ReserveStandardDescriptors() {
  int closed = 0;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    closed |= 1 << fd;
    // The lower descriptors are open, so the lowest free one is fd itself.
    const int opened = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
  return closed;
}

namespace {

volatile sig_atomic_t g_shell_signal = 0;

extern "C" void NoteEndingSignal(int sig) {
  g_shell_signal = sig;
}
extern "C" void NoteChild(int) {}

using Clock = std::chrono::steady_clock;

// Waits up to timeout for the child to end; true when it has.
bool WaitForEnd(pid_t child, Clock::duration timeout) {
  const Clock::time_point end = Clock::now() + timeout;
  for (;;) {
    int status;
    const pid_t r = ::waitpid(child, &status, WNOHANG);
    if (r == child || (r < 0 && errno == ECHILD)) return true;
    if (Clock::now() >= end) return false;
    struct timespec pause {
      0, 20 * 1000 * 1000
    };
    ::nanosleep(&pause, nullptr);
  }
}

// Sends sig to the shell's process group (the shell itself when it left it).
void SignalShell(pid_t shell, int sig) {
  if (::kill(-shell, sig) != 0) ::kill(shell, sig);
}

// Ends the shell and its process group with sig; what does not end in time
// is hung up, then killed.
void EndShell(pid_t shell, int sig) {
  constexpr auto kGrace = std::chrono::seconds(2);
  SignalShell(shell, sig);
  SignalShell(shell, SIGCONT);  // a stopped process acts on the signal only when continued
  if (WaitForEnd(shell, kGrace)) return;
  if (sig != SIGHUP) {
    SignalShell(shell, SIGHUP);
    if (WaitForEnd(shell, kGrace)) return;
  }
  SignalShell(shell, SIGKILL);
  while (::waitpid(shell, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// Gives the terminal's foreground to group; SIGTTOU would stop a caller
// that is not in the foreground itself.
void GiveTerminal(int tty, pid_t group) {
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &old);
  ::tcsetpgrp(tty, group);
  sigaction(SIGTTOU, &old, nullptr);
}

}  // namespace

ShellRun RunShell() {
  const std::string shell = ShellPath();
  ShellRun run;

  // The terminal is handed over only when this program is in its foreground.
  const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  const bool foreground = tty >= 0 && ::tcgetpgrp(tty) == ::getpgrp();
  termios mode{};
  const bool have_mode = foreground && ::tcgetattr(tty, &mode) == 0;

  // The shell owns the keyboard while it runs: the interrupt keys are ignored
  // here. SIGTERM, SIGHUP and SIGCHLD are blocked except while waiting, so
  // none is missed between a check and the wait.
  struct sigaction ignore {
  }, note{}, child_note{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  note.sa_handler = NoteEndingSignal;
  sigemptyset(&note.sa_mask);
  child_note.sa_handler = NoteChild;
  sigemptyset(&child_note.sa_mask);
  struct sigaction old_int {
  }, old_quit{}, old_term{}, old_hup{}, old_chld{};
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  sigaction(SIGCHLD, &child_note, &old_chld);
  sigaction(SIGTERM, nullptr, &old_term);
  sigaction(SIGHUP, nullptr, &old_hup);
  // A signal ignored by whoever started the program stays ignored.
  if (old_term.sa_handler != SIG_IGN) sigaction(SIGTERM, &note, nullptr);
  if (old_hup.sa_handler != SIG_IGN) sigaction(SIGHUP, &note, nullptr);
  sigset_t blocked, old_mask;
  sigemptyset(&blocked);
  for (int sig : {SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&blocked, sig);
  sigprocmask(SIG_BLOCK, &blocked, &old_mask);
  g_shell_signal = 0;

  // The child reports a failed exec through this pipe; it closes on success.
  int report[2] = {-1, -1};
  if (::pipe2(report, O_CLOEXEC) != 0) report[0] = report[1] = -1;
  const pid_t child = ::fork();
  if (child == 0) {
    // Ignored signals stay ignored across exec: give the shell the defaults.
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    sigprocmask(SIG_SETMASK, &old_mask, nullptr);
    ::setpgid(0, 0);
    if (foreground) GiveTerminal(tty, ::getpid());
    ::execl(shell.c_str(), shell.c_str(), static_cast<char*>(nullptr));
    const int error = errno;
    if (report[1] >= 0) (void)!::write(report[1], &error, sizeof error);
    ::_exit(127);
  }
  int exec_error = 0;
  if (child < 0) {
    exec_error = errno;
  } else {
    ::setpgid(child, child);  // both sides, whichever runs first
    if (foreground) GiveTerminal(tty, child);
    if (report[1] >= 0) ::close(report[1]);
    report[1] = -1;
    if (report[0] >= 0) {
      ssize_t n;
      while ((n = ::read(report[0], &exec_error, sizeof exec_error)) < 0 && errno == EINTR) {
      }
      if (n != sizeof exec_error) exec_error = 0;
    }
  }
  for (int fd : report) {
    if (fd >= 0) ::close(fd);
  }

  int status = 0;
  int ending_signal = 0;
  if (child > 0) {
    sigset_t waiting = old_mask;
    for (int sig : {SIGTERM, SIGHUP, SIGCHLD}) sigdelset(&waiting, sig);
    // A shell that stops (Ctrl+Z in a program that does not expect it) is
    // continued at once: nothing else could continue it later. Without the
    // terminal's foreground a stop is its own business.
    const int options = WNOHANG | (foreground ? WUNTRACED : 0);
    for (;;) {
      const pid_t r = ::waitpid(child, &status, options);
      if (r == child && WIFSTOPPED(status)) {
        GiveTerminal(tty, child);
        SignalShell(child, SIGCONT);
        continue;
      }
      if (r == child || (r < 0 && errno != EINTR)) break;
      if (g_shell_signal != 0) {
        ending_signal = g_shell_signal;
        EndShell(child, ending_signal);
        break;
      }
      sigsuspend(&waiting);
    }
  }

  if (foreground) GiveTerminal(tty, ::getpgrp());
  if (ending_signal != 0 && have_mode) ::tcsetattr(tty, TCSANOW, &mode);
  if (tty >= 0) ::close(tty);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  sigaction(SIGTERM, &old_term, nullptr);
  sigaction(SIGHUP, &old_hup, nullptr);
  sigaction(SIGCHLD, &old_chld, nullptr);
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  if (ending_signal != 0) ::raise(ending_signal);  // ends the program as the signal would have

  if (exec_error != 0) {
    run.error = "The shell " + shell + " cannot be run: " + std::strerror(exec_error);
    return run;
  }
  run.started = true;
  if (child > 0 && ending_signal == 0 && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

void WaitForKey() {
  const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return;
  termios saved{};
  if (::tcgetattr(tty, &saved) == 0) {
    termios one_key = saved;
    one_key.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    one_key.c_cc[VMIN] = 1;
    one_key.c_cc[VTIME] = 0;
    ::tcsetattr(tty, TCSAFLUSH, &one_key);
    unsigned char key;
    while (::read(tty, &key, 1) < 0 && errno == EINTR) {
    }
    // The rest of a key that sends several bytes goes with it.
    ::tcsetattr(tty, TCSAFLUSH, &saved);
  }
  ::close(tty);
}

}  // namespace host
