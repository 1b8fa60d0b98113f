// Writing a file all or nothing: the old file is whole until the new one is
// complete, a failed write leaves nothing behind, and neither does a signal
// that ends the program in the middle.

#include "fileio/new_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "fileio/signals.h"

namespace fileio {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class NewFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/sumvelta-newfile-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    UseUnnamedFiles(true);
    fs::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
    return names;
  }
  // Runs body in a child and returns its wait status.
  static int InChild(const std::function<void()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::alarm(10);
      body();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }

  fs::path dir_;
};

TEST_F(NewFileTest, TheOldFileIsWholeUntilTheNewOneTakesItsPlace) {
  for (const bool unnamed : {true, false}) {
    UseUnnamedFiles(unnamed);
    Write("report.out", "old");
    NewFile file;
    ASSERT_EQ(file.Create(Path("report.out")), 0) << unnamed;
    ASSERT_EQ(file.Write("new "), 0);
    ASSERT_EQ(file.Write("text"), 0);
    EXPECT_EQ(ReadAll(Path("report.out")), "old") << unnamed;
    // An unnamed file is nowhere in the directory while it is written.
    if (unnamed) {
      EXPECT_EQ(Listing(), std::set<std::string>{"report.out"});
    } else {
      EXPECT_EQ(Listing().size(), 2u);
    }
    ASSERT_EQ(file.SetMode(0640), 0);
    ASSERT_EQ(file.Commit(true), 0);
    EXPECT_EQ(ReadAll(Path("report.out")), "new text") << unnamed;
    EXPECT_EQ(fs::status(Path("report.out")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Listing(), std::set<std::string>{"report.out"}) << unnamed;

    // Dropped instead: the old file stays, nothing is left.
    NewFile dropped;
    ASSERT_EQ(dropped.Create(Path("report.out")), 0);
    ASSERT_EQ(dropped.Write("never"), 0);
    dropped.Discard();
    EXPECT_EQ(ReadAll(Path("report.out")), "new text");
    EXPECT_EQ(Listing(), std::set<std::string>{"report.out"}) << unnamed;
  }
}

TEST_F(NewFileTest, WhatCannotBeCreatedSaysWhy) {
  NewFile file;
  EXPECT_EQ(file.Create(Path("missing/report.out")), ENOENT);
  EXPECT_EQ(file.Create(""), ENOENT);
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(file.Commit(false), EBADF);
}

// A write past the file-size limit fails with EFBIG: the program goes on,
// the old file is whole and nothing is left beside it.
TEST_F(NewFileTest, AFileSizeLimitIsAWriteErrorNotTheEnd) {
  Write("big.out", "old");
  for (const bool unnamed : {true, false}) {
    const int status = InChild([&] {
      UseUnnamedFiles(unnamed);
      FailWritesPastTheSizeLimit();
      const rlimit limit{4096, 4096};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
      NewFile file;
      if (file.Create(Path("big.out")) != 0) ::_exit(3);
      const int error = file.Write(std::string(10000, 'x'));
      file.Discard();
      ::_exit(error == EFBIG ? 0 : 4);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << unnamed << ": " << status;
    EXPECT_EQ(ReadAll(Path("big.out")), "old");
    EXPECT_EQ(Listing(), std::set<std::string>{"big.out"}) << unnamed;
  }
}

// Killed in the middle of a write: an unnamed file leaves nothing even for
// SIGKILL; a named one is removed by every signal that ends the program,
// which then ends as the signal would have.
TEST_F(NewFileTest, ASignalThatEndsTheProgramLeavesNothingBehind) {
  Write("data.txt", "old");
  const struct {
    int sig;
    bool unnamed;
  } cases[] = {
      {SIGKILL, true},  {SIGTERM, false}, {SIGINT, false},  {SIGHUP, false},
      {SIGPIPE, false}, {SIGUSR1, false}, {SIGUSR2, false}, {SIGALRM, false},
      {SIGXCPU, false}, {SIGPROF, false}, {SIGIO, false},   {SIGRTMIN, false},
  };
  for (const auto& c : cases) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ready[0]);
      UseUnnamedFiles(c.unnamed);
      RemoveUnfinishedFilesOnSignals();
      NewFile file;
      if (file.Create(Path("data.txt")) != 0 || file.Write("half") != 0) ::_exit(2);
      (void)!::write(ready[1], "r", 1);
      ::pause();
      ::_exit(3);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << c.sig;
    ::close(ready[0]);
    if (!c.unnamed) {
      EXPECT_EQ(Listing().size(), 2u) << c.sig;
    }
    ::kill(pid, c.sig);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << c.sig << ": " << status;
    EXPECT_EQ(ReadAll(Path("data.txt")), "old") << c.sig;
    EXPECT_EQ(Listing(), std::set<std::string>{"data.txt"}) << c.sig;
  }
}

TEST_F(NewFileTest, ACopyIsKeptBesideTheFileAndReplacesAnOlderOne) {
  Write("notes.txt", "current");
  Write("notes.txt.BAK", "older");
  ASSERT_EQ(KeepCopy(Path("notes.txt"), Path("notes.txt.BAK")), 0);
  EXPECT_EQ(ReadAll(Path("notes.txt.BAK")), "current");
  EXPECT_EQ(ReadAll(Path("notes.txt")), "current");
  EXPECT_EQ(Listing(), (std::set<std::string>{"notes.txt", "notes.txt.BAK"}));
  EXPECT_EQ(KeepCopy(Path("missing.txt"), Path("missing.txt.BAK")), ENOENT);
  EXPECT_EQ(Listing(), (std::set<std::string>{"notes.txt", "notes.txt.BAK"}));
}

}  // namespace
}  // namespace fileio
