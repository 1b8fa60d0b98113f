/*
 * Checks how InputDecoder turns terminal bytes into key, mouse and paste events, and which bytes
 * it must swallow. Rows that need a single pass go through DecodeBytes; tests that depend on where
 * a read ends call Feed and TimeoutElapsed themselves and then empty the queue with Drain or
 * FeedChunks. Time passes just by those explicit calls, so no test sleeps. A decoder keeps held
 * bytes, an open paste and skipping state between reads, so table rows that drive one directly
 * each get a new decoder. Describe and Printable serve the failure messages.
 */
#include "platform/terminal/decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/keys.h"

namespace term {
namespace {

// The bytes are walked as unsigned char because a signed 0xC3 would reach %02x as a negative int
// and print as ffffffc3. ESC becomes \e and other control bytes become hex, so a failure message
// does not itself drive the terminal it is shown on. A backslash passes unchanged, so the result
// is for reading and cannot be converted back.
std::string Printable(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      out += "\\e";
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// A paste returns early because its text can be far longer than the buffer, where snprintf would
// cut it. The last branch takes whatever is left for a ResizeEvent; std::get throws if the variant
// holds something else, so a new event type needs a branch before it.
std::string Describe(const InputEvent& e) {
  char buf[96];
  if (auto* k = std::get_if<KeyEvent>(&e)) {
    const char* name = KeyName(k->code);
    std::snprintf(buf, sizeof buf, "key %04X (%s) mods %d text U+%04X", k->code, name ? name : "?",
                  k->modifiers, static_cast<unsigned>(k->text));
  } else if (auto* m = std::get_if<MouseEvent>(&e)) {
    std::snprintf(buf, sizeof buf, "mouse action %d at %d,%d buttons %d mods %d",
                  static_cast<int>(m->action), m->x, m->y, m->buttons, m->modifiers);
  } else if (auto* p = std::get_if<PasteEvent>(&e)) {
    return "paste \"" + Printable(p->text) + "\"";
  } else {
    auto& r = std::get<ResizeEvent>(e);
    std::snprintf(buf, sizeof buf, "resize %dx%d", r.size.cols, r.size.rows);
  }
  return buf;
}

// Caps the message: if a long sequence were wrongly read as keys, there could be 60,000 events.
// With 15 events the text shows 12 and then "... 15 events", so the number is the total and not
// the remainder.
std::string Describe(const std::vector<InputEvent>& events) {
  constexpr std::size_t kShown = 12;
  std::string out;
  for (std::size_t k = 0; k < events.size() && k < kShown; ++k)
    out += "[" + Describe(events[k]) + "] ";
  if (events.size() > kShown) out += "... " + std::to_string(events.size()) + " events";
  return out;
}

// Takes the events out, so a second call returns just what later input produced. An empty result
// does not mean that no bytes are held; waiting() and in_paste() tell that.
std::vector<InputEvent> Drain(InputDecoder& d) {
  std::vector<InputEvent> out;
  while (auto e = d.Next()) out.push_back(*e);
  return out;
}

// For typed characters the low byte of the word is the character and the high byte stays with the
// key: A gives 0x1E61 alone, 0x1E01 with Ctrl and 0x1E00 with Alt. Some rows split their literal
// after \x1b because C++ would read a following hex digit, as in "\x1ba", as part of the escape.
struct KeyCase {
  // Appears in failure messages and is not passed to the decoder, so rows of different families
  // must agree: the same bytes need the same word.
  const char* terminal;
  // A std::string with its own length, since the Ctrl+Space row is a single NUL byte that a C
  // string would take for its end.
  std::string bytes;
  std::uint16_t code;
};

// What each terminal family sends for the keys of the key table and the keys
// that controls use, and the word each must give.
const KeyCase kKeyCases[] = {
    // Plain bytes, the same everywhere.
    {"any", "a", 0x1E61},
    {"any", "A", 0x1E41},
    {"any", "z", 0x2C7A},
    {"any", "1", 0x0231},
    {"any", "0", 0x0B30},
    {"any", " ", 0x3920},
    {"any", "-", 0x0C2D},
    {"any", "\r", 0x1C0D},
    {"any", "\t", 0x0F09},
    {"any", "\x7f", 0x0E08},
    {"any", "\x08", 0x0E08},
    {"any", "\x01", 0x1E01},                // Ctrl+A
    {"any", "\x03", 0x2E03},                // Ctrl+C reaches the program
    {"any", "\x13", 0x1F13},                // Ctrl+S
    {"any", "\x1a", 0x2C1A},                // Ctrl+Z
    {"any", "\x19", 0x1519},                // Ctrl+Y
    {"any", "\x0a", 0x240A},                // Ctrl+J
    {"any", "\x1d", 0x1B1D},                // Ctrl+]
    {"any", std::string(1, '\0'), 0x0300},  // Ctrl+Space
    // Alt as an ESC prefix.
    {"any", "\x1bx", 0x2D00},
    {"any", "\x1bX", 0x2D00},
    {"any", "\x1bp", 0x1900},
    {"any",
     "\x1b"
     "a",
     0x1E00},
    {"any", "\x1bz", 0x2C00},
    {"any",
     "\x1b"
     "1",
     0x7800},
    {"any",
     "\x1b"
     "9",
     0x8000},
    {"any",
     "\x1b"
     "0",
     0x8100},
    {"any", "\x1b-", 0x8200},
    {"any", "\x1b=", 0x8300},
    {"any", "\x1b\x7f", 0x0800},  // Alt+Backspace
    {"any", "\x1b\x08", 0x0800},
    {"any", "\x1b\r", 0x1C00},
    {"any", "\x1b\t", 0xA500},
    {"any", "\x1b ", 0x0200},
    {"any", "\x1b\x01", 0x1E00},  // Ctrl+Alt+A is Alt+A

    // xterm: CSI and SS3 with the modifier parameter 1 + Shift 1, Alt 2, Ctrl 4.
    {"xterm", "\x1b[A", 0x4800},
    {"xterm", "\x1b[B", 0x5000},
    {"xterm", "\x1b[C", 0x4D00},
    {"xterm", "\x1b[D", 0x4B00},
    {"xterm", "\x1bOA", 0x4800},
    {"xterm", "\x1bOB", 0x5000},
    {"xterm", "\x1bOC", 0x4D00},
    {"xterm", "\x1bOD", 0x4B00},
    {"xterm", "\x1b[1;2A", 0x4800},
    {"xterm", "\x1b[1;5A", 0x8D00},
    {"xterm", "\x1b[1;5B", 0x9100},
    {"xterm", "\x1b[1;5C", 0x7400},
    {"xterm", "\x1b[1;5D", 0x7300},
    {"xterm", "\x1b[1;6D", 0x7300},  // Ctrl+Shift+Left selects by word
    {"xterm", "\x1b[1;3A", 0x9800},
    {"xterm", "\x1b[1;3D", 0x9B00},
    {"xterm", "\x1b[H", 0x4700},
    {"xterm", "\x1b[F", 0x4F00},
    {"xterm", "\x1bOH", 0x4700},
    {"xterm", "\x1bOF", 0x4F00},
    {"xterm", "\x1b[1;5H", 0x7700},
    {"xterm", "\x1b[1;5F", 0x7500},
    {"xterm", "\x1b[1;2H", 0x4700},
    {"xterm", "\x1b[5~", 0x4900},
    {"xterm", "\x1b[6~", 0x5100},
    {"xterm", "\x1b[5;5~", 0x8400},
    {"xterm", "\x1b[6;5~", 0x7600},
    {"xterm", "\x1b[2~", 0x5200},
    {"xterm", "\x1b[3~", 0x5300},
    {"xterm", "\x1b[2;2~", 0x0500},  // Shift+Ins
    {"xterm", "\x1b[2;5~", 0x0400},  // Ctrl+Ins
    {"xterm", "\x1b[3;2~", 0x0700},  // Shift+Del
    {"xterm", "\x1b[3;5~", 0x0600},  // Ctrl+Del
    {"xterm", "\x1b[3;3~", 0xA300},
    {"xterm", "\x1b[Z", 0x0F00},
    {"xterm", "\x1bOM", 0x1C0D},  // keypad Enter
    {"xterm", "\x1bOP", 0x3B00},
    {"xterm", "\x1bOQ", 0x3C00},
    {"xterm", "\x1bOR", 0x3D00},
    {"xterm", "\x1bOS", 0x3E00},
    {"xterm", "\x1b[15~", 0x3F00},
    {"xterm", "\x1b[17~", 0x4000},
    {"xterm", "\x1b[18~", 0x4100},
    {"xterm", "\x1b[19~", 0x4200},
    {"xterm", "\x1b[20~", 0x4300},
    {"xterm", "\x1b[21~", 0x4400},
    {"xterm", "\x1b[23~", 0x8500},
    {"xterm", "\x1b[24~", 0x8600},
    {"xterm", "\x1b[1;2P", 0x5400},
    {"xterm", "\x1b[1;2Q", 0x5500},
    {"xterm", "\x1b[1;2R", 0x5600},
    {"xterm", "\x1b[1;2S", 0x5700},
    {"xterm", "\x1b[15;2~", 0x5800},
    {"xterm", "\x1b[17;2~", 0x5900},  // Shift+F6
    {"xterm", "\x1b[21;2~", 0x5D00},
    {"xterm", "\x1b[23;2~", 0x8700},
    {"xterm", "\x1b[24;2~", 0x8800},
    {"xterm", "\x1b[1;5P", 0x5E00},
    {"xterm", "\x1b[1;5S", 0x6100},
    {"xterm", "\x1b[15;5~", 0x6200},  // Ctrl+F5
    {"xterm", "\x1b[21;5~", 0x6700},
    {"xterm", "\x1b[24;5~", 0x8A00},
    {"xterm", "\x1b[1;3P", 0x6800},
    {"xterm", "\x1b[1;3R", 0x6A00},  // Alt+F3
    {"xterm", "\x1b[17;3~", 0x6D00},
    {"xterm", "\x1b[21;3~", 0x7100},
    {"xterm", "\x1b[24;3~", 0x8C00},
    {"xterm", "\x1bO5P", 0x5E00},        // older xterm: modifier inside SS3
    {"xterm", "\x1b[27;5;13~", 0x1C0A},  // modifyOtherKeys: Ctrl+Enter
    {"xterm", "\x1b[13;5u", 0x1C0A},     // the same as ESC [ char ; mod u
    {"xterm", "\x1b[120;3u", 0x2D00},    // Alt+X

    // rxvt: Shift, Ctrl and both as the final byte $ ^ @; F1..F4 as 11..14;
    // Shift+F3..F10 as the VT220 F13..F20; Alt as a second ESC.
    {"rxvt", "\x1b[11~", 0x3B00},
    {"rxvt", "\x1b[12~", 0x3C00},
    {"rxvt", "\x1b[13~", 0x3D00},
    {"rxvt", "\x1b[14~", 0x3E00},
    {"rxvt", "\x1b[7~", 0x4700},
    {"rxvt", "\x1b[8~", 0x4F00},
    {"rxvt", "\x1b[7^", 0x7700},
    {"rxvt", "\x1b[8^", 0x7500},
    {"rxvt", "\x1b[5^", 0x8400},
    {"rxvt", "\x1b[6^", 0x7600},
    {"rxvt", "\x1b[2$", 0x0500},
    {"rxvt", "\x1b[3$", 0x0700},
    {"rxvt", "\x1b[2^", 0x0400},
    {"rxvt", "\x1b[3^", 0x0600},
    {"rxvt", "\x1b[a", 0x4800},
    {"rxvt", "\x1b[d", 0x4B00},
    {"rxvt", "\x1bOa", 0x8D00},
    {"rxvt", "\x1bOc", 0x7400},
    {"rxvt", "\x1bOd", 0x7300},
    {"rxvt", "\x1b[25~", 0x5600},
    {"rxvt", "\x1b[26~", 0x5700},
    {"rxvt", "\x1b[28~", 0x5800},
    {"rxvt", "\x1b[29~", 0x5900},  // Shift+F6
    {"rxvt", "\x1b[31~", 0x5A00},
    {"rxvt", "\x1b[34~", 0x5D00},
    {"rxvt", "\x1b[23$", 0x8700},
    {"rxvt", "\x1b[11^", 0x5E00},
    {"rxvt", "\x1b[15^", 0x6200},  // Ctrl+F5
    {"rxvt", "\x1b[21^", 0x6700},
    {"rxvt", "\x1b[29^", 0x6300},  // Ctrl+Shift+F6 gives the Ctrl word
    {"rxvt", "\x1b\x1b[A", 0x9800},
    {"rxvt", "\x1b\x1b[13~", 0x6A00},  // Alt+F3
    {"rxvt", "\x1b\x1bOd", 0x9B00},
    {"rxvt", "\x1bOp", 0x0B30},  // keypad 0 in application mode
    {"rxvt", "\x1bOk", 0x0D2B},  // keypad +

    // Linux console: F1..F5 as ESC [ [ A..E, Home and End as 1~ and 4~.
    {"linux", "\x1b[[A", 0x3B00},
    {"linux", "\x1b[[B", 0x3C00},
    {"linux", "\x1b[[C", 0x3D00},
    {"linux", "\x1b[[D", 0x3E00},
    {"linux", "\x1b[[E", 0x3F00},
    {"linux", "\x1b[17~", 0x4000},
    {"linux", "\x1b[1~", 0x4700},
    {"linux", "\x1b[4~", 0x4F00},
    {"linux", "\x1b[G", 0x4C00},
    {"linux", "\x1b[29~", 0x5900},

    // tmux and screen: VT220 Home and End, SS3 arrows and F1..F4, xterm
    // modifiers passed through.
    {"tmux", "\x1b[1~", 0x4700},
    {"tmux", "\x1b[4~", 0x4F00},
    {"tmux", "\x1bOA", 0x4800},
    {"tmux", "\x1bOP", 0x3B00},
    {"tmux", "\x1b[1;5C", 0x7400},
    {"tmux", "\x1b[1;5D", 0x7300},
    {"tmux", "\x1b[17;2~", 0x5900},
    {"tmux", "\x1b[15;5~", 0x6200},
    {"tmux", "\x1b[1;3R", 0x6A00},
    {"tmux", "\x1b[3;2~", 0x0700},
    {"screen", "\x1b[1~", 0x4700},
    {"screen", "\x1b[4~", 0x4F00},
    {"screen", "\x1bOD", 0x4B00},
    {"screen", "\x1bx", 0x2D00},
};

TEST(InputDecoder, EachTerminalsKeySequencesGiveTheBiosWord) {
  for (const KeyCase& c : kKeyCases) {
    auto events = DecodeBytes(c.bytes);
    std::string where = std::string(c.terminal) + " \"" + Printable(c.bytes) + "\"";
    // ASSERT leaves the whole test here, because events[0] may not exist. A wrong word further
    // down is an EXPECT, so the remaining rows are still checked.
    ASSERT_EQ(events.size(), 1u) << where << ": " << Describe(events);
    auto* key = std::get_if<KeyEvent>(&events[0]);
    ASSERT_NE(key, nullptr) << where << ": " << Describe(events);
    EXPECT_EQ(key->code, c.code) << where << ": got " << Describe(events) << ", want "
                                 << (KeyName(c.code) ? KeyName(c.code) : "?");
  }
}

// The table above compares words alone; here the whole event is compared. That matters for
// Shift+Up, whose word 0x4800 is the same as that of plain Up, so that the modifier is the one
// thing telling them apart.
TEST(InputDecoder, ModifiersAndTextOfKeys) {
  struct Case {
    std::string bytes;
    KeyEvent key;
  };
  // The modifier parameter is 1 plus the flags, so 6 means 5, which is Shift 1 and Ctrl 4.
  // Characters with no word have code 0 and are carried by text alone: C3 A9 gives (3 << 6) | 0x29
  // = U+00E9. Ctrl and Alt keys have a word but text 0, while Alt with é keeps the text because
  // there is no word to hold it.
  const Case cases[] = {
      {"a", {0x1E61, 0, U'a'}},
      {"\x01", {0x1E01, kCtrl, 0}},
      {"\x1bx", {0x2D00, kAlt, 0}},
      {"\x1b[1;2A", {0x4800, kShift, 0}},
      {"\x1b[1;6C", {0x7400, kShift | kCtrl, 0}},
      {"\x1b[3;2~", {0x0700, kShift, 0}},
      {"\xc3\xa9", {0, 0, U'\u00e9'}},              // é typed
      {"\xe2\x82\xac", {0, 0, U'\u20ac'}},          // €
      {"\xf0\x9f\x98\x80", {0, 0, U'\U0001F600'}},  // four bytes
      {"\x1b\xc3\xa9", {0, kAlt, U'\u00e9'}},
  };
  for (const Case& c : cases) {
    auto events = DecodeBytes(c.bytes);
    ASSERT_EQ(events.size(), 1u) << Printable(c.bytes);
    EXPECT_EQ(events[0], InputEvent(c.key)) << Printable(c.bytes) << ": " << Describe(events);
  }
}

TEST(InputDecoder, LoneEscIsHeldUntilTheTimeout) {
  InputDecoder d;
  // ESC may be the Esc key or the start of a sequence, and the bytes alone cannot tell. The
  // decoder therefore reports waiting() and yields nothing until more bytes or the timeout decide.
  d.Feed("\x1b");
  EXPECT_TRUE(Drain(d).empty());
  EXPECT_TRUE(d.waiting());
  d.TimeoutElapsed();
  EXPECT_EQ(Drain(d), (std::vector<InputEvent>{KeyEvent{key::kEsc, 0, 0}}));
  EXPECT_FALSE(d.waiting());
  // A key typed after the timeout is a key of its own, not Alt with it.
  d.Feed("x");
  // 0x2D78 has the character in its low byte; Alt+X would be 0x2D00, which is what a leftover ESC
  // would have produced.
  EXPECT_EQ(Drain(d), (std::vector<InputEvent>{KeyEvent{0x2D78, 0, U'x'}}));
}

TEST(InputDecoder, SequenceSplitAcrossReadsIsOneKey) {
  InputDecoder d;
  for (std::string_view part : {"\x1b", "[", "1;", "5", "C"}) {
    // Drained before each Feed, so every unfinished prefix up to ESC [ 1 ; 5 is seen to yield
    // nothing. The event for the final C is taken after the loop.
    EXPECT_TRUE(Drain(d).empty());
    d.Feed(part);
  }
  EXPECT_EQ(Drain(d), (std::vector<InputEvent>{KeyEvent{key::kCtrlRight, kCtrl, 0}}));
  EXPECT_FALSE(d.waiting());
}

// On a timeout the ESC joins the next byte as an Alt key and the bytes behind it are read as plain
// keys, so nothing the user typed is lost. ESC [ 1 ; thus becomes three events, and two ESC bytes
// become one.
TEST(InputDecoder, TimeoutGivesUpIncompleteSequences) {
  struct Case {
    std::string bytes;
    std::vector<std::uint16_t> codes;
  };
  const Case cases[] = {
      {"\x1b\x1b", {key::kAltEsc}},
      {"\x1b[", {0x1A00}},                    // Alt+[
      {"\x1bO", {0x1800}},                    // Alt+O
      {"\x1b[1;", {0x1A00, 0x0231, 0x273B}},  // Alt+[, then what followed
  };
  for (const Case& c : cases) {
    InputDecoder d;
    d.Feed(c.bytes);
    // Checked before the timeout, since a decoder that gave up too early would end with the same
    // codes.
    EXPECT_TRUE(Drain(d).empty()) << Printable(c.bytes);
    d.TimeoutElapsed();
    auto events = Drain(d);
    std::vector<std::uint16_t> codes;
    // std::get throws if an event is not a key, which fails the test instead of hiding a stray
    // event.
    for (auto& e : events) codes.push_back(std::get<KeyEvent>(e).code);
    EXPECT_EQ(codes, c.codes) << Printable(c.bytes) << ": " << Describe(events);
  }
}

// The keys between the skipped sequences show that each skip ends exactly at the final byte: one
// byte too many would swallow the "a" or "b". In the last two sequences 51 and 55 are the
// characters 3 and 7, and the modifier 5 is 1 plus Ctrl 4.
TEST(InputDecoder, SeveralKeysInOneReadAndUnknownSequencesSkipped) {
  // Skipped: an unknown key number, a device-attributes reply, and Ctrl+3
  // and Ctrl+7, which have no word of their own (and must not turn into
  // Ctrl+Ins or Alt+Backspace).
  auto events = DecodeBytes(
      "\x1b[A\x1b[99~\x1b[B"
      "a\x1b[?1;2c\x1b[51;5u\x1b[27;5;55~"
      "b");
  std::vector<std::uint16_t> codes;
  for (auto& e : events) codes.push_back(std::get<KeyEvent>(e).code);
  EXPECT_EQ(codes, (std::vector<std::uint16_t>{key::kUp, key::kDown, 0x1E61, 0x3062}));
}

TEST(InputDecoder, TerminfoSequencesWinOverTheBuiltInReading) {
  // The Linux console's back-tab is ESC Tab, elsewhere Alt+Tab.
  InputDecoder d;
  // Must come before the bytes are fed. The sequence belongs to this decoder alone, as the
  // DecodeBytes call at the end shows by still giving Alt+Tab.
  d.AddKeySequence("\x1b\t", KeyEvent{key::kShiftTab, kShift, 0});
  d.Feed("\x1b\t");
  EXPECT_EQ(Drain(d), (std::vector<InputEvent>{KeyEvent{key::kShiftTab, kShift, 0}}));
  EXPECT_EQ(std::get<KeyEvent>(DecodeBytes("\x1b\t")[0]).code, key::kAltTab);
}

// Positions count from 0, and buttons holds what is still pressed after the event, so the release
// of the last button has 0.
MouseEvent Mouse(MouseAction action, int x, int y, std::uint8_t buttons, std::uint8_t mods = 0) {
  return MouseEvent{action, x, y, buttons, mods};
}

// Builds ESC [ M and three raw bytes. The button code is offset by 32; the position gets 33, being
// 32 plus one because the wire counts from 1. Column 9 is sent as 42 and column 200 as 233, which
// no longer is ASCII. A byte has room for columns up to 222.
std::string X10(int cb, int x, int y) {
  return std::string("\x1b[M") + static_cast<char>(cb + 32) + static_cast<char>(x + 33) +
         static_cast<char>(y + 33);
}

TEST(InputDecoder, MouseReports) {
  using A = MouseAction;
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<InputEvent> events;
  };
  // In SGR reports 32 marks motion, 4 Shift, 16 Ctrl and 64 the wheel, and 10;5 is position 9,4. A
  // final m releases the named button, so letting go of the right one leaves the middle one held.
  // X10 and urxvt send code 3 for a release without saying which button. The urxvt form adds 32 to
  // the code, so its 32 is a left press and 35 a release, whereas 32 after "<" would be a drag.
  const Case cases[] = {
      {"SGR press, drag, release",
       "\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<32;12;6M\x1b[<0;12;6m",
       {Mouse(A::kDown, 9, 4, kLeftButton), Mouse(A::kMove, 10, 4, kLeftButton),
        Mouse(A::kMove, 11, 5, kLeftButton), Mouse(A::kUp, 11, 5, 0)}},
      {"SGR right and middle buttons held together",
       "\x1b[<2;1;1M\x1b[<1;1;1M\x1b[<2;1;1m",
       {Mouse(A::kDown, 0, 0, kRightButton), Mouse(A::kDown, 0, 0, kRightButton | kMiddleButton),
        Mouse(A::kUp, 0, 0, kMiddleButton)}},
      {"SGR wheel",
       "\x1b[<64;3;4M\x1b[<65;3;4M",
       {Mouse(A::kWheelUp, 2, 3, 0), Mouse(A::kWheelDown, 2, 3, 0)}},
      {"SGR modifiers and far columns",
       "\x1b[<16;300;100M\x1b[<4;1;2M",
       {Mouse(A::kDown, 299, 99, kLeftButton, kCtrl), Mouse(A::kDown, 0, 1, kLeftButton, kShift)}},
      {"X10 press, drag, release",
       X10(0, 9, 4) + X10(32, 10, 4) + X10(3, 10, 4),
       {Mouse(A::kDown, 9, 4, kLeftButton), Mouse(A::kMove, 10, 4, kLeftButton),
        Mouse(A::kUp, 10, 4, 0)}},
      {"X10 wheel",
       X10(64, 0, 0) + X10(65, 1, 1),
       {Mouse(A::kWheelUp, 0, 0, 0), Mouse(A::kWheelDown, 1, 1, 0)}},
      {"X10 far column (raw byte above 0x7F)",
       X10(2, 200, 0),
       {Mouse(A::kDown, 200, 0, kRightButton)}},
      {"urxvt",
       "\x1b[32;5;6M\x1b[35;5;6M",
       {Mouse(A::kDown, 4, 5, kLeftButton), Mouse(A::kUp, 4, 5, 0)}},
  };
  for (const Case& c : cases) {
    auto events = DecodeBytes(c.bytes);
    EXPECT_EQ(events, c.events) << c.what << ": " << Describe(events);
  }
}

TEST(InputDecoder, BracketedPasteIsOneEventWhateverItHolds) {
  // The arrow sequence, the Ctrl+C byte and the line ending between the markers must stay text;
  // only the end marker closes the paste, and the q behind it is a key again.
  auto events = DecodeBytes("\x1b[200~x^2 - 1\r\n\x1b[A\x03\x1b[201~q");
  EXPECT_EQ(events, (std::vector<InputEvent>{PasteEvent{"x^2 - 1\r\n\x1b[A\x03"},
                                             KeyEvent{0x1071, 0, U'q'}}))
      << Describe(events);
}

TEST(InputDecoder, PasteSplitAcrossReadsIncludingItsEndMarker) {
  InputDecoder d;
  // The start marker itself is cut, so the decoder has to hold ESC [ 2 0 before it can know that a
  // paste begins.
  d.Feed("\x1b[20");
  d.Feed("0~first ");
  d.TimeoutElapsed();  // a slow paste is not cut short
  // The trailing ESC [ 2 could be text or the start of the end marker. It is held back, and since
  // the next read completes the marker, it must not show up in the pasted text.
  d.Feed("second\x1b[2");
  EXPECT_TRUE(Drain(d).empty());
  EXPECT_TRUE(d.in_paste());
  d.Feed("01~");
  EXPECT_EQ(Drain(d), (std::vector<InputEvent>{PasteEvent{"first second"}}));
  EXPECT_FALSE(d.in_paste());
}

TEST(InputDecoder, ModeReportIsRecordedNotDelivered) {
  InputDecoder d;
  // Tests false until a report arrives, so a caller can tell an unanswered query from a reported
  // value.
  EXPECT_FALSE(d.reported_mode(2026));
  d.Feed("\x1b[?2026;2$y");
  EXPECT_TRUE(Drain(d).empty());
  EXPECT_EQ(d.reported_mode(2026), 2);
}

// Feeds the chunks one read at a time, with the escape timeout elapsing
// where a chunk is nullopt, and once more at the end.
std::vector<InputEvent> FeedChunks(InputDecoder& d,
                                   const std::vector<std::optional<std::string>>& chunks) {
  for (const auto& chunk : chunks) {
    if (chunk) {
      d.Feed(*chunk);
    } else {
      d.TimeoutElapsed();
    }
    // Checked after each chunk, so memory stays bounded even when one read alone carries 60,000
    // digits. The long paste test passes through here too.
    EXPECT_LE(d.held_bytes(), InputDecoder::kMaxSequenceBytes) << "held without bound";
  }
  // Settles what is still undecided, such as a final ESC that could have begun a string terminator
  // and now counts as the Esc key.
  d.TimeoutElapsed();
  return Drain(d);
}

// Cuts a byte string into reads of `size` bytes, as a terminal delivers a
// long burst.
std::vector<std::optional<std::string>> Reads(const std::string& bytes, std::size_t size) {
  std::vector<std::optional<std::string>> out;
  // The last read is shorter when the size does not divide evenly: 60,004 bytes in reads of 4096
  // make 14 full reads and one of 2660. The size must not be 0, or the loop would not advance.
  for (std::size_t at = 0; at < bytes.size(); at += size) out.emplace_back(bytes.substr(at, size));
  return out;
}

// Unlike a short unfinished sequence, one past the limit is not turned back into keys, or the user
// would get thousands of typed digits. The decoder forgets the bytes but remembers that it is
// inside a sequence, and the x behind the end shows where normal reading resumes.
TEST(InputDecoder, SequencesTooLongToHoldAreSkippedToTheirEnd) {
  const std::string digits(60000, '7');
  const std::string text(10000, 'a');
  const KeyEvent x = CharKeyEvent('x', 0), up = NamedKeyEvent(NamedKey::kUp, 0);
  const KeyEvent esc = CharKeyEvent(0x1B, 0), enter = CharKeyEvent('\r', 0);
  struct Case {
    const char* what;
    std::vector<std::optional<std::string>> chunks;
    std::vector<InputEvent> events;
  };
  // A pause does not end the skipping, so "123A" after it still belongs to the sequence. BEL, ST
  // and CAN end a string and are swallowed, while a carriage return inside a CSI ends it and is
  // read as Enter. An ESC that turns out not to begin ST starts a new sequence, here the Up key.
  const Case cases[] = {
      {"CSI of 60,000 digits in one read", {"\x1b[" + digits + "Ax"}, {x}},
      {"the same in reads of 4 KiB", Reads("\x1b[" + digits + "Ax", 4096), {x}},
      {"the final byte in a read of its own", {"\x1b[" + digits, "A", "x"}, {x}},
      {"a pause inside the digits", {"\x1b[" + digits, std::nullopt, "123Ax"}, {x}},
      {"broken off by a control byte, read anew", {"\x1b[" + digits, "\r"}, {enter}},
      {"SS3 of 60,000 digits", {"\x1bO" + digits + "Px"}, {x}},
      {"OSC ended by BEL", Reads("\x1b]52;c;" + text + "\x07x", 1000), {x}},
      {"DCS ended by ST split between its bytes", {"\x1bPq" + text + "\x1b", "\\x"}, {x}},
      {"APC cut short by a key sequence", {"\x1b_G" + text, "\x1b[Ax"}, {up, x}},
      {"string ended by CAN", {"\x1b]" + text + "\x18x"}, {x}},
      {"a pause inside a long string", {"\x1b]" + text, std::nullopt, text + "\x07x"}, {x}},
      {"a lone ESC after a long string is the Esc key", {"\x1b]" + text + "\x1b"}, {esc}},
  };
  for (const Case& c : cases) {
    InputDecoder d;
    const auto events = FeedChunks(d, c.chunks);
    EXPECT_EQ(events, c.events) << c.what << ": " << Describe(events);
  }
}

// ESC followed by ], P or _ opens a terminal string but is also what Alt with that character
// sends. A string that reaches its terminator is a reply and vanishes; one still open when
// FeedChunks lets the timeout elapse is taken as typed.
TEST(InputDecoder, RepliesAreNoKeysButTheSameBytesTypedAre) {
  const KeyEvent x = CharKeyEvent('x', 0);
  struct Case {
    const char* what;
    std::vector<std::optional<std::string>> chunks;
    std::vector<InputEvent> events;
  };
  const Case cases[] = {
      {"OSC colour reply", {"\x1b]11;rgb:0000/0000/0000\x07x"}, {x}},
      {"DCS reply split", {"\x1bP1+r", "544e=787465726d\x1b", "\\x"}, {x}},
      {"APC reply", {"\x1b_Gi=31;OK\x1b\\x"}, {x}},
      {"device attributes", {"\x1b[?62;4c", "x"}, {x}},
      {"Alt+Shift+P typed", {"\x1bP"}, {CharKeyEvent('P', kAlt)}},
      {"Alt+] and a key typed at once", {"\x1b]x"}, {CharKeyEvent(']', kAlt), x}},
      {"Alt+_ and an arrow",
       {"\x1b_\x1b[A"},
       {CharKeyEvent('_', kAlt), NamedKeyEvent(NamedKey::kUp, 0)}},
  };
  for (const Case& c : cases) {
    InputDecoder d;
    const auto events = FeedChunks(d, c.chunks);
    EXPECT_EQ(events, c.events) << c.what << ": " << Describe(events);
  }
}

TEST(InputDecoder, ReplyIsCollectedAndKeysAroundItStayEvents) {
  InputDecoder d;
  d.Feed("\x1b[?2026;2$y");  // a reply to an earlier query, before any is expected
  // The second argument is the sequence just completed. Device attributes end in c, so a query
  // followed by that request is known to be finished even if the terminal ignores the query
  // itself.
  d.ExpectReply([](std::string_view, std::string_view last) { return last.ends_with("c"); });
  d.Feed("a\x1b[A\x1b_Gi=1;OK");  // a key, an arrow and half a reply
  EXPECT_FALSE(d.reply_complete());
  // ST completes the APC reply, but its last byte is a backslash, so the predicate still says no.
  // The b goes to the event queue although a reply is being collected.
  d.Feed("\x1b\\b\x1b[?62;");
  EXPECT_FALSE(d.reply_complete());
  // "4c" completes the reply. The second c is a typed key, and the OSC string arriving afterwards
  // is neither added to the reply nor delivered as an event.
  d.Feed("4cc\x1b]11;late\x07");
  EXPECT_TRUE(d.reply_complete());
  EXPECT_EQ(d.TakeReply(), "\x1b_Gi=1;OK\x1b\\\x1b[?62;4c");
  const auto events = Drain(d);
  EXPECT_EQ(events, (std::vector<InputEvent>{CharKeyEvent('a', 0), NamedKeyEvent(NamedKey::kUp, 0),
                                             CharKeyEvent('b', 0), CharKeyEvent('c', 0)}))
      << Describe(events);
  // The mode report from before ExpectReply is recorded as usual and is absent from the collected
  // reply.
  EXPECT_EQ(d.reported_mode(2026), 2);
}

TEST(InputDecoder, LongPastesKeepTheirFirstMebibyte) {
  constexpr std::size_t kLimit = InputDecoder::kMaxPasteBytes;
  // "é" is two bytes: after one 'a' the limit falls inside a character.
  std::string text = "a";
  while (text.size() < 3 * kLimit) text += "\xc3\xa9";
  {
    InputDecoder d;
    const auto events = FeedChunks(d, Reads("\x1b[200~" + text + "\x1b[201~x", 4096));
    ASSERT_EQ(events.size(), 2u);
    const PasteEvent& paste = std::get<PasteEvent>(events[0]);
    const std::string& kept = paste.text;
    // One 'a' and two-byte characters give whole prefixes of odd length, while the limit of a
    // mebibyte is even, so the longest whole prefix is one byte shorter.
    EXPECT_EQ(kept.size(), kLimit - 1) << "no character cut in two";
    EXPECT_EQ(kept, text.substr(0, kLimit - 1));
    EXPECT_EQ(paste.dropped_bytes, text.size() - kept.size()) << "what was left out is counted";
    EXPECT_EQ(events[1], InputEvent(CharKeyEvent('x', 0))) << "the paste ends at its end marker";
  }
  {
    // The end marker never comes: keys go into the paste until it stalls,
    // then are keys again; the late end marker is dropped.
    InputDecoder d;
    d.Feed("\x1b[200~first");
    d.TimeoutElapsed();
    d.Feed("q\x1b[20");  // what might be the start of the end marker
    EXPECT_TRUE(d.in_paste());
    // Closes the paste with the text so far. The held ESC [ 2 0 is discarded: kept as text it
    // would follow "firstq", and kept as a sequence it would swallow the x.
    d.PasteStalled();
    d.Feed("x\x1b[201~");
    const auto events = FeedChunks(d, {});
    EXPECT_EQ(events, (std::vector<InputEvent>{PasteEvent{"firstq"}, CharKeyEvent('x', 0)}))
        << Describe(events);
  }
  {
    // A paste at the limit is whole; after a cut one the next counts anew.
    InputDecoder d;
    const std::string at_limit(kLimit, 'p');
    const auto events = FeedChunks(d, Reads("\x1b[200~" + at_limit + "\x1b[201~\x1b[200~" +
                                                at_limit + "12345\x1b[201~\x1b[200~two\x1b[201~",
                                            4096));
    // The second paste runs five bytes over, so "12345" is missing and counted as 5. The third has
    // no dropped bytes, which shows that the count starts again with each paste.
    EXPECT_EQ(events, (std::vector<InputEvent>{PasteEvent{at_limit}, PasteEvent{at_limit, 5},
                                               PasteEvent{"two"}}));
    EXPECT_FALSE(d.in_paste());
  }
}

TEST(KeyName, NamesTheKeysOfTheMenus) {
  const std::pair<std::uint16_t, const char*> cases[] = {
      {0x3B00, "F1"},       {0x2D00, "Alt+X"},     {0x1900, "Alt+P"},         {0x5900, "Shift+F6"},
      {0x6200, "Ctrl+F5"},  {0x6A00, "Alt+F3"},    {0x0800, "Alt+Backspace"}, {0x0700, "Shift+Del"},
      {0x0400, "Ctrl+Ins"}, {0x0500, "Shift+Ins"}, {0x0600, "Ctrl+Del"},      {0x7800, "Alt+1"},
      {0x1E01, "Ctrl+A"},   {0x1E61, "a"},         {0x011B, "Esc"},
  };
  for (auto [code, name] : cases) {
    ASSERT_NE(KeyName(code), nullptr) << std::hex << code;
    EXPECT_STREQ(KeyName(code), name);
  }
  // A word without a name gives null, which is why the messages above fall back to "?".
  EXPECT_EQ(KeyName(0xFFFF), nullptr);
}

}  // namespace
}  // namespace term
