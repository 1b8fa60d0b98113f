// The form dialog types and the input-selection dialog: the commands that
// end them, and their records in object streams.

#include "desktop/form_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "desktop/input_select_dialog.h"
#include "desktop/workflow_commands.h"
#include "platform/tui/controls/button.h"
#include "platform/tui/controls/input_line.h"
#include "platform/tui/controls/label.h"
#include "platform/tui/core/stream.h"
#include "platform/tui/stream_types.h"
#include "tests/platform/tui/tui_test_support.h"

namespace sumvelta {
namespace {

namespace tt = tui::testing;
using namespace std::string_literals;

// Drives modal dialogs on a headless terminal and checks which command ends each one and whether
// the typed values come back, then writes forms to a memory stream and reads them in again. Steps
// queued with Then must be in place before ExecuteDialog, which returns only once the dialog has
// ended; a form still open when the steps run out ends with cmCancel. SmallForm builds the forms
// for both halves, and the stream tests register the types first.
class DesktopApp : public tt::ScriptedApp {
 public:
  explicit DesktopApp(term::HeadlessTerminal& t) : ScriptedApp(t) { InitViews(); }
};

// A form of the record's type with one input line per field; the first
// takes whole numbers from 1 to 9 only.
template <FormKind Kind>
std::unique_ptr<TMethodForm<Kind>> SmallForm() {
  auto form = std::make_unique<TMethodForm<Kind>>(tui::TRect(0, 0, 40, 20), "Form");
  for (std::size_t i = 0; i < TMethodForm<Kind>::kFieldCount; ++i) {
    const int y = 1 + static_cast<int>(i);
    // Lines added with AddField are the ones fields() lists, in this order. The form owns the
    // line, so the reference stays good for the label that is tied to it below.
    auto& line = form->AddField(std::make_unique<tui::TInputLine>(
        tui::TRect(12, y, 30, y + 1), 20,
        i == 0 ? std::make_unique<tui::TRangeValidator>(1, 9) : nullptr));
    form->Insert(std::make_unique<tui::TLabel>(tui::TRect(1, y, 12, y + 1), "Field", &line));
  }
  form->Insert(
      std::make_unique<tui::TButton>(tui::TRect(2, 17, 12, 19), "O~K~", tui::cmOK, tui::bfDefault));
  form->SelectNext(true);
  return form;
}

// Queues the command, then runs a fresh form on it and returns the command that ended the form.
// The data fills the fields beforehand and receives their values afterwards, unless the form was
// cancelled.
template <FormKind Kind>
std::uint16_t RunWithCommand(DesktopApp& app, std::uint16_t command, tui::TDataRecord& data) {
  app.Then([&app, command] { app.PutEvent(tui::TEvent::Command(command)); });
  return app.ExecuteDialog(SmallForm<Kind>(), &data);
}

TEST(FormDialog, GraphEndsOnlyTheFormsWithAGraphButtonAndKeepsTheirValues) {
  term::HeadlessTerminal t;
  DesktopApp app(t);
  // The leading "3" lies within 1 to 9, so the range check cannot be what holds the form open,
  // here or in the Euler case.
  tui::TDataRecord with_graph = {"3"s, "2"s, "1E-5"s, "100"s, "x"s, ""s};
  EXPECT_EQ(RunWithCommand<FormKind::kBisection>(app, kGraphCommand, with_graph), kGraphCommand);
  EXPECT_EQ(std::get<std::string>(with_graph[4]), "x");
  // Without a Graph button the command does nothing: the form runs on until
  // the input runs out.
  tui::TDataRecord without = {"3"s, ""s, ""s, ""s, ""s, ""s};
  EXPECT_EQ(RunWithCommand<FormKind::kEuler>(app, kGraphCommand, without), tui::cmCancel);
}

TEST(FormDialog, GraphLikeOKFirstChecksTheFields) {
  term::HeadlessTerminal t;
  DesktopApp app(t);
  tui::TDataRecord data = {"12"s, ""s, ""s, ""s, ""s, ""s};
  bool told = false;
  app.Then([&] { app.PutEvent(tui::TEvent::Command(kGraphCommand)); });
  // Runs while the range message is up, since 12 is above 9. Enter closes only the message; no
  // step is left after it, so the form itself ends with cmCancel.
  app.Then([&] {
    told = app.Screen().find("Value not in the range 1 to 9") != std::string::npos;
    tt::Key(t, tui::kbEnter);  // closes the message
  });
  EXPECT_EQ(app.ExecuteDialog(SmallForm<FormKind::kHorner>(), &data), tui::cmCancel);
  EXPECT_TRUE(told);
  EXPECT_EQ(std::get<std::string>(data[0]), "12");  // not copied back: cancelled
}

TEST(InputSelectDialog, FileAndTemplateEndItWithTheirCommands) {
  term::HeadlessTerminal t;
  DesktopApp app(t);
  for (std::uint16_t command : {kFileCommand, kTemplateCommand}) {
    // Each round needs a new dialog, because ExecuteDialog takes ownership of the one it runs.
    auto dialog = std::make_unique<TInputSelectDialog>(tui::TRect(0, 0, 50, 10), "Input Method");
    app.Then([&app, command] { app.PutEvent(tui::TEvent::Command(command)); });
    EXPECT_EQ(app.ExecuteDialog(std::move(dialog), nullptr), command);
  }
}

class FormStream : public ::testing::Test {
 protected:
  void SetUp() override {
    tui::RegisterStreamTypes();
    RegisterFormDialogTypes();
  }
};

TEST_F(FormStream, AFormComesBackWithItsFieldsAndTheirValues) {
  term::HeadlessTerminal t;
  DesktopApp app(t);
  auto form = SmallForm<FormKind::kBisection>();
  const tui::TDataRecord values = {"1"s, "2"s, "1E-5"s, "100"s, "x^2-2"s, "note"s};
  std::size_t next = 0;
  form->SetData(values, next);
  tui::TMemoryStream s;
  s.Put(form.get());
  ASSERT_TRUE(s.ok());

  tui::TMemoryStream in(s.bytes());
  auto loaded = in.Get<TMethodForm<FormKind::kBisection>>();
  ASSERT_NE(loaded, nullptr) << in.status();
  ASSERT_EQ(loaded->fields().size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    // The loaded form has views of its own, so positions are compared instead of pointers: each
    // entry of fields() must refer to the subview at the same place as in the form that was
    // stored.
    EXPECT_EQ(loaded->IndexOf(loaded->fields()[i]), form->IndexOf(form->fields()[i]));
  }
  EXPECT_TRUE(loaded->Valid(tui::cmValid));
  tui::TDataRecord back;
  loaded->GetData(back);
  EXPECT_EQ(back, values);
  EXPECT_EQ(static_cast<tui::TInputLine*>(loaded->fields()[4])->text(), "x^2-2");
}

TEST_F(FormStream, AFormOfAnotherTypeOrWithTheWrongFieldsIsRefused) {
  auto form = SmallForm<FormKind::kBisection>();
  tui::TMemoryStream s;
  s.Put(form.get());
  {
    // Stored as a bisection form, it is no Neville form.
    tui::TMemoryStream in(s.bytes());
    EXPECT_EQ(in.Get<TMethodForm<FormKind::kNeville>>(), nullptr);
  }
  {
    // The Neville type reading the same record finds six fields, not four.
    std::vector<std::uint8_t> bytes = s.bytes();
    // The record starts with its type number, low byte first: 5007 is 0x138F, stored as 8F 13.
    // Only these two bytes change, so the type now matches and the refusal has to come from the
    // field count.
    bytes[0] = 5007 & 0xFF;
    bytes[1] = 5007 >> 8;
    tui::TMemoryStream in(bytes);
    EXPECT_EQ(in.Get<TMethodForm<FormKind::kNeville>>(), nullptr);
    EXPECT_EQ(in.status(), tui::stBadData);
  }
}

}  // namespace
}  // namespace sumvelta
