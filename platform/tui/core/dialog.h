#pragma once
// TDialog: a gray window for controls. Esc (and the close box) end it with
// cmCancel, Enter presses the default button, and the commands cmOK,
// cmCancel, cmYes and cmNo end it with that command while it runs modally.
// Before it ends with anything but cmCancel, every control is asked Valid().

#include <string>

#include "platform/tui/core/window.h"

namespace tui {

// Dialog palettes (TDialog::palette).
inline constexpr int dpGrayDialog = 0;
inline constexpr int dpBlueDialog = 1;
inline constexpr int dpCyanDialog = 2;

class TDialog : public TWindow {
 public:
  TDialog(const TRect& bounds, std::string title);

  void HandleEvent(TEvent& event) override;
  bool Valid(std::uint16_t command) override;
  const TPalette& GetPalette() const override;

  // Stored as a window.
  explicit TDialog(TStreamableInit);
};

}  // namespace tui
