/*
 * Opens the real terminal code on a pseudo-terminal and checks both sides: the bytes written, the
 * events read and the line settings left behind. The Pty class plays the person and the screen,
 * typing into the master side and collecting output from it. Most tests first discard the opening
 * output, so later checks see just what the next step wrote. Tests about abnormal exits and stops
 * fork a child that holds the terminal, while the parent keeps the master and inspects what
 * remains.
 */
#include "platform/terminal/real_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/terminal/keys.h"

namespace term {
namespace {

// A pseudo-terminal: the program under test opens the slave side; the test
// types into the master side and reads what the program wrote.
class Pty {
 public:
  // The slave can be opened only after grantpt and unlockpt. Uses EXPECT because gtest's ASSERT
  // macros return from the function, which a constructor does not allow.
  Pty() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(::grantpt(master_), 0);
    EXPECT_EQ(::unlockpt(master_), 0);
    // Copied into a string because ptsname returns a static buffer.
    slave_ = ::ptsname(master_);
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
    SetSize(80, 25);
  }
  ~Pty() { ::close(master_); }

  const std::string& slave() const { return slave_; }

  void Type(std::string_view bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // What the program wrote, gathered until it is quiet for `quiet_ms`.
  std::string Output(int quiet_ms = 50) {
    std::string out;
    // The quiet time starts afresh with each chunk, so a long frame is gathered whole while a
    // silent program costs one wait.
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, quiet_ms) <= 0) return out;
      char buf[4096];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      // On Linux a read fails once no process has the slave open and the buffered output is used
      // up; that ends the gathering too.
      if (n <= 0) return out;
      out.append(buf, static_cast<std::size_t>(n));
    }
  }

  // Opens the slave anew for each question. The settings belong to the device and not to a
  // descriptor, so this shows what the program set, even after it has gone.
  termios Mode() const {
    termios t{};
    const int fd = ::open(slave_.c_str(), O_RDWR | O_NOCTTY);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::tcgetattr(fd, &t), 0);
    ::close(fd);
    return t;
  }

  void SetSize(int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &ws);
  }

 private:
  int master_ = -1;
  std::string slave_;
};

// ISIG off lets Ctrl+C through as a byte, IXON off does so for Ctrl+S and Ctrl+Q, and ICRNL off
// keeps Enter as a carriage return, distinct from Ctrl+J.
bool IsRaw(const termios& t) {
  return !(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) && !(t.c_iflag & (IXON | ICRNL));
}
// Not the opposite of IsRaw: a half-restored terminal satisfies neither.
bool IsCooked(const termios& t) {
  return (t.c_lflag & (ICANON | ECHO | ISIG)) == (ICANON | ECHO | ISIG);
}

// Fixes what would otherwise depend on the surroundings, and keeps the Esc delay at 30 ms so the
// tests stay quick.
TerminalOptions OptionsFor(const Pty& pty) {
  TerminalOptions options;
  options.device = pty.slave();
  options.terminfo_name = "xterm-256color";
  options.escape_timeout_ms = 30;
  options.synchronized_output = false;
  return options;
}

bool Contains(const std::string& haystack, std::string_view needle) {
  return haystack.find(needle) != std::string::npos;
}

// Returns two values that stand for no key: 0xFFFF when no event came in time, 0xFFFE when the
// event was of another type.
std::uint16_t NextKey(Terminal& t, int timeout_ms = 1000) {
  auto event = t.ReadEvent(timeout_ms);
  if (!event) return 0xFFFF;
  auto* key = std::get_if<KeyEvent>(&*event);
  return key ? key->code : 0xFFFE;
}

// The inner block ends the terminal's life, so the output read after it holds the sequences that
// undo the opening ones.
TEST(RealTerminal, EntersRawFullScreenModeAndGivesTheTerminalBack) {
  Pty pty;
  ASSERT_TRUE(IsCooked(pty.Mode()));
  {
    std::string error;
    auto t = OpenTerminal(OptionsFor(pty), &error);
    ASSERT_NE(t, nullptr) << error;
    const std::string entered = pty.Output();
    for (std::string_view mode :
         {"\x1b[?1049h", "\x1b[?1000h", "\x1b[?1002h", "\x1b[?1006h", "\x1b[?2004h", "\x1b[?25l"}) {
      EXPECT_TRUE(Contains(entered, mode)) << mode.substr(1);
    }
    EXPECT_TRUE(IsRaw(pty.Mode()));
    // The second open fails while the first terminal is still alive.
    EXPECT_EQ(OpenTerminal(OptionsFor(pty)), nullptr) << "one terminal at a time";

    // The keys the line discipline would otherwise take reach the program.
    pty.Type("\x03\x13\x1a\x11\r");
    for (std::uint16_t code : {0x2E03, 0x1F13, 0x2C1A, 0x1011, 0x1C0D}) {
      EXPECT_EQ(NextKey(*t), code) << KeyName(code);
    }
  }
  const std::string left = pty.Output();
  for (std::string_view mode : {"\x1b[?1049l", "\x1b[?1000l", "\x1b[?1002l", "\x1b[?1006l",
                                "\x1b[?2004l", "\x1b[?25h", "\x1b[0m"}) {
    EXPECT_TRUE(Contains(left, mode)) << mode.substr(1);
  }
  EXPECT_TRUE(IsCooked(pty.Mode()));
}

TEST(RealTerminal, EscWaitsForTheTimeoutAndSequencesDoNot) {
  Pty pty;
  auto t = OpenTerminal(OptionsFor(pty));
  ASSERT_NE(t, nullptr);
  // Drops the opening sequences.
  pty.Output();

  EXPECT_EQ(t->ReadEvent(0), std::nullopt) << "no input, no event";

  const auto start = std::chrono::steady_clock::now();
  pty.Type("\x1b");
  EXPECT_EQ(NextKey(*t, 2000), key::kEsc);
  const auto waited = std::chrono::steady_clock::now() - start;
  // The lower bound sits just under the 30 ms Esc delay. The upper one is below the 2000 ms read
  // limit, so the key cannot have come from the read running out.
  EXPECT_GE(waited, std::chrono::milliseconds(25));
  EXPECT_LT(waited, std::chrono::milliseconds(1000));

  // Three inputs in one write, the last a mouse press: each read must return one event and keep
  // the rest for later calls.
  pty.Type("\x1b[1;5D\x1bx\x1b[<0;3;2M");
  EXPECT_EQ(NextKey(*t), key::kCtrlLeft);
  EXPECT_EQ(NextKey(*t), 0x2D00);  // Alt+X
  auto mouse = t->ReadEvent(1000);
  ASSERT_TRUE(mouse && std::holds_alternative<MouseEvent>(*mouse));
  EXPECT_EQ(std::get<MouseEvent>(*mouse), (MouseEvent{MouseAction::kDown, 2, 1, kLeftButton, 0}));

  // A short read timeout leaves a held ESC for the next call.
  pty.Type("\x1b");
  // Waiting for 0 ms returns before the Esc delay is over, so the held byte must survive until the
  // next read.
  EXPECT_EQ(t->ReadEvent(0), std::nullopt);
  EXPECT_EQ(NextKey(*t, 1000), key::kEsc);
}

TEST(RealTerminal, ResizeArrivesAsAnEventAndRedrawsEverything) {
  Pty pty;
  auto t = OpenTerminal(OptionsFor(pty));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->size(), (Size{80, 25}));
  t->screen().PutText(0, 0, "before", 0x1F);
  t->Present();
  pty.Output();

  pty.SetSize(100, 30);
  ::kill(::getpid(), SIGWINCH);  // the pty is no controlling terminal here
  auto event = t->ReadEvent(1000);
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(*event, InputEvent(ResizeEvent{{100, 30}}));
  EXPECT_EQ(t->size(), (Size{100, 30}));

  t->screen().PutText(0, 0, "after", 0x1F);
  t->Present();
  const std::string frame = pty.Output();
  EXPECT_TRUE(Contains(frame, "\x1b[2J"));
  EXPECT_TRUE(Contains(frame, "after"));
  // 100 by 30 is 3000 cells at one byte or more each, so a larger frame means that none was
  // skipped.
  EXPECT_GT(frame.size(), 3000u) << "every cell drawn";

  t->screen().Put(5, 0, Cell{U'!', 0x1F});
  t->Present();
  // One changed cell must cost a few bytes, which shows that later frames send differences.
  EXPECT_LT(pty.Output().size(), 40u);
}

TEST(RealTerminal, SuspendGivesTheTerminalToTheShellAndResumeTakesItBack) {
  Pty pty;
  auto t = OpenTerminal(OptionsFor(pty));
  ASSERT_NE(t, nullptr);
  t->screen().PutText(0, 0, "desktop", 0x17);
  t->Present();
  pty.Output();

  t->Suspend();
  EXPECT_TRUE(Contains(pty.Output(), "\x1b[?1049l"));
  EXPECT_TRUE(IsCooked(pty.Mode()));
  // The screen contents are kept while suspended, but presenting them writes nothing.
  t->Present();
  EXPECT_EQ(pty.Output(), "") << "nothing is drawn over the shell";

  t->Resume();
  EXPECT_TRUE(IsRaw(pty.Mode()));
  // No cell has changed since the first frame, so the text can reappear only if Resume makes the
  // next frame a full one.
  t->Present();
  const std::string back = pty.Output();
  EXPECT_TRUE(Contains(back, "\x1b[?1049h"));
  EXPECT_TRUE(Contains(back, "desktop")) << "the whole screen drawn anew";
}

TEST(RealTerminal, SynchronizedOutputFollowsTheTerminalsAnswer) {
  Pty pty;
  TerminalOptions options = OptionsFor(pty);
  // Leaves the option unset and removes the environment variable, so that the terminal's own
  // answer decides.
  options.synchronized_output.reset();
  ::unsetenv("SUMVELTA_SYNC");
  auto t = OpenTerminal(options);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(Contains(pty.Output(), "\x1b[?2026$p")) << "the mode is asked for";
  t->screen().PutText(0, 0, "one", 0x07);
  t->Present();
  EXPECT_FALSE(Contains(pty.Output(), "\x1b[?2026h")) << "not before the answer";

  pty.Type("\x1b[?2026;2$y");
  // This read is what takes in the answer; frames presented before it are not wrapped.
  EXPECT_EQ(t->ReadEvent(100), std::nullopt) << "the answer is no event";
  t->screen().PutText(0, 0, "two", 0x07);
  t->Present();
  const std::string frame = pty.Output();
  // Searching backwards from position 0 tests for a prefix: the frame must start with the begin
  // mark and end with the end mark.
  EXPECT_EQ(frame.rfind("\x1b[?2026h", 0), 0u);
  EXPECT_TRUE(frame.ends_with("\x1b[?2026l"));
}

// A forked child's start: its own process group (so that a stop signal is
// not discarded as in an orphaned group), no core files, and a time limit.
void StartChild() {
  ::setpgid(0, 0);
  rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  ::alarm(10);
}

// noexcept: an exception escaping `leave` goes to std::terminate, as one
// escaping main would, rather than to the test framework.
[[noreturn]] void ChildLeaving(const Pty& pty, void (*leave)()) noexcept {
  StartChild();
  auto t = OpenTerminal(OptionsFor(pty));
  // Codes 98 and 99 tell that leave returned or that the terminal did not open; the parent accepts
  // neither. _exit skips the exit handlers inherited from the test program.
  if (!t) ::_exit(99);
  t->screen().PutText(0, 0, "child", 0x1F);
  t->Present();
  leave();
  ::_exit(98);
}

// Runs `leave` in a child that has the terminal open, and returns the wait
// status; the pty then shows whether the terminal was given back.
int RunChild(Pty& pty, void (*leave)()) {
  // The child gets a copy of the Pty and never returns from ChildLeaving, so the remaining tests
  // run in the parent alone.
  const pid_t pid = ::fork();
  if (pid == 0) ChildLeaving(pty, leave);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

void Throw() {
  throw std::runtime_error("lost");
}

TEST(RealTerminal, EveryWayOutRestoresTheTerminal) {
  struct Case {
    const char* what;
    void (*leave)();
    int signal;  // 0: exits with code 3
  };
  // std::exit does not destroy local objects, so in the first row the terminal must be restored
  // without its destructor running. The signal rows end the process with no unwinding either.
  const Case cases[] = {
      {"exit without closing", [] { std::exit(3); }, 0},
      {"uncaught exception", Throw, SIGABRT},
      {"SIGTERM", [] { ::raise(SIGTERM); }, SIGTERM},
      {"SIGHUP", [] { ::raise(SIGHUP); }, SIGHUP},
      {"SIGINT", [] { ::raise(SIGINT); }, SIGINT},
      {"SIGSEGV", [] { ::raise(SIGSEGV); }, SIGSEGV},
      {"SIGABRT", [] { std::abort(); }, SIGABRT},
      {"SIGBUS", [] { ::raise(SIGBUS); }, SIGBUS},
      {"SIGFPE", [] { ::raise(SIGFPE); }, SIGFPE},
      {"SIGILL", [] { ::raise(SIGILL); }, SIGILL},
  };
  for (const Case& c : cases) {
    Pty pty;
    const int status = RunChild(pty, c.leave);
    if (c.signal == 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << c.what << ": " << status;
    } else if (WIFSIGNALED(status)) {
      // The signal must still be the cause of death, so a parent process sees why the program
      // ended.
      EXPECT_EQ(WTERMSIG(status), c.signal) << c.what << ": the signal is raised again";
    } else {
      // Under the sanitizers their own fault handler reports and exits.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) < 98)
          << c.what << ": " << status;
    }
    const std::string out = pty.Output();
    // The searches for the leaving sequences start here, so they count only when they come after
    // the entering one.
    const std::size_t entered = out.find("\x1b[?1049h");
    ASSERT_NE(entered, std::string::npos) << c.what;
    EXPECT_NE(out.find("child"), std::string::npos) << c.what;
    EXPECT_NE(out.find("\x1b[?1049l", entered), std::string::npos) << c.what << ": screen left";
    EXPECT_NE(out.find("\x1b[?1002l", entered), std::string::npos) << c.what << ": mouse off";
    EXPECT_TRUE(IsCooked(pty.Mode())) << c.what << ": mode restored";
  }
}

TEST(RealTerminal, StoppedFromOutsideGivesTheTerminalBackUntilContinued) {
  Pty pty;
  const pid_t pid = ::fork();
  if (pid == 0) {
    StartChild();
    auto t = OpenTerminal(OptionsFor(pty));
    if (!t) ::_exit(99);
    t->screen().PutText(0, 0, "child", 0x1F);
    t->Present();
    // The loop never calls Present, so the redraw after a stop has to come from the terminal code
    // itself.
    for (;;) {
      auto event = t->ReadEvent(50);
      if (event && std::holds_alternative<KeyEvent>(*event)) ::_exit(0);  // any key ends it
    }
  }
  // Waits until the child has opened the terminal and drawn; a stop sent sooner could hit it
  // before it was ready.
  pty.Output(500);
  ::kill(pid, SIGTSTP);
  int status = 0;
  // WUNTRACED makes waitpid report a stop; without it the call would wait for the child to end.
  ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_TRUE(Contains(pty.Output(), "\x1b[?1049l"));
  EXPECT_TRUE(IsCooked(pty.Mode()));

  ::kill(pid, SIGCONT);
  const std::string back = pty.Output(500);
  EXPECT_TRUE(Contains(back, "\x1b[?1049h"));
  EXPECT_TRUE(Contains(back, "child")) << "drawn again after the stop";
  EXPECT_TRUE(IsRaw(pty.Mode()));
  // Shows that input works again after the stop: the child exits with 0 on a key event.
  pty.Type("q");
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace term
