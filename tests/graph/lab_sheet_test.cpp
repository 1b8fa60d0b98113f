// The lab sheet: a page that needs nothing from outside, with its texts
// escaped and its graphs' ids its own; and the page as a browser draws it,
// headless chromium rendering it to a PNG on a desktop's width and on a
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

  bool Render(int width, gfx::RgbImage& shot, std::string& error) {
    const std::string png = (dir_ / "shot.png").string();
    if (!Run("--hide-scrollbars --window-size=" + std::to_string(width) + ",2400 --screenshot='" +
             png + "'")) {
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

}  // namespace
}  // namespace sumvelta
