/*
 * Exercises the host functions against the real system: paths, file search, standard descriptors
 * and the user's shell. Checks that would damage the test process, such as closing its descriptors
 * or ending it by a signal, run in forked children and come back as a wait status. The shell tests
 * write small scripts into a directory of their own, point SHELL at one and call RunShell, which
 * therefore takes its shell from the environment at the time of the call.
 */
#include "platform/host/host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

TEST(Host, ProgramPathAndDirectories) {
  const std::string self = host::ProgramPath();
  EXPECT_FALSE(self.empty());
  EXPECT_EQ(self.front(), '/');
  EXPECT_EQ(host::DirectoryOf("/a/b/c"), "/a/b");
  EXPECT_EQ(host::DirectoryOf("/c"), "/");
  EXPECT_EQ(host::DirectoryOf("c"), "");
}

TEST(Host, FindFileTakesTheFirstDirectoryThatHasIt) {
  const fs::path base = fs::temp_directory_path() / ("host-test-" + std::to_string(::getpid()));
  fs::create_directories(base / "one");
  fs::create_directories(base / "two");
  std::ofstream(base / "two" / "HELP.HLP") << "x";
  EXPECT_EQ(host::FindFile("HELP.HLP", {(base / "one").string(), (base / "two").string()}),
            (base / "two" / "HELP.HLP").string());
  // Now both directories hold the file, so only the search order can decide the result.
  std::ofstream(base / "one" / "HELP.HLP") << "x";
  EXPECT_EQ(host::FindFile("HELP.HLP", {(base / "one").string(), (base / "two").string()}),
            (base / "one" / "HELP.HLP").string());
  EXPECT_EQ(host::FindFile("NONE.HLP", {(base / "one").string()}), "");
  fs::remove_all(base);
}

// Runs body in a child process; its exit status (or 128 + the signal).
template <class Body>
int InChild(Body body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  // A crash stays distinguishable from a returned code: SIGSEGV, signal 11, gives 139.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(Host, ClosedStandardDescriptorsAreHeldButStillFail) {
  // Each failed check returns its own number, since the child has no descriptors left to print on;
  // the parent's message then shows which step failed.
  const int status = InChild([] {
    for (int fd = 0; fd <= 2; ++fd) ::close(fd);
    if (host::ReserveStandardDescriptors() != 7) return 1;
    const int file = ::open("/dev/null", O_RDONLY);
    if (file < 3) return 2;  // a new file never takes a standard descriptor
    char c;
    // The descriptor is occupied, yet reading from it must fail just as if it were closed.
    if (::read(0, &c, 1) != -1 || errno != EBADF) return 3;
    if (::write(1, "x", 1) != -1 || errno != EBADF) return 4;
    if (::write(2, "x", 1) != -1 || errno != EBADF) return 5;
    return host::ReserveStandardDescriptors() == 0 ? 0 : 6;  // nothing is closed any more
  });
  EXPECT_EQ(status, 0);
}

// SHELL set for the scope.
class ShellVariable {
 public:
  explicit ShellVariable(const std::string& value) {
    // Copied into a string because the setenv below may invalidate the pointer getenv returned.
    if (const char* saved = std::getenv("SHELL")) saved_ = saved;
    // Keeps an unset SHELL apart from an empty one, so that the destructor restores exactly what
    // was there.
    had_ = std::getenv("SHELL") != nullptr;
    ::setenv("SHELL", value.c_str(), 1);
  }
  ~ShellVariable() {
    if (had_) {
      ::setenv("SHELL", saved_.c_str(), 1);
    } else {
      ::unsetenv("SHELL");
    }
  }

 private:
  std::string saved_;
  bool had_ = false;
};

class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("host-shell-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path Script(const std::string& name, const std::string& body) {
    const fs::path path = dir_ / name;
    // The temporary stream closes at the end of this statement, so the script is complete and no
    // longer open for writing when it is run.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }
  fs::path dir_;
};

TEST_F(Shell, FallsBackToBinShAndReportsTheExitStatus) {
  {
    // The inner scope puts SHELL back before the next object saves it.
    ShellVariable shell("");
    EXPECT_EQ(host::ShellPath(), "/bin/sh");
  }
  ShellVariable shell(Script("exit3", "exit 3\n").string());
  const host::ShellRun run = host::RunShell();
  EXPECT_TRUE(run.started);
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.error, "");
}

TEST_F(Shell, AShellThatCannotRunSaysWhy) {
  const fs::path not_executable = dir_ / "plain";
  std::ofstream(not_executable) << "echo hi\n";
  // The directory case has execute permission, but exec still refuses it, with the same reason as
  // the plain file.
  const struct {
    std::string shell;
    std::string error;
  } cases[] = {
      {"/nonexistent/shell",
       "The shell /nonexistent/shell cannot be run: No such file or directory"},
      {not_executable.string(),
       "The shell " + not_executable.string() + " cannot be run: Permission denied"},
      {dir_.string(), "The shell " + dir_.string() + " cannot be run: Permission denied"},
  };
  for (const auto& c : cases) {
    ShellVariable shell(c.shell);
    const host::ShellRun run = host::RunShell();
    EXPECT_FALSE(run.started) << c.shell;
    EXPECT_EQ(run.error, c.error);
  }
}

// True while pid is a live process (a zombie is not).
bool Running(pid_t pid) {
  // The state letter follows the command name, which stands in parentheses and may itself hold
  // spaces or a ')'. Searching from the end copes with that: in "12 (a) b) S" the last ')' is
  // followed by a space and then S.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return false;
  const auto paren = text.rfind(')');
  return paren != std::string::npos && paren + 2 < text.size() && text[paren + 2] != 'Z' &&
         text[paren + 2] != 'X';
}

pid_t ReadPid(const fs::path& file) {
  for (int i = 0; i < 500; ++i) {  // up to 10 s on a loaded machine
    std::ifstream in(file);
    pid_t pid = 0;
    // The shell creates the file before echo fills it, so an empty read means try again.
    if (in >> pid && pid > 0) return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

// A SIGTERM or SIGHUP for the program while the shell runs ends the shell
// and what it started, then the program, by that signal.
TEST_F(Shell, AnEndingSignalEndsTheShellAndThenTheProgram) {
  // In the last case the ignored TERM is inherited by sleep as well, so passing SIGTERM on would
  // end neither process.
  const struct {
    const char* name;
    int signal;
    const char* setup;
  } cases[] = {
      {"term", SIGTERM, ""},
      {"hup", SIGHUP, ""},
      {"term-ignored", SIGTERM, "trap '' TERM\n"},  // as an interactive shell does
  };
  for (const auto& c : cases) {
    const fs::path shell_pid = dir_ / (std::string(c.name) + ".shell");
    const fs::path job_pid = dir_ / (std::string(c.name) + ".job");
    // Writes both process ids and then waits, so shell and job are alive when the signal is sent.
    const fs::path script =
        Script(c.name, std::string(c.setup) + "sleep 60 &\necho $! > '" + job_pid.string() +
                           "'\necho $$ > '" + shell_pid.string() + "'\nwait\n");
    const pid_t program = ::fork();
    if (program == 0) {
      ::setenv("SHELL", script.c_str(), 1);
      // The forked child plays the program: it sits in this call until the signal arrives.
      host::RunShell();
      ::_exit(0);  // only when the signal did not end the program
    }
    const pid_t shell = ReadPid(shell_pid);
    const pid_t job = ReadPid(job_pid);
    ASSERT_GT(shell, 0) << c.name;
    ASSERT_GT(job, 0) << c.name;
    ::kill(program, c.signal);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFSIGNALED(status)) << c.name << ": exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signal) << c.name;
    // Checked once without waiting, because the shell must be gone before the program ends.
    EXPECT_FALSE(Running(shell)) << c.name;
    // The job may take a moment to go once its group was signalled.
    for (int i = 0; i < 100 && Running(job); ++i) {
      // Allows the job up to 100 times 20 ms, two seconds.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(Running(job)) << c.name;
  }
}

}  // namespace
