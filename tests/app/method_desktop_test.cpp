// The method commands on the whole desktop, with the real dialogs: the
// input selection, a form filled by keys down to its input file, the
// range check of a form, the Horner form's graph drawn in the terminal and
// back, and graphics that cannot start.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "methodio/input_file_writer.h"
#include "platform/tui/controls/button.h"
#include "platform/tui/controls/history.h"
#include "platform/tui/dialogs/file_dialog.h"
#include "resources/commands.h"
#include "resources/dialogs.h"
#include "tests/app/desktop_test_support.h"

namespace sumvelta {
namespace {

namespace fs = std::filesystem;
namespace tt = tui::testing;
using testing::DesktopApp;
using testing::MatchesSnapshot;
using testing::ReadAll;
using testing::SameScreen;
using testing::ScratchDirectory;

const fs::path kGoldenRoot = fs::path(SUMVELTA_SOURCE_DIR) / "tests" / "golden";

// An environment variable (SUMVELTA_GRAPHICS unless named) set while the
// object lives.
class GraphicsSetting {
 public:
  explicit GraphicsSetting(const char* value, const char* name = "SUMVELTA_GRAPHICS")
      : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    ::setenv(name, value, 1);
  }
  ~GraphicsSetting() {
    if (saved_) {
      ::setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

// The desktop past its About box, in a scratch directory.
class MethodDesktop : public ::testing::Test {
 protected:
  MethodDesktop() { app.RunUntilIdle(); }
  // Types the fields of a form, one after another, Tab between them.
  void Fields(std::initializer_list<const char*> texts) {
    bool first = true;
    for (const char* text : texts) {
      if (!first) tt::Key(t, tui::kbTab);
      first = false;
      tt::Type(t, text);
    }
  }
  bool Shows(const std::string& text) const { return app.Screen().find(text) != std::string::npos; }

  ScratchDirectory dir{"methods"};
  term::HeadlessTerminal t;
  DesktopApp app{t};
};

TEST_F(MethodDesktop, TheInputSelectionOffersFileTemplateCancelAndHelp) {
  app.Then([&] {
    EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/method_desktop/input_selection"));
    EXPECT_EQ(tt::AttrAt(t, 20, 13), 0x2F);  // File, the default, has the focus
    EXPECT_EQ(app.GetHelpCtx(), 370);
    tt::Key(t, tui::kbEsc);
  });
  app.PutEvent(tui::TEvent::Command(cmBisection));
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// The method file dialogs: the Open dialog's layout with the method's title
// and help, Execute (809) as the default button, the Open dialog's history.
TEST(MethodFileDialogs, EachHasItsTitleHelpAndExecuteButton) {
  struct Case {
    const char* key;
    const char* title;
    std::uint16_t help;
  };
  const Case cases[] = {
      {"Alg2_1Dialog", "Bisection Method", 53},
      {"Alg2_6Dialog", "Horner's Method", 82},
      {"Alg3_1Dialog", "Neville Iterated Interpolation", 91},
      {"Alg4_1Dialog", "Composite Simpson's Rule", 116},
      {"Alg5_1Dialog", "Euler Method", 141},
      {"AlgM_1Dialog", "Matrix Addition", 167},
      {"AlgM_2Dialog", "Matrix Subtraction", 170},
      {"AlgM_3Dialog", "Matrix Multiplication", 174},
      {"Alg6_1Dialog", "Gaussian Elimination with Backward Substitution", 193},
      {"Alg8_1Dialog", "Polynomial Least Squares Approximation", 228},
      {"Alg9_1Dialog", "Power Method", 244},
      {"Alg10_1Dialog", "Newton Method for Systems", 272},
      {"Alg11_1Dialog", "Linear Shooting Method", 287},
      {"Alg12_1Dialog", "Poisson Equation Finite-Difference Method", 305},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::unique_ptr<tui::TDialog> loaded = LoadDialog(c.key);
    auto* dialog = dynamic_cast<tui::TFileDialog*>(loaded.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title, c.title);
    EXPECT_EQ(dialog->helpCtx, c.help);
    EXPECT_EQ(dialog->command(), cmExecuteButton);
    EXPECT_EQ(dialog->size(), (tui::TPoint{67, 19}));
    const tui::TButton* execute = nullptr;
    const tui::THistory* history = nullptr;
    for (const auto& v : dialog->subviews()) {
      if (const auto* b = dynamic_cast<const tui::TButton*>(v.get())) {
        if (b->flags & tui::bfDefault) execute = b;
      }
      if (const auto* h = dynamic_cast<const tui::THistory*>(v.get())) history = h;
    }
    ASSERT_NE(execute, nullptr);
    EXPECT_EQ(execute->title, "~E~xecute");
    EXPECT_EQ(execute->command, cmExecuteButton);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->historyId, 100);
  }
}

// The Power Method form holds each kind of control: input lines, a memo with
// both scroll bars, one with a horizontal and one with a vertical bar. Typed
// into, each shows its text in its place; the memos take the input lines'
// colours.
TEST_F(MethodDesktop, TheFormOfEveryKindOfControl) {
  app.Then([&] { tt::Key(t, tui::KeyCodeFor('t')); });
  app.Then([&] {
    tt::Type(t, "3");
    tt::Key(t, tui::kbTab);
    // Six rows in a memo five rows high, and 35 characters in a memo 32
    // wide: both scroll to the end of the text.
    bool first_row = true;
    for (const char* row : {"-4 14 0", "-5 13 0", "-1 0 2", "0 0 0", "1 2 3", "4 5 6"}) {
      if (!first_row) tt::Key(t, tui::kbEnter);
      first_row = false;
      tt::Type(t, row);
    }
    tt::Key(t, tui::kbTab);
    tt::Type(t, "0.5 1.5 2.5 3.5 4.5 5.5 6.5 7.5 8.5");
    tt::Key(t, tui::kbTab);
    tt::Type(t, "0.0001");
    tt::Key(t, tui::kbTab);
    tt::Type(t, "100");
    tt::Key(t, tui::kbTab);
    tt::Type(t, "First line");
    tt::Key(t, tui::kbEnter);
    tt::Type(t, "second line");
  });
  app.Then([&] {
    EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/method_desktop/power_form")) << app.Screen();
    EXPECT_EQ(app.GetHelpCtx(), 371);  // the Comments memo has the focus
    // An input line and a memo without the focus look alike.
    EXPECT_EQ(tt::AttrAt(t, 32, 5), tt::AttrAt(t, 47, 6));
    EXPECT_EQ(tt::AttrAt(t, 32, 5), tt::AttrAt(t, 12, 8));
    tt::Key(t, tui::kbEsc);
  });
  app.PutEvent(tui::TEvent::Command(cmPowerMethod));
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
}

// Every method command on the desktop: the Template route opens its form,
// the File route its file dialog (title, help, the name field on "*.*"),
// and Execute on the method's example runs it to a report in a new editor
// window on "default.out".
TEST_F(MethodDesktop, EveryMethodCommandReachesItsFormAndItsFileDialog) {
  struct Case {
    std::uint16_t command;
    const char* form_title;
    const char* dialog_title;
    std::uint16_t dialog_help;
    const char* example;  // in examples/
    const char* report_heading;
  };
  const Case cases[] = {
      {cmBisection, "Bisection Method", "Bisection Method", 53, "bisection.in", "Bisection Method"},
      {cmHorner, "Horner's Method", "Horner's Method", 82, "horner.in", "Horner's Method"},
      {cmNeville, "Neville's Iterated Interpolation", "Neville Iterated Interpolation", 91,
       "neville.in", "Neville's Iterated Interpolation Method"},
      {cmCompositeSimpson, "Composite Simpson's Rule for Single Integrals",
       "Composite Simpson's Rule", 116, "simpson.in", "Composite Simpson's Rule"},
      {cmEuler, "Euler Method for ODE", "Euler Method", 141, "euler.in", "Euler's Method"},
      {cmMatrixAddition, "Matrix Addition", "Matrix Addition", 167, "matrix-add.in",
       "Matrix Addition"},
      {cmMatrixSubtraction, "Matrix Subtraction", "Matrix Subtraction", 170, "matrix-sub.in",
       "Matrix Subtraction"},
      {cmMatrixMultiplication, "Matrix Multiplication", "Matrix Multiplication", 174,
       "matrix-mul.in", "Matrix Multiplication"},
      {cmGaussianElimination, "Gaussian Elimination with Backward Substitution",
       "Gaussian Elimination with Backward Substitution", 193, "gauss.in",
       "Gaussian Elimination with Backward Substitution"},
      {cmPolynomialLeastSquares, "Polynomial Least Squares Approximation",
       "Polynomial Least Squares Approximation", 228, "least-squares.in",
       "Polynomial Least Squares Approximation"},
      {cmPowerMethod, "Power Method", "Power Method", 244, "power.in", "Eigenvalue Power Method"},
      {cmNewtonSystems, "Newton Method For Non-Linear Systems", "Newton Method for Systems", 272,
       "newton.in", "Newton's Method for Nonlinear Systems"},
      {cmLinearShooting, "Linear Shooting Method for Bounded O.D.E.", "Linear Shooting Method", 287,
       "shooting.in", "Linear Shooting Method"},
      {cmPoissonFiniteDifference, "Poisson Equation Finite Difference Method for P.D.E.",
       "Poisson Equation Finite-Difference Method", 305, "poisson.in",
       "Poisson Equation Finite-Difference Method"},
  };
  const fs::path examples = fs::path(SUMVELTA_SOURCE_DIR) / "examples";
  std::size_t views = app.desktop->subviews().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form_title);
    const std::string form_frame = std::string("═ ") + c.form_title + " ═";
    const std::string dialog_frame = std::string("═ ") + c.dialog_title + " ═";
    // The Template route, cancelled in the form.
    app.Then([&] { tt::Key(t, tui::KeyCodeFor('t')); });
    app.Then([&] {
      EXPECT_TRUE(Shows(form_frame)) << app.Screen();
      tt::Key(t, tui::kbEsc);
    });
    app.PutEvent(tui::TEvent::Command(c.command));
    app.RunUntilIdle();
    EXPECT_FALSE(app.StepsLeft());
    EXPECT_FALSE(Shows(form_frame)) << app.Screen();
    // The File route, executed on the example.
    app.Then([&] { tt::Key(t, tui::KeyCodeFor('f')); });
    app.Then([&] {
      EXPECT_TRUE(Shows(dialog_frame)) << app.Screen();
      EXPECT_TRUE(Shows("*.*")) << app.Screen();
      EXPECT_TRUE(Shows("Execute")) << app.Screen();
      EXPECT_EQ(app.GetHelpCtx(), c.dialog_help);
      tt::Type(t, (examples / c.example).string());
      tt::Key(t, tui::kbEnter);
    });
    app.PutEvent(tui::TEvent::Command(c.command));
    app.RunUntilIdle();
    EXPECT_FALSE(app.StepsLeft());
    const std::string report = ReadAll("default.out");
    EXPECT_TRUE(report.starts_with(std::string(c.report_heading) + "\n")) << report;
    EXPECT_NE(report.find("The method completed successfully."), std::string::npos) << report;
    EXPECT_TRUE(Shows("default.out")) << app.Screen();
    EXPECT_EQ(app.desktop->subviews().size(), ++views) << "a new editor window";
  }
}

// Typed into the bisection form and saved, the record is the golden file.
TEST_F(MethodDesktop, AFormFilledByKeysWritesTheGoldenInputFile) {
  app.Then([&] { tt::Key(t, tui::KeyCodeFor('t')); });
  app.Then([&] {
    ASSERT_TRUE(Shows("═ Bisection Method ═")) << app.Screen();
    Fields({"1", "2", "0.00001", "100", "x^2-2", "The square root of two, found by halving."});
    tt::Key(t, tui::kbAltK);
  });
  app.Then([&] {
    ASSERT_TRUE(Shows("Save file as")) << app.Screen();
    tt::Key(t, tui::kbEnter);  // DEFAULT.IN
  });
  app.PutEvent(tui::TEvent::Command(cmBisection));
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
  BisectionForm& record = app.Workflow().records().bisection;
  EXPECT_EQ(ComposeInputFile(record, "\r\n"), ReadAll(kGoldenRoot / "bisection" / "sqrt2.in"));
  EXPECT_EQ(ReadAll("DEFAULT.IN"), ComposeInputFile(record));
  EXPECT_TRUE(ReadAll("default.out").starts_with("Bisection Method\n"));
  EXPECT_TRUE(Shows("default.out")) << app.Screen();  // the report's window
}

TEST_F(MethodDesktop, AnEmptyIterationsFieldBlocksOKButNotCancel) {
  app.Then([&] { tt::Key(t, tui::KeyCodeFor('t')); });
  app.Then([&] {
    Fields({"1", "2"});
    tt::Key(t, tui::kbAltK);
  });
  app.Then([&] {
    EXPECT_TRUE(Shows("Value not in the range 1 to 32767")) << app.Screen();
    tt::Key(t, tui::kbEnter);
  });
  app.Then([&] {
    // The field is selected; the form is still open.
    EXPECT_EQ(app.GetHelpCtx(), 325);
    EXPECT_TRUE(Shows("═ Bisection Method ═")) << app.Screen();
    tt::Key(t, tui::kbEsc);
  });
  app.PutEvent(tui::TEvent::Command(cmBisection));
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
  EXPECT_FALSE(Shows("Bisection Method")) << app.Screen();
  EXPECT_TRUE(fs::is_empty(dir.path()));
  // Cancelled: the record kept nothing of it.
  EXPECT_EQ(app.Workflow().records().bisection, BisectionForm{});
}

// Help is the default button: Enter in a field asks for help (here there is
// no help file to show) and the form stays.
TEST_F(MethodDesktop, EnterInAFieldIsHelp) {
  app.Then([&] { tt::Key(t, tui::KeyCodeFor('t')); });
  app.Then([&] {
    tt::Type(t, "1");
    tt::Key(t, tui::kbEnter);
  });
  app.Then([&] {
    EXPECT_TRUE(Shows("Could not open help file.")) << app.Screen();
    tt::Key(t, tui::kbEnter);
  });
  app.Then([&] {
    EXPECT_TRUE(Shows("═ Bisection Method ═")) << app.Screen();
    tt::Key(t, tui::kbEsc);
  });
  app.PutEvent(tui::TEvent::Command(cmBisection));
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
}

// The graph waits for the user's line without a limit: that wait is where
// the test looks at it and presses Return.
TEST(MethodGraph, TheHornerGraphShowsInTheTerminalAndTheFormComesBack) {
  ScratchDirectory dir{"methods"};
  GraphicsSetting text("text");
  tt::WaitRecordingTerminal w;
  DesktopApp app(w, w.inner);
  app.RunUntilIdle();
  std::string form_before, graph;
  w.onWait = [&](int timeout) {
    if (timeout >= 0) return;
    graph = w.inner.text();
    tt::Key(w.inner, tui::kbEnter);
  };
  app.Then([&] { tt::Key(w.inner, tui::KeyCodeFor('t')); });
  app.Then([&] {
    for (const char* field : {"0", "1E-10", "50", "3", "1 -6 11 -6"}) {
      tt::Type(w.inner, field);
      tt::Key(w.inner, tui::kbTab);
    }
    tt::Key(w.inner, tui::kbShiftTab);
  });
  app.Then([&] {
    form_before = app.Screen();
    tt::Key(w.inner, tui::kbAltG);
  });
  app.Then([&] {
    EXPECT_NE(graph.find("Graph of Polynomial Coefficients:  1 -6 11 -6"), std::string::npos)
        << graph;
    EXPECT_NE(graph.find("Press <Return> to Exit..."), std::string::npos) << graph;
    // The desktop is back as it was, with the form and what it held (the
    // focus went back to the first field, which shows in colours only).
    EXPECT_TRUE(SameScreen(app.Screen(), form_before));
    tt::Key(w.inner, tui::kbEsc);
  });
  app.PutEvent(tui::TEvent::Command(cmHorner));
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
  EXPECT_EQ(app.Workflow().records().horner.degree.text(), "3");
}

TEST(MethodGraph, ATerminalResizedWhileTheGraphIsUpIsFollowed) {
  ScratchDirectory dir{"methods"};
  GraphicsSetting text("text");
  tt::WaitRecordingTerminal w;
  DesktopApp app(w, w.inner);
  app.RunUntilIdle();
  bool resized = false;
  w.onWait = [&](int timeout) {
    // The graph draws itself again at the new size and waits once more.
    if (timeout >= 0) return;
    if (!resized) {
      resized = true;
      w.inner.ResizeTo({100, 30});
    } else {
      tt::Key(w.inner, tui::kbEnter);
    }
  };
  app.Then([&] { tt::Key(w.inner, tui::KeyCodeFor('t')); });
  app.Then([&] {
    for (const char* field : {"0", "1", "", "5", "x"}) {
      tt::Type(w.inner, field);
      tt::Key(w.inner, tui::kbTab);
    }
    tt::Key(w.inner, tui::kbAltG);
  });
  app.Then([&] {
    const std::vector<std::string> rows = w.inner.snapshot();
    ASSERT_EQ(rows.size(), 30u) << app.Screen();
    EXPECT_TRUE(rows[29].starts_with(" Alt-X Exit")) << app.Screen();
    // The form, centred on the larger desktop.
    EXPECT_EQ(rows[7].find("╔═[■]"), std::string("░").size() * 20) << app.Screen();
    EXPECT_NE(rows[7].find(" Bisection Method "), std::string::npos) << app.Screen();
    EXPECT_EQ(app.size(), (tui::TPoint{100, 30}));
    tt::Key(w.inner, tui::kbEsc);
  });
  app.PutEvent(tui::TEvent::Command(cmBisection));
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
}

TEST_F(MethodDesktop, GraphicsThatCannotStartSayWhyAndTheFormComesBack) {
  GraphicsSetting bogus("bogus");
  app.Then([&] { tt::Key(t, tui::KeyCodeFor('t')); });
  app.Then([&] {
    Fields({"1", "2", "", "5", "x"});
    tt::Key(t, tui::kbAltG);
  });
  app.Then([&] {
    EXPECT_TRUE(Shows("SUMVELTA_GRAPHICS is \"bogus\"")) << app.Screen();
    tt::Key(t, tui::kbEnter);
  });
  app.Then([&] {
    EXPECT_TRUE(Shows("═ Bisection Method ═")) << app.Screen();
    tt::Key(t, tui::kbEsc);
  });
  app.PutEvent(tui::TEvent::Command(cmBisection));
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
  EXPECT_EQ(app.endState(), 0);  // the program goes on
}

// A window asked for without its library: the whole reason is shown, in a
// box as tall as it needs.
TEST_F(MethodDesktop, AWindowWithoutItsLibrarySaysWhyInFull) {
  GraphicsSetting sdl("sdl");
  GraphicsSetting display(":97", "DISPLAY");
  GraphicsSetting library("libSDL2-hidden.so.0", "SUMVELTA_SDL_LIBRARY");
  app.Then([&] { tt::Key(t, tui::KeyCodeFor('t')); });
  app.Then([&] {
    Fields({"1", "2", "", "5", "x"});
    tt::Key(t, tui::kbAltG);
  });
  app.Then([&] {
    const std::string screen = app.Screen();
    EXPECT_NE(screen.find("the SDL2"), std::string::npos) << screen;
    EXPECT_NE(screen.find("libSDL2-hidden.so.0"), std::string::npos) << screen;
    EXPECT_NE(screen.find("directory)"), std::string::npos) << screen;  // its last word
    tt::Key(t, tui::kbEnter);
  });
  app.Then([&] {
    EXPECT_TRUE(Shows("═ Bisection Method ═")) << app.Screen();
    tt::Key(t, tui::kbEsc);
  });
  app.PutEvent(tui::TEvent::Command(cmBisection));
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
}

}  // namespace
}  // namespace sumvelta
