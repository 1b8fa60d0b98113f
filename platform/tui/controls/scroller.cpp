/*
 * Keeps the offset delta, the area size limit and up to two scroll bars in step. Keys, the wheel
 * and bar broadcasts end in ScrollTo, which clamps delta, pushes it to the bars and redraws;
 * changes of limit or bounds go through it too. The syncing_ flag keeps the bars' replies to that
 * push from coming back as scroll requests.
 */
#include "platform/tui/controls/scroller.h"

#include <algorithm>

#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/core/keys.h"

namespace tui {

TScroller::TScroller(const TRect& bounds, TScrollBar* h_scroll_bar, TScrollBar* v_scroll_bar)
    : TView(bounds), hScrollBar(h_scroll_bar), vScrollBar(v_scroll_bar) {
  options |= ofSelectable;
  eventMask |= evBroadcast | evMouseWheel;
  growMode = gfGrowHiX | gfGrowHiY;
}

const TPalette& TScroller::GetPalette() const {
  static const TPalette p = {6, 7};
  return p;
}

void TScroller::UpdateScrollBars() {
  // Setting the first bar can broadcast while the second still holds its old value; without the
  // flag HandleEvent would read that value and scroll back to it.
  syncing_ = true;
  if (hScrollBar != nullptr) {
    hScrollBar->SetParams(delta.x, 0, std::max(0, limit.x - size().x), std::max(1, size().x - 1),
                          1);
  }
  if (vScrollBar != nullptr) {
    // With 100 rows and 20 in view the bar runs from 0 to 80 and pages by 19, which keeps one row
    // of context.
    vScrollBar->SetParams(delta.y, 0, std::max(0, limit.y - size().y), std::max(1, size().y - 1),
                          1);
  }
  syncing_ = false;
}

void TScroller::SetLimit(int x, int y) {
  limit = {std::max(0, x), std::max(0, y)};
  ScrollTo(delta.x, delta.y);
  // ScrollTo updates the bars only when delta moves, but their range may have changed without
  // that.
  UpdateScrollBars();
}

void TScroller::ScrollTo(int x, int y) {
  TPoint d{std::clamp(x, 0, std::max(0, limit.x - size().x)),
           std::clamp(y, 0, std::max(0, limit.y - size().y))};
  if (d != delta) {
    delta = d;
    UpdateScrollBars();
    ScrollDraw();
  }
}

void TScroller::ScrollDraw() {
  DrawView();
}

void TScroller::ChangeBounds(const TRect& bounds) {
  TView::ChangeBounds(bounds);
  // A taller view allows less offset: with limit 100 and delta 80, growing from 20 to 30 rows
  // pulls delta back to 70.
  ScrollTo(delta.x, delta.y);
  UpdateScrollBars();
}

void TScroller::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.what) {
    case evBroadcast:
      // A missing bar is a null pointer, so a null infoPtr would otherwise match it.
      if (!syncing_ && event.message.command == cmScrollBarChanged &&
          event.message.infoPtr != nullptr &&
          (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
        ScrollTo(hScrollBar != nullptr ? hScrollBar->value : delta.x,
                 vScrollBar != nullptr ? vScrollBar->value : delta.y);
      }
      break;
    case evMouseWheel:
      ScrollTo(delta.x, delta.y + 3 * event.mouse.wheel);
      ClearEvent(event);
      break;
    case evKeyDown: {
      if (!GetState(sfFocused)) break;
      TPoint d = delta;
      const int page = std::max(1, size().y - 1);
      switch (event.keyDown.keyCode) {
        case kbUp:
          --d.y;
          break;
        case kbDown:
          ++d.y;
          break;
        case kbLeft:
          --d.x;
          break;
        case kbRight:
          ++d.x;
          break;
        case kbPgUp:
          d.y -= page;
          break;
        case kbPgDn:
          d.y += page;
          break;
        case kbHome:
          d.x = 0;
          break;
        case kbEnd:
          // ScrollTo clamps this to limit.x - size().x, which puts the last column at the right
          // edge.
          d.x = limit.x;
          break;
        case kbCtrlPgUp:
          d.y = 0;
          break;
        case kbCtrlPgDn:
          d.y = limit.y;
          break;
        default:
          return;
      }
      ScrollTo(d.x, d.y);
      ClearEvent(event);
      break;
    }
    default:
      break;
  }
}

}  // namespace tui
