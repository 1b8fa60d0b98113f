#include "resources/forms.h"

#include <algorithm>
#include <string>
#include <vector>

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

// Every memo holds at most 255 characters.
constexpr int kMemoLimit = 255;

// The help contexts of the buttons every form has.
constexpr std::uint16_t kOKHelp = 49;
constexpr std::uint16_t kCancelHelp = 41;
constexpr std::uint16_t kGraphHelp = 42;
// The Comments memo of every form.
constexpr std::uint16_t kCommentsHelp = 371;

enum class Control { kInputLine, kMemo };
enum Bars : std::uint8_t { kNoBars = 0, kHorizontalBar = 1, kVerticalBar = 2, kBothBars = 3 };

struct Field {
  const char* label;
  TPoint label_at;
  Control control;
  TRect bounds;  // the control's own bounds, scroll bars outside them
  int limit;     // characters
  long min = 0;  // a range validator when max > 0
  long max = 0;
  std::uint16_t help = 0;
  std::uint8_t bars = kNoBars;
};

struct Button {
  const char* title;
  std::uint16_t command;
  int x;
};

struct Layout {
  const char* title;
  TPoint size;
  std::uint16_t help;
  std::vector<Field> fields;
  int buttons_row;
  int button_width;
  std::vector<Button> buttons;
  const char* static_text = nullptr;
  TPoint static_at{};
};

// An input line at (x, y), w wide.
TRect Line(int x, int y, int w) {
  return TRect(x, y, x + w, y + 1);
}
// A control at (x, y) of w x h.
TRect Box(int x, int y, int w, int h) {
  return TRect(x, y, x + w, y + h);
}

Field Input(const char* label, TPoint at, TRect bounds, int limit, std::uint16_t help) {
  return {label, at, Control::kInputLine, bounds, limit, 0, 0, help};
}
Field Ranged(const char* label, TPoint at, TRect bounds, int limit, long min, long max,
             std::uint16_t help) {
  return {label, at, Control::kInputLine, bounds, limit, min, max, help};
}
Field Memo(const char* label, TPoint at, TRect bounds, std::uint16_t help, std::uint8_t bars) {
  return {label, at, Control::kMemo, bounds, kMemoLimit, 0, 0, help, bars};
}
Field Comments(TPoint at, TRect bounds) {
  return Memo("C~o~mments:", at, bounds, kCommentsHelp, kVerticalBar);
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
  return {"Bisection Method", {59, 15}, 58, {
      Input("Endpoint ~A~:", {2, 2}, Line(14, 2, 12), 10, 323),
      Input("Endpoint ~B~:", {2, 4}, Line(14, 4, 12), 10, 323),
      Input("~T~olerance:", {29, 2}, Line(40, 2, 12), 10, 324),
      Ranged("Maximum ~I~terations:", {29, 4}, Line(49, 4, 7), 5, 1, 32767, 325),
      Input("~F~unction:", {2, 6}, Line(12, 6, 44), 42, 59),
      Comments({2, 8}, Box(12, 8, 43, 3)),
  }, 12, kButtonWidth, GraphButtons(5, 17, 30, 44)};
}

Layout HornerLayout() {
  return {"Horner's Method", {66, 17}, 80, {
      Input("~I~nitial Approximation:", {2, 2}, Line(25, 2, 13), 10, 333),
      Input("~T~olerance:", {40, 2}, Line(51, 2, 12), 10, 324),
      Ranged("~M~aximum Iterations:", {2, 4}, Line(22, 4, 7), 5, 1, 32767, 325),
      Ranged("Polynomial ~D~egree:", {31, 4}, Line(50, 4, 4), 2, 1, 20, 334),
      Memo("Coefficient ~L~ist:", {2, 6}, Box(3, 7, 53, 1), 337, kHorizontalBar),
      Comments({2, 10}, Box(12, 10, 43, 3)),
  }, 14, kButtonWidth, GraphButtons(8, 20, 33, 47)};
}

Layout NevilleLayout() {
  return {"Neville's Iterated Interpolation", {60, 17}, 89, {
      Input("~V~alue to Interpolate:", {2, 2}, Line(24, 2, 12), 10, 345),
      Ranged("~N~umber of Data Points:", {2, 4}, Line(25, 4, 5), 3, 1, 100, 340),
      Memo("~L~ist of Data Points:", {2, 6}, Box(23, 6, 23, 3), 342, kVerticalBar),
      Comments({2, 10}, Box(12, 10, 43, 3)),
  }, 14, kButtonWidth, GraphButtons(5, 17, 30, 44)};
}

Layout SimpsonLayout() {
  return {"Composite Simpson's Rule for Single Integrals", {59, 15}, 114, {
      Input("Endpoint ~A~:", {2, 2}, Line(14, 2, 12), 10, 323),
      Input("Endpoint ~B~:", {31, 2}, Line(43, 2, 12), 10, 323),
      Ranged("~N~umber of Subintervals:", {2, 4}, Line(26, 4, 7), 5, 1, 32767, 327),
      Input("~F~unction:", {2, 6}, Line(12, 6, 44), 42, 118),
      Comments({2, 8}, Box(12, 8, 43, 3)),
  }, 12, kButtonWidth, GraphButtons(5, 17, 30, 44)};
}

Layout EulerLayout() {
  return {"Euler Method for ODE", {59, 17}, 137, {
      Input("EndPoint ~A~:", {3, 2}, Line(15, 2, 12), 10, 323),
      Input("EndPoint ~B~:", {30, 2}, Line(42, 2, 12), 10, 323),
      Ranged("~N~umber of Approximation Points:", {3, 4}, Line(35, 4, 7), 5, 1, 32767, 349),
      Input("~F~unction:", {3, 6}, Line(13, 6, 42), 40, 138),
      Input("~I~nitial Condition f(a):", {3, 8}, Line(27, 8, 22), 20, 350),
      Comments({3, 10}, Box(13, 10, 41, 3)),
  }, 14, kButtonWidth, Buttons(7, 25, 42)};
}

Layout MatrixSumLayout(const char* title) {
  return {title, {50, 20}, 165, {
      Ranged("~R~ow Dimension:", {2, 2}, Line(17, 2, 4), 2, 1, 40, 357),
      Ranged("Co~l~umn Dimension:", {23, 2}, Line(41, 2, 4), 2, 1, 40, 358),
      Memo("~A~ Matrix:", {2, 4}, Box(2, 5, 21, 5), 360, kBothBars),
      Memo("~B~ Matrix:", {26, 4}, Box(26, 5, 21, 5), 360, kBothBars),
      Comments({2, 12}, Box(2, 13, 43, 3)),
  }, 17, kButtonWidth, Buttons(5, 19, 34)};
}

Layout MatrixProductLayout() {
  return {"Matrix Multiplication", {55, 22}, 172, {
      Ranged("A ~R~ow Dimension:", {2, 2}, Line(19, 2, 4), 2, 1, 40, 357),
      Ranged("A Co~l~umn Dimension:", {2, 4}, Line(22, 4, 4), 2, 1, 40, 358),
      Memo("~A~ Matrix:", {2, 6}, Box(2, 7, 21, 5), 360, kBothBars),
      Ranged("B Ro~w~ Dimension:", {29, 2}, Line(46, 2, 4), 2, 1, 40, 357),
      Ranged("B Column D~i~mension:", {29, 4}, Line(49, 4, 4), 2, 1, 40, 358),
      Memo("~B~ Matrix:", {29, 6}, Box(29, 7, 21, 5), 360, kBothBars),
      Comments({2, 14}, Box(2, 15, 43, 3)),
  }, 19, kButtonWidth, Buttons(5, 21, 39)};
}

Layout GaussLayout() {
  return {"Gaussian Elimination with Backward Substitution", {75, 19}, 191, {
      Ranged("~N~umber of Unknown Variables:", {20, 2}, Line(49, 2, 4), 2, 1, 40, 354),
      Memo("~S~ystem of Equations:", {2, 5}, Box(23, 5, 27, 5), 359, kBothBars),
      Comments({7, 12}, Box(17, 12, 43, 3)),
  }, 16, kButtonWidth, Buttons(8, 31, 58)};
}

// Its buttons stand closer together than in the other forms.
Layout LeastSquaresLayout() {
  return {"Polynomial Least Squares Approximation", {63, 19}, 226, {
      Ranged("~N~umber of Data Points:", {1, 2}, Line(24, 2, 5), 3, 1, 100, 341),
      Memo("~L~ist of Data Points:", {1, 4}, Box(2, 5, 20, 10), 343, kBothBars),
      Ranged("~P~olynomial Degree:", {27, 4}, Line(46, 4, 12), 10, 1, 20, 335),
      Comments({27, 7}, Box(27, 8, 28, 5)),
  }, 15, 9, GraphButtons(23, 32, 42, 53)};
}

Layout PowerLayout() {
  return {"Power Method", {62, 19}, 242, {
      Ranged("Matrix ~D~imension:", {2, 2}, Line(20, 2, 4), 2, 1, 40, 356),
      Memo("~M~atrix:", {37, 2}, Box(37, 3, 22, 5), 360, kBothBars),
      Memo("~G~uess Eigenvector:", {2, 4}, Box(2, 5, 32, 1), 363, kHorizontalBar),
      Input("~T~olerance:", {2, 8}, Line(13, 8, 12), 10, 324),
      Ranged("Maximum ~I~terations:", {2, 10}, Line(22, 10, 7), 5, 1, 32767, 325),
      Comments({2, 12}, Box(12, 12, 43, 3)),
  }, 16, kButtonWidth, Buttons(6, 26, 47)};
}

Layout NewtonLayout() {
  return {"Newton Method For Non-Linear Systems", {73, 20}, 270, {
      Ranged("~N~umber of Non Linear Equations:", {2, 2}, Line(34, 2, 3), 1, 1, 9, 283),
      Memo("Non-~L~inear Functions:", {42, 2}, Box(42, 3, 28, 4), 274, kBothBars),
      Memo("~P~artial Derivative Array Elements:", {36, 9}, Box(42, 10, 28, 4), 275, kBothBars),
      Memo("Initi~a~l Approximation Vector:", {2, 4}, Box(2, 5, 33, 1), 332, kHorizontalBar),
      Input("~T~olerance:", {3, 8}, Line(14, 8, 12), 10, 324),
      Ranged("Maximum ~I~terations:", {3, 10}, Line(23, 10, 7), 5, 1, 32767, 325),
      Comments({3, 12}, Box(3, 13, 36, 3)),
  }, 17, kButtonWidth, Buttons(11, 33, 55)};
}

Layout ShootingLayout() {
  return {"Linear Shooting Method for Bounded O.D.E.", {70, 21}, 285, {
      Input("Endpoint ~A~:", {1, 2}, Line(13, 2, 12), 10, 323),
      Input("Endpoint ~B~:", {1, 4}, Line(13, 4, 12), 10, 323),
      Input("y(a) - Bou~n~dary condition A:", {35, 2}, Line(36, 3, 32), 30, 351),
      Input("~y~(b) - Boundary condition B:", {35, 5}, Line(36, 6, 32), 30, 351),
      Ranged("Number of ~S~ubintervals:", {1, 6}, Line(25, 6, 5), 3, 1, 100, 328),
      Input("function ~p~(x):", {1, 8}, Line(16, 8, 44), 42, 289),
      Input("function ~q~(x):", {1, 10}, Line(16, 10, 44), 42, 289),
      Input("function ~r~(x):", {1, 12}, Line(16, 12, 44), 42, 289),
      Comments({1, 14}, Box(11, 14, 44, 3)),
  }, 18, kButtonWidth, Buttons(7, 29, 51)};
}

Layout PoissonLayout() {
  Layout layout{"Poisson Equation Finite Difference Method for P.D.E.", {78, 22}, 303, {
      Input("Endpoint ~A~ (x variable):", {1, 2}, Line(26, 2, 12), 10, 323),
      Input("Endpoint ~B~ (x variable):", {1, 4}, Line(26, 4, 12), 10, 323),
      Input("End~p~oint C (y variable):", {1, 6}, Line(26, 6, 12), 10, 323),
      Input("Endpoint ~D~ (y variable):", {1, 8}, Line(26, 8, 12), 10, 323),
      Ranged("Number of Mesh ~R~ows:", {40, 2}, Line(61, 2, 4), 2, 1, 40, 355),
      Ranged("Number of Mesh Col~u~mns:", {40, 4}, Line(64, 4, 4), 2, 1, 40, 355),
      Input("~T~olerance:", {40, 6}, Line(51, 6, 12), 10, 324),
      Ranged("Maximum ~I~terations:", {40, 8}, Line(60, 8, 7), 5, 1, 32767, 325),
      Input("~f~unction f(x,y):", {1, 10}, Line(18, 10, 44), 42, 307),
      Input("u~1~(A,y):", {1, 14}, Line(10, 14, 32), 30, 308),
      Input("u~2~(B,y):", {1, 16}, Line(10, 16, 32), 30, 308),
      Input("u~3~(x,C):", {1, 18}, Line(10, 18, 32), 30, 308),
      Input("u~4~(x,D):", {1, 20}, Line(10, 20, 32), 30, 308),
      Comments({44, 12}, Box(44, 13, 27, 4)),
  }, 19, kButtonWidth, Buttons(43, 54, 67)};
  layout.static_text = "Endpoint Boundary Conditions:";
  layout.static_at = {5, 12};
  return layout;
}
// clang-format on

// The field's control, with its scroll bars inserted first (behind it).
tui::TView& InsertControl(TFormDialog& form, const Field& field) {
  if (field.control == Control::kInputLine) {
    std::unique_ptr<tui::TValidator> validator;
    if (field.max > 0) validator = std::make_unique<tui::TRangeValidator>(field.min, field.max);
    auto& line = form.AddField(
        std::make_unique<tui::TInputLine>(field.bounds, field.limit, std::move(validator)));
    line.helpCtx = field.help;
    return line;
  }
  const TRect& r = field.bounds;
  tui::TScrollBar* h_bar = nullptr;
  tui::TScrollBar* v_bar = nullptr;
  if (field.bars & kHorizontalBar) {
    h_bar = &form.Insert(std::make_unique<tui::TScrollBar>(TRect(r.a.x, r.b.y, r.b.x, r.b.y + 1)));
  }
  if (field.bars & kVerticalBar) {
    v_bar = &form.Insert(std::make_unique<tui::TScrollBar>(TRect(r.b.x, r.a.y, r.b.x + 1, r.b.y)));
  }
  tui::TView& memo = form.AddField(MakeFormMemo(r, h_bar, v_bar, field.limit));
  memo.helpCtx = field.help;
  return memo;
}

template <class Record>
std::unique_ptr<TFormDialog> Build(const Layout& layout) {
  auto form = std::make_unique<TMethodForm<Record>>(TRect(0, 0, layout.size.x, layout.size.y),
                                                    layout.title);
  form->helpCtx = layout.help;
  for (const Field& field : layout.fields) {
    tui::TView& control = InsertControl(*form, field);
    // A label draws its text from its second column; it stops where its
    // control starts on the same row.
    int right = field.label_at.x + tui::CStrLen(field.label) + 1;
    if (field.bounds.a.y == field.label_at.y && field.bounds.a.x > field.label_at.x) {
      right = std::min(right, field.bounds.a.x);
    }
    form->Insert(std::make_unique<tui::TLabel>(
        TRect(field.label_at.x, field.label_at.y, right, field.label_at.y + 1), field.label,
        &control));
  }
  if (layout.static_text != nullptr) {
    const int width = tui::CStrLen(layout.static_text);
    form->Insert(std::make_unique<tui::TStaticText>(
        TRect(layout.static_at.x, layout.static_at.y, layout.static_at.x + width,
              layout.static_at.y + 1),
        layout.static_text));
  }
  for (const Button& b : layout.buttons) {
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
        button.helpCtx = layout.help;
        break;
    }
  }
  form->SelectNext(true);  // the first field
  return form;
}

}  // namespace

std::unique_ptr<TFormDialog> LoadForm(std::string_view key) {
  if (key == "Form2_1Dlg") return Build<BisectionForm>(BisectionLayout());
  if (key == "Form2_6Dlg") return Build<HornerForm>(HornerLayout());
  if (key == "Form3_1Dlg") return Build<NevilleForm>(NevilleLayout());
  if (key == "Form4_1Dlg") return Build<SimpsonForm>(SimpsonLayout());
  if (key == "Form5_1Dlg") return Build<EulerForm>(EulerLayout());
  if (key == "FormM_1Dlg") return Build<MatrixSumForm>(MatrixSumLayout("Matrix Addition"));
  if (key == "FormM_2Dlg") return Build<MatrixSumForm>(MatrixSumLayout("Matrix Subtraction"));
  if (key == "FormM_3Dlg") return Build<MatrixProductForm>(MatrixProductLayout());
  if (key == "Form6_1Dlg") return Build<GaussForm>(GaussLayout());
  if (key == "Form8_1Dlg") return Build<LeastSquaresForm>(LeastSquaresLayout());
  if (key == "Form9_1Dlg") return Build<PowerForm>(PowerLayout());
  if (key == "Form10_1Dlg") return Build<NewtonForm>(NewtonLayout());
  if (key == "Form11_1Dlg") return Build<ShootingForm>(ShootingLayout());
  if (key == "Form12_1Dlg") return Build<PoissonForm>(PoissonLayout());
  return nullptr;
}

}  // namespace sumvelta
