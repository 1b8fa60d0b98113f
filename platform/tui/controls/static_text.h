#pragma once
// TStaticText: text that word-wraps inside its bounds. A line feed starts a
// new line; a line that starts with character 3 is centred (with the lines it
// wraps into).

#include <string>
#include <vector>

#include "platform/tui/core/view.h"

namespace tui {

class TStaticText : public TView {
 public:
  TStaticText(const TRect& bounds, std::string text);

  void Draw() override;
  const TPalette& GetPalette() const override;  // {6}: the dialog's static text
  virtual std::string GetText() const { return text; }

  // --- Streams: the view, then the text ---
  explicit TStaticText(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  std::string text;
};

struct TextLine {
  std::string text;
  bool centred = false;
};
// Breaks text into lines of at most width characters, at blanks where it can.
std::vector<TextLine> WrapText(const std::string& text, int width);

}  // namespace tui
