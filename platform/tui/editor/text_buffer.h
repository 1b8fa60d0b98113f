#pragma once
// The bytes of an editor's text and the positions of its line ends.
//
// A gap buffer: the text lies in one block with a hole at the place of the
// last edit, so typing, deleting and pasting there cost the size of the edit,
// and reading is two contiguous pieces (search and saving use them as they
// are). The positions of the LF bytes are kept the same way, in an array with
// a gap at the line of the last edit: those before the gap are stored as
// positions, those after it as distances from the end of the text, so an
// edit leaves them all valid and only the line ends it adds or removes are
// touched. Moving either gap costs what lies between the old and new place,
// once, not per keystroke. Line numbers and line starts are then a binary
// search and an index, never a scan of the text.
//
// A line ends at an LF; a CR right before the LF belongs to the line end
// (CR LF files keep their pairs). Any other CR is an ordinary byte.

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tui {

class TextBuffer {
 public:
  using Pos = std::size_t;

  TextBuffer() = default;
  explicit TextBuffer(std::string_view text) { Insert(0, text); }
  // A moved-from buffer is empty.
  TextBuffer(TextBuffer&& other) noexcept { Swap(other); }
  TextBuffer& operator=(TextBuffer&& other) noexcept {
    TextBuffer taken(std::move(other));
    Swap(taken);
    return *this;
  }
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;
  void Swap(TextBuffer& other) noexcept;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // The byte at p (p < size()).
  char operator[](Pos p) const { return p < gap_begin_ ? data_[p] : data_[p + GapSize()]; }
  // The byte at p as an unsigned value, or -1 outside the text.
  int ByteAt(Pos p) const { return p < size_ ? static_cast<unsigned char>((*this)[p]) : -1; }

  // The bytes [from, to) as at most two contiguous pieces in text order (the
  // second is empty when the range does not cross the gap). Valid until the
  // next change.
  std::pair<std::string_view, std::string_view> Pieces(Pos from, Pos to) const;
  std::string Substr(Pos from, std::size_t count) const;
  std::string Text() const { return Substr(0, size_); }

  // Replaces count bytes at p by text. Throws std::bad_alloc with the buffer
  // unchanged when memory runs out or the text would pass max_size().
  void Replace(Pos p, std::size_t count, std::string_view text);
  void Insert(Pos p, std::string_view text) { Replace(p, 0, text); }
  // Never allocates and never throws.
  void Erase(Pos p, std::size_t count) noexcept;

  // Makes room for edits that add up to bytes and lf_count line ends, so that
  // they cannot fail. Throws std::bad_alloc (buffer unchanged) when it cannot.
  void Reserve(std::size_t bytes, std::size_t lf_count);

  // Replaces the whole text by the first size bytes of data, whose block
  // holds capacity bytes (the rest becomes the gap). Throws std::bad_alloc,
  // with the buffer unchanged, when the line index cannot be built or the
  // text is longer than max_size().
  void Adopt(std::unique_ptr<char[]> data, std::size_t size, std::size_t capacity);
  // Replaces the whole text by what read supplies, piece by piece: read(at,
  // room) writes at most room bytes at at and returns how many, 0 at the
  // end, or a negative value when reading fails. Each piece is indexed while
  // it is still in the cache; expected_size sizes the block (a file that
  // grows meanwhile is read whole all the same). Returns 0, or the negative
  // value read gave with the buffer unchanged. Throws std::bad_alloc, with
  // the buffer unchanged, when memory runs out or the text passes max_size().
  std::ptrdiff_t ReadFrom(const std::function<std::ptrdiff_t(char*, std::size_t)>& read,
                          std::size_t expected_size);

  // The most bytes the text may hold; a memo caps its text, a file editor
  // holds whatever memory allows.
  std::size_t max_size() const { return max_size_; }
  void set_max_size(std::size_t bytes) { max_size_ = bytes; }

  // --- Lines (numbered from 0) ---------------------------------------------

  std::size_t LineCount() const { return LfCount() + 1; }
  // The line that holds p; the end of the text is on the last line.
  std::size_t LineOf(Pos p) const;
  Pos LineStart(std::size_t line) const { return line == 0 ? 0 : LfAt(line - 1) + 1; }
  // Where the line's text ends: at its line end (the CR of a CR LF, or the
  // LF), or at the end of the text for the last line.
  Pos LineEnd(std::size_t line) const;
  // The start of the next line, or size() for the last line.
  Pos LineLimit(std::size_t line) const { return line + 1 < LineCount() ? LfAt(line) + 1 : size_; }
  // Whether a line end (CR LF or LF) starts at p.
  bool IsLineEndAt(Pos p) const {
    const int b = ByteAt(p);
    return b == '\n' || (b == '\r' && ByteAt(p + 1) == '\n');
  }

 private:
  std::size_t GapSize() const { return capacity_ - size_; }
  std::size_t LfCount() const { return lf_.size() - (lf_gap_end_ - lf_gap_begin_); }
  // The position of the i-th LF (i < LfCount()).
  Pos LfAt(std::size_t i) const {
    return i < lf_gap_begin_ ? lf_[i] : size_ - lf_[i + (lf_gap_end_ - lf_gap_begin_)];
  }
  // Index entries are always written before they are read, so growing the
  // index leaves new entries unset rather than zeroing them.
  template <typename T>
  struct UnsetAllocator : std::allocator<T> {
    template <typename U>
    void construct(U* p) noexcept {
      ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };
  using LineIndex = std::vector<Pos, UnsetAllocator<Pos>>;

  // With assertions on (Debug and sanitizer builds): the gaps lie inside
  // their blocks, and the index entries first to last, with their
  // neighbours, are LF bytes of the text in increasing order. Costs what
  // the entries checked cost; nothing without assertions.
  void AssertIndex(std::size_t first, std::size_t last) const noexcept;

  // Takes text and its index, the index's gap after its count entries.
  void Commit(std::unique_ptr<char[]> data, std::size_t size, std::size_t capacity, LineIndex& lf,
              std::size_t count) noexcept;
  void MoveGap(Pos p) noexcept;
  // Puts the line gap between the LFs before p and those at or after it.
  void MoveLineGap(Pos p) noexcept;

  std::unique_ptr<char[]> data_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
  Pos gap_begin_ = 0;  // the gap is [gap_begin_, gap_begin_ + GapSize()) in data_

  LineIndex lf_;
  std::size_t lf_gap_begin_ = 0;
  std::size_t lf_gap_end_ = 0;

  std::size_t max_size_ = std::numeric_limits<std::size_t>::max() / 2;
};

}  // namespace tui
