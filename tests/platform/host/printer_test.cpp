// The printer sink: a job appended to a file or device, or piped to a
// command run without a shell, and the reasons when it does not get through.

#include "platform/host/printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace host {
namespace {

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("printer-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::filesystem::path dir_;
};

TEST_F(PrinterTest, JobsAreAppendedToAFileWholeAndUnchanged) {
  const std::string path = (dir_ / "lpt1").string();
  const std::string job1("\x1b*t150R\0\xFF\r\n", 10);
  std::string error;
  ASSERT_TRUE(SendPrintJobTo(path, job1, error)) << error;
  ASSERT_TRUE(SendPrintJobTo(path, "\f", error)) << error;
  EXPECT_EQ(Read("lpt1"), job1 + "\f");
  EXPECT_FALSE(SendPrintJobTo((dir_ / "no/such/dir").string(), "x", error));
  EXPECT_EQ(error,
            "cannot open " + (dir_ / "no/such/dir").string() + ": No such file or directory");
}

TEST_F(PrinterTest, ACommandReadsTheJobOnItsStandardInput) {
  const std::string out = (dir_ / "my job.pcl").string();
  std::string error;
  const std::string job(200000, 'x');  // more than a pipe holds at once
  ASSERT_TRUE(SendPrintJobTo("|tee '" + out + "'", job, error)) << error;
  EXPECT_EQ(Read("my job.pcl"), job);
}

TEST_F(PrinterTest, ACommandThatFailsGivesItsReason) {
  struct Case {
    const char* setting;
    const char* error;
  };
  const Case cases[] = {
      {"|false", "false ended with exit status 1"},
      {"|sh -c 'echo out of paper >&2; exit 3'", "sh ended with exit status 3: out of paper"},
      // Its message names the command itself; the redirection is an argument.
      {"|sh -c 'echo sh: cannot print >&2; exit 1' > out.txt",
       "sh ended with exit status 1: sh: cannot print (the printer command runs without a shell)"},
      {"|sh -c 'kill -9 $$'", "sh ended on signal 9 (Killed)"},
      {"|no-such-printer-command",
       "cannot start no-such-printer-command: No such file or directory"},
      {"|", "the printer command is empty"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(SendPrintJobTo(std::string(c.setting), "job", error)) << c.setting;
    EXPECT_EQ(error, c.error) << c.setting;
  }
}

// Unset, the job goes to lp: where there is none the reason says how to
// print without it; an lp that fails gives its own reason only.
TEST_F(PrinterTest, WithoutLpTheReasonSaysHowToSetThePrinter) {
  const char* old_path = std::getenv("PATH");
  const std::string saved = old_path != nullptr ? old_path : "";
  std::filesystem::create_directory(dir_ / "bin");
  ::setenv("PATH", (dir_ / "bin").c_str(), 1);
  std::string error;
  EXPECT_FALSE(SendPrintJobTo(std::nullopt, "job", error));
  EXPECT_EQ(error, "cannot start lp: No such file or directory" + std::string(kNoLpHint));
  EXPECT_NE(error.find("SUMVELTA_PRINTER=/tmp/print.txt"), std::string::npos);

  const auto lp = dir_ / "bin" / "lp";
  std::ofstream(lp) << "#!/bin/sh\necho lp: no default destination >&2\nexit 1\n";
  std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
  EXPECT_FALSE(SendPrintJobTo(std::string(), "job", error));
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(error, "lp ended with exit status 1: lp: no default destination");
}

TEST_F(PrinterTest, ACommandThatStopsReadingDoesNotEndTheProgram) {
  std::string error;
  EXPECT_FALSE(SendPrintJobTo(std::string("|true"), std::string(1 << 20, 'x'), error));
  EXPECT_EQ(error, "cannot send the job to true: Broken pipe");
}

}  // namespace
}  // namespace host
