/*
 * Runs a terminal in memory: Present() renders frame_ to bytes and copies it to shown_, which
 * text() reads, so drawing stays out of text() until presented. Feed() queues the events that
 * ReadEvent() hands out.
 */
#include "platform/terminal/terminal.h"

namespace term {

HeadlessTerminal::HeadlessTerminal(Size size)
    : frame_(size.cols, size.rows), shown_(size.cols, size.rows) {}

void HeadlessTerminal::SetCursor(int x, int y, bool visible) {
  cursor_x_ = x;
  cursor_y_ = y;
  cursor_visible_ = visible;
}

void HeadlessTerminal::Present() {
  last_frame_bytes_ = renderer_.Render(frame_, {cursor_x_, cursor_y_, cursor_visible_});
  shown_ = frame_;
  ++frames_;
}

void HeadlessTerminal::Resume() {
  suspended_ = false;
  renderer_.Invalidate();
}

// Returns at once whatever the timeout. Read events stay in pending_ behind next_ until a call
// finds it used up and clears both.
std::optional<InputEvent> HeadlessTerminal::ReadEvent(int /*timeout_ms*/) {
  if (next_ >= pending_.size()) {
    pending_.clear();
    next_ = 0;
    return std::nullopt;
  }
  return pending_[next_++];
}

void HeadlessTerminal::Feed(InputEvent event) {
  pending_.push_back(std::move(event));
}

void HeadlessTerminal::ResizeTo(Size size) {
  frame_.Resize(size);
  Feed(ResizeEvent{size});
}

std::string HeadlessTerminal::text() const {
  std::string out;
  for (auto& line : shown_.Lines()) {
    // A blank row gives npos and adds only its newline.
    auto end = line.find_last_not_of(' ');
    out.append(line, 0, end == std::string::npos ? 0 : end + 1);
    out += '\n';
  }
  return out;
}

}  // namespace term
