/*
 * Adapts a terminal to the channel interface by plain forwarding: raw bytes go out with the whole
 * screen named as the area they touch, and a query's text, terminator and timeout are handed on
 * unchanged.
 */
#include "platform/gfx/terminal_channel.h"

namespace gfx {
namespace {

class TerminalChannelOver final : public TerminalChannel {
 public:
  explicit TerminalChannelOver(term::Terminal& terminal) : terminal_(terminal) {}

  void WriteRaw(std::string_view bytes) override {
    terminal_.WriteRaw(bytes, term::CellRect::WholeScreen());
  }
  std::optional<std::string> Ask(std::string_view query, std::string_view terminator,
                                 int timeout_ms) override {
    return terminal_.Query(query, terminator, timeout_ms);
  }

 private:
  term::Terminal& terminal_;
};

}  // namespace

std::unique_ptr<TerminalChannel> ChannelOf(term::Terminal& terminal) {
  return std::make_unique<TerminalChannelOver>(terminal);
}

}  // namespace gfx
