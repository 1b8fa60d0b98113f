#include "platform/host/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace host {

namespace {

// Writes all of bytes; false with errno set on failure.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool AppendToFile(const std::string& path, std::string_view job, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  const bool ok = WriteAll(fd, job);
  const int write_errno = errno;
  const bool closed = ::close(fd) == 0;
  if (!ok || !closed) {
    error = "cannot write to " + path + ": " + std::strerror(ok ? errno : write_errno);
    return false;
  }
  return true;
}

// Words of a command line: blanks separate them; quotes keep blanks.
std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  char quote = 0;
  for (char c : line) {
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        word += c;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
      in_word = true;
    } else if (c == ' ' || c == '\t') {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

// True when a word is one a shell would take as a redirection, a pipe or a
// list, which a command run without a shell gets as an argument.
bool HasShellSyntax(const std::vector<std::string>& words) {
  for (const std::string& w : words) {
    for (const char* op : {">", ">>", "<", "|", "&", ";", "&&", "||", "2>", "2>&1", ">&2"}) {
      if (w == op) return true;
    }
  }
  return false;
}

// The first line of what the command wrote on its standard error.
std::string FirstLine(int fd) {
  std::string text;
  char buf[512];
  ::lseek(fd, 0, SEEK_SET);
  ssize_t n;
  while (text.size() < 4096 && (n = ::read(fd, buf, sizeof buf)) > 0) {
    text.append(buf, static_cast<std::size_t>(n));
  }
  const std::size_t end = text.find('\n');
  if (end != std::string::npos) text.resize(end);
  return text;
}

// spawn_error, when given, gets the reason the command could not be
// started (0 when it started).
bool PipeToCommand(const std::vector<std::string>& words, std::string_view job, std::string& error,
                   int* spawn_error = nullptr) {
  if (words.empty()) {
    error = "the printer command is empty";
    return false;
  }
  int in[2];
  if (::pipe2(in, O_CLOEXEC) != 0) {
    error = std::string("cannot start the printer command: ") + std::strerror(errno);
    return false;
  }
  // The command's messages go to a scratch file rather than over the screen.
  std::FILE* messages = std::tmpfile();
  const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  if (null_fd >= 0) posix_spawn_file_actions_adddup2(&actions, null_fd, STDOUT_FILENO);
  if (messages != nullptr) {
    posix_spawn_file_actions_adddup2(&actions, fileno(messages), STDERR_FILENO);
  }
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawn_error != nullptr) *spawn_error = spawned;
  ::close(in[0]);
  if (null_fd >= 0) ::close(null_fd);
  if (spawned != 0) {
    ::close(in[1]);
    if (messages != nullptr) std::fclose(messages);
    error = "cannot start " + words[0] + ": " + std::strerror(spawned);
    return false;
  }
  // A command that stops reading must not end this program with SIGPIPE.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);
  const bool written = WriteAll(in[1], job);
  const int write_errno = errno;
  ::close(in[1]);
  ::sigaction(SIGPIPE, &previous, nullptr);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const std::string said = messages != nullptr ? FirstLine(fileno(messages)) : std::string();
  if (messages != nullptr) std::fclose(messages);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // What became of the command, then what it said (which may name the
    // command itself), then why a shell's syntax did not work.
    error = WIFEXITED(status)
                ? words[0] + " ended with exit status " + std::to_string(WEXITSTATUS(status))
                : words[0] + " ended on signal " + std::to_string(WTERMSIG(status)) + " (" +
                      ::strsignal(WTERMSIG(status)) + ")";
    if (!said.empty()) error += ": " + said;
    if (HasShellSyntax(words)) error += " (the printer command runs without a shell)";
    return false;
  }
  if (!written) {
    error = "cannot send the job to " + words[0] + ": " + std::strerror(write_errno);
    return false;
  }
  return true;
}

}  // namespace

bool SendPrintJobTo(const std::optional<std::string>& setting, std::string_view job,
                    std::string& error) {
  if (!setting || setting->empty()) {
    int spawn_error = 0;
    if (PipeToCommand({"lp", "-s", "-o", "raw"}, job, error, &spawn_error)) return true;
    if (spawn_error == ENOENT) error += kNoLpHint;
    return false;
  }
  if ((*setting)[0] == '|') return PipeToCommand(SplitWords(setting->substr(1)), job, error);
  return AppendToFile(*setting, job, error);
}

bool SendPrintJob(std::string_view job, std::string& error) {
  const char* value = std::getenv("SUMVELTA_PRINTER");
  return SendPrintJobTo(value != nullptr ? std::optional<std::string>(value) : std::nullopt, job,
                        error);
}

}  // namespace host
