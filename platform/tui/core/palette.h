#pragma once
// Palettes. A view's palette maps its colour numbers (1-based) to colour
// numbers of its owner; the application's palette maps to attribute bytes
// (foreground 0-15 in bits 0-3, background 0-7 in bits 4-6). A view without
// a palette passes its numbers through unchanged.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tui {

class TPalette {
 public:
  TPalette() = default;
  TPalette(std::initializer_list<std::uint8_t> entries) : entries_(entries) {}
  explicit TPalette(std::vector<std::uint8_t> entries) : entries_(std::move(entries)) {}

  int size() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  // Entry i, 1-based; 0 when i is out of range.
  std::uint8_t operator[](int i) const {
    return i >= 1 && i <= size() ? entries_[static_cast<std::size_t>(i - 1)] : 0;
  }
  // Changes entry i (1-based); out-of-range indices are ignored.
  void Set(int i, std::uint8_t value) {
    if (i >= 1 && i <= size()) entries_[static_cast<std::size_t>(i - 1)] = value;
  }
  const std::vector<std::uint8_t>& entries() const { return entries_; }
  bool operator==(const TPalette&) const = default;

 private:
  std::vector<std::uint8_t> entries_;
};

// Palette modes of the application.
inline constexpr int apColor = 0;
inline constexpr int apBlackWhite = 1;
inline constexpr int apMonochrome = 2;

// Size of the application palette: 127 standard entries and 8 for the help
// viewer.
inline constexpr int kAppPaletteSize = 135;

// The application palette of a mode. Entries:
//   1        desktop background
//   2-7      menu bar, menu boxes and status line: normal, disabled, shortcut,
//            selected, selected disabled, selected shortcut
//   8-15     blue window, 16-23 cyan window, 24-31 gray window, each:
//            frame passive, frame active, frame icons, scroll bar page,
//            scroll bar controls, normal text, selected text, reserved
//   32-63    gray dialog, 64-95 blue dialog, 96-127 cyan dialog, each (1-32):
//            frame passive, frame active, frame icons, scroll bar page,
//            scroll bar controls, static text, label normal, label highlighted,
//            label shortcut, button normal, button default, button selected,
//            button disabled, button shortcut, button shadow, cluster normal,
//            cluster selected, cluster shortcut, input normal, input selected,
//            input arrows, history arrow, history sides, history window scroll
//            bar page, history window scroll bar controls, list normal, list
//            focused, list selected, list divider, information pane, cluster
//            disabled, reserved
//   128-135  help viewer: frame passive, frame active, frame icons, scroll bar
//            page, scroll bar controls, text, keyword, selected keyword
TPalette StandardAppPalette(int mode);

// The palette mode for a terminal that shows `colors` colours (its terminfo
// count; -1 when it names none), with no_color the value of NO_COLOR
// (nullptr when unset): monochrome below 2 colours, black and white below 8
// or when NO_COLOR is set and not empty, colour otherwise.
int PaletteModeFor(int colors, const char* no_color);

// Attribute shown for a colour number that no palette maps (bright white on red).
inline constexpr std::uint8_t kErrorAttr = 0xCF;

}  // namespace tui
