// What a link's messages hold on their way in: a real state frame unpacks as
// the engine's reader unpacks it; a frame or a text whose tree would pass its
// cap, or the budget beside the others, is refused and gives back all it held;
// a message handed on leaves the budget.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <optional>
#include <string>

#include "game/online/inbound_budget.h"

#include "data/gzip.h"
#include "model/game_state.h"
#include "online/protocol.h"
#include "online/public_world.h"
#include "online/state_message.h"
#include "support/fixture_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

constexpr std::size_t kMiB = std::size_t{1} << 20;

std::string listOfZeros(std::size_t n) {
  std::string out = "[";
  for (std::size_t i = 0; i < n; ++i) out += i ? ",0" : "0";
  return out + "]";
}

std::string worldFrame() {
  GameState s = fixtureState();
  s.settings.online = true;
  return encodeWorldMessage(publicWorld(s.toJson()), RoundInfo{.id = 3}, 7);
}

TEST(InboundBudgetTest, ARealFrameUnpacksAsTheEngineReadsItAndLeavesTheBudgetWhenHandedOn) {
  auto budget = std::make_shared<InboundBudget>(8 * kMiB);
  const std::string frame = worldFrame();
  std::optional<json::object>
      message;  // constructed from the unpacked one, so it stays in the share's memory
  {
    InboundShare share(budget, 4 * kMiB);
    message.emplace(unpackStateFrame(frame, share));
    EXPECT_GT(budget->used(), 0u);  // the tree, until it is handed on
    EXPECT_LE(budget->peak(), 4 * kMiB);
    share.settle();
    EXPECT_EQ(budget->used(), 0u);
  }
  EXPECT_EQ(*message, decodeStateMessage(frame));
  // Once handed on, the tree may grow where it lives without counting.
  (*message)["more"] = json::string(std::string(8 * kMiB, 'x'));
  EXPECT_EQ(budget->used(), 0u);
}

TEST(InboundBudgetTest, WhatWouldPassItsCapOrTheBudgetIsRefusedAndGivesAllBack) {
  struct Case {
    const char* name;
    std::size_t budget, cap, otherHolds;  // otherHolds: taken by messages before this one
    std::string frame;                    // a state frame; a text frame when empty
    std::string text;
    const char* error;  // the start of the refusal
  };
  const std::string wide =
      R"({"op":"world","state":)" + listOfZeros(1'000'000) + "}";  // 2 MiB of text, 16 of tree
  const Case cases[] = {
      {"a tree past the cap", 64 * kMiB, 8 * kMiB, 0, gzipCompress(wide), {}, "it would unpack past 8 MiB"},
      {"a text past the cap", 64 * kMiB, kMiB, 0, gzipCompress(wide), {}, "gzip: data larger than the limit"},
      {"a tree past the budget",
       20 * kMiB,
       64 * kMiB,
       12 * kMiB,
       gzipCompress(wide),
       {},
       "the messages on their way in would hold more than 20 MiB"},
      {"a text frame's tree past the cap",
       64 * kMiB,
       8 * kMiB,
       0,
       {},
       listOfZeros(1'000'000),
       "it would unpack past 8 MiB"},
      {"a text frame past the budget",
       4 * kMiB,
       64 * kMiB,
       3 * kMiB,
       {},
       listOfZeros(1'000'000),
       "the messages on their way in would hold more than 4 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto budget = std::make_shared<InboundBudget>(c.budget);
    ASSERT_TRUE(budget->take(c.otherHolds));
    try {
      InboundShare share(budget, c.cap);
      if (!c.frame.empty())
        unpackStateFrame(c.frame, share);
      else
        parseTextFrame(c.text, share);
      ADD_FAILURE() << "not refused";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
    }
    EXPECT_EQ(budget->used(), c.otherHolds);
    EXPECT_LE(budget->peak(), c.budget);
  }
}

TEST(InboundBudgetTest, TwoMessagesShareTheBudgetUntilOneIsHandedOn) {
  const std::string frame = gzipCompress(R"({"op":"world","state":)" + listOfZeros(100'000) + "}");
  // What one such message holds once unpacked, on a budget of its own.
  const std::size_t one = [&] {
    auto probe = std::make_shared<InboundBudget>(64 * kMiB);
    InboundShare share(probe, 64 * kMiB);
    const json::object m = unpackStateFrame(frame, share);
    return probe->used();
  }();
  auto budget = std::make_shared<InboundBudget>(one + one / 2);
  InboundShare first(budget, 64 * kMiB);
  const json::object held = unpackStateFrame(frame, first);
  EXPECT_EQ(budget->used(), one);
  InboundShare second(budget, 64 * kMiB);
  EXPECT_THROW(unpackStateFrame(frame, second), InboundTooLarge);
  EXPECT_EQ(budget->used(), one);
  first.settle();
  InboundShare third(budget, 64 * kMiB);
  EXPECT_NO_THROW(unpackStateFrame(frame, third));
  EXPECT_EQ(budget->used(), 0u);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
