#include "resources/menus.h"

#include <string>

#include "resources/menu_data.h"

namespace sumvelta {

namespace {

tui::TMenuItem MakeItem(const MenuEntry& entry) {
  switch (entry.kind) {
    case MenuEntry::Kind::kSeparator:
      return tui::MenuSeparator();
    case MenuEntry::Kind::kSubmenu: {
      std::vector<tui::TMenuItem> items;
      items.reserve(entry.items.size());
      for (const MenuEntry& e : entry.items) items.push_back(MakeItem(e));
      return tui::SubMenu(std::string(entry.title), entry.help, std::move(items));
    }
    case MenuEntry::Kind::kCommand:
      break;
  }
  // The stored disabled flag is not copied: an item shows and follows the
  // state of its command in the command set, which starts the same way.
  return tui::MenuItem(std::string(entry.title), entry.command, entry.key, entry.help,
                       std::string(entry.key_text));
}

}  // namespace

tui::TMenu MakeMenuBar() {
  tui::TMenu menu;
  for (const MenuEntry& e : MenuBarData()) menu.items.push_back(MakeItem(e));
  return menu;
}

namespace {

std::vector<tui::TStatusDef> StatusDefs(const std::vector<StatusEntry>& entries) {
  tui::TStatusDef def{0, 0xFFFF, {}};
  for (const StatusEntry& e : entries) {
    def.items.push_back({std::string(e.text), e.key, e.command});
  }
  return {std::move(def)};
}

}  // namespace

std::vector<tui::TStatusDef> MakeStatusLine() {
  return StatusDefs(StatusLineData());
}

std::vector<tui::TStatusDef> MakeReportStatusLine() {
  return StatusDefs(ReportStatusLineData());
}

}  // namespace sumvelta
