// The table of recent failed tries: what it counts within its window, and
// how it stays bounded when every try comes from a new key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/utc_time.h"
#include "security/try_counts.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

using namespace std::chrono_literals;

const UtcTime kStart = *parseUtcTime("2026-03-01T10:00:00Z");

TEST(TryCounts, CountsAKeysTriesWithinTheWindowUpToTheLimit) {
  struct Case {
    const char* what;
    std::vector<std::chrono::seconds> tries;  // after the start
    std::chrono::seconds asked;               // when the count is asked
    std::size_t count;
  };
  const std::vector<Case> cases = {
      {"none", {}, 0s, 0},
      {"three at once", {0s, 0s, 0s}, 0s, 3},
      {"the limit holds however many", {0s, 1s, 2s, 3s, 4s, 5s, 6s}, 6s, 5},
      {"one at the window's end", {0s}, 900s, 1},
      {"one just past it is gone", {0s}, 901s, 0},
      {"the old ones leave, the new stay", {0s, 0s, 600s}, 1000s, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TryCounts tries(5, 900s);
    for (auto t : c.tries) tries.add("a", kStart + t);
    EXPECT_EQ(tries.recent("a", kStart + c.asked), c.count);
    EXPECT_EQ(tries.recent("b", kStart + c.asked), 0u);
  }
}

TEST(TryCounts, ForgivesOneTryAtItsTime) {
  TryCounts tries(10, 900s);
  tries.add("a", kStart);
  tries.add("a", kStart + 1s);
  tries.add("a", kStart + 1s);
  tries.forgive("a", kStart + 1s);
  EXPECT_EQ(tries.recent("a", kStart + 2s), 2u);
  tries.forgive("a", kStart + 5s);  // no try then: nothing changes
  tries.forgive("b", kStart);
  EXPECT_EQ(tries.recent("a", kStart + 2s), 2u);
  tries.forgive("a", kStart);
  tries.forgive("a", kStart + 1s);
  EXPECT_EQ(tries.recent("a", kStart + 2s), 0u);
  EXPECT_EQ(tries.size(), 0u);
}

// Keys past the cap push the oldest out; keys whose window has passed leave
// as new tries come, without any walk of the table.
TEST(TryCounts, StaysBoundedDroppingTheOldestFirst) {
  TryCounts capped(10, 900s, 100);
  for (int i = 0; i < 1000; ++i) capped.add("k" + std::to_string(i), kStart + std::chrono::seconds(i / 100));
  EXPECT_EQ(capped.size(), 100u);
  EXPECT_EQ(capped.recent("k899", kStart + 10s), 0u);
  EXPECT_EQ(capped.recent("k900", kStart + 10s), 1u);
  EXPECT_EQ(capped.recent("k999", kStart + 10s), 1u);
  // A key tried again is the newest: it outlives keys tried once after it.
  capped.add("k900", kStart + 20s);
  for (int i = 0; i < 99; ++i) capped.add("n" + std::to_string(i), kStart + 21s);
  EXPECT_EQ(capped.recent("k900", kStart + 22s), 2u);
  EXPECT_EQ(capped.recent("k901", kStart + 22s), 0u);

  TryCounts expiring(10, 900s);
  for (int i = 0; i < 5000; ++i) expiring.add("old" + std::to_string(i), kStart);
  for (int i = 0; i < 5000; ++i) expiring.add("new" + std::to_string(i), kStart + 1000s);
  EXPECT_EQ(expiring.size(), 5000u);
  EXPECT_EQ(expiring.recent("new0", kStart + 1000s), 1u);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
