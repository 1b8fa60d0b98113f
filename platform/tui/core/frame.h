#pragma once
// TFrame: the border of a window, with its title, close box, zoom box,
// window number and resize corner. It fills the window's interior with
// blanks, so the window shows its background colour.

#include "platform/tui/core/view.h"

namespace tui {

class TFrame : public TView {
 public:
  explicit TFrame(const TRect& bounds);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  // 1 passive frame, 2 passive title, 3 active frame, 4 active title, 5 icons.
  const TPalette& GetPalette() const override;

  // Stored as a plain view.
  explicit TFrame(TStreamableInit);
};

}  // namespace tui
