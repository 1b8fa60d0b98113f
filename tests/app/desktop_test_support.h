#pragma once
// Driving the whole desktop on a headless terminal.

#include <unistd.h>

#include <cctype>
#include <deque>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/main_app.h"
#include "app/startup.h"
#include "desktop/method_workflow.h"
#include "methods/catalogue.h"
#include "tests/platform/tui/tui_test_support.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/snapshot.h"

namespace sumvelta::testing {

using tui::testing::AttrAt;
using tui::testing::FirstRows;
using tui::testing::SameScreen;

// The help file is looked for in the current directory and beside ExePath:
// point both at an empty scratch directory so that no help file is found.
class NoHelpFile {
 public:
  NoHelpFile() : dir_("nohelp") { ExePath = (dir_.path() / "sumvelta").string(); }
  ~NoHelpFile() { ExePath.clear(); }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  ScratchDirectory dir_;
};

// The words of a screen's rows between the first and the last double
// vertical frame line of each row (a box's inside), joined by one blank, so
// that a test can find a message however the box wrapped it.
inline std::string BoxWords(const std::string& screen) {
  static const std::string kSide = "║";
  std::istringstream rows(screen);
  std::string words;
  for (std::string row; std::getline(rows, row);) {
    const std::size_t left = row.find(kSide);
    const std::size_t right = row.rfind(kSide);
    if (left == std::string::npos || right == left) continue;
    std::istringstream in(row.substr(left + kSide.size(), right - left - kSide.size()));
    for (std::string word; in >> word;) words += (words.empty() ? "" : " ") + word;
  }
  return words;
}

// A method command with the name the batch command knows its method by.
struct NamedMethodCommand {
  std::uint16_t command;
  std::string name;
};

inline void PrintTo(const NamedMethodCommand& method, std::ostream* out) {
  *out << method.name;
}

// Every method command, in menu order.
inline std::vector<NamedMethodCommand> NamedMethodCommands() {
  std::vector<NamedMethodCommand> named;
  for (const MethodInfo& m : AllMethods()) named.push_back({m.command, std::string(m.batch_name)});
  return named;
}

// The name as a test's name: letters, digits and "_".
inline std::string TestName(std::string name) {
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// The desktop with a clock that stands still at 12:34:56 (unless a test
// moves it). Its Idle runs scripted steps, one each time the input runs dry,
// inside whatever modal loop is active then; with no steps left and no
// input, every modal loop ends with cmCancel. files: the command line.
class DesktopApp : public TMainApp {
 public:
  explicit DesktopApp(term::HeadlessTerminal& t, host::TimeOfDay* clock = nullptr,
                      std::vector<std::string> files = {})
      : TMainApp(t, Options(clock, std::move(files))), terminal_(t) {
    SetStopWhenIdle(true);
  }
  // On a terminal that wraps the headless one (to see its waits, say).
  DesktopApp(term::Terminal& outer, term::HeadlessTerminal& inner)
      : TMainApp(outer, Options(nullptr, {})), terminal_(inner) {
    SetStopWhenIdle(true);
  }

  void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
  void Idle() override {
    TMainApp::Idle();
    if (steps_.empty()) return;
    auto step = std::move(steps_.front());
    steps_.pop_front();
    UpdateScreen();
    step();
  }
  std::string Screen() const { return terminal_.text(); }
  bool StepsLeft() const { return !steps_.empty(); }

 private:
  static MainAppOptions Options(host::TimeOfDay* clock, std::vector<std::string> files) {
    MainAppOptions o;
    o.files = std::move(files);
    if (clock != nullptr) {
      o.clock = [clock] { return *clock; };
    } else {
      o.clock = [] { return host::TimeOfDay{12, 34, 56}; };
    }
    return o;
  }

  term::HeadlessTerminal& terminal_;
  std::deque<std::function<void()>> steps_;
};

}  // namespace sumvelta::testing
