// Calculators through object streams: the display's record, and calculator
// windows saved in a list of views and brought back into a fresh desktop
// with their text, state and value.

#include <gtest/gtest.h>

#include "app/calculator.h"
#include "app/startup.h"
#include "app/stream_types.h"
#include "expr/session.h"
#include "tests/app/desktop_test_support.h"

namespace sumvelta {
namespace {

namespace tt = tui::testing;
using Bytes = std::vector<std::uint8_t>;
using testing::DesktopApp;

TCalculatorDialog* FrontCalculator() {
  return dynamic_cast<TCalculatorDialog*>(tui::TProgram::desktop->current());
}

// A desktop past its About box.
class CalculatorStream : public ::testing::Test {
 protected:
  void SetUp() override {
    tt::Key(t, tui::kbEnter);
    app.RunUntilIdle();
  }
  // A new calculator with the keys typed into it.
  TCalculatorDialog& Open(const char* keys) {
    tt::Key(t, tui::kbF4);
    tt::Type(t, keys);
    app.RunUntilIdle();
    return *FrontCalculator();
  }
  term::HeadlessTerminal t;
  DesktopApp app{t};
};

TEST_F(CalculatorStream, TheDisplayRecordIsStateTextAndValue) {
  TCalculatorDialog& calc = Open("2*3\r");
  tui::TMemoryStream s;
  s.Put(calc.display);
  ASSERT_TRUE(s.ok());
  const Bytes& b = s.bytes();
  ASSERT_EQ(b.size(), 2u + 22u + 45u);  // id, view, the display's own fields
  EXPECT_EQ(b[0] | b[1] << 8, 10040);
  const Bytes own(b.begin() + 24, b.end());
  Bytes expected = {1, 1, '6'};  // Typing, the text "6" in a field of 37
  expected.resize(2 + 37, 0);
  expected.insert(expected.end(), {0x83, 0, 0, 0, 0, 0x40});  // 6 as a real: 1.5 * 2^2
  EXPECT_EQ(own, expected);
}

TEST_F(CalculatorStream, CalculatorsComeBackFromAListOfViews) {
  // Front to back: one that failed, one showing a result, one still typing.
  Open("7-");
  Open("2*3\r/4\r");
  Open("(1+2\r");
  tui::TMemoryStream s;
  std::vector<const tui::TView*> front_to_back;
  const auto& list = app.desktop->subviews();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (dynamic_cast<const TCalculatorDialog*>(it->get())) front_to_back.push_back(it->get());
  }
  ASSERT_EQ(front_to_back.size(), 3u);
  for (const tui::TView* v : front_to_back) s.Put(v);
  s.Put(nullptr);
  ASSERT_TRUE(s.ok());
  // A stored display keeps its text, not where its formula failed.
  std::string screen = app.Screen();
  const std::string failed = "Error at character 5";
  ASSERT_NE(screen.find(failed), std::string::npos) << screen;
  screen.replace(screen.find(failed), failed.size(), std::string(15, ' ') + "Error");

  // Another desktop, with nothing typed into its evaluator.
  term::HeadlessTerminal t2;
  DesktopApp app2(t2);
  tt::Key(t2, tui::kbEnter);
  app2.RunUntilIdle();
  s.Seek(0);
  std::vector<TCalculatorDialog*> loaded;
  while (std::unique_ptr<tui::TView> v = s.Get()) {
    auto* calc = dynamic_cast<TCalculatorDialog*>(v.get());
    ASSERT_NE(calc, nullptr);
    ASSERT_NE(calc->display, nullptr);
    loaded.push_back(calc);
    // Each behind the ones before it, as the saved desktop is read back.
    app2.desktop->InsertInFrontOf(std::move(v), app2.desktop->background);
  }
  ASSERT_TRUE(s.ok()) << s.status();
  EXPECT_EQ(s.Remaining(), 0u);
  ASSERT_EQ(loaded.size(), 3u);
  app2.RunUntilIdle();
  EXPECT_TRUE(tt::SameScreen(app2.Screen(), screen));

  const struct {
    CalcState state;
    const char* text;
    double value;
  } expected[] = {{CalcState::kFailed, "Error", 0},
                  {CalcState::kTyping, "1.5", 1.5},
                  {CalcState::kTyping, "7-", 0}};
  for (std::size_t i = 0; i < 3; ++i) {
    const CalculatorDisplayModel& m = loaded[i]->display->model();
    EXPECT_EQ(m.state(), expected[i].state) << i;
    EXPECT_EQ(m.text(), expected[i].text) << i;
    EXPECT_EQ(m.value().value(), expected[i].value) << i;
  }
  // They go on where they were: the first key after an error clears, a
  // result can be extended.
  tt::Type(t2, "5");
  app2.RunUntilIdle();
  EXPECT_EQ(loaded[0]->display->model().text(), "");
  tt::Key(t2, tui::kbF6);
  tt::Type(t2, "*2\r");
  app2.RunUntilIdle();
  EXPECT_EQ(FrontCalculator(), loaded[1]);
  EXPECT_EQ(loaded[1]->display->model().text(), "3");
  // A loaded calculator evaluates in the formula session of the desktop it
  // came onto, not in the one it was saved from.
  app2.FormulaSession().SetVariable(Variable::kQ5, 7);
  tt::Type(t2, "\x1bq5\r");
  app2.RunUntilIdle();
  EXPECT_EQ(loaded[1]->display->model().text(), "7");
}

// The calculator and the methods share the program's variables: what a
// method's statements assign, the calculator shows.
TEST_F(CalculatorStream, TheCalculatorSeesWhatTheProgramAssigned) {
  TCalculatorDialog& calc = Open("q5\r");
  EXPECT_EQ(calc.display->model().text(), "1");  // preset at start
  ASSERT_TRUE(app.FormulaSession().Evaluate("q5 = 4").ok());
  tt::Type(t, "\x1bq5\r");
  app.RunUntilIdle();
  EXPECT_EQ(calc.display->model().text(), "4");
}

TEST_F(CalculatorStream, DamagedDisplayRecordsAreRefused) {
  TCalculatorDialog& calc = Open("12");
  tui::TMemoryStream s;
  s.Put(calc.display);
  const Bytes good = s.bytes();
  const struct {
    const char* what;
    std::size_t at;
    std::uint8_t byte;
  } cases[] = {
      {"a state beyond Failed", 24, 3},
      {"a text longer than the display", 25, 38},
  };
  for (const auto& c : cases) {
    Bytes bad = good;
    bad[c.at] = c.byte;
    tui::TMemoryStream in(bad);
    EXPECT_EQ(in.Get(), nullptr) << c.what;
    EXPECT_EQ(in.status(), tui::stBadData) << c.what;
  }
  tui::TMemoryStream in(good);
  EXPECT_NE(in.Get(), nullptr);
}

}  // namespace
}  // namespace sumvelta
