/*
 * Turns typed characters into the display's text and state. Typing builds up a formula, Enter or
 * "=" replaces it with its value or with "Error", and the state decides what the next key does to
 * that text.
 */
#include "app/calculator_model.h"

#include <cctype>
#include <string_view>

#include "app/calculator_text.h"

namespace sumvelta {

namespace {
// The letters are those of the function and constant names, in either case; another letter, such
// as d, leaves the text alone.
bool IsTypeable(char ch) {
  if ((ch >= '0' && ch <= '9') || ch == '.') return true;
  if (std::string_view("+-^/*()").find(ch) != std::string_view::npos) return true;
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return std::string_view("ABCEGILNOPQRSTX").find(upper) != std::string_view::npos &&
         std::isalpha(static_cast<unsigned char>(ch));
}
}  // namespace

void CalculatorDisplayModel::HandleChar(char ch, expr::Session& session) {
  if (state_ == CalcState::kFailed) ch = 27;  // the first key after an error only clears
  errorPosition_ = 0;
  if (IsTypeable(ch)) {
    if (state_ == CalcState::kCleared) {
      state_ = CalcState::kTyping;
      text_.clear();
    }
    if (text_.size() < kCalculatorTextLength) text_ += ch;
  } else if (ch == '=' || ch == 13) {
    // A result stays in the typing state, so it can be continued: 2+3 gives 5, and typing *2 then
    // makes 5*2.
    if (state_ == CalcState::kTyping) Execute(session);
  } else if (ch == 8) {
    if (state_ == CalcState::kCleared) {
      state_ = CalcState::kTyping;
      text_.clear();
    }
    if (!text_.empty()) text_.pop_back();
  } else if (ch == 27) {
    state_ = CalcState::kCleared;
    text_.clear();
  }
}

void CalculatorDisplayModel::Execute(expr::Session& session) {
  const expr::Evaluation e = session.Evaluate(text_);
  value_ = e.value;
  const std::optional<std::string> shown = e.ok() ? CalculatorText(value_) : std::nullopt;
  // Reached for a formula error and for a value too long to show; only the first sets a position.
  if (!shown) {
    state_ = CalcState::kFailed;
    text_ = "Error";
    if (e.error) errorPosition_ = e.error->position;
    return;
  }
  text_ = *shown;
}

std::string CalculatorDisplayModel::Shown() const {
  if (errorPosition_ == 0) return text_;
  return text_ + " at character " + std::to_string(errorPosition_);
}

void CalculatorDisplayModel::Restore(CalcState state, std::string text, Real value) {
  errorPosition_ = 0;
  state_ = state;
  text_ = std::move(text);
  // A restored text gets the same limit as a typed one.
  if (text_.size() > kCalculatorTextLength) text_.resize(kCalculatorTextLength);
  value_ = value;
}

}  // namespace sumvelta
