#pragma once
// Where a method's parameters are read from: an input file, or text held in
// memory (form lists are parsed by the same code). Line ends LF, CR LF and a
// lone CR read alike; a Ctrl-Z character ends the text like the end of file.
//
// A line longer than kMaxInputLine characters is never read to its end:
// the source stops there, says so once through the message sink, and from
// then on reads as the end of the text and counts as failed, so the method
// stops at the item it was reading.

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sumvelta {

// Which file a path leads to: the same device and inode is the same file,
// whatever the spelling, link or symlink that led there.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// How opening or creating a file ended: opened, or not with the DOS-style
// I/O error code that says why.
struct [[nodiscard]] OpenResult {
  bool opened = true;
  int error_code = 0;  // when not opened

  static OpenResult Failure(int code) { return {false, code}; }
  explicit operator bool() const { return opened; }
};

// The longest line an input file may have: far more than any item needs.
inline constexpr std::size_t kMaxInputLine = 65536;

class InputSource {
 public:
  InputSource() = default;
  // Reads from a copy of text.
  static InputSource FromText(std::string_view text);

  // Opens a regular file for reading; on failure the DOS-style I/O error
  // code says why (2 file not found, 3 path not found, 5 access denied or a
  // directory, kNotRegularFile for a device, pipe or socket, ...). Opening
  // never blocks and never reads from anything but a regular file. The path
  // is used whole, however long.
  OpenResult OpenFile(const std::string& path);
  void Close();
  bool is_open() const { return file_ != nullptr || in_memory_; }
  // The open file's identity; nothing for text in memory or a closed source.
  const std::optional<FileIdentity>& identity() const { return identity_; }

  static constexpr int kEnd = -1;
  // The next character (0-255) or kEnd.
  int Peek();
  int Get();

  // True at a line end character (CR or LF).
  static bool IsLineEnd(int c) { return c == '\n' || c == '\r'; }
  // Consumes one line end (CR LF, LF or CR) if the next character starts one.
  void ConsumeLineEnd();
  // Reads the rest of the current line (its first max_length characters are
  // kept) and consumes the line end. False, with line empty, on a read error
  // or a line too long to read.
  bool ReadLine(std::string& line, std::size_t max_length);
  // Drops the rest of the current line and its line end.
  void SkipLine();
  // A read error, or a line too long to read.
  bool failed() const;
  // Of text in memory: how many of its characters have been taken (one
  // only peeked at is not counted).
  std::size_t consumed() const { return pos_ - (peeked_ >= 0 && pos_ > 0 ? 1 : 0); }

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  // The next character from the text or the file, or kEnd; stops the
  // source at a line that is too long.
  int Fetch();

  std::unique_ptr<std::FILE, FileCloser> file_;
  std::optional<FileIdentity> identity_;
  std::string name_;  // the file's name, for the message
  std::string text_;
  std::size_t pos_ = 0;
  bool in_memory_ = false;
  int peeked_ = -2;              // -2: nothing peeked yet
  std::size_t line_length_ = 0;  // characters since the last line end
  std::size_t line_number_ = 1;
  bool last_was_cr_ = false;
  bool line_too_long_ = false;
};

// The identity of the regular file path leads to; nothing for a missing file
// or anything else.
std::optional<FileIdentity> RegularFileIdentity(const std::string& path);

// The DOS-style I/O error code for an errno value.
int DosErrorCode(int errno_value);

// The DOS-style code for a failed open of path with errno_value: a missing
// directory on the way is "path not found", a missing file "file not found".
int OpenErrorCode(const std::string& path, int errno_value);

}  // namespace sumvelta
