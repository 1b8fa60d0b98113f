#include "platform/terminal/decoder.h"

#include <algorithm>
#include <utility>

#include "platform/terminal/keys.h"
#include "platform/terminal/utf8.h"

namespace term {

struct InputDecoder::Step {
  std::size_t used = 0;  // bytes consumed; 0 when the bytes are incomplete
  std::optional<InputEvent> event;
  bool reply = false;  // the bytes are a terminal's reply, no input
};

namespace {

constexpr std::string_view kPasteEnd = "\x1b[201~";

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kBel = 0x07;
constexpr unsigned char kCan = 0x18;  // CAN and SUB cancel a sequence
constexpr unsigned char kSub = 0x1A;

unsigned char Byte(char c) {
  return static_cast<unsigned char>(c);
}

// The xterm modifier parameter: 1 + (Shift 1 | Alt 2 | Ctrl 4 | Meta 8).
std::uint8_t ModifiersFromParam(int param) {
  // Parameter 6 gives bits 5, which is Shift and Ctrl; 1 or less means no modifier. Meta is folded
  // into Alt.
  if (param <= 1) return 0;
  const int bits = param - 1;
  std::uint8_t m = 0;
  if (bits & 1) m |= kShift;
  if (bits & (2 | 8)) m |= kAlt;
  if (bits & 4) m |= kCtrl;
  return m;
}

// Numeric parameters separated by ';'; an empty one is -1, and the
// sub-parameters after ':' are ignored.
std::vector<int> ParseParams(std::string_view text) {
  // "1;5" gives {1, 5}, ";5" gives {-1, 5} and "27:1;3" gives {27, 3}; empty text gives an empty
  // list, not {-1}.
  std::vector<int> out;
  if (text.empty()) return out;
  int value = -1;
  bool sub = false;
  for (char c : text) {
    if (c == ';') {
      out.push_back(value);
      value = -1;
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9' && !sub && value < 1000000) {
      // The first digit replaces the -1 start value with 0. Digits are dropped once the value
      // reaches 1000000, so it stays below ten million and cannot overflow an int.
      value = std::max(value, 0) * 10 + (c - '0');
    }
  }
  out.push_back(value);
  return out;
}

// Relies on the function keys being consecutive in NamedKey; n counts from 1.
NamedKey FunctionKey(int n) {
  return static_cast<NamedKey>(static_cast<int>(NamedKey::kF1) + n - 1);
}

// The "ESC [ n ~" keys, with the modifiers the number itself stands for: the
// VT220 numbers 25..34 (F13..F20) are what rxvt and the Linux console send
// for Shift+F3..Shift+F10.
std::optional<std::pair<NamedKey, std::uint8_t>> TildeKey(int n) {
  // The numbering skips 16, 22, 27 and 30, so each run has its own offset: 15 - 10 is F5, 17 - 11
  // is F6, 23 - 12 is F11, and 25 - 22 is F3 with Shift.
  switch (n) {
    case 1:
    case 7:
      return {{NamedKey::kHome, 0}};
    case 2:
      return {{NamedKey::kIns, 0}};
    case 3:
      return {{NamedKey::kDel, 0}};
    case 4:
    case 8:
      return {{NamedKey::kEnd, 0}};
    case 5:
      return {{NamedKey::kPgUp, 0}};
    case 6:
      return {{NamedKey::kPgDn, 0}};
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return {{FunctionKey(n - 10), 0}};
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return {{FunctionKey(n - 11), 0}};
    case 23:
    case 24:
      return {{FunctionKey(n - 12), 0}};
    case 25:
    case 26:
      return {{FunctionKey(n - 22), kShift}};
    case 28:
    case 29:
      return {{FunctionKey(n - 23), kShift}};
    case 31:
    case 32:
    case 33:
    case 34:
      return {{FunctionKey(n - 24), kShift}};
    default:
      return std::nullopt;
  }
}

// Keys that end in a letter: "ESC [ A", "ESC [ 1;5 A", "ESC O P".
std::optional<NamedKey> LetterKey(char final_byte) {
  switch (final_byte) {
    case 'A':
      return NamedKey::kUp;
    case 'B':
      return NamedKey::kDown;
    case 'C':
      return NamedKey::kRight;
    case 'D':
      return NamedKey::kLeft;
    case 'H':
      return NamedKey::kHome;
    case 'F':
      return NamedKey::kEnd;
    case 'E':
    case 'G':
      return NamedKey::kCenter;
    case 'P':
      return NamedKey::kF1;
    case 'Q':
      return NamedKey::kF2;
    case 'R':
      return NamedKey::kF3;
    case 'S':
      return NamedKey::kF4;
    default:
      return std::nullopt;
  }
}

// A key combination that has no word and types nothing (Ctrl+1).
bool IsNoKey(const InputEvent& event) {
  // Mouse and paste events give a null pointer here and so are never filtered out.
  const auto* key = std::get_if<KeyEvent>(&event);
  return key && key->code == 0 && key->text == 0;
}

}  // namespace

void InputDecoder::AddKeySequence(std::string bytes, KeyEvent key) {
  // An empty sequence could never match, so it is not stored. DecodeOne consults this list only
  // for input that begins with ESC.
  if (!bytes.empty()) known_.emplace_back(std::move(bytes), key);
}

void InputDecoder::Feed(std::string_view bytes) {
  held_.append(bytes);
  Decode(false);
}

void InputDecoder::TimeoutElapsed() {
  Decode(true);
}

void InputDecoder::PasteStalled() {
  if (!in_paste_) return;
  // What is held is the start of an end marker that never finished.
  held_.clear();
  TakePaste();
}

void InputDecoder::ExpectReply(ReplyComplete complete) {
  reply_wanted_ = std::move(complete);
  reply_.clear();
  reply_complete_ = false;
}

std::string InputDecoder::TakeReply() {
  reply_wanted_ = nullptr;
  reply_complete_ = false;
  return std::exchange(reply_, {});
}

void InputDecoder::AddReply(std::string_view sequence) {
  if (!reply_wanted_ || reply_complete_) return;
  if (reply_.size() + sequence.size() <= kMaxReplyBytes) {
    reply_.append(sequence);
    reply_complete_ =
        reply_wanted_(reply_, std::string_view(reply_).substr(reply_.size() - sequence.size()));
  } else if (reply_wanted_(sequence, sequence)) {
    // Too much came before: the sequence that ends the reply is kept.
    reply_.append(sequence);
    reply_complete_ = true;
  }
}

void InputDecoder::AppendPaste(std::string_view text) {
  if (paste_full_) {
    paste_dropped_ += text.size();
    return;
  }
  if (paste_.size() + text.size() <= kMaxPasteBytes) {
    paste_.append(text);
    return;
  }
  const std::size_t taken = kMaxPasteBytes - paste_.size();
  paste_.append(text.substr(0, taken));
  paste_dropped_ += text.size() - taken;
  paste_full_ = true;
  // No character is cut in two: a UTF-8 sequence the limit broke goes.
  const std::size_t last = Utf8CharStart(paste_, paste_.size() - 1);
  if (DecodeUtf8(std::string_view(paste_).substr(last)).truncated) {
    paste_dropped_ += paste_.size() - last;
    paste_.resize(last);
  }
}

std::optional<InputEvent> InputDecoder::Next() {
  if (events_.empty()) return std::nullopt;
  InputEvent event = std::move(events_.front());
  events_.pop_front();
  return event;
}

// Gives the latest state the terminal reported for the mode, or nothing if no report for it has
// been decoded.
std::optional<int> InputDecoder::reported_mode(int mode) const {
  auto it = mode_reports_.find(mode);
  if (it == mode_reports_.end()) return std::nullopt;
  return it->second;
}

void InputDecoder::Decode(bool timed_out) {
  std::size_t pos = 0;
  while (pos < held_.size()) {
    std::string_view rest = std::string_view(held_).substr(pos);
    if (skip_ != Skip::kNone) {
      pos += SkipRest(rest, timed_out);
      if (skip_ != Skip::kNone) break;
      continue;
    }
    if (in_paste_) {
      const std::size_t end = rest.find(kPasteEnd);
      if (end == std::string_view::npos) {
        // Keep back a tail that may be the start of the end marker.
        std::size_t keep = std::min(rest.size(), kPasteEnd.size() - 1);
        while (keep > 0 && rest.substr(rest.size() - keep) != kPasteEnd.substr(0, keep)) --keep;
        AppendPaste(rest.substr(0, rest.size() - keep));
        pos = held_.size() - keep;
        break;
      }
      AppendPaste(rest.substr(0, end));
      pos += end + kPasteEnd.size();
      TakePaste();
      continue;
    }
    Step step = DecodeOne(rest, timed_out);
    if (step.used == 0) break;
    if (step.reply) AddReply(rest.substr(0, step.used));
    pos += step.used;
    if (step.event && !IsNoKey(*step.event)) events_.push_back(std::move(*step.event));
  }
  held_.erase(0, pos);
}

// Skips the rest of a sequence too long to hold; returns the bytes used.
// A control sequence ends with its final byte (0x40-0x7E), or before any
// byte that cannot be in it; a string with ST or BEL, or with CAN or SUB,
// or before an ESC that starts something else.
std::size_t InputDecoder::SkipRest(std::string_view s, bool timed_out) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char b = Byte(s[i]);
    if (skip_ == Skip::kControl) {
      if (b >= 0x20 && b <= 0x3F) continue;
      skip_ = Skip::kNone;
      return b >= 0x40 && b <= 0x7E ? i + 1 : i;
    }
    if (b == kBel || b == kCan || b == kSub) {
      skip_ = Skip::kNone;
      return i + 1;
    }
    if (b != kEsc) continue;
    if (i + 1 == s.size()) {
      // Perhaps the start of ST: held for the next bytes, unless the time is
      // up, when it is the Esc key.
      if (timed_out) skip_ = Skip::kNone;
      return i;
    }
    skip_ = Skip::kNone;
    return s[i + 1] == '\\' ? i + 2 : i;
  }
  return s.size();
}

void InputDecoder::TakePaste() {
  in_paste_ = false;
  paste_full_ = false;
  events_.push_back(PasteEvent{std::move(paste_), paste_dropped_});
  paste_.clear();
  paste_dropped_ = 0;
}

InputDecoder::Step InputDecoder::DecodeOne(std::string_view s, bool timed_out) {
  const unsigned char b = Byte(s[0]);
  if (b == 0x1B) {
    if (auto known = MatchKnownSequence(s, timed_out)) return *known;
    return DecodeEscape(s, timed_out, 0);
  }
  if (b < 0x80) return {1, CharKeyEvent(b, 0)};
  // Each ill-formed part types one U+FFFD; a character cut short by the
  // end of what came so far waits for the rest until the escape delay.
  const Utf8Char u = DecodeUtf8(s);
  if (u.truncated && !timed_out) return Step{};
  return {u.length, CharKeyEvent(u.ch, 0)};
}

// Picks the longest registered sequence that s begins with. An empty Step means wait, while
// nullopt hands s on to DecodeEscape.
std::optional<InputDecoder::Step> InputDecoder::MatchKnownSequence(std::string_view s,
                                                                   bool timed_out) const {
  const KeyEvent* match = nullptr;
  std::size_t match_length = 0;
  bool longer_possible = false;
  for (const auto& [bytes, key] : known_) {
    if (s.size() >= bytes.size()) {
      if (s.substr(0, bytes.size()) == bytes && bytes.size() > match_length) {
        match = &key;
        match_length = bytes.size();
      }
    } else if (!timed_out && std::string_view(bytes).substr(0, s.size()) == s) {
      longer_possible = true;
    }
  }
  // Checked before the match: if both ESC [ 1 and ESC [ 1 ~ are registered, the shorter one is
  // accepted only once the next byte differs or the timeout passes.
  if (longer_possible) return Step{};
  if (match) return Step{match_length, *match};
  return std::nullopt;
}

// s starts with ESC. `modifiers` is kAlt when an ESC prefix came before.
InputDecoder::Step InputDecoder::DecodeEscape(std::string_view s, bool timed_out,
                                              std::uint8_t modifiers) {
  if (s.size() == 1) return timed_out ? Step{1, CharKeyEvent(0x1B, modifiers)} : Step{};
  const char c = s[1];
  if (c == '[') return DecodeCsi(s, timed_out, modifiers);
  if (c == 'O') return DecodeSs3(s, timed_out, modifiers);
  if (modifiers == 0 && (c == 'P' || c == ']' || c == '_')) return DecodeString(s, timed_out);
  if (c == 0x1B) {
    // ESC ESC [ ... is Alt with a key sequence (rxvt); ESC ESC alone, Alt+Esc.
    const KeyEvent alt_esc = CharKeyEvent(0x1B, kAlt);
    if (s.size() == 2) return timed_out ? Step{2, alt_esc} : Step{};
    if (s[2] != '[' && s[2] != 'O') return {2, alt_esc};
    Step inner = DecodeEscape(s.substr(1), false, kAlt);
    if (inner.used == 0) return timed_out ? Step{2, alt_esc} : Step{};
    ++inner.used;
    return inner;
  }
  const auto alt = static_cast<std::uint8_t>(modifiers | kAlt);
  if (Byte(c) < 0x80) return {2, CharKeyEvent(Byte(c), alt)};
  const Utf8Char u = DecodeUtf8(s.substr(1));
  if (u.truncated && !timed_out) return Step{};
  return {1 + u.length, CharKeyEvent(u.ch, alt)};
}

// s starts with ESC [.
InputDecoder::Step InputDecoder::DecodeCsi(std::string_view s, bool timed_out,
                                           std::uint8_t modifiers) {
  const std::size_t n = s.size();
  // Given up after the timeout, ESC [ was Alt+[ and the rest is read anew.
  auto incomplete = [&] {
    return timed_out ? Step{2, CharKeyEvent('[', static_cast<std::uint8_t>(modifiers | kAlt))}
                     : Step{};
  };
  if (n < 3) return incomplete();
  if (s[2] == '[') {  // Linux console F1..F5: ESC [ [ A..E
    if (n < 4) return incomplete();
    if (s[3] >= 'A' && s[3] <= 'E')
      return {4, NamedKeyEvent(FunctionKey(s[3] - 'A' + 1), modifiers)};
    return {4, std::nullopt};
  }
  if (s[2] == 'M') {  // X10 mouse: ESC [ M and three bytes, each offset by 32
    if (n < 6) return timed_out ? Step{n, std::nullopt} : Step{};
    return {6, MouseReport(Byte(s[3]) - 32, Byte(s[4]) - 33, Byte(s[5]) - 33, false, false)};
  }
  std::size_t i = 2;
  char marker = 0;
  if (s[i] == '<' || s[i] == '=' || s[i] == '>' || s[i] == '?') marker = s[i++];
  const std::size_t params_start = i;
  while (i < n && Byte(s[i]) >= 0x30 && Byte(s[i]) <= 0x3F) ++i;
  const std::size_t params_end = i;
  // rxvt ends its Shift forms with '$' ("ESC [ 2 $"), which elsewhere is an
  // intermediate byte; it is one only in the replies that carry a marker.
  while (i < n && Byte(s[i]) >= 0x20 && Byte(s[i]) <= 0x2F &&
         !(s[i] == '$' && marker == 0 && i > params_start)) {
    ++i;
  }
  if (i >= n) {
    if (n <= kMaxSequenceBytes) return incomplete();
    skip_ = Skip::kControl;
    return {n, std::nullopt};
  }
  const char final_byte = s[i];
  if (final_byte != '$' && (Byte(final_byte) < 0x40 || Byte(final_byte) > 0x7E)) {
    return {i, std::nullopt};  // broken off: the byte that broke it is read anew
  }
  if (i + 1 > kMaxSequenceBytes) return {i + 1, std::nullopt};  // too long for anything
  const std::vector<int> params = ParseParams(s.substr(params_start, params_end - params_start));
  if (marker == 0 && final_byte == '~' && !params.empty() && params[0] == 200) {
    in_paste_ = true;
    return {i + 1, std::nullopt};
  }
  std::optional<InputEvent> event =
      CsiEvent(marker, params, s.substr(params_end, i - params_end), final_byte, modifiers);
  const bool reply = !event.has_value();
  return {i + 1, std::move(event), reply};
}

// s starts with ESC and P, ] or _: a DCS, OSC or APC string, which ends
// with ST (ESC and a backslash) or BEL. Those are replies (when they are no
// longer than kMaxSequenceBytes); typed, the same two bytes are
// Alt with P, ] or _, which the string's being cut short (by an ESC that
// starts something else, CAN, SUB or the timeout) shows.
InputDecoder::Step InputDecoder::DecodeString(std::string_view s, bool timed_out) {
  const std::size_t n = s.size();
  const Step typed{2, CharKeyEvent(Byte(s[1]), kAlt)};
  for (std::size_t i = 2; i < n; ++i) {
    const unsigned char b = Byte(s[i]);
    const bool held = i < kMaxSequenceBytes;  // else it is skipped, as if read in parts
    if (b == kBel) return {i + 1, std::nullopt, held};
    if (b == kCan || b == kSub) return held ? typed : Step{i + 1, std::nullopt};
    if (b == kEsc) {
      if (i + 1 == n) break;
      if (s[i + 1] == '\\') return {i + 2, std::nullopt, held};
      return held ? typed : Step{i, std::nullopt};
    }
  }
  if (n > kMaxSequenceBytes) {
    skip_ = Skip::kString;
    const std::size_t used = Byte(s[n - 1]) == kEsc ? n - 1 : n;  // an ESC may start ST
    return {used, std::nullopt};
  }
  return timed_out ? typed : Step{};
}

std::optional<InputEvent> InputDecoder::CsiEvent(char marker, const std::vector<int>& params,
                                                 std::string_view intermediates, char final_byte,
                                                 std::uint8_t modifiers) {
  auto param = [&](std::size_t k, int fallback) {
    // A missing parameter and an empty one (-1) both take the fallback.
    return k < params.size() && params[k] >= 0 ? params[k] : fallback;
  };
  if (marker == '<') {  // SGR mouse: ESC [ < b ; x ; y M (press, motion) or m (release)
    if ((final_byte != 'M' && final_byte != 'm') || params.size() < 3) return std::nullopt;
    // Positions arrive counted from 1: ESC [ < 0 ; 10 ; 5 M is a left press at x 9, y 4.
    return MouseReport(param(0, 0), param(1, 1) - 1, param(2, 1) - 1, final_byte == 'm', true);
  }
  if (marker == '?') {  // mode report: ESC [ ? mode ; state $ y
    // The answer is stored for reported_mode and never queued as an event.
    if (final_byte == 'y' && intermediates == "$") mode_reports_[param(0, 0)] = param(1, 0);
    return std::nullopt;
  }
  if (marker != 0 || !intermediates.empty()) return std::nullopt;
  // Alt from an ESC prefix adds to the parameter's modifiers; ESC [ 1 ; 5 A is Ctrl+Up.
  const auto mods = static_cast<std::uint8_t>(modifiers | ModifiersFromParam(param(1, 1)));
  switch (final_byte) {
    case '~':
    case '$':
    case '^':
    case '@': {
      const int number = param(0, 0);
      if (number == 27 && final_byte == '~') {  // xterm modifyOtherKeys: ESC [ 27 ; mod ; char ~
        // The character is the third parameter here: 27 ; 5 ; 97 is Ctrl with 'a'.
        const int ch = param(2, 0);
        if (ch <= 0 || ch > 0x10FFFF) return std::nullopt;
        return CharKeyEvent(static_cast<char32_t>(ch), mods);
      }
      const auto key = TildeKey(number);
      if (!key) return std::nullopt;
      // rxvt marks Shift, Ctrl and both by the final byte.
      const std::uint8_t suffix = final_byte == '$'   ? kShift
                                  : final_byte == '^' ? kCtrl
                                  : final_byte == '@' ? kCtrl | kShift
                                                      : 0;
      // The three sources add up: ESC [ 25 ^ is F3 with Shift from the number and Ctrl from the
      // final byte.
      return NamedKeyEvent(key->first, static_cast<std::uint8_t>(mods | key->second | suffix));
    }
    case 'u': {  // ESC [ char ; mod u
      const int ch = param(0, 0);
      if (ch <= 0 || ch > 0x10FFFF) return std::nullopt;
      return CharKeyEvent(static_cast<char32_t>(ch), mods);
    }
    case 'Z':
      // Back-tab has no key of its own; it is reported as Tab with Shift.
      return CharKeyEvent('\t', static_cast<std::uint8_t>(mods | kShift));
    case 'a':
    case 'b':
    case 'c':
    case 'd':  // rxvt Shift+arrows
      // Subtracting 0x20 turns 'a' to 'd' into 'A' to 'D', which LetterKey always knows, so the
      // dereference holds.
      return NamedKeyEvent(*LetterKey(static_cast<char>(final_byte - 0x20)),
                           static_cast<std::uint8_t>(mods | kShift));
    case 'M':  // urxvt mouse: ESC [ b ; x ; y M, b offset by 32
      if (params.size() < 3) return std::nullopt;
      // A release arrives as code 35, which becomes button 3; passing sgr as false lets
      // MouseReport read that as a release.
      return MouseReport(param(0, 32) - 32, param(1, 1) - 1, param(2, 1) - 1, false, false);
    default:
      if (auto key = LetterKey(final_byte)) return NamedKeyEvent(*key, mods);
      return std::nullopt;
  }
}

// s starts with ESC O.
InputDecoder::Step InputDecoder::DecodeSs3(std::string_view s, bool timed_out,
                                           std::uint8_t modifiers) {
  const std::size_t n = s.size();
  std::size_t i = 2;
  while (i < n && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
  if (i >= n) {
    if (n > kMaxSequenceBytes) {
      skip_ = Skip::kControl;
      return {n, std::nullopt};
    }
    return timed_out ? Step{2, CharKeyEvent('O', static_cast<std::uint8_t>(modifiers | kAlt))}
                     : Step{};
  }
  const char f = s[i];
  if (Byte(f) < 0x40 || Byte(f) > 0x7E) return {i, std::nullopt};
  if (i + 1 > kMaxSequenceBytes) return {i + 1, std::nullopt};
  // Some terminals put the modifier parameter here: ESC O 5 P.
  const std::vector<int> params = ParseParams(s.substr(2, i - 2));
  const auto mods =
      static_cast<std::uint8_t>(modifiers | ModifiersFromParam(params.empty() ? 1 : params.back()));
  const std::size_t used = i + 1;
  if (f >= 'a' && f <= 'd') {  // rxvt Ctrl+arrows
    return {used, NamedKeyEvent(*LetterKey(static_cast<char>(f - 0x20)),
                                static_cast<std::uint8_t>(mods | kCtrl))};
  }
  if (f == 'M') return {used, CharKeyEvent('\r', mods)};  // keypad Enter
  if (f == 'X') return {used, CharKeyEvent('=', mods)};
  if (f >= 'j' && f <= 'y') {  // the keypad in application mode
    constexpr std::string_view kKeypad = "*+,-./0123456789";
    return {
        used,
        CharKeyEvent(static_cast<unsigned char>(kKeypad[static_cast<std::size_t>(f - 'j')]), mods)};
  }
  if (auto key = LetterKey(f)) return {used, NamedKeyEvent(*key, mods)};
  return {used, std::nullopt};
}

// cb packs the button in bits 0-1, Shift, Alt and Ctrl in 4, 8 and 16, motion in 32 and the wheel
// in 64. Thus 20 is a left press with Shift and Ctrl. x and y count from 0.
std::optional<InputEvent> InputDecoder::MouseReport(int cb, int x, int y, bool release, bool sgr) {
  if (cb < 0 || x < 0 || y < 0 || (cb & 128)) return std::nullopt;  // beyond button 7: ignored
  const std::uint8_t mods = static_cast<std::uint8_t>((cb & 4 ? kShift : 0) | (cb & 8 ? kAlt : 0) |
                                                      (cb & 16 ? kCtrl : 0));
  if (cb & 64) {  // wheel; the sideways wheel (66, 67) is ignored
    if ((cb & 3) > 1) return std::nullopt;
    // A wheel step has no release, so held_buttons_ is passed on unchanged.
    return MouseEvent{(cb & 3) == 0 ? MouseAction::kWheelUp : MouseAction::kWheelDown, x, y,
                      held_buttons_, mods};
  }
  const int button = cb & 3;
  const std::uint8_t bit = button == 0   ? kLeftButton
                           : button == 1 ? kMiddleButton
                           : button == 2 ? kRightButton
                                         : 0;
  if (cb & 32) {  // motion: the report names a held button, or none
    // Motion without a button clears the whole set, so a release that never arrived does not leave
    // a button held.
    held_buttons_ = bit == 0 ? 0 : static_cast<std::uint8_t>(held_buttons_ | bit);
    return MouseEvent{MouseAction::kMove, x, y, held_buttons_, mods};
  }
  if (!sgr && bit == 0) {  // X10 release: it does not say which button
    // With the button unknown, all of them are taken as released.
    held_buttons_ = 0;
    return MouseEvent{MouseAction::kUp, x, y, 0, mods};
  }
  if (release) {
    // Clears just the named button, so the event still lists others that remain down.
    held_buttons_ = static_cast<std::uint8_t>(held_buttons_ & ~bit);
    return MouseEvent{MouseAction::kUp, x, y, held_buttons_, mods};
  }
  held_buttons_ = static_cast<std::uint8_t>(held_buttons_ | bit);
  return MouseEvent{MouseAction::kDown, x, y, held_buttons_, mods};
}

// Starts from a fresh decoder without registered sequences and forces the timeout, so a final lone
// ESC becomes the Esc key. A paste that lacks its end marker yields no event.
std::vector<InputEvent> DecodeBytes(std::string_view bytes) {
  InputDecoder decoder;
  decoder.Feed(bytes);
  decoder.TimeoutElapsed();
  std::vector<InputEvent> events;
  while (auto event = decoder.Next()) events.push_back(std::move(*event));
  return events;
}

}  // namespace term
