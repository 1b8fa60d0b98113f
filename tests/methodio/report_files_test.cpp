// How OpenMethodFiles and the report treat the files they are given: the
// report never destroys its input, never follows a planted symlink, never
// replaces the previous report before it is complete; inputs are regular
// files named whole; names are shown with visible control characters.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "methodio/messages.h"
#include "methodio/writers.h"
#include "tests/support/scratch_directory.h"

namespace sumvelta {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;

// Everything under dir, as relative paths.
std::set<std::string> Listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    names.insert(fs::relative(e.path(), dir).string());
  }
  return names;
}

class ReportFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sumvelta-report-files-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    previous_ = fs::current_path();
    fs::current_path(dir_);
    SetMessageSink([this](const FileMessage& m) { messages_.push_back(m.lines); });
  }
  void TearDown() override {
    SetMessageSink(nullptr);
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // One method run's file handling: open, write a line, close.
  bool Run(const std::string& input, Report& report) {
    InputSource in;
    const bool ok = OpenMethodFiles(input, in, report, "Title");
    if (report.is_open()) {
      report.WriteLn("body");
      report.Close();
    }
    return ok;
  }
  fs::path dir_;
  fs::path previous_;
  std::vector<std::vector<std::string>> messages_;
};

TEST_F(ReportFiles, AReportThatWouldBeItsInputIsRefusedAndNothingIsTouched) {
  const std::string input = "1\n2\n";
  const struct {
    const char* input;
    const char* report;  // nullptr: the default report, default.out
  } cases[] = {
      {"x.in", "x.in"},           // the same path
      {"x.in", "./sub/../x.in"},  // another spelling
      {"x.in", "hard.in"},        // a hard link
      {"x.in", "link.in"},        // a symlink to it as the report
      {"link.in", "x.in"},        // the input through a symlink
      {"default.out", nullptr},   // an input named like the report
  };
  for (const auto& c : cases) {
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    fs::create_directories(dir_ / "sub");
    Write(dir_ / "x.in", input);
    Write(dir_ / "default.out", input);
    fs::create_hard_link(dir_ / "x.in", dir_ / "hard.in");
    fs::create_symlink("x.in", dir_ / "link.in");
    const std::set<std::string> before = Listing(dir_);
    messages_.clear();

    Report report = c.report ? Report(c.report, c.report) : Report();
    EXPECT_FALSE(Run(c.input, report)) << c.input << " -> " << (c.report ? c.report : "default");
    EXPECT_FALSE(report.is_open());
    EXPECT_EQ(ReadAll(dir_ / "x.in"), input) << c.input;
    EXPECT_EQ(ReadAll(dir_ / "default.out"), input) << c.input;
    EXPECT_EQ(Listing(dir_), before) << c.input;
    ASSERT_EQ(messages_.size(), 1u) << c.input;
    EXPECT_EQ(messages_[0][0], "The report would overwrite the input file.");
    EXPECT_EQ(messages_[0][1],
              std::string("Unable to open output file: ") + (c.report ? c.report : "DEFAULT.OUT"));
  }
}

constexpr const char* kReport = "Title\n\nInput File: x.in\n\nbody\n";

// The user's own link is written through: its target is replaced in one
// step, with its permissions, and the link stays a link.
TEST_F(ReportFiles, TheUsersSymlinkIsFollowedAndStaysALink) {
  Write("x.in", "1\n");
  fs::create_directory("reports");
  Write("reports/kept.out", "the previous report\n");
  fs::permissions("reports/kept.out", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("reports/kept.out", "default.out");
  fs::create_symlink("default.out", "again.out");  // a link to the link
  for (const char* name : {"default.out", "again.out"}) {
    Report report(name, name);
    EXPECT_TRUE(Run("x.in", report)) << name;
    EXPECT_FALSE(report.write_failed()) << name;
    EXPECT_TRUE(fs::is_symlink(name)) << name;
    EXPECT_EQ(ReadAll("reports/kept.out"), kReport) << name;
    EXPECT_EQ(fs::status("reports/kept.out").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
  }
  std::set<std::string> names;  // by name, links not followed
  for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
  for (const auto& e : fs::directory_iterator("reports")) names.insert(e.path().filename());
  EXPECT_EQ(names,
            (std::set<std::string>{"again.out", "default.out", "kept.out", "reports", "x.in"}));
  EXPECT_TRUE(messages_.empty());
}

// A link that belongs to someone else is replaced, never followed into
// another file.
TEST_F(ReportFiles, APlantedSymlinkIsReplacedNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can plant a link of another user";
  Write("x.in", "1\n");
  const fs::path victim = dir_ / "victim";
  Write(victim, "someone else's file\n");
  fs::create_symlink(victim, "default.out");
  ASSERT_EQ(::lchown("default.out", 65534, 65534), 0);
  Report report;
  EXPECT_TRUE(Run("x.in", report));
  EXPECT_EQ(ReadAll(victim), "someone else's file\n");
  EXPECT_FALSE(fs::is_symlink("default.out"));
  EXPECT_EQ(ReadAll("default.out"), kReport);
  EXPECT_EQ(Listing(dir_), (std::set<std::string>{"default.out", "victim", "x.in"}));
}

// What is not a regular file is written directly, never replaced: a pipe,
// a device, and the program's own descriptors by any of their names.
TEST_F(ReportFiles, DevicesPipesAndOwnDescriptorsAreWrittenDirectly) {
  Write("x.in", "1\n");
  for (const char* name : {"/dev/stdout", "/dev/fd/%d", "/proc/self/fd/%d", "link-to-fd"}) {
    // A regular file behind the descriptor, as after "> r.txt".
    const int fd = ::open("r.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const int saved_stdout = ::dup(1);
    std::string path = name;
    if (path == "/dev/stdout") {
      ASSERT_EQ(::dup2(fd, 1), 1);
    } else if (path == "link-to-fd") {
      fs::remove(path);
      fs::create_symlink("/dev/fd/" + std::to_string(fd), path);
    } else {
      path.replace(path.find("%d"), 2, std::to_string(fd));
    }
    Report report(path, path);
    const bool ok = Run("x.in", report);
    std::fflush(stdout);
    ::dup2(saved_stdout, 1);
    ::close(saved_stdout);
    ::close(fd);
    EXPECT_TRUE(ok) << name;
    EXPECT_FALSE(report.write_failed()) << name;
    EXPECT_EQ(ReadAll("r.txt"), kReport) << name;
  }
  EXPECT_TRUE(fs::is_symlink("link-to-fd"));
  EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  const int reader = ::open("fifo", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  Report to_pipe("fifo", "fifo");
  EXPECT_TRUE(Run("x.in", to_pipe));
  char got[256] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), static_cast<ssize_t>(std::strlen(kReport)));
  EXPECT_STREQ(got, kReport);
  ::close(reader);
  EXPECT_EQ(fs::status("fifo").type(), fs::file_type::fifo);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ReportFiles, AReportThatIsNeverClosedLeavesThePreviousOneWhole) {
  Write("x.in", "1\n");
  Write("default.out", "previous report\n");
  {
    Report report;
    InputSource in;
    ASSERT_TRUE(OpenMethodFiles("x.in", in, report, "Title"));
    report.WriteLn("half a report");
  }  // dropped, as by an exception
  EXPECT_EQ(ReadAll("default.out"), "previous report\n");
  EXPECT_EQ(Listing(dir_), (std::set<std::string>{"default.out", "x.in"}));

  // A process that dies in the middle of its report.
  const pid_t child = ::fork();
  if (child == 0) {
    Report report;
    InputSource in;
    OpenMethodFiles("x.in", in, report, "Title");
    report.WriteLn("half a report");
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadAll("default.out"), "previous report\n");
}

// The directory refuses the rename that puts the report in place: chmod for
// a user, the immutable flag for root (who may write anyway).
class UnwritableDirectory {
 public:
  explicit UnwritableDirectory(const fs::path& dir) : dir_(dir) {
    if (::geteuid() != 0) {
      made_ = ::chmod(dir.c_str(), 0555) == 0;
      return;
    }
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags_) == 0) {
      int immutable = flags_ | FS_IMMUTABLE_FL;
      made_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &immutable) == 0;
    }
  }
  ~UnwritableDirectory() {
    if (::geteuid() != 0) {
      ::chmod(dir_.c_str(), 0755);
    } else if (fd_ >= 0) {
      if (made_) ::ioctl(fd_, FS_IOC_SETFLAGS, &flags_);
      ::close(fd_);
    }
  }
  bool made() const { return made_; }

 private:
  fs::path dir_;
  int fd_ = -1;
  int flags_ = 0;
  bool made_ = false;
};

TEST_F(ReportFiles, AReportThatCannotBePutInPlaceKeepsThePreviousOne) {
  fs::create_directories("reports");
  Write("x.in", "1\n");
  Write("reports/default.out", "previous report\n");
  Report report("reports/default.out", "reports/default.out");
  InputSource in;
  ASSERT_TRUE(OpenMethodFiles("x.in", in, report, "Title"));
  report.WriteLn("a report");
  {
    UnwritableDirectory locked(dir_ / "reports");
    if (!locked.made()) GTEST_SKIP() << "cannot make a directory unwritable here";
    report.Close();
  }
  EXPECT_TRUE(report.write_failed());
  EXPECT_EQ(ReadAll("reports/default.out"), "previous report\n");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], (std::vector<std::string>{"Access Denied",
                                                    "Unable to write output file: "
                                                    "reports/default.out",
                                                    "The previous report is unchanged."}));
}

// Runs body in a child (a report's failures are its own there) and returns
// what it returned, "" for success.
std::string InChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::alarm(10);
    const std::string result = body();
    (void)!::write(fds[1], result.data(), result.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string result;
  char chunk[256];
  for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;) result.append(chunk, n);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "the child ended by signal " + std::to_string(WTERMSIG(status));
  return result;
}

// The lines of the messages shown, one after the other.
std::string Joined(const std::vector<std::vector<std::string>>& messages) {
  std::string text;
  for (const auto& lines : messages) {
    for (const std::string& line : lines) text += line + "|";
  }
  return text;
}

// A report that does not fit (a file-size limit stands for a full disk)
// leaves the previous one as it was and nothing beside it, and says why.
TEST_F(ReportFiles, AReportThatCannotBeWrittenWholeKeepsThePreviousOne) {
  Write("x.in", "1\n");
  Write("default.out", "previous report\n");
  const std::string result = InChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1024, 1024};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no limit");
    Report report;
    InputSource in;
    if (!OpenMethodFiles("x.in", in, report, "Title")) return std::string("not opened");
    report.WriteLn(std::string(4000, 'r'));
    report.Close();
    return std::string(report.write_failed() ? "" : "no failure; ") + Joined(messages_);
  });
  EXPECT_EQ(result,
            "File Too Large|Unable to write output file: DEFAULT.OUT|"
            "The previous report is unchanged.|");
  EXPECT_EQ(ReadAll("default.out"), "previous report\n");
  EXPECT_EQ(Listing(dir_), (std::set<std::string>{"default.out", "x.in"}));
}

TEST_F(ReportFiles, AReportInADirectoryThatTakesNoNewFileIsRewrittenInPlace) {
  fs::create_directories("reports");
  Write("x.in", "1\n");
  const std::string previous =
      "a previous report, longer than the new one\n" + std::string(99, '.');
  Write("reports/default.out", previous);
  UnwritableDirectory locked(dir_ / "reports");
  if (!locked.made()) GTEST_SKIP() << "cannot make a directory unwritable here";

  // Ended before the report is closed: the old one is untouched.
  const std::string killed = InChild([&] {
    Report report("reports/default.out", "reports/default.out");
    InputSource in;
    if (!OpenMethodFiles("x.in", in, report, "Title")) return std::string("not opened");
    report.WriteLn("half a report");
    ::raise(SIGKILL);
    return std::string("alive");
  });
  EXPECT_EQ(killed, "the child ended by signal 9");
  EXPECT_EQ(ReadAll("reports/default.out"), previous);

  // One that cannot fit is not begun: the old one is untouched.
  const std::string too_large = InChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1024, 1024};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no limit");
    Report report("reports/default.out", "reports/default.out");
    InputSource in;
    if (!OpenMethodFiles("x.in", in, report, "Title")) return std::string("not opened");
    report.WriteLn(std::string(4000, 'r'));
    report.Close();
    return Joined(messages_);
  });
  EXPECT_EQ(too_large,
            "File Too Large|Unable to write output file: reports/default.out|"
            "The previous report is unchanged.|");
  EXPECT_EQ(ReadAll("reports/default.out"), previous);

  // Written whole: all of the new report and nothing of the old.
  Report report("reports/default.out", "reports/default.out");
  EXPECT_TRUE(Run("x.in", report));
  EXPECT_FALSE(report.write_failed());
  EXPECT_EQ(ReadAll("reports/default.out"), kReport);
  EXPECT_TRUE(messages_.empty());
}

// A path of exactly length characters under base, its directories made.
fs::path LongPath(const fs::path& base, std::size_t length) {
  fs::create_directories(base);
  std::string path = base.string();
  while (path.size() + 1 + 100 + 6 < length) {
    path += "/" + std::string(99, 'd');
    fs::create_directory(path);
  }
  path += "/" + std::string(length - path.size() - 1 - 3, 'n') + ".in";
  return path;
}

TEST_F(ReportFiles, LongNamesAreOpenedAndShownWhole) {
  for (std::size_t length : {80u, 200u, 4000u}) {
    const fs::path input = LongPath(dir_ / ("in" + std::to_string(length)), length);
    ASSERT_EQ(input.string().size(), length);
    Write(input, "1\n");
    // The name cut to 79 characters, where there is a directory for it,
    // holds another file: it must not be the one read.
    const fs::path cut = input.string().substr(0, 79);
    if (fs::is_directory(cut.parent_path()) && !fs::exists(cut)) Write(cut, "decoy\n");
    const fs::path report_path = LongPath(dir_ / ("out" + std::to_string(length)), length);

    Report report(report_path.string(), report_path.string());
    InputSource in;
    ASSERT_TRUE(OpenMethodFiles(input.string(), in, report, "Title")) << length;
    std::string line;
    in.ReadLine(line, 255);
    EXPECT_EQ(line, "1") << length;
    report.Close();
    EXPECT_EQ(ReadAll(report_path), "Title\n\nInput File: " + input.string() + "\n\n") << length;
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ReportFiles, InputsThatAreNotRegularFilesAreRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo("fifo", 0644), 0);  // no writer: opening it for reading would block
  fs::create_directory("folder");
  const struct {
    const char* input;
    const char* reason;
  } cases[] = {
      {"/dev/zero", "Not a Regular File"},  // would be read forever
      {"fifo", "Not a Regular File"},
      {"folder", "Access Denied"},
  };
  for (const auto& c : cases) {
    messages_.clear();
    Report report;
    EXPECT_FALSE(Run(c.input, report)) << c.input;
    ASSERT_EQ(messages_.size(), 1u) << c.input;
    EXPECT_EQ(messages_[0],
              (std::vector<std::string>{c.reason, "Unable to open input file:", c.input}));
    // As for a missing input: the report is headed, the method ends it.
    EXPECT_EQ(ReadAll("default.out"),
              std::string("Title\n\nInput File: ") + c.input + "\n\nbody\n");
  }
}

TEST_F(ReportFiles, AMissingReportDirectoryIsPathNotFound) {
  Write("x.in", "1\n");
  Report report("no-such-dir/r.out", "no-such-dir/r.out");
  EXPECT_FALSE(Run("x.in", report));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], (std::vector<std::string>{
                              "Path Not Found", "Unable to open output file: no-such-dir/r.out"}));
}

TEST_F(ReportFiles, ControlCharactersInNamesAreShownVisibly) {
  const std::string name = "a\nb\x1b[2J.in";
  Report report;
  EXPECT_FALSE(Run(name, report));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0][2], "a\\x0ab\\x1b[2J.in");
  EXPECT_EQ(ReadAll("default.out"), "Title\n\nInput File: a\\x0ab\\x1b[2J.in\n\nbody\n");

  messages_.clear();
  Report elsewhere("none/\r.out", "none/\r.out");
  Write("x.in", "1\n");
  EXPECT_FALSE(Run("x.in", elsewhere));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0][1], "Unable to open output file: none/\\x0d.out");
}

TEST(PrintableName, ControlsAndBrokenUtf8BecomeHexEscapes) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"plain name.in", "plain name.in"},
      {"tab\there", "tab\\x09here"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"del\x7f", "del\\x7f"},
      {"esc\x1b]0;title\x07", "esc\\x1b]0;title\\x07"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"c1 \xc2\x9b"
       "31m",
       "c1 \\xc2\\x9b31m"},  // CSI as a UTF-8 C1 control
      {"raw \x9b"
       "31m",
       "raw \\x9b31m"},  // CSI as one byte
      {"latin1 caf\xe9", "latin1 caf\\xe9"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},  // a sequence cut short
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"a backslash \\x41 stays", "a backslash \\x41 stays"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintableName(c.name), c.shown) << c.shown;
}

}  // namespace
}  // namespace sumvelta
