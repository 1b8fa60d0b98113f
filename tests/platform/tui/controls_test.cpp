// Controls inside dialogs: input lines with validators and histories, check
// boxes, radio buttons, scroll bars and list viewers; the data record.

#include <gtest/gtest.h>

#include "tests/platform/tui/tui_test_support.h"

namespace tui {
namespace {

using testing::AttrAt;
using testing::MatchesSnapshot;
using testing::ScriptedApp;

class ControlsApp : public ScriptedApp {
 public:
  explicit ControlsApp(term::HeadlessTerminal& t) : ScriptedApp(t) {
    InitViews();
    ClearHistory();
  }
};

// A dialog with one control of each kind; its data record is
// {name, iterations, check box bits, radio index}.
class FormDialog : public TDialog {
 public:
  FormDialog() : TDialog(TRect(0, 0, 60, 18), "Options") {
    options |= ofCentered;
    name = &Insert(std::make_unique<TInputLine>(TRect(3, 3, 31, 4), 79));
    Insert(std::make_unique<TLabel>(TRect(2, 2, 8, 3), "~N~ame", name));
    Insert(std::make_unique<THistory>(TRect(31, 3, 34, 4), name, 100));
    iterations = &Insert(std::make_unique<TInputLine>(TRect(3, 6, 10, 7), 5,
                                                      std::make_unique<TRangeValidator>(1, 32767)));
    Insert(std::make_unique<TLabel>(TRect(2, 5, 15, 6), "~I~terations", iterations));
    checks = &Insert(std::make_unique<TCheckBoxes>(
        TRect(3, 9, 50, 11),
        std::vector<std::string>{"~C~ase sensitive", "~W~hole words only", "~P~rompt"}));
    radios = &Insert(std::make_unique<TRadioButtons>(
        TRect(3, 12, 30, 15), std::vector<std::string>{"~L~eft", "~M~iddle", "~R~ight"}));
    Insert(std::make_unique<TButton>(TRect(35, 12, 45, 14), "O~K~", cmOK, bfDefault));
    Insert(std::make_unique<TButton>(TRect(47, 12, 57, 14), "Cancel", cmCancel, bfNormal));
    SelectNext(true);
  }
  TInputLine* name;
  TInputLine* iterations;
  TCheckBoxes* checks;
  TRadioButtons* radios;
};

TEST(Controls, DataRecordGoesInAndComesBackWithOK) {
  term::HeadlessTerminal t;
  ControlsApp app(t);
  TDataRecord data{std::string("alpha"), std::string("100"), std::int64_t{1}, std::int64_t{2}};
  app.Then([&] {
    // The name field has the focus with its text selected: typing replaces it.
    EXPECT_EQ(AttrAt(t, 14, 6), 0x2F);  // selected text: white on green
    EXPECT_EQ(AttrAt(t, 19, 6), 0x1F);  // the rest of the field: white on blue
    testing::Type(t, "beta");
  });
  app.Then([&] {
    // "beta" typed over the name, the cursor after it.
    EXPECT_TRUE(MatchesSnapshot(app.Screen(), "platform/tui/controls/typed_into"));
    EXPECT_TRUE(t.cursor_visible());
    EXPECT_EQ(t.cursor_x(), 18);
    EXPECT_EQ(t.cursor_y(), 6);
    EXPECT_EQ(AttrAt(t, 14, 6), 0x1F);
    testing::Key(t, kbEnter);  // the default button, OK
  });
  EXPECT_EQ(app.ExecuteDialog(std::make_unique<FormDialog>(), &data), cmOK);
  EXPECT_EQ(data, (TDataRecord{std::string("beta"), std::string("100"), std::int64_t{1},
                               std::int64_t{2}}));
  // Cancel leaves the record as it was.
  app.Then([&] {
    testing::Type(t, "gamma");
    testing::Key(t, kbEsc);
  });
  EXPECT_EQ(app.ExecuteDialog(std::make_unique<FormDialog>(), &data), cmCancel);
  EXPECT_EQ(std::get<std::string>(data[0]), "beta");
}

TEST(Controls, RangeValidatorFiltersKeysAndStopsOK) {
  term::HeadlessTerminal t;
  ControlsApp app(t);
  app.Then([&] {
    testing::Key(t, kbTab);
    testing::Type(t, "4x0-0.00");  // only digits (and "+") get in; five at most
    testing::Key(t, kbEnter);
  });
  app.Then([&] {
    EXPECT_TRUE(MatchesSnapshot(
        testing::FirstRows(app.Screen(), 17).substr(testing::FirstRows(app.Screen(), 3).size()),
        "platform/tui/controls/range_error"));
    testing::Key(t, kbEnter);  // closes the box; the dialog stays
  });
  app.Then([&] {
    // The field is selected again, its text highlighted, ready to retype.
    EXPECT_EQ(AttrAt(t, 14, 9), 0x2F);
    testing::Type(t, "+250");
    testing::Key(t, kbEnter);
  });
  TDataRecord data;
  EXPECT_EQ(app.ExecuteDialog(std::make_unique<FormDialog>(), &data), cmOK);
  ASSERT_EQ(data.size(), 4u);
  EXPECT_EQ(std::get<std::string>(data[1]), "+250");

  // An empty field fails as well; Cancel closes without asking.
  app.Then([&] { testing::Key(t, kbEnter); });
  app.Then([&] {
    EXPECT_NE(app.Screen().find("Value not in the range 1 to 32767"), std::string::npos);
    testing::Key(t, kbEsc);
  });
  app.Then([&] { testing::Key(t, kbEsc); });
  EXPECT_EQ(app.ExecuteDialog(std::make_unique<FormDialog>(), nullptr), cmCancel);
}

TEST(Controls, RangeValidatorTable) {
  TRangeValidator v(1, 32767);
  struct Case {
    const char* text;
    bool valid;
  };
  for (const Case& c : {Case{"1", true}, Case{"32767", true}, Case{"+7", true}, Case{"0", false},
                        Case{"32768", false}, Case{"", false}, Case{"+", false}, Case{"1+2", false},
                        Case{"99999999999999999999", false}}) {
    EXPECT_EQ(v.IsValid(c.text), c.valid) << c.text;
  }
  std::string typed = "12-";
  EXPECT_FALSE(v.IsValidInput(typed, false));
  TRangeValidator negative(-5, 5);
  EXPECT_TRUE(negative.IsValid("-5"));
  EXPECT_FALSE(negative.IsValid("-6"));
  EXPECT_EQ(TRangeValidator(5, 1).status, vsSyntax);
}

TEST(Controls, CheckBoxesAndRadioButtonsToggle) {
  term::HeadlessTerminal t;
  ControlsApp app(t);
  FormDialog* form = nullptr;
  auto dialog = std::make_unique<FormDialog>();
  form = dialog.get();
  app.Then([&] {
    testing::Key(t, kbTab);
    testing::Key(t, kbTab);  // the check boxes, on "Case sensitive"
    testing::Key(t, kbSpace);
    testing::Key(t, kbDown);
    testing::Key(t, kbDown);  // "Prompt", in the second column
    testing::Key(t, kbSpace);
    testing::Key(t, KeyCodeFor('w'));  // a hot letter while the boxes have the focus
  });
  app.Then([&] {
    EXPECT_EQ(form->checks->value, 0b111u);
    EXPECT_TRUE(t.snapshot()[12].find("[X] Case sensitive    [X] Prompt") != std::string::npos)
        << app.Screen();
    EXPECT_EQ(t.cursor_x(), 15);  // on the marker of "Whole words only"
    EXPECT_EQ(t.cursor_y(), 13);
    testing::Key(t, kbAltC);  // toggles "Case sensitive" off again
    testing::Key(t, kbAltM);  // radio: "Middle" from anywhere
  });
  app.Then([&] {
    EXPECT_EQ(form->checks->value, 0b110u);
    EXPECT_EQ(form->radios->value, 1u);
    EXPECT_EQ(form->current(), form->radios);
    testing::Key(t, kbDown);    // moving the radio focus also presses
    testing::Click(t, 16, 15);  // "Left", by mouse
  });
  app.Then([&] {
    EXPECT_EQ(form->radios->value, 0u);
    EXPECT_TRUE(t.snapshot()[15].find("(•) Left") != std::string::npos) << app.Screen();
    testing::Click(t, 17, 13);  // "Whole words only" box off
    testing::Key(t, kbEnter);
  });
  // Iterations must hold a valid number for OK to close the dialog.
  TDataRecord data = {std::string(), std::string("10"), std::int64_t{0}, std::int64_t{0}};
  EXPECT_EQ(app.ExecuteDialog(std::move(dialog), &data), cmOK);
  EXPECT_EQ(data[2], TFieldValue{std::int64_t{0b100}});
  EXPECT_EQ(data[3], TFieldValue{std::int64_t{0}});
}

// One input line, 12 columns wide, 20 characters at most.
struct LineCase {
  const char* what;
  std::vector<std::uint16_t> keys;  // after the initial text "hello world" (all selected)
  std::string text;
  int cursor;
  int first;
};

TEST(Controls, InputLineEditing) {
  constexpr std::uint16_t kShiftLeft = 0xFFFF;   // marker: Left with Shift held
  constexpr std::uint16_t kTypeUmlaut = 0xFFFE;  // marker: "ü" typed (no key word of its own)
  constexpr std::uint16_t kTypeArrow = 0xFFFD;   // marker: "→", which the code page lacks
  const LineCase cases[] = {
      {"typing replaces the selection", {KeyCodeFor('x')}, "x", 1, 0},
      {"End keeps the text", {kbEnd}, "hello world", 11, 1},
      {"Home, then type", {kbHome, KeyCodeFor('>')}, ">hello world", 1, 0},
      {"Backspace at the end", {kbEnd, kbBack, kbBack}, "hello wor", 9, 0},
      {"Del in the middle", {kbHome, kbRight, kbDel}, "hllo world", 1, 0},
      {"word left", {kbEnd, kbCtrlLeft, KeyCodeFor('_')}, "hello _world", 7, 1},
      {"overwrite after Ins", {kbHome, kbIns, KeyCodeFor('J')}, "Jello world", 1, 0},
      {"the limit",
       {kbEnd, KeyCodeFor('1'), KeyCodeFor('2'), KeyCodeFor('3'), KeyCodeFor('4'), KeyCodeFor('5'),
        KeyCodeFor('6'), KeyCodeFor('7'), KeyCodeFor('8'), KeyCodeFor('9'), KeyCodeFor('0')},
       "hello world123456789",
       20,
       10},
      {"Shift+Left selects, typing replaces",
       {kbEnd, kShiftLeft, kShiftLeft, KeyCodeFor('!')},
       "hello wor!",
       10,
       0},
      {"Ctrl+Y clears", {kbCtrlY}, "", 0, 0},
      {"a letter beyond ASCII", {kbHome, kTypeUmlaut, kTypeArrow}, "\x81hello world", 1, 0},
  };
  for (const LineCase& c : cases) {
    term::HeadlessTerminal t;
    ControlsApp app(t);
    // A modeless dialog on the desktop gets the keys while it is selected.
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 30, 8), "Edit");
    TInputLine& line = dialog->Insert(std::make_unique<TInputLine>(TRect(2, 2, 14, 3), 20));
    line.SetText("hello world");
    app.desktop->Insert(std::move(dialog));
    for (auto k : c.keys) {
      if (k == kShiftLeft) {
        testing::Key(t, kbLeft, kbShift);
      } else if (k == kTypeUmlaut || k == kTypeArrow) {
        t.Feed(term::KeyEvent{0, 0, k == kTypeUmlaut ? U'\u00FC' : U'\u2192'});
      } else {
        testing::Key(t, k);
      }
    }
    app.RunUntilIdle();
    EXPECT_EQ(line.data, c.text) << c.what;
    EXPECT_EQ(line.curPos, c.cursor) << c.what;
    EXPECT_EQ(line.firstPos, c.first) << c.what;
  }
}

// A paste is one edit: the line takes it as text and nothing else happens.
TEST(Controls, PasteIntoAnInputLineIsOneEdit) {
  struct Case {
    const char* what;
    std::vector<std::uint16_t> keys;  // after the text "hello world" (all selected)
    std::string pasted;               // UTF-8, as the terminal gives it
    bool digits_only;                 // the line has a range validator and starts empty
    std::string text;
    int cursor;
  };
  const Case cases[] = {
      {"replaces the selection, line end a blank", {}, "x^2\r\n-1", false, "x^2 -1", 6},
      {"at the cursor, tabs a blank", {kbEnd}, "\tA\nB", false, "hello world A B", 15},
      {"a line end at the very end goes", {kbEnd}, " 42\r\n", false, "hello world 42", 14},
      {"cut to the limit", {kbEnd}, "0123456789abc", false, "hello world012345678", 20},
      {"accents kept, controls dropped",
       {kbHome},
       "\xC3\xA9\x07\xC3\xBC",
       false,
       "\x82\x81hello world",
       2},
      {"a character the code page lacks", {}, "\xE2\x86\x92x", false, "?x", 2},
      {"the validator takes the whole paste", {}, "12", true, "12", 2},
      {"or refuses it whole", {}, "12a", true, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    term::HeadlessTerminal t;
    ControlsApp app(t);
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 30, 8), "Edit");
    TInputLine& line = dialog->Insert(std::make_unique<TInputLine>(
        TRect(2, 2, 14, 3), 20,
        c.digits_only ? std::make_unique<TRangeValidator>(0, 99999) : nullptr));
    if (!c.digits_only) line.SetText("hello world");
    app.desktop->Insert(std::move(dialog));
    for (auto k : c.keys) testing::Key(t, k);
    t.Feed(term::PasteEvent{c.pasted});
    app.RunUntilIdle();
    EXPECT_EQ(line.data, c.text);
    EXPECT_EQ(line.curPos, c.cursor);
  }
}

// Pasting "x^2", a line end and "-1" into a form field: the dialog stays
// open with the text in the field; a paste on a button does nothing.
TEST(Controls, MultiLinePasteNeverPressesTheDefaultButton) {
  term::HeadlessTerminal t;
  ControlsApp app(t);
  TDataRecord data{std::string(), std::string("100"), std::int64_t{0}, std::int64_t{0}};
  FormDialog* form = nullptr;
  auto dialog = std::make_unique<FormDialog>();
  form = dialog.get();
  app.Then([&] {
    t.Feed(term::PasteEvent{"x^2\r\n-1\tz\n"});
    testing::Key(t, KeyCodeFor('!'));  // typing goes on in the same field
  });
  app.Then([&] {
    EXPECT_EQ(form->name->data, "x^2 -1 z!");
    EXPECT_EQ(form->current(), form->name);
    EXPECT_NE(app.Screen().find(" Options "), std::string::npos);
    testing::Key(t, kbShiftTab);  // Cancel has the focus now
    t.Feed(term::PasteEvent{"\r\n"});
  });
  app.Then([&] {
    EXPECT_NE(app.Screen().find(" Options "), std::string::npos);  // still open
    testing::Key(t, kbTab);
    testing::Key(t, kbEnter);  // now the default button
  });
  EXPECT_EQ(app.ExecuteDialog(std::move(dialog), &data), cmOK);
  EXPECT_FALSE(app.StepsLeft());
  EXPECT_EQ(std::get<std::string>(data[0]), "x^2 -1 z!");
}

TEST(Controls, InputLineScrollsSideways) {
  term::HeadlessTerminal t;
  ControlsApp app(t);
  auto dialog = std::make_unique<TDialog>(TRect(0, 0, 30, 8), "Edit");
  TInputLine& line = dialog->Insert(std::make_unique<TInputLine>(TRect(2, 2, 14, 3), 40));
  line.SetText("abcdefghijklmnopqrst");
  app.desktop->Insert(std::move(dialog));
  auto field = [&] {
    // Columns 2..13 of screen row 3 (the dialog's row 2): the field.
    std::string out;
    for (int x = 2; x < 14; ++x) term::AppendUtf8(out, testing::CharAt(t, x, 3));
    return out;
  };
  app.RunUntilIdle();
  EXPECT_EQ(field(), "◄klmnopqrst ");  // the end in view, cursor after it
  testing::Key(t, kbHome);
  app.RunUntilIdle();
  EXPECT_EQ(field(), " abcdefghij►");
  EXPECT_EQ(t.cursor_x(), 3);
  // Clicking the right arrow scrolls one column.
  testing::Click(t, 13, 3);
  app.RunUntilIdle();
  EXPECT_EQ(field(), "◄bcdefghijk►");
}

TEST(Controls, HistoryRecordsOnOKAndOffersItsList) {
  term::HeadlessTerminal t;
  ControlsApp app(t);
  for (const char* name : {"first", "second"}) {
    app.Then([&, name] {
      testing::Type(t, name);
      testing::Key(t, kbTab);
      testing::Type(t, "5");
      testing::Key(t, kbEnter);
    });
    EXPECT_EQ(app.ExecuteDialog(std::make_unique<FormDialog>(), nullptr), cmOK);
  }
  EXPECT_EQ(HistoryCount(100), 2);
  EXPECT_EQ(HistoryStr(100, 0), "second");

  app.Then([&] { testing::Click(t, 42, 6); });  // the history button
  app.Then([&] {
    auto rows = t.snapshot();
    // The drop-down covers the field, newest entry first.
    EXPECT_TRUE(rows[5].find("║ ╔═[■]═════") != std::string::npos) << app.Screen();
    EXPECT_TRUE(rows[6].find("║ ║ second ") != std::string::npos) << app.Screen();
    EXPECT_TRUE(rows[7].find("║ ║ first ") != std::string::npos) << app.Screen();
    EXPECT_EQ(AttrAt(t, 14, 6), 0x2F);  // the focused entry
    testing::Key(t, kbDown);
    testing::Key(t, kbEnter);
  });
  app.Then([&] {
    EXPECT_TRUE(t.snapshot()[6].find("║   first ") != std::string::npos) << app.Screen();
    // Down in the field opens the list too; Esc closes it without a change.
    testing::Key(t, kbDown);
  });
  app.Then([&] {
    // "first" is newest now; the focus is on the entry before it.
    EXPECT_TRUE(t.snapshot()[6].find("║ ║ first ") != std::string::npos) << app.Screen();
    EXPECT_TRUE(t.snapshot()[7].find("║ ║ second ") != std::string::npos) << app.Screen();
    EXPECT_EQ(AttrAt(t, 14, 7), 0x2F);
    testing::Key(t, kbEsc);
  });
  app.Then([&] { testing::Key(t, kbEsc); });
  TDataRecord data;
  EXPECT_EQ(app.ExecuteDialog(std::make_unique<FormDialog>(), &data), cmCancel);
}

TEST(Controls, HistoryBlockIsBoundedAndRoundTrips) {
  ClearHistory();
  HistoryAdd(10, "find me");
  HistoryAdd(11, "new text");
  HistoryAdd(10, "again");
  HistoryAdd(10, "find me");  // moves to the front instead of doubling
  HistoryAdd(10, "");
  EXPECT_EQ(HistoryCount(10), 2);
  EXPECT_EQ(HistoryStr(10, 0), "find me");
  EXPECT_EQ(HistoryStr(10, 1), "again");
  EXPECT_EQ(HistoryStr(10, 2), "");

  std::vector<std::uint8_t> block = HistoryBlock();
  ASSERT_EQ(block.size(), 3u * 2 + 8 + 5 + 7);
  EXPECT_EQ(block[0], 11);  // oldest first: id, length, text
  EXPECT_EQ(block[1], 8);
  ClearHistory();
  EXPECT_TRUE(SetHistoryBlock(block));
  EXPECT_EQ(HistoryBlock(), block);

  // Filling past the capacity drops the oldest entries.
  for (int i = 0; i < 100; ++i) HistoryAdd(100, "entry number " + std::to_string(i));
  EXPECT_LE(HistoryBlock().size(), kHistorySize);
  EXPECT_EQ(HistoryStr(100, 0), "entry number 99");
  EXPECT_EQ(HistoryCount(10), 0);

  // A damaged block is cut at the last whole entry.
  std::vector<std::uint8_t> damaged = {10, 3, 'a', 'b', 'c', 11, 9, 'x'};
  EXPECT_FALSE(SetHistoryBlock(damaged));
  EXPECT_EQ(HistoryCount(10), 1);
  EXPECT_EQ(HistoryCount(11), 0);
  ClearHistory();
}

// A dialog with a selectable horizontal scroll bar and a list box with its
// own vertical bar; it counts the scroll bar changes it hears of.
class ScrollDialog : public TDialog {
 public:
  ScrollDialog() : TDialog(TRect(0, 0, 40, 14), "Lists") {
    auto scroll = std::make_unique<TScrollBar>(TRect(3, 2, 30, 3));
    scroll->SetParams(5, 1, 20, 20, 1);
    scroll->options |= ofSelectable;
    bar = &Insert(std::move(scroll));
    vbar = &Insert(std::make_unique<TScrollBar>(TRect(30, 5, 31, 10)));
    list = &Insert(std::make_unique<TListBox>(TRect(3, 5, 30, 10), 1, vbar));
    std::vector<std::string> items;
    for (int i = 0; i < 12; ++i) items.push_back("item " + std::to_string(i));
    list->NewList(items);
    SelectNext(true);
  }
  void HandleEvent(TEvent& event) override {
    TDialog::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
        event.message.infoPtr == bar) {
      ++changes;
    }
    if (event.what == evBroadcast && event.message.command == cmListItemSelected) {
      selected = list->focused;
    }
  }
  TScrollBar* bar;
  TScrollBar* vbar;
  TListBox* list;
  int changes = 0;
  int selected = -1;
};

TEST(Controls, ScrollBarKeysMouseAndBroadcasts) {
  term::HeadlessTerminal t;
  ControlsApp app(t);
  auto owned = std::make_unique<ScrollDialog>();
  ScrollDialog& d = *owned;
  app.desktop->Insert(std::move(owned));  // at (0,0) of the desktop: screen row 1
  app.RunUntilIdle();
  ASSERT_EQ(d.current(), d.bar);
  // ◄ at column 3, indicator at 1 + (5-1)*24/19 rounded = 6, ► at 29.
  EXPECT_EQ(testing::CharAt(t, 3, 3), U'◄');
  EXPECT_EQ(testing::CharAt(t, 9, 3), U'■');
  EXPECT_EQ(testing::CharAt(t, 29, 3), U'►');
  testing::Key(t, kbRight);
  testing::Key(t, kbRight);
  testing::Key(t, kbHome);
  app.RunUntilIdle();
  EXPECT_EQ(d.bar->value, 1);
  EXPECT_EQ(d.changes, 3);
  testing::Key(t, kbHome);  // already there: no change, no broadcast
  testing::Click(t, 29, 3);
  testing::Click(t, 20, 3);  // the page area right of the indicator
  app.RunUntilIdle();
  EXPECT_EQ(d.bar->value, 20);
  EXPECT_EQ(d.changes, 5);
  EXPECT_EQ(testing::CharAt(t, 28, 3), U'■');
  // Dragging the indicator to the middle.
  testing::Press(t, 28, 3);
  testing::MoveTo(t, 17, 3);
  testing::Release(t, 17, 3);
  app.RunUntilIdle();
  EXPECT_EQ(d.bar->value, 11);
  EXPECT_EQ(testing::CharAt(t, 17, 3), U'■');
}

TEST(Controls, ListBoxFocusFollowsKeysMouseAndItsScrollBar) {
  term::HeadlessTerminal t;
  ControlsApp app(t);
  auto owned = std::make_unique<ScrollDialog>();
  ScrollDialog& d = *owned;
  app.desktop->Insert(std::move(owned));
  testing::Key(t, kbTab);  // to the list
  testing::Key(t, kbDown);
  testing::Key(t, kbPgDn);  // a page is the five rows less one
  app.RunUntilIdle();
  EXPECT_EQ(d.list->focused, 5);
  EXPECT_EQ(d.list->topItem, 1);
  EXPECT_EQ(d.vbar->value, 5);
  EXPECT_TRUE(t.snapshot()[6].find(" item 1 ") != std::string::npos) << app.Screen();
  EXPECT_EQ(AttrAt(t, 5, 10), 0x2F);  // item 5 on the last row, focused
  testing::Key(t, kbCtrlPgDn);
  app.RunUntilIdle();
  EXPECT_EQ(d.list->focused, 11);
  EXPECT_EQ(d.vbar->value, 11);
  // The scroll bar's up arrow moves the focus back one.
  testing::Click(t, 30, 6);
  app.RunUntilIdle();
  EXPECT_EQ(d.list->focused, 10);
  // A click focuses an item, a double click selects it.
  testing::Click(t, 8, 7);
  testing::Click(t, 8, 7);
  app.RunUntilIdle();
  EXPECT_EQ(d.list->focused, 8);
  EXPECT_EQ(d.selected, 8);
  TDataRecord data;
  d.list->GetData(data);
  EXPECT_EQ(data, TDataRecord{std::int64_t{8}});
}

}  // namespace
}  // namespace tui

namespace tui {
namespace {

// Typing one character into an input line sends the terminal only the
// changed cells and a cursor move, not a screen.
TEST(Controls, TypingIntoAnInputLineWritesOnlyTheChangedCells) {
  term::HeadlessTerminal t;
  ControlsApp app(t);
  auto dialog = std::make_unique<TDialog>(TRect(0, 0, 30, 8), "Edit");
  TInputLine& line = dialog->Insert(std::make_unique<TInputLine>(TRect(2, 2, 14, 3), 20));
  line.SetText("abc");
  app.desktop->Insert(std::move(dialog));
  testing::Key(t, kbEnd);
  app.RunPass();
  app.RunUntilIdle();
  testing::Key(t, KeyCodeFor('d'));
  app.RunPass();  // handles the key and shows the result
  EXPECT_EQ(line.data, "abcd");
  EXPECT_LT(t.last_frame_bytes().size(), 40u) << t.last_frame_bytes();
  EXPECT_NE(t.last_frame_bytes().find('d'), std::string::npos);
}

}  // namespace
}  // namespace tui
