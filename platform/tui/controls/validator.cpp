/*
 * Checks strings against character sets and number ranges. Validate asks IsValid and calls Error
 * only on failure, so derived classes set the rule and the message separately. IsValidInput looks
 * at characters alone, so the range class lets half-typed text stand that its IsValid refuses.
 */
#include "platform/tui/controls/validator.h"

#include <cerrno>
#include <cstdlib>

#include "platform/tui/controls/message_box.h"
#include "platform/tui/core/text.h"

namespace tui {

bool TValidator::IsValid(const std::string& /*s*/) const {
  return true;
}

bool TValidator::IsValidInput(std::string& /*s*/, bool /*suppress_fill*/) const {
  return true;
}

void TValidator::Error() const {}

bool TValidator::Validate(const std::string& s) const {
  if (IsValid(s)) return true;
  Error();
  return false;
}

TFilterValidator::TFilterValidator(std::string valid_chars) : validChars(std::move(valid_chars)) {}

bool TFilterValidator::IsValid(const std::string& s) const {
  return s.find_first_not_of(validChars) == std::string::npos;
}

bool TFilterValidator::IsValidInput(std::string& s, bool /*suppress_fill*/) const {
  return s.find_first_not_of(validChars) == std::string::npos;
}

void TFilterValidator::Error() const {
  MessageBox("Invalid character in input", mfError | mfOKButton);
}

TRangeValidator::TRangeValidator(long min_value, long max_value)
    : TFilterValidator(min_value < 0 ? "0123456789+-" : "0123456789+"),
      min(min_value),
      max(max_value) {
  // No number can pass when min exceeds max; status records that.
  if (min > max) status = vsSyntax;
}

bool TRangeValidator::IsValid(const std::string& s) const {
  if (s.empty() || !TFilterValidator::IsValid(s)) return false;
  std::size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
  // Refuses a lone sign and a sign after the first place, such as "+" and "5+3", which the
  // character filter lets through.
  if (i >= s.size() || s.find_first_not_of("0123456789", i) != std::string::npos) return false;
  // strtol sets errno only on failure, so an old ERANGE would spoil a good value. On overflow it
  // returns a limit of long, which the range test alone could accept.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (errno == ERANGE || end != s.c_str() + s.size()) return false;
  return v >= min && v <= max;
}

void TRangeValidator::Error() const {
  MessageBox(
      FormatStr("Value not in the range %d to %d", {std::to_string(min), std::to_string(max)}),
      mfError | mfOKButton);
}

}  // namespace tui
