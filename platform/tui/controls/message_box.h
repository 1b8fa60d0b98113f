#pragma once
// Message boxes: a small modal dialog with a text (wrapped; a leading
// character 3 centres a line) and a row of buttons, run on the desktop.
// Returns the command of the button pressed (cmCancel for Esc or the close
// box, or when no program runs).

#include <cstdint>
#include <string_view>

#include "platform/tui/core/geometry.h"

namespace tui {

// The kind of box (its title) in the low bits ...
inline constexpr std::uint16_t mfWarning = 0x0000;       // "Warning"
inline constexpr std::uint16_t mfError = 0x0001;         // "Error"
inline constexpr std::uint16_t mfInformation = 0x0002;   // "Information"
inline constexpr std::uint16_t mfConfirmation = 0x0003;  // "Confirm"
// ... and its buttons, left to right in this order; the first is the default.
inline constexpr std::uint16_t mfYesButton = 0x0100;     // "~Y~es", cmYes
inline constexpr std::uint16_t mfNoButton = 0x0200;      // "~N~o", cmNo
inline constexpr std::uint16_t mfOKButton = 0x0400;      // "O~K~", cmOK
inline constexpr std::uint16_t mfCancelButton = 0x0800;  // "Cancel", cmCancel
inline constexpr std::uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
inline constexpr std::uint16_t mfOKCancel = mfOKButton | mfCancelButton;

// A 40 by 9 box centred on the desktop.
std::uint16_t MessageBox(std::string_view text, std::uint16_t options);
// A box with the given bounds in desktop coordinates.
std::uint16_t MessageBoxRect(const TRect& bounds, std::string_view text, std::uint16_t options);
// A box width columns wide and as tall as its wrapped text needs (at least
// the 9 rows of the standard box, at most the desktop), centred on the
// desktop.
std::uint16_t MessageBoxWide(int width, std::string_view text, std::uint16_t options);

// The columns of a box that its text cannot use (frame and margins).
inline constexpr int kMessageBoxSideColumns = 5;

}  // namespace tui
