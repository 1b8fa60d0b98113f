#pragma once
// TIndicator: the line:column of an editor's cursor and a mark when its
// text is modified, drawn on the bottom edge of the window's frame.

#include <cstddef>

#include "platform/tui/core/view.h"

namespace tui {

class TIndicator : public TView {
 public:
  explicit TIndicator(const TRect& bounds);

  void Draw() override;
  void SetState(std::uint16_t flags, bool enable) override;
  // 1 passive frame, 2 active frame (the window's).
  const TPalette& GetPalette() const override;
  // The cursor's line and column (from 0; shown from 1) and the modified flag.
  void SetValue(std::size_t line, int column, bool modified);

  std::size_t line() const { return line_; }
  int column() const { return column_; }
  bool modified() const { return modified_; }

  // --- Streams: a plain view; its editor sets the value ---
  explicit TIndicator(TStreamableInit);

 private:
  std::size_t line_ = 0;
  int column_ = 0;
  bool modified_ = false;
};

}  // namespace tui
