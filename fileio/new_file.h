#pragma once
// Writing a file all or nothing. A NewFile is written beside the file it is
// to replace and takes that file's name in one step (a rename) only when it
// is complete, so the old file is whole until then and a failed or
// interrupted write leaves it as it was.
//
// Where the system offers unnamed files (O_TMPFILE), the new file has no
// name at all while it is written: a process killed in the middle, even by
// SIGKILL, leaves nothing behind. It is given a scratch name only for the
// rename, while signals are held. Where unnamed files are refused, it is a
// hidden scratch file from the start. Either way a scratch name is listed
// for RemoveUnfinishedFiles (fileio/signals.h), so a signal that ends the
// program removes it.
//
// Nothing here knows what the file holds; every failure is an errno value.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace fileio {

class NewFile {
 public:
  NewFile() = default;
  // A file that was not committed is removed.
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Starts an empty file beside target (in the directory target names it
  // in) that is to replace target, with the permissions mode less the
  // umask. 0 or the errno value (EACCES for a directory that takes no new
  // file, ENOENT for a missing one, EMFILE, ...).
  int Create(const std::string& target, mode_t mode = 0666);
  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  // Exactly these permissions (the umask does not apply). 0 or errno.
  int SetMode(mode_t mode);
  // The owner and group of the file it replaces, where the program may give
  // the file away; quietly nothing otherwise.
  void SetOwner(uid_t owner, gid_t group);
  // Appends all of bytes (EINTR is retried). 0 or errno (ENOSPC, EFBIG, ...).
  int Write(std::string_view bytes);

  // Puts the file in place under the target's name, replacing what has that
  // name in one step; with sync the data reaches the disk first and the new
  // name after. 0 or errno; on failure the target is as it was and the new
  // file is gone. The file is closed either way.
  int Commit(bool sync);
  // Drops the file: removed, nothing else changes.
  void Discard();

 private:
  int fd_ = -1;
  int listed_ = -1;  // the scratch name's place in the list of unfinished files
  std::string target_;
  std::string scratch_;  // the scratch name while the file has one
  bool unnamed_ = false;
};

// Makes the file copy a second version of the file original, replacing an
// older copy in one step and leaving original alone: a second link to the
// file where the file system has links, otherwise a copy of its bytes. Both
// are in one directory. 0 or the errno value of the step that failed; copy
// is as it was then.
int KeepCopy(const std::string& original, const std::string& copy);

// Writes all of bytes to an open descriptor (EINTR is retried). 0 or errno.
int WriteAll(int fd, std::string_view bytes);

// The directory a path names its file in: "." for a bare name, "/" for a
// file in the root.
std::string DirectoryOf(const std::string& path);

// For tests: false makes every NewFile a named scratch file from the start,
// as on a file system that refuses unnamed files.
void UseUnnamedFiles(bool on);

}  // namespace fileio
