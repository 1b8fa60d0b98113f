#pragma once
// TScroller: a view onto a larger area (limit columns by rows) of which it
// shows the part from delta on. Linked scroll bars follow delta and move it;
// while focused, arrows, PgUp/PgDn, Home/End and Ctrl+PgUp/PgDn scroll, and
// the wheel does anywhere over it. Derived classes draw the part in view.

#include "platform/tui/core/view.h"

namespace tui {

class TScrollBar;

class TScroller : public TView {
 public:
  TScroller(const TRect& bounds, TScrollBar* h_scroll_bar, TScrollBar* v_scroll_bar);

  void HandleEvent(TEvent& event) override;
  void ChangeBounds(const TRect& bounds) override;
  // 1 normal text, 2 selected text (the window's).
  const TPalette& GetPalette() const override;
  // Sets the size of the whole area; delta is kept inside it.
  void SetLimit(int x, int y);
  // Shows the area from (x, y), kept inside the limits.
  void ScrollTo(int x, int y);
  // Called after delta changed (draws the view).
  virtual void ScrollDraw();

  // --- Streams: the view, then delta, limit and the two scroll-bar links ---
  explicit TScroller(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  TPoint delta;
  TPoint limit;
  TScrollBar* hScrollBar;  // observed, owned by the same group
  TScrollBar* vScrollBar;

 private:
  void UpdateScrollBars();
  bool syncing_ = false;
};

}  // namespace tui
