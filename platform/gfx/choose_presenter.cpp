/*
 * Picks how a picture is shown by working down from a forced choice to a window, then to the best
 * the terminal can do. Open reads the environment first, and the terminal is touched when no
 * window was opened or a terminal form was forced. The terminal, its channel and the probe result
 * are fetched on first use and kept in optionals, so later calls reuse them, failures included.
 * Probe decides between kitty, sixel and text, and OpenInTerminal builds the presenter from that
 * decision.
 */
#include "platform/gfx/choose_presenter.h"

#include <cstdlib>
#include <string_view>

#include "platform/gfx/png.h"
#include "platform/gfx/sdl_presenter.h"
#include "platform/gfx/text_presenter.h"

namespace gfx {

namespace {

constexpr int kProbeTimeoutMs = 300;

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// True when the device attributes answer (ESC [ ? a ; b ; ... c) lists 4,
// sixel graphics.
bool AttributesListSixel(const std::string& answer) {
  // The fields are compared whole: "62;4;22" matches at its second field, while "64;14" does not,
  // although both its fields contain a 4.
  const std::size_t start = answer.find("\x1b[?");
  if (start == std::string::npos) return false;
  const std::size_t end = answer.find('c', start);
  if (end == std::string::npos) return false;
  std::string_view params(answer.data() + start + 3, end - start - 3);
  while (!params.empty()) {
    const std::size_t semi = params.find(';');
    if (params.substr(0, semi) == "4") return true;
    if (semi == std::string_view::npos) break;
    params.remove_prefix(semi + 1);
  }
  return false;
}

}  // namespace

TerminalGraphics ProbeTerminalGraphics(TerminalChannel& channel) {
  TerminalGraphics found;
  const std::optional<std::string> answer =
      channel.Ask("\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c", "c", kProbeTimeoutMs);
  if (!answer) return found;
  found.kitty = answer->find("\x1b_Gi=31;OK") != std::string::npos;
  found.sixel = AttributesListSixel(*answer);
  // The cell size matters for images alone, so a terminal that shows neither kind is spared a
  // second question and its wait.
  if (found.kitty || found.sixel) found.cell = AskCellPixels(channel);
  return found;
}

term::Terminal* PresenterChooser::terminal() {
  // The outer optional means "already asked" and the pointer inside may be null, so a missing
  // terminal is remembered too and the function is not called again.
  if (!opened_terminal_) opened_terminal_ = terminal_ ? terminal_() : nullptr;
  return *opened_terminal_;
}

TerminalChannel* PresenterChooser::channel() {
  if (!opened_channel_) opened_channel_ = terminal() != nullptr && channel_ ? channel_() : nullptr;
  return *opened_channel_;
}

const TerminalGraphics& PresenterChooser::Probe() {
  if (!probed_)
    probed_ = channel() != nullptr ? ProbeTerminalGraphics(*channel()) : TerminalGraphics{};
  return *probed_;
}

std::unique_ptr<Presenter> PresenterChooser::OpenInTerminal(std::optional<ImageProtocol> protocol,
                                                            std::string& reason) {
  if (terminal() == nullptr) {
    reason = "there is no terminal to show the graph in";
    return nullptr;
  }
  if (protocol) {
    if (channel() == nullptr) {
      reason = "this terminal cannot be sent images";
      return nullptr;
    }
    std::string why;
    if (*protocol == ImageProtocol::kKitty && !PngAvailable(why)) {
      reason = "kitty images cannot be made: " + why;
      return nullptr;
    }
    // After a probe its cell size is reused, even when it is empty; a protocol forced through the
    // environment skips the probe, so the size is asked for here.
    std::optional<CellPixels> cell = probed_ ? probed_->cell : AskCellPixels(*channel());
    return std::make_unique<ImagePresenter>(*protocol, *terminal(), *channel(), cell);
  }
  return std::make_unique<TextPresenter>(*terminal(), TextModeForTerminal());
}

std::unique_ptr<Presenter> PresenterChooser::Open(std::string& reason) {
  const char* forced = std::getenv("SUMVELTA_GRAPHICS");
  // A forced choice has no fallback: if it cannot be opened, the caller gets null and the reason.
  // An empty value counts as unset.
  if (forced != nullptr && *forced != '\0') {
    const std::string_view choice = forced;
    if (choice == "sdl") return SdlPresenter::Open(reason);
    if (choice == "kitty") return OpenInTerminal(ImageProtocol::kKitty, reason);
    if (choice == "sixel") return OpenInTerminal(ImageProtocol::kSixel, reason);
    if (choice == "text") return OpenInTerminal(std::nullopt, reason);
    reason = "SUMVELTA_GRAPHICS is \"" + std::string(choice) +
             "\"; it must be sdl, kitty, sixel or text";
    return nullptr;
  }
  if (EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY")) {
    // A window that fails to open is no final failure here, since the terminal may still serve, so
    // its reason is dropped.
    std::string ignored;
    if (auto window = SdlPresenter::Open(ignored)) return window;
  }
  if (terminal() == nullptr) {
    reason = "there is no display and no terminal to show the graph on";
    return nullptr;
  }
  const TerminalGraphics& can = Probe();
  std::string no_png;
  // PNG support is tested before kitty is chosen, so that a terminal with kitty graphics can still
  // fall through to sixel or text instead of failing in OpenInTerminal.
  if (can.kitty && PngAvailable(no_png)) return OpenInTerminal(ImageProtocol::kKitty, reason);
  if (can.sixel) return OpenInTerminal(ImageProtocol::kSixel, reason);
  return OpenInTerminal(std::nullopt, reason);
}

}  // namespace gfx
