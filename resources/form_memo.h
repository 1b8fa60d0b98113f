#pragma once
// The memo control of the forms: a multi-line editor of at most limit
// characters with the scroll bars it is given (either may be null). Its
// data is its text; line ends typed into it stay in it.

#include <memory>

#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/core/view.h"

namespace sumvelta {

std::unique_ptr<tui::TView> MakeFormMemo(const tui::TRect& bounds, tui::TScrollBar* h_bar,
                                         tui::TScrollBar* v_bar, int limit);

}  // namespace sumvelta
