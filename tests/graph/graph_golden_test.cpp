// Each graph drawn as the forms draw it, compared pixel for pixel with its
// PNG under tests/golden/graphs. On a difference the actual image is written
// beside the golden one as NAME.actual.png; SUMVELTA_UPDATE_GOLDEN=1
// rewrites the golden images instead (look at each before committing it).

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "graph/graphs.h"
#include "graph_test_support.h"

namespace sumvelta {
namespace {

using testing::RecordingOutput;
using testing::SameImage;

// Draws each table row through the graph functions into an output that keeps the final picture,
// then compares that picture with a stored PNG. A row pairs the drawing call with the image and
// the status it must give. Rows that end in a graph error have an image too, because the error
// message is itself drawn. The parameterised test runs once per row; in update mode it stores the
// picture instead of comparing it.
struct GoldenCase {
  const char* test_name;
  const char* golden;  // several cases may share one image
  std::function<GraphOutcome(GraphOutput&)> draw;
  GraphOutcome::Status status;
};

// Rows that share an image state that their inputs must draw alike: the ends 1, 2 and 2, 1 both
// match function_cubic. In update mode such rows write the same file in turn, so a difference
// between them shows only in a later comparing run.
const GoldenCase kCases[] = {
    {"CubicOnOneToTwo", "function_cubic",
     [](GraphOutput& o) { return testing::DrawFunction("x^3+4*x^2-10", 1, 2, o); },
     GraphOutcome::Status::kDrawn},
    {"CubicWithEndsExchanged", "function_cubic",
     [](GraphOutput& o) { return testing::DrawFunction("x^3+4*x^2-10", 2, 1, o); },
     GraphOutcome::Status::kDrawn},
    {"ZeroFunctionOnTheAxis", "function_zero",
     [](GraphOutput& o) { return testing::DrawFunction("0", -1, 1, o); },
     GraphOutcome::Status::kDrawn},
    {"EqualEnds", "function_equal_ends",
     [](GraphOutput& o) { return testing::DrawFunction("x^2", 1.5L, 1.5L, o); },
     GraphOutcome::Status::kDrawn},
    {"LnAcrossZeroShowsTheParseMessage", "function_parse_error",
     [](GraphOutput& o) { return testing::DrawFunction("ln(x)", -1, 1, o); },
     GraphOutcome::Status::kGraphError},
    {"HornerAroundZero", "polynomial_horner_x0_0",
     [](GraphOutput& o) {
       // The interval comes from HornerGraphInterval, so this row fails if either the choice of
       // interval or the curve changes.
       Real a, b;
       HornerGraphInterval(0, a, b);
       return GraphPolynomial("1 0 -2 5", a, b, 3, o);
     },
     GraphOutcome::Status::kDrawn},
    {"UnreadableCoefficients", "polynomial_unreadable",
     [](GraphOutput& o) { return GraphPolynomial("1 x 2", -10, 10, 2, o); },
     GraphOutcome::Status::kGraphError},
    {"InterpolationPointsSorted", "interpolation_points",
     [](GraphOutput& o) { return GraphInterpolationData("1 1\n2 4\n3 9\n4 3\n", 4, o); },
     GraphOutcome::Status::kDrawn},
    {"InterpolationPointsInAnyOrder", "interpolation_points",
     [](GraphOutput& o) { return GraphInterpolationData("3 9\n1 1\n4 3\n2 4\n", 4, o); },
     GraphOutcome::Status::kDrawn},
    {"LeastSquaresPoints", "least_squares_points",
     [](GraphOutput& o) {
       return GraphLeastSquaresData(
           "1.25 3.4903\n0.25 1.284\n1.0 2.7183\n0.5 1.6487\n"
           "0.75 2.117\n",
           5, o);
     },
     GraphOutcome::Status::kDrawn},
    {"EqualAbscissasShowTheCoordinateMessage", "data_equal_x",
     [](GraphOutput& o) { return GraphLeastSquaresData("2 1\n2 3\n2 -1\n", 3, o); },
     GraphOutcome::Status::kGraphError},
};

class GraphGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GraphGolden, MatchesTheGoldenImage) {
  const GoldenCase& c = GetParam();
  RecordingOutput output;
  const GraphOutcome outcome = c.draw(output);
  EXPECT_EQ(outcome.status, c.status) << outcome.message;
  // The picture is set by Finish, so it is empty if the graph never got that far, and the lines
  // below dereference it.
  ASSERT_TRUE(output.picture.has_value());
  EXPECT_EQ(output.closes, 1);

  const std::string path =
      std::string(SUMVELTA_SOURCE_DIR) + "/tests/golden/graphs/" + c.golden + ".png";
  std::string error;
  // Only the presence of the variable counts, so setting it to 0 or to nothing also rewrites the
  // images.
  if (std::getenv("SUMVELTA_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(gfx::WritePngFile(output.picture->image, path, false, error)) << error;
    return;
  }
  gfx::Framebuffer expected;
  ASSERT_TRUE(gfx::ReadPngFile(path, expected, error)) << error;
  const ::testing::AssertionResult same = SameImage(output.picture->image, expected);
  // The result is kept rather than asserted at once, so that the actual image can be written
  // before the failure is reported.
  if (!same) {
    const std::string actual =
        std::string(SUMVELTA_SOURCE_DIR) + "/tests/golden/graphs/" + c.golden + ".actual.png";
    gfx::WritePngFile(output.picture->image, actual, false, error);
    ADD_FAILURE() << same.message() << "\n(the actual image is " << actual << ")";
  }
}

// GoogleTest builds the full test names from test_name, so each must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Graphs, GraphGolden, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                           return info.param.test_name;
                         });

}  // namespace
}  // namespace sumvelta
