#include "framework/report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <random>

#include "framework/messages.h"

namespace sumvelta {

namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any new file

// The new report of the run in progress, for RemovePendingFile: plain data
// that a signal handler may read.
char g_pending[4096];
volatile std::sig_atomic_t g_has_pending = 0;

void SetPending(const std::string& path) {
  g_has_pending = 0;
  if (path.size() >= sizeof g_pending) return;
  std::memcpy(g_pending, path.c_str(), path.size() + 1);
  g_has_pending = 1;
}

void ClearPending(const std::string& path) {
  if (g_has_pending && path == g_pending) g_has_pending = 0;
}

// The directory a path names its file in, ready for a file name to be added.
std::string DirectoryPrefix(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string RandomSuffix() {
  static std::minstd_rand random(static_cast<std::minstd_rand::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^
      (static_cast<unsigned>(::getpid()) << 16)));
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string suffix(8, ' ');
  for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
  return suffix;
}

std::string WriteErrorReason(int errno_value) {
  if (errno_value == ENOSPC || errno_value == EDQUOT) return "Disk Full";
  if (errno_value == EIO) return "Disk Write Error";
  return IoErrorReason(DosErrorCode(errno_value));
}

}  // namespace

Report::Report(std::string path, std::string shown_name)
    : path_(std::move(path)), shown_name_(std::move(shown_name)) {}

Report::~Report() {
  Discard();
}

void Report::RemovePendingFile() {
  if (!g_has_pending) return;
  g_has_pending = 0;
  ::unlink(g_pending);
}

void Report::Discard() {
  file_.reset();
  if (!new_path_.empty()) {
    ::unlink(new_path_.c_str());
    ClearPending(new_path_);
    new_path_.clear();
  }
}

bool Report::Create(int& error_code) {
  Discard();
  completed_ = false;
  at_line_start_ = true;
  write_error_ = 0;
  not_placed_ = false;
  error_code = 0;
  if (path_.empty()) {
    error_code = DosErrorCode(ENOENT);
    return false;
  }
  struct stat link {};
  if (::lstat(path_.c_str(), &link) != 0) {
    if (errno != ENOENT) {
      error_code = OpenErrorCode(path_, errno);
      return false;
    }
    return OpenBeside(kNewFileMode, error_code);
  }
  if (S_ISLNK(link.st_mode)) {
    // Followed only into a device or pipe, and only when the link is the
    // user's own or the system's (/dev/stdout): anything else is replaced.
    struct stat target {};
    if (::stat(path_.c_str(), &target) == 0) {
      if (S_ISDIR(target.st_mode)) {
        error_code = DosErrorCode(EISDIR);
        return false;
      }
      const bool trusted = link.st_uid == ::geteuid() || link.st_uid == 0;
      if (trusted && !S_ISREG(target.st_mode)) return OpenInPlace(error_code);
    }
    return OpenBeside(kNewFileMode, error_code);
  }
  if (S_ISDIR(link.st_mode)) {
    error_code = DosErrorCode(EISDIR);
    return false;
  }
  if (!S_ISREG(link.st_mode)) return OpenInPlace(error_code);
  // An existing report that may not be written is not replaced either.
  if (::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0) {
    error_code = DosErrorCode(errno);
    return false;
  }
  if (OpenBeside(link.st_mode & 0777, error_code)) return true;
  // A directory that takes no new file: the report is rewritten in place.
  if (error_code == DosErrorCode(EACCES)) return OpenInPlace(error_code);
  return false;
}

bool Report::OpenInPlace(int& error_code) {
  // O_NONBLOCK: a FIFO without a reader is an error, not a wait.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error_code = OpenErrorCode(path_, errno);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "wb");
  if (f == nullptr) {
    error_code = DosErrorCode(errno);
    ::close(fd);
    return false;
  }
  file_.reset(f);
  return true;
}

bool Report::OpenBeside(mode_t mode, int& error_code) {
  const std::string prefix = DirectoryPrefix(path_) + ".sumvelta-";
  int fd = -1;
  std::string name;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    name = prefix + RandomSuffix() + ".tmp";
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                kNewFileMode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    // The new file's name is ours: a missing entry is the directory.
    error_code = errno == ENOENT ? 3 : DosErrorCode(errno);
    return false;
  }
  if (mode != kNewFileMode) ::fchmod(fd, mode);  // the replaced report's permissions
  std::FILE* f = ::fdopen(fd, "wb");
  if (f == nullptr) {
    error_code = DosErrorCode(errno);
    ::close(fd);
    ::unlink(name.c_str());
    return false;
  }
  file_.reset(f);
  new_path_ = name;
  SetPending(new_path_);
  return true;
}

bool Report::WouldOverwrite(const FileIdentity& file) const {
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0 && FileIdentity{st.st_dev, st.st_ino} == file) return true;
  return ::lstat(path_.c_str(), &st) == 0 && FileIdentity{st.st_dev, st.st_ino} == file;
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
  if (std::fclose(file_.release()) != 0) NoteWriteError();
  if (!new_path_.empty()) {
    // Even an incomplete report replaces the previous one: what is shown
    // afterwards is this run's, and the message says it is incomplete.
    if (::rename(new_path_.c_str(), path_.c_str()) != 0) {
      const int error = errno;
      ::unlink(new_path_.c_str());
      not_placed_ = true;
      write_error_ = error;
    }
    ClearPending(new_path_);
    new_path_.clear();
  }
  if (write_error_ == 0) return;
  const std::string name = "Unable to write output file: " + PrintableName(shown_name_);
  if (not_placed_) {
    ShowFileMessage({{WriteErrorReason(write_error_), name}});
  } else {
    ShowFileMessage({{WriteErrorReason(write_error_), name, "The report is incomplete."}});
  }
}

}  // namespace sumvelta
