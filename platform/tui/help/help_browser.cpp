/*
 * Shows one help topic at a time as wrapped lines, with a selected reference and a stack of
 * earlier places. Every change of topic goes through Load, which resets the selection and wraps
 * again at the current width. Each layout also rebuilds a table of running non-blank character
 * counts, which turns a scroll position into an anchor and back after the width changes.
 */
#include "platform/tui/help/help_browser.h"

#include <algorithm>

namespace tui {

THelpBrowser::THelpBrowser(const THelpFile* file, std::uint16_t context) : file_(file) {
  Load(context);
}

void THelpBrowser::Load(std::uint16_t context) {
  context_ = context;
  topic_ = file_ != nullptr ? file_->Topic(context) : THelpTopic{};
  refCount_ = 0;
  for (const THelpBlock& block : topic_.blocks) refCount_ += static_cast<int>(block.refs.size());
  selected_ = -1;
  if (width_ > 0) {
    Layout(width_);
  } else {
    lines_.clear();
    // One zero entry keeps AnchorOf valid while there are no lines.
    anchors_.assign(1, 0);
  }
}

void THelpBrowser::SetFile(const THelpFile* file) {
  // Load clears the selection, so it is saved here and then checked against the new topic's
  // reference count.
  const int selected = selected_;
  file_ = file;
  Load(context_);
  Select(selected);
}

std::string THelpBrowser::Title() const {
  return topic_.title.empty() ? std::string(kHelpTitle) : topic_.title;
}

void THelpBrowser::Layout(int width) {
  width_ = std::max(width, 1);
  lines_ = topic_.blocks.empty() ? std::vector<THelpLine>{} : WrapTopic(topic_, width_);
  // Lines "ab c", "" and "de" give 0, 3, 3, 5: entry i counts the non-blanks above line i, and the
  // last is the total.
  anchors_.assign(lines_.size() + 1, 0);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string& text = lines_[i].text;
    anchors_[i + 1] =
        anchors_[i] + static_cast<int>(text.size() - std::count(text.begin(), text.end(), ' '));
  }
}

int THelpBrowser::LongestLine() const {
  std::size_t longest = 0;
  for (const THelpLine& line : lines_) longest = std::max(longest, line.text.size());
  return static_cast<int>(longest);
}

int THelpBrowser::AnchorOf(int line) const {
  return anchors_[static_cast<std::size_t>(std::clamp(line, 0, static_cast<int>(lines_.size())))];
}

int THelpBrowser::LineOf(int anchor) const {
  if (lines_.empty()) return 0;
  // The first line whose text goes past the anchor.
  const auto after = std::upper_bound(anchors_.begin() + 1, anchors_.end(), anchor);
  const int line = static_cast<int>(after - anchors_.begin()) - 1;
  return std::min(line, static_cast<int>(lines_.size()) - 1);
}

void THelpBrowser::Select(int ref) {
  selected_ = ref >= 0 && ref < refCount_ ? ref : -1;
}

void THelpBrowser::SelectNext(bool forwards, int top, int height) {
  if (refCount_ == 0) return;
  if (selected_ >= 0) {
    // Stepping back adds refCount_ - 1 so the remainder never goes negative: of 3 references, 0
    // goes to 2.
    selected_ = (selected_ + (forwards ? 1 : refCount_ - 1)) % refCount_;
    return;
  }
  if (forwards) {
    selected_ = 0;
    for (int r = 0; r < refCount_; ++r) {
      if (Extent(r).firstLine >= top) {
        selected_ = r;
        return;
      }
    }
  } else {
    selected_ = refCount_ - 1;
    for (int r = refCount_ - 1; r >= 0; --r) {
      if (Extent(r).firstLine < top + height) {
        selected_ = r;
        return;
      }
    }
  }
}

THelpRefExtent THelpBrowser::Extent(int ref) const {
  THelpRefExtent extent;
  bool found = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    for (const THelpSpan& span : lines_[i].spans) {
      if (span.ref != ref) continue;
      const int line = static_cast<int>(i);
      if (!found) {
        extent = {line, line, span.column, span.column + span.length};
        found = true;
      }
      // A reference wrapped over several lines has several spans; later ones only move lastLine,
      // and the columns stay those of the first.
      extent.lastLine = line;
    }
  }
  return extent;
}

int THelpBrowser::RefAt(int line, int column) const {
  if (line < 0 || line >= static_cast<int>(lines_.size())) return -1;
  for (const THelpSpan& span : lines_[static_cast<std::size_t>(line)].spans) {
    if (column >= span.column && column < span.column + span.length) return span.ref;
  }
  return -1;
}

void THelpBrowser::Go(std::uint16_t context, int anchor) {
  // The place is saved before Load overwrites the context and the selection.
  history_.push_back({context_, selected_, anchor});
  if (history_.size() > kMaxHistory) history_.erase(history_.begin());
  Load(context);
}

bool THelpBrowser::Follow(int anchor) {
  if (selected_ < 0) return false;
  int n = selected_;
  for (const THelpBlock& block : topic_.blocks) {
    // References are numbered through the whole topic, but stored by block: with blocks of 2 and
    // 4, number 3 is entry 1 of the second.
    if (n < static_cast<int>(block.refs.size())) {
      Go(block.refs[static_cast<std::size_t>(n)].target, anchor);
      // Go has replaced topic_, so the loop must not touch its blocks again.
      return true;
    }
    n -= static_cast<int>(block.refs.size());
  }
  return false;
}

bool THelpBrowser::Back(THelpPlace& place) {
  if (history_.empty()) return false;
  place = history_.back();
  history_.pop_back();
  Load(place.context);
  // Selecting must follow Load, which sets the count that Select checks against.
  Select(place.selected);
  return true;
}

void THelpBrowser::SetHistory(std::vector<THelpPlace> history) {
  if (history.size() > kMaxHistory) {
    // The newest places are at the end, so the surplus is cut from the front: 70 places lose the
    // first 6.
    history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(kMaxHistory));
  }
  history_ = std::move(history);
}

}  // namespace tui
