/*
 * Carries out two commands on the last run: showing its graphs and saving it as an HTML page. The
 * caller supplies the run and the formula session, other functions build the plots or the page,
 * and the outcome becomes a graph screen, a message box or a status line text.
 */
#include "app/last_run_commands.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/messages.h"
#include "app/resource_dialogs.h"
#include "app/status_line.h"
#include "desktop/lab_sheet_file.h"
#include "desktop/last_run_graphs.h"
#include "methodio/messages.h"
#include "resources/strings.h"

namespace sumvelta {

void ShowGraphOfLastRun(const LastRun& run, expr::Session& session, TGraphScreen& screen) {
  std::string why;
  const std::vector<plot::Plot> plots = LastRunPlots(run, session, why);
  if (plots.empty()) {
    ShowTextBox("\x03" + why, tui::mfInformation | tui::mfOKButton);
    return;
  }
  // The callback holds plots by reference, so it must not be called after this function returns.
  screen.Show([&plots](GraphOutput& output) { return ShowLastRunPlots(plots, output); });
}

std::string LabSheetSavedMessage(const std::string& path) {
  return "Saved the lab sheet in " + DisplayPath(std::filesystem::path(path).filename().string()) +
         ".";
}

void SaveLastRunAsHtml(const LastRun& run, expr::Session& session) {
  const std::optional<std::string> name =
      ChooseFileName("SaveRunHtmlDialog", LabSheetFileName(run.input_name));
  // A cancelled dialog and an empty name both end here, before the page is built.
  if (!name || name->empty()) return;
  const std::string page = LastRunLabSheet(run, session);
  const std::optional<LabSheetFailure> failure = WriteLabSheetFile(*name, page, run.input_name);
  if (!failure) {
    ShowStatusMessage(LabSheetSavedMessage(*name));
    return;
  }
  // The editor's messages: "Error creating file" or "Error writing file",
  // and why on a line of its own.
  const int key = failure->step == LabSheetFailure::Step::kCreate ? 4 : 3;
  std::string text = FormatMessage(key, DisplayPath(failure->path));
  // The input-file case is tested first, so the error code is turned into words only for other
  // failures.
  const std::string reason =
      failure->is_input ? "It is the input file of the run." : FileErrorReason(failure->error);
  if (!reason.empty()) text += "\n\x03" + reason;
  ShowTextBox(text, kErrorBox);
}

}  // namespace sumvelta
