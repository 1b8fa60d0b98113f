// The method commands on the whole desktop, with the real dialogs: the
// input selection, every command's form and file dialog and its example run
// with the status window, a form filled by keys down to its input file, the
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
#include <vector>

#include "app/editor_windows.h"
#include "app/input_file_methods.h"
#include "desktop/form_dialog.h"
#include "desktop/graph_screen.h"
#include "methodio/input_file_writer.h"
#include "methodio/trace_files.h"
#include "platform/tui/controls/button.h"
#include "platform/tui/controls/history.h"
#include "platform/tui/controls/list_viewer.h"
#include "platform/tui/dialogs/file_dialog.h"
#include "resources/commands.h"
#include "tests/app/desktop_test_support.h"
#include "tests/platform/tui/file_fixture.h"

namespace sumvelta {
namespace {

namespace fs = std::filesystem;
namespace tt = tui::testing;
using testing::BoxWords;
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

// A terminal that keeps the last frame that showed the status window.
class StatusWindowWatch : public tt::WaitRecordingTerminal {
 public:
  void Present() override {
    WaitRecordingTerminal::Present();
    std::string text = inner.text();
    if (text.find("Executing Numerical Method.") != std::string::npos)
      statusFrame = std::move(text);
  }
  std::string statusFrame;
};

// The title in the top row of the window that holds the text.
std::string WindowTitleAbove(const std::string& screen, const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  std::size_t row = 0;
  while (row < rows.size() && rows[row].find(text) == std::string::npos) ++row;
  while (row > 0 && rows[row].find("╔") == std::string::npos) --row;
  if (row >= rows.size()) return "(none)";
  const std::size_t start = rows[row].find("═ ");
  const std::size_t end = start == std::string::npos ? start : rows[row].find(" ═", start + 1);
  if (end == std::string::npos) return "(none)";
  return rows[row].substr(start + std::string("═ ").size(), end - start - std::string("═ ").size());
}

// What a method's file dialog holds that its screen cannot show, read from
// the running dialog: its help, the commands of its default button and of
// the button beside it, which end it (Execute, 809; Form, 810), and the
// history of its name field; checks that it starts on "*.*".
std::string DescribeFileDialog(const tui::TFileDialog& dialog) {
  const tui::TButton* execute = nullptr;
  const tui::THistory* history = nullptr;
  for (const auto& v : dialog.subviews()) {
    if (const auto* b = dynamic_cast<const tui::TButton*>(v.get())) {
      if (b->flags & tui::bfDefault) execute = b;
    }
    if (const auto* h = dynamic_cast<const tui::THistory*>(v.get())) history = h;
  }
  EXPECT_EQ(dialog.wildcard(), "*.*");
  std::string text = "  file dialog \"" + dialog.title + "\", help " +
                     std::to_string(dialog.helpCtx) + ", ends with " +
                     std::to_string(dialog.command());
  if (execute != nullptr) {
    EXPECT_EQ(execute->command, dialog.command()) << "the default button ends the dialog";
    text += " from the default button \"" + execute->title + "\"";
  }
  for (const auto& v : dialog.subviews()) {
    const auto* b = dynamic_cast<const tui::TButton*>(v.get());
    if (b != nullptr && b->command == dialog.choiceCommand()) {
      text += " or " + std::to_string(b->command) + " from \"" + b->title + "\"";
    }
  }
  text += ", name history ";
  text += history != nullptr ? std::to_string(history->historyId) : "none";
  return text + "\n";
}

// Every method command on the desktop: the Template route opens its form
// and Cancel there leaves the desktop as it was (the forms themselves:
// form_layouts_test.cpp); the File route opens the method's file dialog
// (app/method_desktop/file_dialog_METHOD) and Execute on the method's
// example shows the status window, runs the method and opens its report,
// "default.out", in a new editor window. What the screens cannot show is
// one table for all methods (app/method_desktop/file_routes).
TEST(MethodCommands, EveryCommandReachesItsFormAndItsFileDialogAndRunsItsExample) {
  const fs::path examples = fs::path(SUMVELTA_SOURCE_DIR) / "examples";
  std::string table;
  for (const testing::NamedMethodCommand& method : testing::NamedMethodCommands()) {
    SCOPED_TRACE(method.name);
    tt::FileFixture fixture;  // the file dialog's directory, the same in every run
    StatusWindowWatch w;
    DesktopApp app(w, w.inner);
    app.RunUntilIdle();  // the About box comes and goes
    const auto shows = [&](const std::string& text) {
      return app.Screen().find(text) != std::string::npos;
    };

    // The Template route, cancelled in the form.
    const std::string before = app.Screen();
    app.Then([&] { tt::Key(w.inner, tui::KeyCodeFor('t')); });
    app.Then([&] {
      EXPECT_NE(dynamic_cast<TFormDialog*>(app.ModalView()), nullptr) << app.Screen();
      tt::Key(w.inner, tui::kbEsc);
    });
    app.PutEvent(tui::TEvent::Command(method.command));
    app.RunUntilIdle();
    EXPECT_FALSE(app.StepsLeft());
    EXPECT_TRUE(SameScreen(app.Screen(), before));

    // The File route, executed on the example.
    const std::size_t views = app.desktop->subviews().size();
    table += method.name + ":\n";
    app.Then([&] { tt::Key(w.inner, tui::KeyCodeFor('f')); });
    app.Then([&] {
      EXPECT_TRUE(MatchesSnapshot(fixture.Mask(app.Screen()),
                                  "app/method_desktop/file_dialog_" + method.name));
      const auto* dialog = dynamic_cast<const tui::TFileDialog*>(app.ModalView());
      ASSERT_NE(dialog, nullptr) << app.Screen();
      EXPECT_EQ(app.GetHelpCtx(), dialog->helpCtx);
      table += DescribeFileDialog(*dialog);
      tt::Type(w.inner, (examples / (method.name + ".in")).string());
      tt::Key(w.inner, tui::kbEnter);
    });
    app.PutEvent(tui::TEvent::Command(method.command));
    app.RunUntilIdle();
    EXPECT_FALSE(app.StepsLeft());
    table += "  status window \"" + WindowTitleAbove(w.statusFrame, "Executing Numerical Method.") +
             "\"\n";
    const std::string report = ReadAll("default.out");
    table += "  report \"" + report.substr(0, report.find('\n')) + "\"";
    if (report.find("\nThe method completed successfully.\n") != std::string::npos) {
      table += ", completed successfully";
    }
    table += "\n";
    EXPECT_TRUE(shows("default.out")) << app.Screen();
    EXPECT_EQ(app.desktop->subviews().size(), views + 1) << "a new editor window";
  }
  EXPECT_TRUE(MatchesSnapshot(table, "app/method_desktop/file_routes"));
}

// The status window over the desktop while a method runs.
TEST(MethodCommands, TheStatusWindowStandsOverTheDesktopWhileTheMethodRuns) {
  ScratchDirectory dir{"methods"};
  StatusWindowWatch w;
  DesktopApp app(w, w.inner);
  app.RunUntilIdle();
  app.Then([&] { tt::Key(w.inner, tui::KeyCodeFor('f')); });
  app.Then([&] {
    tt::Type(w.inner, (fs::path(SUMVELTA_SOURCE_DIR) / "examples" / "power.in").string());
    tt::Key(w.inner, tui::kbEnter);
  });
  app.PutEvent(tui::TEvent::Command(cmPowerMethod));
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
  EXPECT_TRUE(MatchesSnapshot(w.statusFrame, "app/method_desktop/status_window"));
}

// With Steps chosen, a run's report holds the Steps lines; the run is kept,
// and Copy as CSV, disabled before any run, puts its main table into the
// clipboard.
TEST(MethodCommands, StepsReportsAndCopyAsCsvOfTheLastRun) {
  ScratchDirectory dir{"methods"};
  StatusWindowWatch w;
  DesktopApp app(w, w.inner);
  app.RunUntilIdle();
  EXPECT_FALSE(tui::TView::CommandEnabled(cmCopyAsCsv));
  app.Workflow().set_steps(true);
  app.Then([&] { tt::Key(w.inner, tui::KeyCodeFor('f')); });
  app.Then([&] {
    tt::Type(w.inner, (fs::path(SUMVELTA_SOURCE_DIR) / "examples" / "bisection.in").string());
    tt::Key(w.inner, tui::kbEnter);
  });
  app.PutEvent(tui::TEvent::Command(cmBisection));
  app.RunUntilIdle();
  const std::string report = ReadAll("default.out");
  EXPECT_NE(report.find("\n| f(a) ="), std::string::npos) << report;
  ASSERT_TRUE(app.Workflow().last_run());
  EXPECT_EQ(app.Workflow().last_run()->report, report);
  EXPECT_EQ(app.Workflow().last_run()->method, MethodId::kBisection);
  EXPECT_TRUE(tui::TView::CommandEnabled(cmCopyAsCsv));

  app.PutEvent(tui::TEvent::Command(cmCopyAsCsv));
  app.RunUntilIdle();
  const std::string clipboard = ClipboardWindow()->editor->model().Text();
  EXPECT_TRUE(clipboard.starts_with("n,a,b,p,f(a),f(b),f(p),half-width,lambda\r\n1,1,2,1.5,"))
      << clipboard;
  EXPECT_EQ(clipboard, TableCsv(app.Workflow().last_run()->trace.tables.front()));
}

// Typed into the bisection form and saved, the record is the golden file.
TEST_F(MethodDesktop, AFormFilledByKeysWritesTheGoldenInputFile) {
  tt::FileFixture fixture;  // the save dialog's directory, the same in every run
  app.Then([&] { tt::Key(t, tui::KeyCodeFor('t')); });
  app.Then([&] {
    ASSERT_TRUE(Shows("═ Bisection Method ═")) << app.Screen();
    Fields({"1", "2", "0.00001", "100", "x^2-2", "The square root of two, found by halving."});
    tt::Key(t, tui::kbAltK);
  });
  app.Then([&] {
    EXPECT_TRUE(
        MatchesSnapshot(fixture.Mask(app.Screen()), "app/method_desktop/save_as_default_in"));
    tt::Key(t, tui::kbEnter);  // DEFAULT.IN
  });
  app.PutEvent(tui::TEvent::Command(cmBisection));
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
  FormRecord& record = app.Workflow().records()[FormKind::kBisection];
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
  EXPECT_EQ(app.Workflow().records()[FormKind::kBisection], FormRecord(FormKind::kBisection));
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
  EXPECT_EQ(app.Workflow().records()[FormKind::kHorner][HornerForm::kDegree].text(), "3");
}

// A graph saved with S says so on the status line once the desktop is back.
TEST(MethodGraph, ASavedGraphSaysSoOnTheStatusLine) {
  ScratchDirectory dir{"methods"};
  GraphicsSetting text("text");
  tt::WaitRecordingTerminal w;
  DesktopApp app(w, w.inner);
  app.RunUntilIdle();
  int waits = 0;
  w.onWait = [&](int timeout) {
    if (timeout >= 0) return;
    if (waits++ < 2) tt::Type(w.inner, "s");
    tt::Key(w.inner, tui::kbEnter);
  };
  app.Then([&] { tt::Key(w.inner, tui::KeyCodeFor('t')); });
  app.Then([&] {
    for (const char* field : {"0", "1E-10", "50", "3", "1 -6 11 -6"}) {
      tt::Type(w.inner, field);
      tt::Key(w.inner, tui::kbTab);
    }
    tt::Key(w.inner, tui::kbAltG);
  });
  app.Then([&] {
    EXPECT_TRUE(w.inner.snapshot()[24].starts_with(" Saved graph-1.png and graph-2.png. "))
        << app.Screen();
    tt::Key(w.inner, tui::kbEsc);
  });
  app.PutEvent(tui::TEvent::Command(cmHorner));
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
  EXPECT_TRUE(fs::exists("graph-2.png"));
}

TEST(MethodGraph, TheNoticeNamesTheFilesSavedAndAPrint) {
  const struct {
    std::vector<std::string> saved;
    bool printed;
    const char* notice;
  } cases[] = {
      {{}, false, ""},
      {{"graph-1.png"}, false, "Saved graph-1.png."},
      {{"graph-1.png", "graph-2.png", "graph-3.png"},
       false,
       "Saved graph-1.png, graph-2.png and graph-3.png."},
      {{}, true, "Printed the graph."},
      {{"graph-4.png"}, true, "Saved graph-4.png. Printed the graph."},
  };
  for (const auto& c : cases) EXPECT_EQ(GraphNotice(c.saved, c.printed), c.notice);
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

// Ctrl+F9 on an input file in its editor window: the text saved first when
// changed, the method asked for (the one last run on that file proposed),
// the report in its one window, read again after each run.
TEST_F(MethodDesktop, RunFileInWindowRunsTheFileInFrontWithTheMethodChosen) {
  fs::copy_file(fs::path(SUMVELTA_SOURCE_DIR) / "examples" / "bisection.in", "mine.in");
  const std::string path = (dir.path() / "mine.in").string();
  ASSERT_NE(OpenEditorWindow("mine.in", true), nullptr);
  ClearInputFileMethods();
  const auto focused_method = [&] {
    const auto* dialog = dynamic_cast<const tui::TDialog*>(app.ModalView());
    if (dialog == nullptr || dialog->title != "Run File in Window") return std::string("(none)");
    for (const auto& v : dialog->subviews()) {
      if (const auto* list = dynamic_cast<const tui::TListBox*>(v.get())) {
        return list->list()[static_cast<std::size_t>(list->focused)];
      }
    }
    return std::string("(no list)");
  };

  // First Horner (which finds no polynomial there), then Bisection: each
  // time the list starts on the method run last on the file.
  const struct {
    const char* focused;
    std::uint16_t key;
    const char* report;
    const char* remembered;
  } runs[] = {{"Bisection Method", tui::kbDown, "Horner's Method\n", "horner"},
              {"Horner Method", tui::kbUp, "Bisection Method\n", "bisection"}};
  const auto file_window = [&]() -> tui::TEditWindow* {
    for (const auto& v : app.desktop->subviews()) {
      auto* w = dynamic_cast<tui::TEditWindow*>(v.get());
      if (w != nullptr && w->editor->fileName() == path) return w;
    }
    return nullptr;
  };
  for (const auto& r : runs) {
    ASSERT_NE(file_window(), nullptr);
    file_window()->Select();  // the report came in front of it
    tt::Key(t, tui::kbCtrlF9);
    app.Then([&] {
      EXPECT_EQ(focused_method(), r.focused) << app.Screen();
      EXPECT_NE(BoxWords(app.Screen()).find("mine.in Run it with:"), std::string::npos)
          << app.Screen();
      tt::Key(t, r.key);
      tt::Key(t, tui::kbEnter);
    });
    app.RunUntilIdle();
    EXPECT_FALSE(app.StepsLeft());
    EXPECT_TRUE(ReadAll("default.out").starts_with(r.report)) << ReadAll("default.out");
    EXPECT_EQ(LastMethodFor(path), r.remembered);
  }

  // Changed in the editor: saved, run again, the report window read again.
  ASSERT_TRUE(fs::exists("mine.in"));
  std::vector<tui::TEditWindow*> editors;
  const auto editor_windows = [&] {
    editors.clear();
    for (const auto& v : app.desktop->subviews()) {
      auto* w = dynamic_cast<tui::TEditWindow*>(v.get());
      if (w != nullptr && w != ClipboardWindow()) editors.push_back(w);
    }
    return editors.size();
  };
  EXPECT_EQ(editor_windows(), 2u);  // the file and the report
  file_window()->Select();
  tt::Key(t, tui::kbDel);
  tt::Type(t, "1.25");  // Endpoint A, in place of 1
  tt::Key(t, tui::kbCtrlF9);
  app.Then([&] {
    EXPECT_EQ(focused_method(), "Bisection Method") << app.Screen();
    tt::Key(t, tui::kbEnter);
  });
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
  EXPECT_TRUE(ReadAll("mine.in").starts_with("1.25")) << ReadAll("mine.in");
  EXPECT_NE(ReadAll("default.out").find("Endpoint A is:                 1.2500000000"),
            std::string::npos);
  EXPECT_EQ(editor_windows(), 2u);
  auto* front = dynamic_cast<tui::TEditWindow*>(app.desktop->current());
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->editor->model().Text(), ReadAll("default.out"));

  // Cancelled, nothing runs; without an editor in front, a message.
  const std::string report = ReadAll("default.out");
  tt::Key(t, tui::kbCtrlF9);
  app.Then([&] { tt::Key(t, tui::kbEsc); });
  app.RunUntilIdle();
  EXPECT_EQ(ReadAll("default.out"), report);
  tt::Key(t, tui::kbF4);
  tt::Key(t, tui::kbCtrlF9);
  app.Then([&] {
    EXPECT_NE(BoxWords(app.Screen()).find("Run File in Window runs the input file"),
              std::string::npos)
        << app.Screen();
    tt::Key(t, tui::kbEnter);
  });
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
  ClearInputFileMethods();
}

// A mistyped formula is found at OK: the box names the field and marks the
// place; Go Back puts the cursor there, Run Anyway goes on to the save.
TEST_F(MethodDesktop, AMistypedFormulaIsShownWhereItIsTypedAndCanStillRun) {
  app.Then([&] { tt::Key(t, tui::KeyCodeFor('t')); });
  app.Then([&] {
    Fields({"1", "2", "0.00001", "100", "x^3+4x^2-10"});
    tt::Key(t, tui::kbAltK);
  });
  app.Then([&] {
    EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/method_desktop/formula_problem"))
        << app.Screen();
    tt::Key(t, tui::kbEnter);  // Go Back, the default
  });
  app.Then([&] {
    EXPECT_TRUE(Shows("═ Bisection Method ═")) << app.Screen();
    EXPECT_EQ(app.GetHelpCtx(), 59);  // the Function field
    tt::Type(t, "*");                 // at its place: x^3+4*x^2-10
    for (int i = 0; i < 3; ++i) tt::Key(t, tui::kbShiftTab);
    tt::Key(t, tui::kbDel);
    tt::Type(t, "2*");  // Endpoint B, now a formula that stops too early
    tt::Key(t, tui::kbAltK);
  });
  app.Then([&] {
    EXPECT_NE(BoxWords(app.Screen())
                  .find("Endpoint B: a number, a variable, a function or '(' is "
                        "expected at character 3:"),
              std::string::npos)
        << app.Screen();
    tt::Key(t, tui::KeyCodeFor('r'));  // Run Anyway
  });
  app.Then([&] {
    EXPECT_TRUE(Shows("═ Save file as ═")) << app.Screen();
    tt::Key(t, tui::kbEsc);
  });
  app.PutEvent(tui::TEvent::Command(cmBisection));
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
  EXPECT_EQ(app.Workflow().records()[FormKind::kBisection][BisectionForm::kFunction].text(),
            "x^3+4*x^2-10");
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
