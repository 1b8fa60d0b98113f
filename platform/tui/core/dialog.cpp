/*
 * Turns Esc and Enter into queued events of their own and ends a modal run on one of the closing
 * commands. The queued event comes back through HandleEvent, where EndModal sets the end state;
 * TGroup::Execute then calls Valid before it lets the run finish.
 */
#include "platform/tui/core/dialog.h"

#include "platform/tui/core/keys.h"

namespace tui {

TDialog::TDialog(const TRect& bounds, std::string title_text)
    : TWindow(bounds, std::move(title_text), wnNoNumber) {
  growMode = 0;
  flags = wfMove | wfClose;
  palette = dpGrayDialog;
}

void TDialog::HandleEvent(TEvent& event) {
  // The window and its controls go first: an event they clear matches no case below, so a control
  // can keep Enter or Esc for itself.
  TWindow::HandleEvent(event);
  switch (event.what) {
    case evKeyDown:
      if (event.keyDown.keyCode == kbEsc) {
        ClearEvent(event);
        PutEvent(TEvent::Command(cmCancel));
      } else if (event.keyDown.keyCode == kbEnter) {
        ClearEvent(event);
        PutEvent(TEvent::Broadcast(cmDefault));
      }
      break;
    case evCommand:
      switch (event.message.command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
          // When the dialog is not modal the command stays uncleared, for others to handle.
          if (GetState(sfModal)) {
            std::uint16_t command = event.message.command;
            ClearEvent(event);
            EndModal(command);
          }
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

bool TDialog::Valid(std::uint16_t command) {
  if (command == cmCancel) return true;
  return TGroup::Valid(command);
}

namespace {

// A dialog palette: its 32 entries are consecutive application entries.
TPalette DialogPalette(int first) {
  std::vector<std::uint8_t> v;
  for (int i = first; i < first + 32; ++i) v.push_back(static_cast<std::uint8_t>(i));
  return TPalette(std::move(v));
}

}  // namespace

const TPalette& TDialog::GetPalette() const {
  // Built once, so the returned references stay valid. Blue, for example, is entries 64 to 95; an
  // unknown palette value gives gray.
  static const TPalette gray = DialogPalette(32);
  static const TPalette blue = DialogPalette(64);
  static const TPalette cyan = DialogPalette(96);
  switch (palette) {
    case dpBlueDialog:
      return blue;
    case dpCyanDialog:
      return cyan;
    default:
      return gray;
  }
}

}  // namespace tui
