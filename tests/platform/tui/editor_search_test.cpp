// Find, Replace and Search again on the editor model, with the four option
// bits of the dialogs.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/tui/editor/characters.h"
#include "platform/tui/editor/editor_model.h"
#include "platform/tui/editor/search.h"

namespace tui {
namespace {

struct FindCase {
  std::string text;
  std::size_t from;
  std::string pattern;
  std::uint16_t options;
  std::optional<TextMatch> match;
};

TEST(EditorFind, SelectsTheNextMatchFromTheCursor) {
  const FindCase cases[] = {
      {"Foo foo", 0, "foo", 0, TextMatch{0, 3}},
      {"Foo foo", 0, "foo", kCaseSensitive, TextMatch{4, 7}},
      {"Foo foo", 1, "FOO", 0, TextMatch{4, 7}},
      {"Foo foo", 5, "foo", 0, std::nullopt},  // no wrap past the end
      {"foobar foo", 0, "foo", kWholeWordsOnly, TextMatch{7, 10}},
      {"foo bar", 0, "foo", kWholeWordsOnly, TextMatch{0, 3}},  // at the start of the text
      {"a foo", 0, "foo", kWholeWordsOnly, TextMatch{2, 5}},    // at its end
      {"foo_ foo1", 0, "foo", kWholeWordsOnly, std::nullopt},
      {"\xC3\xA9"
       "foo",
       0, "foo", kWholeWordsOnly, std::nullopt},  // a UTF-8 letter is part of the word
      {"(foo).", 0, "foo", kWholeWordsOnly, TextMatch{1, 4}},
      {"abc", 0, "", 0, std::nullopt},
      {"ab", 0, "abc", 0, std::nullopt},
      {"a\r\nb", 0, "\nb", 0, std::nullopt},  // would start inside a line end
      {"a\r\nb", 0, "\r\nb", 0, TextMatch{1, 4}},
      {"\xC3\xA9\xC3\xA9", 0, "\xA9\xC3", 0, std::nullopt},  // inside characters
  };
  for (const FindCase& c : cases) {
    EditorModel model(c.text);
    model.SetCursor(c.from);
    const bool found = model.Find(c.pattern, c.options);
    EXPECT_EQ(found, c.match.has_value()) << c.text << " / " << c.pattern;
    if (found && c.match) {
      EXPECT_EQ(model.selection(), (Selection{c.match->begin, c.match->end}))
          << c.text << " / " << c.pattern;
    }
    if (!found) {
      EXPECT_EQ(model.selection(), (Selection{c.from, c.from}));
    }
  }
}

// The gap of the buffer sits where the last edit was; a match that crosses
// it is found like any other, in either case.
TEST(EditorFind, AMatchAcrossTheEditPointIsFound) {
  for (std::size_t edit_at = 0; edit_at <= 11; ++edit_at) {
    EditorModel model("hello world");
    model.SetCursor(edit_at);
    ASSERT_TRUE(model.Type("x"));
    ASSERT_TRUE(model.Backspace());
    model.SetCursor(0);
    ASSERT_TRUE(model.Find("LO WO", 0)) << "edit at " << edit_at;
    EXPECT_EQ(model.selection(), (Selection{3, 8}));
    model.SetCursor(0);
    ASSERT_TRUE(model.Find("world", kCaseSensitive | kWholeWordsOnly));
    EXPECT_EQ(model.selection(), (Selection{6, 11}));
  }
}

TEST(EditorFind, SearchAgainRepeatsTheLastRequest) {
  EditorModel model("x1 x2 x3");
  const SearchRequest request{"x", "", 0, false};
  std::vector<std::size_t> starts;
  while (model.Search(request, nullptr).found) starts.push_back(model.SelectionStart());
  EXPECT_EQ(starts, (std::vector<std::size_t>{0, 3, 6}));
  EXPECT_EQ(model.selection(), (Selection{6, 7}));  // the last match stays selected
}

// The first acceptable match found by trying every place in turn.
std::optional<TextMatch> FindByEveryPlace(const TextBuffer& text, const std::string& pattern,
                                          std::size_t from, std::uint16_t options) {
  const auto fold = [&](char c) {
    return (options & kCaseSensitive) == 0 && c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  };
  const std::string all = text.Text();
  for (std::size_t at = from; !pattern.empty() && at + pattern.size() <= all.size(); ++at) {
    bool same = true;
    for (std::size_t i = 0; same && i < pattern.size(); ++i)
      same = fold(all[at + i]) == fold(pattern[i]);
    const std::size_t end = at + pattern.size();
    if (!same || UnitStart(text, at) != at || UnitStart(text, end) != end) continue;
    if ((options & kWholeWordsOnly) != 0 &&
        ((at > 0 && IsWordByte(text.ByteAt(at - 1))) || IsWordByte(text.ByteAt(end)))) {
      continue;
    }
    return TextMatch{at, end};
  }
  return std::nullopt;
}

// Random texts of letters in both cases, line ends, a two-byte character,
// word breaks and stray bytes, with the buffer's gap anywhere, against
// trying every place: matches inside the sixteen-byte steps, across them,
// in the last bytes and across the gap.
TEST(EditorFind, FindsWhatTryingEveryPlaceFinds) {
  std::mt19937 random(17);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  // The bytes next to the letters ("@[`{") and one with a letter's low bits
  // ("\xC1") must not fold.
  const std::vector<std::string> units = {"a",        "A", "b", "B", "z", "Z", "\r\n", "\n",
                                          "\xC3\xA9", "_", " ", "@", "[", "`", "{",    "\xC1"};
  for (int round = 0; round < 3000; ++round) {
    std::string all;
    for (std::size_t n = pick(90); n > 0; --n) all += units[pick(units.size())];
    const std::size_t gap = pick(all.size() + 1);
    TextBuffer text(all.substr(0, gap));
    text.Insert(gap, all.substr(gap));
    std::string pattern;
    if (!all.empty() && pick(4) != 0) {
      const std::size_t at = pick(all.size());
      pattern = all.substr(at, 1 + pick(std::min<std::size_t>(all.size() - at, 6)));
      for (char& c : pattern) {
        if (pick(2) == 0 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) c ^= 0x20;
      }
    } else {
      for (std::size_t n = 1 + pick(3); n > 0; --n) pattern += units[pick(units.size())];
    }
    const std::size_t from = pick(all.size() + 2);
    const auto options = static_cast<std::uint16_t>(pick(4));
    ASSERT_EQ(FindText(text, pattern, from, options),
              FindByEveryPlace(text, pattern, from, options))
        << "text \"" << all << "\" gap " << gap << " pattern \"" << pattern << "\" from " << from
        << " options " << options;
  }
}

// Answers the prompt from a list, recording the text selected at each ask.
struct Prompter {
  std::vector<ReplaceAnswer> answers;
  std::vector<std::string> asked;
  ReplaceConfirm confirm() {
    return [this](const EditorModel& model) {
      std::string selected;
      EXPECT_TRUE(model.Copy(selected));
      asked.push_back(std::to_string(model.SelectionStart()) + ":" + selected);
      const ReplaceAnswer answer = answers.at(asked.size() - 1);
      return answer;
    };
  }
};

struct ReplaceCase {
  std::string text;
  std::string find;
  std::string replace;
  std::uint16_t options;
  std::vector<ReplaceAnswer> answers;
  std::string result;
  std::size_t replaced;
  bool cancelled;
  std::vector<std::string> asked;
};

TEST(EditorReplace, ReplacesTheNextMatchOrAllWithPrompts) {
  using A = ReplaceAnswer;
  const ReplaceCase cases[] = {
      {"a b a", "a", "xy", 0, {}, "xy b a", 1, false, {}},
      {"a b a", "a", "xy", kReplaceAll, {}, "xy b xy", 2, false, {}},
      {"cat catalog cat",
       "cat",
       "dog",
       kReplaceAll | kWholeWordsOnly,
       {},
       "dog catalog dog",
       2,
       false,
       {}},
      {"Cat cat", "cat", "dog", kReplaceAll | kCaseSensitive, {}, "Cat dog", 1, false, {}},
      {"a a", "a", "aa", kReplaceAll, {}, "aa aa", 2, false, {}},  // never loops
      {"aXbXc", "X", "", kReplaceAll, {}, "abc", 2, false, {}},
      {"a a a",
       "a",
       "x",
       kReplaceAll | kPromptOnReplace,
       {A::kYes, A::kNo, A::kYes},
       "x a x",
       2,
       false,
       {"0:a", "2:a", "4:a"}},
      {"a a a",
       "a",
       "x",
       kReplaceAll | kPromptOnReplace,
       {A::kNo, A::kCancel},
       "a a a",
       0,
       true,
       {"0:a", "2:a"}},
      {"a a", "a", "x", kPromptOnReplace, {A::kYes}, "x a", 1, false, {"0:a"}},
      {"a a", "a", "x", kPromptOnReplace, {A::kNo}, "a a", 0, false, {"0:a"}},
  };
  for (const ReplaceCase& c : cases) {
    EditorModel model(c.text);
    Prompter prompter{c.answers, {}};
    const SearchResult result = model.Replace(c.find, c.replace, c.options, prompter.confirm());
    EXPECT_TRUE(result.found) << c.text;
    EXPECT_EQ(model.Text(), c.result) << c.text << " / " << c.find;
    EXPECT_EQ(result.replaced, c.replaced) << c.text << " / " << c.find;
    EXPECT_EQ(result.cancelled, c.cancelled) << c.text << " / " << c.find;
    EXPECT_EQ(prompter.asked, c.asked) << c.text << " / " << c.find;
    // Whatever was replaced, one undo takes it all back.
    if (result.replaced > 0) {
      ASSERT_TRUE(model.Undo());
      EXPECT_EQ(model.Text(), c.text);
      EXPECT_FALSE(model.CanUndo());
    }
  }
}

TEST(EditorReplace, ANoLeavesTheMatchSelectedAndSearchAgainGoesOn) {
  EditorModel model("a a");
  const SearchRequest request{"a", "b", kPromptOnReplace, true};
  Prompter prompter{{ReplaceAnswer::kNo, ReplaceAnswer::kYes}, {}};
  EXPECT_EQ(model.Search(request, prompter.confirm()).replaced, 0u);
  EXPECT_EQ(model.selection(), (Selection{0, 1}));
  EXPECT_EQ(model.Search(request, prompter.confirm()).replaced, 1u);
  EXPECT_EQ(model.Text(), "a b");
  EXPECT_EQ(model.cursor(), 3u);
  EXPECT_FALSE(model.Search(request, prompter.confirm()).found);
}

TEST(EditorReplace, ReplaceAllOverManyLinesIsOneStepThatRestoresTheCursor) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "value " + std::to_string(i) + "\r\n";
  EditorModel model(text);
  model.SetCursor(0);
  const SearchResult result = model.Replace("value", "v", kReplaceAll, nullptr);
  EXPECT_EQ(result.replaced, 2000u);
  EXPECT_EQ(model.LineCount(), 2001u);
  EXPECT_EQ(model.LineText(1999), "v 1999");
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.Text(), text);
  EXPECT_EQ(model.selection(), (Selection{0, 5}));  // the first match, as it was selected
  ASSERT_TRUE(model.Redo());
  EXPECT_EQ(model.LineText(0), "v 0");
}

TEST(EditorReplace, NothingFoundIsReported) {
  EditorModel model("abc");
  model.SetCursor(1);
  const SearchResult result = model.Replace("x", "y", kReplaceAll, nullptr);
  EXPECT_FALSE(result.found);
  EXPECT_EQ(result.replaced, 0u);
  EXPECT_EQ(model.selection(), (Selection{1, 1}));
  EXPECT_FALSE(model.modified());
}

}  // namespace
}  // namespace tui
