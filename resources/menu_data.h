#pragma once
// The menu bar and the status line as data; the desktop builds its menu
// views from these tables.

#include <cstdint>
#include <string_view>
#include <vector>

namespace sumvelta {

struct MenuEntry {
  enum class Kind { kCommand, kSubmenu, kSeparator };
  Kind kind = Kind::kCommand;
  std::string_view title;     // hot letter between tildes
  std::uint16_t command = 0;  // 0 for a submenu
  std::uint16_t key = 0;      // shortcut keyboard word, 0 for none
  std::string_view key_text;  // shown at the right edge
  std::uint16_t help = 0;
  bool disabled = false;  // how the item starts; the command set decides later
  std::vector<MenuEntry> items;
};

struct StatusEntry {
  std::string_view text;  // empty: an invisible hot key
  std::uint16_t key;
  std::uint16_t command;
};

// The titles of the menu bar with their menus, left to right.
const std::vector<MenuEntry>& MenuBarData();
const std::vector<StatusEntry>& StatusLineData();
// The status line while the window of the last run's report is in front: it
// names the key of that run's graphs; every other key stays.
const std::vector<StatusEntry>& ReportStatusLineData();

}  // namespace sumvelta
