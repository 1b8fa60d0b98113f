#pragma once
// The method forms as dialog types. A form is a dialog whose field controls
// (input lines and memos) it knows by reference, in the order of its data
// record; it is stored as a dialog followed by those references. The forms
// with a Graph button also end their modal run with kGraphCommand, which,
// like OK, first validates the fields and copies them back into the record.
//
// Each form type is TMethodForm<Kind> for its kind of form and is
// registered under its own stream id (methodio/form_fields.h);
// "FormM_1Dlg" and "FormM_2Dlg" are two dialogs of one type.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "desktop/workflow_commands.h"
#include "methodio/form_fields.h"
#include "methods/catalogue.h"
#include "platform/tui/core/dialog.h"

namespace sumvelta {

class TFormDialog : public tui::TDialog {
 public:
  // A form with room for field_count fields.
  TFormDialog(const tui::TRect& bounds, std::string title, std::size_t field_count);

  // Inserts a field control (an input line or a memo) as the next field of
  // the data record and returns it.
  template <class T>
  T& AddField(std::unique_ptr<T> control) {
    T& ref = Insert(std::move(control));
    fields_.push_back(&ref);
    return ref;
  }
  // The field controls in data order (observers: the form owns them).
  const std::vector<tui::TView*>& fields() const { return fields_; }
  std::size_t expected_fields() const { return expected_fields_; }

  // Ends the modal run with kGraphCommand when the form has a Graph button.
  void HandleEvent(tui::TEvent& event) override;
  // Built correctly: every field is there. OK and Graph: the fields' own
  // checks, then the formulas (desktop/formula_check.h): one the language
  // cannot read is shown, and Go Back puts the cursor at its place in its
  // field and keeps the form open.
  bool Valid(std::uint16_t command) override;
  virtual FormKind kind() const = 0;

  // --- Streams: the dialog, then the number of fields and each field as
  // the index of its subview ---
  TFormDialog(tui::TStreamableInit, std::size_t field_count);
  void Store(tui::TStream& s) const override;
  void Load(tui::TStream& s) override;

 protected:
  virtual bool has_graph() const = 0;

  // The formula check of OK and Graph; false to keep the form open.
  bool FormulasAccepted(bool graph);

 private:
  std::size_t expected_fields_;
  std::vector<tui::TView*> fields_;
};

// The form type of one kind of form: its field count is its table's, and it
// has a Graph button when its methods have a graph (methods/catalogue.h).
template <FormKind Kind>
class TMethodForm final : public TFormDialog {
 public:
  static constexpr FormKind kKind = Kind;
  static constexpr bool kHasGraph = FormHasGraph(Kind);
  static constexpr std::size_t kFieldCount = FormLayoutOf(Kind).fields.size();

  TMethodForm(const tui::TRect& bounds, std::string title)
      : TFormDialog(bounds, std::move(title), kFieldCount) {}
  explicit TMethodForm(tui::TStreamableInit) : TFormDialog(tui::streamableInit, kFieldCount) {}
  FormKind kind() const override { return Kind; }

 protected:
  bool has_graph() const override { return kHasGraph; }
};

// A new, empty form of the kind's type (no fields yet).
std::unique_ptr<TFormDialog> MakeFormDialog(FormKind kind, const tui::TRect& bounds,
                                            std::string title);

// Registers every form type for object streams under its stream id
// (FormLayout::stream_id). Calling it again does nothing.
void RegisterFormDialogTypes();

}  // namespace sumvelta
