// A terminal that cannot place the cursor: the terminal layer refuses it
// before writing anything, and the program says so in one line on standard
// error and exits with 1.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/terminal/real_terminal.h"
#include "tests/platform/terminal/pty.h"

namespace term {
namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(SUMVELTA_BINARY_DIR) + "/sumvelta";
// A terminal name that would change the screen if it were written as it is.
const std::string kHostileName = "\x1b]0;owned\x07";

// A terminfo directory of its own ($TERMINFO) with an entry that has no
// cursor addressing, "nocup", and the same entry under kHostileName.
class NoCursorTerminfo {
 public:
  NoCursorTerminfo()
      : dir_(fs::temp_directory_path() / ("sumvelta-ti-" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path source = dir_ / "nocup.src";
    std::ofstream(source) << "nocup|a terminal without cursor addressing,\n"
                          << "\tam, cols#80, lines#24,\n"
                          << "\tbel=^G, clear=\\E[H\\E[2J, cr=\\r, cud1=\\n, ind=\\n,\n";
    const std::string command =
        "tic -o '" + dir_.string() + "' '" + source.string() + "' >/dev/null 2>&1";
    ok_ = std::system(command.c_str()) == 0 && fs::exists(dir_ / "n" / "nocup");
    if (!ok_) return;
    const fs::path hostile = dir_ / kHostileName.substr(0, 1) / kHostileName;
    fs::create_directories(hostile.parent_path());
    fs::copy_file(dir_ / "n" / "nocup", hostile);
  }
  ~NoCursorTerminfo() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  bool ok() const { return ok_; }
  std::string dir() const { return dir_.string(); }

 private:
  fs::path dir_;
  bool ok_ = false;
};

// Environment variables set or unset for the scope.
class Environment {
 public:
  ~Environment() {
    for (const auto& [name, value] : saved_) Apply(name, value);
  }
  void Set(const std::string& name, const std::optional<std::string>& value) {
    if (!saved_.contains(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    Apply(name, value);
  }

 private:
  static void Apply(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

std::string Refusal(const std::string& which) {
  return "this terminal (" + which +
         ") cannot place the cursor; a full-screen terminal such as xterm is needed";
}

struct Case {
  const char* what;
  std::optional<std::string> term;   // nothing: TERM unset
  std::optional<std::string> shown;  // nothing: the terminal is accepted
};

const Case kCases[] = {
    {"dumb", "dumb", "TERM=dumb"},
    {"TERM unset", std::nullopt, "TERM is not set"},
    {"TERM empty", "", "TERM is not set"},
    {"an entry without cursor addressing", "nocup", "TERM=nocup"},
    {"control characters in the name", kHostileName, "TERM=^[]0;owned^G"},
    {"xterm", "xterm-256color", std::nullopt},
    {"a name without an entry is taken for an xterm", "no-such-terminal", std::nullopt},
};

TEST(DumbTerminal, RefusedBeforeAnythingIsWritten) {
  NoCursorTerminfo terminfo;
  if (!terminfo.ok()) GTEST_SKIP() << "tic is missing";
  Environment env;
  env.Set("TERMINFO", terminfo.dir());
  for (const Case& c : kCases) {
    env.Set("TERM", c.term);
    const std::optional<std::string> why = WhyNotFullScreen();
    if (!c.shown) {
      EXPECT_EQ(why, std::nullopt) << c.what;
      continue;
    }
    EXPECT_EQ(why, Refusal(*c.shown)) << c.what;
    Pty pty;
    TerminalOptions options;
    options.device = pty.slave();
    std::string error;
    EXPECT_EQ(OpenTerminal(options, &error), nullptr) << c.what;
    EXPECT_EQ(error, Refusal(*c.shown)) << c.what;
    EXPECT_EQ(pty.Output(), "") << c.what << ": nothing written";
    EXPECT_TRUE(IsCooked(pty.Mode())) << c.what;
  }
}

struct ProgramRun {
  int status = -1;
  std::string error;   // standard error
  std::string screen;  // what the terminal got, standard output included
};

// Runs the program with no arguments on `pty` as its controlling terminal.
ProgramRun RunProgram(Pty& pty) {
  ProgramRun run;
  int err[2];
  if (::pipe2(err, O_CLOEXEC) != 0) return run;
  // Kept open so that the terminal does not hang up when the program ends.
  const int keep = ::open(pty.slave().c_str(), O_RDWR | O_NOCTTY);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    const int tty = ::open(pty.slave().c_str(), O_RDWR);  // the controlling terminal
    if (tty < 0) ::_exit(126);
    ::dup2(tty, 0);
    ::dup2(tty, 1);
    ::dup2(err[1], 2);
    ::alarm(10);  // a desktop started by mistake does not hang the test
    ::execl(kProgram.c_str(), kProgram.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(err[1]);
  char buf[4096];
  ssize_t n;
  while ((n = ::read(err[0], buf, sizeof buf)) > 0)
    run.error.append(buf, static_cast<std::size_t>(n));
  ::close(err[0]);
  ::waitpid(pid, &run.status, 0);
  run.screen = pty.Output();
  if (keep >= 0) ::close(keep);
  return run;
}

TEST(DumbTerminal, TheProgramSaysSoInOneLineAndExitsWithOne) {
  NoCursorTerminfo terminfo;
  if (!terminfo.ok()) GTEST_SKIP() << "tic is missing";
  Environment env;
  env.Set("TERMINFO", terminfo.dir());
  for (const Case& c : kCases) {
    if (!c.shown) continue;
    env.Set("TERM", c.term);
    Pty pty;
    const ProgramRun run = RunProgram(pty);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1)
        << c.what << ": " << run.status;
    EXPECT_EQ(run.error, "sumvelta: " + Refusal(*c.shown) + "\n") << c.what;
    EXPECT_EQ(run.screen.find('\x1b'), std::string::npos) << c.what << ": no escape written";
  }
}

}  // namespace
}  // namespace term
