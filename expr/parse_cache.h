#pragma once
// Compiled statements by their text, so that a formula evaluated again and
// again is parsed once. Compiling is a function of the text alone, so a
// cached program gives exactly what parsing the text anew gives. Part of a
// session; only the formula language's own sources include this.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "expr/program.h"
#include "expr/statement_buffer.h"

namespace sumvelta::expr {

// 32 sets of 8 entries; a miss replaces the least recently used entry of its
// set. 256 entries hold every formula of the largest method (a system of 9
// equations with its 81 derivatives) beside the one-off statements that
// assign its variables between two uses of each formula. An entry (a few
// kilobytes) is allocated when its slot is first filled: a run that
// evaluates a handful of formulas holds a handful of programs.
class ParseCache {
 public:
  // The program of the buffer's statement, the buffer being the one that
  // this cache is always given.
  [[gnu::always_inline]] const Program& Find(const StatementBuffer& buffer) {
    // Most calls repeat the statement of the call before, often with the
    // buffer untouched since.
    if (last_ != nullptr && buffer.version() == last_version_) return last_->program;
    last_version_ = buffer.version();
    return Find(buffer.view());
  }

 private:
  // Looks the text up (compiling it on a miss) and makes it the last entry.
  const Program& Find(std::string_view text);

  static constexpr std::size_t kSets = 32;
  static constexpr std::size_t kWays = 8;

  struct Entry {
    std::array<char, StatementBuffer::kCapacity> text;
    std::size_t length = 0;
    Program program;
  };
  struct Slot {
    std::uint64_t last_use = 0;  // 0: never filled
    std::uint64_t hash = 0;
    std::unique_ptr<Entry> entry;
  };

  static bool Matches(const Entry& e, std::string_view text) {
    return e.length == text.size() && detail::SameChars(e.text.data(), text.data(), text.size());
  }

  std::array<Slot, kSets * kWays> slots_{};
  std::uint64_t clock_ = 0;
  Entry* last_ = nullptr;
  std::uint64_t last_version_ = 0;  // the buffer's version when last looked up
};

}  // namespace sumvelta::expr
