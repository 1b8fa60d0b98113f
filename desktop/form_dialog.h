#pragma once
// The method forms as dialog types. A form is a dialog whose field controls
// (input lines and memos) it knows by reference, in the order of its data
// record; it is stored as a dialog followed by those references. The forms
// with a Graph button also end their modal run with kGraphCommand, which,
// like OK, first validates the fields and copies them back into the record.
//
// Each form type is TMethodForm<Record> for its data record and is
// registered under a stream id of its own (app/stream_types.h);
// "FormM_1Dlg" and "FormM_2Dlg" are two dialogs of one type.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "desktop/workflow_commands.h"
#include "methodio/form_records.h"
#include "platform/tui/core/dialog.h"

namespace sumvelta {

// The forms that have a Graph button.
template <class Record>
inline constexpr bool kFormHasGraph =
    std::is_same_v<Record, BisectionForm> || std::is_same_v<Record, HornerForm> ||
    std::is_same_v<Record, NevilleForm> || std::is_same_v<Record, SimpsonForm> ||
    std::is_same_v<Record, LeastSquaresForm>;

// The number of fields of a data record.
template <class Record>
inline constexpr std::size_t kFieldCount =
    std::tuple_size_v<decltype(std::declval<Record&>().Fields())>;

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
  // Built correctly: every field is there.
  bool Valid(std::uint16_t command) override;

  // --- Streams: the dialog, then the number of fields and each field as
  // the index of its subview ---
  TFormDialog(tui::TStreamableInit, std::size_t field_count);
  void Store(tui::TStream& s) const override;
  void Load(tui::TStream& s) override;

 protected:
  virtual bool has_graph() const = 0;

 private:
  std::size_t expected_fields_;
  std::vector<tui::TView*> fields_;
};

// The form type of one data record.
template <class Record>
class TMethodForm final : public TFormDialog {
 public:
  using RecordType = Record;
  static constexpr bool kHasGraph = kFormHasGraph<Record>;

  TMethodForm(const tui::TRect& bounds, std::string title)
      : TFormDialog(bounds, std::move(title), kFieldCount<Record>) {}
  explicit TMethodForm(tui::TStreamableInit)
      : TFormDialog(tui::streamableInit, kFieldCount<Record>) {}

 protected:
  bool has_graph() const override { return kHasGraph; }
};

using TBisectionFormDialog = TMethodForm<BisectionForm>;
using THornerFormDialog = TMethodForm<HornerForm>;
using TNevilleFormDialog = TMethodForm<NevilleForm>;
using TSimpsonFormDialog = TMethodForm<SimpsonForm>;
using TEulerFormDialog = TMethodForm<EulerForm>;
using TMatrixSumFormDialog = TMethodForm<MatrixSumForm>;
using TMatrixProductFormDialog = TMethodForm<MatrixProductForm>;
using TGaussFormDialog = TMethodForm<GaussForm>;
using TLeastSquaresFormDialog = TMethodForm<LeastSquaresForm>;
using TPowerFormDialog = TMethodForm<PowerForm>;
using TNewtonFormDialog = TMethodForm<NewtonForm>;
using TShootingFormDialog = TMethodForm<ShootingForm>;
using TPoissonFormDialog = TMethodForm<PoissonForm>;

}  // namespace sumvelta
