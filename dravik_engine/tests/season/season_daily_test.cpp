// The daily season step (good days, days without the capital, the season
// minimum of capacity), the repair of buildings after a peace, and the
// counters other systems add to a player's season record.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/economy/economy_system.h"
#include "engine/season/season_system.h"
#include "engine/war/war_system.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"
#include "support/fixture_world.h"

namespace dravik {
// Runs the season system on small hand-set worlds and reads the results straight from the state.
// SeasonWorld gives an online round on day 100, where the daily step works only for countries that
// have a season record; RebuildWorld turns the same world offline and opens one rebuild window.
// That window is a line in the shared stats holding its last day, written by a peace and read by
// the repair step. The final test lets diplomacy and operations add to the records.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;

// The simulation is built first and then changed in place, so each test owns a world of its own.
// The accessors return references into the state, and what a test writes through them is what the
// systems see.
struct SeasonWorld {
  Sim sim{fixtureState(), nullptr};
  SeasonWorld() {
    sim.state.day = 100;
    sim.state.settings.online = true;
  }
  // Replaces any earlier record of the country, so the counters start at zero. The returned
  // reference is the stored record, not the local one.
  SeasonRecord& enrol(int country) {
    SeasonRecord record;
    record.country = country;
    record.joinDay = 10;
    sim.state.seasonRecords.insertOrAssign(country, record);
    return *sim.state.seasonRecords.get(country);
  }
  CountryState& country(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  ProvinceState& province(int i) { return sim.state.provinces[static_cast<std::size_t>(i)]; }
  SeasonSystem& season() { return sim.season(); }
};

// ---- daily season step -----------------------------------------------------------------------

TEST(SeasonDaily, GoodDaysAndDaysWithoutTheCapital) {
  struct Case {
    const char* name;
    std::function<void(SeasonWorld&)> setUp;
    int goodDays, capitalLostDays;
  };
  // The capital is a fact of the atlas and not of the state, so one value serves the worlds of all
  // cases.
  const int capital = sharedFixtureAtlas()->countries[c::arvand].capitalProvince;
  // Both thresholds are inclusive: 60 and 55 count, 59.9 and 54.9 do not. Approval and stability
  // decide good days alone, so a day without the capital can still be a good one. The capital is
  // lost when either its owner or its occupier is another country, and a dead country counts
  // neither.
  const Case cases[] = {
      {"approval 60 and stability 55", [](SeasonWorld&) {}, 1, 0},
      {"approval 59.9", [](SeasonWorld& w) { w.country(c::arvand).approval = 59.9; }, 0, 0},
      {"stability 54.9", [](SeasonWorld& w) { w.country(c::arvand).stability = 54.9; }, 0, 0},
      {"another holds the capital", [capital](SeasonWorld& w) { w.province(capital).occupier = c::kestria; },
       1, 1},
      {"another owns the capital", [capital](SeasonWorld& w) { w.province(capital).owner = c::baltora; }, 1,
       1},
      {"a dead country",
       [capital](SeasonWorld& w) {
         w.country(c::arvand).alive = false;
         w.province(capital).occupier = c::kestria;
       },
       0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SeasonWorld w;
    w.enrol(c::arvand);
    w.country(c::arvand).approval = 60;
    w.country(c::arvand).stability = 55;
    // Runs after the default values are set, otherwise they would overwrite what the case changes.
    k.setUp(w);
    // Called twice on purpose: the counters must add up from day to day, and a mere flag set to 1
    // would fail.
    w.season().daily();
    w.season().daily();
    EXPECT_EQ(w.season().of(c::arvand)->goodDays, 2 * k.goodDays);
    EXPECT_EQ(w.season().of(c::arvand)->capitalLostDays, 2 * k.capitalLostDays);
  }
}

TEST(SeasonDaily, CapacityIsKeptAtTheSeasonMinimum) {
  SeasonWorld w;
  w.enrol(c::arvand);
  CountryState& me = w.country(c::arvand);
  // Three different starts. Agriculture has both values below the minimum of 10 and both rise to
  // it. Energy already has 12 at the start, so its base stays at 2. Mining starts below 7 while
  // its base is above, so only the start moves.
  me.capStart.insertOrAssign(BuildingCategory::agriculture, 8);
  me.capBase.insertOrAssign(BuildingCategory::agriculture, 4);
  me.capStart.insertOrAssign(BuildingCategory::energy, 12);
  me.capBase.insertOrAssign(BuildingCategory::energy, 2);
  me.capStart.insertOrAssign(BuildingCategory::mining, 5);
  me.capBase.insertOrAssign(BuildingCategory::mining, 15);
  CountryState& computer = w.country(c::kestria);
  computer.capStart.insertOrAssign(BuildingCategory::agriculture, 1);
  w.season().daily();

  EXPECT_EQ(me.capStart.valueOr(BuildingCategory::agriculture, 0), 10);
  EXPECT_EQ(me.capBase.valueOr(BuildingCategory::agriculture, 0), 10);
  EXPECT_EQ(me.capStart.valueOr(BuildingCategory::energy, 0), 12) << "already above";
  EXPECT_EQ(me.capBase.valueOr(BuildingCategory::energy, 0), 2);
  EXPECT_EQ(me.capStart.valueOr(BuildingCategory::mining, 0), 7);
  EXPECT_EQ(me.capBase.valueOr(BuildingCategory::mining, 0), 15) << "never lowered";
  struct Minimum {
    BuildingCategory category;
    std::int64_t capacity;
  };
  // These categories had no entry at all, and the step creates both values at the minimum.
  // Infrastructure has no minimum, so no entry may appear for it.
  for (const Minimum& m :
       {Minimum{BuildingCategory::industry, 7}, Minimum{BuildingCategory::militaryIndustry, 5},
        Minimum{BuildingCategory::civil, 6}, Minimum{BuildingCategory::military, 9}}) {
    EXPECT_EQ(me.capStart.valueOr(m.category, 0), m.capacity) << toName(m.category);
    EXPECT_EQ(me.capBase.valueOr(m.category, 0), m.capacity) << toName(m.category);
  }
  EXPECT_FALSE(me.capStart.contains(BuildingCategory::infrastructure));
  EXPECT_EQ(computer.capStart.valueOr(BuildingCategory::agriculture, 0), 1) << "no season record";
}

TEST(SeasonDaily, RunsOnlyInOnlineRounds) {
  for (const bool online : {false, true}) {
    SeasonWorld w;
    w.sim.state.settings.online = online;
    w.enrol(c::arvand);
    // Well above the thresholds of 60 and 55, because a full tick runs other steps as well and may
    // move these values before the season looks at them.
    w.country(c::arvand).approval = 80;
    w.country(c::arvand).stability = 80;
    // Goes through the whole tick, since the question is whether a normal day reaches the season
    // step. Offline, even an existing record stays at zero.
    w.sim.tick();
    EXPECT_EQ(w.season().of(c::arvand)->goodDays, online ? 1 : 0) << online;
  }
}

// ---- post-war rebuild ----------------------------------------------------------------------

TEST(SeasonRebuild, AskedByIndexItReadsTheLineItsKeyNames) {
  // The question writes the key itself: an index of any length or sign must name the
  // line rebuildKey names, and no other country's.
  const struct {
    int country;
    double until;  // the day the line runs to
    bool rebuilding;
  } cases[] = {{0, 100, true},   {7, 100, true},  {12, 99, false},
               {123, 250, true}, {-1, 100, true}, {2147483647, 101, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.country);
    Sim sim{fixtureState(), nullptr};
    sim.state.day = 100;
    sim.state.stats[SeasonSystem::rebuildKey(k.country)] = k.until;
    EXPECT_EQ(sim.season().rebuilding(k.country), k.rebuilding);
    // Many of these share digits with the tested index, such as 1, 12, 123 and 1230, so a key cut
    // short or with digits left over would answer for the wrong country.
    for (const int other : {0, 1, 2, 7, 12, 21, 123, 1230, -1, -12, 2147483647}) {
      if (other == k.country) continue;
      EXPECT_FALSE(sim.season().rebuilding(other)) << other;
    }
  }
}

// The window runs to day 103 with today at 100. Being offline shows that repair, unlike the
// counters, does not need an online round.
struct RebuildWorld : SeasonWorld {
  RebuildWorld() {
    sim.state.settings.online = false;
    sim.state.stats[SeasonSystem::rebuildKey(c::arvand)] = 103;
  }
  // Adds through edit(), the way to change a building list, which reads such as condition() do not
  // need. The member function is called through this because the parameter has the same name.
  BuildingInstance& build(int province, double condition, BuildingType type = BuildingType::university) {
    ProvinceState& at = this->province(province);
    at.buildings.push_back({.type = type, .level = 1, .condition = condition});
    return at.buildings.edit().back();
  }
  double condition(int province, std::size_t i = 0) {
    return this->province(province).buildings.at(i).condition;
  }
};

TEST(PostWarRebuild, BuildingsMendWhereTheRebuilderHoldsTheLandAndNoBattleIsFresh) {
  struct Case {
    const char* name;
    std::function<void(RebuildWorld&)> setUp;
    int province;
    double before, after;
  };
  // A day mends 0.05 and stops at 1, so 0.98 does not become 1.03. Fighting 3 days ago no longer
  // blocks, 2 days ago still does. What counts is who holds the land: the rebuilder mends an
  // occupied province but not its own while the enemy sits in it. The window includes day 103 and
  // is over on 104.
  const Case cases[] = {
      {"own land", [](RebuildWorld&) {}, p::arvWest, 0.5, 0.55},
      {"reaches 1 exactly", [](RebuildWorld&) {}, p::arvWest, 0.98, 1},
      {"whole stays whole", [](RebuildWorld&) {}, p::arvWest, 1, 1},
      {"a battle 3 days ago", [](RebuildWorld& w) { w.province(p::arvWest).lastCombat = 97; }, p::arvWest,
       0.5, 0.55},
      {"a battle 2 days ago", [](RebuildWorld& w) { w.province(p::arvWest).lastCombat = 98; }, p::arvWest,
       0.5, 0.5},
      {"a battle today", [](RebuildWorld& w) { w.province(p::arvWest).lastCombat = 100; }, p::arvWest, 0.5,
       0.5},
      {"occupied land", [](RebuildWorld& w) { w.province(p::kesMarsh).occupier = c::arvand; }, p::kesMarsh,
       0.5, 0.55},
      {"own land held by the enemy", [](RebuildWorld& w) { w.province(p::arvWest).occupier = c::kestria; },
       p::arvWest, 0.5, 0.5},
      {"a country not rebuilding", [](RebuildWorld&) {}, p::kesMarsh, 0.5, 0.5},
      {"the window's last day", [](RebuildWorld& w) { w.sim.state.day = 103; }, p::arvWest, 0.5, 0.55},
      {"the window over", [](RebuildWorld& w) { w.sim.state.day = 104; }, p::arvWest, 0.5, 0.5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RebuildWorld w;
    w.build(k.province, k.before);
    k.setUp(w);
    w.season().dailyRebuild();
    EXPECT_DOUBLE_EQ(w.condition(k.province), k.after);
  }
}

TEST(PostWarRebuild, EffectsAreSummedAgainOnlyWhenAConditionMoved) {
  RebuildWorld w;
  EconomySystem& economy = w.sim.economy();
  // At condition 0.5 the level gives 2 x 0.5 = 1 research. One repair to 0.55 must show up as 1.1,
  // which fails if the sum from the first question is simply reused.
  w.build(p::arvWest, 0.5);  // a university: 2 research a level at full repair
  EXPECT_DOUBLE_EQ(economy.countryEffect(c::arvand, "research"), 1);
  w.season().dailyRebuild();
  EXPECT_DOUBLE_EQ(economy.countryEffect(c::arvand, "research"), 1.1);

  // A change by hand shows at once; a step that mends nothing leaves the buildings untouched.
  w.province(p::arvWest).lastCombat = 100;
  w.province(p::arvWest).buildings.edit()[0].condition = 0.8;
  EXPECT_DOUBLE_EQ(economy.countryEffect(c::arvand, "research"), 1.6);
  // The stamp tells whether the list was opened for editing. It must stay the same both when a
  // fresh battle blocks the repair and, after the stats are cleared, when no window is open.
  const std::uint64_t stamp = w.province(p::arvWest).buildings.stamp();
  w.season().dailyRebuild();
  EXPECT_EQ(w.province(p::arvWest).buildings.stamp(), stamp);
  w.sim.state.stats.clear();
  w.season().dailyRebuild();
  EXPECT_EQ(w.province(p::arvWest).buildings.stamp(), stamp);
  EXPECT_DOUBLE_EQ(economy.countryEffect(c::arvand, "research"), 1.6);
}

TEST(PostWarRebuild, APeaceOpensEveryPartysWindowAndTellsThePlayer) {
  RebuildWorld w;
  GameState& s = w.sim.state;
  // Removes the window the fixture opened, so the keys found below can come only from the peace.
  s.stats.clear();
  s.players = {c::arvand};
  s.humans = {c::arvand};
  War& war = startWar(s, c::arvand, c::baltora);
  war.defenders.push_back(c::kestria);
  // The third party joins the defenders and then dies, which separates being named in the war from
  // being able to rebuild.
  w.country(c::kestria).alive = false;
  w.build(p::arvWest, 0.5);
  w.sim.war().makePeace(war, PeaceTerms{.white = true}, true);

  EXPECT_EQ(s.stats.valueOr(SeasonSystem::rebuildKey(c::arvand), -1), 104) << "4 days without real time";
  EXPECT_EQ(s.stats.valueOr(SeasonSystem::rebuildKey(c::baltora), -1), 104);
  EXPECT_FALSE(s.stats.contains(SeasonSystem::rebuildKey(c::kestria))) << "a dead country opens none";
  EXPECT_TRUE(w.season().rebuilding(c::baltora));
  const std::string text =
      "انتهت الحرب: بدأت إعادة الإعمار لمدة 72 ساعة حقيقية. المباني المتضررة تُصلَح بسرعة والبناء أسرع مرة "
      "ونصف";
  // Counts matching notices per country, so a message sent twice fails as well as a missing one.
  // Only the player is told; the computer country gets its window silently.
  const auto told = [&](int country) {
    return std::count_if(w.sim.notices.begin(), w.sim.notices.end(),
                         [&](const SimNotice& n) { return n.country == country && n.text == text; });
  };
  EXPECT_EQ(told(c::arvand), 1);
  EXPECT_EQ(told(c::baltora), 0);
  const auto notice = std::find_if(w.sim.notices.begin(), w.sim.notices.end(),
                                   [&](const SimNotice& n) { return n.text == text; });
  // Fatal, because the notice is dereferenced on the lines that follow.
  ASSERT_NE(notice, w.sim.notices.end());
  EXPECT_EQ(notice->kind, NoticeKind::success);
  EXPECT_EQ(notice->topic, "world");
  EXPECT_FALSE(notice->pause);
  EXPECT_FALSE(notice->alert);
  EXPECT_EQ(notice->province, std::nullopt);

  // In single player the day's step repairs too.
  w.sim.tick();
  EXPECT_DOUBLE_EQ(w.condition(p::arvWest), 0.55);
}

// ---- counters kept for other systems ---------------------------------------------------------

TEST(SeasonCounters, TreatiesAndOperationsCountOnlyForEnrolledCountries) {
  SeasonWorld w;
  w.enrol(c::arvand);
  // The enrolled country signs once as the first party and once as the second, and both must
  // count.
  w.sim.diplomacy().sign(c::arvand, c::baltora, TreatyDraft{TreatyType::freeTrade, 10, {}});
  w.sim.diplomacy().sign(c::kestria, c::arvand, TreatyDraft{TreatyType::nonAggression, 10, {}});
  EXPECT_EQ(w.season().of(c::arvand)->treatiesSigned, 2);
  // Signing or winning must not create a record: the two countries without one are ignored, and
  // the table still holds a single entry at the end.
  EXPECT_EQ(w.season().of(c::baltora), nullptr);
  w.season().operationWon(c::arvand);
  w.season().operationWon(c::kestria);
  EXPECT_EQ(w.season().of(c::arvand)->operationsWon, 1);
  EXPECT_EQ(w.sim.state.seasonRecords.size(), 1u);
  EXPECT_FALSE(w.season().realTime());
  w.sim.state.settings.minutesPerDay = 10;
  EXPECT_TRUE(w.season().realTime());
  // Six real hours are 360 minutes, at 10 minutes a game day 36 days.
  EXPECT_EQ(w.season().realDaysFor(6), 36);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
