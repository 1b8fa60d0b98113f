/*
 * Checks that the bytes a Renderer emits, when played on a ModelTerminal, leave that model showing
 * the CellBuffer frame and the cursor that were asked for. Some tests compare byte strings or
 * sizes directly, while others replay frame after frame and compare screens with ShowsFrame.
 * Renderer and model each carry state from one frame to the next, so output has to be played in
 * the order it was rendered, on the same model. The tests of moved text build a window, change a
 * copy of it with small edit helpers, and look at which editing sequences the model recorded, so a
 * correct screen that was merely redrawn does not pass.
 */
#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/terminal/terminal.h"
#include "tests/platform/terminal/model_terminal.h"

namespace term {
namespace {

using testing::ModelBehaviour;
using testing::ModelTerminal;
using testing::ShowsFrame;
using Screen = ModelTerminal;

// Draws some frame content: a framed box in double lines with a shadow.
void DrawDesktop(CellBuffer& b) {
  // Reads column 50 down to row 12 below, so the buffer needs at least 51 columns and 13 rows.
  b.Fill(Cell{GlyphFromCodePage(0xB0), 0x17});
  b.PutText(0, 0, "  File  Edit  Search  Window", 0x70);
  for (int y = 3; y < 12; ++y) {
    for (int x = 10; x < 50; ++x) b.Put(x, y, Cell{U' ', 0x1F});
    // The shadow changes only the attribute: the backdrop glyph is read back and put again in
    // 0x08. It lies one row lower than the box, in rows 4 to 12.
    b.Put(50, y + 1, Cell{b.at(50, y + 1).ch, 0x08});
  }
  b.Put(10, 3, {GlyphFromCodePage(0xC9), 0x1F});
  b.Put(49, 3, {GlyphFromCodePage(0xBB), 0x1F});
  b.PutText(12, 5, "x^3 + 4*x^2 - 10", 0x1E);
}

TEST(Renderer, TypingOneCharacterWritesAFewBytes) {
  HeadlessTerminal t({80, 25});
  DrawDesktop(t.screen());
  t.SetCursor(28, 5, true);
  t.Present();
  // The first frame has nothing to compare with, so it sends 80 * 25 = 2000 cells of at least one
  // byte each, plus colour codes.
  const std::size_t full = t.last_frame_bytes().size();
  EXPECT_GT(full, 2000u);  // every cell once

  // The formula fills columns 12 to 27, so 28 is the cell just after it and the cursor already
  // stands there. Writing the character also carries the cursor on to 29.
  t.screen().Put(28, 5, Cell{U'+', 0x1E});
  t.SetCursor(29, 5, true);
  t.Present();
  const std::string& bytes = t.last_frame_bytes();
  // A colour change such as \x1b[0;93;44m takes 10 bytes and the '+' one more, so a limit of 12
  // leaves no room for an absolute cursor move on top.
  EXPECT_LE(bytes.size(), 12u) << bytes;
  EXPECT_NE(bytes.find('+'), std::string::npos);
  // The prefix matches both \x1b[?25l and \x1b[?25h, so neither hiding nor showing may appear.
  EXPECT_EQ(bytes.find("\x1b[?25"), std::string::npos) << "a short change leaves the cursor shown";

  // A longer change hides the cursor while it draws and shows it again.
  t.screen().PutText(12, 7, "two lines of text, long enough", 0x1E);
  t.screen().PutText(12, 9, "to take more bytes than a key", 0x1E);
  t.Present();
  // rfind with position 0 can match only at the start, so this is a test for a prefix.
  EXPECT_EQ(t.last_frame_bytes().rfind("\x1b[?25l", 0), 0u) << "cursor hidden before drawing";
  EXPECT_TRUE(t.last_frame_bytes().ends_with("\x1b[?25h")) << "and shown again";

  t.Present();
  EXPECT_EQ(t.last_frame_bytes(), "") << "an unchanged frame writes nothing";
  t.SetCursor(10, 10, true);
  t.Present();
  // Cursor positions count from 0 in column, row order; the sequence counts from 1 and gives the
  // row first.
  EXPECT_EQ(t.last_frame_bytes(), "\x1b[11;11H") << "a cursor move is only a move";
}

// Walks one renderer through a chain of cursor states, each relying on what the calls before it
// sent. The fourth CursorState value picks the block shape. The steps show that the shape is
// remembered separately from position and visibility, and is forgotten by Invalidate.
TEST(Renderer, TheCursorShapeIsSentWhenItChanges) {
  struct Case {
    CursorShapes shapes;
    std::string normal, block, reset;
  };
  for (const Case& c : {Case{CursorShapes::kDec, "\x1b[6 q", "\x1b[2 q", "\x1b[0 q"},
                        Case{CursorShapes::kLinuxConsole, "\x1b[?0c", "\x1b[?6c", "\x1b[?0c"},
                        Case{CursorShapes::kNone, "", "", ""}}) {
    SCOPED_TRACE(static_cast<int>(c.shapes));
    Renderer r({.cursor_shapes = c.shapes});
    CellBuffer frame(10, 3);
    auto sends = [](const std::string& bytes, const std::string& shape) {
      // find succeeds on any string when the shape is empty, so without the first test a terminal
      // that has no shape sequences would seem to send one.
      return !shape.empty() && bytes.find(shape) != std::string::npos;
    };
    std::string bytes = r.Render(frame, {1, 1, true, false});
    EXPECT_EQ(sends(bytes, c.normal), !c.normal.empty()) << "the first frame says it";
    EXPECT_EQ(r.Render(frame, {1, 1, true, false}), "");
    bytes = r.Render(frame, {1, 1, true, true});
    EXPECT_EQ(sends(bytes, c.block), !c.block.empty());
    bytes = r.Render(frame, {2, 1, true, true});
    EXPECT_FALSE(sends(bytes, c.block)) << "a move keeps the shape";
    // Asks for the normal shape while hidden. Nothing is sent, so the terminal keeps the block,
    // and the next visible frame with a block has no shape to send either.
    bytes = r.Render(frame, {2, 1, false, false});
    EXPECT_FALSE(sends(bytes, c.normal)) << "a hidden cursor has no shape";
    bytes = r.Render(frame, {2, 1, true, true});
    EXPECT_FALSE(sends(bytes, c.block)) << "the terminal still has the block";
    r.Invalidate();
    bytes = r.Render(frame, {2, 1, true, true});
    EXPECT_EQ(sends(bytes, c.block), !c.block.empty()) << "after other output, again";
    EXPECT_EQ(CursorShapeReset(c.shapes), c.reset);
  }
}

TEST(Renderer, ReplayedFramesShowExactlyTheFrame) {
  // Random edits over many frames: single cells, runs of text, colour
  // changes, cells in the last column, cursor moves and hides.
  for (bool bright : {true, false}) {
    // One renderer and one model live through all 300 steps, so an error in what the renderer
    // believes is on the screen shows up in a later frame even if the frame that caused it looked
    // right.
    Renderer r({.synchronized_output = true, .bright_colors = bright});
    CellBuffer frame(40, 12);
    Screen screen(40, 12);
    // A constant seed gives the same sequence of numbers on each run, so a step number in a
    // failure message leads back to the same frame.
    std::mt19937 rng(7);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char32_t glyphs[] = {U'a',
                               U'Z',
                               U' ',
                               U'7',
                               GlyphFromCodePage(0xC4),
                               GlyphFromCodePage(0xDB),
                               U'\u00e9',
                               GlyphFromCodePage(0x10)};
    for (int step = 0; step < 300; ++step) {
      // About one step in four makes 40 edits, the others 1 to 3, which exercises both broad
      // redraws and short updates.
      const int edits = pick(4) == 0 ? 40 : 1 + pick(3);
      for (int e = 0; e < edits; ++e) {
        // A third of the edits are sent straight to column 39, where a terminal's wrapping at the
        // right margin makes cursor tracking hardest. A run may go past it: x = 39 with len = 6
        // reaches column 44, and the test relies on Put to take such columns.
        const int x = pick(3) == 0 ? 39 : pick(40), y = pick(12), len = 1 + pick(6);
        const auto attr = static_cast<std::uint8_t>(pick(3) == 0 ? pick(256) : 0x1F);
        for (int k = 0; k < len; ++k) frame.Put(x + k, y, Cell{glyphs[pick(8)], attr});
      }
      // Braces evaluate their values from left to right, so the three draws come in a defined
      // order.
      const CursorState cursor{pick(40), pick(12), pick(4) != 0};
      std::string bytes = r.Render(frame, cursor);
      screen.Play(bytes);
      // Stops at the first mismatch: later frames build on this screen and would only repeat the
      // failure.
      ASSERT_TRUE(ShowsFrame(screen, frame, cursor)) << "step " << step;
    }
    // Shows that the option took effect, since a screen comparison alone passes with or without
    // synchronized updates.
    EXPECT_GT(screen.sync_updates(), 200);
  }
}

// --- Moving cells and rows in the terminal -------------------------------

// A screen like the desktop's: a menu bar, a window with a left frame, long
// lines of text and a scroll bar in the last column, and a status line.
constexpr int kCols = 60, kRows = 12;
// The high hex digit is the background and the low one the foreground: 0x1E is yellow on blue.
constexpr std::uint8_t kText = 0x1E, kFrame = 0x1F, kBar = 0x31, kMenu = 0x70;

// The number, the fraction and the step all depend on n, so rows differ and a moved row can be
// told from its neighbours. TextLine(1) gives "  1   x = 0.500000   f(x) = x^3 + 4*x^2 - 10   step
// 7", 53 cells, which fits in the window. The division is by n + 1, so n must not be -1.
std::string TextLine(int n) {
  return "  " + std::to_string(n) + "   x = 0." + std::to_string(1000000 / (n + 1)) +
         "   f(x) = x^3 + 4*x^2 - 10   step " + std::to_string(7 * n);
}

// Rows 1 to 10 hold the window: frame in column 0, text in 1 to 58, bar in 59. Frame and bar look
// the same in each of these rows, so moving whole rows leaves them right, while moving cells
// within a row pushes the bar out of place unless a second edit brings it back.
CellBuffer WindowScreen() {
  CellBuffer b(kCols, kRows);
  b.Fill(Cell{U' ', kText});
  b.PutText(0, 0, "  File  Edit  Search  Window  Options  Help  F1 Help  Zoom  ", kMenu);
  for (int y = 1; y < kRows - 1; ++y) {
    b.Put(0, y, {GlyphFromCodePage(0xBA), kFrame});
    b.PutText(1, y, TextLine(y), kText);
    b.Put(kCols - 1, y, {GlyphFromCodePage(0xB1), kBar});
  }
  b.PutText(0, kRows - 1, " Alt-X Exit  F1 Help  F3 Open  F4 Calculator  F10 Menu      ", kMenu);
  return b;
}

// Cells x..last of row y move right to make room for text, which goes in
// at x.
void InsertText(CellBuffer& b, int x, int y, int last, std::string_view text, std::uint8_t attr) {
  // The text is laid out by PutText in a scratch row first, so the inserted cells are the same as
  // those PutText would have made in place.
  CellBuffer typed(kCols, 1);
  typed.PutText(0, 0, text, attr);
  int n = 0;
  // Counts characters, not bytes, as each takes one cell here: "\xc3\xa9" is two bytes but moves
  // the row by one.
  for (std::size_t i = 0; i < text.size(); i += DecodeUtf8(text.substr(i)).length) ++n;
  // Runs from the right so that each cell is read before it is overwritten. With x = 5, last = 58
  // and n = 1, cell 58 takes 57, then 57 takes 56, down to 6 taking 5.
  for (int k = last; k >= x + n; --k) b.at(k, y) = b.at(k - n, y);
  for (int k = 0; k < n; ++k) b.at(x + k, y) = typed.at(k, 0);
}

// Cells x+n..last of row y move left by n; blanks in attr come in at last.
void DeleteText(CellBuffer& b, int x, int y, int last, int n, std::uint8_t attr) {
  // Runs from the left, since here the source lies to the right. With x = 2, last = 58 and n = 6,
  // cell 2 takes 8 and so on up to 52 taking 58; cells 53 to 58 then become blank. n may be at
  // most last - x + 1, or the blanks would begin before x.
  for (int k = x; k + n <= last; ++k) b.at(k, y) = b.at(k + n, y);
  for (int k = last - n + 1; k <= last; ++k) b.at(k, y) = Cell{U' ', attr};
}

// Columns x0..x1 of rows top..bottom move by rows (down when positive);
// the rows they leave show new lines.
void MoveLines(CellBuffer& b, int top, int bottom, int by, int x0, int x1) {
  // Source and target rows overlap, and by can have either sign, so rows are read from a copy
  // instead of choosing a direction to loop in.
  const CellBuffer old = b;
  // New lines are numbered from 100, so their text differs from that of the rows 1 to 10 in
  // WindowScreen and cannot be obtained by moving one of those. The count starts again at each
  // call.
  int fresh = 100;
  for (int y = top; y <= bottom; ++y) {
    // With top = 6 and by = 1, row 7 comes from 6, while row 6 would come from 5, outside the
    // range, and gets a new line. With by = -1 it is the bottom row that gets one.
    const int from = y - by;
    for (int x = x0; x <= x1; ++x) {
      b.at(x, y) = from >= top && from <= bottom ? old.at(x, from) : Cell{U' ', kText};
    }
    if (from < top || from > bottom) b.PutText(x0 + 1, y, TextLine(fresh++), kText);
  }
}

// A right-aligned entry ending before column kCols - 2, as the calculator
// shows it.
void Entry(CellBuffer& b, int y, std::string_view text) {
  for (int x = 1; x < kCols - 1; ++x) b.at(x, y) = Cell{U' ', kFrame};
  // Uses the byte count as the width, so the text has to be ASCII. A text of 21 characters starts
  // at column 37 and one of 22 at 36, both ending at 57: each old character moves left by one.
  b.PutText(kCols - 2 - static_cast<int>(text.size()), y, text, kFrame);
}

EditingCaps OneAtATime() {
  EditingCaps caps = EditingCaps::Xterm();
  // An empty string stands for a capability the terminal lacks. With the counted forms gone, a
  // shift by two has to send the one-cell sequence twice, which gives "PP@@" in the cases below.
  caps.ich = caps.dch = caps.il = caps.dl = caps.indn = caps.rin = caps.ech = {};
  caps.ich1 = "\x1b[@";
  return caps;
}
EditingCaps OnlyARegion() {
  // Begins without capabilities and adds a scroll region, line feed and reverse index. Text can
  // then move only by setting the region, scrolling at its edge and setting the region back.
  EditingCaps caps;
  caps.csr = EditingCaps::Xterm().csr;
  caps.ind = "\n";
  caps.ri = "\x1bM";
  caps.back_color_erase = true;
  return caps;
}
EditingCaps WithoutBackColorErase() {
  EditingCaps caps = EditingCaps::Xterm();
  // Cells that such a terminal brings in or erases do not take the current background, so the
  // renderer has to paint them itself.
  caps.back_color_erase = false;
  return caps;
}

struct Step {
  std::string bytes;
  // P and @ delete and insert cells, M and L delete and insert lines, X erases, r sets the scroll
  // region and n is a line feed. A reverse index, \x1bM, also counts as M.
  std::string edits;  // the editing sequences the model played, by final byte
};

// Renders `before`, then `after`, each replayed on a model terminal that
// must show the frame exactly; gives the second frame's bytes.
Step Replay(const RenderOptions& options, ModelBehaviour behaviour, const CellBuffer& before,
            const CellBuffer& after, CursorState cursor_before, CursorState cursor_after) {
  // Renderer and model are new for each call, so `before` is a full draw and `after` is the update
  // under test.
  Renderer r(options);
  ModelTerminal model(before.cols(), before.rows(), behaviour);
  model.Play(r.Render(before, cursor_before));
  // EXPECT and not ASSERT, because a fatal assertion can be used only in a function returning
  // void.
  EXPECT_TRUE(ShowsFrame(model, before, cursor_before));
  // Edits made while drawing the first frame are cut off by this length, leaving those of the
  // second.
  const std::size_t edits_before = model.edits().size();
  Step step{r.Render(after, cursor_after), ""};
  model.Play(step.bytes);
  EXPECT_TRUE(ShowsFrame(model, after, cursor_after));
  step.edits = model.edits().substr(edits_before);
  return step;
}

std::string Printable(std::string_view bytes) {
  std::string out;
  // An escape byte printed raw in a failure message would act on the terminal of whoever runs the
  // test.
  for (char c : bytes) out += c == '\x1b' ? std::string("\\e") : std::string(1, c);
  return out;
}

// Each case replays two frames and expects a particular order of edits. In "P@" for a typed
// character, one cell goes out ahead of the scroll bar, which draws the bar left to column 58, and
// the cell opened at the cursor pushes it back to 59. "ML" does the same for rows, with the status
// line pulled up and then put back. Where nothing to the right or below must stay in place, a
// single edit is enough.
TEST(Renderer, TheTerminalMovesTextWhereThatCostsLess) {
  struct Case {
    const char* what;
    std::function<void(CellBuffer&)> setup;  // both frames
    std::function<void(CellBuffer&)> edit;   // the second
    CursorState before, after;
    EditingCaps caps;
    std::string edits;  // expected, by final byte; erasing blanks (X) may come on top
  };
  const auto none = [](CellBuffer&) {};
  const EditingCaps xterm = EditingCaps::Xterm();
  const int end = kCols - 2;  // the last column of the text
  const Case cases[] = {
      {"typing in the middle of a line",
       none,
       [&](CellBuffer& b) { InsertText(b, 5, 4, end, "X", kText); },
       {5, 4, true},
       {6, 4, true},
       xterm,
       "P@"},
      {"typing two at once",
       none,
       [&](CellBuffer& b) { InsertText(b, 5, 4, end, "XY", kText); },
       {5, 4, true},
       {7, 4, true},
       xterm,
       "P@"},
      {"typing on a terminal that inserts one at a time",
       none,
       [&](CellBuffer& b) { InsertText(b, 5, 4, end, "XY", kText); },
       {5, 4, true},
       {7, 4, true},
       OneAtATime(),
       "PP@@"},
      {"typing in a row that runs to the last column",
       none,
       [&](CellBuffer& b) { InsertText(b, 2, 0, kCols - 1, "X", kMenu); },
       {2, 0, true},
       {3, 0, true},
       xterm,
       "@"},
      {"typing among accents, frames and a wide character",
       [&](CellBuffer& b) {
         // Characters of one, two and three bytes stand side by side, so a shift counted in bytes
         // would go wrong. The double-width one is drawn as a one-cell replacement and takes a
         // single column like the others.
         b.PutText(
             1, 6,
             "\xc3\xa9\xe2\x94\x80\xe2\x95\x90 = \xcf\x80 r\xc2\xb2 \xe4\xb8\xad and the rest",
             kText);
       },
       [&](CellBuffer& b) { InsertText(b, 2, 6, end, "\xc3\xa9", kText); },
       {2, 6, true},
       {3, 6, true},
       xterm,
       "P@"},
      {"deleting in the middle of a line",
       none,
       [&](CellBuffer& b) { DeleteText(b, 3, 5, end, 1, kText); },
       {3, 5, true},
       {3, 5, true},
       xterm,
       "P@"},
      {"deleting a word",
       none,
       [&](CellBuffer& b) { DeleteText(b, 2, 5, end, 6, kText); },
       {2, 5, true},
       {2, 5, true},
       xterm,
       "P@"},
      {"deleting where blanks in other colours come in at the last column",
       none,
       [&](CellBuffer& b) { DeleteText(b, 2, 0, kCols - 1, 2, 0x07); },
       {2, 0, false},
       {2, 0, false},
       xterm,
       "P"},
      {"a right-aligned entry growing to the left",
       [&](CellBuffer& b) { Entry(b, 3, "1234567890123456789+x"); },
       [&](CellBuffer& b) { Entry(b, 3, "1234567890123456789+x^"); },
       {kCols - 2, 3, true},
       {kCols - 2, 3, true},
       xterm,
       "P@"},
      {"Enter: the lines below move down",
       none,
       [&](CellBuffer& b) {
         // Rows 6 to 9 go to 7 to 10, the old row 10 drops out and row 6 gets a new line. Blanking
         // row 5 from column 8 then completes the split of that line.
         MoveLines(b, 6, kRows - 2, 1, 1, end);
         for (int x = 8; x <= end; ++x) b.at(x, 5) = Cell{U' ', kText};
       },
       {8, 5, true},
       {1, 6, true},
       xterm,
       "ML"},
      {"a line joined to the one above: the lines below move up",
       none,
       [&](CellBuffer& b) { MoveLines(b, 5, kRows - 2, -1, 1, end); },
       {1, 5, true},
       {8, 4, true},
       xterm,
       "ML"},
      {"the text scrolls up a line",
       none,
       [&](CellBuffer& b) { MoveLines(b, 1, kRows - 2, -1, 1, end); },
       {1, 10, true},
       {1, 10, true},
       xterm,
       "ML"},
      {"the text scrolls down three lines",
       none,
       [&](CellBuffer& b) { MoveLines(b, 1, kRows - 2, 3, 1, end); },
       {1, 1, true},
       {1, 1, true},
       xterm,
       "ML"},
      {"the text scrolls up in a scroll region",
       none,
       [&](CellBuffer& b) { MoveLines(b, 1, kRows - 2, -1, 1, end); },
       {1, 10, true},
       {1, 10, true},
       OnlyARegion(),
       "rnr"},
      {"the text scrolls down in a scroll region",
       none,
       [&](CellBuffer& b) { MoveLines(b, 1, kRows - 2, 2, 1, end); },
       {1, 1, true},
       {1, 1, true},
       OnlyARegion(),
       "rMMr"},
      {"all but the menu bar scrolls up",
       none,
       [&](CellBuffer& b) { MoveLines(b, 1, kRows - 1, -1, 0, kCols - 1); },
       {0, 0, false},
       {0, 0, false},
       xterm,
       "M"},
      {"lines that come in without back-colour erase are drawn",
       none,
       [&](CellBuffer& b) { MoveLines(b, 1, kRows - 2, -1, 1, end); },
       {1, 10, true},
       {1, 10, true},
       WithoutBackColorErase(),
       "ML"},
      {"nothing to move with",
       none,
       [&](CellBuffer& b) { InsertText(b, 5, 4, end, "X", kText); },
       {5, 4, true},
       {6, 4, true},
       EditingCaps{},
       ""},
  };
  for (const Case& c : cases) {
    // Terminals differ in whether inserting or deleting lines also takes the cursor to the first
    // column. Both ways must give the same screen, so the renderer may not count on either.
    for (bool first_column : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (first_column ? "" : ", line edits keep the column"));
      CellBuffer before = WindowScreen();
      c.setup(before);
      CellBuffer after = before;
      c.edit(after);
      RenderOptions options;
      options.editing = c.caps;
      // Back-colour erase must agree with the capabilities given to the renderer, or the model
      // would fill new cells in another colour than the renderer reckons with.
      const ModelBehaviour behaviour{c.caps.back_color_erase, first_column};
      const Step step = Replay(options, behaviour, before, after, c.before, c.after);
      std::string edits = step.edits;
      std::erase(edits, 'X');
      EXPECT_EQ(edits, c.edits) << Printable(step.bytes);
      // Default options serve as the yardstick: the same two frames without the case's editing
      // capabilities. Moving text may cost at most as many bytes as that.
      const Step drawn = Replay(RenderOptions{}, behaviour, before, after, c.before, c.after);
      EXPECT_LE(step.bytes.size(), drawn.bytes.size()) << Printable(step.bytes);
    }
  }
}

// The cursor left a few cells before where a shift begins: the move there
// must not write those cells again (as a short move along a row may),
// since the shift then moves them.
TEST(Renderer, AShiftDoesNotWriteCellsItThenMoves) {
  RenderOptions options;
  options.editing = EditingCaps::Xterm();
  Renderer r(options);
  ModelTerminal model(kCols, kRows);
  CellBuffer frame = WindowScreen();
  frame.PutText(1, 4, "a line of text that runs on to nearly the last column--", kText);
  model.Play(r.Render(frame, {5, 4, true}));
  frame.Put(54, 4, Cell{U'+', kText});  // leaves the cursor at 55 and the pen in kText
  model.Play(r.Render(frame, {55, 4, true}));
  // The bar has to be kept in column 59, so the first edit belongs near column 58 while the cursor
  // is at 55. Writing cells 55 to 57 to get there would put the new frame's '+' in 55, and the
  // insertion at column 5 would then push it to 56.
  InsertText(frame, 5, 4, kCols - 2, "X", kText);
  const std::string bytes = r.Render(frame, {6, 4, true});
  model.Play(bytes);
  EXPECT_TRUE(ShowsFrame(model, frame, {6, 4, true})) << Printable(bytes);
  // A plain redraw would show the frame too; this makes sure that cells were really shifted.
  EXPECT_NE(model.edits().find('@'), std::string::npos) << Printable(bytes);
}

// Output not made here (an image) may stay where it is or move with the
// text when the terminal moves lines: while it covers cells, nothing moves.
TEST(Renderer, NothingMovesWhileAnImageCoversCells) {
  RenderOptions options;
  options.editing = EditingCaps::Xterm();
  Renderer r(options);
  ModelTerminal model(kCols, kRows);
  CellBuffer frame = WindowScreen();
  model.Play(r.Render(frame, {1, 1, false}));
  // Row 5, column 10 is cell (9, 4) counted from 0, and the five letters match the rectangle
  // passed to Overwritten. The text also leaves other colours set and the cursor at the top left,
  // so the renderer cannot go by its earlier position or attribute.
  model.Play("\x1b[5;10H\x1b[0;31;42mIMAGE\x1b[1;1H");
  r.Overwritten({9, 4, 5, 1});
  // The same scroll gives "ML" in the cases above when no cells are covered.
  MoveLines(frame, 1, kRows - 2, -1, 1, kCols - 2);
  const std::size_t edits = model.edits().size();
  model.Play(r.Render(frame, {1, 1, false}));
  EXPECT_TRUE(ShowsFrame(model, frame, {1, 1, false}));
  // X is left out of the list, because erasing cells moves nothing.
  EXPECT_EQ(model.edits().substr(edits).find_first_of("LMrn@P"), std::string::npos);
}

// Random editing over many frames, on terminals with all, some or none of
// the editing capabilities, with and without back-colour erase, in colour
// and without: whatever the renderer moves, the terminal shows the frame.
TEST(Renderer, MovedTextShowsExactlyTheFrame) {
  struct Terminal {
    const char* what;
    EditingCaps caps;
    bool monochrome;
  };
  const Terminal terminals[] = {
      {"xterm", EditingCaps::Xterm(), false},
      {"one at a time", OneAtATime(), false},
      {"a scroll region only", OnlyARegion(), false},
      {"no back-colour erase", WithoutBackColorErase(), false},
      {"no colours", EditingCaps::Xterm(), true},
  };
  const char32_t glyphs[] = {
      U'a',      U'Z',     U' ', U'7', GlyphFromCodePage(0xC4), GlyphFromCodePage(0xDB),
      U'\u00e9', U'\u4e2d'};
  const std::uint8_t attrs[] = {kText, kFrame, kBar, 0x07, 0x70, 0x9F};
  for (const Terminal& terminal : terminals) {
    for (bool first_column : {true, false}) {
      SCOPED_TRACE(terminal.what);
      RenderOptions options;
      options.editing = terminal.caps;
      options.monochrome = terminal.monochrome;
      // Reuses the loop's flag to cover synchronized output on and off without another level of
      // looping.
      options.synchronized_output = first_column;
      Renderer r(options);
      ModelTerminal model(kCols, kRows,
                          {terminal.caps.back_color_erase, first_column, terminal.monochrome});
      CellBuffer frame = WindowScreen();
      // Seeded again for each terminal and behaviour, and no draw depends on either, so all
      // combinations go through the same frames.
      std::mt19937 rng(11);
      auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
      std::size_t edits = 0;
      for (int step = 0; step < 1500; ++step) {
        // Two thirds of the edits stop before the scroll bar's column; the rest run to the edge of
        // the screen.
        const int y = pick(kRows), x = pick(kCols), last = pick(3) == 0 ? kCols - 1 : kCols - 2;
        const auto attr = attrs[pick(6)];
        std::string text;
        for (int n = 1 + pick(3); n > 0; --n) AppendUtf8(text, glyphs[pick(8)]);
        // Mostly where typing leaves it, after the edit; anywhere else too.
        CursorState cursor{std::min(x + 1, kCols - 1), y, pick(4) != 0};
        if (pick(3) == 0) cursor = {pick(kCols), pick(kRows), pick(4) != 0};
        switch (pick(6)) {
          case 0:
            if (x < last) InsertText(frame, x, y, last, text, attr);
            break;
          case 1:
            // The count lies between 1 and the smaller of 4 and last - x. The test x < last also
            // keeps the argument of pick above 0, which it divides by.
            if (x < last) DeleteText(frame, x, y, last, 1 + pick(std::min(4, last - x)), attr);
            break;
          case 2: {
            // top is at most kRows - 2, so at least one row lies below it: top = 10 leaves
            // pick(1), which is 0, and bottom = 11.
            const int top = pick(kRows - 1), bottom = top + 1 + pick(kRows - 1 - top);
            // Up to three rows in either direction, but at most bottom - top, so at least one row
            // of the range is kept and moved.
            const int by = (1 + pick(std::min(3, bottom - top))) * (pick(2) ? 1 : -1);
            MoveLines(frame, top, bottom, by, pick(2) ? 0 : 1, pick(2) ? kCols - 1 : kCols - 2);
            break;
          }
          // Half of the steps land here and change one to four scattered cells, leaving the
          // renderer little to gain from moving text.
          default:
            for (int k = pick(4); k >= 0; --k) {
              frame.Put(pick(kCols), pick(kRows), Cell{glyphs[pick(8)], attrs[pick(6)]});
            }
        }
        model.Play(r.Render(frame, cursor));
        ASSERT_TRUE(ShowsFrame(model, frame, cursor)) << "step " << step;
      }
      edits = model.edits().size();
      // Guards against a renderer that passes the comparisons by drawing everything again.
      EXPECT_GT(edits, 40u) << "the terminal moved text";
    }
  }
}

TEST(Renderer, ResizeAndResumeDrawTheWholeFrame) {
  HeadlessTerminal t({80, 25});
  DrawDesktop(t.screen());
  t.Present();

  t.ResizeTo({100, 30});
  DrawDesktop(t.screen());
  t.Present();
  // A new model that has seen none of the earlier output: it can show the frame only if this one
  // update draws all of it. The same holds for after_shell below.
  Screen wide(100, 30);
  wide.Play(t.last_frame_bytes());
  EXPECT_NE(t.last_frame_bytes().find("\x1b[2J"), std::string::npos);
  EXPECT_TRUE(ShowsFrame(wide, t.shown(), {0, 0, false}));

  t.Suspend();
  t.Resume();
  t.Present();  // nothing changed, but the shell wrote over the screen
  Screen after_shell(100, 30);
  after_shell.Play(t.last_frame_bytes());
  EXPECT_TRUE(ShowsFrame(after_shell, t.shown(), {0, 0, false}));
}

TEST(Renderer, CellsThatRawOutputCoveredAreDrawnAgain) {
  struct Case {
    const char* what;
    CellRect covers;
    bool full;  // the whole screen is cleared and drawn
  };
  const Case cases[] = {
      {"a block inside", {20, 4, 12, 5}, false},
      {"a block over the edges", {70, 20, 30, 10}, false},
      {"no cell", {5, 5, 0, 3}, false},
      {"the whole screen", CellRect::WholeScreen(), true},
  };
  for (const Case& c : cases) {
    for (bool cursor_visible : {false, true}) {
      const std::string what = std::string(c.what) + (cursor_visible ? ", cursor shown" : "");
      HeadlessTerminal t({80, 25});
      DrawDesktop(t.screen());
      t.SetCursor(28, 5, cursor_visible);
      t.Present();
      Screen screen(80, 25);
      screen.Play(t.last_frame_bytes());

      // Stands in for an image: the covered cells overwritten in other
      // colours, the cursor shown and left at the top left.
      std::string image = "\x1b[0;31;42m";
      // Clips the rectangle to the screen: {70, 20, 30, 10} becomes columns 70 to 79 of rows 20 to
      // 24.
      const int x0 = std::max(c.covers.x, 0), y0 = std::max(c.covers.y, 0);
      const int x1 = std::min(c.covers.x + c.covers.cols, 80);
      const int y1 = std::min(c.covers.y + c.covers.rows, 25);
      // x0 < x1 skips empty rectangles, which also keeps the width converted below from being
      // negative.
      for (int y = y0; y < y1 && x0 < x1; ++y) {
        image += "\x1b[" + std::to_string(y + 1) + ";" + std::to_string(x0 + 1) + "H";
        image += std::string(static_cast<std::size_t>(x1 - x0), 'X');
      }
      // Shows the cursor whatever the test asked for, so in the hidden case the next frame must
      // hide it again.
      image += "\x1b[?25h\x1b[1;1H";
      ASSERT_TRUE(t.WriteRaw(image, c.covers));
      EXPECT_EQ(t.raw_output(), image) << what;
      screen.Play(image);

      t.Present();
      screen.Play(t.last_frame_bytes());
      ASSERT_TRUE(ShowsFrame(screen, t.shown(), {28, 5, cursor_visible})) << what;
      EXPECT_EQ(t.last_frame_bytes().find("\x1b[2J") != std::string::npos, c.full) << what;
      if (!c.full) {
        EXPECT_LT(t.last_frame_bytes().size(), 700u) << what << ": only those cells";
      }
      t.Present();
      EXPECT_EQ(t.last_frame_bytes(), "") << what << ": drawn once";
    }
  }
  // While suspended, raw output is refused and not recorded.
  HeadlessTerminal suspended;
  suspended.Suspend();
  EXPECT_FALSE(suspended.WriteRaw("image", CellRect::WholeScreen()));
  EXPECT_EQ(suspended.raw_output(), "");
}

TEST(Renderer, ClassicAttributesAsSgrCodes) {
  struct Case {
    std::uint8_t attr;
    bool bright;
    const char* sgr;
  };
  // The classic colours number blue as 1 and red as 4, the SGR codes the other way round. In 0x1E
  // the background 1 becomes 44, and the foreground E is the bright form of 6, which becomes 93.
  // Without bright codes, 0x9F splits into bold with 37 and blink with 44.
  const Case cases[] = {
      {0x07, true, "\x1b[0;37;40m"},       // light grey on black
      {0x1E, true, "\x1b[0;93;44m"},       // yellow on blue
      {0x4F, true, "\x1b[0;97;41m"},       // white on red
      {0x30, true, "\x1b[0;30;46m"},       // black on cyan
      {0x9F, true, "\x1b[0;97;104m"},      // bit 7: bright blue background
      {0x6C, true, "\x1b[0;91;43m"},       // light red on brown
      {0x9F, false, "\x1b[0;1;5;37;44m"},  // bold and blink stand for bright
  };
  for (const Case& c : cases) {
    Renderer r({.synchronized_output = false, .bright_colors = c.bright});
    CellBuffer one(1, 1);
    one.Put(0, 0, Cell{U'x', c.attr});
    const std::string bytes = r.Render(one, {});
    // The code must stand directly before the character, so no further attribute can come between
    // them.
    EXPECT_NE(bytes.find(std::string(c.sgr) + "x"), std::string::npos)
        << std::hex << int(c.attr) << ": " << bytes.substr(1);
  }
}

TEST(Renderer, WithoutColoursAttributesAreBoldUnderlineAndReverse) {
  struct Case {
    std::uint8_t attr;
    const char* sgr;
  };
  const Case cases[] = {
      {0x07, "\x1b[0m"},                             // grey on black: plain
      {0x08, "\x1b[0m"},                             // dark grey is no brighter
      {0x0F, "\x1b[0;1m"},                           // white: bold
      {0x01, "\x1b[0;4m"},                           // blue on black: underlined
      {0x09, "\x1b[0;1;4m"},                         // light blue: bold and underlined
      {0x70, "\x1b[0;7m"},                           // any background: reverse video
      {0x7F, "\x1b[0;1;7m"}, {0x1E, "\x1b[0;1;7m"},  // yellow on blue
  };
  for (const Case& c : cases) {
    Renderer r({.synchronized_output = false, .bright_colors = true, .monochrome = true});
    CellBuffer one(1, 1);
    one.Put(0, 0, Cell{U'x', c.attr});
    const std::string bytes = r.Render(one, {});
    EXPECT_NE(bytes.find(std::string(c.sgr) + "x"), std::string::npos)
        << std::hex << int(c.attr) << ": " << bytes.substr(1);
    EXPECT_EQ(bytes.find("\x1b[3"), std::string::npos) << "no colour codes";
  }
  // Attributes that look alike need no codes between them.
  Renderer r({.synchronized_output = false, .bright_colors = true, .monochrome = true});
  // 0x70 and 0x30 both come out as reverse video, so 'a' and 'b' share one code; 0x07 is plain and
  // needs a new one.
  CellBuffer row(3, 1);
  row.Put(0, 0, Cell{U'a', 0x70});
  row.Put(1, 0, Cell{U'b', 0x30});
  row.Put(2, 0, Cell{U'c', 0x07});
  const std::string bytes = r.Render(row, {});
  EXPECT_NE(bytes.find("\x1b[0;7mab\x1b[0mc"), std::string::npos) << bytes.substr(1);
}

TEST(Renderer, CharactersThatWouldShiftTheRowAreReplaced) {
  CellBuffer b(4, 1);
  b.PutText(0, 0, "\xe4\xb8\xad", 0x07);  // a double-width character
  b.Put(1, 0, Cell{U'\u0301', 0x07});     // a combining accent
  b.Put(2, 0, Cell{0x0F, 0x07});          // a control byte: its code-page glyph
  Renderer r;
  const std::string bytes = r.Render(b, {});
  // The wide and the combining character each become U+FFFD, which takes one column. Sent as they
  // are, they would take two and none, and the cells after them would land in the wrong columns.
  EXPECT_NE(bytes.find("\xef\xbf\xbd\xef\xbf\xbd\xe2\x98\xbc"), std::string::npos) << bytes;
}

TEST(CodePage, GlyphsOfFramesShadowsArrowsAndBlocks) {
  // Bytes below 0x20 stand for symbols here, not control codes: 0x10 is a triangle pointing right.
  const std::pair<std::uint8_t, char32_t> cases[] = {
      {'A', U'A'},       {0x20, U' '},      {0xC4, U'\u2500'}, {0xB3, U'\u2502'}, {0xDA, U'\u250C'},
      {0xD9, U'\u2518'}, {0xCD, U'\u2550'}, {0xBA, U'\u2551'}, {0xC9, U'\u2554'}, {0xBC, U'\u255D'},
      {0xB5, U'\u2561'}, {0xD6, U'\u2553'}, {0xB0, U'\u2591'}, {0xB1, U'\u2592'}, {0xB2, U'\u2593'},
      {0xDB, U'\u2588'}, {0xDC, U'\u2584'}, {0xDF, U'\u2580'}, {0xDD, U'\u258C'}, {0xDE, U'\u2590'},
      {0x10, U'\u25BA'}, {0x11, U'\u25C4'}, {0x1E, U'\u25B2'}, {0x1F, U'\u25BC'}, {0x18, U'\u2191'},
      {0x19, U'\u2193'}, {0x1A, U'\u2192'}, {0x1B, U'\u2190'}, {0x12, U'\u2195'}, {0x1D, U'\u2194'},
      {0xFE, U'\u25A0'}, {0xFA, U'\u00B7'}, {0xFB, U'\u221A'}, {0xF8, U'\u00B0'}, {0xE3, U'\u03C0'},
      {0x7F, U'\u2302'}, {0x07, U'\u2022'}, {0x04, U'\u2666'}, {0x82, U'\u00E9'}, {0xFF, U'\u00A0'},
  };
  for (auto [byte, glyph] : cases) {
    // Compared as integers so that a failure prints code points; the byte goes through int for the
    // same reason, as a stream would print it as a character.
    EXPECT_EQ(static_cast<std::uint32_t>(GlyphFromCodePage(byte)),
              static_cast<std::uint32_t>(glyph))
        << std::hex << int(byte);
  }
}

}  // namespace
}  // namespace term
