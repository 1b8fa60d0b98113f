// The Tools commands on the last run, on the whole desktop: they wait for a
// run, the report in front names the graph key, the graphs are the run's
// plots as pages and the desktop comes back as it was, a run without a
// graph says why, and the lab sheet is written or its failure explained.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/lab_sheet_file.h"
#include "graph/run_graphs.h"
#include "methodio/report.h"
#include "resources/commands.h"
#include "tests/app/desktop_test_support.h"

namespace sumvelta {
namespace {

namespace fs = std::filesystem;
namespace tt = tui::testing;
using testing::BoxWords;
using testing::DesktopApp;
using testing::ReadAll;
using testing::SameScreen;
using testing::ScratchDirectory;

const fs::path kExamples = fs::path(SUMVELTA_SOURCE_DIR) / "examples";

constexpr const char* kUsualStatus =
    " Alt-X Exit  F1 Help  F3 Open  Alt-F3 Close  F4 Calculator  F5 Zoom  F10 Menu";
constexpr const char* kReportStatus =
    " Alt-X Exit  F1 Help  F3 Open  Alt-F3 Close  F4 Calculator  F9 Graph  F10 Menu";

// The graphs drawn in the terminal's own cells while the object lives.
class TextGraphics {
 public:
  TextGraphics() {
    if (const char* old = std::getenv("SUMVELTA_GRAPHICS")) saved_ = old;
    ::setenv("SUMVELTA_GRAPHICS", "text", 1);
  }
  ~TextGraphics() {
    if (saved_) {
      ::setenv("SUMVELTA_GRAPHICS", saved_->c_str(), 1);
    } else {
      ::unsetenv("SUMVELTA_GRAPHICS");
    }
  }

 private:
  std::optional<std::string> saved_;
};

// The desktop past its About box in a scratch directory, on a terminal
// that tells when a graph waits for its answer.
class LastRunDesktop : public ::testing::Test {
 protected:
  LastRunDesktop() { app.RunUntilIdle(); }

  // Runs the method on the file through its file dialog's Execute; the
  // report is in front afterwards.
  void RunFile(std::uint16_t command, const std::string& file) {
    app.Then([&] { tt::Key(w.inner, tui::KeyCodeFor('f')); });
    app.Then([&, file] {
      tt::Type(w.inner, file);
      tt::Key(w.inner, tui::kbEnter);
    });
    app.PutEvent(tui::TEvent::Command(command));
    app.RunUntilIdle();
    ASSERT_FALSE(app.StepsLeft());
    ASSERT_TRUE(app.Workflow().last_run());
  }
  // The example copied into the scratch directory and run there.
  void RunExample(std::uint16_t command, const char* example) {
    fs::copy_file(kExamples / example, dir.path() / example);
    RunFile(command, (dir.path() / example).string());
  }
  // The status line without the blanks at its end.
  std::string StatusRow() const {
    std::string row = w.inner.snapshot()[24];
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
  }
  bool Shows(const std::string& text) const { return app.Screen().find(text) != std::string::npos; }

  ScratchDirectory dir{"lastrun"};
  tt::WaitRecordingTerminal w;
  DesktopApp app{w, w.inner};
};

TEST_F(LastRunDesktop, TheCommandsWaitForARunAndTheReportInFrontNamesTheGraphKey) {
  EXPECT_FALSE(tui::TView::CommandEnabled(cmGraphLastRun));
  EXPECT_FALSE(tui::TView::CommandEnabled(cmSaveRunAsHtml));
  EXPECT_EQ(StatusRow(), kUsualStatus);
  RunExample(cmPoissonFiniteDifference, "poisson.in");
  EXPECT_TRUE(tui::TView::CommandEnabled(cmGraphLastRun));
  EXPECT_TRUE(tui::TView::CommandEnabled(cmSaveRunAsHtml));
  EXPECT_TRUE(Shows((dir.path() / "default.out").string())) << app.Screen();
  EXPECT_EQ(StatusRow(), kReportStatus);
  // Another window in front: the usual items; the report back in front:
  // the graph key again. F5 still zooms the report meanwhile.
  app.OpenCalculator();
  app.RunUntilIdle();
  EXPECT_EQ(StatusRow(), kUsualStatus);
  tt::Key(w.inner, tui::kbAltF3);
  app.RunUntilIdle();
  EXPECT_EQ(StatusRow(), kReportStatus);
  tt::Key(w.inner, tui::kbF5);
  app.RunUntilIdle();
  EXPECT_NE(app.Screen(), "");
  EXPECT_EQ(StatusRow(), kReportStatus);
}

// F9 in the report's window: the run's plots, in their order, as pages;
// Return gives back the desktop as it was, the cursor where it was.
TEST_F(LastRunDesktop, TheGraphKeyShowsTheRunsPlotsAsPagesAndGivesTheDesktopBack) {
  TextGraphics text;
  RunExample(cmPoissonFiniteDifference, "poisson.in");
  const std::vector<RunPlot> expected =
      RunPlotsOf(app.Workflow().last_run()->trace, app.FormulaSession());
  ASSERT_EQ(expected.size(), 2u);
  // The report scrolled a little, so the cursor is not at its first place.
  for (int i = 0; i < 3; ++i) tt::Key(w.inner, tui::kbDown);
  tt::Key(w.inner, tui::kbRight);
  app.RunUntilIdle();
  const std::string before = app.Screen();
  const int x = w.inner.cursor_x(), y = w.inner.cursor_y();
  std::vector<std::string> pages;
  w.onWait = [&](int timeout) {
    if (timeout >= 0) return;
    pages.push_back(w.inner.text());
    tt::Key(w.inner, pages.size() < 3 ? tui::kbPgDn : tui::kbEnter);
  };
  tt::Key(w.inner, tui::kbF9);
  app.RunUntilIdle();
  w.onWait = nullptr;
  // A PgDn past the last page keeps it.
  ASSERT_EQ(pages.size(), 3u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NE(pages[i].find(expected[i].plot.title), std::string::npos) << pages[i];
    EXPECT_NE(pages[i].find("Page " + std::to_string(i + 1) + " of 2"), std::string::npos);
  }
  EXPECT_EQ(pages[1], pages[2]);
  EXPECT_TRUE(SameScreen(app.Screen(), before));
  EXPECT_EQ(w.inner.cursor_x(), x);
  EXPECT_EQ(w.inner.cursor_y(), y);
  EXPECT_EQ(StatusRow(), kReportStatus);
}

// A run with nothing to draw says why; no graph shows.
TEST_F(LastRunDesktop, ARunWithoutAGraphSaysWhy) {
  TextGraphics text;
  fs::copy_file(kExamples / "gauss.in", "gauss.in");
  std::ofstream("empty.in") << "";
  const struct {
    std::uint16_t command;
    const char* file;
    const char* says;
  } cases[] = {
      {cmGaussianElimination, "gauss.in",
       "Gaussian Elimination with Backward Substitution has no graph: its result is a few "
       "numbers or a matrix, which the report shows better than a picture."},
      {cmBisection, "empty.in", "The run stopped before its first step: there is nothing to draw."},
  };
  for (const auto& c : cases) {
    RunFile(c.command, (dir.path() / c.file).string());
    int waits = 0;
    w.onWait = [&](int timeout) { waits += timeout < 0 ? 1 : 0; };
    std::string box;
    app.Then([&] {
      box = BoxWords(app.Screen());
      tt::Key(w.inner, tui::kbEnter);
    });
    app.PutEvent(tui::TEvent::Command(cmGraphLastRun));
    app.RunUntilIdle();
    w.onWait = nullptr;
    EXPECT_NE(box.find(c.says), std::string::npos) << c.file << ": " << box;
    EXPECT_EQ(waits, 0) << c.file;  // no graph waited for an answer
  }
}

TEST_F(LastRunDesktop, SaveRunAsHtmlProposesTheInputsNameAndWritesTheLabSheet) {
  RunExample(cmPoissonFiniteDifference, "poisson.in");
  std::string dialog;
  app.Then([&] {
    dialog = app.Screen();
    tt::Key(w.inner, tui::kbEnter);
  });
  app.PutEvent(tui::TEvent::Command(cmSaveRunAsHtml));
  app.RunUntilIdle();
  EXPECT_NE(dialog.find("Save Run as HTML"), std::string::npos) << dialog;
  EXPECT_NE(dialog.find("poisson.html"), std::string::npos) << dialog;
  ASSERT_TRUE(fs::exists("poisson.html"));
  const std::string page = ReadAll("poisson.html");
  EXPECT_EQ(page, LastRunLabSheet(*app.Workflow().last_run(), app.FormulaSession()));
  // The report and both graphs of the run, the heat map and the convergence.
  EXPECT_NE(page.find("Poisson Equation Finite-Difference Method"), std::string::npos);
  std::size_t graphs = 0;
  for (std::size_t at = page.find("<svg"); at != std::string::npos;
       at = page.find("<svg", at + 1)) {
    ++graphs;
  }
  EXPECT_EQ(graphs, 2u);
  // The reports are Standard, so default.out has no Steps lines; the page
  // has them all the same.
  ASSERT_FALSE(app.Workflow().steps());
  EXPECT_EQ(StepsText(ReadAll("default.out")), "");
  EXPECT_NE(page.find("<h2>Steps</h2>"), std::string::npos);
  EXPECT_NE(page.find("NORM, the largest change of w in each sweep"), std::string::npos);
  EXPECT_EQ(StatusRow(), " Saved the lab sheet in poisson.html.");
}

// A page that cannot be written is explained as the editor's save explains
// it, and nothing is written or changed.
TEST_F(LastRunDesktop, SaveRunAsHtmlExplainsAFailureAndChangesNothing) {
  RunExample(cmPoissonFiniteDifference, "poisson.in");
  const std::string input = ReadAll("poisson.in");
  // The file dialog answers for a missing directory itself; these get as
  // far as the writing.
  const struct {
    std::string name;
    std::string says;
  } cases[] = {
      {"/proc/run.html", "Error creating file /proc/run.html."},
      {std::string(300, 'x') + ".html", "Error creating file"},
      {"poisson.in", "It is the input file of the run."},
  };
  for (const auto& c : cases) {
    std::string box;
    app.Then([&] {
      tt::Type(w.inner, c.name);  // in place of the name proposed
      tt::Key(w.inner, tui::kbEnter);
    });
    app.Then([&] {
      box = BoxWords(app.Screen());
      tt::Key(w.inner, tui::kbEnter);
    });
    app.PutEvent(tui::TEvent::Command(cmSaveRunAsHtml));
    app.RunUntilIdle();
    EXPECT_FALSE(app.StepsLeft()) << c.name;
    EXPECT_NE(box.find(c.says), std::string::npos) << c.name << ": " << box;
    EXPECT_EQ(StatusRow(), kReportStatus) << c.name;
  }
  EXPECT_EQ(ReadAll("poisson.in"), input);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
      << "poisson.in and default.out only";
}

}  // namespace
}  // namespace sumvelta
