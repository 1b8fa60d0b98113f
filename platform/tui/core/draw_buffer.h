#pragma once
// One line of cells that a view builds and then writes with TView::WriteLine
// or TView::WriteBuf. Attributes here are attribute bytes (map palette
// numbers with TView::GetColor / MapColor first). Writes past the end grow the
// line.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal.h"

namespace tui {

struct TAttrPair {
  std::uint8_t normal = 0x07;
  std::uint8_t highlight = 0x07;
};

class TDrawBuffer {
 public:
  explicit TDrawBuffer(int width = 0) : cells_(static_cast<std::size_t>(width < 0 ? 0 : width)) {}

  // count copies of a code-page character from column indent; an attribute of
  // 0 keeps the attributes already there, a byte of 0 keeps the characters.
  void MoveChar(int indent, std::uint8_t ch, std::uint8_t attr, int count);
  // The same with a Unicode character.
  void MoveGlyph(int indent, char32_t ch, std::uint8_t attr, int count);
  // A code-page string; attr 0 keeps the attributes already there.
  void MoveStr(int indent, std::string_view str, std::uint8_t attr);
  // A string with tilde-marked highlights: text between tildes in
  // attrs.highlight, the rest in attrs.normal. Returns the columns written.
  int MoveCStr(int indent, std::string_view str, TAttrPair attrs);
  void PutAttribute(int indent, std::uint8_t attr);
  void PutChar(int indent, std::uint8_t ch);

  int width() const { return static_cast<int>(cells_.size()); }
  const term::Cell& at(int i) const { return cells_[static_cast<std::size_t>(i)]; }
  const std::vector<term::Cell>& cells() const { return cells_; }

 private:
  term::Cell* Slot(int i);
  std::vector<term::Cell> cells_;
};

}  // namespace tui
