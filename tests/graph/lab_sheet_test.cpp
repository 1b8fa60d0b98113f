// The lab sheet: a page that needs nothing from outside, with its texts
// escaped and its graphs' ids its own; the sheet of a real run, with its
// report, its Steps lines and its graphs; and the page as a browser draws
// it, headless chromium rendering it to a PNG on a desktop's width and on a
// phone's, where each graph must be drawn whole, in its colours, within the
// screen's width.

#include "graph/lab_sheet.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graph/plot.h"
#include "graph/run_sheet.h"
#include "methodio/method_run.h"
#include "methodio/report.h"
#include "methods/catalogue.h"
#include "platform/gfx/png.h"
#include "platform/gfx/svg.h"
#include "result_graph_cases.h"

namespace sumvelta {
namespace {

std::string SvgOf(const plot::Plot& p) {
  gfx::Device device;
  device.InitGraph();
  plot::DrawPlot(p, device);
  return gfx::EncodeSvg(device.picture());
}

LabSheet PoissonSheet() {
  const PoissonInput run = testing::FourHundredXY();
  const std::vector<plot::Plot> plots = ResultPlots(run, testing::GraphSession());
  LabSheet sheet;
  sheet.method = "Poisson Equation Finite-Difference Method";
  sheet.input_file = "poisson.in";
  sheet.report =
      "Poisson Equation Finite-Difference Method\n\n"
      "        x               y           u(x,y)\n"
      "  0.1250000000    0.1250000000    6.2500000000\n";
  sheet.steps = "Step: sweep 1, largest change 34.3750000000\n";
  sheet.graphs = {{"the mesh solution", SvgOf(plots[0])}, {"convergence", SvgOf(plots[1])}};
  return sheet;
}

// The sheet of a golden case run in its folder, as --format html runs it:
// the report composed with its Steps lines, the graphs drawn from the trace.
std::string RunSheet(MethodId id, const std::string& name, std::string* standard = nullptr) {
  const std::filesystem::path previous = std::filesystem::current_path();
  const std::filesystem::path folder =
      std::filesystem::path(SUMVELTA_SOURCE_DIR) / "tests" / "golden" / Method(id).batch_name;
  std::filesystem::current_path(folder);
  Report report;
  report.set_memory_only(true);
  report.set_steps(true);
  expr::Session session;
  Trace trace;
  (void)RunMethod(Method(id).procedure, name + ".in", report, session, &trace);
  std::filesystem::current_path(previous);
  if (standard != nullptr) {
    std::ifstream in(folder / (name + ".out"), std::ios::binary);
    standard->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return RunSheetHtml(trace, report.text(), session);
}

// The text as the page writes it inside <pre>.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else {
      out += c;
    }
  }
  return out;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(LabSheet, IsOnePageThatNeedsNothingFromOutside) {
  LabSheet sheet = PoissonSheet();
  sheet.input_file = "a<b>&\"c\".in";
  sheet.report += "f(x) = x^2 & y < 1 \xff\xfe caf\xc3\xa9\n";
  const std::string page = LabSheetHtml(sheet);
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_NE(page.find("<title>Poisson Equation Finite-Difference Method: "
                      "a&lt;b&gt;&amp;&quot;c&quot;.in</title>"),
            std::string::npos);
  EXPECT_NE(page.find("f(x) = x^2 &amp; y &lt; 1 \xEF\xBF\xBD\xEF\xBF\xBD caf\xc3\xa9\n"),
            std::string::npos);
  EXPECT_NE(page.find("<h2>Steps</h2>\n<pre>Step: sweep 1"), std::string::npos);
  EXPECT_EQ(Count(page, "<svg "), 2u);
  EXPECT_EQ(Count(page, "<?xml"), 0u);
  // Nothing fetched, nothing run.
  for (const char* outside : {"<script", "src=", "href=", "@import", "url(http", "<link"}) {
    EXPECT_EQ(Count(page, outside), 0u) << outside;
  }
  // Each graph's clip paths are its own.
  EXPECT_EQ(Count(page, "id=\"g1-clip1\""), 1u);
  EXPECT_EQ(Count(page, "id=\"g2-clip1\""), 1u);
  EXPECT_EQ(Count(page, "id=\"clip"), 0u);
  EXPECT_EQ(Count(page, "url(#clip"), 0u);
  sheet.steps.clear();
  EXPECT_EQ(Count(LabSheetHtml(sheet), "<h2>Steps</h2>"), 0u);
}

// A run's sheet: its standard report whole and unchanged, its Steps lines
// in a section of their own (and not in the report), a graph per graph of
// the method with its caption; a method without a graph has no Graphs
// section.
TEST(RunSheet, HoldsTheStandardReportTheStepsAndEveryGraph) {
  struct Case {
    MethodId method;
    const char* input;
    std::size_t graphs;
    const char* caption;  // of the first graph
  };
  const Case cases[] = {
      {MethodId::kPoisson, "four_hundred_xy", 2,
       "The mesh solution as a heat map with its colour scale and the boundary"},
      {MethodId::kLeastSquares, "five_points", 1,
       "The data points, the fitted polynomial and the residuals"},
      {MethodId::kGaussianElimination, "row_exchange", 0, nullptr},
  };
  for (const Case& c : cases) {
    std::string standard;
    const std::string page = RunSheet(c.method, c.input, &standard);
    ASSERT_FALSE(standard.empty()) << c.input;
    EXPECT_NE(page.find("<h2>Report</h2>\n<pre>" + Escaped(standard) + "</pre>"), std::string::npos)
        << c.input;
    const std::size_t steps = page.find("<h2>Steps</h2>\n<pre>| ");
    EXPECT_NE(steps, std::string::npos) << c.input;
    EXPECT_EQ(Count(page.substr(0, steps), "\n| "), 0u) << c.input << ": Steps lines in the report";
    EXPECT_EQ(Count(page, "<svg "), c.graphs) << c.input;
    EXPECT_EQ(Count(page, "<h2>Graphs</h2>"), c.graphs > 0 ? 1u : 0u) << c.input;
    if (c.caption != nullptr) {
      EXPECT_NE(page.find(std::string("<figcaption>") + c.caption + "</figcaption>"),
                std::string::npos)
          << c.input;
    }
  }
}

// Headless chromium's rendering of the page at a window width.
class Browser {
 public:
  static bool Available() { return std::system("command -v chromium >/dev/null 2>&1") == 0; }

  explicit Browser(const std::string& page) {
    dir_ = std::filesystem::temp_directory_path() / ("lab-sheet-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "sheet.html", std::ios::binary) << page;
  }
  ~Browser() { std::filesystem::remove_all(dir_); }

  bool Render(int width, gfx::RgbImage& shot, std::string& error, int height = 2400) {
    const std::string png = (dir_ / "shot.png").string();
    if (!Run("--hide-scrollbars --window-size=" + std::to_string(width) + "," +
             std::to_string(height) + " --screenshot='" + png + "'")) {
      error = "chromium did not render the page";
      return false;
    }
    return gfx::DecodePngRgb(Contents(png), shot, error);
  }

  // The page printed to PDF, as the browser's Print does.
  std::string Pdf() {
    const std::string pdf = (dir_ / "sheet.pdf").string();
    return Run("--no-pdf-header-footer --print-to-pdf='" + pdf + "'") ? Contents(pdf) : "";
  }

 private:
  bool Run(const std::string& what) {
    const std::string command =
        "timeout 120 chromium --headless --disable-gpu --no-first-run "
        "--disable-background-networking --disable-component-update --disable-sync " +
        std::string(::geteuid() == 0 ? "--no-sandbox " : "") + "--user-data-dir='" +
        (dir_ / "profile").string() + "' " + what + " 'file://" + (dir_ / "sheet.html").string() +
        "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path dir_;
};

// The rows of the screenshot where a graph's black background is, as
// [first, last] bands, with the widest run of black in each.
struct Band {
  int first, last, width;
};
std::vector<Band> GraphBands(const gfx::RgbImage& shot) {
  std::vector<Band> bands;
  int gap = 0;
  for (int y = 0; y < shot.height; ++y) {
    int run = 0, widest = 0;
    for (int x = 0; x < shot.width; ++x) {
      const gfx::Rgb& c = shot.at(x, y);
      run = c.r < 8 && c.g < 8 && c.b < 8 ? run + 1 : 0;
      widest = std::max(widest, run);
    }
    if (widest >= 16) {
      if (bands.empty() || gap > 12) bands.push_back({y, y, widest});
      bands.back().last = y;
      bands.back().width = std::max(bands.back().width, widest);
      gap = 0;
    } else {
      ++gap;
    }
  }
  return bands;
}

// Pixels within a band of colours close to c.
int PixelsLike(const gfx::RgbImage& shot, const Band& band, gfx::Rgb c) {
  int n = 0;
  for (int y = band.first; y <= band.last; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const gfx::Rgb& p = shot.at(x, y);
      if (std::abs(p.r - c.r) < 24 && std::abs(p.g - c.g) < 24 && std::abs(p.b - c.b) < 24) ++n;
    }
  }
  return n;
}

TEST(LabSheetInABrowser, DrawsEveryGraphWholeOnADesktopAndOnAPhone) {
  if (!Browser::Available()) {
    GTEST_SKIP() << "chromium is not installed (tools/setup installs it): the lab sheet is not "
                    "tried in a browser";
  }
  Browser browser(LabSheetHtml(PoissonSheet()));
  gfx::RgbImage shot;
  std::string error;
  ASSERT_TRUE(browser.Render(800, shot, error)) << error;
  std::vector<Band> bands = GraphBands(shot);
  ASSERT_EQ(bands.size(), 2u) << "one black graph area per graph";
  const auto& palette = gfx::Palette();
  for (const Band& b : bands) {
    EXPECT_NEAR(b.last - b.first + 1, 480, 3) << "a graph drawn at its own size";
  }
  // The heat map in its bands' colours; the convergence plot's curve and
  // tolerance line.
  EXPECT_GT(PixelsLike(shot, bands[0], palette[gfx::kMagenta]), 5000);
  EXPECT_GT(PixelsLike(shot, bands[0], palette[gfx::kBlue]), 5000);
  EXPECT_GT(PixelsLike(shot, bands[1], palette[gfx::kYellow]), 300);
  EXPECT_GT(PixelsLike(shot, bands[1], palette[gfx::kLightRed]), 100);
  EXPECT_EQ(PixelsLike(shot, bands[1], palette[gfx::kMagenta]), 0) << "each graph in its place";

  // On a phone the graphs shrink to the screen's width and keep their shape.
  ASSERT_TRUE(browser.Render(390, shot, error)) << error;
  bands = GraphBands(shot);
  ASSERT_EQ(bands.size(), 2u);
  for (const Band& b : bands) {
    EXPECT_LE(b.width, 390);
    EXPECT_GE(b.width, 300);
    EXPECT_NEAR((b.last - b.first + 1) * 4.0 / 3.0, b.width, 12) << "4:3 as drawn";
  }
  EXPECT_GT(PixelsLike(shot, bands[0], palette[gfx::kMagenta]), 2000);

  // And it prints: the browser makes a PDF of it.
  const std::string pdf = browser.Pdf();
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u) << "no PDF from the browser's print";
  EXPECT_NE(pdf.find("/Type /Page"), std::string::npos);
}

// The sheets of real runs in the browser: the Poisson run's heat map and
// convergence plot, and the least squares fit with its points, each drawn
// in its own place.
TEST(LabSheetInABrowser, DrawsTheGraphsOfARealRun) {
  if (!Browser::Available()) {
    GTEST_SKIP() << "chromium is not installed (tools/setup installs it): the lab sheet is not "
                    "tried in a browser";
  }
  const auto& palette = gfx::Palette();
  gfx::RgbImage shot;
  std::string error;
  {
    // Tall enough for the Steps lines above the graphs.
    Browser browser(RunSheet(MethodId::kPoisson, "four_hundred_xy"));
    ASSERT_TRUE(browser.Render(800, shot, error, 4000)) << error;
    const std::vector<Band> bands = GraphBands(shot);
    ASSERT_EQ(bands.size(), 2u) << "one black graph area per graph";
    EXPECT_GT(PixelsLike(shot, bands[0], palette[gfx::kBlue]), 5000);
    EXPECT_GT(PixelsLike(shot, bands[0], palette[gfx::kWhite]), 500) << "the hottest corner";
    EXPECT_GT(PixelsLike(shot, bands[1], palette[gfx::kYellow]), 300);
    EXPECT_GT(PixelsLike(shot, bands[1], palette[gfx::kLightRed]), 100);
  }
  {
    Browser browser(RunSheet(MethodId::kLeastSquares, "five_points"));
    ASSERT_TRUE(browser.Render(800, shot, error, 4000)) << error;
    const std::vector<Band> bands = GraphBands(shot);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_NEAR(bands[0].last - bands[0].first + 1, 480, 3);
    EXPECT_GT(PixelsLike(shot, bands[0], palette[gfx::kYellow]), 300) << "the fitted curve";
    EXPECT_GT(PixelsLike(shot, bands[0], palette[gfx::kLightCyan]), 40) << "the data points";
  }
}

}  // namespace
}  // namespace sumvelta
