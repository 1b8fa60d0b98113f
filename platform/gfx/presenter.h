#pragma once
// A presenter shows the finished picture of the graphics device and reads
// the keys typed while it is shown. Each has a line of its own beside the
// picture (a window title, a line under the image) for the caller's status
// text, which names the keys the caller answers to.

#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/device.h"

namespace gfx {

struct Key {
  enum class Kind : std::uint8_t {
    kCharacter,
    kReturn,
    kEscape,
    kBackspace,
    kPageUp,
    kPageDown,
    kClose,
    kOther
  };
  Kind kind = Kind::kOther;
  char32_t ch = 0;  // for kCharacter
  bool operator==(const Key&) const = default;
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Shows the picture (again, after it changed).
  virtual void Show(const Picture& picture) = 0;
  // The status line beside the picture.
  virtual void SetStatus(std::string_view text) = 0;
  // Waits up to timeout_ms (negative: without limit) for a key; nothing when
  // the time ran out. A closed window is Key::Kind::kClose.
  virtual std::optional<Key> ReadKey(int timeout_ms) = 0;
  // Gives the screen back as it was before the presenter opened.
  virtual void Close() = 0;
  // "sdl", "kitty", "sixel" or "text".
  virtual std::string_view name() const = 0;
};

// What a terminal offers besides its cells: bytes written as they are,
// outside the cell diff (images), and questions it answers. After raw output
// the cells are drawn anew on the terminal's next Present().
class TerminalChannel {
 public:
  virtual ~TerminalChannel() = default;
  virtual void WriteRaw(std::string_view bytes) = 0;
  // Sends query and collects the answer up to and including terminator;
  // nothing when no complete answer came within timeout_ms. Keys typed
  // meanwhile stay queued as input events.
  virtual std::optional<std::string> Ask(std::string_view query, std::string_view terminator,
                                         int timeout_ms) = 0;
};

}  // namespace gfx
