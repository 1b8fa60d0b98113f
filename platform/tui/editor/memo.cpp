#include "platform/tui/editor/memo.h"

#include "platform/terminal/utf8.h"
#include "platform/tui/core/keys.h"

namespace tui {
namespace {

// The longest start of text that fits in limit bytes without cutting a
// UTF-8 character or a CR LF in two.
std::size_t FittingLength(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t n = term::Utf8CharStart(text, limit);
  if (n > 0 && text[n - 1] == '\r' && text[n] == '\n') --n;
  return n;
}

}  // namespace

TMemo::TMemo(const TRect& bounds, TScrollBar* h_scroll_bar, TScrollBar* v_scroll_bar,
             std::size_t max_size)
    : TEditor(bounds, h_scroll_bar, v_scroll_bar, nullptr, max_size) {
  model().set_auto_indent(false);
  model().set_line_end(LineEndStyle::kLf);
}

TMemo::TMemo(TStreamableInit) : TEditor(streamableInit) {}

const TPalette& TMemo::GetPalette() const {
  static const TPalette p = {19, 20, 21};
  return p;
}

void TMemo::HandleEvent(TEvent& event) {
  // Tab belongs to the dialog: it moves to the next control.
  if (event.what == evKeyDown &&
      (event.keyDown.keyCode == kbTab || event.keyDown.keyCode == kbShiftTab)) {
    return;
  }
  TEditor::HandleEvent(event);
}

void TMemo::SetMemoText(std::string text) {
  text.resize(FittingLength(text, model().max_size()));
  SetText(text);
  // New lines end in LF, whatever the text held.
  model().set_line_end(LineEndStyle::kLf);
}

void TMemo::GetData(TDataRecord& record) const {
  record.emplace_back(model().Text());
}

void TMemo::SetData(const TDataRecord& record, std::size_t& next) {
  if (next >= record.size()) return;
  if (const auto* s = std::get_if<std::string>(&record[next])) SetMemoText(*s);
  ++next;
}

}  // namespace tui
