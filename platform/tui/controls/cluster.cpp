/*
 * Lays items out in columns, draws them and turns mouse and key events into changes of sel and
 * value. TCluster does the layout, focus and event work, while the derived classes decide through
 * Mark, Press and MovedTo whether value is a bit mask or an index. Drawing, the cursor and the hit
 * test in FindSel all take their horizontal positions from Column, so they agree. HandleEvent
 * consults ButtonState before it selects or presses an item.
 */
#include "platform/tui/controls/cluster.h"

#include <algorithm>

#include "platform/tui/core/group.h"
#include "platform/tui/core/keys.h"
#include "platform/tui/core/text.h"

namespace tui {

TCluster::TCluster(const TRect& bounds, std::vector<std::string> items)
    : TView(bounds), strings(std::move(items)) {
  options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  SetState(sfCursorVis, true);
  SetCursor(2, 0);
}

const TPalette& TCluster::GetPalette() const {
  static const TPalette p = {16, 17, 18, 18, 31};
  return p;
}

// The range test comes first because shifting a 32-bit value by 32 or more is undefined. Items
// from 32 on therefore count as disabled whatever the mask holds.
bool TCluster::ButtonState(int item) const {
  return item >= 0 && item < 32 && (enableMask & (1u << item)) != 0;
}

void TCluster::SetButtonState(std::uint32_t mask, bool enable) {
  if (enable) {
    enableMask |= mask;
  } else {
    enableMask &= ~mask;
  }
  DrawView();
}

void TCluster::MovedTo(int /*item*/) {}

// Adds up the widths of the columns to the left: the widest text plus 5 cells of icon and 1 of
// gap. With 2 rows and texts of 4, 6 and 3 cells, item 2 opens the second column at x = 6 + 6 =
// 12.
int TCluster::Column(int item) const {
  const int rows = std::max(1, size().y);
  const int col = item / rows;
  int x = 0;
  for (int c = 0; c < col; ++c) {
    int widest = 0;
    for (int i = c * rows; i < (c + 1) * rows && i < static_cast<int>(strings.size()); ++i) {
      widest = std::max(widest, CStrLen(strings[static_cast<std::size_t>(i)]));
    }
    x += widest + 6;
  }
  return x;
}

int TCluster::FindSel(TPoint p) const {
  if (!GetExtent().Contains(p)) return -1;
  const int rows = std::max(1, size().y);
  // Going backwards meets the rightmost column first, so the first item in the right row that
  // starts at or before p.x is the one candidate. A point past the end of its text hits nothing.
  for (int i = static_cast<int>(strings.size()) - 1; i >= 0; --i) {
    if (i % rows == p.y && p.x >= Column(i)) {
      return p.x < Column(i) + 5 + CStrLen(strings[static_cast<std::size_t>(i)]) ? i : -1;
    }
  }
  return -1;
}

void TCluster::DrawBox(const char* icon, std::uint8_t marker) {
  const TAttrPair normal = GetColor(1, 3);
  const TAttrPair selected = GetColor(2, 4);
  // Both colours are the same, so a disabled item shows no highlighted hot letter.
  const TAttrPair disabled = GetColor(5, 5);
  const int rows = size().y;
  const int n = static_cast<int>(strings.size());
  for (int y = 0; y < rows; ++y) {
    TDrawBuffer b;
    b.MoveChar(0, ' ', normal.normal, size().x);
    // Items fill columns downwards, so the neighbour on the same screen row is a whole column of
    // items further on.
    for (int item = y; item < n; item += rows) {
      const int x = Column(item);
      TAttrPair c = !ButtonState(item)                     ? disabled
                    : (item == sel && GetState(sfFocused)) ? selected
                                                           : normal;
      b.MoveStr(x, icon, c.normal);
      if (Mark(item)) b.MoveChar(x + 2, marker, c.normal, 1);
      b.MoveCStr(x + 5, strings[static_cast<std::size_t>(item)], c);
    }
    WriteLine(0, y, size().x, 1, b);
  }
  // sel can lie outside the items, for instance after TRadioButtons::SetData copies any value into
  // it; the clamp keeps the cursor on an item, or at the first position when there are none.
  const int s = std::clamp(sel, 0, std::max(0, n - 1));
  SetCursor(Column(s) + 2, rows > 0 ? s % rows : 0);
}

void TCluster::SetState(std::uint16_t flags, bool enable) {
  TView::SetState(flags, enable);
  if (flags & sfFocused) DrawView();
}

void TCluster::MoveSel(int to) {
  const int n = static_cast<int>(strings.size());
  if (n == 0) return;
  // Wraps at both ends even for a negative target: with 3 items, -1 becomes (-1 + 3) % 3 = 2.
  to = (to % n + n) % n;
  // Looks forward for an enabled item, at most n steps, so a cluster with everything disabled ends
  // the loop and keeps sel.
  for (int k = 0; k < n && !ButtonState(to); ++k) to = (to + 1) % n;
  if (!ButtonState(to)) return;
  sel = to;
  MovedTo(sel);
  DrawView();
}

void TCluster::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (!(options & ofSelectable)) return;
  const int n = static_cast<int>(strings.size());
  const int rows = std::max(1, size().y);
  if (event.what == evMouseDown) {
    int item = FindSel(MakeLocal(event.mouse.where));
    if (item >= 0 && ButtonState(item)) {
      sel = item;
      DrawView();
    }
    // The body is empty because moves need no action; the loop just runs until MouseEvent returns
    // false, leaving the final position in event.
    while (MouseEvent(event, evMouseMove)) {
    }
    // The item is pressed only if the mouse ends on the one where it went down, though sel has
    // already moved there.
    if (item >= 0 && ButtonState(item) && FindSel(MakeLocal(event.mouse.where)) == item) {
      Press(item);
      MovedTo(item);
      DrawView();
    }
    ClearEvent(event);
    return;
  }
  if (event.what != evKeyDown) return;
  const Phase phase = owner() != nullptr ? owner()->phase() : Phase::kFocused;
  const bool focused = GetState(sfFocused) && phase == Phase::kFocused;
  if (focused) {
    switch (event.keyDown.keyCode) {
      case kbUp:
        MoveSel(sel - 1);
        ClearEvent(event);
        return;
      case kbDown:
        MoveSel(sel + 1);
        ClearEvent(event);
        return;
      case kbLeft:
        // Unlike Up and Down, Left and Right do not wrap. With 3 rows and 5 items, Right takes
        // item 1 to 4 but leaves item 2 alone, as 5 is out of range; the key is used up either
        // way.
        if (sel - rows >= 0) MoveSel(sel - rows);
        ClearEvent(event);
        return;
      case kbRight:
        if (sel + rows < n) MoveSel(sel + rows);
        ClearEvent(event);
        return;
      default:
        break;
    }
    if (event.keyDown.charCode() == ' ' && ButtonState(sel)) {
      Press(sel);
      DrawView();
      ClearEvent(event);
      return;
    }
  }
  for (int i = 0; i < n; ++i) {
    char c = HotKey(strings[static_cast<std::size_t>(i)]);
    if (c == 0 || !ButtonState(i)) continue;
    bool letter =
        (focused || phase == Phase::kPostProcess) && UpCase(event.keyDown.charCode()) == c;
    if (event.keyDown.keyCode == GetAltCode(c) || letter) {
      // If the focus is refused, nothing is pressed, but the key still counts as handled.
      if (Focus()) {
        sel = i;
        MovedTo(sel);
        Press(sel);
        DrawView();
      }
      ClearEvent(event);
      return;
    }
  }
}

void TCluster::GetData(TDataRecord& record) const {
  record.emplace_back(static_cast<std::int64_t>(value));
}

// Steps next past the field even when it holds another type, so the views that follow stay aligned
// with their own fields. A record that has run out changes nothing.
void TCluster::SetData(const TDataRecord& record, std::size_t& next) {
  if (next >= record.size()) return;
  if (const auto* v = std::get_if<std::int64_t>(&record[next])) {
    value = static_cast<std::uint32_t>(*v);
    DrawView();
  }
  ++next;
}

void TCheckBoxes::Draw() {
  DrawBox(" [ ] ", 'X');
}

bool TCheckBoxes::Mark(int item) const {
  return item < 32 && (value & (1u << item)) != 0;
}

void TCheckBoxes::Press(int item) {
  // Exclusive or toggles the item's bit: with value 5, pressing item 0 gives 4, and pressing it
  // again gives 5.
  if (item >= 0 && item < 32) value ^= 1u << item;
}

void TRadioButtons::Draw() {
  DrawBox(" ( ) ", 0x07);
}

bool TRadioButtons::Mark(int item) const {
  return static_cast<std::uint32_t>(item) == value;
}

void TRadioButtons::Press(int item) {
  value = static_cast<std::uint32_t>(item);
}

void TRadioButtons::MovedTo(int item) {
  value = static_cast<std::uint32_t>(item);
}

void TRadioButtons::SetData(const TDataRecord& record, std::size_t& next) {
  TCluster::SetData(record, next);
  // Puts the focus on the button that is on, so the next arrow key starts from there.
  sel = static_cast<int>(value);
}

}  // namespace tui
