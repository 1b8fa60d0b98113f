// The program itself in a real terminal: tmux runs build/sumvelta in a
// pane, the tests type into it with send-keys and read it with
// capture-pane. Each test has a tmux server of its own.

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

namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(SUMVELTA_BINARY_DIR) + "/sumvelta";

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs a command and returns what it wrote on standard output.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

bool HaveTmux() {
  return std::system("tmux -V >/dev/null 2>&1") == 0;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One tmux server with the program running in an 80 by 25 pane. The pane's
// script records the program's exit status and the terminal modes after it
// in files, then keeps the pane open.
class Session {
 public:
  explicit Session(const std::string& name, const std::string& program = kProgram)
      : socket_("sumvelta-e2e-" + std::to_string(::getpid()) + "-" + name),
        dir_(fs::temp_directory_path() / socket_) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path script = dir_ / "run.sh";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "cd " << Quote(dir_.string()) << "\n"
                          << Quote(program) << "\n"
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

#define REQUIRE_TMUX() \
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed"

TEST(EndToEnd, StartsWithTheAboutBoxAndF10OpensTheMenu) {
  REQUIRE_TMUX();
  Session s("menu");
  ASSERT_TRUE(s.WaitForText("Sumvelta for DOS")) << s.Screen();
  const auto rows = s.Rows();
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_TRUE(rows[0].starts_with("  File  Tools  Applications  Edit  Search  Window  Options"));
  EXPECT_TRUE(rows[24].starts_with(" Alt-X Exit  F1 Help  F3 Open  Alt-F3 Close  F4 Calculator"));
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForNo("Sumvelta for DOS")) << s.Screen();
  s.Keys("F10");
  s.Keys("Enter");  // drops the highlighted "File"
  EXPECT_TRUE(s.WaitForText("│ Open...    F3 │")) << s.Screen();
  // A key that follows Esc at once would read as Alt with that key: wait
  // for the box to close first, as a person would.
  s.Keys("Escape");
  ASSERT_TRUE(s.WaitForNo("│ Open...")) << s.Screen();
  s.Keys("Right");
  s.Keys("Enter");
  EXPECT_TRUE(s.WaitForText("│ About")) << s.Screen();
}

TEST(EndToEnd, CalculatorEvaluates) {
  REQUIRE_TMUX();
  Session s("calculator");
  ASSERT_TRUE(s.Started()) << s.Screen();
  s.Keys("F4");
  ASSERT_TRUE(s.WaitForText(" Calculator ")) << s.Screen();
  s.Text("1/3");
  s.Keys("Enter");
  EXPECT_TRUE(s.WaitForText("0.3333333333 ")) << s.Screen();
  s.Keys("Escape");
  ASSERT_TRUE(s.WaitForNo("0.3333333333")) << s.Screen();
  s.Text("x=");  // preset to 1 at start-up
  EXPECT_TRUE(s.WaitFor([&] {
    const auto rows = s.Rows();
    return rows.size() > 5 && rows[5].find(" 1     ║") != std::string::npos;
  })) << s.Screen();
}

TEST(EndToEnd, HelpWithoutAHelpFile) {
  REQUIRE_TMUX();
  // A copy of the program in a directory of its own: no help file beside it
  // and none in the current directory.
  const fs::path alone =
      fs::temp_directory_path() / ("sumvelta-alone-" + std::to_string(::getpid()));
  fs::remove_all(alone);
  fs::create_directories(alone);
  fs::copy_file(kProgram, alone / "sumvelta");
  Session s("help", (alone / "sumvelta").string());
  ASSERT_TRUE(s.Started()) << s.Screen();
  s.Keys("F1");
  EXPECT_TRUE(s.WaitForText("Could not open help file.")) << s.Screen();
  s.Keys("Enter");
  EXPECT_TRUE(s.WaitForNo("Could not open help file.")) << s.Screen();
  fs::remove_all(alone);
}

// The help window's title row: the top frame row with the topic's title.
bool HelpTitled(const Session& s, const std::string& title) {
  return s.WaitFor([&] {
    const auto rows = s.Rows();
    return rows.size() > 2 && rows[2].starts_with("╔═[■]") &&
           rows[2].find("═ " + title + " ═") != std::string::npos;
  });
}

TEST(EndToEnd, HelpOnTheDesktopInACalculatorAndOnAMenuItem) {
  REQUIRE_TMUX();
  Session s("helpfile");  // the help file beside the program
  ASSERT_TRUE(s.Started()) << s.Screen();
  // The empty desktop has no context of its own: the contents.
  s.Keys("F1");
  ASSERT_TRUE(HelpTitled(s, "Sumvelta Help Contents")) << s.Screen();
  s.Keys("Tab");  // "Applications menu", the first reference
  s.Keys("Enter");
  EXPECT_TRUE(HelpTitled(s, "Applications Menu")) << s.Screen();
  s.Keys("M-F1");
  EXPECT_TRUE(HelpTitled(s, "Sumvelta Help Contents")) << s.Screen();
  s.Keys("Escape");
  ASSERT_TRUE(s.WaitForNo("Sumvelta Help Contents")) << s.Screen();

  // A calculator: its own topic, with the formula language a reference away.
  s.Keys("F4");
  ASSERT_TRUE(s.WaitForText(" Calculator ")) << s.Screen();
  s.Keys("F1");
  ASSERT_TRUE(HelpTitled(s, "Calculator")) << s.Screen();
  EXPECT_TRUE(s.WaitForText("opens a calculator")) << s.Screen();
  s.Keys("Tab");
  s.Keys("Enter");
  EXPECT_TRUE(HelpTitled(s, "Formulas")) << s.Screen();
  s.Keys("F1");  // inside help: the contents, no second window
  EXPECT_TRUE(HelpTitled(s, "Sumvelta Help Contents")) << s.Screen();
  s.Keys("M-F1");
  EXPECT_TRUE(HelpTitled(s, "Formulas")) << s.Screen();
  s.Keys("M-F1");
  EXPECT_TRUE(HelpTitled(s, "Calculator")) << s.Screen();
  s.Keys("Escape");
  ASSERT_TRUE(s.WaitForNo("opens a calculator")) << s.Screen();
  s.Keys("M-F3");  // the calculator closes: the help window had gone
  ASSERT_TRUE(s.WaitForNo("═ Calculator ═")) << s.Screen();

  // A menu item: the highlighted one's topic, and the menu closes.
  s.Keys("F10");
  for (int i = 0; i < 6; ++i) s.Keys("Right");  // Options
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForText("│ Mouse...")) << s.Screen();
  s.Keys("End");  // Toggle video
  s.Keys("F1");
  EXPECT_TRUE(HelpTitled(s, "Toggle Video")) << s.Screen();
  EXPECT_EQ(s.Screen().find("│ Mouse..."), std::string::npos) << s.Screen();
  s.Keys("Escape");
  EXPECT_TRUE(s.WaitForNo("Toggle Video")) << s.Screen();
}

// tmux does not resize its pane when a program asks: the desktop stays as
// it was, the status line on the bottom row.
TEST(EndToEnd, ToggleVideoWhereTheTerminalKeepsItsSize) {
  REQUIRE_TMUX();
  Session s("video");
  ASSERT_TRUE(s.Started()) << s.Screen();
  // The screen but for the clock, which goes on ticking meanwhile.
  auto without_clock = [&s] {
    std::string screen = s.Screen();
    const std::size_t end = screen.find('\n');
    const std::size_t clock = screen.rfind(':', end);
    if (clock != std::string::npos && clock >= 6) screen.replace(clock - 5, 8, "hh:mm:ss");
    return screen;
  };
  const std::string before = without_clock();
  for (int i = 0; i < 2; ++i) {
    s.Keys("M-o");
    ASSERT_TRUE(s.WaitForText("│ Toggle video")) << s.Screen();
    s.Text("t");
    ASSERT_TRUE(s.WaitForNo("│ Toggle video")) << s.Screen();
    const auto rows = s.Rows();
    ASSERT_EQ(rows.size(), 25u) << s.Screen();
    EXPECT_TRUE(rows[24].starts_with(" Alt-X Exit")) << s.Screen();
    EXPECT_TRUE(s.WaitFor([&] { return without_clock() == before; })) << s.Screen();
  }
}

// Below 80 x 25 the screen says so instead of drawing cut views.
TEST(EndToEnd, ResizedTheDesktopFollowsOrTellsWhatSizeItNeeds) {
  REQUIRE_TMUX();
  Session s("resize");
  ASSERT_TRUE(s.Started()) << s.Screen();
  for (const auto& [cols, rows] : std::vector<std::pair<int, int>>{{100, 30}, {60, 20}, {80, 25}}) {
    s.Tmux("resize-window -t main -x " + std::to_string(cols) + " -y " + std::to_string(rows));
    const bool small = cols < 80 || rows < 25;
    const std::string has = "Has " + std::to_string(cols) + " x " + std::to_string(rows);
    EXPECT_TRUE(s.WaitFor([&] {
      const auto r = s.Rows();
      if (static_cast<int>(r.size()) != rows) return false;
      if (small) return s.Screen().find(has) != std::string::npos;
      return r.back().starts_with(" Alt-X Exit") &&
             r[static_cast<std::size_t>(rows - 2)].starts_with("░");
    })) << cols
        << "x" << rows << "\n"
        << s.Screen();
  }
}

TEST(EndToEnd, DosShellAndBack) {
  REQUIRE_TMUX();
  Session s("shell");
  ASSERT_TRUE(s.Started()) << s.Screen();
  s.Keys("M-f");
  s.Text("d");
  ASSERT_TRUE(s.WaitForText("Type EXIT to return to Sumvelta...")) << s.Screen();
  s.Text("echo inside-the-shell");
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForText("inside-the-shell\n")) << s.Screen();
  s.Text("exit");
  s.Keys("Enter");
  EXPECT_TRUE(s.WaitForText("  File  Tools  Applications")) << s.Screen();
  EXPECT_TRUE(s.WaitForNo("Type EXIT")) << s.Screen();
}

TEST(EndToEnd, AltXEndsWithExitCodeZeroAndGivesTheTerminalBack) {
  REQUIRE_TMUX();
  Session s("quit");
  ASSERT_TRUE(s.Started()) << s.Screen();
  s.Keys("F4");
  ASSERT_TRUE(s.WaitForText(" Calculator ")) << s.Screen();
  s.Keys("M-x");
  ASSERT_TRUE(s.WaitFor([&] { return fs::exists(s.dir() / "status"); })) << s.Screen();
  EXPECT_EQ(ReadFile(s.dir() / "status"), "0\n");
  ASSERT_TRUE(s.WaitForText("Finished.")) << s.Screen();
  std::istringstream modes(ReadFile(s.dir() / "stty"));
  std::vector<std::string> words;
  for (std::string w; modes >> w;) words.push_back(w);
  for (const char* mode : {"icanon", "echo", "isig", "icrnl", "opost", "ixon"}) {
    EXPECT_NE(std::find(words.begin(), words.end(), mode), words.end()) << mode;
  }
  // The desktop is gone: the alternate screen was left.
  EXPECT_EQ(s.Screen().find("Alt-X Exit"), std::string::npos) << s.Screen();
}

}  // namespace
