// What a saved desktop needs of the windowing layer to come back as it was:
// views inserted behind others without being centred again, and history
// blocks checked before they replace the lists.

#include <gtest/gtest.h>

#include "tests/platform/tui/tui_test_support.h"

namespace tui {
namespace {

TEST(InsertInPlace, KeepsTheBoundsAndGoesDirectlyInFrontOfTheTarget) {
  TGroup group(TRect(0, 0, 80, 23));
  TView& back = group.Insert(std::make_unique<TView>(TRect(0, 0, 80, 23)));
  TView& front = group.Insert(std::make_unique<TView>(TRect(1, 1, 5, 5)));
  auto centred = [](TRect r) {
    auto v = std::make_unique<TView>(r);
    v->options |= ofCentered;
    return v;
  };

  TView& kept = group.InsertInPlace(centred(TRect(3, 4, 13, 9)), &back);
  EXPECT_EQ(kept.GetBounds(), TRect(3, 4, 13, 9));
  TView& at_back = group.InsertInPlace(centred(TRect(70, 20, 80, 23)), nullptr);
  EXPECT_EQ(at_back.GetBounds(), TRect(70, 20, 80, 23));
  // Inserting in front of a target still centres.
  TView& moved = group.InsertInFrontOf(centred(TRect(3, 4, 13, 9)), &back);
  EXPECT_EQ(moved.GetBounds(), TRect(35, 9, 45, 14));

  const std::vector<const TView*> order = {&at_back, &back, &moved, &kept, &front};
  ASSERT_EQ(group.subviews().size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(group.subviews()[i].get(), order[i]);
}

TEST(InsertInPlace, AWindowPutBehindTheCurrentOneStaysInactive) {
  term::HeadlessTerminal t;
  testing::ScriptedApp app(t);
  app.InitViews();
  TWindow& front = *app.InsertWindow(std::make_unique<TWindow>(TRect(0, 0, 20, 5), "Front"));
  TWindow& behind = app.desktop->InsertInPlace(
      std::make_unique<TWindow>(TRect(30, 0, 50, 5), "Behind"), app.desktop->background);
  app.RunUntilIdle();
  EXPECT_TRUE(front.GetState(sfActive));
  EXPECT_FALSE(behind.GetState(sfActive));
  EXPECT_TRUE(testing::MatchesSnapshot(testing::FirstRows(app.Screen(), 3),
                                       "platform/tui/restore_hooks/front_and_behind"));
  // Selecting it makes it the active one.
  behind.Select();
  EXPECT_TRUE(behind.GetState(sfActive));
  EXPECT_FALSE(front.GetState(sfActive));
}

TEST(IsHistoryBlock, TakesWholeEntriesUpToTheCapacity) {
  using Bytes = std::vector<std::uint8_t>;
  Bytes full;  // entries of 2 + 62 bytes up to exactly kHistorySize
  while (full.size() < kHistorySize) {
    full.push_back(10);
    full.push_back(62);
    full.insert(full.end(), 62, 'f');
  }
  ASSERT_EQ(full.size(), kHistorySize);
  Bytes over = full;
  over.insert(over.end(), {11, 0});
  const struct {
    const char* what;
    Bytes block;
    bool whole;
  } cases[] = {
      {"empty", {}, true},
      {"two entries", {10, 3, 'a', 'b', 'c', 100, 1, 'x'}, true},
      {"an empty text", {10, 0}, true},
      {"the whole capacity", full, true},
      {"past the capacity", over, false},
      {"a text cut short", {10, 3, 'a', 'b'}, false},
      {"a lone id", {10, 3, 'a', 'b', 'c', 11}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsHistoryBlock(c.block), c.whole) << c.what;
    // It agrees with what SetHistoryBlock reports.
    EXPECT_EQ(SetHistoryBlock(c.block), c.whole) << c.what;
  }
  ClearHistory();
}

}  // namespace
}  // namespace tui
