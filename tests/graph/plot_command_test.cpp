// sumvelta --plot: an input file drawn as its form's Graph button draws it,
// written as PNG and PCL files that match the graphs' golden files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/plot.h"
#include "graph_test_support.h"

namespace sumvelta {
namespace {

// Calls the plot command inside the test process and checks its exit status, its stderr text and
// the files it writes. A test prepares an input file and passes the arguments to Plot, which puts
// --plot in front and captures stderr while the command runs. The tests expect 0 for a drawn
// graph, 1 when the input, the run or the output fails, and 2 for a wrong command line. stderr_
// holds the last call only, so it must be read before the next one.
class PlotCommandTest : public ::testing::Test {
 protected:
  // The process id and the test name keep apart the directories of tests that run side by side.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("plot-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Each call writes the same case.in, so a second call replaces the text behind a path returned
  // earlier. Finish with one input before making the next.
  std::string Input(const std::string& text) {
    const std::string path = (dir_ / "case.in").string();
    // Binary mode keeps the line ends as given, and the temporary stream closes at the end of this
    // statement, so the file is complete when its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Png() const { return (dir_ / "out.png").string(); }
  static std::string Golden(const std::string& name) {
    return std::string(SUMVELTA_SOURCE_DIR) + "/tests/golden/graphs/" + name;
  }
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The arguments are taken by value, so adding --plot leaves the callers' case tables as they
  // were.
  int Plot(std::vector<std::string> args) {
    args.insert(args.begin(), "--plot");
    ::testing::internal::CaptureStderr();
    const int rc = RunPlotCommand(args);
    // This also ends the capture, which must happen before another one can start.
    stderr_ = ::testing::internal::GetCapturedStderr();
    return rc;
  }

  std::filesystem::path dir_;
  std::string stderr_;
};

TEST_F(PlotCommandTest, EachMethodsFileDrawsItsFormsGraph) {
  struct Case {
    const char* method;
    const char* input;
    const char* golden;
    int status;
  };
  // The inputs vary in form but must reach the same images as the graph functions do: ends in
  // reverse order, points out of order, trailing comments, and CRLF line ends. The two cases with
  // status 1 still write a PNG, because it shows the error message.
  const Case cases[] = {
      {"bisection", "1\t # Endpoint A\n2\t # Endpoint B\n0.00001\n100\nx^3+4*x^2-10\n",
       "function_cubic.png", 0},
      {"simpson", "2 # a > b draws the same\n1\n10\nx^3 + 4*x^2 - 10 # f\n", "function_cubic.png",
       0},
      {"simpson", "-1\n1\n4\nln(x)\n", "function_parse_error.png", 1},
      {"horner", "0\n0.00001\n100\n3\n1 0 -2 5\t # the list, with a comment\n",
       "polynomial_horner_x0_0.png", 0},
      {"neville", "1.5\n4\n3 9\n1 1\n4 3\n2 4\n=====\n", "interpolation_points.png", 0},
      {"least-squares", "5\n1.25 3.4903\n0.25 1.284\n1.0 2.7183\n0.5 1.6487\n0.75 2.117\n2\n",
       "least_squares_points.png", 0},
      {"least-squares", "3\r\n2 1\r\n2 3\r\n2 -1\r\n2\r\n", "data_equal_x.png", 1},
  };
  for (const Case& c : cases) {
    // Without this, a case that wrote nothing would be compared with the image of the case before
    // it.
    std::filesystem::remove(Png());
    EXPECT_EQ(Plot({c.method, Input(c.input), "--png", Png()}), c.status) << c.method << stderr_;
    gfx::Framebuffer actual, expected;
    std::string error;
    ASSERT_TRUE(gfx::ReadPngFile(Png(), actual, error)) << c.method << ": " << error;
    ASSERT_TRUE(gfx::ReadPngFile(Golden(c.golden), expected, error)) << error;
    EXPECT_TRUE(testing::SameImage(actual, expected)) << c.method << " " << c.golden;
  }
}

TEST_F(PlotCommandTest, TheFormGraphIsTheDefaultAndAlsoAnSvg) {
  const std::string input = Input("1\n2\n0.00001\n100\nx^3+4*x^2-10\n");
  const std::string svg = (dir_ / "out.svg").string();
  // Naming form must give the image that the bisection case above gets without --graph, and one
  // call must write both files.
  ASSERT_EQ(Plot({"bisection", input, "--graph", "form", "--svg", svg, "--png", Png()}), 0)
      << stderr_;
  gfx::Framebuffer actual, expected;
  std::string error;
  ASSERT_TRUE(gfx::ReadPngFile(Png(), actual, error)) << error;
  ASSERT_TRUE(gfx::ReadPngFile(Golden("function_cubic.png"), expected, error)) << error;
  EXPECT_TRUE(testing::SameImage(actual, expected));
  const std::string text = ReadAll(svg);
  EXPECT_EQ(text.rfind("<?xml", 0), 0u);
  EXPECT_NE(text.find(">Graph of:  x^3+4*x^2-10 vs. X</text>"), std::string::npos);
  // The angle brackets around Return must be escaped, or the SVG would not be well-formed XML.
  EXPECT_NE(text.find(">Press &lt;Return&gt; to Exit...</text>"), std::string::npos);
}

TEST_F(PlotCommandTest, AFailedWriteRemovesOnlyAFileItMade) {
  // A device that is full is written to and reported, and stays a device.
  const std::string input = Input("1\n2\n0.00001\n100\nx\n");
  // On Linux /dev/full accepts an open but fails each write with "No space left on device", so the
  // error comes after the file has been opened.
  for (const char* option : {"--png", "--svg"}) {
    EXPECT_EQ(Plot({"bisection", input, option, "/dev/full"}), 1) << option;
    EXPECT_EQ(stderr_, "sumvelta: cannot write /dev/full: No space left on device\n");
    // A cleanup that deleted whatever it failed to write would remove the device node itself when
    // run as root.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  }
}

TEST_F(PlotCommandTest, EveryMethodWithAPictureTakesItsGraphNames) {
  struct Case {
    const char* method;
    std::vector<std::string> graphs;  // the default first
  };
  const Case cases[] = {
      {"bisection", {"form", "brackets", "convergence"}},
      {"horner", {"form", "roots", "convergence"}},
      {"neville", {"form", "interpolant"}},
      {"simpson", {"form", "panels"}},
      {"euler", {"solution"}},
      {"least-squares", {"form", "fit"}},
      {"power", {"convergence"}},
      {"newton", {"convergence"}},
      {"shooting", {"solution"}},
      {"poisson", {"heat", "convergence"}},
      {"matrix-add", {}},
      {"matrix-sub", {}},
      {"matrix-mul", {}},
      {"gauss", {}},
  };
  const std::string input = Input("1\n2\n0.00001\n100\nx\n");
  for (const Case& c : cases) {
    // The comparison includes the order, so it also fixes which graph is the default.
    EXPECT_EQ(PlotGraphNames(c.method), c.graphs) << c.method;
    if (c.graphs.empty()) {
      // An empty list means that the method is known but cannot be drawn; the message must say so,
      // unlike the one for an unknown method.
      EXPECT_EQ(Plot({c.method, input}), 2) << c.method;
      EXPECT_NE(stderr_.find("not '" + std::string(c.method) + "', which has no graph"),
                std::string::npos)
          << stderr_;
    }
  }
}

// The graphs of a run: the method run on a golden input, each of its graphs
// written as PNG and SVG equal to the graph's golden files, the SVG one a
// viewer takes. The run's report
// stays in memory: no default.out appears.
TEST_F(PlotCommandTest, EveryGraphOfARunIsWrittenAsItsGoldenFiles) {
  struct Case {
    const char* method;
    const char* input;   // a golden case of the method
    const char* golden;  // the goldens' names start so
  };
  const Case cases[] = {
      {"bisection", "sqrt2", "result_bisection"},
      {"horner", "cubic_three_roots", "run_horner"},
      {"neville", "interpolating_cubic", "run_neville"},
      {"simpson", "sine_thirds", "run_simpson"},
      {"euler", "exponential_exact", "run_euler"},
      {"shooting", "bounded_ode_exact", "run_shooting"},
      {"least-squares", "five_points", "run_least_squares"},
      {"power", "three_by_three", "run_power"},
      {"newton", "two_equations", "run_newton"},
      {"poisson", "four_hundred_xy", "run_poisson"},
  };
  const std::filesystem::path previous = std::filesystem::current_path();
  // The inputs are named without a folder, and a report written by mistake would land in the
  // current directory, where the check after the loop looks for default.out.
  std::filesystem::current_path(dir_);
  const std::string svg = (dir_ / "out.svg").string();
  // A viewer takes each SVG (where one is installed).
  const bool has_rsvg = std::system("rsvg-convert --version >/dev/null 2>&1") == 0;
  for (const Case& c : cases) {
    const std::string input = std::string(c.input) + ".in";
    std::filesystem::copy_file(
        std::filesystem::path(SUMVELTA_SOURCE_DIR) / "tests" / "golden" / c.method / input,
        dir_ / input, std::filesystem::copy_options::overwrite_existing);
    for (const std::string& graph : PlotGraphNames(c.method)) {
      // The form graphs have golden files named in another way and are compared in the tests
      // above.
      if (graph == "form") continue;
      // Both files go before each run, so a graph that was not written cannot pass with the files
      // of the previous one.
      std::filesystem::remove(Png());
      std::filesystem::remove(svg);
      EXPECT_EQ(Plot({c.method, input, "--graph", graph, "--png", Png(), "--svg", svg}), 0)
          << c.method << " " << graph << ": " << stderr_;
      // For bisection and its graph brackets this gives result_bisection_brackets, to which .png
      // and .svg are added.
      const std::string golden = std::string(c.golden) + "_" + graph;
      gfx::Framebuffer actual, expected;
      std::string error;
      ASSERT_TRUE(gfx::ReadPngFile(Png(), actual, error)) << golden << ": " << error;
      ASSERT_TRUE(gfx::ReadPngFile(Golden(golden + ".png"), expected, error)) << error;
      EXPECT_TRUE(testing::SameImage(actual, expected)) << golden;
      // The SVG is compared byte for byte, so a change in number format or element order fails
      // even if it looks the same.
      EXPECT_EQ(ReadAll(svg), ReadAll(Golden(golden + ".svg"))) << golden;
      // The viewer check shows that the file can be parsed and rendered, and is left out where
      // rsvg-convert does not run.
      if (has_rsvg) {
        EXPECT_EQ(std::system(("rsvg-convert '" + svg + "' >/dev/null").c_str()), 0) << golden;
      }
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "default.out"));
  std::filesystem::current_path(previous);
}

// A run that stops or does not converge fails with its own message; what it
// recorded before is still drawn.
TEST_F(PlotCommandTest, ARunThatFailsGivesItsMessage) {
  struct Case {
    const char* method;
    const char* input;
    const char* message;
    // Whether a PNG must exist afterwards, which depends on whether the run recorded anything
    // before it failed.
    bool drawn;
  };
  // The first two runs fail before there is anything to draw. The Euler run fails at its third
  // point and the last bisection stops at its limit of 2 iterations, so both have earlier steps to
  // show.
  const Case cases[] = {
      {"bisection", "same_sign_positive",
       "Both f(a) and f(b) are positive. The function must evaluate to opposite signs at the "
       "endpoints for this method to be valid.",
       false},
      {"poisson", "failing_boundary",
       "An error has occurred while evaluating the function: ln(x) An argument outside the "
       "function's domain at character 1: ln(x)",
       false},
      {"euler", "failure_at_third_point",
       "An error has occurred while evaluating the function: 1/(x-0.5) A division by zero at "
       "character 2: 1/(x-0.5)",
       true},
      {"bisection", "iteration_limit", "The Method failed to converge after 2 iterations.", true},
  };
  for (const Case& c : cases) {
    const std::string input = (std::filesystem::path(SUMVELTA_SOURCE_DIR) / "tests" / "golden" /
                               c.method / (std::string(c.input) + ".in"))
                                  .string();
    // The last two cases both expect a file, so the one left by the first must not stand in for
    // the second.
    std::filesystem::remove(Png());
    // The last name in the list is the convergence plot for bisection and poisson, and the only
    // graph, solution, for euler.
    EXPECT_EQ(Plot({c.method, input, "--graph", PlotGraphNames(c.method).back(), "--png", Png()}),
              1);
    EXPECT_EQ(stderr_, "sumvelta: " + input + ": " + c.message + "\n");
    EXPECT_EQ(std::filesystem::exists(Png()), c.drawn) << c.input;
  }
}

TEST_F(PlotCommandTest, ThePrintoutGoesToAFile) {
  const std::string pcl = (dir_ / "out.pcl").string();
  { std::ofstream(pcl) << "an older printout"; }
  EXPECT_EQ(Plot({"bisection", Input("1\n2\n0.00001\n100\nx^3+4*x^2-10\n"), "--pcl", pcl}), 0);
  // Equality with the golden file also shows that the older text was replaced, not appended to or
  // left at the end.
  EXPECT_EQ(ReadAll(pcl), ReadAll(Golden("function_cubic.pcl")));
  // The directory no does not exist, so the file cannot be created and the message must carry the
  // system's reason.
  EXPECT_EQ(Plot({"bisection", Input("1\n2\n0.00001\n100\nx\n"), "--pcl",
                  (dir_ / "no/dir.pcl").string()}),
            1);
  EXPECT_EQ(stderr_, "sumvelta: cannot write " + (dir_ / "no/dir.pcl").string() +
                         ": No such file or directory\n");
}

TEST_F(PlotCommandTest, ErrorsGiveTheirStatusAndAMessage) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  // The fourth line is the polynomial degree, and 25 is refused. The command line errors below use
  // this file too, and must give status 2 for the arguments rather than 1 for the degree.
  const std::string bad_degree = Input("0\n0.00001\n100\n25\n1 2\n");
  // A null message leaves only the status and the common prefix to check. In the case where --png
  // directly follows horner, the option must not be taken for the input file's name.
  const Case cases[] = {
      {{}, 2, "sumvelta: --plot needs a method name and an input file (see sumvelta --help)\n"},
      {{"gauss", "x.in"},
       2,
       "sumvelta: --plot draws bisection, horner, neville, simpson, euler, least-squares, power, "
       "newton, shooting or poisson, not 'gauss', which has no graph (see sumvelta --help)\n"},
      {{"spline", "x.in"},
       2,
       "sumvelta: --plot draws bisection, horner, neville, simpson, euler, least-squares, power, "
       "newton, shooting or poisson, not 'spline' (see sumvelta --help)\n"},
      {{"horner", bad_degree, "--graph", "brackets"},
       2,
       "sumvelta: the graphs of horner are form, roots, convergence, not 'brackets' (see "
       "sumvelta --help)\n"},
      {{"poisson", bad_degree, "--graph", "form"},
       2,
       "sumvelta: the graphs of poisson are heat, convergence, not 'form' (see sumvelta "
       "--help)\n"},
      {{"horner", bad_degree, "--png"},
       2,
       "sumvelta: --png needs a file name (see sumvelta --help)\n"},
      {{"horner", bad_degree, "--jpg", "x"},
       2,
       "sumvelta: unknown option '--jpg'; a file of that name is given as ./--jpg (see sumvelta "
       "--help)\n"},
      {{"horner", "--png", Png()},
       2,
       "sumvelta: --plot needs a method name and an input file (see sumvelta --help)\n"},
      {{"horner", (dir_ / "missing.in").string(), "--png", Png()}, 1, nullptr},
      {{"horner", bad_degree, "--png", Png()}, 1, nullptr},
      {{"horner", bad_degree, "--png", (dir_ / "no/dir.png").string()}, 1, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Plot(c.args), c.status);
    if (c.message != nullptr) {
      EXPECT_EQ(stderr_, c.message);
    }
    // Each error, whatever its text, must begin with the program's name.
    EXPECT_EQ(stderr_.rfind("sumvelta: ", 0), 0u) << stderr_;
  }
  // The full texts of two cases left open in the table are checked here, each after a run of its
  // own because stderr_ keeps only the last.
  Plot({"horner", (dir_ / "missing.in").string(), "--png", Png()});
  EXPECT_EQ(stderr_,
            "sumvelta: cannot open " + (dir_ / "missing.in").string() + ": File Not Found\n");
  Plot({"horner", bad_degree, "--png", Png()});
  EXPECT_EQ(stderr_, "sumvelta: " + bad_degree +
                         ": An error has occurred in the Polynomial Degree value.\n");
  // This overwrites the file behind bad_degree, so it must stay after the last use of that path.
  // The graph's own error message must reach stderr as well as the picture.
  Plot({"simpson", Input("-1\n1\n4\nln(x)\n"), "--png", Png()});
  EXPECT_EQ(stderr_, "sumvelta: " + (dir_ / "case.in").string() +
                         ": the graph shows \"An error has occurred while parsing: ln(x)\"\n");
}

TEST_F(PlotCommandTest, AScreenThatCannotShowTheGraphIsAFailureWithItsReason) {
  ::setenv("SUMVELTA_GRAPHICS", "plotter", 1);
  // With no output file named, the graph goes to the screen, where the unknown name in
  // SUMVELTA_GRAPHICS must stop it. The variable is removed straight after the call so that later
  // tests in this process do not see it.
  EXPECT_EQ(Plot({"bisection", Input("1\n2\n0.00001\n100\nx\n")}), 1);
  ::unsetenv("SUMVELTA_GRAPHICS");
  EXPECT_EQ(stderr_,
            "sumvelta: Graphics init error: SUMVELTA_GRAPHICS is \"plotter\"; it must be sdl, "
            "kitty, sixel or text\n");
}

}  // namespace
}  // namespace sumvelta
