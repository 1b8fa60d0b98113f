#pragma once
// Laying a help topic out in lines of a window's width, with the spans of its
// cross-references, so that a help window can draw, highlight and follow them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tui/help/help_file.h"

namespace tui {

// One piece of a cross-reference on a line. A reference broken over two
// lines gives a span on each, with the same ref number.
struct THelpSpan {
  int column = 0;
  int length = 0;
  std::uint16_t target = 0;
  int ref = 0;  // the reference's number in the topic, counting from 0 in reading order
  bool operator==(const THelpSpan&) const = default;
};

struct THelpLine {
  std::string text;
  std::vector<THelpSpan> spans;  // by column
  bool operator==(const THelpLine&) const = default;
};

// The topic's blocks as lines: paragraphs and headings wrapped at blanks to
// at most width columns (a word longer than that is cut), later lines of a
// paragraph indented by its hang; preformatted lines as they stand, however
// long; an empty line between blocks except before a joined one. The title
// is not among the lines. A width below 1 counts as 1.
std::vector<THelpLine> WrapTopic(const THelpTopic& topic, int width);

}  // namespace tui
