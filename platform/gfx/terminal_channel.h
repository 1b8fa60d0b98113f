#pragma once
// The raw-output and query channel of a terminal, as the image presenters
// use it.

#include <memory>

#include "platform/gfx/presenter.h"
#include "platform/terminal/terminal.h"

namespace gfx {

// A channel over the terminal: raw bytes go out outside the cell diff and
// mark the whole screen for drawing again on the next Present(), so whatever
// an image covered is repainted after it; questions go through the
// terminal's query channel, keys typed meanwhile stay queued. The terminal
// must outlive the channel.
std::unique_ptr<TerminalChannel> ChannelOf(term::Terminal& terminal);

}  // namespace gfx
