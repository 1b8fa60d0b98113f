#pragma once
// A method's plain-text report, written from the start, line by line.
//
// The report is written as a new file beside its final name and renamed over
// that name when it is closed, so a run that never closes it (interrupted,
// crashed) leaves the previous report whole, and a symlink planted under the
// report's name is replaced, never followed into someone else's file. A
// device or a pipe named as the report (/dev/null, a FIFO, a terminal) is
// written in place.
//
// Write errors (a full disk) are not checked line by line: the report
// remembers the first failure and Close() shows it through the message sink.
// Nothing here ends the program.

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "framework/input_source.h"

namespace sumvelta {

class Report {
 public:
  // path: where the report is written; shown_name: how messages name it.
  explicit Report(std::string path = "default.out", std::string shown_name = "DEFAULT.OUT");
  // A report that was never closed is dropped: the previous one stays.
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  // Starts a new report (nothing is replaced before Close). False with a
  // DOS-style error code: 3 when the directory is missing, 5 when the report
  // may not be written or is a directory.
  bool Create(int& error_code);
  bool is_open() const { return file_ != nullptr; }
  // True when writing the report would overwrite that file: the report's
  // name leads to it (by any spelling, hard link or symlink).
  bool WouldOverwrite(const FileIdentity& file) const;

  void Write(std::string_view text);
  void WriteLn(std::string_view text = {});
  // Closes the report and puts it in place; shows a message when any write
  // failed (the incomplete report is still put in place, as far as it got)
  // or when it could not be put in place (the previous one stays).
  void Close();

  // The report was ended by the success trailer.
  bool completed() const { return completed_; }
  void MarkCompleted() { completed_ = true; }
  bool write_failed() const { return write_error_ != 0; }
  bool at_line_start() const { return at_line_start_; }
  const std::string& path() const { return path_; }
  const std::string& shown_name() const { return shown_name_; }

  // Removes the new report of a run that is still being written, so that a
  // signal handler ending the program leaves nothing behind. Async-signal-safe.
  static void RemovePendingFile();

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  void NoteWriteError();
  bool OpenInPlace(int& error_code);
  bool OpenBeside(mode_t mode, int& error_code);
  void Discard();

  std::string path_;
  std::string shown_name_;
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::string new_path_;  // the file being written, renamed to path_ on Close; empty in place
  bool completed_ = false;
  bool at_line_start_ = true;
  int write_error_ = 0;
  bool not_placed_ = false;
};

}  // namespace sumvelta
