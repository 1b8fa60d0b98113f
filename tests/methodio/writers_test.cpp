/*
 * Checks how numbers, matrices and trailers are laid out in a report, and what is announced when a
 * file cannot be opened or written. The fixture supplies a report path in the temporary directory
 * and gathers the announced messages in messages_. Layout tests write through a Report, finish it
 * and then compare the bytes read back from disk, so the report must have been closed or ended
 * with its trailer before ReadBack() is called.
 */
#include "methodio/writers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "methodio/messages.h"

namespace sumvelta {
namespace {

// The two rules part ways on small values: -0.00005 stays fixed with ten decimals in the first and
// turns scientific in the second. From 1000000 up both are scientific.
TEST(NumberFormats, BothRules) {
  const struct {
    long double value;
    const char* number;
    const char* precise;
  } cases[] = {
      {0, "  0.0000000000", "0.000000000000"},
      {1.5L, "  1.5000000000", "1.500000000000"},
      {-0.00005L, " -0.0000500000", "-5.0000000000E-05"},
      // 999999.99999999999 is stored as the real 1000000.
      {999999.99999999999L, " 1.0000000000E+06", " 1.0000000000E+06"},
      {1000000, " 1.0000000000E+06", " 1.0000000000E+06"},
      {1234567.8L, " 1.2345678000E+06", " 1.2345678000E+06"},
      // The real nearest to 0.0001 lies just below it: the precise rule
      // switches to scientific.
      {0.0001L, "  0.0001000000", " 1.0000000000E-04"},
      {0.00010001L, "  0.0001000100", "0.000100010000"},
      {-123456.5L, "-123456.5000000000", "-123456.500000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.value), c.number) << static_cast<double>(c.value);
    EXPECT_EQ(FormatPreciseNumber(c.value), c.precise) << static_cast<double>(c.value);
  }
  // The largest real below 1000000 still prints fixed.
  EXPECT_EQ(FormatNumber(1000000 - std::ldexp(1.0L, -20)), "999999.9999990463");
}

class ReportFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time from overwriting each other's
    // report.
    path_ = ::testing::TempDir() + "writers_test-" + std::to_string(::getpid()) + ".out";
    // The sink captures this, so TearDown() has to take it away before the fixture is destroyed.
    SetMessageSink([this](const FileMessage& m) { messages_.push_back(m); });
  }
  void TearDown() override {
    SetMessageSink(nullptr);
    std::remove(path_.c_str());
  }
  std::string ReadBack() const {
    std::FILE* f = std::fopen(path_.c_str(), "rb");
    std::string text;
    if (f == nullptr) return text;
    // c must be an int: stored in a char, the byte 0xff could not be told from EOF.
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
  }
  std::string path_;
  std::vector<FileMessage> messages_;
};

TEST_F(ReportFixture, MatrixRowsWrapAfterElevenThenTwelve) {
  Report report(path_);
  ASSERT_TRUE(report.Create());
  Matrix m;
  for (int c = 1; c <= 40; ++c) m(1, c) = c;
  WriteMatrix(report, 1, 40, m, "A Matrix");
  report.Close();
  const std::string text = ReadBack();
  std::string expected = "\n A Matrix\n";
  // A space follows each number, including the last on a line. The loops below cover 11 + 12 + 12
  // + 5 = 40 columns, with continuation lines indented by 1, 2 and 4 spaces.
  auto element = [](int v) { return FormatNumber(v) + " "; };
  for (int c = 1; c <= 11; ++c) expected += element(c);
  expected += "\n ";
  for (int c = 12; c <= 23; ++c) expected += element(c);
  expected += "\n  ";
  for (int c = 24; c <= 35; ++c) expected += element(c);
  expected += "\n    ";
  for (int c = 36; c <= 40; ++c) expected += element(c);
  expected += "\n\n";
  EXPECT_EQ(text, expected);
}

TEST_F(ReportFixture, LinearSystemAndDimensions) {
  Report report(path_);
  ASSERT_TRUE(report.Create());
  AugmentedMatrix a;
  a(1, 1) = 2;
  a(1, 2) = 1;
  // Column n + 1 holds the right-hand side: this 3 is printed under "b Vector", not in the matrix.
  a(1, 3) = 3;
  a(2, 1) = 1;
  a(2, 2) = -1;
  a(2, 3) = 0;
  WriteLinearSystem(report, 2, a);
  WriteDimensions(report, 2, 3);
  report.Close();
  EXPECT_EQ(ReadBack(),
            "The dimension is: 2\n\nThe System of Equations is:\n\n  A Matrix\n"
            "  2.0000000000   1.0000000000 \n  1.0000000000  -1.0000000000 \n\n"
            "  b Vector\n  3.0000000000\n  0.0000000000\n\n"
            " The dimension is 2 x 3.\n");
}

TEST_F(ReportFixture, MissingInputFileGivesHeadingAndMessage) {
  InputSource in;
  Report report(path_);
  EXPECT_FALSE(OpenMethodFiles("no-such-input.in", in, report, "Bisection Method"));
  ASSERT_TRUE(report.is_open());
  // The failed open has left the report open with its heading written, so the caller can still add
  // the trailer. The text is read back without a separate Close().
  WriteTermination(report);
  EXPECT_EQ(ReadBack(),
            "Bisection Method\n\nInput File: no-such-input.in\n\n"
            "\nOne or more errors were encountered during processing.\n\nProcedure terminated.\n");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].lines,
            (std::vector<std::string>{"File Not Found",
                                      "Unable to open input file:", "no-such-input.in"}));
}

TEST_F(ReportFixture, ReportThatCannotBeCreatedWritesNothing) {
  InputSource in;
  Report report("/nonexistent-dir-for-sumvelta/default.out");
  EXPECT_FALSE(OpenMethodFiles("x.in", in, report, "Title"));
  EXPECT_FALSE(report.is_open());
  ASSERT_EQ(messages_.size(), 2u);
  // The first message is about x.in, which must not exist in the working directory. The second
  // names the report without its directory and in capitals.
  EXPECT_EQ(messages_[1].lines.back(), "Unable to open output file: DEFAULT.OUT");
}

TEST_F(ReportFixture, FullDiskIsReportedNotFatal) {
  // On Linux /dev/full opens normally and refuses every write for lack of space, so Create()
  // succeeds and the failure appears later. Thousands of lines follow, yet one message is
  // expected.
  Report report("/dev/full", "DEFAULT.OUT");
  ASSERT_TRUE(report.Create());
  for (int i = 0; i < 10000; ++i) report.WriteLn("a line that will never reach the disk");
  WriteCompletion(report);
  EXPECT_TRUE(report.write_failed());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].lines[0], "Disk Full");
  EXPECT_EQ(messages_[0].lines[1], "Unable to write output file: DEFAULT.OUT");
}

}  // namespace
}  // namespace sumvelta
