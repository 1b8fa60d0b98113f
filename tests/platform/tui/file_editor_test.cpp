// Loading and saving an editor's file: bytes kept exactly, the previous
// version kept as .BAK, and every failure reported with the full path while
// the old file and the text stay as they were.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "platform/tui/editor/file_editor_model.h"

namespace tui {
namespace {

namespace fs = std::filesystem;

// Writes the file in place without changing line ends. The stream is closed on return, so the
// bytes are there for whatever reads the file next.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file gives a text of its own, so it cannot be confused with an empty one, which
  // gives "".
  if (!in) return "<missing>";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test a fresh directory below /tmp, so that a test can compare the complete listing
// and find any file a save left behind.
class FileEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This must be a writable array and not a pointer to a literal, because mkdtemp puts the
    // chosen name into it.
    char pattern[] = "/tmp/sumvelta-editor-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // Readable by the unprivileged user a child may become.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  }
  void TearDown() override {
    // One test takes away the right to write in the directory, and nothing could be deleted from
    // it then, so the rights are restored first. The error code keeps a failed cleanup from
    // throwing.
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Returns a set because a directory is read in no fixed order.
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  fs::path dir_;
};

TEST_F(FileEditorTest, BytesSurviveALoadAndASaveExactly) {
  // The bytes mix what a text reader likes to change: a NUL, a control character, bytes above 7F,
  // a lone CR before a CR LF, and no line end at the last line.
  const char raw[] = "x = 1\r\n\0\x01\xFF\xC3\xA9\r\r\n\tend";
  // The length is given because a string made from the pointer alone would stop at the NUL. One is
  // taken off for the literal's own terminator.
  const std::string bytes(raw, sizeof raw - 1);
  WriteFile(Path("crlf.in"), bytes);
  FileEditorModel file;
  ASSERT_TRUE(file.Load(Path("crlf.in")).ok());
  EXPECT_EQ(file.editor().Text(), bytes);
  EXPECT_EQ(file.editor().line_end(), LineEndStyle::kCrLf);
  EXPECT_FALSE(file.modified());
  ASSERT_TRUE(file.SaveAs(Path("copy.in")).ok());
  EXPECT_EQ(ReadAll(Path("copy.in")), bytes);
  // SaveAs makes the new name the editor's own, so the plain Save below writes copy.in and leaves
  // crlf.in alone.
  EXPECT_EQ(file.file_name(), Path("copy.in"));

  // A new line typed into a CR LF file ends with CR LF (and takes the tab
  // that starts the line before); an LF file's with LF.
  file.editor().Move(Motion::kTextEnd);
  ASSERT_TRUE(file.editor().NewLine());
  ASSERT_TRUE(file.Save().ok());
  EXPECT_EQ(ReadAll(Path("copy.in")), bytes + "\r\n\t");
  WriteFile(Path("lf.in"), "a\nb");
  ASSERT_TRUE(file.Load(Path("lf.in")).ok());
  file.editor().Move(Motion::kTextEnd);
  ASSERT_TRUE(file.editor().NewLine());
  ASSERT_TRUE(file.Save().ok());
  EXPECT_EQ(ReadAll(Path("lf.in")), "a\nb\n");
}

TEST_F(FileEditorTest, ALoadThatFailsSaysWhyAndKeepsTheText) {
  fs::create_directory(dir_ / "folder");
  // Opening a pipe for reading normally waits for a writer, and none ever comes here. The load has
  // to refuse it without waiting, or the test would hang.
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  WriteFile(Path("big.txt"), std::string(100, 'b'));
  const struct {
    std::string name;
    std::size_t max_size;
    EditorDialog message;
    std::string reason;
  } cases[] = {
      {"missing.txt", 1000, EditorDialog::kReadError, "No such file or directory"},
      {"folder", 1000, EditorDialog::kReadError, "Is a directory"},
      {"pipe", 1000, EditorDialog::kReadError, "Not a regular file"},
      {"big.txt", 99, EditorDialog::kFileTooLarge, ""},
  };
  for (const auto& c : cases) {
    FileEditorModel file;
    WriteFile(Path("kept.txt"), "kept");
    ASSERT_TRUE(file.Load(Path("kept.txt")).ok());
    // The limit is set only after the first load, so it applies to the load under test.
    file.editor().set_max_size(c.max_size);
    const FileResult result = file.Load(Path(c.name));
    EXPECT_EQ(result.status, FileResult::Status::kFailed) << c.name;
    EXPECT_EQ(result.message, c.message) << c.name;
    EXPECT_EQ(result.path, Path(c.name));
    EXPECT_EQ(result.reason, c.reason) << c.name;
    // A failed load must touch neither the text nor the name. If the name changed alone, the next
    // save would write the old text into another file.
    EXPECT_EQ(file.editor().Text(), "kept");
    EXPECT_EQ(file.file_name(), Path("kept.txt"));
  }
}

TEST_F(FileEditorTest, LongNamesAreNeverCut) {
  fs::path deep = dir_;
  // Each part is 60 characters, fine for a file name, but the four with their slashes add 244 to
  // the path, which takes the whole of it past 255.
  for (int i = 0; i < 4; ++i) deep /= std::string(60, static_cast<char>('a' + i));
  fs::create_directories(deep);
  const std::string name = (deep / "report with a long name.out").string();
  WriteFile(name, "text");
  FileEditorModel file;
  ASSERT_TRUE(file.Load(name).ok());
  ASSERT_TRUE(file.editor().Type("new "));
  const FileResult result = file.Save();
  ASSERT_TRUE(result.ok()) << result.reason;
  EXPECT_EQ(file.file_name(), name);
  EXPECT_EQ(ReadAll(name), "new text");
  // The copy's name is the full name with the suffix added, so a long path must not be shortened
  // there either.
  EXPECT_EQ(ReadAll(deep / "report with a long name.out.BAK"), "text");
}

TEST_F(FileEditorTest, SavingKeepsThePreviousVersionAndThePermissions) {
  WriteFile(Path("DEFAULT.IN"), "first");
  // Mode 0640 is not what a newly created file usually gets, so the check below notices a save
  // that forgets to carry the mode over.
  fs::permissions(Path("DEFAULT.IN"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  FileEditorModel file;
  ASSERT_TRUE(file.Load(Path("DEFAULT.IN")).ok());
  ASSERT_TRUE(file.editor().Type("second "));
  EXPECT_TRUE(file.modified());
  ASSERT_TRUE(file.Save().ok());
  EXPECT_FALSE(file.modified());
  // The cursor stands after "second " from the typing before, so it goes back to the start to put
  // "third " in front.
  file.editor().Move(Motion::kTextStart);
  ASSERT_TRUE(file.editor().Type("third "));
  ASSERT_TRUE(file.Save().ok());
  EXPECT_EQ(ReadAll(Path("DEFAULT.IN")), "third second first");
  // Only one earlier version is kept: the second save replaces the copy holding "first" with the
  // one holding "second first".
  EXPECT_EQ(ReadAll(Path("DEFAULT.IN.BAK")), "second first");
  EXPECT_EQ(fs::status(Path("DEFAULT.IN")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Listing(), (std::set<std::string>{"DEFAULT.IN", "DEFAULT.IN.BAK"}));
  // A save has to remember the state of the file it has just written. Otherwise the next check
  // would take the editor's own save for a change by someone else.
  EXPECT_EQ(file.CheckDisk(), DiskChange::kUnchanged);

  // A .BAK file keeps no copy of itself.
  ASSERT_TRUE(file.Load(Path("DEFAULT.IN.BAK")).ok());
  ASSERT_TRUE(file.editor().Type("x"));
  ASSERT_TRUE(file.Save().ok());
  // Still two files: the save made no DEFAULT.IN.BAK.BAK.
  EXPECT_EQ(Listing(), (std::set<std::string>{"DEFAULT.IN", "DEFAULT.IN.BAK"}));
}

// If the suffix replaced the extension, all three files would share a.BAK and each save would
// destroy the copy of the one before.
TEST_F(FileEditorTest, FilesThatDifferOnlyInTheirExtensionKeepCopiesOfTheirOwn) {
  for (const char* name : {"a.txt", "a.in", "a"}) {
    WriteFile(Path(name), std::string("old ") + name);
    FileEditorModel file;
    ASSERT_TRUE(file.Load(Path(name)).ok());
    ASSERT_TRUE(file.editor().Type("new "));
    ASSERT_TRUE(file.Save().ok()) << name;
  }
  EXPECT_EQ(ReadAll(Path("a.txt.BAK")), "old a.txt");
  EXPECT_EQ(ReadAll(Path("a.in.BAK")), "old a.in");
  EXPECT_EQ(ReadAll(Path("a.BAK")), "old a");
  EXPECT_EQ(Listing(),
            (std::set<std::string>{"a", "a.BAK", "a.in", "a.in.BAK", "a.txt", "a.txt.BAK"}));
}

TEST_F(FileEditorTest, ASymbolicLinkIsSavedThroughAndStaysALink) {
  fs::create_directory(dir_ / "real");
  WriteFile(dir_ / "real" / "data.txt", "old");
  fs::create_symlink(dir_ / "real" / "data.txt", dir_ / "link.txt");
  FileEditorModel file;
  ASSERT_TRUE(file.Load(Path("link.txt")).ok());
  ASSERT_TRUE(file.editor().Type("new "));
  ASSERT_TRUE(file.Save().ok());
  // Putting a new file in place of the link's own name would turn the link into a regular file and
  // leave the real one with the old text.
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
  EXPECT_EQ(ReadAll(dir_ / "real" / "data.txt"), "new old");
  // The copy lies beside the real file and takes its name, not the link's.
  EXPECT_EQ(ReadAll(dir_ / "real" / "data.txt.BAK"), "old");
}

TEST_F(FileEditorTest, UntitledTextAsksForAName) {
  FileEditorModel file;
  ASSERT_TRUE(file.editor().Type("notes"));
  // Nothing is written in this case. The status tells the caller to get a name and come back
  // through SaveAs.
  EXPECT_EQ(file.Save().status, FileResult::Status::kNeedsName);
  EXPECT_TRUE(file.modified());
  ASSERT_TRUE(file.SaveAs(Path("notes.txt")).ok());
  EXPECT_EQ(ReadAll(Path("notes.txt")), "notes");
  EXPECT_FALSE(file.modified());
  // There was no earlier version, so no .BAK file appears.
  EXPECT_EQ(Listing(), (std::set<std::string>{"notes.txt"}));
}

TEST_F(FileEditorTest, AFileChangedOnDiskIsNotWrittenOverUnasked) {
  WriteFile(Path("shared.txt"), "mine");
  FileEditorModel file;
  ASSERT_TRUE(file.Load(Path("shared.txt")).ok());
  ASSERT_TRUE(file.editor().Type("edited "));
  // Another program replaces the file (a new inode, as editors save).
  WriteFile(Path("other.tmp"), "theirs");
  // The rename gives the path another file altogether, so the check has to look at the path again
  // and cannot rely on the file it once loaded.
  fs::rename(Path("other.tmp"), Path("shared.txt"));
  EXPECT_EQ(file.CheckDisk(), DiskChange::kChanged);
  const FileResult refused = file.Save();
  EXPECT_EQ(refused.status, FileResult::Status::kChangedOnDisk);
  EXPECT_EQ(refused.path, Path("shared.txt"));
  // The refusal comes before anything is written: the other program's text is intact and the edit
  // is still marked as unsaved.
  EXPECT_EQ(ReadAll(Path("shared.txt")), "theirs");
  EXPECT_TRUE(file.modified());
  // The user said yes: theirs becomes the previous version.
  ASSERT_TRUE(file.Save(true).ok());
  // The first argument of Save is the consent to replace a file changed on disk. The text written
  // is the editor's alone; nothing of "theirs" is merged in.
  EXPECT_EQ(ReadAll(Path("shared.txt")), "edited mine");
  EXPECT_EQ(ReadAll(Path("shared.txt.BAK")), "theirs");
  EXPECT_EQ(file.CheckDisk(), DiskChange::kUnchanged);

  // Removed meanwhile: asked the same way, then written anew.
  fs::remove(Path("shared.txt"));
  EXPECT_EQ(file.CheckDisk(), DiskChange::kRemoved);
  // A removed file has the same status as a changed one, so the caller needs one question for
  // both. CheckDisk tells them apart.
  EXPECT_EQ(file.Save().status, FileResult::Status::kChangedOnDisk);
  ASSERT_TRUE(file.Save(true).ok());
  EXPECT_EQ(ReadAll(Path("shared.txt")), "edited mine");
}

TEST_F(FileEditorTest, ANameThatIsADirectoryCannotBeCreated) {
  fs::create_directory(dir_ / "out");
  FileEditorModel file;
  ASSERT_TRUE(file.editor().Type("text"));
  const FileResult result = file.SaveAs(Path("out"));
  EXPECT_EQ(result.status, FileResult::Status::kFailed);
  EXPECT_EQ(result.message, EditorDialog::kCreateError);
  EXPECT_EQ(result.path, Path("out"));
  // The name is taken over only when the save succeeds, so the text stays untitled and a later
  // save asks for a name again.
  EXPECT_TRUE(file.untitled());
  EXPECT_TRUE(file.modified());
  // Neither the directory nor its parent may keep a scratch file from the failed attempt.
  EXPECT_TRUE(fs::is_empty(dir_ / "out"));
  EXPECT_EQ(Listing(), (std::set<std::string>{"out"}));
}

// The device /dev/full can be opened, but each write to it fails with ENOSPC. That makes it a
// write error and not a create error.
TEST_F(FileEditorTest, AWriteThatFailsOnADeviceIsAWriteError) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  FileEditorModel file;
  ASSERT_TRUE(file.editor().Type("text"));
  const FileResult result = file.SaveAs("/dev/full");
  EXPECT_EQ(result.message, EditorDialog::kWriteError);
  EXPECT_EQ(result.error, ENOSPC);
  EXPECT_EQ(result.path, "/dev/full");
  EXPECT_TRUE(file.untitled());
  EXPECT_TRUE(file.modified());
}

// Runs check in a child process and returns what it returned ("" for
// success). prepare runs in the child first and returns false when the
// child cannot arrange what the test needs.
std::string InChild(const std::function<bool()>& prepare,
                    const std::function<std::string()>& check) {
  // The child makes changes a process cannot take back, such as giving up root or lowering a
  // limit, and they end with it. Its memory is a copy, so a failed expectation there would not
  // reach the parent's test result. That is why check returns its findings as text, sent through
  // this pipe.
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe_fds[0]);
    const std::string result = prepare() ? check() : "skip";
    (void)!::write(pipe_fds[1], result.data(), result.size());
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  // The parent has just closed its own writing end. With that end open, the read below would never
  // see the end of the data.
  std::string result;
  char chunk[256];
  // The pipe is emptied before the child is waited for. A child with more text than the pipe holds
  // would otherwise block in its write while the parent waits for it.
  for (ssize_t n; (n = ::read(pipe_fds[0], chunk, sizeof chunk)) > 0;) result.append(chunk, n);
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal may have sent nothing, and an empty result means success, so this
  // case needs a text of its own.
  if (!WIFEXITED(status)) return "the child did not finish";
  return result;
}

// What a failed save must leave: the message it asked for with the full
// path, the old file and its copy as they were, no scratch file, and the
// text still in the editor and still modified.
std::string CheckFailedSave(const FileEditorModel& file, const FileResult& result,
                            EditorDialog message, const fs::path& dir) {
  // Problems are collected and not returned at the first one, so one run shows everything a failed
  // save damaged. An empty string means all is well.
  std::string problems;
  if (result.status != FileResult::Status::kFailed) problems += "not reported as failed; ";
  if (result.message != message)
    problems += "message " + std::to_string(int(result.message)) + "; ";
  if (result.path != (dir / "DEFAULT.IN").string()) problems += "path " + result.path + "; ";
  if (ReadAll(dir / "DEFAULT.IN") != "previous") problems += "the old file changed; ";
  if (ReadAll(dir / "DEFAULT.IN.BAK") != "older") problems += "its copy changed; ";
  // Any other name in the directory is taken for a scratch file. The filler belongs to the full
  // disk test, which creates it itself.
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name != "DEFAULT.IN" && name != "DEFAULT.IN.BAK" && name != "filler") {
      problems += "left " + name + "; ";
    }
  }
  // The callers all type text starting with "new" before they save, so the editor's text must
  // still begin with it.
  if (!file.modified() || file.editor().Text().rfind("new", 0) != 0) problems += "text lost; ";
  return problems;
}

TEST_F(FileEditorTest, AnUnwritableDirectoryLosesNothing) {
  WriteFile(Path("DEFAULT.IN"), "previous");
  WriteFile(Path("DEFAULT.IN.BAK"), "older");
  // Only the directory is in the way: the file itself may be written.
  fs::permissions(Path("DEFAULT.IN"), fs::perms::all & ~fs::perms::owner_exec &
                                          ~fs::perms::group_exec & ~fs::perms::others_exec);
  FileEditorModel file;
  // The file is loaded and edited in the parent, while everything is still allowed. The child gets
  // a copy of the model through the fork and only has to save it.
  ASSERT_TRUE(file.Load(Path("DEFAULT.IN")).ok());
  ASSERT_TRUE(file.editor().Type("new "));
  // Without the right to write, no file can be created or renamed in the directory, though its
  // files can still be listed and read.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  // Root writes anywhere: the child gives that up first.
  const auto drop_root = [] {
    if (::geteuid() != 0) return true;
    // The group has to go first: once the user is no longer root, the process may not change its
    // group.
    return ::setgid(65534) == 0 && ::setuid(65534) == 0;
  };
  const std::string result = InChild(drop_root, [&] {
    const FileResult saved = file.Save();
    std::string problems = CheckFailedSave(file, saved, EditorDialog::kCreateError, dir_);
    // EACCES ties the failure to the missing right. A create error for some other reason would not
    // prove the case.
    if (saved.error != EACCES) problems += "reason " + saved.reason;
    return problems;
  });
  if (result == "skip") GTEST_SKIP() << "cannot give up the right to write everywhere";
  EXPECT_EQ(result, "");
}

TEST_F(FileEditorTest, AFullDiskLosesNothing) {
  // A small file system of its own, in a private mount namespace.
  const auto fill_disk = [&] {
    // The order matters. The process gets its own mount namespace, then the mounts are made
    // private, and only then is the new file system mounted. Without the second step the mount
    // could spread to the rest of the system.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("sumvelta-test", dir_.c_str(), "tmpfs", 0, "size=64k") != 0) {
      return false;
    }
    // The files are written after the mount, which hides what the directory held before. They have
    // to be on the small file system to be in danger.
    WriteFile(dir_ / "DEFAULT.IN", "previous");
    WriteFile(dir_ / "DEFAULT.IN.BAK", "older");
    std::ofstream filler(dir_ / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    // Each block is flushed at once so that a full disk shows as a failed write and ends the loop.
    // At most 15 blocks of 4096 bytes go into the 64k, which leaves no room for the 20,000 byte
    // text saved later.
    for (int i = 0; i < 15 && filler.write(block.data(), block.size()).flush(); ++i) {
    }
    return true;
  };
  const std::string result = InChild(fill_disk, [&] {
    // The model is made in the child because the files exist only in the child's view of the file
    // system.
    FileEditorModel file;
    if (!file.Load((dir_ / "DEFAULT.IN").string()).ok()) return std::string("no load");
    if (!file.editor().Type("new " + std::string(20000, 'n'))) return std::string("no edit");
    const FileResult saved = file.Save();
    std::string problems = CheckFailedSave(file, saved, EditorDialog::kWriteError, dir_);
    if (saved.error != ENOSPC) problems += "reason " + saved.reason;
    return problems;
  });
  if (result == "skip") GTEST_SKIP() << "cannot mount a small file system here";
  EXPECT_EQ(result, "");
}

// A file-size limit (ulimit -f) makes the save fail as a full disk does.
TEST_F(FileEditorTest, AFileSizeLimitLosesNothing) {
  const auto limit_size = [&] {
    WriteFile(dir_ / "DEFAULT.IN", "previous");
    WriteFile(dir_ / "DEFAULT.IN.BAK", "older");
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with EFBIG, which the save can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // The two small files fit below 4096 bytes, but the edited text is 20,012 bytes long, so the
    // save fails partway through.
    const rlimit limit{4096, 4096};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  };
  const std::string result = InChild(limit_size, [&] {
    FileEditorModel file;
    if (!file.Load((dir_ / "DEFAULT.IN").string()).ok()) return std::string("no load");
    if (!file.editor().Type("new " + std::string(20000, 'n'))) return std::string("no edit");
    const FileResult saved = file.Save();
    std::string problems = CheckFailedSave(file, saved, EditorDialog::kWriteError, dir_);
    if (saved.error != EFBIG) problems += "reason " + saved.reason;
    return problems;
  });
  if (result == "skip") GTEST_SKIP() << "cannot limit the file size";
  EXPECT_EQ(result, "");
}

// No descriptor left to open the file with: the error says so.
TEST_F(FileEditorTest, TooManyOpenFilesIsTheReasonGiven) {
  WriteFile(Path("notes.txt"), "text");
  const auto no_descriptors = [] {
    // The limit only stops new descriptors. The pipe back to the parent is already open and goes
    // on working.
    const rlimit none{0, 0};
    return ::setrlimit(RLIMIT_NOFILE, &none) == 0;
  };
  const std::string result = InChild(no_descriptors, [&] {
    FileEditorModel file;
    const FileResult loaded = file.Load(Path("notes.txt"));
    if (loaded.message != EditorDialog::kReadError) return std::string("not a read error");
    // EMFILE must come through as it is, so that the user does not read that the file is missing.
    return loaded.error == EMFILE ? std::string() : "reason " + loaded.reason;
  });
  // Lowering a limit needs no special right, so there is no skip here and a "skip" result counts
  // as a failure.
  EXPECT_EQ(result, "");
}

// Read-only files are not replaced unasked; asked, they keep their mode.
TEST_F(FileEditorTest, AReadOnlyFileIsWrittenOnlyWhenAllowed) {
  WriteFile(Path("locked.txt"), "old");
  fs::permissions(Path("locked.txt"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  FileEditorModel file;
  ASSERT_TRUE(file.Load(Path("locked.txt")).ok());
  ASSERT_TRUE(file.editor().Type("new "));
  const FileResult refused = file.Save();
  EXPECT_EQ(refused.status, FileResult::Status::kReadOnly);
  EXPECT_EQ(refused.path, Path("locked.txt"));
  EXPECT_EQ(ReadAll(Path("locked.txt")), "old");
  EXPECT_TRUE(file.modified());
  // Choosing the same name through SaveAs is no way round the question: the mode of the target is
  // checked there too.
  EXPECT_EQ(file.SaveAs(Path("locked.txt")).status, FileResult::Status::kReadOnly);
  // The two consents are separate. The first argument, for a file changed on disk, stays false,
  // and the second allows a read-only file to be replaced.
  ASSERT_TRUE(file.Save(false, true).ok());
  EXPECT_EQ(ReadAll(Path("locked.txt")), "new old");
  EXPECT_EQ(fs::status(Path("locked.txt")).permissions(),
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(file.modified());
}

TEST(BackupName, AddsBakToTheWholeName) {
  // With the four characters of ".BAK" this name is exactly NAME_MAX long, the most a file name
  // may have. The row with one more "x" is the first that does not fit.
  const std::string longest(NAME_MAX - 4, 'n');
  const struct {
    std::string name;
    std::string backup;
  } cases[] = {
      {"/work/DEFAULT.IN", "/work/DEFAULT.IN.BAK"},
      {"/work/a.txt", "/work/a.txt.BAK"},
      {"/work/Makefile", "/work/Makefile.BAK"},
      {"/work/.profile", "/work/.profile.BAK"},
      {"/work/dir.d/notes", "/work/dir.d/notes.BAK"},
      {"/work/" + longest, "/work/" + longest + ".BAK"},
      {"/work/" + longest + "x", ""},  // no room for the suffix in a file name
      {"/work/old.bak", ""},
      {"/work/OLD.Bak", ""},
      {"/work/.bak", "/work/.bak.BAK"},  // a hidden file, not an extension
  };
  // An empty result means that no copy can or should be kept: the name would be too long, or the
  // file already is a copy, in whatever letter case its extension is written.
  for (const auto& c : cases) EXPECT_EQ(BackupName(c.name), c.backup) << c.name;
}

}  // namespace
}  // namespace tui
