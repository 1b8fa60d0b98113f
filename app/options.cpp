/*
 * Runs each options dialog as a round trip: the present setting goes into a data record, the
 * dialog works on that record, and any ending but Cancel carries it back into the program.
 */
#include "app/options.h"

#include <cstdint>
#include <memory>

#include "app/resource_dialogs.h"
#include "platform/tui/core/program.h"
#include "platform/tui/dialogs/mouse_dialog.h"
#include "resources/dialogs.h"

namespace sumvelta {

namespace {

constexpr std::uint16_t kMouseOptionsHelp = 47;

}  // namespace

void ChangeMouseOptions() {
  tui::TProgram* app = tui::TProgram::application;
  if (app == nullptr) return;
  auto dialog = std::make_unique<tui::TMouseOptionsDialog>();
  dialog->helpCtx = kMouseOptionsHelp;
  tui::TDataRecord record{std::int64_t{tui::TProgram::mouseReverse ? 1 : 0}};
  if (app->ExecuteDialog(std::move(dialog), &record) == tui::cmCancel) return;
  // Bit 0 alone is the reverse-buttons flag, matching the 1 or 0 put in above; an item of another
  // type changes nothing.
  if (const auto* bits = std::get_if<std::int64_t>(&record.front())) {
    tui::TProgram::mouseReverse = (*bits & 1) != 0;
  }
}

void ChangeColors() {
  tui::TProgram* app = tui::TProgram::application;
  if (app == nullptr) return;
  tui::TDataRecord record = PaletteRecord(app->AppPalette());
  if (ExecuteResourceDialog("ColorSelectDialog", &record) == tui::cmCancel) return;
  if (ApplyPaletteRecord(record, app->AppPalette())) app->Redraw();
}

}  // namespace sumvelta
