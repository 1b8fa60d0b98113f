#pragma once
// TListViewer: rows of items in one or more columns, with a focused item
// (arrow keys, PgUp/PgDn, Home/End, clicks) and optional linked scroll bars.
// Double-click or Space selects the focused item (SelectItem, broadcast as
// cmListItemSelected). Derived classes supply the text of each item.
// TListBox shows a list of strings; its data is the focused index.

#include <string>
#include <vector>

#include "platform/tui/core/view.h"

namespace tui {

class TScrollBar;

class TListViewer : public TView {
 public:
  TListViewer(const TRect& bounds, int num_cols, TScrollBar* h_scroll_bar,
              TScrollBar* v_scroll_bar);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void ChangeBounds(const TRect& bounds) override;
  // 1 active, 2 inactive, 3 focused, 4 selected, 5 divider.
  const TPalette& GetPalette() const override;

  // The text of an item, at most max_len characters.
  virtual std::string GetText(int item, int max_len) const;
  virtual bool IsSelected(int item) const { return item == focused; }
  virtual void SelectItem(int item);
  // Moves the focus to item (kept within the range) and scrolls to show it.
  virtual void FocusItem(int item);
  void SetRange(int count);

  // --- Streams: the view, then numCols, topItem, focused, range and the
  // two scroll-bar links ---
  explicit TListViewer(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  int numCols;
  int topItem = 0;
  int focused = 0;
  int range = 0;
  TScrollBar* hScrollBar;  // observed, owned by the same group
  TScrollBar* vScrollBar;

 private:
  void UpdateScrollBars();
  int ItemAt(TPoint global) const;
  bool syncing_ = false;
};

class TListBox : public TListViewer {
 public:
  TListBox(const TRect& bounds, int num_cols, TScrollBar* v_scroll_bar);

  void NewList(std::vector<std::string> items);
  const std::vector<std::string>& list() const { return items_; }
  std::string GetText(int item, int max_len) const override;
  void GetData(TDataRecord& record) const override;
  void SetData(const TDataRecord& record, std::size_t& next) override;

  // --- Streams: the list viewer, then the items ---
  explicit TListBox(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

 private:
  std::vector<std::string> items_;
};

}  // namespace tui
