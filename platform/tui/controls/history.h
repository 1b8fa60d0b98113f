#pragma once
// Input-line histories. Every history list has an id (0-255); all lists
// share one block of at most kHistorySize bytes, each entry taking its text
// plus two bytes, so the oldest entries drop out when it is full. A THistory
// button next to an input line records the line's text when the line loses
// the focus or its dialog's buttons are pressed, and opens a drop-down of
// the list (click, or Down in the line); choosing an entry puts it in the line.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tui/controls/list_viewer.h"
#include "platform/tui/core/view.h"
#include "platform/tui/core/window.h"

namespace tui {

class TInputLine;

inline constexpr std::size_t kHistorySize = 1024;

// Adds s to list id as its newest entry; an equal older entry is dropped and
// empty strings are not recorded. Texts longer than 255 characters are cut.
void HistoryAdd(std::uint8_t id, std::string_view s);
int HistoryCount(std::uint8_t id);
// Entry index of list id, 0 being the newest; empty when out of range.
std::string HistoryStr(std::uint8_t id, int index);
void ClearHistory();
// The whole block, as saved with the desktop: per entry the list id, the
// text length and the text, oldest first.
std::vector<std::uint8_t> HistoryBlock();
// Replaces the block; bytes beyond kHistorySize and a truncated last entry
// are dropped. Returns false when the data was cut.
bool SetHistoryBlock(std::span<const std::uint8_t> block);
// True when SetHistoryBlock would take the block whole: at most
// kHistorySize bytes of complete entries. Checks a block read from a file
// before it replaces the lists.
bool IsHistoryBlock(std::span<const std::uint8_t> block);

class THistory : public TView {
 public:
  THistory(const TRect& bounds, TInputLine* link, std::uint8_t history_id);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  // 1 arrow, 2 sides.
  const TPalette& GetPalette() const override;
  // Records the line's text in the list, when `records` lets it.
  void RecordHistory();

  // --- Streams: the view, then the link and the history id ---
  explicit THistory(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  TInputLine* link;  // observed
  std::uint8_t historyId;
  // Says whether the line's text is to be recorded; unset: every text is.
  // The owner sets it (it is not stored with the view).
  std::function<bool(const std::string& text)> records;

 private:
  void OpenList();
};

// The list shown by the drop-down: Enter or a double click chooses, Esc cancels.
class THistoryViewer : public TListViewer {
 public:
  THistoryViewer(const TRect& bounds, TScrollBar* v_scroll_bar, std::uint8_t history_id);

  std::string GetText(int item, int max_len) const override;
  void HandleEvent(TEvent& event) override;
  const TPalette& GetPalette() const override;

  // --- Streams: the list viewer, then the history id ---
  explicit THistoryViewer(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  std::uint8_t historyId;
};

class THistoryWindow : public TWindow {
 public:
  THistoryWindow(const TRect& bounds, std::uint8_t history_id);

  void HandleEvent(TEvent& event) override;
  const TPalette& GetPalette() const override;
  // The focused entry.
  std::string GetSelection() const;

  // --- Streams: the window, then which subview is the viewer (it must be
  // there) ---
  explicit THistoryWindow(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  THistoryViewer* viewer;
};

}  // namespace tui
