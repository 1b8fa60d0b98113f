#pragma once
// The undo and redo steps of an editor. A step holds the changes it made
// (where, the bytes removed, the bytes inserted: never a copy of the whole
// text) and the selection before and after, so undoing restores the cursor
// and the selected block too.
//
// The history is bounded by the memory its steps hold: when a new or grown
// step takes it over the limit, the oldest steps are forgotten first. The
// newest step is always kept, however large, so the last edit can be undone.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/tui/editor/text_buffer.h"

namespace tui {

// A selection: the text between anchor and cursor (empty when they meet).
struct Selection {
  TextBuffer::Pos anchor = 0;
  TextBuffer::Pos cursor = 0;
  bool operator==(const Selection&) const = default;
};

// At pos, the bytes removed were replaced by the bytes inserted.
struct TextChange {
  TextBuffer::Pos pos = 0;
  std::string removed;
  std::string inserted;
};

// What kind of edit made a step, so that the next edit of the same kind at
// the same place can join it (a typed run is one step).
enum class RunKind : std::uint8_t { kSingle, kTyping, kBackspace, kDelete, kGroup };

struct UndoStep {
  std::vector<TextChange> changes;  // in the order they were made
  Selection before;
  Selection after;
  std::uint64_t version_before = 0;  // the text's version before the step
  std::uint64_t version_after = 0;   // and after it
  RunKind kind = RunKind::kSingle;
  std::size_t charged = 0;  // the bytes this step counts against the limit
};

class UndoHistory {
 public:
  // 32 MiB: thousands of ordinary steps, and a cut of a whole large file.
  static constexpr std::size_t kDefaultLimit = std::size_t{32} << 20;

  bool enabled() const { return enabled_; }
  // Switching off forgets every step.
  void set_enabled(bool on);
  std::size_t limit() const { return limit_; }
  void set_limit(std::size_t bytes);
  // The bytes the steps hold, as counted against the limit.
  std::size_t charged() const { return charged_; }

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  std::size_t undo_count() const { return undo_.size(); }
  std::size_t redo_count() const { return redo_.size(); }
  UndoStep& NewestUndo() { return undo_.back(); }
  UndoStep& NewestRedo() { return redo_.back(); }

  // Adds a step as the newest and forgets the redo steps. Throws
  // std::bad_alloc with the history unchanged.
  void Push(UndoStep&& step);
  // Counts bytes more for the newest step after it grew, and forgets old
  // steps if that passes the limit.
  void Grow(std::size_t bytes);
  // What a change costs against the limit.
  static std::size_t Cost(const TextChange& change) {
    return sizeof(TextChange) + change.removed.size() + change.inserted.size();
  }
  // Moves the newest undo step to the redo steps, or back. Throw
  // std::bad_alloc with the history unchanged.
  void MoveToRedo();
  void MoveToUndo();
  void Clear();

 private:
  static std::size_t Cost(const UndoStep& step);
  void Trim();

  std::deque<UndoStep> undo_;
  std::vector<UndoStep> redo_;
  std::size_t charged_ = 0;
  std::size_t limit_ = kDefaultLimit;
  bool enabled_ = true;
};

}  // namespace tui
