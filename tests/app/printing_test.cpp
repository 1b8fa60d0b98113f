// Printing text files: the bytes the printer gets, the Print dialog, and
// the messages when the file or the printer fails.

#include "app/printing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/editor_windows.h"
#include "platform/tui/dialogs/file_dialog.h"
#include "resources/commands.h"
#include "tests/app/desktop_test_support.h"
#include "tests/support/scratch_directory.h"

namespace sumvelta {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
namespace tt = tui::testing;
using testing::DesktopApp;
using testing::ScratchDirectory;

// The stream is a temporary, so the file is closed and complete when the statement ends and can be
// read by the code that follows. Binary mode keeps CR, LF and the other bytes as given, and an
// existing file is replaced.
void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// SUMVELTA_PRINTER set for as long as the object lives.
class PrinterSetting {
 public:
  // The third argument makes setenv replace a value that is already there. The environment belongs
  // to the whole process, so keep one object alive at a time: the destructor of an inner one would
  // remove the variable for the outer one too.
  explicit PrinterSetting(const std::string& value) {
    ::setenv("SUMVELTA_PRINTER", value.c_str(), 1);
  }
  ~PrinterSetting() { ::unsetenv("SUMVELTA_PRINTER"); }
};

// The limit is 255 bytes a line, not counting the line end. 254 x's and a two-byte é would make
// 256, so the é is dropped whole and 254 bytes remain; with 253 x's it ends exactly at 255 and
// stays. In the cut CR LF case the CR is byte 256, yet it still counts as part of the line end and
// does not print twice. The closing form feed has a CR LF of its own, even for empty text.
TEST(PrintText, LinesEndInCrLfAndTheJobInAFormFeed) {
  const std::string x255(255, 'x');
  const struct {
    const char* what;
    std::string text;
    std::string printed;
  } cases[] = {
      {"empty", "", "\f\r\n"},
      {"one line", "abc\n", "abc\r\n\f\r\n"},
      {"no line end at the end", "abc", "abc\r\n\f\r\n"},
      {"empty lines", "\n\na\n", "\r\n\r\na\r\n\f\r\n"},
      {"CR LF", "a\r\nb\r\n", "a\r\nb\r\n\f\r\n"},
      {"a lone CR is kept", "a\rb\n\r", "a\rb\r\n\r\r\n\f\r\n"},
      {"255 bytes", x255 + "\n", x255 + "\r\n\f\r\n"},
      {"longer lines are cut", x255 + "yyy\nz\n", x255 + "\r\nz\r\n\f\r\n"},
      {"a cut CR LF", std::string(254, 'x') + "y\r\n", std::string(254, 'x') + "y\r\n\f\r\n"},
      {"never inside a character", std::string(254, 'x') + "\xC3\xA9" + "\n",
       std::string(254, 'x') + "\r\n\f\r\n"},
      {"a character that fits", std::string(253, 'x') + "\xC3\xA9" + "zz\n",
       std::string(253, 'x') + "\xC3\xA9\r\n\f\r\n"},
      {"the file's own bytes", std::string("\x00\x1A\xFF", 3) + "\n",
       std::string("\x00\x1A\xFF", 3) + "\r\n\f\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintText(c.text), c.printed) << c.what;
}

TEST(PrintFile, SendsOneJobToThePrinterFile) {
  ScratchDirectory dir("print-golden");
  PrinterSetting printer((dir.path() / "printer").string());
  term::HeadlessTerminal t;
  DesktopApp app(t);
  app.RunUntilIdle();
  const struct {
    const char* name;
    std::string bytes;
    std::string printed;
  } cases[] = {
      {"empty.txt", "", "\f\r\n"},
      {"long.txt", "1\n" + std::string(300, 'L') + "\n2\n",
       "1\r\n" + std::string(255, 'L') + "\r\n2\r\n\f\r\n"},
      {"dos.txt", "one\r\ntwo\r\n", "one\r\ntwo\r\n\f\r\n"},
  };
  // The printer file is never emptied between the cases, so the expected text grows with each job:
  // first "\f\r\n", then that followed by the whole second job.
  std::string all;
  for (const auto& c : cases) {
    WriteAll(dir.path() / c.name, c.bytes);
    PrintFile((dir.path() / c.name).string());
    all += c.printed;
    // Each job is appended to what the printer file held.
    EXPECT_EQ(ReadAll(dir.path() / "printer"), all) << c.name;
  }
  EXPECT_EQ(app.Screen().find("Error"), std::string::npos) << app.Screen();
}

// The Print dialog starts on all files, or on the file of the editor window
// in front; a print that went through says so on the status line.
TEST(PrintFile, AltPChoosesTheFileInThePrintDialog) {
  ScratchDirectory dir("print-dialog");
  PrinterSetting printer((dir.path() / "printer").string());
  WriteAll(dir.path() / "report.out", "result\n");
  WriteAll(dir.path() / "notes.txt", "notes\n");
  term::HeadlessTerminal t;
  DesktopApp app(t);
  // Both keys wait in the input before the loop runs: Enter goes to the About box, Alt-P then
  // opens the dialog. The step below runs once they are used up.
  tt::Key(t, tui::kbEnter);  // the About box
  tt::Key(t, tui::kbAltP);
  app.Then([&] {
    const std::string screen = app.Screen();
    EXPECT_NE(screen.find(" Print a File "), std::string::npos) << screen;
    EXPECT_NE(screen.find("*.*"), std::string::npos) << screen;
    EXPECT_EQ(app.GetHelpCtx(), 29);
    tt::Type(t, "report.out");
    tt::Key(t, tui::kbEnter);  // the default button, Print
  });
  app.RunUntilIdle();
  // Without this check a dialog that never opened would leave the step unrun, and its expectations
  // would be skipped unnoticed.
  EXPECT_FALSE(app.StepsLeft());
  EXPECT_EQ(ReadAll(dir.path() / "printer"), "result\r\n\f\r\n");
  // The message takes 20 columns and the 60 spaces fill the row to 80, so nothing else may stand
  // on the status line.
  EXPECT_EQ(t.snapshot()[24], " Printed report.out." + std::string(60, ' '));

  // The name is relative, while the dialog below must offer the full path in the scratch
  // directory. Enter alone then prints that file, as nothing has to be typed.
  ASSERT_NE(OpenEditorWindow("notes.txt", true), nullptr);
  tt::Key(t, tui::kbAltP);
  app.Then([&] {
    const auto* dialog = dynamic_cast<const tui::TFileDialog*>(app.ModalView());
    ASSERT_NE(dialog, nullptr) << app.Screen();
    EXPECT_EQ(dialog->FileName(), (dir.path() / "notes.txt").string());
    tt::Key(t, tui::kbEnter);
  });
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
  EXPECT_EQ(ReadAll(dir.path() / "printer"), "result\r\n\f\r\nnotes\r\n\f\r\n");
  EXPECT_TRUE(t.snapshot()[24].starts_with(" Printed notes.txt. ")) << t.snapshot()[24];
}

TEST(PrintFile, FailuresSaySoAndPrintNoFormFeed) {
  ScratchDirectory dir("print-fail");
  WriteAll(dir.path() / "a.txt", "a\n");
  fs::create_directory(dir.path() / "sub");
  const struct {
    const char* what;
    std::string file;
    std::string printer;
    const char* message;
    const char* reason;
  } cases[] = {
      {"missing file", (dir.path() / "none.txt").string(), "out",
       "Error printing file. Print operation terminated.", nullptr},
      {"a directory", (dir.path() / "sub").string(), "out",
       "Error printing file. Print operation terminated.", nullptr},
      {"the printer cannot be opened", (dir.path() / "a.txt").string(), "nodir/printer",
       "Error printing file. Print operation terminated.", "cannot open"},
      {"the printer command fails", (dir.path() / "a.txt").string(), "|false",
       "Error printing file. Print operation terminated.", "false ended with exit status 1"},
      // Reading this file fails at its first byte (nothing is mapped there).
      {"a read error", "/proc/self/mem", "out", "Error reading file. Print operation terminated.",
       nullptr},
  };
  for (const auto& c : cases) {
    // A value that starts with '|' is a command and must stay as it is; joined to the directory it
    // would become a file name. The others are placed in the scratch directory, where "nodir" does
    // not exist, so opening "nodir/printer" fails.
    PrinterSetting printer(c.printer[0] == '|' ? c.printer : (dir.path() / c.printer).string());
    term::HeadlessTerminal t;
    DesktopApp app(t);
    app.RunUntilIdle();
    // The step has to be queued before PrintFile is called, because the error box runs inside that
    // call and needs the Enter typed here to close. No RunUntilIdle follows, so StepsLeft shows
    // that the box did come up.
    app.Then([&] {
      const std::string screen = app.Screen();
      const std::string words = testing::BoxWords(screen);
      EXPECT_NE(screen.find(" Error "), std::string::npos) << c.what << "\n" << screen;
      EXPECT_NE(words.find(c.message), std::string::npos) << c.what << "\n" << screen;
      if (c.reason != nullptr) {
        EXPECT_NE(words.find(c.reason), std::string::npos) << c.what << "\n" << screen;
      }
      tt::Key(t, tui::kbEnter);
    });
    PrintFile(c.file);
    EXPECT_FALSE(app.StepsLeft()) << c.what;
    // A source that cannot be opened or read must not leave a printer file behind, not even an
    // empty one or one with just the form feed.
    EXPECT_FALSE(fs::exists(dir.path() / "out")) << c.what;
  }
}

}  // namespace
}  // namespace sumvelta
