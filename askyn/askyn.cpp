// askyn: asks "Y, N or Abort" and answers through the exit code, for scripts.
//
//   askyn && echo no || echo yes      # 255 for y or Y, 0 for anything else
//
// From a terminal one key is read without waiting for Enter and echoed;
// Ctrl+C ends the program through the terminal's normal interrupt (the
// "Abort" answer). From redirected input the first byte is the answer. The
// terminal's settings are restored on every way out.

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace {

constexpr char kPrompt[] = "Please enter Y, N or Abort. (default = N)  ";

struct termios g_saved;
volatile sig_atomic_t g_restore = 0;

void RestoreTerminal() {
  if (g_restore) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
    g_restore = 0;
  }
}

void OnSignal(int sig) {
  RestoreTerminal();
  const char newline[] = "\n";
  (void)!write(STDOUT_FILENO, newline, 1);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void WriteAll(const char* text, std::size_t n) {
  while (n > 0) {
    const ssize_t written = write(STDOUT_FILENO, text, n);
    if (written <= 0) return;
    text += written;
    n -= static_cast<std::size_t>(written);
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
  WriteAll(kPrompt, sizeof kPrompt - 1);

  const bool terminal = isatty(STDIN_FILENO) != 0;
  if (terminal && tcgetattr(STDIN_FILENO, &g_saved) == 0) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) std::signal(sig, OnSignal);
    struct termios raw = g_saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));  // ISIG stays: Ctrl+C interrupts
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    g_restore = 1;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  }

  unsigned char key = 0;
  ssize_t got;
  do {
    got = read(STDIN_FILENO, &key, 1);
  } while (got < 0 && errno == EINTR);
  if (got != 1) key = 0;  // no input at all: the default answer

  if (terminal && (key == 0x1B || key >= 0x80)) DrainRestOfKey();
  if (key >= 0x20 && key < 0x7F) WriteAll(reinterpret_cast<const char*>(&key), 1);
  RestoreTerminal();
  WriteAll("\n\r", 2);
  return key == 'y' || key == 'Y' ? 255 : 0;
}
