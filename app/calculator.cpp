/*
 * Shows the calculator as a dialog around a one-row view. The view passes each key's character to
 * its display model, together with the formula session found from its place in the program, and
 * then redraws from the model's text. The dialog owns the view as a subview and also keeps a plain
 * pointer to it, which has to be found again after loading. Storing and loading handle the model's
 * fields in one fixed order.
 */
#include "app/calculator.h"

#include "app/calculator_text.h"
#include "app/formula_session_owner.h"
#include "platform/tui/controls/static_text.h"
#include "platform/tui/core/group.h"
#include "platform/tui/core/stream.h"

namespace sumvelta {

TCalculatorDisplay::TCalculatorDisplay(const tui::TRect& bounds) : tui::TView(bounds) {
  options |= tui::ofSelectable;
  eventMask = tui::evKeyDown | tui::evBroadcast;
  // The cursor waits in the blank column after the text, where typing goes.
  SetCursor(size().x - 1, 0);
  ShowCursor();
}

const tui::TPalette& TCalculatorDisplay::GetPalette() const {
  static const tui::TPalette p = {19};
  return p;
}

void TCalculatorDisplay::Draw() {
  const std::uint8_t color = MapColor(1);
  const int width = size().x;
  tui::TDrawBuffer b;
  b.MoveChar(0, ' ', color, width);
  const std::string shown = model_.Shown();
  const int length = static_cast<int>(shown.size());
  // The start column is counted back from the right edge: in the dialog's 39-column display a
  // 3-character text starts at column 35 and ends at 37, leaving column 38 for the cursor.
  b.MoveStr(width - 1 - length, shown, color);
  WriteLine(0, 0, width, 1, b);
}

void TCalculatorDisplay::HandleEvent(tui::TEvent& event) {
  tui::TView::HandleEvent(event);
  if (event.what != tui::evKeyDown) return;
  if (expr::Session* session = FindFormulaSession(*this)) {
    model_.HandleChar(event.keyDown.charCode(), *session);
  }
  // Cleared even when no session was found, so the key does not travel on to other views.
  ClearEvent(event);
  DrawView();
}

TCalculatorDialog::TCalculatorDialog() : tui::TDialog(tui::TRect(15, 2, 64, 20), "Calculator") {
  options |= tui::ofCentered | tui::ofFirstClick;
  Insert(std::make_unique<tui::TStaticText>(tui::TRect(2, 4, 47, 11),
                                            "Functions Available:\n"
                                            "abs   arccos  arcsin  arctan  cos  cot   exp\n"
                                            "log2  log10   ln      sin     sqr  sqrt  tan\n"
                                            "\n"
                                            "Operators Available: * / + - ^ ( )\n"
                                            "\n"
                                            "Constants Available: e (exponential)    pi"));
  display = &Insert(std::make_unique<TCalculatorDisplay>(tui::TRect(5, 2, 44, 3)));
  // Code-page character 27 is the left arrow.
  Insert(std::make_unique<tui::TStaticText>(tui::TRect(2, 12, 47, 17),
                                            "Scientific notation requires + and -\n"
                                            "For example: 1.0e+12, 1.0E-15.\n"
                                            "\n"
                                            "<ESC> to Clear, Backspace <\x1b> to delete,\n"
                                            "<=> or <enter> to execute."));
}

// --- Streams ---

TCalculatorDisplay::TCalculatorDisplay(tui::TStreamableInit) : tui::TView(tui::streamableInit) {}

// The position of an error is not stored, so a failed display comes back as plain "Error".
void TCalculatorDisplay::Store(tui::TStream& s) const {
  tui::TView::Store(s);
  s.WriteU8(static_cast<std::uint8_t>(model_.state()));
  s.WriteFixedString(model_.text(), kCalculatorTextLength);
  s.WriteReal(model_.value().value());
}

// Reads in the order Store writes. All three fields are taken before the state is checked, and a
// state byte above 2 leaves the model as it was.
void TCalculatorDisplay::Load(tui::TStream& s) {
  tui::TView::Load(s);
  const std::uint8_t state = s.ReadU8();
  std::string text = s.ReadFixedString(kCalculatorTextLength);
  const Real value(static_cast<long double>(s.ReadReal()));
  if (!s.Check(state <= static_cast<std::uint8_t>(CalcState::kFailed))) return;
  model_.Restore(static_cast<CalcState>(state), std::move(text), value);
}

TCalculatorDialog::TCalculatorDialog(tui::TStreamableInit) : tui::TDialog(tui::streamableInit) {}

void TCalculatorDialog::Load(tui::TStream& s) {
  tui::TDialog::Load(s);
  // The pointer stays null when the loaded subviews include no display, so it must be tested
  // before use after a load.
  display = nullptr;
  for (const auto& v : subviews()) {
    if (auto* d = dynamic_cast<TCalculatorDisplay*>(v.get())) {
      display = d;
      break;
    }
  }
}

}  // namespace sumvelta
