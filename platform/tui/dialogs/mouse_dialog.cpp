/*
 * Lets the user set the double-click delay and try it out before accepting it. A move of the
 * scroll bar arrives as a broadcast and is written straight to TProgram::doubleDelay, so the
 * tester strip already reacts to the new delay. The constructor stores the old delay first, and a
 * cancel command writes it back.
 */
#include "platform/tui/dialogs/mouse_dialog.h"

#include "platform/tui/controls/button.h"
#include "platform/tui/controls/cluster.h"
#include "platform/tui/controls/label.h"
#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/core/program.h"

namespace tui {

// --- TDoubleClickTester ---

TDoubleClickTester::TDoubleClickTester(const TRect& bounds, std::string text_value)
    : TStaticText(bounds, std::move(text_value)) {}

const TPalette& TDoubleClickTester::GetPalette() const {
  static const TPalette p = {7, 8};
  return p;
}

void TDoubleClickTester::Draw() {
  const std::uint8_t color = MapColor(highlighted ? 2 : 1);
  TDrawBuffer b;
  b.MoveChar(0, ' ', color, size().x);
  b.MoveStr(0, text, color);
  WriteLine(0, 0, size().x, size().y, b);
}

void TDoubleClickTester::HandleEvent(TEvent& event) {
  TStaticText::HandleEvent(event);
  if (event.what != evMouseDown) return;
  if (event.mouse.doubleClick) {
    highlighted = !highlighted;
    DrawView();
  }
  // Single presses are cleared too, so no press on the strip travels on.
  ClearEvent(event);
}

// --- TMouseOptionsDialog ---

TMouseOptionsDialog::TMouseOptionsDialog()
    : TDialog(TRect(0, 0, 34, 12), "Mouse options"), savedDelay(TProgram::doubleDelay) {
  options |= ofCentered;
  // The bar's range is set before it joins the dialog, so that building the
  // dialog never changes the delay.
  auto bar = std::make_unique<TScrollBar>(TRect(3, 4, 30, 5));
  bar->SetParams(TProgram::doubleDelay, 1, 20, 20, 1);
  bar->options |= ofSelectable;
  delayBar = &Insert(std::move(bar));
  Insert(std::make_unique<TLabel>(TRect(2, 2, 21, 3), "~M~ouse double click", delayBar));
  Insert(std::make_unique<TDoubleClickTester>(TRect(3, 3, 30, 4), "Fast       Medium      Slow"));
  Insert(std::make_unique<TCheckBoxes>(TRect(3, 6, 30, 7),
                                       std::vector<std::string>{"~R~everse mouse buttons"}));
  Insert(std::make_unique<TButton>(TRect(9, 9, 19, 11), "O~K~", cmOK, bfDefault));
  Insert(std::make_unique<TButton>(TRect(21, 9, 31, 11), "Cancel", cmCancel, bfNormal));
  SelectNext(true);
}

void TMouseOptionsDialog::HandleEvent(TEvent& event) {
  // Checked before TDialog sees the event, since the base class may consume the command.
  if (event.what == evCommand && event.message.command == cmCancel) {
    TProgram::doubleDelay = savedDelay;
  }
  TDialog::HandleEvent(event);
  // The sender is compared with delayBar, so a broadcast from some other scroll bar does not
  // change the delay.
  if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
      delayBar != nullptr && event.message.infoPtr == delayBar) {
    TProgram::doubleDelay = delayBar->value;
    ClearEvent(event);
  }
}

}  // namespace tui
