// Parser of the formula language. One function per grammar rule, each
// opening with its rule. The parser emits postfix operations in the order in
// which reading the text would perform them, each with the place of the
// token it stands for; at the first lexical or grammar error, or where the
// program runs out of room, it emits kFail with what was wrong there and
// stops.

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "expr/program.h"

namespace sumvelta::expr {
namespace {

constexpr int kMaxNesting = 256;  // far beyond what 255 characters can nest

enum class TokenClass { kOperator, kVariable, kNumber, kTerminator, kName, kForeign, kEnd };

bool IsWordEnd(char c) {
  switch (c) {
    case ' ':
    case '#':
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '/':
    case ';':
    case '=':
    case '^':
      return true;
    default:
      return false;
  }
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

using Kind = FormulaError::Kind;

class Parser {
 public:
  Parser(std::string_view text, Program& program) : text_(text), program_(program) {}

  void CompileStatement() {
    program_.Clear();
    const TokenClass first = Peek();
    program_.SetStart(Here());
    if (first == TokenClass::kTerminator || first == TokenClass::kEnd) {
      return Fail(Kind::kEmpty, 1);
    }
    if (first == TokenClass::kForeign) return Fail(Kind::kOperandExpected);
    // The end of the text ends the statement as ";" does, so a formula that
    // fills the buffer and has lost its appended ";" reads as a shorter one.
    Statement();
  }

 private:
  // --- scanner ---

  void SkipSpaces() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  char Current() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

  // Skips spaces and classifies the character at the scan position.
  TokenClass Peek() {
    SkipSpaces();
    if (pos_ >= text_.size()) return TokenClass::kEnd;
    const char c = text_[pos_];
    switch (Upper(c)) {
      case '(':
      case ')':
      case '*':
      case '+':
      case '-':
      case '/':
      case '=':
      case '^':
        return TokenClass::kOperator;
      case 'X':
      case 'Y':
      case 'Z':
      case 'Q':
        return TokenClass::kVariable;
      case ';':
      case '#':
        return TokenClass::kTerminator;
      default:
        break;
    }
    if (IsDigit(c) || c == '.') return TokenClass::kNumber;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return TokenClass::kName;
    return TokenClass::kForeign;
  }

  // The longest run of characters that are not word ends, in upper case. An
  // "E" after a digit or "." may take one following sign into the word, so
  // 2.5e-3 is one word while x-3 is three tokens.
  std::string_view Word() {
    word_len_ = 0;
    bool sign_allowed = false;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      const bool is_sign = c == '+' || c == '-';
      if (sign_allowed && is_sign) {
        sign_allowed = false;
      } else if (IsWordEnd(c)) {
        break;
      } else if (IsDigit(c)) {
        sign_allowed = false;
      } else if (Upper(c) == 'E' && pos_ > 0 &&
                 (IsDigit(text_[pos_ - 1]) || text_[pos_ - 1] == '.')) {
        sign_allowed = true;
      }
      if (word_len_ < sizeof word_) word_[word_len_++] = Upper(c);
      ++pos_;
    }
    return {word_, word_len_};
  }

  // The scan position as a place in the text: 1 for the first character.
  int Here() const { return static_cast<int>(pos_) + 1; }

  // The text is wrong at position (by default the scan position): what
  // kind says was found there.
  void Fail(Kind kind, int position) {
    if (!failed_) program_.EmitFail({kind, position});
    failed_ = true;
  }
  void Fail(Kind kind) { Fail(kind, Here()); }

  // A program out of room ends in kFail: the parse stops there too.
  void Emit(OpCode code, std::uint8_t arg, int position) {
    if (failed_) return;
    program_.Emit({code, arg}, position);
    failed_ = program_.failed();
  }

  void EmitPush(long double value, int position) {
    if (failed_) return;
    program_.EmitPush(value, position);
    failed_ = program_.failed();
  }

  // Index of the variable at the scan position (X, Y, Z, or Q with a digit
  // 1 to 9 after optional spaces), advancing past it; -1 if Q has no digit.
  int ScanVariable() {
    const char c = Upper(text_[pos_++]);
    if (c == 'X') return 0;
    if (c == 'Y') return 1;
    if (c == 'Z') return 2;
    SkipSpaces();
    const char d = Current();
    if (d < '1' || d > '9') return -1;
    ++pos_;
    return 3 + (d - '1');
  }

  // --- grammar ---

  // statement: variable "=" expression | expression
  void Statement() {
    if (++depth_ > kMaxNesting) return Fail(Kind::kTooDeep);
    if (Peek() == TokenClass::kVariable) {
      const std::size_t start = pos_;
      const int var = ScanVariable();
      if (var < 0) return Fail(Kind::kVariableExpected);
      SkipSpaces();
      const char next = Current();
      if (next == '=') {
        const int equals = Here();
        ++pos_;
        Expression();
        Emit(OpCode::kStore, static_cast<std::uint8_t>(var), equals);
        --depth_;
        return;
      }
      if (var < 3 && (IsDigit(next) || next == '.')) return Fail(Kind::kOperatorExpected);
      pos_ = start;
    }
    Expression();
    --depth_;
  }

  // expression: term { ("+" | "-") term }
  void Expression() {
    Term();
    while (!failed_) {
      Peek();
      const char c = Current();
      if (c != '+' && c != '-') break;
      const int at = Here();
      ++pos_;
      Term();
      Emit(c == '+' ? OpCode::kAdd : OpCode::kSub, 0, at);
    }
  }

  // term: power { ("*" | "/") power }
  void Term() {
    Power();
    while (!failed_) {
      Peek();
      const char c = Current();
      if (c != '*' && c != '/') break;
      const int at = Here();
      ++pos_;
      Power();
      Emit(c == '*' ? OpCode::kMul : OpCode::kDiv, 0, at);
    }
  }

  // power: signed [ "^" power ]
  void Power() {
    if (++depth_ > kMaxNesting) return Fail(Kind::kTooDeep);
    Signed();
    if (!failed_) {
      Peek();
      if (Current() == '^') {
        const int at = Here();
        ++pos_;
        Power();
        Emit(OpCode::kPow, 0, at);
      }
    }
    --depth_;
  }

  // signed: [ "+" | "-" ] primary
  void Signed() {
    Peek();
    const char c = Current();
    const int at = Here();
    if (c == '+' || c == '-') ++pos_;
    Primary();
    if (c == '-') Emit(OpCode::kNeg, 0, at);
  }

  // primary: "(" statement ")" | variable | number
  //        | function "(" statement ")" | constant
  void Primary() {
    switch (Peek()) {
      case TokenClass::kOperator:
        if (Current() != '(') return Fail(Kind::kOperandExpected);  // no operand here
        ++pos_;
        Statement();
        return ExpectClose();
      case TokenClass::kVariable:
        return VariableOperand();
      case TokenClass::kNumber:
        return Number();
      case TokenClass::kName:
        return NameOperand();
      default:
        // terminator, foreign character or end: no operand
        return Fail(Kind::kOperandExpected);
    }
  }

  // The ")" that closes a parenthesised statement or a function argument.
  void ExpectClose() {
    if (failed_) return;
    Peek();
    if (Current() != ')') return Fail(Kind::kCloseExpected);
    ++pos_;
  }

  // variable: "X" | "Y" | "Z" | "Q" digit, the digit 1 to 9 (spaces may
  // stand between Q and it); as an operand it may be followed only by
  // spaces and # ) * + - / ; ^ or the end of the text.
  void VariableOperand() {
    const int at = Here();
    const int var = ScanVariable();
    if (var < 0) return Fail(Kind::kVariableExpected);
    SkipSpaces();
    if (pos_ >= text_.size()) return Emit(OpCode::kLoad, static_cast<std::uint8_t>(var), at);
    switch (Current()) {
      case '#':
      case ')':
      case '*':
      case '+':
      case '-':
      case '/':
      case ';':
      case '^':
        return Emit(OpCode::kLoad, static_cast<std::uint8_t>(var), at);
      default:
        return Fail(Kind::kOperatorExpected);
    }
  }

  // number: digits [ "." digits ] [ "E" [ sign ] digits ], "." alone allowed
  // with digits on either side; a leading "." reads as "0.". A word that is
  // not a number fails at its first character that cannot continue one.
  void Number() {
    const int start = Here();
    std::string_view w = Word();
    if (w.size() >= 2 && w[0] == '.' && w[1] == 'E') return Fail(Kind::kDigitExpected, start + 1);
    if (word_len_ >= sizeof word_) return Fail(Kind::kTooLong, start);
    char buf[sizeof word_ + 2];
    std::size_t n = 0;
    if (w[0] == '.') buf[n++] = '0';
    // The place of buf[i] in the text.
    const int shift = static_cast<int>(n);
    auto at = [start, shift](std::size_t i) { return start + static_cast<int>(i) - shift; };
    for (char c : w) buf[n++] = c;
    buf[n] = '\0';

    std::size_t i = 0;
    while (i < n && IsDigit(buf[i])) ++i;
    if (i < n && buf[i] == '.') {
      ++i;
      while (i < n && IsDigit(buf[i])) ++i;
    }
    if (i < n && buf[i] == 'E') {
      ++i;
      if (i < n && (buf[i] == '+' || buf[i] == '-')) ++i;
      const std::size_t digits_start = i;
      int magnitude = 0;
      while (i < n && IsDigit(buf[i])) {
        if (magnitude < 100000) magnitude = magnitude * 10 + (buf[i] - '0');
        ++i;
      }
      if (i == digits_start) return Fail(Kind::kDigitExpected, at(i));
      if (magnitude >= 4999) return Fail(Kind::kNumberOutOfRange, start);
    }
    if (i != n) return Fail(Kind::kOperatorExpected, at(i));
    errno = 0;
    const long double value = std::strtold(buf, nullptr);
    // beyond the extended range
    if (std::isinf(value)) return Fail(Kind::kNumberOutOfRange, start);
    EmitPush(value, start);
  }

  // function "(" statement ")" | constant, with function one of SIN SQR SQRT
  // COS COT LN LOG10 LOG2 ABS ARCTAN ARCSIN ARCCOS EXP TAN and constant PI
  // or E; a constant stands alone.
  void NameOperand() {
    struct Entry {
      std::string_view name;
      Function fn;
    };
    static constexpr Entry kFunctions[] = {
        {"SIN", Function::kSin},       {"SQR", Function::kSqr},       {"SQRT", Function::kSqrt},
        {"COS", Function::kCos},       {"COT", Function::kCot},       {"LN", Function::kLn},
        {"LOG10", Function::kLog10},   {"LOG2", Function::kLog2},     {"ABS", Function::kAbs},
        {"ARCTAN", Function::kArctan}, {"ARCSIN", Function::kArcsin}, {"ARCCOS", Function::kArccos},
        {"EXP", Function::kExp},       {"TAN", Function::kTan},
    };
    const int start = Here();
    const std::string_view w = Word();
    if (w == "PI") return EmitPush(std::numbers::pi_v<long double>, start);
    if (w == "E") return EmitPush(std::exp(1.0L), start);
    for (const Entry& e : kFunctions) {
      if (w != e.name) continue;
      Peek();
      if (Current() != '(') return Fail(Kind::kOpenExpected);
      ++pos_;
      Statement();
      ExpectClose();
      return Emit(OpCode::kCall, static_cast<std::uint8_t>(e.fn), start);
    }
    Fail(Kind::kUnknownName, start);
  }

  std::string_view text_;
  Program& program_;
  std::size_t pos_ = 0;
  bool failed_ = false;
  int depth_ = 0;
  char word_[256];
  std::size_t word_len_ = 0;
};

}  // namespace

void Compile(std::string_view text, Program& program) {
  Parser parser(text, program);
  parser.CompileStatement();
}

}  // namespace sumvelta::expr
