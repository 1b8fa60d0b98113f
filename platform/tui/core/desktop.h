#pragma once
// TDesktop: the area between the menu bar and the status line. It holds a
// background at the back and the windows in front of it, arranges tileable
// windows (Tile, Cascade) and cycles the focus through them (cmNext, cmPrev).

#include <cstdint>

#include "platform/tui/core/group.h"

namespace tui {

class TBackground : public TView {
 public:
  TBackground(const TRect& bounds, std::uint8_t pattern);
  void Draw() override;
  const TPalette& GetPalette() const override;  // {1}: the desktop colour

  // --- Streams: the view, then the pattern byte ---
  explicit TBackground(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  std::uint8_t pattern;
};

class TDesktop : public TGroup {
 public:
  explicit TDesktop(const TRect& bounds);

  // Lays the visible tileable windows out side by side inside r (desktop
  // coordinates), the front window at the top left; TileError when they
  // would be smaller than the minimum window size.
  void Tile(const TRect& r);
  // Stacks them with one column and row of offset each, the back one at r's
  // top-left corner.
  void Cascade(const TRect& r);
  virtual void TileError();
  void HandleEvent(TEvent& event) override;

  // --- Streams: the group, then which subview is the background ---
  explicit TDesktop(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  TBackground* background = nullptr;
  static std::uint8_t defaultBackground;  // code-page pattern byte
};

}  // namespace tui
