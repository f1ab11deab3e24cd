#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scenario.h"
#include "engine/core/scenario_tables.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "model/json_util.h"
#include "support/draw_count.h"
#include "support/fixture_state.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;

/// The fixture countries, three more without land ("AAA", "BBB", "CCC"), and the given blocs and pacts.
std::shared_ptr<const WorldAtlas> atlasWithBlocs(std::vector<BlocDef> blocs,
                                                 std::vector<CountryPair> pacts = {}) {
  std::vector<CountryDef> countries = fixtureAtlas().countries;
  for (const char* id : {"AAA", "BBB", "CCC"}) {
    CountryDef& extra = countries.emplace_back(countries.front());
    extra.id = id;
    extra.index = static_cast<int>(countries.size()) - 1;
    extra.provinces.clear();
  }
  WorldAtlas atlas =
      WorldAtlas::derived(fixtureAtlas(), fixtureAtlas().cities, countries, fixtureAtlas().provinces);
  atlas.blocs = std::move(blocs);
  atlas.defensePacts = std::move(pacts);
  return std::make_shared<const WorldAtlas>(std::move(atlas));
}

constexpr int kAaa = 5, kBbb = 6, kCcc = 7;
const std::vector<std::string> kAllEight = {"ARV", "BAL", "KES", "SUN", "MIR", "AAA", "BBB", "CCC"};

struct BlocWorld {
  BlocWorld(std::shared_ptr<const WorldAtlas> atlas, std::string_view scenario, std::int64_t seed = 9,
            const std::function<void(GameState&)>& before = {})
      : builder(std::move(atlas), nullptr) {
    builder._newWorld(Difficulty::normal, "ARV", scenario, seed);
    for (int c = 0; c < builder.state().n(); ++c) builder.state().countries[c].gdp = 1000 * (10 - c);
    if (before) before(builder.state());
    builder._initBlocs(scenario);
    sim = std::make_unique<Sim>(builder.state(), nullptr);
  }
  GameState& s() { return sim->state; }
  std::size_t treaties(TreatyType type) const {
    return static_cast<std::size_t>(std::count_if(sim->state.treaties.begin(), sim->state.treaties.end(),
                                                  [type](const Treaty& t) { return t.type == type; }));
  }

  ScenarioBuilder builder;
  std::unique_ptr<Sim> sim;
};

// ---- blocs and pacts ------------------------------------------------------------------------------

TEST(ScenarioBlocs, AtlasBlocsWithKnownMembersAndTheRichestAsLeader) {
  BlocWorld world(atlasWithBlocs({{"north", "الشمال", "military", 0xFF112233, {"XXX", "KES", "ARV", "ZZZ"}},
                                  {"ghost", "لا أحد", "economic", 0xFF000000, {"XXX"}},
                                  {"tie", "تعادل", "political", 0xFF445566, {"BBB", "AAA"}}},
                                 {{"ARV", "KES"}, {"ARV", "XXX"}, {"SUN", "SUN"}}),
                  "world2026", 9, [](GameState& s) { s.countries[kAaa].gdp = s.countries[kBbb].gdp; });
  GameState& s = world.s();
  ASSERT_EQ(s.blocs.size(), 2u);
  const Bloc& north = s.blocs[0];
  EXPECT_EQ(north.id, "north");
  EXPECT_EQ(north.name, "الشمال");
  EXPECT_EQ(north.kind, "military");
  EXPECT_EQ(north.color, 0xFF112233);
  EXPECT_EQ(north.members, (std::vector<std::int64_t>{fc::kestria, fc::arvand}));
  EXPECT_EQ(north.leader, fc::arvand);  // the larger economy
  EXPECT_EQ(north.founded, 0);
  EXPECT_EQ(s.blocs[1].leader, kBbb);  // of two equal economies the one listed first
  ASSERT_EQ(s.treaties.size(), 1u);
  const Treaty& pact = s.treaties[0];
  EXPECT_EQ(pact.type, TreatyType::defensePact);
  EXPECT_EQ(pact.a, fc::arvand);
  EXPECT_EQ(pact.b, fc::kestria);
  EXPECT_EQ(pact.startDay, 0);
  EXPECT_FALSE(pact.endDay);
  EXPECT_TRUE(pact.active);
  EXPECT_TRUE(s.hasTreaty(fc::kestria, fc::arvand, TreatyType::defensePact));
}

TEST(ScenarioBlocs, MultipolarHasNoBlocsPactsOrFreeTrade) {
  BlocWorld world(atlasWithBlocs({{"market", "السوق", "economic", 0xFF000000, kAllEight}}, {{"ARV", "KES"}}),
                  "multipolar");
  world.builder._initRelations(*world.sim, "multipolar");
  EXPECT_TRUE(world.s().blocs.empty());
  EXPECT_TRUE(world.s().treaties.empty());
}

TEST(ScenarioRelations, FreeTradeWithTheNextFiveMembersOfEconomicBlocs) {
  struct Case {
    const char* kind;
    std::vector<std::string> members;
    std::size_t treaties;
  };
  const Case cases[] = {
      {"economic", kAllEight, 25},  // 5 + 5 + 5 + 4 + 3 + 2 + 1
      {"comprehensive", {"ARV", "BAL", "KES"}, 3},
      {"energy", {"ARV", "BAL"}, 1},
      {"military", kAllEight, 0},
      {"political", kAllEight, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    BlocWorld world(atlasWithBlocs({{"b", "ب", c.kind, 0xFF000000, c.members}}), "world2026");
    world.builder._initRelations(*world.sim, "world2026");
    EXPECT_EQ(world.treaties(TreatyType::freeTrade), c.treaties);
  }
  BlocWorld eight(atlasWithBlocs({{"b", "ب", "economic", 0xFF000000, kAllEight}}), "world2026");
  eight.builder._initRelations(*eight.sim, "world2026");
  const GameState& s = eight.s();
  EXPECT_TRUE(s.hasTreaty(fc::arvand, kAaa, TreatyType::freeTrade));   // positions 0 and 5
  EXPECT_FALSE(s.hasTreaty(fc::arvand, kBbb, TreatyType::freeTrade));  // 0 and 6: too far apart
  EXPECT_TRUE(s.hasTreaty(kBbb, kCcc, TreatyType::freeTrade));
}

TEST(ScenarioRelations, JitterIsAFunctionOfThePairAndTheSeed) {
  struct Case {
    int i, j;
    std::int64_t seed;
    int spread;
    int jitter;
  };
  const Case cases[] = {
      {0, 1, 0, 31, -6},   // 104,729 -> low bits 39,193 -> 9 of 31
      {0, 1, -1, 31, -7},  // a negative seed wraps
      {2, 3, 5, 31, 10},   // 330,030 -> 2,350 -> 25 of 31
      {2, 3, 5, 21, 9},    // the campaign of 1200: 19 of 21
  };
  for (const Case& c : cases)
    EXPECT_EQ(pairJitter(c.i, c.j, c.seed, c.spread), c.jitter) << c.i << "-" << c.j << " seed " << c.seed;
  for (std::int64_t seed : {0ll, 1ll, 77ll, -5ll, 1ll << 40})
    for (int i = 0; i < 40; ++i)
      for (int j = i + 1; j < 40; ++j) {
        EXPECT_LE(std::abs(pairJitter(i, j, seed, 31)), 15);
        EXPECT_LE(std::abs(pairJitter(i, j, seed, 21)), 10);
      }
}

TEST(ScenarioRelations, BasePlusJitterInBothCellsAndNoDraws) {
  for (std::int64_t seed : {3ll, 4ll}) {
    BlocWorld world(atlasWithBlocs({{"b", "ب", "economic", 0xFF000000, {"ARV", "BAL", "KES"}}}), "world2026",
                    seed);
    const GameRng before = world.builder.rng;
    // The base relations are read before the free trade exists.
    std::vector<double> base;
    const int n = world.s().n();
    DiplomacySystem diplomacy(*world.sim);
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) base.push_back(diplomacy.baseRelation(i, j));
    world.builder._initRelations(*world.sim, "world2026");
    EXPECT_EQ(world.builder.rng.state, before.state);
    std::size_t k = 0;
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j, ++k) {
        const double expected = std::clamp(base[k] + pairJitter(i, j, seed, 31), -100.0, 100.0);
        EXPECT_FLOAT_EQ(world.s().relation(i, j), expected) << i << "-" << j;
        EXPECT_FLOAT_EQ(world.s().relation(j, i), expected);
      }
  }
}

TEST(ScenarioRelations, RandomWorldDrawsOncePerPair) {
  BlocWorld world(atlasWithBlocs({}), "random_world");
  GameRng replay = world.builder.rng;
  world.builder._initRelations(*world.sim, "random_world");
  const int n = world.s().n();
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const double r = replay.nextDouble() * 120 - 60;
      EXPECT_FLOAT_EQ(world.s().relation(i, j), r);
      EXPECT_FLOAT_EQ(world.s().relation(j, i), r);
    }
  EXPECT_EQ(world.builder.rng.state, replay.state);
}

// ---- the council ----------------------------------------------------------------------------------

TEST(ScenarioCouncil, RegionsOfContinents) {
  const std::pair<const char*, const char*> cases[] = {
      {"North America", "Americas"}, {"South America", "Americas"}, {"Seven seas (open ocean)", "Oceania"},
      {"Oceania", "Oceania"},        {"Africa", "Africa"},          {"Europe", "Europe"},
      {"Antarctica", "Antarctica"},
  };
  for (const auto& [continent, region] : cases) EXPECT_EQ(ScenarioBuilder::_group(continent), region);
}

TEST(ScenarioCouncil, SeatsByRegionWithOneDrawPerChoice) {
  // Continents for the eight countries; ARV and the unknown XXX are permanent.
  std::vector<CountryDef> countries = fixtureAtlas().countries;
  const char* continents[] = {"Europe", "Africa", "Africa",        "Africa",
                              "Africa", "Asia",   "North America", "Seven seas (open ocean)"};
  for (const char* id : {"AAA", "BBB", "CCC"}) {
    CountryDef& extra = countries.emplace_back(countries.front());
    extra.id = id;
    extra.provinces.clear();
  }
  for (std::size_t c = 0; c < countries.size(); ++c) {
    countries[c].index = static_cast<int>(c);
    countries[c].continent = continents[c];
  }
  ScenarioBuilder builder(fixtureAtlasWith(countries, fixtureAtlas().provinces, {"XXX", "ARV"}), nullptr);
  builder._newWorld(Difficulty::normal, "ARV", "world2026", 12);
  for (int c = 0; c < builder.state().n(); ++c) builder.state().countries[c].gdp = 100 + c;
  GameRng replay = builder.rng;
  builder._initCouncil();
  const CouncilState& council = builder.state().council;
  EXPECT_EQ(council.permanent, (std::vector<std::int64_t>{fc::arvand}));
  EXPECT_EQ(council.nextElection, 365);

  // Africa: four candidates by GDP (Mirel, Sundar, Kestria, Baltora), three seats and
  // draws over 4, 3 and 2. Asia and the Americas have one candidate each: no draw.
  // Oceania takes CCC, again without a draw. Europe has nobody but the permanent Arvand.
  std::vector<int> africa = {fc::mirel, fc::sundar, fc::kestria, fc::baltora};
  std::vector<std::pair<std::int64_t, std::int64_t>> expected;
  std::int64_t term = 730;
  const auto seat = [&](std::int64_t c) {
    expected.emplace_back(c, term);
    term = term == 730 ? 1460 : 730;
  };
  for (int k = 0; k < 3; ++k) {
    const auto pick = static_cast<std::size_t>(replay.nextInt(static_cast<std::int64_t>(africa.size())));
    seat(africa[pick]);
    africa.erase(africa.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  seat(kAaa);
  seat(kBbb);
  seat(kCcc);
  std::vector<std::pair<std::int64_t, std::int64_t>> elected(council.elected.begin(), council.elected.end());
  EXPECT_EQ(elected, expected);
  EXPECT_EQ(builder.rng.state, replay.state);
  EXPECT_EQ(drawsBetween(GameRng(12), builder.rng), 3u);
}

// ---- knowledge ------------------------------------------------------------------------------------

TEST(ScenarioKnowledge, NeighboursBlocsAndSpySatellites) {
  BlocWorld world(atlasWithBlocs({{"north", "الشمال", "military", 0xFF000000, {"ARV", "KES", "MIR"}}}),
                  "world2026");
  world.s().countries[fc::arvand].addDepot(UnitType::spySatellite, 5);
  world.s().countries[fc::kestria].addDepot(UnitType::spySatellite, 2);
  world.builder._initKnowledge(*world.sim);
  const GameState& s = world.s();
  struct Case {
    int j, k;
    double knows;
  };
  const Case cases[] = {
      {fc::arvand, fc::kestria, 80},  // neighbour and bloc partner, 30 from space
      {fc::arvand, fc::mirel, 60},    // bloc partner overseas
      {fc::arvand, fc::sundar, 65},   // neighbour
      {fc::arvand, kAaa, 45},         // nothing but the satellites
      {fc::kestria, fc::arvand, 62},  // 35 + 15 + 12
      {fc::sundar, fc::mirel, 15},   {fc::mirel, fc::arvand, 30},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(s.knows(c.j, c.k), c.knows) << c.j << " knows " << c.k;
  for (int c = 0; c < s.n(); ++c) EXPECT_EQ(s.knowledge[static_cast<std::size_t>(c * s.n() + c)], 0) << c;
}

// ---- the base relation ----------------------------------------------------------------------------

struct BaseWorld {
  // Every country its own form of government, so that only the cases share one.
  BaseWorld() : sim(fixtureState(), nullptr) {
    for (CountryState& c : sim.state.countries) c.government = "form" + std::to_string(c.index);
  }
  void bloc(std::string id, std::string kind, std::vector<std::int64_t> members) {
    Bloc& b = sim.state.blocs.emplace_back();
    b.id = std::move(id);
    b.kind = std::move(kind);
    b.members = std::move(members);
  }
  void treaty(TreatyType type, int a, int b, bool active = true) {
    Treaty& t = sim.state.treaties.emplace_back();
    t.type = type;
    t.a = a;
    t.b = b;
    t.active = active;
  }
  double base(int a, int b) { return DiplomacySystem(sim).baseRelation(a, b); }
  Sim sim;
};

TEST(DiplomacyBaseRelation, WhatBindsAndDividesAPair) {
  // Arvand and Kestria are neighbours in Europe of different subregions; Arvand and
  // Mirel are not neighbours and Mirel has no continent.
  struct Case {
    const char* name;
    std::function<void(BaseWorld&)> setUp;
    int a, b;
    double base;
  };
  const Case cases[] = {
      {"neighbours on one continent", [](BaseWorld&) {}, fc::arvand, fc::kestria, 3 - 8},
      {"nothing in common", [](BaseWorld&) {}, fc::arvand, fc::mirel, 0},
      {"a military bloc, a pact, free trade and one government",
       [](BaseWorld& w) {
         w.bloc("pact", "military", {fc::arvand, fc::mirel});
         w.treaty(TreatyType::defensePact, fc::mirel, fc::arvand);
         w.treaty(TreatyType::freeTrade, fc::arvand, fc::mirel);
         w.sim.state.countries[fc::mirel].government = w.sim.state.countries[fc::arvand].government;
       },
       fc::arvand, fc::mirel, 30 + 30 + 10 + 4},
      {"two shared blocs count twice, an ended pact not at all",
       [](BaseWorld& w) {
         w.bloc("trade", "economic", {fc::arvand, fc::mirel});
         w.bloc("union", "comprehensive", {fc::mirel, fc::arvand});
         w.treaty(TreatyType::defensePact, fc::arvand, fc::mirel, false);
       },
       fc::arvand, fc::mirel, 18 + 30},
      {"neighbours sanctioning each other",
       [](BaseWorld& w) {
         w.sim.state.sanctions[fc::arvand] = {fc::kestria};
         w.sim.state.sanctions[fc::kestria] = {fc::arvand};
       },
       fc::arvand, fc::kestria, 3 - 8 - 25 - 25},
      {"rival blocs",
       [](BaseWorld& w) {
         w.bloc("atlantic", "military", {fc::arvand});
         w.bloc("collective_security", "military", {fc::mirel});
       },
       fc::mirel, fc::arvand, -28},
      {"a member of both rival blocs cancels the row",
       [](BaseWorld& w) {
         w.bloc("atlantic", "military", {fc::arvand, fc::mirel});
         w.bloc("eurasian_bloc", "political", {fc::mirel});
       },
       fc::arvand, fc::mirel, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BaseWorld world;
    c.setUp(world);
    EXPECT_DOUBLE_EQ(world.base(c.a, c.b), c.base);
    EXPECT_DOUBLE_EQ(world.base(c.b, c.a), c.base);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
