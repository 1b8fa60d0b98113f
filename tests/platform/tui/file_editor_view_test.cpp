// The file editor and its window: loading, saving, Save As, what closing a
// modified text asks, files changed on disk, and edit windows through
// object streams.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/platform/tui/editor_view_support.h"

namespace tui {
namespace {

using testing::CharEvent;
using testing::DialogScript;
using testing::EditorApp;
using testing::KeyEvent;
using testing::SameScreen;
using testing::TempDir;

using Codes = std::vector<EditorDialog>;

// Gives an empty string when getcwd fails, which includes a path that does not fit the buffer
// together with its closing zero. A caller that builds a path from it then gets one that starts at
// the root.
std::string Cwd() {
  char buf[4096];
  return ::getcwd(buf, sizeof buf) != nullptr ? buf : "";
}

TEST(FileEditor, AFileThatCannotBeReadIsReportedAndOpensNoWindow) {
  DialogScript script;
  TempDir dir;
  term::HeadlessTerminal t;
  EditorApp app(t);
  struct Case {
    std::string name;  // as given
    std::string path;  // as reported
  };
  // The name as typed and the path in the report differ in two cases. A relative name is completed
  // with the working directory. In the last case x does not exist, so the dots have to be resolved
  // in the text of the name: "/./x/../missing.txt" becomes "/missing.txt" although no lookup
  // through x could succeed.
  const std::vector<Case> cases = {
      {dir.path() + "/missing.txt", dir.path() + "/missing.txt"},
      {dir.path(), dir.path()},  // a directory
      {"no-such-file.in", Cwd() + "/no-such-file.in"},
      {dir.path() + "/./x/../missing.txt", dir.path() + "/missing.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One application serves all the cases, so the calls of the case before must go; otherwise the
    // count of one and calls[0] would not belong to this name.
    script.calls.clear();
    EXPECT_EQ(app.Open(c.name), nullptr);
    ASSERT_EQ(script.calls.size(), 1u);
    EXPECT_EQ(script.calls[0].code, EditorDialog::kReadError);
    EXPECT_EQ(script.calls[0].info, c.path);
  }
  // Only the background is left on the desktop.
  EXPECT_EQ(TProgram::desktop->subviews().size(), 1u);
}

TEST(FileEditor, OpensUnderItsFullPathAndSavesWithAPreviousCopy) {
  DialogScript script;
  TempDir dir;
  const std::string path = dir.File("data.in", "1\n2\n");
  term::HeadlessTerminal t;
  EditorApp app(t);
  // The working directory belongs to the whole process. It is remembered here and put back at the
  // end, so that later tests do not start in a directory of this one.
  const std::string old_cwd = Cwd();
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  // A relative name through a directory that was not made: it has to come out as the plain path of
  // data.in, which the title, the editor and the frame on the screen then show.
  TEditWindow* w = app.Open("sub/../data.in");
  ASSERT_NE(w, nullptr);
  app.RunUntilIdle();
  EXPECT_EQ(w->editor->fileName(), path);
  EXPECT_EQ(w->GetTitle(200), path);
  EXPECT_NE(app.Screen().find(" " + path + " "), std::string::npos);
  EXPECT_FALSE(w->editor->modified());

  // The text ends with a line feed, so Ctrl-End stands on the empty third line; '3' and Enter turn
  // "1\n2\n" into "1\n2\n3\n".
  app.Feed({KeyEvent(kbCtrlEnd), CharEvent('3'), KeyEvent(kbEnter)});
  EXPECT_TRUE(w->editor->modified());
  EXPECT_TRUE(w->editor->indicator->modified());
  app.Feed({TEvent::Command(cmSave)});
  EXPECT_EQ(TempDir::Read(path), "1\n2\n3\n");
  // The copy holds the text as it was before this save, not the one just written.
  EXPECT_EQ(TempDir::Read(dir.path() + "/data.in.BAK"), "1\n2\n");
  EXPECT_FALSE(w->editor->modified());
  EXPECT_FALSE(w->editor->indicator->modified());
  EXPECT_TRUE(script.calls.empty());
  ASSERT_EQ(::chdir(old_cwd.c_str()), 0);
}

TEST(FileEditor, UntitledTextIsSavedUnderTheNameAskedFor) {
  DialogScript script;
  TempDir dir;
  term::HeadlessTerminal t;
  EditorApp app(t);
  TEditWindow* w = app.Open("");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetTitle(80), "Untitled");
  app.Feed({CharEvent('x')});
  const std::string path = dir.path() + "/new.txt";
  // The answers have to be in place before the command is fed, because the dialog is answered
  // while Feed runs. The name is what the Save As dialog hands back, and cmOK is how it ends.
  script.names = {path};
  script.answers = {cmOK};
  app.Feed({TEvent::Command(cmSave)});
  EXPECT_EQ(script.Codes(), Codes{EditorDialog::kSaveAs});
  EXPECT_EQ(script.calls[0].info, "");
  EXPECT_EQ(TempDir::Read(path), "x");
  EXPECT_EQ(w->GetTitle(80), path);
  // Saving again needs no name; Save As offers the current one.
  app.Feed({CharEvent('y'), TEvent::Command(cmSave)});
  EXPECT_EQ(TempDir::Read(path), "xy");
  // The dialog is cancelled here, so no new name is needed; the test looks only at the name with
  // which the dialog was opened.
  script.answers = {cmCancel};
  app.Feed({TEvent::Command(cmSaveAs)});
  EXPECT_EQ(script.calls.back().info, path);
  // A long path is shortened from the left in the title.
  EXPECT_EQ(w->GetTitle(10), ".." + path.substr(path.size() - 8));
}

TEST(FileEditor, AFailedSaveSaysWhyAndKeepsTheText) {
  DialogScript script;
  TempDir dir;
  // The file gets a directory of its own, which can be removed later while the temporary directory
  // itself stays.
  ASSERT_EQ(::mkdir((dir.path() + "/sub").c_str(), 0755), 0);
  const std::string path = dir.File("sub/a.txt", "old");
  term::HeadlessTerminal t;
  EditorApp app(t);
  TEditWindow* w = app.Open(path);
  ASSERT_NE(w, nullptr);
  app.Feed({KeyEvent(kbCtrlEnd), CharEvent('!')});
  // Its directory is gone: the new file cannot be created.
  ASSERT_EQ(std::system(("rm -rf '" + dir.path() + "/sub'").c_str()), 0);
  app.Feed({TEvent::Command(cmSave)});
  EXPECT_EQ(script.Codes(), Codes{EditorDialog::kCreateError});
  EXPECT_EQ(script.calls[0].info, path);
  EXPECT_EQ(w->editor->model().Text(), "old!");
  EXPECT_TRUE(w->editor->modified());

  // A device that fills up: writing fails.
  struct stat st {};
  // This device opens normally and refuses each write for want of space, so the save gets past the
  // creation step and fails with the other code. Systems without it skip this part.
  if (::stat("/dev/full", &st) == 0) {
    script.calls.clear();
    script.names = {"/dev/full"};
    script.answers = {cmOK};
    app.Feed({TEvent::Command(cmSaveAs)});
    EXPECT_EQ(script.Codes(), (Codes{EditorDialog::kSaveAs, EditorDialog::kWriteError}));
    EXPECT_EQ(script.calls[1].info, "/dev/full");
    // A Save As that fails must not take over the new name: the editor still belongs to the old
    // path and still counts as modified, so the text can be saved again.
    EXPECT_EQ(w->editor->fileName(), path);
    EXPECT_TRUE(w->editor->modified());
  }
}

TEST(FileEditor, ClosingAModifiedTextAsksFirst) {
  struct Case {
    const char* name;
    bool untitled;
    std::vector<std::uint16_t> answers;
    Codes asked;
    bool closed;
    const char* on_disk;  // the file afterwards
  };
  const std::vector<Case> cases = {
      {"yes saves and closes", false, {cmYes}, {EditorDialog::kSaveModified}, true, "text!"},
      {"no closes as it is", false, {cmNo}, {EditorDialog::kSaveModified}, true, "text"},
      {"cancel keeps it open", false, {cmCancel}, {EditorDialog::kSaveModified}, false, "text"},
      {"untitled: yes asks for a name",
       true,
       {cmYes, cmCancel},
       {EditorDialog::kSaveUntitled, EditorDialog::kSaveAs},
       false,
       "text"},
      {"untitled: no closes", true, {cmNo}, {EditorDialog::kSaveUntitled}, true, "text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogScript script;
    TempDir dir;
    // The file is written for the untitled cases too, though they never open it. There "text" must
    // still be found afterwards, whatever was answered.
    const std::string path = dir.File("f.txt", "text");
    term::HeadlessTerminal t;
    EditorApp app(t);
    TEditWindow* w = app.Open(c.untitled ? "" : path);
    ASSERT_NE(w, nullptr);
    app.Feed({KeyEvent(kbCtrlEnd), CharEvent('!')});
    // Answers are used up in the order of the questions. In the case "untitled: yes asks for a
    // name", cmYes goes to the first question and cmCancel to the Save As dialog that follows from
    // it; without a name nothing is saved, and the window has to stay.
    script.answers.assign(c.answers.begin(), c.answers.end());
    app.Feed({TEvent::Command(cmClose)});
    EXPECT_EQ(script.Codes(), c.asked);
    // An untitled text has no path to name in the question, so the path is compared only for the
    // window opened on the file.
    if (!c.untitled) {
      EXPECT_EQ(script.calls[0].info, path);
    }
    // The desktop is asked about the window, not the window itself, since a closed window must not
    // be used any more. A negative index means that it is no longer there.
    EXPECT_EQ(TProgram::desktop->IndexOf(w) < 0, c.closed);
    EXPECT_EQ(TempDir::Read(path), c.on_disk);
  }
}

TEST(FileEditor, QuittingAsksLikeClosingAndTheClipboardNeverAsks) {
  DialogScript script;
  TempDir dir;
  const std::string path = dir.File("f.txt", "text");
  term::HeadlessTerminal t;
  EditorApp app(t);
  TEditWindow* clip = app.OpenClipboard();
  clip->editor->SetText("clipped");
  // Without this mark the first check for quitting would prove little, as it has to succeed
  // although the clipboard counts as modified.
  clip->editor->model().MarkModified();
  TEditWindow* w = app.Open(path);
  ASSERT_NE(w, nullptr);
  // Valid only asks whether quitting would be allowed; the application goes on running, so the
  // same question can be put again after the next edit.
  EXPECT_TRUE(app.Valid(cmQuit));  // nothing modified but the clipboard
  EXPECT_TRUE(script.calls.empty());
  app.Feed({CharEvent('!')});
  script.answers = {cmCancel};
  EXPECT_FALSE(app.Valid(cmQuit));
  // Exactly one question: the one for the file's window. The clipboard is still modified at this
  // point and must not add another.
  EXPECT_EQ(script.Codes(), Codes{EditorDialog::kSaveModified});
}

TEST(FileEditor, AFileChangedOnDiskIsOverwrittenOnlyWhenTheUserAgrees) {
  DialogScript script;
  TempDir dir;
  const std::string path = dir.File("f.txt", "mine");
  term::HeadlessTerminal t;
  EditorApp app(t);
  TEditWindow* w = app.Open(path);
  ASSERT_NE(w, nullptr);
  app.Feed({KeyEvent(kbCtrlEnd), CharEvent('!')});
  // This writes past the editor, which still holds the version it read at opening, together with
  // the typed '!'.
  dir.File("f.txt", "someone else's");

  script.answers = {cmNo};
  app.Feed({TEvent::Command(cmSave)});
  EXPECT_EQ(script.Codes(), Codes{EditorDialog::kChangedOnDisk});
  EXPECT_EQ(script.calls[0].info, path);
  EXPECT_EQ(TempDir::Read(path), "someone else's");
  // Refusing leaves both sides alone: the other text stays on the disk, and the editor stays
  // modified, so that its text is not taken for saved.
  EXPECT_TRUE(w->editor->modified());

  script.answers = {cmYes};
  app.Feed({TEvent::Command(cmSave)});
  EXPECT_EQ(TempDir::Read(path), "mine!");
  EXPECT_FALSE(w->editor->modified());

  // A file that was removed is written again without a question.
  script.calls.clear();
  ASSERT_EQ(::unlink(path.c_str()), 0);
  // The cursor is still behind the '!', so the new character lands at the end and the file reads
  // "mine!?".
  app.Feed({CharEvent('?'), TEvent::Command(cmSave)});
  EXPECT_TRUE(script.calls.empty());
  EXPECT_EQ(TempDir::Read(path), "mine!?");
}

// Reload takes the file as it is now and forgets the old text's place and
// undo; a file that can no longer be read is reported and the text stays.
TEST(FileEditor, ReloadReadsTheFileAgainOrKeepsTheTextWhenItCannot) {
  DialogScript script;
  TempDir dir;
  std::string lines;
  // Sixty lines do not fit the window, so going to the end has to scroll. The assertion on delta
  // below makes sure of that; otherwise the later check for a scroll position of zero would hold
  // without Reload doing anything.
  for (int i = 1; i <= 60; ++i) lines += "line " + std::to_string(i) + "\n";
  const std::string path = dir.File("r.txt", lines);
  term::HeadlessTerminal t;
  EditorApp app(t);
  TEditWindow* w = app.Open(path);
  ASSERT_NE(w, nullptr);
  app.Feed({KeyEvent(kbCtrlEnd), CharEvent('!')});
  ASSERT_GT(w->editor->delta.y, 0);

  dir.File("r.txt", "new\n");
  EXPECT_TRUE(w->editor->Reload());
  EXPECT_EQ(w->editor->model().Text(), "new\n");
  EXPECT_FALSE(w->editor->modified());
  EXPECT_EQ(w->editor->model().cursor(), 0u);
  EXPECT_EQ(w->editor->delta, TPoint(0, 0));
  // The old undo steps refer to positions in a text that is gone, so none may be left to apply to
  // the new one.
  EXPECT_FALSE(w->editor->Undo());
  // Saved now, it is the version read: no changed-on-disk question.
  app.Feed({CharEvent('+'), TEvent::Command(cmSave)});
  // The script has not been cleared since the start, so this covers the Reload above as well: it
  // dropped the typed '!' without asking. The '+' stands first because the cursor went back to 0.
  EXPECT_TRUE(script.calls.empty());
  EXPECT_EQ(TempDir::Read(path), "+new\n");

  ASSERT_EQ(::unlink(path.c_str()), 0);
  EXPECT_FALSE(w->editor->Reload());
  EXPECT_EQ(script.Codes(), Codes{EditorDialog::kReadError});
  EXPECT_EQ(w->editor->model().Text(), "+new\n");

  TEditWindow* untitled = app.Open("");
  ASSERT_NE(untitled, nullptr);
  // A text without a file has nothing to read again, so the result is false here too.
  EXPECT_FALSE(untitled->editor->Reload());
}

// A read-only file (mode 0444, the user's own) is replaced only when the
// user agrees, and stays read-only.
TEST(FileEditor, AReadOnlyFileIsReplacedOnlyWhenTheUserAgrees) {
  DialogScript script;
  TempDir dir;
  const std::string path = dir.File("locked.txt", "old");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  term::HeadlessTerminal t;
  EditorApp app(t);
  TEditWindow* w = app.Open(path);
  ASSERT_NE(w, nullptr);
  app.Feed({KeyEvent(kbCtrlEnd), CharEvent('!')});

  script.answers = {cmNo};
  app.Feed({TEvent::Command(cmSave)});
  EXPECT_EQ(script.Codes(), Codes{EditorDialog::kReadOnly});
  EXPECT_EQ(script.calls[0].info, path);
  EXPECT_EQ(TempDir::Read(path), "old");
  EXPECT_TRUE(w->editor->modified());

  // Cleared so that the next comparison sees only the second save. That one has to ask again: a
  // refusal is not remembered, and neither is it taken as leave.
  script.calls.clear();
  script.answers = {cmYes};
  app.Feed({TEvent::Command(cmSave)});
  EXPECT_EQ(script.Codes(), Codes{EditorDialog::kReadOnly});
  EXPECT_EQ(TempDir::Read(path), "old!");
  EXPECT_FALSE(w->editor->modified());
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the bits for the type of file and keeps the permissions, which the written file
  // must share with the one it replaced.
  EXPECT_EQ(st.st_mode & 07777, 0444u);

  // Save As onto another read-only file asks the same.
  const std::string other = dir.File("other.txt", "theirs");
  ASSERT_EQ(::chmod(other.c_str(), 0444), 0);
  script.calls.clear();
  script.names = {other};
  // cmOK ends the Save As dialog and cmCancel answers the question about the read-only target.
  // Cancelling there counts like a refusal: the target keeps its text and the editor its old name.
  script.answers = {cmOK, cmCancel};
  app.Feed({CharEvent('?'), TEvent::Command(cmSaveAs)});
  EXPECT_EQ(script.Codes(), (Codes{EditorDialog::kSaveAs, EditorDialog::kReadOnly}));
  EXPECT_EQ(TempDir::Read(other), "theirs");
  EXPECT_EQ(w->editor->fileName(), path);
}

// A file larger than the editor opens unasked: it opens only when the user
// agrees, whether named by the user or by a saved window.
TEST(FileEditor, AVeryLargeFileOpensOnlyWhenTheUserAgrees) {
  DialogScript script;
  RegisterStreamTypes();
  TempDir dir;
  const std::string path = dir.File("huge.txt", "small for now");
  term::HeadlessTerminal t;
  EditorApp app(t);
  TEditWindow* w = app.Open(path);
  ASSERT_NE(w, nullptr);
  TMemoryStream saved;
  // The window has to be stored while the file is still small, because opening it at its later
  // size would already ask. The stored bytes are loaded again at the end of the test.
  saved.Put(w);
  ASSERT_TRUE(saved.ok());
  TProgram::desktop->Destroy(w);
  app.RunUntilIdle();
  // A file with holes: large by its size, nothing on the disk.
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(FileEditorModel::LargeFileSize() + 1)), 0);

  script.answers = {cmNo};
  // A refused Open gives no window at all, whereas loading from a stream below gives a window
  // object that reports itself invalid.
  EXPECT_EQ(app.Open(path), nullptr);
  EXPECT_EQ(script.Codes(), Codes{EditorDialog::kOpenLargeFile});
  EXPECT_EQ(script.calls[0].info, path);

  script.calls.clear();
  script.answers = {cmCancel};
  TMemoryStream in(saved.bytes());
  std::unique_ptr<TEditWindow> loaded = in.Get<TEditWindow>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(script.Codes(), Codes{EditorDialog::kOpenLargeFile});
  EXPECT_FALSE(loaded->Valid(cmValid));
  // The loaded window is held by the test and was not inserted, so the desktop has just its
  // background.
  EXPECT_EQ(TProgram::desktop->subviews().size(), 1u);
}

// --- Streams ---

struct Shot {
  std::string text;
  term::CellBuffer cells;
  int x, y;
  bool visible;
};

// Copies what the terminal shows, so that it can be compared after the window has been destroyed.
// The application must have drawn first, through Feed or RunUntilIdle.
Shot Take(const term::HeadlessTerminal& t) {
  return {t.text(), t.shown(), t.cursor_x(), t.cursor_y(), t.cursor_visible()};
}

// Uses EXPECT, because ASSERT leaves with a plain return and does not compile in a function that
// gives a result. After a failure the bytes written so far are still returned.
std::vector<std::uint8_t> Stored(const TStreamable& object) {
  TMemoryStream out;
  out.Put(&object);
  EXPECT_TRUE(out.ok());
  return out.bytes();
}

TEST(EditorStream, AnEditWindowComesBackWithItsFileCursorAndScrolling) {
  DialogScript script;
  RegisterStreamTypes();
  TempDir dir;
  std::string text;
  // Line i has its number and i dashes, so no two lines look alike, and a wrong scroll position or
  // cursor line shows up on the screen.
  for (int i = 0; i < 60; ++i)
    text += "line " + std::to_string(i) + "\t" + std::string(i, '-') + "\n";
  const std::string path = dir.File("long.txt", text);
  term::HeadlessTerminal t;
  EditorApp app(t);
  TEditWindow* w = app.Open(path, TRect(2, 1, 70, 20));
  ASSERT_NE(w, nullptr);
  app.Feed({KeyEvent(kbCtrlEnd), KeyEvent(kbUp), KeyEvent(kbEnd), KeyEvent(kbLeft, kbShift),
            KeyEvent(kbLeft, kbShift), KeyEvent(kbIns)});
  const Shot before = Take(t);
  const std::vector<std::uint8_t> bytes = Stored(*w);
  // The original must be gone before the copy is drawn, or the second picture could match because
  // of the old window.
  TProgram::desktop->Destroy(w);
  app.RunUntilIdle();
  ASSERT_EQ(TProgram::desktop->subviews().size(), 1u);

  TMemoryStream in(bytes);
  std::unique_ptr<TEditWindow> loaded = in.Get<TEditWindow>();
  ASSERT_TRUE(in.ok());
  ASSERT_NE(loaded, nullptr);
  TEditWindow* back = static_cast<TEditWindow*>(app.InsertWindow(std::move(loaded)));
  ASSERT_NE(back, nullptr);
  app.RunUntilIdle();
  const Shot after = Take(t);
  EXPECT_TRUE(SameScreen(after.text, before.text));
  EXPECT_TRUE(after.cells == before.cells);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
  EXPECT_TRUE(after.visible);
  EXPECT_TRUE(back->editor->model().overwrite());
  EXPECT_TRUE(back->editor->GetState(sfCursorIns));
  EXPECT_FALSE(back->storedAsClipboard);
  // It goes on working: the keys edit the loaded text.
  app.Feed({CharEvent('#')});
  // The selection came back too: '#' replaces the two selected dashes, which leaves 59 - 2 = 57 of
  // them.
  EXPECT_EQ(back->editor->model().LineText(59), "line 59\t" + std::string(57, '-') + "#");
  EXPECT_TRUE(script.calls.empty());
}

TEST(EditorStream, AWindowWhoseFileIsGoneLoadsInvalidAfterSayingSo) {
  DialogScript script;
  RegisterStreamTypes();
  TempDir dir;
  const std::string path = dir.File("gone.txt", "text");
  term::HeadlessTerminal t;
  EditorApp app(t);
  TEditWindow* w = app.Open(path);
  ASSERT_NE(w, nullptr);
  const std::vector<std::uint8_t> bytes = Stored(*w);
  ASSERT_EQ(::unlink(path.c_str()), 0);
  TMemoryStream in(bytes);
  std::unique_ptr<TEditWindow> loaded = in.Get<TEditWindow>();
  // The bytes themselves are in order, so the stream stays good. The missing file is a fault of
  // the window, which reports it through Valid.
  ASSERT_TRUE(in.ok());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(script.Codes(), Codes{EditorDialog::kReadError});
  EXPECT_EQ(script.calls[0].info, path);
  EXPECT_FALSE(loaded->Valid(cmValid));
  // ValidView takes the window over and gives back null for an invalid one, so loaded must not be
  // used after this.
  EXPECT_EQ(app.ValidView(std::move(loaded)), nullptr);
}

TEST(EditorStream, TheClipboardsWindowAndAMemoKeepWhatTheyWere) {
  DialogScript script;
  RegisterStreamTypes();
  term::HeadlessTerminal t;
  EditorApp app(t);
  TEditWindow* clip = app.OpenClipboard();
  TMemoryStream in(Stored(*clip));
  std::unique_ptr<TEditWindow> loaded = in.Get<TEditWindow>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->storedAsClipboard);
  EXPECT_FALSE(loaded->GetState(sfVisible));

  TMemo memo(TRect(1, 1, 30, 4), nullptr, nullptr, 255);
  memo.SetText("3 4\n5 6\n");
  // Positions 1 to 5 take in " 4\n5", so the selection crosses a line end and touches neither end
  // of the text.
  memo.model().SetSelection(1, 5);
  TMemoryStream memo_in(Stored(memo));
  std::unique_ptr<TMemo> memo_back = memo_in.Get<TMemo>();
  ASSERT_NE(memo_back, nullptr);
  EXPECT_EQ(memo_back->model().Text(), "3 4\n5 6\n");
  EXPECT_EQ(memo_back->model().selection(), (Selection{1, 5}));
  EXPECT_EQ(memo_back->model().max_size(), 255u);
  // A stored text longer than the memo's limit is damage.
  std::vector<std::uint8_t> bytes = Stored(memo);
  TMemo small(TRect(1, 1, 30, 4), nullptr, nullptr, 4);
  small.SetText("3 4\n");
  std::vector<std::uint8_t> small_bytes = Stored(small);
  // Put the long text into the small memo's record: same layout, other text.
  const std::size_t text_at = small_bytes.size() - 4 - 4;
  small_bytes.resize(text_at);
  small_bytes.insert(small_bytes.end(), bytes.end() - 4 - 8, bytes.end());
  TMemoryStream damaged(small_bytes);
  EXPECT_EQ(damaged.Get<TMemo>(), nullptr);
  EXPECT_EQ(damaged.status(), stBadData);
}

// An edit window on a file and a dialog with a memo, stored; damaged
// copies must give a bad status or views that draw and take keys.
class DamagedEditorStream : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterStreamTypes();
    // The text mixes a plain line feed, a tab and a carriage return with line feed, so the loaded
    // views have to cope with both kinds of line end.
    path = dir.File("f.txt", "alpha\n\tbeta\r\ngamma");
    TEditWindow* w = app.Open(path, TRect(1, 1, 50, 12));
    ASSERT_NE(w, nullptr);
    app.Feed({KeyEvent(kbDown), KeyEvent(kbEnd, kbShift)});
    stored.push_back(Stored(*w));
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 10), "Memo");
    // The bar goes in first because the memo's constructor takes a pointer to it. The dialog owns
    // both.
    auto* bar = &d->Insert(std::make_unique<TScrollBar>(TRect(30, 2, 31, 6)));
    TMemo& memo = d->Insert(std::make_unique<TMemo>(TRect(2, 2, 30, 6), nullptr, bar, 255));
    memo.SetText("1 2\n3 4");
    stored.push_back(Stored(*d));
  }
  // Loads the bytes; a view that loads goes on the desktop, gets keys and
  // is drawn. True when it loaded.
  bool LoadAndUse(const std::vector<std::uint8_t>& bytes) {
    TMemoryStream s(bytes);
    std::unique_ptr<TView> v = s.Get();
    if (!s.ok()) {
      EXPECT_EQ(v, nullptr);
      return false;
    }
    // A good status with no view counts as loaded: there is nothing to draw or to send keys to.
    if (v == nullptr) return true;
    TView* shown = &TProgram::desktop->Insert(std::move(v));
    // The keys type, break a line, cut, undo and scroll, so that positions taken from damaged
    // bytes are put to use and not merely drawn.
    app.Feed({KeyEvent(kbTab), KeyEvent(kbCtrlEnd), CharEvent('x'), KeyEvent(kbEnter),
              KeyEvent(kbCtrlA), KeyEvent(kbShiftDel), KeyEvent(kbAltBack), KeyEvent(kbPgDn),
              KeyEvent(kbEsc)});
    // One of the keys may have closed the view, so it is taken off only if it is still there.
    // Otherwise the views would pile up on the desktop over the many calls.
    if (TProgram::desktop->IndexOf(shown) >= 0) TProgram::desktop->Remove(shown);
    return true;
  }

  // Members are built in this order and destroyed in reverse. The application refers to the
  // terminal and so must come after it; the script and the directory also outlive it.
  DialogScript script;
  TempDir dir;
  std::string path;
  term::HeadlessTerminal t;
  EditorApp app{t};
  std::vector<std::vector<std::uint8_t>> stored;
};

TEST_F(DamagedEditorStream, EveryPrefixFails) {
  for (const auto& bytes : stored) {
    // Runs from the empty stream up to one byte less than the record; the full length is left out
    // because it loads. Each cut has to show as running out of bytes, not as bad data.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      TMemoryStream s(
          std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n)));
      ASSERT_EQ(s.Get(), nullptr) << n;
      ASSERT_EQ(s.status(), stReadError) << n;
    }
  }
}

TEST_F(DamagedEditorStream, FlippedBytesGiveABadStatusOrAUsableView) {
  int refused = 0, loaded = 0;
  for (const auto& bytes : stored) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // One mask inverts the whole byte and the other only its lowest bit. A count of 4 becomes
      // 251 and 5: one far out of range, one just beside the true value.
      for (std::uint8_t mask : {std::uint8_t{0xFF}, std::uint8_t{0x01}}) {
        std::vector<std::uint8_t> damaged = bytes;
        damaged[i] ^= mask;
        ++(LoadAndUse(damaged) ? loaded : refused);
        // LoadAndUse only records a failure, so the loops stop here at the first one.
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
  // Both outcomes must have occurred, or one of the two paths through LoadAndUse was never tried.
  EXPECT_GT(refused, 0);
  EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace tui
