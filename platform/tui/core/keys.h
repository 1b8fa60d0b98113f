/*
 * Gives the views one vocabulary of key codes and shift bits, so that they compare a key event's
 * code with a constant. Most names are aliases of the terminal layer's words, and the function
 * keys are computed from the F1 of their group. The Alt and Ctrl combinations with letters and
 * digits are written out as literals, which have to agree with the scan table and the digit
 * arithmetic behind GetAltCode and GetAltChar. Those two functions and KeyCodeFor cover the cases
 * where the character is known only at run time.
 */
#pragma once
// Keyboard codes under the names the views use: the terminal layer's BIOS
// keyboard words (platform/terminal/keys.h), scan code in the high byte and
// character in the low byte. Each name stands for the terminal's word; the
// function keys F2 to F10 of each group follow F1 there.

#include <cstdint>

#include "platform/terminal/keys.h"

namespace tui {

// Shift state carried with key and mouse events (the terminal's modifiers).
inline constexpr std::uint8_t kbShift = term::kShift;
// The shift bits travel in the modifiers field of a key or mouse event, apart from the key code,
// so a held Ctrl is tested there and not in the 16-bit word.
inline constexpr std::uint8_t kbCtrlShift = term::kCtrl;
inline constexpr std::uint8_t kbAltShift = term::kAlt;

// The same value is GetAltCode's answer for a character without an Alt code, so test that result
// for 0 before comparing it with an event's code.
inline constexpr std::uint16_t kbNoKey = 0x0000;
// The program copies the terminal's code into the event unchanged, so these names must keep the
// terminal's exact values for a comparison to match.
inline constexpr std::uint16_t kbEsc = term::key::kEsc;
inline constexpr std::uint16_t kbBack = term::key::kBackspace;
inline constexpr std::uint16_t kbTab = term::key::kTab;
inline constexpr std::uint16_t kbShiftTab = term::key::kShiftTab;
inline constexpr std::uint16_t kbEnter = term::key::kEnter;
inline constexpr std::uint16_t kbCtrlEnter = term::key::kCtrlEnter;
inline constexpr std::uint16_t kbSpace = term::key::kSpace;
inline constexpr std::uint16_t kbUp = term::key::kUp;
inline constexpr std::uint16_t kbDown = term::key::kDown;
inline constexpr std::uint16_t kbLeft = term::key::kLeft;
inline constexpr std::uint16_t kbRight = term::key::kRight;
inline constexpr std::uint16_t kbHome = term::key::kHome;
inline constexpr std::uint16_t kbEnd = term::key::kEnd;
inline constexpr std::uint16_t kbPgUp = term::key::kPgUp;
inline constexpr std::uint16_t kbPgDn = term::key::kPgDn;
inline constexpr std::uint16_t kbIns = term::key::kIns;
inline constexpr std::uint16_t kbDel = term::key::kDel;
inline constexpr std::uint16_t kbCtrlLeft = term::key::kCtrlLeft;
inline constexpr std::uint16_t kbCtrlRight = term::key::kCtrlRight;
inline constexpr std::uint16_t kbCtrlEnd = term::key::kCtrlEnd;
inline constexpr std::uint16_t kbCtrlPgDn = term::key::kCtrlPgDn;
inline constexpr std::uint16_t kbCtrlHome = term::key::kCtrlHome;
inline constexpr std::uint16_t kbCtrlPgUp = term::key::kCtrlPgUp;

// Editing keys that the keyboard reports with a shift state folded in.
inline constexpr std::uint16_t kbCtrlIns = term::key::kCtrlIns;
inline constexpr std::uint16_t kbShiftIns = term::key::kShiftIns;
inline constexpr std::uint16_t kbCtrlDel = term::key::kCtrlDel;
inline constexpr std::uint16_t kbShiftDel = term::key::kShiftDel;
inline constexpr std::uint16_t kbAltBack = term::key::kAltBackspace;
inline constexpr std::uint16_t kbCtrlBack = term::key::kCtrlBackspace;
inline constexpr std::uint16_t kbF1 = term::key::kF1;
// Adding 0x100 raises the scan code by one and leaves the character byte alone, so F5 is F1 plus 4
// * 0x100 = 0x400. This holds only while the terminal numbers the ten keys of a group
// consecutively.
inline constexpr std::uint16_t kbF2 = term::key::kF1 + 0x100;
inline constexpr std::uint16_t kbF3 = term::key::kF1 + 0x200;
inline constexpr std::uint16_t kbF4 = term::key::kF1 + 0x300;
inline constexpr std::uint16_t kbF5 = term::key::kF1 + 0x400;
inline constexpr std::uint16_t kbF6 = term::key::kF1 + 0x500;
inline constexpr std::uint16_t kbF7 = term::key::kF1 + 0x600;
inline constexpr std::uint16_t kbF8 = term::key::kF1 + 0x700;
inline constexpr std::uint16_t kbF9 = term::key::kF1 + 0x800;
inline constexpr std::uint16_t kbF10 = term::key::kF1 + 0x900;
// A shifted function key has a word of its own instead of the plain word plus a modifier bit. A
// binding for Shift+F6 must therefore name kbShiftF6, as the default status line does; the Ctrl
// and Alt groups below work the same way.
inline constexpr std::uint16_t kbShiftF1 = term::key::kShiftF1;
inline constexpr std::uint16_t kbShiftF2 = term::key::kShiftF1 + 0x100;
inline constexpr std::uint16_t kbShiftF3 = term::key::kShiftF1 + 0x200;
inline constexpr std::uint16_t kbShiftF4 = term::key::kShiftF1 + 0x300;
inline constexpr std::uint16_t kbShiftF5 = term::key::kShiftF1 + 0x400;
inline constexpr std::uint16_t kbShiftF6 = term::key::kShiftF1 + 0x500;
inline constexpr std::uint16_t kbShiftF7 = term::key::kShiftF1 + 0x600;
inline constexpr std::uint16_t kbShiftF8 = term::key::kShiftF1 + 0x700;
inline constexpr std::uint16_t kbShiftF9 = term::key::kShiftF1 + 0x800;
inline constexpr std::uint16_t kbShiftF10 = term::key::kShiftF1 + 0x900;
inline constexpr std::uint16_t kbCtrlF1 = term::key::kCtrlF1;
inline constexpr std::uint16_t kbCtrlF2 = term::key::kCtrlF1 + 0x100;
inline constexpr std::uint16_t kbCtrlF3 = term::key::kCtrlF1 + 0x200;
inline constexpr std::uint16_t kbCtrlF4 = term::key::kCtrlF1 + 0x300;
inline constexpr std::uint16_t kbCtrlF5 = term::key::kCtrlF1 + 0x400;
inline constexpr std::uint16_t kbCtrlF6 = term::key::kCtrlF1 + 0x500;
inline constexpr std::uint16_t kbCtrlF7 = term::key::kCtrlF1 + 0x600;
inline constexpr std::uint16_t kbCtrlF8 = term::key::kCtrlF1 + 0x700;
inline constexpr std::uint16_t kbCtrlF9 = term::key::kCtrlF1 + 0x800;
inline constexpr std::uint16_t kbCtrlF10 = term::key::kCtrlF1 + 0x900;
inline constexpr std::uint16_t kbAltF1 = term::key::kAltF1;
inline constexpr std::uint16_t kbAltF2 = term::key::kAltF1 + 0x100;
inline constexpr std::uint16_t kbAltF3 = term::key::kAltF1 + 0x200;
inline constexpr std::uint16_t kbAltF4 = term::key::kAltF1 + 0x300;
inline constexpr std::uint16_t kbAltF5 = term::key::kAltF1 + 0x400;
inline constexpr std::uint16_t kbAltF6 = term::key::kAltF1 + 0x500;
inline constexpr std::uint16_t kbAltF7 = term::key::kAltF1 + 0x600;
inline constexpr std::uint16_t kbAltF8 = term::key::kAltF1 + 0x700;
inline constexpr std::uint16_t kbAltF9 = term::key::kAltF1 + 0x800;
inline constexpr std::uint16_t kbAltF10 = term::key::kAltF1 + 0x900;
// An Alt+letter word is the letter's scan code with a zero character byte, and that zero is how
// GetAltChar tells it from typed text. Each value must equal the entry for its letter in the scan
// table of keys.cpp: A has 0x1E there, hence 0x1E00. The order follows the keyboard and not the
// alphabet, so a letter's code cannot be computed from a neighbour's.
inline constexpr std::uint16_t kbAltA = 0x1E00;
inline constexpr std::uint16_t kbAltB = 0x3000;
inline constexpr std::uint16_t kbAltC = 0x2E00;
inline constexpr std::uint16_t kbAltD = 0x2000;
inline constexpr std::uint16_t kbAltE = 0x1200;
inline constexpr std::uint16_t kbAltF = 0x2100;
inline constexpr std::uint16_t kbAltG = 0x2200;
inline constexpr std::uint16_t kbAltH = 0x2300;
inline constexpr std::uint16_t kbAltI = 0x1700;
inline constexpr std::uint16_t kbAltJ = 0x2400;
inline constexpr std::uint16_t kbAltK = 0x2500;
inline constexpr std::uint16_t kbAltL = 0x2600;
inline constexpr std::uint16_t kbAltM = 0x3200;
inline constexpr std::uint16_t kbAltN = 0x3100;
inline constexpr std::uint16_t kbAltO = 0x1800;
inline constexpr std::uint16_t kbAltP = 0x1900;
inline constexpr std::uint16_t kbAltQ = 0x1000;
inline constexpr std::uint16_t kbAltR = 0x1300;
inline constexpr std::uint16_t kbAltS = 0x1F00;
inline constexpr std::uint16_t kbAltT = 0x1400;
inline constexpr std::uint16_t kbAltU = 0x1600;
inline constexpr std::uint16_t kbAltV = 0x2F00;
inline constexpr std::uint16_t kbAltW = 0x1100;
inline constexpr std::uint16_t kbAltX = 0x2D00;
inline constexpr std::uint16_t kbAltY = 0x1500;
inline constexpr std::uint16_t kbAltZ = 0x2C00;
// The codes for 1 to 9 must stay consecutive, because GetAltCode and GetAltChar compute them from
// this one: (0x7A00 - 0x7800) >> 8 = 2, which is '3'.
inline constexpr std::uint16_t kbAlt1 = 0x7800;
inline constexpr std::uint16_t kbAlt2 = 0x7900;
inline constexpr std::uint16_t kbAlt3 = 0x7A00;
inline constexpr std::uint16_t kbAlt4 = 0x7B00;
inline constexpr std::uint16_t kbAlt5 = 0x7C00;
inline constexpr std::uint16_t kbAlt6 = 0x7D00;
inline constexpr std::uint16_t kbAlt7 = 0x7E00;
inline constexpr std::uint16_t kbAlt8 = 0x7F00;
inline constexpr std::uint16_t kbAlt9 = 0x8000;
// Zero comes after nine, as on the keyboard's digit row, so the conversions handle it apart from
// the range 1 to 9.
inline constexpr std::uint16_t kbAlt0 = 0x8100;
// A Ctrl+letter word keeps the letter's scan code and carries its place in the alphabet as the
// character: S is the 19th letter, so scan code 0x1F and character 0x13 give 0x1F13. The low byte
// is not zero, so GetAltChar does not take these for Alt codes.
inline constexpr std::uint16_t kbCtrlA = 0x1E01;
inline constexpr std::uint16_t kbCtrlC = 0x2E03;
inline constexpr std::uint16_t kbCtrlD = 0x2004;
inline constexpr std::uint16_t kbCtrlE = 0x1205;
inline constexpr std::uint16_t kbCtrlF = 0x2106;
inline constexpr std::uint16_t kbCtrlG = 0x2207;
inline constexpr std::uint16_t kbCtrlH = 0x2308;
inline constexpr std::uint16_t kbCtrlS = 0x1F13;
inline constexpr std::uint16_t kbCtrlT = 0x1414;
inline constexpr std::uint16_t kbCtrlV = 0x2F16;
inline constexpr std::uint16_t kbCtrlX = 0x2D18;
inline constexpr std::uint16_t kbCtrlY = 0x1519;

// The Alt+key code for a letter or digit (either case); 0 for other characters.
std::uint16_t GetAltCode(char c);
// The upper-case letter or digit of an Alt+key code; 0 when the code is not one.
char GetAltChar(std::uint16_t key_code);
// The key code typed for a printable ASCII character with its usual scan code
// (for feeding events: 'a' gives 0x1E61).
std::uint16_t KeyCodeFor(char c);

}  // namespace tui
