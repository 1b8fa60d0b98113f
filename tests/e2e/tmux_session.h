#pragma once
// The program itself in a real terminal: tmux runs build/sumvelta in a
// pane, the tests type into it with send-keys and read it with
// capture-pane. Each session has a tmux server of its own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace sumvelta::e2e {

namespace fs = std::filesystem;

inline const std::string kProgram = std::string(SUMVELTA_BINARY_DIR) + "/sumvelta";

inline std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs a command and returns what it wrote on standard output.
inline std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

inline bool HaveTmux() {
  return std::system("tmux -V >/dev/null 2>&1") == 0;
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One tmux server with the program running in an 80 by 25 pane. The pane's
// script records the program's exit status and the terminal modes after it
// in files, then keeps the pane open.
// How a session starts the program: which program, with which arguments
// (already quoted for the shell) and environment settings ("NAME=value",
// quoted), after prepare has filled the session's directory.
struct Launch {
  std::string program = kProgram;
  std::string arguments;
  std::string environment;
  std::function<void(const fs::path& dir)> prepare;
};

class Session {
 public:
  explicit Session(const std::string& name, const std::string& program = kProgram)
      : Session(name, Launch{program, {}, {}, {}}) {}
  Session(const std::string& name, const Launch& launch)
      : socket_("sumvelta-e2e-" + std::to_string(::getpid()) + "-" + name),
        dir_(fs::temp_directory_path() / socket_) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (launch.prepare) launch.prepare(dir_);
    const fs::path script = dir_ / "run.sh";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "cd " << Quote(dir_.string()) << "\n"
                          << (launch.environment.empty() ? "" : "env " + launch.environment + " ")
                          << Quote(launch.program)
                          << (launch.arguments.empty() ? "" : " " + launch.arguments) << "\n"
                          << "echo $? > status.tmp && mv status.tmp status\n"
                          << "stty -a > stty\n"
                          << "echo Finished.\n"
                          << "exec sleep 600\n";
    fs::permissions(script, fs::perms::owner_all);
    Tmux("-f /dev/null new-session -d -x 80 -y 25 -s main " +
         Quote("env SHELL=/bin/sh " + script.string()));
    socket_path_ = Tmux("display-message -p '#{socket_path}'");
    while (!socket_path_.empty() && socket_path_.back() == '\n') socket_path_.pop_back();
  }
  ~Session() {
    Tmux("kill-server");
    // The server leaves its socket behind.
    std::error_code ignored;
    if (!socket_path_.empty()) fs::remove(socket_path_, ignored);
    fs::remove_all(dir_);
  }

  std::string Tmux(const std::string& args) const {
    // Unset TMUX: the tests may themselves run inside a tmux session.
    return Output("env -u TMUX tmux -L " + Quote(socket_) + " " + args + " 2>&1");
  }
  // Keys in send-keys notation ("F4", "Enter", "M-x") or literal text.
  void Keys(const std::string& keys) const { Tmux("send-keys -t main " + keys); }
  void Text(const std::string& text) const { Tmux("send-keys -t main -l " + Quote(text)); }
  std::string Screen() const { return Tmux("capture-pane -p -t main"); }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    std::istringstream in(Screen());
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
  }

  // Polls until the condition holds; false after the timeout.
  bool WaitFor(const std::function<bool()>& condition, int timeout_ms = 10000) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    return condition();
  }
  bool WaitForText(const std::string& text) const {
    return WaitFor([&] { return Screen().find(text) != std::string::npos; });
  }
  bool WaitForNo(const std::string& text) const {
    return WaitFor([&] { return Screen().find(text) == std::string::npos; });
  }

  // The desktop is up and the About box closed with Enter.
  bool Started() const {
    if (!WaitForText("Sumvelta for DOS")) return false;
    Keys("Enter");
    return WaitForNo("Sumvelta for DOS");
  }

  const fs::path& dir() const { return dir_; }

 private:
  std::string socket_;
  fs::path dir_;
  std::string socket_path_;
};

// The screen below the menu bar, whose clock moves on every second.
inline std::string BelowMenuBar(const Session& s) {
  const std::string screen = s.Screen();
  return screen.substr(std::min(screen.size(), screen.find('\n') + 1));
}

#define REQUIRE_TMUX() \
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed"

}  // namespace sumvelta::e2e
