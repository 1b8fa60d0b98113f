/*
 * Checks how a terminal description becomes the editing sequences the terminal code sends. Entries
 * written in terminfo source are compiled by tic into a private directory, and LoadTerminalCaps
 * finds them through $TERMINFO, so the directory object must outlive the loads. Whole EditingCaps
 * values are compared, so a capability wrongly taken fails a test just as a missing one does.
 * Without tic or an installed xterm-256color entry the test concerned is skipped.
 */
#include "platform/terminal/terminfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace term {
namespace {

namespace fs = std::filesystem;

// A terminfo directory of its own, made with tic, and $TERMINFO pointing at
// it for the test's scope.
class TerminfoDirectory {
 public:
  explicit TerminfoDirectory(const std::string& source)
      : dir_(fs::temp_directory_path() / ("sumvelta-edit-ti-" + std::to_string(::getpid()))) {
    // The process id keeps concurrent runs apart; clearing first removes what an earlier process
    // with the same id left.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "entries.src") << source;
    const std::string command = "tic -x -o '" + dir_.string() + "' '" +
                                (dir_ / "entries.src").string() + "' >/dev/null 2>&1";
    ok_ = std::system(command.c_str()) == 0;
    // Copied into a string because the setenv below may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("TERMINFO")) saved_ = old;
    ::setenv("TERMINFO", dir_.c_str(), 1);
  }
  ~TerminfoDirectory() {
    if (saved_) {
      ::setenv("TERMINFO", saved_->c_str(), 1);
    } else {
      ::unsetenv("TERMINFO");
    }
    std::error_code ignored;
    // The error_code overload reports a failed removal instead of throwing out of the destructor.
    fs::remove_all(dir_, ignored);
  }
  bool ok() const { return ok_; }

 private:
  fs::path dir_;
  std::optional<std::string> saved_;
  bool ok_ = false;
};

TEST(TerminfoEditing, CapabilitiesAreTakenWhereTheirNumbersArePlainDecimals) {
  TerminfoDirectory terminfo(
      "edits-odd|editing capabilities spelt in unusual ways,\n"
      "\tam, bce, cols#80, lines#24, cup=\\E[%i%p1%d;%p2%dH,\n"
      "\tich1=\\E[@$<2>, il1=\\E[L$<5*>,\n"
      "\tich=%p1%c\\E@, dch=\\E[%p1%02dP, il=\\E[%p1%{1}%+%dL,\n"
      "\tcsr=\\E[%i%p1%d;%p2%dr, ech=\\E[%p1%dX$<3>, ind=^J, ri=\\EM,\n"
      "edits-none|a terminal that edits nothing,\n"
      "\tam, cols#80, lines#24, cup=\\E[%i%p1%d;%p2%dH,\n");
  if (!terminfo.ok()) GTEST_SKIP() << "tic is missing";

  const TerminalCaps odd = LoadTerminalCaps("edits-odd");
  ASSERT_TRUE(odd.found);
  EditingCaps expected;
  expected.ich1 = "\x1b[@";  // the padding goes
  expected.il1 = "\x1b[L";
  // ich writes its number as a character, dch with leading zeros: neither
  // is taken; il adds one by arithmetic.
  expected.il = {{"\x1b[", "L"}, 1};
  expected.csr = {{"\x1b[", ";", "r"}, 1};
  expected.ech = {{"\x1b[", "X"}, 0};
  expected.ind = "\n";
  expected.ri = "\x1bM";
  expected.back_color_erase = true;
  EXPECT_EQ(odd.editing, expected);
  // The trailing 1 in csr is added to each number: rows 0 and 23 become 1 and 24.
  EXPECT_EQ(odd.editing.csr.With(0, 23), "\x1b[1;24r");
  EXPECT_EQ(odd.editing.il.With(3), "\x1b[4L");

  const TerminalCaps none = LoadTerminalCaps("edits-none");
  ASSERT_TRUE(none.found);
  // An entry that is found but lacks these capabilities leaves them empty; the xterm set stands in
  // only when no entry is found.
  EXPECT_EQ(none.editing, EditingCaps{});

  EXPECT_EQ(LoadTerminalCaps("no-such-terminal-here").editing, EditingCaps::Xterm())
      << "a name without an entry is taken for an xterm";
}

TEST(TerminfoEditing, AnXtermHasWhatTheRendererAssumesOfOne) {
  const TerminalCaps xterm = LoadTerminalCaps("xterm-256color");
  if (!xterm.found) GTEST_SKIP() << "no xterm-256color entry";
  EXPECT_EQ(xterm.editing, EditingCaps::Xterm());
}

}  // namespace
}  // namespace term
