// The end of a battle: the winner, the losers' retreat, surrender or
// destruction, the reports and the records kept for the war room.
#include <gtest/gtest.h>

#include "data/world_atlas.h"
#include "engine/war/military_system.h"
#include "war/combat_test_util.h"

namespace dravik {
// Checks how a battle is closed, from one simulated day of fighting down to direct calls of the
// steps that end it. The first test lets battleDays find the winner; the others hand hand-built
// sides to _retreatOrSurrender or _reportBattleEnd, so no fighting blurs the numbers. The results
// are read from the armies, the war's win counts, the notices, the news and the battle log. The
// armies' surroundings must be in place before a side is made to retreat, since they decide
// between refuge and surrender.
inline namespace DRAVIK_UNITY_ID {

using namespace fixture;
using test::CombatWorld;

TEST(CombatBattleEnd, BothBrokenWithEqualOrganisationGoesToTheAttackers) {
  // The battle's attackers are the war's defenders here: their win counts for the defenders' side.
  CombatWorld w;
  w.warOf({country::arvand}, {country::baltora});
  // With organisation at 0 on both sides neither can hold, so the battle ends on its first day and
  // the tie rule alone picks the winner.
  w.add(1, country::arvand, province::balWoods, {{UnitType::logistics, 100}}).organization = 0;
  w.add(2, country::baltora, province::balWoods, {{UnitType::logistics, 100}}).organization = 0;
  w.battleDays(1);
  const War& war = w.s().wars.front();
  EXPECT_TRUE(w.s().battles.empty());
  EXPECT_EQ(war.attackerWins, 1);  // Arvand attacked Baltora's land and won the tie
  EXPECT_EQ(war.defenderWins, 0);
  // The winner ends at 0.896: from 0.8, the day of battle takes 0.004 and the victory adds 0.1.
  EXPECT_DOUBLE_EQ(w.army(1).morale, 0.8 - 0.004 + 0.1);
  EXPECT_TRUE(w.army(2).retreating);
  ASSERT_EQ(w.s().battleLog.size(), 1u);
  EXPECT_EQ(w.s().battleLog.front().winner, country::arvand);
  EXPECT_EQ(w.s().battleLog.front().days, 1);

  CombatWorld back;
  // The war has the same sides as above; only the battlefield changes, which swaps the roles in
  // the battle but not in the war.
  back.warOf({country::arvand}, {country::baltora});
  // Baltora attacks in Arvand's steppe and wins: a win of the war's defenders.
  back.add(1, country::arvand, province::arvSteppe, {{UnitType::logistics, 100}}).organization = 0;
  back.add(2, country::baltora, province::arvSteppe, {{UnitType::logistics, 100}}).organization = 0;
  back.battleDays(1);
  EXPECT_EQ(back.s().wars.front().defenderWins, 1);
  EXPECT_EQ(back.s().battleLog.front().winner, country::baltora);
}

TEST(CombatBattleEnd, LosersAreDestroyedRetreatOrSurrender) {
  const double infantryPower = MilitarySystem::powerOf({{UnitType::infantry, 1}});
  // The cast cuts off the fraction, so the army comes out at the wanted power or just below it,
  // never above.
  const auto infantryFor = [&](double power) { return static_cast<std::int64_t>(power / infantryPower); };
  struct Case {
    const char* name;
    UnitMap units;
    int province;
    bool pactWithKestria;
    int refuge;  // -1: destroyed
    const char* reason;
  };
  const Case cases[] = {
      {"no unit left", {}, province::arvSteppe, false, -1, "الفرقة: أُبيدت في معركة السهوب"},
      {"power 0.4",
       {{UnitType::infantry, infantryFor(0.4)}},
       province::arvSteppe,
       false,
       -1,
       "الفرقة: أُبيدت في معركة السهوب"},
      {"power 0.7 retreats",
       {{UnitType::infantry, infantryFor(0.7)}},
       province::kesMarsh,
       false,
       province::arvHighland,
       nullptr},
      // The Kestria capital is a pact partner's; the Arvand steppe is the army's own.
      {"own land before a friend's",
       {{UnitType::tankGen3, 5}},
       province::kesCapital,
       true,
       province::arvSteppe,
       nullptr},
      {"surrounded",
       {{UnitType::tankGen3, 5}},
       province::kesMarsh,
       false,
       -1,
       "الفرقة: استسلمت بعد تطويقها في المستنقعات (0 أسير)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatWorld w;
    w.warOf({country::baltora}, {country::arvand});
    if (c.pactWithKestria) w.treaty(TreatyType::defensePact, country::arvand, country::kestria);
    w.add(1, country::arvand, c.province, c.units);
    // Enemies stand in every neighbour that is neither Arvand's nor its pact partner's.
    if (std::string(c.name) == "surrounded") w.province(province::arvHighland).occupier = country::baltora;
    // Only land held by Arvand or its pact partner is left free as a refuge. In the surrounded
    // case the highland, the refuge of the 0.7 case from the same marsh, is occupied before this
    // loop, so it gets an enemy army too.
    for (const int n : w.sim.atlas().provinces[static_cast<std::size_t>(c.province)].neighbors) {
      const int holder = w.province(n).controller();
      if (holder != country::arvand && !(c.pactWithKestria && holder == country::kestria))
        w.add(100 + n, country::baltora, n, {{UnitType::infantry, 10}});
    }
    CombatSystem::_Side losers = w.side({country::arvand}, {1});
    // Below a power of 1 a side counts as wiped out, yet only below 0.5 is it destroyed.
    EXPECT_EQ(w.combat()._wiped(losers), MilitarySystem::powerOf(c.units) < 1);
    // Setting up the war and the armies may leave notices behind; the last one read below must
    // come from the retreat.
    w.sim.notices.clear();
    w.combat()._retreatOrSurrender(losers, c.province);
    // Looked up again by id, because a destroyed or surrendered army is removed and the lookup
    // then gives null.
    Army* army = w.sim.index.armyById(1);
    if (c.refuge < 0) {
      EXPECT_EQ(army, nullptr);
      ASSERT_FALSE(w.sim.notices.empty());
      EXPECT_EQ(w.sim.notices.back().text, c.reason);
      continue;
    }
    ASSERT_NE(army, nullptr);
    EXPECT_EQ(army->path, std::vector<int>{c.refuge});
    EXPECT_TRUE(army->retreating);
    EXPECT_EQ(army->legDays, 1);
    // Being driven off costs 0.1 of morale, from 0.8 to 0.7.
    EXPECT_DOUBLE_EQ(army->morale, 0.7);
  }
}

TEST(CombatBattleEnd, ASurrenderCountsItsInfantryAsPrisoners) {
  CombatWorld w;
  w.warOf({country::baltora}, {country::arvand});
  w.add(1, country::arvand, province::kesMarsh, {{UnitType::infantry, 1500}, {UnitType::tankGen3, 5}});
  // Every neighbour gets an enemy army, Arvand's own highland included: there the army alone
  // closes the way, without an occupation.
  for (const int n : w.sim.atlas().provinces[province::kesMarsh].neighbors)
    w.add(100 + n, country::baltora, n, {{UnitType::infantry, 10}});
  w.s().stats.insertOrAssign("prisoners", 20);
  w.combat()._retreatOrSurrender(w.side({country::arvand}, {1}), province::kesMarsh);
  // The 1500 infantry are added to the 20 already counted; the five tanks add no prisoners.
  EXPECT_EQ(w.s().stat("prisoners"), 1520);
  EXPECT_EQ(w.sim.notices.back().text, "الفرقة: استسلمت بعد تطويقها في المستنقعات (1500 أسير)");
}

TEST(CombatBattleEnd, ARetreatingArmyKeepsAnOpenPath) {
  CombatWorld w;
  w.warOf({country::baltora}, {country::arvand});
  Army& a = w.add(1, country::arvand, province::arvSteppe, {{UnitType::tankGen3, 5}});
  a.retreating = true;
  // A fresh retreat would set a one-step path and lower morale. Two steps, half a leg done and a
  // morale of 0.6 therefore show whether the running retreat was left alone.
  a.path = {province::arvNorth, province::arvCape};
  a.moveProgress = 0.5;
  a.morale = 0.6;
  w.combat()._retreatOrSurrender(w.side({country::arvand}, {1}), province::arvSteppe);
  EXPECT_EQ(w.army(1).path, (std::vector<int>{province::arvNorth, province::arvCape}));
  EXPECT_EQ(w.army(1).moveProgress, 0.5);
  EXPECT_EQ(w.army(1).morale, 0.6);

  // An enemy in the next step closes it: the army looks for a refuge again.
  w.add(2, country::baltora, province::arvNorth, {{UnitType::infantry, 10}});
  w.combat()._retreatOrSurrender(w.side({country::arvand}, {1}), province::arvSteppe);
  EXPECT_EQ(w.army(1).path.size(), 1u);
  EXPECT_NE(w.army(1).path.front(), province::arvNorth);
}

TEST(CombatBattleEnd, ReportsNewsAndRecords) {
  struct Case {
    std::int64_t eachSide;
    int player;
    bool news;
    bool record;
    // The Arabic noun changes its form with the number, so 20 and 6000 need different words.
    const char* fallen;
  };
  const Case cases[] = {
      {3000, country::mirel, true, false, "6000 جندي"},   // 6000 in all between two computers
      {2500, country::mirel, false, false, "5000 جندي"},  // 5000 in all
      {10, country::baltora, true, true, "20 جندياً"},     // a human side
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eachSide);
    CombatWorld w;
    w.s().player = c.player;
    w.warOf({country::baltora}, {country::arvand});
    w.add(1, country::baltora, province::arvSteppe, {{UnitType::tankGen3, 5}});
    w.add(2, country::arvand, province::arvSteppe, {{UnitType::tankGen3, 5}});
    Battle b(country::baltora, country::arvand, province::arvSteppe, 0);
    b.attackerCasualties = b.defenderCasualties = c.eachSide;
    // The battle began on day 0 and ends on day 4; both days count, which gives the 5 days in the
    // record.
    w.s().day = 4;
    // The winning side comes first. Kestria fights on it too, but the headline names Baltora
    // alone.
    w.combat()._reportBattleEnd(b, w.side({country::baltora, country::kestria}, {1}),
                                w.side({country::arvand}, {2}), province::arvSteppe);
    const std::string text = std::string("انتصار بالتورا في معركة السهوب — خسائر الطرفين: ") + c.fallen;
    // A missing item and one with another title both count as no news, so the flag covers the
    // exact headline.
    EXPECT_EQ(!w.s().news.empty() && w.s().news.front().titleAr == text, c.news);
    ASSERT_EQ(w.s().battleLog.size(), c.record ? 1u : 0u);
    if (c.record) {
      EXPECT_EQ(w.s().battleLog.front().days, 5);
      ASSERT_EQ(w.sim.notices.size(), 1u);
      EXPECT_EQ(w.sim.notices.front().kind, NoticeKind::success);
      EXPECT_EQ(w.s().stat("battlesWon"), 1);
    }
  }

  // The 61st record pushes out the oldest.
  CombatWorld w;
  w.add(1, country::baltora, province::arvSteppe, {{UnitType::tankGen3, 5}});
  w.add(2, country::arvand, province::arvSteppe, {{UnitType::tankGen3, 5}});
  // Days 0 to 60 make 61 records for 60 places: day 0 drops out, and the log runs from day 1 at
  // the front to day 60 at the back.
  for (int day = 0; day < 61; ++day) {
    w.s().day = day;
    Battle b(country::baltora, country::arvand, province::arvSteppe, 0);
    w.combat()._reportBattleEnd(b, w.side({country::baltora}, {1}), w.side({country::arvand}, {2}),
                                province::arvSteppe);
  }
  ASSERT_EQ(w.s().battleLog.size(), 60u);
  EXPECT_EQ(w.s().battleLog.front().day, 1);
  EXPECT_EQ(w.s().battleLog.back().day, 60);
  // The player is not set in this world, so the fixture's default holds; the danger notice, which
  // also pauses the game, shows the player on the losing side.
  EXPECT_EQ(w.sim.notices.back().kind, NoticeKind::danger);
  EXPECT_TRUE(w.sim.notices.back().pause);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
