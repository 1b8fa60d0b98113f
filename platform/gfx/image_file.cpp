/*
 * Writes all the bytes through one descriptor, resuming after short writes, and on failure removes
 * the target if it is a regular file.
 */
#include "platform/gfx/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace gfx {

bool WriteImageFile(std::string_view bytes, const std::string& path, bool exclusive,
                    std::string& error) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st;
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  auto fail = [&](int code) {
    // The error code arrives as an argument because close may change errno.
    error = std::strerror(code);
    ::close(fd);
    if (regular) ::unlink(path.c_str());
    return false;
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as an I/O error; otherwise the loop could spin forever.
    if (n <= 0) return fail(n < 0 ? errno : EIO);
    done += static_cast<std::size_t>(n);
  }
  // Close can report a delayed write error.
  if (::close(fd) != 0) {
    error = std::strerror(errno);
    if (regular) ::unlink(path.c_str());
    return false;
  }
  return true;
}

}  // namespace gfx
