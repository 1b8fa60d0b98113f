// A known graph shown in the terminal's cells, as a snapshot of the headless
// terminal: lines as Braille dots or half blocks, texts as characters.
// The snapshots are kept beside the graph images (tests/golden/graphs);
// SUMVELTA_UPDATE_GOLDEN=1 rewrites them.

#include <gtest/gtest.h>

#include <filesystem>

#include "graph/graphs.h"
#include "graph/interactive_output.h"
#include "graph_test_support.h"
#include "platform/gfx/text_presenter.h"
#include "platform/terminal/keys.h"
#include "tests/platform/tui/tui_test_support.h"
#include "tests/support/snapshot.h"

namespace sumvelta {
namespace {

void CompareWithSnapshot(const std::string& actual, const std::string& name) {
  EXPECT_TRUE(testing::MatchesSnapshotFile(
      actual, std::filesystem::path(SUMVELTA_SOURCE_DIR) / "tests" / "golden" / "graphs" / name));
}

// The cubic's graph shown by the text presenter; the keys answer it.
std::string ShowCubic(gfx::TextMode mode, term::HeadlessTerminal& terminal, std::string& seen) {
  InteractiveGraphOutput out(
      [&terminal, mode, &seen](std::string&) {
        struct Snapshotting final : gfx::Presenter {
          Snapshotting(term::HeadlessTerminal& t, gfx::TextMode m, std::string& s)
              : inner(t, m), terminal(t), seen(s) {}
          void Show(const gfx::Picture& p) override { inner.Show(p); }
          void SetStatus(std::string_view text) override {
            inner.SetStatus(text);
            seen = terminal.text();  // the screen as the user sees it
          }
          std::optional<gfx::Key> ReadKey(int ms) override { return inner.ReadKey(ms); }
          void Close() override { inner.Close(); }
          std::string_view name() const override { return "text"; }
          gfx::TextPresenter inner;
          term::HeadlessTerminal& terminal;
          std::string& seen;
        };
        return std::make_unique<Snapshotting>(terminal, mode, seen);
      },
      nullptr);
  tui::testing::Key(terminal, term::key::kEnter);
  return testing::DrawFunction("x^3+4*x^2-10", 1, 2, out).message;
}

TEST(TextRendering, TheCubicInBrailleDots) {
  term::HeadlessTerminal terminal({80, 25});
  terminal.screen().PutText(0, 0, "the desktop", 0x1F);
  terminal.Present();
  std::string seen;
  ShowCubic(gfx::TextMode::kBraille, terminal, seen);
  CompareWithSnapshot(seen, "function_cubic_braille.txt");
  // Texts are characters in the graph's colours; the status line is last.
  EXPECT_EQ(tui::testing::AttrAt(terminal, 0, 0), 0x1F);  // the desktop is back
  EXPECT_EQ(terminal.text().substr(0, 11), "the desktop");
}

TEST(TextRendering, TheCubicInHalfBlocks) {
  term::HeadlessTerminal terminal({80, 25});
  std::string seen;
  ShowCubic(gfx::TextMode::kHalfBlocks, terminal, seen);
  CompareWithSnapshot(seen, "function_cubic_halfblocks.txt");
}

TEST(TextRendering, ColoursAndPlacesOfTheTexts) {
  testing::RecordingOutput out;
  testing::DrawFunction("x^3+4*x^2-10", 1, 2, out);
  term::CellBuffer cells(80, 24);
  gfx::RenderPictureAsText(*out.picture, gfx::TextMode::kBraille, 80, 24, cells);
  // The title at (10, 1) lands in row 0 from column 1, yellow on black.
  EXPECT_EQ(cells.Lines()[0].substr(0, 15), "\u2847Graph of:  x");
  EXPECT_EQ(cells.at(1, 0).attr, 0x0E);
  // The axis row is white dots; where the curve crosses it, yellow wins.
  const int axis_row = (239 * 24) / 480;
  int white = 0, yellow = 0;
  for (int x = 0; x < 80; ++x) {
    const term::Cell& c = cells.at(x, axis_row);
    if (c.ch >= 0x2800 && c.ch <= 0x28FF) {
      white += c.attr == 0x0F;
      yellow += c.attr == 0x0E;
    }
  }
  EXPECT_GT(white, 60);
  EXPECT_GE(yellow, 1);
}

TEST(TextRendering, TextsWhoseRowsMeetInTheCellsStayReadable) {
  // 12 pixels apart on the screen, the same row of 23 cells: the second
  // text moves to the next free row instead of overwriting the first.
  gfx::Picture picture;
  picture.texts = {{8, 4, "Title line", gfx::kYellow},
                   {8, 16, "Second line", gfx::kLightGray},
                   {400, 16, "apart", gfx::kWhite}};
  term::CellBuffer cells(80, 23);
  gfx::RenderPictureAsText(picture, gfx::TextMode::kBraille, 80, 23, cells);
  auto row = [&cells](int r) {
    std::string text;
    for (int c = 0; c < 80; ++c) text += static_cast<char>(cells.at(c, r).ch);
    return text;
  };
  EXPECT_EQ(row(0).substr(0, 12), " Title line ");
  EXPECT_EQ(row(1).substr(0, 12), " Second line");
  EXPECT_EQ(row(0).substr(50, 5), "apart") << "a text with free cells keeps its row";
}

}  // namespace
}  // namespace sumvelta
