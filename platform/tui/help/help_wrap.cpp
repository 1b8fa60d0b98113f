/*
 * Breaks a topic into lines and finds where its references ended up. WrapTopic sends each block to
 * PlacePreformatted or PlaceWrapped, which append to one shared list of lines and record each
 * character's position in a Placement. From that record it then builds a span for each line a
 * reference touches.
 */
#include "platform/tui/help/help_wrap.h"

#include <algorithm>

namespace tui {
namespace {

// Where each character of a block's text landed: its line among all lines and
// its column, or line -1 for a blank dropped at a line break.
struct Placement {
  std::vector<int> line;
  std::vector<int> column;
  explicit Placement(std::size_t size) : line(size, -1), column(size, 0) {}
  void Put(std::size_t at, int l, int c) {
    line[at] = l;
    column[at] = c;
  }
};

void PlacePreformatted(const THelpBlock& block, std::vector<THelpLine>& lines, Placement& where) {
  // Even an empty text takes up one line.
  lines.emplace_back();
  for (std::size_t i = 0; i < block.text.size(); ++i) {
    if (block.text[i] == '\n') {
      lines.emplace_back();
      continue;
    }
    std::string& text = lines.back().text;
    where.Put(i, static_cast<int>(lines.size()) - 1, static_cast<int>(text.size()));
    text += block.text[i];
  }
}

// Greedy filling: each word goes on the current line when it fits after one
// blank, else it starts the next line; a word wider than a whole line is cut.
void PlaceWrapped(const THelpBlock& block, int width, std::vector<THelpLine>& lines,
                  Placement& where) {
  const std::size_t w = static_cast<std::size_t>(width);
  // Keeps at least one column free for text: at width 10, a hang of 16 becomes 9. Without this,
  // cutting a long word could take no characters and loop forever.
  const std::size_t hang = std::min<std::size_t>(block.hang, w - 1);
  const std::size_t first = lines.size();
  lines.emplace_back();
  const auto indent_of_current = [&] { return lines.size() - 1 == first ? 0 : hang; };
  const auto place = [&](std::size_t from, std::size_t count) {
    std::string& text = lines.back().text;
    for (std::size_t i = from; i < from + count; ++i) {
      where.Put(i, static_cast<int>(lines.size()) - 1, static_cast<int>(text.size()));
      text += block.text[i];
    }
  };
  const std::string& t = block.text;
  std::size_t i = 0;
  while (i < t.size()) {
    if (t[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t end = t.find(' ', i);
    if (end == std::string::npos) end = t.size();
    std::size_t start = i;
    std::size_t len = end - start;
    while (len > 0) {
      std::string& text = lines.back().text;
      // A line holding just its indent counts as empty, so no blank goes before its first word.
      const bool empty = text.size() == indent_of_current();
      if (text.size() + (empty ? len : len + 1) <= w) {
        if (!empty) text += ' ';
        place(start, len);
        len = 0;
      } else {
        // Only a word too wide for an empty line is cut; otherwise the whole word is tried again
        // on the next line. At width 10 and hang 2, a word of 25 splits into 10, 8 and 7.
        if (empty) {
          const std::size_t take = w - text.size();
          place(start, take);
          start += take;
          len -= take;
        }
        lines.emplace_back();
        lines.back().text.assign(hang, ' ');
      }
    }
    i = end;
  }
}

}  // namespace

std::vector<THelpLine> WrapTopic(const THelpTopic& topic, int width) {
  width = std::max(width, 1);
  std::vector<THelpLine> lines;
  int ref_number = 0;
  for (std::size_t b = 0; b < topic.blocks.size(); ++b) {
    const THelpBlock& block = topic.blocks[b];
    if (b > 0 && !block.joined) lines.emplace_back();
    Placement where(block.text.size());
    if (block.kind == THelpBlock::Kind::kPreformatted) {
      PlacePreformatted(block, lines, where);
    } else {
      PlaceWrapped(block, width, lines, where);
    }
    for (const THelpRef& ref : block.refs) {
      int line = -1, lo = 0, hi = 0;
      const auto flush = [&] {
        // hi is the last column itself, hence the + 1.
        if (line >= 0) lines[line].spans.push_back({lo, hi - lo + 1, ref.target, ref_number});
      };
      const std::size_t end = std::min<std::size_t>(ref.start + ref.length, block.text.size());
      for (std::size_t i = ref.start; i < end; ++i) {
        // A dropped blank or a line end has no place of its own. On one line, "help file" from
        // column 3 still gives a single span of length 9, blank included; broken after "help", it
        // gives two spans of 4.
        if (where.line[i] < 0) continue;
        if (where.line[i] != line) {
          flush();
          line = where.line[i];
          lo = where.column[i];
        }
        hi = where.column[i];
      }
      flush();
      // Counts on across blocks, even for a reference that got no span, so the number equals its
      // position among the topic's references.
      ++ref_number;
    }
  }
  return lines;
}

}  // namespace tui
