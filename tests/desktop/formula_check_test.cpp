// Which formula of a form the language cannot read, and where: the place
// counts the field as typed, while the method reads it without blanks and
// comments.

#include "desktop/formula_check.h"

#include <gtest/gtest.h>

#include <string>

namespace sumvelta {
namespace {

// Fills a form record field by field, asks FindFormulaProblem for the first formula that cannot be
// read, and compares the message and the place with the table. An empty message in the table means
// that no problem may be found. Fields a case leaves out stay empty and are passed over, which is
// why a lone function can be the first problem.
TEST(FormulaCheck, TheFirstFormulaTheLanguageCannotReadWithItsPlace) {
  const struct {
    const char* what;
    FormKind kind;
    std::vector<std::pair<std::size_t, std::string>> fields;
    const char* message;  // "" for none
    std::size_t field_offset;
  } cases[] = {
      {"a missing *",
       FormKind::kBisection,
       {{BisectionForm::kFunction, "x^3+4x^2-10"}},
       "Function: a '*' or an operator is expected at character 6: x^3+4x^2-10",
       5},
      {"blanks count as typed",
       FormKind::kBisection,
       {{BisectionForm::kFunction, "x^3 + 4x^2"}},
       "Function: a '*' or an operator is expected at character 8: x^3 + 4x^2",
       7},
      {"an endpoint comes first",
       FormKind::kBisection,
       {{BisectionForm::kEndpointA, "2*"}, {BisectionForm::kFunction, "x^3+4x^2-10"}},
       "Endpoint A: a number, a variable, a function or '(' is expected at character 3: 2*",
       2},
      {"a comment is not read",
       FormKind::kBisection,
       {{BisectionForm::kFunction, "x^2-2 # 4x"}},
       "",
       0},
      {"whole-number fields are the range check's",
       FormKind::kBisection,
       {{BisectionForm::kMaxIterations, "1e"}},
       "",
       0},
      {"an empty field is the method's", FormKind::kSimpson, {{SimpsonForm::kFunction, ""}}, "", 0},
      {"a boundary formula of the Poisson form",
       FormKind::kPoisson,
       {{PoissonForm::kU3, "sin(pi*x"}},
       "u3(x,C): a ')' is expected at character 9: sin(pi*x",
       8},
      {"a partial derivative, as many a line as equations",
       FormKind::kNewton,
       {{NewtonForm::kEquations, "2"},
        {NewtonForm::kFunctions, "q1^2+q2^2-4\nq1*q2-1"},
        {NewtonForm::kDerivatives, "2*q1;2*q2 # by q1, by q2\nq2;q1q"}},
       "Partial Derivative Array Elements, line 2: a '*' or an operator is expected at character "
       "3: "
       "q1q",
       30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FormRecord record(c.kind);
    for (const auto& [slot, text] : c.fields) record.Assign(slot, text);
    const std::optional<FormulaProblem> problem = FindFormulaProblem(record);
    if (*c.message == '\0') {
      EXPECT_FALSE(problem) << problem->Message();
      // Nothing more to compare, and an empty optional must not be dereferenced below.
      continue;
    }
    // An assertion that ends the test, since the next lines read through the optional.
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Message(), c.message);
    EXPECT_EQ(problem->field_offset, c.field_offset);
  }
}

}  // namespace
}  // namespace sumvelta
