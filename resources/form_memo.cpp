/*
 * Builds a TMemo but returns it as a plain TView, so callers need not include the editor's header.
 */
#include "resources/form_memo.h"

#include "platform/tui/editor/memo.h"

namespace sumvelta {

std::unique_ptr<tui::TView> MakeFormMemo(const tui::TRect& bounds, tui::TScrollBar* h_bar,
                                         tui::TScrollBar* v_bar, int limit) {
  return std::make_unique<tui::TMemo>(bounds, h_bar, v_bar, static_cast<std::size_t>(limit));
}

}  // namespace sumvelta
