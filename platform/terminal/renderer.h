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

// The bytes that give the terminal its own cursor shape back (for leaving).
std::string CursorShapeReset(CursorShapes shapes);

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
  // changed cells are written; the cursor is hidden while they are. Empty
  // when neither the cells nor the cursor changed. The first frame, a frame
  // of another size and the first frame after Invalidate() clear the
  // screen and draw every cell.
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
