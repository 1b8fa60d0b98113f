// askyn driven as a script would: with redirected input, at a real terminal
// (tmux) where one key answers without Enter, and ended by signals at a
// pseudo-terminal.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "tests/platform/terminal/pty.h"

namespace {

const std::string kAskyn = std::string(SUMVELTA_BINARY_DIR) + "/askyn";
const std::string kPrompt = "Please enter Y, N or Abort. (default = N)  ";

struct Result {
  int exit_code;
  std::string output;
};

// Writes the bytes to a file named after the process id and has the shell redirect askyn's input
// from it, so the program reads a file and not a terminal. Only standard output is collected.
Result RunWithInput(const std::string& input) {
  const std::string in_path = ::testing::TempDir() + "askyn-" + std::to_string(::getpid()) + ".in";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the shell opens it. Binary mode keeps CR and NUL bytes as given.
  std::ofstream(in_path, std::ios::binary) << input;
  const std::string command = kAskyn + " < " + in_path;
  std::FILE* p = ::popen(command.c_str(), "r");
  Result r{-1, {}};
  for (int c; (c = std::fgetc(p)) != EOF;) r.output += static_cast<char>(c);
  const int status = ::pclose(p);
  // A child ended by a signal has no exit code; -1 lies outside 0 to 255 and so matches no
  // expected value.
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(Askyn, RedirectedInputAnswersWithItsFirstByte) {
  const struct {
    std::string input;
    int exit_code;
    std::string echo;
  } cases[] = {
      {"y", 255, "y"}, {"Y\nmore", 255, "Y"},
      {"n", 0, "n"},   {"N", 0, "N"},
      {"\r", 0, ""},   {"\n", 0, ""},
      {" ", 0, " "},   {"q", 0, "q"},
      {"", 0, ""},     {std::string("\0y", 2), 0, ""},
  };
  for (const auto& c : cases) {
    const Result r = RunWithInput(c.input);
    EXPECT_EQ(r.exit_code, c.exit_code) << "input [" << c.input << "]";
    EXPECT_EQ(r.output, kPrompt + c.echo + "\n\r") << "input [" << c.input << "]";
  }
}

// Every signal whose default action ends the program ends askyn as it would
// have, and the terminal is in line mode again afterwards.
TEST(Askyn, EveryEndingSignalGivesTheTerminalBack) {
  for (int sig : {SIGUSR1, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ, SIGSEGV, SIGABRT, SIGTRAP, SIGSYS,
                  SIGPWR, SIGTERM, SIGHUP, SIGRTMIN}) {
    term::Pty pty;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setsid();
      const int fd = ::open(pty.slave().c_str(), O_RDWR);
      for (int std_fd = 0; std_fd <= 2; ++std_fd) ::dup2(fd, std_fd);
      rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      ::alarm(10);
      ::execl(kAskyn.c_str(), kAskyn.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_NE(pty.OutputUntil("(default = N)").find("(default = N)"), std::string::npos) << sig;
    // The key is awaited once line mode is off.
    for (int i = 0; i < 200 && (pty.Mode().c_lflag & ICANON); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(pty.Mode().c_lflag & ICANON) << sig;
    ::kill(pid, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig << ": " << status;
    EXPECT_TRUE(term::IsCooked(pty.Mode())) << sig;
  }
}

// A tmux session running askyn and then printing its exit status and the
// terminal's line mode.
class AskynInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    session_ = "askyn-test-" + std::to_string(::getpid());
    script_ = ::testing::TempDir() + session_ + ".sh";
    std::ofstream(script_) << "trap 'echo INTERRUPTED' INT\n"
                           << kAskyn << "\necho EXIT=$?\n"
                           << "stty -a | tr ' ;' '\\n\\n' | grep -x -- '-*icanon'\nsleep 30\n";
    Tmux("new-session -d -x 80 -y 10 -s " + session_ + " 'sh " + script_ + "'");
    WaitFor(kPrompt.substr(0, 20));
  }
  void TearDown() override {
    if (!session_.empty()) Tmux("kill-server 2>/dev/null");
    if (!script_.empty()) std::remove(script_.c_str());
  }
  // Each test has a tmux server of its own.
  int Tmux(const std::string& args) {
    return std::system(("tmux -L " + session_ + " " + args).c_str());
  }
  std::string Screen() {
    std::string out;
    std::FILE* p =
        ::popen(("tmux -L " + session_ + " capture-pane -p -t " + session_).c_str(), "r");
    for (int c; (c = std::fgetc(p)) != EOF;) out += static_cast<char>(c);
    ::pclose(p);
    return out;
  }
  bool WaitFor(const std::string& text) {
    for (int i = 0; i < 200; ++i) {  // up to 10 s on a loaded machine
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  std::string session_;
  std::string script_;
};

TEST_F(AskynInTerminal, OneKeyWithoutEnterThenTheTerminalIsRestored) {
  Tmux("send-keys -t " + session_ + " y");
  ASSERT_TRUE(WaitFor("EXIT=255")) << Screen();
  // The leading newline matters: a bare "icanon" would also match "-icanon", the mode that was not
  // restored.
  ASSERT_TRUE(WaitFor("\nicanon")) << Screen();
  EXPECT_NE(Screen().find(kPrompt + "y"), std::string::npos) << Screen();
}

TEST_F(AskynInTerminal, CursorKeyAnswersNoAndLeavesNothingBehind) {
  Tmux("send-keys -t " + session_ + " Up");
  ASSERT_TRUE(WaitFor("EXIT=0")) << Screen();
  // Up arrives as several bytes, Esc [ A; any left unread could show up on the screen after askyn
  // has ended.
  EXPECT_EQ(Screen().find("[A"), std::string::npos) << Screen();
}

TEST_F(AskynInTerminal, CtrlCInterruptsAndRestoresTheTerminal) {
  Tmux("send-keys -t " + session_ + " C-c");
  // The shell reports death by signal as 128 plus its number: 128 + 2 for SIGINT.
  ASSERT_TRUE(WaitFor("EXIT=130")) << Screen();
  ASSERT_TRUE(WaitFor("\nicanon")) << Screen();
}

// askyn run from an interactive shell with job control, so that Ctrl+Z
// stops it and fg brings it back.
class AskynUnderJobControl : public AskynInTerminal {
 protected:
  void SetUp() override {
    if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    if (std::system("bash --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "bash is not installed";
    session_ = "askyn-job-" + std::to_string(::getpid());
    Tmux("new-session -d -x 80 -y 20 -s " + session_ +
         " \"env PS1='sh> ' bash --norc --noprofile -i\"");
    ASSERT_TRUE(WaitFor("sh>")) << Screen();  // trailing blanks are not captured
    Tmux("send-keys -t " + session_ + " '" + kAskyn + "; echo EXIT=$?' Enter");
    ASSERT_TRUE(WaitFor(kPrompt.substr(0, 20))) << Screen();
  }
  int Count(const std::string& text) {
    const std::string screen = Screen();
    int n = 0;
    for (auto at = screen.find(text); at != std::string::npos; at = screen.find(text, at + 1)) ++n;
    return n;
  }
};

TEST_F(AskynUnderJobControl, AfterCtrlZAndFgOneKeyStillAnswers) {
  Tmux("send-keys -t " + session_ + " C-z");
  ASSERT_TRUE(WaitFor("Stopped")) << Screen();
  // (The list's echo ran when the job stopped: fg gives the answer itself.)
  Tmux("send-keys -t " + session_ + " 'fg; echo ANSWER=$?' Enter");
  // The prompt is shown again, and one key answers without Enter.
  const std::string prompt = kPrompt.substr(0, 20);
  bool shown_again = false;
  for (int i = 0; i < 200 && !shown_again; ++i) {  // up to 10 s on a loaded machine
    shown_again = Count(prompt) >= 2;
    if (!shown_again) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(shown_again) << Screen();
  Tmux("send-keys -t " + session_ + " y");
  EXPECT_TRUE(WaitFor("ANSWER=255")) << Screen();
}

}  // namespace
