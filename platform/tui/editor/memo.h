#pragma once
// TMemo: an editor inside a dialog. Its data record is its text (one
// std::string). Tab and Shift+Tab move to the next or previous control;
// Enter starts a new line, which ends in LF whatever the text held before,
// without indentation. A memo with a size limit refuses, with a beep,
// typing and pastes that would pass it.

#include <cstddef>

#include "platform/tui/editor/editor.h"

namespace tui {

class TMemo : public TEditor {
 public:
  TMemo(const TRect& bounds, TScrollBar* h_scroll_bar, TScrollBar* v_scroll_bar,
        std::size_t max_size = kNoLimit);

  void HandleEvent(TEvent& event) override;
  // 1 normal text, 2 selected text, 3 control characters (the dialog's
  // input-line colours).
  const TPalette& GetPalette() const override;
  // The text.
  void GetData(TDataRecord& record) const override;
  // A text longer than the limit is cut to it (at a character's start).
  void SetData(const TDataRecord& record, std::size_t& next) override;

  // --- Streams: the editor, then the text ---
  explicit TMemo(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

 private:
  void SetMemoText(std::string text);
};

}  // namespace tui
