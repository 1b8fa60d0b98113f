#pragma once
// A method's plain-text report, written from the start, line by line.
//
// Write errors (a full disk) are not checked line by line: the report
// remembers the first failure and Close() shows it through the message sink.
// Nothing here ends the program.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace sumvelta {

class Report {
 public:
  // path: where the report is written; shown_name: how messages name it.
  explicit Report(std::string path = "default.out", std::string shown_name = "DEFAULT.OUT");

  // Creates (or empties) the file. False with a DOS-style error code.
  bool Create(int& error_code);
  bool is_open() const { return file_ != nullptr; }

  void Write(std::string_view text);
  void WriteLn(std::string_view text = {});
  // Closes the report; shows a message when any write failed.
  void Close();

  // The report was ended by the success trailer.
  bool completed() const { return completed_; }
  void MarkCompleted() { completed_ = true; }
  bool write_failed() const { return write_error_ != 0; }
  bool at_line_start() const { return at_line_start_; }
  const std::string& path() const { return path_; }
  const std::string& shown_name() const { return shown_name_; }

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  void NoteWriteError();

  std::string path_;
  std::string shown_name_;
  std::unique_ptr<std::FILE, FileCloser> file_;
  bool completed_ = false;
  bool at_line_start_ = true;
  int write_error_ = 0;
};

}  // namespace sumvelta
