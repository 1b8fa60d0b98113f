/*
 * Shows range items in columns filled from top to bottom, then left to right, beginning at
 * topItem. Moving keys, clicks, the wheel and scroll bar changes go through FocusItem, which
 * clamps the index, scrolls and writes the position back to the bars. A derived class supplies the
 * text through GetText and reports its item count through SetRange, as TListBox does with its
 * vector of strings. Choosing an item only sends a broadcast to the owner.
 */
#include "platform/tui/controls/list_viewer.h"

#include <algorithm>

#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/core/group.h"
#include "platform/tui/core/keys.h"

namespace tui {

TListViewer::TListViewer(const TRect& bounds, int num_cols, TScrollBar* h_scroll_bar,
                         TScrollBar* v_scroll_bar)
    : TView(bounds),
      numCols(std::max(1, num_cols)),
      hScrollBar(h_scroll_bar),
      vScrollBar(v_scroll_bar) {
  options |= ofFirstClick | ofSelectable;
  eventMask |= evBroadcast | evMouseWheel;
  UpdateScrollBars();
}

const TPalette& TListViewer::GetPalette() const {
  static const TPalette p = {26, 26, 27, 28, 29};
  return p;
}

std::string TListViewer::GetText(int /*item*/, int /*max_len*/) const {
  return {};
}

// The focus is limited first, then topItem by the focus: cutting 10 items to 4 with focus 8 and
// topItem 6 leaves both at 3. An empty list has both at 0.
void TListViewer::SetRange(int count) {
  range = std::max(0, count);
  if (focused >= range) focused = std::max(0, range - 1);
  if (topItem > focused) topItem = focused;
  UpdateScrollBars();
  DrawView();
}

void TListViewer::UpdateScrollBars() {
  // HandleEvent ignores broadcasts while this is set, so a change reported by SetParams cannot
  // come back into FocusItem.
  syncing_ = true;
  const int rows = std::max(1, size().y);
  if (vScrollBar != nullptr) {
    vScrollBar->SetParams(focused, 0, std::max(0, range - 1), std::max(1, rows - 1), 1);
  }
  if (hScrollBar != nullptr && numCols > 1) {
    // Both bars hold the item index; this one steps by whole columns, rows items at a time.
    hScrollBar->SetParams(focused, 0, std::max(0, range - 1), rows * numCols, rows);
  }
  syncing_ = false;
}

void TListViewer::FocusItem(int item) {
  // An empty list must leave here, since std::clamp below needs an upper bound no lower than 0.
  if (range == 0) {
    focused = 0;
    topItem = 0;
    UpdateScrollBars();
    DrawView();
    return;
  }
  item = std::clamp(item, 0, range - 1);
  focused = item;
  const int rows = std::max(1, size().y);
  const int shown = rows * numCols;
  if (item < topItem) {
    topItem = numCols == 1 ? item : item - item % rows;
  } else if (item >= topItem + shown) {
    // With several columns topItem stays at the head of a column: for 5 rows, 3 columns and item
    // 17 it becomes 17 - 2 - 10 = 5, which puts the item in the last column. A single column
    // scrolls just enough: item 7 gives 3.
    topItem = numCols == 1 ? item - rows + 1 : item - item % rows - rows * (numCols - 1);
  }
  topItem = std::max(0, topItem);
  UpdateScrollBars();
  DrawView();
}

void TListViewer::SelectItem(int item) {
  (void)item;
  // The message carries the viewer, not the item; receivers read focused from it.
  Message(owner(), evBroadcast, cmListItemSelected, this);
}

void TListViewer::ChangeBounds(const TRect& bounds) {
  TView::ChangeBounds(bounds);
  // The page steps depend on the height.
  UpdateScrollBars();
}

void TListViewer::Draw() {
  const bool active = GetState(sfSelected | sfActive);
  const std::uint8_t normal = MapColor(active ? 1 : 2);
  const std::uint8_t focused_color = MapColor(3);
  const std::uint8_t selected_color = MapColor(4);
  const std::uint8_t divider = MapColor(5);
  const int rows = size().y;
  // Includes the divider: 20 columns wide with 2 list columns gives 11, so the first has 10
  // columns, the divider sits at 10 and the second has the 9 left.
  const int col_width = size().x / numCols + 1;
  for (int i = 0; i < rows; ++i) {
    TDrawBuffer b;
    b.MoveChar(0, ' ', normal, size().x);
    for (int j = 0; j < numCols; ++j) {
      const int item = j * rows + i + topItem;
      const int x = j * col_width;
      const int w = j == numCols - 1 ? size().x - x : col_width - 1;
      std::uint8_t color = normal;
      if (item < range) {
        // Tested before IsSelected, which by default is also true for the focused item; that is
        // why an inactive list shows it in the selected colour.
        if (active && item == focused) {
          color = focused_color;
        } else if (IsSelected(item)) {
          color = selected_color;
        }
        b.MoveChar(x, ' ', color, w);
        std::string text = GetText(item, w - 1);
        // An override of GetText may return more than it was asked for.
        if (static_cast<int>(text.size()) > w - 1)
          text.resize(static_cast<std::size_t>(std::max(0, w - 1)));
        b.MoveStr(x + 1, text, color);
      }
      if (j < numCols - 1) b.MoveChar(x + col_width - 1, 0xB3, divider, 1);
    }
    WriteLine(0, i, size().x, 1, b);
  }
}

// Reverses the layout of Draw. The result can be range or more over an empty cell, so callers must
// test it.
int TListViewer::ItemAt(TPoint global) const {
  TPoint p = MakeLocal(global);
  const int rows = std::max(1, size().y);
  const int col_width = size().x / numCols + 1;
  int col = std::clamp(p.x / col_width, 0, numCols - 1);
  int row = std::clamp(p.y, 0, rows - 1);
  return topItem + col * rows + row;
}

void TListViewer::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  const int rows = std::max(1, size().y);
  switch (event.what) {
    case evMouseDown: {
      if (event.mouse.doubleClick) {
        int item = ItemAt(event.mouse.where);
        if (item < range) {
          FocusItem(item);
          SelectItem(focused);
        }
        ClearEvent(event);
        break;
      }
      do {
        if (MouseInView(event.mouse.where)) {
          int item = ItemAt(event.mouse.where);
          if (item < range) FocusItem(item);
        } else {
          // Outside the view each event moves the focus one item, and evMouseAuto keeps the list
          // scrolling while the mouse is held still.
          TPoint p = MakeLocal(event.mouse.where);
          if (p.y < 0) FocusItem(focused - 1);
          if (p.y >= rows) FocusItem(focused + 1);
        }
      } while (MouseEvent(event, evMouseMove | evMouseAuto));
      ClearEvent(event);
      break;
    }
    case evMouseWheel:
      FocusItem(focused + event.mouse.wheel * 3);
      ClearEvent(event);
      break;
    case evKeyDown: {
      if (!GetState(sfFocused)) break;
      if (event.keyDown.charCode() == ' ' && range > 0) {
        SelectItem(focused);
        ClearEvent(event);
        break;
      }
      int item = focused;
      switch (event.keyDown.keyCode) {
        case kbUp:
          --item;
          break;
        case kbDown:
          ++item;
          break;
        case kbLeft:
          // Leaves the event uncleared, so other views can use the key.
          if (numCols == 1) return;
          item -= rows;
          break;
        case kbRight:
          if (numCols == 1) return;
          item += rows;
          break;
        case kbPgUp:
          item -= rows * numCols - 1;
          break;
        case kbPgDn:
          // One item short of a page keeps the old one in sight: with 5 rows and the focus on 4,
          // it goes to 8 and topItem to 4.
          item += rows * numCols - 1;
          break;
        case kbHome:
          item = topItem;
          break;
        case kbEnd:
          // Last visible cell; FocusItem cuts it to the range when the page is not full.
          item = topItem + rows * numCols - 1;
          break;
        case kbCtrlPgUp:
          item = 0;
          break;
        case kbCtrlPgDn:
          item = range - 1;
          break;
        default:
          return;
      }
      FocusItem(item);
      ClearEvent(event);
      break;
    }
    case evBroadcast:
      if (syncing_) break;
      if (event.message.command == cmScrollBarChanged &&
          (event.message.infoPtr == vScrollBar || event.message.infoPtr == hScrollBar) &&
          event.message.infoPtr != nullptr) {
        FocusItem(static_cast<TScrollBar*>(event.message.infoPtr)->value);
      } else if (event.message.command == cmScrollBarClicked &&
                 (event.message.infoPtr == vScrollBar || event.message.infoPtr == hScrollBar) &&
                 event.message.infoPtr != nullptr) {
        Select();
      }
      break;
    default:
      break;
  }
}

TListBox::TListBox(const TRect& bounds, int num_cols, TScrollBar* v_scroll_bar)
    : TListViewer(bounds, num_cols, nullptr, v_scroll_bar) {}

void TListBox::NewList(std::vector<std::string> items) {
  items_ = std::move(items);
  // Resets the position before SetRange, which would otherwise keep the old focus where it fits.
  focused = 0;
  topItem = 0;
  SetRange(static_cast<int>(items_.size()));
}

std::string TListBox::GetText(int item, int max_len) const {
  if (item < 0 || item >= static_cast<int>(items_.size())) return {};
  return items_[static_cast<std::size_t>(item)].substr(
      0, static_cast<std::size_t>(std::max(0, max_len)));
}

void TListBox::GetData(TDataRecord& record) const {
  record.emplace_back(std::int64_t{focused});
}

void TListBox::SetData(const TDataRecord& record, std::size_t& next) {
  if (next >= record.size()) return;
  // The list must be filled beforehand: with range 0 FocusItem sets 0 whatever the record holds.
  if (const auto* v = std::get_if<std::int64_t>(&record[next])) FocusItem(static_cast<int>(*v));
  ++next;
}

}  // namespace tui
