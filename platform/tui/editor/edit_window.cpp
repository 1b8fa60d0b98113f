/*
 * Builds a framed window around a file editor and derives its title from the editor's state. The
 * bottom edge is shared out between the indicator and the horizontal scroll bar, and the editor
 * gets the inside. PlainTitle makes the full title from the file name's bytes, and GetTitle
 * shortens it to the room there is.
 */
#include "platform/tui/editor/edit_window.h"

#include <algorithm>
#include <cstdio>

#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/core/glyphs.h"
#include "platform/tui/editor/characters.h"

namespace tui {
namespace {

// The indicator's place on the bottom edge of the frame, and the smallest
// window that keeps it and a usable horizontal scroll bar.
constexpr int kIndicatorLeft = 2;
constexpr int kIndicatorWidth = 16;
// Comes to 24. At that width the indicator takes columns 2 to 17 and the scroll bar the four from
// 18 to 21.
constexpr int kMinWidth = kIndicatorLeft + kIndicatorWidth + 6;

}  // namespace

TEditWindow::TEditWindow(const TRect& bounds, const std::string& file_name, int window_number)
    : TWindow(bounds, std::string(), window_number) {
  options |= ofTileable;
  const TRect r = GetExtent();
  const int bottom = r.b.y - 1;
  // A narrow window shortens the indicator first: at width 15 split is 13 and the scroll bar is
  // empty. The outer maximum keeps split from falling left of the indicator's start.
  const int split = std::min(kIndicatorLeft + kIndicatorWidth, std::max(kIndicatorLeft, r.b.x - 2));
  TScrollBar* v = StandardScrollBar(true);
  TScrollBar* h = &Insert(
      std::make_unique<TScrollBar>(TRect(split, bottom, std::max(split, r.b.x - 2), r.b.y)));
  TIndicator* ind =
      &Insert(std::make_unique<TIndicator>(TRect(kIndicatorLeft, bottom, split, r.b.y)));
  TRect inside = r;
  inside.Grow(-1, -1);
  // Inserted last because it takes pointers to the bars and the indicator.
  editor = &Insert(std::make_unique<TFileEditor>(inside, h, v, ind, file_name));
  title = PlainTitle();
}

TEditWindow::TEditWindow(TStreamableInit) : TWindow(streamableInit) {}

void TEditWindow::Close() {
  // Hiding keeps the editor alive, so the clipboard's text stays available for pasting.
  if (editor != nullptr && editor->IsClipboard()) {
    Hide();
    return;
  }
  TWindow::Close();
}

void TEditWindow::SizeLimits(TPoint& min, TPoint& max) {
  TWindow::SizeLimits(min, max);
  min.x = std::max(min.x, kMinWidth);
}

std::string TEditWindow::PlainTitle() const {
  if (editor == nullptr) return title;
  if (editor->IsClipboard()) return "Clipboard";
  const std::string& name = editor->fileName();
  if (name.empty()) return "Untitled";
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    const auto b = static_cast<unsigned char>(name[i]);
    const std::size_t length = b < 0x80 ? 1 : Utf8Length(std::string_view(name).substr(i));
    // A malformed byte or a C1 control has length 0 and is written in hex like a control
    // character, one byte at a time.
    if (b < 0x20 || b == 0x7F || length == 0) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
      ++i;
      continue;
    }
    if (length == 1) {
      out += static_cast<char>(b);
    } else {
      // The code point of a well-formed character, shown in the code page.
      char32_t ch = b & (0xFF >> (length + 1));
      // For "é" (C3 A9) the lead byte leaves 3, and 3 << 6 | 0x29 gives U+00E9.
      for (std::size_t k = 1; k < length; ++k) {
        ch = (ch << 6) | (static_cast<unsigned char>(name[i + k]) & 0x3F);
      }
      const std::optional<std::uint8_t> byte = CodePageByte(ch);
      out += byte ? static_cast<char>(*byte) : '?';
    }
    i += length;
  }
  return out;
}

std::string TEditWindow::GetTitle(int max_size) const {
  if (max_size <= 0) return {};
  std::string shown = PlainTitle();
  const auto max = static_cast<std::size_t>(max_size);
  if (shown.size() <= max) return shown;
  if (max <= 2) return shown.substr(shown.size() - max);
  return ".." + shown.substr(shown.size() - (max - 2));
}

}  // namespace tui
