#pragma once
// The fixed stream ids of the windowing layer's classes. A stored object
// starts with its class's id, so these numbers are part of every saved file:
// never renumber one, never reuse a retired one. The layer uses 1 to 999;
// programs number their own classes from 1000 on.

#include <cstdint>

namespace tui {

// 0 is no class: the empty-object record (a null pointer).
inline constexpr std::uint16_t kNullStreamId = 0;

// Views and groups: 1-19.
inline constexpr std::uint16_t idView = 1;
inline constexpr std::uint16_t idFrame = 2;
inline constexpr std::uint16_t idGroup = 3;
inline constexpr std::uint16_t idWindow = 4;
inline constexpr std::uint16_t idDialog = 5;
inline constexpr std::uint16_t idDesktop = 6;
inline constexpr std::uint16_t idBackground = 7;
// 8-19: kept for later core views (the program and application are rebuilt,
// never stored).

// Controls: 20-39.
inline constexpr std::uint16_t idButton = 20;
inline constexpr std::uint16_t idStaticText = 21;
inline constexpr std::uint16_t idLabel = 22;
inline constexpr std::uint16_t idInputLine = 23;
inline constexpr std::uint16_t idCheckBoxes = 24;
inline constexpr std::uint16_t idRadioButtons = 25;
inline constexpr std::uint16_t idListViewer = 26;
inline constexpr std::uint16_t idListBox = 27;
inline constexpr std::uint16_t idScrollBar = 28;
inline constexpr std::uint16_t idScroller = 29;
inline constexpr std::uint16_t idHistory = 30;
inline constexpr std::uint16_t idHistoryViewer = 31;
inline constexpr std::uint16_t idHistoryWindow = 32;
// 33-39: kept for later controls.

// Menus and the status line: 40-49, kept. They are built in code at start-up
// and never stored.

// Resources and strings: 50-59, kept; 52 is the string list.
inline constexpr std::uint16_t idStringList = 52;

// Validators: 60-69.
inline constexpr std::uint16_t idValidator = 60;
inline constexpr std::uint16_t idFilterValidator = 61;
inline constexpr std::uint16_t idRangeValidator = 62;
// 63-69: kept for later validators.

// Editors: 70-89, kept: editor, memo, file editor, indicator, edit window.
inline constexpr std::uint16_t idEditor = 70;
inline constexpr std::uint16_t idMemo = 71;
inline constexpr std::uint16_t idFileEditor = 72;
inline constexpr std::uint16_t idIndicator = 73;
inline constexpr std::uint16_t idEditWindow = 74;

// File and directory dialogs: 90-119, kept: the file dialog, its input line,
// file list, information pane and sorted list, the directory list and the
// change-directory dialog.
inline constexpr std::uint16_t idFileDialog = 90;
inline constexpr std::uint16_t idFileInputLine = 91;
inline constexpr std::uint16_t idFileList = 92;
inline constexpr std::uint16_t idFileInfoPane = 93;
inline constexpr std::uint16_t idSortedListBox = 94;
inline constexpr std::uint16_t idDirListBox = 95;
inline constexpr std::uint16_t idChDirDialog = 96;

// The colour dialog and its parts: 120-139, kept.
inline constexpr std::uint16_t idColorDialog = 120;
inline constexpr std::uint16_t idColorSelector = 121;
inline constexpr std::uint16_t idMonoSelector = 122;
inline constexpr std::uint16_t idColorDisplay = 123;
inline constexpr std::uint16_t idColorGroupList = 124;
inline constexpr std::uint16_t idColorItemList = 125;

// Help: 140-149, kept: the help window and its viewer.
inline constexpr std::uint16_t idHelpWindow = 140;
inline constexpr std::uint16_t idHelpViewer = 141;

// The mouse options dialog and its double-click tester: 150-159.
inline constexpr std::uint16_t idMouseOptionsDialog = 150;
inline constexpr std::uint16_t idDoubleClickTester = 151;

// 160-999: free for the layer's classes to come.

}  // namespace tui
