#include "methodio/readers.h"

#include <cmath>
#include <cstdlib>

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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [sign] digits [ "." digits ] | [sign] [digits] "." digits, then an
// optional exponent: E or e, [sign], digits.
bool IsRealToken(const std::string& t) {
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
  return i == t.size();
}

void NoteDefault(Report& report, const char* what, const char* default_line) {
  report.WriteLn();
  report.WriteLn(what);
  report.WriteLn(default_line);
  report.WriteLn();
}

}  // namespace

bool ReadExtendedToken(InputSource& in, long double& value) {
  std::string token;
  value = 0;
  if (!NextToken(in, token)) return false;
  if (token.empty()) return true;
  if (!IsRealToken(token)) return false;
  value = std::strtold(token.c_str(), nullptr);
  return std::isfinite(value);
}

bool ReadRealToken(InputSource& in, Real& value) {
  long double v;
  double stored = 0;
  // A number beyond the real range is refused like any malformed number.
  const bool ok = ReadExtendedToken(in, v) && TryRoundToReal(v, stored);
  value = ok ? Real(stored) : Real();
  return ok;
}

bool ReadIntegerToken(InputSource& in, int& value) {
  std::string token;
  value = 0;
  if (!NextToken(in, token)) return false;
  if (token.empty()) return true;
  std::size_t i = (token[0] == '+' || token[0] == '-') ? 1 : 0;
  if (i == token.size()) return false;
  long v = 0;
  for (; i < token.size(); ++i) {
    if (!IsDigit(token[i])) return false;
    v = v * 10 + (token[i] - '0');
    if (v > 32768) return false;  // beyond a 16-bit integer
  }
  if (token[0] == '-') v = -v;
  if (v > 32767) return false;
  value = static_cast<int>(v);
  return true;
}

std::string CleanFormulaLine(std::string_view line) {
  std::string kept;
  for (char c : line) {
    if (c == '#' || c == ';') break;
    if (IsFormulaChar(c)) kept += c;
  }
  return kept;
}

void ReadRealLine(InputSource& in, expr::Session& session, Real& value, bool& ok) {
  std::string line;
  if (!in.ReadLine(line, kMaxLineLength)) {
    ok = false;
    value = 0;
    return;
  }
  const expr::Evaluation e = session.Evaluate(CleanFormulaLine(line));
  value = e.value;
  ok = e.ok();
}

bool ReadRequiredRealLine(InputSource& in, expr::Session& session, Report& report, Real& value,
                          std::string_view message) {
  bool ok;
  ReadRealLine(in, session, value, ok);
  if (!ok) report.WriteLn(message);
  return ok;
}

void ReadIntegerLine(InputSource& in, int& value, bool& ok) {
  ok = ReadIntegerToken(in, value);
  in.SkipLine();
  if (in.failed()) ok = false;  // the line could not be read to its end
  if (!ok) value = 0;
}

void ReadTolerance(InputSource& in, expr::Session& session, Report& report, Real& tolerance) {
  bool ok;
  ReadRealLine(in, session, tolerance, ok);
  if (!ok || tolerance <= 0) {
    NoteDefault(report, "An error has occurred in Tolerance value.",
                "Tolerance set to default of 0.00001");
    tolerance = kDefaultTolerance;
  }
}

void ReadMaxIterations(InputSource& in, Report& report, int& count) {
  bool ok;
  ReadIntegerLine(in, count, ok);
  if (!ok || count <= 0) {
    NoteDefault(report, "An error has occurred in Iteration value.",
                "Iteration set to a default of 100");
    count = kDefaultMaxIterations;
  }
}

std::string ReadFormula(InputSource& in, std::string& line) {
  in.ReadLine(line, kMaxLineLength);
  line = CleanFormulaLine(line);
  return line;
}

void ReadCoefficients(InputSource& in, int n, Coefficients& a, bool& ok) {
  ok = true;
  for (int k = n; k >= 1; --k) {
    if (!ReadRealToken(in, a[k])) {
      ok = false;
      return;
    }
  }
  if (!ReadRealToken(in, a[0])) {
    ok = false;
    return;
  }
  in.SkipLine();
  ok = !in.failed();
}

void ReadPointTable(InputSource& in, int n, PointAbscissas& x, PointTable& table, bool& ok) {
  ok = true;
  for (int i = 0; i <= n; ++i) {
    if (!ReadRealToken(in, x[i]) || !ReadRealToken(in, table(i, 0))) {
      ok = false;
      return;
    }
    in.SkipLine();
  }
  ok = !in.failed();
}

void ReadDataPoints(InputSource& in, int n, DataArray& x, DataArray& y, bool& ok) {
  for (int i = 1; i <= n; ++i) {
    if (!ReadRealToken(in, x[i]) || !ReadRealToken(in, y[i])) {
      ok = false;
      return;
    }
    in.SkipLine();
  }
  if (in.failed()) ok = false;
}

void ReadMatrix(InputSource& in, int rows, int cols, Matrix& m, bool& ok) {
  ok = true;
  for (int i = 1; i <= rows; ++i) {
    for (int j = 1; j <= cols; ++j) {
      if (!ReadRealToken(in, m(i, j))) {
        ok = false;
        return;
      }
    }
    in.SkipLine();
  }
  ok = !in.failed();
}

void ReadAugmentedMatrix(InputSource& in, int n, AugmentedMatrix& m, bool& ok) {
  ok = true;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n + 1; ++j) {
      if (!ReadRealToken(in, m(i, j))) {
        ok = false;
        return;
      }
    }
    in.SkipLine();
  }
  ok = !in.failed();
}

void ReadVector(InputSource& in, int n, Vector& v, bool& ok) {
  ok = true;
  for (int i = 1; i <= n; ++i) {
    long double value;
    if (!ReadExtendedToken(in, value) || !std::isfinite(static_cast<double>(value))) {
      ok = false;
      return;
    }
    v[i] = value;
  }
  in.SkipLine();
  ok = !in.failed();
}

}  // namespace sumvelta
