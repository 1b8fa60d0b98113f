// Every form as built by the resource store against its layout: the
// dialog's title, size and help; each field's control, place, size, limit,
// range, help, scroll bars and label (text, place, hot key); the buttons;
// the static text of the Poisson form. The tables below are written from
// the forms' layouts, not from the code that builds them.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "desktop/form_dialog.h"
#include "platform/tui/controls/button.h"
#include "platform/tui/controls/input_line.h"
#include "platform/tui/controls/label.h"
#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/controls/static_text.h"
#include "platform/tui/controls/validator.h"
#include "platform/tui/core/frame.h"
#include "platform/tui/core/text.h"
#include "platform/tui/editor/memo.h"
#include "resources/forms.h"

namespace sumvelta {
namespace {

enum class Kind { kLine, kMemo };
enum Bars { kNone = 0, kH = 1, kV = 2, kHV = 3 };

struct Field {
  const char* label;
  char hot_key;
  int label_x, label_y;
  Kind kind;
  int x, y, w, h;
  int limit;
  std::optional<std::pair<long, long>> range;
  int help;
  int bars = kNone;
};

struct Button {
  const char* title;
  int command;
  int x, y;
  int help;
  bool is_default;
};

struct Form {
  const char* key;
  const char* title;
  int w, h;
  int help;
  std::vector<Field> fields;
  std::vector<Button> buttons;
  const char* static_text = nullptr;
  int static_x = 0, static_y = 0;
};

using Range = std::pair<long, long>;
constexpr Range kIterations{1, 32767};
constexpr Range kDimension{1, 40};

Field Line(const char* label, char key, int lx, int ly, int x, int y, int w, int limit, int help,
           std::optional<Range> range = std::nullopt) {
  return {label, key, lx, ly, Kind::kLine, x, y, w, 1, limit, range, help};
}
Field Memo(const char* label, char key, int lx, int ly, int x, int y, int w, int h, int help,
           int bars) {
  return {label, key, lx, ly, Kind::kMemo, x, y, w, h, 255, std::nullopt, help, bars};
}
Field Comments(int lx, int ly, int x, int y, int w, int h) {
  return Memo("C~o~mments:", 'O', lx, ly, x, y, w, h, 371, kV);
}
std::vector<Button> Buttons(int y, int ok, int cancel, int help, int form_help) {
  return {{"O~K~", 10, ok, y, 49, false},
          {"~C~ancel", 11, cancel, y, 41, false},
          {"~H~elp", 9, help, y, form_help, true}};
}
std::vector<Button> GraphButtons(int y, int ok, int graph, int cancel, int help, int form_help) {
  return {{"O~K~", 10, ok, y, 49, false},
          {"~G~raph", 1020, graph, y, 42, false},
          {"~C~ancel", 11, cancel, y, 41, false},
          {"~H~elp", 9, help, y, form_help, true}};
}

std::vector<Form> Layouts() {
  std::vector<Field> matrix_sum = {
      Line("~R~ow Dimension:", 'R', 2, 2, 17, 2, 4, 2, 357, kDimension),
      Line("Co~l~umn Dimension:", 'L', 23, 2, 41, 2, 4, 2, 358, kDimension),
      Memo("~A~ Matrix:", 'A', 2, 4, 2, 5, 21, 5, 360, kHV),
      Memo("~B~ Matrix:", 'B', 26, 4, 26, 5, 21, 5, 360, kHV), Comments(2, 12, 2, 13, 43, 3)};
  Form poisson = {
      "Form12_1Dlg",
      "Poisson Equation Finite Difference Method for P.D.E.",
      78,
      22,
      303,
      {Line("Endpoint ~A~ (x variable):", 'A', 1, 2, 26, 2, 12, 10, 323),
       Line("Endpoint ~B~ (x variable):", 'B', 1, 4, 26, 4, 12, 10, 323),
       Line("End~p~oint C (y variable):", 'P', 1, 6, 26, 6, 12, 10, 323),
       Line("Endpoint ~D~ (y variable):", 'D', 1, 8, 26, 8, 12, 10, 323),
       Line("Number of Mesh ~R~ows:", 'R', 40, 2, 61, 2, 4, 2, 355, kDimension),
       Line("Number of Mesh Col~u~mns:", 'U', 40, 4, 64, 4, 4, 2, 355, kDimension),
       Line("~T~olerance:", 'T', 40, 6, 51, 6, 12, 10, 324),
       Line("Maximum ~I~terations:", 'I', 40, 8, 60, 8, 7, 5, 325, kIterations),
       Line("~f~unction f(x,y):", 'F', 1, 10, 18, 10, 44, 42, 307),
       Line("u~1~(A,y):", '1', 1, 14, 10, 14, 32, 30, 308),
       Line("u~2~(B,y):", '2', 1, 16, 10, 16, 32, 30, 308),
       Line("u~3~(x,C):", '3', 1, 18, 10, 18, 32, 30, 308),
       Line("u~4~(x,D):", '4', 1, 20, 10, 20, 32, 30, 308), Comments(44, 12, 44, 13, 27, 4)},
      Buttons(19, 43, 54, 67, 303)};
  poisson.static_text = "Endpoint Boundary Conditions:";
  poisson.static_x = 5;
  poisson.static_y = 12;
  return {
      {"Form2_1Dlg",
       "Bisection Method",
       59,
       15,
       58,
       {Line("Endpoint ~A~:", 'A', 2, 2, 14, 2, 12, 10, 323),
        Line("Endpoint ~B~:", 'B', 2, 4, 14, 4, 12, 10, 323),
        Line("~T~olerance:", 'T', 29, 2, 40, 2, 12, 10, 324),
        Line("Maximum ~I~terations:", 'I', 29, 4, 49, 4, 7, 5, 325, kIterations),
        Line("~F~unction:", 'F', 2, 6, 12, 6, 44, 42, 59), Comments(2, 8, 12, 8, 43, 3)},
       GraphButtons(12, 5, 17, 30, 44, 58)},
      {"Form2_6Dlg",
       "Horner's Method",
       66,
       17,
       80,
       {Line("~I~nitial Approximation:", 'I', 2, 2, 25, 2, 13, 10, 333),
        Line("~T~olerance:", 'T', 40, 2, 51, 2, 12, 10, 324),
        Line("~M~aximum Iterations:", 'M', 2, 4, 22, 4, 7, 5, 325, kIterations),
        Line("Polynomial ~D~egree:", 'D', 31, 4, 50, 4, 4, 2, 334, Range{1, 20}),
        Memo("Coefficient ~L~ist:", 'L', 2, 6, 3, 7, 53, 1, 337, kH),
        Comments(2, 10, 12, 10, 43, 3)},
       GraphButtons(14, 8, 20, 33, 47, 80)},
      {"Form3_1Dlg",
       "Neville's Iterated Interpolation",
       60,
       17,
       89,
       {Line("~V~alue to Interpolate:", 'V', 2, 2, 24, 2, 12, 10, 345),
        Line("~N~umber of Data Points:", 'N', 2, 4, 25, 4, 5, 3, 340, Range{1, 100}),
        Memo("~L~ist of Data Points:", 'L', 2, 6, 23, 6, 23, 3, 342, kV),
        Comments(2, 10, 12, 10, 43, 3)},
       GraphButtons(14, 5, 17, 30, 44, 89)},
      {"Form4_1Dlg",
       "Composite Simpson's Rule for Single Integrals",
       59,
       15,
       114,
       {Line("Endpoint ~A~:", 'A', 2, 2, 14, 2, 12, 10, 323),
        Line("Endpoint ~B~:", 'B', 31, 2, 43, 2, 12, 10, 323),
        Line("~N~umber of Subintervals:", 'N', 2, 4, 26, 4, 7, 5, 327, kIterations),
        Line("~F~unction:", 'F', 2, 6, 12, 6, 44, 42, 118), Comments(2, 8, 12, 8, 43, 3)},
       GraphButtons(12, 5, 17, 30, 44, 114)},
      {"Form5_1Dlg",
       "Euler Method for ODE",
       59,
       17,
       137,
       {Line("EndPoint ~A~:", 'A', 3, 2, 15, 2, 12, 10, 323),
        Line("EndPoint ~B~:", 'B', 30, 2, 42, 2, 12, 10, 323),
        Line("~N~umber of Approximation Points:", 'N', 3, 4, 35, 4, 7, 5, 349, kIterations),
        Line("~F~unction:", 'F', 3, 6, 13, 6, 42, 40, 138),
        Line("~I~nitial Condition f(a):", 'I', 3, 8, 27, 8, 22, 20, 350),
        Comments(3, 10, 13, 10, 41, 3)},
       Buttons(14, 7, 25, 42, 137)},
      {"FormM_1Dlg", "Matrix Addition", 50, 20, 165, matrix_sum, Buttons(17, 5, 19, 34, 165)},
      {"FormM_2Dlg", "Matrix Subtraction", 50, 20, 165, matrix_sum, Buttons(17, 5, 19, 34, 165)},
      {"FormM_3Dlg",
       "Matrix Multiplication",
       55,
       22,
       172,
       {Line("A ~R~ow Dimension:", 'R', 2, 2, 19, 2, 4, 2, 357, kDimension),
        Line("A Co~l~umn Dimension:", 'L', 2, 4, 22, 4, 4, 2, 358, kDimension),
        Memo("~A~ Matrix:", 'A', 2, 6, 2, 7, 21, 5, 360, kHV),
        Line("B Ro~w~ Dimension:", 'W', 29, 2, 46, 2, 4, 2, 357, kDimension),
        Line("B Column D~i~mension:", 'I', 29, 4, 49, 4, 4, 2, 358, kDimension),
        Memo("~B~ Matrix:", 'B', 29, 6, 29, 7, 21, 5, 360, kHV), Comments(2, 14, 2, 15, 43, 3)},
       Buttons(19, 5, 21, 39, 172)},
      {"Form6_1Dlg",
       "Gaussian Elimination with Backward Substitution",
       75,
       19,
       191,
       {Line("~N~umber of Unknown Variables:", 'N', 20, 2, 49, 2, 4, 2, 354, kDimension),
        Memo("~S~ystem of Equations:", 'S', 2, 5, 23, 5, 27, 5, 359, kHV),
        Comments(7, 12, 17, 12, 43, 3)},
       Buttons(16, 8, 31, 58, 191)},
      {"Form8_1Dlg",
       "Polynomial Least Squares Approximation",
       63,
       19,
       226,
       {Line("~N~umber of Data Points:", 'N', 1, 2, 24, 2, 5, 3, 341, Range{1, 100}),
        Memo("~L~ist of Data Points:", 'L', 1, 4, 2, 5, 20, 10, 343, kHV),
        Line("~P~olynomial Degree:", 'P', 27, 4, 46, 4, 12, 10, 335, Range{1, 20}),
        Comments(27, 7, 27, 8, 28, 5)},
       GraphButtons(15, 23, 32, 42, 53, 226)},
      {"Form9_1Dlg",
       "Power Method",
       62,
       19,
       242,
       {Line("Matrix ~D~imension:", 'D', 2, 2, 20, 2, 4, 2, 356, kDimension),
        Memo("~M~atrix:", 'M', 37, 2, 37, 3, 22, 5, 360, kHV),
        Memo("~G~uess Eigenvector:", 'G', 2, 4, 2, 5, 32, 1, 363, kH),
        Line("~T~olerance:", 'T', 2, 8, 13, 8, 12, 10, 324),
        Line("Maximum ~I~terations:", 'I', 2, 10, 22, 10, 7, 5, 325, kIterations),
        Comments(2, 12, 12, 12, 43, 3)},
       Buttons(16, 6, 26, 47, 242)},
      {"Form10_1Dlg",
       "Newton Method For Non-Linear Systems",
       73,
       20,
       270,
       {Line("~N~umber of Non Linear Equations:", 'N', 2, 2, 34, 2, 3, 1, 283, Range{1, 9}),
        Memo("Non-~L~inear Functions:", 'L', 42, 2, 42, 3, 28, 4, 274, kHV),
        Memo("~P~artial Derivative Array Elements:", 'P', 36, 9, 42, 10, 28, 4, 275, kHV),
        Memo("Initi~a~l Approximation Vector:", 'A', 2, 4, 2, 5, 33, 1, 332, kH),
        Line("~T~olerance:", 'T', 3, 8, 14, 8, 12, 10, 324),
        Line("Maximum ~I~terations:", 'I', 3, 10, 23, 10, 7, 5, 325, kIterations),
        Comments(3, 12, 3, 13, 36, 3)},
       Buttons(17, 11, 33, 55, 270)},
      {"Form11_1Dlg",
       "Linear Shooting Method for Bounded O.D.E.",
       70,
       21,
       285,
       {Line("Endpoint ~A~:", 'A', 1, 2, 13, 2, 12, 10, 323),
        Line("Endpoint ~B~:", 'B', 1, 4, 13, 4, 12, 10, 323),
        Line("y(a) - Bou~n~dary condition A:", 'N', 35, 2, 36, 3, 32, 30, 351),
        Line("~y~(b) - Boundary condition B:", 'Y', 35, 5, 36, 6, 32, 30, 351),
        Line("Number of ~S~ubintervals:", 'S', 1, 6, 25, 6, 5, 3, 328, Range{1, 100}),
        Line("function ~p~(x):", 'P', 1, 8, 16, 8, 44, 42, 289),
        Line("function ~q~(x):", 'Q', 1, 10, 16, 10, 44, 42, 289),
        Line("function ~r~(x):", 'R', 1, 12, 16, 12, 44, 42, 289), Comments(1, 14, 11, 14, 44, 3)},
       Buttons(18, 7, 29, 51, 285)},
      poisson,
  };
}

// The label whose link is the control.
const tui::TLabel* LabelOf(const tui::TGroup& form, const tui::TView* control) {
  for (const auto& v : form.subviews()) {
    const auto* label = dynamic_cast<const tui::TLabel*>(v.get());
    if (label != nullptr && label->link == control) return label;
  }
  return nullptr;
}

// The memo's text after it was given more than 255 characters.
std::size_t MemoHolds(tui::TView& memo) {
  std::size_t next = 0;
  memo.SetData({std::string(300, 'x')}, next);
  tui::TDataRecord back;
  memo.GetData(back);
  return back.size() == 1 ? std::get<std::string>(back[0]).size() : 0;
}

void CheckField(const tui::TGroup& form, tui::TView& control, const Field& f) {
  const tui::TRect want(f.x, f.y, f.x + f.w, f.y + f.h);
  EXPECT_EQ(control.GetBounds(), want);
  EXPECT_EQ(control.helpCtx, f.help);
  if (f.kind == Kind::kLine) {
    const auto* line = dynamic_cast<const tui::TInputLine*>(&control);
    ASSERT_NE(line, nullptr) << "not an input line";
    EXPECT_EQ(line->maxLen, f.limit);
    const auto* range = dynamic_cast<const tui::TRangeValidator*>(line->validator.get());
    ASSERT_EQ(range != nullptr, f.range.has_value()) << "range validator";
    if (range != nullptr) {
      EXPECT_EQ(Range(range->min, range->max), *f.range);
      EXPECT_EQ(range->validChars, "0123456789+");
    }
  } else {
    auto* memo = dynamic_cast<tui::TMemo*>(&control);
    ASSERT_NE(memo, nullptr) << "not a memo";
    EXPECT_EQ(MemoHolds(*memo), 255u);
    ASSERT_EQ(memo->hScrollBar != nullptr, (f.bars & kH) != 0) << "horizontal bar";
    ASSERT_EQ(memo->vScrollBar != nullptr, (f.bars & kV) != 0) << "vertical bar";
    if (memo->hScrollBar != nullptr) {
      EXPECT_EQ(memo->hScrollBar->GetBounds(),
                tui::TRect(want.a.x, want.b.y, want.b.x, want.b.y + 1));
    }
    if (memo->vScrollBar != nullptr) {
      EXPECT_EQ(memo->vScrollBar->GetBounds(),
                tui::TRect(want.b.x, want.a.y, want.b.x + 1, want.b.y));
    }
  }
  const tui::TLabel* label = LabelOf(form, &control);
  ASSERT_NE(label, nullptr) << "no label";
  EXPECT_EQ(label->text, f.label);
  EXPECT_EQ(label->origin(), (tui::TPoint{f.label_x, f.label_y}));
  EXPECT_EQ(tui::HotKey(label->text), f.hot_key);
}

TEST(FormLayouts, EveryFormIsBuiltAsItsLayoutSays) {
  for (const Form& want : Layouts()) {
    SCOPED_TRACE(want.key);
    std::unique_ptr<TFormDialog> form = LoadForm(want.key);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title, want.title);
    EXPECT_EQ(form->size(), (tui::TPoint{want.w, want.h}));
    EXPECT_EQ(form->helpCtx, want.help);
    EXPECT_TRUE(form->Valid(tui::cmValid));

    ASSERT_EQ(form->fields().size(), want.fields.size());
    for (std::size_t i = 0; i < want.fields.size(); ++i) {
      SCOPED_TRACE(want.fields[i].label);
      CheckField(*form, *form->fields()[i], want.fields[i]);
    }
    // The first field has the focus; Tab goes through the fields in data
    // order, then the buttons.
    EXPECT_EQ(form->current(), form->fields().front());
    std::vector<const tui::TView*> tab_order;
    for (const auto& v : form->subviews()) {
      if (v->options & tui::ofSelectable) tab_order.push_back(v.get());
    }
    ASSERT_EQ(tab_order.size(), want.fields.size() + want.buttons.size());
    for (std::size_t i = 0; i < want.fields.size(); ++i) {
      EXPECT_EQ(tab_order[i], form->fields()[i]) << "tab stop " << i;
    }

    std::vector<const tui::TButton*> buttons;
    for (const auto& v : form->subviews()) {
      if (const auto* b = dynamic_cast<const tui::TButton*>(v.get())) buttons.push_back(b);
    }
    ASSERT_EQ(buttons.size(), want.buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const Button& b = want.buttons[i];
      SCOPED_TRACE(b.title);
      EXPECT_EQ(buttons[i]->title, b.title);
      EXPECT_EQ(buttons[i]->command, b.command);
      EXPECT_EQ(buttons[i]->origin(), (tui::TPoint{b.x, b.y}));
      EXPECT_EQ(buttons[i]->size().y, 2);
      EXPECT_EQ(buttons[i]->helpCtx, b.help);
      EXPECT_EQ((buttons[i]->flags & tui::bfDefault) != 0, b.is_default);
      EXPECT_EQ(tab_order[want.fields.size() + i], buttons[i]);
    }
    // Nothing overlaps the frame.
    for (const auto& v : form->subviews()) {
      if (v.get() == static_cast<tui::TView*>(form->frame)) continue;
      const tui::TRect r = v->GetBounds();
      EXPECT_TRUE(r.a.x >= 1 && r.a.y >= 1 && r.b.x <= want.w - 1 && r.b.y <= want.h - 1)
          << "a view at (" << r.a.x << ", " << r.a.y << ")-(" << r.b.x << ", " << r.b.y << ")";
    }

    const tui::TStaticText* text = nullptr;
    for (const auto& v : form->subviews()) {
      if (typeid(*v) == typeid(tui::TStaticText)) text = static_cast<tui::TStaticText*>(v.get());
    }
    ASSERT_EQ(text != nullptr, want.static_text != nullptr);
    if (text != nullptr) {
      EXPECT_EQ(text->text, want.static_text);
      EXPECT_EQ(text->origin(), (tui::TPoint{want.static_x, want.static_y}));
    }
  }
}

TEST(FormLayouts, OnlyFormKeysBuildForms) {
  for (const char* key : {"Form2_2Dlg", "FormM_4Dlg", "form2_1dlg", ""}) {
    EXPECT_EQ(LoadForm(key), nullptr) << key;
  }
}

}  // namespace
}  // namespace sumvelta
