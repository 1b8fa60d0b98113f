/*
 * Checks how a backup name is formed and what a save leaves on disk, whether it succeeds or fails.
 * The fixture gives each test a scratch folder, and the tests compare file contents and the
 * folder's listing after calling SaveInputFile or WriteInputFile. Tests that need lost privileges,
 * a full file system or a size limit run in a forked child, so the change ends with that child.
 * There the checks build a text of problems, which travels through a pipe to the parent; the
 * parent turns it into a skip, a pass or a failure.
 */
#include "methodio/backup.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "methodio/input_file_writer.h"
#include "tests/support/scratch_directory.h"

namespace sumvelta {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;

// Only the last extension is replaced, so "run.2.in" gives "run.2.BAK". A dot in a folder name or
// at the start of the file name begins no extension: "my.dir/data" and ".hidden" get ".BAK"
// appended. The ".BAK" test ignores case.
TEST(BackupName, SameDirectoryAndBaseNameWithBak) {
  const std::string long_name = "/tmp/" + std::string(120, 'n') + ".in";
  const struct {
    std::string name;
    std::string backup;
  } cases[] = {
      {"DEFAULT.IN", "DEFAULT.BAK"},
      {"/home/student/work/default.in", "/home/student/work/default.BAK"},
      {"data", "data.BAK"},
      {"run.2.in", "run.2.BAK"},
      {"my.dir/data", "my.dir/data.BAK"},
      {".hidden", ".hidden.BAK"},
      {long_name, "/tmp/" + std::string(120, 'n') + ".BAK"},  // never cut
      // A ".BAK" name has no backup of its own.
      {"OLD.BAK", ""},
      {"old.bak", ""},
      {"dir/old.Bak", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BackupName(c.name), c.backup) << c.name;
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// caller goes on. A file already there is truncated first.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Owns one scratch folder per test. Its name joins the process id and the test's name, so test
// processes running at the same time do not share it.
class SaveInputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("sumvelta-save-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // A test may have taken away the folder's write permission, without which a user other than
    // root could not remove its entries.
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  std::string Name(const std::string& file) const { return (dir_ / file).string(); }
  // The names in the folder: no scratch file may be left behind.
  std::set<std::string> Listing() const {
    // A set makes the comparison independent of the order in which the folder is read. Subfolders
    // are listed by name, but not what they hold.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  fs::path dir_;
};

TEST_F(SaveInputFileTest, EachWriteKeepsThePreviousVersionAsBak) {
  const std::string name = Name("DEFAULT.IN");
  ASSERT_TRUE(SaveInputFile(name, "first", true).ok);
  // Nothing existed before the first save, so there was no previous version to copy.
  EXPECT_EQ(Listing(), (std::set<std::string>{"DEFAULT.IN"}));

  ASSERT_TRUE(SaveInputFile(name, "second", true).ok);
  EXPECT_EQ(ReadAll(name), "second");
  EXPECT_EQ(ReadAll(Name("DEFAULT.BAK")), "first");

  // An existing copy is replaced by the newer previous version.
  ASSERT_TRUE(SaveInputFile(name, "third", true).ok);
  EXPECT_EQ(ReadAll(name), "third");
  EXPECT_EQ(ReadAll(Name("DEFAULT.BAK")), "second");
  EXPECT_EQ(Listing(), (std::set<std::string>{"DEFAULT.IN", "DEFAULT.BAK"}));
}

TEST_F(SaveInputFileTest, BakNameAndLeastSquaresFormAreWrittenOver) {
  // BackupName gives "" for this name, so the save goes ahead without a copy; the listing further
  // down would show an extra one.
  WriteFile(dir_ / "KEEP.BAK", "old");
  ASSERT_TRUE(SaveInputFile(Name("KEEP.BAK"), "new", true).ok);
  EXPECT_EQ(ReadAll(dir_ / "KEEP.BAK"), "new");

  // The least-squares form's writer makes no copy, and the file keeps its
  // permissions.
  WriteFile(dir_ / "points.in", "old points");
  // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so finding it
  // again shows that the mode was carried over.
  fs::permissions(dir_ / "points.in",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  FormRecord form(FormKind::kLeastSquares);
  form.Assign(LeastSquaresForm::kPointCount, "2");
  ASSERT_TRUE(WriteInputFile(Name("points.in"), form).ok);
  EXPECT_TRUE(ReadAll(dir_ / "points.in").starts_with("2\t # Number of Approximation Points\n"));
  EXPECT_EQ(fs::status(dir_ / "points.in").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Listing(), (std::set<std::string>{"KEEP.BAK", "points.in"}));

  // Every other form's writer keeps one.
  FormRecord simpson(FormKind::kSimpson);
  ASSERT_TRUE(WriteInputFile(Name("points.in"), simpson).ok);
  // "2" is the point count written by the least-squares form above, so the copy holds the version
  // from just before this write.
  EXPECT_EQ(ReadAll(dir_ / "points.BAK").substr(0, 2), "2\t");
}

TEST_F(SaveInputFileTest, RefusesWhatIsNotAFile) {
  fs::create_directory(dir_ / "folder.in");
  WriteFile(dir_ / "folder.in" / "inside", "kept");
  // The failure's lines are the reason, the action and the path, in that order. The file inside
  // and the listing show that the folder was neither replaced nor renamed to a ".BAK".
  const FileOutcome outcome = SaveInputFile(Name("folder.in"), "text", true);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.failure.lines,
            (std::vector<std::string>{"Access Denied",
                                      "Unable to write input file:", Name("folder.in")}));
  EXPECT_EQ(ReadAll(dir_ / "folder.in" / "inside"), "kept");
  EXPECT_EQ(Listing(), (std::set<std::string>{"folder.in"}));

  const std::string missing = Name("no-such-folder/DEFAULT.IN");
  EXPECT_EQ(SaveInputFile(missing, "text", true).failure.lines,
            (std::vector<std::string>{"Path Not Found", "Unable to write input file:", missing}));
}

TEST_F(SaveInputFileTest, ABackupThatCannotBeMadeStopsTheWrite) {
  WriteFile(dir_ / "DEFAULT.IN", "previous");
  // A folder with something in it occupies the copy's name, so a file cannot be renamed onto it.
  fs::create_directory(dir_ / "DEFAULT.BAK");
  WriteFile(dir_ / "DEFAULT.BAK" / "inside", "x");
  const FileOutcome outcome = SaveInputFile(Name("DEFAULT.IN"), "new", true);
  EXPECT_FALSE(outcome.ok);
  ASSERT_EQ(outcome.failure.lines.size(), 3u);
  EXPECT_EQ(outcome.failure.lines[1], "Unable to keep the previous input file as:");
  EXPECT_EQ(outcome.failure.lines[2], Name("DEFAULT.BAK"));
  EXPECT_EQ(ReadAll(dir_ / "DEFAULT.IN"), "previous");
  EXPECT_EQ(Listing(), (std::set<std::string>{"DEFAULT.IN", "DEFAULT.BAK"}));
}

// Runs check in a child process and returns what it returned ("" for
// success). prepare runs in the child first; it returns false when the child
// cannot arrange what the test needs.
std::string InChild(const std::function<bool()>& prepare,
                    const std::function<std::string()>& check) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe_fds[0]);
    // A failed gtest expectation in the child would not reach the parent's results, so check
    // reports by text. "skip" is reserved for a prepare that returned false.
    const std::string result = prepare() ? check() : "skip";
    (void)!::write(pipe_fds[1], result.data(), result.size());
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string result;
  char chunk[256];
  // Reads until the child's end of the pipe closes, and only then waits: a child with more text
  // than the pipe holds would otherwise block in write while the parent waits for it. The parent
  // must have closed its own write end, or the end of input would never come.
  for (ssize_t n; (n = ::read(pipe_fds[0], chunk, sizeof chunk)) > 0;) result.append(chunk, n);
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal counts as a failure, whatever text it had already sent.
  if (!WIFEXITED(status)) return "the child did not finish";
  return result;
}

// The previous file and its copy as they were, and no scratch file left.
std::string CheckUnchanged(const fs::path& dir, const FileOutcome& outcome,
                           const std::string& reason) {
  // Problems are collected instead of stopping at the first, so one run of the child reports them
  // all. An empty text means that everything held.
  std::string problems;
  if (outcome.ok) problems += "the write was reported as done; ";
  if (!outcome.ok && outcome.failure.lines.at(0) != reason) {
    problems += "reason " + outcome.failure.lines.at(0) + "; ";
  }
  if (ReadAll(dir / "DEFAULT.IN") != "previous") problems += "the previous file changed; ";
  if (ReadAll(dir / "DEFAULT.BAK") != "older") problems += "the older copy changed; ";
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string file = entry.path().filename().string();
    // "filler" is the file AFullDiskKeepsEverything uses to take up the space; other extra names
    // count as leftovers.
    if (file != "DEFAULT.IN" && file != "DEFAULT.BAK" && file != "filler") {
      problems += "left " + file + "; ";
    }
  }
  return problems;
}

TEST_F(SaveInputFileTest, AnUnwritableDirectoryKeepsEverything) {
  WriteFile(dir_ / "DEFAULT.IN", "previous");
  WriteFile(dir_ / "DEFAULT.BAK", "older");
  // Everyone may still read and enter the folder, so the child can compare the files after it has
  // changed user.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  // Root writes anywhere: the child gives that up first.
  const auto drop_root = [] {
    if (::geteuid() != 0) return true;
    // The group goes first, because after setuid the process no longer has the right to change it.
    return ::setgid(65534) == 0 && ::setuid(65534) == 0;
  };
  const std::string result = InChild(drop_root, [&] {
    return CheckUnchanged(dir_, SaveInputFile(Name("DEFAULT.IN"), "new", true), "Access Denied");
  });
  if (result == "skip") GTEST_SKIP() << "cannot run without the right to write everywhere";
  EXPECT_EQ(result, "");
}

TEST_F(SaveInputFileTest, AFullDiskKeepsEverything) {
  // A small file system of its own in a private mount namespace when the
  // tests may make one; otherwise a file size limit stops the write alike.
  bool full_disk = false;
  const auto fill_disk = [&] {
    // Making the mounts private keeps the tmpfs from spreading to the parent's namespace. It
    // covers the scratch folder for the child only and goes away with it, so the files must be
    // written after the mount.
    if (::unshare(CLONE_NEWNS) == 0 &&
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount("sumvelta-test", dir_.c_str(), "tmpfs", 0, "size=16k") == 0) {
      full_disk = true;
      WriteFile(dir_ / "DEFAULT.IN", "previous");
      WriteFile(dir_ / "DEFAULT.BAK", "older");
      std::ofstream filler(dir_ / "filler", std::ios::binary);
      const std::string block(1024, 'f');
      // Flushing each block makes a full disk show in the stream's state, which ends the loop. The
      // 64 blocks of 1024 bytes are four times the 16k available, so the space runs out before the
      // count does.
      for (int i = 0; i < 64 && filler.write(block.data(), block.size()).flush(); ++i) {
      }
      return true;
    }
    WriteFile(dir_ / "DEFAULT.IN", "previous");
    WriteFile(dir_ / "DEFAULT.BAK", "older");
    // By default SIGXFSZ would kill the child at the limit; when it is ignored, the write fails
    // with an error that the save can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1024, 1024};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  };
  const std::string result = InChild(fill_disk, [&] {
    // 8192 bytes exceed the 1024-byte limit, while the two short files prepared above stay below
    // it. The flag full_disk is set and read in the child; the parent's copy stays false.
    const FileOutcome outcome = SaveInputFile(Name("DEFAULT.IN"), std::string(8192, 'x'), true);
    return CheckUnchanged(dir_, outcome, full_disk ? "Disk Full" : "File Too Large");
  });
  if (result == "skip") GTEST_SKIP() << "cannot limit the disk";
  EXPECT_EQ(result, "");
}

TEST_F(SaveInputFileTest, AWriteProtectedFileIsNotWrittenOverWithoutACopy) {
  WriteFile(dir_ / "points.in", "previous");
  fs::permissions(dir_ / "points.in",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // With the folder open to everyone, replacing the file by a rename would be possible, so the
  // refusal has to come from the file's own read-only mode.
  fs::permissions(dir_, fs::perms::all);
  const auto drop_root = [] {
    if (::geteuid() != 0) return true;
    return ::setgid(65534) == 0 && ::setuid(65534) == 0;
  };
  const std::string result = InChild(drop_root, [&] {
    FormRecord form(FormKind::kLeastSquares);
    // The least-squares writer keeps no copy, so writing over the file here would lose the
    // previous text for good.
    const FileOutcome outcome = WriteInputFile(Name("points.in"), form);
    if (outcome.ok) return std::string("written over");
    if (outcome.failure.lines.at(0) != "Access Denied") return outcome.failure.lines.at(0);
    return ReadAll(dir_ / "points.in") == "previous" ? std::string() : std::string("changed");
  });
  if (result == "skip") GTEST_SKIP() << "cannot run without the right to write everywhere";
  EXPECT_EQ(result, "");
}

}  // namespace
}  // namespace sumvelta
