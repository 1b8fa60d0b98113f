/*
 * Writes a text file and saves its failures for the end. Create resets the state and opens the
 * file, Write records the first error, and Close flushes, closes and shows one message if anything
 * failed. Without an open file, Write and Close do nothing.
 */
#include "framework/report.h"

#include <cerrno>

#include "framework/input_source.h"
#include "framework/messages.h"

namespace sumvelta {

Report::Report(std::string path, std::string shown_name)
    : path_(std::move(path)), shown_name_(std::move(shown_name)) {}

bool Report::Create(int& error_code) {
  file_.reset();
  completed_ = false;
  at_line_start_ = true;
  write_error_ = 0;
  errno = 0;
  std::FILE* f = std::fopen(path_.c_str(), "wb");
  if (f == nullptr) {
    error_code = DosErrorCode(errno);
    return false;
  }
  file_.reset(f);
  error_code = 0;
  return true;
}

void Report::NoteWriteError() {
  if (write_error_ == 0) write_error_ = errno != 0 ? errno : EIO;
}

void Report::Write(std::string_view text) {
  if (!file_ || text.empty()) return;
  // Clears an error left by earlier calls, so that NoteWriteError cannot record a stale one.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size()) NoteWriteError();
  at_line_start_ = text.back() == '\n';
}

void Report::WriteLn(std::string_view text) {
  Write(text);
  Write("\n");
}

void Report::Close() {
  if (!file_) return;
  errno = 0;
  if (std::fflush(file_.get()) != 0 || std::ferror(file_.get()) != 0) NoteWriteError();
  errno = 0;
  // release() gives up ownership first, so FileCloser does not close the file a second time.
  if (std::fclose(file_.release()) != 0) NoteWriteError();
  if (write_error_ != 0) {
    const std::string reason = write_error_ == ENOSPC ? "Disk Full"
                               : write_error_ == EIO  ? "Disk Write Error"
                                                      : IoErrorReason(DosErrorCode(write_error_));
    ShowFileMessage({{reason, "Unable to write output file: " + shown_name_,
                      "The report is incomplete."}});
  }
}

}  // namespace sumvelta
