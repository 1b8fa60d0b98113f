#include "fileio/new_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "fileio/signals.h"

namespace fileio {

namespace {

bool g_use_unnamed = true;

// Holds every signal that can be held while it lives, so that a scratch
// name is never created without being listed, or listed without existing.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &saved_);
  }
  ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

// The last component of a path.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A hidden name beside target that nothing else is likely to use.
std::string ScratchName(const std::string& target) {
  static std::uint64_t counter = 0;
  const auto now =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::uint64_t mix =
      now ^ (static_cast<std::uint64_t>(::getpid()) << 32) ^ (++counter * 0x9E3779B97F4A7C15u);
  std::string suffix;
  for (int i = 0; i < 10; ++i, mix >>= 5) {
    suffix.push_back("0123456789abcdefghijklmnopqrstuv"[mix & 31]);
  }
  const std::string dir = DirectoryOf(target);
  // The base is shortened only here, so that the scratch name stays within
  // the file system's limit for one name.
  const std::string name = "." + BaseName(target).substr(0, 100) + "." + suffix + ".tmp";
  return dir == "/" ? "/" + name : dir + "/" + name;
}

// Whether a descriptor can be named through /proc, which linkat needs to
// give an unnamed file its name.
bool CanNameDescriptors() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0;
  return can;
}

void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);  // a file system that cannot has nothing more to lose
  ::close(fd);
}

}  // namespace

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

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

void UseUnnamedFiles(bool on) {
  g_use_unnamed = on;
}

NewFile::~NewFile() {
  Discard();
}

int NewFile::Create(const std::string& target, mode_t mode) {
  Discard();
  if (target.empty()) return ENOENT;
  target_ = target;
  const std::string dir = DirectoryOf(target);
  if (g_use_unnamed && CanNameDescriptors()) {
    fd_ = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd_ >= 0) {
      unnamed_ = true;
      return 0;
    }
    // Refused by the file system (or the kernel): a named file instead.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = ScratchName(target);
    SignalsHeld held;
    fd_ =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
    if (fd_ >= 0) {
      listed_ = ListUnfinished(name.c_str());
      scratch_ = std::move(name);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int NewFile::SetMode(mode_t mode) {
  return ::fchmod(fd_, mode) == 0 ? 0 : errno;
}

void NewFile::SetOwner(uid_t owner, gid_t group) {
  (void)::fchown(fd_, owner, group);
}

int NewFile::Write(std::string_view bytes) {
  if (fd_ < 0) return EBADF;
  return WriteAll(fd_, bytes);
}

int NewFile::Commit(bool sync) {
  if (fd_ < 0) return EBADF;
  int error = 0;
  // EINVAL: a file system that cannot sync, and so has nothing to wait for.
  if (sync && ::fsync(fd_) != 0 && errno != EINVAL) error = errno;
  if (error == 0 && unnamed_) {
    char descriptor[64];
    std::snprintf(descriptor, sizeof descriptor, "/proc/self/fd/%d", fd_);
    error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
      std::string name = ScratchName(target_);
      SignalsHeld held;
      if (::linkat(AT_FDCWD, descriptor, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        listed_ = ListUnfinished(name.c_str());
        scratch_ = std::move(name);
        error = 0;
      } else {
        error = errno;
      }
    }
  }
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(scratch_.c_str(), target_.c_str()) != 0) error = errno;
  if (error != 0) {
    Discard();
    return error;
  }
  {
    SignalsHeld held;
    UnlistUnfinished(std::exchange(listed_, -1));
    scratch_.clear();
  }
  unnamed_ = false;
  if (sync) SyncDirectory(DirectoryOf(target_));
  return 0;
}

void NewFile::Discard() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!scratch_.empty()) {
    SignalsHeld held;
    ::unlink(scratch_.c_str());
    UnlistUnfinished(std::exchange(listed_, -1));
    scratch_.clear();
  }
  unnamed_ = false;
}

int KeepCopy(const std::string& original, const std::string& copy) {
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    const std::string name = ScratchName(copy);
    int listed = -1;
    {
      SignalsHeld held;
      if (::link(original.c_str(), name.c_str()) != 0) {
        error = errno;
        continue;
      }
      listed = ListUnfinished(name.c_str());
    }
    error = ::rename(name.c_str(), copy.c_str()) == 0 ? 0 : errno;
    SignalsHeld held;
    if (error != 0) ::unlink(name.c_str());
    UnlistUnfinished(listed);
    return error;
  }
  // Only a file system without (enough) links gets a copy of the bytes; any
  // other failure would fail a copy alike.
  if (error != EPERM && error != EOPNOTSUPP && error != EMLINK && error != EXDEV) return error;
  const int in = ::open(original.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  NewFile out;
  error = out.Create(copy, 0600);
  char block[1 << 16];
  while (error == 0) {
    const ssize_t n = ::read(in, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    error = out.Write(std::string_view(block, static_cast<std::size_t>(n)));
  }
  ::close(in);
  return error != 0 ? error : out.Commit(true);
}

}  // namespace fileio
