#pragma once
// The program's own command numbers, carried by the menu bar, the status
// line and the dialogs. The windowing layer's commands (quit 1 to search
// again 84) are its own.

#include <cstdint>

namespace sumvelta {

enum Command : std::uint16_t {
  cmToggleVideo = 104,
  cmCalculator = 105,
  cmAbout = 1002,
  cmMouseOptions = 1007,
  cmColors = 1008,
  cmSaveDesktop = 1010,
  cmRetrieveDesktop = 1011,
  cmShowClipboard = 1012,
  cmPrintFile = 1013,
  cmBisection = 2001,
  cmHorner = 2008,
  cmNeville = 2011,
  cmCompositeSimpson = 2021,
  cmEuler = 2031,
  cmGaussianElimination = 2041,
  cmPolynomialLeastSquares = 2061,
  cmPowerMethod = 2071,
  cmNewtonSystems = 2081,
  cmLinearShooting = 2091,
  cmPoissonFiniteDifference = 2101,
  cmMatrixAddition = 2111,
  cmMatrixSubtraction = 2112,
  cmMatrixMultiplication = 2113,
  // Commands of the dialogs.
  cmFileButton = 101,
  cmTemplateButton = 102,
  cmGraphButton = 1020,
  cmExecuteButton = 809,
};

// The windowing layer's commands as the menus use them.
enum PlatformCommand : std::uint16_t {
  cmQuit = 1, cmMenu = 3, cmClose = 4, cmZoom = 5, cmResize = 6, cmNext = 7, cmPrev = 8,
  cmHelp = 9, cmOK = 10, cmCancel = 11, cmYes = 12, cmNo = 13,
  cmCut = 20, cmCopy = 21, cmPaste = 22, cmUndo = 23, cmClear = 24, cmTile = 25, cmCascade = 26,
  cmNew = 30, cmOpen = 31, cmSave = 32, cmSaveAs = 33, cmChangeDir = 35, cmDosShell = 36,
  cmFind = 82, cmReplace = 83, cmSearchAgain = 84,
};

// Keyboard words (scan code and character) of the shortcuts.
enum KeyCode : std::uint16_t {
  kbF1 = 0x3B00, kbF2 = 0x3C00, kbF3 = 0x3D00, kbF4 = 0x3E00, kbF5 = 0x3F00, kbF6 = 0x4000,
  kbF10 = 0x4400, kbShiftF6 = 0x5900, kbCtrlF5 = 0x6200, kbAltF3 = 0x6A00, kbAltX = 0x2D00,
  kbAltP = 0x1900, kbAltBack = 0x0800, kbShiftDel = 0x0700, kbCtrlIns = 0x0400,
  kbShiftIns = 0x0500, kbCtrlDel = 0x0600,
};

}  // namespace sumvelta
