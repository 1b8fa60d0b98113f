#pragma once
// TLabel: the caption of a control. It is highlighted while its control has
// the focus; a click on it, or Alt with its hot letter (the letter alone when
// the focused control does not take it), focuses the control.

#include <string>

#include "platform/tui/controls/static_text.h"

namespace tui {

class TLabel : public TStaticText {
 public:
  TLabel(const TRect& bounds, std::string text, TView* link);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  // 1 normal, 2 highlighted, 3 shortcut, 4 shortcut highlighted.
  const TPalette& GetPalette() const override;

  // --- Streams: the static text, then the link ---
  explicit TLabel(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  TView* link;  // observed: the control the label names
};

}  // namespace tui
