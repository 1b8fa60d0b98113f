#pragma once
// Clusters: a column layout of items, each with a marker box and a text
// with a hot letter. Up/Down move between items (Left/Right between
// columns), Space presses the focused item, a click presses the item under
// the mouse, and Alt with an item's hot letter (the letter alone while the
// cluster has the focus or when the focused control does not take it)
// focuses the cluster and presses that item. Items fill columns top to
// bottom; a column is as wide as its longest text.
//
// TCheckBoxes: "[X]" boxes; the data is a bit mask, item i being bit 1 << i.
// TRadioButtons: "(•)" buttons, exactly one on; moving the focus presses the
// item; the data is the index of the one that is on.

#include <string>
#include <vector>

#include "platform/tui/core/view.h"

namespace tui {

class TCluster : public TView {
 public:
  TCluster(const TRect& bounds, std::vector<std::string> items);

  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t flags, bool enable) override;
  // 1 normal, 2 selected, 3 shortcut, 4 selected shortcut, 5 disabled.
  const TPalette& GetPalette() const override;
  void GetData(TDataRecord& record) const override;
  void SetData(const TDataRecord& record, std::size_t& next) override;

  virtual bool Mark(int item) const = 0;
  virtual void Press(int item) = 0;
  // The focus moved to item (radio buttons press it).
  virtual void MovedTo(int item);
  // Items whose bit is clear in the mask are shown disabled and cannot be pressed.
  void SetButtonState(std::uint32_t mask, bool enable);
  bool ButtonState(int item) const;

  // --- Streams: the view, then value, sel, enableMask and the items ---
  explicit TCluster(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  std::uint32_t value = 0;
  int sel = 0;
  std::uint32_t enableMask = 0xFFFFFFFF;
  std::vector<std::string> strings;

 protected:
  // Draws every item with the icon (5 columns, marker at offset 2).
  void DrawBox(const char* icon, std::uint8_t marker);

 private:
  int Column(int item) const;  // x of the item's column
  int FindSel(TPoint local) const;
  void MoveSel(int to);
};

class TCheckBoxes : public TCluster {
 public:
  using TCluster::TCluster;
  void Draw() override;
  bool Mark(int item) const override;
  void Press(int item) override;
};

class TRadioButtons : public TCluster {
 public:
  using TCluster::TCluster;
  void Draw() override;
  bool Mark(int item) const override;
  void Press(int item) override;
  void MovedTo(int item) override;
  void SetData(const TDataRecord& record, std::size_t& next) override;
};

}  // namespace tui
