#pragma once
// The mouse options dialog: a scroll bar for the double-click delay (1 to
// 20 timer ticks, fast to slow), a strip to try it on, and the
// reverse-buttons check box. The delay follows the scroll bar at once
// (TProgram::doubleDelay); Cancel, Esc and the close box put back the delay
// of when the dialog was built, OK keeps the new one. The data record is the
// check box: bit 0 set for reversed buttons, which the caller applies after
// OK.

#include <string>

#include "platform/tui/controls/static_text.h"
#include "platform/tui/core/dialog.h"

namespace tui {

class TScrollBar;

// A static text filling its row with blanks in its colour. Each mouse press
// on it is taken; a double click toggles it between its normal and its
// highlighted colour.
class TDoubleClickTester : public TStaticText {
 public:
  TDoubleClickTester(const TRect& bounds, std::string text);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  // 1 normal, 2 highlighted: the dialog's label colours.
  const TPalette& GetPalette() const override;

  // --- Streams: the static text, then whether it is highlighted ---
  explicit TDoubleClickTester(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  bool highlighted = false;
};

class TMouseOptionsDialog : public TDialog {
 public:
  // The standard layout (34 x 12), centred, the focus on the scroll bar.
  TMouseOptionsDialog();

  void HandleEvent(TEvent& event) override;

  // --- Streams: the dialog, then the saved delay and which subview is the
  // scroll bar ---
  explicit TMouseOptionsDialog(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  TScrollBar* delayBar = nullptr;  // its own subview
  int savedDelay = 0;              // the delay when the dialog was built
};

}  // namespace tui
