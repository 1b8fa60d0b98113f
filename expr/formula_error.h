#pragma once
// Why a statement of the formula language has no value, and where in its
// text that was found: what a message about a wrong formula needs.
//
//   "x^3+4x^2-10" -> {kOperatorExpected, 6}:
//   Describe() gives "a '*' or an operator is expected at character 6".

#include <cstdint>
#include <string>
#include <string_view>

namespace sumvelta::expr {

struct FormulaError {
  enum class Kind : std::uint8_t {
    // The text does not read as a statement.
    kEmpty,             // nothing before the first ";" or "#"
    kOperandExpected,   // an operator, terminator or foreign character where an operand goes
    kOperatorExpected,  // an operand followed by something that cannot follow it
    kCloseExpected,     // a "(" without its ")"
    kOpenExpected,      // a function name without its "("
    kUnknownName,       // a word that is neither a function nor a constant
    kDigitExpected,     // a number without the digits it needs (".e5", "2E")
    kVariableExpected,  // Q without a digit 1 to 9
    kNumberOutOfRange,  // a number beyond the extended range
    kTooLong,           // more than a statement's program holds
    kTooDeep,           // nested deeper than the parser goes
    // The statement reads, but its value cannot be computed.
    kDivisionByZero,
    kOutOfRange,      // a result beyond the real range (also the statement's value)
    kPowerUndefined,  // "^" outside the language's domain
    kOutsideDomain,   // a function's argument outside its domain
  };

  Kind kind = Kind::kEmpty;
  // The character at which the error was found, 1 for the first; one past
  // the last character when the text ends too early.
  int position = 1;

  // What went wrong, as a phrase: "a ')' is expected".
  std::string_view what() const { return What(kind); }
  // The phrase and the place: "a ')' is expected at character 5".
  std::string Describe() const {
    return std::string(what()) + " at character " + std::to_string(position);
  }
  bool operator==(const FormulaError&) const = default;

  static constexpr std::string_view What(Kind kind) {
    switch (kind) {
      case Kind::kEmpty:
        return "a formula is expected";
      case Kind::kOperandExpected:
        return "a number, a variable, a function or '(' is expected";
      case Kind::kOperatorExpected:
        return "a '*' or an operator is expected";
      case Kind::kCloseExpected:
        return "a ')' is expected";
      case Kind::kOpenExpected:
        return "a '(' is expected";
      case Kind::kUnknownName:
        return "an unknown function or constant";
      case Kind::kDigitExpected:
        return "a digit is expected";
      case Kind::kVariableExpected:
        return "a digit 1 to 9 is expected after q";
      case Kind::kNumberOutOfRange:
        return "a number out of range";
      case Kind::kTooLong:
        return "the formula is too long";
      case Kind::kTooDeep:
        return "the formula is nested too deeply";
      case Kind::kDivisionByZero:
        return "a division by zero";
      case Kind::kOutOfRange:
        return "a result out of range";
      case Kind::kPowerUndefined:
        return "a power that cannot be computed";
      case Kind::kOutsideDomain:
        return "an argument outside the function's domain";
    }
    return "an error";
  }
};

}  // namespace sumvelta::expr
