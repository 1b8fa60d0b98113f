/*
 * Runs the method forms as dialogs and saves and restores them. The form keeps plain pointers to
 * its field controls in data order, so a formula problem's slot leads straight to its control and
 * the stream needs only subview references. OK and Graph pass through Valid, which runs the
 * dialog's own checks before the formula check. The templates at the end lead from a form kind
 * known at run time to its compile-time form type.
 */
#include "desktop/form_dialog.h"

#include <algorithm>
#include <array>
#include <utility>

#include "desktop/formula_check.h"
#include "methodio/form_records.h"
#include "platform/tui/controls/input_line.h"
#include "platform/tui/core/stream.h"
#include "platform/tui/editor/memo.h"

namespace sumvelta {

TFormDialog::TFormDialog(const tui::TRect& bounds, std::string title, std::size_t field_count)
    : tui::TDialog(bounds, std::move(title)), expected_fields_(field_count) {
  fields_.reserve(field_count);
}

TFormDialog::TFormDialog(tui::TStreamableInit, std::size_t field_count)
    : tui::TDialog(tui::streamableInit), expected_fields_(field_count) {}

void TFormDialog::HandleEvent(tui::TEvent& event) {
  tui::TDialog::HandleEvent(event);
  // The event is left as it is: whoever comes after may see it too.
  if (has_graph() && event.what == tui::evCommand && event.message.command == kGraphCommand &&
      GetState(tui::sfModal)) {
    EndModal(kGraphCommand);
  }
}

bool TFormDialog::Valid(std::uint16_t command) {
  // A form whose loading broke off has fewer fields than expected and is turned down here.
  if (command == tui::cmValid && fields_.size() != expected_fields_) return false;
  if (!tui::TDialog::Valid(command)) return false;
  if (command != tui::cmOK && !(command == kGraphCommand && has_graph())) return true;
  return FormulasAccepted(command == kGraphCommand);
}

bool TFormDialog::FormulasAccepted(bool graph) {
  // The check fills a record of its own from the controls as they stand; values that do not
  // convert to a record skip the formula check and do not hold the form open.
  FormRecord record(kind());
  tui::TDataRecord values;
  GetData(values);
  if (!FromFormValues(values, record)) return true;
  const std::optional<FormulaProblem> problem = FindFormulaProblem(record);
  if (!problem || AskToGoOnAnyway(*problem, graph)) return true;
  if (problem->slot >= fields_.size()) return false;
  tui::TView* field = fields_[problem->slot];
  field->Select();
  const auto at = static_cast<int>(problem->field_offset);
  if (auto* line = dynamic_cast<tui::TInputLine*>(field)) {
    const int place = std::min(at, static_cast<int>(line->data.size()));
    line->curPos = line->selStart = line->selEnd = place;
    // The place in view: the line shows size().x - 2 characters.
    const int shown = std::max(1, line->size().x - 2);
    // Scrolls only as far as needed: with 20 characters shown and the place at 30, firstPos must
    // lie in 10 to 30, so 0 becomes 10 and 15 stays.
    line->firstPos = std::clamp(line->firstPos, std::max(0, place - shown), place);
    line->DrawView();
  } else if (auto* memo = dynamic_cast<tui::TMemo*>(field)) {
    memo->model().SetCursor(std::min(problem->field_offset, memo->model().size()));
    memo->Refresh();
  }
  return false;
}

void TFormDialog::Store(tui::TStream& s) const {
  tui::TDialog::Store(s);
  // The count takes one byte, so a stored form can have at most 255 fields.
  s.WriteU8(static_cast<std::uint8_t>(fields_.size()));
  for (const tui::TView* field : fields_) s.WriteSubview(*this, field);
}

void TFormDialog::Load(tui::TStream& s) {
  tui::TDialog::Load(s);
  const std::size_t count = s.ReadU8();
  fields_.clear();
  if (!s.Check(count == expected_fields_)) return;
  for (std::size_t i = 0; i < count; ++i) {
    tui::TView* field = s.ReadSubview<tui::TView>(*this);
    if (!s.Check(field != nullptr)) return;
    fields_.push_back(field);
  }
}

namespace {

using FormFactory = std::unique_ptr<TFormDialog> (*)(const tui::TRect&, std::string);

template <std::size_t... I>
constexpr std::array<FormFactory, kFormKindCount> Factories(std::index_sequence<I...>) {
  return {+[](const tui::TRect& bounds, std::string title) -> std::unique_ptr<TFormDialog> {
    return std::make_unique<TMethodForm<static_cast<FormKind>(I)>>(bounds, std::move(title));
  }...};
}

template <std::size_t... I>
void RegisterAll(std::index_sequence<I...>) {
  (tui::RegisterType<TMethodForm<static_cast<FormKind>(I)>>(
       FormLayoutOf(static_cast<FormKind>(I)).stream_id),
   ...);
}

}  // namespace

std::unique_ptr<TFormDialog> MakeFormDialog(FormKind kind, const tui::TRect& bounds,
                                            std::string title) {
  static constexpr auto kFactories = Factories(std::make_index_sequence<kFormKindCount>());
  return kFactories[static_cast<std::size_t>(kind)](bounds, std::move(title));
}

void RegisterFormDialogTypes() {
  RegisterAll(std::make_index_sequence<kFormKindCount>());
}

}  // namespace sumvelta
