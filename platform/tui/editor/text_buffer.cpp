#include "platform/tui/editor/text_buffer.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tui {

namespace {

// A block for at least need units, grown by half so that a run of edits
// reallocates a logarithmic number of times.
std::size_t GrownCapacity(std::size_t old_capacity, std::size_t need) {
  return std::max({need, old_capacity + old_capacity / 2, std::size_t{64}});
}

// A block of at least need bytes, preferring the grown size but settling for
// need itself when memory is short.
std::unique_ptr<char[]> AllocateText(std::size_t old_capacity, std::size_t need,
                                     std::size_t& capacity) {
  capacity = GrownCapacity(old_capacity, need);
  if (capacity > need) {
    try {
      return std::make_unique_for_overwrite<char[]>(capacity);
    } catch (const std::bad_alloc&) {
    }
  }
  capacity = need;
  return std::make_unique_for_overwrite<char[]>(capacity);
}

std::size_t CountLf(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Stores base plus the offset of every LF in text into out from entry n on,
// in order, and returns the entry after the last; out may be left longer
// than that. Loading a file spends most of its time here: with SSE2, 64
// bytes are compared at once and their first four LFs stored without a
// branch (lines are rarely shorter than 16 bytes), so the loop does not
// stall on where the lines end.
template <typename Index>
std::size_t StoreLfPositions(std::string_view text, std::size_t base, Index& out, std::size_t n) {
  const auto make_room = [&](std::size_t entries) {
    if (out.size() < n + entries) out.resize(std::max({out.capacity(), out.size() * 2, n + 64}));
  };
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const auto block_mask = [&](std::size_t at) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    return static_cast<std::uint64_t>(
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf))));
  };
  for (; i + 64 <= text.size(); i += 64) {
    std::uint64_t mask = block_mask(i) | block_mask(i + 16) << 16 | block_mask(i + 32) << 32 |
                         block_mask(i + 48) << 48;
    make_room(64);
    std::size_t* slot = out.data() + n;
    const std::size_t at = base + i;
    // Past the last LF a slot is written with a value that the next block
    // overwrites; the top bit keeps the bit scan defined on an empty mask.
    const auto next = [&](std::size_t*& to) {
      *to++ = at + static_cast<std::size_t>(std::countr_zero(mask | (std::uint64_t{1} << 63)));
      n += mask != 0;
      mask &= mask - 1;
    };
    next(slot);
    next(slot);
    next(slot);
    next(slot);
    for (; mask != 0; mask &= mask - 1) {
      out[n++] = at + static_cast<std::size_t>(std::countr_zero(mask));
    }
  }
#endif
  for (; i < text.size(); ++i) {
    if (text[i] == '\n') {
      make_room(1);
      out[n++] = base + i;
    }
  }
  return n;
}

// Cuts the index to its count entries and adds room for lines typed after a
// load.
template <typename Index>
void AddLineSlack(Index& lf, std::size_t count) {
  const std::size_t want = count + count / 16 + 64;
  if (lf.capacity() < want) lf.reserve(want);
  lf.resize(want);
}

}  // namespace

void TextBuffer::Swap(TextBuffer& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(capacity_, other.capacity_);
  std::swap(size_, other.size_);
  std::swap(gap_begin_, other.gap_begin_);
  lf_.swap(other.lf_);
  std::swap(lf_gap_begin_, other.lf_gap_begin_);
  std::swap(lf_gap_end_, other.lf_gap_end_);
  std::swap(max_size_, other.max_size_);
}

std::pair<std::string_view, std::string_view> TextBuffer::Pieces(Pos from, Pos to) const {
  if (from >= to) return {};
  const char* base = data_.get();
  if (to <= gap_begin_) return {std::string_view(base + from, to - from), {}};
  if (from >= gap_begin_) return {std::string_view(base + from + GapSize(), to - from), {}};
  return {std::string_view(base + from, gap_begin_ - from),
          std::string_view(base + gap_begin_ + GapSize(), to - gap_begin_)};
}

std::string TextBuffer::Substr(Pos from, std::size_t count) const {
  const auto [first, second] = Pieces(from, from + count);
  std::string out;
  out.reserve(first.size() + second.size());
  out.append(first).append(second);
  return out;
}

void TextBuffer::Reserve(std::size_t bytes, std::size_t lf_count) {
  if (bytes > max_size_ || size_ > max_size_ - bytes) throw std::bad_alloc();
  // Both blocks are allocated before either is changed, so a failure leaves
  // the buffer as it was.
  std::unique_ptr<char[]> text;
  std::size_t text_capacity = capacity_;
  if (GapSize() < bytes) text = AllocateText(capacity_, size_ + bytes, text_capacity);
  LineIndex lf;
  const std::size_t lf_gap = lf_gap_end_ - lf_gap_begin_;
  if (lf_gap < lf_count) lf.resize(GrownCapacity(lf_.size(), LfCount() + lf_count));

  if (text) {
    const std::size_t after = size_ - gap_begin_;
    if (gap_begin_ > 0) std::memcpy(text.get(), data_.get(), gap_begin_);
    if (after > 0) {
      std::memcpy(text.get() + text_capacity - after, data_.get() + capacity_ - after, after);
    }
    data_ = std::move(text);
    capacity_ = text_capacity;
  }
  if (!lf.empty()) {
    const std::size_t after = lf_.size() - lf_gap_end_;
    std::copy_n(lf_.begin(), lf_gap_begin_, lf.begin());
    std::copy_n(lf_.begin() + static_cast<std::ptrdiff_t>(lf_gap_end_), after,
                lf.end() - static_cast<std::ptrdiff_t>(after));
    lf_gap_end_ = lf.size() - after;
    lf_.swap(lf);
  }
}

void TextBuffer::AssertIndex([[maybe_unused]] std::size_t first,
                             [[maybe_unused]] std::size_t last) const noexcept {
#ifndef NDEBUG
  assert(size_ <= capacity_ && gap_begin_ <= size_);
  assert(lf_gap_begin_ <= lf_gap_end_ && lf_gap_end_ <= lf_.size());
  const std::size_t count = LfCount();
  assert(count <= size_);
  const std::size_t from = first > 0 ? first - 1 : 0;
  const std::size_t to = std::min(last + 1, count);
  for (std::size_t i = from; i < to; ++i) {
    assert(LfAt(i) < size_ && (*this)[LfAt(i)] == '\n');
    assert(i == 0 || LfAt(i - 1) < LfAt(i));
  }
#endif
}

void TextBuffer::MoveGap(Pos p) noexcept {
  if (p == gap_begin_) return;
  char* base = data_.get();
  const std::size_t gap = GapSize();
  if (p < gap_begin_) {
    std::memmove(base + p + gap, base + p, gap_begin_ - p);
  } else {
    std::memmove(base + gap_begin_, base + gap_begin_ + gap, p - gap_begin_);
  }
  gap_begin_ = p;
}

void TextBuffer::MoveLineGap(Pos p) noexcept {
  // Entries before the gap are positions, entries after it distances from
  // the end of the text; an entry changes form as it crosses the gap.
  while (lf_gap_begin_ > 0 && lf_[lf_gap_begin_ - 1] >= p) {
    --lf_gap_begin_;
    --lf_gap_end_;
    lf_[lf_gap_end_] = size_ - lf_[lf_gap_begin_];
  }
  while (lf_gap_end_ < lf_.size() && size_ - lf_[lf_gap_end_] < p) {
    lf_[lf_gap_begin_] = size_ - lf_[lf_gap_end_];
    ++lf_gap_begin_;
    ++lf_gap_end_;
  }
}

void TextBuffer::Erase(Pos p, std::size_t count) noexcept {
  if (count == 0) return;
  MoveLineGap(p);
  while (lf_gap_end_ < lf_.size() && size_ - lf_[lf_gap_end_] < p + count) ++lf_gap_end_;
  MoveGap(p);
  size_ -= count;  // the gap grows over the erased bytes
  AssertIndex(lf_gap_begin_, lf_gap_begin_);
}

void TextBuffer::Replace(Pos p, std::size_t count, std::string_view text) {
  const std::size_t added_lf = CountLf(text);
  std::size_t removed_lf = 0;
  if (added_lf > 0 && count > 0) {
    const auto [first, second] = Pieces(p, p + count);
    removed_lf = CountLf(first) + CountLf(second);
  }
  Reserve(text.size() > count ? text.size() - count : 0,
          added_lf > removed_lf ? added_lf - removed_lf : 0);
  Erase(p, count);
  if (text.empty()) return;
  MoveLineGap(p);
  MoveGap(p);
  std::memcpy(data_.get() + p, text.data(), text.size());
  const std::size_t first_new = lf_gap_begin_;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') lf_[lf_gap_begin_++] = p + i;
  }
  gap_begin_ += text.size();
  size_ += text.size();
  AssertIndex(first_new, lf_gap_begin_);
}

void TextBuffer::Commit(std::unique_ptr<char[]> data, std::size_t size, std::size_t capacity,
                        LineIndex& lf, std::size_t count) noexcept {
  data_ = std::move(data);
  capacity_ = capacity;
  size_ = size;
  gap_begin_ = size;
  lf_.swap(lf);
  lf_gap_begin_ = count;
  lf_gap_end_ = lf_.size();
  AssertIndex(0, count);  // the whole index, as building it was
}

void TextBuffer::Adopt(std::unique_ptr<char[]> data, std::size_t size, std::size_t capacity) {
  if (size > max_size_) throw std::bad_alloc();
  LineIndex lf;
  // A guess of one line end per 32 bytes; the index grows when it is short.
  lf.reserve(size / 32 + 64);
  const std::size_t count = StoreLfPositions(std::string_view(data.get(), size), 0, lf, 0);
  AddLineSlack(lf, count);
  Commit(std::move(data), size, capacity, lf, count);
}

std::ptrdiff_t TextBuffer::ReadFrom(const std::function<std::ptrdiff_t(char*, std::size_t)>& read,
                                    std::size_t expected_size) {
  // Pieces that fit the second-level cache, so that indexing a piece reads
  // bytes that were just written there.
  constexpr std::size_t kPiece = std::size_t{256} << 10;
  std::size_t capacity = expected_size + std::max<std::size_t>(4096, expected_size / 64);
  auto data = std::make_unique_for_overwrite<char[]>(capacity);
  LineIndex lf;
  lf.reserve(expected_size / 32 + 64);
  std::size_t size = 0;
  std::size_t count = 0;
  for (;;) {
    if (size == capacity) {
      // The file grew while it was read.
      const std::size_t grown = capacity + capacity / 2;
      auto larger = std::make_unique_for_overwrite<char[]>(grown);
      std::memcpy(larger.get(), data.get(), size);
      data = std::move(larger);
      capacity = grown;
    }
    const std::ptrdiff_t n = read(data.get() + size, std::min(kPiece, capacity - size));
    if (n < 0) return n;
    if (n == 0) break;
    const auto got = static_cast<std::size_t>(n);
    if (got > max_size_ - size) throw std::bad_alloc();
    count = StoreLfPositions(std::string_view(data.get() + size, got), size, lf, count);
    size += got;
  }
  AddLineSlack(lf, count);
  Commit(std::move(data), size, capacity, lf, count);
  return 0;
}

std::size_t TextBuffer::LineOf(Pos p) const {
  // The number of LFs before p.
  std::size_t low = 0;
  std::size_t high = LfCount();
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (LfAt(mid) < p) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

TextBuffer::Pos TextBuffer::LineEnd(std::size_t line) const {
  if (line + 1 >= LineCount()) return size_;
  const Pos lf = LfAt(line);
  return lf > LineStart(line) && (*this)[lf - 1] == '\r' ? lf - 1 : lf;
}

}  // namespace tui
