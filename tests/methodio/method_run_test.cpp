/*
 * Passes two small methods to RunMethod and checks the outcome flags, plus the exact report text
 * for the one that overflows. Both methods open an empty input through OpenMethodFiles, which
 * writes the title and input name at the head of the report. The overflowing method leaves its row
 * unfinished and the completing one returns normally, so the two runs show opposite flags.
 */
#include "methodio/method_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "methodio/writers.h"

namespace sumvelta {
namespace {

// Binary mode keeps line ends as stored; a file that cannot be opened gives an empty string.
std::string ReadBack(const std::string& path) {
  std::string text;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
  }
  return text;
}

// A method that overflows in the middle of a table row.
MethodEnding OverflowingMethod(const std::string& name, Report& report, expr::Session&) {
  InputSource in;
  if (!OpenMethodFiles(name, in, report, "Overflow")) return MethodEnding::kStopped;
  Real big = 1E38L;
  report.Write("row");
  // 1E38 + 1E38 is 2E38; the expected report has "row" but no number after it, so kFinished is
  // never returned.
  Real sum = big + big;  // beyond the real range
  WriteNumberLn(report, " ", sum, "");
  return MethodEnding::kFinished;
}

MethodEnding CompletingMethod(const std::string& name, Report& report, expr::Session&) {
  InputSource in;
  OpenMethodFiles(name, in, report, "Fine");
  WriteCompletion(report);
  return MethodEnding::kFinished;
}

TEST(RunMethod, AnOverflowEndsTheMethodWithALineAndTheTrailer) {
  const std::string path =
      ::testing::TempDir() + "method_run_test-" + std::to_string(::getpid()) + ".out";
  const std::string input =
      ::testing::TempDir() + "method_run_test-" + std::to_string(::getpid()) + ".in";
  std::fclose(std::fopen(input.c_str(), "wb"));
  Report report(path);
  expr::Session session;
  const MethodOutcome outcome = RunMethod(OverflowingMethod, input, report, session);
  EXPECT_FALSE(outcome.completed);
  EXPECT_TRUE(outcome.terminated);
  // Read while report is still alive, so RunMethod itself must have put the finished text at path.
  EXPECT_EQ(ReadBack(path), "Overflow\n\nInput File: " + input + "\n\nrow\n\n" + kOverflowLine +
                                "\n\nOne or more errors were encountered during processing.\n\n"
                                "Procedure terminated.\n");

  Report second(path);
  const MethodOutcome fine = RunMethod(CompletingMethod, input, second, session);
  EXPECT_TRUE(fine.completed);
  EXPECT_FALSE(fine.terminated);
  std::remove(path.c_str());
  std::remove(input.c_str());
}

}  // namespace
}  // namespace sumvelta
