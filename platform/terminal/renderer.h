#pragma once
// Turns frames of cells into the bytes that show them on an ANSI terminal,
// writing only what changed since the frame before.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/cell_buffer.h"

namespace term {

// How the terminal is told the cursor's shape.
enum class CursorShapes : std::uint8_t {
  kNone,          // not at all: the terminal's own shape throughout
  kDec,           // DECSCUSR: a bar for the normal cursor, a block for overwrite
  kLinuxConsole,  // the console's own sequence: its normal cursor, or a full block
};

// The character the renderer writes for a cell's: code-page glyphs for
// control bytes, U+FFFD for a character that would not fill one cell.
char32_t DisplayedCharacter(char32_t ch);

// The bytes that give the terminal its own cursor shape back (for leaving).
std::string CursorShapeReset(CursorShapes shapes);

// A string capability that takes numbers, as a template: the text before,
// between and after the decimal numbers, and what is added to each number
// (1 for a terminal that counts rows and columns from 1). No parts: the
// terminal lacks it.
struct NumberedCap {
  std::vector<std::string> parts;
  int offset = 0;
  bool present() const { return !parts.empty(); }
  // The capability for one number (two parts) or two (three parts).
  std::string With(int n) const;
  std::string With(int n, int m) const;
  bool operator==(const NumberedCap&) const = default;
};

// The terminal's own ways to insert and delete characters and lines, to
// erase characters and to scroll a band of rows, as its terminfo entry
// spells them; empty: the terminal lacks that one. The renderer uses them
// where they cost fewer bytes than drawing the cells again.
struct EditingCaps {
  std::string ich1, dch1;  // insert a blank, delete a character, at the cursor
  NumberedCap ich, dch;    // as many as the number
  std::string il1, dl1;    // insert a blank line, delete a line, at the cursor's row
  NumberedCap il, dl;      // as many as the number
  NumberedCap ech;         // erase that many characters from the cursor on
  NumberedCap csr;         // the scroll region: its top and bottom rows, from 0
  std::string ind, ri;     // scroll the region up from its bottom row, down from its top
  NumberedCap indn, rin;   // as many lines
  // Cells that inserting, deleting, erasing and scrolling free take the
  // background colour of the pen (bce); without it they take colours the
  // renderer does not know, and are drawn again.
  bool back_color_erase = false;
  bool operator==(const EditingCaps&) const = default;

  // What the terminfo entry of an xterm gives.
  static EditingCaps Xterm();
};

struct RenderOptions {
  // Wraps each frame in DEC mode 2026 so the terminal shows it at once.
  bool synchronized_output = false;
  // How the cursor's shape (normal or overwrite) is shown.
  CursorShapes cursor_shapes = CursorShapes::kNone;
  // Bright colours as the 16-colour codes (90-97, 100-107); without them,
  // a bright foreground is drawn bold and a bright background blinking.
  bool bright_colors = true;
  // A terminal without colours: no colour codes; a background other than
  // black is reverse video, a bright foreground (not dark grey) bold, and
  // blue on black (the monochrome underline attribute) underlined.
  bool monochrome = false;
  // Insertion, deletion and scrolling in the terminal (none by default).
  EditingCaps editing{};
};

struct CursorState {
  int x = 0;
  int y = 0;
  bool visible = false;
  bool block = false;  // the overwrite cursor (when the options give shapes)
  bool operator==(const CursorState&) const = default;
};

class Renderer {
 public:
  explicit Renderer(RenderOptions options = {}) : options_(options) {}

  // The bytes that change the screen from the frame rendered last to `next`
  // and leave the cursor as `cursor` says: one string for one write. Only
  // changed cells are written; the cursor is hidden while they are, unless
  // the change is a few bytes that the terminal takes in at once. Rows
  // that moved up or down and cells that moved along a row are moved by the
  // terminal (the options' editing capabilities) where that costs fewer
  // bytes than drawing them again; the scroll region is the whole screen
  // again at the end. Empty when neither the cells nor the cursor changed.
  // The first frame, a frame of another size and the first frame after
  // Invalidate() clear the screen and draw every cell.
  std::string Render(const CellBuffer& next, CursorState cursor);

  // Forgets what the screen shows (after a resume, a resize or any output
  // not made here), so that the next frame is drawn in full.
  void Invalidate() {
    valid_ = false;
    shape_known_ = false;
  }
  // Output not made here (an image) covered `area`, clipped to the screen,
  // and may have moved the cursor and changed the pen: the next frame draws
  // those cells again and places the cursor anew. Covering the whole screen
  // is Invalidate().
  void Overwritten(CellRect area);

  const RenderOptions& options() const { return options_; }
  // New options take effect with the next frame; new colour codes with a
  // full redraw.
  void set_options(RenderOptions options);
  // The frame the screen shows as far as the renderer knows.
  const CellBuffer& shown() const { return shown_; }

 private:
  RenderOptions options_;
  CellBuffer shown_;
  bool valid_ = false;
  CursorState cursor_;
  bool cursor_known_ = true;  // false: the terminal's cursor state is not cursor_
  // Cells of shown_ that output not made here overwrote.
  std::vector<bool> overwritten_;
  bool any_overwritten_ = false;
  // Where the terminal's cursor was left after the last frame; -1 unknown.
  int at_x_ = -1;
  int at_y_ = -1;
  std::optional<std::uint8_t> pen_;  // the attribute last drawn in
  // The cursor shape last sent; unknown at first and after Invalidate().
  bool shape_known_ = false;
  bool shape_block_ = false;
};

}  // namespace term
