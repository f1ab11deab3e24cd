// Where round work may run: on the round's strand while the network runs, on
// the caller's thread once it has stopped; a debug build stops at round work
// found anywhere else.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "live_server.h"
#include "server_fixture.h"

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
  EXPECT_DEATH(server.keeper().save(), "round work off the round's strand");
#endif
  server.stop();
  EXPECT_TRUE(server.onStrand());
}

// Without the network the test's thread stands in for the strand: the waiters
// a write's end runs touch the round, so they must come back to that thread and
// not run on the save queue's thread beside whatever the test does next.
TEST(RoundStrand, WithoutTheNetworkAWritesEndRunsOnTheThreadThatMadeTheServer) {
  struct Case {
    const char* name;
    std::function<void(DravikServer&, std::function<void()>)> wait;
  };
  const Case cases[] = {
      {"a journal record kept",
       [](DravikServer& s, std::function<void()> then) {
         s.keeper().journal().append(json::object{{"d", 0}, {"probe", 1}});
         s.keeper().journal().whenKept([then](bool) { then(); });
       }},
      {"the round committed",
       [](DravikServer& s, std::function<void()> then) { s.keeper().commitThen([then](bool) { then(); }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServerFixture fx;
    DravikServer& server = fx.open();
    // The disk is held until the waiter is in place, so the write ends on the save queue's thread.
    std::promise<void> release;
    server.keeper().queue().push([gate = release.get_future().share()] { gate.wait(); });
    std::vector<std::thread::id> ranOn;
    c.wait(server, [&ranOn] { ranOn.push_back(std::this_thread::get_id()); });
    release.set_value();
    server.waitForSaves();
    ASSERT_EQ(ranOn.size(), 1u);
    EXPECT_EQ(ranOn[0], std::this_thread::get_id());
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
