#pragma once
// Which presenter shows a picture: a window when there is a display, an
// image in the terminal when it answers that it can show one, otherwise the
// terminal's cells. SUMVELTA_GRAPHICS=sdl|kitty|sixel|text decides instead.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/image_presenter.h"
#include "platform/gfx/presenter.h"
#include "platform/terminal/terminal.h"

namespace gfx {

// What the terminal said it can show.
struct TerminalGraphics {
  bool kitty = false;
  bool sixel = false;
  std::optional<CellPixels> cell;
};

// Asks the kitty graphics query followed by a device-attributes query, which
// every terminal answers, so a terminal without kitty graphics costs one
// round trip rather than the timeout.
TerminalGraphics ProbeTerminalGraphics(TerminalChannel& channel);

class PresenterChooser {
 public:
  // terminal: where the program runs, null when it has none; channel: that
  // terminal's raw-output and query channel, null when it has none. Both
  // must outlive the chooser.
  PresenterChooser(term::Terminal* terminal, TerminalChannel* channel)
      : terminal_([terminal] { return terminal; }), channel_([channel] { return channel; }) {}
  // The same with the terminal opened only when a presenter needs it (a
  // window does not): each function is called at most once.
  PresenterChooser(std::function<term::Terminal*()> terminal,
                   std::function<TerminalChannel*()> channel)
      : terminal_(std::move(terminal)), channel_(std::move(channel)) {}

  // A presenter, or null with the reason when none can show the picture.
  // The terminal is asked what it can show once, on the first call that
  // needs it.
  std::unique_ptr<Presenter> Open(std::string& reason);

 private:
  std::unique_ptr<Presenter> OpenInTerminal(std::optional<ImageProtocol> protocol,
                                            std::string& reason);
  const TerminalGraphics& Probe();

  term::Terminal* terminal();
  TerminalChannel* channel();

  std::function<term::Terminal*()> terminal_;
  std::function<TerminalChannel*()> channel_;
  std::optional<term::Terminal*> opened_terminal_;
  std::optional<TerminalChannel*> opened_channel_;
  std::optional<TerminalGraphics> probed_;
};

}  // namespace gfx
