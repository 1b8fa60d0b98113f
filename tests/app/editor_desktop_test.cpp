// The editors on the whole desktop: the files named on the command line, the
// messages and dialogs the editors ask for, Tile and Cascade with editor
// windows, and closing a modified window.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/editor_dialogs.h"
#include "app/editor_windows.h"
#include "platform/tui/dialogs/file_dialog.h"
#include "resources/commands.h"
#include "tests/app/desktop_test_support.h"
#include "tests/platform/terminal/model_terminal.h"

namespace sumvelta {
namespace {

namespace fs = std::filesystem;
namespace tt = tui::testing;
using testing::BoxWords;
using testing::DesktopApp;
using testing::MatchesSnapshot;
using testing::ReadAll;
using testing::ScratchDirectory;

// Rows first to last (inclusive) of a screen text, each ending in "\n".
std::string Rows(const std::string& screen, int first, int last) {
  // Rows count from 0, so row 0 is the top line of the screen. A range that runs past the last row
  // simply gives fewer lines, and one wholly outside the text gives an empty string.
  std::istringstream in(screen);
  std::string out;
  int y = 0;
  for (std::string row; std::getline(in, row); ++y) {
    if (y >= first && y <= last) out += row + "\n";
  }
  return out;
}

// Columns 20 to 59 of rows first to last: a 40-column box centred on an
// 80-column screen.
std::string CentredBox(const std::string& screen, int first, int last) {
  // The columns have to be counted in characters, but the screen text is UTF-8, where a frame
  // character takes three bytes. So each row is decoded into code points, cut by index and encoded
  // again. One code point is taken as one screen column.
  std::istringstream in(Rows(screen, first, last));
  std::string out;
  for (std::string row; std::getline(in, row);) {
    std::u32string cells;
    for (std::size_t i = 0; i < row.size();) {
      const auto b = static_cast<unsigned char>(row[i]);
      // The lead byte gives the length of the sequence, and 0x7F >> n masks off its length bits.
      // For "═" (E2 95 90) n is 3 and the mask 0x0F, which leaves 2; the two further bytes add six
      // bits each, making 0x95 and then 0x2550. The row must hold whole sequences, as the further
      // bytes are taken unchecked.
      const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      char32_t c = n == 1 ? b : b & (0x7F >> n);
      for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (row[i + k] & 0x3F);
      cells += c;
      i += n;
    }
    std::string line;
    // A row with fewer than 60 characters gives a shorter line, and one with 20 or fewer gives an
    // empty line, so the number of lines stays that of the rows asked for.
    for (std::size_t x = 20; x < 60 && x < cells.size(); ++x) {
      const char32_t c = cells[x];
      // Back to UTF-8 in one, two or three bytes, which is enough for code points up to U+FFFF.
      // The frame characters take the last branch: 0x2550 becomes E2 95 90 again.
      if (c < 0x80) {
        line += static_cast<char>(c);
      } else if (c < 0x800) {
        line += static_cast<char>(0xC0 | (c >> 6));
        line += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        line += static_cast<char>(0xE0 | (c >> 12));
        line += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        line += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    out += line + "\n";
  }
  return out;
}

// The visible editor windows on the desktop, back to front.
std::vector<tui::TEditWindow*> VisibleEditors() {
  // The cast drops windows of other kinds, such as a calculator, and the sfVisible test drops the
  // hidden clipboard window, which is an editor too. The pointers are borrowed from the desktop's
  // own list, so they must not be used after a window closes; the tests call this again after such
  // changes.
  std::vector<tui::TEditWindow*> out;
  for (const auto& v : tui::TProgram::desktop->subviews()) {
    auto* w = dynamic_cast<tui::TEditWindow*>(v.get());
    if (w != nullptr && w->GetState(tui::sfVisible)) out.push_back(w);
  }
  return out;
}

// Keeps the order of the windows, so comparing the result with a list checks how the windows are
// stacked as well as which files they hold.
std::vector<std::string> FileNames(const std::vector<tui::TEditWindow*>& windows) {
  std::vector<std::string> names;
  for (const tui::TEditWindow* w : windows) names.push_back(w->editor->fileName());
  return names;
}

TEST(CommandLineFiles, OpenInOrderTheLastOnTopAMissingOneSaysSoAndAboutComesLast) {
  // The files are written and opened by relative names but expected under dir.path(), so this
  // relies on the scratch directory being the current one for as long as dir lives.
  ScratchDirectory dir("cmdline");
  std::ofstream("one.txt") << "the first file\n";
  std::ofstream("two.txt") << "the second file\n";
  const std::string missing = (dir.path() / "missing.txt").string();
  term::HeadlessTerminal t;
  DesktopApp app(t, nullptr, {"one.txt", "missing.txt", "two.txt"});
  // Each step runs inside the box that is waiting when the input runs dry, and has to close it
  // with a key. If it did not, the next step would find the same box still open instead of the one
  // it expects.
  app.Then([&] {
    // The missing file, under its full path, while the first one is open.
    const std::string screen = app.Screen();
    EXPECT_NE(screen.find(" Error "), std::string::npos) << screen;
    // Position 0 means that the box starts with this text, not merely that it holds it somewhere.
    // The final OK is the button, whose row lies inside the frame and so is read along with the
    // message.
    EXPECT_EQ(BoxWords(screen).find("Error reading file " + missing + ". File Not Found OK"), 0u)
        << screen;
    EXPECT_EQ(FileNames(VisibleEditors()), std::vector<std::string>{(dir.path() / "one.txt")});
    tt::Key(t, tui::kbEnter);
  });
  app.Then([&] {
    // About over both windows.
    const std::string screen = app.Screen();
    EXPECT_NE(screen.find("═ About ═"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Sumvelta for DOS"), std::string::npos) << screen;
    EXPECT_EQ(FileNames(VisibleEditors()),
              (std::vector<std::string>{dir.path() / "one.txt", dir.path() / "two.txt"}));
    tt::Key(t, tui::kbEnter);
  });
  app.RunUntilIdle();
  // Expectations inside a step that never ran would pass unnoticed, so the queue must be empty at
  // the end.
  EXPECT_FALSE(app.StepsLeft());
  const std::vector<tui::TEditWindow*> windows = VisibleEditors();
  ASSERT_EQ(windows.size(), 2u);
  // Both cover the whole desktop, without a number; the last is in front.
  for (const tui::TEditWindow* w : windows) {
    EXPECT_EQ(w->origin(), tui::TPoint(0, 0));
    EXPECT_EQ(w->size(), app.desktop->size());
    EXPECT_EQ(w->number, tui::wnNoNumber);
  }
  EXPECT_EQ(app.desktop->current(), windows.back());
  const std::string screen = app.Screen();
  // A window's origin is relative to the desktop, which begins on screen row 1. The title of a
  // window at (0, 0) is therefore looked for on row 1, and its first line of text on row 2.
  EXPECT_NE(Rows(screen, 1, 1).find((dir.path() / "two.txt").string()), std::string::npos)
      << screen;
  EXPECT_NE(Rows(screen, 2, 2).find("the second file"), std::string::npos) << screen;
}

TEST(CommandLineFiles, ADirectoryOrAWildcardRunsTheOpenDialogThere) {
  ScratchDirectory dir("cmdline-dialog");
  fs::create_directory("sub");
  std::ofstream("sub/inside.txt") << "inside\n";
  std::ofstream("top.txt") << "top\n";
  const fs::path sub = dir.path() / "sub";
  const struct {
    const char* argument;
    fs::path directory;  // where the dialog starts
    const char* pattern;
    const char* choose;  // the file picked in the dialog; null: cancelled
  } cases[] = {
      {"sub/", sub, "*.*", "inside.txt"},        {"sub", sub, "*.*", nullptr},
      {"*.txt", dir.path(), "*.txt", "top.txt"}, {"to?.txt", dir.path(), "to?.txt", nullptr},
      {"sub/*.txt", sub, "*.txt", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    term::HeadlessTerminal t;
    DesktopApp app(t, nullptr, {c.argument});
    app.Then([&] {
      const std::string screen = app.Screen();
      EXPECT_NE(screen.find("═ Open a File ═"), std::string::npos) << screen;
      const auto* dialog = dynamic_cast<const tui::TFileDialog*>(app.ModalView());
      // In a lambda a failed ASSERT leaves only this step, not the whole test. It is needed here
      // because the lines below use the pointer.
      ASSERT_NE(dialog, nullptr) << screen;
      EXPECT_EQ(dialog->directory(), c.directory.string());
      EXPECT_EQ(dialog->wildcard(), c.pattern);
      EXPECT_NE(screen.find(c.pattern), std::string::npos) << screen;  // in the name field
      if (c.choose != nullptr) {
        tt::Type(t, c.choose);
        tt::Key(t, tui::kbEnter);
      } else {
        tt::Key(t, tui::kbEsc);
      }
    });
    // About has to follow whether a file was picked or the dialog was cancelled, so this step is
    // the same for both.
    app.Then([&] {
      EXPECT_NE(app.Screen().find("═ About ═"), std::string::npos) << app.Screen();
      tt::Key(t, tui::kbEnter);
    });
    app.RunUntilIdle();
    EXPECT_FALSE(app.StepsLeft());
    if (c.choose != nullptr) {
      EXPECT_EQ(FileNames(VisibleEditors()),
                std::vector<std::string>{(c.directory / c.choose).string()});
    } else {
      EXPECT_TRUE(VisibleEditors().empty());
    }
  }
}

// Message boxes as the editors show them: 40 columns centred on rows 8 to 16.
TEST(EditorDialogHandler, EachMessageBoxAsShownWithItsAnswer) {
  // Not const, because its address is passed to the handler as a plain void*.
  std::string path = "/tmp/notes.txt";
  // The failures carry their errno value; the reason is the box's last line.
  const struct {
    tui::EditorDialog code;
    bool with_path;
    int error;        // for the failures: why
    const char* box;  // screen rows 8 to 16
    const char* answer;
    std::uint16_t result;
  } cases[] = {
      {tui::EditorDialog::kOutOfMemory, false, 0, "app/editor_desktop/out_of_memory_box", "\r",
       tui::cmOK},
      {tui::EditorDialog::kReadError, true, ENOENT, "app/editor_desktop/read_error_box", "\r",
       tui::cmOK},
      {tui::EditorDialog::kReadError, true, EMFILE, "app/editor_desktop/too_many_files_box", "\r",
       tui::cmOK},
      {tui::EditorDialog::kWriteError, true, ENOSPC, "app/editor_desktop/write_error_box", "\r",
       tui::cmOK},
      {tui::EditorDialog::kCreateError, true, EACCES, "app/editor_desktop/create_error_box", "\r",
       tui::cmOK},
      {tui::EditorDialog::kSaveModified, true, 0, "app/editor_desktop/save_modified_box", "y",
       tui::cmYes},
      {tui::EditorDialog::kSaveModified, true, 0, "app/editor_desktop/save_modified_box", "n",
       tui::cmNo},
      {tui::EditorDialog::kSaveUntitled, false, 0, "app/editor_desktop/save_untitled_box", "\x1b",
       tui::cmCancel},
      {tui::EditorDialog::kSearchFailed, false, 0, "app/editor_desktop/not_found_box", "\r",
       tui::cmOK},
      {tui::EditorDialog::kFileTooLarge, true, ENOMEM, "app/editor_desktop/too_large_box", "\r",
       tui::cmOK},
      {tui::EditorDialog::kChangedOnDisk, true, 0, "app/editor_desktop/changed_on_disk_box", "n",
       tui::cmNo},
      {tui::EditorDialog::kReadOnly, true, 0, "app/editor_desktop/read_only_box", "y", tui::cmYes},
      {tui::EditorDialog::kOpenLargeFile, true, 0, "app/editor_desktop/large_file_box", "n",
       tui::cmNo},
  };
  for (const auto& c : cases) {
    term::HeadlessTerminal t;
    DesktopApp app(t);
    // The About box that opens at the start has to be gone before the step is queued. The step
    // then runs inside the handler's own modal loop further down; queued any earlier, it would be
    // used up by RunUntilIdle before the handler had shown its box.
    tt::Key(t, tui::kbEnter);  // the About box
    app.RunUntilIdle();
    app.Then([&] {
      EXPECT_TRUE(MatchesSnapshot(CentredBox(app.Screen(), 8, 16), c.box))
          << static_cast<int>(c.code);
      // Enter and Esc are written as "\r" and "\x1b" in the table but must be sent as key codes;
      // the letters are typed as text and pick a button by its hot key.
      if (std::string(c.answer) == "\r") {
        tt::Key(t, tui::kbEnter);
      } else if (std::string(c.answer) == "\x1b") {
        tt::Key(t, tui::kbEsc);
      } else {
        tt::Type(t, c.answer);
      }
    });
    // The handler takes a void*, so the compiler cannot check that the record fits the code. The
    // four failures need a FileFailure with path and errno, the other codes with a path need the
    // std::string itself, and the rest get null. kFileTooLarge is among the failures, but
    // kOpenLargeFile passes the bare path.
    tui::FileFailure failure{path, c.error};
    const bool is_failure =
        c.code == tui::EditorDialog::kReadError || c.code == tui::EditorDialog::kWriteError ||
        c.code == tui::EditorDialog::kCreateError || c.code == tui::EditorDialog::kFileTooLarge;
    void* info = !c.with_path ? nullptr
                 : is_failure ? static_cast<void*>(&failure)
                              : static_cast<void*>(&path);
    EXPECT_EQ(EditorDialogHandler(c.code, info), c.result) << static_cast<int>(c.code);
  }
}

TEST(EditorDialogHandler, SaveAsFindAndReplaceRunTheirDialogsOnTheEditorsRecords) {
  ScratchDirectory dir("handler-dialogs");
  term::HeadlessTerminal t;
  DesktopApp app(t);
  tt::Key(t, tui::kbEnter);
  app.RunUntilIdle();

  // Save As: an untitled text starts on every file; the name comes back
  // whole, under the full path.
  std::string name;
  app.Then([&] {
    const std::string screen = app.Screen();
    EXPECT_NE(screen.find("═ Save file as ═"), std::string::npos) << screen;
    EXPECT_NE(screen.find("*.*"), std::string::npos) << screen;
    tt::Type(t, "saved.txt");
    tt::Key(t, tui::kbEnter);
  });
  // The handler returns only when its dialog has closed, so the step that answers it must be
  // queued before the call. The same order holds for each call below.
  EXPECT_NE(EditorDialogHandler(tui::EditorDialog::kSaveAs, &name), tui::cmCancel);
  EXPECT_EQ(name, (dir.path() / "saved.txt").string());
  // Cancelled: the name stays.
  app.Then([&] { tt::Key(t, tui::kbEsc); });
  EXPECT_EQ(EditorDialogHandler(tui::EditorDialog::kSaveAs, &name), tui::cmCancel);
  EXPECT_EQ(name, (dir.path() / "saved.txt").string());

  tui::TFindDialogRec find;
  app.Then([&] {
    EXPECT_NE(app.Screen().find("═ Find ═"), std::string::npos) << app.Screen();
    tt::Type(t, "needle");
    // Tab goes from the text to the check boxes, where the first one has the focus. One Down
    // reaches the second, and the blank ticks it, which sets bit 1: 1 << 1 is the 2 expected in
    // options.
    tt::Key(t, tui::kbTab);
    tt::Key(t, tui::kbDown);
    tt::Type(t, " ");  // whole words only
    tt::Key(t, tui::kbEnter);
  });
  EXPECT_EQ(EditorDialogHandler(tui::EditorDialog::kFind, &find), tui::cmOK);
  EXPECT_EQ(find.find, "needle");
  EXPECT_EQ(find.options, 2);

  tui::TReplaceDialogRec replace;
  replace.find = "old";
  // The first option is already set when the dialog opens. Three times Down reaches the fourth
  // box, whose bit is 1 << 3 = 8, so the result 1 | 8 shows that the dialog adds to the options it
  // was given.
  replace.options = 1;
  app.Then([&] {
    const std::string screen = app.Screen();
    EXPECT_NE(screen.find("═ Replace ═"), std::string::npos) << screen;
    EXPECT_NE(screen.find("old"), std::string::npos) << screen;
    tt::Key(t, tui::kbTab);
    tt::Type(t, "new");
    tt::Key(t, tui::kbTab);
    tt::Key(t, tui::kbDown);
    tt::Key(t, tui::kbDown);
    tt::Key(t, tui::kbDown);
    tt::Type(t, " ");  // replace all
    tt::Key(t, tui::kbEnter);
  });
  EXPECT_EQ(EditorDialogHandler(tui::EditorDialog::kReplace, &replace), tui::cmOK);
  EXPECT_EQ(replace.find, "old");
  EXPECT_EQ(replace.replace, "new");
  EXPECT_EQ(replace.options, 1 | 8);
  // A cancelled dialog leaves the record alone.
  app.Then([&] {
    tt::Type(t, "x");
    tt::Key(t, tui::kbEsc);
  });
  EXPECT_EQ(EditorDialogHandler(tui::EditorDialog::kReplace, &replace), tui::cmCancel);
  EXPECT_EQ(replace.find, "old");
}

// The replace prompt, 40 columns by 7 rows, below or above the cursor.
TEST(EditorDialogHandler, TheReplacePromptStandsClearOfTheCursorsRow) {
  // The box is 7 rows high. With its top on row 15 it fills rows 15 to 21, clear of cursor rows 1
  // and 10; with its top on row 2 it fills rows 2 to 8, clear of rows 11 and 22. Cursor rows 10
  // and 11 pin down where the place changes.
  const struct {
    int cursor_row;  // on the screen
    int top;         // the box's top screen row
  } cases[] = {{1, 15}, {10, 15}, {11, 2}, {22, 2}};
  for (const auto& c : cases) {
    term::HeadlessTerminal t;
    DesktopApp app(t);
    tt::Key(t, tui::kbEnter);
    app.RunUntilIdle();
    app.Then([&] {
      const std::string screen = app.Screen();
      EXPECT_TRUE(MatchesSnapshot(CentredBox(screen, c.top, c.top + 6),
                                  "app/editor_desktop/replace_prompt"))
          << c.cursor_row;
      // Nothing of it on the rows next to it, so never on the cursor's row.
      EXPECT_EQ(Rows(screen, c.top - 1, c.top - 1).find("═"), std::string::npos) << screen;
      EXPECT_EQ(Rows(screen, c.top + 7, c.top + 7).find("═"), std::string::npos) << screen;
      tt::Type(t, "n");
    });
    tui::TPoint cursor{5, c.cursor_row};
    EXPECT_EQ(EditorDialogHandler(tui::EditorDialog::kReplacePrompt, &cursor), tui::cmNo);
  }
}

TEST(EditorWindows, TileAndCascadeArrangeTheEditorsAndLeaveACalculatorAlone) {
  ScratchDirectory dir("tile");
  std::ofstream("a.txt") << "alpha\n";
  std::ofstream("b.txt") << "beta\n";
  term::HeadlessTerminal t;
  DesktopApp app(t);
  tt::Key(t, tui::kbEnter);
  app.RunUntilIdle();
  EXPECT_FALSE(tui::TView::CommandEnabled(cmTile));  // only the hidden clipboard
  ASSERT_NE(OpenEditorWindow("a.txt", true), nullptr);
  ASSERT_NE(OpenEditorWindow("b.txt", true), nullptr);
  // The calculator is opened last, so it is the current window when its pointer is taken; its
  // origin is noted before Tile to be compared after each command.
  tt::Key(t, tui::kbF4);
  app.RunUntilIdle();
  auto* calculator = app.desktop->current();
  ASSERT_EQ(dynamic_cast<tui::TEditWindow*>(calculator), nullptr);
  const tui::TPoint calculator_at = calculator->origin();
  EXPECT_TRUE(tui::TView::CommandEnabled(cmTile));
  EXPECT_TRUE(tui::TView::CommandEnabled(cmCascade));

  app.PutEvent(tui::TEvent::Command(cmTile));
  app.RunUntilIdle();
  std::vector<tui::TEditWindow*> editors = VisibleEditors();
  ASSERT_EQ(editors.size(), 2u);
  // Two tiled editors stand side by side, each half the desktop's width and its full height. Equal
  // sizes alone would also fit two windows on top of each other, hence the check that their
  // origins differ.
  const tui::TPoint half{app.desktop->size().x / 2, app.desktop->size().y};
  EXPECT_EQ(editors[0]->size(), half);
  EXPECT_EQ(editors[1]->size(), half);
  EXPECT_NE(editors[0]->origin(), editors[1]->origin());
  EXPECT_EQ(calculator->origin(), calculator_at);
  // The hidden clipboard keeps its place.
  EXPECT_EQ(ClipboardWindow()->size(), app.desktop->size());

  app.PutEvent(tui::TEvent::Command(cmCascade));
  app.RunUntilIdle();
  // Fetched again because an arrangement may change the stacking order. The editor at the back
  // goes to the top left corner, and the next is one column right and one row down.
  editors = VisibleEditors();
  EXPECT_EQ(editors[0]->origin(), tui::TPoint(0, 0));
  EXPECT_EQ(editors[1]->origin(), tui::TPoint(1, 1));
  EXPECT_EQ(calculator->origin(), calculator_at);
}

TEST(EditorWindows, ClosingAModifiedFileAsksAndDoesWhatTheAnswerSays) {
  // The x goes in before the first character, so a saved file reads "xkept". With "n" the window
  // closes and the change is lost; with Esc the window stays open, still modified, and the file on
  // disk is untouched.
  const struct {
    const char* answer;
    bool closed;
    const char* on_disk;
  } cases[] = {{"y", true, "xkept\n"}, {"n", true, "kept\n"}, {"\x1b", false, "kept\n"}};
  for (const auto& c : cases) {
    ScratchDirectory dir("close");
    std::ofstream("kept.txt") << "kept\n";
    const std::string path = (dir.path() / "kept.txt").string();
    term::HeadlessTerminal t;
    DesktopApp app(t);
    tt::Key(t, tui::kbEnter);
    app.RunUntilIdle();
    ASSERT_NE(OpenEditorWindow("kept.txt", true), nullptr);
    tt::Type(t, "x");
    // Both keys are only queued here. They are handled before the step below, as steps wait until
    // the input runs dry, so the step meets the question that closing brings up.
    tt::Key(t, tui::kbAltF3);
    app.Then([&] {
      const std::string screen = app.Screen();
      EXPECT_NE(screen.find(" Information "), std::string::npos) << screen;
      EXPECT_EQ(BoxWords(screen).find(path + " has been modified. Save? Yes"), 0u) << screen;
      if (*c.answer == '\x1b') {
        tt::Key(t, tui::kbEsc);
      } else {
        tt::Type(t, c.answer);
      }
    });
    app.RunUntilIdle();
    EXPECT_FALSE(app.StepsLeft());
    EXPECT_EQ(VisibleEditors().size(), c.closed ? 0u : 1u) << c.answer;
    EXPECT_EQ(ReadAll(path), c.on_disk) << c.answer;
    if (!c.closed) {
      EXPECT_TRUE(VisibleEditors().front()->editor->modified());
    }
  }
}

// A file the program writes again (a method's report) shows in the window
// already on it, read again and in front; a window with changes of its own
// is left as it is, with its changed-on-disk question, and a new one opens.
TEST(EditorWindows, AWrittenFileReusesItsUnchangedWindowOnly) {
  ScratchDirectory dir("written");
  const std::string path = (dir.path() / "report.out").string();
  std::ofstream("report.out") << "first\n";
  std::ofstream("other.txt") << "other\n";
  term::HeadlessTerminal t;
  DesktopApp app(t);
  tt::Key(t, tui::kbEnter);
  app.RunUntilIdle();
  const auto text = [](tui::TEditWindow* w) { return w->editor->model().Text(); };

  tui::TEditWindow* report = ShowWrittenFile("report.out");
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(text(report), "first\n");
  // Puts the cursor at the end, so that finding it at 0 later shows that the file was really read
  // again. The other window opened next covers the report, so that it has to be brought to the
  // front as well.
  tt::Key(t, tui::kbCtrlEnd);
  app.RunUntilIdle();
  ASSERT_NE(OpenEditorWindow("other.txt", true), nullptr);

  std::ofstream("report.out") << "second\nline\n";
  // The window was opened by a relative name and is asked for here by its full path; both must
  // lead to the same window.
  EXPECT_EQ(ShowWrittenFile(path), report);
  EXPECT_EQ(VisibleEditors().size(), 2u);
  EXPECT_EQ(tui::TProgram::desktop->current(), report);
  EXPECT_EQ(text(report), "second\nline\n");
  EXPECT_FALSE(report->editor->modified());
  EXPECT_EQ(report->editor->model().cursor(), 0u);

  // The report is the current window with its cursor at 0, so the x lands before "second" and
  // marks the text as modified. That is what keeps the next write from reusing this window.
  tt::Type(t, "x");
  app.RunUntilIdle();
  std::ofstream("report.out") << "third\n";
  tui::TEditWindow* fresh = ShowWrittenFile("report.out");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, report);
  EXPECT_EQ(VisibleEditors().size(), 3u);
  EXPECT_EQ(text(fresh), "third\n");
  EXPECT_EQ(text(report), "xsecond\nline\n");
  EXPECT_TRUE(report->editor->modified());
  // The next write goes to the new window; saving the changed one still asks.
  EXPECT_EQ(ShowWrittenFile("report.out"), fresh);
  // F2 goes to the current window, so the changed one has to be selected first. The file on disk
  // is newer than the text it was read from, which brings up the question; after "n" the disk must
  // still hold "third".
  report->Select();
  tt::Key(t, tui::kbF2);
  app.Then([&] {
    EXPECT_EQ(BoxWords(app.Screen()).find(path + " has been changed on disk. Overwrite it?"), 0u)
        << app.Screen();
    tt::Type(t, "n");
  });
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
  EXPECT_EQ(ReadAll(path), "third\n");
}

TEST(EditorWindows, ClosingModifiedUntitledTextAsksForANameOnYes) {
  ScratchDirectory dir("close-untitled");
  term::HeadlessTerminal t;
  DesktopApp app(t);
  tt::Key(t, tui::kbEnter);
  app.RunUntilIdle();
  app.PutEvent(tui::TEvent::Command(cmNew));
  app.RunUntilIdle();
  ASSERT_EQ(VisibleEditors().size(), 1u);
  tt::Type(t, "fresh");
  tt::Key(t, tui::kbAltF3);
  // Two dialogs follow each other here, so two steps are queued: "y" to the first leads to the
  // second, which asks for the name the text has never had.
  app.Then([&] {
    EXPECT_EQ(BoxWords(app.Screen()).find("Save untitled file? Yes"), 0u) << app.Screen();
    tt::Type(t, "y");
  });
  app.Then([&] {
    EXPECT_NE(app.Screen().find("═ Save file as ═"), std::string::npos) << app.Screen();
    tt::Type(t, "fresh.txt");
    tt::Key(t, tui::kbEnter);
  });
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
  EXPECT_TRUE(VisibleEditors().empty());
  EXPECT_EQ(ReadAll(dir.path() / "fresh.txt"), "fresh");
}

// A paste the terminal sent more of than a paste keeps goes in as far as it
// was kept, and then a message says how much that was; a whole one says
// nothing.
TEST(EditorWindows, APasteCutShortIsPastedAndSaysHowMuchWasKept) {
  term::HeadlessTerminal t;
  DesktopApp app(t);
  tt::Key(t, tui::kbEnter);
  app.RunUntilIdle();
  app.PutEvent(tui::TEvent::Command(cmNew));
  app.Then([&] {
    t.Feed(term::PasteEvent{"whole"});
    // The second value is the number of bytes lost: 5 kept and 12 lost make the "5 of 17" in the
    // message. Both pastes are fed in one step, but only one box is answered, so a message for the
    // whole paste would turn up in shown instead.
    t.Feed(term::PasteEvent{" kept", 12});
  });
  std::string shown;
  app.Then([&] {
    shown = BoxWords(app.Screen());
    tt::Key(t, tui::kbEnter);
  });
  app.RunUntilIdle();
  EXPECT_TRUE(shown.starts_with("The paste was too long: only its first 5 of 17 bytes were kept."))
      << shown;
  ASSERT_EQ(VisibleEditors().size(), 1u);
  EXPECT_EQ(VisibleEditors()[0]->editor->model().Text(), "whole kept");
  EXPECT_EQ(tui::TProgram::desktop->current(), VisibleEditors()[0]) << "the editor goes on";
}

}  // namespace
}  // namespace sumvelta

namespace sumvelta {
namespace {

// On a terminal that inserts, deletes and scrolls, what the desktop sends
// for each key, replayed on a model terminal, shows the desktop's screen:
// typing, deleting, Enter and joining lines, scrolling by lines and pages
// in an editor, then a long calculator entry, whose keys cost no more than
// 40 bytes each.
TEST(EditorOnAnXterm, EveryKeyShowsTheDesktopsScreen) {
  ScratchDirectory dir("xterm-keys");
  {
    // The inner block closes the file, so its text is on disk before the desktop opens it. Its 80
    // lines are more than the screen's 25 rows, so moving and paging through it must scroll.
    std::ofstream file("long.txt");
    for (int i = 1; i <= 80; ++i) {
      file << "  " << i << "   x = " << 1.0 / i << "   f(x) = x^3 + 4*x^2 - 10   step " << 7 * i
           << "\n";
    }
  }
  term::HeadlessTerminal t;
  term::RenderOptions options;
  options.editing = term::EditingCaps::Xterm();
  t.set_render_options(options);
  // Set before the desktop is built, so that the bytes kept include its first drawing. The model
  // starts out empty and can match the screen only if it is played everything from the beginning.
  t.set_keep_frames(true);
  DesktopApp app(t, nullptr, {"long.txt"});
  term::testing::ModelTerminal model(80, 25);
  std::size_t played = 0;
  // Presses the key `times` times; the bytes of the last.
  auto press = [&](std::uint16_t code, int times = 1) {
    std::size_t bytes = 0;
    for (int i = 0; i < times && !HasFailure(); ++i) {
      tt::Key(t, code);
      app.RunUntilIdle();
      model.Play(std::string_view(t.frames_written()).substr(played));
      bytes = t.frames_written().size() - played;
      played = t.frames_written().size();
      EXPECT_TRUE(term::testing::ShowsFrame(model, t.shown(),
                                            {t.cursor_x(), t.cursor_y(), t.cursor_visible()}))
          << "after key " << std::hex << code;
    }
    return bytes;
  };
  press(tui::kbEnter);  // the About box
  press(tui::kbDown, 8);
  press(tui::kbRight, 10);
  for (char c : std::string("typed in")) press(tui::KeyCodeFor(c));
  press(tui::kbBack, 3);
  press(tui::kbDel, 3);
  press(tui::kbEnter, 2);
  press(tui::kbBack, 2);
  // More steps than the screen has rows, so the cursor runs into the edge and the text scrolls
  // line by line, first down and then back up.
  press(tui::kbDown, 30);
  press(tui::kbUp, 30);
  press(tui::kbPgDn, 3);
  press(tui::kbPgUp, 2);
  press(tui::kbF4);  // a calculator
  for (char c : std::string("1234567890123456789+x^2*sqrt(3)")) {
    const std::size_t bytes = press(tui::KeyCodeFor(c));
    EXPECT_LE(bytes, 40u) << "typing " << c;
  }
  // These are the final bytes of the control sequences for inserting characters (CSI @) and
  // inserting lines (CSI L). They must have been used at least once, or the test would also pass
  // with a desktop that merely redraws its rows.
  EXPECT_NE(model.edits().find('@'), std::string::npos);
  EXPECT_NE(model.edits().find('L'), std::string::npos);
}

}  // namespace
}  // namespace sumvelta
