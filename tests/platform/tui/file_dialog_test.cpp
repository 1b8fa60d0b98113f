// The file and change-directory dialogs on a fixture directory, and the
// names and listings they read.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "tests/platform/tui/file_fixture.h"
#include "tests/platform/tui/tui_test_support.h"

namespace tui {
namespace {

using testing::FileFixture;
using testing::ScriptedApp;

// The constructor does the whole setup, so a test only declares a terminal and then an app on it.
// The terminal must come first: the app keeps working on it and has to be destroyed before it.
class DialogApp : public ScriptedApp {
 public:
  explicit DialogApp(term::HeadlessTerminal& t) : ScriptedApp(t) {
    // Every app starts with the history cleared, so what a test types into a name field cannot
    // turn up in a later test.
    InitViews();
    ClearHistory();
  }
};

// Where the centred file dialog's parts are on an 80 x 25 screen: the
// dialog's top left corner is at (6, 3).
constexpr int kListX = 6 + 3;
// Entry n of the list's first column, counted from 0, is on row kListY + n. A click at kListY + 2
// is on screen row 11 and hits the third entry.
constexpr int kListY = 3 + 6;
// This is screen row 20. The row above it holds the directory joined with the wildcard, which the
// refilter test reads as kPaneRow - 1.
constexpr int kPaneRow = 3 + 17;

// Returns a whole screen row as the snapshot has it. There is no range check, so y must be a row
// of the terminal.
std::string Row(const term::HeadlessTerminal& t, int y) {
  return t.snapshot()[static_cast<std::size_t>(y)];
}

// The w cells from (x, y) as text.
std::string Cells(const term::HeadlessTerminal& t, int x, int y, int w) {
  std::string out;
  // Each cell holds one character, but it is appended as UTF-8, so the result can have more than w
  // bytes when a cell is not ASCII.
  for (int i = 0; i < w; ++i) term::AppendUtf8(out, t.shown().at(x + i, y).ch);
  return out;
}

// The information pane's second row.
std::string PaneRow(const term::HeadlessTerminal& t) {
  // The cells start one column inside the dialog's left edge at 6. Expected texts must be exactly
  // 47 characters long, with the blank at each end.
  return Cells(t, 7, kPaneRow, 47);
}

// The names in a listing, as the list shows them.
std::vector<std::string> Names(const std::vector<TFileEntry>& entries) {
  std::vector<std::string> out;
  // The text differs from the stored name: a directory gets a slash at its end, so the entry named
  // ".." is compared as "../".
  for (const TFileEntry& e : entries) out.push_back(TFileList::EntryText(e));
  return out;
}

// By default a typed file has to exist. Tests that accept a new name, as a save dialog does, pass
// 0 instead.
std::unique_ptr<TFileDialog> OpenDialog(std::uint16_t options = fdMustExist) {
  return std::make_unique<TFileDialog>("*.*", "Open a File", "~N~ame", "~O~pen", cmFileOpen, 100,
                                       options);
}

// Runs the dialog with the record through the steps (one each time the
// input runs dry) and returns the command that ended it.
std::uint16_t RunDialog(DialogApp& app, std::unique_ptr<TDialog> dialog, TDataRecord* record,
                        const std::vector<std::function<void()>>& steps) {
  // The steps are queued before the dialog starts because ExecuteDialog returns only when the
  // dialog has ended. The last step must therefore send something that ends it. Keys sent in one
  // step are handled before the next step runs, which is why a check on their effect belongs in
  // the following step.
  for (const auto& step : steps) app.Then(step);
  // The dialog is handed over here. A raw pointer a test took before the call is meant for use
  // inside the steps, while the dialog is still running.
  return app.ExecuteDialog(std::move(dialog), record);
}

// A wildcard may be a list separated by semicolons, and a name matches when one of its patterns
// does.
TEST(FileNames, WildcardsMatchAsUsersOfFileDialogsExpect) {
  struct Case {
    const char* name;
    const char* wildcard;
    bool matches;
  };
  // Blanks around a pattern are dropped, so "*.out; *.in" still finds x.in. A list of nothing but
  // blanks and separators, " ; ", has no pattern left and matches no name. A question mark stands
  // for exactly one character: data1.in fits data?.in and data12.in does not.
  const Case cases[] = {
      {"notes", "*.*", true},  // every file, also one without a dot
      {"a.b.c", "*.*", true},           {"notes", "*", true},
      {"DEFAULT.IN", "*.in", true},  // letter case is ignored
      {"default.out", "*.in", false},   {"x.in", "*.out; *.in", true},
      {"x.txt", "*.out;*.in", false},   {"data1.in", "data?.in", true},
      {"data12.in", "data?.in", false}, {"x", " ; ", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.name, c.wildcard), c.matches) << c.name << " " << c.wildcard;
  }
  EXPECT_TRUE(IsWildcard("*.in"));
  EXPECT_TRUE(IsWildcard("dir/a?c"));
  // Square brackets are ordinary characters here, so a name with them is taken as a file and not
  // as a filter.
  EXPECT_FALSE(IsWildcard("file[1].txt"));
}

// File names are UTF-8 bytes on disk and single code page bytes in the views. What has no place in
// the code page becomes a question mark, and that step cannot be undone.
TEST(FileNames, NamesShowInTheCodePageAndGoBack) {
  struct Case {
    std::string raw;
    std::string shown;
    bool back;  // FileSystemName(shown) gives raw again
  };
  // In the second row the two bytes C3 A9 become the one byte 82 and turn back into the same two.
  // In the last three rows a question mark has replaced the original bytes, so the way back gives
  // another name.
  const Case cases[] = {
      {"plain.txt", "plain.txt", true},
      {"caf\xC3\xA9.in", "caf\x82.in", true},  // é is in the code page
      {"\xE2\x82\xAC.txt", "?.txt", false},    // € is not
      {"line\nend", "line?end", false},        // a control character
      {"bad\xFF", "bad?", false},              // broken UTF-8
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplayName(c.raw), c.shown) << c.raw;
    // The comparison is itself compared with the expected flag, so the rows marked false must
    // really fail to come back.
    EXPECT_EQ(FileSystemName(c.shown) == c.raw, c.back) << c.raw;
  }
  // The result fills the width exactly: nine characters and the mark make 10.
  EXPECT_EQ(FitText("averylongname.txt", 10), "averylong\xAF");
  // A directory keeps its slash so that it can still be told from a file: eight characters, the
  // mark and the slash make 10.
  EXPECT_EQ(FitText("averylongdirectory/", 10), "averylon\xAF/");
  EXPECT_EQ(FitText("short/", 10), "short/");
  EXPECT_EQ(FitPathLeft("/home/user/work/*.*", 12), ".../work/*.*");
}

TEST(FileNames, PathsResolveFromTheDirectory) {
  ::setenv("HOME", "/home/student", 1);
  struct Case {
    const char* dir;
    const char* name;
    const char* path;
  };
  // The test creates none of these directories, so the dots have to be resolved from the text
  // alone. Going up from the root stays at the root, and a slash at the end is dropped. A leading
  // tilde takes its value from HOME, set just above.
  const Case cases[] = {
      {"/work", "a.in", "/work/a.in"},
      {"/work", "sub/", "/work/sub"},
      {"/work", "../x.in", "/x.in"},
      {"/work", "/etc/hosts", "/etc/hosts"},
      {"/work", "..", "/"},
      {"/", "..", "/"},
      {"/work", "~/notes", "/home/student/notes"},
      {"/work", "~", "/home/student"},
      {"/work", "./a/./b/../c", "/work/a/c"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolvePath(c.dir, c.name), c.path) << c.name;
  EXPECT_EQ(ParentPath("/work/a.in"), "/work");
  // A file directly below the root has "/" as its parent and not an empty string.
  EXPECT_EQ(ParentPath("/a.in"), "/");
}

// The order ignores letter case: docs/ comes before Examples/ although a capital E sorts first by
// byte value.
TEST(FileListing, DirectoriesFirstThenMatchingFilesHiddenOnesLeftOut) {
  FileFixture fixture;
  std::vector<TFileEntry> entries;
  ASSERT_EQ(ReadFileEntries(fixture.work(), "*.*", entries), 0);
  EXPECT_EQ(Names(entries),
            (std::vector<std::string>{"../", "docs/", "Examples/", "alpha.txt", "Beta.IN",
                                      "default.out", "notes", "zeta.in"}));
  // The same vector is read into again, so this also shows that a successful read replaces the old
  // entries and does not add to them.
  ASSERT_EQ(ReadFileEntries(fixture.work(), "*.in", entries), 0);
  // The wildcard filters files only. Directories stay in the list whatever it says, or there would
  // be no way to move on from a filtered list.
  EXPECT_EQ(Names(entries),
            (std::vector<std::string>{"../", "docs/", "Examples/", "Beta.IN", "zeta.in"}));
  // A wildcard that asks for dot files shows them.
  ASSERT_EQ(ReadFileEntries(fixture.work(), ".*", entries), 0);
  // The pattern brings in .git/ as well as .hidden, while docs/ and Examples/ stay because
  // directories are not matched against it.
  EXPECT_EQ(Names(entries),
            (std::vector<std::string>{"../", ".git/", "docs/", "Examples/", ".hidden"}));
  EXPECT_EQ(entries.back().size, 3);
  // The root has no way up.
  ASSERT_EQ(ReadFileEntries("/", "*.*", entries), 0);
  ASSERT_FALSE(entries.empty());
  // This compares the stored name, which has no slash, and not the text the list would show.
  EXPECT_NE(entries.front().name, "..");

  // The copy is taken from a good listing so that the two failing reads below have something to
  // damage.
  const std::vector<TFileEntry> kept = entries;
  EXPECT_EQ(ReadFileEntries(fixture.work() + "/nowhere", "*.*", entries), ENOENT);
  EXPECT_EQ(ReadFileEntries(fixture.work() + "/notes", "*.*", entries), ENOTDIR);
  // A failed read returns the errno value and leaves the caller's entries alone, so a dialog can
  // go on showing its old list.
  EXPECT_EQ(entries, kept);
  // Here the names come bare: no way up, no slash at the end, and hidden directories such as .git
  // are left out.
  EXPECT_EQ(ReadSubdirectories(fixture.work()), (std::vector<std::string>{"docs", "Examples"}));
}

TEST(FileDialog, AWildcardRefiltersTheListAndTheDialogStays) {
  FileFixture fixture;
  term::HeadlessTerminal t;
  DialogApp app(t);
  auto dialog = OpenDialog();
  // The pointer has to be taken before the dialog is moved into RunDialog; afterwards the
  // unique_ptr is empty.
  TFileDialog* d = dialog.get();
  // The record works both ways: its text fills the name field when the dialog opens and, when a
  // file is chosen, it receives the full path.
  TDataRecord record{std::string("*.*")};
  const std::uint16_t result = RunDialog(
      app, std::move(dialog), &record,
      {[&] {
         testing::Type(t, "*.IN");  // replaces the selected "*.*"
         testing::Key(t, kbEnter);
       },
       [&] {
         EXPECT_EQ(Names(d->fileList->entries()),
                   (std::vector<std::string>{"../", "docs/", "Examples/", "Beta.IN", "zeta.in"}));
         // The field keeps the wildcard as it was typed, in capitals, although matching ignores
         // case and also finds zeta.in.
         EXPECT_EQ(d->fileName->data, "*.IN");
         EXPECT_NE(Row(t, kPaneRow - 1).find(fixture.work() + "/*.IN"), std::string::npos);
         // A wildcard with a directory part goes there too.
         testing::Type(t, "docs/*.txt");
         testing::Key(t, kbEnter);
       },
       [&] {
         EXPECT_EQ(d->directory(), fixture.work() + "/docs");
         EXPECT_EQ(d->wildcard(), "*.txt");
         EXPECT_EQ(d->fileName->data, "*.txt");
         testing::Key(t, kbEsc);
       }});
  EXPECT_EQ(result, cmCancel);
  // The dialog keeps a directory of its own, so browsing to docs must not move the process out of
  // the fixture's directory.
  EXPECT_EQ(CurrentDirectory(), fixture.work());
}

TEST(FileDialog, ChangesIntoDirectoriesAndBackWithoutChangingTheProcess) {
  FileFixture fixture;
  term::HeadlessTerminal t;
  DialogApp app(t);
  auto dialog = OpenDialog();
  TFileDialog* d = dialog.get();
  TDataRecord record{std::string("*.*")};
  RunDialog(app, std::move(dialog), &record,
            {[&] {
               testing::Type(t, "docs/");
               testing::Key(t, kbEnter);
             },
             [&] {
               EXPECT_EQ(d->directory(), fixture.work() + "/docs");
               // The directory has no subdirectories and no visible files, so only the way up is
               // left.
               EXPECT_EQ(Names(d->fileList->entries()), std::vector<std::string>{"../"});
               EXPECT_EQ(d->fileName->data, "*.*");  // the field offers the wildcard again
               testing::Type(t, "..");
               testing::Key(t, kbEnter);
             },
             [&] {
               EXPECT_EQ(d->directory(), fixture.work());
               // A double click on a directory entry goes into it.
               testing::Click(t, kListX + 2, kListY + 2);
               // Two clicks on the same cell make the double click. Row 2 of the list is
               // Examples/, after ../ and docs/.
               testing::Click(t, kListX + 2, kListY + 2);
             },
             [&] {
               EXPECT_EQ(d->directory(), fixture.work() + "/Examples");
               // The list kept the focus: the field shows its first entry.
               EXPECT_EQ(d->fileName->data, "../");
               testing::Key(t, kbEnter);  // Enter acts on that entry
             },
             [&] {
               EXPECT_EQ(d->directory(), fixture.work());
               testing::Key(t, kbEsc);
             }});
  // The dialog has changed directory four times by now, and the process's own directory is still
  // the one the fixture set.
  EXPECT_EQ(CurrentDirectory(), fixture.work());
}

// Each way of choosing a file has to give the same result: the command the dialog was built with,
// and an absolute path in the record.
TEST(FileDialog, ChoosingAFileEndsWithTheButtonsCommandAndTheFullPath) {
  FileFixture fixture;
  struct Case {
    const char* what;
    std::function<void(term::HeadlessTerminal&)> input;
    std::string path;  // below the fixture's work directory
  };
  const Case cases[] = {
      {"typed name",
       [](auto& t) {
         testing::Type(t, "alpha.txt");
         testing::Key(t, kbEnter);
       },
       "/alpha.txt"},
      {"relative path",
       [](auto& t) {
         testing::Type(t, "docs/../zeta.in");
         testing::Key(t, kbEnter);
       },
       "/zeta.in"},
      {"Enter on a list entry",
       [](auto& t) {
         testing::Key(t, kbTab);
         // Four steps down from "../" pass docs/, Examples/ and alpha.txt and reach Beta.IN.
         for (int i = 0; i < 4; ++i) testing::Key(t, kbDown);
         testing::Key(t, kbEnter);
       },
       "/Beta.IN"},
      {"double click on a file",
       [](auto& t) {
         // Row 5 of the list is default.out, counting from "../" as row 0.
         testing::Click(t, kListX + 2, kListY + 5);
         testing::Click(t, kListX + 2, kListY + 5);
       },
       "/default.out"},
      {"Space on a list entry typed to",
       [](auto& t) {
         testing::Key(t, kbTab);
         // Letters typed in the list search it: "no" moves the focus to notes, and the space then
         // chooses that entry.
         testing::Type(t, "no");
         testing::Key(t, kbSpace);
       },
       "/notes"},
  };
  for (const Case& c : cases) {
    // The second value shows that the dialog returns the command it was given and not a fixed
    // cmFileOpen. It is written as a uint16_t because a braced list in a range for needs elements
    // of one type, and a plain 808 would be an int.
    for (std::uint16_t command : {cmFileOpen, std::uint16_t{808}}) {
      term::HeadlessTerminal t;
      DialogApp app(t);
      auto dialog =
          std::make_unique<TFileDialog>("*.*", "Print", "~N~ame", "~P~rint", command, 100, 0);
      TDataRecord record{std::string("*.*")};
      EXPECT_EQ(RunDialog(app, std::move(dialog), &record, {[&] { c.input(t); }}), command)
          << c.what;
      // The record is compared as a whole, so it must hold a single string with the path resolved,
      // without "docs/..".
      EXPECT_EQ(record, TDataRecord{fixture.work() + c.path}) << c.what;
    }
  }
  // An absolute path anywhere.
  term::HeadlessTerminal t;
  DialogApp app(t);
  TDataRecord record{std::string("*.*")};
  // This path is absolute but not in its shortest form. The result must be the resolved path,
  // work/notes.
  const std::string elsewhere = fixture.root() + "/work/docs/../notes";
  EXPECT_EQ(RunDialog(app, OpenDialog(), &record, {[&] {
                        testing::Type(t, elsewhere);
                        testing::Key(t, kbEnter);
                      }}),
            cmFileOpen);
  EXPECT_EQ(record, TDataRecord{fixture.work() + "/notes"});
}

TEST(FileDialog, TheFocusedEntryFillsTheNameFieldAndThePane) {
  FileFixture fixture;
  term::HeadlessTerminal t;
  DialogApp app(t);
  auto dialog = OpenDialog();
  TFileDialog* d = dialog.get();
  TDataRecord record{std::string("*.*")};
  RunDialog(app, std::move(dialog), &record,
            {[&] {
               // The first entry before anything is focused.
               EXPECT_EQ(PaneRow(t), " ../              Directory  2024-03-05  14:30 ");
               EXPECT_EQ(d->fileName->data, "*.*");  // the field has the focus and keeps its text
               testing::Key(t, kbAltF);              // the list, by its label
               // The letter is small and the entry starts with a capital, so the search in the
               // list ignores case too.
               testing::Type(t, "b");                // jumps to Beta.IN
             },
             [&] {
               EXPECT_EQ(d->fileName->data, "Beta.IN");
               EXPECT_EQ(PaneRow(t), " Beta.IN                100  2024-03-05  14:30 ");
               testing::Key(t, kbRight);  // the next column: nothing there, the last entry
             },
             [&] {
               EXPECT_EQ(d->fileName->data, "zeta.in");
               EXPECT_EQ(PaneRow(t), " zeta.in                  7  2024-03-05  14:30 ");
               testing::Key(t, kbAltN);  // back to the name field
             },
             [&] {
               EXPECT_EQ(d->current(), d->fileName);
               // Leaving the list does not put the wildcard back: the name of the entry last
               // focused stays in the field, ready to be edited.
               EXPECT_EQ(d->fileName->data, "zeta.in");
               testing::Key(t, kbEsc);
             }});
  (void)fixture;
}

TEST(FileDialog, WhatCannotBeOpenedGivesAMessageAndTheDialogStays) {
  FileFixture fixture;
  struct Case {
    std::uint16_t options;
    const char* typed;
    const char* first_line;  // of the message
  };
  // A slash at the end asks for a directory, so "notes/" fails because notes is a file. The option
  // only decides whether the file must exist: with 0 a new name is accepted, but its directory
  // still has to be there.
  const Case cases[] = {
      {fdMustExist, "nowhere/", "Cannot read the directory"},
      {fdMustExist, "notes/", "Cannot read the directory"},
      {fdMustExist, "missing.txt", "Cannot find the file"},
      {0, "nowhere/new.txt", "Cannot find the directory"},
  };
  for (const Case& c : cases) {
    term::HeadlessTerminal t;
    DialogApp app(t);
    auto dialog = OpenDialog(c.options);
    TFileDialog* d = dialog.get();
    TDataRecord record{std::string("*.*")};
    // The flag is set inside a step and checked after the run, so the test also fails if the
    // message step never finds its text.
    bool shown = false;
    const std::uint16_t result =
        RunDialog(app, std::move(dialog), &record,
                  {[&] {
                     testing::Type(t, c.typed);
                     testing::Key(t, kbEnter);
                   },
                   [&] {
                     shown = app.Screen().find(c.first_line) != std::string::npos;
                     testing::Key(t, kbEnter);  // closes the message
                   },
                   [&] {
                     EXPECT_EQ(d->directory(), fixture.work()) << c.typed;
                     EXPECT_EQ(d->fileName->data, c.typed) << c.typed;  // nothing typed is lost
                     testing::Key(t, kbEsc);
                   }});
    EXPECT_TRUE(shown) << c.typed;
    EXPECT_EQ(result, cmCancel) << c.typed;
  }
  // A new name in an existing directory is fine for saving.
  term::HeadlessTerminal t;
  DialogApp app(t);
  TDataRecord record{std::string("*.*")};
  EXPECT_EQ(RunDialog(app, OpenDialog(0), &record, {[&] {
                        testing::Type(t, "docs/new.txt");
                        testing::Key(t, kbEnter);
                      }}),
            cmFileOpen);
  EXPECT_EQ(record, TDataRecord{fixture.work() + "/docs/new.txt"});
}

TEST(FileDialog, AMessageAboutALongPathShowsAllOfIt) {
  FileFixture fixture;
  // The name is much wider than the 80 column screen, so the message has to break it over several
  // lines.
  const std::string name(130, 'd');
  term::HeadlessTerminal t;
  DialogApp app(t);
  TDataRecord record{std::string("*.*")};
  std::string shown;  // the box's text without its blanks and frame
  RunDialog(app, OpenDialog(), &record,
            {[&] {
               testing::Type(t, name + "/");
               testing::Key(t, kbEnter);
             },
             [&] {
               // A box 76 wide, centred on the desktop.
               for (int y = 1; y < 24; ++y) {
                 for (int x = 3; x < 77; ++x) {
                   const char32_t c = t.shown().at(x, y).ch;
                   // Dropping blanks and everything outside ASCII removes the frame and the
                   // padding, and joins the broken lines again. The comparison then does not
                   // depend on where the lines break.
                   if (c > U' ' && c < 0x80) shown += static_cast<char>(c);
                 }
               }
               testing::Key(t, kbEnter);
             },
             [&] { testing::Key(t, kbEsc); }});
  // The expected reason is written without blanks because the loop above took them out of the
  // screen text.
  EXPECT_NE(shown.find(fixture.work() + "/" + name + ":Nosuchfileordirectory."), std::string::npos)
      << shown;
}

TEST(FileDialog, TheRecordTakesPathsAndKeepsThemWhole) {
  FileFixture fixture;
  // A path far longer than the field: the dialog opens in its directory with
  // the name in the field, and OK gives the whole path back.
  const std::string name(150, 'n');
  term::HeadlessTerminal t;
  DialogApp app(t);
  auto dialog = OpenDialog(0);
  TFileDialog* d = dialog.get();
  TDataRecord record{fixture.work() + "/docs/" + name};
  EXPECT_EQ(RunDialog(app, std::move(dialog), &record, {[&] {
                        EXPECT_EQ(d->directory(), fixture.work() + "/docs");
                        // The field holds all 150 characters even though it can show only part of
                        // them.
                        EXPECT_EQ(d->fileName->data, name);
                        testing::Key(t, kbEnter);
                      }}),
            cmFileOpen);
  EXPECT_EQ(record, TDataRecord{fixture.work() + "/docs/" + name});

  struct Case {
    std::string in;
    std::string directory;
    std::string field;
  };
  // An existing directory opens with the dialog's own wildcard in the field. When the directory of
  // a path cannot be read, as with /nowhere, the dialog stays where it was and keeps the whole
  // text in the field.
  const Case cases[] = {
      {"*.in", fixture.work(), "*.in"},
      {"docs/*.txt", fixture.work() + "/docs", "*.txt"},
      {"DEFAULT.IN", fixture.work(), "DEFAULT.IN"},
      {fixture.work() + "/Examples", fixture.work() + "/Examples", "*.*"},
      {"/nowhere/x.in", fixture.work(), "/nowhere/x.in"},
  };
  for (const Case& c : cases) {
    // No app and no terminal are needed here: SetData alone reads the directory and fills the
    // field.
    TFileDialog dialog("*.*", "Save file as", "~N~ame", "O~K~", cmFileOpen, 101, 0);
    std::size_t next = 0;
    dialog.SetData({c.in}, next);
    // SetData moves the index past the items it used, and this dialog uses exactly one.
    EXPECT_EQ(next, 1u);
    EXPECT_EQ(dialog.directory(), c.directory) << c.in;
    EXPECT_EQ(dialog.fileName->data, c.field) << c.in;
  }
}

TEST(ChDirDialog, ChdirShowsRevertReturnsAndOKChangesTheDirectory) {
  FileFixture fixture;
  term::HeadlessTerminal t;
  DialogApp app(t);
  auto dialog = std::make_unique<TChDirDialog>(101);
  TChDirDialog* d = dialog.get();
  // The tree is read afresh on each call, so a step sees the lines as they are after the last key.
  auto tree = [&] {
    std::vector<std::string> lines;
    for (const TDirEntry& e : d->dirList->entries()) lines.push_back(e.text);
    return lines;
  };
  const std::uint16_t result = RunDialog(
      app, std::move(dialog), nullptr,
      {[&] {
         EXPECT_EQ(d->dirInput->data, "");
         // When the dialog opens, the focus in the tree is on the process's current directory,
         // while the input field is empty.
         EXPECT_EQ(d->dirList->entries()[static_cast<std::size_t>(d->dirList->current())].path,
                   fixture.work());
         testing::Type(t, "docs");
         testing::Key(t, kbAltC);  // Chdir
       },
       [&] {
         EXPECT_EQ(d->shown(), fixture.work() + "/docs");
         // Each level is indented two more columns than the one above. The last literal is split
         // after C4 because a hex escape takes in every hex digit that follows, and the d of docs
         // is one. The same holds for the E of Examples further down.
         EXPECT_EQ(tree(), (std::vector<std::string>{"/", "\xC0\xC4tmp",
                                                     "  \xC0\xC4svfd-" + fixture.Expand("NNNNNNN"),
                                                     "    \xC0\xC4work",
                                                     "      \xC0\xC4"
                                                     "docs"}));
         EXPECT_EQ(CurrentDirectory(), fixture.work());  // only shown so far
         testing::Key(t, kbAltR);                        // Revert
       },
       [&] {
         EXPECT_EQ(d->shown(), fixture.work());
         // The shown directory's subdirectories follow it in order, so Examples, the last of them,
         // ends the tree.
         EXPECT_EQ(tree().back(),
                   "      \xC0\xC4"
                   "Examples");
         // In the tree: the focused entry fills the field; Space shows it.
         testing::Key(t, kbAltT);
         // The focus starts on the shown directory, work, and one step down reaches docs.
         testing::Key(t, kbDown);
       },
       [&] {
         EXPECT_EQ(d->dirInput->data, fixture.work() + "/docs");
         testing::Key(t, kbDown);
         // Moving the focus only fills the field. The space is what makes Examples the shown
         // directory.
         testing::Key(t, kbSpace);
       },
       [&] {
         EXPECT_EQ(d->shown(), fixture.work() + "/Examples");
         testing::Key(t, kbEnter);  // OK
       }});
  EXPECT_EQ(result, cmOK);
  // Only OK changes the directory of the process. Chdir and Revert before it changed nothing but
  // the view.
  EXPECT_EQ(CurrentDirectory(), fixture.work() + "/Examples");
}

// The message box over the dialog, as the screen shows it.
std::string BoxRows(const term::HeadlessTerminal& t) {
  std::string out;
  // The box is taken from fixed places: 40 columns from 20 and the rows 8 to 16.
  for (int y = 8; y <= 16; ++y) out += Cells(t, 20, y, 40) + "\n";
  return out;
}

TEST(ChDirDialog, ADirectoryThatCannotBeEnteredGivesAMessageAndTheDialogStays) {
  FileFixture fixture;
  // Both ways of entering a directory are held to the same snapshot, so they must give the same
  // message.
  for (std::uint16_t key : {kbAltC, kbEnter}) {  // Chdir, OK
    term::HeadlessTerminal t;
    DialogApp app(t);
    auto dialog = std::make_unique<TChDirDialog>(101);
    TChDirDialog* d = dialog.get();
    const std::uint16_t result =
        RunDialog(app, std::move(dialog), nullptr,
                  {[&] {
                     testing::Type(t, "notes");
                     testing::Key(t, key);
                   },
                   [&] {
                     // The fixture's path differs from run to run, so it is masked before the
                     // comparison.
                     EXPECT_TRUE(testing::MatchesSnapshot(
                         fixture.Mask(BoxRows(t)), "platform/tui/file_dialog/cannot_change"));
                     testing::Key(t, kbEnter);
                   },
                   [&] {
                     EXPECT_EQ(d->shown(), fixture.work());
                     // The rejected name stays in the field, where the user can correct it.
                     EXPECT_EQ(d->dirInput->data, "notes");
                     testing::Key(t, kbEsc);
                   }});
    EXPECT_EQ(result, cmCancel);
    EXPECT_EQ(CurrentDirectory(), fixture.work());
  }
}

}  // namespace
}  // namespace tui
