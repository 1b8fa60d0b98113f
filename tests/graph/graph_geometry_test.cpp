// The geometry of the graphs read back from their pixels and texts: where
// the axes, ticks, labels and curve land, and how the edge cases draw.

#include <gtest/gtest.h>

#include <cmath>

#include "expr/session.h"
#include "graph/graphs.h"
#include "graph_test_support.h"

namespace sumvelta {
namespace {

using testing::RecordingOutput;

// mid = 479 div 2; the tick offsets are (i * 479) div 11 for i = 1..5.
constexpr int kMid = 239;
constexpr int kTickOffsets[] = {43, 87, 130, 174, 217};

const gfx::TextItem* FindText(const gfx::Picture& p, std::string_view text) {
  for (const gfx::TextItem& t : p.texts) {
    if (t.text == text) return &t;
  }
  return nullptr;
}

TEST(FunctionGraph, AxesTicksLabelsTitleAndPromptStandWhereTheyBelong) {
  RecordingOutput out;
  ASSERT_EQ(testing::DrawFunction("x^3+4*x^2-10", 1, 2, out).status, GraphOutcome::Status::kDrawn);
  const gfx::Picture& p = *out.picture;
  const gfx::Framebuffer& f = p.image;

  // The horizontal axis spans the screen (the curve crosses it once); the
  // vertical one is the left edge.
  for (int x = 0; x <= 639; ++x) EXPECT_NE(f.at(x, kMid), gfx::kBlack) << x;
  for (int y = 0; y <= 479; ++y) EXPECT_NE(f.at(0, y), gfx::kBlack) << y;
  for (int d : kTickOffsets) {
    for (int x = 1; x <= 5; ++x) {
      EXPECT_EQ(f.at(x, kMid - d), gfx::kWhite) << "tick above at " << d;
      EXPECT_EQ(f.at(x, kMid + d), gfx::kWhite) << "tick below at " << d;
    }
    EXPECT_EQ(f.at(6, kMid - d), gfx::kBlack);
  }
  for (int column = 50; column <= 600; column += 50) {
    for (int y = kMid - 5; y <= kMid + 5; ++y) EXPECT_NE(f.at(column, y), gfx::kBlack);
  }

  // f(1) = -5 and f(2) = 14: scale = 0.45 * 479 / 14, so the ends sit at
  // rows 239 - Trunc(-76.98) and 239 - Trunc(215.55).
  EXPECT_EQ(f.at(0, 315), gfx::kYellow);
  EXPECT_EQ(f.at(639, 24), gfx::kYellow);

  struct Expected {
    const char* text;
    int x, y;
    std::uint8_t colour;
  };
  const Expected expected[] = {
      {"Graph of:  x^3+4*x^2-10 vs. X", 10, 1, gfx::kYellow},
      {"Press <Return> to Exit...", 389, 469, gfx::kYellow},
      {"14.00", 10, kMid - 217, gfx::kWhite},
      {"-14.00", 10, kMid + 217, gfx::kWhite},
      {"2.80", 10, kMid - 43, gfx::kWhite},
      {"1.08", 35, kMid + 10, gfx::kWhite},   // 1 + 50/639
      {"1.94", 585, kMid + 10, gfx::kWhite},  // 1 + 600/639
  };
  for (const Expected& e : expected) {
    const gfx::TextItem* t = FindText(p, e.text);
    ASSERT_NE(t, nullptr) << e.text;
    EXPECT_EQ(t->x, e.x) << e.text;
    EXPECT_EQ(t->y, e.y) << e.text;
    EXPECT_EQ(t->colour, e.colour) << e.text;
  }
  EXPECT_TRUE(out.printable);
}

TEST(FunctionGraph, EvaluatesOncePerColumn) {
  expr::Session session;
  RecordingOutput out;
  // The formula counts its own evaluations in q1.
  GraphFunction(session, "q1=q1+1", 0, 1, out);
  EXPECT_EQ(session.variable(Variable::kQ1), 640.0L);
}

TEST(FunctionGraph, AValueTooSmallForARealScaleStillDraws) {
  // ymag = 1E-38 makes 0.45 * 479 / ymag larger than any real.
  RecordingOutput out;
  ASSERT_EQ(testing::DrawFunction("1E-38", 0, 1, out).status, GraphOutcome::Status::kDrawn);
  EXPECT_EQ(out.picture->image.at(320, kMid - 215), gfx::kYellow);
}

TEST(PolynomialGraph, ASampleExactlyAtZeroTakesTheConstantTerm) {
  // [0, 639]: h = 1, so column 0 is x = 0 exactly; P(x) = x + 0.
  RecordingOutput out;
  const GraphOutcome outcome = GraphPolynomial("1 0", 0, 639, 1, out);
  ASSERT_EQ(outcome.status, GraphOutcome::Status::kDrawn) << outcome.message;
  EXPECT_EQ(out.picture->image.at(0, kMid), gfx::kYellow);
  EXPECT_EQ(out.picture->image.at(639, kMid - 215), gfx::kYellow);
  EXPECT_FALSE(out.printable);
}

TEST(PolynomialGraph, FailuresShowThePolynomialMessage) {
  struct Case {
    const char* list;
    int degree;
  };
  const Case cases[] = {
      {"1 x 2", 2},     // a coefficient that is not a number
      {"1 2", 21},      // beyond the coefficient table
      {"1 2", -1},      // no degree at all
      {"1E38 0 0", 2},  // 1E38 * 10^2 is beyond the real range
      {"1 0", 0},       // degree 0 reads the constant only: that one draws
  };
  for (const Case& c : cases) {
    RecordingOutput out;
    const GraphOutcome outcome = GraphPolynomial(c.list, -10, 10, c.degree, out);
    if (c.degree == 0) {
      EXPECT_EQ(outcome.status, GraphOutcome::Status::kDrawn) << c.list;
      continue;
    }
    EXPECT_EQ(outcome.status, GraphOutcome::Status::kGraphError) << c.list;
    EXPECT_EQ(outcome.message, kPolynomialErrorText) << c.list;
    const gfx::TextItem* t = FindText(*out.picture, kPolynomialErrorText);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, 100);
    EXPECT_EQ(t->y, 25);
  }
}

TEST(DataGraphs, CountsAndListsThatCannotBeDrawn) {
  struct Case {
    const char* list;
    int count;
    GraphOutcome::Status status;
  };
  const Case cases[] = {
      {"1 1\n", 1, GraphOutcome::Status::kDrawn},  // no segment, no message
      {"", 0, GraphOutcome::Status::kDrawn},       // nothing at all
      // The rest of a point's line is skipped and the list ends there: the
      // second point reads as (0, 0), as at the end of an input file.
      {"1 1 2 2\n", 2, GraphOutcome::Status::kDrawn},
      {"1 1\nx 2\n", 2, GraphOutcome::Status::kGraphError},  // a bad number
      {"1 1\n2 2\n", 101, GraphOutcome::Status::kGraphError},
      {"1 1\n1 5\n", 2, GraphOutcome::Status::kGraphError},  // h = 0
  };
  for (const Case& c : cases) {
    for (auto graph : {GraphInterpolationData, GraphLeastSquaresData}) {
      RecordingOutput out;
      const GraphOutcome outcome = graph(c.list, c.count, out);
      EXPECT_EQ(outcome.status, c.status) << c.list << " count " << c.count;
      if (c.status == GraphOutcome::Status::kGraphError) {
        EXPECT_EQ(outcome.message, kCoordinateErrorText);
      }
      EXPECT_EQ(out.finishes, 1);
      EXPECT_EQ(out.closes, 1);
    }
  }
}

TEST(DataGraphs, PointsLandOnTheirColumns) {
  // x from 0 to 639: h = 1, so a point's column is its x.
  RecordingOutput out;
  GraphLeastSquaresData("639 0\n0 0\n320 10\n", 3, out);
  const gfx::Framebuffer& f = out.picture->image;
  EXPECT_EQ(f.at(0, kMid), gfx::kYellow);
  EXPECT_EQ(f.at(320, kMid - 215), gfx::kYellow);  // 0.45 * 479 = 215.55
  EXPECT_EQ(f.at(639, kMid), gfx::kYellow);
  EXPECT_NE(FindText(*out.picture, "50.00"), nullptr);  // the label of column 50
}

TEST(Graphs, GraphicsThatCannotStartReturnTheReason) {
  RecordingOutput out;
  out.fail_reason = "no display";
  const GraphOutcome outcome = testing::DrawFunction("x", 0, 1, out);
  EXPECT_EQ(outcome.status, GraphOutcome::Status::kCannotStart);
  EXPECT_EQ(outcome.message, "Graphics init error: no display");
  EXPECT_EQ(out.finishes, 0);
  EXPECT_EQ(out.closes, 0);
  EXPECT_EQ(GraphInterpolationData("1 1\n", 1, out).status, GraphOutcome::Status::kCannotStart);
}

}  // namespace
}  // namespace sumvelta
