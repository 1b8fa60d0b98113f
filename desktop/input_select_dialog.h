#pragma once
// TInputSelectDialog: the dialog that asks how a method gets its parameters.
// Its File and Template buttons end the modal run with their commands
// (kFileCommand, kTemplateCommand); Cancel and Esc end it with cmCancel.

#include <string>

#include "platform/tui/core/dialog.h"

namespace sumvelta {

class TInputSelectDialog final : public tui::TDialog {
 public:
  TInputSelectDialog(const tui::TRect& bounds, std::string title);

  void HandleEvent(tui::TEvent& event) override;

  // --- Streams: stored as a dialog ---
  explicit TInputSelectDialog(tui::TStreamableInit);
};

}  // namespace sumvelta
