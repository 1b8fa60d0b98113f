// The lab sheet's file: the name proposed for it, and the write that keeps
// a link a link, an old file's permissions, and the input file untouched.

#include "desktop/lab_sheet_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/scratch_directory.h"

namespace sumvelta {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::ScratchDirectory;

// Checks the name derived from an input file, then writes lab sheets inside a scratch directory
// and looks at what is left there. WriteLabSheetFile returns an empty optional on success and a
// LabSheetFailure otherwise. Both write tests end by counting directory entries, so a leftover
// working file would show up.
TEST(LabSheetFile, TheNameProposedIsTheInputsWithHtml) {
  const struct {
    const char* input;
    const char* proposed;
  } cases[] = {
      {"poisson.in", "poisson.html"},
      {"DEFAULT.IN", "DEFAULT.html"},
      {"/home/s/runs/heat.v2.in", "/home/s/runs/heat.v2.html"},
      {"notes", "notes.html"},
      {".hidden", ".hidden.html"},
      {"", "default.html"},
  };
  // Only the last extension is replaced, so heat.v2.in keeps its ".v2", and a leading dot does not
  // start an extension.
  for (const auto& c : cases) EXPECT_EQ(LabSheetFileName(c.input), c.proposed) << c.input;
}

TEST(LabSheetFile, AnOldFileKeepsItsModeAndALinkStaysALink) {
  ScratchDirectory dir{"labsheet"};
  std::ofstream("old.html") << "old";
  ::chmod("old.html", 0640);
  fs::create_symlink("old.html", "link.html");
  EXPECT_FALSE(WriteLabSheetFile("link.html", "<p>new</p>", "run.in"));
  EXPECT_TRUE(fs::is_symlink("link.html"));
  EXPECT_EQ(ReadAll("old.html"), "<p>new</p>");
  struct stat st {};
  ASSERT_EQ(::stat("old.html", &st), 0);
  // The mask drops the file type bits that st_mode also carries, leaving the permissions to
  // compare with 0640.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
}

TEST(LabSheetFile, FailuresLeaveEverythingAsItWas) {
  ScratchDirectory dir{"labsheet"};
  std::ofstream("run.in") << "1\n2\n";
  // A second name for the same file: comparing the paths as text would not reveal that writing
  // here overwrites the input.
  fs::create_hard_link("run.in", "also-run.html");
  fs::create_directory("taken.html");
  const struct {
    const char* path;
    LabSheetFailure::Step step;
    // The errno value of the failed step, or 0 where the path is refused for being the input.
    int error;
    bool is_input;
  } cases[] = {
      {"also-run.html", LabSheetFailure::Step::kCreate, 0, true},
      {"taken.html", LabSheetFailure::Step::kCreate, EISDIR, false},
      {"missing/run.html", LabSheetFailure::Step::kCreate, ENOENT, false},
      {"run.in/run.html", LabSheetFailure::Step::kCreate, ENOTDIR, false},
  };
  for (const auto& c : cases) {
    const std::optional<LabSheetFailure> failure = WriteLabSheetFile(c.path, "<p>x</p>", "run.in");
    ASSERT_TRUE(failure) << c.path;
    EXPECT_EQ(failure->path, c.path);
    EXPECT_EQ(failure->step, c.step) << c.path;
    EXPECT_EQ(failure->error, c.error) << c.path;
    EXPECT_EQ(failure->is_input, c.is_input) << c.path;
  }
  EXPECT_EQ(ReadAll("run.in"), "1\n2\n");
  EXPECT_TRUE(fs::is_empty("taken.html"));
  // The input, its hard link and the directory: the four failed writes added nothing.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 3);
}

}  // namespace
}  // namespace sumvelta
