#pragma once
// A small directory tree with fixed names, sizes and times for the file and
// directory dialogs, made the current directory while the object lives:
//
//   /tmp/svfd-NNNNNNN/            (NNNNNNN: the process id, seven digits)
//     work/                       the current directory
//       docs/  Examples/  .git/
//       alpha.txt (12 bytes)  Beta.IN (100)  default.out (2048)
//       notes (5)  zeta.in (7)  .hidden (3)
//
// Every entry was last changed on 5 March 2024 at 14:30 local time. The
// path has the same length in every run, so screens that show it compare
// as text once Expand has put the process id into them, or Mask has taken
// it out of the screen.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace tui::testing {

class FileFixture {
 public:
  FileFixture() : saved_(std::filesystem::current_path()) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%07d", static_cast<int>(::getpid()) % 10000000);
    pid_ = digits;
    root_ = "/tmp/svfd-" + pid_;
    work_ = root_ + "/work";
    std::filesystem::remove_all(root_);
    for (const char* d : {"docs", "Examples", ".git"}) {
      std::filesystem::create_directories(work_ + "/" + d);
    }
    Write("alpha.txt", 12);
    Write("Beta.IN", 100);
    Write("default.out", 2048);
    Write("notes", 5);
    Write("zeta.in", 7);
    Write(".hidden", 3);
    for (const char* e : {"alpha.txt", "Beta.IN", "default.out", "notes", "zeta.in", ".hidden",
                          "docs", "Examples", ".git"}) {
      Touch(work_ + "/" + e);
    }
    Touch(work_);
    Touch(root_);
    std::filesystem::current_path(work_);
  }
  ~FileFixture() {
    std::error_code ec;
    std::filesystem::current_path(saved_, ec);
    std::filesystem::remove_all(root_, ec);
  }
  FileFixture(const FileFixture&) = delete;
  FileFixture& operator=(const FileFixture&) = delete;

  const std::string& root() const { return root_; }
  const std::string& work() const { return work_; }
  // The text with every "NNNNNNN" replaced by the process id.
  std::string Expand(std::string text) const {
    for (std::size_t at = text.find("NNNNNNN"); at != std::string::npos;
         at = text.find("NNNNNNN", at)) {
      text.replace(at, 7, pid_);
    }
    return text;
  }
  // The text with the process id in the fixture's directory name replaced
  // by "NNNNNNN".
  std::string Mask(std::string text) const {
    const std::string name = "svfd-" + pid_;
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at)) {
      text.replace(at + 5, 7, "NNNNNNN");
    }
    return text;
  }
  // Sets the last change of path to the fixture's moment.
  static void Touch(const std::string& path) {
    std::tm tm{};
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 14;
    tm.tm_min = 30;
    tm.tm_isdst = -1;
    const timespec when{std::mktime(&tm), 0};
    const timespec times[2] = {when, when};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  }

 private:
  void Write(const char* name, std::size_t size) const {
    std::ofstream(work_ + "/" + name) << std::string(size, 'x');
  }

  std::filesystem::path saved_;
  std::string pid_;
  std::string root_;
  std::string work_;
};

}  // namespace tui::testing
