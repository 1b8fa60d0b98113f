#pragma once
// The formula language's evaluator as an object: the statement text, the
// twelve extended-precision variables and the parse cache. The program holds
// one session and hands it to every part that evaluates formulas (the
// calculator, the forms' Graph buttons, the input readers, the methods), so
// that a variable assigned in one place is seen in all of them.
//
//   expr::Session session;
//   session.Evaluate("x = 2");    // value 2, and X holds 2
//   session.Evaluate("x^2 - 1");  // value 3
//   session.Evaluate("2*");       // no value: an operand expected at character 3
//
// The session shows no messages: a failed statement gives its error, and the
// caller writes its own message.

#include <cassert>
#include <optional>
#include <string_view>

#include "core/real.h"
#include "expr/formula_error.h"
#include "expr/maybe_real.h"
#include "expr/parse_cache.h"
#include "expr/program.h"
#include "expr/statement_buffer.h"
#include "expr/variables.h"

namespace sumvelta {
class MeshFormulas;
}  // namespace sumvelta

namespace sumvelta::expr {

// The value of a statement, or why it has none.
struct Evaluation {
  Real value;                         // 0 when the statement failed
  std::optional<FormulaError> error;  // set exactly when it failed
  bool ok() const { return !error.has_value(); }
};

class Session {
 public:
  // Every variable 0, no statement evaluated yet.
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Evaluates the formula as one statement: the formula with ";" appended,
  // cut at 255 characters (the end of the text ends the statement as ";"
  // does). Gives its value rounded to real, or the first error met reading
  // it from the left. Assignments made before an error keep their effect. A
  // statement seen before is not parsed again.
  Evaluation Evaluate(std::string_view formula);
  // Evaluate with the statement parsed anew, whether seen before or not: the
  // reference that the parse cache is tested and measured against.
  Evaluation EvaluateParsingAnew(std::string_view formula);

  // The statement last evaluated, as it was read: the formula cut at 255
  // characters, with its ";" where that fits. The error positions of its
  // evaluation count its characters.
  std::string_view statement() const {
    CheckNotDeferred();
    return buffer_.view();
  }

  long double variable(Variable v) const {
    CheckNotDeferred();
    return variables_[Index(v)];
  }
  // Sets one variable, as an assignment statement of that value would.
  void SetVariable(Variable v, long double value) {
    CheckNotDeferred();
    variables_[Index(v)] = value;
  }
  // Sets X, Y, Z and Q1 to Q9 to 0.
  void ClearVariables();
  // Gives X, Y, Z and Q1 to Q9 the value 1 through the language: the
  // statements "x=1.0", "y=1.0", "z=1.0" and "q0=1.0" to "q9=1.0" (the one
  // for q0 fails). What the program's variables hold when it starts.
  void PresetVariables();

  // --- The methods' formulas at points ---
  //
  // The point is assigned as the statement "x = " with its text of 12
  // decimals would assign it: the caller's x is replaced by its value
  // rounded to 12 decimals (|x| below 5E-13 becomes 0) and then to real,
  // exactly as X sees it, even when the formula then fails. These take no
  // allocation, and a formula evaluated again is not parsed again.

  // f(x); nothing when the formula cannot be evaluated there.
  MaybeReal EvaluateAtX(Real& x, std::string_view formula) {
    bool ok;
    const Real value = ValueAtX(x, formula, ok);
    if (!ok) return MaybeReal();
    return value;
  }
  // f(x, y), with x and then y assigned and written back as by EvaluateAtX.
  MaybeReal EvaluateAtXY(Real& x, Real& y, std::string_view formula) {
    bool ok;
    const Real value = ValueAtXY(x, y, formula, ok);
    if (!ok) return MaybeReal();
    return value;
  }

  // The literal route to the same results: the point printed with 12
  // decimals and assigned by a statement, and every statement parsed anew.
  // Slower; the reference that the fast route is tested and measured against.
  MaybeReal EvaluateAtXByText(Real& x, std::string_view formula);
  MaybeReal EvaluateAtXYByText(Real& x, Real& y, std::string_view formula);

 private:
  friend class sumvelta::MeshFormulas;

  static std::size_t Index(Variable v) { return static_cast<std::size_t>(v); }
  // While a mesh group holds back the effects of a remembered value, only
  // that group may use the session (asserted in builds with assertions).
  void CheckNotDeferred() const { assert(deferred_by_ == nullptr); }

  // The hot path behind EvaluateAtX and EvaluateAtXY, out of line: the value
  // comes back in a register and ok beside it (0 with ok false on failure),
  // and the caller's inline wrapper makes the MaybeReal of them.
  Real ValueAtX(Real& x, std::string_view formula, bool& ok);
  Real ValueAtXY(Real& x, Real& y, std::string_view formula, bool& ok);

  long double AssignPoint(Variable v, Real& point);
  void AssignPointByText(char name, Real& point);
  // The statement of formula, X and Y (the first `assigned` of them) having
  // just been assigned x and y.
  Real EvaluateStatement(std::string_view formula, int assigned, long double x, long double y,
                         bool& ok);
  Evaluation Finish(const Program& program);
  // What EvaluateAtXY(x, y, formula) leaves for a point that it writes back
  // unchanged: X and Y assigned, the formula as the last statement.
  void LeaveAsEvaluatedAt(double x, double y, std::string_view formula);

  StatementBuffer buffer_;
  long double variables_[kVariableCount] = {};
  ParseCache cache_;
  Program anew_;  // the program of EvaluateParsingAnew
  const MeshFormulas* deferred_by_ = nullptr;
};

}  // namespace sumvelta::expr
