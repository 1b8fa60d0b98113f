#pragma once
// The view that holds the program's formula session: the application
// object. A view inside it that evaluates formulas (a calculator) finds the
// session through its owners, however it came onto the desktop (opened,
// or loaded from a saved desktop).

#include "expr/session.h"
#include "platform/tui/core/group.h"
#include "platform/tui/core/view.h"

namespace sumvelta {

class TFormulaSessionOwner {
 public:
  virtual expr::Session& FormulaSession() = 0;

 protected:
  ~TFormulaSessionOwner() = default;
};

// The session of the nearest owner of view that holds one; null when none
// does (a view outside the program's desktop).
inline expr::Session* FindFormulaSession(const tui::TView& view) {
  for (tui::TGroup* g = view.owner(); g != nullptr; g = g->owner()) {
    if (auto* holder = dynamic_cast<TFormulaSessionOwner*>(g)) return &holder->FormulaSession();
  }
  return nullptr;
}

}  // namespace sumvelta
