// The weekly step: trade efficiency with its strait exposure, the world price
// history and the repair of buildings away from battles.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/navy_air/naval_system.h"
#include "rules/goods.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"
#include "support/fixture_world.h"

namespace dravik {
// Trade efficiency is checked from the inside out: first the fixed strait weights, then one
// country's figure under an injected strait rule, then the update that stores the figure in the
// country states. The price and repair tests drive whole weekly() calls instead. Every test builds
// its own Sim and edits its state directly, so steps that rely on cached sums have to be told of
// the edit or are tested for noticing it. The efficiency tests clear the nations' modifiers first,
// which makes 1 the neutral result.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;

// The fixture world has no Kuwait and no Hormuz: Kestria takes Kuwait's atlas
// id, and the world's strait map gets a "hormuz" entry.
constexpr int kKuwait = country::kestria;

GameState kuwaitWorld() {
  // The fixture atlas is shared, so the renaming is done on a copy; editing the original would
  // change the ids for other tests.
  auto atlas = std::make_shared<WorldAtlas>(*sharedFixtureAtlas());
  // Kept by value, because the next line overwrites the id that the province loop and the index
  // still have to look for.
  const std::string old = atlas->countries[kKuwait].id;
  atlas->countries[kKuwait].id = "KWT";
  // Provinces refer to their country by its text id, so they must be renamed with it or they would
  // point at no country.
  for (ProvinceDef& p : atlas->provinces)
    if (p.country == old) p.country = "KWT";
  atlas->indexById.erase(old);
  atlas->indexById["KWT"] = kKuwait;
  GameState state = fixtureState();
  state.atlas = atlas;
  // A strait missing from this map costs its users nothing, as the case that clears the map shows,
  // so the closure cases need this entry.
  state.straits.insertOrAssign("hormuz", country::baltora);
  return state;
}

// Gives the chosen answer for one strait and country and 0, free passage, for other pairs. In the
// cases below -1 means closed, a positive number is a toll in percent and nullopt means nobody
// holds the strait. The captures are copies, so the rule outlives the arguments it was made from.
EconomySystem::StraitRuleFn ruleFor(std::string strait, int country, std::optional<double> rule) {
  return [=](std::string_view s, int c) -> std::optional<double> {
    if (s == strait && c == country) return rule;
    return 0.0;
  };
}

TEST(StraitExposure, WeightsByStraitAndCountry) {
  struct Case {
    const char* strait;
    const char* country;
    double weight;
  };
  // The zero rows cover a known strait with a country that does not depend on it, a strait without
  // weights, and a name in the wrong case: the lookup is case-sensitive.
  const Case cases[] = {
      {"hormuz", "KWT", 1.0},          {"hormuz", "CHN", 0.08},
      {"bab_el_mandeb", "DJI", 0.8},   {"suez", "FRA", 0.05},
      {"turkish_straits", "UKR", 0.8}, {"gibraltar", "MLT", 0.5},
      {"malacca", "SGP", 0.8},         {"panama", "USA", 0.04},
      {"danish", "DEU", 0.08},         {"taiwan", "TWN", 0.6},
      {"kerch", "RUS", 0.05},          {"mozambique", "COM", 0.6},
      {"dover", "NOR", 0.1},           {"hormuz", "NOR", 0},
      {"mirel_strait", "KWT", 0},      {"Hormuz", "KWT", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EconomySystem::straitExposure(c.strait, c.country), c.weight) << c.strait << " " << c.country;
}

TEST(TradeEfficiency, FromTreatiesBlocsModifiersAndStraits) {
  struct Case {
    const char* name;
    std::function<void(GameState&)> setup;
    EconomySystem::StraitRuleFn rule;
    int country;
    double te;
  };
  // Four levels make a pipeline sum of 1.0 and two make 0.5. The expected figures follow from a
  // loss of 1 minus that sum, but at least 0.2: 1 - 0.2 = 0.8 and 1 - 0.5 = 0.5.
  const auto pipelines = [](GameState& s, std::int64_t level) {
    s.provinces[province::kesCapital].buildings.push_back({BuildingType::pipeline, level, 1});
  };
  const Case cases[] = {
      {"nothing at all", [](GameState&) {}, ruleFor("hormuz", kKuwait, -1), country::baltora, 1},
      {"Hormuz closed to Kuwait", [](GameState&) {}, ruleFor("hormuz", kKuwait, -1), kKuwait, 0.05},
      // Pipelines of 1.0 leave a fifth of the loss.
      {"closed, with pipelines", [&](GameState& s) { pipelines(s, 4); }, ruleFor("hormuz", kKuwait, -1),
       kKuwait, 0.8},
      {"closed, a pipeline of 0.5", [&](GameState& s) { pipelines(s, 2); }, ruleFor("hormuz", kKuwait, -1),
       kKuwait, 0.5},
      {"a 50 % toll", [](GameState&) {}, ruleFor("hormuz", kKuwait, 50), kKuwait, 0.75},
      {"free passage", [](GameState&) {}, ruleFor("hormuz", kKuwait, 0), kKuwait, 1},
      {"nobody holds it", [](GameState&) {}, ruleFor("hormuz", kKuwait, std::nullopt), kKuwait, 1},
      {"not in the world's strait map", [](GameState& s) { s.straits.clear(); },
       ruleFor("hormuz", kKuwait, -1), kKuwait, 1},
      {"two free-trade treaties and a lapsed one",
       [](GameState& s) {
         // The two active treaties bring 0.03 each, hence 1.06. The lapsed one with Mirel and the
         // defence pact below must add nothing.
         for (int partner : {country::arvand, country::sundar, country::mirel}) {
           Treaty t;
           t.type = TreatyType::freeTrade;
           t.a = partner;
           t.b = country::baltora;
           t.active = partner != country::mirel;
           s.treaties.push_back(t);
         }
         Treaty pact;
         pact.type = TreatyType::defensePact;
         pact.a = country::baltora;
         pact.b = country::sundar;
         s.treaties.push_back(pact);
         // The treaty list was changed directly, so the state must be told before anything reads
         // treaties through it.
         s.invalidateTreaties();
       },
       ruleFor("hormuz", kKuwait, -1), country::baltora, 1.06},
      {"an economic and a military bloc",
       [](GameState& s) {
         // Of the two blocs the energy one brings the 0.04; membership in a military bloc adds
         // nothing.
         Bloc trade, army;
         trade.kind = "energy";
         trade.members = {country::baltora};
         army.kind = "military";
         army.members = {country::baltora};
         s.blocs = {trade, army};
       },
       ruleFor("hormuz", kKuwait, -1), country::baltora, 1.04},
      {"trade income and a port",
       [](GameState& s) {
         // Trade income counts at half its value, so 0.2 gives 0.1, and the level 1 port gives the
         // other 0.08.
         s.countries[country::baltora].modifiers = {{"tradeIncome", 0.2}};
         s.provinces[province::balCapital].buildings.push_back({BuildingType::port, 1, 1});
       },
       ruleFor("hormuz", kKuwait, -1), country::baltora, 1 + 0.1 + 0.08},
      {"never above 1.6",
       [](GameState& s) {
         // Half of 5 would make 3.5, far past the cap of 1.6.
         s.countries[country::baltora].modifiers = {{"tradeIncome", 5}};
       },
       ruleFor("hormuz", kKuwait, -1), country::baltora, 1.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sim sim(kuwaitWorld(), nullptr);
    // Cleared before the setup runs, since two of the setups put in modifiers of their own that
    // must survive.
    for (CountryState& nation : sim.state.countries) nation.modifiers.clear();
    c.setup(sim.state);
    // The setup wrote into the state behind the economy's back, so effects summed earlier must be
    // dropped before the figure is read.
    sim.economy().invalidateEffects();
    EXPECT_NEAR(sim.economy().tradeEfficiencyOf(c.country, c.rule), c.te, 1e-12);
  }
}

TEST(TradeEfficiency, RecomputedForLivingCountriesOnly) {
  Sim sim(kuwaitWorld(), nullptr);
  for (CountryState& nation : sim.state.countries) nation.modifiers.clear();
  // Both start from a figure the update would not produce, so a recomputed country shows 1 and a
  // skipped one still shows 0.3.
  sim.state.countries[country::sundar].tradeEfficiency = 0.3;
  sim.state.countries[country::mirel].tradeEfficiency = 0.3;
  sim.state.countries[country::mirel].alive = false;
  sim.economy().updateTradeEfficiency();
  EXPECT_EQ(sim.state.countries[country::sundar].tradeEfficiency, 1);
  EXPECT_EQ(sim.state.countries[country::mirel].tradeEfficiency, 0.3);
}

// The world's update reads the buildings' sums once they are made for the day: a port
// put up after they were made, with nothing told, still counts for its country, and
// every country comes out as its own figure would.
TEST(TradeEfficiency, TheWorldsUpdateCountsBuildingsPutUpSinceTheSumsWereMade) {
  Sim sim(kuwaitWorld(), nullptr);
  for (CountryState& nation : sim.state.countries) nation.modifiers.clear();
  // This read makes the day's sums while Baltora has no trade building. Without it the port would
  // simply be in the first sums and the test would show nothing.
  EXPECT_EQ(sim.economy().countryEffect(country::baltora, "trade"), 0);
  sim.state.provinces[province::balCapital].buildings.push_back({BuildingType::port, 1, 1});
  sim.economy().updateTradeEfficiency();
  EXPECT_NEAR(sim.state.countries[country::baltora].tradeEfficiency, 1.08, 1e-12);
  // Uses the strait terms of the running world, so that the single-country figure can be compared
  // exactly with the stored one.
  const EconomySystem::StraitRuleFn rule = [&sim](std::string_view strait, int c) {
    return sim.naval().straitRule(strait, c);
  };
  for (const CountryState& c : sim.state.countries)
    EXPECT_EQ(c.tradeEfficiency, sim.economy().tradeEfficiencyOf(c.index, rule)) << c.index;
}

TEST(WeeklyStep, PriceHistoryKeepsTwoYearsOfWeeks) {
  Sim sim(fixtureState(), nullptr);
  MarketState& market = sim.state.market;
  // Far past the limit, so one weekly step has to trim the surplus and not just drop a single
  // entry.
  market.history[enumIndex(Good::gas)].assign(300, 7.0);  // an over-long saved history
  for (int week = 1; week <= 110; ++week) {
    market.prices[enumIndex(Good::oil)] = week;
    sim.economy().weekly();
  }
  // A reference to the history itself, so the checks after the next weekly step see the new entry.
  // Of weeks 1 to 110 the last 104 remain, which starts them at 110 - 104 + 1 = 7.
  const std::vector<double>& oil = market.history[enumIndex(Good::oil)];
  ASSERT_EQ(oil.size(), 104u);
  EXPECT_EQ(oil.front(), 7);
  EXPECT_EQ(oil.back(), 110);
  EXPECT_EQ(market.history[enumIndex(Good::gas)].size(), 104u);

  // Today's price is recorded, active shocks included.
  market.shocks = {{Good::oil, 50, sim.state.day}};
  // The base price is still 110 and the shock adds 50 percent: 110 x 1.5 = 165. One entry comes in
  // and the oldest goes out, so the length stays at 104.
  sim.economy().weekly();
  EXPECT_EQ(oil.back(), 165);
  EXPECT_EQ(oil.size(), 104u);
}

TEST(WeeklyStep, RepairsBuildingsTwoWeeksAfterTheLastBattle) {
  Sim sim(fixtureState(), nullptr);
  GameState& s = sim.state;
  s.day = 100;
  struct Case {
    int province;
    std::int64_t lastBattle;
    double before, after;
  };
  // A repair adds 0.02 a week once 14 full days have passed: 100 - 86 = 14 qualifies, 100 - 90 =
  // 10 does not. From 0.99 the sum would be 1.01 and is held at 1.
  const Case cases[] = {
      {province::arvCapital, 90, 0.5, 0.5},  // ten days ago
      {province::arvWest, 86, 0.5, 0.52},    // fourteen days ago
      {province::arvNorth, -9999, 0.99, 1},  // never, and never above 1
      {province::arvCape, -9999, 1, 1},
  };
  // The check below reads the first building, so these provinces must have none before the farm is
  // added.
  for (const Case& c : cases) {
    s.provinces[c.province].lastCombat = c.lastBattle;
    s.provinces[c.province].buildings.push_back({BuildingType::farm, 1, c.before});
  }
  sim.economy().weekly();
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(s.provinces[c.province].buildings[0].condition, c.after) << c.province;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
