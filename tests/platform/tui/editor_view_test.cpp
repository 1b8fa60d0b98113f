// The editor view: what it draws, its keys, the mouse, the commands it
// enables, pastes, search through the dialog function, and the memo.

#include <gtest/gtest.h>

#include "tests/platform/tui/editor_view_support.h"

namespace tui {
namespace {

using testing::AttrAt;
using testing::CharEvent;
using testing::DialogScript;
using testing::EditorApp;
using testing::KeyEvent;
using testing::MatchesSnapshot;

// Text with the cursor as "|" and, when there is a selection, its anchor
// as "^".
struct Marked {
  // The text with both markers taken out, so the two offsets below are byte positions that can go
  // straight into the model.
  std::string text;
  std::size_t anchor = 0;
  std::size_t cursor = 0;
};

// Markers are dropped as they are met, so the length built so far is the marker's offset: "a^bc|d"
// gives text "abcd", anchor 1 and cursor 3. The text of a case therefore cannot contain either
// marker character itself, and leaving out "|" puts the cursor at 0.
Marked Parse(std::string_view marked) {
  Marked m;
  bool anchor_seen = false;
  for (char c : marked) {
    if (c == '|') {
      m.cursor = m.text.size();
    } else if (c == '^') {
      m.anchor = m.text.size();
      anchor_seen = true;
    } else {
      m.text += c;
    }
  }
  // No "^" means no selection, which the model expresses as anchor and cursor at the same offset.
  if (!anchor_seen) m.anchor = m.cursor;
  return m;
}

// The inverse of Parse. The marker with the larger offset goes in first, because an insertion
// shifts what follows it: for anchor 1 and cursor 3, "abcd" becomes "abc|d" and then "a^bc|d".
// Inserting at 1 first would make offset 3 point one character too early.
std::string Show(const EditorModel& m) {
  std::string text = m.Text();
  const std::size_t a = m.anchor(), c = m.cursor();
  if (a != c && a > c) text.insert(a, "^");
  text.insert(c, "|");
  if (a != c && a < c) text.insert(a, "^");
  return text;
}

// A bare editor of 20 x 5 cells with a bare clipboard beside it.
struct Bench {
  // The clipboard is a static setting shared by the editors, so the destructor has to clear it.
  // Its body runs before the members are destroyed, so the setting does not outlive clip.
  Bench() {
    TEditor::SetClipboard(&clip);
    editor.isValid = true;
  }
  ~Bench() { TEditor::SetClipboard(nullptr); }
  // The text is set before the selection because the offsets refer to the new text.
  void Start(std::string_view marked) {
    const Marked m = Parse(marked);
    editor.SetText(m.text);
    editor.model().SetSelection(m.anchor, m.cursor);
  }
  // Events go straight to HandleEvent, with no queue, menu or program loop between. The list is a
  // copy, so a handler that alters an event leaves the caller's table as it was.
  void Send(std::vector<TEvent> events) {
    for (TEvent& e : events) editor.HandleEvent(e);
  }
  TEditor clip{TRect(0, 0, 20, 5), nullptr, nullptr, nullptr};
  TEditor editor{TRect(0, 0, 20, 5), nullptr, nullptr, nullptr};
};

// The strings before and after use the marker notation, so one comparison covers the text, the
// cursor and which end of the selection the anchor is on.
struct KeyCase {
  const char* name;
  const char* before;
  std::vector<TEvent> keys;
  const char* after;
};

TEST(EditorView, KeysMoveSelectAndEdit) {
  const std::uint8_t shift = kbShift;
  // The modifiers are passed beside the key code: a Ctrl key code alone moves the cursor, and the
  // shift bit is what turns the move into a selection.
  const std::uint8_t ctrl_shift = kbShift | kbCtrlShift;
  const std::vector<KeyCase> cases = {
      {"left", "ab|c", {KeyEvent(kbLeft)}, "a|bc"},
      {"right crosses the line end", "ab|\ncd", {KeyEvent(kbRight)}, "ab\n|cd"},
      {"right steps over a CR LF at once", "ab|\r\ncd", {KeyEvent(kbRight)}, "ab\r\n|cd"},
      {"shift right selects",
       "a|bc",
       {KeyEvent(kbRight, shift), KeyEvent(kbRight, shift)},
       "a^bc|"},
      {"ctrl right by words", "|foo bar", {KeyEvent(kbCtrlRight)}, "foo |bar"},
      {"ctrl shift left selects a word",
       "foo bar|",
       {KeyEvent(kbCtrlLeft, ctrl_shift)},
       "foo |bar^"},
      {"home", "ab\ncd|e", {KeyEvent(kbHome)}, "ab\n|cde"},
      {"end", "a|b\ncd", {KeyEvent(kbEnd)}, "ab|\ncd"},
      {"shift home", "ab\ncd|e", {KeyEvent(kbHome, shift)}, "ab\n|cd^e"},
      {"up keeps the wanted column",
       "abc\nd\nef|g",
       {KeyEvent(kbUp), KeyEvent(kbUp)},
       "ab|c\nd\nefg"},
      {"down", "a|b\ncd", {KeyEvent(kbDown)}, "ab\nc|d"},
      {"shift down selects", "a|b\ncd", {KeyEvent(kbDown, shift)}, "a^b\nc|d"},
      {"page down moves a page less a line",
       "|0\n1\n2\n3\n4\n5\n6\n7\n8\n9",
       {KeyEvent(kbPgDn)},
       "0\n1\n2\n3\n|4\n5\n6\n7\n8\n9"},
      {"page up",
       "0\n1\n2\n3\n4\n5\n6\n7\n8\n|9",
       {KeyEvent(kbPgUp)},
       "0\n1\n2\n3\n4\n|5\n6\n7\n8\n9"},
      {"ctrl home", "ab\nc|d", {KeyEvent(kbCtrlHome)}, "|ab\ncd"},
      {"ctrl end", "a|b\ncd", {KeyEvent(kbCtrlEnd)}, "ab\ncd|"},
      {"ctrl page up", "ab\nc|d", {KeyEvent(kbCtrlPgUp)}, "|ab\ncd"},
      {"ctrl shift page down", "a|b\ncd", {KeyEvent(kbCtrlPgDn, ctrl_shift)}, "a^b\ncd|"},
      {"ctrl a selects everything", "a|b", {KeyEvent(kbCtrlA)}, "^ab|"},
      {"typing replaces the selection", "a^bc|d", {CharEvent('x')}, "ax|d"},
      {"typing UTF-8", "a|b", {CharEvent(U'é'), CharEvent(U'—')}, "a\xc3\xa9\xe2\x80\x94|b"},
      {"insert toggles overwrite",
       "a|bc",
       {KeyEvent(kbIns), CharEvent('x'), CharEvent('y'), CharEvent('z')},
       "axyz|"},
      {"overwrite stops at the line end",
       "a|b\nc",
       {KeyEvent(kbIns), CharEvent('x'), CharEvent('y')},
       "axy|\nc"},
      {"delete", "a|bc", {KeyEvent(kbDel)}, "a|c"},
      {"delete a CR LF as one", "a|\r\nb", {KeyEvent(kbDel)}, "a|b"},
      {"backspace", "ab|c", {KeyEvent(kbBack)}, "a|c"},
      {"backspace removes the selection", "a^bc|d", {KeyEvent(kbBack)}, "a|d"},
      {"ctrl backspace deletes the word before", "foo bar|", {KeyEvent(kbCtrlBack)}, "foo |"},
      {"tab", "a|b", {KeyEvent(kbTab)}, "a\t|b"},
      {"enter indents like the line", "  ab|c", {KeyEvent(kbEnter)}, "  ab\n  |c"},
      {"enter in a CR LF text", "a\r\nb|c", {KeyEvent(kbEnter)}, "a\r\nb\r\n|c"},
      {"ctrl y deletes the line", "ab\nc|d\nef", {KeyEvent(kbCtrlY)}, "ab\n|ef"},
      {"shift del cuts, shift ins pastes",
       "a^bc|d",
       {KeyEvent(kbShiftDel), KeyEvent(kbEnd), KeyEvent(kbShiftIns)},
       "adbc|"},
      {"ctrl ins copies",
       "a^bc|d",
       {KeyEvent(kbCtrlIns), KeyEvent(kbEnd), KeyEvent(kbShiftIns)},
       "abcdbc|"},
      {"ctrl del clears", "a^bc|d", {KeyEvent(kbCtrlDel)}, "a|d"},
      {"alt backspace undoes a typed run",
       "ab|",
       {CharEvent('c'), CharEvent('d'), KeyEvent(kbAltBack)},
       "ab|"},
      {"alt shift backspace redoes",
       "ab|",
       {CharEvent('c'), KeyEvent(kbAltBack), KeyEvent(kbAltBack, kbAltShift | kbShift)},
       "abc|"},
      {"ctrl alt backspace redoes",
       "ab|",
       {CharEvent('c'), KeyEvent(kbAltBack), KeyEvent(kbAltBack, kbAltShift | kbCtrlShift)},
       "abc|"},
      {"undo restores the selection", "a^bc|d", {KeyEvent(kbDel), KeyEvent(kbAltBack)}, "a^bc|d"},
      {"ctrl and alt with a letter type nothing",
       "a|",
       {KeyEvent(kbCtrlS, kbCtrlShift), KeyEvent(kbAltX, kbAltShift)},
       "a|"},
  };
  for (const KeyCase& c : cases) {
    // The cases share one expectation, so the name is what identifies the failing one.
    SCOPED_TRACE(c.name);
    // A new bench for each case keeps overwrite mode, undo history and clipboard text from leaking
    // into the next.
    Bench b;
    b.Start(c.before);
    b.Send(c.keys);
    EXPECT_EQ(Show(b.editor.model()), c.after);
  }
}

TEST(EditorView, OverwriteShowsABlockCursorOnTheTerminal) {
  DialogScript script;
  term::HeadlessTerminal t;
  EditorApp app(t);
  TEditWindow* w = app.Open("");
  w->editor->SetText("ab");
  app.RunUntilIdle();
  EXPECT_TRUE(t.cursor_visible());
  EXPECT_FALSE(t.cursor_block());
  app.Feed({KeyEvent(kbIns)});
  // The mode is checked twice: as the view's own state flag and as the cursor shape that reached
  // the terminal.
  EXPECT_TRUE(w->editor->GetState(sfCursorIns));
  EXPECT_TRUE(t.cursor_block());
  app.Feed({KeyEvent(kbIns)});
  EXPECT_FALSE(t.cursor_block());
}

std::string Numbered(int lines) {
  std::string text;
  for (int i = 1; i <= lines; ++i) {
    text += "Iteration " + std::to_string(i) + "\t" + std::to_string(i * 7 % 10) + ".5000000000\n";
  }
  return text;
}

// Scrolled to the end and back up, with three lines selected and the text
// modified.
TEST(EditorScreen, EditWindowWithASelectionTheIndicatorAndScrollBars) {
  DialogScript script;
  term::HeadlessTerminal t;
  EditorApp app(t);
  TEditWindow* w = app.Open("");
  w->editor->SetText(Numbered(39));
  app.Feed({KeyEvent(kbCtrlEnd), CharEvent('!'), KeyEvent(kbHome)});
  for (int i = 0; i < 9; ++i) app.PutEvent(KeyEvent(kbUp));
  app.Feed({KeyEvent(kbUp, kbShift), KeyEvent(kbUp, kbShift), KeyEvent(kbUp, kbShift)});
  EXPECT_TRUE(MatchesSnapshot(app.Screen(), "platform/tui/editor_view/edit_window"));
  // Lines 28 to 30 (screen rows 10 to 12) are selected to their ends; the
  // cursor is at the start of the first.
  const std::uint8_t normal = AttrAt(t, 1, 9);
  const std::uint8_t selected = AttrAt(t, 1, 10);
  EXPECT_NE(normal, selected);
  // A cell far to the right on the last selected row, so the selection colour has to run along the
  // row and not just mark its start.
  EXPECT_EQ(AttrAt(t, 40, 12), selected);
  EXPECT_EQ(AttrAt(t, 1, 13), normal);
  EXPECT_EQ(t.cursor_x(), 1);
  EXPECT_EQ(t.cursor_y(), 10);
  EXPECT_TRUE(t.cursor_visible());
}

TEST(EditorScreen, TabsControlCharactersUtf8AndStrayBytes) {
  DialogScript script;
  term::HeadlessTerminal t;
  EditorApp app(t);
  TEditWindow* w = app.Open("");
  // 0xC3 would begin a two-byte character, but "(" cannot continue it, so it counts as a stray
  // byte. The lone CR in the last line is displayed as a control character and does not break the
  // line, since the x stays on the same row.
  w->editor->SetText(
      "tab:\tend\nctl:\x01\x1b\x7f.\nutf8: \xc3\xa9 \xe2\x80\x94 \xc3\xbc \xce\xb1 \xe2\x86\x92\n"
      "stray:\x80\xc3(\ncr:\rx\n");
  app.RunUntilIdle();
  EXPECT_TRUE(
      MatchesSnapshot(testing::FirstRows(app.Screen(), 7), "platform/tui/editor_view/characters"));
  // Control characters and stray bytes show in a colour of their own.
  const std::uint8_t text = AttrAt(t, 1, 3);
  // Control characters take two cells. After "ctl:" in columns 1 to 4, ^A is in 5 and 6, ^[ in 7
  // and 8, ^? in 9 and 10, which puts the full stop in column 11.
  EXPECT_NE(AttrAt(t, 5, 3), text);   // ^A
  EXPECT_NE(AttrAt(t, 10, 3), text);  // ^?
  EXPECT_EQ(AttrAt(t, 11, 3), text);  // .
  EXPECT_NE(AttrAt(t, 7, 5), text);   // 0x80
  EXPECT_EQ(AttrAt(t, 7, 4), text);   // é
  EXPECT_NE(AttrAt(t, 4, 6), text);   // ^M
}

TEST(EditorScreen, TheViewFollowsTheCursorSideways) {
  DialogScript script;
  term::HeadlessTerminal t;
  EditorApp app(t);
  TEditWindow* w = app.Open("");
  std::string ruler;
  // Ten characters a turn, with the last digit counting the tens, so a snapshot shows directly
  // which column is at the edge.
  for (int i = 1; i <= 13; ++i) ruler += "....+...." + std::to_string(i % 10);
  w->editor->SetText(ruler + "\nshort\n");
  app.Feed({KeyEvent(kbEnd)});
  // 130 characters: the cursor after the last, in the view's last column.
  EXPECT_TRUE(MatchesSnapshot(testing::FirstRows(app.Screen(), 4),
                              "platform/tui/editor_view/scrolled_sideways"));
  // The view is 78 cells wide and the cursor is at column 130, so the first visible column is 130
  // - 77 = 53. The frame's column makes the cursor's screen position 1 + 77 = 78.
  EXPECT_EQ(w->editor->delta.x, 53);
  EXPECT_EQ(t.cursor_x(), 78);
  // Home shows the start again.
  app.Feed({KeyEvent(kbHome)});
  EXPECT_EQ(w->editor->delta.x, 0);
  // The horizontal scroll bar moves the view and leaves the cursor.
  TScrollBar* h = w->editor->hScrollBar;
  // The range covers 131 columns, one more than the longest line, so that the cursor fits after
  // the last character; the 78 visible ones are taken off.
  EXPECT_EQ(h->maxVal, 131 - 78);
  h->SetValue(20);
  app.RunUntilIdle();
  EXPECT_EQ(w->editor->delta.x, 20);
  EXPECT_EQ(w->editor->model().cursor(), 0u);
}

TEST(EditorScreen, WindowsOfAnySizeDrawAndFollowTheirOwner) {
  DialogScript script;
  term::HeadlessTerminal t;
  EditorApp app(t);
  // Sizes from 0 x 0 up, many of them below what SizeLimits allows. The loop has no expectations
  // of its own: it passes when creating, drawing and editing at these sizes gets through.
  for (int w = 0; w <= 30; w += 3) {
    for (int h = 0; h <= 6; ++h) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      auto window = std::make_unique<TEditWindow>(TRect(1, 1, 1 + w, 1 + h), "");
      // Inserted directly on the desktop, not through Open. The pointer comes from the reference
      // Insert returns, because window is empty after the move.
      TEditWindow* shown = &TProgram::desktop->Insert(std::move(window));
      shown->editor->SetText("line\tone\nline two\n");
      app.Feed({KeyEvent(kbCtrlEnd), CharEvent('x'), KeyEvent(kbPgUp), KeyEvent(kbEnd)});
      // Taken off again before the next size, so the windows do not pile up on the desktop.
      TProgram::desktop->Remove(shown);
    }
  }
  // Zoomed and back: the bars and the indicator keep to the frame.
  TEditWindow* w = app.Open("", TRect(5, 2, 45, 12));
  w->Zoom();
  app.RunUntilIdle();
  // The 80 x 23 desktop less one cell of frame on each side.
  EXPECT_EQ(w->editor->size(), (TPoint{78, 21}));
  // Bounds are relative to the window. The bar shares the bottom frame row, 22, with the
  // indicator, which has columns 2 to 17, so the bar starts at 18 and stops two columns short of
  // the width of 80.
  EXPECT_EQ(w->editor->hScrollBar->GetBounds(), TRect(18, 22, 78, 23));
  EXPECT_EQ(w->editor->vScrollBar->GetBounds(), TRect(79, 1, 80, 22));
  EXPECT_EQ(w->editor->indicator->GetBounds(), TRect(2, 22, 18, 23));
  w->Zoom();
  app.RunUntilIdle();
  // Back at 40 x 10 the bottom row is 9 and the bar ends at 40 - 2 = 38; its start stays at 18
  // because the indicator keeps its width.
  EXPECT_EQ(w->editor->hScrollBar->GetBounds(), TRect(18, 9, 38, 10));
  // The smallest edit window keeps room for the indicator and a bar.
  TPoint min, max;
  w->SizeLimits(min, max);
  EXPECT_EQ(min.x, 24);
}

// --- The mouse: the text's first cell is on screen at (1, 2) ---

TEST(EditorMouse, ClickDragDoubleClickAndWheel) {
  DialogScript script;
  term::HeadlessTerminal t;
  EditorApp app(t);
  TEditWindow* w = app.Open("");
  EditorModel& m = w->editor->model();
  w->editor->SetText("alpha beta gamma\nsecond line\n" + Numbered(60));
  app.RunUntilIdle();

  testing::Click(t, 7, 3);  // line 1, column 6
  app.RunUntilIdle();
  // The markers count towards the length of the compared prefix. With one marker 30 characters
  // just include the second newline; with two, as below, they end before it.
  EXPECT_EQ(Show(m).substr(0, 30), "alpha beta gamma\nsecond| line\n");

  // Shift+click extends from the cursor.
  t.Feed(term::MouseEvent{term::MouseAction::kDown, 3, 2, term::kLeftButton, term::kShift});
  // Column 3 is text column 2. The anchor stays where the earlier click put the cursor, after
  // "second", so the selection runs backwards.
  testing::Release(t, 3, 2);
  app.RunUntilIdle();
  EXPECT_EQ(Show(m).substr(0, 30), "al|pha beta gamma\nsecond^ line");

  // A drag selects from the press to the release.
  testing::Press(t, 7, 2);
  // Text columns are one less than screen columns: the press at 7 is offset 6 and the release at
  // 11 is offset 10, which encloses "beta".
  testing::MoveTo(t, 9, 2);
  testing::MoveTo(t, 11, 2);
  testing::Release(t, 11, 2);
  app.RunUntilIdle();
  EXPECT_EQ(Show(m).substr(0, 20), "alpha ^beta| gamma\ns");

  // A double click selects the word under the mouse.
  testing::Click(t, 14, 2);
  // Both clicks hit the same cell and are fed before the program runs, so they arrive as a pair.
  // Column 14 is offset 13, inside "gamma".
  testing::Click(t, 14, 2);
  app.RunUntilIdle();
  EXPECT_EQ(Show(m).substr(0, 20), "alpha beta ^gamma|\ns");

  // Dragging below the view scrolls a line for each move there.
  testing::Press(t, 1, 2);
  // Row 24 is the status line, below the view's last row, 22. The mouse stays on one cell, yet
  // each of the three reports scrolls a line, hence a delta of 3.
  for (int i = 0; i < 3; ++i) testing::MoveTo(t, 5, 24);
  testing::Release(t, 5, 24);
  app.RunUntilIdle();
  EXPECT_EQ(w->editor->delta.y, 3);
  EXPECT_EQ(m.anchor(), 0u);
  EXPECT_EQ(m.CursorLine(), 3u + 20u);  // the view's last line
  EXPECT_EQ(m.CursorColumn(), 4);

  // The wheel scrolls three lines and leaves the cursor.
  const std::size_t cursor = m.cursor();
  testing::Mouse(t, term::MouseAction::kWheelDown, 20, 10, 0);
  app.RunUntilIdle();
  EXPECT_EQ(w->editor->delta.y, 6);
  // Three notches ask for nine lines where only six are above, so this also checks that scrolling
  // stops at the top.
  testing::Mouse(t, term::MouseAction::kWheelUp, 20, 10, 0);
  testing::Mouse(t, term::MouseAction::kWheelUp, 20, 10, 0);
  testing::Mouse(t, term::MouseAction::kWheelUp, 20, 10, 0);
  app.RunUntilIdle();
  EXPECT_EQ(w->editor->delta.y, 0);
  EXPECT_EQ(m.cursor(), cursor);
}

TEST(EditorMouse, HoldingTheButtonPastTheTopKeepsScrolling) {
  DialogScript script;
  term::HeadlessTerminal t;
  EditorApp app(t);
  TEditWindow* w = app.Open("");
  w->editor->SetText(Numbered(60));
  app.Feed({KeyEvent(kbCtrlEnd)});
  const int top = w->editor->delta.y;
  // The test scrolls up five lines; with fewer above the view the top would stop at 0 and the
  // count below would mean nothing.
  ASSERT_GT(top, 5);
  testing::Press(t, 5, 10);
  testing::MoveTo(t, 5, 0);  // above the text
  // While the button is held still, the program repeats evMouseAuto.
  app.Then([&] {
    // Repeat events are made by hand, so their number is exact and does not depend on a timer.
    for (int i = 0; i < 4; ++i) {
      TEvent repeat;
      repeat.what = evMouseAuto;
      repeat.mouse.where = {5, 0};
      repeat.mouse.buttons = mbLeftButton;
      app.PutEvent(repeat);
    }
  });
  // A step of its own after the repeats, so that the button still counts as held while they are
  // handled.
  app.Then([&] { testing::Release(t, 5, 0); });
  app.RunUntilIdle();
  // One line for the move above the text and four for the repeats. The cursor follows to the
  // view's first line, with the selection still anchored at the press.
  EXPECT_EQ(w->editor->delta.y, top - 5);
  EXPECT_EQ(w->editor->model().CursorLine(), static_cast<std::size_t>(top - 5));
  EXPECT_TRUE(w->editor->model().HasSelection());
}

// --- Commands ---

bool Enabled(std::uint16_t command) {
  return TView::CommandEnabled(command);
}

TEST(EditorCommands, EnabledWhileFocusedAndOnlyWhenTheyApply) {
  DialogScript script;
  term::HeadlessTerminal t;
  EditorApp app(t);
  // Command state is static, so an earlier test could have left some of these on. With all of them
  // off first, a command found enabled has been enabled by the editor.
  TView::DisableCommands({cmCut, cmCopy, cmPaste, cmUndo, cmClear, cmSave, cmSaveAs, cmFind,
                          cmReplace, cmSearchAgain});
  // Paste depends on the clipboard's contents. This one starts empty, so cmPaste stays off until
  // the copy below fills it.
  app.OpenClipboard();
  TEditWindow* w = app.Open("");
  w->editor->SetText("one two");
  app.RunUntilIdle();
  struct Expect {
    std::uint16_t command;
    bool enabled;
  };
  // Looks at the state as it is and runs nothing, so the program must have gone idle before a
  // call.
  auto check = [](const char* when, std::vector<Expect> expected) {
    SCOPED_TRACE(when);
    for (const Expect& e : expected) EXPECT_EQ(Enabled(e.command), e.enabled) << e.command;
  };
  check("fresh", {{cmCut, false},
                  {cmCopy, false},
                  {cmClear, false},
                  {cmPaste, false},
                  {cmUndo, false},
                  {cmFind, true},
                  {cmReplace, true},
                  {cmSearchAgain, false},
                  {cmSave, true},
                  {cmSaveAs, true}});
  // Selects "one ", the first word with its blank.
  app.Feed({KeyEvent(kbCtrlRight, kbShift | kbCtrlShift)});
  check("selection", {{cmCut, true}, {cmCopy, true}, {cmClear, true}, {cmPaste, false}});
  // Copying fills the clipboard but leaves the text alone, so paste becomes available while undo
  // does not.
  app.Feed({TEvent::Command(cmCopy)});
  check("copied", {{cmPaste, true}, {cmUndo, false}});
  // End drops the selection, which turns cut off, and the typed character gives undo something to
  // take back.
  app.Feed({KeyEvent(kbEnd), CharEvent('!')});
  check("typed", {{cmCut, false}, {cmUndo, true}});
  app.Feed({TEvent::Command(cmUndo)});
  check("undone", {{cmUndo, false}});
  EXPECT_EQ(w->editor->model().Text(), "one two");

  // Another window takes the focus: every editing command goes.
  auto other = std::make_unique<TWindow>(TRect(10, 5, 40, 15), "Other");
  // A plain window has no editor to enable anything, so what the edit window had enabled must be
  // withdrawn when it loses the focus.
  TWindow* plain = app.InsertWindow(std::move(other));
  app.RunUntilIdle();
  check("other window", {{cmCut, false},
                         {cmCopy, false},
                         {cmClear, false},
                         {cmPaste, false},
                         {cmFind, false},
                         {cmReplace, false},
                         {cmSave, false},
                         {cmSaveAs, false}});
  // And they come back with it.
  w->Select();
  app.RunUntilIdle();
  // Paste is on again at once because the clipboard still holds the text copied earlier.
  check("back", {{cmPaste, true}, {cmFind, true}, {cmSave, true}});
  plain->Close();
}

TEST(EditorCommands, CutAndCopyFillTheClipboardAndTheTerminalsClipboard) {
  DialogScript script;
  term::HeadlessTerminal t;
  EditorApp app(t);
  TEditWindow* clip = app.OpenClipboard();
  TEditWindow* w = app.Open("");
  w->editor->SetText("h\xc3\xa9llo world");
  app.Feed({KeyEvent(kbCtrlRight, kbShift | kbCtrlShift), TEvent::Command(cmCut)});
  // The word goes with the blank after it. The é is two bytes, so seven bytes are cut and then
  // encoded for the terminal.
  EXPECT_EQ(clip->editor->model().Text(), "h\xc3\xa9llo ");
  EXPECT_EQ(w->editor->model().Text(), "world");
  // OSC 52 with the UTF-8 text in base64, covering no cells.
  EXPECT_EQ(t.raw_output(), "\x1b]52;c;aMOpbGxvIA==\x07");
  ASSERT_EQ(t.raw_areas().size(), 1u);
  EXPECT_EQ(t.raw_areas()[0], term::CellRect{});
  app.Feed({KeyEvent(kbEnd), TEvent::Command(cmPaste), TEvent::Command(cmPaste)});
  // Pasting does not use up the clipboard, and the second paste continues where the first left the
  // cursor.
  EXPECT_EQ(w->editor->model().Text(), "worldh\xc3\xa9llo h\xc3\xa9llo ");

  // Too much for the terminal: the clipboard window gets it, the terminal
  // is not sent it.
  w->editor->SetText(std::string(TEditor::kMaxSystemClipboard + 1, 'x'));
  app.Feed({KeyEvent(kbCtrlA), TEvent::Command(cmCopy)});
  EXPECT_EQ(clip->editor->model().size(), TEditor::kMaxSystemClipboard + 1);
  // Still the single output from the cut above.
  EXPECT_EQ(t.raw_areas().size(), 1u);

  // The clipboard's window shows its text and only hides when closed.
  clip->Show();
  clip->Select();
  app.Feed({TEvent::Command(cmClose)});
  EXPECT_FALSE(clip->GetState(sfVisible));
  // The window stays owned by the desktop, so the editor that the shared clipboard pointer names
  // is still there after the close command.
  EXPECT_EQ(clip->owner(), TProgram::desktop);
  // Closing the clipboard asks no question about saving, although copying has changed its text.
  EXPECT_TRUE(script.calls.empty());
}

// The Edit menu's and File menu's keys, as the program binds them.
class MenuApp : public testing::ScriptedApp {
 public:
  // InitViews is called here and not left to the base, because a virtual call made in a base
  // constructor would not reach the InitMenuBar override below.
  explicit MenuApp(term::HeadlessTerminal& t) : ScriptedApp(t) { InitViews(); }
  std::unique_ptr<TMenuBar> InitMenuBar(TRect r) override {
    // The menu bar takes only the top row of the rectangle it is offered.
    r.b.y = r.a.y + 1;
    // The key code in an item is what turns a key press into that item's command, so the test
    // depends on these bindings and not just on the editor's own keys.
    TMenu menu{{
        SubMenu("~F~ile", 5, {MenuItem("~S~ave", cmSave, kbF2, 65283, "F2")}),
        SubMenu("~E~dit", 7,
                {MenuItem("~U~ndo", cmUndo, kbAltBack, 65296),
                 MenuItem("Cu~t~", cmCut, kbShiftDel, 65297, "Shift+Del"),
                 MenuItem("~C~opy", cmCopy, kbCtrlIns, 65298, "Ctrl+Ins"),
                 MenuItem("~P~aste", cmPaste, kbShiftIns, 65299, "Shift+Ins"),
                 MenuItem("C~l~ear", cmClear, kbCtrlDel, 65300, "Ctrl+Del")}),
    }};
    return std::make_unique<TMenuBar>(r, std::move(menu));
  }
};

TEST(EditorCommands, TheMenusKeysReachTheEditorAsCommands) {
  DialogScript script;
  testing::TempDir dir;
  const std::string path = dir.File("keys.txt", "one two");
  term::HeadlessTerminal t;
  MenuApp app(t);
  auto clip = std::make_unique<TEditWindow>(TProgram::desktop->GetExtent(), "");
  // The editor pointer is read before the window is moved into the desktop; after the move clip is
  // null.
  TEditor::SetClipboard(clip->editor);
  TProgram::desktop->Insert(std::move(clip)).Hide();
  TEditWindow* w = static_cast<TEditWindow*>(
      app.InsertWindow(std::make_unique<TEditWindow>(TProgram::desktop->GetExtent(), path)));
  // Stops the test here, since the next line goes through the pointer.
  ASSERT_NE(w, nullptr);
  EditorModel& m = w->editor->model();
  auto keys = [&](std::vector<std::pair<std::uint16_t, std::uint8_t>> list) {
    // Keys enter at the terminal and pass through the whole program, menu bar included, unlike
    // events handed directly to an editor.
    for (auto [code, mods] : list) testing::Key(t, code, mods);
    app.RunUntilIdle();
  };
  // Cuts "one ", leaving "two", then pastes it at the end.
  keys({{kbCtrlRight, kbShift | kbCtrlShift}, {kbShiftDel, 0}, {kbEnd, 0}, {kbShiftIns, 0}});
  EXPECT_EQ(Show(m), "twoone |");
  keys({{kbAltBack, kbAltShift}});
  EXPECT_EQ(Show(m), "two|");
  // The same key code as undo with Shift added: the menu's Undo binding must not claim it, or redo
  // would be out of reach.
  keys({{kbAltBack, kbAltShift | kbShift}});
  EXPECT_EQ(Show(m), "twoone |");
  // Copy comes before clear, so the text survives in the clipboard and the next step can put it
  // back.
  keys({{kbCtrlA, 0}, {kbCtrlIns, 0}, {kbCtrlDel, 0}});
  EXPECT_EQ(m.Text(), "");
  keys({{kbShiftIns, 0}, {kbF2, 0}});
  // Read from the disk to show that F2 really wrote the file. The editor has a path, so no name is
  // asked for.
  EXPECT_EQ(testing::TempDir::Read(path), "twoone ");
  EXPECT_TRUE(script.calls.empty());
}

// --- Pastes from the terminal ---

TEST(EditorPaste, OneBlockOneUndoStepInTheTextsLineEnds) {
  DialogScript script;
  term::HeadlessTerminal t;
  EditorApp app(t);
  TEditWindow* w = app.Open("");
  EditorModel& m = w->editor->model();
  w->editor->SetText("first\r\nlast\r\n");
  // Puts the cursor at the start of "last", so the paste lands between two existing lines.
  app.Feed({KeyEvent(kbDown)});
  // Line ends of any kind, a tab, an escape sequence's control character
  // and characters the code page lacks.
  t.Feed(term::PasteEvent{"a\tb\nc\rd\r\ne\x1b[31m \xe2\x80\x9cq\xe2\x80\x9d"});
  app.RunUntilIdle();
  // LF, CR and CR LF all become the text's own CR LF. Of the escape sequence only the control byte
  // is dropped; "[31m" remains as ordinary text.
  EXPECT_EQ(m.Text(), "first\r\na\tb\r\nc\r\nd\r\ne[31m \xe2\x80\x9cq\xe2\x80\x9dlast\r\n");
  EXPECT_EQ(m.CursorLine(), 4u);
  app.Feed({KeyEvent(kbAltBack)});
  EXPECT_EQ(m.Text(), "first\r\nlast\r\n");
  EXPECT_EQ(m.CursorLine(), 1u);

  // A paste made in code page bytes (no UTF-8 from the terminal).
  app.Feed({TEvent::Paste("\x82t\xE0\n")});
  // The byte 0x82 becomes é and 0xE0 becomes α, both stored as UTF-8, and the newline again
  // becomes CR LF.
  EXPECT_EQ(m.Text(), "first\r\n\xc3\xa9t\xce\xb1\r\nlast\r\n");
}

// --- Find and replace through the dialog function ---

TEST(EditorSearch, FindSearchAgainAndNotFound) {
  DialogScript script;
  term::HeadlessTerminal t;
  EditorApp app(t);
  TEditWindow* w = app.Open("");
  EditorModel& m = w->editor->model();
  w->editor->SetText("Root root ROOT");
  // What the scripted dialog writes back as the user's input. Without option flags the search
  // ignores case, so "root" matches all three words.
  script.find = {"root", 0};
  script.answers = {cmOK};
  app.Feed({TEvent::Command(cmFind)});
  EXPECT_EQ(Show(m), "^Root| root ROOT");
  EXPECT_TRUE(Enabled(cmSearchAgain));
  // Two repeats go to the second and third word without opening the dialog, as the recorded codes
  // below confirm.
  app.Feed({TEvent::Command(cmSearchAgain), TEvent::Command(cmSearchAgain)});
  EXPECT_EQ(Show(m), "Root root ^ROOT|");
  app.Feed({TEvent::Command(cmSearchAgain)});
  EXPECT_EQ(script.Codes(), (std::vector{EditorDialog::kFind, EditorDialog::kSearchFailed}));
  // The next Find starts from the selected text.
  script.answers = {cmCancel};
  app.Feed({TEvent::Command(cmFind)});
  // The script records the incoming find text before overwriting the record, so this is what the
  // editor itself proposed.
  EXPECT_EQ(script.calls.back().info, "ROOT");

  // Case sensitive.
  app.Feed({KeyEvent(kbCtrlHome)});
  // Searching runs forward from the cursor, hence the jump to the start. With case respected, the
  // first two words are passed over.
  script.find = {"ROOT", kCaseSensitive};
  script.answers = {cmOK};
  app.Feed({TEvent::Command(cmFind)});
  EXPECT_EQ(Show(m), "Root root ^ROOT|");
}

TEST(EditorSearch, ReplaceWithPromptAsksAtTheCursorOnTheScreen) {
  DialogScript script;
  term::HeadlessTerminal t;
  EditorApp app(t);
  TEditWindow* w = app.Open("");
  EditorModel& m = w->editor->model();
  w->editor->SetText("x1\nx2\n" + Numbered(40) + "x3\n");
  script.replace = {"x", "y", kPromptOnReplace | kReplaceAll};
  // The first answer closes the Replace dialog and the others go to the three prompts. The No
  // skips "x2" without ending the run.
  script.answers = {cmOK, cmYes, cmNo, cmYes};
  app.Feed({TEvent::Command(cmReplace)});
  EXPECT_EQ(m.LineText(0), "y1");
  EXPECT_EQ(m.LineText(1), "x2");
  EXPECT_EQ(m.LineText(42), "y3");
  ASSERT_EQ(script.calls.size(), 4u);
  // The cursor after each match, on the screen: the text starts at (1, 2);
  // the last match scrolled the view so that its line is the bottom one.
  EXPECT_EQ(script.calls[1].info, "2,2");
  EXPECT_EQ(script.calls[2].info, "2,3");
  EXPECT_EQ(script.calls[3].info, "2,22");
  // One undo step for all of them.
  app.Feed({KeyEvent(kbAltBack)});
  EXPECT_EQ(m.LineText(0), "x1");
  EXPECT_EQ(m.LineText(42), "x3");

  // Cancel at the prompt stops there; nothing found says so.
  script.calls.clear();
  // The script still holds the prompting "x" to "y" replacement, so from the start the first
  // prompt is about "x1", and cancelling leaves it unchanged.
  app.Feed({KeyEvent(kbCtrlHome)});
  script.answers = {cmOK, cmCancel};
  app.Feed({TEvent::Command(cmReplace)});
  EXPECT_EQ(m.LineText(0), "x1");
  script.replace = {"zzz", "y", 0};
  script.answers = {cmOK};
  app.Feed({TEvent::Command(cmReplace)});
  EXPECT_EQ(script.Codes(), (std::vector{EditorDialog::kReplace, EditorDialog::kReplacePrompt,
                                         EditorDialog::kReplace, EditorDialog::kSearchFailed}));
}

// --- The memo ---

std::unique_ptr<TDialog> MemoDialog(std::size_t limit) {
  auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 12), "Form");
  d->options |= ofCentered;
  d->Insert(std::make_unique<TInputLine>(TRect(3, 2, 20, 3), 20));
  // Created before the memo, whose constructor takes the pointer; the dialog owns the bar.
  auto* bar = &d->Insert(std::make_unique<TScrollBar>(TRect(33, 4, 34, 7)));
  d->Insert(std::make_unique<TMemo>(TRect(3, 4, 33, 7), nullptr, bar, limit));
  d->Insert(std::make_unique<TButton>(TRect(14, 8, 24, 10), "O~K~", cmOK, bfDefault));
  // Leaves the input line as the current view, from which the tests reach the memo with a single
  // Tab.
  d->SelectNext(true);
  return d;
}

TEST(EditorMemo, DataRecordLimitTabAndLineEnds) {
  DialogScript script;
  term::HeadlessTerminal t;
  EditorApp app(t);
  // The memo's text is 8 bytes, counting CR and LF. Enter adds one byte and "5" and "6" two more,
  // which makes exactly the limit of 11.
  TDataRecord record{std::string("name"), std::string("1 2\r\n3 4")};
  app.Then([&] {
    // Tab from the input line to the memo; typing goes into the memo, and
    // Enter starts a line there instead of pressing OK.
    app.PutEvent(KeyEvent(kbTab));
    app.PutEvent(KeyEvent(kbCtrlEnd));
    app.PutEvent(KeyEvent(kbEnter));
    app.PutEvent(CharEvent('5'));
    app.PutEvent(CharEvent('6'));
    app.PutEvent(CharEvent('7'));  // one byte too many: refused
    // Tab leaves the memo for the button, which Enter presses.
    app.PutEvent(KeyEvent(kbTab));
    app.PutEvent(KeyEvent(kbEnter));
  });
  // Does not return until the dialog is closed, which is why the key presses are scheduled
  // beforehand.
  const std::uint16_t result = app.ExecuteDialog(MemoDialog(11), &record);
  EXPECT_EQ(result, cmOK);
  ASSERT_EQ(record.size(), 2u);
  // Enter added a bare LF although the text came with CR LF, and the existing line end was
  // returned unchanged.
  EXPECT_EQ(std::get<std::string>(record[1]), "1 2\r\n3 4\n56");
  // One beep, for the refused "7".
  EXPECT_EQ(t.beeps(), 1);
}

TEST(EditorMemo, APasteThatWouldPassTheLimitIsRefusedWhole) {
  DialogScript script;
  term::HeadlessTerminal t;
  EditorApp app(t);
  TDataRecord record{std::string(), std::string("abc")};
  app.Then([&] {
    app.PutEvent(KeyEvent(kbTab));
    app.PutEvent(KeyEvent(kbCtrlEnd));
    app.PutEvent(TEvent::Paste("defghijk"));  // 11 bytes in all: too many
    app.PutEvent(TEvent::Paste("de\nf"));     // 7: fits
  });
  // A separate step, so the pastes are handled before the dialog closes.
  app.Then([&] { app.PutEvent(TEvent::Command(cmOK)); });
  app.ExecuteDialog(MemoDialog(10), &record);
  EXPECT_EQ(std::get<std::string>(record[1]), "abcde\nf");
  // The refused paste beeps once as a whole, not once for each character.
  EXPECT_EQ(t.beeps(), 1);
  EXPECT_TRUE(script.calls.empty());  // no out-of-memory message
}

TEST(EditorMemo, ATextLongerThanTheLimitIsCutAtACharacter) {
  // The text set below is 6 bytes long, and a cut at 5 would split the two bytes of é. The whole
  // character is dropped instead, leaving 4 bytes.
  TMemo memo(TRect(0, 0, 20, 3), nullptr, nullptr, 5);
  std::size_t next = 0;
  memo.SetData({std::string("abcd\xc3\xa9")}, next);
  // The index moves on by the one entry the memo used, so the next view in a dialog would read the
  // following entry.
  EXPECT_EQ(next, 1u);
  EXPECT_EQ(memo.model().Text(), "abcd");
  TDataRecord out;
  memo.GetData(out);
  // GetData returns the shortened text, so the dropped character does not come back from the
  // original record.
  EXPECT_EQ(out, (TDataRecord{std::string("abcd")}));
}

}  // namespace
}  // namespace tui
