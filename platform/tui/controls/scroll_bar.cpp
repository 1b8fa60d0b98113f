/*
 * Draws a scroll bar and turns mouse, wheel and key input into changes of its value. Each change
 * goes through SetValue to SetParams, which clamps, stores, redraws and tells the owner of a real
 * change through ScrollDraw. IndicatorPos maps the value to a cell, and PartAt compares a mouse
 * position with that same cell, so drawing and hit testing agree.
 */
#include "platform/tui/controls/scroll_bar.h"

#include <algorithm>

#include "platform/tui/core/group.h"
#include "platform/tui/core/keys.h"

namespace tui {

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
  growMode = Vertical() ? static_cast<std::uint8_t>(gfGrowLoX | gfGrowHiX | gfGrowHiY)
                        : static_cast<std::uint8_t>(gfGrowLoY | gfGrowHiX | gfGrowHiY);
  eventMask |= evMouseAuto | evMouseWheel;
}

const TPalette& TScrollBar::GetPalette() const {
  static const TPalette p = {4, 5, 5};
  return p;
}

// Scales the value onto cells 1 to s - 2, rounding to the nearest. With s = 12, a range of 0 to
// 100 and value 50, (50 * 9 + 50) / 100 = 5, so cell 6. An empty range returns 1 early, which
// keeps span from being zero in the division.
int TScrollBar::IndicatorPos() const {
  const int s = Length();
  if (s < 3 || maxVal <= minVal) return 1;
  const long span = static_cast<long>(maxVal) - minVal;
  return 1 + static_cast<int>(((static_cast<long>(value) - minVal) * (s - 3) + span / 2) / span);
}

void TScrollBar::Draw() {
  const int s = Length();
  const std::uint8_t page = MapColor(1);
  const std::uint8_t arrows = MapColor(2);
  const std::uint8_t indicator = MapColor(3);
  TDrawBuffer b;
  b.MoveChar(0, Vertical() ? 0x1E : 0x11, arrows, 1);
  b.MoveChar(1, 0xB1, page, std::max(0, s - 2));
  if (s > 1) b.MoveChar(s - 1, Vertical() ? 0x1F : 0x10, arrows, 1);
  if (s > 2) b.MoveChar(IndicatorPos(), 0xFE, indicator, 1);
  // WriteLine lays a buffer out along a row, so a vertical bar is sent one cell at a time.
  if (Vertical()) {
    for (int y = 0; y < s; ++y) {
      TDrawBuffer cell;
      cell.MoveGlyph(0, b.at(y).ch, b.at(y).attr, 1);
      WriteLine(0, y, 1, 1, cell);
    }
  } else {
    WriteLine(0, 0, s, 1, b);
  }
}

void TScrollBar::ScrollDraw() {
  Message(owner(), evBroadcast, cmScrollBarChanged, this);
}

int TScrollBar::ScrollStep(int part) {
  int step = (part == sbPageLeft || part == sbPageRight || part == sbPageUp || part == sbPageDown)
                 ? pgStep
                 : arStep;
  bool back = part == sbLeftArrow || part == sbPageLeft || part == sbUpArrow || part == sbPageUp;
  return back ? -step : step;
}

void TScrollBar::SetParams(int v, int min, int max, int page_step, int arrow_step) {
  // std::clamp needs min <= max, so an inverted range first collapses to min.
  if (max < min) max = min;
  v = std::clamp(v, min, max);
  bool changed = v != value;
  value = v;
  minVal = min;
  maxVal = max;
  pgStep = page_step;
  arStep = arrow_step;
  DrawView();
  // Sent last, so that the owner reads the new value, and only when the value differs; a new range
  // or step alone is just redrawn.
  if (changed) ScrollDraw();
}

int TScrollBar::PosAlong(TPoint global) const {
  TPoint p = MakeLocal(global);
  return Vertical() ? p.y : p.x;
}

int TScrollBar::PartAt(int pos) const {
  const int s = Length();
  const int ind = IndicatorPos();
  int part;
  if (pos <= 0) {
    part = sbLeftArrow;
  } else if (pos >= s - 1) {
    part = sbRightArrow;
  } else if (pos < ind) {
    part = sbPageLeft;
  } else if (pos > ind) {
    part = sbPageRight;
  } else {
    return sbIndicator;
  }
  // Adding 4 turns a horizontal part into its vertical twin: sbPageRight (3) becomes sbPageDown
  // (7).
  return Vertical() ? part + 4 : part;
}

void TScrollBar::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.what) {
    case evMouseDown: {
      Message(owner(), evBroadcast, cmScrollBarClicked, this);
      const int part = PartAt(PosAlong(event.mouse.where));
      if (part != sbIndicator) {
        do {
          // The part pressed first stays in force: stepping pauses while the pointer is elsewhere,
          // and paging stops once the indicator reaches the pointer.
          if (MouseInView(event.mouse.where) && PartAt(PosAlong(event.mouse.where)) == part) {
            SetValue(value + ScrollStep(part));
          }
        } while (MouseEvent(event, evMouseAuto));
      } else {
        const int s = Length();
        while (MouseEvent(event, evMouseMove)) {
          int p = std::clamp(PosAlong(event.mouse.where), 1, std::max(1, s - 2));
          if (s > 3) {
            const long span = static_cast<long>(maxVal) - minVal;
            // The inverse of IndicatorPos: with s = 12 and a range of 0 to 100, cell 6 gives (5 *
            // 100 + 4) / 9 = 56. At s = 3 the divisor would be zero, hence the test above.
            SetValue(minVal + static_cast<int>(((p - 1) * span + (s - 3) / 2) / (s - 3)));
          }
        }
      }
      ClearEvent(event);
      break;
    }
    case evMouseWheel:
      SetValue(value + event.mouse.wheel * 3 * arStep);
      ClearEvent(event);
      break;
    case evKeyDown: {
      if (!GetState(sfFocused)) break;
      int v = value;
      switch (event.keyDown.keyCode) {
        // Arrow keys that run across the bar's direction return with the event uncleared, so it
        // stays available to other views.
        case kbUp:
          if (Vertical())
            v -= arStep;
          else
            return;
          break;
        case kbDown:
          if (Vertical())
            v += arStep;
          else
            return;
          break;
        case kbLeft:
          if (!Vertical())
            v -= arStep;
          else
            return;
          break;
        case kbRight:
          if (!Vertical())
            v += arStep;
          else
            return;
          break;
        case kbPgUp:
          v -= pgStep;
          break;
        case kbPgDn:
          v += pgStep;
          break;
        case kbCtrlLeft:
          v -= pgStep;
          break;
        case kbCtrlRight:
          v += pgStep;
          break;
        case kbHome:
        case kbCtrlPgUp:
          v = minVal;
          break;
        case kbEnd:
        case kbCtrlPgDn:
          v = maxVal;
          break;
        default:
          return;
      }
      SetValue(v);
      ClearEvent(event);
      break;
    }
    default:
      break;
  }
}

}  // namespace tui
