/*
 * Turns key presses into BIOS words and words back into names. Named keys take their word from a
 * table with one column per modifier; characters get theirs from a US-keyboard scan code joined
 * with the character, after keys such as Enter and Tab are picked out. KeyName() holds no table of
 * its own: it runs the same two event functions over the known keys and inverts the result, so a
 * changed word changes its name lookup too.
 */
#include "platform/terminal/keys.h"

#include <array>
#include <string>
#include <unordered_map>

namespace term {
namespace {

// Scan codes of the printable ASCII characters on a US keyboard, 0x20..0x7E.
constexpr std::array<std::uint8_t, 95> kScanOfChar = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
};

// Needs ch in 0x20..0x7E, since the index is unchecked; both callers turn other values away first.
std::uint8_t ScanOf(char32_t ch) {
  return kScanOfChar[static_cast<std::size_t>(ch - 0x20)];
}

// Scan 0x1E with 'a' (0x61) gives 0x1E61.
constexpr std::uint16_t Word(std::uint8_t scan, std::uint8_t ch = 0) {
  return static_cast<std::uint16_t>(scan << 8 | ch);
}

// A key without a word for some modifier repeats its plain one: Shift+Up has the word of Up, and
// only KeyEvent's modifiers tell them apart.
struct NamedWords {
  std::uint16_t plain, shift, ctrl, alt;
  const char* name;
};

// Indexed by NamedKey.
constexpr std::array<NamedWords, 23> kNamedWords = {{
    {key::kUp, key::kUp, key::kCtrlUp, key::kAltUp, "Up"},
    {key::kDown, key::kDown, key::kCtrlDown, key::kAltDown, "Down"},
    {key::kLeft, key::kLeft, key::kCtrlLeft, key::kAltLeft, "Left"},
    {key::kRight, key::kRight, key::kCtrlRight, key::kAltRight, "Right"},
    {key::kHome, key::kHome, key::kCtrlHome, key::kAltHome, "Home"},
    {key::kEnd, key::kEnd, key::kCtrlEnd, key::kAltEnd, "End"},
    {key::kPgUp, key::kPgUp, key::kCtrlPgUp, key::kAltPgUp, "PgUp"},
    {key::kPgDn, key::kPgDn, key::kCtrlPgDn, key::kAltPgDn, "PgDn"},
    {key::kIns, key::kShiftIns, key::kCtrlIns, key::kAltIns, "Ins"},
    {key::kDel, key::kShiftDel, key::kCtrlDel, key::kAltDel, "Del"},
    {key::kCenter, key::kCenter, 0x8F00, key::kCenter, "Center"},
    {0x3B00, 0x5400, 0x5E00, 0x6800, "F1"},
    {0x3C00, 0x5500, 0x5F00, 0x6900, "F2"},
    {0x3D00, 0x5600, 0x6000, 0x6A00, "F3"},
    {0x3E00, 0x5700, 0x6100, 0x6B00, "F4"},
    {0x3F00, 0x5800, 0x6200, 0x6C00, "F5"},
    {0x4000, 0x5900, 0x6300, 0x6D00, "F6"},
    {0x4100, 0x5A00, 0x6400, 0x6E00, "F7"},
    {0x4200, 0x5B00, 0x6500, 0x6F00, "F8"},
    {0x4300, 0x5C00, 0x6600, 0x7000, "F9"},
    {0x4400, 0x5D00, 0x6700, 0x7100, "F10"},
    {key::kF11, key::kShiftF11, key::kCtrlF11, key::kAltF11, "F11"},
    {key::kF12, key::kShiftF12, key::kCtrlF12, key::kAltF12, "F12"},
}};

// Ctrl with a punctuation key that has a control character of its own.
std::uint16_t CtrlPunctuationWord(char32_t ch) {
  // Pairs such as '@' and '2' share a US key, and so a word. 0 means the combination has none.
  switch (ch) {
    case '@':
    case '2':
      return key::kCtrlAt;
    case '[':
      return 0x1A1B;
    case '\\':
      return 0x2B1C;
    case ']':
      return 0x1B1D;
    case '^':
    case '6':
      return 0x071E;
    case '_':
    case '-':
      return 0x0C1F;
    default:
      return 0;
  }
}

}  // namespace

KeyEvent NamedKeyEvent(NamedKey key, std::uint8_t modifiers) {
  // The row is the enum value, so NamedKey and kNamedWords must keep the same order.
  const NamedWords& w = kNamedWords[static_cast<std::size_t>(key)];
  std::uint16_t code = (modifiers & kAlt)     ? w.alt
                       : (modifiers & kCtrl)  ? w.ctrl
                       : (modifiers & kShift) ? w.shift
                                              : w.plain;
  return KeyEvent{code, modifiers, 0};
}

std::uint16_t AltKeyCode(char ch) {
  auto c = static_cast<unsigned char>(ch);
  if (c <= 0x20 || c >= 0x7F) return 0;
  // Shifted characters share the scan code of their key, so '!' and '1' both start at 0x02 and
  // give 0x02 + 0x76 = 0x78, word 0x7800.
  std::uint8_t scan = ScanOf(c);
  // The digit row (1..0, -, =) has Alt words of its own, 0x78..0x83.
  if (scan >= 0x02 && scan <= 0x0D) return Word(static_cast<std::uint8_t>(scan + 0x76));
  return Word(scan);
}

KeyEvent CharKeyEvent(char32_t ch, std::uint8_t modifiers) {
  const bool alt = modifiers & kAlt;
  const bool ctrl = modifiers & kCtrl;
  auto with = [&](std::uint16_t code, char32_t text = 0) {
    return KeyEvent{code, modifiers, text};
  };
  // These come before the control-character branch below, which would otherwise read Tab (0x09) as
  // Ctrl+I.
  switch (ch) {
    case 0x1B:
      return with(alt ? key::kAltEsc : key::kEsc);
    case 0x0D:
      return with(alt ? key::kAltEnter : ctrl ? key::kCtrlEnter : key::kEnter);
    case 0x09:
      return with(alt                    ? key::kAltTab
                  : ctrl                 ? key::kCtrlTab
                  : (modifiers & kShift) ? key::kShiftTab
                                         : key::kTab);
    case 0x08:
    case 0x7F:
      return with(alt ? key::kAltBackspace : ctrl ? key::kCtrlBackspace : key::kBackspace);
    case ' ':
      if (alt) return with(key::kAltSpace);
      if (ctrl) return with(key::kCtrlAt);
      return with(key::kSpace, U' ');
    default:
      break;
  }
  if (ch < 0x20) {
    // A control character is Ctrl with the key whose character is ch + 0x40.
    char32_t base = ch == 0 ? U'@' : ch <= 0x1A ? U'a' + (ch - 1) : ch + 0x40;
    // Recurses only once, because base is printable. 0x03 becomes 'c' with Ctrl and ends as
    // 0x2E03; 0x1C becomes '\\' and ends as 0x2B1C. If Alt is held too, the Alt word wins but both
    // modifier bits stay.
    return CharKeyEvent(base, static_cast<std::uint8_t>(modifiers | kCtrl));
  }
  if (ch >= 0x80) return with(0, ch);
  // Shift raises letters only, so 'a' gives 0x1E41 and text 'A'. Other characters are taken as
  // already shifted.
  if ((modifiers & kShift) && ch >= 'a' && ch <= 'z') ch -= 0x20;
  const std::uint8_t scan = ScanOf(ch);
  if (alt) return with(AltKeyCode(static_cast<char>(ch)));
  if (ctrl) {
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) {
      // Setting bit 0x20 folds case, so 'C' and 'c' both give character 3.
      return with(Word(scan, static_cast<std::uint8_t>((ch | 0x20) - 'a' + 1)));
    }
    // Ctrl with a digit or other punctuation has no word: scan << 8 would be
    // another key's (Ctrl+3 would read as Ctrl+Ins).
    return with(CtrlPunctuationWord(ch));
  }
  return with(Word(scan, static_cast<std::uint8_t>(ch)), ch);
}

const char* KeyName(std::uint16_t code) {
  // Built on the first call and never changed after, so the returned pointers stay valid.
  static const std::unordered_map<std::uint16_t, std::string> names = [] {
    std::unordered_map<std::uint16_t, std::string> map;
    auto add = [&](const KeyEvent& e, std::string name) {
      // Code 0 is shared by all combinations without a word, so it gets no name. Since plain keys
      // are added first, 0x4800 stays "Up" when Shift+Up brings it again.
      if (e.code != 0) map.emplace(e.code, std::move(name));  // the first name wins
    };
    const std::pair<std::uint8_t, const char*> kPrefixes[] = {
        {0, ""}, {kShift, "Shift+"}, {kCtrl, "Ctrl+"}, {kAlt, "Alt+"}};
    for (auto [mod, prefix] : kPrefixes) {
      for (std::size_t k = 0; k < kNamedWords.size(); ++k) {
        add(NamedKeyEvent(static_cast<NamedKey>(k), mod),
            std::string(prefix) + kNamedWords[k].name);
      }
      const std::pair<char32_t, const char*> kSpecial[] = {
          {0x1B, "Esc"}, {0x0D, "Enter"}, {0x09, "Tab"}, {0x7F, "Backspace"}, {U' ', "Space"}};
      // Ctrl+Space claims 0x0300 here, before the loop below offers Ctrl+2 and Ctrl+@ for it.
      for (auto [ch, name] : kSpecial) add(CharKeyEvent(ch, mod), std::string(prefix) + name);
    }
    // Unshifted keys first, so that Alt+1 is not named after '!'.
    const std::string order =
        "abcdefghijklmnopqrstuvwxyz0123456789-=[]\\;',./`"
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ!@#$%^&*()_+{}|:\"<>?~";
    for (char c : order) {
      // Letters are shown as capitals after a prefix, giving "Alt+X", while the plain key keeps
      // its case as "x".
      std::string shown =
          (c >= 'a' && c <= 'z') ? std::string(1, static_cast<char>(c - 0x20)) : std::string(1, c);
      add(CharKeyEvent(static_cast<unsigned char>(c), 0), std::string(1, c));
      add(CharKeyEvent(static_cast<unsigned char>(c), kCtrl), "Ctrl+" + shown);
      add(CharKeyEvent(static_cast<unsigned char>(c), kAlt), "Alt+" + shown);
    }
    return map;
  }();
  auto it = names.find(code);
  return it == names.end() ? nullptr : it->second.c_str();
}

}  // namespace term
