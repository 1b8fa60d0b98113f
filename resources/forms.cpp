/*
 * Builds a method's input form from two tables that run in parallel: the fields of its form kind
 * (label, limit, range, help) and a Layout that says where each field stands. LoadForm finds the
 * method by its form key, and Build takes the layout for its kind, then inserts controls, labels,
 * an optional static text and the buttons. The two tables are matched by position alone, so a
 * field added, removed or moved in one needs the same change in the other. The coordinates count
 * from the dialog's top left corner, frame included.
 */
#include "resources/forms.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "methodio/form_fields.h"
#include "methods/catalogue.h"
#include "platform/tui/controls/button.h"
#include "platform/tui/controls/input_line.h"
#include "platform/tui/controls/label.h"
#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/controls/static_text.h"
#include "platform/tui/controls/validator.h"
#include "platform/tui/core/text.h"
#include "resources/commands.h"
#include "resources/form_memo.h"

namespace sumvelta {

namespace {

using tui::TPoint;
using tui::TRect;

// The help contexts of the buttons every form has.
constexpr std::uint16_t kOKHelp = 49;
constexpr std::uint16_t kCancelHelp = 41;
constexpr std::uint16_t kGraphHelp = 42;

// Bit flags, tested one by one in InsertControl; kBothBars is 1 | 2.
enum Bars : std::uint8_t { kNoBars = 0, kHorizontalBar = 1, kVerticalBar = 2, kBothBars = 3 };

// Where a field's label and control stand; the field itself (its label,
// control, limit, range and help) is its form's table's (methodio/form_fields.h).
struct Place {
  // The label's first cell, which stays blank because the label's text starts one column further
  // right.
  TPoint label_at;
  TRect bounds;  // the control's own bounds, scroll bars outside them
  std::uint8_t bars = kNoBars;
};

struct Button {
  const char* title;
  std::uint16_t command;
  int x;
};

// A form's layout: its size, a place per field in data order, its buttons.
struct Layout {
  TPoint size;
  std::vector<Place> places;
  int buttons_row;
  int button_width;
  std::vector<Button> buttons;
  // Null means the form has no such text, and static_at is then ignored.
  const char* static_text = nullptr;
  TPoint static_at{};
};

// An input line at (x, y), w wide.
TRect Line(int x, int y, int w) {
  // The right and bottom edges of a TRect are exclusive: Line(14, 2, 12) covers columns 14 to 25
  // of row 2.
  return TRect(x, y, x + w, y + 1);
}
// A control at (x, y) of w x h.
TRect Box(int x, int y, int w, int h) {
  return TRect(x, y, x + w, y + h);
}

// OK, (Graph,) Cancel and Help at the given columns.
std::vector<Button> Buttons(int ok, int cancel, int help) {
  return {{"O~K~", cmOK, ok}, {"~C~ancel", cmCancel, cancel}, {"~H~elp", cmHelp, help}};
}
std::vector<Button> GraphButtons(int ok, int graph, int cancel, int help) {
  return {{"O~K~", cmOK, ok},
          {"~G~raph", cmGraphButton, graph},
          {"~C~ancel", cmCancel, cancel},
          {"~H~elp", cmHelp, help}};
}

// Buttons are this wide unless a form has less room.
constexpr int kButtonWidth = 10;

// clang-format off
Layout BisectionLayout() {
  // The places follow the fields' data order, not their position on the screen: the third and
  // fourth stand to the right of the first two. The memo's bar falls outside its box, in column 12
  // + 43 = 55, and must be allowed for when the form's width is chosen.
  return {{59, 15}, {
      {{2, 2}, Line(14, 2, 12)},
      {{2, 4}, Line(14, 4, 12)},
      {{29, 2}, Line(40, 2, 12)},
      {{29, 4}, Line(49, 4, 7)},
      {{2, 6}, Line(12, 6, 44)},
      {{2, 8}, Box(12, 8, 43, 3), kVerticalBar},
  }, 12, kButtonWidth, GraphButtons(5, 17, 30, 44)};
}

Layout HornerLayout() {
  // The one-row box on row 7 has its horizontal bar on row 8, so the next label cannot stand
  // higher than row 9.
  return {{66, 17}, {
      {{2, 2}, Line(25, 2, 13)},
      {{40, 2}, Line(51, 2, 12)},
      {{2, 4}, Line(22, 4, 7)},
      {{31, 4}, Line(50, 4, 4)},
      {{2, 6}, Box(3, 7, 53, 1), kHorizontalBar},
      {{2, 10}, Box(12, 10, 43, 3), kVerticalBar},
  }, 14, kButtonWidth, GraphButtons(8, 20, 33, 47)};
}

Layout NevilleLayout() {
  return {{60, 17}, {
      {{2, 2}, Line(24, 2, 12)},
      {{2, 4}, Line(25, 4, 5)},
      {{2, 6}, Box(23, 6, 23, 3), kVerticalBar},
      {{2, 10}, Box(12, 10, 43, 3), kVerticalBar},
  }, 14, kButtonWidth, GraphButtons(5, 17, 30, 44)};
}

Layout SimpsonLayout() {
  return {{59, 15}, {
      {{2, 2}, Line(14, 2, 12)},
      {{31, 2}, Line(43, 2, 12)},
      {{2, 4}, Line(26, 4, 7)},
      {{2, 6}, Line(12, 6, 44)},
      {{2, 8}, Box(12, 8, 43, 3), kVerticalBar},
  }, 12, kButtonWidth, GraphButtons(5, 17, 30, 44)};
}

Layout EulerLayout() {
  return {{59, 17}, {
      {{3, 2}, Line(15, 2, 12)},
      {{30, 2}, Line(42, 2, 12)},
      {{3, 4}, Line(35, 4, 7)},
      {{3, 6}, Line(13, 6, 42)},
      {{3, 8}, Line(27, 8, 22)},
      {{3, 10}, Box(13, 10, 41, 3), kVerticalBar},
  }, 14, kButtonWidth, Buttons(7, 25, 42)};
}

Layout MatrixSumLayout() {
  return {{50, 20}, {
      {{2, 2}, Line(17, 2, 4)},
      {{23, 2}, Line(41, 2, 4)},
      {{2, 4}, Box(2, 5, 21, 5), kBothBars},
      {{26, 4}, Box(26, 5, 21, 5), kBothBars},
      {{2, 12}, Box(2, 13, 43, 3), kVerticalBar},
  }, 17, kButtonWidth, Buttons(5, 19, 34)};
}

Layout MatrixProductLayout() {
  // The order runs down the left column to its box, then down the right one; the last box spans
  // both.
  return {{55, 22}, {
      {{2, 2}, Line(19, 2, 4)},
      {{2, 4}, Line(22, 4, 4)},
      {{2, 6}, Box(2, 7, 21, 5), kBothBars},
      {{29, 2}, Line(46, 2, 4)},
      {{29, 4}, Line(49, 4, 4)},
      {{29, 6}, Box(29, 7, 21, 5), kBothBars},
      {{2, 14}, Box(2, 15, 43, 3), kVerticalBar},
  }, 19, kButtonWidth, Buttons(5, 21, 39)};
}

Layout GaussLayout() {
  return {{75, 19}, {
      {{20, 2}, Line(49, 2, 4)},
      {{2, 5}, Box(23, 5, 27, 5), kBothBars},
      {{7, 12}, Box(17, 12, 43, 3), kVerticalBar},
  }, 16, kButtonWidth, Buttons(8, 31, 58)};
}

// Its buttons stand closer together than in the other forms.
Layout LeastSquaresLayout() {
  // A width of 9 makes OK end just where Graph starts (23 + 9 = 32). At 10 these two would
  // overlap, and Help, from column 53, would cover the right frame in column 62.
  return {{63, 19}, {
      {{1, 2}, Line(24, 2, 5)},
      {{1, 4}, Box(2, 5, 20, 10), kBothBars},
      {{27, 4}, Line(46, 4, 12)},
      {{27, 7}, Box(27, 8, 28, 5), kVerticalBar},
  }, 15, 9, GraphButtons(23, 32, 42, 53)};
}

Layout PowerLayout() {
  return {{62, 19}, {
      {{2, 2}, Line(20, 2, 4)},
      {{37, 2}, Box(37, 3, 22, 5), kBothBars},
      {{2, 4}, Box(2, 5, 32, 1), kHorizontalBar},
      {{2, 8}, Line(13, 8, 12)},
      {{2, 10}, Line(22, 10, 7)},
      {{2, 12}, Box(12, 12, 43, 3), kVerticalBar},
  }, 16, kButtonWidth, Buttons(6, 26, 47)};
}

Layout NewtonLayout() {
  // The two boxes on the right come second and third, before the row on the left at 4. Sorting the
  // places by position would attach the labels and limits to the wrong boxes.
  return {{73, 20}, {
      {{2, 2}, Line(34, 2, 3)},
      {{42, 2}, Box(42, 3, 28, 4), kBothBars},
      {{36, 9}, Box(42, 10, 28, 4), kBothBars},
      {{2, 4}, Box(2, 5, 33, 1), kHorizontalBar},
      {{3, 8}, Line(14, 8, 12)},
      {{3, 10}, Line(23, 10, 7)},
      {{3, 12}, Box(3, 13, 36, 3), kVerticalBar},
  }, 17, kButtonWidth, Buttons(11, 33, 55)};
}

Layout ShootingLayout() {
  // The third and fourth fields have their labels on the row above the line, which leaves the line
  // nearly half the form's width.
  return {{70, 21}, {
      {{1, 2}, Line(13, 2, 12)},
      {{1, 4}, Line(13, 4, 12)},
      {{35, 2}, Line(36, 3, 32)},
      {{35, 5}, Line(36, 6, 32)},
      {{1, 6}, Line(25, 6, 5)},
      {{1, 8}, Line(16, 8, 44)},
      {{1, 10}, Line(16, 10, 44)},
      {{1, 12}, Line(16, 12, 44)},
      {{1, 14}, Box(11, 14, 44, 3), kVerticalBar},
  }, 18, kButtonWidth, Buttons(7, 29, 51)};
}

Layout PoissonLayout() {
  // Named rather than returned directly, because the static text is set afterwards. It heads the
  // four lines on rows 14 to 20. The last of them ends in column 41, clear of the OK button, which
  // starts at 43 and shares row 20.
  Layout layout{{78, 22}, {
      {{1, 2}, Line(26, 2, 12)},
      {{1, 4}, Line(26, 4, 12)},
      {{1, 6}, Line(26, 6, 12)},
      {{1, 8}, Line(26, 8, 12)},
      {{40, 2}, Line(61, 2, 4)},
      {{40, 4}, Line(64, 4, 4)},
      {{40, 6}, Line(51, 6, 12)},
      {{40, 8}, Line(60, 8, 7)},
      {{1, 10}, Line(18, 10, 44)},
      {{1, 14}, Line(10, 14, 32)},
      {{1, 16}, Line(10, 16, 32)},
      {{1, 18}, Line(10, 18, 32)},
      {{1, 20}, Line(10, 20, 32)},
      {{44, 12}, Box(44, 13, 27, 4), kVerticalBar},
  }, 19, kButtonWidth, Buttons(43, 54, 67)};
  layout.static_text = "Endpoint Boundary Conditions:";
  layout.static_at = {5, 12};
  return layout;
}
// clang-format on

// The layout of each kind of form.
Layout LayoutOf(FormKind kind) {
  // There is no default case, so a compiler can warn about a kind left out. Such a kind would
  // reach the empty layout below, whose lack of places makes Build return null if the kind has
  // fields.
  switch (kind) {
    case FormKind::kBisection:
      return BisectionLayout();
    case FormKind::kHorner:
      return HornerLayout();
    case FormKind::kNeville:
      return NevilleLayout();
    case FormKind::kSimpson:
      return SimpsonLayout();
    case FormKind::kEuler:
      return EulerLayout();
    case FormKind::kMatrixSum:
      return MatrixSumLayout();
    case FormKind::kMatrixProduct:
      return MatrixProductLayout();
    case FormKind::kGauss:
      return GaussLayout();
    case FormKind::kLeastSquares:
      return LeastSquaresLayout();
    case FormKind::kPower:
      return PowerLayout();
    case FormKind::kNewton:
      return NewtonLayout();
    case FormKind::kShooting:
      return ShootingLayout();
    case FormKind::kPoisson:
      return PoissonLayout();
  }
  return {};
}

// The field's control, with its scroll bars inserted first (behind it).
tui::TView& InsertControl(TFormDialog& form, const FormField& field, const Place& place) {
  if (field.kind == FieldKind::kInputLine) {
    std::unique_ptr<tui::TValidator> validator;
    // A max above zero marks a field with a range; otherwise the validator stays null and the line
    // takes text without a range check.
    if (field.max > 0) validator = std::make_unique<tui::TRangeValidator>(field.min, field.max);
    // Only the fields' controls go through AddField; scroll bars, labels and buttons use Insert,
    // as they carry no field data.
    auto& line = form.AddField(
        std::make_unique<tui::TInputLine>(place.bounds, field.limit, std::move(validator)));
    line.helpCtx = field.help;
    return line;
  }
  const TRect& r = place.bounds;
  tui::TScrollBar* h_bar = nullptr;
  tui::TScrollBar* v_bar = nullptr;
  if (place.bars & kHorizontalBar) {
    // r.b is exclusive, so r.b.y is the first row below the control and r.b.x the first column to
    // its right. Box(42, 3, 28, 4) ends at (70, 7): its horizontal bar takes row 7, columns 42 to
    // 69, and its vertical bar column 70, rows 3 to 6.
    h_bar = &form.Insert(std::make_unique<tui::TScrollBar>(TRect(r.a.x, r.b.y, r.b.x, r.b.y + 1)));
  }
  if (place.bars & kVerticalBar) {
    v_bar = &form.Insert(std::make_unique<tui::TScrollBar>(TRect(r.b.x, r.a.y, r.b.x + 1, r.b.y)));
  }
  // The bars must exist by now, since the memo is given their addresses; a bar that was not asked
  // for is passed as null.
  tui::TView& memo = form.AddField(MakeFormMemo(r, h_bar, v_bar, field.limit));
  memo.helpCtx = field.help;
  return memo;
}

// The method's form: its kind's fields in their places, its title and help
// from the catalogue. Null when the layout does not place every field.
std::unique_ptr<TFormDialog> Build(const MethodInfo& method) {
  const Layout layout = LayoutOf(method.form);
  const std::span<const FormField> fields = FormLayoutOf(method.form).fields;
  // Checked before anything is built, because the loop below uses one index for both tables. It
  // compares only the counts, so two swapped places would go unnoticed.
  if (layout.places.size() != fields.size()) return nullptr;
  auto form = MakeFormDialog(method.form, TRect(0, 0, layout.size.x, layout.size.y),
                             std::string(method.form_title));
  form->helpCtx = method.help.form;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FormField& field = fields[i];
    const Place& place = layout.places[i];
    // The control comes before its label because the label needs its address, to pass the focus on
    // to it.
    tui::TView& control = InsertControl(*form, field, place);
    // A label draws its text from its second column; it stops where its
    // control starts on the same row.
    const std::string label(field.label);
    // The extra column is for the leading blank. A label at column 2 showing 10 characters would
    // cover columns 2 to 12; with its control at column 12 of the same row, it stops at 11.
    int right = place.label_at.x + tui::CStrLen(label) + 1;
    if (place.bounds.a.y == place.label_at.y && place.bounds.a.x > place.label_at.x) {
      right = std::min(right, place.bounds.a.x);
    }
    form->Insert(std::make_unique<tui::TLabel>(
        TRect(place.label_at.x, place.label_at.y, right, place.label_at.y + 1), label, &control));
  }
  if (layout.static_text != nullptr) {
    // No extra column here, as static text starts in its first cell: 29 characters from column 5
    // end in column 33.
    const int width = tui::CStrLen(layout.static_text);
    form->Insert(std::make_unique<tui::TStaticText>(
        TRect(layout.static_at.x, layout.static_at.y, layout.static_at.x + width,
              layout.static_at.y + 1),
        layout.static_text));
  }
  for (const Button& b : layout.buttons) {
    // Help is the default button in these forms, where the find and replace dialogs give that role
    // to OK.
    const bool is_help = b.command == cmHelp;
    auto& button = form->Insert(std::make_unique<tui::TButton>(
        TRect(b.x, layout.buttons_row, b.x + layout.button_width, layout.buttons_row + 2), b.title,
        b.command, is_help ? tui::bfDefault : tui::bfNormal));
    switch (b.command) {
      case cmOK:
        button.helpCtx = kOKHelp;
        break;
      case cmCancel:
        button.helpCtx = kCancelHelp;
        break;
      case cmGraphButton:
        button.helpCtx = kGraphHelp;
        break;
      default:
        // Help is the one button to get here, and it shows the form's own topic.
        button.helpCtx = method.help.form;
        break;
    }
  }
  form->SelectNext(true);  // the first field
  return form;
}

}  // namespace

std::unique_ptr<TFormDialog> LoadForm(std::string_view key) {
  for (const MethodInfo& method : AllMethods()) {
    // The key belongs to the method while the layout belongs to its kind, so methods can share a
    // layout and keep their own title and help. An unknown key and a failed Build both give null,
    // so callers must test the result.
    if (method.form_key == key) return Build(method);
  }
  return nullptr;
}

}  // namespace sumvelta
