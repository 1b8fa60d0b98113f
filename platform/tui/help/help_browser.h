#pragma once
// THelpBrowser: what the help viewer shows, apart from the view. It holds the
// topic of one context laid out at a width, which of its cross-references is
// selected, and the topics seen before (a history stack, so that the user can
// go back). Places on the history are kept independent of the width: a
// place's position is the number of characters of text above it, which no
// re-wrapping changes.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tui/help/help_file.h"
#include "platform/tui/help/help_wrap.h"

namespace tui {

// The title shown for a topic that has none (the notice for a context
// without a topic).
inline constexpr const char* kHelpTitle = "Help";

// A topic as seen once: its context, the reference selected in it (-1 for
// none) and how far it was scrolled (an anchor, see THelpBrowser::AnchorOf).
struct THelpPlace {
  std::uint16_t context = 0;
  int selected = -1;
  int anchor = 0;
  bool operator==(const THelpPlace&) const = default;
};

// Where a reference lies in the laid-out lines.
struct THelpRefExtent {
  int firstLine = 0;
  int lastLine = 0;
  int firstColumn = 0;  // of its first piece
  int endColumn = 0;    // one past its first piece
};

class THelpBrowser {
 public:
  // The oldest places are forgotten beyond this many.
  static constexpr std::size_t kMaxHistory = 64;

  // Shows nothing until it is given a file.
  THelpBrowser() = default;
  // The topic of context in file (observed: it must outlive the browser or be
  // replaced with SetFile), or the notice when the file has none.
  THelpBrowser(const THelpFile* file, std::uint16_t context);

  // Takes another file (or none) and shows the topic of the same context in
  // it; the selection is kept when the new topic has that reference.
  void SetFile(const THelpFile* file);
  const THelpFile* file() const { return file_; }

  std::uint16_t context() const { return context_; }
  const THelpTopic& topic() const { return topic_; }
  // The topic's title, or kHelpTitle when it has none.
  std::string Title() const;

  // Lays the topic out in lines of at most width columns (preformatted lines
  // may be longer); a new topic is laid out at the same width. No lines
  // until this is first called.
  void Layout(int width);
  int width() const { return width_; }
  const std::vector<THelpLine>& lines() const { return lines_; }
  // The columns of the longest line.
  int LongestLine() const;

  // The number of characters other than blanks on the lines above line:
  // the same text gives the same anchor at every width.
  int AnchorOf(int line) const;
  // The line that holds the character after the first anchor ones (the last
  // line for an anchor at or past the end).
  int LineOf(int anchor) const;

  int refCount() const { return refCount_; }
  int selected() const { return selected_; }
  // Selects reference ref (-1 or anything out of range: none).
  void Select(int ref);
  // Selects the reference after the selected one (before it when not
  // forwards), wrapping around. With none selected: the first one that
  // starts on or below line top, or when backwards the last one that starts
  // above line top + height (the first or the last when there is none).
  // Nothing happens in a topic without references.
  void SelectNext(bool forwards, int top, int height);
  // Where reference ref lies in the lines; all zero when it is not there.
  THelpRefExtent Extent(int ref) const;
  // The reference at a line and column of the laid-out text, -1 for none.
  int RefAt(int line, int column) const;

  // Opens the topic of context, the present place (scrolled as far as
  // anchor) going onto the history. The new topic starts at its top with no
  // reference selected.
  void Go(std::uint16_t context, int anchor);
  // Go to the target of the selected reference; false when none is selected.
  bool Follow(int anchor);
  // Back to the place last put on the history, which is taken off it;
  // false when the history is empty. The place's anchor is where to scroll.
  bool Back(THelpPlace& place);
  const std::vector<THelpPlace>& history() const { return history_; }
  void SetHistory(std::vector<THelpPlace> history);

 private:
  void Load(std::uint16_t context);

  const THelpFile* file_ = nullptr;
  std::uint16_t context_ = 0;
  THelpTopic topic_;
  int refCount_ = 0;
  int selected_ = -1;
  int width_ = 0;
  std::vector<THelpLine> lines_;
  // Non-blank characters on the lines above each line, and one past the last.
  std::vector<int> anchors_{0};
  std::vector<THelpPlace> history_;
};

}  // namespace tui
