/*
 * Implements a framed, selectable window on top of a group, offering its subviews each event first
 * and then acting on what they leave: resize, close, zoom, Tab and selection by number. The window
 * flags decide both which commands it obeys and which it enables while selected. SetState ties
 * selection to activity and to the command set that all views share.
 */
#include "platform/tui/core/window.h"

#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/core/frame.h"
#include "platform/tui/core/keys.h"

namespace tui {

TPoint TWindow::minWinSize = {16, 6};

TWindow::TWindow(const TRect& bounds, std::string title_text, int window_number)
    : TGroup(bounds), zoomRect(GetBounds()), number(window_number), title(std::move(title_text)) {
  options |= ofSelectable | ofTopSelect;
  growMode = gfGrowAll | gfGrowRel;
  SetState(sfShadow, true);
  frame = &Insert(std::make_unique<TFrame>(GetExtent()));
}

void TWindow::Close() {
  if (Valid(cmClose) && owner() != nullptr) owner()->Destroy(this);
}

// Without the first test a negative size would turn into a huge unsigned length and return the
// whole title.
std::string TWindow::GetTitle(int max_size) const {
  if (max_size <= 0) return {};
  return title.substr(0, static_cast<std::size_t>(max_size));
}

bool TWindow::IsZoomed() {
  TPoint min_size, max_size;
  SizeLimits(min_size, max_size);
  return size() == max_size;
}

// The bar lies on the frame and leaves the corners free: in a 40x10 window the vertical one is
// column 39, rows 1 to 8, and the horizontal one is row 9, columns 2 to 37.
TScrollBar* TWindow::StandardScrollBar(bool vertical, std::uint16_t bar_options) {
  TRect r = GetExtent();
  if (vertical) {
    r = TRect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1);
  } else {
    r = TRect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
  }
  auto bar = std::make_unique<TScrollBar>(r);
  bar->options |= bar_options;
  return &Insert(std::move(bar));
}

void TWindow::Zoom() {
  TPoint min_size, max_size;
  SizeLimits(min_size, max_size);
  if (size() != max_size) {
    // Saved only on the way up, so zooming back returns to the last bounds that were not full
    // size.
    zoomRect = GetBounds();
    Locate(TRect(0, 0, max_size.x, max_size.y));
  } else {
    Locate(zoomRect);
  }
}

void TWindow::HandleEvent(TEvent& event) {
  TGroup::HandleEvent(event);
  if (event.what == evCommand) {
    void* info = event.message.infoPtr;
    bool for_me = info == nullptr || info == this;
    switch (event.message.command) {
      case cmResize:
        if ((flags & (wfMove | wfGrow)) && for_me) {
          TRect limits = owner() != nullptr ? owner()->GetExtent() : GetBounds();
          TPoint min_size, max_size;
          SizeLimits(min_size, max_size);
          // The window flags are merged straight into the drag mode, so wfMove and wfGrow must
          // share their bits with dmDragMove and dmDragGrow. The event is a command, not a
          // mouse-down, so DragView follows the keyboard.
          DragView(event, static_cast<std::uint8_t>(dragMode | (flags & (wfMove | wfGrow))), limits,
                   min_size, max_size);
          ClearEvent(event);
        }
        break;
      case cmClose:
        if ((flags & wfClose) && for_me) {
          // Cleared before Close, which may destroy this window; nothing may touch it afterwards.
          ClearEvent(event);
          if (GetState(sfModal)) {
            PutEvent(TEvent::Command(cmCancel));
          } else {
            Close();
          }
        }
        break;
      case cmZoom:
        if ((flags & wfZoom) && for_me) {
          ClearEvent(event);
          Zoom();
        }
        break;
      default:
        break;
    }
  } else if (event.what == evKeyDown) {
    if (event.keyDown.keyCode == kbTab) {
      FocusNext(true);
      ClearEvent(event);
    } else if (event.keyDown.keyCode == kbShiftTab) {
      FocusNext(false);
      ClearEvent(event);
    }
  } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum) {
    if (number != wnNoNumber && event.message.infoLong == number && (options & ofSelectable)) {
      Focus();
      ClearEvent(event);
    }
  }
}

TCommandSet TWindow::WindowCommands() const {
  TCommandSet commands{cmNext, cmPrev};
  if (flags & (wfMove | wfGrow)) commands += cmResize;
  if (flags & wfClose) commands += cmClose;
  if (flags & wfZoom) commands += cmZoom;
  return commands;
}

void TWindow::SetState(std::uint16_t state_flags, bool enable) {
  // A window that can be selected is active only while it is its owner's
  // current view: one put behind the current window (or made active with
  // its owner) stays inactive until it is selected. One that cannot be
  // selected (a status window) is active with its owner.
  if (enable && (state_flags & sfActive) && (options & ofSelectable) && !GetState(sfSelected)) {
    state_flags = static_cast<std::uint16_t>(state_flags & ~sfActive);
    if (state_flags == 0) return;
  }
  // The base call comes first because the nested SetState for sfActive drops that flag unless
  // sfSelected is already set.
  TGroup::SetState(state_flags, enable);
  if (state_flags & sfSelected) {
    SetState(sfActive, enable);
    if (enable) {
      EnableCommands(WindowCommands());
      return;
    }
    DisableCommands(WindowCommands());
    // When a window inside another loses the selection, the nearest enclosing window still
    // selected gets back the commands just disabled.
    for (TGroup* g = owner(); g != nullptr; g = g->owner()) {
      if (auto* w = dynamic_cast<TWindow*>(g); w != nullptr && w->GetState(sfSelected)) {
        EnableCommands(w->WindowCommands());
        break;
      }
    }
  }
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) {
  TGroup::SizeLimits(min, max);
  min = minWinSize;
}

const TPalette& TWindow::GetPalette() const {
  static const TPalette blue = {8, 9, 10, 11, 12, 13, 14, 15};
  static const TPalette cyan = {16, 17, 18, 19, 20, 21, 22, 23};
  static const TPalette gray = {24, 25, 26, 27, 28, 29, 30, 31};
  switch (palette) {
    case wpCyanWindow:
      return cyan;
    case wpGrayWindow:
      return gray;
    // An unknown palette number, such as one loaded from a stream, falls back to blue.
    default:
      return blue;
  }
}

}  // namespace tui
