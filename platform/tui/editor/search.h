#pragma once
// Finding text in an editor's buffer, with the options of the Find and
// Replace dialogs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/tui/editor/text_buffer.h"

namespace tui {

// The option bits of a find or replace request, in the order of the dialogs'
// check boxes.
enum FindOption : std::uint16_t {
  kCaseSensitive = 1,    // otherwise ASCII letters match either case
  kWholeWordsOnly = 2,   // the match is neither preceded nor followed by a word byte
  kPromptOnReplace = 4,  // each replacement is confirmed
  kReplaceAll = 8,       // every match from the cursor on, not only the next
};

// What Find, Replace and Search again were last asked for.
struct SearchRequest {
  std::string find;
  std::string replace;
  std::uint16_t options = 0;
  bool replacing = false;  // Replace rather than Find
};

struct TextMatch {
  TextBuffer::Pos begin = 0;
  TextBuffer::Pos end = 0;
  bool operator==(const TextMatch&) const = default;
};

// The first match of pattern that starts at or after from, or none (also for
// an empty pattern). Matches never begin or end inside a character or between
// the CR and LF of a line end. The text is read in place, in time linear in
// its length.
std::optional<TextMatch> FindText(const TextBuffer& text, std::string_view pattern,
                                  TextBuffer::Pos from, std::uint16_t options);

}  // namespace tui
