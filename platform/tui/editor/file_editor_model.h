#pragma once
// An editor's text bound to a file: loading it, saving it without ever
// leaving a half-written file behind, and noticing when someone else changed
// the file since it was loaded or saved.
//
// Names are full paths, given by the caller and used as they are (never cut
// to a length). Saving writes the whole text to a new file in the same
// directory (one without a name while it is written, where the system
// allows), flushes it to the disk, keeps the previous version under the
// file's own name with ".BAK" added (notes.txt becomes notes.txt.BAK; a name
// that already ends in ".BAK" keeps none), and only then renames the new
// file over the old name. Until that rename the old file is untouched, so a
// save that fails (a full disk, a directory without write access, a name
// that is a directory) loses nothing: the old file stays as it was and the
// text stays in the editor, still modified.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>

#include "platform/tui/editor/editor_dialog.h"
#include "platform/tui/editor/editor_model.h"

namespace tui {

// How a load or a save went.
struct FileResult {
  enum class Status : std::uint8_t {
    kOk,
    kFailed,         // message says which; path and reason say more
    kChangedOnDisk,  // nothing written: the file changed since it was read
    kNeedsName,      // nothing written: the text is untitled (ask with kSaveAs)
    kReadOnly,       // nothing written: the file is read-only (ask with kReadOnly)
    kLargeFile,      // nothing loaded: the file is large (ask with kOpenLargeFile)
  };
  Status status = Status::kOk;
  // For kFailed: kReadError, kFileTooLarge, kWriteError or kCreateError.
  EditorDialog message = EditorDialog::kReadError;
  std::string path;    // the file's full path, for the message
  int error = 0;       // the errno value of the failure, 0 when none applies
  std::string reason;  // the failure in words ("Permission denied")

  bool ok() const { return status == Status::kOk; }
};

// What became of the file on disk since it was last loaded or saved.
enum class DiskChange : std::uint8_t { kUnchanged, kChanged, kRemoved };

// The file name under which the previous version of name is kept: name with
// ".BAK" added, so that no two files share a copy; empty when name ends in
// ".BAK" already (in any letter case) or its last part would grow too long
// for a file name.
std::string BackupName(const std::string& name);

class FileEditorModel {
 public:
  EditorModel& editor() { return editor_; }
  const EditorModel& editor() const { return editor_; }

  // The full path of the file; empty for untitled text.
  const std::string& file_name() const { return file_name_; }
  bool untitled() const { return file_name_.empty(); }
  bool modified() const { return editor_.modified(); }

  // Whether a save keeps the previous version as ".BAK" (on by default).
  bool backups() const { return backups_; }
  void set_backups(bool on) { backups_ = on; }

  // Reads a regular file into the editor, bytes as they are. A file larger
  // than LargeFileSize() gives kLargeFile unless allow_large (the caller
  // asks the user first). Fails with kReadError when it cannot be opened or
  // read or is not a regular file, and with kFileTooLarge when it does not
  // fit in memory (or in the editor's max_size()); the editor's text and
  // name are then unchanged.
  FileResult Load(const std::string& path, bool allow_large = false);

  // The size above which Load asks first: a sixteenth of the memory, at
  // most 256 MiB.
  static std::uint64_t LargeFileSize();

  // Writes the text to its file. An untitled text gives kNeedsName; a file
  // changed or removed on disk since it was read gives kChangedOnDisk unless
  // overwrite_changed, and a read-only file (no write permission) kReadOnly
  // unless overwrite_read_only (the caller asks the user first; the file
  // then keeps its permissions). Fails with kCreateError when the new file
  // cannot be created and kWriteError when writing it, keeping the previous
  // version or putting it in place fails. Clears the modified flag when it
  // succeeds.
  FileResult Save(bool overwrite_changed = false, bool overwrite_read_only = false);
  // Writes the text under a new name, which it keeps when the save succeeds.
  FileResult SaveAs(const std::string& path, bool overwrite_read_only = false);

  // Compares the file with what it was when last loaded or saved: device,
  // inode, size and modification time.
  DiskChange CheckDisk() const;

 private:
  // What identifies the version of the file the editor holds.
  struct Stamp {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t mtime_sec = 0;
    long mtime_nsec = 0;
  };
  static Stamp StampOf(const struct stat& st);
  FileResult Write(const std::string& path, bool overwrite_read_only, Stamp& stamp) const;

  EditorModel editor_;
  std::string file_name_;
  Stamp stamp_;
  bool backups_ = true;
};

}  // namespace tui
