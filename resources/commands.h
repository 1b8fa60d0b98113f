#pragma once
// The program's own command numbers, carried by the menu bar, the status
// line and the dialogs. The method commands are the catalogue's
// (methods/catalogue.h) and the workflow's dialog commands the workflow's
// (desktop/workflow_commands.h); they are only named here. The windowing
// layer's commands (quit 1 to search again 84) and keyboard words are its
// own and only named here too.

#include <cstdint>

#include "desktop/workflow_commands.h"
#include "methods/catalogue.h"
#include "platform/tui/core/commands.h"
#include "platform/tui/core/keys.h"

namespace sumvelta {

enum Command : std::uint16_t {
  cmToggleVideo = 104,
  cmCalculator = 105,
  // Below 256, so that it can be disabled while there is no last run.
  cmCopyAsCsv = 106,
  // Tools, Graph of Last Run and Save Run as HTML: below 256 as well.
  cmGraphLastRun = 107,
  cmSaveRunAsHtml = 108,
  cmAbout = 1002,
  cmMouseOptions = 1007,
  cmColors = 1008,
  cmSaveDesktop = 1010,
  cmRetrieveDesktop = 1011,
  cmShowClipboard = 1012,
  cmPrintFile = 1013,
  cmRunFileInWindow = 1014,
  cmReportDetail = 1015,
  // Commands of the dialogs.
  cmFileButton = kFileCommand,
  cmTemplateButton = kTemplateCommand,
  cmGraphButton = kGraphCommand,
  cmExecuteButton = kExecuteCommand,
  cmFormButton = kFormCommand,
  // The Print dialog's default button; the dialog ends with it.
  cmFilePrintButton = 808,
};

// The method commands, as the menus and the tests name them.
inline constexpr std::uint16_t cmBisection = Method(MethodId::kBisection).command;
inline constexpr std::uint16_t cmHorner = Method(MethodId::kHorner).command;
inline constexpr std::uint16_t cmNeville = Method(MethodId::kNeville).command;
inline constexpr std::uint16_t cmCompositeSimpson = Method(MethodId::kSimpson).command;
inline constexpr std::uint16_t cmEuler = Method(MethodId::kEuler).command;
inline constexpr std::uint16_t cmMatrixAddition = Method(MethodId::kMatrixAddition).command;
inline constexpr std::uint16_t cmMatrixSubtraction = Method(MethodId::kMatrixSubtraction).command;
inline constexpr std::uint16_t cmMatrixMultiplication =
    Method(MethodId::kMatrixMultiplication).command;
inline constexpr std::uint16_t cmGaussianElimination =
    Method(MethodId::kGaussianElimination).command;
inline constexpr std::uint16_t cmPolynomialLeastSquares = Method(MethodId::kLeastSquares).command;
inline constexpr std::uint16_t cmPowerMethod = Method(MethodId::kPowerMethod).command;
inline constexpr std::uint16_t cmNewtonSystems = Method(MethodId::kNewtonSystems).command;
inline constexpr std::uint16_t cmLinearShooting = Method(MethodId::kLinearShooting).command;
inline constexpr std::uint16_t cmPoissonFiniteDifference = Method(MethodId::kPoisson).command;

// The windowing layer's commands and keyboard words, as the menus use them.
using tui::cmQuit, tui::cmMenu, tui::cmClose, tui::cmZoom, tui::cmResize, tui::cmNext, tui::cmPrev,
    tui::cmHelp, tui::cmOK, tui::cmCancel, tui::cmYes, tui::cmNo, tui::cmCut, tui::cmCopy,
    tui::cmPaste, tui::cmUndo, tui::cmClear, tui::cmTile, tui::cmCascade, tui::cmNew, tui::cmOpen,
    tui::cmSave, tui::cmSaveAs, tui::cmDosShell, tui::cmFind, tui::cmReplace, tui::cmSearchAgain;
inline constexpr std::uint16_t cmChangeDir = tui::cmChDir;
using tui::kbF1, tui::kbF2, tui::kbF3, tui::kbF4, tui::kbF5, tui::kbF6, tui::kbF9, tui::kbF10,
    tui::kbShiftF6, tui::kbCtrlF5, tui::kbCtrlF9, tui::kbAltF3, tui::kbAltX, tui::kbAltP,
    tui::kbAltBack, tui::kbShiftDel, tui::kbCtrlIns, tui::kbShiftIns, tui::kbCtrlDel;

}  // namespace sumvelta
