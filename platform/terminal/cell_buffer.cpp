/*
 * Stores the grid row by row in one vector and converts between UTF-8 and code points at its
 * edges. PutText decodes text and passes each character through Put, which does the clipping;
 * Lines encodes the rows again with AppendUtf8.
 */
#include "platform/terminal/cell_buffer.h"

namespace term {

CellBuffer::CellBuffer(int cols, int rows)
    : cols_(cols), rows_(rows), cells_(static_cast<std::size_t>(cols * rows)) {}

void CellBuffer::Resize(Size size) {
  cols_ = size.cols;
  rows_ = size.rows;
  cells_.assign(static_cast<std::size_t>(cols_ * rows_), Cell{});
}

void CellBuffer::Fill(Cell cell) {
  cells_.assign(cells_.size(), cell);
}

void CellBuffer::Put(int x, int y, Cell cell) {
  // at() checks no bounds, so this test is what keeps the write inside the vector.
  if (Contains(x, y)) at(x, y) = cell;
}

namespace {
// Decodes one UTF-8 sequence at s[i]; malformed bytes decode as U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  // The number of continuation bytes to follow; -1 marks a stray continuation byte, 0x80 to 0xBF.
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // Keeps the lead byte's payload bits: E2 94 80 starts as 2, then becomes 0x94 and finally
  // 0x2500.
  char32_t cp = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks the sequence is not consumed, so the next call decodes it afresh.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}
}  // namespace

void CellBuffer::PutText(int x, int y, std::string_view utf8, std::uint8_t attr) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    // x advances for clipped characters too, so text starting left of the grid still shows its
    // tail.
    Put(x++, y, Cell{NextCodePoint(utf8, i), attr});
  }
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

std::vector<std::string> CellBuffer::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(rows_));
  for (int y = 0; y < rows_; ++y) {
    std::string line;
    for (int x = 0; x < cols_; ++x) AppendUtf8(line, at(x, y).ch);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace term
