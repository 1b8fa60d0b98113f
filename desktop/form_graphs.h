#pragma once
// What the Graph button of each form draws: the form's fields turned into
// the arguments of its graph. An interval field is evaluated as a formula in
// the program's session (a field that fails gives 0, and nothing is
// reported); a
// count field is the whole number it holds (0 when it holds none). Lists are
// the memos' whole 255-character buffers, as the input file holds them.

#include <string_view>

#include "expr/session.h"
#include "methodio/form_records.h"
#include "graph/graph_output.h"
#include "graph/graphs.h"

namespace sumvelta {

// The function over [Endpoint A, Endpoint B].
GraphOutcome DrawFormGraph(const BisectionForm& form, expr::Session& session, GraphOutput& output);
GraphOutcome DrawFormGraph(const SimpsonForm& form, expr::Session& session, GraphOutput& output);
// The polynomial of the coefficient list around the initial approximation.
GraphOutcome DrawFormGraph(const HornerForm& form, expr::Session& session, GraphOutput& output);
// The data points.
GraphOutcome DrawFormGraph(const NevilleForm& form, expr::Session& session, GraphOutput& output);
GraphOutcome DrawFormGraph(const LeastSquaresForm& form, expr::Session& session,
                           GraphOutput& output);

// The value of an interval field: its text evaluated, 0 when that fails.
Real FieldValue(expr::Session& session, std::string_view text);
// The whole number a count field holds ("+" allowed), 0 when it holds none.
int FieldCount(std::string_view text);

}  // namespace sumvelta
