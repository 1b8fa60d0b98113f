#pragma once
// Where a method's parameters are read from: an input file, or text held in
// memory (form lists are parsed by the same code). Line ends LF, CR LF and a
// lone CR read alike; a Ctrl-Z character ends the text like the end of file.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace sumvelta {

class InputSource {
 public:
  InputSource() = default;
  // Reads from a copy of text.
  static InputSource FromText(std::string_view text);

  // Opens a file for reading; false with a DOS-style I/O error code
  // (2 file not found, 3 path not found, 5 access denied, ...) on failure.
  bool OpenFile(const std::string& path, int& error_code);
  void Close();
  bool is_open() const { return file_ != nullptr || in_memory_; }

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
  std::string text_;
  std::size_t pos_ = 0;
  bool in_memory_ = false;
  int peeked_ = -2;  // -2: nothing peeked yet
};

// The DOS-style I/O error code for an errno value.
int DosErrorCode(int errno_value);

}  // namespace sumvelta
