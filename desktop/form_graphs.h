#pragma once
// What the Graph button of each form draws: the form's fields turned into
// the arguments of its graph. An interval field is evaluated as a formula in
// the program's session (a field that fails gives 0, and nothing is
// reported); a
// count field is the whole number it holds (0 when it holds none). Lists are
// the memos' whole 255-character buffers, as the input file holds them.

#include <string_view>

#include "expr/session.h"
#include "graph/graph_output.h"
#include "graph/graphs.h"
#include "methodio/form_records.h"
#include "methods/catalogue.h"

namespace sumvelta {

// Draws the graph of the method's form from its record, evaluating in
// session: the function over [Endpoint A, Endpoint B] (bisection, Simpson),
// the polynomial of the coefficient list around the initial approximation
// (Horner), the data points (Neville, least squares). A method without a
// graph (GraphKind::kNone) draws nothing and gives the default outcome.
GraphOutcome DrawFormGraph(MethodId method, const FormRecord& record, expr::Session& session,
                           GraphOutput& output);

// The value of an interval field: its text evaluated, 0 when that fails.
Real FieldValue(expr::Session& session, std::string_view text);
// The whole number a count field holds ("+" allowed), 0 when it holds none.
int FieldCount(std::string_view text);

}  // namespace sumvelta
