// The dialogs of the resource store as the desktop shows them.

#include <gtest/gtest.h>

#include <iostream>

#include "app/main_app.h"
#include "resources/dialogs.h"
#include "tests/app/desktop_test_support.h"
#include "tests/platform/tui/file_fixture.h"

namespace sumvelta {
namespace {

using testing::DesktopApp;

TEST(Scratch, Print) {
  tui::testing::FileFixture fixture;
  for (const char* key : {"FileOpenDialog", "SaveAsDialog", "FilePrintDialog", "ChDirDialog", "FindDialog", "ReplaceDialog", "ColorSelectDialog"}) {
    term::HeadlessTerminal t;
    DesktopApp app(t);
    app.RunUntilIdle();
    app.Then([&] { std::cout << key << "\n" << app.Screen(); tui::testing::Key(t, tui::kbEsc); });
    tui::TDataRecord rec{std::string("*.*")};
    if (std::string(key) == "ColorSelectDialog") rec = PaletteRecord(app.AppPalette());
    ExecuteResourceDialog(key, &rec);
  }
}

}  // namespace
}  // namespace sumvelta
