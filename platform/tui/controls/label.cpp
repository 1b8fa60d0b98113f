/*
 * Draws a control's caption and hands the focus to that control on a click or a hot key, ignoring
 * events while the link is null, disabled or not selectable.
 */
#include "platform/tui/controls/label.h"

#include "platform/tui/core/group.h"
#include "platform/tui/core/keys.h"
#include "platform/tui/core/text.h"

namespace tui {

TLabel::TLabel(const TRect& bounds, std::string text_value, TView* linked)
    : TStaticText(bounds, std::move(text_value)), link(linked) {
  options |= ofPreProcess | ofPostProcess;
  growMode = 0;
}

const TPalette& TLabel::GetPalette() const {
  // Entries 3 and 4 are equal, so the hot letter keeps its colour when the rest lights up.
  static const TPalette p = {7, 8, 9, 9};
  return p;
}

void TLabel::Draw() {
  bool light = link != nullptr && link->GetState(sfFocused);
  TAttrPair c = light ? GetColor(2, 4) : GetColor(1, 3);
  TDrawBuffer b;
  b.MoveChar(0, ' ', c.normal, size().x);
  b.MoveCStr(1, text, c);
  WriteLine(0, 0, size().x, 1, b);
}

void TLabel::HandleEvent(TEvent& event) {
  TStaticText::HandleEvent(event);
  if (link == nullptr || !(link->options & ofSelectable) || link->GetState(sfDisabled)) return;
  if (event.what == evMouseDown) {
    link->Focus();
    ClearEvent(event);
  } else if (event.what == evKeyDown) {
    char c = HotKey(text);
    if (c == 0) return;
    // The bare letter counts only in the post-process phase, after the focused view had its
    // chance; otherwise typing it in an input line would move the focus.
    bool post = owner() != nullptr && owner()->phase() == Phase::kPostProcess;
    if (event.keyDown.keyCode == GetAltCode(c) || (post && UpCase(event.keyDown.charCode()) == c)) {
      link->Focus();
      ClearEvent(event);
    }
  }
}

}  // namespace tui
