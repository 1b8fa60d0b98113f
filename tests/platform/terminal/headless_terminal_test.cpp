/*
 * Checks that HeadlessTerminal answers queries from its script, treats other bytes in an answer as
 * typed input, and records what was sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/keys.h"
#include "platform/terminal/terminal.h"

namespace term {
namespace {

TEST(HeadlessTerminal, AnswersScriptedQueriesAndQueuesTheKeysAmongThem) {
  const std::string kitty = "\x1b_Gi=1,a=q;AAAA\x1b\\";
  HeadlessTerminal t;
  EXPECT_EQ(t.QueryWithDeviceAttributes(kitty, 100), std::nullopt) << "nothing scripted";

  t.AnswerQuery("\x1b[c", "\x1b[?62;4c");
  EXPECT_EQ(t.QueryWithDeviceAttributes(kitty, 100), (DeviceAttributesReply{"", "\x1b[?62;4c"}))
      << "only the device attributes are known";

  // The x stands before the reply, so it must be left out of the answer and wait for ReadEvent.
  t.AnswerQuery(kitty, "x\x1b_Gi=1;OK\x1b\\");
  EXPECT_EQ(t.QueryWithDeviceAttributes(kitty, 100),
            (DeviceAttributesReply{"\x1b_Gi=1;OK\x1b\\", "\x1b[?62;4c"}));
  EXPECT_EQ(t.Query("\x1b[?2026$p", "y", 100), std::nullopt);

  // Unanswered queries are recorded too, and QueryWithDeviceAttributes appends ESC [ c itself
  // while Query sends its text unchanged.
  EXPECT_EQ(t.queries_sent(), (std::vector<std::string>{kitty + "\x1b[c", kitty + "\x1b[c",
                                                        kitty + "\x1b[c", "\x1b[?2026$p"}));
  EXPECT_EQ(t.ReadEvent(0), std::optional<InputEvent>(CharKeyEvent('x', 0)))
      << "the key typed before the answer";
  EXPECT_EQ(t.ReadEvent(0), std::nullopt);
}

}  // namespace
}  // namespace term
