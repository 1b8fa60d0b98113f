#include "methodio/readers.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "expr/session.h"
#include "methodio/messages.h"

namespace sumvelta {
namespace {

// A report that goes nowhere, for readers that may write default notes.
class ScratchReport {
 public:
  ScratchReport()
      : path_(::testing::TempDir() + "readers_test-" + std::to_string(::getpid()) + ".out"),
        report_(path_) {
    int error;
    report_.Create(error);
  }
  ~ScratchReport() { std::remove(path_.c_str()); }
  Report& get() { return report_; }
  std::string Text() {
    report_.Close();
    std::FILE* f = std::fopen(path_.c_str(), "rb");
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
  }

 private:
  std::string path_;
  Report report_;
};

TEST(ReadRealLine, CleansAndEvaluatesTheLine) {
  expr::Session session;
  const struct {
    const char* line;
    bool ok;
    long double value;
  } cases[] = {
      {"0.0001\t# Tolerance", true, 0.0001L},
      {"1,5", true, 15},
      {"-2.5 ; start", true, -2.5L},
      {"( 1 + 2 ) * 3 # x", true, 9},
      {"2 000", true, 2000},
      {"1/3", true, 1.0L / 3},
      {"2^0.5", true, 1.41421356237309504880L},
      {"# only a comment", false, 0},
      {"", false, 0},
      {"1/0", false, 0},
  };
  for (const auto& c : cases) {
    InputSource in = InputSource::FromText(std::string(c.line) + "\r\nnext\r\n");
    Real value = 99;
    bool ok = !c.ok;
    ReadRealLine(in, session, value, ok);
    EXPECT_EQ(ok, c.ok) << c.line;
    EXPECT_EQ(value.value(), Real(c.value).value()) << c.line;
    std::string rest;
    in.ReadLine(rest, 255);
    EXPECT_EQ(rest, "next") << c.line;  // the line end was consumed
  }
}

TEST(ReadIntegerLine, TokenRulesAndLineSkipping) {
  const struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"25\t # Maximum Iterations\n", true, 25},
      {"+25\n", true, 25},
      {"-7 junk\n", true, -7},
      {"25#\n", false, 0},
      {"abc\n", false, 0},
      {"1.5\n", false, 0},
      {"40000\n", false, 0},
      {"-32768\n", true, -32768},
      {"\n\n  12 rest\n", true, 12},
  };
  for (const auto& c : cases) {
    InputSource in = InputSource::FromText(std::string(c.text) + "after\n");
    int value = 99;
    bool ok = !c.ok;
    ReadIntegerLine(in, value, ok);
    EXPECT_EQ(ok, c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    std::string rest;
    in.ReadLine(rest, 255);
    EXPECT_EQ(rest, "after") << c.text;
  }
  // At the end of the file an integer reads as 0 and counts as read.
  InputSource empty = InputSource::FromText("");
  int value = 99;
  bool ok = false;
  ReadIntegerLine(empty, value, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(value, 0);
}

TEST(ReadToleranceAndIterations, FallBackToDefaultsWithNotes) {
  ScratchReport report;
  InputSource in = InputSource::FromText("0\n-1\n");
  Real tol;
  int n;
  expr::Session session;
  ReadTolerance(in, session, report.get(), tol);
  ReadMaxIterations(in, report.get(), n);
  EXPECT_EQ(tol.value(), Real(0.00001L).value());
  EXPECT_EQ(n, 100);
  EXPECT_EQ(report.Text(),
            "\nAn error has occurred in Tolerance value.\nTolerance set to default of 0.00001\n\n"
            "\nAn error has occurred in Iteration value.\nIteration set to a default of 100\n\n");
}

TEST(ReadFormula, KeepsTheLanguagesCharacters) {
  const struct {
    const char* line;
    const char* formula;
  } cases[] = {
      {"  5*(x^y) - 1   # comment", "5*(x^y)-1"},
      {"y = x^2", "yx^2"},
      {"# nothing", ""},
      {"sin(x)\t # Function", "sin(x)"},
  };
  for (const auto& c : cases) {
    InputSource in = InputSource::FromText(c.line);
    std::string line;
    EXPECT_EQ(ReadFormula(in, line), c.formula);
    EXPECT_EQ(line, c.formula);
  }
}

TEST(BlockReaders, NumbersMayRunOverLinesAndTheRestOfARowIsSkipped) {
  Coefficients a;
  bool ok;
  InputSource coefficients = InputSource::FromText("1 -3 0 2\n");
  ReadCoefficients(coefficients, 3, a, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(a[3].value(), 1.0);
  EXPECT_EQ(a[2].value(), -3.0);
  EXPECT_EQ(a[1].value(), 0.0);
  EXPECT_EQ(a[0].value(), 2.0);

  Matrix m;
  InputSource commented = InputSource::FromText("1 2 3 # first\r\n4 5 6\r\n");
  ReadMatrix(commented, 2, 3, m, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(m(2, 3).value(), 6.0);

  InputSource split = InputSource::FromText("1 2\n3 4 5\n6 7 8\n");
  ReadMatrix(split, 2, 3, m, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(m(1, 3).value(), 3.0);
  EXPECT_EQ(m(2, 1).value(), 6.0);
  EXPECT_EQ(m(2, 3).value(), 8.0);

  // A short file reads zeros without failing.
  InputSource short_file = InputSource::FromText("9");
  ReadMatrix(short_file, 2, 2, m, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(m(1, 1).value(), 9.0);
  EXPECT_EQ(m(2, 2).value(), 0.0);
}

TEST(BlockReaders, BadTokensFail) {
  for (const char* token : {"1,5", "12#", "1/3", "1E39", "--1", "1e", "."}) {
    Matrix m;
    bool ok = true;
    InputSource in = InputSource::FromText(std::string("1 ") + token + "\n");
    ReadMatrix(in, 1, 2, m, ok);
    EXPECT_FALSE(ok) << token;
  }
  DataArray x, y;
  bool ok = true;
  InputSource points = InputSource::FromText("1 2\n3 x\n");
  ReadDataPoints(points, 2, x, y, ok);
  EXPECT_FALSE(ok);
  ok = true;
  InputSource good = InputSource::FromText("1 2\n.5 -4e1\n");
  ReadDataPoints(good, 2, x, y, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(y[2].value(), -40.0);
}

TEST(ReadVector, ReadsDoublesAndDropsTheRestOfTheLine) {
  Vector v;
  bool ok;
  InputSource in = InputSource::FromText("0.1 2 3 extra\nnext");
  ReadVector(in, 3, v, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(v[1].value(), 0.1);  // double, not real, precision
  std::string rest;
  in.ReadLine(rest, 255);
  EXPECT_EQ(rest, "next");
}

TEST(InputSource, LineEndsAndCtrlZ) {
  InputSource in = InputSource::FromText(
      "a\r\nb\nc\rd\x1a"
      "e\n");
  std::string line;
  for (const char* expected : {"a", "b", "c", "d", ""}) {
    in.ReadLine(line, 255);
    EXPECT_EQ(line, expected);
  }
}

// One item of each kind of reader; true when it was read.
bool ReadsValueLine(InputSource& in) {
  expr::Session session;
  Real v;
  bool ok;
  ReadRealLine(in, session, v, ok);
  return ok;
}
bool ReadsIntegerLine(InputSource& in) {
  int v;
  bool ok;
  ReadIntegerLine(in, v, ok);
  return ok;
}
bool ReadsFormula(InputSource& in) {
  std::string line;
  return !ReadFormula(in, line).empty();
}
bool ReadsMatrixRow(InputSource& in) {
  Matrix m;
  bool ok;
  ReadMatrix(in, 1, 1, m, ok);
  return ok;
}
bool ReadsVector(InputSource& in) {
  Vector v;
  bool ok;
  ReadVector(in, 1, v, ok);
  return ok;
}

// A line beyond the limit is read no further: every reader that meets it
// fails, nothing after it is read, and the message says which line.
TEST(InputSource, AnOverlongLineStopsTheReadingWithOneMessage) {
  std::vector<std::vector<std::string>> messages;
  SetMessageSink([&](const FileMessage& m) { messages.push_back(m.lines); });
  const std::string wide(kMaxInputLine + 1, '7');
  const std::string longest(kMaxInputLine, '7');
  const struct {
    const char* what;
    bool (*read)(InputSource&);  // true when the item was read
  } readers[] = {
      {"value line", ReadsValueLine}, {"integer line", ReadsIntegerLine},
      {"formula", ReadsFormula},      {"matrix row", ReadsMatrixRow},
      {"vector", ReadsVector},
  };
  for (const auto& r : readers) {
    messages.clear();
    // The number first, then the rest of its line beyond the limit.
    InputSource in = InputSource::FromText("1\r\n1 " + wide + "\n1\n");
    EXPECT_TRUE(r.read(in)) << r.what;
    EXPECT_FALSE(r.read(in)) << r.what;
    EXPECT_TRUE(in.failed()) << r.what;
    EXPECT_EQ(in.Peek(), InputSource::kEnd) << r.what << ": the next line is never reached";
    EXPECT_FALSE(r.read(in)) << r.what;
    ASSERT_EQ(messages.size(), 1u) << r.what;
    EXPECT_EQ(messages[0],
              (std::vector<std::string>{
                  "Line Too Long", "Line 2 is longer than 65536 characters in the input file:"}));
  }
  // Up to the limit a line reads as any other.
  messages.clear();
  InputSource in = InputSource::FromText(longest + "\n5\n");
  in.SkipLine();
  int value = 0;
  bool ok = false;
  ReadIntegerLine(in, value, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(value, 5);
  EXPECT_TRUE(messages.empty());
  SetMessageSink(nullptr);
}

TEST(InputSource, OpenFailuresCarryDosCodes) {
  InputSource in;
  int code = 0;
  EXPECT_FALSE(in.OpenFile("/nonexistent-dir-for-sumvelta/x.in", code));
  EXPECT_EQ(code, 3);
  EXPECT_FALSE(in.OpenFile(::testing::TempDir() + "no-such-file.in", code));
  EXPECT_EQ(code, 2);
  EXPECT_FALSE(in.OpenFile(::testing::TempDir(), code));
  EXPECT_EQ(code, 5);

  // No descriptor left: said so, not as an undetermined error.
  const std::string file = ::testing::TempDir() + "readers_test-open.in";
  std::fclose(std::fopen(file.c_str(), "w"));
  const pid_t pid = ::fork();
  if (pid == 0) {
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_NOFILE, &none);
    InputSource source;
    int error = 0;
    const bool opened = source.OpenFile(file, error);
    ::_exit(!opened && IoErrorReason(error) == "Too Many Open Files" ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::remove(file.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace sumvelta
