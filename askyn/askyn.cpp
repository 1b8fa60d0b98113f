// askyn: asks "Y, N or Abort" and answers through the exit code, for scripts.
//
//   askyn && echo no || echo yes      # 255 for y or Y, 0 for anything else
//
// From a terminal one key is read without waiting for Enter and echoed;
// Ctrl+C ends the program through the terminal's normal interrupt (the
// "Abort" answer). From redirected input the first byte is the answer. The
// terminal's settings are restored on every way out (every signal whose
// default action ends the program included), and while the program is
// stopped (Ctrl+Z): when it is continued it takes the terminal again and
// shows the prompt anew.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kPrompt[] = "Please enter Y, N or Abort. (default = N)  ";

// The signals whose default action ends the program (the real-time signals
// too, see main).
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                                  SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                                  SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                  SIGPROF, SIGIO,   SIGPWR,    SIGSYS};

struct termios g_saved;
struct termios g_one_key;
volatile sig_atomic_t g_restore = 0;    // the terminal is (or may be) in one-key mode
volatile sig_atomic_t g_prompting = 0;  // the key is still awaited

void WriteAll(const char* text, std::size_t n) {
  while (n > 0) {
    const ssize_t written = write(STDOUT_FILENO, text, n);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    n -= static_cast<std::size_t>(written);
  }
}

void RestoreTerminal() {
  if (g_restore) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
    g_restore = 0;
  }
}

// The flag is raised before the mode changes: a signal that lands just after
// the change still finds it and gives the terminal back.
void EnterOneKeyMode() {
  g_restore = 1;
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_one_key) != 0) g_restore = 0;
}

void OnSignal(int sig) {
  RestoreTerminal();
  const char newline[] = "\n";
  (void)!write(STDOUT_FILENO, newline, 1);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// The terminal is restored before sig ends the program; a signal that was
// ignored when the program started stays ignored.
void RestoreBefore(int sig) {
  struct sigaction old {};
  if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
  std::signal(sig, OnSignal);
}

// Ctrl+Z: the shell gets the terminal back in line mode, then the program
// stops as it would have.
void OnStop(int) {
  const int saved_errno = errno;
  RestoreTerminal();
  WriteAll("\n", 1);
  struct sigaction dfl {
  }, ours{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &ours);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);  // stopped here until continued; OnContinue has run by then
  sigaction(SIGTSTP, &ours, nullptr);
  errno = saved_errno;
}

// Continued (after Ctrl+Z, or a stop from outside): one-key mode again, and
// the prompt where the user now looks.
void OnContinue(int) {
  const int saved_errno = errno;
  if (g_prompting) {
    EnterOneKeyMode();
    WriteAll("\r", 1);
    WriteAll(kPrompt, sizeof kPrompt - 1);
  }
  errno = saved_errno;
}

// A closed standard descriptor gets /dev/null, opened the other way round so
// that using it still fails: nothing else can land on it.
void ReserveStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

// A key that sends several bytes (a cursor key's escape sequence, a
// non-ASCII character) is read whole, so none of it is left behind for the
// shell to see as typed input.
void DrainRestOfKey() {
  pollfd pfd{STDIN_FILENO, POLLIN, 0};
  unsigned char byte;
  while (poll(&pfd, 1, 30) > 0 && read(STDIN_FILENO, &byte, 1) == 1) {
  }
}

}  // namespace

int main() {
  ReserveStandardDescriptors();
  WriteAll(kPrompt, sizeof kPrompt - 1);

  const bool terminal = isatty(STDIN_FILENO) != 0;
  if (terminal && tcgetattr(STDIN_FILENO, &g_saved) == 0) {
    g_one_key = g_saved;
    g_one_key.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));  // ISIG stays: Ctrl+C interrupts
    g_one_key.c_cc[VMIN] = 1;
    g_one_key.c_cc[VTIME] = 0;
    for (int sig : kEndingSignals) RestoreBefore(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) RestoreBefore(sig);
    std::signal(SIGTSTP, OnStop);
    std::signal(SIGCONT, OnContinue);
    g_prompting = 1;
    EnterOneKeyMode();
  }

  unsigned char key = 0;
  ssize_t got;
  do {
    got = read(STDIN_FILENO, &key, 1);
  } while (got < 0 && errno == EINTR);
  g_prompting = 0;
  if (got != 1) key = 0;  // no input at all: the default answer

  if (terminal && (key == 0x1B || key >= 0x80)) DrainRestOfKey();
  if (key >= 0x20 && key < 0x7F) WriteAll(reinterpret_cast<const char*>(&key), 1);
  RestoreTerminal();
  WriteAll("\n\r", 2);
  return key == 'y' || key == 'Y' ? 255 : 0;
}
