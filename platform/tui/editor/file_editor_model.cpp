#include "platform/tui/editor/file_editor_model.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

namespace tui {

namespace {

// Owns a file descriptor; Close reports what closing said.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // 0, or the errno value of a failed close.
  int Close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

FileResult Failed(EditorDialog message, const std::string& path, int error,
                  std::string reason = {}) {
  FileResult result;
  result.status = FileResult::Status::kFailed;
  result.message = message;
  result.path = path;
  result.error = error;
  result.reason = reason.empty() && error != 0 ? std::strerror(error) : std::move(reason);
  return result;
}

// 0, or the errno value of the write that failed.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int WriteText(int fd, const TextBuffer& text) {
  const auto [first, second] = text.Pieces(0, text.size());
  const int error = WriteAll(fd, first);
  return error != 0 ? error : WriteAll(fd, second);
}

// The directory of a path ("." for a bare name) and its last component.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

// A name in dir that nothing else uses yet, hidden, derived from base.
std::string ScratchName(const std::string& dir, const std::string& base, int attempt) {
  static std::uint64_t counter = 0;
  const auto now =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::uint64_t mix = now ^ (static_cast<std::uint64_t>(::getpid()) << 32) ^
                      (++counter * 0x9E3779B97F4A7C15u) ^ static_cast<std::uint64_t>(attempt);
  std::string suffix;
  for (int i = 0; i < 10; ++i, mix >>= 5)
    suffix.push_back("0123456789abcdefghijklmnopqrstuv"[mix & 31]);
  // The base is shortened only here, so that the scratch name stays within
  // the file system's limit for one name; the file itself keeps its name.
  return (dir == "/" ? "" : dir) + "/." + base.substr(0, 100) + "." + suffix + ".tmp";
}

// Creates a new, empty scratch file in dir; returns its descriptor and name,
// or -1 with errno set.
int CreateScratch(const std::string& dir, const std::string& base, mode_t mode, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = ScratchName(dir, base, attempt);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Flushes a directory's entries to the disk; a file system that cannot do
// so has nothing more to lose.
void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// Copies the file at from to a scratch file in dir and renames that to to;
// 0 or the errno value of the step that failed.
int CopyFileOver(const std::string& from, const std::string& to, const std::string& dir,
                 const std::string& base) {
  FileDescriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.valid()) return errno;
  std::string scratch;
  FileDescriptor out(CreateScratch(dir, base, 0600, scratch));
  if (!out.valid()) return errno;
  int error = 0;
  char block[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in.get(), block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    error = WriteAll(out.get(), std::string_view(block, static_cast<std::size_t>(n)));
    if (error != 0) break;
  }
  if (error == 0 && ::fsync(out.get()) != 0) error = errno;
  const int close_error = out.Close();
  if (error == 0) error = close_error;
  if (error == 0 && ::rename(scratch.c_str(), to.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(scratch.c_str());
  return error;
}

// Makes backup a copy of the file at path, replacing an older copy in one
// step and leaving path itself alone. A second link to the file is the
// copy where the file system has links; elsewhere the bytes are copied.
int KeepPreviousVersion(const std::string& path, const std::string& backup, const std::string& dir,
                        const std::string& base) {
  std::string link_name;
  for (int attempt = 0; attempt < 100; ++attempt) {
    link_name = ScratchName(dir, base, attempt);
    if (::link(path.c_str(), link_name.c_str()) == 0) {
      if (::rename(link_name.c_str(), backup.c_str()) == 0) return 0;
      const int error = errno;
      ::unlink(link_name.c_str());
      return error;
    }
    if (errno != EEXIST) break;
  }
  if (errno == EACCES || errno == ENOSPC || errno == EROFS || errno == EDQUOT) return errno;
  return CopyFileOver(path, backup, dir, base);
}

// Writes in place to a file that is not a regular one (a character device
// such as a printer or /dev/null): there is no previous version to keep and
// no directory entry to replace.
FileResult WriteToDevice(const std::string& name, const std::string& target,
                         const TextBuffer& text) {
  FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return Failed(EditorDialog::kCreateError, name, errno);
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  int error = WriteText(fd.get(), text);
  if (error == 0 && ::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS) error = errno;
  const int close_error = fd.Close();
  if (error == 0) error = close_error;
  if (error != 0) return Failed(EditorDialog::kWriteError, name, error);
  return {};
}

}  // namespace

std::string BackupName(const std::string& name) {
  std::filesystem::path path(name);
  const std::string extension = path.extension().string();
  if (extension.size() == 4 && extension[0] == '.' && (extension[1] | 0x20) == 'b' &&
      (extension[2] | 0x20) == 'a' && (extension[3] | 0x20) == 'k') {
    return {};
  }
  path.replace_extension(".BAK");
  return path.string();
}

FileEditorModel::Stamp FileEditorModel::StampOf(const struct stat& st) {
  Stamp stamp;
  stamp.known = true;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.mtime_sec = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  stamp.mtime_nsec = st.st_mtim.tv_nsec;
  return stamp;
}

FileResult FileEditorModel::Load(const std::string& path) {
  // Not blocking on open: a FIFO would otherwise wait for a writer before
  // it could be refused.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) return Failed(EditorDialog::kReadError, path, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Failed(EditorDialog::kReadError, path, errno);
  if (S_ISDIR(st.st_mode)) return Failed(EditorDialog::kReadError, path, EISDIR);
  if (!S_ISREG(st.st_mode)) {
    return Failed(EditorDialog::kReadError, path, 0, "Not a regular file");
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  if (size > editor_.max_size()) return Failed(EditorDialog::kFileTooLarge, path, 0);
  try {
    TextBuffer text;
    text.set_max_size(editor_.max_size());
    const std::ptrdiff_t failed = text.ReadFrom(
        [&](char* at, std::size_t room) -> std::ptrdiff_t {
          for (;;) {
            const ssize_t n = ::read(fd.get(), at, room);
            if (n >= 0) return n;
            if (errno != EINTR) return -errno;
          }
        },
        size);
    if (failed != 0) return Failed(EditorDialog::kReadError, path, static_cast<int>(-failed));
    if (::fstat(fd.get(), &st) != 0) return Failed(EditorDialog::kReadError, path, errno);
    editor_.Adopt(std::move(text));
  } catch (const std::bad_alloc&) {
    return Failed(EditorDialog::kFileTooLarge, path, ENOMEM);
  }
  file_name_ = path;
  stamp_ = StampOf(st);
  return {};
}

DiskChange FileEditorModel::CheckDisk() const {
  if (!stamp_.known) return DiskChange::kUnchanged;
  struct stat st {};
  if (::stat(file_name_.c_str(), &st) != 0) {
    // A file that cannot be looked at for another reason (no search right
    // on a directory) is left for the save to report.
    return errno == ENOENT || errno == ENOTDIR ? DiskChange::kRemoved : DiskChange::kUnchanged;
  }
  const Stamp now = StampOf(st);
  const bool same = now.device == stamp_.device && now.inode == stamp_.inode &&
                    now.size == stamp_.size && now.mtime_sec == stamp_.mtime_sec &&
                    now.mtime_nsec == stamp_.mtime_nsec;
  return same ? DiskChange::kUnchanged : DiskChange::kChanged;
}

FileResult FileEditorModel::Save(bool overwrite_changed) {
  if (untitled()) {
    FileResult result;
    result.status = FileResult::Status::kNeedsName;
    return result;
  }
  if (!overwrite_changed && CheckDisk() != DiskChange::kUnchanged) {
    FileResult result;
    result.status = FileResult::Status::kChangedOnDisk;
    result.path = file_name_;
    return result;
  }
  Stamp stamp;
  FileResult result = Write(file_name_, stamp);
  if (result.ok()) {
    stamp_ = stamp;
    editor_.MarkSaved();
  }
  return result;
}

FileResult FileEditorModel::SaveAs(const std::string& path) {
  Stamp stamp;
  FileResult result = Write(path, stamp);
  if (result.ok()) {
    file_name_ = path;
    stamp_ = stamp;
    editor_.MarkSaved();
  }
  return result;
}

FileResult FileEditorModel::Write(const std::string& name, Stamp& stamp) const {
  // A symbolic link stays one: the file it points to is the one saved.
  std::string target = name;
  struct stat st {};
  if (::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(name.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  bool exists = false;
  if (::stat(target.c_str(), &st) == 0) {
    exists = true;
    if (S_ISDIR(st.st_mode)) return Failed(EditorDialog::kCreateError, name, EISDIR);
    if (!S_ISREG(st.st_mode)) {
      FileResult result = WriteToDevice(name, target, editor_.buffer());
      if (result.ok() && ::stat(target.c_str(), &st) == 0) stamp = StampOf(st);
      return result;
    }
  } else if (errno != ENOENT) {
    return Failed(EditorDialog::kCreateError, name, errno);
  }

  const auto [dir, base] = SplitPath(target);
  std::string scratch;
  FileDescriptor fd(CreateScratch(dir, base, exists ? 0600 : 0666, scratch));
  if (!fd.valid()) return Failed(EditorDialog::kCreateError, name, errno);
  const auto discard = [&](int error) {
    ::unlink(scratch.c_str());
    return Failed(EditorDialog::kWriteError, name, error);
  };
  if (exists) {
    // The new version keeps the old one's permissions, and its owner where
    // the program may give it away.
    (void)::fchown(fd.get(), st.st_uid, st.st_gid);
    (void)::fchmod(fd.get(), st.st_mode & 07777);
  }
  int error = WriteText(fd.get(), editor_.buffer());
  if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
  const int close_error = fd.Close();
  if (error == 0) error = close_error;
  if (error != 0) return discard(error);

  const std::string backup = exists && backups_ ? BackupName(target) : std::string();
  if (!backup.empty()) {
    error = KeepPreviousVersion(target, backup, dir, base);
    if (error != 0) return discard(error);
  }
  if (::rename(scratch.c_str(), target.c_str()) != 0) return discard(errno);
  SyncDirectory(dir);
  if (::stat(target.c_str(), &st) == 0) stamp = StampOf(st);
  return {};
}

}  // namespace tui
