// The answer to a shown graph: Return leaves, P prints a printable graph,
// S saves it as the next free graph-N.png, and the status line says so.

#include "graph/interactive_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "graph/graphs.h"
#include "graph/show_plots.h"
#include "graph_test_support.h"
#include "platform/gfx/png.h"
#include "result_graph_cases.h"

namespace sumvelta {
namespace {

using testing::Char;
using testing::Return;
using testing::ScriptedPresenter;

// Runs whole graphs against InteractiveGraphOutput with scripted keys, a print function that keeps
// its jobs and a temporary directory for saved files. A test builds an output with its keys, draws
// into it, and then reads what the session left in log_, jobs_ and the directory. The keys are
// consumed while the graph is being shown, so the checks follow the draw call. Once the script is
// used up, the presenter answers an unlimited wait with Return, so a short script ends instead of
// hanging.
class InteractiveOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("graph-output-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A directory left by an earlier process with the same id could hold a graph-1.png, which
    // would shift the numbers the tests expect.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // An output whose presenter answers with keys; jobs sent are kept.
  InteractiveGraphOutput Output(std::deque<gfx::Key> keys, bool printer_works = true) {
    // Both functions capture this, so the output must not outlive the fixture. The keys are
    // captured by value, so each presenter made starts with the full script.
    return InteractiveGraphOutput(
        [this, keys](std::string&) {
          // The log starts afresh with each presenter and so describes the last one opened, while
          // jobs_ goes on collecting until a test clears it.
          log_ = testing::PresenterLog{};
          return std::make_unique<ScriptedPresenter>(keys, log_);
        },
        [this, printer_works](std::string_view job, std::string& error) {
          // The job is kept before the outcome is decided, so a failed print is counted too. The
          // view is copied into a string of its own, to be read after the call.
          jobs_.emplace_back(job);
          if (!printer_works) error = "printer off line";
          return printer_works;
        },
        dir_.string());
  }

  std::filesystem::path dir_;
  testing::PresenterLog log_;
  std::vector<std::string> jobs_;
};

TEST_F(InteractiveOutputTest, PThenReturnPrintsTheFunctionGraphAndReturnAloneDoesNot) {
  {
    InteractiveGraphOutput out = Output({Return()});
    EXPECT_EQ(testing::DrawFunction("x", 0, 1, out).status, GraphOutcome::Status::kDrawn);
    EXPECT_TRUE(jobs_.empty());
    EXPECT_TRUE(log_.closed);
  }
  // The typed line is "pr" or "Pr", so the command must be recognised by its first letter in
  // either case, not by an exact match.
  for (char32_t p : {U'p', U'P'}) {
    jobs_.clear();
    InteractiveGraphOutput out = Output({Char(p), Char(U'r'), Return()});
    testing::DrawFunction("x", 0, 1, out);
    ASSERT_EQ(jobs_.size(), 1u);
    // The job must begin with the PCL command that sets the raster resolution to 150 dots per
    // inch, seven characters counting the escape.
    EXPECT_EQ(jobs_[0].substr(0, 7), "\x1b*t150R");
    EXPECT_TRUE(out.printed());
  }
}

TEST_F(InteractiveOutputTest, OnlyTheFunctionGraphPrints) {
  InteractiveGraphOutput out = Output({Char(U'p'), Return()});
  GraphPolynomial("1 0", -1, 1, 1, out);
  EXPECT_TRUE(jobs_.empty());
  // Ignoring the key is not enough: the status line must not offer printing either.
  EXPECT_EQ(log_.statuses.front().find("P Return"), std::string::npos);
}

TEST_F(InteractiveOutputTest, AFailedPrintIsShownAndTheGraphStays) {
  // The first Return sends the line p, which fails; the second, on an empty line, closes the graph
  // that stayed.
  InteractiveGraphOutput out = Output({Char(U'p'), Return(), Return()}, false);
  testing::DrawFunction("x", 0, 1, out);
  EXPECT_EQ(jobs_.size(), 1u);
  EXPECT_FALSE(out.printed());
  EXPECT_NE(log_.statuses.back().find("Printing failed: printer off line."), std::string::npos);
}

TEST_F(InteractiveOutputTest, SSavesTheNextFreeGraphFileAndSaysSo) {
  // graph-1.png exists already and is left alone.
  std::filesystem::path taken = dir_ / "graph-1.png";
  { std::ofstream(taken) << "mine"; }
  // The first line, s, must save graph-2.png because graph-1.png is taken; the second, Sx, must
  // save graph-3.png; the empty line then closes the graph.
  InteractiveGraphOutput out =
      Output({Char(U's'), Return(), Char(U'S'), Char(U'x'), Return(), Return()});
  // The same function drawn into a recording output gives the picture that the saved file must
  // equal.
  testing::RecordingOutput drawn;
  testing::DrawFunction("x^2", -1, 1, drawn);
  testing::DrawFunction("x^2", -1, 1, out);

  EXPECT_EQ(out.saved_files(), (std::vector<std::string>{"graph-2.png", "graph-3.png"}));
  // The four bytes of "mine" show that the existing file was not overwritten.
  EXPECT_EQ(std::filesystem::file_size(taken), 4u);
  gfx::Framebuffer saved;
  std::string error;
  ASSERT_TRUE(gfx::ReadPngFile((dir_ / "graph-3.png").string(), saved, error)) << error;
  EXPECT_TRUE(testing::SameImage(saved, drawn.picture->image));
  bool said = false;
  for (const std::string& s : log_.statuses) said = said || s.find("Saved graph-2.png.") == 0;
  EXPECT_TRUE(said);
}

TEST_F(InteractiveOutputTest, TheStatusLineEchoesTheTypedLine) {
  InteractiveGraphOutput out =
      Output({Char(U'a'), Char(U'b'), gfx::Key{gfx::Key::Kind::kBackspace, 0}, Return()});
  testing::DrawFunction("x", 0, 1, out);
  // There is one status for the empty line and one after each of the three keys a, b and
  // Backspace; the indexes below rely on them.
  ASSERT_GE(log_.statuses.size(), 4u);
  EXPECT_EQ(log_.statuses[0], "Return: close   P Return: print   S Return: save as PNG");
  EXPECT_EQ(log_.statuses[2], log_.statuses[0] + "   > ab");
  EXPECT_EQ(log_.statuses[3], log_.statuses[0] + "   > a");
}

TEST_F(InteractiveOutputTest, APresenterThatCannotOpenGivesTheReason) {
  InteractiveGraphOutput out(
      [](std::string& reason) {
        reason = "no terminal";
        return std::unique_ptr<gfx::Presenter>();
      },
      nullptr, dir_.string());
  const GraphOutcome outcome = GraphLeastSquaresData("1 1\n2 2\n", 2, out);
  EXPECT_EQ(outcome.status, GraphOutcome::Status::kCannotStart);
  EXPECT_EQ(outcome.message, "Graphics init error: no terminal");
}

TEST_F(InteractiveOutputTest, PgDnAndPgUpTurnTheGraphsOfARunAndSSavesThePageShown) {
  const PoissonInput run = testing::FourHundredXY();
  const std::vector<plot::Plot> plots = ResultPlots(run, testing::GraphSession());
  ASSERT_EQ(plots.size(), 2u);
  const gfx::Key page_down{gfx::Key::Kind::kPageDown, 0};
  const gfx::Key page_up{gfx::Key::Kind::kPageUp, 0};
  // Down to the convergence plot, once more (there is no third page), save
  // it; back up to the heat map, and up again (there is none before it).
  InteractiveGraphOutput out =
      Output({page_down, page_down, Char('s'), Return(), page_up, page_up, Return()});
  EXPECT_EQ(ShowPlots(plots, 0, out).status, GraphOutcome::Status::kDrawn);
  // Four page keys are pressed, but the second of each pair has no page to turn to and must not
  // show the picture again.
  EXPECT_EQ(log_.shows, 3) << "the first page, the turn down and the turn back";
  EXPECT_TRUE(log_.closed);
  ASSERT_EQ(out.saved_files(), std::vector<std::string>{"graph-1.png"});
  gfx::Framebuffer saved;
  std::string error;
  ASSERT_TRUE(gfx::ReadPngFile((dir_ / "graph-1.png").string(), saved, error)) << error;
  // The second plot drawn on a fresh device is the reference, so saving the first page by mistake
  // would fail the comparison.
  gfx::Device convergence;
  convergence.InitGraph();
  plot::DrawPlot(plots[1], convergence);
  EXPECT_TRUE(testing::SameImage(saved, convergence.framebuffer()));
  ASSERT_FALSE(log_.statuses.empty());
  EXPECT_EQ(log_.statuses.front(),
            "Page 1 of 2, PgDn: next   Return: close   P Return: print   S Return: save as PNG");
  // The save message is looked for among all the statuses, since later keys replace it on the
  // status line.
  EXPECT_NE(std::find(log_.statuses.begin(), log_.statuses.end(),
                      "Page 2 of 2, PgUp: back   Saved graph-1.png.   Return: close   P Return: "
                      "print   S Return: save as PNG"),
            log_.statuses.end());
}

TEST_F(InteractiveOutputTest, AGraphWithoutPagesIgnoresTheirKeys) {
  InteractiveGraphOutput out = Output({{gfx::Key::Kind::kPageDown, 0}, Return()});
  EXPECT_EQ(testing::DrawFunction("x", 0, 1, out).status, GraphOutcome::Status::kDrawn);
  EXPECT_EQ(log_.shows, 1);
  EXPECT_EQ(log_.statuses.front(), "Return: close   P Return: print   S Return: save as PNG");
}

}  // namespace
}  // namespace sumvelta
