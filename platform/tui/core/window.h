#pragma once
// TWindow: a movable, resizable group with a frame, a title and a shadow.
// While selected it enables the window commands (close, zoom, resize, next,
// previous) that its flags allow; a window inside a selected window (a list
// dropped from a dialog) hands them back to it when it is deselected.

#include <memory>
#include <string>

#include "platform/tui/core/group.h"

namespace tui {

class TFrame;
class TScrollBar;

// Window flags (TWindow::flags).
inline constexpr std::uint8_t wfMove = 0x01;
inline constexpr std::uint8_t wfGrow = 0x02;
inline constexpr std::uint8_t wfClose = 0x04;
inline constexpr std::uint8_t wfZoom = 0x08;

// Window palettes (TWindow::palette).
inline constexpr int wpBlueWindow = 0;
inline constexpr int wpCyanWindow = 1;
inline constexpr int wpGrayWindow = 2;
inline constexpr int wnNoNumber = 0;

class TWindow : public TGroup {
 public:
  TWindow(const TRect& bounds, std::string title, int number = wnNoNumber);

  // Destroys the window when Valid(cmClose) agrees.
  virtual void Close();
  // The title as shown, at most max_size characters.
  virtual std::string GetTitle(int max_size) const;
  // Toggles between the owner's whole extent and the bounds before zooming.
  virtual void Zoom();
  // True when the window fills its owner (the zoom box shows it).
  bool IsZoomed();
  // A scroll bar along the right (vertical) or bottom (horizontal) frame
  // edge, inserted into the window; options are added to the bar's own
  // (ofSelectable for one that takes the focus).
  TScrollBar* StandardScrollBar(bool vertical, std::uint16_t options = 0);

  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t flags, bool enable) override;
  void SizeLimits(TPoint& min, TPoint& max) override;
  const TPalette& GetPalette() const override;

  // --- Streams ---
  explicit TWindow(TStreamableInit);
  // The group, then flags, zoom bounds, number, palette, title and which
  // subview is the frame.
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  std::uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
  TRect zoomRect;
  int number;
  int palette = wpBlueWindow;
  std::string title;
  TFrame* frame = nullptr;  // the window's own subview

  static TPoint minWinSize;

 private:
  // The window commands its flags allow.
  TCommandSet WindowCommands() const;
};

}  // namespace tui
