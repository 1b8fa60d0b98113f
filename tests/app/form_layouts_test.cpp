// Every method's form as the desktop shows it, opened by its command on the
// Template route, kept in two snapshots (tests/snapshots/app/form_layouts/):
//   METHOD.txt           the screen;
//   METHOD.controls.txt  what a screen cannot show, read from the running
//                        form's controls: each field in the record's order
//                        with its label, hot key, control, place, limit,
//                        range and help, the buttons with their commands and
//                        help, and the input file the form writes when each
//                        field holds its number (which field goes to which
//                        line of the file).
// The rules every form keeps (Tab order, focus, frame, scroll bars) are
// checked on the way.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/form_dialog.h"
#include "platform/tui/controls/button.h"
#include "platform/tui/controls/input_line.h"
#include "platform/tui/controls/label.h"
#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/controls/validator.h"
#include "platform/tui/core/frame.h"
#include "platform/tui/core/text.h"
#include "platform/tui/editor/memo.h"
#include "resources/forms.h"
#include "tests/app/desktop_test_support.h"

namespace sumvelta {
namespace {

namespace tt = tui::testing;
using testing::DesktopApp;
using testing::MatchesSnapshot;
using testing::NamedMethodCommand;
using testing::ReadAll;
using testing::ScratchDirectory;

// Rows of cells, each column as wide as its widest cell.
class Table {
 public:
  void Row(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
  std::string Text() const {
    std::vector<std::size_t> widths;
    for (const auto& row : rows_) {
      widths.resize(std::max(widths.size(), row.size()));
      for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    }
    std::string text;
    for (const auto& row : rows_) {
      std::string line;
      for (std::size_t i = 0; i < row.size(); ++i) {
        line += "  " + row[i] + std::string(widths[i] - row[i].size(), ' ');
      }
      line.erase(line.find_last_not_of(' ') + 1);
      text += line + "\n";
    }
    return text;
  }

 private:
  std::vector<std::vector<std::string>> rows_;
};

std::string Str(int n) {
  return std::to_string(n);
}
std::string Size(const tui::TRect& r) {
  return Str(r.b.x - r.a.x) + " x " + Str(r.b.y - r.a.y);
}
std::string Place(const tui::TRect& r) {
  return "at " + Str(r.a.x) + ", " + Str(r.a.y);
}

// The label whose link is the control.
const tui::TLabel* LabelOf(const tui::TGroup& form, const tui::TView* control) {
  for (const auto& v : form.subviews()) {
    const auto* label = dynamic_cast<const tui::TLabel*>(v.get());
    if (label != nullptr && label->link == control) return label;
  }
  return nullptr;
}

// How many characters the memo keeps of 300 it is given; it is emptied
// again afterwards.
std::size_t MemoHolds(tui::TView& memo) {
  std::size_t next = 0;
  memo.SetData({std::string(300, 'x')}, next);
  tui::TDataRecord back;
  memo.GetData(back);
  next = 0;
  memo.SetData({std::string()}, next);
  return back.size() == 1 ? std::get<std::string>(back[0]).size() : 0;
}

// The control's kind and what it accepts; checks its scroll bars and range
// validator on the way.
std::vector<std::string> DescribeControl(tui::TView& control) {
  const tui::TRect r = control.GetBounds();
  if (const auto* line = dynamic_cast<const tui::TInputLine*>(&control)) {
    std::string accepts = "limit " + Str(line->maxLen);
    if (line->validator != nullptr) {
      const auto* range = dynamic_cast<const tui::TRangeValidator*>(line->validator.get());
      if (range == nullptr) {
        ADD_FAILURE() << "a validator other than a range";
      } else {
        accepts += ", range " + std::to_string(range->min) + " to " + std::to_string(range->max);
        EXPECT_EQ(range->validChars, "0123456789+");
      }
    }
    return {"input line", Size(r), Place(r), accepts};
  }
  if (auto* memo = dynamic_cast<tui::TMemo*>(&control)) {
    std::string accepts = "limit " + std::to_string(MemoHolds(*memo));
    if (memo->hScrollBar != nullptr) {
      accepts += ", horizontal bar";
      EXPECT_EQ(memo->hScrollBar->GetBounds(), tui::TRect(r.a.x, r.b.y, r.b.x, r.b.y + 1));
    }
    if (memo->vScrollBar != nullptr) {
      accepts += ", vertical bar";
      EXPECT_EQ(memo->vScrollBar->GetBounds(), tui::TRect(r.b.x, r.a.y, r.b.x + 1, r.b.y));
    }
    return {"memo", Size(r), Place(r), accepts};
  }
  ADD_FAILURE() << "a field that is neither an input line nor a memo";
  return {"?", Size(r), Place(r), ""};
}

// The form's table (see the top of the file) and the rules every form keeps.
std::string DescribeForm(TFormDialog& form) {
  EXPECT_TRUE(form.Valid(tui::cmValid));
  EXPECT_FALSE(form.fields().empty());
  if (form.fields().empty()) return {};
  EXPECT_EQ(form.current(), form.fields().front()) << "the first field has the focus";

  std::string text = "\"" + form.title + "\", help " + Str(form.helpCtx) + "\n";
  text += "Fields in the record's order, which is the Tab order:\n";
  Table fields;
  int number = 0;
  for (tui::TView* control : form.fields()) {
    const tui::TLabel* label = LabelOf(form, control);
    EXPECT_NE(label, nullptr) << "field " << number + 1 << " has no label";
    const std::string label_text = label != nullptr ? label->text : "?";
    const char key = tui::HotKey(label_text);
    std::vector<std::string> row = {Str(++number), label_text,
                                    key != 0 ? std::string("key ") + key : "no key"};
    for (std::string& cell : DescribeControl(*control)) row.push_back(std::move(cell));
    row.push_back("help " + Str(control->helpCtx));
    fields.Row(std::move(row));
  }
  text += fields.Text();

  text += "Buttons, after the fields in the Tab order:\n";
  Table buttons;
  std::vector<const tui::TView*> tab_order,
      expected_order(form.fields().begin(), form.fields().end());
  for (const auto& v : form.subviews()) {
    if (v->options & tui::ofSelectable) tab_order.push_back(v.get());
    if (const auto* b = dynamic_cast<const tui::TButton*>(v.get())) {
      expected_order.push_back(b);
      buttons.Row({b->title, "command " + Str(b->command), "help " + Str(b->helpCtx),
                   (b->flags & tui::bfDefault) != 0 ? "default" : ""});
    }
    // Nothing overlaps the frame.
    if (v.get() == static_cast<tui::TView*>(form.frame)) continue;
    const tui::TRect r = v->GetBounds();
    EXPECT_TRUE(r.a.x >= 1 && r.a.y >= 1 && r.b.x <= form.size().x - 1 &&
                r.b.y <= form.size().y - 1)
        << "a view at (" << r.a.x << ", " << r.a.y << ")-(" << r.b.x << ", " << r.b.y << ")";
  }
  text += buttons.Text();
  EXPECT_EQ(tab_order, expected_order) << "Tab goes through the fields, then the buttons";
  return text;
}

class FormLayout : public ::testing::TestWithParam<NamedMethodCommand> {};

TEST_P(FormLayout, AsTheDesktopShowsItWithWhatItsControlsHold) {
  const NamedMethodCommand& method = GetParam();
  ScratchDirectory dir{"forms"};
  term::HeadlessTerminal t;
  DesktopApp app(t);
  app.RunUntilIdle();  // the About box comes and goes

  std::string screen, controls;
  app.Then([&] { tt::Key(t, tui::KeyCodeFor('t')); });
  app.Then([&] {
    screen = app.Screen();
    auto* form = dynamic_cast<TFormDialog*>(app.ModalView());
    ASSERT_NE(form, nullptr) << app.Screen();
    controls = DescribeForm(*form);
    // Each field its number, then OK.
    for (std::size_t i = 0; i < form->fields().size(); ++i) {
      if (i > 0) tt::Key(t, tui::kbTab);
      tt::Type(t, std::to_string(i + 1));
    }
    tt::Key(t, tui::kbAltK);
  });
  app.Then([&] {
    EXPECT_NE(app.Screen().find("═ Save file as ═"), std::string::npos) << app.Screen();
    tt::Key(t, tui::kbEnter);  // DEFAULT.IN
  });
  app.PutEvent(tui::TEvent::Command(method.command));
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());

  EXPECT_TRUE(MatchesSnapshot(screen, "app/form_layouts/" + method.name));
  controls +=
      "The input file written with each field holding its number:\n" + ReadAll("DEFAULT.IN");
  EXPECT_TRUE(MatchesSnapshot(controls, "app/form_layouts/" + method.name + ".controls"));
}

INSTANTIATE_TEST_SUITE_P(EveryMethod, FormLayout,
                         ::testing::ValuesIn(testing::NamedMethodCommands()),
                         [](const ::testing::TestParamInfo<NamedMethodCommand>& info) {
                           return testing::TestName(info.param.name);
                         });

TEST(FormLayouts, OnlyFormKeysBuildForms) {
  for (const char* key : {"Form2_2Dlg", "FormM_4Dlg", "form2_1dlg", ""}) {
    EXPECT_EQ(LoadForm(key), nullptr) << key;
  }
}

}  // namespace
}  // namespace sumvelta
