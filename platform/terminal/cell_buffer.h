#pragma once
// A grid of character cells in the classic attribute byte, and the glyphs of
// the PC code page. Included by terminal.h.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/utf8.h"

namespace term {

struct Size {
  int cols = 80;
  int rows = 25;
  bool operator==(const Size&) const = default;
};

// A rectangle of cells: columns x .. x+cols-1 of rows y .. y+rows-1.
struct CellRect {
  int x = 0;
  int y = 0;
  int cols = 0;
  int rows = 0;
  // Every cell of a screen of any size.
  static constexpr CellRect WholeScreen() { return {0, 0, 1 << 20, 1 << 20}; }
  bool operator==(const CellRect&) const = default;
};

// One character cell: a Unicode code point and the classic attribute byte
// (foreground colour 0-15 in bits 0-3, background colour 0-7 in bits 4-6,
// bit 7 shown as a bright background).
struct Cell {
  char32_t ch = U' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// A rectangular grid of cells. Writes outside the grid are ignored.
class CellBuffer {
 public:
  CellBuffer(int cols = 80, int rows = 25);

  int cols() const { return cols_; }
  int rows() const { return rows_; }
  Size size() const { return {cols_, rows_}; }

  // Changes the size; the content is cleared to blanks in attribute 0x07.
  void Resize(Size size);
  void Fill(Cell cell);
  void Put(int x, int y, Cell cell);
  // Writes UTF-8 text from (x, y) on one row in one attribute; clipped.
  // Each ill-formed part of the text (see DecodeUtf8) takes one cell of U+FFFD.
  void PutText(int x, int y, std::string_view utf8, std::uint8_t attr);

  const Cell& at(int x, int y) const { return cells_[static_cast<std::size_t>(y * cols_ + x)]; }
  Cell& at(int x, int y) { return cells_[static_cast<std::size_t>(y * cols_ + x)]; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < cols_ && y < rows_; }

  // Each row as UTF-8 text, trailing blanks kept.
  std::vector<std::string> Lines() const;

  bool operator==(const CellBuffer&) const = default;

 private:
  int cols_;
  int rows_;
  std::vector<Cell> cells_;
};

// The Unicode character that the classic PC code page shows for a byte
// (box drawing, shadows, arrows, blocks; 0x20-0x7E map to themselves).
char32_t GlyphFromCodePage(std::uint8_t byte);

}  // namespace term
