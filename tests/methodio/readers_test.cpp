/*
 * Feeds short texts to the input readers and checks both the value returned and where the input
 * stands afterwards, since the readers share one InputSource and each must leave it ready for the
 * next. Single-value lines, formulas, and blocks of numbers have different token rules, and the
 * tables of cases contrast them. The last tests turn to InputSource itself: line ends, the length
 * limit with its message, and the error codes of a failed open.
 */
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
  // The process id in the name keeps test processes running at the same time from sharing a file.
  ScratchReport()
      : path_(::testing::TempDir() + "readers_test-" + std::to_string(::getpid()) + ".out"),
        report_(path_) {
    (void)report_.Create();
  }
  ~ScratchReport() { std::remove(path_.c_str()); }
  Report& get() { return report_; }
  // Closes the report before reading, because its text is expected at path_ only after Close; call
  // this once the writing is done.
  std::string Text() {
    report_.Close();
    std::FILE* f = std::fopen(path_.c_str(), "rb");
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
  }

 private:
  // Declared before report_, because members are initialized in declaration order and report_ is
  // built from this path.
  std::string path_;
  Report report_;
};

// Spaces and commas are dropped before evaluation, so "1,5" is 15 and "2 000" is 2000, while # or
// ; starts a comment. An empty line, a bare comment and a division by zero give no value.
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
    const std::optional<Real> value = ReadRealLine(in, session);
    EXPECT_EQ(value.has_value(), c.ok) << c.line;
    if (value) {
      // The expected value goes through Real too, so both sides carry the same rounding; 1/3 would
      // otherwise differ in its last digits.
      EXPECT_EQ(value->value(), Real(c.value).value()) << c.line;
    }
    std::string rest;
    in.ReadLine(rest, 255);
    EXPECT_EQ(rest, "next") << c.line;  // the line end was consumed
  }
}

// The token runs to the next blank, so "25\t #" gives 25 but "25#" fails. 40000 is refused and
// -32768 accepted, as in a signed 16-bit range. Empty lines before the number are skipped.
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
    const std::optional<int> value = ReadIntegerLine(in);
    EXPECT_EQ(value, c.ok ? std::optional<int>(c.value) : std::nullopt) << c.text;
    std::string rest;
    in.ReadLine(rest, 255);
    // Holds for the refused tokens too: a failure still uses up its line.
    EXPECT_EQ(rest, "after") << c.text;
  }
  // At the end of the file an integer reads as 0 and counts as read.
  InputSource empty = InputSource::FromText("");
  // An empty optional would not equal 0, so this also checks that a value was returned.
  EXPECT_EQ(ReadIntegerLine(empty), 0);
}

TEST(ReadToleranceAndIterations, FallBackToDefaultsWithNotes) {
  ScratchReport report;
  // Both lines are well-formed numbers; it is their values, 0 and -1, that bring in the defaults.
  InputSource in = InputSource::FromText("0\n-1\n");
  expr::Session session;
  const Real tol = ReadTolerance(in, session, report.get());
  const int n = ReadMaxIterations(in, report.get());
  EXPECT_EQ(tol.value(), Real(0.00001L).value());
  EXPECT_EQ(n, 100);
  EXPECT_EQ(report.Text(),
            "\nAn error has occurred in Tolerance value.\nTolerance set to default of 0.00001\n\n"
            "\nAn error has occurred in Iteration value.\nIteration set to a default of 100\n\n");
}

// Blanks and the equals sign are dropped while letters stay, so "y = x^2" becomes "yx^2"; a line
// with only a comment gives an empty formula.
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
    EXPECT_EQ(ReadFormula(in), c.formula);
  }
}

TEST(BlockReaders, NumbersMayRunOverLinesAndTheRestOfARowIsSkipped) {
  Coefficients a;
  // Degree 3 takes four numbers, highest power first: 1 goes to a[3] and 2 to a[0].
  InputSource coefficients = InputSource::FromText("1 -3 0 2\n");
  EXPECT_TRUE(ReadCoefficients(coefficients, 3, a));
  EXPECT_EQ(a[3].value(), 1.0);
  EXPECT_EQ(a[2].value(), -3.0);
  EXPECT_EQ(a[1].value(), 0.0);
  EXPECT_EQ(a[0].value(), 2.0);

  Matrix m;
  InputSource commented = InputSource::FromText("1 2 3 # first\r\n4 5 6\r\n");
  EXPECT_TRUE(ReadMatrix(commented, 2, 3, m));
  EXPECT_EQ(m(2, 3).value(), 6.0);

  // Row 1 takes 1 and 2, then 3 from the second line; the 4 and 5 left there are dropped, so row 2
  // starts at 6.
  InputSource split = InputSource::FromText("1 2\n3 4 5\n6 7 8\n");
  EXPECT_TRUE(ReadMatrix(split, 2, 3, m));
  EXPECT_EQ(m(1, 3).value(), 3.0);
  EXPECT_EQ(m(2, 1).value(), 6.0);
  EXPECT_EQ(m(2, 3).value(), 8.0);

  // A short file reads zeros without failing.
  InputSource short_file = InputSource::FromText("9");
  EXPECT_TRUE(ReadMatrix(short_file, 2, 2, m));
  EXPECT_EQ(m(1, 1).value(), 9.0);
  EXPECT_EQ(m(2, 2).value(), 0.0);
}

TEST(BlockReaders, BadTokensFail) {
  // Block numbers are plain literals, not expressions: "1,5" and "1/3", which ReadRealLine
  // accepts, fail here. The leading 1 is valid, so the failure comes from the second token.
  for (const char* token : {"1,5", "12#", "1/3", "1E39", "--1", "1e", "."}) {
    Matrix m;
    InputSource in = InputSource::FromText(std::string("1 ") + token + "\n");
    EXPECT_FALSE(ReadMatrix(in, 1, 2, m)) << token;
  }
  DataArray x, y;
  InputSource points = InputSource::FromText("1 2\n3 x\n");
  EXPECT_FALSE(ReadDataPoints(points, 2, x, y));
  // A number may lack its leading digit, and an exponent is allowed: -4e1 is -40.
  InputSource good = InputSource::FromText("1 2\n.5 -4e1\n");
  EXPECT_TRUE(ReadDataPoints(good, 2, x, y));
  EXPECT_EQ(y[2].value(), -40.0);
}

TEST(ReadVector, ReadsDoublesAndDropsTheRestOfTheLine) {
  Vector v;
  InputSource in = InputSource::FromText("0.1 2 3 extra\nnext");
  EXPECT_TRUE(ReadVector(in, 3, v));
  EXPECT_EQ(v[1].value(), 0.1);  // double, not real, precision
  std::string rest;
  in.ReadLine(rest, 255);
  EXPECT_EQ(rest, "next");
}

TEST(InputSource, LineEndsAndCtrlZ) {
  // A lone \r ends a line just as \n and \r\n do. Ctrl-Z ends the input, so the fifth read is
  // empty and "e" is never seen. The literal is split because e is a hex digit and would join the
  // \x1a escape.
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
  // These wrappers give the readers one signature, so a table of function pointers can run them
  // through the same steps.
  expr::Session session;
  return ReadRealLine(in, session).has_value();
}
bool ReadsIntegerLine(InputSource& in) {
  return ReadIntegerLine(in).has_value();
}
bool ReadsFormula(InputSource& in) {
  // An empty formula is how ReadFormula shows that nothing was read.
  return !ReadFormula(in).empty();
}
bool ReadsMatrixRow(InputSource& in) {
  Matrix m;
  return ReadMatrix(in, 1, 1, m);
}
bool ReadsVector(InputSource& in) {
  Vector v;
  return ReadVector(in, 1, v);
}

// A line beyond the limit is read no further: every reader that meets it
// fails, nothing after it is read, and the message says which line.
TEST(InputSource, AnOverlongLineStopsTheReadingWithOneMessage) {
  std::vector<std::vector<std::string>> messages;
  SetMessageSink([&](const FileMessage& m) { messages.push_back(m.lines); });
  // One character over the limit by itself, so any line containing it is too long.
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
  EXPECT_EQ(ReadIntegerLine(in), 5);
  EXPECT_TRUE(messages.empty());
  // The sink refers to the local messages, so it is detached while that vector still exists.
  SetMessageSink(nullptr);
}

// The DOS codes are 2 for a missing file, 3 for a missing directory and 5 for access denied, which
// is also the answer for a directory given as the file.
TEST(InputSource, OpenFailuresCarryDosCodes) {
  InputSource in;
  const struct {
    std::string path;
    int code;
  } cases[] = {
      {"/nonexistent-dir-for-sumvelta/x.in", 3},
      {::testing::TempDir() + "no-such-file.in", 2},
      {::testing::TempDir(), 5},
  };
  for (const auto& c : cases) {
    const OpenResult opened = in.OpenFile(c.path);
    EXPECT_FALSE(opened) << c.path;
    EXPECT_EQ(opened.error_code, c.code) << c.path;
  }

  // No descriptor left: said so, not as an undetermined error.
  const std::string file = ::testing::TempDir() + "readers_test-open.in";
  // Created before the limit is set, so the open in the child can fail only for want of a
  // descriptor.
  std::fclose(std::fopen(file.c_str(), "w"));
  // The limit is set in a child because it applies to the whole process, and a lowered hard limit
  // cannot be raised again without privilege.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // With a limit of 0 no new descriptor can be allocated, though those already open keep
    // working.
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_NOFILE, &none);
    InputSource source;
    const OpenResult opened = source.OpenFile(file);
    ::_exit(!opened && IoErrorReason(opened.error_code) == "Too Many Open Files" ? 0 : 1);
  }
  // Starts at 0 and is filled by waitpid; the input is removed only after the child has ended.
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::remove(file.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace sumvelta
