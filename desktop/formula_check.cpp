/*
 * Finds the first formula in a form that does not compile and asks the user whether to go on.
 * FindFormulaProblem walks the fields in data order and passes input lines to Check and Newton's
 * memos to CheckMemo, which cuts them into lines and pieces for Check. Each level adds what it
 * knows: Check the error and the place in the piece, CheckMemo the line and the offset in the
 * memo, FindFormulaProblem the slot and the field's name.
 */
#include "desktop/formula_check.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "expr/program.h"
#include "methodio/readers.h"
#include "platform/tui/controls/button.h"
#include "platform/tui/controls/static_text.h"
#include "platform/tui/core/dialog.h"
#include "platform/tui/core/program.h"

namespace sumvelta {

namespace {

constexpr std::uint16_t kFormulaCheckHelp = 22;
// The most characters of a formula the box shows around its place.
constexpr std::size_t kShownFormula = 56;

// Asks CleanFormulaLine itself about the one character, so the count in Check follows the same
// rule as the text that was compiled.
bool IsFormulaChar(char c) {
  return CleanFormulaLine(std::string_view(&c, 1)).size() == 1;
}

// The problem of one formula as typed, if the language cannot read it.
std::optional<FormulaProblem> Check(std::string_view typed) {
  const std::string formula = CleanFormulaLine(typed);
  if (formula.empty()) return std::nullopt;
  auto program = std::make_unique<expr::Program>();
  expr::Compile(formula, *program);
  if (!program->failed()) return std::nullopt;
  FormulaProblem problem;
  problem.error = program->failure();
  problem.formula = std::string(typed);
  // The position counts the characters the method reads; the place is that
  // character in the text as typed (after the last one when it is beyond).
  const auto wanted = static_cast<std::size_t>(std::max(problem.error.position, 1));
  // Counts kept characters until the wanted one. If blanks are dropped, "x  +* 2" with an error at
  // position 3 gives place 4, the index of the "*". A position below 1 is taken as 1.
  std::size_t kept = 0;
  problem.place = 0;
  for (std::size_t i = 0; i < typed.size() && typed[i] != '#' && typed[i] != ';'; ++i) {
    if (!IsFormulaChar(typed[i])) continue;
    if (++kept == wanted) {
      problem.place = i;
      return problem;
    }
    // Remembers the spot just after the last kept character, so an error at the end is marked
    // there and not after trailing characters the method ignores.
    problem.place = i + 1;
  }
  return problem;
}

// The parts of a memo line that are formulas of their own: the whole line,
// or up to `parts` pieces separated by ";" or "#" (partial derivatives).
std::vector<std::string_view> Pieces(std::string_view line, int parts) {
  // With 3 parts, "2x;;1" gives "2x", an empty piece and "1"; Check passes over the empty one.
  // Text after the last wanted piece is left out. The pieces are views into line, and CheckMemo
  // relies on that to work out offsets.
  if (parts <= 0) return {line};
  std::vector<std::string_view> pieces;
  while (static_cast<int>(pieces.size()) < parts && !line.empty()) {
    const std::size_t separator = line.find_first_of(";#");
    pieces.push_back(line.substr(0, separator));
    if (separator == std::string_view::npos) break;
    line.remove_prefix(separator + 1);
  }
  return pieces;
}

std::optional<FormulaProblem> CheckMemo(std::string_view text, int lines, int parts) {
  std::size_t at = 0;
  for (int line = 1; line <= lines && at <= text.size(); ++line) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view row = text.substr(at, end - at);
    for (std::string_view piece : Pieces(row, parts)) {
      if (std::optional<FormulaProblem> problem = Check(piece)) {
        problem->line = line;
        // Adds up the start of the row, the start of the piece in it and the place in the piece.
        // In "x+y" followed by the line "2x;3*", a stop at the end of "3*" gives 4 + 3 + 2 = 9.
        problem->field_offset =
            at + static_cast<std::size_t>(piece.data() - row.data()) + problem->place;
        return problem;
      }
    }
    if (end == text.size()) break;
    at = end + 1;
  }
  return std::nullopt;
}

}  // namespace

std::string FormulaProblem::Message() const {
  std::string text = field;
  if (line > 0) text += ", line " + std::to_string(line);
  return text + ": " + std::string(error.what()) + " at character " + std::to_string(place + 1) +
         ": " + formula;
}

std::optional<FormulaProblem> FindFormulaProblem(const FormRecord& record) {
  int equations = 0;
  if (record.kind() == FormKind::kNewton) {
    const std::string count(record[NewtonForm::kEquations].text());
    const FormField& field = record.layout().fields[NewtonForm::kEquations];
    char* end = nullptr;
    const long n = std::strtol(count.c_str(), &end, 10);
    // The count is used only when the whole text is a number within the field's limits; otherwise
    // equations stays 0 and both memos go unchecked. The test for an empty text is needed because
    // strtol leaves end at the terminator there too.
    if (!count.empty() && *end == '\0' && n >= field.min && n <= field.max) {
      equations = static_cast<int>(n);
    }
  }
  for (const FormField& field : record.layout().fields) {
    const std::string_view text = record[field.slot].text();
    std::optional<FormulaProblem> problem;
    // A max of 0 marks an input line that holds a formula and not a whole number.
    if (field.kind == FieldKind::kInputLine && field.max == 0) {
      problem = Check(text);
      if (problem) problem->field_offset = problem->place;
    } else if (record.kind() == FormKind::kNewton && equations > 0 &&
               (field.slot == NewtonForm::kFunctions || field.slot == NewtonForm::kDerivatives)) {
      // A function line is checked as one formula (0 parts), a derivative line as up to one
      // formula per equation.
      problem = CheckMemo(text, equations, field.slot == NewtonForm::kDerivatives ? equations : 0);
    }
    if (problem) {
      problem->slot = field.slot;
      problem->field = FieldName(field);
      return problem;
    }
  }
  return std::nullopt;
}

bool AskToGoOnAnyway(const FormulaProblem& problem, bool graph) {
  tui::TProgram* app = tui::TProgram::application;
  // With no running program there is nobody to ask, so the answer is to go on.
  if (app == nullptr) return true;
  using tui::TRect;
  constexpr int kWidth = 64;
  auto dialog = std::make_unique<tui::TDialog>(TRect(0, 0, kWidth, 12), "Formula");
  dialog->options |= tui::ofCentered;
  dialog->helpCtx = kFormulaCheckHelp;
  std::string head = problem.field;
  if (problem.line > 0) head += ", line " + std::to_string(problem.line);
  head += ": " + std::string(problem.error.what()) + " at character " +
          std::to_string(problem.place + 1) + ":";
  dialog->Insert(std::make_unique<tui::TStaticText>(TRect(3, 2, kWidth - 3, 4), head));
  // The formula, or the part of a long one around its place, and a mark
  // under that place.
  std::size_t first = 0;
  // Puts the place near the middle of the 56 characters shown, or shows the tail when the place is
  // near the end. For 100 characters, place 50 starts at 22 with the mark at column 28, and place
  // 90 starts at 44 with the mark at 46. The two conditions also keep the unsigned subtractions
  // from wrapping.
  if (problem.formula.size() > kShownFormula && problem.place > kShownFormula / 2) {
    first = std::min(problem.place - kShownFormula / 2, problem.formula.size() - kShownFormula);
  }
  const std::string shown = problem.formula.substr(first, kShownFormula);
  dialog->Insert(std::make_unique<tui::TStaticText>(TRect(5, 5, kWidth - 3, 6), shown));
  dialog->Insert(std::make_unique<tui::TStaticText>(TRect(5, 6, kWidth - 3, 7),
                                                    std::string(problem.place - first, ' ') + "^"));
  dialog->Insert(
      std::make_unique<tui::TButton>(TRect(14, 8, 28, 10), "Go ~B~ack", tui::cmNo, tui::bfDefault));
  dialog->Insert(std::make_unique<tui::TButton>(
      TRect(32, 8, 50, 10), graph ? "~D~raw Anyway" : "~R~un Anyway", tui::cmYes, tui::bfNormal));
  dialog->SelectNext(false);
  // Only the second button's cmYes goes on; any other result counts as going back.
  return app->ExecuteDialog(std::move(dialog), nullptr) == tui::cmYes;
}

}  // namespace sumvelta
