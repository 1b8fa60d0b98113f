/*
 * Converts between characters and 16-bit key codes by table lookup. GetAltCode and GetAltChar undo
 * each other for letters and digits, except that a lower-case letter comes back in upper case,
 * while KeyCodeFor builds the code of a plain keystroke. The functions keep no state, and the two
 * Alt lookups answer 0 when nothing matches.
 */
#include "platform/tui/core/keys.h"

#include <cctype>
#include <cstring>

namespace tui {
namespace {

// Scan codes of the letters A to Z on the classic keyboard.
constexpr std::uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Scan codes of the printable characters other than letters (US layout).
struct ScanEntry {
  char ch;
  std::uint8_t scan;
};
constexpr ScanEntry kOtherScan[] = {
    {'1', 0x02}, {'!', 0x02}, {'2', 0x03},  {'@', 0x03}, {'3', 0x04}, {'#', 0x04}, {'4', 0x05},
    {'$', 0x05}, {'5', 0x06}, {'%', 0x06},  {'6', 0x07}, {'^', 0x07}, {'7', 0x08}, {'&', 0x08},
    {'8', 0x09}, {'*', 0x09}, {'9', 0x0A},  {'(', 0x0A}, {'0', 0x0B}, {')', 0x0B}, {'-', 0x0C},
    {'_', 0x0C}, {'=', 0x0D}, {'+', 0x0D},  {'[', 0x1A}, {'{', 0x1A}, {']', 0x1B}, {'}', 0x1B},
    {';', 0x27}, {':', 0x27}, {'\'', 0x28}, {'"', 0x28}, {'`', 0x29}, {'~', 0x29}, {'\\', 0x2B},
    {'|', 0x2B}, {',', 0x33}, {'<', 0x33},  {'.', 0x34}, {'>', 0x34}, {'/', 0x35}, {'?', 0x35},
    {' ', 0x39},
};

}  // namespace

std::uint16_t GetAltCode(char c) {
  auto u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
  if (u >= 'A' && u <= 'Z') return static_cast<std::uint16_t>(kLetterScan[u - 'A'] << 8);
  // Alt+digit codes do not use the digit's own scan code: '3' gives 0x7800 + (2 << 8) = 0x7A00,
  // not 0x0400.
  if (u >= '1' && u <= '9') return static_cast<std::uint16_t>(kbAlt1 + ((u - '1') << 8));
  if (u == '0') return kbAlt0;
  return 0;
}

char GetAltChar(std::uint16_t key_code) {
  // A non-zero low byte means the key typed a character, so 0x1E61 is rejected here while 0x1E00
  // goes on to match 'A'.
  if ((key_code & 0xFF) != 0 || key_code == 0) return 0;
  for (int i = 0; i < 26; ++i) {
    if (key_code == (kLetterScan[i] << 8)) return static_cast<char>('A' + i);
  }
  if (key_code >= kbAlt1 && key_code <= kbAlt9) {
    return static_cast<char>('1' + ((key_code - kbAlt1) >> 8));
  }
  if (key_code == kbAlt0) return '0';
  return 0;
}

std::uint16_t KeyCodeFor(char c) {
  auto u = static_cast<unsigned char>(c);
  auto upper = static_cast<unsigned char>(std::toupper(u));
  if (upper >= 'A' && upper <= 'Z') {
    return static_cast<std::uint16_t>((kLetterScan[upper - 'A'] << 8) | u);
  }
  for (const auto& e : kOtherScan) {
    if (e.ch == c) return static_cast<std::uint16_t>((e.scan << 8) | u);
  }
  // A character in neither table keeps scan code 0, so 0x01 gives 0x0001.
  return u;
}

}  // namespace tui
