// Lifetimes and the run state: modal views destroyed while they run, views
// removed while an event is delivered, the command set around a modal run.
// Under the sanitizer build a view touched after it was freed fails here.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/platform/tui/tui_test_support.h"

namespace tui {
namespace {

using testing::ScriptedApp;

constexpr std::uint16_t cmVanish = 200;

class LifetimeApp : public ScriptedApp {
 public:
  explicit LifetimeApp(term::HeadlessTerminal& t) : ScriptedApp(t) { InitViews(); }
};

// A dialog that says when it is freed and closes itself on cmVanish.
class WatchedDialog : public TDialog {
 public:
  explicit WatchedDialog(bool* freed) : TDialog(TRect(10, 3, 50, 15), "Watched"), freed_(freed) {}
  ~WatchedDialog() override { *freed_ = true; }
  void HandleEvent(TEvent& event) override {
    TDialog::HandleEvent(event);
    if (event.what == evCommand && event.message.command == cmVanish) {
      ClearEvent(event);
      Close();  // returns at once: the dialog is gone from the tree
    }
  }

 private:
  bool* freed_;
};

TEST(RunState, ModalViewDestroyedWhileItRunsEndsItsRunAndIsFreed) {
  struct Case {
    const char* name;
    // Runs inside the dialog's modal loop, once it is open.
    std::function<void(LifetimeApp&, WatchedDialog&)> destroy;
  };
  // Each case queues an empty step after the destruction: without input a
  // run ends only at the scripted stop, so a step left over shows that the
  // run ended at once instead.
  const Case cases[] = {
      {"from its own handler",
       [](LifetimeApp& app, WatchedDialog&) {
         app.PutEvent(TEvent::Command(cmVanish));
         app.Then([] {});
       }},
      {"from an idle action",
       [](LifetimeApp& app, WatchedDialog& d) {
         TProgram::desktop->Destroy(&d);
         app.Then([] {});
       }},
      {"while a box it opened is open",
       [](LifetimeApp& app, WatchedDialog& d) {
         app.Then([&d] { TProgram::desktop->Destroy(&d); });  // runs inside the box
         app.Then([] {});
         EXPECT_EQ(MessageBox("Still here?", mfConfirmation | mfYesButton), cmCancel);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    term::HeadlessTerminal t;
    LifetimeApp app(t);
    bool freed = false;
    std::unique_ptr<TDialog> dialog = std::make_unique<WatchedDialog>(&freed);
    WatchedDialog& d = static_cast<WatchedDialog&>(*dialog);
    app.Then([&] { c.destroy(app, d); });
    EXPECT_EQ(TProgram::desktop->ExecView(dialog), cmCancel);
    EXPECT_TRUE(app.StepsLeft());
    EXPECT_EQ(dialog, nullptr);  // destroyed, not handed back
    app.RunUntilIdle();
    EXPECT_TRUE(freed);
    EXPECT_EQ(RunState().ModalView(), &app);
    EXPECT_EQ(TProgram::desktop->subviews().size(), 1u);
  }
}

// Counts the events it gets; on a trigger event it removes itself and the
// view behind it (dropping both, so they are freed at once) and puts a
// newcomer in their place.
class Vanishing : public TView {
 public:
  Vanishing(const TRect& r, int* received) : TView(r), received_(received) {
    eventMask |= evBroadcast;
  }
  void HandleEvent(TEvent& event) override {
    ++*received_;
    if (!vanish) return;
    TGroup* group = owner();
    TView* behind = NextView();
    ClearEvent(event);
    group->Insert(std::make_unique<Vanishing>(GetBounds(), newcomerReceived));
    if (behind != nullptr) group->Remove(behind);  // freed here
    group->Remove(this);                           // and so is this view
  }
  bool vanish = false;
  int* newcomerReceived = nullptr;

 private:
  int* received_;
};

TEST(RunState, ViewsRemovedDuringDeliveryAreNotTouchedAgain) {
  struct Case {
    const char* name;
    TEvent event;
  };
  TEvent click;
  click.what = evMouseDown;
  click.mouse.where = {5, 5};
  click.mouse.buttons = mbLeftButton;
  const Case cases[] = {{"broadcast", TEvent::Broadcast(cmVanish)}, {"positional", click}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    term::HeadlessTerminal t;
    LifetimeApp app(t);
    TGroup group(TRect(0, 0, 20, 10));
    group.SetState(sfSelected, true);  // so that the click is not taken to select it
    int behind_got = 0, front_got = 0, newcomer_got = 0;
    group.Insert(std::make_unique<Vanishing>(TRect(0, 0, 20, 10), &behind_got));
    auto& front = group.Insert(std::make_unique<Vanishing>(TRect(0, 0, 20, 10), &front_got));
    front.vanish = true;
    front.newcomerReceived = &newcomer_got;
    TEvent e = c.event;
    group.HandleEvent(e);
    EXPECT_EQ(front_got, 1);
    EXPECT_EQ(behind_got, 0);    // removed before its turn
    EXPECT_EQ(newcomer_got, 0);  // not there when the event began
    ASSERT_EQ(group.subviews().size(), 1u);
  }
}

// A window on the desktop and a dialog run over it: afterwards the command
// set is what the run left, with the window's commands where they belong.
TEST(RunState, CommandSetAfterAModalRunKeepsWhatTheRunChanged) {
  constexpr std::uint16_t cmReport = 120;
  struct Case {
    const char* name;
    // Runs while the dialog is open.
    std::function<void(term::HeadlessTerminal&, TWindow&, TDialog&)> inside;
    bool close_after, report_after;
  };
  const Case cases[] = {
      {"nothing changed", [](auto&, TWindow&, TDialog&) {}, true, false},
      {"the window closed from inside", [](auto&, TWindow& w, TDialog&) { w.Close(); }, false,
       false},
      {"a command enabled on purpose",
       [](auto&, TWindow&, TDialog&) { TView::EnableCommand(cmReport); }, true, true},
      {"a list run inside the dialog",
       [](term::HeadlessTerminal& t, TWindow&, TDialog& d) {
         std::unique_ptr<TDialog> list = std::make_unique<TDialog>(TRect(2, 2, 20, 8), "List");
         list->flags = 0;
         testing::Key(t, kbEsc);
         d.ExecView(list);
         // The dialog, still open, has its window commands back.
         EXPECT_TRUE(TView::CommandEnabled(cmClose));
         EXPECT_TRUE(TView::CommandEnabled(cmNext));
       },
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    term::HeadlessTerminal t;
    LifetimeApp app(t);
    TView::DisableCommand(cmReport);
    TWindow& w = *app.InsertWindow(std::make_unique<TWindow>(TRect(0, 0, 40, 12), "Work"));
    ASSERT_TRUE(TView::CommandEnabled(cmClose));
    auto dialog = std::make_unique<TDialog>(TRect(10, 3, 50, 15), "Ask");
    TDialog& d = *dialog;
    app.Then([&] {
      c.inside(t, w, d);
      testing::Key(t, kbEsc);
    });
    EXPECT_EQ(app.ExecuteDialog(std::move(dialog), nullptr), cmCancel);
    app.RunUntilIdle();
    EXPECT_FALSE(app.StepsLeft());
    EXPECT_EQ(TView::CommandEnabled(cmClose), c.close_after);
    EXPECT_EQ(TView::CommandEnabled(cmReport), c.report_after);
  }
}

}  // namespace
}  // namespace tui
