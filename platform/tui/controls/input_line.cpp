/*
 * Edits a single row of text in data, with curPos, firstPos, selStart and selEnd as character
 * offsets into it. HandleEvent turns mouse, key and paste events into changes of those fields,
 * lets the validator undo a rejected edit as a whole, then scrolls the cursor into view and
 * redraws. Text starts at column 1 and fills width - 2 columns, leaving the outer two for the
 * arrows. SetText and SelectAll set the offsets together, so none is left over from an earlier
 * text.
 */
#include "platform/tui/controls/input_line.h"

#include <algorithm>

#include "platform/tui/core/glyphs.h"
#include "platform/tui/core/keys.h"

namespace tui {

// A negative max_len becomes 0, a field that takes no text. Without a validator any text passes.
TInputLine::TInputLine(const TRect& bounds, int max_len, std::unique_ptr<TValidator> v)
    : TView(bounds), maxLen(std::max(0, max_len)), validator(std::move(v)) {
  SetState(sfCursorVis, true);
  options |= ofSelectable | ofFirstClick;
  eventMask |= evPaste;
}

const TPalette& TInputLine::GetPalette() const {
  // Entries 1 and 2 are equal, so gaining the focus shows in the selection and the cursor, not in
  // the text colour.
  static const TPalette p = {19, 19, 20, 21};
  return p;
}

// The 2 stands for the arrow columns: at width 10 with firstPos 0, 8 characters fit (8 + 2 > 10 is
// false) and a ninth brings up the right arrow.
bool TInputLine::CanScroll(int delta) const {
  if (delta < 0) return firstPos > 0;
  return static_cast<int>(data.size()) - firstPos + 2 > size().x;
}

void TInputLine::ShowCursorPos() {
  SetCursor(curPos - firstPos + 1, 0);
}

void TInputLine::Draw() {
  const int width = size().x;
  const bool focused = GetState(sfFocused);
  const std::uint8_t color = MapColor(focused ? 2 : 1);
  const std::uint8_t arrows = MapColor(4);
  TDrawBuffer b;
  b.MoveChar(0, ' ', color, width);
  // The test keeps substr from an offset past the end, where it would throw.
  if (firstPos < static_cast<int>(data.size())) {
    b.MoveStr(1,
              data.substr(static_cast<std::size_t>(firstPos),
                          static_cast<std::size_t>(std::max(0, width - 2))),
              color);
  }
  if (CanScroll(1)) b.MoveChar(width - 1, 0x10, arrows, 1);
  if (CanScroll(-1)) b.MoveChar(0, 0x11, arrows, 1);
  if (focused) {
    // Turns selection offsets into visible ones: with firstPos 5 and a selection of 3 to 9, l is 0
    // and r is 4, which colours columns 1 to 4.
    int l = std::max(0, selStart - firstPos);
    int r = std::min(width - 2, selEnd - firstPos);
    for (int i = l; i < r; ++i) b.PutAttribute(i + 1, MapColor(3));
  }
  WriteLine(0, 0, width, 1, b);
  ShowCursorPos();
}

void TInputLine::SelectAll(bool enable) {
  selStart = 0;
  curPos = selEnd = enable ? static_cast<int>(data.size()) : 0;
  firstPos = std::max(0, curPos - size().x + 2);
  ShowCursorPos();
  DrawView();
}

// The validator is not asked here; a text set this way is first checked by Valid() or by the next
// edit.
void TInputLine::SetText(std::string text) {
  if (static_cast<int>(text.size()) > maxLen) text.resize(static_cast<std::size_t>(maxLen));
  data = std::move(text);
  SelectAll(true);
}

void TInputLine::SetState(std::uint16_t flags, bool enable) {
  bool was = GetState(sfFocused);
  TView::SetState(flags, enable);
  // Comparing with the earlier state leaves cursor and selection alone when the focus did not
  // really change, or when another flag is set, as the Ins key does.
  if ((flags & sfFocused) && was != GetState(sfFocused)) SelectAll(enable);
}

bool TInputLine::Valid(std::uint16_t command) {
  if (!validator) return TView::Valid(command);
  // cmValid only reports the validator's status; the text itself is checked for the other
  // commands, apart from cmCancel.
  if (command == cmValid) return validator->status == vsOk;
  if (command != cmCancel && !validator->IsValid(data)) {
    Select();
    validator->Error();
    return false;
  }
  return true;
}

void TInputLine::GetData(TDataRecord& record) const {
  record.emplace_back(data);
}

// Uses up one record entry even when it holds no string, so the controls after this one still read
// their own entries.
void TInputLine::SetData(const TDataRecord& record, std::size_t& next) {
  if (next >= record.size()) return;
  if (const auto* s = std::get_if<std::string>(&record[next])) SetText(*s);
  ++next;
}

// Column 1 shows firstPos, hence the - 1: with firstPos 5, a click in column 3 gives offset 7.
// Clicks past the text give its end.
int TInputLine::MousePos(const TEvent& event) const {
  int p = MakeLocal(event.mouse.where).x + firstPos - 1;
  return std::clamp(p, 0, static_cast<int>(data.size()));
}

// Leaves the cursor where the removed text began. With nothing selected, curPos and the text stay
// as they are.
void TInputLine::DeleteSelect() {
  if (selStart < selEnd) {
    data.erase(static_cast<std::size_t>(selStart), static_cast<std::size_t>(selEnd - selStart));
    curPos = selStart;
  }
  selStart = selEnd = 0;
}

void TInputLine::AdjustSelectBlock(int anchor) {
  selStart = std::min(anchor, curPos);
  selEnd = std::max(anchor, curPos);
}

void TInputLine::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (!GetState(sfSelected)) return;
  const int width = size().x;
  const int len = static_cast<int>(data.size());
  if (event.what == evMouseDown) {
    int x = MakeLocal(event.mouse.where).x;
    if ((x == 0 && CanScroll(-1)) || (x == width - 1 && CanScroll(1))) {
      // A click on an arrow scrolls while the button is held.
      const int delta = x == 0 ? -1 : 1;
      do {
        if (CanScroll(delta)) {
          firstPos += delta;
          // Pulls the cursor along with the scrolled window, so it never leaves the visible part.
          curPos = std::clamp(curPos, firstPos, firstPos + width - 2);
          DrawView();
        }
      } while (MouseEvent(event, evMouseAuto));
    } else if (event.mouse.doubleClick) {
      SelectAll(true);
    } else {
      int anchor = MousePos(event);
      do {
        // Scrolling happens on evMouseAuto alone, so holding the button past an edge scrolls
        // steadily however much the mouse moves.
        if (event.what == evMouseAuto) {
          int mx = MakeLocal(event.mouse.where).x;
          if (mx < 1 && CanScroll(-1)) --firstPos;
          if (mx >= width - 1 && CanScroll(1)) ++firstPos;
        }
        curPos = MousePos(event);
        AdjustSelectBlock(anchor);
        ShowCursorPos();
        DrawView();
      } while (MouseEvent(event, evMouseMove | evMouseAuto));
    }
    ClearEvent(event);
    return;
  }
  if (event.what != evKeyDown && event.what != evPaste) return;

  // Snapshot for the validator: a rejected edit must bring back text, cursor, scroll and selection
  // together.
  const std::string saved_data = data;
  const int saved_cur = curPos, saved_first = firstPos, saved_start = selStart, saved_end = selEnd;
  const bool shift = event.keyDown.modifiers & kbShift;
  // The fixed end of a Shift selection is the one opposite the cursor. With 2 to 5 selected and
  // the cursor at 2, the anchor is 5, and Shift+Right leaves 3 to 5 selected.
  const int anchor = selStart == selEnd ? curPos : (curPos == selStart ? selEnd : selStart);
  bool extend = false;
  const std::uint16_t key = event.keyDown.keyCode;
  // Skips blanks, then the word before them: in "ab cd" offset 3 leads to 0. word_right goes over
  // the word first, so 0 leads to 3.
  auto word_left = [&] {
    int p = curPos;
    while (p > 0 && data[static_cast<std::size_t>(p - 1)] == ' ') --p;
    while (p > 0 && data[static_cast<std::size_t>(p - 1)] != ' ') --p;
    return p;
  };
  auto word_right = [&] {
    int p = curPos;
    while (p < len && data[static_cast<std::size_t>(p)] != ' ') ++p;
    while (p < len && data[static_cast<std::size_t>(p)] == ' ') ++p;
    return p;
  };
  if (event.what == evPaste) {
    // One line: line ends and tabs between the pasted words become blanks,
    // line ends at the very end go, and nothing is pressed or moved.
    std::string text;
    std::string_view pasted = event.paste.text;
    while (!pasted.empty() && pasted.back() == '\n') pasted.remove_suffix(1);
    for (char c : pasted) {
      // Unsigned, so that characters from 0x80 up pass the test for 0x20; as a negative char they
      // would be dropped with the control characters.
      const auto b = static_cast<unsigned char>(c);
      if (b == '\n' || b == '\t') {
        text += ' ';
      } else if (b >= 0x20 && b != 0x7F) {
        text += c;
      }
    }
    // Must come before the room is measured, so the replaced text counts as free: with maxLen 10
    // and 3 of 8 characters selected, 5 fit.
    DeleteSelect();
    const std::size_t room =
        static_cast<std::size_t>(std::max(0, maxLen - static_cast<int>(data.size())));
    if (text.size() > room) text.resize(room);
    data.insert(static_cast<std::size_t>(curPos), text);
    curPos += static_cast<int>(text.size());
  } else {
    switch (key) {
      case kbLeft:
        if (curPos > 0) --curPos;
        extend = shift;
        break;
      case kbRight:
        if (curPos < len) ++curPos;
        extend = shift;
        break;
      case kbHome:
        curPos = 0;
        extend = shift;
        break;
      case kbEnd:
        curPos = len;
        extend = shift;
        break;
      case kbCtrlLeft:
        curPos = word_left();
        extend = shift;
        break;
      case kbCtrlRight:
        curPos = word_right();
        extend = shift;
        break;
      case kbBack:
        if (selStart < selEnd) {
          DeleteSelect();
        } else if (curPos > 0) {
          data.erase(static_cast<std::size_t>(curPos - 1), 1);
          --curPos;
          // Scrolls back with the deletion so the cursor keeps its column: curPos 12 and firstPos
          // 5 become 11 and 4, column 8 both times.
          if (firstPos > 0) --firstPos;
        }
        break;
      case kbDel:
        if (selStart < selEnd) {
          DeleteSelect();
        } else if (curPos < len) {
          data.erase(static_cast<std::size_t>(curPos), 1);
        }
        break;
      case kbIns:
        SetState(sfCursorIns, !GetState(sfCursorIns));
        break;
      default: {
        const auto ch = static_cast<unsigned char>(event.keyDown.charCode());
        if (ch == 0x19) {  // Ctrl+Y
          data.clear();
          curPos = 0;
          break;
        }
        const char32_t typed = event.keyDown.text != 0 ? event.keyDown.text : ch;
        const std::optional<std::uint8_t> byte = CodePageByte(typed);
        // Returns before DeleteSelect and without clearing the event, so an unused key costs no
        // selected text.
        if (!byte || (event.keyDown.modifiers & (kbAltShift | kbCtrlShift))) {
          return;  // not a character for the field: leave it to others
        }
        DeleteSelect();
        const char c = static_cast<char>(*byte);
        // With sfCursorIns set, typing overwrites, and appends at the end of the text. The size is
        // read anew since DeleteSelect may have made len outdated.
        if (!GetState(sfCursorIns)) {
          if (static_cast<int>(data.size()) < maxLen) {
            data.insert(static_cast<std::size_t>(curPos), 1, c);
            ++curPos;
          }
        } else if (curPos < static_cast<int>(data.size())) {
          data[static_cast<std::size_t>(curPos++)] = c;
        } else if (static_cast<int>(data.size()) < maxLen) {
          data += c;
          ++curPos;
        }
        break;
      }
    }
  }
  // Cursor moves leave data equal and skip the check. Removing a selection and typing over it
  // count as one edit, so a rejection restores the selected text too.
  if (data != saved_data && validator && !validator->IsValidInput(data, false)) {
    data = saved_data;
    curPos = saved_cur;
    firstPos = saved_first;
    selStart = saved_start;
    selEnd = saved_end;
  } else if (extend) {
    AdjustSelectBlock(anchor);
  } else {
    selStart = selEnd = 0;
  }
  // Keep the cursor in view, and no more text scrolled off than needed.
  if (firstPos > curPos) firstPos = curPos;
  // Stops at the lowest offset that shows the end of the text: 20 characters at width 10 give at
  // most 12. The next line cannot push past that, since curPos is at most the text size.
  firstPos = std::min(firstPos, std::max(0, static_cast<int>(data.size()) - width + 2));
  firstPos = std::max(firstPos, curPos - width + 2);
  ShowCursorPos();
  DrawView();
  ClearEvent(event);
}

}  // namespace tui
