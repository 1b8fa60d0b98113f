/*
 * Brings the desktop up on the user's terminal and turns the way it ended into an exit code. The
 * terminal is checked, then opened, then lent to the application, and a failure at one of these
 * steps becomes a line on standard error and exit code 1.
 */
#include "app/startup.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/main_app.h"
#include "platform/host/host.h"
#include "platform/terminal/real_terminal.h"
#include "platform/tui/core/palette.h"

namespace sumvelta {

std::string ExePath;

int StartPaletteMode(const term::Terminal& terminal) {
  return tui::PaletteModeFor(terminal.colors(), std::getenv("NO_COLOR"));
}

int RunDesktop(const std::vector<std::string>& files) {
  ExePath = host::ProgramPath();
  // A terminal that cannot place the cursor gets one line and no escapes.
  if (std::optional<std::string> why = term::WhyNotFullScreen()) {
    std::fprintf(stderr, "sumvelta: %s\n", why->c_str());
    return 1;
  }
  std::string error;
  std::unique_ptr<term::Terminal> terminal = term::OpenTerminal({}, &error);
  if (!terminal) {
    std::fprintf(stderr, "sumvelta: cannot start the desktop: %s\n", error.c_str());
    return 1;
  }
  std::string failure;
  // The application lives inside this block, so it is destroyed, by normal exit or by unwinding,
  // while the terminal it refers to still exists.
  try {
    TMainApp app(*terminal, MainAppOptions{files});
    app.SetPaletteMode(StartPaletteMode(*terminal));
    app.Run();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  // The terminal is given back before anything more is written.
  terminal.reset();
  if (!failure.empty()) {
    std::fprintf(stderr, "sumvelta: %s\n", failure.c_str());
    return 1;
  }
  return 0;
}

}  // namespace sumvelta
