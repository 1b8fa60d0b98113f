/*
 * Draws a window's border and turns mouse presses on it into commands or drags. Both halves read
 * the owner's flags and its active state, and they share the same columns and minimum widths for
 * the icons, so a change to the layout in Draw needs the same change in HandleEvent. Close and
 * zoom are queued as commands that carry the window, while moving and resizing run at once through
 * the window's DragView.
 */
#include "platform/tui/core/frame.h"

#include <algorithm>

#include "platform/tui/core/window.h"

namespace tui {
namespace {

// Code-page bytes of the two frame styles: corners TL TR BL BR, then
// horizontal and vertical lines.
struct FrameChars {
  std::uint8_t tl, tr, bl, br, h, v;
};
constexpr FrameChars kSingle = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameChars kDouble = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

// Follows the mouse while the button is held; true when it is released over
// the columns [x0, x1] of the top row.
bool TrackIcon(TView& frame, TEvent& event, int x0, int x1) {
  auto over = [&](const TEvent& e) {
    TPoint m = frame.MakeLocal(e.mouse.where);
    return m.y == 0 && m.x >= x0 && m.x <= x1;
  };
  // The loop body is empty because MouseEvent refills event; what remains afterwards is the event
  // that ended the tracking, and its position decides.
  while (frame.MouseEvent(event, evMouseMove)) {
  }
  return over(event);
}

}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
  growMode = gfGrowHiX | gfGrowHiY;
  eventMask |= evBroadcast;
}

const TPalette& TFrame::GetPalette() const {
  // Frame and title share a colour: entry 1 of the owner's palette when passive, 2 when active.
  // Icons use entry 3.
  static const TPalette p = {1, 1, 2, 2, 3};
  return p;
}

void TFrame::Draw() {
  auto* w = dynamic_cast<TWindow*>(owner());
  const int width = size().x;
  const int height = size().y;
  if (width <= 0 || height <= 0) return;
  const bool active = owner() != nullptr && owner()->GetState(sfActive);
  const bool dragging = owner() != nullptr && owner()->GetState(sfDragging);
  // A drag switches to single lines and hides the icons, but the colours stay those of the active
  // state.
  const FrameChars& fc = active && !dragging ? kDouble : kSingle;
  const std::uint8_t frame_attr = MapColor(active ? 3 : 1);
  const std::uint8_t title_attr = MapColor(active ? 4 : 2);
  const std::uint8_t icon_attr = MapColor(5);
  // Implies that w is not null, which the bottom row relies on when it reads w->flags.
  const bool icons = active && !dragging && w != nullptr;

  TDrawBuffer b;
  // Top row.
  b.MoveChar(0, fc.tl, frame_attr, 1);
  b.MoveChar(1, fc.h, frame_attr, width - 2);
  b.MoveChar(width - 1, fc.tr, frame_attr, 1);
  if (w != nullptr) {
    // The title is centred between the icons: keep it clear of the wider side.
    const bool numbered = w->number > 0 && w->number < 10;
    int left = (w->flags & wfClose) ? 6 : 2;
    int right = ((w->flags & wfZoom) ? 6 : 2) + (numbered ? 2 : 0);
    // The last 2 columns are the blanks around the title. With width 40, both boxes and a number,
    // left is 6 and right 8, so the title gets 40 - 16 - 2 = 22 columns.
    int max_title = width - 2 * std::max(left, right) - 2;
    std::string t = max_title > 0 ? w->GetTitle(max_title) : std::string();
    if (!t.empty()) {
      std::string shown = " " + t + " ";
      int x = (width - static_cast<int>(shown.size())) / 2;
      b.MoveStr(x, shown, title_attr);
    }
    if (numbered) {
      // At width 40 the number sits in column 33, clear of the zoom box in 35 to 37; without a
      // zoom box it moves to column 37.
      int x = width - ((w->flags & wfZoom) ? 7 : 3);
      b.MoveChar(x, static_cast<std::uint8_t>('0' + w->number), frame_attr, 1);
    }
    if (icons && (w->flags & wfClose) && width >= 8) {
      b.MoveCStr(2, "[~\xFE~]", {frame_attr, icon_attr});
    }
    if (icons && (w->flags & wfZoom) && width >= 12) {
      b.MoveCStr(width - 5, w->IsZoomed() ? "[~\x12~]" : "[~\x18~]", {frame_attr, icon_attr});
    }
  }
  WriteLine(0, 0, width, 1, b);

  // Sides and interior.
  TDrawBuffer mid;
  mid.MoveChar(0, fc.v, frame_attr, 1);
  mid.MoveChar(1, ' ', frame_attr, width - 2);
  mid.MoveChar(width - 1, fc.v, frame_attr, 1);
  if (height > 2) WriteLine(0, 1, width, height - 2, mid);

  // Bottom row with the resize corner.
  if (height > 1) {
    TDrawBuffer bot;
    bot.MoveChar(0, fc.bl, frame_attr, 1);
    bot.MoveChar(1, fc.h, frame_attr, width - 2);
    bot.MoveChar(width - 1, fc.br, frame_attr, 1);
    if (icons && (w->flags & wfGrow)) {
      // These two columns are the ones HandleEvent accepts as the resize corner.
      bot.MoveChar(width - 2, 0xC4, icon_attr, 1);
      bot.MoveChar(width - 1, 0xD9, icon_attr, 1);
    }
    WriteLine(0, height - 1, width, 1, bot);
  }
}

void TFrame::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what != evMouseDown) return;
  auto* w = dynamic_cast<TWindow*>(owner());
  if (w == nullptr || !w->GetState(sfActive)) return;
  const int width = size().x;
  const int height = size().y;
  TPoint m = MakeLocal(event.mouse.where);
  // Keeps the drag inside the owner's extent, or the window's own bounds when it has no owner. The
  // event is cleared after DragView, which still needs it.
  auto drag = [&](std::uint8_t mode) {
    TRect limits = w->owner() != nullptr ? w->owner()->GetExtent() : w->GetBounds();
    TPoint min_size, max_size;
    w->SizeLimits(min_size, max_size);
    w->DragView(event, static_cast<std::uint8_t>(w->dragMode | mode), limits, min_size, max_size);
    ClearEvent(event);
  };
  // The order matters: the boxes are tested first, then the double click, since a plain move would
  // otherwise take those presses. The top row also wins over the resize corner, so a frame one row
  // high can be moved but not resized.
  if (m.y == 0) {
    if ((w->flags & wfClose) && width >= 8 && m.x >= 2 && m.x <= 4) {
      if (TrackIcon(*this, event, 2, 4)) PutEvent(TEvent::Command(cmClose, w));
      ClearEvent(event);
    } else if ((w->flags & wfZoom) && width >= 12 && m.x >= width - 5 && m.x <= width - 3) {
      if (TrackIcon(*this, event, width - 5, width - 3)) PutEvent(TEvent::Command(cmZoom, w));
      ClearEvent(event);
    } else if (event.mouse.doubleClick && (w->flags & wfZoom)) {
      PutEvent(TEvent::Command(cmZoom, w));
      ClearEvent(event);
    } else if (w->flags & wfMove) {
      drag(dmDragMove);
    }
  } else if ((w->flags & wfGrow) && m.y == height - 1 && m.x >= width - 2) {
    drag(dmDragGrow);
  }
}

}  // namespace tui
