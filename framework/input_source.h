#pragma once
// Where a method's parameters are read from: an input file, or text held in
// memory (form lists are parsed by the same code). Line ends LF, CR LF and a
// lone CR read alike; a Ctrl-Z character ends the text like the end of file.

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

class InputSource {
 public:
  InputSource() = default;
  // Reads from a copy of text.
  static InputSource FromText(std::string_view text);

  // Opens a regular file for reading; false with a DOS-style I/O error code
  // (2 file not found, 3 path not found, 5 access denied or a directory,
  // kNotRegularFile for a device, pipe or socket, ...) on failure. Opening
  // never blocks and never reads from anything but a regular file. The path
  // is used whole, however long.
  bool OpenFile(const std::string& path, int& error_code);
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
  // kept) and consumes the line end. False on a read error.
  bool ReadLine(std::string& line, std::size_t max_length);
  // Drops the rest of the current line and its line end.
  void SkipLine();
  bool failed() const;

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::optional<FileIdentity> identity_;
  std::string text_;
  std::size_t pos_ = 0;
  bool in_memory_ = false;
  int peeked_ = -2;  // -2: nothing peeked yet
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
