/*
 * Wraps text into lines and paints them one to a row. Draw wraps afresh from GetText() each time,
 * so a new text or width leaves no stored layout to update.
 */
#include "platform/tui/controls/static_text.h"

namespace tui {

std::vector<TextLine> WrapText(const std::string& text, int width) {
  std::vector<TextLine> lines;
  // Each cut below removes at most width characters, so a zero width would never finish.
  if (width <= 0) return lines;
  std::size_t start = 0;
  // The <= lets an empty text, or one ending in a line feed, yield a last empty line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string para = text.substr(start, end - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    bool centred = !para.empty() && para[0] == '\x03';
    if (centred) para.erase(0, 1);
    if (para.empty()) lines.push_back({"", centred});
    while (!para.empty()) {
      const auto w = static_cast<std::size_t>(width);
      if (para.size() <= w) {
        lines.push_back({para, centred});
        break;
      }
      // Break at the last blank that keeps the line within the width.
      std::size_t cut = para.rfind(' ', w);
      std::string line;
      // The blank may sit at index w itself: "hello world" at width 5 is cut at 5 and gives
      // "hello". With no blank, or one only at 0, the text is split after w characters.
      if (cut == std::string::npos || cut == 0) {
        line = para.substr(0, w);
        para.erase(0, w);
      } else {
        line = para.substr(0, cut);
        para.erase(0, cut);
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      std::size_t lead = para.find_first_not_of(' ');
      // Dropping the blanks at the break starts the next line on a word; a remainder of blanks
      // alone becomes empty and ends the loop.
      para.erase(0, lead == std::string::npos ? para.size() : lead);
      lines.push_back({line, centred});
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

TStaticText::TStaticText(const TRect& bounds, std::string text_value)
    : TView(bounds), text(std::move(text_value)) {
  growMode |= gfGrowHiX;
}

const TPalette& TStaticText::GetPalette() const {
  static const TPalette p = {6};
  return p;
}

void TStaticText::Draw() {
  const std::uint8_t color = MapColor(1);
  const int width = size().x;
  std::vector<TextLine> lines = WrapText(GetText(), width);
  for (int y = 0; y < size().y; ++y) {
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, width);
    if (y < static_cast<int>(lines.size())) {
      const TextLine& line = lines[static_cast<std::size_t>(y)];
      // An odd spare column goes to the right: 7 characters in 20 columns start at 6.
      int x = line.centred ? (width - static_cast<int>(line.text.size())) / 2 : 0;
      b.MoveStr(x, line.text, color);
    }
    WriteLine(0, y, width, 1, b);
  }
}

}  // namespace tui
