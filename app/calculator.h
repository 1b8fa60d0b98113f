#pragma once
// The calculator window: a one-row display that evaluates what is typed,
// between two static texts that list the language's functions, operators
// and keys. Several may be open at once; each keeps its own display.

#include <memory>

#include "app/calculator_model.h"
#include "platform/tui/core/dialog.h"
#include "platform/tui/core/view.h"

namespace sumvelta {

class TCalculatorDisplay : public tui::TView {
 public:
  explicit TCalculatorDisplay(const tui::TRect& bounds);

  // Blanks, with the model's shown text right-aligned one column in from
  // the right edge.
  void Draw() override;
  // Consumes every key that reaches it; keys bound on the status line or in
  // the menus act before it. It evaluates in the formula session of the
  // program it is shown in; outside one, keys change nothing.
  void HandleEvent(tui::TEvent& event) override;
  // {19}: the dialog's input-line colour.
  const tui::TPalette& GetPalette() const override;

  const CalculatorDisplayModel& model() const { return model_; }

  // --- Streams: the view, then the state (1 byte), the text (a length byte
  // and 37 characters) and the value (the 6-byte real) ---
  explicit TCalculatorDisplay(tui::TStreamableInit);
  void Store(tui::TStream& s) const override;
  void Load(tui::TStream& s) override;

 private:
  CalculatorDisplayModel model_;
};

class TCalculatorDialog : public tui::TDialog {
 public:
  // A 49 by 18 window titled "Calculator", centred on the desktop when it
  // is inserted, its display focused and empty.
  TCalculatorDialog();

  // Stored exactly as a dialog; loading finds the display among the subviews.
  explicit TCalculatorDialog(tui::TStreamableInit);
  void Load(tui::TStream& s) override;

  TCalculatorDisplay* display = nullptr;  // its own subview
};

}  // namespace sumvelta
