/*
 * Delivers characters one at a time from a stdio stream or a copied string, with one character of
 * lookahead. Peek fills peeked_ and Get empties it; reading and skipping lines go through these
 * two, so all of them share one position.
 */
#include "framework/input_source.h"

#include <sys/stat.h>

#include <cerrno>

namespace sumvelta {

namespace {
constexpr int kCtrlZ = 0x1A;
}

int DosErrorCode(int errno_value) {
  switch (errno_value) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES: case EPERM: case EISDIR: case EROFS: case ETXTBSY: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case EMFILE: case ENFILE: return 4;
    default: return 0;
  }
}

InputSource InputSource::FromText(std::string_view text) {
  InputSource source;
  source.text_ = std::string(text);
  source.in_memory_ = true;
  return source;
}

bool InputSource::OpenFile(const std::string& path, int& error_code) {
  // The old source is dropped first, so a failed open leaves nothing open.
  Close();
  struct stat st{};
  // On some systems fopen opens a directory and only reading fails, so directories are turned away
  // here with code 5.
  if (!path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error_code = DosErrorCode(EISDIR);
    return false;
  }
  errno = 0;
  std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    int err = path.empty() ? ENOENT : errno;
    if (err == ENOENT) {
      // A missing directory on the way is "path not found", as DOS says it.
      const auto slash = path.find_last_of('/');
      // With "in/a.txt", a missing "in" gives 3, and a missing file in an existing "in" gives 2. A
      // slash at index 0 means the root, which needs no test.
      if (slash != std::string::npos && slash > 0) {
        struct stat dir{};
        if (::stat(path.substr(0, slash).c_str(), &dir) != 0) err = ENOTDIR;
      }
    }
    error_code = DosErrorCode(err);
    return false;
  }
  file_.reset(f);
  peeked_ = -2;
  error_code = 0;
  return true;
}

void InputSource::Close() {
  file_.reset();
  in_memory_ = false;
  text_.clear();
  pos_ = 0;
  peeked_ = -2;
}

int InputSource::Peek() {
  if (peeked_ != -2) return peeked_;
  int c = kEnd;
  if (in_memory_) {
    // Without the cast, byte 0xFF could become -1 and pass for kEnd.
    if (pos_ < text_.size()) c = static_cast<unsigned char>(text_[pos_++]);
  } else if (file_) {
    c = std::getc(file_.get());
    if (c == EOF) c = kEnd;
  }
  // Ctrl-Z ends the text for good: it is never consumed.
  peeked_ = c == kCtrlZ ? kEnd : c;
  return peeked_;
}

int InputSource::Get() {
  const int c = Peek();
  // kEnd stays in peeked_, so later calls keep returning it without touching the source.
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
    // Characters past max_length are still consumed, so the next read starts on the next line.
    if (line.size() < max_length) line += static_cast<char>(c);
  }
  ConsumeLineEnd();
  // The end of input also gives true, with an empty line.
  return !failed();
}

void InputSource::SkipLine() {
  for (int c = Peek(); c != kEnd && !IsLineEnd(c); c = Peek()) Get();
  ConsumeLineEnd();
}

bool InputSource::failed() const { return file_ && std::ferror(file_.get()) != 0; }

}  // namespace sumvelta
