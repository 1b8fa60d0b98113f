// Writes a few saved desktops, one file each, into the directory named on
// the command line: a start for the desktop-file fuzzer.
#include <cstdio>
#include <fstream>
#include <string>

#include "app/desktop_file.h"
#include "app/input_file_methods.h"
#include "app/main_app.h"
#include "platform/terminal/terminal.h"
#include "platform/tui/tui.h"

namespace {

void Write(const std::string& path) {
  tui::TMemoryStream s;
  sumvelta::StoreDesktop(s);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(s.bytes().data()),
            static_cast<std::streamsize>(s.bytes().size()));
  if (!s.ok() || !out) std::fprintf(stderr, "desktop_seeds: could not write %s\n", path.c_str());
}

void Feed(term::HeadlessTerminal& t, std::uint16_t key) {
  const auto ch = static_cast<char32_t>(key & 0xFF);
  t.Feed(term::KeyEvent{key, 0, ch >= 0x20 && ch < 0x7F ? ch : 0});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: desktop_seeds DIRECTORY\n");
    return 2;
  }
  const std::string dir = argv[1];
  term::HeadlessTerminal terminal;
  sumvelta::TMainApp app(terminal);
  app.SetStopWhenIdle(true);
  app.RunUntilIdle();  // the About box comes and goes
  Write(dir + "/empty");

  // Two calculators with text in them, the front one moved; colours,
  // positions and histories.
  for (const char* keys : {"2*3\r/4", "(1+"}) {
    Feed(terminal, tui::kbF4);
    for (const char* k = keys; *k != '\0'; ++k) Feed(terminal, tui::KeyCodeFor(*k));
    app.RunUntilIdle();
  }
  app.desktop->current()->MoveTo(3, 2);
  app.AppPalette().Set(1, 0x1E);
  const std::uint8_t positions[] = {1, 2, 0, 1};
  tui::SetColorDialogPositions(positions);
  tui::HistoryAdd(10, "/work/a.in");
  tui::HistoryAdd(100, "x^2");
  tui::HistoryAdd(101, "y");
  Write(dir + "/calculators");

  // The methods last run on two input files.
  sumvelta::RememberMethodFor("/work/a.in", "bisection");
  sumvelta::RememberMethodFor("/work/b.in", "poisson");
  Write(dir + "/input_file_methods");
  return 0;
}
