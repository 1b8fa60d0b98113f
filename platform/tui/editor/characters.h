#pragma once
// Characters of an editor's text: what the cursor steps over, how wide each
// shows, and which belong to words.
//
// The text is bytes, kept exactly as loaded. A unit is what the cursor steps
// over and deletion removes in one go:
//   - a line end: CR LF or LF;
//   - a well-formed UTF-8 character from U+00A0 up (no overlong forms,
//     surrogates or C1 controls): one cell;
//   - a printable ASCII byte: one cell;
//   - a tab: up to the next multiple of 8 columns;
//   - a control byte (0x00-0x1F but the tab and line ends, and 0x7F): two
//     cells, shown as a caret and a letter (NUL is ^@, a lone CR ^M, DEL ^?);
//   - any other byte (a stray UTF-8 byte, a C1 control, a byte of an older
//     code page): one cell of its own, so nothing hides and nothing is lost.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/tui/editor/text_buffer.h"

namespace tui {

enum class CellKind : std::uint8_t {
  kText,     // a character: ch is its code point
  kTab,      // part of a tab's blanks: ch is a blank
  kControl,  // one of the two cells of a control byte: ch is '^' or the letter
  kByte,     // a byte that is not text: ch is the byte value (0x80-0xFF)
  kEnd,      // past the end of the line's text
};

// One unit of the text as it shows.
struct TextUnit {
  std::size_t length = 1;  // bytes
  char32_t ch = U' ';      // the code point, the control byte, or the byte
  CellKind kind = CellKind::kText;

  // The cells the unit takes when it starts at column.
  int Width(int column) const {
    return kind == CellKind::kTab ? 8 - column % 8 : kind == CellKind::kControl ? 2 : 1;
  }
};

// The unit that starts at p (p < size(), not at a line end).
TextUnit UnitAt(const TextBuffer& text, TextBuffer::Pos p);
// The length of the well-formed UTF-8 character at the start of bytes, or 0.
std::size_t Utf8Length(std::string_view bytes);
// The number of units in bytes (a CR LF counts once).
std::size_t CountUnits(std::string_view bytes);

// The start of the unit after the one at p (p < size()); a CR LF is one.
TextBuffer::Pos NextUnit(const TextBuffer& text, TextBuffer::Pos p);
// The start of the unit before p (p > 0).
TextBuffer::Pos PreviousUnit(const TextBuffer& text, TextBuffer::Pos p);
// The start of the unit that holds p: p itself unless p falls inside a UTF-8
// character or between the CR and LF of a line end.
TextBuffer::Pos UnitStart(const TextBuffer& text, TextBuffer::Pos p);

enum class CharClass : std::uint8_t { kWord, kBlank, kLineEnd, kOther, kNone };

// Letters, digits, '_' and every byte of a non-ASCII character make words.
inline bool IsWordByte(int byte) {
  return byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= 'a' && byte <= 'z') || byte == '_';
}
// The class of the unit at p; kNone at the end of the text.
CharClass ClassAt(const TextBuffer& text, TextBuffer::Pos p);

}  // namespace tui
