#pragma once
// Turns the bytes a terminal sends into input events: keys with their BIOS
// words, mouse reports and pastes. Understands the xterm, rxvt, Linux-console
// and tmux/screen encodings of the editing and function keys with their
// Shift, Ctrl and Alt variants, Alt as an ESC prefix, SGR (1006), urxvt
// (1015) and X10 mouse reports, and bracketed paste (2004).
//
// The terminal's replies to queries (CSI reports that are no key, DCS, OSC
// and APC strings up to ST or BEL) are never taken as keys: they are handed
// to a reply being collected (ExpectReply), or dropped. A sequence longer
// than kMaxSequenceBytes is skipped to its end however long it is and
// however slowly it comes, without being held.
//
// The decoder has no clock: a lone ESC (or ESC [, ESC O, or a string not yet
// ended) stays held until more bytes come or the owner calls
// TimeoutElapsed().

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/terminal/terminal.h"

namespace term {

class InputDecoder {
 public:
  // The longest sequence held whole; a longer one is skipped.
  static constexpr std::size_t kMaxSequenceBytes = 4096;
  // The most text a paste keeps; the rest of a longer paste, up to its end
  // marker, is dropped (and counted in its event's dropped_bytes).
  static constexpr std::size_t kMaxPasteBytes = std::size_t{1} << 20;
  // The most reply bytes collected for one query.
  static constexpr std::size_t kMaxReplyBytes = std::size_t{64} << 10;

  // Adds a key sequence the terminal is known to send (from its terminfo
  // entry). It wins over the built-in reading of the same bytes.
  void AddKeySequence(std::string bytes, KeyEvent key);

  // Decodes as much of `bytes` as is complete; the rest is held.
  void Feed(std::string_view bytes);
  // Tells the decoder that no byte came for the escape timeout: a held lone
  // ESC becomes the Esc key, ESC followed by a byte becomes Alt with it, and
  // an incomplete sequence is given up (its bytes were keys). A paste in
  // progress and a long sequence being skipped are kept. Afterwards nothing
  // is held but what a paste keeps back of a possible end marker.
  void TimeoutElapsed();
  // True while held bytes wait for more input or for TimeoutElapsed().
  bool waiting() const { return !held_.empty() && !in_paste_; }
  bool in_paste() const { return in_paste_; }
  // The bytes held for more input: never more than kMaxSequenceBytes.
  std::size_t held_bytes() const { return held_.size(); }
  // Tells the decoder that a paste has had no byte for so long that its end
  // marker is taken to be lost: the paste ends with the text it has. Does
  // nothing outside a paste.
  void PasteStalled();

  // Starts collecting a reply: from now on every complete terminal reply
  // (see above) is appended to the reply until `complete` says it is whole.
  // Input decoded meanwhile is queued as events as usual. A reply collected
  // before is dropped.
  void ExpectReply(ReplyComplete complete);
  // True once the reply being collected is whole.
  bool reply_complete() const { return reply_complete_; }
  // Stops collecting and hands over what was collected (whole or not).
  std::string TakeReply();

  // The next decoded event, oldest first; nothing when none is ready.
  std::optional<InputEvent> Next();
  bool has_events() const { return !events_.empty(); }

  // The state the terminal reported for a DEC private mode in answer to a
  // mode query (0 unknown mode, 1 set, 2 reset, 3 always set, 4 always
  // reset); nothing if no answer came.
  std::optional<int> reported_mode(int mode) const;

  // The mouse buttons held as far as the reports tell.
  std::uint8_t held_buttons() const { return held_buttons_; }

 private:
  struct Step;
  void Decode(bool timed_out);
  Step DecodeOne(std::string_view s, bool timed_out);
  Step DecodeEscape(std::string_view s, bool timed_out, std::uint8_t modifiers);
  Step DecodeCsi(std::string_view s, bool timed_out, std::uint8_t modifiers);
  Step DecodeSs3(std::string_view s, bool timed_out, std::uint8_t modifiers);
  Step DecodeString(std::string_view s, bool timed_out);
  std::size_t SkipRest(std::string_view s, bool timed_out);
  void AddReply(std::string_view sequence);
  void AppendPaste(std::string_view text);
  std::optional<Step> MatchKnownSequence(std::string_view s, bool timed_out) const;
  std::optional<InputEvent> CsiEvent(char marker, const std::vector<int>& params,
                                     std::string_view intermediates, char final_byte,
                                     std::uint8_t modifiers);
  std::optional<InputEvent> MouseReport(int cb, int x, int y, bool release, bool sgr);
  void TakePaste();

  std::string held_;
  std::deque<InputEvent> events_;
  std::vector<std::pair<std::string, KeyEvent>> known_;
  std::map<int, int> mode_reports_;
  std::string paste_;
  bool in_paste_ = false;
  bool paste_full_ = false;  // kMaxPasteBytes reached: the rest is dropped
  std::size_t paste_dropped_ = 0;
  // A sequence too long to hold, being skipped to its end.
  enum class Skip : std::uint8_t { kNone, kControl, kString };
  Skip skip_ = Skip::kNone;
  ReplyComplete reply_wanted_;  // empty: no reply is collected
  std::string reply_;
  bool reply_complete_ = false;
  std::uint8_t held_buttons_ = 0;
};

// Decodes a whole byte string as if the escape timeout elapsed after it:
// for tests, and for feeding a headless terminal with what a terminal sends.
std::vector<InputEvent> DecodeBytes(std::string_view bytes);

}  // namespace term
