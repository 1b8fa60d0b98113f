// The editor model's keys as tables: a text with the cursor marked "|" (and
// the anchor "#" when something is selected), the keys pressed, and the
// text and cursor they leave.

#include "platform/tui/editor/editor_model.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/cell_buffer.h"

namespace tui {
namespace {

// A model on text where "|" marks the cursor and "#" the anchor.
EditorModel Marked(std::string marked) {
  const std::size_t anchor_mark = marked.find('#');
  std::size_t cursor = marked.find('|');
  std::size_t anchor = cursor;
  if (anchor_mark != std::string::npos) {
    anchor = anchor_mark < cursor ? anchor_mark : anchor_mark - 1;
    if (anchor_mark < cursor) --cursor;
    marked.erase(anchor_mark, 1);
  }
  marked.erase(marked.find('|'), 1);
  EditorModel model(marked);
  model.SetSelection(anchor, cursor);
  return model;
}

std::string Marks(const EditorModel& model) {
  std::string text = model.Text();
  const std::size_t cursor = model.cursor();
  const std::size_t anchor = model.anchor();
  if (anchor != cursor) {
    text.insert(std::max(anchor, cursor), anchor > cursor ? "#" : "|");
    text.insert(std::min(anchor, cursor), anchor > cursor ? "|" : "#");
  } else {
    text.insert(cursor, "|");
  }
  return text;
}

// Keys: < > left right, [ ] word left right, ^ $ home end, k j up down,
// K J page up down (5 lines), { } start and end of the text, + before a
// motion holds Shift; B backspace, X delete, N enter, Y delete line, T tab,
// O insert/overwrite, Z undo, R redo; any other character is typed.
void Press(EditorModel& model, const std::string& keys) {
  bool shift = false;
  for (char key : keys) {
    const bool extend = shift;
    shift = false;
    switch (key) {
      case '+':
        shift = true;
        break;
      case '<':
        model.Move(Motion::kCharLeft, extend);
        break;
      case '>':
        model.Move(Motion::kCharRight, extend);
        break;
      case '[':
        model.Move(Motion::kWordLeft, extend);
        break;
      case ']':
        model.Move(Motion::kWordRight, extend);
        break;
      case '^':
        model.Move(Motion::kLineStart, extend);
        break;
      case '$':
        model.Move(Motion::kLineEnd, extend);
        break;
      case '{':
        model.Move(Motion::kTextStart, extend);
        break;
      case '}':
        model.Move(Motion::kTextEnd, extend);
        break;
      case 'k':
        model.MoveLines(-1, extend);
        break;
      case 'j':
        model.MoveLines(1, extend);
        break;
      case 'K':
        model.MoveLines(-5, extend);
        break;
      case 'J':
        model.MoveLines(5, extend);
        break;
      case 'B':
        ASSERT_TRUE(model.Backspace());
        break;
      case 'X':
        ASSERT_TRUE(model.Delete());
        break;
      case 'N':
        ASSERT_TRUE(model.NewLine());
        break;
      case 'Y':
        ASSERT_TRUE(model.DeleteLine());
        break;
      case 'T':
        ASSERT_TRUE(model.Type("\t"));
        break;
      case 'O':
        model.ToggleOverwrite();
        break;
      case 'Z':
        ASSERT_TRUE(model.Undo());
        break;
      case 'R':
        ASSERT_TRUE(model.Redo());
        break;
      default:
        ASSERT_TRUE(model.Type(std::string(1, key)));
        break;
    }
  }
}

struct KeyCase {
  std::string before;
  std::string keys;
  std::string after;
};

class EditorKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(EditorKeys, LeaveTheTextAndCursor) {
  const KeyCase& c = GetParam();
  EditorModel model = Marked(c.before);
  Press(model, c.keys);
  EXPECT_EQ(Marks(model), c.after) << "keys " << c.keys << " on " << c.before;
}

INSTANTIATE_TEST_SUITE_P(
    Movement, EditorKeys,
    ::testing::Values(
        // Words: a run of letters, digits, _ and non-ASCII characters, or of
        // other characters; blanks after a word are skipped; a line end stops.
        KeyCase{"|foo bar", "]", "foo |bar"}, KeyCase{"fo|o, bar", "]", "foo|, bar"},
        KeyCase{"foo|, bar", "]", "foo, |bar"}, KeyCase{"foo| \n bar", "]", "foo |\n bar"},
        KeyCase{"foo |\n  bar", "]", "foo \n  |bar"}, KeyCase{"foo|\r\nbar", "]", "foo\r\n|bar"},
        KeyCase{"|\xC3\xA9t\xC3\xA9 x", "]", "\xC3\xA9t\xC3\xA9 |x"}, KeyCase{"ab|", "]", "ab|"},
        KeyCase{"foo b|ar", "[", "foo |bar"}, KeyCase{"foo |bar", "[", "|foo bar"},
        KeyCase{"foo\n  |bar", "[", "foo\n|  bar"}, KeyCase{"foo\n|  bar", "[", "foo|\n  bar"},
        KeyCase{"foo\r\n|bar", "[", "foo|\r\nbar"}, KeyCase{"a.|b", "[", "a|.b"},
        KeyCase{"|ab", "[", "|ab"},
        // A CR LF is one step; a UTF-8 character is one; a stray byte is one.
        KeyCase{"a|\r\nb", ">", "a\r\n|b"}, KeyCase{"a\r\n|b", "<", "a|\r\nb"},
        KeyCase{"|\xE2\x82\xACx", ">", "\xE2\x82\xAC|x"},
        KeyCase{"\xE2\x82\xAC|x", "<", "|\xE2\x82\xACx"}, KeyCase{"|\xA9\xA9x", ">>", "\xA9\xA9|x"},
        KeyCase{"a\rb|", "<<", "a|\rb"}, KeyCase{"ab\r\nc|d", "^", "ab\r\n|cd"},
        KeyCase{"a|b\r\ncd", "$", "ab|\r\ncd"},
        // Up and down keep the wanted column across a shorter line; a tab
        // reaches the next multiple of 8, a control byte takes two cells, a
        // UTF-8 character one.
        KeyCase{"\tx|\nab\n\t\ty", "j", "\tx\nab|\n\t\ty"},
        KeyCase{"\tx|\nab\n\t\ty", "jj", "\tx\nab\n\t|\ty"},
        KeyCase{"\x01\x01|\nabcdef", "j", "\x01\x01\nabcd|ef"},
        KeyCase{"\xC3\xA9\xC3\xA9|\nabc", "j", "\xC3\xA9\xC3\xA9\nab|c"},
        KeyCase{"a|b", "k", "a|b"}, KeyCase{"a|b", "j", "a|b"},
        KeyCase{"a\nb\nc|\nd\ne\nf\ng", "J", "a\nb\nc\nd\ne\nf\ng|"},
        KeyCase{"a\nb\nc\nd\ne\nf\ng|", "K", "a\nb|\nc\nd\ne\nf\ng"},
        KeyCase{"ab\ncd|", "{", "|ab\ncd"}, KeyCase{"|ab\ncd", "}", "ab\ncd|"},
        // Shift with a motion selects from where the cursor was.
        KeyCase{"a|bc", "+>+>", "a#bc|"}, KeyCase{"ab c|", "+[", "ab |c#"},
        KeyCase{"a|b\ncd", "+j", "a#b\nc|d"}, KeyCase{"a#bc|", ">", "abc|"}));

INSTANTIATE_TEST_SUITE_P(
    Editing, EditorKeys,
    ::testing::Values(
        // Enter starts the new line with the old one's leading blanks and
        // tabs (those before the cursor), in the text's line-end style.
        KeyCase{"  ab|", "N", "  ab\n  |"}, KeyCase{"\t x|y", "N", "\t x\n\t |y"},
        KeyCase{" | ab", "N", " \n | ab"}, KeyCase{"a\r\nb|", "N", "a\r\nb\r\n|"},
        KeyCase{"a\nb|", "N", "a\nb\n|"}, KeyCase{"ab|", "N", "ab\n|"},
        KeyCase{"a#bc|d", "N", "a\n|d"},
        // Backspace and Delete take a CR LF, a UTF-8 character, a control
        // byte as a whole; at the ends of the text they do nothing.
        KeyCase{"a\r\n|b", "B", "a|b"}, KeyCase{"a|\r\nb", "X", "a|b"},
        KeyCase{"\xE2\x82\xAC|", "B", "|"}, KeyCase{std::string("|\0a", 3), "X", "|a"},
        KeyCase{"|ab", "B", "|ab"}, KeyCase{"ab|", "X", "ab|"}, KeyCase{"a#bc|d", "B", "a|d"},
        // Deleting a character between a lone CR and an LF makes them one
        // line end; the cursor stays before it.
        KeyCase{"\rx|\n", "B", "|\r\n"},
        // Delete line: the line and its end; the last line's text only.
        KeyCase{"a\nb|c\nd", "Y", "a\n|d"}, KeyCase{"a\nb|c", "Y", "a\n|"},
        KeyCase{"ab|", "Y", "|"}, KeyCase{"a|\r\nb", "Y", "|b"}, KeyCase{"a\n|", "Y", "a\n|"},
        // Overwrite replaces as many characters as are typed, never a line
        // end; a tab or a UTF-8 character is one character.
        KeyCase{"a|bc", "Oxy", "axy|"}, KeyCase{"a|b\nc", "Oxyz", "axyz|\nc"},
        KeyCase{"|\xE2\x82\xAC\xE2\x82\xAC", "Ox", "x|\xE2\x82\xAC"}, KeyCase{"|\tb", "Ox", "x|b"},
        KeyCase{"a#bc|d", "Ox", "ax|d"},
        // Typing and Tab replace the selection.
        KeyCase{"a#bc|d", "x", "ax|d"}, KeyCase{"a|", "T", "a\t|"},
        // Undo and redo, step by step, with the cursor where it was.
        KeyCase{"|", "ab<cZ", "a|b"}, KeyCase{"|", "ab<cZZ", "|"}, KeyCase{"|", "abNcdZ", "ab|"},
        KeyCase{"|", "abNcdZZR", "ab|"}, KeyCase{"x|", "BBZ", "x|"},
        KeyCase{"a#bc|d", "XZ", "a#bc|d"}, KeyCase{"a|b", "OxZ", "a|b"}));

TEST(EditorUndo, BlockOperationsAreOneStepEachAndRestoreTheSelection) {
  EditorModel model("one two three");
  model.SetSelection(4, 8);
  std::string cut;
  ASSERT_TRUE(model.Cut(cut));
  EXPECT_EQ(cut, "two ");
  ASSERT_TRUE(model.Paste("2 and 2 "));
  model.SetCursor(0);
  ASSERT_TRUE(model.Paste("zero "));
  EXPECT_EQ(model.Text(), "zero one 2 and 2 three");

  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.Text(), "one 2 and 2 three");
  EXPECT_EQ(model.selection(), (Selection{0, 0}));
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.Text(), "one three");
  EXPECT_EQ(model.selection(), (Selection{4, 4}));
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.Text(), "one two three");
  EXPECT_EQ(model.selection(), (Selection{4, 8}));  // the cut block selected again
  EXPECT_FALSE(model.CanUndo());

  ASSERT_TRUE(model.Redo());
  ASSERT_TRUE(model.Redo());
  EXPECT_EQ(model.Text(), "one 2 and 2 three");
  EXPECT_EQ(model.cursor(), 12u);
  // A new edit forgets what could be redone.
  ASSERT_TRUE(model.Type("!"));
  EXPECT_FALSE(model.CanRedo());
}

TEST(EditorUndo, TheModifiedFlagFollowsTheSavedVersion) {
  EditorModel model("text");
  EXPECT_FALSE(model.modified());
  model.SetCursor(4);
  ASSERT_TRUE(model.Type("s"));
  EXPECT_TRUE(model.modified());
  ASSERT_TRUE(model.Undo());
  EXPECT_FALSE(model.modified());
  ASSERT_TRUE(model.Redo());
  EXPECT_TRUE(model.modified());
  model.MarkSaved();
  EXPECT_FALSE(model.modified());
  // Typing after a save is a step of its own, so undo goes back past it.
  ASSERT_TRUE(model.Type("!"));
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.Text(), "texts");
  EXPECT_FALSE(model.modified());
  ASSERT_TRUE(model.Undo());
  EXPECT_TRUE(model.modified());
}

TEST(EditorUndo, SwitchedOffKeepsNoHistory) {
  EditorModel model("clip");
  model.set_undo_enabled(false);
  model.SelectAll();
  ASSERT_TRUE(model.Paste("board", true));
  EXPECT_FALSE(model.CanUndo());
  EXPECT_EQ(model.history().charged(), 0u);
  ASSERT_TRUE(model.Undo());  // nothing to undo: nothing happens
  EXPECT_EQ(model.Text(), "board");
  EXPECT_EQ(model.selection(), (Selection{0, 5}));
  EXPECT_TRUE(model.modified());
}

TEST(EditorUndo, TheHistoryHoldsTheEditsNotTheText) {
  EditorModel model(std::string(1 << 20, 'x'));
  model.SetCursor(1 << 19);
  ASSERT_TRUE(model.Type("a"));
  EXPECT_LT(model.history().charged(), 1024u);

  // Over the limit the oldest steps go, never the newest.
  model.set_undo_limit(4096);
  for (int i = 0; i < 200; ++i) {
    model.Move(Motion::kCharLeft);
    ASSERT_TRUE(model.Type("b"));
  }
  EXPECT_LE(model.history().charged(), 4096u);
  EXPECT_LT(model.history().undo_count(), 200u);
  model.SelectAll();
  ASSERT_TRUE(model.Clear());  // a step larger than the whole limit
  EXPECT_EQ(model.history().undo_count(), 1u);
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.size(), (1u << 20) + 201);
}

TEST(EditorUndo, AnEditBeyondTheSizeLimitFailsAndChangesNothing) {
  EditorModel model("abc");
  model.set_max_size(5);
  model.SetCursor(3);
  ASSERT_TRUE(model.Type("de"));
  EXPECT_FALSE(model.Type("f"));
  EXPECT_FALSE(model.NewLine());
  model.SelectAll();
  EXPECT_FALSE(model.Paste("123456"));
  EXPECT_EQ(model.Text(), "abcde");
  EXPECT_EQ(model.selection(), (Selection{0, 5}));
  EXPECT_TRUE(model.Paste("12345"));  // replacing the selection fits
  ASSERT_TRUE(model.Undo());
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.Text(), "abc");
  EXPECT_FALSE(model.CanUndo());

  // A redo (or undo) that cannot make room fails whole and can be tried again.
  model.set_max_size(4);
  EXPECT_FALSE(model.Redo());
  EXPECT_EQ(model.Text(), "abc");
  EXPECT_EQ(model.cursor(), 3u);
  EXPECT_EQ(model.history().redo_count(), 2u);
  model.set_max_size(5);
  ASSERT_TRUE(model.Redo());
  ASSERT_TRUE(model.Redo());
  EXPECT_EQ(model.Text(), "12345");
}

TEST(EditorSelection, DoubleClickSelectsTheWordOrRunAtThePoint) {
  const struct {
    std::size_t at;
    Selection selected;
  } cases[] = {
      {1, {0, 3}},     // inside "foo"
      {3, {3, 4}},     // the blank after it
      {5, {4, 6}},     // the run ".."
      {7, {6, 11}},    // "caf\xC3\xA9" with its UTF-8 letter
      {11, {6, 11}},   // past the end of the line: the word that ends it
      {14, {14, 14}},  // the end of the text after a blank: nothing
  };
  for (const auto& c : cases) {
    EditorModel model("foo ..caf\xC3\xA9\nx ");
    model.SelectWord(c.at);
    EXPECT_EQ(model.selection(), c.selected) << "at " << c.at;
  }
}

TEST(EditorSelection, AMouseColumnInsideATabOrPastTheLineEnd) {
  EditorModel model("a\tb\ncd");
  EXPECT_EQ(model.PosAt(0, 0), 0u);
  EXPECT_EQ(model.PosAt(0, 5), 1u);  // within the tab: the tab
  EXPECT_EQ(model.PosAt(0, 8), 2u);
  EXPECT_EQ(model.PosAt(0, 40), 3u);
  EXPECT_EQ(model.PosAt(7, 1), 5u);  // past the last line: the last line
  model.SetCursorAt(1, 1);
  model.SetCursorAt(0, 8, true);
  EXPECT_EQ(model.selection(), (Selection{5, 2}));
  EXPECT_EQ(model.CursorColumn(), 8);
}

// The cells of a line as text: characters as they are, a tab's cells as
// ">", the past-the-end cells as "~", a byte that is not text as <XX>; and
// under it a row of "x" for selected cells.
std::pair<std::string, std::string> Shown(const std::vector<ScreenCell>& cells) {
  std::string text;
  std::string selected;
  for (const ScreenCell& cell : cells) {
    switch (cell.kind) {
      case CellKind::kTab:
        text += '>';
        break;
      case CellKind::kEnd:
        text += '~';
        break;
      case CellKind::kByte: {
        static const char kHex[] = "0123456789ABCDEF";
        text += '<';
        text += kHex[cell.ch >> 4];
        text += kHex[cell.ch & 15];
        text += '>';
        break;
      }
      default:
        term::AppendUtf8(text, cell.ch);
        break;
    }
    selected += cell.selected ? 'x' : '.';
  }
  return {text, selected};
}

TEST(EditorScreen, LinesShowAsCells) {
  const char raw[] = "a\tb\x01\xC3\xA9\xA9\r\x7F|\0\r\nsecond\r\n";
  EditorModel model(std::string(raw, sizeof raw - 1));
  std::vector<ScreenCell> cells;
  model.ReadLine(0, 0, 22, cells);
  EXPECT_EQ(Shown(cells).first, "a>>>>>>>b^A\xC3\xA9<A9>^M^?|^@~~");
  model.ReadLine(0, 3, 8, cells);  // from inside the tab
  EXPECT_EQ(Shown(cells).first, ">>>>>b^A");
  model.ReadLine(1, 0, 8, cells);
  EXPECT_EQ(Shown(cells).first, "second~~");
  model.ReadLine(2, 0, 3, cells);
  EXPECT_EQ(Shown(cells).first, "~~~");
  model.ReadLine(9, 0, 3, cells);
  EXPECT_EQ(Shown(cells).first, "~~~");
}

TEST(EditorScreen, TheSelectionShowsToItsEndAcrossLineEnds) {
  EditorModel model("ab\ncd\nef");
  model.SetSelection(1, 4);
  const auto rows = model.ReadScreen(0, 0, 4, 3);
  EXPECT_EQ(Shown(rows[0]), std::make_pair(std::string("ab~~"), std::string(".xxx")));
  EXPECT_EQ(Shown(rows[1]), std::make_pair(std::string("cd~~"), std::string("x...")));
  EXPECT_EQ(Shown(rows[2]), std::make_pair(std::string("ef~~"), std::string("....")));
}

TEST(EditorText, LineEndsOfPastedTextFollowTheFile) {
  EXPECT_EQ(WithLineEnds("a\rb\nc\r\nd", LineEndStyle::kCrLf), "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(WithLineEnds("a\rb\nc\r\nd\r", LineEndStyle::kLf), "a\nb\nc\nd\n");
  EXPECT_EQ(EditorModel("a\r\nb").line_end(), LineEndStyle::kCrLf);
  EXPECT_EQ(EditorModel("a\rb\nc\r\n").line_end(), LineEndStyle::kLf);
  EXPECT_EQ(EditorModel("one line").line_end(), LineEndStyle::kLf);
}

}  // namespace
}  // namespace tui
