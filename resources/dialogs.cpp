/*
 * Builds the shell's dialogs by key and converts palettes to and from dialog records. LoadDialog
 * asks Build first, then the workflow's dialogs, and centres whatever it gets; the caller owns the
 * result and has still to run it. The small builders insert controls in a fixed order, which
 * matters because later controls point to earlier ones and the data record follows that order.
 * PaletteRecord and ApplyPaletteRecord are the two ends of the colour dialog's exchange: one fills
 * the record before it runs, the other takes it back afterwards.
 */
#include "resources/dialogs.h"

#include <string>
#include <vector>

#include "platform/tui/controls/button.h"
#include "platform/tui/controls/cluster.h"
#include "platform/tui/controls/history.h"
#include "platform/tui/controls/input_line.h"
#include "platform/tui/controls/label.h"
#include "platform/tui/controls/static_text.h"
#include "platform/tui/core/commands.h"
#include "platform/tui/core/program.h"
#include "platform/tui/dialogs/chdir_dialog.h"
#include "platform/tui/dialogs/color_dialog.h"
#include "platform/tui/dialogs/file_dialog.h"
#include "resources/commands.h"
#include "resources/workflow_dialogs.h"

namespace sumvelta {

namespace {

using tui::TRect;

// History lists: the find and replacement texts, file names to open or
// print, and directories to change to or save in (shared by the
// change-directory dialog and Save file as, which records no file names).
constexpr std::uint8_t kFindHistory = 10;
// Separate from the find list, so replacement texts are not offered as search texts. Both
// FindDialog and ReplaceDialog use kFindHistory and so share earlier searches.
constexpr std::uint8_t kReplaceHistory = 11;
constexpr std::uint8_t kOpenHistory = 100;
constexpr std::uint8_t kSaveHistory = 101;

// The longest find or replacement text.
constexpr int kSearchTextLength = 80;

std::unique_ptr<tui::TDialog> AboutDialog() {
  auto dialog = std::make_unique<tui::TDialog>(TRect(0, 0, 40, 15), "About");
  dialog->helpCtx = tui::hcNoContext;
  // The newline leaves the first row empty and \x03 centres its line. The escape ends at the S
  // because S is no hex digit; a text starting with A to F there would be read as part of the
  // escape.
  dialog->Insert(std::make_unique<tui::TStaticText>(TRect(1, 1, 39, 14), "\n\x03Sumvelta for DOS"));
  // One tilde: K is the hot key and the highlight runs to the end.
  dialog->Insert(
      std::make_unique<tui::TButton>(TRect(15, 12, 25, 14), "O~K", tui::cmOK, tui::bfDefault));
  return dialog;
}

std::unique_ptr<tui::TDialog> FileDialog(std::string title, std::uint16_t help,
                                         std::uint8_t history, std::string button,
                                         std::uint16_t command, std::uint16_t options) {
  // The dialog starts with the wildcard "*.*"; command is what its main button issues, and so what
  // the caller sees when a file is chosen.
  auto dialog = std::make_unique<tui::TFileDialog>("*.*", std::move(title), "~N~ame",
                                                   std::move(button), command, history, options);
  dialog->helpCtx = help;
  return dialog;
}

// A text line with its label and history at row y; the line is returned.
tui::TInputLine& SearchText(tui::TDialog& dialog, int y, int right, const char* label,
                            int label_right, std::uint8_t history) {
  // The line goes in first because the label and the history below take its address. The dialog
  // owns all three, so the returned reference is valid only while the dialog lives. In FindDialog,
  // with y 3 and right 32, the line covers columns 3 to 31, the history button 32 to 34, and the
  // label stands on row 2.
  auto& line = dialog.Insert(
      std::make_unique<tui::TInputLine>(TRect(3, y, right, y + 1), kSearchTextLength));
  dialog.Insert(std::make_unique<tui::TLabel>(TRect(2, y - 1, label_right, y), label, &line));
  dialog.Insert(std::make_unique<tui::THistory>(TRect(right, y, right + 3, y + 1), &line, history));
  return line;
}

std::unique_ptr<tui::TDialog> FindDialog() {
  auto dialog = std::make_unique<tui::TDialog>(TRect(0, 0, 38, 12), "Find");
  dialog->helpCtx = tui::hcNoContext;
  SearchText(*dialog, 3, 32, "~T~ext to find", 15, kFindHistory);
  // Inserted after the text line so that the record is the find text, then the option bits.
  dialog->Insert(std::make_unique<tui::TCheckBoxes>(
      TRect(3, 5, 35, 7), std::vector<std::string>{"~C~ase sensitive", "~W~hole words only"}));
  dialog->Insert(
      std::make_unique<tui::TButton>(TRect(14, 9, 24, 11), "O~K~", tui::cmOK, tui::bfDefault));
  dialog->Insert(
      std::make_unique<tui::TButton>(TRect(26, 9, 36, 11), "Cancel", tui::cmCancel, tui::bfNormal));
  // Leaves the focus on the text line, so the user can type at once.
  dialog->SelectNext(true);
  return dialog;
}

std::unique_ptr<tui::TDialog> ReplaceDialog() {
  auto dialog = std::make_unique<tui::TDialog>(TRect(0, 0, 40, 16), "Replace");
  dialog->helpCtx = tui::hcNoContext;
  SearchText(*dialog, 3, 34, "~T~ext to find", 15, kFindHistory);
  SearchText(*dialog, 6, 34, "~N~ew text", 12, kReplaceHistory);
  // Box n sets bit n of the options, so the order of the strings is part of the record: prompt and
  // replace all together give 4 + 8 = 12. The first two boxes match FindDialog's, which keeps bits
  // 1 and 2 the same in both records.
  dialog->Insert(std::make_unique<tui::TCheckBoxes>(
      TRect(3, 8, 37, 12), std::vector<std::string>{"~C~ase sensitive", "~W~hole words only",
                                                    "~P~rompt on replace", "~R~eplace all"}));
  dialog->Insert(
      std::make_unique<tui::TButton>(TRect(17, 13, 27, 15), "O~K~", tui::cmOK, tui::bfDefault));
  dialog->Insert(std::make_unique<tui::TButton>(TRect(28, 13, 38, 15), "Cancel", tui::cmCancel,
                                                tui::bfNormal));
  dialog->SelectNext(true);
  return dialog;
}

// The groups of the colour dialog and the palette entries their items edit.
// The help viewer's entries (128 to 135) are in no group, so the dialog
// cannot change them.
std::vector<tui::TColorGroup> ColorGroups() {
  // Each number is an index into the application palette, not a colour. Entries 2 to 7 are also
  // those the status line's palette maps to, so the Menus items recolour that line too.
  return {
      {"Desktop", {{"Color", 1}}},
      {"Menus",
       {{"Normal", 2},
        {"Disabled", 3},
        {"Shortcut", 4},
        {"Selected", 5},
        {"Selected disabled", 6},
        {"Shortcut selected", 7}}},
      {"Dialogs/App's",
       {{"Frame/background", 33}, {"Frame icons", 34},      {"Scroll bar page", 35},
        {"Scroll bar icons", 36}, {"Static text", 37},      {"Label normal", 38},
        {"Label selected", 39},   {"Label shortcut", 40},   {"Button normal", 41},
        {"Button default", 42},   {"Button selected", 43},  {"Button disabled", 44},
        {"Button shortcut", 45},  {"Button shadow", 46},    {"Cluster normal", 47},
        {"Cluster selected", 48}, {"Cluster shortcut", 49}, {"Input normal", 50},
        {"Input selected", 51},   {"Input arrow", 52},      {"History button", 53},
        {"History sides", 54},    {"History bar page", 55}, {"History bar icons", 56},
        {"List normal", 57},      {"List focused", 58},     {"List selected", 59},
        {"List divider", 60},     {"Information pane", 61}}},
      {"Editor",
       {{"Frame passive", 8},
        {"Frame active", 9},
        {"Frame icons", 10},
        {"Scroll bar page", 11},
        {"Scroll bar icons", 12},
        {"Normal text", 13}}},
  };
}

std::unique_ptr<tui::TDialog> ColorSelectDialog() {
  const tui::TProgram* app = tui::TProgram::application;
  // Without a running application the dialog is built for colour.
  const bool monochrome = app != nullptr && app->paletteMode() == tui::apMonochrome;
  auto dialog = std::make_unique<tui::TColorDialog>(ColorGroups(), monochrome);
  dialog->helpCtx = 48;
  return dialog;
}

// Standard reports or reports with the Steps lines; its record is the
// radio buttons' index (0 Standard, 1 Steps).
std::unique_ptr<tui::TDialog> ReportDetailDialog() {
  auto dialog = std::make_unique<tui::TDialog>(TRect(0, 0, 36, 9), "Report Detail");
  dialog->helpCtx = 23;
  // The order of the strings fixes the record's value, so a new choice belongs at the end.
  auto& buttons = dialog->Insert(std::make_unique<tui::TRadioButtons>(
      TRect(3, 3, 33, 5), std::vector<std::string>{"~S~tandard", "S~t~eps"}));
  dialog->Insert(std::make_unique<tui::TLabel>(TRect(2, 2, 20, 3), "~R~eports", &buttons));
  dialog->Insert(
      std::make_unique<tui::TButton>(TRect(8, 6, 18, 8), "O~K~", tui::cmOK, tui::bfDefault));
  dialog->Insert(
      std::make_unique<tui::TButton>(TRect(20, 6, 30, 8), "Cancel", tui::cmCancel, tui::bfNormal));
  dialog->SelectNext(true);
  return dialog;
}

std::unique_ptr<tui::TDialog> ChDirDialog() {
  auto dialog = std::make_unique<tui::TChDirDialog>(kSaveHistory);
  dialog->helpCtx = 46;
  return dialog;
}

// Keys are compared exactly, including case. An unknown key gives null, which LoadDialog takes as
// the sign to look among the workflow's dialogs.
std::unique_ptr<tui::TDialog> Build(std::string_view key) {
  if (key == "AboutDialog") return AboutDialog();
  if (key == "FileOpenDialog") {
    return FileDialog("Open a File", 28, kOpenHistory, "~O~pen", tui::cmFileOpen, tui::fdMustExist);
  }
  if (key == "SaveAsDialog") {
    // Saving ends with cmFileOpen, as opening does; only the print dialog has a command of its
    // own. There is no fdMustExist here, since the file to save may be new.
    return FileDialog("Save file as", tui::hcNoContext, kSaveHistory, "O~K~", tui::cmFileOpen,
                      tui::fdDirectoryHistory);
  }
  if (key == "SaveRunHtmlDialog") {
    return FileDialog("Save Run as HTML", 26, kSaveHistory, "O~K~", tui::cmFileOpen,
                      tui::fdDirectoryHistory);
  }
  if (key == "FilePrintDialog") {
    return FileDialog("Print a File", 29, kOpenHistory, "~P~rint", cmFilePrintButton,
                      tui::fdMustExist);
  }
  if (key == "ChDirDialog") return ChDirDialog();
  if (key == "FindDialog") return FindDialog();
  if (key == "ReplaceDialog") return ReplaceDialog();
  if (key == "ColorSelectDialog") return ColorSelectDialog();
  if (key == "ReportDetailDialog") return ReportDetailDialog();
  return nullptr;
}

}  // namespace

std::unique_ptr<tui::TDialog> LoadDialog(std::string_view key) {
  std::unique_ptr<tui::TDialog> dialog = Build(key);
  // A key known to Build hides the same key among the workflow's dialogs.
  if (!dialog) dialog = LoadWorkflowDialog(key);
  if (dialog) dialog->options |= tui::ofCentered;
  return dialog;
}

tui::TDataRecord PaletteRecord(const tui::TPalette& palette) {
  const auto& bytes = palette.entries();
  // Built from a range rather than a C string, so a zero attribute byte does not cut the record
  // short.
  return {std::string(bytes.begin(), bytes.end())};
}

bool ApplyPaletteRecord(const tui::TDataRecord& record, tui::TPalette& palette) {
  if (record.empty()) return false;
  const auto* text = std::get_if<std::string>(&record.front());
  // get_if gives null when the entry holds another type. The size must match because views look up
  // entries by fixed index. Both checks come before the assignment, so a refused record leaves the
  // palette as it was.
  if (text == nullptr || static_cast<int>(text->size()) != palette.size()) return false;
  // Going back to uint8_t restores bytes above 127 even where char is signed: 0xF0 is held as -16
  // and becomes 240 again.
  palette = tui::TPalette(std::vector<std::uint8_t>(text->begin(), text->end()));
  return true;
}

}  // namespace sumvelta
