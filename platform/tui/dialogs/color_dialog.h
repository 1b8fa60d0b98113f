#pragma once
// The colour dialog: groups of named items, each item one entry of the
// application palette. The user picks a group, an item, and its foreground
// (16 colours) and background (8 colours), or on a monochrome screen one of
// four monochrome attributes; a sample shows the result. The data record is
// the palette as a string of attribute bytes: the dialog edits its own copy,
// and the caller takes the record back after OK (and redraws). Only the
// entries the groups name can be changed.
//
// The dialog remembers the selected group and each group's selected item
// when it is confirmed, and a new colour dialog opens there: the position
// record (ColorDialogPositions) is what a saved desktop keeps.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/tui/controls/cluster.h"
#include "platform/tui/controls/list_viewer.h"
#include "platform/tui/core/dialog.h"

namespace tui {

struct TColorItem {
  std::string name;
  std::uint8_t index;  // the palette entry, 1-based
  bool operator==(const TColorItem&) const = default;
};

struct TColorGroup {
  std::string name;
  std::vector<TColorItem> items;
  std::uint8_t focused = 0;  // the item last selected
  bool operator==(const TColorGroup&) const = default;
};

// The remembered positions: the selected group, the number of groups, then
// each group's selected item (one byte each). Empty while none is known (no
// colour dialog confirmed and none set).
std::vector<std::uint8_t> ColorDialogPositions();
// Replaces the remembered positions; an empty record forgets them. A record
// whose count byte does not match its length is refused (false, nothing
// changed).
bool SetColorDialogPositions(std::span<const std::uint8_t> record);

class TColorGroupList : public TListViewer {
 public:
  TColorGroupList(const TRect& bounds, TScrollBar* v_scroll_bar, std::vector<TColorGroup> groups);

  std::string GetText(int item, int max_len) const override;
  // Tells the dialog (cmColorGroupFocused).
  void FocusItem(int item) override;

  // --- Streams: the list viewer, then the groups with their items ---
  explicit TColorGroupList(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  std::vector<TColorGroup> groups;
};

class TColorItemList : public TListViewer {
 public:
  TColorItemList(const TRect& bounds, TScrollBar* v_scroll_bar);

  // Shows a group's items with the focus on item focus_item.
  void SetItems(std::vector<TColorItem> new_items, int focus_item);
  // nullptr for an empty list.
  const TColorItem* FocusedItem() const;
  std::string GetText(int item, int max_len) const override;
  // Tells the dialog (cmColorItemFocused).
  void FocusItem(int item) override;

  // --- Streams: the list viewer, then the items ---
  explicit TColorItemList(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  std::vector<TColorItem> items;
};

// A grid of colours, four to a row, three cells each, the selected one
// marked: 16 foreground or 8 background colours. Arrows (wrapping) and the
// mouse pick one; a pick is broadcast as cmColorPicked.
class TColorSelector : public TView {
 public:
  enum class Kind : std::uint8_t { kForeground, kBackground };
  TColorSelector(const TRect& bounds, Kind kind);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  int Count() const { return kind == Kind::kForeground ? 16 : 8; }
  // Shows a colour without broadcasting.
  void SetColor(std::uint8_t c);

  // --- Streams: the view, then the kind and the colour ---
  explicit TColorSelector(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  Kind kind = Kind::kForeground;
  std::uint8_t color = 0;

 private:
  void Pick(int c);
};

// "Normal", "Highlight", "Underline" and "Inverse": the four attributes a
// monochrome screen shows. A pick is broadcast as cmColorPicked.
class TMonoSelector : public TRadioButtons {
 public:
  static constexpr std::uint8_t kAttributes[4] = {0x07, 0x0F, 0x01, 0x70};

  explicit TMonoSelector(const TRect& bounds);

  void Press(int item) override;
  void MovedTo(int item) override;
  // Marks the button of the attribute (none for another one).
  void SetColor(std::uint8_t attr);
  // The attribute of the button that is on.
  std::uint8_t Color() const;

  // Stored as a cluster.
  explicit TMonoSelector(TStreamableInit);
};

// A sample of text in an attribute, repeated over the whole view.
class TColorDisplay : public TView {
 public:
  TColorDisplay(const TRect& bounds, std::string text);

  void Draw() override;
  void SetColor(std::uint8_t attr);

  // --- Streams: the view, then the text and the attribute ---
  explicit TColorDisplay(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  std::string text;
  std::uint8_t color = 0x07;
};

class TColorDialog : public TDialog {
 public:
  // The standard layout (61 x 18) for the groups; the monochrome selector
  // instead of the colour selectors when monochrome. Opens at the
  // remembered positions, when there are any.
  TColorDialog(std::vector<TColorGroup> groups, bool monochrome);

  void HandleEvent(TEvent& event) override;
  // For cmOK: remembers the positions.
  bool Valid(std::uint16_t command) override;
  // The record is one string: the palette's attribute bytes.
  void GetData(TDataRecord& record) const override;
  void SetData(const TDataRecord& record, std::size_t& next) override;

  const std::string& palette() const { return palette_; }
  // This dialog's positions, in the remembered record's form.
  std::vector<std::uint8_t> Positions() const;
  // Moves to the positions of such a record (what fits of it).
  void SetPositions(std::span<const std::uint8_t> record);
  bool monochrome() const { return monochrome_; }

  // --- Streams: the dialog, then the palette, the mode and which subviews
  // are the lists, the selectors and the sample ---
  explicit TColorDialog(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  TColorGroupList* groupList = nullptr;  // its own subviews
  TColorItemList* itemList = nullptr;
  TColorSelector* foreground = nullptr;
  TColorSelector* background = nullptr;
  TMonoSelector* mono = nullptr;
  TColorDisplay* display = nullptr;

 private:
  // The attribute of the selected item (0 when its entry is not in the
  // palette).
  std::uint8_t CurrentAttr() const;
  void SetCurrentAttr(std::uint8_t attr);
  // Shows the selected item's attribute in the selectors and the sample.
  void ShowItem();

  std::string palette_;
  bool monochrome_ = false;
};

}  // namespace tui
