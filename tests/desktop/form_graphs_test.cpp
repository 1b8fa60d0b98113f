// What each form's Graph button hands to its graph: the interval fields
// evaluated (0 when they fail), the counts as whole numbers, the lists as
// the memos hold them.

#include "desktop/form_graphs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

Drawn Draw(MethodId method, const FormRecord& form) {
  testing::RecordingOutput out;
  expr::Session session;
  const GraphOutcome outcome = DrawFormGraph(method, form, session, out);
  Drawn drawn{outcome.status, {}, {}};
  if (!out.picture) return drawn;
  for (const gfx::TextItem& text : out.picture->texts) {
    if (text.y == 1 && text.x == 10) drawn.title = text.text;
    if (text.x == 50 - 15 && drawn.first_x_label.empty()) drawn.first_x_label = text.text;
  }
  return drawn;
}

TEST(FormGraphs, EachFormDrawsItsFieldsGraph) {
  struct Field {
    std::size_t slot;
    const char* text;
  };
  struct Case {
    MethodId method;
    std::vector<Field> fields;
    GraphOutcome::Status status;
    const char* title;  // the title's start; null: not looked at
    const char* first_x_label;
  };
  using S = GraphOutcome::Status;
  const Case cases[] = {
      {MethodId::kBisection,
       {{BisectionForm::kEndpointA, "1/2"},
        {BisectionForm::kEndpointB, "bad("},  // 0: the interval is [0, 1/2]
        {BisectionForm::kFunction, "x^2"}},
       S::kDrawn,
       "Graph of:  x^2 vs. X",
       "0.04"},  // 50 * 0.5 / 639
      {MethodId::kSimpson,
       {{SimpsonForm::kEndpointA, "-1"},
        {SimpsonForm::kEndpointB, "1"},
        {SimpsonForm::kFunction, "ln(x)"}},  // fails left of 0
       S::kGraphError,
       nullptr,
       nullptr},
      {MethodId::kHorner,
       {{HornerForm::kInitialApproximation, "0"},  // [-10, 10]
        {HornerForm::kDegree, "3"},
        {HornerForm::kCoefficients, "1 -6 11 -6"}},
       S::kDrawn,
       "Graph of Polynomial Coefficients:  1 -6 11 -6",
       "-8.44"},  // -10 + 50 * 20 / 639
      {MethodId::kNeville,
       {{NevilleForm::kPointCount, "3"}, {NevilleForm::kPoints, "2 4\n0 0\n1 1"}},
       S::kDrawn,
       "Interpolation Method, raw data, f(x) vs. x :",
       "0.16"},  // from the smallest x, 50 * 2 / 639
      {MethodId::kLeastSquares,
       {{LeastSquaresForm::kPointCount, "2"},
        {LeastSquaresForm::kPoints, "1 1\n1 2"}},  // equal x: no width to draw across
       S::kGraphError,
       nullptr,
       nullptr},
  };
  for (const Case& c : cases) {
    FormRecord form(Method(c.method).form);
    for (const Field& field : c.fields) form.Assign(field.slot, field.text);
    const Drawn d = Draw(c.method, form);
    const std::string name(Method(c.method).batch_name);
    EXPECT_EQ(d.status, c.status) << name;
    if (c.title != nullptr) {
      EXPECT_TRUE(d.title.starts_with(c.title)) << name << ": " << d.title;
    }
    if (c.first_x_label != nullptr) {
      EXPECT_EQ(d.first_x_label, c.first_x_label) << name;
    }
  }
}

}  // namespace
}  // namespace sumvelta
