// The batch command, run as a user or a script runs it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(SUMVELTA_BINARY_DIR) + "/sumvelta";

struct Result {
  int exit_code;
  std::string out;
};

// Runs the program in dir with the arguments (already quoted for the shell).
Result RunProgram(const std::string& args, const fs::path& dir = fs::temp_directory_path()) {
  const std::string command = "cd '" + dir.string() + "' && '" + kProgram + "' " + args + " 2>&1";
  std::FILE* p = ::popen(command.c_str(), "r");
  Result r{-1, {}};
  for (int c; (c = std::fgetc(p)) != EOF;) r.out += static_cast<char>(c);
  const int status = ::pclose(p);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(BatchEval, ShowsWhatTheCalculatorShows) {
  const struct {
    const char* formula;
    const char* shown;
    int exit_code;
  } cases[] = {
      {"1/3", "0.3333333333\n", 0},
      {"2*3", "6\n", 0},
      {"-5/2", "-2.5\n", 0},
      {"1.0e+12", " 1.0000000000E+12\n", 0},
      {"0.00000000005", " 5.0000000000E-11\n", 0},
      {"x", "1\n", 0},
      {"q9*2", "2\n", 0},
      {"(1+2", "Error\n", 1},
      {"1/0", "Error\n", 1},
      {"0", "0\n", 0},
  };
  for (const auto& c : cases) {
    const Result r = RunProgram(std::string("--eval '") + c.formula + "'");
    EXPECT_EQ(r.out, c.shown) << c.formula;
    EXPECT_EQ(r.exit_code, c.exit_code) << c.formula;
  }
}

class BatchRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sumvelta-batch-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  fs::path dir_;
};

TEST_F(BatchRun, ExitStatusFollowsTheReportsEnding) {
  Write("ok.in", "1\n2\n0.00001\n100\nx^2-2\n");
  Write("slow.in", "1\n2\n0.00001\n2\nx^2-2\n");
  Write("bad.in", "oops\n");
  EXPECT_EQ(RunProgram("--run bisection ok.in", dir_).exit_code, 0);
  EXPECT_NE(ReadAll(dir_ / "default.out").find("The method completed successfully."),
            std::string::npos);
  EXPECT_EQ(RunProgram("--run bisection slow.in --report slow.out", dir_).exit_code, 1);
  EXPECT_NE(ReadAll(dir_ / "slow.out").find("failed to converge after 2 iterations"),
            std::string::npos);
  EXPECT_EQ(RunProgram("--run bisection bad.in", dir_).exit_code, 1);
  EXPECT_NE(ReadAll(dir_ / "default.out").find("Procedure terminated."), std::string::npos);

  const Result missing = RunProgram("--run bisection nothere.in", dir_);
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.out, "File Not Found\nUnable to open input file:\nnothere.in\n");
}

TEST_F(BatchRun, AReportThatCannotBeWrittenIsAFailure) {
  Write("ok.in", "1\n2\n0.00001\n100\nx^2-2\n");
  const Result full = RunProgram("--run bisection ok.in --report /dev/full", dir_);
  EXPECT_EQ(full.exit_code, 1);
  EXPECT_NE(full.out.find("Unable to write output file: /dev/full"), std::string::npos) << full.out;
  const Result nowhere = RunProgram("--run bisection ok.in --report /no/such/dir/r.out", dir_);
  EXPECT_EQ(nowhere.exit_code, 1);
  EXPECT_NE(nowhere.out.find("Unable to open output file: /no/such/dir/r.out"), std::string::npos);
}

TEST(BatchUsage, ErrorsAreOneLineWithStatusTwo) {
  for (const char* args : {"--run", "--run bisection", "--run nosuch x.in", "--frobnicate",
                           "--eval", "--run bisection x.in --report"}) {
    const Result r = RunProgram(args);
    EXPECT_EQ(r.exit_code, 2) << args;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << args << ": " << r.out;
  }
  const Result help = RunProgram("--help");
  EXPECT_EQ(help.exit_code, 0);
  for (const char* name :
       {"bisection", "horner", "neville", "simpson", "euler", "matrix-add", "matrix-sub",
        "matrix-mul", "gauss", "least-squares", "power", "newton", "shooting", "poisson"}) {
    EXPECT_NE(help.out.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(RunProgram("--version").out, "Sumvelta " SUMVELTA_VERSION "\n");
}

}  // namespace

namespace {

// Every shipped example runs to the success trailer: examples/<method>.in.
TEST_F(BatchRun, EveryExampleCompletes) {
  const fs::path examples = fs::path(SUMVELTA_SOURCE_DIR) / "examples";
  int count = 0;
  for (const auto& entry : fs::directory_iterator(examples)) {
    if (entry.path().extension() != ".in") continue;
    ++count;
    const std::string method = entry.path().stem().string();
    const Result r = RunProgram("--run " + method + " '" + entry.path().string() + "' --report '" +
                                (dir_ / "example.out").string() + "'");
    EXPECT_EQ(r.exit_code, 0) << method << ": " << r.out;
  }
  EXPECT_GE(count, 14);
}

}  // namespace
