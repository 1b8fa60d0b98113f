#include "methodio/form_records.h"

namespace sumvelta {

std::string_view MemoText::text() const {
  std::size_t end = length_;
  while (end > 0 && buffer_[end - 1] == '\0') --end;
  return {buffer_.data(), end};
}

void MemoText::Assign(std::string_view text) {
  const std::size_t n = std::min(text.size(), kSize);
  buffer_.fill('\0');
  std::copy_n(text.data(), n, buffer_.begin());
  length_ = static_cast<std::uint16_t>(n);
}

void MemoText::TrimForData() {
  for (std::size_t i = kSize; i > 0; --i) {
    if (IsKeptByTrim(static_cast<unsigned char>(buffer_[i - 1]))) break;
    buffer_[i - 1] = '\0';
  }
}

}  // namespace sumvelta
