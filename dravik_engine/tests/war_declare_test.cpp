/*
 * Declares war in the fixture world and checks the effects across the state: the war record,
 * relations, a treaty, approval, legitimacy, reputation, news and a statistic. Each row builds its
 * own simulation, because a declaration changes it for good. The goal and the claim decide whether
 * the war is justified, and that picks the light or the heavy set of costs.
 */
#include <gtest/gtest.h>

#include "engine/sim.h"
#include "engine/war_system.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
namespace {

namespace fc = fixture::country;

struct DeclareCase {
  const char* name;
  WarGoalType goal;
  bool claim;
  bool justified;
};

TEST(WarDeclare, TheWarAndItsEffects) {
  const DeclareCase cases[] = {
      {"unjustified", WarGoalType::annexProvinces, false, false},
      {"a claim", WarGoalType::annexProvinces, true, true},
      {"liberation needs no claim", WarGoalType::liberate, false, true},
  };
  for (const DeclareCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sim sim(fixtureState(), nullptr);
    GameState& s = sim.state;
    s.day = 10;
    s.countries[fc::arvand].government = "parliamentary_republic";  // war costs it 0.3
    if (c.claim) s.countries[fc::arvand].casusBelli[fc::kestria] = 10;
    s.setRelation(fc::arvand, fc::kestria, 20);
    s.setRelation(fc::sundar, fc::arvand, 50);
    // The pact names the target first and the declarer second, so it must be found whichever way
    // round its parties stand.
    Treaty& pact = s.treaties.emplace_back();
    pact.type = TreatyType::nonAggression;
    pact.a = fc::kestria;
    pact.b = fc::arvand;
    // Close enough to the top that the defender's rise in approval has to stop at 100.
    s.countries[fc::kestria].approval = 95;

    const War& war = sim.war().declare(fc::arvand, fc::kestria, c.goal);
    EXPECT_EQ(war.attackers, (std::vector<std::int64_t>{fc::arvand}));
    EXPECT_EQ(war.defenders, (std::vector<std::int64_t>{fc::kestria}));
    EXPECT_EQ(war.startDay, 10);
    EXPECT_EQ(war.justified, c.justified);
    EXPECT_EQ(war.name, "حرب " + s.nameOf(fc::arvand) + " و" + s.nameOf(fc::kestria));
    EXPECT_TRUE(s.atWar(fc::arvand, fc::kestria));
    EXPECT_DOUBLE_EQ(s.relation(fc::arvand, fc::kestria), -60);
    EXPECT_FALSE(s.treaties[0].active);
    EXPECT_EQ(s.treaties[0].endDay, 10);
    EXPECT_DOUBLE_EQ(s.countries[fc::kestria].approval, 100);
    const CountryState& a = s.countries[fc::arvand];
    if (c.justified) {
      // Legitimacy starts at 60, and 0.3 is the government's share of the war cost: 60 - 2.4 =
      // 57.6 here, and 60 - 10 - 6 = 44 when unjustified.
      EXPECT_DOUBLE_EQ(a.legitimacy, 60 - 8 * 0.3);
      EXPECT_DOUBLE_EQ(a.reputation, 60);
      EXPECT_DOUBLE_EQ(s.relation(fc::sundar, fc::arvand), 50);
    } else {
      EXPECT_DOUBLE_EQ(a.legitimacy, 60 - 10 - 20 * 0.3);
      EXPECT_DOUBLE_EQ(a.reputation, 40);
      // Even a country outside the war thinks less of an unjustified attacker: 50 falls to 38.
      EXPECT_DOUBLE_EQ(s.relation(fc::sundar, fc::arvand), 38);
    }
    ASSERT_FALSE(s.news.empty());
    EXPECT_EQ(s.news.front().titleAr,
              "عاجل: " + s.nameOf(fc::arvand) + " تعلن الحرب على " + s.nameOf(fc::kestria));
    EXPECT_EQ(s.news.front().importance, 3);
    EXPECT_DOUBLE_EQ(s.statOf("warsDeclared"), 1);
  }
}

}  // namespace
}  // namespace dravik
