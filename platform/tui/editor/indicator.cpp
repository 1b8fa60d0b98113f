/*
 * Shows a cursor position and a modified mark on a piece of window frame. SetValue stores the
 * numbers and redraws only on a change, while Draw takes its line style from the owner's state.
 */
#include "platform/tui/editor/indicator.h"

#include <algorithm>
#include <string>

#include "platform/tui/core/group.h"

namespace tui {

TIndicator::TIndicator(const TRect& bounds) : TView(bounds) {
  growMode = gfGrowLoY | gfGrowHiY;
}

TIndicator::TIndicator(TStreamableInit) : TView(streamableInit) {}

const TPalette& TIndicator::GetPalette() const {
  static const TPalette p = {1, 2};
  return p;
}

void TIndicator::SetState(std::uint16_t flags, bool enable) {
  TView::SetState(flags, enable);
  // These two flags decide between the single and the double line, so other state changes need no
  // redraw here.
  if (flags & (sfActive | sfDragging)) DrawView();
}

void TIndicator::SetValue(std::size_t line, int column, bool modified) {
  if (line == line_ && column == column_ && modified == modified_) return;
  line_ = line;
  column_ = column;
  modified_ = modified;
  DrawView();
}

void TIndicator::Draw() {
  const int width = size().x;
  if (width <= 0) return;
  // Drawn as part of the frame: its line style and colour follow the window.
  const bool active =
      owner() != nullptr && owner()->GetState(sfActive) && !owner()->GetState(sfDragging);
  const std::uint8_t attr = MapColor(active ? 2 : 1);
  TDrawBuffer b;
  b.MoveChar(0, active ? 0xCD : 0xC4, attr, width);
  if (modified_) b.MoveChar(0, '*', attr, 1);
  // The colon keeps its place while the numbers grow and shrink.
  const std::string line = std::to_string(line_ + 1);
  const std::string text = " " + line + ":" + std::to_string(column_ + 1) + " ";
  // Places the colon at width / 2: for width 14, line "9" starts at 5 and "10" at 4, both with the
  // colon in column 7. The minimum of 1 leaves column 0 to the asterisk.
  const int x = std::max(1, width / 2 - 1 - static_cast<int>(line.size()));
  b.MoveStr(x, text.substr(0, static_cast<std::size_t>(std::max(0, width - x))), attr);
  WriteLine(0, 0, width, 1, b);
}

}  // namespace tui
