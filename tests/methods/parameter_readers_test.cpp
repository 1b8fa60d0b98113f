// Each method's reading runs apart from its computing: the catalogue's
// reader, given an input file's text in memory, writes exactly the lines the
// method's reading writes into its report, and stops exactly where the
// method stops.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <variant>

#include "methods/catalogue.h"
#include "tests/support/scratch_directory.h"

namespace sumvelta {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;

const fs::path kGoldenRoot = fs::path(SUMVELTA_SOURCE_DIR) / "tests" / "golden";

struct Reading {
  std::optional<MethodParameters> parameters;
  std::string lines;  // what the reading wrote into the report
};

Reading Read(const MethodInfo& method, const std::string& text) {
  const fs::path path =
      fs::temp_directory_path() / ("sumvelta-reading-" + std::to_string(::getpid()) + ".out");
  Reading reading;
  {
    Report report(path.string());
    EXPECT_TRUE(report.Create());
    InputSource in = InputSource::FromText(text);
    expr::Session session;
    reading.parameters = method.read_parameters(in, session, report);
    report.Close();
  }
  reading.lines = ReadAll(path);
  fs::remove(path);
  return reading;
}

// A golden report after its heading (the title, the input file's name and
// an empty line after each).
std::string AfterHeading(const std::string& report) {
  const std::size_t name = report.find("\nInput File: ");
  if (name == std::string::npos) return {};
  const std::size_t end = report.find("\n\n", name + 1);
  return end == std::string::npos ? std::string() : report.substr(end + 2);
}

TEST(ParameterReaders, ReadEveryGoldenInputAsItsMethodDoes) {
  const std::string trailer =
      "\nOne or more errors were encountered during processing.\n\nProcedure terminated.\n";
  int inputs = 0;
  for (const MethodInfo& method : AllMethods()) {
    const fs::path folder = kGoldenRoot / std::string(method.batch_name);
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    for (const auto& file : fs::directory_iterator(folder)) {
      if (file.path().extension() != ".in") continue;
      ++inputs;
      SCOPED_TRACE(file.path().string());
      const Reading reading = Read(method, ReadAll(file.path()));
      fs::path out = file.path();
      const std::string rest = AfterHeading(ReadAll(out.replace_extension(".out")));
      EXPECT_TRUE(rest.starts_with(reading.lines)) << "the reading wrote:\n" << reading.lines;
      if (!reading.parameters) {
        // Stopped: the report holds nothing after the reading but the trailer.
        EXPECT_EQ(rest, reading.lines + trailer);
      } else {
        EXPECT_NE(rest, reading.lines + trailer) << "the method stops where the reader did not";
      }
    }
  }
  EXPECT_GT(inputs, 50);
}

TEST(ParameterReaders, GiveTheParametersAsValues) {
  const Reading bisection =
      Read(Method(MethodId::kBisection), "1\n2\n0\nnone\n x^2 - 2 # the root of two\n");
  ASSERT_TRUE(bisection.parameters);
  const auto& p = std::get<BisectionParameters>(*bisection.parameters);
  EXPECT_EQ(p.a.value(), 1.0);
  EXPECT_EQ(p.b.value(), 2.0);
  EXPECT_EQ(p.tolerance.value(), Real(0.00001L).value());  // defaulted, with the notes
  EXPECT_EQ(p.max_iterations, 100);
  EXPECT_EQ(p.function, "x^2-2");
  EXPECT_NE(bisection.lines.find("Tolerance set to default of 0.00001"), std::string::npos);

  // Addition and subtraction read the same items.
  const std::string matrices = "2\n1\n1\n2\n3\n4\n";
  for (MethodId id : {MethodId::kMatrixAddition, MethodId::kMatrixSubtraction}) {
    const Reading sum = Read(Method(id), matrices);
    ASSERT_TRUE(sum.parameters);
    const auto& m = std::get<MatrixSumParameters>(*sum.parameters);
    EXPECT_EQ(m.rows, 2);
    EXPECT_EQ(m.columns, 1);
    EXPECT_EQ(m.b(2, 1).value(), 4.0);
  }
}

}  // namespace
}  // namespace sumvelta
