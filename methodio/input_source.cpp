#include "methodio/input_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "methodio/messages.h"

namespace sumvelta {

namespace {
constexpr int kCtrlZ = 0x1A;
}

int DosErrorCode(int errno_value) {
  switch (errno_value) {
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
      return 5;
    case EBADF:
      return 6;
    case ENOMEM:
      return 8;
    case EMFILE:
    case ENFILE:
      return 4;
    default:
      return 0;
  }
}

int OpenErrorCode(const std::string& path, int errno_value) {
  if (errno_value == ENOENT) {
    const auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
      struct stat dir {};
      if (::stat(path.substr(0, slash).c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) return 3;
    }
  }
  return DosErrorCode(errno_value);
}

std::optional<FileIdentity> RegularFileIdentity(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

InputSource InputSource::FromText(std::string_view text) {
  InputSource source;
  source.text_ = std::string(text);
  source.in_memory_ = true;
  return source;
}

namespace {
// Why a file of this type cannot be read as an input file; 0 for a regular one.
int NotReadableCode(mode_t mode) {
  if (S_ISREG(mode)) return 0;
  return S_ISDIR(mode) ? DosErrorCode(EISDIR) : kNotRegularFile;
}
}  // namespace

OpenResult InputSource::OpenFile(const std::string& path) {
  Close();
  if (path.empty()) {
    return OpenResult::Failure(DosErrorCode(ENOENT));
  }
  // The type is checked before the open, so that no device is opened at all,
  // and again on the open file, in case the name was swapped in between. The
  // open cannot block: a FIFO without a writer is refused, not waited for.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    return OpenResult::Failure(OpenErrorCode(path, errno));
  }
  if (const int code = NotReadableCode(st.st_mode); code != 0) return OpenResult::Failure(code);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return OpenResult::Failure(OpenErrorCode(path, errno));
  }
  if (::fstat(fd, &st) != 0) {
    const int code = DosErrorCode(errno);
    ::close(fd);
    return OpenResult::Failure(code);
  }
  if (const int code = NotReadableCode(st.st_mode); code != 0) {
    ::close(fd);
    return OpenResult::Failure(code);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "rb");
  if (f == nullptr) {
    const int code = DosErrorCode(errno);
    ::close(fd);
    return OpenResult::Failure(code);
  }
  file_.reset(f);
  identity_ = FileIdentity{st.st_dev, st.st_ino};
  name_ = path;
  peeked_ = -2;
  return {};
}

void InputSource::Close() {
  file_.reset();
  identity_.reset();
  name_.clear();
  in_memory_ = false;
  text_.clear();
  pos_ = 0;
  peeked_ = -2;
  line_length_ = 0;
  line_number_ = 1;
  last_was_cr_ = false;
  line_too_long_ = false;
}

int InputSource::Fetch() {
  if (line_too_long_) return kEnd;
  int c = kEnd;
  if (in_memory_) {
    if (pos_ < text_.size()) c = static_cast<unsigned char>(text_[pos_++]);
  } else if (file_) {
    c = std::getc(file_.get());
    if (c == EOF) c = kEnd;
  }
  if (c == kEnd) return kEnd;
  if (IsLineEnd(c)) {
    // A CR LF pair counts once: the LF after a CR starts no new line.
    if (c == '\n' && line_length_ == 0 && last_was_cr_) {
      last_was_cr_ = false;
      return c;
    }
    last_was_cr_ = c == '\r';
    line_length_ = 0;
    ++line_number_;
    return c;
  }
  last_was_cr_ = false;
  if (++line_length_ > kMaxInputLine) {
    line_too_long_ = true;
    FileMessage message{{"Line Too Long", "Line " + std::to_string(line_number_) +
                                              " is longer than " + std::to_string(kMaxInputLine) +
                                              " characters in the input file:"}};
    if (!name_.empty()) message.lines.push_back(PrintableName(name_));
    ShowFileMessage(message);
    return kEnd;
  }
  return c;
}

int InputSource::Peek() {
  if (peeked_ != -2) return peeked_;
  const int c = Fetch();
  // Ctrl-Z ends the text for good: it is never consumed.
  peeked_ = c == kCtrlZ ? kEnd : c;
  return peeked_;
}

int InputSource::Get() {
  const int c = Peek();
  if (c != kEnd) peeked_ = -2;
  return c;
}

void InputSource::ConsumeLineEnd() {
  const int c = Peek();
  if (c == '\n') {
    Get();
  } else if (c == '\r') {
    Get();
    if (Peek() == '\n') Get();
  }
}

bool InputSource::ReadLine(std::string& line, std::size_t max_length) {
  line.clear();
  for (int c = Peek(); c != kEnd && !IsLineEnd(c); c = Peek()) {
    Get();
    if (line.size() < max_length) line += static_cast<char>(c);
  }
  ConsumeLineEnd();
  if (failed()) line.clear();  // nothing of a line that could not be read whole
  return !failed();
}

void InputSource::SkipLine() {
  for (int c = Peek(); c != kEnd && !IsLineEnd(c); c = Peek()) Get();
  ConsumeLineEnd();
}

bool InputSource::failed() const {
  return line_too_long_ || (file_ && std::ferror(file_.get()) != 0);
}

}  // namespace sumvelta
