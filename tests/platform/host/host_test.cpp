#include "platform/host/host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

TEST(Host, ProgramPathAndDirectories) {
  const std::string self = host::ProgramPath();
  EXPECT_FALSE(self.empty());
  EXPECT_EQ(self.front(), '/');
  EXPECT_EQ(host::DirectoryOf("/a/b/c"), "/a/b");
  EXPECT_EQ(host::DirectoryOf("/c"), "/");
  EXPECT_EQ(host::DirectoryOf("c"), "");
}

TEST(Host, FindFileTakesTheFirstDirectoryThatHasIt) {
  namespace fs = std::filesystem;
  const fs::path base = fs::temp_directory_path() / ("host-test-" + std::to_string(::getpid()));
  fs::create_directories(base / "one");
  fs::create_directories(base / "two");
  std::ofstream(base / "two" / "HELP.HLP") << "x";
  EXPECT_EQ(host::FindFile("HELP.HLP", {(base / "one").string(), (base / "two").string()}),
            (base / "two" / "HELP.HLP").string());
  std::ofstream(base / "one" / "HELP.HLP") << "x";
  EXPECT_EQ(host::FindFile("HELP.HLP", {(base / "one").string(), (base / "two").string()}),
            (base / "one" / "HELP.HLP").string());
  EXPECT_EQ(host::FindFile("NONE.HLP", {(base / "one").string()}), "");
  fs::remove_all(base);
}

TEST(Host, ShellFallsBackToBinSh) {
  const char* saved = std::getenv("SHELL");
  const std::string keep = saved ? saved : "";
  ::setenv("SHELL", "", 1);
  EXPECT_EQ(host::ShellPath(), "/bin/sh");
  ::setenv("SHELL", "/bin/true", 1);
  EXPECT_EQ(host::RunShell().status, 0);
  if (saved) ::setenv("SHELL", keep.c_str(), 1); else ::unsetenv("SHELL");
}

}  // namespace
