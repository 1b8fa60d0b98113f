/*
 * Keeps the grid as one array, row after row; text is written through Put, which clips, and Lines
 * reads it back.
 */
#include "platform/terminal/cell_buffer.h"

namespace term {

CellBuffer::CellBuffer(int cols, int rows)
    : cols_(cols), rows_(rows), cells_(static_cast<std::size_t>(cols * rows)) {}

void CellBuffer::Resize(Size size) {
  cols_ = size.cols;
  rows_ = size.rows;
  // A new cols_ changes where each row starts, so old cells are blanked, not kept.
  cells_.assign(static_cast<std::size_t>(cols_ * rows_), Cell{});
}

void CellBuffer::Fill(Cell cell) {
  cells_.assign(cells_.size(), cell);
}

void CellBuffer::Put(int x, int y, Cell cell) {
  if (Contains(x, y)) at(x, y) = cell;
}

void CellBuffer::PutText(int x, int y, std::string_view utf8, std::uint8_t attr) {
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Char c = DecodeUtf8(utf8.substr(i));
    // x advances even when Put drops the cell: "abc" from x = -2 leaves only c, in column 0.
    Put(x++, y, Cell{c.ch, attr});
    i += c.length;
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
