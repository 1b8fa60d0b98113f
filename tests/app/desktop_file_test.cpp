// The saved desktop: the file's layout byte for byte, windows, colours,
// colour dialog positions and histories coming back, files that are refused
// or damaged, and saves that fail without losing the previous file.

#include "app/desktop_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "app/editor_windows.h"
#include "app/input_file_methods.h"
#include "app/startup.h"
#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/core/stream_ids.h"
#include "resources/commands.h"
#include "tests/app/desktop_test_support.h"

namespace sumvelta {
namespace {

namespace fs = std::filesystem;
namespace tt = tui::testing;
using Bytes = std::vector<std::uint8_t>;
using testing::DesktopApp;
using testing::SameScreen;
using testing::ScratchDirectory;

Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Signature() {
  return Bytes(DesktopSignature.begin(), DesktopSignature.end());
}

// The desktop's windows, front to back, the clipboard's left out unless
// asked for.
std::vector<tui::TView*> Windows(bool with_clipboard = false) {
  std::vector<tui::TView*> out;
  const auto& list = tui::TProgram::desktop->subviews();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    tui::TView* v = it->get();
    if (v == tui::TProgram::desktop->background) continue;
    if (!with_clipboard && v == ClipboardWindow()) continue;
    out.push_back(v);
  }
  return out;
}

bool AnyVisible() {
  const std::vector<tui::TView*> all = Windows(true);
  return std::any_of(all.begin(), all.end(),
                     [](tui::TView* v) { return v->GetState(tui::sfVisible); });
}

TCalculatorDialog& CalculatorAt(std::size_t index) {
  auto* calc = dynamic_cast<TCalculatorDialog*>(Windows().at(index));
  EXPECT_NE(calc, nullptr) << index;
  return *calc;
}

Bytes Record(const tui::TStreamable& object) {
  tui::TMemoryStream s;
  s.Put(&object);
  EXPECT_TRUE(s.ok());
  return s.bytes();
}

Bytes PaletteSection(const tui::TPalette& palette) {
  Bytes out(palette.entries().begin(), palette.entries().end());
  out.insert(out.begin(), static_cast<std::uint8_t>(palette.size()));
  return out;
}

// The file Save desktop would write now.
Bytes Saved() {
  tui::TMemoryStream image;
  StoreDesktop(image);
  EXPECT_TRUE(image.ok());
  return image.bytes();
}

// A desktop past its About box, in a directory of its own, with no history
// and no colour dialog positions.
class DesktopFile : public ::testing::Test {
 protected:
  void SetUp() override {
    tui::ClearHistory();
    tui::SetColorDialogPositions({});
    ClearInputFileMethods();
    Start(t, app);
  }
  void TearDown() override {
    tui::ClearHistory();
    tui::SetColorDialogPositions({});
    ClearInputFileMethods();
  }
  static void Start(term::HeadlessTerminal& terminal, DesktopApp& desktop) {
    tt::Key(terminal, tui::kbEnter);
    desktop.RunUntilIdle();
  }
  // A new calculator with the keys typed into it, moved to at.
  TCalculatorDialog& Calculator(const char* keys, tui::TPoint at) {
    tt::Key(t, tui::kbF4);
    tt::Type(t, keys);
    app.RunUntilIdle();
    auto& calc = dynamic_cast<TCalculatorDialog&>(*tui::TProgram::desktop->current());
    calc.MoveTo(at.x, at.y);
    app.RunUntilIdle();
    return calc;
  }
  // The screen while the command's message box is open (or after the
  // command, when it shows none).
  std::string During(std::uint16_t command) {
    std::string shown;
    app.Then([&] { shown = app.Screen(); });
    app.PutEvent(tui::TEvent::Command(command));
    app.RunUntilIdle();
    return shown;
  }
  static bool Shows(const std::string& screen, const std::string& text) {
    return screen.find(text) != std::string::npos;
  }

  ScratchDirectory dir{"desktop-file"};
  term::HeadlessTerminal t;
  DesktopApp app{t};
};

TEST_F(DesktopFile, TheFileHoldsEachSectionInOrder) {
  TCalculatorDialog& calc = Calculator("2*3\r", {3, 2});
  app.AppPalette().Set(1, 0x1E);
  ASSERT_TRUE(tui::SetColorDialogPositions(Bytes{1, 2, 0, 3}));
  tui::HistoryAdd(10, "a.in");

  // Through the menu: Options, Save desktop.
  tt::Key(t, tui::kbAltO);
  tt::Type(t, "s");
  app.RunUntilIdle();
  const Bytes file = ReadBytes(kDesktopFileName);

  Bytes palette = PaletteSection(app.AppPalette());
  ASSERT_EQ(palette.size(), 136u);
  EXPECT_EQ(palette[0], 135);
  EXPECT_EQ(palette[1], 0x1E);
  const Bytes calculator = Record(calc);
  EXPECT_EQ(calculator[0] | calculator[1] << 8, 10041);
  const Bytes expected = Concat({
      Signature(),
      calculator,
      Record(*ClipboardWindow()),        // opened first, the back-most
      {0, 0},                            // the end of the views
      palette,                           // 135 and the attributes
      {4, 1, 2, 0, 3},                   // the colour dialog's positions
      {6, 0, 10, 4, 'a', '.', 'i', 'n'}  // the history block
  });
  EXPECT_EQ(file, expected);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 21), "Sumvelta Desktop File");
}

TEST_F(DesktopFile, OnlyTheHiddenClipboardComesBackHiddenAndWorking) {
  ASSERT_EQ(SaveDesktop(), 0);
  const Bytes file = ReadBytes(kDesktopFileName);
  const Bytes clipboard = Record(*ClipboardWindow());
  EXPECT_EQ(clipboard[0] | clipboard[1] << 8, tui::idEditWindow) << "one editor-window record";
  EXPECT_EQ(
      file,
      Concat({Signature(), clipboard, {0, 0}, PaletteSection(app.AppPalette()), {0}, {0, 0}}));

  // What the clipboard holds now outlives the retrieval.
  ASSERT_TRUE(tui::TEditor::clipboard->SetText("kept"));
  Calculator("1+1\r", {0, 0});
  const std::string shown = During(cmRetrieveDesktop);
  EXPECT_FALSE(Shows(shown, "desktop file"));
  EXPECT_TRUE(Windows().empty());
  EXPECT_FALSE(AnyVisible());
  ASSERT_EQ(Windows(true).size(), 1u);
  ASSERT_NE(ClipboardWindow(), nullptr);
  EXPECT_EQ(tui::TEditor::clipboard->model().Text(), "kept");

  // A copy in a new editor, then a paste.
  app.PutEvent(tui::TEvent::Command(cmNew));
  tt::Type(t, "ab");
  tt::Key(t, tui::kbCtrlA);
  tt::Key(t, tui::kbCtrlIns);
  tt::Key(t, tui::kbEnd);
  tt::Key(t, tui::kbShiftIns);
  app.RunUntilIdle();
  auto* editor = dynamic_cast<tui::TEditWindow*>(tui::TProgram::desktop->current());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->editor->model().Text(), "abab");
  EXPECT_EQ(tui::TEditor::clipboard->model().Text(), "ab");
}

TEST_F(DesktopFile, CalculatorsComeBackInOrderWhereTheyWere) {
  // Front to back: one still typing, one showing a result, one that failed;
  // none of them where centring would put it.
  Calculator("(1+2\r", {0, 0});
  Calculator("2*3\r/4\r", {25, 3});
  Calculator("7-", {31, 5});
  // The status line says so (and keeps saying it: the clock stands still).
  std::string screen = During(cmSaveDesktop);
  ASSERT_TRUE(Shows(screen, "\n Saved the desktop in Sumvelta.DSK.")) << screen;
  // The file keeps the failed display's text, not where its formula failed.
  const std::string failed = "Error at character 5";
  ASSERT_TRUE(Shows(screen, failed)) << screen;
  screen.replace(screen.find(failed), failed.size(), std::string(15, ' ') + "Error");

  // Other windows meanwhile: one closed, one opened.
  tt::Key(t, tui::kbAltF3);
  Calculator("9", {10, 10});
  tt::Key(t, tui::kbAltO);
  tt::Type(t, "r");
  app.RunUntilIdle();

  EXPECT_TRUE(SameScreen(app.Screen(), screen));
  ASSERT_EQ(Windows().size(), 3u);
  const struct {
    tui::TPoint origin;
    CalcState state;
    const char* text;
    double value;
  } expected[] = {{{31, 5}, CalcState::kTyping, "7-", 0},
                  {{25, 3}, CalcState::kTyping, "1.5", 1.5},
                  {{0, 0}, CalcState::kFailed, "Error", 0}};
  for (std::size_t i = 0; i < 3; ++i) {
    TCalculatorDialog& calc = CalculatorAt(i);
    EXPECT_EQ(calc.origin(), expected[i].origin) << i;
    const CalculatorDisplayModel& m = calc.display->model();
    EXPECT_EQ(m.state(), expected[i].state) << i;
    EXPECT_EQ(m.text(), expected[i].text) << i;
    EXPECT_EQ(m.value().value(), expected[i].value) << i;
  }
  // The front one has the focus and goes on where it was.
  EXPECT_EQ(tui::TProgram::desktop->current(), Windows()[0]);
  tt::Type(t, "3\r");
  app.RunUntilIdle();
  EXPECT_EQ(CalculatorAt(0).display->model().text(), "4");
}

TEST_F(DesktopFile, EditorsAndACalculatorComeBackInOrder) {
  WriteBytes("a.txt", {'o', 'n', 'e'});
  WriteBytes("b.txt", {'t', 'w', 'o'});
  const std::string a = tui::FullPath("a.txt");
  const std::string b = tui::FullPath("b.txt");
  ASSERT_NE(OpenEditorWindow(a, true), nullptr);
  Calculator("2*3\r+", {5, 4});
  ASSERT_NE(OpenEditorWindow(b, true), nullptr);
  app.RunUntilIdle();
  ASSERT_EQ(SaveDesktop(), 0);
  for (tui::TView* v : Windows()) tui::TProgram::desktop->Destroy(v);
  app.RunUntilIdle();

  ASSERT_EQ(RetrieveDesktop(), 0);
  const std::vector<tui::TView*> back = Windows();
  ASSERT_EQ(back.size(), 3u);
  const struct {
    std::size_t at;
    const std::string& name;
    const char* text;
  } editors[] = {{0, b, "two"}, {2, a, "one"}};
  for (const auto& e : editors) {
    auto* window = dynamic_cast<tui::TEditWindow*>(back[e.at]);
    ASSERT_NE(window, nullptr) << e.at;
    EXPECT_EQ(window->editor->fileName(), e.name);
    EXPECT_EQ(window->editor->model().Text(), e.text);
  }
  const CalculatorDisplayModel& m = CalculatorAt(1).display->model();
  EXPECT_EQ(CalculatorAt(1).origin(), tui::TPoint(5, 4));
  EXPECT_EQ(m.state(), CalcState::kTyping);
  EXPECT_EQ(m.text(), "6+");
  EXPECT_EQ(m.value().value(), 6);
}

// Whatever the file holds, the desktop has one clipboard window afterwards,
// the back-most, and the clipboard keeps its text.
TEST_F(DesktopFile, EveryRetrievalLeavesOneClipboard) {
  tui::TEditWindow& clip = *ClipboardWindow();
  const Bytes hidden = Record(clip);
  clip.Show();
  clip.MoveTo(0, 2);
  const Bytes shown = Record(clip);  // a clipboard the user was looking at
  clip.Hide();
  const Bytes calculator = Record(Calculator("7", {1, 1}));
  const struct {
    const char* what;
    Bytes views;
    bool clipboard_before;
    std::size_t windows;  // besides the clipboard's
    bool visible;         // the clipboard's window afterwards
  } cases[] = {
      {"no clipboard record", Concat({calculator, {0, 0}}), true, 1, false},
      {"no clipboard at all", Concat({calculator, {0, 0}}), false, 1, false},
      {"a hidden one", Concat({calculator, hidden, {0, 0}}), true, 1, false},
      {"a hidden one, none before", Concat({hidden, {0, 0}}), false, 0, false},
      {"a shown one", Concat({shown, calculator, {0, 0}}), true, 1, true},
      {"a second hidden one is dropped", Concat({shown, hidden, {0, 0}}), true, 0, true},
      {"damage after the record", Concat({hidden, {0xE7, 0x03}}), true, 0, false},
  };
  for (const auto& c : cases) {
    for (tui::TView* v : Windows(!c.clipboard_before)) tui::TProgram::desktop->Destroy(v);
    app.RunUntilIdle();
    if (c.clipboard_before) {
      ASSERT_TRUE(tui::TEditor::clipboard->SetText("kept")) << c.what;
    }
    ASSERT_EQ(ClipboardWindow() != nullptr, c.clipboard_before) << c.what;
    tui::TMemoryStream in(Concat({c.views, PaletteSection(app.AppPalette())}));
    ASSERT_TRUE(LoadDesktopViews(in)) << c.what;
    app.RunUntilIdle();

    tui::TEditWindow* now = ClipboardWindow();
    ASSERT_NE(now, nullptr) << c.what;
    EXPECT_EQ(Windows(true).back(), now) << c.what;
    EXPECT_EQ(Windows().size(), c.windows) << c.what;
    EXPECT_EQ(now->GetState(tui::sfVisible), c.visible) << c.what;
    if (c.visible) {
      EXPECT_EQ(now->origin(), tui::TPoint(0, 2)) << c.what;
    }
    EXPECT_EQ(now->editor->model().Text(), c.clipboard_before ? "kept" : "") << c.what;
    now->Hide();
  }
}

TEST_F(DesktopFile, AWindowBeyondASmallerScreenIsMovedIn) {
  term::HeadlessTerminal tall({80, 50});
  DesktopApp big(tall);
  Start(tall, big);
  tt::Key(tall, tui::kbF4);
  big.RunUntilIdle();
  tui::TProgram::desktop->current()->MoveTo(10, 30);
  ASSERT_EQ(SaveDesktop(), 0);

  term::HeadlessTerminal small;
  DesktopApp app2(small);
  Start(small, app2);
  ASSERT_EQ(RetrieveDesktop(), 0);
  ASSERT_EQ(Windows().size(), 1u);
  // 18 rows high on a desktop of 23: as low as it fits, in the same column.
  EXPECT_EQ(Windows()[0]->origin(), tui::TPoint(10, 5));
}

// Steps reports are kept in a record of their own after the history block:
// saved, and back after a restart. A file
// without the record (as every earlier file is) means Standard, and a
// record of a kind the program does not know is passed over.
TEST_F(DesktopFile, TheReportDetailIsASectionOfItsOwn) {
  const Bytes standard = Saved();
  app.Workflow().set_steps(true);
  const Bytes steps = Saved();
  const Bytes record = {2, 0, 1, 1, 0, 0, 0, 1};  // tag 2, version 1, one byte: Steps
  EXPECT_EQ(steps, Concat({standard, record}));
  WriteBytes(kDesktopFileName, steps);

  term::HeadlessTerminal t2;
  DesktopApp app2(t2);
  Start(t2, app2);
  ASSERT_FALSE(app2.Workflow().steps());
  ASSERT_EQ(RetrieveDesktop(), 0);
  EXPECT_TRUE(app2.Workflow().steps());

  const Bytes unknown = {7, 0, 1, 2, 0, 0, 0, 'x', 'y'};
  for (const Bytes& file :
       {standard, Concat({standard, unknown}), Concat({standard, unknown, record}),
        Concat({standard, {2, 0, 2, 1, 0, 0, 0, 1}})}) {
    WriteBytes(kDesktopFileName, file);
    app2.Workflow().set_steps(!app2.Workflow().steps());
    ASSERT_EQ(RetrieveDesktop(), 0);
    EXPECT_EQ(app2.Workflow().steps(),
              file.size() == standard.size() + unknown.size() + record.size());
  }
}

TEST_F(DesktopFile, ColoursPositionsAndHistoriesComeBack) {
  app.AppPalette().Set(1, 0x1E);
  const tui::TPalette palette = app.AppPalette();
  const Bytes positions = {1, 2, 0, 1};
  ASSERT_TRUE(tui::SetColorDialogPositions(positions));
  tui::HistoryAdd(10, "/work/methods/a.in");
  tui::HistoryAdd(11, "*.IN");
  tui::HistoryAdd(100, "x^2");
  tui::HistoryAdd(101, "x^3");
  tui::HistoryAdd(10, "b.in");
  const Bytes history = tui::HistoryBlock();
  ASSERT_EQ(SaveDesktop(), 0);

  // As after a restart: a new program, nothing remembered.
  tui::ClearHistory();
  tui::SetColorDialogPositions({});
  term::HeadlessTerminal t2;
  DesktopApp app2(t2);
  Start(t2, app2);
  ASSERT_NE(app2.AppPalette(), palette);
  ASSERT_EQ(RetrieveDesktop(), 0);
  app2.RunUntilIdle();

  EXPECT_EQ(app2.AppPalette(), palette);
  EXPECT_EQ(tt::AttrAt(t2, 0, 1), 0x1E);  // the background is drawn anew
  EXPECT_EQ(tui::HistoryBlock(), history);
  EXPECT_EQ(tui::HistoryStr(10, 0), "b.in");
  EXPECT_EQ(tui::HistoryStr(10, 1), "/work/methods/a.in");
  EXPECT_EQ(tui::ColorDialogPositions(), positions);
  // A colour dialog opens on the group and items that were selected.
  const std::vector<tui::TColorGroup> groups = {
      {"Desktop", {{"Color", 1}}},
      {"Menus", {{"Normal", 2}, {"Disabled", 3}}},
  };
  tui::TColorDialog dialog(groups, false);
  EXPECT_EQ(dialog.Positions(), positions);
}

TEST_F(DesktopFile, RefusedFilesChangeNothing) {
  Calculator("2*3\r", {0, 0});
  ASSERT_EQ(SaveDesktop("saved.dsk"), 0);
  const Bytes good = ReadBytes("saved.dsk");
  Bytes foreign = good;  // as long as ours, from another program
  const std::string other = "Another Desktop File!";
  std::copy(other.begin(), other.end(), foreign.begin());

  tui::HistoryAdd(10, "now");
  const Bytes history = tui::HistoryBlock();
  Calculator("1", {30, 3});
  const std::string screen = app.Screen();
  const struct {
    const char* what;
    std::function<void()> make;
    const char* message;
  } cases[] = {
      {"no file", [] {}, "Could not open desktop file"},
      {"a directory", [] { fs::create_directory(kDesktopFileName); },
       "Could not open desktop file"},
      {"an empty file", [] { WriteBytes(kDesktopFileName, {}); }, "Error: Invalid Desktop file."},
      {"a foreign file", [&] { WriteBytes(kDesktopFileName, foreign); },
       "Error: Invalid Desktop file."},
  };
  for (const auto& c : cases) {
    fs::remove_all(kDesktopFileName);
    c.make();
    EXPECT_TRUE(Shows(During(cmRetrieveDesktop), c.message)) << c.what;
    EXPECT_TRUE(SameScreen(app.Screen(), screen)) << c.what;
    EXPECT_EQ(tui::HistoryBlock(), history) << c.what;
    EXPECT_EQ(Windows().size(), 2u) << c.what;
  }
}

// A file put together from its sections, and taken apart again by a table
// of damage.
struct Sections {
  Bytes views;  // the records and the end record
  Bytes palette;
  Bytes positions;
  Bytes history;
  Bytes later;  // the sections of later additions
  Bytes Join() const { return Concat({Signature(), views, palette, positions, history, later}); }
};

// The list of the methods last run on input files as its section holds it.
Bytes MethodsSection(std::initializer_list<std::pair<std::string, std::string>> entries) {
  tui::TMemoryStream body;
  body.WriteU16(static_cast<std::uint16_t>(entries.size()));
  for (const auto& [path, method] : entries) {
    body.WriteLongString(path);
    body.WriteString(method);
  }
  const auto size = static_cast<std::uint32_t>(body.bytes().size());
  return Concat({{1, 0, 1},
                 {static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
                  static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24)},
                 body.bytes()});
}

TEST_F(DesktopFile, DamageStopsWhereItIsAndLeavesTheRestAsItWas) {
  TCalculatorDialog& first = Calculator("1+2", {2, 1});
  TCalculatorDialog& second = Calculator("3", {20, 4});
  const Bytes first_record = Record(second);  // front to back
  const Bytes second_record = Record(first);
  tui::TStaticText text(tui::TRect(0, 0, 10, 1), "no window");
  tui::TPalette changed = app.AppPalette();
  changed.Set(1, 0x1E);
  const tui::TPalette standard = app.AppPalette();
  const Sections good{Concat({first_record, second_record, {0, 0}}),
                      PaletteSection(changed),
                      {4, 1, 2, 0, 1},
                      {5, 0, 10, 3, 'a', 'b', 'c'},
                      MethodsSection({{"/w/a.in", "euler"}})};

  // The title "Calculator" of the first record follows its 32-bit length.
  const std::string title = "Calculator";
  const auto at = std::search(first_record.begin(), first_record.end(), title.begin(), title.end());
  ASSERT_NE(at, first_record.end());
  const auto title_length = static_cast<std::size_t>(at - first_record.begin()) - 4;

  enum Reached { kNothing, kPalette, kPositions, kHistory, kAll };
  const struct {
    const char* what;
    std::function<void(Sections&)> damage;
    int message;
    std::size_t windows;
    Reached reached;  // the last section that was taken
  } cases[] = {
      {"none", [](Sections&) {}, 0, 2, kAll},
      {"an unregistered type id",
       [&](Sections& s) {
         s.views[first_record.size()] = 0xE7;  // id 999
         s.views[first_record.size() + 1] = 0x03;
       },
       11, 1, kNothing},
      {"a view that is no window",
       [&](Sections& s) {
         s.views = Concat({first_record, Record(text), {0, 0}});
       },
       11, 1, kNothing},
      {"a title of 4 GB",
       [&](Sections& s) {
         for (std::size_t i = 0; i < 4; ++i) s.views[title_length + i] = 0xFF;
       },
       11, 0, kNothing},
      {"no end record", [&](Sections& s) { s.views.resize(s.views.size() - 2); }, 11, 2, kNothing},
      {"a palette of 134 bytes",
       [](Sections& s) {
         s.palette.pop_back();
         s.palette[0] = 134;
       },
       11, 2, kNothing},
      {"positions that miscount their groups",
       [](Sections& s) {
         s.positions = {3, 1, 5, 0};
       },
       11, 2, kPalette},
      {"a history of 1025 bytes",
       [](Sections& s) {
         s.history = {0x01, 0x04};  // 1025
         s.history.resize(2 + 1025, 'h');
       },
       11, 2, kPositions},
      {"a history that ends inside an entry",
       [](Sections& s) { s.history = {5, 0, 10, 9, 'a', 'b', 'c'}; }, 11, 2, kPositions},
      {"a history shorter than its size, at the end",
       [](Sections& s) {
         s.history.pop_back();
         s.later.clear();
       },
       11, 2, kPositions},
      {"an empty history",
       [](Sections& s) {
         s.history = {0, 0};
       },
       0, 2, kAll},
      {"a byte after the sections", [](Sections& s) { s.later.push_back(0x55); }, 0, 2, kAll},
      {"a section of another tag first",
       [](Sections& s) {
         s.later = Concat({{9, 0, 1, 3, 0, 0, 0, 'x', 'y', 'z'}, s.later});
       },
       0, 2, kAll},
      {"a methods section longer than the file", [](Sections& s) { s.later.pop_back(); }, 11, 2,
       kHistory},
      {"a methods section with a path twice",
       [](Sections& s) {
         s.later = MethodsSection({{"/a", "euler"}, {"/a", "horner"}});
       },
       11, 2, kHistory},
  };
  for (const auto& c : cases) {
    // The desktop as it is before each retrieval.
    for (tui::TView* v : Windows()) tui::TProgram::desktop->Destroy(v);
    app.RunUntilIdle();
    app.AppPalette() = standard;
    tui::SetColorDialogPositions({});
    tui::ClearHistory();
    tui::HistoryAdd(11, "before");
    const Bytes history_before = tui::HistoryBlock();
    ClearInputFileMethods();
    RememberMethodFor("/w/before.in", "horner");

    Sections s = good;
    c.damage(s);
    tui::TMemoryStream in(s.Join());
    EXPECT_EQ(ReadDesktop(in), c.message) << c.what;
    EXPECT_EQ(Windows().size(), c.windows) << c.what;
    EXPECT_EQ(app.AppPalette() == changed, c.reached >= kPalette) << c.what;
    EXPECT_EQ(tui::ColorDialogPositions() == Bytes({1, 2, 0, 1}), c.reached >= kPositions)
        << c.what;
    EXPECT_EQ(tui::HistoryBlock() != history_before, c.reached >= kHistory) << c.what;
    EXPECT_EQ(LastMethodFor("/w/a.in") == "euler", c.reached == kAll) << c.what;
    EXPECT_EQ(LastMethodFor("/w/before.in") == "horner", c.reached != kAll) << c.what;
    EXPECT_NE(ClipboardWindow(), nullptr) << c.what;
  }
}

// The methods last run on input files follow the history as a section of
// their own, most recent first; a desktop with none writes the file as
// before, and retrieving such a file forgets them.
TEST_F(DesktopFile, TheMethodsOfInputFilesComeBackAfterTheHistory) {
  const Bytes without = Saved();
  RememberMethodFor("/w/a.in", "euler");
  RememberMethodFor("/w/b.in", "poisson");
  RememberMethodFor("/w/a.in", "bisection");
  EXPECT_EQ(Saved(),
            Concat({without, MethodsSection({{"/w/a.in", "bisection"}, {"/w/b.in", "poisson"}})}));
  ASSERT_EQ(SaveDesktop(), 0);
  ClearInputFileMethods();
  RememberMethodFor("/w/c.in", "horner");
  ASSERT_EQ(RetrieveDesktop(), 0);
  EXPECT_EQ(LastMethodFor("/w/a.in"), "bisection");
  EXPECT_EQ(LastMethodFor("/w/b.in"), "poisson");
  EXPECT_EQ(LastMethodFor("/w/c.in"), "");

  tui::TMemoryStream old(without);
  ASSERT_EQ(ReadDesktop(old), 0);
  EXPECT_TRUE(NoInputFileMethods());
  EXPECT_EQ(Saved(), without);
}

TEST(InputFileMethods, TheListKeepsTheMostRecentFilesOnce) {
  ClearInputFileMethods();
  for (std::size_t i = 0; i <= kMaxInputFileMethods; ++i) {
    RememberMethodFor("/f" + std::to_string(i), "euler");
  }
  EXPECT_EQ(LastMethodFor("/f0"), "");  // the oldest went
  EXPECT_EQ(LastMethodFor("/f1"), "euler");
  RememberMethodFor("/f1", "horner");  // again: the front, once
  RememberMethodFor("/new", "gauss");
  EXPECT_EQ(LastMethodFor("/f1"), "horner");
  EXPECT_EQ(LastMethodFor("/f2"), "");
  ClearInputFileMethods();
}

TEST_F(DesktopFile, EveryPrefixAndEveryFlippedByteIsSafe) {
  Calculator("1/3\r", {2, 1});
  Calculator("(2", {20, 4});
  tui::HistoryAdd(10, "a.in");
  ASSERT_TRUE(tui::SetColorDialogPositions(Bytes{0, 1, 0}));
  tui::TMemoryStream image;
  StoreDesktop(image);
  ASSERT_TRUE(image.ok());
  const Bytes good = image.bytes();

  for (std::size_t n = 0; n < good.size(); ++n) {
    tui::TMemoryStream in(Bytes(good.begin(), good.begin() + static_cast<long>(n)));
    ASSERT_EQ(ReadDesktop(in), n < 21 ? 12 : 11) << "prefix of " << n;
  }
  for (std::size_t i = 0; i < good.size(); ++i) {
    Bytes bad = good;
    bad[i] ^= 0xFF;
    tui::TMemoryStream in(bad);
    const int message = ReadDesktop(in);
    ASSERT_TRUE(message == 0 || message == 11 || message == 12) << "byte " << i;
    ASSERT_NE(ClipboardWindow(), nullptr) << "byte " << i;
    ASSERT_EQ(Windows(true).back(), ClipboardWindow()) << "byte " << i;
    // Whatever came back is a desktop that saves and loads again whole,
    // to the same desktop.
    const Bytes saved = Saved();
    tui::TMemoryStream again(saved);
    ASSERT_EQ(ReadDesktop(again), 0) << "byte " << i;
    ASSERT_EQ(Saved(), saved) << "byte " << i;
  }
}

// Whatever a file leaves on the desktop saves to a file that retrieves
// whole, to the same desktop: saving again writes the same bytes.
TEST_F(DesktopFile, WhatLoadsSavesToAFileThatLoadsTheSame) {
  // One line longer than a record can scroll along, the cursor at its end.
  WriteBytes("long.txt", Bytes((1 << 24) + 200, 'x'));
  tui::TEditWindow* window = OpenEditorWindow(tui::FullPath("long.txt"), true);
  ASSERT_NE(window, nullptr);
  tt::Key(t, tui::kbEnd);
  app.RunUntilIdle();
  ASSERT_GT(window->editor->delta.x, tui::TScrollBar::kMaxStoredValue);
  const Bytes scrolled_far = Saved();
  tui::TProgram::desktop->Destroy(window);

  // A window on a short line, its record damaged to say it was scrolled
  // 2^25 columns along: a file that once loaded and then saved one that
  // was refused.
  WriteBytes("short.txt", {'s', 'h', 'o', 'r', 't'});
  const std::string name = tui::FullPath("short.txt");
  ASSERT_NE(OpenEditorWindow(name, true), nullptr);
  Bytes damaged = Saved();
  // The editor's record ends with delta.x, delta.y and the name's length.
  const auto at = std::search(damaged.begin(), damaged.end(), name.begin(), name.end());
  ASSERT_NE(at, damaged.end());
  std::copy_n(Bytes{0, 0, 0, 2}.begin(), 4, at - 4 - 8);

  const struct {
    const char* what;
    Bytes file;
    bool sound;  // saved by the program: retrieved whole
  } cases[] = {{"an editor scrolled further than a record holds", scrolled_far, true},
               {"a record scrolled further than its bars show", damaged, false}};
  for (const auto& c : cases) {
    tui::TMemoryStream in(c.file);
    const int message = ReadDesktop(in);
    EXPECT_TRUE(c.sound ? message == 0 : message == 0 || message == 11) << c.what;
    const Bytes saved = Saved();
    tui::TMemoryStream again(saved);
    EXPECT_EQ(ReadDesktop(again), 0) << c.what;
    EXPECT_EQ(Saved(), saved) << c.what;
  }
}

// A window whose user answers Cancel when asked to save it.
class TRefusingWindow : public tui::TWindow {
 public:
  TRefusingWindow() : tui::TWindow(tui::TRect(40, 2, 70, 12), "Unsaved") {}
  bool Valid(std::uint16_t command) override {
    if (command == tui::cmClose) {
      ++asked;
      return false;
    }
    return tui::TWindow::Valid(command);
  }
  int asked = 0;
};

TEST_F(DesktopFile, ACancelledSavePromptAbandonsTheRetrieval) {
  ASSERT_EQ(SaveDesktop(), 0);  // an empty desktop, no history
  Calculator("5", {0, 0});
  auto& refusing = tui::TProgram::desktop->Insert(std::make_unique<TRefusingWindow>());
  tui::HistoryAdd(10, "kept");
  app.RunUntilIdle();
  const std::string screen = app.Screen();

  EXPECT_TRUE(SameScreen(During(cmRetrieveDesktop), screen));  // no message either
  EXPECT_EQ(refusing.asked, 1);
  EXPECT_EQ(Windows().size(), 2u);
  EXPECT_EQ(tui::HistoryStr(10, 0), "kept");
}

TEST_F(DesktopFile, ASaveReplacesTheOldFileAndKeepsItsPermissions) {
  WriteBytes(kDesktopFileName, {'o', 'l', 'd'});
  ::chmod(kDesktopFileName, 0640);
  WriteBytes("elsewhere", {'k', 'e', 'p', 't'});
  fs::create_symlink("elsewhere", "link.dsk");
  Calculator("4", {1, 1});

  ASSERT_EQ(SaveDesktop(), 0);
  ASSERT_EQ(SaveDesktop("link.dsk"), 0);
  tui::TMemoryStream image;
  StoreDesktop(image);
  EXPECT_EQ(ReadBytes(kDesktopFileName), image.bytes());
  EXPECT_EQ(fs::status(kDesktopFileName).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A link in the file's place is replaced, not followed.
  EXPECT_FALSE(fs::is_symlink("link.dsk"));
  EXPECT_EQ(ReadBytes("link.dsk"), image.bytes());
  EXPECT_EQ(ReadBytes("elsewhere"), Bytes({'k', 'e', 'p', 't'}));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Sumvelta.DSK", "elsewhere", "link.dsk"}));
}

TEST_F(DesktopFile, AFileThatCannotBeCreatedSaysSo) {
  fs::create_directory(kDesktopFileName);  // in the way of the file
  Calculator("4", {1, 1});
  EXPECT_TRUE(Shows(During(cmSaveDesktop), "Could not create Sumvelta.DSK."));
  EXPECT_FALSE(Shows(app.Screen(), "Saved the desktop")) << app.Screen();
  EXPECT_TRUE(fs::is_directory(kDesktopFileName));
  EXPECT_TRUE(fs::is_empty(kDesktopFileName));
  EXPECT_EQ(SaveDesktop("no such directory/Sumvelta.DSK"), 13);
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// Runs check in a child process, after prepare has made the conditions
// there (a private file system); returns what check found ("" when all is
// well), or "skip" when prepare could not.
std::string InChild(const std::function<bool()>& prepare,
                    const std::function<std::string()>& check) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const std::string result = prepare() ? check() : "skip";
    (void)!::write(fds[1], result.data(), result.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string result;
  char chunk[256];
  for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;) {
    result.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "the child did not finish";
  return result;
}

// A small file system of its own on dir, in a private mount namespace;
// dir is the current directory again afterwards (the old one lies under
// the mount).
bool MountSmallDisk(const fs::path& dir) {
  if (::unshare(CLONE_NEWNS) != 0 ||
      ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("sumvelta-test", dir.c_str(), "tmpfs", 0, "size=16k") != 0) {
    return false;
  }
  return ::chdir(dir.c_str()) == 0;
}

TEST_F(DesktopFile, AFailedSaveKeepsThePreviousFile) {
  // Enough calculators for a file larger than what is left of the disk.
  for (int i = 0; i < 8; ++i) Calculator("1", {i, i});
  const fs::path here = dir.path();
  const auto old_file = [&] { WriteBytes(here / kDesktopFileName, {'o', 'l', 'd'}); };
  const struct {
    const char* what;
    std::function<bool()> prepare;
  } cases[] = {
      {"a full disk",
       [&] {
         if (!MountSmallDisk(here)) return false;
         old_file();
         std::ofstream filler(here / "filler", std::ios::binary);
         const std::string block(1024, 'f');
         while (filler.write(block.data(), block.size()).flush()) {
         }
         return true;
       }},
      {"a read-only directory",
       [&] {
         if (::geteuid() != 0) {
           old_file();
           return ::chmod(here.c_str(), 0555) == 0;
         }
         if (!MountSmallDisk(here)) return false;
         old_file();
         return ::mount(nullptr, here.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
       }},
  };
  for (const auto& c : cases) {
    const std::string result = InChild(c.prepare, [&] {
      std::string problems;
      const int message = SaveDesktop();
      if (message != 13) problems += "message " + std::to_string(message) + "; ";
      if (ReadBytes(here / kDesktopFileName) != Bytes{'o', 'l', 'd'}) problems += "file lost; ";
      for (const auto& e : fs::directory_iterator(here)) {
        const std::string name = e.path().filename();
        if (name != kDesktopFileName && name != "filler") problems += "left " + name + "; ";
      }
      return problems;
    });
    ::chmod(here.c_str(), 0755);
    if (result == "skip") {
      std::printf("skipped %s: cannot make a small or read-only file system here\n", c.what);
      continue;
    }
    EXPECT_EQ(result, "") << c.what;
  }
}

// A program short of memory.
class LowMemoryApp : public DesktopApp {
 public:
  using DesktopApp::DesktopApp;
  bool LowMemory() override { return true; }
};

TEST_F(DesktopFile, LowMemoryStopsBothCommands) {
  ASSERT_EQ(SaveDesktop("saved.dsk"), 0);
  term::HeadlessTerminal t2;
  LowMemoryApp short_app(t2);
  Start(t2, short_app);
  EXPECT_EQ(SaveDesktop(), 1);
  EXPECT_FALSE(fs::exists(kDesktopFileName));
  EXPECT_EQ(RetrieveDesktop("saved.dsk"), 1);
}

}  // namespace
}  // namespace sumvelta
