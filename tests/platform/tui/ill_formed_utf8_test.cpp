// Every reader of UTF-8 text takes ill-formed bytes alike: one replacement
// for each maximal ill-formed part (term::DecodeUtf8), whether the bytes are
// typed, pasted, drawn or a file's name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/cell_buffer.h"
#include "platform/terminal/decoder.h"
#include "platform/tui/core/glyphs.h"
#include "platform/tui/dialogs/file_system.h"

namespace tui {
namespace {

TEST(IllFormedUtf8, EveryReaderPutsOneReplacementForEachIllFormedPart) {
  struct Case {
    std::string bytes;
    std::string shown;  // each replacement as "?"
  };
  const Case cases[] = {
      {"a\xC0\x80z", "a??z"},     // C0 never begins a character
      {"a\xE2\x82z", "a?z"},      // a start cut short
      {"\xE0\x80\x80", "???"},    // overlong
      {"\xED\xA0\x80.", "???."},  // a surrogate
      {"x\xF0\x9F\x98", "x?"},    // a start at the end
      {"\x80\xBF\xFE", "???"},    // bytes that begin nothing
      {"\xF1\x80\x80\xE1\x80\xC2", "???"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    std::u32string expected;
    for (char s : c.shown) expected += s == '?' ? term::kReplacementCharacter : char32_t(s);

    EXPECT_EQ(PasteText(c.bytes), c.shown) << "a paste";
    EXPECT_EQ(DisplayName(c.bytes), c.shown) << "a file name";

    term::CellBuffer row(static_cast<int>(expected.size()) + 1, 1);
    row.PutText(0, 0, c.bytes, 0x07);
    std::u32string drawn;
    for (int x = 0; x < row.cols(); ++x) drawn += row.at(x, 0).ch;
    EXPECT_EQ(drawn, expected + U" ") << "drawn text";

    term::InputDecoder typed;
    typed.Feed(c.bytes);
    typed.TimeoutElapsed();
    std::u32string keys;
    while (auto event = typed.Next()) keys += std::get<term::KeyEvent>(*event).text;
    EXPECT_EQ(keys, expected) << "typed keys";
  }
}

}  // namespace
}  // namespace tui
