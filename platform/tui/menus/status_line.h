#pragma once
// TStatusLine: the bottom row. It shows the items of the definition whose
// help-context range holds the current help context; each item's key (also
// one without text) issues its command while the command is enabled, from
// anywhere, including inside modal dialogs. A click on an item does the same.

#include <string>
#include <vector>

#include "platform/tui/core/view.h"

namespace tui {

struct TStatusItem {
  std::string text;  // "~Alt-X~ Exit"; empty: a key without a label
  std::uint16_t keyCode = 0;
  std::uint16_t command = 0;
};

struct TStatusDef {
  std::uint16_t min = 0;
  std::uint16_t max = 0xFFFF;
  std::vector<TStatusItem> items;
};

class TStatusLine : public TView {
 public:
  TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  // 1 normal, 2 disabled, 3 shortcut, 4 selected, 5 selected disabled,
  // 6 selected shortcut (the menu colours).
  const TPalette& GetPalette() const override;
  // Text shown after the items for a help context; none by default.
  virtual std::string Hint(std::uint16_t help_ctx);

  std::vector<TStatusDef> defs;

 private:
  const std::vector<TStatusItem>* Items() const;
  // The labelled item under column x, -1 if none.
  int ItemAt(int x) const;

  int selected_ = -1;
};

}  // namespace tui
