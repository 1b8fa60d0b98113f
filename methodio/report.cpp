#include "methodio/report.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "fileio/new_file.h"
#include "methodio/messages.h"

namespace sumvelta {

namespace {

constexpr int kNewFileMode = 0666;  // narrowed by the umask, as for any new file

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The descriptor number a path names, when it is all digits.
std::optional<int> DescriptorNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  int n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The program's own descriptor that a path names (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N and the like), if it names one.
std::optional<int> OwnDescriptor(std::string_view path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  const std::string own = "/proc/" + std::to_string(::getpid()) + "/fd/";
  for (const std::string_view prefix :
       {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
        std::string_view("/proc/thread-self/fd/"), std::string_view(own)}) {
    if (StartsWith(path, prefix)) return DescriptorNumber(path.substr(prefix.size()));
  }
  return std::nullopt;
}

// A path under /dev or /proc: never replaced, only written.
bool IsSystemPath(std::string_view path) {
  return StartsWith(path, "/dev/") || StartsWith(path, "/proc/");
}

// What a path comes to once every symlink at its end is followed, one link
// at a time: a descriptor of the program, or a path under /dev or /proc, is
// what the first of them names.
struct Destination {
  std::optional<int> own_descriptor;
  bool system = false;
};

Destination FollowLinks(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    if (const auto fd = OwnDescriptor(path)) return {fd, true};
    if (IsSystemPath(path)) return {std::nullopt, true};
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char text[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), text, sizeof text - 1);
    if (n <= 0) break;
    const std::string link(text, static_cast<std::size_t>(n));
    if (link.front() == '/') {
      path = link;
    } else {
      const std::string dir = fileio::DirectoryOf(path);
      path = (dir == "/" ? "" : dir) + "/" + link;
    }
  }
  // A directory on the way that is under /dev or /proc.
  if (char* real = ::realpath(fileio::DirectoryOf(path).c_str(), nullptr)) {
    const bool system = IsSystemPath(std::string(real) + "/");
    std::free(real);
    return {std::nullopt, system};
  }
  return {};
}

// Writes text over the start of the file fd and cuts the file to its
// length, in as few calls as the system allows. Space and the file-size
// limit are checked first, so that a report that cannot fit leaves the old
// one as it was (unchanged stays true).
int RewriteInPlace(int fd, std::string_view text, bool& unchanged) {
  unchanged = true;
  const auto size = static_cast<off_t>(text.size());
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(size) > limit.rlim_cur) {
    return EFBIG;
  }
  if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS) {
    return errno;
  }
  unchanged = false;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n =
        ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return ::ftruncate(fd, size) == 0 ? 0 : errno;
}

}  // namespace

namespace {

// The lines of text that are (or are not) Steps lines, each with its line end.
std::string LinesWhere(std::string_view text, bool steps) {
  std::string kept;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = end == std::string_view::npos ? text : text.substr(0, end + 1);
    if (line.starts_with(kStepMarker) == steps) kept.append(line);
    text.remove_prefix(line.size());
  }
  return kept;
}

}  // namespace

std::string StepsText(std::string_view report) {
  return LinesWhere(report, true);
}

std::string StandardText(std::string_view report) {
  return LinesWhere(report, false);
}

Report::Report(std::string path, std::string shown_name)
    : path_(std::move(path)), shown_name_(std::move(shown_name)) {}

Report::~Report() {
  Discard();
}

void Report::Discard() {
  new_file_.reset();
  if (fd_ >= 0 && owns_fd_) ::close(fd_);
  fd_ = -1;
  owns_fd_ = false;
  open_ = false;
  held_steps_.clear();
}

OpenResult Report::Create() {
  Discard();
  text_.clear();
  steps_aside_.clear();
  completed_ = false;
  at_line_start_ = true;
  compose_error_ = 0;
  write_error_ = 0;
  had_report_ = false;
  if (memory_only_) {
    route_ = Route::kMemory;
    open_ = true;
    return {};
  }
  if (path_.empty()) {
    return OpenResult::Failure(DosErrorCode(ENOENT));
  }
  const Destination destination = FollowLinks(path_);
  if (destination.own_descriptor) {
    const int fd = *destination.own_descriptor;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
      return OpenResult::Failure(DosErrorCode(EBADF));
    }
    route_ = Route::kDirect;
    fd_ = fd;
    owns_fd_ = false;
    open_ = true;
    return {};
  }
  struct stat link {};
  if (::lstat(path_.c_str(), &link) != 0) {
    if (errno != ENOENT) {
      return OpenResult::Failure(OpenErrorCode(path_, errno));
    }
    return CreateNewFile(path_, kNewFileMode);
  }
  std::string target = path_;
  struct stat st = link;
  if (S_ISLNK(link.st_mode)) {
    // Only the user's own links and the system's are followed: a link
    // someone else planted is replaced, never followed into another file.
    const bool trusted = link.st_uid == ::geteuid() || link.st_uid == 0;
    if (::stat(path_.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        return OpenResult::Failure(OpenErrorCode(path_, errno));
      }
      return CreateNewFile(path_, kNewFileMode);  // a link to nothing
    }
    if (!trusted && !S_ISDIR(st.st_mode)) return CreateNewFile(path_, kNewFileMode);
    if (S_ISREG(st.st_mode) && !destination.system) {
      char* real = ::realpath(path_.c_str(), nullptr);
      if (real == nullptr) {
        return OpenResult::Failure(OpenErrorCode(path_, errno));
      }
      target = real;
      std::free(real);
    }
  }
  if (S_ISDIR(st.st_mode)) {
    return OpenResult::Failure(DosErrorCode(EISDIR));
  }
  if (!S_ISREG(st.st_mode) || destination.system) return OpenDirect(target);
  // An existing report that may not be written is not replaced either.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    return OpenResult::Failure(DosErrorCode(errno));
  }
  had_report_ = true;
  const OpenResult created = CreateNewFile(target, static_cast<int>(st.st_mode & 07777));
  if (created || created.error_code != DosErrorCode(EACCES)) return created;
  // A directory that takes no new file: the report is rewritten in place.
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return OpenResult::Failure(OpenErrorCode(target, errno));
  }
  route_ = Route::kInPlace;
  fd_ = fd;
  owns_fd_ = true;
  open_ = true;
  return {};
}

OpenResult Report::CreateNewFile(const std::string& target, int mode) {
  auto file = std::make_unique<fileio::NewFile>();
  if (const int error = file->Create(target, kNewFileMode); error != 0) {
    // The new file's name is ours: a missing entry is the directory.
    return OpenResult::Failure(error == ENOENT ? 3 : DosErrorCode(error));
  }
  if (mode != kNewFileMode) (void)file->SetMode(static_cast<mode_t>(mode));  // the old permissions
  route_ = Route::kNewFile;
  new_file_ = std::move(file);
  open_ = true;
  return {};
}

OpenResult Report::OpenDirect(const std::string& target) {
  // O_NONBLOCK: a FIFO without a reader is an error, not a wait.
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return OpenResult::Failure(OpenErrorCode(target, errno));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  route_ = Route::kDirect;
  fd_ = fd;
  owns_fd_ = true;
  open_ = true;
  return {};
}

bool Report::WouldOverwrite(const FileIdentity& file) const {
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0 && FileIdentity{st.st_dev, st.st_ino} == file) return true;
  return ::lstat(path_.c_str(), &st) == 0 && FileIdentity{st.st_dev, st.st_ino} == file;
}

void Report::Append(std::string_view text) {
  if (compose_error_ != 0) return;
  try {
    text_.append(text);
  } catch (const std::bad_alloc&) {
    compose_error_ = ENOMEM;
  }
}

void Report::Write(std::string_view text) {
  if (!open_ || text.empty()) return;
  Append(text);
  at_line_start_ = text.back() == '\n';
  if (at_line_start_ && !held_steps_.empty()) {
    Append(held_steps_);
    held_steps_.clear();
  }
}

void Report::WriteStep(std::string_view line) {
  if (!open_ || (!steps_ && !keep_steps_aside_)) return;
  std::string marked;
  marked.reserve(kStepMarker.size() + line.size() + 1);
  marked.append(kStepMarker).append(line).append("\n");
  if (!steps_) {
    // Lines kept aside are a bonus: without the memory for them the report
    // goes on without them.
    try {
      steps_aside_ += marked;
    } catch (const std::bad_alloc&) {
      steps_aside_.clear();
      keep_steps_aside_ = false;
    }
  } else if (at_line_start_) {
    Append(marked);
  } else {
    held_steps_ += marked;
  }
}

void Report::WriteLn(std::string_view text) {
  Write(text);
  Write("\n");
}

int Report::WriteOut(bool& unchanged) {
  unchanged = route_ != Route::kDirect;
  if (compose_error_ != 0) return compose_error_;
  switch (route_) {
    case Route::kNewFile: {
      int error = new_file_->Write(text_);
      if (error == 0) error = new_file_->Commit(false);
      return error;
    }
    case Route::kInPlace:
      return RewriteInPlace(fd_, text_, unchanged);
    case Route::kDirect:
      return fileio::WriteAll(fd_, text_);
    case Route::kMemory:
      return 0;
  }
  return 0;
}

void Report::Close() {
  if (!open_) return;
  if (!held_steps_.empty()) {
    Append("\n");
    Append(held_steps_);
  }
  bool unchanged = false;
  int error = WriteOut(unchanged);
  if (fd_ >= 0 && owns_fd_ && ::close(fd_) != 0 && error == 0) {
    error = errno;
    unchanged = false;
  }
  fd_ = -1;
  Discard();
  write_error_ = error;
  if (error == 0) return;
  FileMessage message{
      {FileErrorReason(error), "Unable to write output file: " + PrintableName(shown_name_)}};
  if (!unchanged) {
    message.lines.push_back("The report is incomplete.");
  } else if (had_report_) {
    message.lines.push_back("The previous report is unchanged.");
  }
  ShowFileMessage(message);
}

}  // namespace sumvelta
