// The graphs of a run in a real terminal: a Poisson run from its form, the
// graph key in the report's window, the heat map drawn in the terminal's
// cells, the next page, one page saved, and the report window given back
// exactly as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "platform/gfx/png.h"
#include "tests/e2e/tmux_session.h"

namespace sumvelta::e2e {
namespace {

const fs::path kExamples = fs::path(SUMVELTA_SOURCE_DIR) / "examples";

// Where tmux shows the cursor: "x,y".
std::string Cursor(const Session& s) {
  return s.Tmux("display-message -p -t main '#{cursor_x},#{cursor_y}'");
}

TEST(LastRunEndToEnd, APoissonRunsGraphsPagedSavedAndTheReportGivenBack) {
  REQUIRE_TMUX();
  Session s("last-run-graph",
            Launch{kProgram, {}, "SUMVELTA_GRAPHICS=text", [](const fs::path& dir) {
                     fs::copy_file(kExamples / "poisson.in", dir / "poisson.in");
                   }});
  ASSERT_TRUE(s.Started()) << s.Screen();
  // The example opened in the Poisson form and run from there.
  s.Keys("M-a");
  ASSERT_TRUE(s.WaitForText("P.D.E. Numerical Solutions")) << s.Screen();
  s.Text("u");
  ASSERT_TRUE(s.WaitForText("Poisson Equation Finite-Difference Method")) << s.Screen();
  s.Text("p");
  ASSERT_TRUE(s.WaitForText("Please Select Input Method")) << s.Screen();
  s.Text("f");
  ASSERT_TRUE(s.WaitForText("Form")) << s.Screen();
  s.Text("poisson.in");
  s.Keys("M-r");
  ASSERT_TRUE(s.WaitForText("200*y")) << s.Screen();
  s.Keys("M-k");
  ASSERT_TRUE(s.WaitForText("Save file as")) << s.Screen();
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForText((s.dir() / "default.out").string() + " ═")) << s.Screen();
  // The report's window, its cursor moved off its first place.
  ASSERT_TRUE(s.WaitForText(" F9 Graph ")) << s.Screen();
  for (int i = 0; i < 4; ++i) s.Keys("Down");
  s.Keys("End");
  ASSERT_TRUE(s.WaitFor([&] { return Cursor(s) != "1,2\n"; })) << Cursor(s);
  const std::string report = BelowMenuBar(s);
  const std::string cursor = Cursor(s);

  s.Keys("F9");
  ASSERT_TRUE(s.WaitForText("Poisson Equation Finite-Difference Method: mesh solution"))
      << s.Screen();
  EXPECT_TRUE(s.WaitForText("colour: u(x,y)")) << s.Screen();  // the heat map's scale
  EXPECT_TRUE(s.WaitForText("Page 1 of 2, PgDn: next")) << s.Screen();
  EXPECT_EQ(s.Screen().find("═ "), std::string::npos) << s.Screen();  // no window shows

  s.Keys("PageDown");
  ASSERT_TRUE(s.WaitForText("Poisson Equation Finite-Difference Method: convergence"))
      << s.Screen();
  EXPECT_TRUE(s.WaitForText("Page 2 of 2, PgUp: back")) << s.Screen();
  EXPECT_TRUE(s.WaitForText("tolerance 1E-5")) << s.Screen();

  s.Text("S");
  s.Keys("Enter");
  ASSERT_TRUE(s.WaitForText("Saved graph-1.png.")) << s.Screen();
  gfx::RgbImage picture;
  std::string error;
  ASSERT_TRUE(gfx::DecodePngRgb(ReadFile(s.dir() / "graph-1.png"), picture, error)) << error;
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 480);
  std::set<std::tuple<int, int, int>> colours;
  for (const gfx::Rgb& p : picture.pixels) colours.insert({p.r, p.g, p.b});
  EXPECT_GE(colours.size(), 3u);  // a drawing, not a blank page

  s.Keys("Enter");
  // The report's window exactly as it was, once the status line's note
  // ("Saved graph-1.png.") has gone.
  EXPECT_TRUE(s.WaitFor([&] { return BelowMenuBar(s) == report; })) << s.Screen() << "\nbefore:\n"
                                                                    << report;
  EXPECT_EQ(Cursor(s), cursor);
}

}  // namespace
}  // namespace sumvelta::e2e
