/*
 * Gives each key the menus and views react to a single 16-bit constant, so that a key can be
 * matched with one comparison or a switch. Keys that type no character have a zero low byte, and
 * it is the high byte that tells them apart. Where one physical key has several meanings, the
 * codes share the high byte and differ in the low one, so neither half identifies a key by itself.
 * The shift bits are separate values and are not part of the key word.
 */
#pragma once
// Keyboard codes: the classic BIOS keyboard word, scan code in the high byte
// and character in the low byte, as the terminal layer delivers them.

#include <cstdint>

namespace tui {

// Shift state carried with key and mouse events (the terminal's modifiers).
inline constexpr std::uint8_t kbShift = 0x01;
// Each modifier is a bit of its own, so states combine with OR: Shift and Ctrl together give 0x03.
inline constexpr std::uint8_t kbCtrlShift = 0x02;
inline constexpr std::uint8_t kbAltShift = 0x04;

// Also marks a menu item without a shortcut, so FindShortcut refuses to search for it.
inline constexpr std::uint16_t kbNoKey = 0x0000;
inline constexpr std::uint16_t kbEsc = 0x011B;
inline constexpr std::uint16_t kbBack = 0x0E08;
inline constexpr std::uint16_t kbTab = 0x0F09;
// Same high byte as kbTab but no character, so code that looks only at the low byte misses it.
inline constexpr std::uint16_t kbShiftTab = 0x0F00;
inline constexpr std::uint16_t kbEnter = 0x1C0D;
// The Enter key again, with line feed (0x0A) in place of carriage return (0x0D); a test for
// kbEnter does not match it.
inline constexpr std::uint16_t kbCtrlEnter = 0x1C0A;
inline constexpr std::uint16_t kbSpace = 0x3920;
// From here to kbCtrlPgUp the low byte is zero, so these keys are never taken for a typed hot
// letter.
inline constexpr std::uint16_t kbUp = 0x4800;
inline constexpr std::uint16_t kbDown = 0x5000;
inline constexpr std::uint16_t kbLeft = 0x4B00;
inline constexpr std::uint16_t kbRight = 0x4D00;
inline constexpr std::uint16_t kbHome = 0x4700;
inline constexpr std::uint16_t kbEnd = 0x4F00;
inline constexpr std::uint16_t kbPgUp = 0x4900;
inline constexpr std::uint16_t kbPgDn = 0x5100;
inline constexpr std::uint16_t kbIns = 0x5200;
inline constexpr std::uint16_t kbDel = 0x5300;
inline constexpr std::uint16_t kbCtrlLeft = 0x7300;
inline constexpr std::uint16_t kbCtrlRight = 0x7400;
inline constexpr std::uint16_t kbCtrlEnd = 0x7500;
inline constexpr std::uint16_t kbCtrlPgDn = 0x7600;
inline constexpr std::uint16_t kbCtrlHome = 0x7700;
// Out of sequence with the other Ctrl navigation codes, so a range test from kbCtrlLeft to
// kbCtrlHome leaves it out.
inline constexpr std::uint16_t kbCtrlPgUp = 0x8400;

// Editing keys that the keyboard reports with a shift state folded in.
inline constexpr std::uint16_t kbCtrlIns = 0x0400;
// These codes reuse high bytes of the digit row and stay distinct only through the zero low byte:
// typing '4' gives 0x0534, not 0x0500.
inline constexpr std::uint16_t kbShiftIns = 0x0500;
inline constexpr std::uint16_t kbCtrlDel = 0x0600;
inline constexpr std::uint16_t kbShiftDel = 0x0700;
inline constexpr std::uint16_t kbAltBack = 0x0800;
// Shares the high byte 0x0E with kbBack; only the low byte, 0x7F against 0x08, separates them.
inline constexpr std::uint16_t kbCtrlBack = 0x0E7F;
// The function keys run in four unbroken blocks of ten. Here the high byte is 0x3A plus the key's
// number, so F10 is 0x3A + 10 = 0x44.
inline constexpr std::uint16_t kbF1 = 0x3B00;
inline constexpr std::uint16_t kbF2 = 0x3C00;
inline constexpr std::uint16_t kbF3 = 0x3D00;
inline constexpr std::uint16_t kbF4 = 0x3E00;
inline constexpr std::uint16_t kbF5 = 0x3F00;
inline constexpr std::uint16_t kbF6 = 0x4000;
inline constexpr std::uint16_t kbF7 = 0x4100;
inline constexpr std::uint16_t kbF8 = 0x4200;
inline constexpr std::uint16_t kbF9 = 0x4300;
inline constexpr std::uint16_t kbF10 = 0x4400;
// The shifted block starts at 0x54, not right after F10, so the high byte is 0x53 plus the number.
inline constexpr std::uint16_t kbShiftF1 = 0x5400;
inline constexpr std::uint16_t kbShiftF2 = 0x5500;
inline constexpr std::uint16_t kbShiftF3 = 0x5600;
inline constexpr std::uint16_t kbShiftF4 = 0x5700;
inline constexpr std::uint16_t kbShiftF5 = 0x5800;
inline constexpr std::uint16_t kbShiftF6 = 0x5900;
inline constexpr std::uint16_t kbShiftF7 = 0x5A00;
inline constexpr std::uint16_t kbShiftF8 = 0x5B00;
inline constexpr std::uint16_t kbShiftF9 = 0x5C00;
inline constexpr std::uint16_t kbShiftF10 = 0x5D00;
// Follows the Shift block directly: 0x5D plus the number.
inline constexpr std::uint16_t kbCtrlF1 = 0x5E00;
inline constexpr std::uint16_t kbCtrlF2 = 0x5F00;
inline constexpr std::uint16_t kbCtrlF3 = 0x6000;
inline constexpr std::uint16_t kbCtrlF4 = 0x6100;
inline constexpr std::uint16_t kbCtrlF5 = 0x6200;
inline constexpr std::uint16_t kbCtrlF6 = 0x6300;
inline constexpr std::uint16_t kbCtrlF7 = 0x6400;
inline constexpr std::uint16_t kbCtrlF8 = 0x6500;
inline constexpr std::uint16_t kbCtrlF9 = 0x6600;
inline constexpr std::uint16_t kbCtrlF10 = 0x6700;
// Follows the Ctrl block directly: 0x67 plus the number, ending at 0x71 for F10.
inline constexpr std::uint16_t kbAltF1 = 0x6800;
inline constexpr std::uint16_t kbAltF2 = 0x6900;
inline constexpr std::uint16_t kbAltF3 = 0x6A00;
inline constexpr std::uint16_t kbAltF4 = 0x6B00;
inline constexpr std::uint16_t kbAltF5 = 0x6C00;
inline constexpr std::uint16_t kbAltF6 = 0x6D00;
inline constexpr std::uint16_t kbAltF7 = 0x6E00;
inline constexpr std::uint16_t kbAltF8 = 0x6F00;
inline constexpr std::uint16_t kbAltF9 = 0x7000;
inline constexpr std::uint16_t kbAltF10 = 0x7100;
// The high bytes follow the rows of the keyboard, not the alphabet: Q to P is 0x10 to 0x19, A to L
// 0x1E to 0x26, Z to M 0x2C to 0x32. A letter therefore cannot be turned into its code by
// arithmetic.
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
// The digits do run in order, but 1 comes first and 0 last, at 0x81.
inline constexpr std::uint16_t kbAlt1 = 0x7800;
inline constexpr std::uint16_t kbAlt2 = 0x7900;
inline constexpr std::uint16_t kbAlt3 = 0x7A00;
inline constexpr std::uint16_t kbAlt4 = 0x7B00;
inline constexpr std::uint16_t kbAlt5 = 0x7C00;
inline constexpr std::uint16_t kbAlt6 = 0x7D00;
inline constexpr std::uint16_t kbAlt7 = 0x7E00;
inline constexpr std::uint16_t kbAlt8 = 0x7F00;
inline constexpr std::uint16_t kbAlt9 = 0x8000;
inline constexpr std::uint16_t kbAlt0 = 0x8100;
// The high byte is that of the matching Alt code and the low byte is the letter's place in the
// alphabet: X is the 24th letter, so kbCtrlX ends in 0x18.
inline constexpr std::uint16_t kbCtrlA = 0x1E01;
inline constexpr std::uint16_t kbCtrlC = 0x2E03;
inline constexpr std::uint16_t kbCtrlD = 0x2004;
inline constexpr std::uint16_t kbCtrlE = 0x1205;
inline constexpr std::uint16_t kbCtrlF = 0x2106;
inline constexpr std::uint16_t kbCtrlG = 0x2207;
// Has the same low byte as kbBack, 0x08; compare the whole word to tell Ctrl+H from Backspace.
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
