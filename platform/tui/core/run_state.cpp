/*
 * Tracks the modal runs, the views waiting to be freed and the command set in one object shared by
 * the whole process. Runs form a stack: BeginRun pushes and EndRun pops, while a view leaving the
 * tree marks its runs ended and leaves the entries for EndRun. Views given to DestroyLater stay
 * alive until FlushDestroyed finds no Busy object left on the stack.
 */
#include "platform/tui/core/run_state.h"

#include <algorithm>

#include "platform/tui/core/group.h"

namespace tui {
namespace {

// True when view is inside (or is) outer, by the owner chain.
bool Within(const TView* view, const TView* outer) {
  for (const TView* v = view; v != nullptr; v = v->owner()) {
    if (v == outer) return true;
  }
  return false;
}

}  // namespace

TRunState::TRunState() = default;

TRunState::~TRunState() = default;

void TRunState::Reset() {
  root_ = nullptr;
  runs_.clear();
  // No Busy may be alive here: its destructor would take the count below zero, and the next Busy
  // would then leave it at zero inside a handler.
  busy_ = 0;
  stop_ = false;
  repaint_ = true;
  commands_ = TCommandSet::All();
  commandsChanged_ = false;
  // Freeing a view must not find a half-reset state: take them out first.
  std::vector<std::unique_ptr<TView>> due = std::move(destroyed_);
  destroyed_.clear();
}

bool TRunState::Detached(const TView* view) const {
  if (root_ == nullptr) return true;
  const TView* top = view;
  while (top->owner() != nullptr) top = top->owner();
  return top != root_;
}

void TRunState::BeginRun(TView* view, bool popup) {
  ModalRun run;
  run.view = view;
  if (popup) run.popups.push_back(view);
  runs_.push_back(std::move(run));
}

void TRunState::EndRun(TView* view) {
  if (!runs_.empty() && runs_.back().view == view) runs_.pop_back();
}

void TRunState::AddPopup(TView* run_view, TView* popup) {
  if (runs_.empty()) return;
  // Searches from the innermost run outwards, so a view that runs twice gets the pop-up on its
  // latest run.
  for (auto it = runs_.rbegin(); it != runs_.rend(); ++it) {
    if (it->view == run_view) {
      it->popups.push_back(popup);
      return;
    }
  }
  runs_.back().popups.push_back(popup);
}

void TRunState::RemovePopup(const TView* popup) {
  for (ModalRun& run : runs_) std::erase(run.popups, popup);
}

bool TRunState::IsPopup(const TView* view) const {
  for (const ModalRun& run : runs_) {
    if (std::find(run.popups.begin(), run.popups.end(), view) != run.popups.end()) return true;
  }
  return false;
}

void TRunState::ViewLeft(const TView* view) {
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    if (Within(runs_[i].view, view)) {
      // With runs A, B, C and B leaving, B and C end while A goes on.
      for (std::size_t j = i; j < runs_.size(); ++j) runs_[j].ended = true;
      break;
    }
  }
  for (ModalRun& run : runs_) {
    std::erase_if(run.popups, [view](const TView* p) { return Within(p, view); });
  }
}

void TRunState::DestroyLater(std::unique_ptr<TView> view) {
  if (view) destroyed_.push_back(std::move(view));
}

bool TRunState::FlushDestroyed() {
  if (busy_ > 0) return false;
  // Freeing a view may keep more views: free until none is left.
  while (!destroyed_.empty()) {
    // Each batch is moved out first because a destructor may call DestroyLater, which must not
    // grow the vector being freed.
    std::vector<std::unique_ptr<TView>> due = std::move(destroyed_);
    destroyed_.clear();
  }
  return true;
}

TRunState::Busy::Busy() {
  ++RunState().busy_;
}

TRunState::Busy::~Busy() {
  --RunState().busy_;
}

void TRunState::SetCommands(const TCommandSet& commands) {
  // An equal set leaves the flag alone, so no needless change is announced.
  if (!(commands == commands_)) {
    commands_ = commands;
    commandsChanged_ = true;
  }
}

TRunState& RunState() {
  static TRunState state;
  return state;
}

}  // namespace tui
