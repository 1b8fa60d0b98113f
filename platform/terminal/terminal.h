#pragma once
// The terminal as the windowing layer sees it: a grid of cells to draw into,
// a cursor, and a stream of input events. The real terminal and the headless
// one used by tests implement the same interface.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace term {

struct Size {
  int cols = 80;
  int rows = 25;
  bool operator==(const Size&) const = default;
};

// One character cell: a Unicode code point and the classic attribute byte
// (foreground colour 0-15 in bits 0-3, background colour 0-7 in bits 4-6,
// bit 7 shown as a bright background).
struct Cell {
  char32_t ch = U' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// A rectangular grid of cells. Writes outside the grid are ignored.
class CellBuffer {
 public:
  CellBuffer(int cols = 80, int rows = 25);

  int cols() const { return cols_; }
  int rows() const { return rows_; }
  Size size() const { return {cols_, rows_}; }

  // Changes the size; the content is cleared to blanks in attribute 0x07.
  void Resize(Size size);
  void Fill(Cell cell);
  void Put(int x, int y, Cell cell);
  // Writes UTF-8 text from (x, y) on one row in one attribute; clipped.
  void PutText(int x, int y, std::string_view utf8, std::uint8_t attr);

  const Cell& at(int x, int y) const { return cells_[static_cast<std::size_t>(y * cols_ + x)]; }
  Cell& at(int x, int y) { return cells_[static_cast<std::size_t>(y * cols_ + x)]; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < cols_ && y < rows_; }

  // Each row as UTF-8 text, trailing blanks kept.
  std::vector<std::string> Lines() const;

  bool operator==(const CellBuffer&) const = default;

 private:
  int cols_;
  int rows_;
  std::vector<Cell> cells_;
};

// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t ch);

// The Unicode character that the classic PC code page shows for a byte
// (box drawing, shadows, arrows, blocks; 0x20-0x7E map to themselves).
char32_t GlyphFromCodePage(std::uint8_t byte);

// --- Input events --------------------------------------------------------

enum Modifier : std::uint8_t { kShift = 1, kCtrl = 2, kAlt = 4 };

// A key press. `code` is the classic BIOS keyboard word: scan code in the high
// byte, character in the low byte (F1 0x3B00, Alt+X 0x2D00, Enter 0x1C0D,
// 'a' 0x1E61). `text` is the Unicode character typed, 0 for none; a
// character outside ASCII has a code with scan code 0 and the low byte 0.
struct KeyEvent {
  std::uint16_t code = 0;
  std::uint8_t modifiers = 0;
  char32_t text = 0;
  bool operator==(const KeyEvent&) const = default;
};

enum class MouseAction : std::uint8_t { kDown, kUp, kMove, kWheelUp, kWheelDown };

// Mouse buttons: bit 0 left, bit 1 right, bit 2 middle. For kDown and kUp the
// buttons are those held after the event; kMove carries the held buttons.
enum MouseButton : std::uint8_t { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

struct MouseEvent {
  MouseAction action = MouseAction::kMove;
  int x = 0;  // column, 0-based
  int y = 0;  // row, 0-based
  std::uint8_t buttons = 0;
  std::uint8_t modifiers = 0;
  bool operator==(const MouseEvent&) const = default;
};

struct PasteEvent {
  std::string text;  // UTF-8, line ends as received
  bool operator==(const PasteEvent&) const = default;
};

struct ResizeEvent {
  Size size;
  bool operator==(const ResizeEvent&) const = default;
};

using InputEvent = std::variant<KeyEvent, MouseEvent, PasteEvent, ResizeEvent>;

// --- The terminal --------------------------------------------------------

class Terminal {
 public:
  virtual ~Terminal() = default;

  virtual Size size() const = 0;
  // The frame being drawn; Present() shows it.
  virtual CellBuffer& screen() = 0;
  virtual void SetCursor(int x, int y, bool visible) = 0;
  // Shows the frame, writing only what differs from what is shown.
  virtual void Present() = 0;
  // Waits up to timeout_ms milliseconds (negative: without limit) for one
  // input event; nothing when the time ran out.
  virtual std::optional<InputEvent> ReadEvent(int timeout_ms) = 0;
  // Leaves full-screen mode (for a command shell) and comes back; after
  // Resume the whole screen is drawn anew on the next Present().
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
};

// A terminal without a device, for tests: events are fed in, the shown
// screen is read back as text.
class HeadlessTerminal final : public Terminal {
 public:
  explicit HeadlessTerminal(Size size = {80, 25});

  Size size() const override { return frame_.size(); }
  CellBuffer& screen() override { return frame_; }
  void SetCursor(int x, int y, bool visible) override;
  void Present() override;
  std::optional<InputEvent> ReadEvent(int timeout_ms) override;
  void Suspend() override { suspended_ = true; }
  void Resume() override { suspended_ = false; }

  // Queues an event for ReadEvent.
  void Feed(InputEvent event);
  // Changes the size and queues the resize event, as SIGWINCH would.
  void ResizeTo(Size size);
  bool has_pending_events() const { return !pending_.empty(); }

  // The screen as last presented, one string per row (UTF-8).
  std::vector<std::string> snapshot() const { return shown_.Lines(); }
  // The same joined with line feeds, trailing blanks of each row removed.
  std::string text() const;
  const CellBuffer& shown() const { return shown_; }
  int cursor_x() const { return cursor_x_; }
  int cursor_y() const { return cursor_y_; }
  bool cursor_visible() const { return cursor_visible_; }
  bool suspended() const { return suspended_; }
  int frames_presented() const { return frames_; }

 private:
  CellBuffer frame_;
  CellBuffer shown_;
  std::vector<InputEvent> pending_;
  std::size_t next_ = 0;
  int cursor_x_ = 0;
  int cursor_y_ = 0;
  bool cursor_visible_ = false;
  bool suspended_ = false;
  int frames_ = 0;
};

}  // namespace term
