#pragma once
// Broadcasts between the parts of the standard dialogs and the dialog that
// holds them (never shown to the user; infoPtr is the sending view).

#include <cstdint>

namespace tui {

// The file list's focused entry changed, or the list took the focus.
inline constexpr std::uint16_t cmFileFocused = 850;
// An entry of the file list was chosen (double click or Space).
inline constexpr std::uint16_t cmFileDoubleClicked = 851;
// The directory tree's focused entry changed, or the tree took the focus.
inline constexpr std::uint16_t cmDirFocused = 852;
// An entry of the directory tree was chosen (double click or Space).
inline constexpr std::uint16_t cmDirSelected = 853;
// The colour dialog's group list or item list moved to another entry.
inline constexpr std::uint16_t cmColorGroupFocused = 854;
inline constexpr std::uint16_t cmColorItemFocused = 855;
// The user picked a colour in a colour or monochrome selector.
inline constexpr std::uint16_t cmColorPicked = 856;

}  // namespace tui
