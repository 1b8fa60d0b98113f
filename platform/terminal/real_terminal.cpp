#include "platform/terminal/real_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string_view>
#include <utility>

#include "platform/terminal/decoder.h"
#include "platform/terminal/exit_guard.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/terminfo.h"

namespace term {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultEscapeTimeoutMs = 40;
// A paste without a byte for this long has lost its end marker.
constexpr int kPasteStallMs = 2000;

// Only one terminal is open at a time: the exit guard's record is global.
bool g_terminal_open = false;

// Owns one descriptor, -1 for none. Declaring the moves rules out copies, so no two objects close
// the same number.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~FileDescriptor() { Close(); }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
};

// Sends all the bytes even when write takes only some: the sent part is dropped and the loop goes
// on. A full non-blocking descriptor is waited for in slices of 100 ms.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
      continue;
    }
    if (n <= 0) return;  // the terminal is gone
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::optional<Size> QuerySize(int fd) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return std::nullopt;
  return Size{ws.ws_col, ws.ws_row};
}

// Bytes in, bytes out, no echo, no signals from keys, no flow control: every
// key reaches the program.
termios RawMode(termios t) {
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                      IXON | IXOFF);
  // With output processing off, a line feed no longer returns to column 0, so the renderer has to
  // write the carriage return too.
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

// The option wins if positive, then ESCDELAY, then the default. Text that is no number reads as 0
// and falls through to 40; 5000 is cut to 2000.
int EscapeTimeout(const TerminalOptions& options) {
  int ms = options.escape_timeout_ms;
  if (ms <= 0) {
    const char* env = std::getenv("ESCDELAY");
    ms = env ? std::atoi(env) : 0;
  }
  if (ms <= 0) ms = kDefaultEscapeTimeoutMs;
  return std::min(ms, 2000);
}

std::optional<bool> SyncFromEnvironment() {
  const char* env = std::getenv("SUMVELTA_SYNC");
  if (env == nullptr || *env == '\0') return std::nullopt;
  return std::string_view(env) != "0";
}

// The terminal's name as a message can show it: control characters and
// bytes outside ASCII made visible, and cut when very long.
std::string VisibleName(std::string_view name) {
  constexpr std::size_t kMaxShown = 40;
  std::string out;
  for (std::size_t i = 0; i < name.size() && i < kMaxShown; ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    if (b < 0x20 || b == 0x7F) {
      out += '^';
      out += static_cast<char>(b ^ 0x40);
    } else if (b >= 0x80) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    } else {
      out += static_cast<char>(b);
    }
  }
  if (name.size() > kMaxShown) out += "...";
  return out;
}

std::optional<std::string> RefusalFor(const TerminalCaps& caps) {
  if (caps.cursor_addressing) return std::nullopt;
  const std::string which =
      caps.name.empty() ? "TERM is not set" : "TERM=" + VisibleName(caps.name);
  return "this terminal (" + which +
         ") cannot place the cursor; a full-screen terminal such as xterm is needed";
}

// Raises SIGHUP, so that whatever the program does on a hang-up runs; a
// program that ignores or survives it ends all the same, as no input can
// ever come.
[[noreturn]] void EndAsOnHangUp() {
  ::raise(SIGHUP);
  std::_Exit(128 + SIGHUP);
}

class RealTerminal final : public Terminal {
 public:
  RealTerminal(FileDescriptor tty, termios saved, FileDescriptor wake_read,
               FileDescriptor wake_write, TerminalCaps caps, const TerminalOptions& options)
      : tty_(std::move(tty)),
        saved_(saved),
        wake_read_(std::move(wake_read)),
        wake_write_(std::move(wake_write)),
        caps_(std::move(caps)),
        options_(options),
        escape_timeout_ms_(EscapeTimeout(options)),
        guard_(wake_write_.get()) {
    g_terminal_open = true;
    for (const auto& [bytes, key] : caps_.key_sequences) decoder_.AddKeySequence(bytes, key);

    RenderOptions render = RenderOptionsFor(caps_);
    std::optional<bool> sync = options.synchronized_output;
    if (!sync) sync = SyncFromEnvironment();
    if (!sync && caps_.synchronized_output) sync = true;
    render.synchronized_output = sync.value_or(false);
    sync_decided_ = sync.has_value();
    renderer_.set_options(render);

    frame_.Resize(QuerySize(tty_.get()).value_or(Size{}));
    Enter();
    if (!sync_decided_ && !IsLinuxConsole(caps_)) {
      WriteAll(tty_.get(), "\x1b[?2026$p");  // the answer arrives with the input
    }
  }

  ~RealTerminal() override {
    ExitGuard::RestoreNow();
    g_terminal_open = false;
  }

  Size size() const override { return frame_.size(); }
  CellBuffer& screen() override { return frame_; }
  void SetCursor(int x, int y, bool visible) override {
    cursor_.x = x;
    cursor_.y = y;
    cursor_.visible = visible;
  }
  void SetCursorBlock(bool block) override { cursor_.block = block; }

  void Present() override {
    // Rendering while muted would record a frame as shown that was never written.
    if (suspended_ || dead_) return;
    WriteAll(tty_.get(), renderer_.Render(frame_, cursor_));
  }

  std::optional<InputEvent> ReadEvent(int timeout_ms) override {
    Pump(timeout_ms, [this] { return !queued_.empty() || decoder_.has_events(); });
    if (!queued_.empty()) {
      InputEvent event = std::move(queued_.front());
      queued_.pop_front();
      return event;
    }
    return decoder_.Next();
  }

  bool WriteRaw(std::string_view bytes, CellRect covers) override {
    if (suspended_ || dead_) return false;
    WriteAll(tty_.get(), bytes);
    renderer_.Overwritten(covers);
    return true;
  }

  std::optional<std::string> QueryUntil(std::string_view query, const ReplyComplete& complete,
                                        int timeout_ms) override {
    if (suspended_ || dead_) return std::nullopt;
    decoder_.ExpectReply(complete);
    WriteAll(tty_.get(), query);
    const bool whole = Pump(std::max(timeout_ms, 0), [this] { return decoder_.reply_complete(); });
    std::string reply = decoder_.TakeReply();
    if (!whole) return std::nullopt;
    return reply;
  }

  void Suspend() override {
    if (suspended_) return;
    ExitGuard::RestoreNow();
    suspended_ = true;
  }

  // Enter() derives the raw mode from saved_ and gives saved_ to the guard, so the fresh mode must
  // be read first. Drawing is left to the next Present().
  void Resume() override {
    if (!suspended_) return;
    suspended_ = false;
    if (dead_) return;
    ::tcgetattr(tty_.get(), &saved_);  // the shell may have changed the mode
    Enter();
    CheckSize();
  }

  void Beep() override {
    if (!suspended_ && !dead_) WriteAll(tty_.get(), caps_.bell_bytes);
  }

  int colors() const override { return caps_.colors; }

  bool RequestSize(Size size) override {
    if (suspended_ || dead_ || size.cols <= 0 || size.rows <= 0) return false;
    WriteAll(tty_.get(),
             "\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.cols) + "t");
    return true;
  }

 protected:
  // The new size comes with SIGWINCH, once the terminal (or its window
  // manager) has carried the request out.
  void WaitForNewSize(Size from, int timeout_ms) override {
    Pump(timeout_ms, [this, from] { return frame_.size() != from || dead_; });
  }

 private:
  std::string EnterBytes() const {
    std::string out = caps_.enter_alt_screen + caps_.keypad_on + caps_.cursor_hide;
    if (options_.mouse) out += "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
    if (options_.bracketed_paste) out += "\x1b[?2004h";
    return out;
  }

  std::string LeaveBytes() const {
    std::string out = "\x1b[?2026l";  // ends a frame cut short by a signal
    // and the scroll region such a frame may have left set
    if (caps_.editing.csr.present()) out += "\x1b[r";
    if (options_.bracketed_paste) out += "\x1b[?2004l";
    if (options_.mouse) out += "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
    out += "\x1b[0m";
    out += CursorShapeReset(renderer_.options().cursor_shapes);
    if (caps_.exit_alt_screen.empty()) out += "\x1b[H\x1b[2J";
    out += caps_.cursor_show + caps_.keypad_off + caps_.exit_alt_screen;
    return out;
  }

  // Needs the user's mode in saved_, never a raw one. TCSADRAIN lets output already queued go out
  // under the old mode.
  void Enter() {
    const termios raw = RawMode(saved_);
    ::tcsetattr(tty_.get(), TCSADRAIN, &raw);
    WriteAll(tty_.get(), EnterBytes());
    guard_.Arm(tty_.get(), saved_, LeaveBytes());
    renderer_.Invalidate();
  }

  // Takes the terminal's size; a change clears the frame and queues the
  // resize event, as the headless terminal does.
  bool CheckSize() {
    const std::optional<Size> now = QuerySize(tty_.get());
    if (!now || *now == frame_.size()) return false;
    frame_.Resize(*now);
    queued_.push_back(ResizeEvent{*now});
    return true;
  }

  // A burst of signals collapses into one size check, as the waiting bytes are read first. While
  // suspended they can be dropped, because Resume() checks the size itself.
  void HandleWake() {
    char bytes[64];
    bool continued = false;
    ssize_t n;
    // The loop ends because the read end is non-blocking and fails once the pipe is empty.
    while ((n = ::read(wake_read_.get(), bytes, sizeof bytes)) > 0) {
      continued = continued || std::memchr(bytes, 'C', static_cast<std::size_t>(n)) != nullptr;
    }
    if (suspended_ || dead_) return;
    // After a stop the terminal was given back: take it again.
    if (continued) Enter();
    // A new size leaves a cleared frame and a queued event, so the program draws; with the old
    // size the frame still holds and is shown at once.
    if (!CheckSize() && continued) Present();
  }

  // Reads one batch of input; true when bytes came.
  bool ReadInput() {
    char bytes[4096];
    const ssize_t n = ::read(tty_.get(), bytes, sizeof bytes);
    if (n > 0) {
      decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)));
      last_input_ = Clock::now();
      if (!sync_decided_) {
        if (auto mode = decoder_.reported_mode(2026)) {
          sync_decided_ = true;
          RenderOptions render = renderer_.options();
          render.synchronized_output = *mode == 1 || *mode == 2;
          renderer_.set_options(render);
        }
      }
      return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    // End of file or an error: the terminal hung up. Nothing is left to
    // restore. The program ends as on the hang-up signal, which need not
    // have come: it goes to the terminal's foreground and its session's
    // leader, and while a command shell runs neither may be this program.
    dead_ = true;
    guard_.Disarm();
    EndAsOnHangUp();
    return false;
  }

  // Reads what the terminal has already sent, without waiting; false when
  // nothing was there.
  bool ReadWaitingInput() {
    if (dead_) return false;
    pollfd fd{tty_.get(), POLLIN, 0};
    int ready;
    while ((ready = ::poll(&fd, 1, 0)) < 0 && errno == EINTR) {
    }
    if (ready <= 0 || !(fd.revents & (POLLIN | POLLHUP | POLLERR))) return false;
    return ReadInput();
  }

  template <class Done>
  bool Pump(int timeout_ms, Done done);

  FileDescriptor tty_;
  termios saved_;
  FileDescriptor wake_read_;
  FileDescriptor wake_write_;
  TerminalCaps caps_;
  TerminalOptions options_;
  int escape_timeout_ms_;
  // Declared after wake_write_, whose number it is built from, and so destroyed before the pipe
  // and the tty close.
  ExitGuard guard_;
  InputDecoder decoder_;
  Renderer renderer_;
  CellBuffer frame_;
  CursorState cursor_;
  std::deque<InputEvent> queued_;
  Clock::time_point last_input_ = Clock::now();
  bool sync_decided_ = false;
  bool suspended_ = false;
  bool dead_ = false;
};

// Reads and decodes input and handles signals until `done()` holds or
// timeout_ms (negative: no limit) ran out; returns done(). It sleeps in
// poll() on the terminal and the signal pipe only, waking early just for the
// decoder's own timeouts (a held ESC, a stalled paste); a signal that breaks
// the wait off resumes it with the time that is left.
template <class Done>
bool RealTerminal::Pump(int timeout_ms, Done done) {
  const Clock::time_point start = Clock::now();
  auto ms_since = [](Clock::time_point t) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
  };
  for (;;) {
    if (done()) return true;
    long wait = timeout_ms < 0 ? -1 : std::max(0L, timeout_ms - ms_since(start));
    long own = -1;  // the decoder's own timeout
    if (decoder_.waiting()) {
      own = escape_timeout_ms_ - ms_since(last_input_);
      if (own <= 0) {
        decoder_.TimeoutElapsed();
        continue;
      }
    } else if (decoder_.in_paste()) {
      // A paste stalls only when the terminal has sent nothing more: bytes
      // that came while the program was busy elsewhere are the rest of it,
      // however late they are read.
      own = kPasteStallMs - ms_since(last_input_);
      if (own <= 0) {
        if (!ReadWaitingInput()) decoder_.PasteStalled();
        continue;
      }
    }
    if (own >= 0) wait = wait < 0 ? own : std::min(wait, own);
    pollfd fds[2] = {{dead_ ? -1 : tty_.get(), POLLIN, 0}, {wake_read_.get(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, static_cast<int>(std::min(wait, 24L * 3600 * 1000)));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return done();
    }
    if (fds[1].revents & POLLIN) HandleWake();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) ReadInput();
    if (ready == 0 && timeout_ms >= 0 && ms_since(start) >= timeout_ms) return done();
  }
}

}  // namespace

std::optional<std::string> WhyNotFullScreen(const TerminalOptions& options) {
  return RefusalFor(LoadTerminalCaps(options.terminfo_name));
}

std::unique_ptr<Terminal> OpenTerminal(const TerminalOptions& options, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<Terminal> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (g_terminal_open) return fail("a terminal is open already");
  TerminalCaps caps = LoadTerminalCaps(options.terminfo_name);
  if (auto why = RefusalFor(caps)) return fail(std::move(*why));
  FileDescriptor tty(::open(options.device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!tty.valid()) return fail(options.device + ": " + std::strerror(errno));
  termios saved{};
  if (!::isatty(tty.get()) || ::tcgetattr(tty.get(), &saved) != 0) {
    return fail(options.device + " is not a terminal");
  }
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    return fail(std::string("pipe: ") + std::strerror(errno));
  }
  FileDescriptor wake_read(pipe_fds[0]), wake_write(pipe_fds[1]);
  return std::make_unique<RealTerminal>(std::move(tty), saved, std::move(wake_read),
                                        std::move(wake_write), std::move(caps), options);
}

}  // namespace term
