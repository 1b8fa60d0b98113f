#pragma once
// The calculator's display: what typing does to its text, independent of
// how it is drawn. It evaluates in the formula session it is given, the
// program's, so it shares the variables with the rest of the program, but it
// cannot assign them: "=" evaluates.

#include <cstdint>
#include <string>

#include "core/real.h"
#include "expr/session.h"

namespace sumvelta {

enum class CalcState : std::uint8_t { kCleared = 0, kTyping = 1, kFailed = 2 };

class CalculatorDisplayModel {
 public:
  // Processes one typed character (13 Enter, 8 Backspace, 27 Esc, 0 for
  // keys without a character); Enter and "=" evaluate in session. Every
  // character is consumed.
  void HandleChar(char ch, expr::Session& session);

  CalcState state() const { return state_; }
  const std::string& text() const { return text_; }
  Real value() const { return value_; }
  // After a formula that could not be evaluated: the character of the
  // formula at which that was found (1 for the first; one past the last when
  // the formula ended too early). 0 otherwise, and after a value that cannot
  // be shown.
  int errorPosition() const { return errorPosition_; }
  // What the view shows: the text, and after a failed formula where it
  // failed ("Error at character 6").
  std::string Shown() const;

  // Restores a saved display (without an error's position).
  void Restore(CalcState state, std::string text, Real value);

 private:
  void Execute(expr::Session& session);

  CalcState state_ = CalcState::kCleared;
  std::string text_;
  Real value_;
  int errorPosition_ = 0;
};

}  // namespace sumvelta
