// What each form's Graph button hands to its graph: the interval fields
// evaluated (0 when they fail), the counts as whole numbers, the lists as
// the memos hold them.

#include "desktop/form_graphs.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/graph/graph_test_support.h"

namespace sumvelta {
namespace {

TEST(FormGraphs, FieldsGiveTheirValues) {
  struct Case {
    const char* text;
    long double value;
  };
  for (const Case& c : {Case{"2", 2}, Case{"1/4", 0.25L}, Case{"2^3-1", 7}, Case{"", 0},
                        Case{"nonsense(", 0}, Case{"1;2", 1}}) {
    expr::Session session;
    EXPECT_EQ(static_cast<long double>(FieldValue(session, c.text)), c.value) << c.text;
  }
  struct Count {
    const char* text;
    int value;
  };
  for (const Count& c : {Count{"12", 12}, Count{"+3", 3}, Count{"", 0}, Count{"+", 0},
                         Count{"4x", 0}, Count{"99999999999", 0}}) {
    EXPECT_EQ(FieldCount(c.text), c.value) << c.text;
  }
}

// The texts of a finished graph: its title and the first label of the x axis
// (the column 50 of the 640 across, which tells where the interval starts).
struct Drawn {
  GraphOutcome::Status status;
  std::string title;
  std::string first_x_label;
};

template <class Form>
Drawn Draw(const Form& form) {
  testing::RecordingOutput out;
  expr::Session session;
  const GraphOutcome outcome = DrawFormGraph(form, session, out);
  Drawn drawn{outcome.status, {}, {}};
  if (!out.picture) return drawn;
  for (const gfx::TextItem& text : out.picture->texts) {
    if (text.y == 1 && text.x == 10) drawn.title = text.text;
    if (text.x == 50 - 15 && drawn.first_x_label.empty()) drawn.first_x_label = text.text;
  }
  return drawn;
}

TEST(FormGraphs, EachFormDrawsItsFieldsGraph) {
  BisectionForm bisection;
  bisection.endpoint_a.Assign("1/2");
  bisection.endpoint_b.Assign("bad(");  // 0: the interval is [0, 1/2]
  bisection.function.Assign("x^2");
  Drawn d = Draw(bisection);
  EXPECT_EQ(d.status, GraphOutcome::Status::kDrawn);
  EXPECT_EQ(d.title, "Graph of:  x^2 vs. X");
  EXPECT_EQ(d.first_x_label, "0.04");  // 50 * 0.5 / 639

  SimpsonForm simpson;
  simpson.endpoint_a.Assign("-1");
  simpson.endpoint_b.Assign("1");
  simpson.function.Assign("ln(x)");  // fails left of 0
  d = Draw(simpson);
  EXPECT_EQ(d.status, GraphOutcome::Status::kGraphError);

  HornerForm horner;
  horner.initial_approximation.Assign("0");  // [-10, 10]
  horner.degree.Assign("3");
  horner.coefficients.Assign("1 -6 11 -6");
  d = Draw(horner);
  EXPECT_EQ(d.status, GraphOutcome::Status::kDrawn);
  EXPECT_TRUE(d.title.starts_with("Graph of Polynomial Coefficients:  1 -6 11 -6")) << d.title;
  EXPECT_EQ(d.first_x_label, "-8.44");  // -10 + 50 * 20 / 639

  NevilleForm neville;
  neville.point_count.Assign("3");
  neville.points.Assign("2 4\n0 0\n1 1");
  d = Draw(neville);
  EXPECT_EQ(d.status, GraphOutcome::Status::kDrawn);
  EXPECT_EQ(d.title, "Interpolation Method, raw data, f(x) vs. x :");
  EXPECT_EQ(d.first_x_label, "0.16");  // from the smallest x, 50 * 2 / 639

  LeastSquaresForm least_squares;
  least_squares.point_count.Assign("2");
  least_squares.points.Assign("1 1\n1 2");  // equal x: no width to draw across
  d = Draw(least_squares);
  EXPECT_EQ(d.status, GraphOutcome::Status::kGraphError);
}

}  // namespace
}  // namespace sumvelta
