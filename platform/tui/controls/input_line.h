#pragma once
// TInputLine: a one-row text field of at most maxLen characters that
// scrolls sideways when the text is wider than the field (arrows at the
// edges show hidden text). Typing inserts (or overwrites after Ins) and
// replaces a selection; it takes the printable characters of the code page,
// accented letters and signs included. A paste (evPaste) is one edit at the
// cursor that replaces a selection: line ends and tabs become blanks
// (trailing line ends go), it is cut to the room left, and a validator
// that rejects the result rejects the whole paste. Left/Right/Home/End and
// Ctrl+Left/Right move,
// with Shift they select; Backspace, Del and Ctrl+Y delete. The whole text is
// selected when the field gets the focus. With a validator, keystrokes it
// rejects are undone, and Valid() checks the value before the dialog closes
// (not for cmCancel), selecting the field when it fails.
// Its data is the text.

#include <memory>
#include <string>

#include "platform/tui/controls/validator.h"
#include "platform/tui/core/view.h"

namespace tui {

class TInputLine : public TView {
 public:
  TInputLine(const TRect& bounds, int max_len, std::unique_ptr<TValidator> validator = nullptr);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t flags, bool enable) override;
  bool Valid(std::uint16_t command) override;
  // 1 passive, 2 active, 3 selected text, 4 arrows.
  const TPalette& GetPalette() const override;
  void GetData(TDataRecord& record) const override;
  void SetData(const TDataRecord& record, std::size_t& next) override;

  // Replaces the text (cut to maxLen) and selects it.
  void SetText(std::string text);
  const std::string& text() const { return data; }
  void SelectAll(bool enable);
  void SetValidator(std::unique_ptr<TValidator> v) { validator = std::move(v); }

  // --- Streams: the view, then maxLen, the text, the cursor and selection
  // and the validator (through Put) ---
  explicit TInputLine(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  std::string data;
  int maxLen;
  int curPos = 0;
  int firstPos = 0;
  int selStart = 0;
  int selEnd = 0;
  std::unique_ptr<TValidator> validator;

 private:
  bool CanScroll(int delta) const;
  int MousePos(const TEvent& event) const;
  void DeleteSelect();
  void AdjustSelectBlock(int anchor);
  void ShowCursorPos();
};

}  // namespace tui
