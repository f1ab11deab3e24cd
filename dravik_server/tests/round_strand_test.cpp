// Where round work may run: on the round's strand while the network runs, on
// the caller's thread once it has stopped; a debug build stops at round work
// found anywhere else.
#include <gtest/gtest.h>

#include <future>

#include "live_server.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

TEST(RoundStrand, OnlyTheStrandMayTouchTheRoundWhileTheNetworkRuns) {
  LiveServer live(false);
  live.start();
  DravikServer& server = live.server();
  EXPECT_TRUE(live.onStrand([&] { return server.onStrand(); }));
  EXPECT_FALSE(server.onStrand());
  EXPECT_FALSE(std::async(std::launch::async, [&] { return server.onStrand(); }).get());
#ifndef NDEBUG
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(server._save(), "round work off the round's strand");
#endif
  server.stop();
  EXPECT_TRUE(server.onStrand());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
