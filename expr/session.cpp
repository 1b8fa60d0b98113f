#include "expr/session.h"

#include <cstring>
#include <memory>
#include <string>

#include "core/decimal.h"
#include "expr/run.h"

namespace sumvelta::expr {

namespace {

// Eight bytes at a time: formulas are short and this runs on every lookup.
std::uint64_t Hash(std::string_view text) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  std::uint64_t h = text.size() * kMultiplier;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    h = (h ^ word) * kMultiplier;
    h ^= h >> 29;
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, text.data() + i, text.size() - i);
  h = (h ^ tail) * kMultiplier;
  return h ^ (h >> 32);
}

}  // namespace

const Program& ParseCache::Find(std::string_view text) {
  assert(text.size() <= StatementBuffer::kCapacity);
  if (last_ != nullptr && Matches(*last_, text)) return last_->program;
  const std::uint64_t hash = Hash(text);
  const std::size_t set = static_cast<std::size_t>(hash % kSets) * kWays;
  ++clock_;
  Slot* victim = &slots_[set];
  for (std::size_t i = set; i < set + kWays; ++i) {
    Slot& slot = slots_[i];
    if (slot.hash == hash && slot.entry != nullptr && Matches(*slot.entry, text)) {
      slot.last_use = clock_;
      last_ = slot.entry.get();
      return last_->program;
    }
    if (slot.last_use < victim->last_use) victim = &slot;
  }
  if (victim->entry == nullptr) victim->entry = std::make_unique<Entry>();
  Entry& e = *victim->entry;
  text.copy(e.text.data(), text.size());
  e.length = text.size();
  victim->hash = hash;
  victim->last_use = clock_;
  Compile(text, e.program);
  assert(e.program.runnable());  // a wrong text compiles into a program that fails
  last_ = &e;
  return e.program;
}

// --- Statements ---

Evaluation Session::Finish(const Program& program) {
  bool ok;
  machine::RunFailure failure;
  const long double value = machine::RunProgram(program, variables_, ok, failure);
  if (!ok) return {Real(), machine::ErrorOf(program, failure)};
  if (!program.value_tested() && !InRealRange(value)) {
    return {Real(), FormulaError{FormulaError::Kind::kOutOfRange, program.start()}};
  }
  return {Real(value), std::nullopt};
}

Evaluation Session::Evaluate(std::string_view formula) {
  CheckNotDeferred();
  buffer_.SetStatement(formula);
  return Finish(cache_.Find(buffer_));
}

Evaluation Session::EvaluateParsingAnew(std::string_view formula) {
  CheckNotDeferred();
  buffer_.SetStatement(formula);
  Compile(buffer_.view(), anew_);
  assert(anew_.runnable());
  return Finish(anew_);
}

void Session::ClearVariables() {
  CheckNotDeferred();
  for (long double& v : variables_) v = 0;
}

void Session::PresetVariables() {
  for (const char* statement : {"x=1.0", "y=1.0", "z=1.0"}) Evaluate(statement);
  // "q0" is no variable: the evaluator refuses that one statement.
  for (char d = '0'; d <= '9'; ++d) Evaluate(std::string("q") + d + "=1.0");
}

// --- Formulas at points ---

// Assigns the variable the point rounded to 12 decimals and writes the
// assigned value back into point, exactly as the statement "x = " with the
// point's 12-decimal text would: the variable takes the value even when it
// lies beyond the real range, and the point then becomes 0.
[[gnu::always_inline]] inline long double Session::AssignPoint(Variable v, Real& point) {
  const long double value = RoundTo12Decimals(point.value());
  variables_[Index(v)] = value;
  point = InRealRange(value) ? Real(value) : Real();
  return value;
}

// Inline: the value stays in a register rather than passing through memory.
[[gnu::always_inline]] inline Real Session::EvaluateStatement(std::string_view formula,
                                                              int assigned, long double x,
                                                              long double y, bool& ok) {
  buffer_.SetStatement(formula);
  const Program& program = cache_.Find(buffer_);
  bool run_ok;
  machine::RunFailure unused;
  const long double value =
      machine::RunProgram(program, variables_, run_ok, unused, {assigned, x, y});
  ok = run_ok && (program.value_tested() || InRealRange(value));
  if (!ok) return Real();
  return Real(value);
}

Real Session::ValueAtX(Real& x, std::string_view formula, bool& ok) {
  CheckNotDeferred();
  const long double x_value = AssignPoint(Variable::kX, x);
  return EvaluateStatement(formula, 1, x_value, 0, ok);
}

Real Session::ValueAtXY(Real& x, Real& y, std::string_view formula, bool& ok) {
  CheckNotDeferred();
  const long double x_value = AssignPoint(Variable::kX, x);
  const long double y_value = AssignPoint(Variable::kY, y);
  return EvaluateStatement(formula, 2, x_value, y_value, ok);
}

void Session::LeaveAsEvaluatedAt(double x, double y, std::string_view formula) {
  variables_[Index(Variable::kX)] = RoundTo12Decimals(x);
  variables_[Index(Variable::kY)] = RoundTo12Decimals(y);
  buffer_.SetStatement(formula);
}

// The same through the text: the point printed and the statement parsed.
void Session::AssignPointByText(char name, Real& point) {
  char text[96];
  std::size_t n = 0;
  text[n++] = name;
  text[n++] = ' ';
  text[n++] = '=';
  n += static_cast<std::size_t>(FormatFixedInto(text + n, sizeof text - n - 1, point, 12));
  point = EvaluateParsingAnew({text, n}).value;
}

MaybeReal Session::EvaluateAtXByText(Real& x, std::string_view formula) {
  AssignPointByText('x', x);
  const Evaluation e = EvaluateParsingAnew(formula);
  return e.ok() ? MaybeReal(e.value) : MaybeReal();
}

MaybeReal Session::EvaluateAtXYByText(Real& x, Real& y, std::string_view formula) {
  AssignPointByText('x', x);
  AssignPointByText('y', y);
  const Evaluation e = EvaluateParsingAnew(formula);
  return e.ok() ? MaybeReal(e.value) : MaybeReal();
}

}  // namespace sumvelta::expr
