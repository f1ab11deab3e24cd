/*
 * Checks the scenario builder at three depths: its separate steps on small fixture atlases, the
 * whole build on the fixture world, and a save round trip on the real map. The step tests follow
 * the builder's own sequence, with _newWorld first to fill the state and seed the generator, then
 * _initCountry, then the scenario's changes applied to a Sim. Many expectations depend on the
 * random generator, so the tests copy it beforehand and replay its draws in the same order, which
 * makes the number and order of draws part of what is checked. Expected figures are written out as
 * literals or as short formulas, so a change to a balance constant in the builder needs a matching
 * change here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/politics/names.h"
#include "model/json_util.h"
#include "rules/traits.h"
#include "support/draw_count.h"
#include "support/fixture_state.h"
#include "support/fixture_world.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
namespace fp = fixture::province;

// The whole-build tests loop over this list, not over scenarioDefs(), so a scenario added to the
// table is built by them only once its id is added here too.
constexpr std::string_view kModern[] = {"world2026", "energy_crisis", "arms_race",
                                        "recession", "multipolar",    "random_world"};
// A seed of 0 is replaced by this value in the generator, while the state still records the seed
// as 0.
constexpr std::uint64_t kGamma = GameRng::kGoldenGamma;

std::string jsonOf(const GameState& s) {
  return writeJson(s.toJson());
}

// Drops one top-level key before writing, so that two worlds meant to differ in that key alone can
// be compared as text. A difference in anything else that is saved still shows.
std::string jsonWithout(const GameState& s, std::string_view key) {
  json::object o = s.toJson();
  o.erase(key);
  return writeJson(o);
}

std::unique_ptr<Sim> buildFixture(std::string_view scenario, std::int64_t seed,
                                  std::string_view player = "ARV",
                                  Difficulty difficulty = Difficulty::normal) {
  // The builder is local and is destroyed on return, so the caller holds only the Sim. Tests that
  // need the generator's final state must keep a builder of their own instead.
  ScenarioBuilder builder(sharedFixtureAtlas(), nullptr);
  return builder.build(difficulty, player, scenario, seed);
}

/// The fixture atlas with other country and province records and council seats.
std::shared_ptr<const WorldAtlas> atlasWith(std::vector<CountryDef> countries,
                                            std::vector<ProvinceDef> provinces = fixtureAtlas().provinces,
                                            std::vector<std::string> permanent = {}) {
  // The cities always come from the fixture; only the country and province records can be
  // replaced. Both vectors are taken by value, so a caller may edit its copy freely without
  // touching the shared fixture.
  WorldAtlas atlas =
      WorldAtlas::derived(fixtureAtlas(), fixtureAtlas().cities, std::move(countries), std::move(provinces));
  // The seats are set while the atlas is still mutable, because it is const once shared. With the
  // default argument this assigns an empty list, so an atlas made here has no permanent members
  // unless the caller names them.
  atlas.councilPermanent = std::move(permanent);
  return std::make_shared<const WorldAtlas>(std::move(atlas));
}

// ---- the scenario table ---------------------------------------------------------------------------

TEST(ScenarioTable, SixRowsInMenuOrderAndTheFirstIsTheFallback) {
  const std::pair<const char*, const char*> rows[] = {
      {"world2026", "public"},        {"energy_crisis", "local_fire_department"},
      {"arms_race", "rocket_launch"}, {"recession", "trending_down"},
      {"multipolar", "hub"},          {"random_world", "shuffle"},
  };
  ASSERT_EQ(scenarioDefs().size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(scenarioDefs()[i].id, rows[i].first);
    EXPECT_EQ(scenarioDefs()[i].icon, rows[i].second);
    // Comparing addresses proves that the lookup returns the table's own row and not a copy or
    // another row with equal text.
    EXPECT_EQ(&scenarioDef(rows[i].first), &scenarioDefs()[i]);
  }
  EXPECT_EQ(scenarioDefs()[0].title, "العالم اليوم 2026");
  for (const char* other : {"nonesuch", "", "medieval1200"}) EXPECT_EQ(scenarioDef(other).id, "world2026");
}

// ---- the world record -----------------------------------------------------------------------------

TEST(ScenarioNewWorld, ProvincesGetOwnersGrownPopulationAndDeposits) {
  // Only _newWorld runs here, so the figures below are those that exist before any country set-up.
  ScenarioBuilder builder(sharedFixtureAtlas(), nullptr);
  builder._newWorld(Difficulty::hard, "KES", "energy_crisis", 5);
  const GameState& s = builder.state();
  EXPECT_EQ(s.player, fc::kestria);
  EXPECT_EQ(s.difficulty, Difficulty::hard);
  EXPECT_EQ(s.scenario, "energy_crisis");
  EXPECT_EQ(s.day, 0);
  ASSERT_EQ(s.countries.size(), static_cast<std::size_t>(fc::count));
  ASSERT_EQ(s.provinces.size(), static_cast<std::size_t>(fp::count));
  // Relations form a full square, one cell for each ordered pair including a country with itself,
  // and all of them start at zero.
  EXPECT_EQ(s.relations, CountryMatrix(fc::count * fc::count, 0.0f));
  for (int p = 0; p < fp::count; ++p) {
    const ProvinceDef& def = fixtureAtlas().provinces[p];
    const ProvinceState& province = s.provinces[p];
    EXPECT_EQ(province.index, p);
    // The atlas population is raised by 5 percent: a province of 800,000 starts with 840,000.
    EXPECT_DOUBLE_EQ(province.population, static_cast<double>(def.pop) * 1.05);
    ASSERT_EQ(province.deposits.size(), def.deposits.size());
    // The -1 default makes a missing deposit fail against its level. Together with the equal sizes
    // above, this also rules out extra deposits.
    for (const auto& [key, level] : def.deposits) EXPECT_EQ(province.deposits.valueOr(key, -1), level);
  }
  // A province without an owner carries -1, so code that indexes countries by owner must test for
  // it first.
  EXPECT_EQ(s.provinces[fp::frontier].owner, -1);
  EXPECT_EQ(s.provinces[fp::kesCapital].owner, fc::kestria);
  // Two generators from one seed.
  EXPECT_EQ(builder.rng.state, 5u);
  EXPECT_EQ(s.rng.state, 5u);
}

TEST(ScenarioNewWorld, SeedZeroAndUnknownPlayerFallBack) {
  ScenarioBuilder builder(sharedFixtureAtlas(), nullptr);
  // Two fallbacks at once: a player id that is not in the atlas becomes country 0, and a seed of 0
  // becomes the golden gamma in both the builder's and the state's generator.
  builder._newWorld(Difficulty::normal, "XYZ", "world2026", 0);
  EXPECT_EQ(builder.rng.state, kGamma);
  EXPECT_EQ(builder.state().rng.state, kGamma);
  EXPECT_EQ(builder.state().player, 0);
}

TEST(ScenarioNewWorld, SlotsFromAreaAndPopulation) {
  struct Case {
    double area;
    std::int64_t pop;
    std::int64_t slots;
  };
  // Slots are 4 plus a rounded part for area and a rounded part for population. Going from the
  // second row to the third, one unit less in each input pushes both parts below a half, so the
  // total falls by two, from 8 to 6. The fourth row reaches both caps: 4 + 6 + 6 = 16.
  const Case cases[] = {
      {0, 0, 4},                   // the floor
      {37'500, 2'250'000, 8},      // halves round away from zero
      {37'499, 2'249'999, 6},      //
      {1e9, 100'000'000'000, 16},  // each part at most 6
      {-10, 0, 4},                 // a negative area counts 0
  };
  // The rows are written over the first provinces of a copy, so row i is read back from province i
  // after the build.
  std::vector<ProvinceDef> provinces = fixtureAtlas().provinces;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    provinces[i].area = cases[i].area;
    provinces[i].pop = cases[i].pop;
  }
  provinces[fp::mirel].country = "ZZZ";  // no such country
  ScenarioBuilder builder(atlasWith(fixtureAtlas().countries, provinces), nullptr);
  builder._newWorld(Difficulty::normal, "ARV", "world2026", 1);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(builder.state().provinces[i].slots, cases[i].slots) << "case " << i;
  EXPECT_EQ(builder.state().provinces[fp::mirel].owner, -1);
}

TEST(ScenarioNewWorld, FinalSlotsLeaveThreeFree) {
  ScenarioBuilder builder(sharedFixtureAtlas(), nullptr);
  builder._newWorld(Difficulty::normal, "ARV", "world2026", 1);
  GameState& s = builder.state();
  // Filling exactly the base number of slots leaves none free, which forces the final pass to
  // raise the total above the formula's value.
  const std::int64_t base = s.provinces[fp::frontier].slots;
  s.provinces[fp::frontier].buildings.assign(static_cast<std::size_t>(base), BuildingInstance{});
  s.provinces[fp::mirel].slots = 0;  // the formula comes back
  const std::int64_t mirelBase = ScenarioBuilder::_baseSlots(fixtureAtlas().provinces[fp::mirel]);
  builder._finalSlots();
  // The buildings outgrow the base, so the result is their count plus three: with a base of 6 and
  // 6 buildings it would be 9. Mirel shows the other side, where the formula's value stands
  // because it already leaves enough room.
  EXPECT_EQ(s.provinces[fp::frontier].slots, base + 3);
  EXPECT_EQ(s.provinces[fp::mirel].slots, mirelBase);
}

// ---- country set-up -------------------------------------------------------------------------------

struct SetUpCase {
  const char* name;
  // Changes a copy of Kestria's atlas record before the world is built, so each case starts from
  // the same record and differs only in what it edits.
  std::function<void(CountryDef&)> edit;
  // Sees Kestria's finished state after _newWorld and _initCountry, before any scenario change or
  // simulated day.
  std::function<void(const CountryState&)> check;
};

// Each row isolates one rule of the country set-up. Exact comparisons are used for derived
// figures; tolerances appear only where a random draw is added to a base.
TEST(ScenarioCountrySetUp, StartingFiguresFromTheAtlasRecord) {
  const SetUpCase cases[] = {
      {"income class 0 counts as class 1", [](CountryDef& d) { d.income = 0; },
       [](const CountryState& c) {
         EXPECT_DOUBLE_EQ(c.tax, 0.34);
         EXPECT_DOUBLE_EQ(c.unemployment, 0.05);
         EXPECT_DOUBLE_EQ(c.inflation, 0.03);
         EXPECT_DOUBLE_EQ(c.corruption, 12);
         EXPECT_DOUBLE_EQ(c.budget.at(BudgetLine::health), 0.07);
         // Growth is the class's base plus a draw of at most 0.005 either way, so the tolerance is
         // the full width of the draw and not a rounding allowance.
         EXPECT_NEAR(c.growth, 0.018, 0.005);
         // The base is 70 less 4 for each income class, giving 66 for class 1 and 50 for class 5,
         // with a draw of up to 8 either way.
         EXPECT_NEAR(c.stability, 66, 8);
       }},
      {"income class 9 counts as class 5", [](CountryDef& d) { d.income = 9; },
       [](const CountryState& c) {
         EXPECT_DOUBLE_EQ(c.tax, 0.13);
         EXPECT_DOUBLE_EQ(c.unemployment, 0.1);
         EXPECT_DOUBLE_EQ(c.baseUnemployment, 0.1);
         EXPECT_DOUBLE_EQ(c.inflation, 0.07);
         EXPECT_DOUBLE_EQ(c.corruption, 55);
         EXPECT_DOUBLE_EQ(c.budget.at(BudgetLine::research), 0.002);
         EXPECT_NEAR(c.growth, 0.05, 0.005);
         // The drawn growth is stored in both fields, so the two must be identical, not merely
         // close.
         EXPECT_EQ(c.growth, c.baseGrowth);
         EXPECT_NEAR(c.stability, 50, 8);
       }},
      {"the Gulf's low tax and a reserve treasury",
       [](CountryDef& d) {
         d.id = "SAU";
         d.income = 1;
         d.gdp = 1'000'000;
       },
       [](const CountryState& c) {
         EXPECT_DOUBLE_EQ(c.tax, 0.08);
         // The atlas GDP of 1,000,000 is first scaled by 1.22. The treasury is then 6 percent of
         // that, tripled for this id: 1,220,000 * 0.06 * 3 = 219,600.
         EXPECT_DOUBLE_EQ(c.treasury, 1'220'000 * 0.06 * 3);
       }},
      {"a tiny economy starts at 500",
       [](CountryDef& d) {
         d.gdp = 100;
         d.debtPct = 40;
       },
       [](const CountryState& c) {
         // 100 * 1.22 gives 122, which is below the floor of 500. The floor must be applied before
         // the other figures are derived: debt is 40 percent of 500, or 200, and the treasury is 6
         // percent of 500, or 30.
         EXPECT_DOUBLE_EQ(c.gdp, 500);
         EXPECT_DOUBLE_EQ(c.debt, 200);
         EXPECT_DOUBLE_EQ(c.treasury, 30);
         // GDP enters as the square root of its thousands, here 500 / 1000 = 0.5, times 3 and
         // added to 50, for about 52.1.
         EXPECT_DOUBLE_EQ(c.influence, std::sqrt(0.5) * 3 + 50);
       }},
      {"no provinces: no people, every other figure", [](CountryDef& d) { d.provinces.clear(); },
       [](const CountryState& c) {
         // Population is summed from the provinces, so an empty list gives 0. GDP comes from the
         // country record and is unaffected.
         EXPECT_EQ(c.population, 0);
         EXPECT_DOUBLE_EQ(c.gdp, 60'000 * 1.22);
         EXPECT_FALSE(c.leader.empty());
       }},
      {"provinces the atlas does not hold count nothing",
       [](CountryDef& d) {
         // One index below the range, one valid and one beyond it. Only the marsh's 800,000 people
         // are counted, so the indices have to be checked before they are used.
         d.provinces = {-1, fp::kesMarsh, 999};
       },
       [](const CountryState& c) { EXPECT_DOUBLE_EQ(c.population, 800'000 * 1.05); }},
      {"an arsenal and a permanent seat",
       [](CountryDef& d) {
         d.id = "USA";
         d.nuclear = true;
       },
       [](const CountryState& c) {
         // The seat and the nuclear mark add up: the next case has the seat alone and gets 15, so
         // the mark accounts for the other 10.
         EXPECT_DOUBLE_EQ(c.prestige, 25);
         EXPECT_EQ(c.warheads, 3700);
         EXPECT_DOUBLE_EQ(c.nuclearProgress, 1.0);
         EXPECT_TRUE(c.nuclearPermit);
       }},
      {"a permanent seat without the atlas nuclear mark", [](CountryDef& d) { d.id = "GBR"; },
       [](const CountryState& c) {
         EXPECT_DOUBLE_EQ(c.prestige, 15);
         // The warhead count follows the country id and not the atlas mark, which is false in this
         // record.
         EXPECT_EQ(c.warheads, 225);
       }},
      {"no arsenal, no seat", [](CountryDef&) {},
       [](const CountryState& c) {
         EXPECT_DOUBLE_EQ(c.prestige, 0);
         EXPECT_EQ(c.warheads, 0);
         EXPECT_FALSE(c.nuclearPermit);
         EXPECT_DOUBLE_EQ(c.reputation, 60);
         EXPECT_DOUBLE_EQ(c.readiness, 75);
       }},
      {"a military government's leader is a general", [](CountryDef& d) { d.gov = "military"; },
       [](const CountryState& c) {
         EXPECT_EQ(c.government, "military");
         // rfind with position 0 tests for a prefix: it can match only at the start of the name
         // and returns 0 when it does.
         EXPECT_EQ(c.leader.rfind("الجنرال ", 0), 0u);
       }},
      {"atlas traits are kept as they are",
       [](CountryDef& d) {
         d.traits = {"naval_tradition", "high_debt"};
       },
       [](const CountryState& c) {
         EXPECT_EQ(c.traits, (std::vector<std::string>{"naval_tradition", "high_debt"}));
       }},
      {"no atlas traits: two strengths and a handicap", [](CountryDef& d) { d.traits.clear(); },
       [](const CountryState& c) {
         // The order matters as well as the count: the two strengths come first and the handicap
         // last.
         ASSERT_EQ(c.traits.size(), 3u);
         EXPECT_FALSE(traitDef(c.traits[0])->negative);
         EXPECT_FALSE(traitDef(c.traits[1])->negative);
         EXPECT_TRUE(traitDef(c.traits[2])->negative);
       }},
  };
  for (const SetUpCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy of the records, atlas and builder for each case keeps one edit from leaking
    // into the next. The atlas names USA and GBR as permanent, so only cases that take one of
    // those ids hold a seat.
    std::vector<CountryDef> countries = fixtureAtlas().countries;
    c.edit(countries[fc::kestria]);
    ScenarioBuilder builder(atlasWith(countries, fixtureAtlas().provinces, {"USA", "GBR"}), nullptr);
    builder._newWorld(Difficulty::normal, "ARV", "world2026", 3);
    builder._initCountry(fc::kestria);
    c.check(builder.state().countries[fc::kestria]);
  }
}

TEST(ScenarioCountrySetUp, BudgetInfrastructureAndReserves) {
  ScenarioBuilder builder(sharedFixtureAtlas(), nullptr);
  builder._newWorld(Difficulty::normal, "ARV", "world2026", 3);
  // Countries are set up in index order because they all draw from the same generator.
  for (int c = 0; c < fc::count; ++c) builder._initCountry(c);
  const GameState& s = builder.state();
  const CountryState& kes = s.countries[fc::kestria];  // class 4, milPct 4.5
  const std::pair<BudgetLine, double> budget[] = {
      {BudgetLine::defense, 0.045},        {BudgetLine::health, 0.025},       {BudgetLine::education, 0.035},
      {BudgetLine::infrastructure, 0.025}, {BudgetLine::security, 0.015},     {BudgetLine::social, 0.04},
      {BudgetLine::research, 0.004},       {BudgetLine::intelligence, 0.002},
  };
  // The size is checked first so that the loop below cannot read past the end of the expected
  // array.
  ASSERT_EQ(kes.budget.size(), std::size(budget));
  std::size_t i = 0;
  // Iteration order is compared too: the lines must come out in the order listed above. The
  // defence share is the record's milPct as a fraction, 4.5 percent giving 0.045.
  for (const auto& [line, share] : kes.budget) {
    EXPECT_EQ(line, budget[i].first);
    EXPECT_DOUBLE_EQ(share, budget[i].second) << toName(line);
    ++i;
  }
  EXPECT_DOUBLE_EQ(kes.population, (800'000 + 1'500'000) * 1.05);
  EXPECT_EQ(kes.laws.size(), 1u);
  for (double days : kes.reserveDays) EXPECT_EQ(days, 30);

  // In these rows the level is 5 less the income class, plus 1 for a capital and 1 more if it is
  // urban. The class 2 urban capital therefore gets 5 - 2 + 1 + 1 = 5, and the class 4 capital
  // gets 5 - 4 + 1 = 2.
  const std::pair<int, std::int64_t> infrastructure[] = {
      {fp::kesMarsh, 1},    // class 4
      {fp::kesCapital, 2},  // class 4, capital
      {fp::arvWest, 3},     // class 2
      {fp::arvCapital, 5},  // class 2, urban capital
      {fp::balNorth, 4},    // class 1
      {fp::frontier, 1},    // nobody's: the default
  };
  for (const auto& [province, level] : infrastructure)
    EXPECT_EQ(s.provinces[province].infrastructure, level) << fixtureAtlas().provinces[province].id;
}

TEST(ScenarioCountrySetUp, StartingResearchLevels) {
  struct Case {
    int tech;
    int arms;
    std::array<std::int64_t, 12> levels;  // in TechBranch order
  };
  // The civil branches follow tech, held between 1 and 5, so 0 reads as 1 and 7 as 5. Cyber is one
  // level below that. Land, air, naval and missiles match the civil level in the rows with an arms
  // industry and sit one below it where arms is 0, as with tech 4 giving 3.
  const Case cases[] = {
      // economy industry energy agriculture land air drones naval missiles space cyber society
      {1, 0, {1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 1}},
      {0, 0, {1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 1}},  // tech counts at least 1
      {2, 3, {2, 2, 2, 2, 2, 2, 3, 2, 2, 0, 1, 2}},
      {3, 1, {3, 3, 3, 3, 3, 3, 2, 3, 3, 1, 2, 3}},
      {4, 0, {4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 4}},
      {7, 2, {5, 5, 5, 5, 5, 5, 4, 5, 5, 4, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("tech " + std::to_string(c.tech) + " arms " + std::to_string(c.arms));
    std::vector<CountryDef> countries = fixtureAtlas().countries;
    countries[fc::kestria].tech = c.tech;
    countries[fc::kestria].armsIndustry = c.arms;
    ScenarioBuilder builder(atlasWith(countries), nullptr);
    builder._newWorld(Difficulty::normal, "ARV", "world2026", 3);
    builder._initCountry(fc::kestria);
    const CountryState& kes = builder.state().countries[fc::kestria];
    // The expected array is indexed by the branch's enum position, so reordering TechBranch means
    // reordering the columns of the table above.
    for (TechBranch branch : allValues<TechBranch>())
      EXPECT_EQ(kes.techLevel(branch), c.levels[enumIndex(branch)]) << toName(branch);
  }
}

TEST(ScenarioCountrySetUp, ConscriptionByParticipationAndClass) {
  struct Case {
    int income;
    double participation;
    std::int64_t option;
  };
  // The limits are strict: 0.6 still gives option 0 and 0.61 gives option 1, while 0.8 gives
  // option 1 and 0.81 gives option 2. Income matters as well, since class 2 gets option 1 at a
  // participation of 0.5, where class 1 gets 0.
  const Case cases[] = {
      {1, 0.5, 0}, {2, 0.5, 1}, {1, 0.6, 0}, {1, 0.61, 1}, {1, 0.8, 1}, {3, 0.81, 2}, {1, 1.2, 2},
  };
  for (const Case& c : cases) {
    std::vector<CountryDef> countries = fixtureAtlas().countries;
    countries[fc::kestria].income = c.income;
    countries[fc::kestria].milParticipation = c.participation;
    ScenarioBuilder builder(atlasWith(countries), nullptr);
    builder._newWorld(Difficulty::normal, "ARV", "world2026", 3);
    builder._initCountry(fc::kestria);
    // The -1 default tells a law that was never set apart from option 0.
    EXPECT_EQ(builder.state().countries[fc::kestria].laws.valueOr("conscription", -1), c.option)
        << "class " << c.income << " participation " << c.participation;
  }
}

// ---- personality ----------------------------------------------------------------------------------

// A seed whose first nextDouble lies within 0.002 of the target.
std::uint64_t seedDrawing(double target) {
  // Tries seeds upwards from 1 until one fits, so the same target yields the same seed on each
  // run. The accepted band is 0.004 wide, which takes a few hundred tries on average. The loop has
  // no upper limit, so the target must lie within the range of nextDouble.
  for (std::uint64_t seed = 1;; ++seed) {
    GameRng probe(seed);
    if (std::abs(probe.nextDouble() - target) < 0.002) return seed;
  }
}

TEST(ScenarioPersonality, TopThreeTakeNoDrawAndSuperpowerEndsAtRankFourteen) {
  // Sixteen countries whose index is their rank by GDP.
  std::vector<CountryDef> countries;
  // GDP falls by 1000 with each index, from 16,000 to 1,000, so there are no ties and the rank is
  // unambiguous. Ranks count from 0.
  for (int i = 0; i < 16; ++i) {
    CountryDef d = fixtureAtlas().countries[fc::kestria];
    d.index = i;
    d.id = "C" + std::to_string(100 + i);
    d.gdp = 1000.0 * (16 - i);
    d.provinces.clear();
    countries.push_back(d);
  }
  const auto atlas = atlasWith(countries);

  struct Case {
    int rank;
    Difficulty difficulty;
    double draw;  // the generator's next nextDouble
    AiPersonality expected;
  };
  // Weights trader 30, expansionist 9/13/18, opportunist 15, loyal 18, isolationist 9,
  // superpower 6 up to rank 14, mediator 12.
  const Case cases[] = {
      {14, Difficulty::normal, 0.85, AiPersonality::superpower},      // 84.2 of 99
      {15, Difficulty::normal, 0.85, AiPersonality::isolationist},    // 79.1 of 93
      {3, Difficulty::normal, 0.40, AiPersonality::opportunist},      // 39.6 of 99
      {3, Difficulty::hard, 0.40, AiPersonality::expansionist},       // 41.2 of 103
      {3, Difficulty::hard, 0.43, AiPersonality::opportunist},        // 44.3 of 103
      {3, Difficulty::nightmare, 0.43, AiPersonality::expansionist},  // 46.4 of 108
      {3, Difficulty::easy, 0.01, AiPersonality::trader},
      {15, Difficulty::easy, 0.99, AiPersonality::mediator},
  };
  // The draw is scaled by the sum of the weights and matched against their running totals. On
  // normal those are 30, 39, 54, 72, 81, 87 and 99, so 0.85 * 99 = 84.2 falls between 81 and 87,
  // which is superpower. The 0.002 slack in the seed moves a point by at most about 0.2, less than
  // its distance to the nearest boundary.
  for (const Case& c : cases) {
    SCOPED_TRACE("rank " + std::to_string(c.rank) + " " + std::string(toName(c.difficulty)));
    ScenarioBuilder builder(atlas, nullptr);
    builder._newWorld(c.difficulty, "C100", "world2026", 1);
    // The generator is replaced after _newWorld, since that call seeds it and would overwrite the
    // chosen one.
    builder.rng = GameRng(seedDrawing(c.draw));
    const GameRng before = builder.rng;
    EXPECT_EQ(builder._personality(atlas->countries[c.rank]), c.expected);
    // Exactly one draw is part of the rule: an extra one would shift every later figure in a
    // build.
    EXPECT_EQ(drawsBetween(before, builder.rng), 1u);
  }
  for (Difficulty difficulty : allValues<Difficulty>()) {
    for (int rank = 0; rank < 3; ++rank) {
      ScenarioBuilder builder(atlas, nullptr);
      builder._newWorld(difficulty, "C100", "world2026", 1);
      const GameRng before = builder.rng;
      EXPECT_EQ(builder._personality(atlas->countries[rank]), AiPersonality::superpower);
      // An unchanged state proves that the top three are decided without touching the generator.
      // The draw counts further down rely on this.
      EXPECT_EQ(builder.rng.state, before.state) << "rank " << rank;
    }
  }
}

// ---- generated traits -----------------------------------------------------------------------------

CountryDef traitRecord() {
  // A neutral record that earns no strength by itself and has a single handicap, being landlocked.
  // Each case then adds just what its rule needs, and cases about other handicaps must clear
  // landlocked first.
  CountryDef d;
  d.id = "ZZZ";
  d.income = 2;
  d.pop = 20'000'000;
  d.tech = 2;
  d.debtPct = 50;
  d.landlocked = true;
  return d;
}

std::string filler(std::string_view id, std::uint32_t j) {
  static const char* const kFillers[] = {"regional_mediator", "resource_vault", "reconstruction",
                                         "logistics_corridor"};
  // The id's hash picks the starting entry and j steps on from it, wrapping at the end: a start of
  // 3 with j = 1 gives entry 0. The values 0 and 1 for j therefore always give two different
  // fillers.
  return kFillers[(stableHash(id) % 4 + j) % 4];
}

TEST(ScenarioTraits, TwoStrengthsInTheirOrderThenOneHandicap) {
  struct Case {
    const char* name;
    std::function<void(CountryDef&)> edit;
    std::vector<std::string> expected;
  };
  using V = std::vector<std::string>;
  // Strengths are tested in a fixed order and the list stops at two, so a case that checks a later
  // rule sets at most one earlier one. The terrain cases use tech 4 to fill the first place,
  // leaving a single place for the terrain or a filler.
  const Case cases[] = {
      {"oil and gas; the mines come third and are dropped",
       [](CountryDef& d) {
         d.resources = {{"oil", 3}, {"gas", 3}, {"iron", 3}};
       },
       V{"energy_giant", "lng_capital", "landlocked_trade"}},
      {"a mine and the breadbasket",
       [](CountryDef& d) {
         d.id = "USA";
         // Oil at level 2 is not enough for the energy strength, which the first case earns at
         // level 3, so the mine comes first.
         d.resources = {{"copper", 4}, {"oil", 2}};
       },
       V{"world_mine", "breadbasket", "landlocked_trade"}},
      {"manpower and technology",
       [](CountryDef& d) {
         d.pop = 90'000'000;
         d.tech = 4;
       },
       V{"manpower_reserve", "advanced_tech", "landlocked_trade"}},
      {"resorts and a small coastal trader",
       [](CountryDef& d) {
         d.id = "ESP";
         d.pop = 10'000'000;
         d.landlocked = false;
       },
       V{"tourism_magnet", "global_trade_hub", "energy_importer"}},
      {"mostly hills and mountains",
       [](CountryDef& d) {
         d.tech = 4;
         // Two of the three provinces are hilly or mountainous, which is more than half. Without
         // the highland, as in the later case, it is one of two and the rule does not apply.
         d.provinces = {fp::arvNorth, fp::arvHighland, fp::arvWest};
       },
       V{"advanced_tech", "mountain_fortress", "landlocked_trade"}},
      {"mostly desert",
       [](CountryDef& d) {
         d.tech = 4;
         d.provinces = {fp::arvSteppe};
       },
       V{"advanced_tech", "desert_warfare", "landlocked_trade"}},
      {"half hills is not more than half",
       [](CountryDef& d) {
         d.tech = 4;
         d.provinces = {fp::arvNorth, fp::arvWest};
       },
       V{"advanced_tech", filler("ZZZ", 0), "landlocked_trade"}},
      {"nothing applies: two fillers by the id's hash", [](CountryDef&) {},
       V{filler("ZZZ", 0), filler("ZZZ", 1), "landlocked_trade"}},
      {"another id, other fillers", [](CountryDef& d) { d.id = "QQQ"; },
       V{filler("QQQ", 0), filler("QQQ", 1), "landlocked_trade"}},
  };
  ScenarioBuilder builder(sharedFixtureAtlas(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountryDef d = traitRecord();
    c.edit(d);
    EXPECT_EQ(builder._generateTraits(d), c.expected);
  }
}

TEST(ScenarioTraits, TheFirstHandicapThatApplies) {
  struct Case {
    const char* name;
    std::function<void(CountryDef&)> edit;
    const char* handicap;
  };
  // Several rows also meet a later condition, to prove which one wins: the debt row has income
  // class 5, the class 4 row has only a million people, and the small population row has gas.
  // Reordering the builder's checks would break these rows.
  const Case cases[] = {
      {"landlocked before debt", [](CountryDef& d) { d.debtPct = 95; }, "landlocked_trade"},
      {"debt above 90",
       [](CountryDef& d) {
         d.landlocked = false;
         d.debtPct = 95;
         d.income = 5;
       },
       "high_debt"},
      {"debt of exactly 90 is not high",
       [](CountryDef& d) {
         d.landlocked = false;
         d.debtPct = 90;
       },
       "energy_importer"},
      {"income class 4",
       [](CountryDef& d) {
         d.landlocked = false;
         d.income = 4;
         d.pop = 1'000'000;
       },
       "fragile_infrastructure"},
      {"under three million people",
       [](CountryDef& d) {
         d.landlocked = false;
         // One person below the limit of three million.
         d.pop = 2'999'999;
         d.resources = {{"gas", 1}};
       },
       "small_population"},
      {"any oil or gas",
       [](CountryDef& d) {
         d.landlocked = false;
         d.resources = {{"gas", 1}};
       },
       "corruption_legacy"},
      {"otherwise an energy importer", [](CountryDef& d) { d.landlocked = false; }, "energy_importer"},
  };
  ScenarioBuilder builder(sharedFixtureAtlas(), nullptr);
  for (const Case& c : cases) {
    CountryDef d = traitRecord();
    c.edit(d);
    const std::vector<std::string> traits = builder._generateTraits(d);
    ASSERT_EQ(traits.size(), 3u) << c.name;
    EXPECT_EQ(traits.back(), c.handicap) << c.name;
  }
}

// ---- the scenario's changes -----------------------------------------------------------------------

struct ChangedWorld {
  // The Sim and the builder are independent here: the changes are written to the Sim's state,
  // while the builder supplies only the atlas and the generator. The seed is set directly because
  // _newWorld is not called.
  explicit ChangedWorld(std::string_view scenario, std::uint64_t seed = 77)
      : sim(fixtureState(std::string(scenario)), nullptr), builder(sharedFixtureAtlas(), nullptr) {
    builder.rng = GameRng(seed);
  }
  void apply() { builder._scenarioChanges(sim); }
  CountryState& country(int i) { return sim.state.countries[i]; }

  Sim sim;
  ScenarioBuilder builder;
};

TEST(ScenarioChanges, EnergyCrisisShocksAndTheImportersSlump) {
  ChangedWorld world("energy_crisis");
  std::vector<double> growthBefore;
  // Recorded before the change so that the test measures the difference and does not depend on
  // which modifiers the fixture countries already have.
  for (int c = 0; c < fc::count; ++c) growthBefore.push_back(world.country(c).mod("gdpGrowth"));
  world.apply();
  EXPECT_EQ(world.sim.state.market.shocks,
            (std::vector<PriceShock>{{Good::oil, 90, 730}, {Good::gas, 110, 730}, {Good::fuel, 70, 730}}));
  // Arvand and Baltora have oil or gas; the other three have neither.
  for (int c = 0; c < fc::count; ++c) {
    const bool importer = c == fc::kestria || c == fc::sundar || c == fc::mirel;
    SCOPED_TRACE(fixtureAtlas().countries[c].id);
    if (importer) {
      EXPECT_EQ(world.country(c).tempModifiers,
                (std::vector<TempModifier>{{"gdpGrowth", -0.015, 540, "صدمة الطاقة"}}));
      // Adding the temporary modifier is not enough by itself; the combined value read through mod
      // must already include it when the call returns.
      EXPECT_DOUBLE_EQ(world.country(c).mod("gdpGrowth"), growthBefore[c] - 0.015);
    } else {
      EXPECT_TRUE(world.country(c).tempModifiers.empty());
    }
  }
  // This scenario must leave the generator untouched, which the draw list for the whole build
  // counts on.
  EXPECT_EQ(world.builder.rng.state, GameRng(77).state);
}

TEST(ScenarioChanges, ArmsRaceLowersEachNeighbouringPairOnce) {
  ChangedWorld world("arms_race");
  GameState& s = world.sim.state;
  // Lowering -90 by 15 would give -105, so this pair checks the limit at -100.
  s.setRelation(fc::arvand, fc::kestria, -90);
  s.setRelation(fc::baltora, fc::mirel, 40);  // Mirel is an island
  world.apply();
  // A pair that starts at 0 ends at -15. Were each border handled once from either side, it would
  // end at -30. Pairs without a common border keep their value, whether 40 or 0.
  const std::tuple<int, int, double> pairs[] = {
      {fc::arvand, fc::kestria, -100}, {fc::arvand, fc::baltora, -15},  {fc::arvand, fc::sundar, -15},
      {fc::kestria, fc::sundar, -15},  {fc::kestria, fc::baltora, -15}, {fc::baltora, fc::mirel, 40},
      {fc::arvand, fc::mirel, 0},
  };
  for (const auto& [a, b, value] : pairs) {
    EXPECT_DOUBLE_EQ(s.relation(a, b), value) << a << "-" << b;
    EXPECT_DOUBLE_EQ(s.relation(b, a), value) << b << "-" << a;
  }
}

TEST(ScenarioChanges, ArmsRaceRaisesDefenceAndTradersDrawOnce) {
  ChangedWorld world("arms_race");
  // Defence spending is multiplied by 1.4, so 0.02 becomes 0.028. The erased line below covers a
  // budget without a defence entry, where the expected 0.021 is 1.4 times 0.015.
  world.country(fc::arvand).budget[BudgetLine::defense] = 0.02;
  world.country(fc::baltora).budget.erase(BudgetLine::defense);
  const AiPersonality before[] = {AiPersonality::trader, AiPersonality::loyal, AiPersonality::trader,
                                  AiPersonality::superpower, AiPersonality::trader};
  for (int c = 0; c < fc::count; ++c) world.country(c).personality = before[c];
  // Find a seed where the traders' draws turn some but not all of them.
  for (std::uint64_t seed = 1;; ++seed) {
    GameRng probe(seed);
    int turned = 0;
    // Three probe draws stand for the three traders set above. Accepting only one or two turned
    // keeps the test from passing when the code turns all of them or none.
    for (int k = 0; k < 3; ++k) turned += probe.nextDouble() < 0.3;
    if (turned == 1 || turned == 2) {
      world.builder.rng = GameRng(seed);
      break;
    }
  }
  // Copied before the change runs, so that both generators start from the same state.
  GameRng replay = world.builder.rng;
  world.apply();
  EXPECT_DOUBLE_EQ(world.country(fc::arvand).budget.at(BudgetLine::defense), 0.028);
  EXPECT_DOUBLE_EQ(world.country(fc::baltora).budget.at(BudgetLine::defense), 0.021);
  for (int c = 0; c < fc::count; ++c) {
    AiPersonality expected = before[c];
    // The && makes only traders draw, in country order. A draw for the others as well would put
    // the replay out of step.
    if (expected == AiPersonality::trader && replay.nextDouble() < 0.3) expected = AiPersonality::opportunist;
    EXPECT_EQ(world.country(c).personality, expected) << c;
  }
  EXPECT_EQ(world.builder.rng.state, replay.state);
}

TEST(ScenarioChanges, RecessionHitsEveryCountry) {
  ChangedWorld world("recession");
  for (int c = 0; c < fc::count; ++c) {
    // A different GDP for each country shows that the new debt scales with it. It grows by 20
    // percent of GDP, so the third country goes from 100 to 100 + 0.2 * 3000 = 700, while the
    // treasury is halved.
    world.country(c).gdp = 1000 * (c + 1);
    world.country(c).debt = 100;
    world.country(c).treasury = 50;
  }
  world.apply();
  for (int c = 0; c < fc::count; ++c) {
    const CountryState& country = world.country(c);
    EXPECT_EQ(country.tempModifiers,
              (std::vector<TempModifier>{{"gdpGrowth", -0.03, 730, "الركود العالمي"}}));
    EXPECT_DOUBLE_EQ(country.unemployment, 0.10);
    EXPECT_DOUBLE_EQ(country.baseUnemployment, 0.08);
    EXPECT_DOUBLE_EQ(country.debt, 100 + 200 * (c + 1));
    EXPECT_DOUBLE_EQ(country.treasury, 25);
  }
  EXPECT_EQ(world.sim.state.market.shocks, (std::vector<PriceShock>{{Good::steel, -25, 365},
                                                                    {Good::oil, -25, 365},
                                                                    {Good::chips, -25, 365},
                                                                    {Good::electronics, -25, 365}}));
}

TEST(ScenarioChanges, MultipolarScalesEveryRelation) {
  ChangedWorld world("multipolar");
  GameState& s = world.sim.state;
  s.setRelation(fc::arvand, fc::baltora, 50);
  s.setRelation(fc::sundar, fc::mirel, -100);
  s.setRelation(fc::kestria, fc::mirel, 0.5);
  world.apply();
  EXPECT_DOUBLE_EQ(s.relation(fc::arvand, fc::baltora), 20);
  EXPECT_DOUBLE_EQ(s.relation(fc::baltora, fc::arvand), 20);
  EXPECT_DOUBLE_EQ(s.relation(fc::mirel, fc::sundar), -40);
  // Relations are scaled by 0.4, and 0.2 has no exact binary form. The tolerance allows for the
  // matrix being held in single precision.
  EXPECT_NEAR(s.relation(fc::kestria, fc::mirel), 0.2, 1e-6);
  // A country's relation with itself is left out of the scaling.
  EXPECT_DOUBLE_EQ(s.relation(fc::arvand, fc::arvand), 100);
}

TEST(ScenarioChanges, RandomWorldDrawsEachPersonality) {
  ChangedWorld world("random_world", 9);
  GameRng replay = world.builder.rng;
  world.apply();
  for (int c = 0; c < fc::count; ++c)
    EXPECT_EQ(world.country(c).personality, *enumAt<AiPersonality>(replay.nextInt(7))) << c;
  EXPECT_EQ(world.builder.rng.state, replay.state);
}

TEST(ScenarioChanges, NoChangesForWorld2026OrAnUnknownId) {
  for (const char* id : {"world2026", "nonesuch"}) {
    ChangedWorld world(id);
    world.sim.state.setRelation(fc::arvand, fc::baltora, 50);
    // Pushed straight into the list, so the combined modifiers do not know about it yet. This
    // shows whether applying the scenario refreshes them even when it changes nothing else.
    world.country(fc::kestria).tempModifiers.push_back({"gdpGrowth", 0.5, 10, "x"});
    const std::string before = jsonOf(world.sim.state);
    const double growthBefore = world.country(fc::kestria).mod("gdpGrowth");
    world.apply();
    // The saved text stays the same although the combined modifier changes below, so that value is
    // not part of the save.
    EXPECT_EQ(jsonOf(world.sim.state), before) << id;
    EXPECT_DOUBLE_EQ(world.country(fc::kestria).mod("gdpGrowth"), growthBefore + 0.5) << id;  // recomputed
    EXPECT_EQ(world.builder.rng.state, GameRng(77).state) << id;
  }
}

// ---- the whole build ------------------------------------------------------------------------------

TEST(ScenarioBuild, SameInputsGiveTheSameWorld) {
  for (std::string_view scenario : kModern) {
    SCOPED_TRACE(scenario);
    const std::string first = jsonOf(buildFixture(scenario, 2026)->state);
    EXPECT_EQ(jsonOf(buildFixture(scenario, 2026)->state), first);
    // A neighbouring seed must give another world, or equal results above could simply mean that
    // the seed is ignored.
    EXPECT_NE(jsonOf(buildFixture(scenario, 2027)->state), first);
  }
}

TEST(ScenarioBuild, SeedZeroIsTheGoldenGamma) {
  const auto zero = buildFixture("random_world", 0);
  // The cast to a signed value keeps the same 64 bits, so the generator receives the gamma
  // unchanged after the conversion back.
  const auto gamma = buildFixture("random_world", static_cast<std::int64_t>(kGamma));
  EXPECT_EQ(zero->state.seed, 0);
  // The recorded seeds differ, 0 against the gamma, so that key is left out. Everything else,
  // including the state's own generator, has to match.
  EXPECT_EQ(jsonWithout(zero->state, "seed"), jsonWithout(gamma->state, "seed"));
}

TEST(ScenarioBuild, UnknownIdsFallBack) {
  const auto unknown = buildFixture("nonesuch", 11, "XYZ");
  const auto known = buildFixture("world2026", 11, "XYZ");
  EXPECT_EQ(unknown->state.player, 0);
  // The state keeps the id exactly as it was given. Only the lookup falls back, so the opening
  // news below carries the title of the first row.
  EXPECT_EQ(unknown->state.scenario, "nonesuch");
  EXPECT_EQ(jsonWithout(unknown->state, "scenario"), jsonWithout(known->state, "scenario"));
  EXPECT_EQ(unknown->state.news.front().titleAr, "بداية حملة جديدة: العالم اليوم 2026");
  EXPECT_EQ(buildFixture("world2026", 11, "SUN")->state.player, fc::sundar);
}

TEST(ScenarioBuild, LeavesDayZeroWithTheOpeningNews) {
  for (std::string_view scenario : kModern) {
    SCOPED_TRACE(scenario);
    const auto sim = buildFixture(scenario, 5, "BAL", Difficulty::nightmare);
    const GameState& s = sim->state;
    EXPECT_EQ(s.day, 0);
    EXPECT_EQ(s.scenario, scenario);
    EXPECT_EQ(s.seed, 5);
    EXPECT_EQ(s.difficulty, Difficulty::nightmare);
    EXPECT_EQ(s.player, fc::baltora);
    EXPECT_EQ(s.era, Era::modern);
    EXPECT_TRUE(s.countries[fc::baltora].history.empty());
    ASSERT_FALSE(s.news.empty());
    const NewsItem& news = s.news.front();
    // The whole item is compared, so its day, kind, text and importance are all fixed. The title
    // comes from the scenario table, which keeps the news in step with a renamed scenario.
    EXPECT_EQ(news,
              NewsItem(0, NewsKind::world, "بداية حملة جديدة: " + std::string(scenarioDef(scenario).title),
                       {.importance = 2}));
    for (const ProvinceState& p : s.provinces)
      EXPECT_GE(p.slots - static_cast<std::int64_t>(p.buildings.size()), 3);
  }
  EXPECT_EQ(buildFixture("arms_race", 5)->state.news.front().titleAr, "بداية حملة جديدة: سباق التسلح");
}

// ---- the generator's draw order ---------------------------------------------------------------------

constexpr double kGrowthByClass[] = {0.018, 0.025, 0.032, 0.045, 0.05};
constexpr std::array<double, 7> kWeightsNormal = {30, 9, 15, 18, 9, 6, 12};  // every fixture rank is below 15

// Replays the country set-up's draws in the order the build makes them and
// checks each drawn figure, country by country.
TEST(ScenarioDrawOrder, CountrySetUpDrawsInItsOrder) {
  // The replay starts from the same seed as the builder and has to make the same calls in the same
  // order. Each expectation below consumes draws, so moving or removing one breaks all that follow
  // it.
  for (std::uint64_t seed : {1ull, 42ull, 987654321ull}) {
    SCOPED_TRACE(seed);
    ScenarioBuilder builder(sharedFixtureAtlas(), nullptr);
    builder._newWorld(Difficulty::normal, "ARV", "random_world", static_cast<std::int64_t>(seed));
    GameRng replay(seed);

    std::vector<OrderedMap<std::string, std::int64_t>> deposits;
    for (const ProvinceState& p : builder.state().provinces) deposits.push_back(p.deposits);
    // A shuffle from the last place down to the second, each step swapping with a place from 0 to
    // j. That costs one draw less than there are provinces. Only deposits move; the rest of each
    // province stays.
    for (std::size_t j = deposits.size() - 1; j >= 1; --j)
      std::swap(deposits[j],
                deposits[static_cast<std::size_t>(replay.nextInt(static_cast<std::int64_t>(j) + 1))]);
    builder._shuffleResources();
    for (std::size_t p = 0; p < deposits.size(); ++p)
      EXPECT_EQ(builder.state().provinces[p].deposits, deposits[p]);
    // An assertion and not an expectation, because once the generators differ every later
    // comparison would fail for the same reason.
    ASSERT_EQ(builder.rng.state, replay.state);

    for (int c = 0; c < fc::count; ++c) {
      SCOPED_TRACE(fixtureAtlas().countries[c].id);
      const CountryDef& d = fixtureAtlas().countries[c];
      builder._initCountry(c);
      const CountryState& country = builder.state().countries[c];
      EXPECT_DOUBLE_EQ(country.growth, kGrowthByClass[d.income - 1] + replay.range(-0.005, 0.005));
      // Baltora, Arvand and Sundar are the three largest by GDP in the fixture and make no
      // personality draw. A change to the fixture's GDP order has to be repeated here.
      const bool topThree = c == fc::baltora || c == fc::arvand || c == fc::sundar;
      const AiPersonality personality =
          topThree ? AiPersonality::superpower : *enumAt<AiPersonality>(replay.weighted(kWeightsNormal));
      EXPECT_EQ(country.personality, personality);
      // The call advances the replay by the draws for two names, so it must stay between the
      // personality and the approval.
      EXPECT_EQ(country.leader, leaderNameFor(d, replay, d.gov == "military"));
      EXPECT_DOUBLE_EQ(country.approval, 55 + (replay.nextDouble() * 20 - 10));
      EXPECT_DOUBLE_EQ(country.stability, 70 - 4 * d.income + (replay.nextDouble() * 16 - 8));
      EXPECT_DOUBLE_EQ(country.legitimacy, 60 + (replay.nextDouble() * 20 - 10));
      // Checked after each country, so a draw too many or too few is reported at the country where
      // it happens.
      ASSERT_EQ(builder.rng.state, replay.state);
    }
  }
}

struct DrawRow {
  const char* step;
  std::uint64_t draws;
};

// The build's draws step by step in their fixed order, for the fixture world.
std::vector<DrawRow> listedDraws(std::string_view scenario, const std::vector<AiPersonality>& afterSetUp) {
  const std::uint64_t countries = fc::count;
  const std::uint64_t provinces = fp::count;
  // Only this scenario shuffles deposits, draws relations and draws a personality for each
  // country. The rows remain in the list with 0 draws for the others, so that their positions stay
  // fixed.
  const bool random = scenario == "random_world";
  std::uint64_t traders = 0;
  // Each trader adds 1. They must be counted after the country set-up and before the scenario's
  // changes, as the arms race draws once for each trader it finds.
  for (AiPersonality p : afterSetUp) traders += p == AiPersonality::trader;
  return {
      {"deposit shuffle", random ? provinces - 1 : 0},
      {"country set-up: growth, personality below the top three, two names, three figures",
       countries * 6 + (countries - 3)},
      {"random relations: one per pair", random ? countries * (countries - 1) / 2 : 0},
      // Europe's two seats over Kestria and Sundar (Arvand and Baltora are permanent, Mirel has
      // no region): a draw for the first, the last candidate takes the second without one.
      {"council seats", 1},
      {"scenario changes", scenario == "arms_race" ? traders
                           : random                ? countries
                                                   : 0},
  };
}

// With five countries the set-up takes 5 * 6 + 2 = 32 draws, and the council takes one more. A
// scenario that draws nothing of its own therefore uses 33 in all.
TEST(ScenarioDrawOrder, TheWholeBuildDrawsWhatTheListSays) {
  for (std::string_view scenario : kModern) {
    SCOPED_TRACE(scenario);
    const std::int64_t seed = 31337;
    // The country set-up alone, to learn the personalities the scenario changes start from.
    ScenarioBuilder steps(sharedFixtureAtlas(), nullptr);
    // A second builder with the same inputs repeats the steps up to the country set-up. Its
    // personalities and its generator state are those the full build has at that point.
    steps._newWorld(Difficulty::normal, "ARV", scenario, seed);
    if (scenario == "random_world") steps._shuffleResources();
    for (int c = 0; c < fc::count; ++c) steps._initCountry(c);
    std::vector<AiPersonality> afterSetUp;
    for (const CountryState& c : steps.state().countries) afterSetUp.push_back(c.personality);

    ScenarioBuilder builder(sharedFixtureAtlas(), nullptr);
    const auto sim = builder.build(Difficulty::normal, "ARV", scenario, seed);
    const std::vector<DrawRow> rows = listedDraws(scenario, afterSetUp);
    std::uint64_t listed = 0;
    for (const DrawRow& row : rows) listed += row.draws;
    // Compares totals only; the replay below then checks that the scenario's draws really sit at
    // the end.
    EXPECT_EQ(drawsBetween(GameRng(seed), builder.rng), listed);

    // The scenario's draws come last, after the relations' and the council's.
    GameRng replay = steps.rng;
    // Skips the draws for relations and council seats by their position in the list, rows 2 and 3.
    // Inserting a row ahead of them means changing these indices.
    for (std::uint64_t k = 0; k < rows[2].draws + rows[3].draws; ++k) replay.nextDouble();
    for (int c = 0; c < fc::count; ++c) {
      AiPersonality expected = afterSetUp[c];
      if (scenario == "arms_race" && expected == AiPersonality::trader && replay.nextDouble() < 0.3)
        expected = AiPersonality::opportunist;
      if (scenario == "random_world") expected = *enumAt<AiPersonality>(replay.nextInt(7));
      EXPECT_EQ(sim->state.countries[c].personality, expected) << c;
    }
    // Equal states at the end show that nothing draws after the scenario's changes.
    EXPECT_EQ(builder.rng.state, replay.state);
  }
}

// ---- the real map ---------------------------------------------------------------------------------

std::shared_ptr<const WorldAtlas> realAtlas() {
  // Loaded and parsed on the first call and then kept for the rest of the run, since the whole map
  // is costly to read again. Callers share one const atlas, so none of them can change it for
  // another.
  static const std::shared_ptr<const WorldAtlas> atlas = [] {
    // The macro must expand to a string literal, because it is joined to the path at compile time.
    std::ifstream in(DRAVIK_ASSETS_DIR "/geo/world.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return WorldAtlas::load(text.str());
  }();
  return atlas;
}

TEST(ScenarioRealAtlas, EveryModernScenarioBuildsAWorldThatReadsBack) {
  const auto atlas = realAtlas();
  ASSERT_EQ(atlas->countries.size(), 201u);
  for (std::string_view scenario : kModern) {
    SCOPED_TRACE(scenario);
    ScenarioBuilder builder(atlas, nullptr);
    const auto sim = builder.build(Difficulty::normal, "USA", scenario, 2026);
    const GameState& s = sim->state;
    EXPECT_EQ(s.player, *atlas->indexOf(std::string_view("USA")));
    ASSERT_EQ(s.countries.size(), atlas->countries.size());
    ASSERT_EQ(s.provinces.size(), atlas->provinces.size());
    for (const CountryState& c : s.countries) {
      // A country with traits in the atlas keeps exactly that many; the others get the generated
      // three.
      EXPECT_EQ(c.traits.size(),
                atlas->countries[c.index].traits.empty() ? 3u : atlas->countries[c.index].traits.size());
      EXPECT_FALSE(c.leader.empty());
      // On real data, a division by zero or a missing figure would show up as an infinity or a NaN
      // in these values.
      EXPECT_TRUE(std::isfinite(c.treasury) && std::isfinite(c.gdp)) << c.index;
      EXPECT_TRUE(std::all_of(c.stock.begin(), c.stock.end(), [](double x) { return std::isfinite(x); }))
          << c.index;
    }
    const std::string saved = jsonOf(s);
    const GameState back = GameState::fromJson(parseJson(saved), atlas);
    // Saving, loading and saving again has to give the same text, so no saved value is lost or
    // altered by the round trip. The atlas is passed in again because the loader needs it beside
    // the saved text.
    EXPECT_EQ(jsonOf(back), saved);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
