/*
 * Simulates a terminal in memory: Feed queues input events, ReadEvent hands them out in order, and
 * output is recorded instead of written to a device. Present renders frame_ and then copies it to
 * shown_, which text() reads, so later drawing stays out of text() until the next Present.
 * QueryUntil runs scripted replies through an InputDecoder, and events decoded along the way join
 * the same queue.
 */
#include "platform/terminal/decoder.h"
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
  last_frame_bytes_ =
      renderer_.Render(frame_, {cursor_x_, cursor_y_, cursor_visible_, cursor_block_});
  if (keep_frames_) frames_written_ += last_frame_bytes_;
  shown_ = frame_;
  ++frames_;
}

void HeadlessTerminal::Resume() {
  suspended_ = false;
  renderer_.Invalidate();
}

std::optional<InputEvent> HeadlessTerminal::ReadEvent(int /*timeout_ms*/) {
  // Read events stay in pending_ until next_ reaches its end; both then reset together. An empty
  // queue returns at once, whatever the timeout.
  if (next_ >= pending_.size()) {
    pending_.clear();
    next_ = 0;
    return std::nullopt;
  }
  return pending_[next_++];
}

bool HeadlessTerminal::WriteRaw(std::string_view bytes, CellRect covers) {
  if (suspended_) return false;
  raw_output_.append(bytes);
  raw_areas_.push_back(covers);
  renderer_.Overwritten(covers);
  return true;
}

void HeadlessTerminal::AnswerQuery(std::string query, std::string reply) {
  // An empty query would match everywhere without advancing `at`, so QueryUntil could loop
  // forever.
  if (!query.empty()) answers_.emplace_back(std::move(query), std::move(reply));
}

std::optional<std::string> HeadlessTerminal::QueryUntil(std::string_view query,
                                                        const ReplyComplete& complete,
                                                        int /*timeout_ms*/) {
  if (suspended_) return std::nullopt;
  queries_sent_.emplace_back(query);
  // What the terminal sends back: the scripted replies in the order their
  // queries occur in what was sent.
  std::string incoming;
  for (std::size_t at = 0; at < query.size();) {
    const std::pair<std::string, std::string>* found = nullptr;
    for (const auto& answer : answers_) {
      // The longest match wins, the earlier entry on a tie: with "ab" and "abc" scripted, "abcab"
      // gets the reply to "abc", then that to "ab".
      if (query.substr(at).starts_with(answer.first) &&
          (!found || answer.first.size() > found->first.size())) {
        found = &answer;
      }
    }
    if (!found) {
      ++at;
      continue;
    }
    incoming += found->second;
    at += found->first.size();
  }
  InputDecoder decoder;
  decoder.ExpectReply(complete);
  decoder.Feed(incoming);
  // No more bytes will follow, so input the decoder still holds is settled before the events are
  // drained.
  decoder.TimeoutElapsed();
  while (auto event = decoder.Next()) Feed(std::move(*event));
  const bool whole = decoder.reply_complete();
  std::string reply = decoder.TakeReply();
  if (!whole) return std::nullopt;
  return reply;
}

void HeadlessTerminal::Feed(InputEvent event) {
  pending_.push_back(std::move(event));
}

void HeadlessTerminal::ResizeTo(Size size) {
  frame_.Resize(size);
  Feed(ResizeEvent{size});
}

bool HeadlessTerminal::RequestSize(Size size) {
  if (suspended_) return false;
  size_requests_.push_back(size);
  // A request not honoured, or for the current size, still returns true but queues no event.
  if (honour_size_requests_ && size.cols > 0 && size.rows > 0 && size != frame_.size()) {
    ResizeTo(size);
  }
  return true;
}

std::string HeadlessTerminal::text() const {
  std::string out;
  for (auto& line : shown_.Lines()) {
    auto end = line.find_last_not_of(' ');
    // "ab  " gives end 1, so two characters are kept; a blank line leaves only its newline.
    out.append(line, 0, end == std::string::npos ? 0 : end + 1);
    out += '\n';
  }
  return out;
}

}  // namespace term
