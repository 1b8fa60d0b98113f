/*
 * Keeps undo and redo steps in two stacks, the next one to use at the back of each, under one
 * running total of their cost. Undoing or redoing moves a step across and leaves the total alone.
 * Adding or growing a step, or setting the limit, ends in a trim.
 */
#include "platform/tui/editor/undo_history.h"

#include <utility>

namespace tui {

void UndoHistory::set_enabled(bool on) {
  enabled_ = on;
  if (!on) Clear();
}

void UndoHistory::set_limit(std::size_t bytes) {
  limit_ = bytes;
  Trim();
}

std::size_t UndoHistory::Cost(const UndoStep& step) {
  std::size_t cost = sizeof(UndoStep);
  for (const TextChange& change : step.changes) cost += Cost(change);
  return cost;
}

void UndoHistory::Push(UndoStep&& step) {
  step.charged = Cost(step);
  // Appending comes first because it can throw; the total and the redo steps are still untouched
  // then.
  undo_.push_back(std::move(step));
  charged_ += undo_.back().charged;
  for (const UndoStep& old : redo_) charged_ -= old.charged;
  redo_.clear();
  Trim();
}

void UndoHistory::Grow(std::size_t bytes) {
  undo_.back().charged += bytes;
  charged_ += bytes;
  Trim();
}

void UndoHistory::MoveToRedo() {
  redo_.push_back(std::move(undo_.back()));
  undo_.pop_back();
}

void UndoHistory::MoveToUndo() {
  undo_.push_back(std::move(redo_.back()));
  redo_.pop_back();
}

void UndoHistory::Clear() {
  undo_.clear();
  redo_.clear();
  charged_ = 0;
}

void UndoHistory::Trim() {
  // Redo steps are dropped before any undo step is: they are the ones the
  // next edit would drop anyway.
  while (charged_ > limit_ && !redo_.empty()) {
    // The front redo step is the last that would be redone, so the others still apply in turn.
    charged_ -= redo_.front().charged;
    redo_.erase(redo_.begin());
  }
  while (charged_ > limit_ && undo_.size() > 1) {
    charged_ -= undo_.front().charged;
    undo_.pop_front();
  }
}

}  // namespace tui
