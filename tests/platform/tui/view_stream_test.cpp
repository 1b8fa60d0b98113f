// Views through object streams: a stored dialog, window or desktop loaded
// into a fresh program looks and behaves exactly like the original, and a
// damaged record gives a bad status, never a crash or a view that crashes
// later.

#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/tui/tui_test_support.h"

namespace tui {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::SameScreen;
using testing::ScriptedApp;

// A program with the stream types registered, a known history and no
// command shell (a damaged button may issue any command).
class StreamApp : public ScriptedApp {
 public:
  explicit StreamApp(term::HeadlessTerminal& t) : ScriptedApp(t) {
    InitViews();
    RegisterStreamTypes();
    ClearHistory();
    HistoryAdd(100, "older name");
    HistoryAdd(100, "newest name");
  }
  void DosShell() override {}
};

// A dialog with a control of every kind. Its data record is {name,
// iterations, check box bits, radio index, list index}.
std::unique_ptr<TDialog> EveryControlDialog() {
  auto d = std::make_unique<TDialog>(TRect(0, 0, 64, 21), "Every control");
  d->options |= ofCentered;
  auto* name = &d->Insert(std::make_unique<TInputLine>(TRect(3, 2, 31, 3), 79));
  d->Insert(std::make_unique<TLabel>(TRect(2, 1, 8, 2), "~N~ame", name));
  d->Insert(std::make_unique<THistory>(TRect(31, 2, 34, 3), name, 100));
  auto* iterations = &d->Insert(std::make_unique<TInputLine>(
      TRect(3, 5, 10, 6), 5, std::make_unique<TRangeValidator>(1, 32767)));
  d->Insert(std::make_unique<TLabel>(TRect(2, 4, 15, 5), "~I~terations", iterations));
  auto* checks = &d->Insert(std::make_unique<TCheckBoxes>(
      TRect(3, 8, 30, 11), std::vector<std::string>{"~C~ase", "~W~hole words", "~P~rompt"}));
  d->Insert(std::make_unique<TLabel>(TRect(2, 7, 12, 8), "~O~ptions", checks));
  auto* radios = &d->Insert(std::make_unique<TRadioButtons>(
      TRect(3, 13, 30, 16), std::vector<std::string>{"~L~eft", "~M~iddle", "~R~ight"}));
  d->Insert(std::make_unique<TLabel>(TRect(2, 12, 12, 13), "~A~lign", radios));
  auto* bar = &d->Insert(std::make_unique<TScrollBar>(TRect(60, 2, 61, 8)));
  auto* list = &d->Insert(std::make_unique<TListBox>(TRect(38, 2, 60, 8), 1, bar));
  std::vector<std::string> items;
  for (int i = 0; i < 15; ++i) items.push_back("method " + std::to_string(i));
  list->NewList(items);
  d->Insert(std::make_unique<TLabel>(TRect(37, 1, 45, 2), "~M~ethod", list));
  d->Insert(std::make_unique<TStaticText>(TRect(37, 10, 62, 12),
                                          "\x03"
                                          "Everything here comes back from a stream."));
  d->Insert(std::make_unique<TButton>(TRect(38, 17, 48, 19), "O~K~", cmOK, bfDefault));
  d->Insert(std::make_unique<TButton>(TRect(50, 17, 60, 19), "Cancel", cmCancel, bfNormal));
  d->SelectNext(true);
  return d;
}

const TDataRecord kStartRecord{std::string("alpha"), std::string("100"), std::int64_t{4},
                               std::int64_t{2}, std::int64_t{7}};

// What the screen shows: text, attributes and the cursor.
struct Shot {
  std::string text;
  term::CellBuffer cells;
  int cursorX, cursorY;
  bool cursorVisible;
};

Shot Take(const term::HeadlessTerminal& t) {
  return {t.text(), t.shown(), t.cursor_x(), t.cursor_y(), t.cursor_visible()};
}

void ExpectSameShots(const std::vector<Shot>& original, const std::vector<Shot>& loaded) {
  ASSERT_EQ(original.size(), loaded.size());
  for (std::size_t i = 0; i < original.size(); ++i) {
    SCOPED_TRACE("screen " + std::to_string(i));
    EXPECT_TRUE(SameScreen(loaded[i].text, original[i].text));
    EXPECT_TRUE(loaded[i].cells == original[i].cells) << "the colours differ";
    EXPECT_EQ(loaded[i].cursorX, original[i].cursorX);
    EXPECT_EQ(loaded[i].cursorY, original[i].cursorY);
    EXPECT_EQ(loaded[i].cursorVisible, original[i].cursorVisible);
  }
}

Bytes Store(const TStreamable* object) {
  TMemoryStream s;
  s.Put(object);
  EXPECT_TRUE(s.ok()) << s.status();
  return s.bytes();
}

template <class T = TView>
std::unique_ptr<T> Load(const Bytes& bytes) {
  TMemoryStream s(bytes);
  std::unique_ptr<T> v = s.Get<T>();
  EXPECT_TRUE(s.ok()) << s.status() << " at " << s.errorInfo();
  EXPECT_EQ(s.Remaining(), 0u);
  return v;
}

template <class T>
std::unique_ptr<T> Take(TGroup& owner, T* view) {
  return std::unique_ptr<T>(static_cast<T*>(owner.Remove(view).release()));
}

using Step = std::function<void(term::HeadlessTerminal&)>;

// Runs the dialog modally with the start record through the steps, one each
// time the input runs dry; the screen is taken before each step.
struct Session {
  std::vector<Shot> shots;
  std::uint16_t result = 0;
  TDataRecord data = kStartRecord;
};

Session Drive(StreamApp& app, term::HeadlessTerminal& t, std::unique_ptr<TDialog> dialog,
              const std::vector<Step>& steps) {
  Session session;
  for (const Step& step : steps) {
    app.Then([&session, &t, &step] {
      session.shots.push_back(Take(t));
      step(t);
    });
  }
  session.result = app.ExecuteDialog(std::move(dialog), &session.data);
  return session;
}

// The keys both dialogs get: a history pick, a validator failure, every
// control used, and OK.
const std::vector<Step> kDialogSteps = {
    [](auto& t) { testing::Type(t, "Gauss"); },
    [](auto& t) { testing::Key(t, kbDown); },  // opens the history list
    [](auto& t) {
      testing::Key(t, kbDown);
      testing::Key(t, kbEnter);  // takes the entry after the one offered
    },
    [](auto& t) {
      testing::Key(t, kbTab);
      testing::Type(t, "40000");
      testing::Key(t, kbEnter);  // out of range: the validator's message
    },
    [](auto& t) {
      testing::Key(t, kbEnter);  // closes the message
    },
    [](auto& t) {
      testing::Type(t, "250");
      testing::Key(t, kbTab);
      testing::Key(t, kbSpace);  // Case
      testing::Key(t, kbDown);
      testing::Key(t, kbSpace);  // Whole words
      testing::Key(t, kbTab);
      testing::Key(t, kbUp);  // Middle
      testing::Key(t, kbTab);
      testing::Key(t, kbDown);
      testing::Key(t, kbPgDn);
    },
    [](auto& t) { testing::Key(t, kbAltN); },  // back to the name through its label
    [](auto& t) { testing::Key(t, kbEnter); },
};

TEST(ViewStream, DialogWithEveryControlLooksAndBehavesLikeTheOriginal) {
  Bytes stored;
  Shot original_shown;
  Session original;
  {
    term::HeadlessTerminal t;
    StreamApp app(t);
    std::unique_ptr<TDialog> d = EveryControlDialog();
    std::size_t next = 0;
    d->SetData(kStartRecord, next);
    TDialog& shown = app.desktop->Insert(std::move(d));
    app.RunUntilIdle();
    original_shown = Take(t);
    stored = Store(&shown);
    original = Drive(app, t, Take(*app.desktop, &shown), kDialogSteps);
  }
  Session loaded;
  {
    term::HeadlessTerminal t;
    StreamApp app(t);
    std::unique_ptr<TDialog> d = Load<TDialog>(stored);
    ASSERT_NE(d, nullptr);
    TDialog& shown = app.desktop->Insert(std::move(d));
    app.RunUntilIdle();
    ExpectSameShots({original_shown}, {Take(t)});
    loaded = Drive(app, t, Take(*app.desktop, &shown), kDialogSteps);
  }
  ExpectSameShots(original.shots, loaded.shots);
  EXPECT_EQ(loaded.result, original.result);
  EXPECT_EQ(loaded.data, original.data);

  // The session did what it says.
  EXPECT_EQ(original.result, cmOK);
  EXPECT_EQ(original.data, (TDataRecord{std::string("newest name"), std::string("250"),
                                        std::int64_t{7}, std::int64_t{1}, std::int64_t{13}}));
  ASSERT_EQ(original.shots.size(), kDialogSteps.size());
  EXPECT_NE(original.shots[2].text.find("newest name"), std::string::npos);
  EXPECT_NE(original.shots[4].text.find("Value not in the range 1 to 32767"), std::string::npos);
}

// A window with both scroll bars and a scroller between them.
std::unique_ptr<TWindow> ScrollerWindow() {
  auto w = std::make_unique<TWindow>(TRect(5, 2, 45, 16), "Area", 3);
  TScrollBar* v = w->StandardScrollBar(true);
  TScrollBar* h = w->StandardScrollBar(false);
  TRect inner = w->GetExtent();
  inner.Grow(-1, -1);
  auto& scroller = w->Insert(std::make_unique<TScroller>(inner, h, v));
  scroller.SetLimit(200, 100);
  scroller.ScrollTo(7, 30);
  return w;
}

TEST(ViewStream, WindowWithScrollBarsAndScrollerFollowsTheSameKeys) {
  const std::vector<std::uint16_t> keys = {kbDown, kbPgDn, kbRight,    kbRight, kbEnd,
                                           kbF5,   kbUp,   kbCtrlPgDn, kbF5,    kbHome};
  auto session = [&keys](std::function<std::unique_ptr<TWindow>()> make, Bytes* stored) {
    term::HeadlessTerminal t;
    StreamApp app(t);
    TWindow* w = app.InsertWindow(make());
    app.RunUntilIdle();
    if (stored != nullptr) *stored = Store(w);
    std::vector<Shot> shots{Take(t)};
    for (std::uint16_t key : keys) {
      testing::Key(t, key);
      app.RunUntilIdle();
      shots.push_back(Take(t));
    }
    auto* scroller = dynamic_cast<TScroller*>(w->current());
    EXPECT_NE(scroller, nullptr);
    EXPECT_EQ(w->frame, w->subviews().front().get());
    return std::make_pair(shots, scroller != nullptr ? scroller->delta : TPoint{-1, -1});
  };
  Bytes stored;
  auto original = session(ScrollerWindow, &stored);
  auto loaded = session([&stored] { return Load<TWindow>(stored); }, nullptr);
  ExpectSameShots(original.first, loaded.first);
  EXPECT_EQ(loaded.second, original.second);
  EXPECT_EQ(original.second, (TPoint{0, 79}));
}

// The desktop as a whole: background, windows and which one is current. Both
// are painted on their own, outside any program, so that nothing but what
// was stored decides how they look.
TEST(ViewStream, DesktopWithItsBackgroundAndWindows) {
  auto paint = [](TView& v) {
    term::CellBuffer cells(80, 25);
    v.DrawInto(cells);
    return cells;
  };
  Bytes stored;
  term::CellBuffer original;
  {
    term::HeadlessTerminal t;
    StreamApp app(t);
    app.desktop->background->pattern = 0xB2;
    app.InsertWindow(ScrollerWindow());
    app.InsertWindow(std::make_unique<TWindow>(TRect(30, 6, 70, 20), "Second", 4));
    stored = Store(app.desktop);
    std::unique_ptr<TView> desktop = app.Remove(app.desktop);
    original = paint(*desktop);
  }
  std::unique_ptr<TDesktop> d = Load<TDesktop>(stored);
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->background, nullptr);
  EXPECT_EQ(d->background->pattern, 0xB2);
  ASSERT_EQ(d->subviews().size(), 3u);
  EXPECT_EQ(d->current(), d->subviews()[2].get());
  const term::CellBuffer loaded = paint(*d);
  auto text = [](const term::CellBuffer& cells) {
    std::string out;
    for (const std::string& line : cells.Lines()) out += line + "\n";
    return out;
  };
  EXPECT_TRUE(SameScreen(text(loaded), text(original)));
  EXPECT_TRUE(loaded == original) << "the colours differ";
}

// --- Damage ---

// Loads what it can from bytes; whatever loads is shown on the desktop and
// gets a few keys, and must neither crash nor hang. True when it loaded.
bool LoadAndUse(StreamApp& app, term::HeadlessTerminal& t, const Bytes& bytes) {
  TMemoryStream s(bytes);
  std::unique_ptr<TView> v = s.Get();
  if (!s.ok()) {
    EXPECT_EQ(v, nullptr);
    return false;
  }
  if (v == nullptr) return true;
  TView* shown = &app.desktop->Insert(std::move(v));
  for (std::uint16_t key : {kbTab, kbDown, std::uint16_t{'x'}, kbSpace, kbEnter, kbEsc}) {
    testing::Key(t, key);
  }
  app.RunUntilIdle();
  // A damaged button may have closed its window already.
  if (app.desktop->IndexOf(shown) >= 0) app.desktop->Remove(shown);
  return true;
}

class DamagedStream : public ::testing::Test {
 protected:
  void SetUp() override {
    std::unique_ptr<TDialog> d = EveryControlDialog();
    std::size_t next = 0;
    d->SetData(kStartRecord, next);
    stored = Store(d.get());
  }
  term::HeadlessTerminal t;
  StreamApp app{t};
  Bytes stored;
};

TEST_F(DamagedStream, EveryPrefixOfAStoredDialogFails) {
  ASSERT_NE(Load(stored), nullptr);
  for (std::size_t n = 0; n < stored.size(); ++n) {
    TMemoryStream s(Bytes(stored.begin(), stored.begin() + static_cast<long>(n)));
    ASSERT_EQ(s.Get(), nullptr) << n;
    ASSERT_EQ(s.status(), stReadError) << n;
  }
}

TEST_F(DamagedStream, FlippedBytesGiveABadStatusOrAUsableView) {
  int refused = 0, loaded = 0;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    // Every byte inverted, and the lowest bit of every third one.
    for (std::uint8_t mask : {std::uint8_t{0xFF}, std::uint8_t{0x01}}) {
      if (mask == 0x01 && i % 3 != 0) continue;
      Bytes damaged = stored;
      damaged[i] ^= mask;
      ++(LoadAndUse(app, t, damaged) ? loaded : refused);
      if (::testing::Test::HasFailure()) return;
    }
  }
  // Both ways were taken: damage to ids, counts, lengths, indices and
  // bounds is refused; damage to texts and flags loads.
  EXPECT_GT(refused, 0);
  EXPECT_GT(loaded, 0);
}

// Records written field by field, each damaged in one way that would crash
// or mislead the program if it were believed.
void ViewRecord(TStream& s, TRect r = TRect(0, 0, 10, 1)) {
  TView(r).TView::Store(s);
}

void GroupOf(TStream& s, std::uint16_t id, const std::vector<std::function<void(TStream&)>>& kids,
             std::uint16_t current = TStream::kNoIndex) {
  s.WriteU16(id);
  ViewRecord(s, TRect(0, 0, 40, 10));
  s.WriteCount(kids.size());
  for (const auto& kid : kids) kid(s);
  s.WriteU16(current);
}

void Button(TStream& s) {
  TButton b(TRect(1, 1, 11, 3), "O~K~", cmOK, bfDefault);
  s.Put(&b);
}

void Label(TStream& s, std::uint16_t link) {
  s.WriteU16(idLabel);
  ViewRecord(s);
  s.WriteLongString("~N~ame");
  s.WriteU16(link);
}

void ListViewer(TStream& s, std::int16_t columns, std::uint16_t v_bar) {
  s.WriteU16(idListViewer);
  ViewRecord(s);
  s.WriteI16(columns);
  for (int v : {0, 0, 5}) s.WriteI32(v);  // topItem, focused, range
  s.WriteU16(TStream::kNoIndex);
  s.WriteU16(v_bar);
}

void WindowTail(TStream& s, std::uint16_t frame) {
  s.WriteU8(wfMove | wfClose);
  s.WriteRect(TRect(0, 0, 40, 10));
  s.WriteI16(0);
  s.WriteI16(wpBlueWindow);
  s.WriteLongString("Title");
  s.WriteU16(frame);
}

TEST_F(DamagedStream, HandMadeDamageIsRefused) {
  const struct {
    const char* what;
    std::function<void(TStream&)> write;
    int status;
  } cases[] = {
      {"an unknown type id", [](TStream& s) { s.WriteU16(12345); }, stGetError},
      {"an unknown type id inside a dialog",
       [](TStream& s) { GroupOf(s, idGroup, {[](TStream& s) { s.WriteU16(999); }}); }, stGetError},
      {"a view with a negative width",
       [](TStream& s) {
         s.WriteU16(idView);
         for (int v : {5, 0, 4, 1}) s.WriteI16(static_cast<std::int16_t>(v));
         for (int i = 0; i < 14; ++i) s.WriteU8(0);
       },
       stBadData},
      {"a group with an absurd count",
       [](TStream& s) {
         s.WriteU16(idGroup);
         ViewRecord(s);
         s.WriteU16(5000);
       },
       stBadData},
      {"a group with more subviews than the input holds",
       [](TStream& s) {
         s.WriteU16(idGroup);
         ViewRecord(s);
         s.WriteU16(100);
         Button(s);
       },
       stReadError},
      {"an empty record as a subview",
       [](TStream& s) { GroupOf(s, idGroup, {[](TStream& s) { s.Put(nullptr); }}); }, stBadData},
      {"a current view past the subviews", [](TStream& s) { GroupOf(s, idGroup, {Button}, 1); },
       stBadData},
      {"a label linked past the subviews",
       [](TStream& s) { GroupOf(s, idGroup, {[](TStream& s) { Label(s, 5); }}); }, stBadData},
      {"a label link outside any group", [](TStream& s) { Label(s, 0); }, stBadData},
      {"a list viewer whose scroll bar is a button",
       [](TStream& s) {
         GroupOf(s, idGroup, {Button, [](TStream& s) { ListViewer(s, 1, 0); }});
       },
       stBadData},
      {"a list viewer without columns", [](TStream& s) { ListViewer(s, 0, TStream::kNoIndex); },
       stBadData},
      {"a window whose frame is a button",
       [](TStream& s) {
         GroupOf(s, idWindow, {Button});
         WindowTail(s, 0);
       },
       stBadData},
      {"a history window without its viewer",
       [](TStream& s) {
         GroupOf(s, idHistoryWindow, {});
         WindowTail(s, TStream::kNoIndex);
         s.WriteU16(TStream::kNoIndex);
       },
       stBadData},
      {"an input line whose validator is a view",
       [](TStream& s) {
         s.WriteU16(idInputLine);
         ViewRecord(s);
         s.WriteI32(10);
         s.WriteLongString("abc");
         for (int i = 0; i < 4; ++i) s.WriteI32(0);
         Button(s);
       },
       stBadData},
      {"check boxes whose selection is past their items",
       [](TStream& s) {
         s.WriteU16(idCheckBoxes);
         ViewRecord(s);
         s.WriteU32(0);
         s.WriteI32(5);
         s.WriteU32(0xFFFFFFFF);
         s.WriteCount(2);
         s.WriteString("~A~");
         s.WriteString("~B~");
       },
       stBadData},
      {"a scroll bar whose value is outside its range",
       [](TStream& s) {
         s.WriteU16(idScrollBar);
         ViewRecord(s, TRect(0, 0, 1, 10));
         for (int v : {50, 0, 10, 1, 1}) s.WriteI32(v);
       },
       stBadData},
      {"a scroll bar whose steps would overflow",
       [](TStream& s) {
         s.WriteU16(idScrollBar);
         ViewRecord(s, TRect(0, 0, 1, 10));
         for (int v : {0, 0, 10, 1, 0x7FFFFFFF}) s.WriteI32(v);
       },
       stBadData},
      {"a scroller scrolled past its limit",
       [](TStream& s) {
         s.WriteU16(idScroller);
         ViewRecord(s);
         for (int v : {0, 500, 10, 10}) s.WriteI32(v);
         s.WriteU16(TStream::kNoIndex);
         s.WriteU16(TStream::kNoIndex);
       },
       stBadData},
  };
  for (const auto& c : cases) {
    TMemoryStream s;
    c.write(s);
    // Bytes after the record, so that only the damage can stop it.
    for (int i = 0; i < 64; ++i) s.WriteU8(0);
    ASSERT_TRUE(s.ok()) << c.what;
    s.Seek(0);
    EXPECT_EQ(s.Get(), nullptr) << c.what;
    EXPECT_EQ(s.status(), c.status) << c.what;
  }
}

// The history drop-down chooses with Enter and ends its modal run; loaded
// onto the desktop, outside any such run, it must not end the program.
TEST_F(DamagedStream, AHistoryListOutsideItsDropDownEndsNothing) {
  THistoryWindow original(TRect(0, 0, 30, 8), 100);
  std::unique_ptr<TView> loaded = Load(Store(&original));
  ASSERT_NE(loaded, nullptr);
  app.desktop->Insert(std::move(loaded));
  for (std::uint16_t key : {kbEnter, kbEsc, kbDown, kbEnter}) testing::Key(t, key);
  app.RunUntilIdle();
  EXPECT_EQ(app.endState(), 0);
}

TEST_F(DamagedStream, NestingIsBounded) {
  // Groups inside groups: as deep as a stream allows, and one level more.
  auto nest = [](int depth) {
    auto outer = std::make_unique<TGroup>(TRect(0, 0, 10, 10));
    TGroup* inner = outer.get();
    for (int i = 1; i < depth; ++i) {
      inner = &inner->Insert(std::make_unique<TGroup>(TRect(0, 0, 10, 10)));
    }
    return outer;
  };
  TMemoryStream deepest;
  deepest.Put(nest(TStream::kMaxNesting).get());
  ASSERT_TRUE(deepest.ok());
  deepest.Seek(0);
  EXPECT_NE(deepest.Get(), nullptr);
  EXPECT_TRUE(deepest.ok());

  TMemoryStream too_deep;
  too_deep.Put(nest(TStream::kMaxNesting + 1).get());
  EXPECT_EQ(too_deep.status(), stBadData);

  // A file nesting thousands deep is refused without running out of stack.
  TMemoryStream s;
  for (int i = 0; i < 5000; ++i) {
    s.WriteU16(idGroup);
    ViewRecord(s);
    s.WriteCount(1);
  }
  s.Seek(0);
  EXPECT_EQ(s.Get(), nullptr);
  EXPECT_EQ(s.status(), stBadData);
}

}  // namespace
}  // namespace tui
