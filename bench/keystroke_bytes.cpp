// How many bytes the desktop sends the terminal for one key: typing in the
// middle of an editor line, Enter there, Backspace and Delete, scrolling by
// a line and by a page, and the calculator's display as its entry grows.
// The desktop runs on a headless terminal whose renderer has the options an
// xterm gets; every frame is the one a real terminal would be sent.
//
//   build/bench/keystroke_bytes [--frames] [TERM]
// prints the table for TERM's terminfo entry (xterm-256color when none is
// named); --frames adds each frame's bytes, escaped.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_app.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminfo.h"
#include "platform/tui/core/keys.h"

namespace {

bool g_show_frames = false;
std::string g_terminal = "xterm-256color";

// Control bytes as \x1b and the like, the rest as it is.
void ShowFrame(const std::string& bytes) {
  std::string shown;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      shown += hex;
    } else {
      shown += c;
    }
  }
  std::printf("    %4zu  %s\n", bytes.size(), shown.c_str());
}

class QuietApp : public sumvelta::TMainApp {
 public:
  QuietApp(term::HeadlessTerminal& t, std::vector<std::string> files)
      : TMainApp(t, Options(std::move(files))) {
    SetStopWhenIdle(true);
  }

 private:
  static sumvelta::MainAppOptions Options(std::vector<std::string> files) {
    sumvelta::MainAppOptions o;
    o.files = std::move(files);
    o.clock = [] { return host::TimeOfDay{12, 34, 56}; };
    return o;
  }
};

// A text of report-like lines, long enough to scroll through.
std::string ScratchText() {
  std::string text;
  for (int i = 1; i <= 200; ++i) {
    text += "  " + std::to_string(i) + "   x = " + std::to_string(1.0 / i) +
            "   f(x) = x^3 + 4*x^2 - 10   step " + std::to_string(i * 7) + "\n";
  }
  return text;
}

struct Figures {
  std::string what;
  std::vector<std::size_t> bytes;
};

void Print(const Figures& f) {
  if (f.bytes.empty()) return;
  const auto [lo, hi] = std::minmax_element(f.bytes.begin(), f.bytes.end());
  std::size_t sum = 0;
  for (std::size_t b : f.bytes) sum += b;
  std::printf("%-44s %6zu keys  min %5zu  mean %7.1f  max %5zu\n", f.what.c_str(), f.bytes.size(),
              *lo, static_cast<double>(sum) / static_cast<double>(f.bytes.size()), *hi);
}

struct Session {
  term::HeadlessTerminal terminal{{80, 25}};
  QuietApp app;

  explicit Session(std::vector<std::string> files) : app(terminal, std::move(files)) {
    terminal.set_render_options(term::RenderOptionsFor(term::LoadTerminalCaps(g_terminal)));
    Press(tui::kbEnter);  // the About box
  }

  std::size_t Press(std::uint16_t code) {
    const auto ch = static_cast<unsigned char>(code & 0xFF);
    const char32_t text = ch >= 0x20 && ch < 0x7F ? ch : 0;
    const int before = terminal.frames_presented();
    terminal.Feed(term::KeyEvent{code, 0, text});
    app.RunUntilIdle();
    if (terminal.frames_presented() == before) return 0;
    if (g_show_frames) ShowFrame(terminal.last_frame_bytes());
    return terminal.last_frame_bytes().size();
  }
  void Times(std::uint16_t code, int n) {
    for (int i = 0; i < n; ++i) Press(code);
  }
  std::size_t FullRepaint() {
    terminal.Suspend();
    terminal.Resume();
    tui::TProgram::application->Redraw();
    app.RunUntilIdle();
    return terminal.last_frame_bytes().size();
  }
};

}  // namespace

int main(int argc, char** argv) {
  char name[] = "/tmp/sumvelta-keystroke-bytes-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0) return 1;
  const std::string text = ScratchText();
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return 1;
  ::close(fd);
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--frames") {
      g_show_frames = true;
    } else {
      g_terminal = argv[i];
    }
  }

  std::vector<Figures> table;
  // Runs `key` n times, each giving the bytes of one key.
  auto measure = [&](const char* what, int n, auto key) {
    if (g_show_frames) std::printf("%s\n", what);
    Figures f{what, {}};
    for (int i = 0; i < n; ++i) f.bytes.push_back(key(i));
    table.push_back(std::move(f));
  };
  {
    Session s({name});
    measure("full repaint of the editor", 1, [&](int) { return s.FullRepaint(); });
    s.Times(tui::kbDown, 10);
    s.Times(tui::kbRight, 12);
    const std::string typed = "abcdefghijklmnopqrstuvwxyz0123";
    measure("typing in the middle of an editor line", static_cast<int>(typed.size()),
            [&](int i) { return s.Press(tui::KeyCodeFor(typed[static_cast<std::size_t>(i)])); });
    measure("Backspace in the middle of a line", 10, [&](int) { return s.Press(tui::kbBack); });
    measure("Delete in the middle of a line", 10, [&](int) { return s.Press(tui::kbDel); });
    measure("Enter in the middle of a line", 5, [&](int) {
      const std::size_t bytes = s.Press(tui::kbEnter);
      s.Press(tui::kbUp);
      s.Press(tui::kbEnd);
      return bytes;
    });
    measure("Backspace at a line's start (lines join)", 5, [&](int) {
      s.Press(tui::kbDown);
      s.Press(tui::kbHome);
      return s.Press(tui::kbBack);
    });
    s.Times(tui::kbDown, 30);
    measure("Down at the bottom (scrolls a line)", 10, [&](int) { return s.Press(tui::kbDown); });
    s.Times(tui::kbUp, 22);
    measure("Up at the top (scrolls a line)", 10, [&](int) { return s.Press(tui::kbUp); });
    measure("PgDn (scrolls a page)", 5, [&](int) { return s.Press(tui::kbPgDn); });
  }
  {
    Session s({});
    s.Press(tui::kbF4);  // the calculator
    const std::string typed = "12345678901234567890123456789+x^2";
    measure("calculator: each key of a growing entry", static_cast<int>(typed.size()),
            [&](int i) { return s.Press(tui::KeyCodeFor(typed[static_cast<std::size_t>(i)])); });
  }
  ::unlink(name);
  std::printf("%s\n", g_terminal.c_str());
  for (const Figures& f : table) Print(f);
  return 0;
}
