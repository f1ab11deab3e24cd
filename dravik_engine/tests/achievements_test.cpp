/*
 * Tests the achievement table and the commander ranks by building a small world with fixtureState,
 * changing the few fields a rule reads, and running that rule through met. The table-driven tests
 * build a new state for each row, so one row cannot influence the next. The bloc and fleet test
 * instead grows a single state step by step, so the order of its statements matters. Limits are
 * tried from both sides, which pins whether a rule includes its boundary value.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>

#include "model/game_state.h"
#include "rules/achievements.h"
#include "rules/era.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
// met and dayOfYear have external linkage, so another definition with the same signature in a
// namespace of the same name would clash when linked.
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
namespace fp = fixture::province;

// Looks the row up by id and runs its check on the given state. An unknown id records a failure as
// well as returning false; without that, a mistyped id inside EXPECT_FALSE would pass unnoticed.
bool met(const GameState& s, const std::string& id) {
  for (const AchievementDef& a : achievementDefs()) {
    if (a.id == id) return a.check(s);
  }
  // A non-fatal failure is used because the fatal gtest macros return without a value and so do
  // not compile in a function returning bool.
  ADD_FAILURE() << "no achievement " << id;
  return false;
}

// Days from 1 January 2026 to 1 January of the given year, leap days included. For 2036 that is 10
// * 365 plus the leap days of 2028 and 2032, so 3652; 2026 gives 0.
std::int64_t dayOfYear(int year) {
  using namespace std::chrono;
  return (sys_days{std::chrono::year{year} / January / 1} - sys_days{std::chrono::year{2026} / January / 1})
      .count();
}

TEST(Achievements, TableHoldsThirtyEightUniqueRows) {
  const auto& defs = achievementDefs();
  // Fatal on a wrong size, so front() and back() below are not reached with an empty table.
  ASSERT_EQ(defs.size(), 38u);
  EXPECT_EQ(defs.front().id, "first_build");
  EXPECT_EQ(defs.back().id, "victory");
  EXPECT_EQ(defs.back().name, "النصر");
  EXPECT_EQ(defs.back().points, 400);
  std::set<std::string> ids;
  int points = 0;
  for (const AchievementDef& a : defs) {
    // insert reports false in second when the id is already in the set, which is how a duplicate
    // shows up.
    EXPECT_TRUE(ids.insert(a.id).second) << a.id;
    EXPECT_NE(a.check, nullptr) << a.id;
    points += a.points;
  }
  // The sum catches a changed reward in a row that is not checked by itself, unless another row
  // changes by the opposite amount.
  EXPECT_EQ(points, 4370);
}

TEST(Achievements, FreshWorldMeetsOnlyTheBalanceSheetOnes) {
  // A new country has no debt, no GDP and no history; nothing else is earned yet.
  GameState s = fixtureState();
  std::set<std::string> got;
  for (const AchievementDef& a : achievementDefs()) {
    if (a.check(s)) got.insert(a.id);
  }
  // Comparing the whole set catches an achievement earned too early as well as a missing one.
  EXPECT_EQ(got, (std::set<std::string>{"debt_free"}));
}

// The rows fix which limits are strict: treasury must exceed half of GDP, while corruption and
// debt must stay under 10 and 15%. Stability, approval, growth and the doubling of GDP count at
// the exact value.
TEST(Achievements, CountryFiguresAtTheirBoundaries) {
  struct Case {
    const char* id;
    std::function<void(CountryState&)> set;
    // This member shares its name with the helper function, but only inside the struct, so the
    // call in the loop below still reaches the function.
    bool met;
    const char* what;
  };
  const Case cases[] = {
      {"treasure",
       [](CountryState& c) {
         c.gdp = 1000;
         c.treasury = 500;
       },
       false, "exactly half"},
      {"treasure",
       [](CountryState& c) {
         c.gdp = 1000;
         c.treasury = 500.01;
       },
       true, "just above half"},
      {"treasure",
       [](CountryState& c) {
         c.gdp = 0;
         c.treasury = 0;
       },
       false, "nothing against nothing"},
      {"treasure",
       [](CountryState& c) {
         c.gdp = 0;
         c.treasury = 1;
       },
       true, "any money with no GDP"},
      {"iron_order", [](CountryState& c) { c.stability = 90; }, true, "exactly 90"},
      {"iron_order", [](CountryState& c) { c.stability = 89.99; }, false, "just below 90"},
      {"clean_hands", [](CountryState& c) { c.corruption = 10; }, false, "exactly 10"},
      {"clean_hands", [](CountryState& c) { c.corruption = 9.99; }, true, "just below 10"},
      {"beloved", [](CountryState& c) { c.approval = 85; }, true, "exactly 85"},
      {"beloved", [](CountryState& c) { c.approval = 84.99; }, false, "just below 85"},
      {"debt_free",
       [](CountryState& c) {
         c.gdp = 0;
         // A huge debt shows that the ratio is not applied when GDP is zero or negative; the
         // country then counts as free of debt.
         c.debt = 1e9;
       },
       true, "no GDP"},
      {"debt_free",
       [](CountryState& c) {
         c.gdp = -50;
         c.debt = 1e9;
       },
       true, "negative GDP"},
      {"debt_free",
       [](CountryState& c) {
         c.gdp = 1000;
         c.debt = 150;
       },
       false, "exactly 15%"},
      {"debt_free",
       [](CountryState& c) {
         c.gdp = 1000;
         c.debt = 149.9;
       },
       true, "below 15%"},
      {"growth_star", [](CountryState& c) { c.growth = 0.07; }, true, "exactly 7%"},
      {"growth_star", [](CountryState& c) { c.growth = 0.0699; }, false, "below 7%"},
      {"miracle", [](CountryState& c) { c.gdp = 1e9; }, false, "empty history"},
      {"miracle",
       [](CountryState& c) {
         c.gdp = 1000;
         // Index 0 is the oldest entry. 1000 is twice its 500 but far from twice the later 900, so
         // a rule comparing with the newest entry would fail this row.
         c.history.resize(2);
         c.history[0].gdp = 500;
         c.history[1].gdp = 900;
       },
       true, "doubled from the oldest entry"},
      {"miracle",
       [](CountryState& c) {
         c.gdp = 999;
         c.history.resize(1);
         c.history[0].gdp = 500;
       },
       false, "not quite doubled"},
      {"pinnacle", [](CountryState& c) { c.tech[TechBranch::society] = 5; }, true,
       "level 5 in the last branch"},
      {"pinnacle", [](CountryState& c) { c.tech[TechBranch::economy] = 4; }, false, "level 4 only"},
  };
  for (const Case& c : cases) {
    GameState s = fixtureState();
    // The player is moved to Kestria and only that country is changed, so a rule that read a fixed
    // country instead of the player's would be caught.
    s.player = fc::kestria;
    c.set(s.countries[fc::kestria]);
    EXPECT_EQ(met(s, c.id), c.met) << c.id << ": " << c.what;
  }
}

TEST(Achievements, RankingPlaces) {
  struct Case {
    // Zero means unranked, so a plain "rank <= 20" would wrongly accept it.
    std::int64_t rank;
    bool top20, top5, first;
  };
  const Case cases[] = {
      {0, false, false, false},  // not ranked yet
      {1, true, true, true},    {5, true, true, false},    {6, true, false, false},
      {20, true, false, false}, {21, false, false, false},
  };
  for (const Case& c : cases) {
    GameState s = fixtureState();
    s.countries[0].rank = c.rank;
    EXPECT_EQ(met(s, "top20"), c.top20) << c.rank;
    EXPECT_EQ(met(s, "top5"), c.top5) << c.rank;
    EXPECT_EQ(met(s, "number_one"), c.first) << c.rank;
  }
}

TEST(Achievements, UnderdogReadsTheWorldsFirstRanking) {
  struct Case {
    std::optional<double> startRank;
    std::int64_t rank;
    bool online;
    bool met;
  };
  const Case cases[] = {
      {std::nullopt, 0, false, false},
      {std::nullopt, 1, false, false},
      {80, 30, false, true},
      {80, 31, false, false},
      {80, 30, true, true},  // the plain key counts online too
  };
  for (const Case& c : cases) {
    GameState s = fixtureState();
    s.settings.online = c.online;
    s.players = {0};
    // The key is written only when the row has a value, so the first two rows test a missing entry
    // and not a stored zero.
    if (c.startRank) s.stats["startRank"] = *c.startRank;
    s.countries[0].rank = c.rank;
    EXPECT_EQ(met(s, "underdog"), c.met) << c.startRank.value_or(-1) << " " << c.rank;
  }
  // A per-player first ranking is not read.
  GameState s = fixtureState();
  s.settings.online = true;
  s.players = {0};
  // The rank of 30 is the one that succeeded above with the plain key, so the different key alone
  // decides the result here.
  s.stats["t:startRank:0"] = 80;
  s.countries[0].rank = 30;
  EXPECT_FALSE(met(s, "underdog"));
}

// Each counter is set to one below its threshold and then to the threshold, offline and online.
// This proves both the limit and the key that the rule reads in each mode.
TEST(Achievements, CountersReachTheirThresholds) {
  struct Case {
    const char* id;
    const char* key;
    double threshold;
  };
  const Case cases[] = {
      {"first_build", "built", 1},
      {"builder_25", "built", 25},
      {"builder_100", "built", 100},
      {"first_victory", "battlesWon", 1},
      {"veteran", "battlesWon", 25},
      {"war_won", "warsWon", 1},
      {"conqueror", "provincesCaptured", 15},
      {"diplomat", "treaties", 10},
      {"grand_diplomat", "treaties", 30},
      {"peacemaker", "mediations", 1},
      {"council_seat", "councilSeats", 1},
      {"elected", "electionsWon", 1},
      {"scientist", "techs", 10},
      {"spymaster", "opsSuccess", 10},
      {"strategist", "operations", 1},
  };
  for (const bool online : {false, true}) {
    for (const Case& c : cases) {
      GameState s = fixtureState();
      s.player = fc::sundar;
      s.settings.online = online;
      s.players = {fc::sundar};
      // Offline the key is the bare counter name; online it carries the player's country, as in
      // "t:built:" followed by Sundar's number.
      const std::string key = online ? "t:" + std::string(c.key) + ":" + std::to_string(fc::sundar) : c.key;
      s.stats[key] = c.threshold - 1;
      EXPECT_FALSE(met(s, c.id)) << c.id << " online " << online;
      s.stats[key] = c.threshold;
      EXPECT_TRUE(met(s, c.id)) << c.id << " online " << online;
    }
  }
}

TEST(Achievements, SurvivorReadsThePlainDefenceCounter) {
  // The war system counts the world player's defences under "defendedWars" itself,
  // offline and online alike.
  struct Case {
    bool online;
    const char* key;
    bool met;
  };
  const Case cases[] = {
      {false, "defendedWars", true},
      {true, "defendedWars", true},
      {true, "t:defendedWars:0", false},
  };
  for (const Case& c : cases) {
    GameState s = fixtureState();
    s.settings.online = c.online;
    s.players = {0};
    // Checked before the counter is written, so a later success must come from the key under test.
    EXPECT_FALSE(met(s, "survivor"));
    s.stats[c.key] = 1;
    EXPECT_EQ(met(s, "survivor"), c.met) << c.key << " online " << c.online;
  }
}

TEST(Achievements, BuildingsCountWhereThePlayerHoldsTheLand) {
  struct Case {
    int owner;
    // -1 stands for no occupier. An occupier takes precedence over the owner, as the second and
    // third rows show.
    int occupier;
    bool met;
    const char* what;
  };
  const Case cases[] = {
      {fc::arvand, -1, true, "own province"},
      {fc::baltora, fc::arvand, true, "occupied by the player"},
      {fc::arvand, fc::baltora, false, "own province under enemy occupation"},
      {fc::baltora, -1, false, "someone else's province"},
  };
  for (const Case& c : cases) {
    GameState s = fixtureState();
    ProvinceState& p = s.provinces[fp::frontier];
    p.owner = c.owner;
    p.occupier = c.occupier;
    p.buildings.push_back({BuildingType::smartCity, 1, 0.1});  // damaged still counts
    EXPECT_EQ(met(s, "mega_city"), c.met) << c.what;
    // The smart city must not satisfy a rule about another building type.
    EXPECT_FALSE(met(s, "space_age")) << c.what;
  }
  const std::pair<const char*, BuildingType> others[] = {{"space_age", BuildingType::spaceCenter},
                                                         {"chip_nation", BuildingType::chipFab},
                                                         {"nuclear_power", BuildingType::nuclearPlant}};
  for (const auto& [id, type] : others) {
    GameState s = fixtureState();
    s.provinces[fp::arvCapital].buildings.push_back({type, 3, 1});
    EXPECT_TRUE(met(s, id)) << id;
  }
}

TEST(Achievements, BlocsAndFleets) {
  GameState s = fixtureState();
  Bloc other;
  other.leader = fc::baltora;
  // Ten members would be enough for bloc_leader, but the leader is Baltora, so neither rule may
  // hold.
  other.members = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  s.blocs.push_back(other);
  EXPECT_FALSE(met(s, "bloc_founder"));
  EXPECT_FALSE(met(s, "bloc_leader"));

  Bloc own;
  own.leader = fc::arvand;
  own.members = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  s.blocs.push_back(own);
  EXPECT_TRUE(met(s, "bloc_founder"));
  EXPECT_FALSE(met(s, "bloc_leader"));  // nine members
  // The list holds its own copy of the bloc, so the tenth member is added there; changing own
  // would have no effect.
  s.blocs.back().members.push_back(9);
  EXPECT_TRUE(met(s, "bloc_leader"));

  s.fleets.emplace_back(1, fc::baltora, fp::balCapital);
  // An enemy fleet aimed at the player is no blockade by the player, and neither is the player's
  // own fleet while it has no target country.
  s.fleets.back().targetCountry = fc::arvand;
  s.fleets.emplace_back(2, fc::arvand, fp::arvCapital);
  EXPECT_FALSE(met(s, "blockade"));
  s.fleets.back().targetCountry = fc::baltora;
  EXPECT_TRUE(met(s, "blockade"));
}

// full_campaign needs both the year 2040 and a finished game, where "victory" counts as finished
// too. decade looks at the year alone, and victory at the status alone.
TEST(Achievements, YearsAndOutcome) {
  struct Case {
    int year;
    const char* status;
    bool decade, campaign, victory;
  };
  const Case cases[] = {
      {2035, "playing", false, false, false}, {2036, "playing", true, false, false},
      {2039, "ended", true, false, false},    {2040, "playing", true, false, false},
      {2040, "ended", true, true, false},     {2040, "victory", true, true, true},
      {2026, "victory", false, false, true},
  };
  for (const Case& c : cases) {
    GameState s = fixtureState();
    s.day = dayOfYear(c.year);
    // Confirms that dayOfYear agrees with the state's own calendar before the year limits are
    // judged.
    ASSERT_EQ(s.year(), c.year);
    s.outcome.status = c.status;
    EXPECT_EQ(met(s, "decade"), c.decade) << c.year << " " << c.status;
    EXPECT_EQ(met(s, "full_campaign"), c.campaign) << c.year << " " << c.status;
    EXPECT_EQ(met(s, "victory"), c.victory) << c.year << " " << c.status;
  }
}

TEST(Achievements, MedievalCampaignNeverReachesTheModernYears) {
  // Declared before the world is built, so that it holds the earlier era and can put it back when
  // the test ends.
  ScopedEra keep(currentEra());  // the medieval world sets this thread's era
  GameState s = fixtureState("medieval1200");
  s.day = 365 * 100;
  // With a finished status, only the year can keep full_campaign from being met.
  s.outcome.status = "ended";
  EXPECT_LT(s.year(), 2036);
  EXPECT_FALSE(met(s, "decade"));
  EXPECT_FALSE(met(s, "full_campaign"));
}

TEST(Achievements, PlayerOutsideTheCountryListMeetsNoCountryTest) {
  // Below the list, one past its end, and far beyond it.
  for (const int player : {-1, fc::count, 1000}) {
    GameState s = fixtureState();
    s.player = player;
    for (CountryState& c : s.countries) {
      // All countries get qualifying figures, so a rule that fell back to some valid country would
      // be caught whichever one it chose.
      c.stability = 100;
      c.rank = 1;
    }
    EXPECT_FALSE(met(s, "iron_order")) << player;
    EXPECT_FALSE(met(s, "number_one")) << player;
    EXPECT_FALSE(met(s, "debt_free")) << player;
  }
  // Neutral land, a bloc and a fleet of no one are not the player's at -1.
  GameState s = fixtureState();
  s.player = -1;
  // Owner and player are both -1 here, so a bare equality test would wrongly hand neutral land to
  // the player.
  s.provinces[fp::frontier].owner = -1;
  s.provinces[fp::frontier].buildings.push_back({BuildingType::smartCity, 1, 1});
  Bloc bloc;
  bloc.leader = -1;
  s.blocs.push_back(bloc);
  s.fleets.emplace_back(1, -1, fp::arvCapital);
  s.fleets.back().targetCountry = fc::baltora;
  EXPECT_FALSE(met(s, "mega_city"));
  EXPECT_FALSE(met(s, "bloc_founder"));
  EXPECT_FALSE(met(s, "blockade"));
}

TEST(CommanderRanks, NameOfTheHighestRankReached) {
  // Pairs such as 199 and 200 show that a rank begins exactly at its threshold. Negative
  // experience still gets the lowest name.
  const std::pair<std::int64_t, const char*> cases[] = {
      {-5, "ملازم"},          {0, "ملازم"},
      {199, "ملازم"},         {200, "نقيب"},
      {599, "نقيب"},          {600, "رائد"},
      {5500, "فريق أول"},     {15999, "القائد الأعلى"},
      {16000, "زعيم تاريخي"}, {1000000, "زعيم تاريخي"},
  };
  for (const auto& [xp, name] : cases) EXPECT_EQ(commanderRank(xp), name) << xp;
  ASSERT_EQ(commanderRanks().size(), 10u);
}

TEST(CommanderRanks, ProgressWithinTheCurrentRank) {
  struct Case {
    // progress is the experience gained since the current rank began, and span is the distance to
    // the next one: 650 lies 50 into a rank running from 600 to 1200. The top rank has no next
    // threshold and reports 1 of 1.
    std::int64_t xp, progress, span;
  };
  const Case cases[] = {
      {0, 0, 200},         {199, 199, 200}, {200, 0, 400}, {650, 50, 600},  {11500, 0, 4500},
      {15999, 4499, 4500}, {16000, 1, 1},   {99999, 1, 1}, {-50, -50, 200},  // below the lowest threshold the
                                                                             // first span still applies
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rankProgress(c.xp), std::make_pair(c.progress, c.span)) << c.xp;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
