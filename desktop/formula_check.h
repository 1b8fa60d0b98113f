#pragma once
// The formulas of a form checked where they are typed: on OK and Graph each
// formula field is compiled as its method will read it (the characters the
// language uses, up to a "#" or ";"), and the first one the language cannot
// read is shown with its place marked, with the choice of going back to the
// field or going on anyway. Evaluating is left to the method and the graph:
// a formula that reads may still fail at a point (ln(x) at x = 0).

#include <cstddef>
#include <optional>
#include <string>

#include "expr/formula_error.h"
#include "methodio/form_records.h"

namespace sumvelta {

struct FormulaProblem {
  std::size_t slot = 0;   // the field
  int line = 0;           // a memo's line (1 for the first); 0 in an input line
  std::string field;      // its name: "Function"
  std::string formula;    // the line (or the memo line's part) as typed
  std::size_t place = 0;  // where in formula the language stopped (its size at the end)
  // Where that is in the field's whole text, for the cursor.
  std::size_t field_offset = 0;
  expr::FormulaError error;  // its position counts the formula as the method reads it

  // "Function: a '*' or an operator is expected at character 6: x^3+4x^2-10";
  // the character counts the formula as typed.
  std::string Message() const;
};

// The first formula field of the record (in data order) that the language
// cannot read: every input line that is not a whole-number field, and the
// lines of the formula memos (Newton's functions, and as many partial
// derivatives a line as there are equations). Empty fields and lines are
// left to the method, which says what it makes of them.
std::optional<FormulaProblem> FindFormulaProblem(const FormRecord& record);

// Shows the problem over the form: the message, the formula with its place
// marked, and Go Back (the default; Esc too) or Run Anyway (Draw Anyway for
// a graph). True to go on.
bool AskToGoOnAnyway(const FormulaProblem& problem, bool graph);

}  // namespace sumvelta
