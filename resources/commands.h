#pragma once
// The program's own command numbers, carried by the menu bar, the status
// line and the dialogs. The windowing layer's commands (quit 1 to search
// again 84) and keyboard words are its own and only named here.

#include <cstdint>

#include "platform/tui/core/commands.h"
#include "platform/tui/core/keys.h"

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
  // The Print dialog's default button; the dialog ends with it.
  cmFilePrintButton = 808,
};

// The windowing layer's commands and keyboard words, as the menus use them.
using tui::cmQuit, tui::cmMenu, tui::cmClose, tui::cmZoom, tui::cmResize, tui::cmNext, tui::cmPrev,
    tui::cmHelp, tui::cmOK, tui::cmCancel, tui::cmYes, tui::cmNo, tui::cmCut, tui::cmCopy,
    tui::cmPaste, tui::cmUndo, tui::cmClear, tui::cmTile, tui::cmCascade, tui::cmNew, tui::cmOpen,
    tui::cmSave, tui::cmSaveAs, tui::cmDosShell, tui::cmFind, tui::cmReplace, tui::cmSearchAgain;
inline constexpr std::uint16_t cmChangeDir = tui::cmChDir;
using tui::kbF1, tui::kbF2, tui::kbF3, tui::kbF4, tui::kbF5, tui::kbF6, tui::kbF10, tui::kbShiftF6,
    tui::kbCtrlF5, tui::kbAltF3, tui::kbAltX, tui::kbAltP, tui::kbAltBack, tui::kbShiftDel,
    tui::kbCtrlIns, tui::kbShiftIns, tui::kbCtrlDel;

}  // namespace sumvelta
