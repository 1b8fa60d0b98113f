/*
 * Turns the text of an input source into numbers, formulas and arrays. Token readers pass over
 * blanks and line ends to the next run of characters, so a value may stand on a later line; line
 * readers take exactly one line, clean it to a formula and let the session evaluate it. The array
 * readers are built on tokens and then drop the rest of a line, which leaves room for captions.
 * The readers share the source's position, so calls must follow the order of the items in the
 * file.
 */
#include "methodio/readers.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "methodio/writers.h"

namespace sumvelta {

namespace {

constexpr std::size_t kMaxToken = 255;

bool IsFormulaChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '(' ||
         c == ')' || c == '*' || c == '+' || c == '-' || c == '.' || c == '/' || c == '^';
}

// Collects one token: skips control characters, blanks and line ends, then
// takes everything up to the next character of code 32 or less. Returns
// false for a token too long to be a number; an empty token means the end.
bool NextToken(InputSource& in, std::string& token) {
  token.clear();
  int c = in.Peek();
  while (c != InputSource::kEnd && c <= 32) {
    in.Get();
    c = in.Peek();
  }
  bool fits = true;
  while (c != InputSource::kEnd && c > 32) {
    in.Get();
    // A token over 255 characters is still consumed to its end, so the next read starts behind it,
    // but it is refused.
    if (token.size() < kMaxToken) {
      token += static_cast<char>(c);
    } else {
      fits = false;
    }
    c = in.Peek();
  }
  // A token cut off by a line too long to read is no token.
  return fits && !in.failed();
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// [sign] digits [ "." digits ] | [sign] [digits] "." digits, then an
// optional exponent: E or e, [sign], digits.
bool IsRealToken(const std::string& t) {
  // Accepts "2.5E-3", "+.5" and "7."; refuses "1e", a lone "." and the words and hexadecimal forms
  // that strtold would take, such as "inf" or "0x10".
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  // Anything left over, as in "12abc", makes the whole token bad.
  return i == t.size();
}

void NoteDefault(Report& report, const char* what, const char* default_line) {
  report.WriteLn();
  report.WriteLn(what);
  report.WriteLn(default_line);
  report.WriteLn();
}

}  // namespace

std::optional<long double> ReadExtendedToken(InputSource& in) {
  std::string token;
  if (!NextToken(in, token)) return std::nullopt;
  // At the end of the text a missing number counts as zero, not as an error; a failed source was
  // already refused by NextToken.
  if (token.empty()) return 0.0L;
  if (!IsRealToken(token)) return std::nullopt;
  const long double value = std::strtold(token.c_str(), nullptr);
  // An exponent too large even for long double comes back from strtold as infinity.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<Real> ReadRealToken(InputSource& in) {
  const std::optional<long double> v = ReadExtendedToken(in);
  double stored = 0;
  // A number beyond the real range is refused like any malformed number.
  if (!v || !TryRoundToReal(*v, stored)) return std::nullopt;
  return Real(stored);
}

std::optional<int> ReadIntegerToken(InputSource& in) {
  std::string token;
  if (!NextToken(in, token)) return std::nullopt;
  if (token.empty()) return 0;
  std::size_t i = (token[0] == '+' || token[0] == '-') ? 1 : 0;
  // A sign alone is no number.
  if (i == token.size()) return std::nullopt;
  long v = 0;
  for (; i < token.size(); ++i) {
    if (!IsDigit(token[i])) return std::nullopt;
    v = v * 10 + (token[i] - '0');
    // Testing after every digit keeps v small enough that the next multiplication cannot overflow.
    // 32768 itself must pass here because "-32768" is valid; without the minus the check after the
    // loop refuses it.
    if (v > 32768) return std::nullopt;  // beyond a 16-bit integer
  }
  if (token[0] == '-') v = -v;
  if (v > 32767) return std::nullopt;
  return static_cast<int>(v);
}

std::string CleanFormulaLine(std::string_view line) {
  std::string kept;
  for (char c : line) {
    // The comment has to be cut off before the filter, or its letters would join the formula: "1 /
    // 3 # step" gives "1/3".
    if (c == '#' || c == ';') break;
    if (IsFormulaChar(c)) kept += c;
  }
  return kept;
}

namespace {

// A value line, with the formula it held and why it has no value.
std::optional<Real> ReadRealLine(InputSource& in, expr::Session& session, std::string& formula,
                                 std::optional<expr::FormulaError>& error) {
  std::string line;
  // When the line cannot be read, error stays unset, which tells the caller that no formula is to
  // blame.
  if (!in.ReadLine(line, kMaxLineLength)) return std::nullopt;
  formula = CleanFormulaLine(line);
  const expr::Evaluation e = session.Evaluate(formula);
  error = e.error;
  if (!e.ok()) return std::nullopt;
  return e.value;
}

}  // namespace

std::optional<Real> ReadRealLine(InputSource& in, expr::Session& session) {
  std::string formula;
  std::optional<expr::FormulaError> error;
  return ReadRealLine(in, session, formula, error);
}

std::optional<Real> ReadRequiredRealLine(InputSource& in, expr::Session& session, Report& report,
                                         std::string_view message) {
  std::string formula;
  std::optional<expr::FormulaError> error;
  const std::optional<Real> value = ReadRealLine(in, session, formula, error);
  if (!value) {
    report.WriteLn(message);
    // The second line quotes the formula as cleaned, and is left out when the line held none or
    // could not be read.
    if (error && !formula.empty()) report.WriteLn(FormulaErrorLine(*error, formula));
  }
  return value;
}

bool ReadRequiredRealLines(InputSource& in, expr::Session& session, Report& report,
                           std::initializer_list<RequiredRealLine> lines) {
  for (const RequiredRealLine& line : lines) {
    const std::optional<Real> value = ReadRequiredRealLine(in, session, report, line.message);
    // Stops at the first bad line: values before it are already stored, and the lines after it
    // stay unread.
    if (!value) return false;
    line.value = *value;
  }
  return true;
}

std::optional<int> ReadIntegerLine(InputSource& in) {
  const std::optional<int> value = ReadIntegerToken(in);
  // The rest of the line goes even after a bad token, so the next reader starts on a fresh line;
  // "10 # steps" gives 10.
  in.SkipLine();
  if (in.failed()) return std::nullopt;  // the line could not be read to its end
  return value;
}

Real ReadTolerance(InputSource& in, expr::Session& session, Report& report) {
  const std::optional<Real> tolerance = ReadRealLine(in, session);
  // A bad tolerance does not stop the method: zero, a negative value or a formula without a value
  // is noted in the report and replaced.
  if (!tolerance || *tolerance <= 0) {
    NoteDefault(report, "An error has occurred in Tolerance value.",
                "Tolerance set to default of 0.00001");
    return kDefaultTolerance;
  }
  return *tolerance;
}

int ReadMaxIterations(InputSource& in, Report& report) {
  const std::optional<int> count = ReadIntegerLine(in);
  // A missing count reads as 0 and so gets the default too.
  if (!count || *count <= 0) {
    NoteDefault(report, "An error has occurred in Iteration value.",
                "Iteration set to a default of 100");
    return kDefaultMaxIterations;
  }
  return *count;
}

std::string ReadFormula(InputSource& in) {
  std::string line;
  // The result needs no check, since a failed read leaves line empty and the formula comes back
  // empty.
  in.ReadLine(line, kMaxLineLength);
  return CleanFormulaLine(line);
}

std::string ReadExactComment(InputSource& in) {
  constexpr std::string_view kLabel = "exact:";
  std::string line;
  // Lines without the label are consumed for good, so anything else wanted from the text must be
  // read before this call.
  while (in.Peek() != InputSource::kEnd && in.ReadLine(line, kMaxLineLength)) {
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t at = lower.find(kLabel);
    if (at == std::string::npos) continue;
    // Only blanks and comment characters may stand before the label.
    if (lower.find_first_not_of(" \t#;", 0) != at) continue;
    // Lowering byte by byte keeps the length, so a position in lower is valid in line: "# Exact:
    // 2*x ; note" has the label at 2 and gives "2*x".
    return CleanFormulaLine(std::string_view(line).substr(at + kLabel.size()));
  }
  return {};
}

namespace {

// Reads one real token into slot; false, with slot as it was, when the
// token is bad.
bool ReadInto(InputSource& in, Real& slot) {
  const std::optional<Real> value = ReadRealToken(in);
  if (value) slot = *value;
  return value.has_value();
}

}  // namespace

bool ReadCoefficients(InputSource& in, int n, Coefficients& a) {
  // The values come from a[n] down to a[0] and may spread over several lines, because only the end
  // of the last one is skipped.
  for (int k = n; k >= 1; --k) {
    if (!ReadInto(in, a[k])) return false;
  }
  if (!ReadInto(in, a[0])) return false;
  in.SkipLine();
  return !in.failed();
}

bool ReadPointTable(InputSource& in, int n, PointAbscissas& x, PointTable& table) {
  // Both ends count: n + 1 rows are read, each filling x[i] and column 0 of the table.
  for (int i = 0; i <= n; ++i) {
    if (!ReadInto(in, x[i]) || !ReadInto(in, table(i, 0))) return false;
    in.SkipLine();
  }
  return !in.failed();
}

bool ReadDataPoints(InputSource& in, int n, DataArray& x, DataArray& y) {
  for (int i = 1; i <= n; ++i) {
    // Points are stored from index 1. On a bad token the points before it, and possibly this x,
    // have already been overwritten.
    if (!ReadInto(in, x[i]) || !ReadInto(in, y[i])) return false;
    in.SkipLine();
  }
  return !in.failed();
}

bool ReadMatrix(InputSource& in, int rows, int cols, Matrix& m) {
  for (int i = 1; i <= rows; ++i) {
    for (int j = 1; j <= cols; ++j) {
      if (!ReadInto(in, m(i, j))) return false;
    }
    // A row may run over several lines, but the next row must start on a new one, as the rest of
    // the line is dropped.
    in.SkipLine();
  }
  return !in.failed();
}

bool ReadAugmentedMatrix(InputSource& in, int n, AugmentedMatrix& m) {
  for (int i = 1; i <= n; ++i) {
    // Each row has n + 1 values, the last being the augmented column.
    for (int j = 1; j <= n + 1; ++j) {
      if (!ReadInto(in, m(i, j))) return false;
    }
    in.SkipLine();
  }
  return !in.failed();
}

bool ReadVector(InputSource& in, int n, Vector& v) {
  for (int i = 1; i <= n; ++i) {
    const std::optional<long double> value = ReadExtendedToken(in);
    // The value is stored with its extended precision but must fit a double: 1e400 can be finite
    // as a long double, yet is refused here.
    if (!value || !std::isfinite(static_cast<double>(*value))) return false;
    v[i] = *value;
  }
  in.SkipLine();
  return !in.failed();
}

}  // namespace sumvelta
