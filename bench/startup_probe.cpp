// Measures one start of a program, for bench/startup.py (which compiles it
// with the C++ compiler; it is not part of the CMake build).
//
//   startup_probe run CMD [ARG...]
//     Runs CMD with its output thrown away and prints
//     "cpu_us=N faults=N": its user plus system CPU time and its minor plus
//     major page faults, from the kernel's accounting of the finished child.
//   startup_probe frame COLS ROWS MARKER IDLE_MS CMD [ARG...]
//     Runs CMD on a new pseudo-terminal of COLS x ROWS (its controlling
//     terminal) and prints "frame_us=N rss_kb=N": the time from just before
//     the fork to the read that completed the first MARKER in its output,
//     and its resident set IDLE_MS milliseconds after that. The child is then
//     sent SIGTERM (SIGKILL if it lingers).

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

long Micros(Clock::duration d) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
}

int Run(char** argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "startup_probe: cannot run %s\n", argv[0]);
    return 2;
  }
  posix_spawn_file_actions_destroy(&actions);
  int status;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return 2;
  const long cpu = usage.ru_utime.tv_sec * 1000000L + usage.ru_utime.tv_usec +
                   usage.ru_stime.tv_sec * 1000000L + usage.ru_stime.tv_usec;
  std::printf("cpu_us=%ld faults=%ld exit=%d\n", cpu, usage.ru_minflt + usage.ru_majflt,
              WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return 0;
}

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Reads what the child writes for up to ms milliseconds, so it never blocks
// on a full terminal.
void Drain(int master, int ms) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  char buffer[65536];
  for (;;) {
    const long left = Micros(end - Clock::now()) / 1000;
    if (left <= 0) return;
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    if (read(master, buffer, sizeof buffer) <= 0) return;
  }
}

int Frame(int cols, int rows, const std::string& marker, int idle_ms, char** argv) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(cols);
  size.ws_row = static_cast<unsigned short>(rows);
  int master, slave;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    std::perror("startup_probe: openpty");
    return 2;
  }
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    close(master);
    if (slave > 2) close(slave);
    execve(argv[0], argv, environ);
    _exit(127);
  }
  close(slave);
  std::string seen;  // the output's tail, enough to find the marker across reads
  long frame_us = -1;
  char buffer[65536];
  while (frame_us < 0) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
    if (seen.find(marker) != std::string::npos) {
      frame_us = Micros(Clock::now() - start);
    } else if (seen.size() > marker.size()) {
      seen.erase(0, seen.size() - marker.size());
    }
  }
  long rss = -1;
  if (frame_us >= 0) {
    Drain(master, idle_ms);
    rss = ResidentKb(pid);
  }
  kill(pid, SIGTERM);
  int status;
  for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i) Drain(master, 10);
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  close(master);
  if (frame_us < 0) {
    std::fprintf(stderr, "startup_probe: %s wrote no complete frame within 5 s\n", argv[0]);
    return 1;
  }
  std::printf("frame_us=%ld rss_kb=%ld\n", frame_us, rss);
  return 0;
}

// C-style escapes in the marker argument (\e, \x1b, \\), so a shell can pass it.
std::string Unescape(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != '\\' || p[1] == '\0') {
      out += *p;
      continue;
    }
    ++p;
    if (*p == 'e') {
      out += '\x1b';
    } else if (*p == 'x' && p[1] != '\0' && p[2] != '\0') {
      out += static_cast<char>(std::strtol(std::string(p + 1, 2).c_str(), nullptr, 16));
      p += 2;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "run" && argc > 2) return Run(argv + 2);
  if (mode == "frame" && argc > 6) {
    return Frame(std::atoi(argv[2]), std::atoi(argv[3]), Unescape(argv[4]), std::atoi(argv[5]),
                 argv + 6);
  }
  std::fprintf(stderr,
               "usage: startup_probe run CMD [ARG...]\n"
               "       startup_probe frame COLS ROWS MARKER IDLE_MS CMD [ARG...]\n");
  return 2;
}
