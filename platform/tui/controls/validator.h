#pragma once
// Validators check what an input line holds: while the user types
// (IsValidInput, which rejects a keystroke) and before its dialog closes
// (Validate, which tells the user what is wrong).

#include <string>

#include "platform/tui/core/streamable.h"

namespace tui {

inline constexpr int vsOk = 0;
inline constexpr int vsSyntax = 1;  // the validator itself was built wrongly

class TValidator : public TStreamable {
 public:
  TValidator() = default;
  virtual ~TValidator() = default;

  // Is the whole value acceptable?
  virtual bool IsValid(const std::string& s) const;
  // May the text being typed stand? Rejecting it undoes the keystroke.
  virtual bool IsValidInput(std::string& s, bool suppress_fill) const;
  // Tells the user why a value is not valid.
  virtual void Error() const;
  // IsValid; otherwise Error() and false.
  bool Validate(const std::string& s) const;

  // --- Streams: nothing of its own; the status is worked out again ---
  explicit TValidator(TStreamableInit) {}
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  int status = vsOk;
};

// Accepts only characters from a set.
class TFilterValidator : public TValidator {
 public:
  explicit TFilterValidator(std::string valid_chars);

  bool IsValid(const std::string& s) const override;
  bool IsValidInput(std::string& s, bool suppress_fill) const override;
  void Error() const override;  // "Invalid character in input"

  // --- Streams: the valid characters ---
  explicit TFilterValidator(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  std::string validChars;
};

// A whole number from min to max; typing accepts digits and "+" (and "-"
// when min is negative). An empty field is not valid.
class TRangeValidator : public TFilterValidator {
 public:
  TRangeValidator(long min, long max);

  bool IsValid(const std::string& s) const override;
  void Error() const override;  // "Value not in the range <min> to <max>"

  // --- Streams: the filter, then min and max (32 bits each) ---
  explicit TRangeValidator(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  long min;
  long max;
};

}  // namespace tui
