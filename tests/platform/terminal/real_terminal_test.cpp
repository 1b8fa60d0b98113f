#include "platform/terminal/real_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fileio/new_file.h"
#include "platform/terminal/keys.h"
#include "tests/platform/terminal/pty.h"

namespace term {
namespace {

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

// A program busy for longer than the paste stall, with the rest of the
// paste already sent, still reads it whole: a paste stalls only when the
// terminal has sent nothing more.
TEST(RealTerminal, APasteThatCameWhileTheProgramWasBusyIsNotCutShort) {
  Pty pty;
  auto t = OpenTerminal(OptionsFor(pty));
  ASSERT_NE(t, nullptr);
  pty.Output();

  pty.Type("\x1b[200~first half, ");
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(t->ReadEvent(0), std::nullopt);
  pty.Type("second half\x1b[201~x");
  std::this_thread::sleep_for(std::chrono::milliseconds(2300));  // past the paste stall
  auto paste = t->ReadEvent(1000);
  ASSERT_TRUE(paste && std::holds_alternative<PasteEvent>(*paste));
  EXPECT_EQ(std::get<PasteEvent>(*paste).text, "first half, second half");
  EXPECT_EQ(NextKey(*t), 0x2D78) << "the key typed after the paste";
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

TEST(RealTerminal, ColoursFromTerminfoAndTheSizeRequest) {
  {
    Pty pty;
    auto t = OpenTerminal(OptionsFor(pty));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->colors(), 256);
    pty.Output();
    EXPECT_TRUE(t->RequestSize({80, 50}));
    EXPECT_EQ(pty.Output(), "\x1b[8;50;80t");
    EXPECT_EQ(t->size(), (Size{80, 25})) << "the size changes only when the terminal says so";
  }
  // An entry without colours: reverse video and bold, no colour codes.
  Pty pty;
  TerminalOptions options = OptionsFor(pty);
  options.terminfo_name = "vt100";
  auto t = OpenTerminal(options);
  ASSERT_NE(t, nullptr);
  EXPECT_LT(t->colors(), 2);
  t->screen().PutText(0, 0, "menu", 0x70);
  t->screen().PutText(4, 0, "key", 0x7F);
  t->Present();
  const std::string frame = pty.Output();
  EXPECT_TRUE(Contains(frame, "\x1b[0;7mmenu\x1b[0;1;7mkey")) << frame;
  EXPECT_FALSE(Contains(frame, "\x1b[0;3")) << frame;
}

// The wait for a size asked for ends as soon as the terminal has it, or
// after the time given when it keeps its size.
TEST(RealTerminal, ASizeRequestWaitsForTheTerminalToTakeIt) {
  using Clock = std::chrono::steady_clock;
  Pty pty;
  auto t = OpenTerminal(OptionsFor(pty));
  ASSERT_NE(t, nullptr);
  pty.Output();
  auto start = Clock::now();
  EXPECT_EQ(t->RequestSizeAndWait({80, 50}, 300), (Size{80, 25}));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(295));
  EXPECT_EQ(pty.Output(), "\x1b[8;50;80t");

  // This terminal takes the size a moment after it was asked.
  std::thread terminal([&pty] {
    pty.OutputUntil("\x1b[8;50;100t");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pty.SetSize(100, 50);
    ::kill(::getpid(), SIGWINCH);  // the pty is no controlling terminal here
  });
  start = Clock::now();
  EXPECT_EQ(t->RequestSizeAndWait({100, 50}, 5000), (Size{100, 50}));
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
  terminal.join();
  auto event = t->ReadEvent(0);
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(*event, InputEvent(ResizeEvent{{100, 50}}));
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

TEST(RealTerminal, RawOutputArrivesUnchangedAndTheCellsUnderItAreDrawnAgain) {
  Pty pty;
  auto t = OpenTerminal(OptionsFor(pty));
  ASSERT_NE(t, nullptr);
  t->screen().PutText(0, 2, "under the image", 0x1F);
  t->Present();
  pty.Output();

  const std::string sixel = "\x1b[3;1H\x1bPq#0;2;0;0;0#1;2;100;100;0#1~~@@vv@@~~$-\x1b\\";
  ASSERT_TRUE(t->WriteRaw(sixel, {0, 2, 8, 1}));
  EXPECT_EQ(pty.Output(), sixel);

  t->Present();
  const std::string repaint = pty.Output();
  EXPECT_TRUE(Contains(repaint, "\x1b[3H")) << "placed anew: the image moved the cursor";
  EXPECT_TRUE(Contains(repaint, "under th"));
  EXPECT_FALSE(Contains(repaint, "e image")) << "only the covered cells";
  t->Present();
  EXPECT_EQ(pty.Output(), "");

  t->Suspend();
  pty.Output();
  EXPECT_FALSE(t->WriteRaw(sixel, CellRect::WholeScreen()));
  EXPECT_EQ(pty.Output(), "") << "nothing written over the shell";
}

// The terminal's side of a query, played from a thread of its own: once the
// program has sent `query`, each reply is written in turn, a little apart.
class Responder {
 public:
  Responder(Pty& pty, std::string query, std::vector<std::string> replies)
      : thread_([&pty, query = std::move(query), replies = std::move(replies), this] {
          received_ = pty.OutputUntil(query);
          if (!Contains(received_, query)) return;
          for (const std::string& reply : replies) {
            pty.Type(reply);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
        }) {}
  ~Responder() { Join(); }
  // What the program sent, once the replies are written.
  const std::string& Join() {
    if (thread_.joinable()) thread_.join();
    return received_;
  }

 private:
  std::string received_;
  std::thread thread_;
};

std::string KeyNames(Terminal& t) {
  std::string out;
  while (auto event = t.ReadEvent(100)) {
    auto* key = std::get_if<KeyEvent>(&*event);
    const char* name = key ? KeyName(key->code) : "?";
    out += std::string(name ? name : "?") + " ";
  }
  return out;
}

TEST(RealTerminal, QueryAnsweredWhileKeysArriveBeforeInsideAndAfter) {
  Pty pty;
  auto t = OpenTerminal(OptionsFor(pty));
  ASSERT_NE(t, nullptr);
  pty.Output();

  pty.Type("a");  // typed before the query goes out
  const std::string query = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
  Responder terminal(pty, query + "\x1b[c",
                     {"b\x1b[A", "\x1b_Gi=31;", "OK\x1b\\", "c", "\x1b[?62;4c", "d"});
  const auto reply = t->QueryWithDeviceAttributes(query, 2000);
  EXPECT_EQ(terminal.Join(), query + "\x1b[c") << "sent as it is, with the request";
  pty.Type("e");

  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->answer, "\x1b_Gi=31;OK\x1b\\");
  EXPECT_EQ(reply->device_attributes, "\x1b[?62;4c");
  EXPECT_EQ(KeyNames(*t), "a b Up c d e ") << "no byte of the answer taken as a key";
}

TEST(RealTerminal, QueryNotAnsweredCostsOnlyTheTimeout) {
  Pty pty;
  auto t = OpenTerminal(OptionsFor(pty));
  ASSERT_NE(t, nullptr);
  pty.Output();
  {
    Responder terminal(pty, "\x1b[?996n", {"q"});  // a key typed, no answer
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(t->Query("\x1b[?996n", "n", 200), std::nullopt);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(195));
    EXPECT_LT(waited, std::chrono::milliseconds(1500));
  }
  pty.Type("\x1b[?997;1n");  // the answer, too late: no key
  pty.Type("z");
  EXPECT_EQ(KeyNames(*t), "q z ");

  // Only the device attributes come: the wait ends with them, the answer
  // is empty.
  Responder terminal(pty, "\x1b[c", {"\x1b[?1;2c"});
  const auto start = std::chrono::steady_clock::now();
  const auto reply = t->QueryWithDeviceAttributes("\x1b[>q", 5000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
  EXPECT_EQ(reply, (DeviceAttributesReply{"", "\x1b[?1;2c"}));
}

// A handler that does nothing, set without SA_RESTART so that it breaks a
// wait off with EINTR.
class InterruptingSignal {
 public:
  explicit InterruptingSignal(int sig) : sig_(sig) {
    struct sigaction action {};
    action.sa_handler = [](int) {};
    ::sigemptyset(&action.sa_mask);
    ::sigaction(sig_, &action, &old_);
  }
  ~InterruptingSignal() { ::sigaction(sig_, &old_, nullptr); }
  // Sends the signal to `thread` `count` times, `apart` ms apart, from a
  // thread of its own, then runs `after`.
  static std::thread Send(int sig, pthread_t thread, int count, int apart,
                          std::function<void()> after = {}) {
    return std::thread([=] {
      for (int k = 0; k < count; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(apart));
        ::pthread_kill(thread, sig);
      }
      if (after) after();
    });
  }

 private:
  int sig_;
  struct sigaction old_ {};
};

double ThreadCpuMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// How often this thread went to sleep: once per wait that did not return at
// once.
long ThreadSleeps() {
  rusage usage{};
  ::getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

TEST(RealTerminal, WaitingWithoutLimitSleepsUntilAKeyOrAResize) {
  Pty pty;
  auto t = OpenTerminal(OptionsFor(pty));
  ASSERT_NE(t, nullptr);
  pty.Output();
  InterruptingSignal urgent(SIGURG);
  using std::chrono::milliseconds;
  using Clock = std::chrono::steady_clock;

  // Signals break the wait off four times; it goes on, without spinning,
  // until the key comes a second later.
  std::thread typist =
      InterruptingSignal::Send(SIGURG, ::pthread_self(), 4, 200, [&] { pty.Type("k"); });
  const double cpu = ThreadCpuMs();
  const long sleeps = ThreadSleeps();
  auto start = Clock::now();
  const std::uint16_t key = NextKey(*t, -1);
  const auto waited = Clock::now() - start;
  const double used = ThreadCpuMs() - cpu;
  const long slept = ThreadSleeps() - sleeps;
  typist.join();
  EXPECT_EQ(key, 0x256B) << KeyName(key);
  EXPECT_GE(waited, milliseconds(750));
  EXPECT_LT(used, 50.0) << "milliseconds of CPU while waiting";
  EXPECT_LE(slept, 6) << "woke up only for the four signals and the key";

  std::thread resizer([&] {
    std::this_thread::sleep_for(milliseconds(200));
    pty.SetSize(90, 30);
    ::kill(::getpid(), SIGWINCH);
  });
  start = Clock::now();
  const auto event = t->ReadEvent(-1);
  resizer.join();
  EXPECT_LT(Clock::now() - start, milliseconds(1500));
  EXPECT_EQ(event, std::optional<InputEvent>(ResizeEvent{{90, 30}}));

  pty.Type("\x1b");
  start = Clock::now();
  EXPECT_EQ(NextKey(*t, -1), key::kEsc) << "a lone ESC is the Esc key after its delay";
  EXPECT_GE(Clock::now() - start, milliseconds(25));
}

TEST(RealTerminal, TimedWaitGoesOnAfterASignalWithTheTimeLeft) {
  Pty pty;
  auto t = OpenTerminal(OptionsFor(pty));
  ASSERT_NE(t, nullptr);
  pty.Output();
  InterruptingSignal urgent(SIGURG);
  std::thread sender = InterruptingSignal::Send(SIGURG, ::pthread_self(), 2, 100);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(t->ReadEvent(300), std::nullopt);
  const auto waited = std::chrono::steady_clock::now() - start;
  sender.join();
  EXPECT_GE(waited, std::chrono::milliseconds(295));
  EXPECT_LT(waited, std::chrono::milliseconds(1500));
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

void WriteToAClosedPipe() {
  int fds[2];
  if (::pipe(fds) != 0) return;
  ::close(fds[0]);
  (void)!::write(fds[1], "x", 1);
}

TEST(RealTerminal, EveryWayOutRestoresTheTerminal) {
  struct Case {
    const char* what;
    void (*leave)();
    int signal;  // 0: exits with code 3
  };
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
      {"SIGUSR1", [] { ::raise(SIGUSR1); }, SIGUSR1},
      {"SIGUSR2", [] { ::raise(SIGUSR2); }, SIGUSR2},
      {"SIGALRM", [] { ::raise(SIGALRM); }, SIGALRM},
      {"SIGPIPE from a write", WriteToAClosedPipe, SIGPIPE},
      {"SIGXCPU", [] { ::raise(SIGXCPU); }, SIGXCPU},
      {"SIGXFSZ", [] { ::raise(SIGXFSZ); }, SIGXFSZ},
      {"SIGVTALRM", [] { ::raise(SIGVTALRM); }, SIGVTALRM},
      {"SIGPROF", [] { ::raise(SIGPROF); }, SIGPROF},
      {"SIGTRAP", [] { ::raise(SIGTRAP); }, SIGTRAP},
      {"SIGSYS", [] { ::raise(SIGSYS); }, SIGSYS},
      {"SIGPWR", [] { ::raise(SIGPWR); }, SIGPWR},
      {"SIGSTKFLT", [] { ::raise(SIGSTKFLT); }, SIGSTKFLT},
      {"SIGIO", [] { ::raise(SIGIO); }, SIGIO},
      {"first real-time signal", [] { ::raise(SIGRTMIN); }, SIGRTMIN},
      {"last real-time signal", [] { ::raise(SIGRTMAX); }, SIGRTMAX},
  };
  for (const Case& c : cases) {
    Pty pty;
    const int status = RunChild(pty, c.leave);
    if (c.signal == 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << c.what << ": " << status;
    } else if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), c.signal) << c.what << ": the signal is raised again";
    } else {
      // Under the sanitizers their own fault handler reports and exits.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) < 98)
          << c.what << ": " << status;
    }
    const std::string out = pty.Output();
    const std::size_t entered = out.find("\x1b[?1049h");
    ASSERT_NE(entered, std::string::npos) << c.what;
    EXPECT_NE(out.find("child"), std::string::npos) << c.what;
    EXPECT_NE(out.find("\x1b[?1049l", entered), std::string::npos) << c.what << ": screen left";
    EXPECT_NE(out.find("\x1b[?1002l", entered), std::string::npos) << c.what << ": mouse off";
    EXPECT_TRUE(IsCooked(pty.Mode())) << c.what << ": mode restored";
  }
}

// The file a child is writing when a signal ends it.
char g_unfinished_target[256];

void EndWhileWriting(int sig) {
  fileio::UseUnnamedFiles(false);  // a scratch name the signal must remove
  fileio::NewFile file;
  if (file.Create(g_unfinished_target) != 0 || file.Write("half") != 0) ::_exit(97);
  ::raise(sig);
}

// A save cut short by a signal leaves no scratch file: the terminal's exit
// guard removes it on its way out.
TEST(RealTerminal, ASignalThatEndsTheProgramRemovesUnfinishedFiles) {
  char pattern[] = "/tmp/sumvelta-guard-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  std::snprintf(g_unfinished_target, sizeof g_unfinished_target, "%s/notes.txt", pattern);
  const struct {
    int sig;
    void (*leave)();
  } cases[] = {
      {SIGTERM, [] { EndWhileWriting(SIGTERM); }},
      {SIGUSR1, [] { EndWhileWriting(SIGUSR1); }},
      {SIGPIPE, [] { EndWhileWriting(SIGPIPE); }},
      {SIGHUP, [] { EndWhileWriting(SIGHUP); }},
  };
  for (const auto& c : cases) {
    Pty pty;
    const int status = RunChild(pty, c.leave);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << c.sig << ": " << status;
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir)) left.push_back(e.path());
    EXPECT_TRUE(left.empty()) << c.sig << ": " << (left.empty() ? "" : left[0]);
  }
  std::filesystem::remove_all(dir);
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

// A session of its own makes the child's process group orphaned: the
// kernel drops a stop signal for it, so nothing would ever continue it.
TEST(RealTerminal, AStopThatCannotHappenTakesTheTerminalBackAtOnce) {
  Pty pty;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    ::alarm(10);
    auto t = OpenTerminal(OptionsFor(pty));
    if (!t) ::_exit(99);
    t->screen().PutText(0, 0, "child", 0x1F);
    t->Present();
    for (;;) {
      auto event = t->ReadEvent(50);
      if (event && std::holds_alternative<KeyEvent>(*event)) ::_exit(0);  // any key ends it
    }
  }
  pty.Output(500);
  ::kill(pid, SIGTSTP);
  const std::string out = pty.OutputUntil("child");
  const std::size_t left = out.find("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos) << "the terminal is given back for the stop";
  EXPECT_NE(out.find("\x1b[?1049h", left), std::string::npos) << "and taken again";
  EXPECT_TRUE(Contains(out, "child")) << "drawn again";
  EXPECT_TRUE(IsRaw(pty.Mode()));
  pty.Type("q");
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A terminal that goes away (its window closed) ends the program as a
// hang-up signal would, whether or not that signal reaches it.
TEST(RealTerminal, ATerminalThatHangsUpEndsTheProgramAsOnSIGHUP) {
  auto pty = std::make_unique<Pty>();
  const pid_t pid = ::fork();
  if (pid == 0) {
    StartChild();  // the pty is no controlling terminal: no signal comes
    ::close(pty->master());
    auto t = OpenTerminal(OptionsFor(*pty));
    if (!t) ::_exit(99);
    t->Present();
    for (;;) t->ReadEvent(-1);
  }
  pty->Output(500);
  pty.reset();
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
}

}  // namespace
}  // namespace term
