#include "platform/tui/editor/text_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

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
  std::vector<Pos> lf;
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
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') lf_[lf_gap_begin_++] = p + i;
  }
  gap_begin_ += text.size();
  size_ += text.size();
}

void TextBuffer::Adopt(std::unique_ptr<char[]> data, std::size_t size, std::size_t capacity) {
  if (size > max_size_) throw std::bad_alloc();
  const std::string_view text(data.get(), size);
  const std::size_t count = CountLf(text);
  std::vector<Pos> lf(GrownCapacity(0, count + count / 16));
  std::size_t n = 0;
  for (const char* at = text.data(); at != nullptr;) {
    const std::size_t offset = static_cast<std::size_t>(at - text.data());
    at = static_cast<const char*>(std::memchr(at, '\n', size - offset));
    if (at != nullptr) lf[n++] = static_cast<std::size_t>(at++ - text.data());
  }
  data_ = std::move(data);
  capacity_ = capacity;
  size_ = size;
  gap_begin_ = size;
  lf_.swap(lf);
  lf_gap_begin_ = count;
  lf_gap_end_ = lf_.size();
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
