// The help command on the desktop: F1 opens the help window on the topic of
// where the user is (the desktop, a window, a menu item), F1 inside it shows
// the contents instead of a second window, Esc closes it, and a context
// without a topic shows the notice.

#include "app/help.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/calculator.h"
#include "platform/tui/help/help_viewer.h"
#include "platform/tui/help/help_window.h"
#include "tests/app/desktop_test_support.h"
#include "tools/helpc/help_source.h"
#include "tools/helpc/help_writer.h"

namespace sumvelta {
namespace {

namespace fs = std::filesystem;
namespace tt = tui::testing;
using testing::DesktopApp;
using testing::MatchesSnapshot;
using testing::NoHelpFile;
using testing::ScratchDirectory;

// A help file with the contents, the calculator (1), About (3), Find (11),
// the editor (1006) and File, New (65281); Options, Toggle video (15) has no
// topic.
void WriteFixture(const std::filesystem::path& dir) {
  helpc::HelpSource source;
  std::vector<helpc::Diagnostic> errors;
  helpc::ParseSource("f.txt", R"(@topic 1000 contents "Help Contents"
Start with the {calculator|calculator} or the {File menu|file-new}.
@topic 1 calculator "Calculator"
Type a formula and press Enter to see its value. The {contents|contents} lists the rest.
@topic 3 about "About"
Shows the program's name.
@topic 11 find "Find"
Looks for a text.
@topic 1006 editor "The Editor"
Arrows move the cursor.
@topic 65281 file-new "New"
Opens an empty editor window.
)",
                     source, errors);
  helpc::CheckSource(source, {}, errors);
  ASSERT_TRUE(errors.empty()) << errors.front().Format();
  std::ofstream(dir / kHelpFileName, std::ios::binary) << helpc::WriteHelpFile(source);
}

// The help window running on the desktop, or null.
tui::THelpWindow* HelpWindow() {
  return dynamic_cast<tui::THelpWindow*>(tui::TProgram::desktop->current());
}

TEST(HelpCommand, OpensTheTopicOfWhereTheUserIsAndF1InsideShowsTheContents) {
  struct Case {
    const char* where;
    std::vector<std::uint16_t> keys;  // from start-up, where the About box shows
    const char* title;
    const char* text;
  };
  const Case cases[] = {
      {"the desktop, no context", {tui::kbEnter}, "Help Contents", "Start with the calculator"},
      {"the About box", {}, "About", "Shows the program's name."},
      {"an editor window, which has no context of its own",
       {tui::kbEnter, tui::kbAltF, tui::kbEnter},  // File, New
       "The Editor",
       "Arrows move the cursor."},
      {"the Find dialog, which has no context of its own either",
       {tui::kbEnter, tui::kbAltF, tui::kbEnter, tui::kbAltS, 'f'},  // File, New; Search, Find
       "Find",
       "Looks for a text."},
      {"a calculator", {tui::kbEnter, tui::kbF4}, "Calculator", "Type a formula"},
      {"File, New in its menu",
       {tui::kbEnter, tui::kbAltF},
       "New",
       "Opens an empty editor window."},
      {"Options, Toggle video: no topic",
       {tui::kbEnter, tui::kbAltO, tui::kbEnd},
       "Help",
       " No help available in this context."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    NoHelpFile dir;
    WriteFixture(dir.path());
    term::HeadlessTerminal t;
    DesktopApp app(t);
    for (std::uint16_t key : c.keys) tt::Key(t, key);
    tt::Key(t, tui::kbF1);
    std::size_t views = 0;
    app.Then([&] {
      ASSERT_NE(HelpWindow(), nullptr) << app.Screen();
      EXPECT_TRUE(HelpActive);
      const std::string screen = app.Screen();
      EXPECT_NE(screen.find(std::string(" ") + c.title + " "), std::string::npos) << screen;
      EXPECT_NE(screen.find(c.text), std::string::npos) << screen;
      EXPECT_EQ(screen.find("Open..."), std::string::npos) << "the menu is closed";
      views = app.desktop->subviews().size();
      tt::Key(t, tui::kbF1);
    });
    app.Then([&] {
      EXPECT_EQ(app.desktop->subviews().size(), views) << "no second help window";
      EXPECT_NE(app.Screen().find(" Help Contents "), std::string::npos) << app.Screen();
      tt::Key(t, tui::kbEsc);
    });
    app.Then([&] {
      EXPECT_EQ(HelpWindow(), nullptr);
      EXPECT_FALSE(HelpActive);
      tt::Key(t, tui::kbEsc);  // the About box, if it is still there
    });
    app.RunUntilIdle();
    EXPECT_FALSE(app.StepsLeft());
    EXPECT_FALSE(HelpActive);
  }
}

// Something of the help file's name in the current directory that is no
// regular file (one could block the desktop, all would hide the good file)
// is passed over for the help file beside the program.
TEST(HelpCommand, WhatIsNoRegularFileInTheCurrentDirectoryIsPassedOver) {
  const struct {
    const char* what;
    std::function<void(const char*)> make;
  } cases[] = {
      {"a named pipe", [](const char* name) { ASSERT_EQ(::mkfifo(name, 0644), 0); }},
      {"a directory", [](const char* name) { fs::create_directory(name); }},
      {"a device", [](const char* name) { fs::create_symlink("/dev/null", name); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NoHelpFile beside_program;
    WriteFixture(beside_program.path());
    ScratchDirectory current("help-current");
    c.make(kHelpFileName);
    // A pipe open for writing too, so that a reader waiting for a writer
    // would not wait forever.
    const int held = ::open(kHelpFileName, O_RDWR | O_NONBLOCK);
    term::HeadlessTerminal t;
    DesktopApp app(t);
    tt::Key(t, tui::kbEnter);
    tt::Key(t, tui::kbF1);
    app.Then([&] {
      EXPECT_NE(HelpWindow(), nullptr) << app.Screen();
      EXPECT_NE(app.Screen().find("Start with the calculator"), std::string::npos);
      tt::Key(t, tui::kbEsc);
    });
    app.RunUntilIdle();
    if (held >= 0) ::close(held);
  }
}

TEST(HelpCommand, TheWindowOverTheCalculatorFollowsAReferenceAndComesBack) {
  NoHelpFile dir;
  WriteFixture(dir.path());
  term::HeadlessTerminal t;
  DesktopApp app(t);
  tt::Key(t, tui::kbEnter);
  tt::Key(t, tui::kbF4);
  tt::Key(t, tui::kbF1);
  app.Then([&] {
    EXPECT_TRUE(MatchesSnapshot(app.Screen(), "app/help/calculator_help"));
    EXPECT_EQ(tt::AttrAt(t, 55, 3), 0x3E);  // "contents", a reference
    tt::Key(t, tui::kbTab);
    tt::Key(t, tui::kbEnter);
  });
  app.Then([&] {
    EXPECT_NE(app.Screen().find(" Help Contents "), std::string::npos) << app.Screen();
    tt::Key(t, tui::kbAltF1);
  });
  app.Then([&] {
    EXPECT_EQ(tt::AttrAt(t, 55, 3), 0x1E);  // still selected
    tt::Key(t, tui::kbEsc);
  });
  app.RunUntilIdle();
  EXPECT_FALSE(app.StepsLeft());
  EXPECT_NE(dynamic_cast<TCalculatorDialog*>(app.desktop->current()), nullptr)
      << "the calculator has the focus again";
}

}  // namespace
}  // namespace sumvelta
