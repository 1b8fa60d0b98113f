#pragma once
// The terminal as the windowing layer sees it: a grid of cells to draw into,
// a cursor, and a stream of input events. The real terminal and the headless
// one used by tests implement the same interface.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/terminal/cell_buffer.h"
#include "platform/terminal/renderer.h"

namespace term {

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
  // The bytes of a longer paste that text leaves out (its end): 0 when text
  // is the whole paste.
  std::size_t dropped_bytes = 0;
  bool operator==(const PasteEvent&) const = default;
};

struct ResizeEvent {
  Size size;
  bool operator==(const ResizeEvent&) const = default;
};

using InputEvent = std::variant<KeyEvent, MouseEvent, PasteEvent, ResizeEvent>;

// --- Replies to queries --------------------------------------------------

// Says whether a terminal's reply to a query is whole: `reply` is what was
// collected so far, `last` the sequence just added to it.
using ReplyComplete = std::function<bool(std::string_view reply, std::string_view last)>;

// The answer to a query sent together with a device attributes request.
struct DeviceAttributesReply {
  // The replies that came before the device attributes: the answer to the
  // query, empty when the terminal does not know it. Replies to earlier
  // queries that came late may be among them.
  std::string answer;
  // The primary device attributes, ESC [ ? ... c (attribute 4: sixel).
  std::string device_attributes;
  bool operator==(const DeviceAttributesReply&) const = default;
};

// --- The terminal --------------------------------------------------------

class Terminal {
 public:
  virtual ~Terminal() = default;

  virtual Size size() const = 0;
  // The frame being drawn; Present() shows it.
  virtual CellBuffer& screen() = 0;
  virtual void SetCursor(int x, int y, bool visible) = 0;
  // The overwrite cursor (a block) or the normal one, where the terminal can
  // show the difference; takes effect with the next Present().
  virtual void SetCursorBlock(bool block) { (void)block; }
  // Shows the frame, writing only what differs from what is shown.
  virtual void Present() = 0;
  // Waits up to timeout_ms milliseconds (negative: without limit) for one
  // input event; nothing when the time ran out. It sleeps until input, a
  // resize or the end of the time; other signals do not cut it short.
  virtual std::optional<InputEvent> ReadEvent(int timeout_ms) = 0;
  // Leaves full-screen mode (for a command shell) and comes back; after
  // Resume the whole screen is drawn anew on the next Present().
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // Sounds the terminal's bell.
  virtual void Beep() {}

  // How many colours the terminal shows, as its terminfo entry says (16
  // when it has no entry); below 2 (-1: the entry names none) for a
  // terminal without colours.
  virtual int colors() const { return 16; }

  // Asks the terminal to become `size` (CSI 8 ; rows ; cols t). A terminal
  // that does so reports it as a ResizeEvent, as for any resize; many
  // ignore the request, and then nothing changes. Returns false, having
  // sent nothing, while suspended or when there is no terminal to ask.
  virtual bool RequestSize(Size size) {
    (void)size;
    return false;
  }
  // RequestSize, then a wait of up to timeout_ms for the terminal to take a
  // new size (input that comes meanwhile is kept for ReadEvent, the resize
  // event among it). Returns the size the terminal has afterwards, which is
  // the old one when it kept its size; nothing when it could not be asked.
  std::optional<Size> RequestSizeAndWait(Size size, int timeout_ms);

  // Writes `bytes` to the terminal at once, as they are, outside the cell
  // diff (an image in the kitty graphics protocol or in sixel), and marks
  // the cells of `covers` (clipped to the screen; CellRect::WholeScreen()
  // for all) so that the next Present() draws them again. The bytes may
  // move the cursor and change the colours: Present() assumes neither.
  // Returns false, having written nothing, while suspended or when there
  // is no terminal to write to.
  virtual bool WriteRaw(std::string_view bytes, CellRect covers) {
    (void)bytes;
    (void)covers;
    return false;
  }

  // Sends `query` and collects the terminal's replies until `complete`
  // says they are whole, for at most timeout_ms milliseconds. Replies are
  // the sequences that are no input: CSI reports that read as no key (a
  // cursor position report ESC [ r ; c R reads as F3 with modifiers: ask
  // for ESC [ ? 6 n instead), and DCS, OSC and APC strings. Keys, mouse
  // reports and pastes that arrive before, inside or after the reply are
  // queued for ReadEvent in order. Returns the replies, or nothing when the
  // time ran out first (a terminal that does not answer costs only the
  // timeout; a negative one is 0), while suspended, or without a terminal.
  virtual std::optional<std::string> QueryUntil(std::string_view query,
                                                const ReplyComplete& complete, int timeout_ms) {
    (void)query;
    (void)complete;
    (void)timeout_ms;
    return std::nullopt;
  }

  // QueryUntil with a reply that is whole when a sequence ending in
  // `terminator` came ("\x1b\\" for a string ended by ST, "c" for device
  // attributes, "y" for a mode report). A late reply to an earlier query
  // that ends the same way ends the wait too: check what came, or give
  // QueryUntil a stricter test.
  std::optional<std::string> Query(std::string_view query, std::string_view terminator,
                                   int timeout_ms);

  // Sends `query` followed by a primary device attributes request (ESC [ c),
  // which every terminal answers after the query, so that the wait ends as
  // soon as the terminal has answered, or ignored, the query. Nothing when
  // not even the device attributes came within timeout_ms.
  std::optional<DeviceAttributesReply> QueryWithDeviceAttributes(std::string_view query,
                                                                 int timeout_ms);

 protected:
  // Waits up to timeout_ms for size() to differ from `from`. A terminal
  // whose size changes at once when asked (or never) need not wait.
  virtual void WaitForNewSize(Size from, int timeout_ms) {
    (void)from;
    (void)timeout_ms;
  }
};

// A terminal without a device, for tests: events are fed in, the shown
// screen is read back as text.
class HeadlessTerminal final : public Terminal {
 public:
  explicit HeadlessTerminal(Size size = {80, 25});

  Size size() const override { return frame_.size(); }
  CellBuffer& screen() override { return frame_; }
  void SetCursor(int x, int y, bool visible) override;
  void SetCursorBlock(bool block) override { cursor_block_ = block; }
  void Present() override;
  std::optional<InputEvent> ReadEvent(int timeout_ms) override;
  void Suspend() override { suspended_ = true; }
  void Resume() override;
  void Beep() override { ++beeps_; }
  int colors() const override { return colors_; }
  void set_colors(int colors) { colors_ = colors; }
  // Recorded in size_requests(); carried out (as ResizeTo) only when
  // set_honour_size_requests(true), as a terminal that accepts them would.
  bool RequestSize(Size size) override;
  void set_honour_size_requests(bool honour) { honour_size_requests_ = honour; }
  const std::vector<Size>& size_requests() const { return size_requests_; }
  // Recorded in raw_output(); the covered cells are drawn again by the next
  // Present(), as on a real terminal.
  bool WriteRaw(std::string_view bytes, CellRect covers) override;
  // Answers with the scripted replies (see AnswerQuery) at once: no reply
  // scripted, no answer, without waiting.
  std::optional<std::string> QueryUntil(std::string_view query, const ReplyComplete& complete,
                                        int timeout_ms) override;

  // Scripts the terminal's answer: wherever `query` occurs in what a query
  // sends, `reply` comes back, in the order of the queries. `reply` is what
  // a terminal sends, key bytes included (those are queued as events).
  void AnswerQuery(std::string query, std::string reply);
  // Everything sent by QueryUntil, one string per call.
  const std::vector<std::string>& queries_sent() const { return queries_sent_; }
  // Everything WriteRaw wrote, in order.
  const std::string& raw_output() const { return raw_output_; }
  // The areas WriteRaw was told it covered, in order.
  const std::vector<CellRect>& raw_areas() const { return raw_areas_; }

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
  bool cursor_block() const { return cursor_block_; }
  bool suspended() const { return suspended_; }
  int frames_presented() const { return frames_; }
  // The bytes a real terminal would have been sent for the last Present():
  // the same renderer runs here, so a test can see how much a frame writes.
  const std::string& last_frame_bytes() const { return last_frame_bytes_; }
  // Keeps the bytes of every frame from now on, in order, for a test that
  // replays them all.
  void set_keep_frames(bool keep) { keep_frames_ = keep; }
  const std::string& frames_written() const { return frames_written_; }
  // Options for the renderer (synchronized output, colour codes).
  void set_render_options(RenderOptions options) { renderer_.set_options(options); }
  int beeps() const { return beeps_; }

 private:
  CellBuffer frame_;
  CellBuffer shown_;
  std::vector<InputEvent> pending_;
  std::size_t next_ = 0;
  int cursor_x_ = 0;
  int cursor_y_ = 0;
  bool cursor_visible_ = false;
  bool cursor_block_ = false;
  bool suspended_ = false;
  int frames_ = 0;
  int beeps_ = 0;
  int colors_ = 16;
  bool honour_size_requests_ = false;
  std::vector<Size> size_requests_;
  Renderer renderer_;
  std::string last_frame_bytes_;
  bool keep_frames_ = false;
  std::string frames_written_;
  std::vector<std::pair<std::string, std::string>> answers_;
  std::vector<std::string> queries_sent_;
  std::string raw_output_;
  std::vector<CellRect> raw_areas_;
};

}  // namespace term
