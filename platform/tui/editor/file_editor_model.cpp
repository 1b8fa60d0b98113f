/*
 * Moves text between an editor and a file, and remembers in a stamp which version of the file the
 * editor holds. Load fills a separate buffer and hands it over only when complete; Save compares
 * the stamp with the disk and passes on to Write, as SaveAs does without comparing. Write builds
 * the new file beside the old one, syncs it, keeps a backup and then commits it. Name, stamp and
 * the saved mark change only after success, so a failed call leaves them as they were. Questions
 * for the user are returned as statuses, and the caller repeats the call with a flag.
 */
#include "platform/tui/editor/file_editor_model.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "fileio/new_file.h"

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
    // Forgets the descriptor before closing it, so the destructor cannot close the same number a
    // second time, when it may already belong to another file.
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
  // A given reason wins over the system's wording; with error 0 and no reason the text stays
  // empty.
  result.reason = reason.empty() && error != 0 ? std::strerror(error) : std::move(reason);
  return result;
}

// Writes the buffer's two pieces in text order and stops at the first error; 0 means all was
// written.
int WriteText(int fd, const TextBuffer& text) {
  const auto [first, second] = text.Pieces(0, text.size());
  const int error = fileio::WriteAll(fd, first);
  return error != 0 ? error : fileio::WriteAll(fd, second);
}

FileResult WithStatus(FileResult::Status status, const std::string& path) {
  FileResult result;
  result.status = status;
  result.path = path;
  return result;
}

// A file the user may not write, or one without any write permission
// (which even root is asked about). A read-only file system is left for the
// save to report.
bool IsReadOnly(const std::string& path, const struct stat& st) {
  if ((st.st_mode & 0222) == 0) return true;
  // AT_EACCESS tests the effective user and group, which are the ones that count when a file is
  // opened; the default would test the real ones.
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 &&
         (errno == EACCES || errno == EPERM);
}

// Writes in place to a file that is not a regular one (a character device
// such as a printer or /dev/null): there is no previous version to keep and
// no directory entry to replace.
FileResult WriteToDevice(const std::string& name, const std::string& target,
                         const TextBuffer& text) {
  FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return Failed(EditorDialog::kCreateError, name, errno);
  // O_NONBLOCK was only meant to keep open from waiting. Left on, a slow device could fail a write
  // with EAGAIN instead of making it wait.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  int error = WriteText(fd.get(), text);
  // Many devices cannot be synced and answer EINVAL or EROFS, which does not mean that the text
  // was lost.
  if (error == 0 && ::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS) error = errno;
  // Closed even after an error, but the earlier error is the one reported.
  const int close_error = fd.Close();
  if (error == 0) error = close_error;
  if (error != 0) return Failed(EditorDialog::kWriteError, name, error);
  return {};
}

}  // namespace

std::string BackupName(const std::string& name) {
  constexpr std::string_view kSuffix = ".BAK";
  const std::size_t slash = name.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  // Only the last part of the path counts. With a NAME_MAX of 255, a part of 251 bytes still gets
  // its suffix (251 + 4 = 255), and one of 252 gets no backup.
  if (name.size() - base + kSuffix.size() > NAME_MAX) return {};
  // Strictly longer, so a file called just ".BAK" is not taken for a backup and gets ".BAK.BAK".
  if (name.size() - base > kSuffix.size()) {
    const std::string_view end = std::string_view(name).substr(name.size() - kSuffix.size());
    // Setting bit 0x20 turns an ASCII capital into its small letter, so ".Bak" and ".bak" match
    // too.
    if (end[0] == '.' && (end[1] | 0x20) == 'b' && (end[2] | 0x20) == 'a' &&
        (end[3] | 0x20) == 'k') {
      return {};
    }
  }
  return name + std::string(kSuffix);
}

std::uint64_t FileEditorModel::LargeFileSize() {
  constexpr std::uint64_t kMost = std::uint64_t{256} << 20;
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long page_size = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return kMost;
  // With 2 GiB of memory the limit is 128 MiB; from 4 GiB upwards kMost decides.
  return std::min(kMost,
                  static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size) / 16);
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

FileResult FileEditorModel::Load(const std::string& path, bool allow_large) {
  // Not blocking on open: a FIFO would otherwise wait for a writer before
  // it could be refused.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) return Failed(EditorDialog::kReadError, path, errno);
  struct stat st {};
  // Asks about the open descriptor, not the path, so the checks hold for the very file that is
  // read even if the name is given to another one meanwhile.
  if (::fstat(fd.get(), &st) != 0) return Failed(EditorDialog::kReadError, path, errno);
  if (S_ISDIR(st.st_mode)) return Failed(EditorDialog::kReadError, path, EISDIR);
  if (!S_ISREG(st.st_mode)) {
    return Failed(EditorDialog::kReadError, path, 0, "Not a regular file");
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  // Tested before the large-file status, so the user is not asked about a file that could not be
  // loaded anyway.
  if (size > editor_.max_size()) return Failed(EditorDialog::kFileTooLarge, path, 0);
  if (!allow_large && static_cast<std::uint64_t>(size) > LargeFileSize()) {
    return WithStatus(FileResult::Status::kLargeFile, path);
  }
  try {
    // Read into a buffer of its own: an error halfway leaves the editor's text alone.
    TextBuffer text;
    text.set_max_size(editor_.max_size());
    const std::ptrdiff_t failed = text.ReadFrom(
        [&](char* at, std::size_t room) -> std::ptrdiff_t {
          for (;;) {
            const ssize_t n = ::read(fd.get(), at, room);
            if (n >= 0) return n;
            // Errors travel as negative errno values, since 0 and up are byte counts; a read
            // interrupted by a signal is simply repeated.
            if (errno != EINTR) return -errno;
          }
        },
        size);
    if (failed != 0) return Failed(EditorDialog::kReadError, path, static_cast<int>(-failed));
    // Taken again after reading, so the stamp has the size and time the file had when reading
    // ended.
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
  // The inode catches a file replaced by renaming another over it, even if size and time agree;
  // the nanoseconds help to tell apart two writes within one second.
  const bool same = now.device == stamp_.device && now.inode == stamp_.inode &&
                    now.size == stamp_.size && now.mtime_sec == stamp_.mtime_sec &&
                    now.mtime_nsec == stamp_.mtime_nsec;
  return same ? DiskChange::kUnchanged : DiskChange::kChanged;
}

FileResult FileEditorModel::Save(bool overwrite_changed, bool overwrite_read_only) {
  if (untitled()) return WithStatus(FileResult::Status::kNeedsName, {});
  if (!overwrite_changed && CheckDisk() != DiskChange::kUnchanged) {
    return WithStatus(FileResult::Status::kChangedOnDisk, file_name_);
  }
  Stamp stamp;
  FileResult result = Write(file_name_, overwrite_read_only, stamp);
  if (result.ok()) {
    // Without the new stamp, the next CheckDisk would take this save for someone else's change.
    stamp_ = stamp;
    editor_.MarkSaved();
  }
  return result;
}

// Does not call CheckDisk, because the stamp describes the file under the current name, not the
// one at path.
FileResult FileEditorModel::SaveAs(const std::string& path, bool overwrite_read_only) {
  Stamp stamp;
  FileResult result = Write(path, overwrite_read_only, stamp);
  if (result.ok()) {
    file_name_ = path;
    stamp_ = stamp;
    editor_.MarkSaved();
  }
  return result;
}

FileResult FileEditorModel::Write(const std::string& name, bool overwrite_read_only,
                                  Stamp& stamp) const {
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
    if (!overwrite_read_only && IsReadOnly(target, st)) {
      return WithStatus(FileResult::Status::kReadOnly, name);
    }
  } else if (errno != ENOENT) {
    return Failed(EditorDialog::kCreateError, name, errno);
  }

  fileio::NewFile file;
  // A replacement starts as 0600, so others cannot read the text before the old file's owner and
  // permissions are applied.
  if (const int error = file.Create(target, exists ? 0600 : 0666); error != 0) {
    return Failed(EditorDialog::kCreateError, name, error);
  }
  // The owner is set before the mode, because changing the owner can clear the set-user-ID and
  // set-group-ID bits, which the mode then restores.
  if (exists) {
    // The new version keeps the old one's permissions, and its owner where
    // the program may give it away.
    file.SetOwner(st.st_uid, st.st_gid);
    (void)file.SetMode(st.st_mode & 07777);
  }
  int error = WriteText(file.fd(), editor_.buffer());
  // Must come before Commit: after a crash, the name could otherwise point to a file whose
  // contents never reached the disk.
  if (error == 0 && ::fsync(file.fd()) != 0) error = errno;
  if (error != 0) return Failed(EditorDialog::kWriteError, name, error);

  const std::string backup = exists && backups_ ? BackupName(target) : std::string();
  // A backup that fails ends the save here, before the new version has replaced the old one.
  if (!backup.empty() && (error = fileio::KeepCopy(target, backup)) != 0) {
    return Failed(EditorDialog::kWriteError, name, error);
  }
  if ((error = file.Commit(true)) != 0) return Failed(EditorDialog::kWriteError, name, error);
  // Read only after Commit, so that the stamp describes the file now under the name. If this
  // fails, the stamp stays unknown and CheckDisk reports no change.
  if (::stat(target.c_str(), &st) == 0) stamp = StampOf(st);
  return {};
}

}  // namespace tui
