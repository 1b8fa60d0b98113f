#pragma once
// Command numbers of the windowing layer. Commands 0 to 255 can be disabled
// (see TCommandSet); commands above 255 are always enabled. Applications
// number their own commands from 100 on, clear of the ones below.

#include <cstdint>

namespace tui {

// asked of a view right after it is built: may it be used?
inline constexpr std::uint16_t cmValid = 0;
inline constexpr std::uint16_t cmQuit = 1;
inline constexpr std::uint16_t cmError = 2;
inline constexpr std::uint16_t cmMenu = 3;
inline constexpr std::uint16_t cmClose = 4;
inline constexpr std::uint16_t cmZoom = 5;
inline constexpr std::uint16_t cmResize = 6;
inline constexpr std::uint16_t cmNext = 7;
inline constexpr std::uint16_t cmPrev = 8;
inline constexpr std::uint16_t cmHelp = 9;

// Dialog results.
inline constexpr std::uint16_t cmOK = 10;
inline constexpr std::uint16_t cmCancel = 11;
inline constexpr std::uint16_t cmYes = 12;
inline constexpr std::uint16_t cmNo = 13;
inline constexpr std::uint16_t cmDefault = 14;  // broadcast: the default button should press itself

// Editing.
inline constexpr std::uint16_t cmCut = 20;
inline constexpr std::uint16_t cmCopy = 21;
inline constexpr std::uint16_t cmPaste = 22;
inline constexpr std::uint16_t cmUndo = 23;
inline constexpr std::uint16_t cmClear = 24;

// Desktop arrangement.
inline constexpr std::uint16_t cmTile = 25;
inline constexpr std::uint16_t cmCascade = 26;

// Files and the shell.
inline constexpr std::uint16_t cmNew = 30;
inline constexpr std::uint16_t cmOpen = 31;
inline constexpr std::uint16_t cmSave = 32;
inline constexpr std::uint16_t cmSaveAs = 33;
inline constexpr std::uint16_t cmSaveAll = 34;
inline constexpr std::uint16_t cmChDir = 35;
inline constexpr std::uint16_t cmDosShell = 36;
inline constexpr std::uint16_t cmCloseAll = 37;

// Broadcasts among views (never shown to the user).
inline constexpr std::uint16_t cmReceivedFocus = 50;  // infoPtr: the view that got the focus
// infoPtr: the view that lost it; also a Valid() question
inline constexpr std::uint16_t cmReleasedFocus = 51;
inline constexpr std::uint16_t cmCommandSetChanged = 52;
inline constexpr std::uint16_t cmScrollBarChanged = 53;  // infoPtr: the scroll bar
inline constexpr std::uint16_t cmScrollBarClicked = 54;  // infoPtr: the scroll bar
inline constexpr std::uint16_t cmSelectWindowNum = 55;   // infoLong: the window number
inline constexpr std::uint16_t cmListItemSelected = 56;  // infoPtr: the list viewer
// input lines with a history should record their text now
inline constexpr std::uint16_t cmRecordHistory = 60;
// infoPtr: a button that took the focus from the default button, or gave it back
inline constexpr std::uint16_t cmGrabDefault = 61;
inline constexpr std::uint16_t cmReleaseDefault = 62;

// Searching in editors.
inline constexpr std::uint16_t cmFind = 82;
inline constexpr std::uint16_t cmReplace = 83;
inline constexpr std::uint16_t cmSearchAgain = 84;

// File and directory dialogs.
inline constexpr std::uint16_t cmFileOpen = 800;
inline constexpr std::uint16_t cmRevert = 805;

// The help context of a view that has none of its own.
inline constexpr std::uint16_t hcNoContext = 0;

}  // namespace tui
