/*
 * Fills one line of cells column by column. The writers reach cells through Slot, which refuses
 * columns left of 0 and lengthens the line on the right, so text may start off the left edge.
 */
#include "platform/tui/core/draw_buffer.h"

#include "platform/tui/core/glyphs.h"

namespace tui {

// The pointer holds only until the next call, because a resize can move the cells.
term::Cell* TDrawBuffer::Slot(int i) {
  if (i < 0) return nullptr;
  if (static_cast<std::size_t>(i) >= cells_.size()) cells_.resize(static_cast<std::size_t>(i) + 1);
  return &cells_[static_cast<std::size_t>(i)];
}

void TDrawBuffer::MoveChar(int indent, std::uint8_t ch, std::uint8_t attr, int count) {
  for (int i = 0; i < count; ++i) {
    if (auto* c = Slot(indent + i)) {
      if (ch != 0) c->ch = Glyph(ch);
      if (attr != 0) c->attr = attr;
    }
  }
}

void TDrawBuffer::MoveGlyph(int indent, char32_t ch, std::uint8_t attr, int count) {
  for (int i = 0; i < count; ++i) {
    if (auto* c = Slot(indent + i)) {
      c->ch = ch;
      if (attr != 0) c->attr = attr;
    }
  }
}

void TDrawBuffer::MoveStr(int indent, std::string_view str, std::uint8_t attr) {
  for (std::size_t i = 0; i < str.size(); ++i) {
    if (auto* c = Slot(indent + static_cast<int>(i))) {
      c->ch = Glyph(static_cast<std::uint8_t>(str[i]));
      if (attr != 0) c->attr = attr;
    }
  }
}

int TDrawBuffer::MoveCStr(int indent, std::string_view str, TAttrPair attrs) {
  bool high = false;
  int x = indent;
  // Tildes take no column: "~F~ile" at indent 3 puts a highlighted F in column 3, "ile" in 4 to 6,
  // and returns 4. Unlike MoveStr, an attribute of 0 is written here too.
  for (char ch : str) {
    if (ch == '~') {
      high = !high;
      continue;
    }
    if (auto* c = Slot(x)) {
      c->ch = Glyph(static_cast<std::uint8_t>(ch));
      c->attr = high ? attrs.highlight : attrs.normal;
    }
    ++x;
  }
  return x - indent;
}

void TDrawBuffer::PutAttribute(int indent, std::uint8_t attr) {
  if (auto* c = Slot(indent)) c->attr = attr;
}

void TDrawBuffer::PutChar(int indent, std::uint8_t ch) {
  if (auto* c = Slot(indent)) c->ch = Glyph(ch);
}

}  // namespace tui
