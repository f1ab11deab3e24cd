// The council's presidency passes every thirty days through the members in
// index order, whatever order the seats were filled in; an online round's
// council of players has no president.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;

TEST(CouncilPresidency, RotatesThroughTheMembersInIndexOrder) {
  Sim sim{fixtureState(), nullptr};
  CouncilState& council = sim.state.council;
  council.permanent = {fc::sundar, fc::arvand};
  council.elected.clear();
  council.elected.insertOrAssign(fc::kestria, 900);
  std::vector<int> members = {fc::sundar, fc::arvand, fc::kestria};
  std::sort(members.begin(), members.end());
  struct Case {
    std::int64_t day;
    std::size_t holder;
  };
  const Case cases[] = {{0, 0}, {29, 0}, {30, 1}, {59, 1}, {60, 2}, {89, 2}, {90, 0}, {3000, 1}};
  for (const Case& c : cases) {
    sim.state.day = c.day;
    EXPECT_EQ(sim.council().president(), std::optional<int>(members[c.holder])) << "day " << c.day;
  }

  sim.state.settings.online = true;
  EXPECT_EQ(sim.council().president(), std::nullopt);
  sim.state.settings.online = false;
  council.permanent.clear();
  council.elected.clear();
  EXPECT_EQ(sim.council().president(), std::nullopt);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
