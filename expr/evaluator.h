#pragma once
// The formula language: one statement buffer, twelve extended-precision
// variables and one evaluator, shared by every caller for the whole run.
//
//   EvalText.Set("x = 2;");   Evaluate(ok);   // assigns X
//   EvalText.Set("x^2 - 1;"); Evaluate(ok);   // 3
//
// The evaluator shows no messages: a failed statement returns 0 with ok false
// and the caller writes its own message (the text is still in EvalText).

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/real.h"

namespace sumvelta {

namespace detail {
// True when the n characters at a and b are the same; eight at a time, as
// a library call costs more than the comparison of a short formula.
inline bool SameChars(const char* a, const char* b, std::size_t n) {
  auto word = [](const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  };
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      if (word(a + i) != word(b + i)) return false;
    }
    return word(a + n - 8) == word(b + n - 8);  // the last eight, overlapping
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Copies n characters from src to dst the same way (dst may be src).
inline void CopyChars(char* dst, const char* src, std::size_t n) {
  if (n >= 8) {
    const std::size_t last = n - 8;
    std::uint64_t tail;
    std::memcpy(&tail, src + last, 8);  // read before any word is written
    for (std::size_t i = 0; i < last; i += 8) std::memmove(dst + i, src + i, 8);
    std::memcpy(dst + last, &tail, 8);
    return;
  }
  for (std::size_t i = 0; i < n; ++i) dst[i] = src[i];
}
}  // namespace detail

// A length-limited statement buffer; text beyond 255 characters is cut off.
class EvalBuffer {
 public:
  static constexpr std::size_t kCapacity = 255;

  void Set(std::string_view text) {
    length_ = 0;
    Append(text);
  }
  // Appends as much of text as fits.
  void Append(std::string_view text) {
    const std::size_t n = text.size() < kCapacity - length_ ? text.size() : kCapacity - length_;
    text.copy(chars_.data() + length_, n);
    length_ += n;
    ++version_;
  }
  // Set(text) and Append(";"), as the callers of Evaluate do; a buffer that
  // holds that text already is left as it is.
  [[gnu::always_inline]] void SetStatement(std::string_view text) {
    const std::size_t n = text.size() < kCapacity ? text.size() : kCapacity;
    const std::size_t total = n < kCapacity ? n + 1 : n;
    if (length_ == total && (n == kCapacity || chars_[n] == ';') &&
        detail::SameChars(chars_.data(), text.data(), n)) {
      return;
    }
    detail::CopyChars(chars_.data(), text.data(), n);
    if (n < kCapacity) chars_[n] = ';';
    length_ = total;
    ++version_;
  }
  std::string_view view() const { return {chars_.data(), length_}; }
  std::string str() const { return std::string(view()); }
  // Changes with every Set and Append, so that the evaluator can tell the
  // text it compiled last without reading it again.
  std::uint64_t version() const { return version_; }

 private:
  std::array<char, kCapacity> chars_{};
  std::size_t length_ = 0;
  std::uint64_t version_ = 0;
};

extern EvalBuffer EvalText;

enum class Variable : std::uint8_t { kX, kY, kZ, kQ1, kQ2, kQ3, kQ4, kQ5, kQ6, kQ7, kQ8, kQ9 };
inline constexpr int kVariableCount = 12;

// Evaluates the one statement at the start of EvalText. Returns its value
// rounded to real with ok true, or 0 with ok false. Assignments made before an
// error keep their effect. A text seen before is not parsed again.
Real Evaluate(bool& ok);

// Evaluate with the statement parsed anew, whether seen before or not: the
// reference that the parse cache is measured and tested against.
Real EvaluateParsingAnew(bool& ok);

// Sets X, Y, Z and Q1 to Q9 to 0.
void ClearVariables();

namespace detail {
// The store behind VariableValue and SetVariable.
extern long double g_variables[kVariableCount];
}  // namespace detail

inline long double VariableValue(Variable v) {
  return detail::g_variables[static_cast<int>(v)];
}
// Sets one variable, as an assignment statement of that value would.
inline void SetVariable(Variable v, long double value) {
  detail::g_variables[static_cast<int>(v)] = value;
}

// True when v is 0 or its magnitude lies within the real range
// [2.9E-39, 1.7E38].
inline bool InRealRange(long double v) {
  // Ordered for the usual case: one value in range takes two comparisons.
  const long double a = std::fabs(v);
  return a <= kRealMax && (a >= kRealMin || a == 0);  // false for NaN
}

}  // namespace sumvelta
