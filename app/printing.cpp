#include "app/printing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "app/messages.h"
#include "app/resource_dialogs.h"
#include "app/status_line.h"
#include "platform/host/printer.h"
#include "platform/terminal/utf8.h"
#include "platform/tui/core/desktop.h"
#include "platform/tui/core/program.h"
#include "platform/tui/editor/edit_window.h"
#include "resources/strings.h"

namespace sumvelta {

namespace {

constexpr char kFormFeed = '\x0C';
constexpr std::string_view kLineEnd = "\r\n";

// Turns a text, fed in pieces of any size, into the printer's lines.
class PrintLines {
 public:
  explicit PrintLines(std::string& out) : out_(out) {}

  void Feed(std::string_view bytes) {
    for (char c : bytes) {
      if (pendingCr_) {
        pendingCr_ = false;
        if (c == '\n') {
          EndLine();
          continue;
        }
        Keep('\r');
      }
      if (c == '\n') {
        EndLine();
      } else if (c == '\r') {
        pendingCr_ = true;
      } else {
        Keep(c);
      }
    }
  }

  // The last line (when the text does not end with a line end) and the form
  // feed.
  void Finish() {
    if (pendingCr_) Keep('\r');
    pendingCr_ = false;
    if (lineStarted_) EndLine();
    out_ += kFormFeed;
    out_ += kLineEnd;
  }

 private:
  void Keep(char c) {
    lineStarted_ = true;
    if (line_.size() < kMaxPrintLine) {
      line_ += c;
    } else {
      cut_ = true;
    }
  }

  void EndLine() {
    if (cut_) DropBrokenCharacter();
    out_ += line_;
    out_ += kLineEnd;
    line_.clear();
    cut_ = false;
    lineStarted_ = false;
  }

  // A cut that fell inside a UTF-8 character leaves its first bytes at the
  // end of the line: they go with the rest of the character.
  void DropBrokenCharacter() {
    if (line_.empty()) return;
    const std::size_t start = term::Utf8CharStart(line_, line_.size() - 1);
    if (term::DecodeUtf8(std::string_view(line_).substr(start)).truncated) line_.resize(start);
  }

  std::string& out_;
  std::string line_;
  bool cut_ = false;
  bool pendingCr_ = false;
  bool lineStarted_ = false;
};

}  // namespace

std::string PrintText(std::string_view text) {
  std::string out;
  PrintLines lines(out);
  lines.Feed(text);
  lines.Finish();
  return out;
}

PrintJob ReadPrintJob(const std::string& path) {
  PrintJob job;
  // Non-blocking, so that naming a pipe cannot hang the program here.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    job.status = PrintJob::Status::kOpenError;
    return job;
  }
  PrintLines lines(job.bytes);
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      job.status = PrintJob::Status::kReadError;
      break;
    }
    if (n == 0) {
      lines.Finish();
      break;
    }
    lines.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
  ::close(fd);  // errors ignored: the file was only read
  return job;
}

bool PrintFile(const std::string& file_name) {
  const PrintJob job = ReadPrintJob(file_name);
  if (job.status == PrintJob::Status::kOpenError) {
    ShowMessage(14, {}, kErrorBox);
    return false;
  }
  std::string error;
  if (!job.bytes.empty() && !host::SendPrintJob(job.bytes, error)) {
    ShowTextBox(FormatMessage(14) + "\n\x03" + DisplayPath(error), kErrorBox);
    return false;
  }
  if (job.status == PrintJob::Status::kReadError) {
    ShowMessage(15, {}, kErrorBox);
    return false;
  }
  return true;
}

std::string PrintedMessage(const std::string& file_name) {
  return "Printed " + DisplayPath(std::filesystem::path(file_name).filename().string()) + ".";
}

void ChooseFileToPrint() {
  std::string start = "*.*";
  if (tui::TProgram::desktop != nullptr) {
    const auto* window = dynamic_cast<const tui::TEditWindow*>(tui::TProgram::desktop->current());
    if (window != nullptr && window->editor != nullptr && !window->editor->fileName().empty()) {
      start = window->editor->fileName();
    }
  }
  const auto name = ChooseFileName("FilePrintDialog", start);
  if (name && PrintFile(*name)) ShowStatusMessage(PrintedMessage(*name));
}

}  // namespace sumvelta
