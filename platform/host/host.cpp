/*
 * Answers clock, path, file search and shell requests with Linux and POSIX calls, giving an empty
 * string for a failed lookup.
 */
#include "platform/host/host.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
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
    // An empty entry leaves the name relative to the current directory; adding the slash would
    // search the root.
    const std::string candidate = dir.empty() ? name : dir + "/" + name;
    if (::access(candidate.c_str(), R_OK) == 0) return candidate;
  }
  return {};
}

std::string ShellPath() {
  const char* shell = std::getenv("SHELL");
  return shell != nullptr && *shell != '\0' ? shell : "/bin/sh";
}

int RunShell() {
  const std::string shell = ShellPath();
  // The shell owns the keyboard while it runs: the desktop ignores the
  // terminal's interrupt keys until it is back.
  struct sigaction ignore{}, old_int{}, old_quit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  const pid_t child = ::fork();
  if (child == 0) {
    // Ignored signals stay ignored across exec: give the shell the defaults.
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    ::execl(shell.c_str(), shell.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = -1;
  if (child > 0) {
    // A handled signal can interrupt the wait, so only other errors end it early.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // Restored before the fork result is tested, so a failed fork also gets the old handlers back.
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  if (child < 0) return -1;
  // A failed exec arrives as 127, the child's exit code; a shell killed by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace host
