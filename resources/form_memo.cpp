#include "resources/form_memo.h"

#include "platform/tui/controls/input_line.h"

namespace sumvelta {

// INTERIM: a one-line field stands in for the memo control until the
// windowing layer has one.
std::unique_ptr<tui::TView> MakeFormMemo(const tui::TRect& bounds, tui::TScrollBar* /*h_bar*/,
                                         tui::TScrollBar* /*v_bar*/, int limit) {
  return std::make_unique<tui::TInputLine>(
      tui::TRect(bounds.a.x, bounds.a.y, bounds.b.x, bounds.a.y + 1), limit);
}

}  // namespace sumvelta
