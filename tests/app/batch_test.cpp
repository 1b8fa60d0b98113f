// The batch command, run as a user or a script runs it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The build passes the directory in as a string literal.
const std::string kProgram = std::string(SUMVELTA_BINARY_DIR) + "/sumvelta";

// What one run left behind: its exit status, or -1 when there was no normal exit, and its output
// with standard error mixed in.
struct Result {
  int exit_code;
  std::string out;
};

// Runs the program in dir with the arguments (already quoted for the shell);
// out holds what it writes on standard error and standard output. Standard
// error still reaches out when redirect (shell redirections) moves or closes
// standard output.
Result RunProgram(const std::string& args, const fs::path& dir = fs::temp_directory_path(),
                  const std::string& redirect = "") {
  const std::string command =
      "cd '" + dir.string() + "' && '" + kProgram + "' " + args + " 2>&1 " + redirect;
  std::FILE* p = ::popen(command.c_str(), "r");
  Result r{-1, {}};
  for (int c; (c = std::fgetc(p)) != EOF;) r.out += static_cast<char>(c);
  const int status = ::pclose(p);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string ReadAll(const fs::path& path) {
  // A file that cannot be opened reads as an empty string, so a later search in it fails the test
  // instead of stopping it.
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
    // The process number keeps test processes that run side by side out of each other's files.
    dir_ = fs::temp_directory_path() / ("sumvelta-batch-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // program starts.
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
  EXPECT_EQ(missing.out,
            "sumvelta: File Not Found\nsumvelta: Unable to open input file:\n"
            "sumvelta: nothere.in\n");
}

// --format writes the trace instead of the report, to default.csv or
// default.json unless --report names the file; the exit status is the run's;
// --steps adds the marked lines to the report.
TEST_F(BatchRun, FormatWritesTheTraceAndStepsAddMarkedLines) {
  Write("ok.in", "1\n2\n0.00001\n100\nx^2-2\n");
  Write("slow.in", "1\n2\n0.00001\n2\nx^2-2\n");
  ASSERT_EQ(RunProgram("--run bisection ok.in --format csv", dir_).exit_code, 0);
  EXPECT_FALSE(fs::exists(dir_ / "default.out"));
  const std::string csv = ReadAll(dir_ / "default.csv");
  EXPECT_TRUE(
      csv.starts_with("run\r\nmethod,title,input,ending,message\r\n"
                      "bisection,Bisection Method,ok.in,completed,"))
      << csv;
  EXPECT_NE(csv.find("\r\niterations\r\nn,a,b,p,"), std::string::npos) << csv;

  EXPECT_EQ(RunProgram("--run bisection slow.in --format json", dir_).exit_code, 1);
  const std::string json = ReadAll(dir_ / "default.json");
  EXPECT_NE(json.find("\"kind\": \"ended\""), std::string::npos) << json;
  EXPECT_NE(json.find("failed to converge after 2 iterations"), std::string::npos) << json;

  ASSERT_EQ(RunProgram("--run bisection ok.in --steps --report r.out", dir_).exit_code, 0);
  EXPECT_NE(ReadAll(dir_ / "r.out").find("\n| f(a) ="), std::string::npos);
  ASSERT_EQ(RunProgram("--run bisection ok.in --format json --report /dev/stdout", dir_).exit_code,
            0);

  const struct {
    const char* args;
    const char* error;
  } refused[] = {
      {"--run bisection ok.in --format", "--format needs csv, json or html"},
      {"--run bisection ok.in --format xml", "unknown format 'xml': csv, json or html"},
  };
  for (const auto& c : refused) {
    const Result r = RunProgram(c.args, dir_);
    EXPECT_EQ(r.exit_code, 2) << c.args;
    EXPECT_NE(r.out.find(c.error), std::string::npos) << r.out;
  }
  // The trace is never written over its own input either, and says so once.
  for (const char* format : {"csv", "json", "html"}) {
    const Result over = RunProgram(
        std::string("--run bisection ok.in --format ") + format + " --report ok.in", dir_);
    EXPECT_EQ(over.exit_code, 1) << format;
    EXPECT_EQ(over.out,
              "sumvelta: The report would overwrite the input file.\n"
              "sumvelta: Unable to open output file: ok.in\n")
        << format;
    EXPECT_EQ(ReadAll(dir_ / "ok.in"), "1\n2\n0.00001\n100\nx^2-2\n") << format;
  }
}

// --format html writes the run's page to default.html (or the --report
// file): the report, the Steps lines even without --steps, and the graphs;
// the exit status is the run's, and a page is written for a run that
// stopped too.
TEST_F(BatchRun, FormatHtmlWritesTheRunsPage) {
  Write("ok.in", "1\n2\n0.00001\n100\nx^2-2\n");
  Write("bad.in", "oops\n");
  ASSERT_EQ(RunProgram("--run bisection ok.in --format html", dir_).exit_code, 0);
  EXPECT_FALSE(fs::exists(dir_ / "default.out"));
  const std::string page = ReadAll(dir_ / "default.html");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n")) << page.substr(0, 80);
  EXPECT_NE(page.find("The method completed successfully."), std::string::npos);
  EXPECT_NE(page.find("<h2>Steps</h2>\n<pre>| "), std::string::npos);
  std::size_t graphs = 0;
  for (std::size_t at = page.find("<svg "); at != std::string::npos;
       at = page.find("<svg ", at + 1))
    ++graphs;
  EXPECT_EQ(graphs, 2u);

  EXPECT_EQ(RunProgram("--run bisection bad.in --format html --report bad.html", dir_).exit_code,
            1);
  const std::string stopped = ReadAll(dir_ / "bad.html");
  EXPECT_NE(stopped.find("Procedure terminated."), std::string::npos);
  EXPECT_EQ(stopped.find("<svg "), std::string::npos);
}

// The formula variables start at 1, as on the desktop: the same file gives
// the same report in both.
TEST_F(BatchRun, FormulaVariablesStartAsOnTheDesktop) {
  Write("q5.in", "0\n1\n2\nq5+y*z\n");
  ASSERT_EQ(RunProgram("--run simpson q5.in", dir_).exit_code, 0);
  EXPECT_NE(ReadAll(dir_ / "default.out")
                .find("evaluated from:   0.0000000000 to   1.0000000000 is =   2.0000000000\n"),
            std::string::npos)
      << ReadAll(dir_ / "default.out");
}

TEST_F(BatchRun, AReportThatCannotBeWrittenIsAFailure) {
  Write("ok.in", "1\n2\n0.00001\n100\nx^2-2\n");
  const Result full = RunProgram("--run bisection ok.in --report /dev/full", dir_);
  EXPECT_EQ(full.exit_code, 1);
  EXPECT_NE(full.out.find("Unable to write output file: /dev/full"), std::string::npos) << full.out;
  const Result nowhere = RunProgram("--run bisection ok.in --report /no/such/dir/r.out", dir_);
  EXPECT_EQ(nowhere.exit_code, 1);
  EXPECT_EQ(nowhere.out,
            "sumvelta: Path Not Found\n"
            "sumvelta: Unable to open output file: /no/such/dir/r.out\n");
}

// The report is never its own input: nothing is written, the input stays.
TEST_F(BatchRun, AReportThatWouldOverwriteItsInputIsRefused) {
  const std::string input = "1\n2\n0.00001\n100\nx^2-2\n";
  Write("x.in", input);
  Write("default.out", input);
  for (const char* args : {"--run bisection x.in --report x.in", "--run bisection default.out"}) {
    const Result r = RunProgram(args, dir_);
    EXPECT_EQ(r.exit_code, 1) << args;
    EXPECT_NE(r.out.find("sumvelta: The report would overwrite the input file.\n"),
              std::string::npos)
        << args << ": " << r.out;
  }
  EXPECT_EQ(ReadAll(dir_ / "x.in"), input);
  EXPECT_EQ(ReadAll(dir_ / "default.out"), input);
}

// Whether the process pid is writing a file in dir that is not in place
// yet: a scratch name there, or a file it holds open that has no name.
bool WritingUnfinishedFile(pid_t pid, const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().starts_with(".")) return true;
  }
  std::error_code error;
  for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    const std::string target = fs::read_symlink(e.path(), error).string();
    if (target.starts_with(dir.string() + "/") && target.ends_with("(deleted)")) return true;
  }
  return false;
}

// A run ended by a signal leaves the previous report as it was, and
// nothing unfinished beside it: whatever the signal, SIGKILL too.
TEST_F(BatchRun, AnInterruptedRunKeepsThePreviousReport) {
  Write("default.out", "the previous report\n");
  // Thousands of sweeps over a 40 x 40 mesh: seconds of work.
  Write("long.in", "0\n1\n0\n1\n40\n40\n1E-30\n32767\nx*y+sin(x)\n0\n0\n0\n0\n");
  for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGUSR1, SIGALRM, SIGXCPU, SIGKILL}) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (::chdir(dir_.c_str()) == 0) {
        ::execl(kProgram.c_str(), kProgram.c_str(), "--run", "poisson", "long.in",
                static_cast<char*>(nullptr));
      }
      ::_exit(127);
    }
    bool started = false;
    for (int i = 0; i < 1000 && !started; ++i) {  // up to 10 s on a loaded machine
      started = WritingUnfinishedFile(child, dir_);
      if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "the run never started its report";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig;
    EXPECT_EQ(ReadAll(dir_ / "default.out"), "the previous report\n") << sig;
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir_)) left.insert(e.path().filename());
    EXPECT_EQ(left, (std::set<std::string>{"default.out", "long.in"})) << sig;
  }
}

// A device named as the report is written in place: /dev/stdout shows it,
// on a pipe and in a file it is redirected to (appended to by ">>"), and
// /dev/stdout stays what it was.
TEST_F(BatchRun, TheReportCanGoToStandardOutput) {
  Write("ok.in", "1\n2\n0.00001\n100\nx^2-2\n");
  const Result r = RunProgram("--run bisection ok.in --report /dev/stdout", dir_);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(r.out.starts_with("Bisection Method\n\nInput File: ok.in\n")) << r.out;
  EXPECT_FALSE(fs::exists(dir_ / "default.out"));

  const Result to_file = RunProgram("--run bisection ok.in --report /dev/stdout", dir_, ">r.txt");
  EXPECT_EQ(to_file.exit_code, 0) << to_file.out;
  const std::string report = ReadAll(dir_ / "r.txt");
  EXPECT_TRUE(report.starts_with("Bisection Method\n\nInput File: ok.in\n")) << report;
  EXPECT_NE(report.find("The method completed successfully."), std::string::npos) << report;
  Write("log.txt", "before\n");
  EXPECT_EQ(RunProgram("--run bisection ok.in --report /dev/fd/1", dir_, ">>log.txt").exit_code, 0);
  EXPECT_EQ(ReadAll(dir_ / "log.txt"), "before\n" + report);
  EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
  EXPECT_FALSE(fs::exists(dir_ / "default.out"));
}

// Under a file-size limit (ulimit -f) a report that does not fit is a
// failure with its reason: the program is not killed, the previous report
// stays and nothing is left beside it.
TEST_F(BatchRun, AFileSizeLimitIsAWriteError) {
  // Thousands of lines of iterations: more than the 1 KiB the limit allows.
  Write("long.in", "1\n2\n1E-30\n2000\nx^2-2\n");
  Write("default.out", "the previous report\n");
  const std::string command = "cd '" + dir_.string() + "' && (ulimit -f 1; '" + kProgram +
                              "' --run bisection long.in 2>&1; echo \"status $?\")";
  std::FILE* p = ::popen(command.c_str(), "r");
  std::string out;
  for (int c; (c = std::fgetc(p)) != EOF;) out += static_cast<char>(c);
  ::pclose(p);
  EXPECT_EQ(out,
            "sumvelta: File Too Large\n"
            "sumvelta: Unable to write output file: DEFAULT.OUT\n"
            "sumvelta: The previous report is unchanged.\n"
            "status 1\n");
  EXPECT_EQ(ReadAll(dir_ / "default.out"), "the previous report\n");
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(dir_)) left.insert(e.path().filename());
  EXPECT_EQ(left, (std::set<std::string>{"default.out", "long.in"}));
}

// An input line beyond the limit is not read to its end: the run stops at
// the item it was reading and says why.
TEST_F(BatchRun, AnOverlongInputLineStopsTheRunWithAMessage) {
  Write("wide.in", "1\n" + std::string(100000, '2') + "\n0.00001\n100\nx^2-2\n");
  const Result r = RunProgram("--run bisection wide.in", dir_);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out,
            "sumvelta: Line Too Long\n"
            "sumvelta: Line 2 is longer than 65536 characters in the input file:\n"
            "sumvelta: wide.in\n");
  const std::string report = ReadAll(dir_ / "default.out");
  EXPECT_NE(report.find("An error has occurred in EndPoint B value."), std::string::npos) << report;
  EXPECT_NE(report.find("Procedure terminated."), std::string::npos) << report;
}

// A file named like an option is still a file when written as a path.
TEST_F(BatchRun, AFileNamedLikeAnOptionIsGivenAsAPath) {
  Write("--report", "1\n2\n0.00001\n100\nx^2-2\n");
  EXPECT_EQ(RunProgram("--run bisection ./--report --report ./-r.out", dir_).exit_code, 0);
  EXPECT_NE(ReadAll(dir_ / "-r.out").find("Input File: ./--report\n"), std::string::npos);
}

// Closed standard descriptors: no report and no message lands on them.
TEST_F(BatchRun, ClosedStandardDescriptorsAreNeverTheReport) {
  const std::string heading_and_trailer =
      "Bisection Method\n\nInput File: nothere.in\n\n"
      "\nOne or more errors were encountered during processing.\n\nProcedure terminated.\n";
  for (const char* closed : {"<&-", ">&-", "2>&-", "<&- >&- 2>&-"}) {
    fs::remove(dir_ / "default.out");
    const std::string command = "cd '" + dir_.string() + "' && ('" + kProgram +
                                "' --run bisection nothere.in " + closed + ") 2>/dev/null; echo $?";
    std::FILE* p = ::popen(command.c_str(), "r");
    std::string out;
    for (int c; (c = std::fgetc(p)) != EOF;) out += static_cast<char>(c);
    ::pclose(p);
    EXPECT_EQ(out.substr(out.size() - 2), "1\n") << closed;
    EXPECT_EQ(ReadAll(dir_ / "default.out"), heading_and_trailer) << closed;
  }
}

// Names reach the terminal with their control characters made visible.
TEST_F(BatchRun, ControlCharactersInNamesAreShownVisibly) {
  const Result r = RunProgram("--run bisection \"$(printf 'a\\nb\\033[2J.in')\"", dir_);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out,
            "sumvelta: File Not Found\nsumvelta: Unable to open input file:\n"
            "sumvelta: a\\x0ab\\x1b[2J.in\n");
  EXPECT_NE(ReadAll(dir_ / "default.out").find("Input File: a\\x0ab\\x1b[2J.in\n"),
            std::string::npos);
}

TEST(BatchUsage, ErrorsAreOneLineWithStatusTwo) {
  for (const char* args :
       {"--run", "--run bisection", "--run nosuch x.in", "--frobnicate", "--eval",
        "--run bisection x.in --report", "--run bisection --report",
        "--run bisection x.in --report --eval", "--run bisection x.in extra",
        "--run bisection -x.in", "--help extra", "--version extra", "--eval 1 2"}) {
    const Result r = RunProgram(args);
    EXPECT_EQ(r.exit_code, 2) << args;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << args << ": " << r.out;
    EXPECT_TRUE(r.out.starts_with("sumvelta: ")) << args << ": " << r.out;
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

// What cannot be written to standard output is a failure, said on stderr.
TEST(BatchOutput, AFailedWriteToStandardOutputIsStatusOne) {
  for (const char* args : {"--eval 1/3", "--help", "--version"}) {
    for (const char* redirect : {">/dev/full", ">&-"}) {
      const Result r = RunProgram(args, fs::temp_directory_path(), redirect);
      EXPECT_EQ(r.exit_code, 1) << args << " " << redirect;
      EXPECT_TRUE(r.out.starts_with("sumvelta: cannot write to standard output: "))
          << args << " " << redirect << ": " << r.out;
    }
  }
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
    // The file's stem is the method's name on the command line: euler.in becomes --run euler.
    const std::string method = entry.path().stem().string();
    const Result r = RunProgram("--run " + method + " '" + entry.path().string() + "' --report '" +
                                (dir_ / "example.out").string() + "'");
    EXPECT_EQ(r.exit_code, 0) << method << ": " << r.out;
  }
  // Without this floor an empty directory would pass unnoticed. 14 is the number of method names
  // looked for in the help text.
  EXPECT_GE(count, 14);
}

}  // namespace
