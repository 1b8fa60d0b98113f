#pragma once
// The desktop's messages: a text of the string list shown in a message box.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/tui/controls/message_box.h"
#include "platform/tui/core/geometry.h"

namespace sumvelta {

// The two kinds of box the program shows: an error with an OK button, and a
// question with Yes, No and Cancel.
inline constexpr std::uint16_t kErrorBox = tui::mfError | tui::mfOKButton;
inline constexpr std::uint16_t kQuestionBox = tui::mfInformation | tui::mfYesNoCancel;

// Shows the text stored under key, with "%s" replaced by parameter, in a
// message box centred on the desktop: the standard 40 by 9 box, or a larger
// one when the text (a long path) does not fit it. Returns the command of
// the button pressed (cmCancel for Esc).
std::uint16_t ShowMessage(int key, std::string_view parameter, std::uint16_t options);

// The same for a text of its own (already formatted).
std::uint16_t ShowTextBox(const std::string& text, std::uint16_t options);

// A file name (UTF-8, as the file system spells it) as a message shows it:
// control characters as \xNN, characters the code page lacks as "?".
std::string DisplayPath(std::string_view path);

// The same in a box with the given bounds (desktop coordinates).
std::uint16_t ShowMessageAt(const tui::TRect& bounds, int key, std::string_view parameter,
                            std::uint16_t options);

// Where the replace prompt goes on a desktop of the given size and screen
// origin so that it never covers the line being replaced: a 40 by 7 box,
// centred across, near the top, or near the bottom when the editor's cursor
// (screen row cursor_row) is at or above the row just below the top box.
tui::TRect ReplacePromptBounds(tui::TPoint desktop_size, tui::TPoint desktop_origin,
                               int cursor_row);

}  // namespace sumvelta
