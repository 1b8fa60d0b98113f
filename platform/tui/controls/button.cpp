/*
 * Draws a push button and turns clicks, keys and the default broadcast into one call of Press,
 * which sends the command. HandleEvent flips down_ while the mouse is held, and drawing shows that
 * as a face shifted right over its shadow. Buttons under one owner share the default role by
 * broadcast: a button without bfDefault announces in SetState that it gained or lost the focus,
 * and those with bfDefault give up or take back amDefault_ in answer.
 */
#include "platform/tui/controls/button.h"

#include "platform/tui/core/group.h"
#include "platform/tui/core/keys.h"
#include "platform/tui/core/text.h"

namespace tui {

TButton::TButton(const TRect& bounds, std::string title_text, std::uint16_t command_value,
                 std::uint16_t button_flags)
    : TView(bounds),
      title(std::move(title_text)),
      command(command_value),
      flags(button_flags),
      amDefault_((button_flags & bfDefault) != 0) {
  options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  // Grab, release, default and command-set notices all arrive as broadcasts, so without this bit
  // the button would miss them.
  eventMask |= evBroadcast;
  if (!CommandEnabled(command)) SetState(sfDisabled, true);
}

const TPalette& TButton::GetPalette() const {
  static const TPalette p = {10, 11, 12, 13, 14, 14, 14, 15};
  return p;
}

void TButton::Draw() {
  DrawState(down_);
}

void TButton::DrawState(bool down) {
  const int width = size().x;
  const int height = size().y;
  TAttrPair c;
  // The order ranks the states: disabled hides focus, and focus hides the default colour.
  if (GetState(sfDisabled)) {
    c = GetColor(4, 4);
  } else if (GetState(sfFocused)) {
    c = GetColor(3, 7);
  } else if (amDefault_) {
    c = GetColor(2, 6);
  } else {
    c = GetColor(1, 5);
  }
  const std::uint8_t shadow = MapColor(8);
  // The last column is kept for the shadow. With width 10 and a title 2 cells long, face is 9 and
  // the text starts at (9 - 2) / 2 = 3, or at 4 while the button is down.
  const int face = width - 1;
  // The bottom row is shadow, so the text is centred in the rows above it: height 2 gives row 0,
  // height 4 row 1. A one-row button has no shadow row.
  const int text_row = height > 1 ? (height - 2) / 2 : 0;
  for (int y = 0; y < height; ++y) {
    TDrawBuffer b;
    if (y < height - 1 || height == 1) {
      int x0 = down ? 1 : 0;
      b.MoveChar(0, ' ', shadow, width);
      b.MoveChar(x0, ' ', c.normal, face);
      if (!down) b.MoveChar(face, y == 0 ? 0xDC : 0xDB, shadow, 1);
      if (y == text_row) {
        int len = CStrLen(title);
        int x = (flags & bfLeftJust) ? 1 : (face - len) / 2;
        if (x < 0) x = 0;
        b.MoveCStr(x0 + x, title, c);
      }
    } else {
      b.MoveChar(0, ' ', shadow, width);
      if (!down) b.MoveChar(1, 0xDF, shadow, width - 1);
    }
    WriteLine(0, y, width, 1, b);
  }
}

void TButton::SetState(std::uint16_t state_flags, bool enable) {
  bool was_focused = GetState(sfFocused);
  TView::SetState(state_flags, enable);
  // Comparing with the state before the call keeps a repeated request from broadcasting again. A
  // bfDefault button stays silent because it is the one that answers these messages.
  if ((state_flags & sfFocused) && was_focused != GetState(sfFocused) && !(flags & bfDefault)) {
    Message(owner(), evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
  }
}

void TButton::Press() {
  // Sent before the command, so that input lines are recorded by the time anything acts on it.
  Message(owner(), evBroadcast, cmRecordHistory, nullptr);
  if (flags & bfBroadcast) {
    Message(owner(), evBroadcast, command, this);
  } else {
    PutEvent(TEvent::Command(command, this));
  }
}

void TButton::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.what) {
    case evMouseDown: {
      if (GetState(sfDisabled)) break;
      bool inside = true;
      do {
        // The result of the last position tested decides the press: dragging off the button and
        // letting go there sends nothing, while dragging back on arms it again.
        inside = MouseInView(event.mouse.where);
        if (inside != down_) {
          down_ = inside;
          DrawView();
        }
      } while (MouseEvent(event, evMouseMove | evMouseAuto));
      down_ = false;
      DrawView();
      if (inside) Press();
      ClearEvent(event);
      break;
    }
    case evKeyDown: {
      if (GetState(sfDisabled)) break;
      // Zero means the title has no hot letter; the tests against zero below keep a key without a
      // character from matching it.
      char c = HotKey(title);
      Phase phase = owner() != nullptr ? owner()->phase() : Phase::kFocused;
      std::uint16_t key = event.keyDown.keyCode;
      if ((c != 0 && key == GetAltCode(c)) ||
          (c != 0 && phase == Phase::kPostProcess && UpCase(event.keyDown.charCode()) == c) ||
          (phase == Phase::kFocused && GetState(sfFocused) &&
           (event.keyDown.charCode() == ' ' || key == kbEnter))) {
        Press();
        ClearEvent(event);
      }
      break;
    }
    case evBroadcast:
      switch (event.message.command) {
        case cmDefault:
          // Clearing the event marks the request as answered.
          if (amDefault_ && !GetState(sfDisabled)) {
            Press();
            ClearEvent(event);
          }
          break;
        case cmGrabDefault:
        case cmReleaseDefault:
          if (flags & bfDefault) {
            // A grab turns the default look off and a release turns it on again, while the
            // bfDefault flag itself stays set.
            amDefault_ = event.message.command == cmReleaseDefault;
            DrawView();
          }
          break;
        case cmCommandSetChanged:
          SetState(sfDisabled, !CommandEnabled(command));
          DrawView();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

}  // namespace tui
