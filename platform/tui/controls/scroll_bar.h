#pragma once
// TScrollBar: a vertical (width 1) or horizontal bar with arrows, a page
// area and an indicator. Clicks on the arrows step by arStep (repeating while
// held), on the page area by pgStep; the indicator can be dragged. While
// focused it also takes the arrow and page keys. Every change of the value
// is broadcast to the owner as cmScrollBarChanged (infoPtr: the bar).

#include "platform/tui/core/view.h"

namespace tui {

// Parts of a scroll bar, as ScrollStep receives them.
inline constexpr int sbLeftArrow = 0;
inline constexpr int sbRightArrow = 1;
inline constexpr int sbPageLeft = 2;
inline constexpr int sbPageRight = 3;
inline constexpr int sbUpArrow = 4;
inline constexpr int sbDownArrow = 5;
inline constexpr int sbPageUp = 6;
inline constexpr int sbPageDown = 7;
inline constexpr int sbIndicator = 8;

class TScrollBar : public TView {
 public:
  explicit TScrollBar(const TRect& bounds);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  // 1 page area, 2 arrows, 3 indicator.
  const TPalette& GetPalette() const override;
  // Tells the owner the value changed.
  virtual void ScrollDraw();
  // How far a click on the part moves the value.
  virtual int ScrollStep(int part);

  // Sets everything at once; the value is kept within [min, max].
  void SetParams(int value, int min, int max, int page_step, int arrow_step);
  void SetRange(int min, int max) { SetParams(value, min, max, pgStep, arStep); }
  void SetStep(int page_step, int arrow_step) {
    SetParams(value, minVal, maxVal, page_step, arrow_step);
  }
  void SetValue(int v) { SetParams(v, minVal, maxVal, pgStep, arStep); }
  bool Vertical() const { return size().x == 1; }

  // --- Streams: the view, then value, minVal, maxVal, pgStep, arStep ---
  // A record holds values within +-kMaxStoredValue, so that adding a step
  // or a page to them never overflows an int. Store writes every value
  // clamped to that range and the value within [minVal, maxVal], so what it
  // writes always loads; Load refuses anything else.
  static constexpr int kMaxStoredValue = 1 << 24;
  explicit TScrollBar(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  int value = 0;
  int minVal = 0;
  int maxVal = 0;
  int pgStep = 1;
  int arStep = 1;

 private:
  int Length() const { return Vertical() ? size().y : size().x; }
  // The indicator's cell along the bar (1 .. length-2).
  int IndicatorPos() const;
  int PartAt(int pos) const;
  int PosAlong(TPoint global) const;
};

}  // namespace tui
