#pragma once
// A pseudo-terminal for tests: the program under test opens the slave side;
// the test types into the master side and reads what the program wrote.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

namespace term {

class Pty {
 public:
  Pty() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(::grantpt(master_), 0);
    EXPECT_EQ(::unlockpt(master_), 0);
    slave_ = ::ptsname(master_);
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
    SetSize(80, 25);
  }
  ~Pty() { ::close(master_); }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  const std::string& slave() const { return slave_; }
  // The side the test holds (a forked child closes its copy when the
  // terminal must hang up as the test closes it).
  int master() const { return master_; }

  void Type(std::string_view bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // What the program wrote, gathered until it is quiet for `quiet_ms`.
  std::string Output(int quiet_ms = 50) {
    std::string out;
    while (ReadSome(out, quiet_ms)) {
    }
    return out;
  }

  // What the program wrote, gathered until it holds `needle` or `timeout_ms`
  // ran out.
  std::string OutputUntil(std::string_view needle, int timeout_ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    std::string out;
    while (out.find(needle) == std::string::npos && std::chrono::steady_clock::now() < end) {
      ReadSome(out, 20);
    }
    return out;
  }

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
  bool ReadSome(std::string& out, int wait_ms) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, wait_ms) <= 0) return false;
    char buf[4096];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    out.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  int master_ = -1;
  std::string slave_;
};

inline bool IsRaw(const termios& t) {
  return !(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) && !(t.c_iflag & (IXON | ICRNL));
}
inline bool IsCooked(const termios& t) {
  return (t.c_lflag & (ICANON | ECHO | ISIG)) == (ICANON | ECHO | ISIG);
}

}  // namespace term
