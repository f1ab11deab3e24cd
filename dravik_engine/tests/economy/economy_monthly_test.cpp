// The monthly macroeconomy: growth, inflation, unemployment and population,
// immigration through open borders, geological survey, and two years of the
// fixture world with research and every monthly figure inside its bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/research_system.h"
#include "rules/goods.h"
#include "rules/research.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;  // the player's country; borrowing limit 2 x GDP

// Every input at its neutral value: growth stays at its base of 2 %, the
// inflation target is the base 2 %, nothing imported (world prices at their
// catalogue values).
void neutral(Sim& sim) {
  for (Good g : eraGoods()) sim.state.market.prices[enumIndex(g)] = goodDef(g).price;
  for (CountryState& c : sim.state.countries) {
    // This wipes budgets and modifiers, so neutral() has to run before a test makes its own
    // settings.
    c.budget.clear();
    c.modifiers.clear();
    // Debt is measured against GDP: at 1000 the borrowing limit is 2000, the debt used by two
    // cases of the bounds test.
    c.gdp = 1000;
    c.treasury = 100;
  }
}

class Monthly : public ::testing::Test {
 protected:
  // The member sim is declared further down but is built before this body runs, so it is ready
  // here. A derived fixture's constructor runs after this one and can overrule the neutral values.
  Monthly() { neutral(sim); }
  CountryState& me() { return sim.state.countries[kMe]; }
  ProvinceState& land(int p) { return sim.state.provinces[static_cast<std::size_t>(p)]; }

  // GoogleTest builds a new fixture object for each test, so no change to this Sim carries over to
  // the next one.
  Sim sim{fixtureState(), nullptr};
};

TEST_F(Monthly, GrowthInflationAndUnemploymentStayInTheirBounds) {
  struct Case {
    const char* name;
    std::function<void(CountryState&)> setup;
    double growth, inflation, unemployment;
  };
  // The figures start from 3 % inflation and 6 % unemployment. Inflation closes 15 % of the gap to
  // its target in a month: in the neutral row 0.03 + (0.02 - 0.03) x 0.15 = 0.0285. Unemployment
  // closes 20 % of the gap to a target of 6 % less half of what growth has above 2.5 %: at 2 %
  // growth the target is 0.0625, so 0.06 + 0.0025 x 0.2 = 0.0605.
  const Case cases[] = {
      {"neutral", [](CountryState&) {}, 0.02, 0.0285, 0.0605},
      {"growth never above 12 %",
       [](CountryState& c) {
         // 0.02 + 0.5 is cut to 0.12, and unemployment works from the cut figure: its target is
         // 0.06 - 0.095 / 2 = 0.0125, which gives 0.06 - 0.0475 x 0.2 = 0.0505.
         c.modifiers = {{"gdpGrowth", 0.5}};
       },
       0.12, 0.0285, 0.0505},
      {"growth never below -15 %",
       [](CountryState& c) {
         // Many drags at once push growth under its floor. The inflation target is 20 % here, so
         // one month brings 0.0555, and unemployment heads for 0.1475 and reaches 0.0775.
         c.stability = 0;
         c.powerRatio = 0;
         c.shortage[enumIndex(Good::food)] = 1;
         c.shortage[enumIndex(Good::fuel)] = 1;
         c.exhaustion = 200;
         c.tradeEfficiency = 0.05;
       },
       -0.15, 0.03 + (0.2 - 0.03) * 0.15, 0.06 + (0.06 + 0.0875 - 0.06) * 0.2},
      {"infrastructure and schools",
       [](CountryState& c) {
         // The two budget lines add 2.2 points of growth between them and leave inflation as in
         // the neutral row. The unemployment target falls to 0.06 - 0.0085 = 0.0515.
         c.budget.insertOrAssign(BudgetLine::infrastructure, 0.05);
         c.budget.insertOrAssign(BudgetLine::education, 0.08);
       },
       0.02 + 0.01 + 0.012, 0.0285, 0.06 + (0.06 - 0.017 * 0.5 - 0.06) * 0.2},
      {"stable", [](CountryState& c) { c.stability = 100; }, 0.03, 0.0285, 0.0595},
      {"trade efficiency above 1 counts as 1", [](CountryState& c) { c.tradeEfficiency = 1.5; }, 0.02, 0.0285,
       0.0605},
      {"half the trade", [](CountryState& c) { c.tradeEfficiency = 0.5; }, -0.005, 0.0285,
       0.06 + 0.015 * 0.2},
      {"high inflation slows growth", [](CountryState& c) { c.inflation = 0.13; }, -0.01,
       0.13 + (0.02 - 0.13) * 0.15, 0.06 + 0.0175 * 0.2},
      {"empty treasury at the borrowing limit",
       [](CountryState& c) {
         // Growth loses 3 points here, while the next case, with the same debt but money in hand,
         // keeps its 2 %. The debt lifts the inflation target by 1.6 points in both cases, which
         // is 0.24 points in one month.
         c.treasury = 0;
         c.debt = 2000;
       },
       -0.01, 0.0285 + 0.02 * 0.8 * 0.15, 0.06 + 0.0175 * 0.2},
      {"the same debt with money in the treasury", [](CountryState& c) { c.debt = 2000; }, 0.02,
       0.0285 + 0.02 * 0.8 * 0.15, 0.0605},
      {"price controls lower the target by 3 points",
       [](CountryState& c) {
         // This modifier is added to the target, which may turn negative: 0.02 - 0.03 = -0.01, and
         // 0.03 - 0.04 x 0.15 = 0.024.
         c.modifiers = {{"inflation", -0.03}};
       },
       0.02, 0.03 - 0.04 * 0.15, 0.0605},
      {"resistance halves the target",
       [](CountryState& c) {
         // Resistance scales the target instead of being added to it: 0.02 x 0.5 = 0.01, and 0.03
         // - 0.02 x 0.15 = 0.027.
         c.modifiers = {{"inflationResist", 0.5}};
       },
       0.02, 0.03 - 0.02 * 0.15, 0.0605},
      {"inflation never above 60 %",
       [](CountryState& c) {
         // The bound holds for the month's result, not just for the target: a target cut to 0.6
         // would bring inflation only to 0.03 + 0.57 x 0.15 = 0.1155.
         c.modifiers = {{"inflation", 10}};
       },
       0.02, 0.6, 0.0605},
      {"inflation never below -2 %",
       [](CountryState& c) {
         c.modifiers = {{"inflation", -10}};
       },
       0.02, -0.02, 0.0605},
      {"unemployment never above 45 %",
       [](CountryState& c) {
         // As with inflation, the result itself is bounded. A target cut to 0.45 would give 0.06 +
         // 0.39 x 0.2 = 0.138.
         c.modifiers = {{"unemployment", 5}};
       },
       0.02, 0.0285, 0.45},
      {"unemployment never below 1 %",
       [](CountryState& c) {
         c.modifiers = {{"unemployment", -5}};
       },
       0.02, 0.0285, 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own Sim, so the inflation and unemployment of one month are not the
    // starting point of the next case.
    Sim world{fixtureState(), nullptr};
    neutral(world);
    CountryState& nation = world.state.countries[kMe];
    c.setup(nation);
    world.economy().monthly();
    EXPECT_NEAR(nation.growth, c.growth, 1e-12);
    EXPECT_NEAR(nation.inflation, c.inflation, 1e-12);
    EXPECT_NEAR(nation.unemployment, c.unemployment, 1e-12);
    // The fallback of -1 makes a missing entry fail: the month has to write importedInflation even
    // when it is 0.
    EXPECT_EQ(nation.ledger.valueOr("importedInflation", -1), 0);
  }
}

TEST_F(Monthly, PopulationGrowsExceptOnScarredLand) {
  land(province::arvNorth).nuclearScar =
      NuclearScar{.attacker = 1, .day = 0, .killed = 1, .populationBefore = 2};
  me().budget.insertOrAssign(BudgetLine::health, 0.14);  // +1 point
  me().shortage[enumIndex(Good::food)] = 0.5;            // -1 point
  // Arvand is of income class 2: 0.8 % a year.
  double expected = 0;
  // The country's population is recounted from its provinces, so the total takes the scarred
  // province unchanged and the others with a twelfth of the yearly rate. The two points set above
  // cancel out.
  for (int p : sim.index.owned(kMe)) {
    const double before = land(p).population;
    expected += p == province::arvNorth ? before : before * (1 + 0.008 / 12);
  }
  const double scarred = land(province::arvNorth).population;
  const double capital = land(province::arvCapital).population;
  sim.economy().monthly();
  // Compared exactly: a scarred province must not be touched at all, not merely grow by little.
  EXPECT_EQ(land(province::arvNorth).population, scarred);
  EXPECT_DOUBLE_EQ(land(province::arvCapital).population, capital * (1 + 0.008 / 12));
  EXPECT_DOUBLE_EQ(me().population, expected);
  // The ledger holds the yearly rate, not the twelfth that was applied.
  EXPECT_NEAR(me().ledger.valueOr("popGrowth", 0), 0.008, 1e-15);
}

TEST_F(Monthly, DeadCountriesStandStill) {
  CountryState& dead = sim.state.countries[country::mirel];
  dead.alive = false;
  const double people = land(province::mirel).population;
  sim.economy().monthly();
  // A neutral month also ends at 2 % growth, so this line alone proves little. Inflation still at
  // 0.03, where the neutral case moves to 0.0285, and the unchanged head count show that the
  // country was passed over.
  EXPECT_EQ(dead.growth, 0.02);
  EXPECT_EQ(dead.inflation, 0.03);
  EXPECT_EQ(land(province::mirel).population, people);
}

// ---- immigration ----------------------------------------------------------------------------

class Immigration : public Monthly {
 protected:
  // neutral() has already run in the base constructor, so these values replace its GDP and
  // treasury and the modifier stays in place.
  Immigration() {
    me().gdp = 1e7;  // rich enough for the full pull of 1.2
    me().treasury = 1e6;
    me().population = 1e7;
    me().modifiers = {{"immigration", 0.1}};
  }
  // 10 million x 0.003 x (1.2 + 0.3) x (0.4 + 0.6 x 0.6).
  static constexpr double kPeaceArrivals = 1e7 * 0.003 * 1.5 * 0.76;
};

TEST_F(Immigration, TheThreeMostPopulousProvincesReceiveThePeople) {
  const double west = land(province::arvWest).population;        // 2.4 million
  const double capital = land(province::arvCapital).population;  // 6.1 million
  const double forest = land(province::arvForest).population;    // 1.1 million
  const double north = land(province::arvNorth).population;      // 0.9 million
  // Called directly and not through monthly(), so that natural growth does not mix with the
  // arrivals.
  sim.economy()._immigration(kMe);
  const double n = kPeaceArrivals;
  // The 34,200 arrivals are split evenly, 11,400 to each of the three, and not by the size of the
  // provinces. The fourth largest gets neither people nor unrest.
  EXPECT_DOUBLE_EQ(land(province::arvCapital).population, capital + n / 3);
  EXPECT_DOUBLE_EQ(land(province::arvWest).population, west + n / 3);
  EXPECT_DOUBLE_EQ(land(province::arvForest).population, forest + n / 3);
  EXPECT_EQ(land(province::arvNorth).population, north);
  EXPECT_EQ(land(province::arvCapital).unrest, 1.5);
  EXPECT_EQ(land(province::arvNorth).unrest, 0);
  EXPECT_DOUBLE_EQ(me().population, 1e7 + n);
  // 34,200 x 0.0005 = 17.1, which the notice rounds to 17. The ledger carries the same sum with a
  // minus sign, as an expense.
  EXPECT_DOUBLE_EQ(me().treasury, 1e6 - 0.0005 * n);
  EXPECT_DOUBLE_EQ(me().ledger.valueOr("integration", 0), -0.0005 * n);
  EXPECT_DOUBLE_EQ(me().ledger.valueOr("immigrants", 0), n);
  EXPECT_EQ(me().stability, 60);
  ASSERT_EQ(sim.notices.size(), 1u);
  EXPECT_EQ(sim.notices[0].text,
            "وصل 34 ألف مهاجر هذا الشهر عبر حدودنا المفتوحة: +855 في احتياطي التجنيد، وتكلفة دمج 17 مليون");
  EXPECT_EQ(sim.notices[0].kind, NoticeKind::info);
  EXPECT_FALSE(sim.notices[0].pause || sim.notices[0].alert);
}

TEST_F(Immigration, WarPovertyScarsAndEmptyLand) {
  struct Case {
    const char* name;
    std::function<void(Sim&)> setup;
    double arrivals;
    double stability;
  };
  // Arrivals follow the population: 100 people would draw 100 x 0.003 x 1.5 x 0.76 = 0.342, less
  // than one person, so nobody comes. With no people the result must be a plain 0, as a NaN would
  // fail the comparison.
  const Case cases[] = {
      {"at war, a third of the pull",
       [](Sim& s) {
         War war;
         war.attackers = {country::baltora};
         war.defenders = {kMe};
         s.state.wars.push_back(war);
       },
       kPeaceArrivals * 0.35, 60},
      {"an empty treasury costs stability, not the people",
       [](Sim& s) { s.state.countries[kMe].treasury = 0; }, kPeaceArrivals, 58},
      {"fewer than one person", [](Sim& s) { s.state.countries[kMe].population = 100; }, 0, 60},
      {"no people", [](Sim& s) { s.state.countries[kMe].population = 0; }, 0, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sim world{fixtureState(), nullptr};
    // This clears the modifiers and no case sets one, yet the arrivals match the fixture's:
    // _immigration() does not take its numbers from the "immigration" modifier.
    neutral(world);
    CountryState& nation = world.state.countries[kMe];
    nation.gdp = 1e7;
    nation.treasury = 1e6;
    nation.population = 1e7;
    c.setup(world);
    world.economy()._immigration(kMe);
    // The fallback of 0 lets a case without immigrants pass whether the entry is 0 or absent.
    EXPECT_NEAR(nation.ledger.valueOr("immigrants", 0), c.arrivals, 1e-6);
    EXPECT_EQ(nation.stability, c.stability);
  }
}

TEST_F(Immigration, ScarredProvincesReceiveNobody) {
  for (int p : sim.index.owned(kMe))
    if (p != province::arvCape) land(p).nuclearScar = NuclearScar{};
  const double cape = land(province::arvCape).population;
  sim.economy()._immigration(kMe);
  // The one province left takes the whole number, so the arrivals are divided by the count of
  // receiving provinces and not by a fixed three.
  EXPECT_DOUBLE_EQ(land(province::arvCape).population, cape + kPeaceArrivals);
}

// The modifier is checked by monthly(), before _immigration() does its work. A modifier that is
// present but 0 counts as closed borders and leaves no ledger entry.
TEST_F(Immigration, OnlyAnOpenBorderModifierBringsImmigrants) {
  me().modifiers = {{"immigration", 0}};
  sim.economy().monthly();
  EXPECT_FALSE(me().ledger.contains("immigrants"));
  me().modifiers = {{"immigration", 0.1}};
  sim.economy().monthly();
  // The first month has already changed the population, so the test asks only that people came and
  // not for an exact number.
  EXPECT_GT(me().ledger.valueOr("immigrants", 0), 1);
}

// ---- geological survey ----------------------------------------------------------------------

TEST_F(Monthly, ASurveyOfTwentyFiveFindsADepositEveryMonth) {
  // Arvand's capital borders its west, north and highland provinces.
  land(province::arvCapital).buildings.push_back({BuildingType::geologicalSurvey, 25, 1});
  // The order of both lists is part of the test, since the drawn numbers are used as indexes into
  // them.
  const std::vector<int> candidates = {province::arvCapital, province::arvWest, province::arvNorth,
                                       province::arvHighland};
  const std::string_view keys[] = {"oil",       "gas",     "iron",        "copper",  "gold",
                                   "phosphate", "lithium", "rare_earths", "uranium", "coal"};
  for (int month = 0; month < 6; ++month) {
    // A copy of the generator foretells the month without moving the real one. The draws must come
    // in the survey's own order: first the chance, then the province, then the deposit. One draw
    // more or in another place would shift all that follow.
    GameRng draw = sim.state.rng;
    ASSERT_LT(draw.nextDouble(), 1.0);
    const int target = candidates[static_cast<std::size_t>(draw.nextInt(4))];
    const std::string key(keys[static_cast<std::size_t>(draw.nextInt(10))]);
    const std::int64_t level = land(target).deposits.valueOr(key, 0);
    // Old notices go first, so that exactly one is left to check for this month.
    sim.notices.clear();
    sim.economy()._survey(kMe);
    // A find raises the level by one, from 0 when the deposit is new, and stops at 4. Six months
    // may hit the same deposit again, so the level is read afresh in each round.
    EXPECT_EQ(land(target).deposits.valueOr(key, 0), std::min<std::int64_t>(level + 1, 4));
    // A deposit key need not belong to a good. The notice then shows the bare key.
    const std::optional<Good> good = goodForDeposit(key);
    ASSERT_EQ(sim.notices.size(), 1u);
    EXPECT_EQ(sim.notices[0].text, "اكتشاف جيولوجي: رواسب " + (good ? goodDef(*good).name : key) + " في " +
                                       sim.atlas().provinces[target].nameAr);
    EXPECT_EQ(sim.notices[0].province, target);
    EXPECT_TRUE(sim.notices[0].pause);
    EXPECT_FALSE(sim.notices[0].alert);
  }
}

TEST_F(Monthly, ADepositAtLevelFourStaysThere) {
  land(province::mirel).buildings.push_back({BuildingType::geologicalSurvey, 30, 1});
  for (std::string_view key :
       {"oil", "gas", "iron", "copper", "gold", "phosphate", "lithium", "rare_earths", "uranium", "coal"})
    land(province::mirel).deposits.insertOrAssign(std::string(key), 4);
  const auto before = land(province::mirel).deposits;
  sim.economy()._survey(country::mirel);
  // The whole table is compared, so an added key would show up as well as a level of 5.
  EXPECT_EQ(land(province::mirel).deposits, before);
}

TEST_F(Monthly, NoSurveyBuildingDrawsNothing) {
  const std::int64_t before = sim.state.rng.savedState();
  sim.economy().monthly();
  // The saved state moves with each draw, so this shows that a monthly step without a survey
  // building leaves the random sequence as it was for whatever draws next.
  EXPECT_EQ(sim.state.rng.savedState(), before);
}

// ---- two years ------------------------------------------------------------------------------

// The fixture world for two years of ticks. Every country keeps each research
// slot busy, as a player would, and every month the figures stay in bounds.
TEST(TwoYears, ResearchRisesAndTheMonthlyFiguresStayInBounds) {
  Sim sim(fixtureState(), nullptr);
  GameState& state = sim.state;
  const WorldAtlas& atlas = sim.atlas();
  for (Good g : allValues<Good>()) state.market.prices[enumIndex(g)] = goodDef(g).price;
  for (std::size_t i = 0; i < state.countries.size(); ++i) {
    CountryState& c = state.countries[i];
    c.population = static_cast<double>(atlas.countries[i].pop);
    c.gdp = atlas.countries[i].gdp;
    c.treasury = c.gdp * 0.05;
    // A government that pays for schools and laboratories, as any would.
    c.budget[BudgetLine::research] = 0.01;
    c.budget[BudgetLine::education] = 0.04;
    for (double& s : c.stock) s = 50;
  }
  state.provinces[province::arvCapital].buildings.push_back({BuildingType::university, 2, 1});
  state.provinces[province::balSouth].buildings.push_back({BuildingType::geologicalSurvey, 3, 1});
  state.provinces[province::balSouth].buildings.push_back({BuildingType::farm, 1, 0.3});
  sim.economy().invalidateEffects();

  // The free slot is asked for again before each branch, because a start may have taken the last
  // one. It runs before each tick, so a slot freed by finished research is filled the next day.
  const auto keepSlotsBusy = [&] {
    for (CountryState& c : state.countries)
      for (TechBranch b : eraTechBranches())
        if (researchSlotFree(c)) sim.research().start(c.index, b);
  };
  int months = 0;
  for (int day = 1; day <= 730; ++day) {
    keepSlotsBusy();
    sim.tick();
    // The date is read after the tick, so the bounds are checked on the first day of each month,
    // 24 times in 730 days.
    if (static_cast<unsigned>(state.date().day()) != 1) continue;
    ++months;
    for (const CountryState& c : state.countries) {
      SCOPED_TRACE(std::to_string(c.index) + " on day " + std::to_string(day));
      // ASSERT ends the test at the first figure out of bounds, instead of repeating the failure
      // for all the later months.
      ASSERT_GE(c.growth, -0.15);
      ASSERT_LE(c.growth, 0.12);
      ASSERT_GE(c.inflation, -0.02);
      ASSERT_LE(c.inflation, 0.6);
      ASSERT_GE(c.unemployment, 0.01);
      ASSERT_LE(c.unemployment, 0.45);
      ASSERT_GE(c.tradeEfficiency, 0.05);
      ASSERT_LE(c.tradeEfficiency, 1.6);
      // An infinite population would pass the check for more than 0, so it is ruled out on its
      // own.
      ASSERT_TRUE(std::isfinite(c.population));
      ASSERT_GT(c.population, 0);
    }
  }
  EXPECT_EQ(months, 24);
  for (const CountryState& c : state.countries) {
    std::int64_t levels = 0;
    for (const auto& [branch, level] : c.tech) levels += level;
    // The levels of all branches are added up. Arvand, with a university in its capital, has to
    // reach three, each other country one.
    EXPECT_GE(levels, c.index == kMe ? 3 : 1) << c.index;
    EXPECT_GT(c.researchPerDay, 0) << c.index;
  }
  // The farm far from any battle was mended week by week.
  EXPECT_EQ(state.provinces[province::balSouth].buildings[1].condition, 1);
  // 730 days hold 104 full weeks, and each history has one entry for each of them.
  for (const std::vector<double>& history : state.market.history) EXPECT_EQ(history.size(), 104u);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
