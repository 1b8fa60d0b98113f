#pragma once
// The menu bar and the status line as the windowing layer's views take them,
// built from the tables in menu_data.h.

#include <vector>

#include "platform/tui/menus/menu.h"
#include "platform/tui/menus/status_line.h"

namespace sumvelta {

// The "MenuBar" resource: every title with its menus, items, shortcuts, key
// texts and help contexts.
tui::TMenu MakeMenuBar();

// The "StatusLine" resource: one definition for every help context.
std::vector<tui::TStatusDef> MakeStatusLine();
// The same while the last run's report is in front, with the graph key.
std::vector<tui::TStatusDef> MakeReportStatusLine();

}  // namespace sumvelta
