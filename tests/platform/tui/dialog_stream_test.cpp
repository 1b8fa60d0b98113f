// The standard dialogs through object streams: a stored dialog loaded into
// a fresh program looks and behaves like the original, and a cut record
// loads nothing.

#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/tui/file_fixture.h"
#include "tests/platform/tui/tui_test_support.h"

namespace tui {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::SameScreen;
using testing::ScriptedApp;

class StreamApp : public ScriptedApp {
 public:
  explicit StreamApp(term::HeadlessTerminal& t) : ScriptedApp(t) {
    InitViews();
    // Registration has to precede any Put or Get. Each session builds its own StreamApp, so the
    // loading session starts with a new program that has registered the types itself.
    RegisterStreamTypes();
  }
};

struct Subject {
  const char* what;
  std::function<std::unique_ptr<TDialog>()> make;
  // Each key adds one screen to the session, so seven keys give eight screens, the first taken
  // before any key.
  std::vector<std::uint16_t> keys;  // given to the dialog on the desktop
};

// A colour dialog editing the standard palette of its mode.
std::unique_ptr<TDialog> ColorDialog(bool monochrome) {
  auto dialog = std::make_unique<TColorDialog>(
      std::vector<TColorGroup>{{"Desktop", {{"Color", 1}}},
                               {"Menus", {{"Normal", 2}, {"Disabled", 3}}}},
      monochrome);
  const TPalette palette = StandardAppPalette(monochrome ? apMonochrome : apColor);
  std::size_t next = 0;
  dialog->SetData({std::string(palette.entries().begin(), palette.entries().end())}, next);
  return dialog;
}

// The screens before and after each key, text and colours.
std::vector<term::CellBuffer> Session(const std::function<std::unique_ptr<TDialog>()>& make,
                                      const std::vector<std::uint16_t>& keys, Bytes* stored) {
  term::HeadlessTerminal t;
  StreamApp app(t);
  std::unique_ptr<TDialog> dialog = make();
  if (!dialog) return {};
  // The desktop takes ownership here, so the dialog is reached through the returned reference from
  // now on; the moved-from pointer is null.
  TDialog& shown = app.desktop->Insert(std::move(dialog));
  app.RunUntilIdle();
  // The record is taken after the dialog is on the desktop and idle but before the first key, so
  // the loaded dialog has to start from the state that screen 0 shows.
  if (stored != nullptr) {
    TMemoryStream s;
    s.Put(&shown);
    EXPECT_TRUE(s.ok()) << s.status();
    *stored = s.bytes();
  }
  std::vector<term::CellBuffer> shots{t.shown()};
  for (std::uint16_t key : keys) {
    testing::Key(t, key);
    app.RunUntilIdle();
    shots.push_back(t.shown());
  }
  return shots;
}

std::string Text(const term::CellBuffer& cells) {
  std::string out;
  for (const std::string& line : cells.Lines()) out += line + "\n";
  return out;
}

TEST(DialogStream, EachStandardDialogComesBackLookingAndBehavingTheSame) {
  testing::FileFixture fixture;
  const Subject subjects[] = {
      {"file dialog",
       [] {
         return std::make_unique<TFileDialog>("*.*", "Open a File", "~N~ame", "~O~pen", cmFileOpen,
                                              100, fdMustExist);
       },
       {kbTab, kbDown, kbDown, KeyCodeFor('z'), kbTab, kbShiftTab, kbEnter}},
      {"change-directory dialog",
       [] { return std::make_unique<TChDirDialog>(101); },
       {kbAltT, kbDown, kbDown, kbUp, kbSpace}},
      {"colour dialog",
       [] { return ColorDialog(false); },
       {kbDown, kbTab, kbDown, kbTab, kbRight, kbTab, kbLeft}},
      {"monochrome colour dialog",
       [] { return ColorDialog(true); },
       {kbTab, kbTab, kbDown, kbDown}},
      {"mouse options dialog",
       [] { return std::make_unique<TMouseOptionsDialog>(); },
       {kbRight, kbRight, kbTab, kbSpace}},
  };
  for (const Subject& subject : subjects) {
    SCOPED_TRACE(subject.what);
    ASSERT_TRUE(SetColorDialogPositions({}));
    // doubleDelay is static and outlives each program, so a value left by one session would reach
    // the next. Setting it to 8 before both sessions gives them the same start.
    TProgram::doubleDelay = 8;
    Bytes stored;
    const auto original = Session(subject.make, subject.keys, &stored);
    TProgram::doubleDelay = 8;
    const auto loaded = Session(
        [&stored]() -> std::unique_ptr<TDialog> {
          TMemoryStream s(stored);
          auto d = s.Get<TDialog>();
          EXPECT_TRUE(s.ok()) << s.status() << " at " << s.errorInfo();
          // Nothing may be left over: a load that reads too little of the record would otherwise
          // pass unnoticed if the dialog still looked right.
          EXPECT_EQ(s.Remaining(), 0u);
          return d;
        },
        subject.keys, nullptr);
    // A failed load makes Session return no screens at all, so this assertion must stop the test
    // before the loop indexes into loaded.
    ASSERT_EQ(loaded.size(), original.size());
    for (std::size_t i = 0; i < original.size(); ++i) {
      SCOPED_TRACE("screen " + std::to_string(i));
      // Text is compared first because a mismatch there is easy to read. The full cell comparison
      // then covers the attributes too, so when only that one fails the difference is in the
      // colours.
      EXPECT_TRUE(SameScreen(Text(loaded[i]), Text(original[i])));
      EXPECT_TRUE(loaded[i] == original[i]) << "the colours differ";
    }
    // The keys did something to see.
    EXPECT_NE(Text(original.back()), Text(original.front()));

    // A record cut anywhere loads nothing.
    for (std::size_t n = 0; n < stored.size(); ++n) {
      TMemoryStream s(Bytes(stored.begin(), stored.begin() + static_cast<long>(n)));
      ASSERT_EQ(s.Get(), nullptr) << n;
      ASSERT_EQ(s.status(), stReadError) << n;
    }
  }
  TProgram::doubleDelay = 8;
}

}  // namespace
}  // namespace tui
