#pragma once
// The classic BIOS keyboard words that KeyEvent::code carries, and the two
// functions that give every key press its word. Scan code in the high byte,
// character in the low byte; keys without a character have a low byte of 0.

#include <cstdint>

#include "platform/terminal/terminal.h"

namespace term {

namespace key {
inline constexpr std::uint16_t kEsc = 0x011B;
inline constexpr std::uint16_t kAltEsc = 0x0100;
inline constexpr std::uint16_t kEnter = 0x1C0D;
inline constexpr std::uint16_t kCtrlEnter = 0x1C0A;
inline constexpr std::uint16_t kAltEnter = 0x1C00;
inline constexpr std::uint16_t kBackspace = 0x0E08;
inline constexpr std::uint16_t kCtrlBackspace = 0x0E7F;
inline constexpr std::uint16_t kAltBackspace = 0x0800;
inline constexpr std::uint16_t kTab = 0x0F09;
inline constexpr std::uint16_t kShiftTab = 0x0F00;
inline constexpr std::uint16_t kCtrlTab = 0x9400;
inline constexpr std::uint16_t kAltTab = 0xA500;
inline constexpr std::uint16_t kSpace = 0x3920;
// The BIOS has no word of its own for Alt+Space; this one lets menus bind it.
inline constexpr std::uint16_t kAltSpace = 0x0200;
inline constexpr std::uint16_t kCtrlAt = 0x0300;  // Ctrl+@ / Ctrl+Space (NUL)

inline constexpr std::uint16_t kUp = 0x4800;
inline constexpr std::uint16_t kDown = 0x5000;
inline constexpr std::uint16_t kLeft = 0x4B00;
inline constexpr std::uint16_t kRight = 0x4D00;
inline constexpr std::uint16_t kHome = 0x4700;
inline constexpr std::uint16_t kEnd = 0x4F00;
inline constexpr std::uint16_t kPgUp = 0x4900;
inline constexpr std::uint16_t kPgDn = 0x5100;
inline constexpr std::uint16_t kIns = 0x5200;
inline constexpr std::uint16_t kDel = 0x5300;
inline constexpr std::uint16_t kCenter = 0x4C00;  // keypad 5 without NumLock

inline constexpr std::uint16_t kCtrlUp = 0x8D00;
inline constexpr std::uint16_t kCtrlDown = 0x9100;
inline constexpr std::uint16_t kCtrlLeft = 0x7300;
inline constexpr std::uint16_t kCtrlRight = 0x7400;
inline constexpr std::uint16_t kCtrlHome = 0x7700;
inline constexpr std::uint16_t kCtrlEnd = 0x7500;
inline constexpr std::uint16_t kCtrlPgUp = 0x8400;
inline constexpr std::uint16_t kCtrlPgDn = 0x7600;
// The clipboard keys have words of their own rather than the BIOS ones, so
// that Shift+Ins and Ins differ without looking at the modifiers.
inline constexpr std::uint16_t kCtrlIns = 0x0400;
inline constexpr std::uint16_t kShiftIns = 0x0500;
inline constexpr std::uint16_t kCtrlDel = 0x0600;
inline constexpr std::uint16_t kShiftDel = 0x0700;

inline constexpr std::uint16_t kAltUp = 0x9800;
inline constexpr std::uint16_t kAltDown = 0xA000;
inline constexpr std::uint16_t kAltLeft = 0x9B00;
inline constexpr std::uint16_t kAltRight = 0x9D00;
inline constexpr std::uint16_t kAltHome = 0x9700;
inline constexpr std::uint16_t kAltEnd = 0x9F00;
inline constexpr std::uint16_t kAltPgUp = 0x9900;
inline constexpr std::uint16_t kAltPgDn = 0xA100;
inline constexpr std::uint16_t kAltIns = 0xA200;
inline constexpr std::uint16_t kAltDel = 0xA300;

// F1..F10 are consecutive in each group: F(n) is kF1 + (n - 1) * 0x100.
inline constexpr std::uint16_t kF1 = 0x3B00;
inline constexpr std::uint16_t kF10 = 0x4400;
inline constexpr std::uint16_t kF11 = 0x8500;
inline constexpr std::uint16_t kF12 = 0x8600;
inline constexpr std::uint16_t kShiftF1 = 0x5400;
inline constexpr std::uint16_t kShiftF11 = 0x8700;
inline constexpr std::uint16_t kShiftF12 = 0x8800;
inline constexpr std::uint16_t kCtrlF1 = 0x5E00;
inline constexpr std::uint16_t kCtrlF11 = 0x8900;
inline constexpr std::uint16_t kCtrlF12 = 0x8A00;
inline constexpr std::uint16_t kAltF1 = 0x6800;
inline constexpr std::uint16_t kAltF11 = 0x8B00;
inline constexpr std::uint16_t kAltF12 = 0x8C00;
}  // namespace key

// Keys without a character of their own.
enum class NamedKey : std::uint8_t {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kCenter,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
};

// The event for a named key with the given modifiers (Modifier bits). When
// several modifiers are held, Alt wins over Ctrl and Ctrl over Shift in
// choosing the word; `modifiers` keeps them all.
KeyEvent NamedKeyEvent(NamedKey key, std::uint8_t modifiers);

// The event for a character key: `ch` is the character on the key (a
// control character stands for Ctrl with its letter; 0x7F and 0x08 are
// Backspace, 0x0D Enter, 0x09 Tab, 0x1B Esc) pressed with `modifiers`.
// Printable ASCII without Ctrl or Alt types itself (`text` set); a character
// outside ASCII gives code 0 with `text` set whatever the modifiers. A
// combination without a word (Ctrl+1) gives code 0 and no text.
KeyEvent CharKeyEvent(char32_t ch, std::uint8_t modifiers);

// The word of Alt with a letter, digit or punctuation key, 0 for others:
// AltKeyCode('x') is 0x2D00, AltKeyCode('1') 0x7800.
std::uint16_t AltKeyCode(char ch);

// A readable name of a key word ("F1", "Shift+F6", "Alt+X", "Ctrl+Del",
// "a"); nullptr for a word that no key gives.
const char* KeyName(std::uint16_t code);

}  // namespace term
