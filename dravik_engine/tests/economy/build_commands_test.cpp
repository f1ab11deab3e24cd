// The construction rules: whether a building may start, its price and days,
// the orders build, upgrade, demolish and cancel, and the national limits.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/build_commands.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/facility_system.h"
#include "rules/buildings.h"
#include "rules/era.h"
#include "rules/goods.h"
#include "support/command_test_util.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"
#include "support/synthetic_world.h"

namespace dravik {
// The helpers below have external linkage. The inline namespace adds the macro's value to their
// qualified names, while code in dravik still finds them unqualified.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using B = BuildingType;

// The country that gives the orders in most cases. It is used directly as an index into
// state.countries, so it only fits worlds whose country list has that entry.
constexpr int kMe = country::arvand;

// Turns a good into its array position. The market's prices and a country's stock are both indexed
// this way.
constexpr std::size_t gi(Good g) {
  return enumIndex(g);
}

// A country that has researched everything, holds the materials of any level
// and buys at base prices: each case sets only what it tests.
void readyToBuild(Sim& sim, int who = kMe) {
  // The market is set to catalogue prices, so expected material costs can be worked out from
  // goodDef alone.
  for (Good g : allValues<Good>()) sim.state.market.prices[gi(g)] = goodDef(g).price;
  CountryState& c = sim.state.countries[static_cast<std::size_t>(who)];
  c.modifiers.clear();
  for (TechBranch b : allValues<TechBranch>()) c.tech.insertOrAssign(b, 5);
  c.stock[gi(Good::steel)] = 1e6;
  c.stock[gi(Good::cement)] = 1e6;
  c.treasury = 1e6;
  // This low gdp is part of the expectations: it leaves Arvand at a national capacity of 3
  // projects and a limit of 4 bases, the figures named in the refusal texts. Cases that need more
  // room raise gdp themselves.
  c.gdp = 1000;
  sim.facilities().ensureCaps();  // the capacity figures the daily tick gives
}

// A start capacity of the category as a world could have begun with, in force from now.
void startCapacity(Sim& sim, BuildingCategory category, std::int64_t start) {
  // Unlike readyToBuild, this always acts on kMe. A start already recorded for the category is
  // replaced, and ensureCaps must follow for the new figure to count.
  sim.state.countries[kMe].capStart.insertOrAssign(category, start);
  sim.facilities().ensureCaps();
}

CountryState& mine(Sim& sim) {
  return sim.state.countries[kMe];
}

ProvinceState& landOf(Sim& sim, int p) {
  return sim.state.provinces[static_cast<std::size_t>(p)];
}

// Standing buildings are counted once a day: a new one counts from the next day.
void addStanding(Sim& sim, int p, BuildingType type, std::int64_t level = 1, double condition = 1) {
  // Stepping the day matters as much as the push: without it, a count already taken today would go
  // on answering and the new building would be left out of repeat prices and limits.
  landOf(sim, p).buildings.push_back({type, level, condition});
  ++sim.state.day;
}

// Queues a project with none of its work done, since days left equal total days. Level 1 stands
// for a new building, which takes a place in its category; level 2 or more is an upgrade, which
// takes none. It writes to the queue directly, so nothing is paid and no rule is applied.
void addProject(Sim& sim, int p, BuildingType type, std::int64_t level = 1) {
  mine(sim).construction.push_back(
      {.province = p, .type = type, .level = level, .days = 10, .totalDays = 10});
}

class Rules : public ::testing::Test {
 protected:
  // The sim member is initialised before this body runs although it is declared last, so the world
  // is loaded by the time it is made ready. Each test gets its own fixture and therefore its own
  // world.
  Rules() { readyToBuild(sim); }

  CountryState& me() { return mine(sim); }
  ProvinceState& land(int p) { return landOf(sim, p); }
  BuildCommands& rules() { return sim.build(); }
  void stand(int p, BuildingType type, std::int64_t level = 1, double condition = 1) {
    addStanding(sim, p, type, level, condition);
  }
  void queue(int p, BuildingType type, std::int64_t level = 1) { addProject(sim, p, type, level); }

  Sim sim{fixtureState(), nullptr};
};

// Tries both sides of the price: exactly 100 is enough and leaves 0, while 99 is refused. The
// check, the planner's quiet check and the order itself have to agree on the same world, and the
// order goes last because it spends the money.
TEST_F(Rules, TheTreasuryMustHoldTheWholePrice) {
  // A quarry costs 100 and, with materials in stock, nothing more.
  struct Case {
    double treasury;
    bool ok;
  };
  for (const Case& c : {Case{100, true}, Case{99, false}}) {
    Sim fresh{fixtureState(), nullptr};
    readyToBuild(fresh);
    CountryState& mine = fresh.state.countries[kMe];
    mine.treasury = c.treasury;
    const BuildCheck verdict = fresh.build().check(kMe, province::arvCapital, B::quarry);
    SCOPED_TRACE(c.treasury);
    EXPECT_EQ(verdict.ok, c.ok);
    EXPECT_EQ(verdict.msg, c.ok ? "" : "الخزينة لا تكفي (100 مليون)");
    // A refusal for money still carries price, days and level, unlike the refusals in
    // RefusalsComeInTheirOrder, which leave cost and days at 0.
    EXPECT_EQ(verdict.cost, 100);
    EXPECT_EQ(verdict.days, 45);
    EXPECT_EQ(verdict.level, 1);
    // The planner's check answers alike, without the words.
    const BuildCheck quiet = fresh.build().quietCheck(kMe, province::arvCapital, B::quarry);
    EXPECT_EQ(quiet.ok, c.ok);
    EXPECT_EQ(quiet.msg, "");
    EXPECT_EQ(quiet.cost, 100);
    EXPECT_EQ(quiet.days, 45);
    EXPECT_EQ(quiet.countryWide, verdict.countryWide);
    EXPECT_EQ(fresh.build().build(kMe, province::arvCapital, B::quarry),
              c.ok ? std::nullopt : std::optional<std::string>(verdict.msg));
    EXPECT_EQ(mine.treasury, c.ok ? 0 : 99);
    EXPECT_EQ(mine.construction.size(), c.ok ? 1u : 0u);
    // Spending is booked as a negative amount under "construction". A refused order books nothing,
    // so the fallback 0 is read.
    EXPECT_EQ(mine.ledger.valueOr("construction", 0), c.ok ? -100 : 0);
  }
}

TEST_F(Rules, AShortTreasuryRefusesAFirstLevelEverywhereAndAnUpgradeOnlyAtItsSite) {
  // Every first quarry costs the same wherever it goes; the second level of a standing
  // one costs what that level costs, and another site may still afford a first level.
  stand(province::arvCapital, B::quarry);
  // With one quarry standing, a first level elsewhere costs 100 x 1.1 = 110, and level 2 of the
  // standing one 160. 99 covers neither, but a treasury of 120 would cover the first and not the
  // second, which is why only the first refusal speaks for the whole country.
  me().treasury = 99;
  const BuildCheck first = rules().check(kMe, province::arvNorth, B::quarry);
  EXPECT_FALSE(first.ok);
  EXPECT_EQ(first.level, 1);
  EXPECT_TRUE(first.countryWide);
  const BuildCheck upgrade = rules().check(kMe, province::arvCapital, B::quarry);
  EXPECT_FALSE(upgrade.ok);
  EXPECT_EQ(upgrade.level, 2);
  EXPECT_FALSE(upgrade.countryWide);
}

TEST_F(Rules, EveryFurtherBuildingOfATypeCostsATenthMore) {
  struct Case {
    int working, broken, queuedNew, queuedUpgrades;
    double factor;
  };
  // Each working or newly queued building adds 0.1, so 1 working and 2 queued give 1.3. The factor
  // stops at 3: 30 buildings would otherwise reach 4, and 25 with 11 queued 4.6.
  const Case cases[] = {
      {0, 0, 0, 0, 1},   {3, 0, 0, 0, 1.3}, {3, 2, 0, 2, 1.3},  // broken ones and upgrades do not count
      {1, 0, 2, 0, 1.3}, {30, 0, 0, 0, 3},  {20, 0, 10, 0, 3}, {25, 0, 11, 0, 3},
  };
  for (const Case& c : cases) {
    Sim fresh{fixtureState(), nullptr};
    readyToBuild(fresh);
    CountryState& mine = fresh.state.countries[kMe];
    ProvinceState& steppe = fresh.state.provinces[province::arvSteppe];
    steppe.deposits.insertOrAssign("oil", 3);
    // Condition 0.21 counts as working and 0.2, in the next line, as broken, so the two loops sit
    // on either side of the threshold. No step of the day is needed here, as the count is first
    // asked for after all of them are in place.
    for (int i = 0; i < c.working; ++i) steppe.buildings.push_back({B::oilField, 1, 0.21});
    for (int i = 0; i < c.broken; ++i) steppe.buildings.push_back({B::oilField, 1, 0.2});
    for (int i = 0; i < c.queuedNew; ++i)
      mine.construction.push_back({.province = province::arvSteppe, .type = B::oilField});
    for (int i = 0; i < c.queuedUpgrades; ++i)
      mine.construction.push_back({.province = province::arvSteppe, .type = B::oilField, .level = 2});
    // At this gdp Arvand can run 13 projects at once. The largest row queues 11, so the check gets
    // past the national capacity and reaches the price.
    mine.gdp = 1e7;  // room for every project
    // The usual 8 mining places would refuse the rows with 20 or more oil fields before a price
    // was worked out. The largest row holds 25 + 11 = 36, and the checked field is the 37th.
    startCapacity(fresh, BuildingCategory::mining, 40);
    SCOPED_TRACE(testing::Message() << c.working << " working, " << c.queuedNew << " queued");
    EXPECT_NEAR(fresh.build().repeatFactor(kMe, B::oilField), c.factor, 1e-12);
    EXPECT_NEAR(fresh.build().check(kMe, province::arvSteppe, B::oilField).cost, 800 * c.factor, 1e-9);
  }
}

TEST_F(Rules, MissingSteelAndCementAreBoughtAtAFifthOverThePrice) {
  struct Case {
    double steel, cement;
    double materials;  // money
    double steelLeft, cementLeft;
  };
  // A level costing 800 needs 9.6 steel and 40 cement.
  const double steelPrice = goodDef(Good::steel).price, cementPrice = goodDef(Good::cement).price;
  // In the first row, 5 of the 9.6 steel come from stock and 4.6 are bought, while 50 cement cover
  // the 40 needed and leave 10. Each good is settled on its own: a surplus of one does not lower
  // the bill for the other.
  const Case cases[] = {
      {5, 50, 4.6 * steelPrice * 1.2, 0, 10},
      {0, 0, 9.6 * steelPrice * 1.2 + 40 * cementPrice * 1.2, 0, 0},
      {20, 40, 0, 10.4, 0},
  };
  for (const Case& c : cases) {
    Sim fresh{fixtureState(), nullptr};
    readyToBuild(fresh);
    CountryState& mine = fresh.state.countries[kMe];
    fresh.state.provinces[province::arvSteppe].deposits.insertOrAssign("oil", 1);
    mine.stock[gi(Good::steel)] = c.steel;
    mine.stock[gi(Good::cement)] = c.cement;
    const double treasury = mine.treasury;
    SCOPED_TRACE(testing::Message() << c.steel << " steel, " << c.cement << " cement");
    EXPECT_NEAR(fresh.build().check(kMe, province::arvSteppe, B::oilField).cost, 800 + c.materials, 1e-9);
    // The order must come after the check, because it takes the materials out of the stock and a
    // second price would then be higher.
    ASSERT_EQ(fresh.build().build(kMe, province::arvSteppe, B::oilField), std::nullopt);
    EXPECT_NEAR(mine.treasury, treasury - 800 - c.materials, 1e-6);
    EXPECT_NEAR(mine.stock[gi(Good::steel)], c.steelLeft, 1e-9);
    EXPECT_NEAR(mine.stock[gi(Good::cement)], c.cementLeft, 1e-9);
    // The project is worth the level's price alone.
    EXPECT_EQ(mine.construction.back().cost, 800);
  }
}

TEST_F(Rules, DaysFollowTheTerrainAndTheWorldsBuildSpeed) {
  struct Case {
    const char* name;
    int province;
    double buildSpeed;
    bool upgrade;
    int days;
  };
  // A quarry's 45 days at build speed 1.125 are the 40 days of a building at speed 1.
  const Case cases[] = {
      {"mountains, new", province::arvHighland, 1.125, false, 56},      // 40 x 1.4
      {"mountains, upgraded", province::arvHighland, 1.125, true, 49},  // 50 x 0.7 x 1.4
      {"city, new", province::arvCapital, 1, false, 45},
      {"tundra, new", province::arvCape, 1, false, 61},        // 45 x 1.35 = 60.75
      {"desert, upgraded", province::arvSteppe, 1, true, 41},  // 56 x 0.7 x 1.05 = 41.16
      {"a very fast world still takes a day", province::arvCapital, 1000, false, 1},
      {"a pace of 0 counts as 1", province::arvCapital, 0, false, 45},
      {"a negative pace counts as 1", province::arvCapital, -2, true, 39},  // 56 x 0.7
  };
  for (const Case& c : cases) {
    Sim fresh{fixtureState(), nullptr};
    readyToBuild(fresh);
    fresh.state.settings.buildSpeed = c.buildSpeed;
    CountryState& mine = fresh.state.countries[kMe];
    SCOPED_TRACE(c.name);
    if (c.upgrade) {
      fresh.state.provinces[static_cast<std::size_t>(c.province)].buildings.push_back({B::quarry, 1, 1});
      // upgrade takes the standing building itself, not a type, so the quarry has to be in the
      // province's list first. The order leaves that building's level alone and queues a project
      // for level 2.
      ASSERT_EQ(fresh.build().upgrade(kMe, c.province, fresh.state.provinces[c.province].buildings[0]),
                std::nullopt);
      EXPECT_EQ(mine.construction.back().level, 2);
    } else {
      EXPECT_EQ(fresh.build().check(kMe, c.province, B::quarry).days, c.days);
      ASSERT_EQ(fresh.build().build(kMe, c.province, B::quarry), std::nullopt);
    }
    EXPECT_EQ(mine.construction.back().days, c.days);
    // A new project starts with days left equal to total days. cancel later reads the unfinished
    // share from these two fields.
    EXPECT_EQ(mine.construction.back().totalDays, c.days);
  }
}

// Each row breaks one rule, and the rows named "before" or "over" break later ones as well, to fix
// which reason is given first. Changing the order of the tests in check changes the message here
// and, through countryWide, whether a planner may give up on the country or just on the site.
TEST_F(Rules, RefusalsComeInTheirOrder) {
  struct Case {
    const char* name;
    BuildingType type;
    int province;
    std::function<void(Sim&)> setup;
    std::string msg;
    bool countryWide = false;  // the country lacks it, not the site
  };
  // Returns a setup that sets one research branch to a level. The inner lambda copies b and level,
  // because it runs long after techOf has returned.
  const auto techOf = [](TechBranch b, int level) {
    return [=](Sim& s) { mine(s).tech.insertOrAssign(b, level); };
  };
  // The row with province::count uses an index one past the last province, so the range has to be
  // tested before the province is read. The broken quarry at condition 0.2 fails as a prerequisite
  // at the same threshold that leaves it out of the repeat factor.
  const Case cases[] = {
      {"someone else's province", B::quarry, province::balCapital, nullptr, "الإقليم ليس تحت سيطرتك"},
      {"our province under occupation", B::quarry, province::arvCapital,
       [](Sim& s) { landOf(s, province::arvCapital).occupier = country::baltora; }, "الإقليم ليس تحت سيطرتك"},
      {"a province past the list", B::quarry, province::count, nullptr, "الإقليم ليس تحت سيطرتك"},
      {"a nuclear scar", B::quarry, province::arvCapital,
       [](Sim& s) { landOf(s, province::arvCapital).nuclearScar = NuclearScar{}; },
       "أرض رمادية ضُربت بالسلاح النووي: لا يمكن العيش فيها أو احتلالها أو البناء عليها"},
      {"a unique building at its top level", B::quarry, province::arvCapital,
       [](Sim& s) { addStanding(s, province::arvCapital, B::quarry, 6); },  // 5 and Arvand's small step
       "وصل إلى أعلى مستوى"},
      {"a unique building queued at any level", B::quarry, province::arvCapital,
       [](Sim& s) { addProject(s, province::arvCapital, B::quarry, 3); }, "قيد الإنشاء بالفعل"},
      {"a merged factory, before the research it lacks", B::artilleryFactory, province::arvCapital,
       techOf(TechBranch::land, 0), "دُمج في مصنع مدرعات: ابنِه بدلاً منه، والقائم منه يبقى يعمل معه", true},
      {"a base over the limit, before coast and research", B::navalBase, province::arvHighland,
       [](Sim& s) {
         // Three more rules would refuse here: the research is gone, the highland has no coast,
         // and 4 projects exceed the national capacity of 3. The base limit must still be the
         // reason given.
         mine(s).tech.clear();
         for (int i = 0; i < 4; ++i) addProject(s, province::arvCapital, B::armyBase);
       },
       "بلغت حد القواعد العسكرية (4): يزيد بكبر أرضك ونمو اقتصادك", true},
      {"a full category, before the deposit", B::oilField, province::arvCapital,
       [](Sim& s) {
         // Eight queued fields fill the 8 mining places. They also exceed the national capacity of
         // 3, and the capital has no oil, yet the full category is named first.
         for (int i = 0; i < 8; ++i) addProject(s, province::arvSteppe, B::oilField);
       },
       "امتلأت سعة «الحقول والمناجم» (8 من 8). زِد السعة من الأبحاث: «توسعة سعة المنشآت»، أو بضم أراضٍ "
       "جديدة، أو رقِّ منشآتك الحالية",
       true},
      {"a deposit", B::oilField, province::arvCapital, nullptr, "يحتاج رواسب نفط خام في الإقليم"},
      {"a coast", B::desalination, province::arvHighland, nullptr, "يحتاج إقليماً ساحلياً"},
      {"a river", B::hydroDam, province::arvSteppe, nullptr, "يحتاج نهراً كبيراً"},
      {"research", B::refinery, province::arvCapital, techOf(TechBranch::industry, 1),
       "يحتاج بحث الصناعة مستوى 2", true},
      {"a level-up still needs the research", B::radar, province::arvCapital,
       [](Sim& s) {
         // The standing radar makes this a level-up, which skips the limits on new buildings but
         // not the research: level 1 in missiles is refused where 2 is needed.
         addStanding(s, province::arvCapital, B::radar);
         mine(s).tech.insertOrAssign(TechBranch::missiles, 1);
       },
       "يحتاج بحث الصواريخ مستوى 2", true},
      {"one missing group", B::refinery, province::arvCapital, nullptr,
       "يحتاج أولاً: حقل نفط أو منصة نفط بحرية أو خط أنابيب تصدير", true},
      {"two missing groups", B::nuclearPlant, province::arvCapital, nullptr,
       "يحتاج أولاً: مركز أبحاث متقدم، شبكة كهرباء حديثة", true},
      {"a broken prerequisite does not count", B::cementPlant, province::arvCapital,
       [](Sim& s) { addStanding(s, province::arvNorth, B::quarry, 1, 0.2); }, "يحتاج أولاً: محجر", true},
      {"the national capacity", B::farm, province::arvCapital,
       [](Sim& s) {
         // Three farms fill the national capacity but leave the farms' own category with room, so
         // this late test is reached. It comes after research, prerequisites and site.
         for (int i = 0; i < 3; ++i) addProject(s, province::arvNorth, B::farm);
       },
       "طاقة البناء الوطنية ممتلئة (3 مشاريع). البنية التحتية لا تدخل في هذا الحد", true},
  };
  for (const Case& c : cases) {
    Sim fresh{fixtureState(), nullptr};
    readyToBuild(fresh);
    if (c.setup) c.setup(fresh);
    SCOPED_TRACE(c.name);
    // Taken after the setup and compared at the end, so that neither the two checks nor the
    // refused order may change anything that is saved with the world.
    const std::string before = writeJson(fresh.state.toJson());
    const BuildCheck verdict = fresh.build().check(kMe, c.province, c.type);
    EXPECT_FALSE(verdict.ok);
    EXPECT_EQ(verdict.msg, c.msg);
    EXPECT_EQ(verdict.countryWide, c.countryWide);
    EXPECT_EQ(verdict.cost, 0);
    EXPECT_EQ(verdict.days, 0);
    // The level stays at 1 for every refusal here, even for the radar that was to go up to 2. Only
    // a check that gets as far as the price reports the level it would build.
    EXPECT_EQ(verdict.level, 1);
    // The planner's check refuses for the same reason, as widely, without the words.
    const BuildCheck quiet = fresh.build().quietCheck(kMe, c.province, c.type);
    EXPECT_FALSE(quiet.ok);
    EXPECT_EQ(quiet.msg, "");
    EXPECT_EQ(quiet.countryWide, c.countryWide);
    EXPECT_EQ(fresh.build().build(kMe, c.province, c.type), c.msg);
    EXPECT_EQ(writeJson(fresh.state.toJson()), before);
  }
}

TEST_F(Rules, LevellingUpThroughTheCheckSkipsTheTestsOfNewBuildings) {
  // At the base limit of 4, with the airport missing, an air base still goes up a level.
  for (int i = 0; i < 4; ++i) land(province::arvNorth).buildings.push_back({B::armyBase, 1, 1});
  stand(province::arvCapital, B::airBase);
  const BuildCheck levelUp = rules().check(kMe, province::arvCapital, B::airBase);
  EXPECT_TRUE(levelUp.ok) << levelUp.msg;
  EXPECT_EQ(levelUp.level, 2);
  // Level 2 costs 1.6 times the first level, here 4000. With one air base standing, a repeat
  // factor would have made it 4400.
  EXPECT_EQ(levelUp.cost, 2500 * 1.6);  // no repeat factor
  // The same type in a province without one is a new building, so the base limit that the level-up
  // skipped applies again.
  EXPECT_EQ(rules().check(kMe, province::arvNorth, B::airBase).msg,
            "بلغت حد القواعد العسكرية (4): يزيد بكبر أرضك ونمو اقتصادك");
}

TEST_F(Rules, InfrastructureAndDefenceSitesStayOutsideTheCapacity) {
  queue(province::arvNorth, B::farm);
  queue(province::arvNorth, B::highways);
  queue(province::arvNorth, B::fortifications);
  // Of the three queued projects only the farm is counted. Two more farms then bring the figure to
  // the full 3.
  EXPECT_EQ(rules().busy(me()), 1);
  queue(province::arvNorth, B::farm);
  queue(province::arvNorth, B::farm);
  EXPECT_EQ(rules().busy(me()), 3);
  EXPECT_EQ(rules().constructionCapacity(me()), 3);  // 2 and Arvand's small-country step
  EXPECT_FALSE(rules().check(kMe, province::arvCapital, B::farm).ok);
  EXPECT_TRUE(rules().check(kMe, province::arvCapital, B::highways).ok);
  EXPECT_TRUE(rules().check(kMe, province::arvCapital, B::fortifications).ok);
  stand(province::arvCapital, B::fortifications);
  // An upgrade counts a defence site against the capacity.
  EXPECT_EQ(rules().upgrade(kMe, province::arvCapital, land(province::arvCapital).buildings[0]),
            "طاقة البناء الوطنية ممتلئة");
}

TEST_F(Rules, CapacityGrowsWithGdpAndTheSmallCountrySteps) {
  struct Case {
    int who;
    double gdp;
    int capacity;
  };
  // Arvand has 7 home provinces (1 small step), Baltora 10 (none), Mirel 1 (3 steps).
  const Case cases[] = {{kMe, 0, 3},
                        {kMe, -5e5, 3},
                        {kMe, 249'999, 3},
                        {kMe, 750'000, 6},
                        {kMe, 3'000'000, 13},
                        {kMe, 1e12, 13},
                        {kMe, std::numeric_limits<double>::quiet_NaN(), 3},
                        {country::baltora, 0, 2},
                        {country::baltora, 3'000'000, 12},
                        {country::mirel, 0, 5},
                        {country::mirel, 3'000'000, 15}};
  for (const Case& c : cases) {
    CountryState& who = sim.state.countries[static_cast<std::size_t>(c.who)];
    who.gdp = c.gdp;
    EXPECT_EQ(rules().constructionCapacity(who), c.capacity) << c.who << " " << c.gdp;
  }
}

TEST_F(Rules, AFullCategoryRefusesNewBuildingsOnly) {
  struct Case {
    const char* name;
    std::function<void(Sim&)> setup;
    BuildingType type;
    std::string msg;  // empty: allowed
  };
  // Every category starts at 5 places and Arvand's small-country bonus of 3.
  const std::string fullMining =
      "امتلأت سعة «الحقول والمناجم» (8 من 8). زِد السعة من الأبحاث: «توسعة سعة المنشآت»، أو بضم أراضٍ "
      "جديدة، أو رقِّ منشآتك الحالية";
  // Builds a setup with the given numbers of standing and queued oil fields. The counts are
  // captured by value because the setup runs after this call has ended.
  const auto oilFields = [](int standing, int queued) {
    return [=](Sim& s) {
      for (int i = 0; i < standing; ++i) addStanding(s, province::arvSteppe, B::oilField);
      for (int i = 0; i < queued; ++i) addProject(s, province::arvSteppe, B::oilField);
    };
  };
  const Case cases[] = {
      {"one place left", oilFields(0, 7), B::quarry, ""},
      {"no place left", oilFields(0, 8), B::quarry, fullMining},
      {"standing buildings fill places too", oilFields(4, 4), B::quarry, fullMining},
      {"upgrades take no place",
       [](Sim& s) {
         for (int i = 0; i < 8; ++i) addProject(s, province::arvSteppe, B::oilField, 2);
       },
       B::quarry, ""},
      {"an expansion adds places",
       [=](Sim& s) {
         // Twelve fields against 8 + 5 = 13 places leave exactly one for the quarry. They also
         // leave one of the 13 national projects that the gdp set below allows, so a thirteenth
         // field here would be refused on either count.
         oilFields(0, 12)(s);
         mine(s).capLevels.insertOrAssign(BuildingCategory::mining, 1);  // 5 places more
       },
       B::quarry, ""},
      {"a level-up needs no place",
       [=](Sim& s) {
         // The category is full, but the quarry already stands in the checked province, so check
         // answers for its level 2.
         oilFields(0, 8)(s);
         addStanding(s, province::arvCapital, B::quarry);
       },
       B::quarry, ""},
      {"a full military category",
       [](Sim& s) {
         for (int i = 0; i < 8; ++i) addProject(s, province::arvNorth, B::trainingCamp);
       },
       B::trainingCamp,
       "امتلأت سعة «القواعد والدفاع» (8 من 8). زِد السعة من الأبحاث: «توسعة سعة المنشآت»، أو بضم أراضٍ "
       "جديدة، أو رقِّ منشآتك الحالية"},
      {"a defence site in a full military category",
       [](Sim& s) {
         for (int i = 0; i < 8; ++i) addProject(s, province::arvNorth, B::trainingCamp);
       },
       B::fortifications, ""},
  };
  for (const Case& c : cases) {
    Sim fresh{fixtureState(), nullptr};
    readyToBuild(fresh);
    // Has to come before the setup is judged: at the usual gdp, 7 or 8 queued projects would be
    // refused by the national capacity of 3 even in the rows that expect no message.
    mine(fresh).gdp = 1e7;  // the national capacity is not what is tested
    c.setup(fresh);
    SCOPED_TRACE(c.name);
    const BuildCheck verdict = fresh.build().check(kMe, province::arvCapital, c.type);
    EXPECT_EQ(verdict.msg, c.msg);
    EXPECT_EQ(verdict.ok, c.msg.empty());
  }
}

// Each step raises the top level by one: a quarry reaches 5 + 1 = 6 in Arvand and 5 + 3 = 8 in
// Mirel. A type whose maximum is 1 gets no steps at all. Both ways to a higher level, check and
// upgrade, must stop at the same point.
TEST(BuildMaxLevel, SmallCountriesTakeLevelledTypesHigher) {
  struct Case {
    const char* name;
    int who;
    int province;
    BuildingType type;
    std::int64_t standing;
    bool allowed;
  };
  // Small-country steps: Arvand 1, Baltora none, Mirel 3. A quarry's catalogue maximum is 5,
  // a radar's 2, a smart city's 1.
  const Case cases[] = {
      {"at the catalogue's maximum, one step more", kMe, province::arvCapital, B::quarry, 5, true},
      {"past the step", kMe, province::arvCapital, B::quarry, 6, false},
      {"a large country stops at the catalogue", country::baltora, province::balCapital, B::quarry, 5, false},
      {"three steps", country::mirel, province::mirel, B::quarry, 7, true},
      {"past three steps", country::mirel, province::mirel, B::quarry, 8, false},
      {"a maximum of 2 takes the step", kMe, province::arvCapital, B::radar, 2, true},
      {"a single-level type takes none", country::mirel, province::mirel, B::smartCity, 1, false},
  };
  for (const Case& c : cases) {
    Sim sim{fixtureState(), nullptr};
    readyToBuild(sim, c.who);
    sim.state.provinces[static_cast<std::size_t>(c.province)].buildings = {{c.type, c.standing, 1}};
    SCOPED_TRACE(c.name);
    const BuildCheck verdict = sim.build().check(c.who, c.province, c.type);
    EXPECT_EQ(verdict.ok, c.allowed) << verdict.msg;
    if (c.allowed) {
      EXPECT_EQ(verdict.level, c.standing + 1);
    } else {
      EXPECT_EQ(verdict.msg, "وصل إلى أعلى مستوى");
    }
    // Comes after the check on purpose: an upgrade that is allowed queues a project, and check
    // would then refuse the type as already under construction.
    const std::optional<std::string> upgrade = sim.build().upgrade(
        c.who, c.province, sim.state.provinces[static_cast<std::size_t>(c.province)].buildings[0]);
    EXPECT_EQ(upgrade, c.allowed ? std::nullopt : std::optional<std::string>("وصل إلى أعلى مستوى"));
  }
}

TEST(BuildLimits, BaseLimitGrowsWithLandAndGdp) {
  struct Case {
    int provinces;
    double gdp;
    int limit;
  };
  // The first two rows differ in gdp alone, so the 40 / 4 is its share and 13 is what 60 provinces
  // give without it. With 5 provinces and no gdp only 3 remain, and however high the gdp the limit
  // ends at 40.
  const Case cases[] = {
      {60, 1'600'000, 23},  // floor(10 + 3 + 40 / 4)
      {60, 0, 13},
      {5, 0, 3},
      {60, 1e12, 40},
  };
  for (const Case& c : cases) {
    Sim sim{syntheticWorld({.countries = 2,
                            .provincesPerCountry = c.provinces,
                            .armiesPerCountry = 0,
                            .wars = 0,
                            .treaties = 0,
                            .news = 0}),
            nullptr};
    // Guards the table: if the synthetic world gave the country another number of provinces, the
    // limits below would be tested against the wrong land.
    ASSERT_EQ(sim.index.controlled(0).size(), static_cast<std::size_t>(c.provinces));
    sim.state.countries[0].gdp = c.gdp;
    EXPECT_EQ(sim.build().baseLimit(0), c.limit) << c.provinces << " " << c.gdp;
  }
}

TEST_F(Rules, BasesBuiltCountEveryOwnedBaseAndNewOnesQueued) {
  // Level 3 at condition 0 still counts as one base: neither level nor damage matters here, unlike
  // in the repeat factor. With the air base and the queued naval base that makes 3; the queued
  // upgrade and the farm add nothing.
  stand(province::arvCapital, B::armyBase, 3, 0);
  stand(province::arvNorth, B::airBase);
  land(province::kesMarsh).occupier = kMe;  // not ours
  land(province::kesMarsh).buildings.push_back({B::navalBase, 1, 1});
  // The occupier was changed directly in the state, so the index must be rebuilt before anything
  // that looks provinces up by country can see it.
  sim.index.rebuild();
  queue(province::arvCape, B::navalBase);
  queue(province::arvNorth, B::airBase, 2);
  queue(province::arvCape, B::farm);
  EXPECT_EQ(rules().basesBuilt(kMe), 3);
}

TEST_F(Rules, OwnedBuildingsAreCountedOncePerDay) {
  land(province::arvCapital).buildings.push_back({B::farm, 1, 1});
  // The first question of the day fixes the answer. The farm added next is missed until the day
  // moves on, and for that reason addStanding steps the day.
  EXPECT_EQ(rules().owned(kMe)[enumIndex(B::farm)], 1);
  land(province::arvNorth).buildings.push_back({B::farm, 4, 1});
  EXPECT_EQ(rules().owned(kMe)[enumIndex(B::farm)], 1);  // later the same day
  ++sim.state.day;
  EXPECT_EQ(rules().owned(kMe)[enumIndex(B::farm)], 2);  // instances, not levels
}

TEST_F(Rules, AReadOnlyCheckAnswersAlikeButLeavesTheDaysCountOpen) {
  // A sheet asking must not freeze the count that the day's next order is priced by.
  me().gdp = 1e7;
  startCapacity(sim, BuildingCategory::mining, 40);
  stand(province::arvCapital, B::quarry);
  // The const reference is what makes this a read-only question: the call through it uses the
  // const check, while rules() gives a changeable object whose check may keep the day's count.
  const BuildCommands& asked = rules();
  EXPECT_NEAR(asked.check(kMe, province::arvNorth, B::quarry).cost, 110, 1e-9);
  land(province::arvCape).buildings.push_back({B::quarry, 1, 1});  // later the same day
  // 120 means two quarries were counted, the one from the start and the one just added. Had the
  // read-only check before it kept its count of one, this would still be 110.
  EXPECT_NEAR(rules().check(kMe, province::arvNorth, B::quarry).cost, 120, 1e-9);
  // Once an order kept the count, a view reads the kept one, as the next order will.
  land(province::arvSteppe).buildings.push_back({B::quarry, 1, 1});
  EXPECT_NEAR(asked.check(kMe, province::arvNorth, B::quarry).cost, 120, 1e-9);
  // Three quarries stand by now, which would make 130, but the count of two was kept by the
  // earlier changeable check and holds for the rest of the day.
  EXPECT_NEAR(rules().check(kMe, province::arvNorth, B::quarry).cost, 120, 1e-9);
}

TEST(BuildFirstLevels, KeptForAllSitesTheyAnswerAsEachSitesOwnCheck) {
  // A planner walks the country's provinces with one FirstLevels: a site's own refusal (its
  // deposit, coast or river) or a level-up must not be kept for the next site, and what is
  // kept of the country must price and refuse the next site as its own check would.
  struct Case {
    const char* name;
    std::function<void(Sim&)> setup;
  };
  const Case cases[] = {
      {"everything ready", nullptr},
      {"no research", [](Sim& s) { mine(s).tech.clear(); }},
      {"a full national capacity",
       [](Sim& s) {
         for (int i = 0; i < 3; ++i) addProject(s, province::arvNorth, B::farm);
       }},
      {"a treasury for the cheap ones only", [](Sim& s) { mine(s).treasury = 150; }},
      {"at the base limit",
       [](Sim& s) {
         for (int i = 0; i < 4; ++i) addProject(s, province::arvCapital, B::armyBase);
       }},
      {"a full category",
       [](Sim& s) {
         for (int i = 0; i < 8; ++i) addProject(s, province::arvSteppe, B::oilField);
       }},
      {"unique buildings standing and queued, no materials in stock",
       [](Sim& s) {
         // The capital answers with a level-up of its quarry, arvNorth with a refusal because one
         // is queued, and the other sites with a first level. One FirstLevels meets all three
         // kinds in a single walk, and with empty stocks the kept price must include the bought
         // materials.
         addStanding(s, province::arvCapital, B::quarry, 2);
         addStanding(s, province::arvSteppe, B::oilField);
         addProject(s, province::arvNorth, B::quarry);
         mine(s).stock[gi(Good::steel)] = 0;
         mine(s).stock[gi(Good::cement)] = 0;
       }},
  };
  int allowed = 0;
  int refused = 0;  // the walk is no test unless it meets both
  for (const Case& c : cases) {
    Sim fresh{fixtureState(), nullptr};
    readyToBuild(fresh);
    if (c.setup) c.setup(fresh);
    SCOPED_TRACE(c.name);
    for (BuildingType type : allValues<BuildingType>()) {
      // Made anew for each type and shared by all provinces of that type, because what it keeps is
      // the answer for one country and one type. Moving it out of the type loop would carry one
      // type's price over to the next.
      BuildCommands::FirstLevels firstLevels(kMe);
      // The walk covers every province, foreign ones too, so a refusal for land we do not control
      // must not be kept for our own sites either.
      for (int p = 0; p < province::count; ++p) {
        SCOPED_TRACE(std::string(toName(type)) + " in province " + std::to_string(p));
        const BuildCheck fromKept = fresh.build().quietCheck(p, type, firstLevels);
        const BuildCheck own = fresh.build().quietCheck(kMe, p, type);
        EXPECT_EQ(fromKept.ok, own.ok);
        EXPECT_EQ(fromKept.cost, own.cost);
        EXPECT_EQ(fromKept.days, own.days);
        EXPECT_EQ(fromKept.level, own.level);
        EXPECT_EQ(fromKept.countryWide, own.countryWide);
        (own.ok ? allowed : refused) += 1;
      }
    }
  }
  EXPECT_GT(allowed, 0);
  EXPECT_GT(refused, 0);
}

TEST(BuildUpgrade, RefusalsInTheirOrder) {
  struct Case {
    const char* name;
    std::function<void(Sim&)> setup;
    std::string msg;
  };
  const Case cases[] = {
      {"occupied", [](Sim& s) { landOf(s, province::arvCapital).occupier = country::kestria; },
       "الإقليم ليس تحت سيطرتك"},
      {"not ours", [](Sim& s) { landOf(s, province::arvCapital).owner = country::kestria; },
       "الإقليم ليس تحت سيطرتك"},
      {"scarred", [](Sim& s) { landOf(s, province::arvCapital).nuclearScar = NuclearScar{}; },
       "أرض رمادية ضُربت بالسلاح النووي: لا يمكن العيش فيها أو احتلالها أو البناء عليها"},
      {"top level", [](Sim& s) { landOf(s, province::arvCapital).buildings.edit()[0].level = 6; },
       "وصل إلى أعلى مستوى"},  // 5 and Arvand's small step
      {"already going up", [](Sim& s) { addProject(s, province::arvCapital, B::quarry, 2); },
       "الترقية قيد التنفيذ"},
      {"capacity",
       [](Sim& s) {
         for (int i = 0; i < 3; ++i) addProject(s, province::arvNorth, B::farm);
       },
       "طاقة البناء الوطنية ممتلئة"},
      {"treasury", [](Sim& s) { mine(s).treasury = 159; }, "الخزينة لا تكفي (160 مليون)"},
  };
  for (const Case& c : cases) {
    Sim sim{fixtureState(), nullptr};
    readyToBuild(sim);
    landOf(sim, province::arvCapital).buildings = {{B::quarry, 1, 1}};
    // Runs after the quarry has been placed, since one setup raises that quarry's level and the
    // others have to leave it standing for the order below.
    c.setup(sim);
    SCOPED_TRACE(c.name);
    const std::string before = writeJson(sim.state.toJson());
    EXPECT_EQ(sim.build().upgrade(kMe, province::arvCapital, landOf(sim, province::arvCapital).buildings[0]),
              c.msg);
    // A refused upgrade must leave the whole saved state alone: no money taken, no project queued.
    EXPECT_EQ(writeJson(sim.state.toJson()), before);
  }
}

TEST_F(Rules, AnUpgradeKeepsTheStocksAndPaysNoRepeatFactor) {
  stand(province::arvCapital, B::quarry);
  for (int i = 0; i < 5; ++i) stand(province::arvNorth, B::quarry);  // would be a factor of 1.5
  me().stock[gi(Good::steel)] = 0;
  me().stock[gi(Good::cement)] = 2;
  // The reference is taken after the last building has been added and stays good through the
  // upgrade, which adds to the construction queue and not to the province's buildings.
  const BuildingInstance& quarry = land(province::arvCapital).buildings[0];
  const double materials =
      160 * 0.012 * goodDef(Good::steel).price * 1.2 + (8 - 2) * goodDef(Good::cement).price * 1.2;
  // Level 2 costs 160 and needs 1.92 steel and 8 cement. The 2 cement in stock lower the bill to
  // 6, although the upgrade leaves them in the stock, as checked below. A new building would have
  // used them up.
  EXPECT_NEAR(rules().upgradeCost(kMe, quarry), 160 + materials, 1e-9);
  const double treasury = me().treasury;
  ASSERT_EQ(rules().upgrade(kMe, province::arvCapital, quarry), std::nullopt);
  EXPECT_NEAR(me().treasury, treasury - 160 - materials, 1e-9);
  EXPECT_NEAR(me().ledger.at("construction"), -160 - materials, 1e-9);
  EXPECT_EQ(me().stock[gi(Good::cement)], 2);
  EXPECT_EQ(me().construction.back(), (ConstructionProject{.province = province::arvCapital,
                                                           .type = B::quarry,
                                                           .level = 2,
                                                           .days = 39,
                                                           .totalDays = 39,
                                                           .cost = 160}));
}

TEST_F(Rules, DemolishingTakesBackHalfOfWhatTheLevelAdded) {
  struct Case {
    int owner;
    double builtGdp, gdp;
    bool removed;
    double builtAfter, gdpAfter;
  };
  // Level 2 of a resort cost 1280 and added 0.4 x 1280 = 512; half of that goes.
  const Case cases[] = {
      {kMe, 1000, 10'000, true, 744, 9744},
      {kMe, 100, 10'000, true, 0, 9744},
      {kMe, 1000, 200, true, 744, 1},
      {country::baltora, 1000, 10'000, false, 1000, 10'000},
  };
  for (const Case& c : cases) {
    Sim fresh{fixtureState(), nullptr};
    readyToBuild(fresh);
    ProvinceState& city = fresh.state.provinces[province::arvCapital];
    city.owner = c.owner;
    city.builtGdp = c.builtGdp;
    city.buildings = {{B::farm, 1, 1}, {B::resort, 2, 1}};
    // The owner was written directly into the province, so the index has to catch up before
    // effects are read or the order is given.
    fresh.index.rebuild();
    CountryState& mine = fresh.state.countries[kMe];
    mine.gdp = c.gdp;
    if (c.removed) {
      // Shows that the resort really brings in tourism income beforehand. Without this, the zero
      // after the demolition would prove nothing. It also has to fall to zero at once, with no new
      // day in between.
      ASSERT_GT(fresh.economy().countryEffect(kMe, "tourismIncome"), 0);
    }
    fresh.build().demolish(kMe, province::arvCapital, city.buildings[1]);
    SCOPED_TRACE(c.builtGdp);
    EXPECT_EQ(city.buildings.size(), c.removed ? 1u : 2u);
    EXPECT_EQ(city.buildings[0].type, B::farm);
    EXPECT_NEAR(city.builtGdp, c.builtAfter, 1e-9);
    EXPECT_NEAR(mine.gdp, c.gdpAfter, 1e-9);
    if (c.removed) {
      EXPECT_EQ(fresh.economy().countryEffect(kMe, "tourismIncome"), 0);
    }
  }
}

TEST_F(Rules, CancellingRefundsHalfTheWorkNotDone) {
  me().construction = {
      {.province = province::arvNorth, .type = B::farm, .days = 25, .totalDays = 100, .cost = 1000},
      {.province = province::arvNorth, .type = B::farm, .days = 5, .totalDays = 10, .cost = 200}};
  const double treasury = me().treasury;
  // The same type and days as the first project, but in another province: a project that is not in
  // the queue must neither refund nor remove anything.
  const ConstructionProject elsewhere{
      .province = province::arvCape, .type = B::farm, .days = 25, .totalDays = 100};
  rules().cancel(kMe, elsewhere);
  EXPECT_EQ(me().construction.size(), 2u);
  rules().cancel(kMe, me().construction[0]);
  // Days hold the work still to do: 25 of 100 days are left, so a quarter of 1000 is undone and
  // half of that, 125, comes back.
  EXPECT_EQ(me().treasury, treasury + 125);
  ASSERT_EQ(me().construction.size(), 1u);
  // Both projects share province and type, so the survivor's cost shows that the one passed in was
  // removed and not its neighbour.
  EXPECT_EQ(me().construction[0].cost, 200);
  // The refund goes straight to the treasury and is not booked, so the ledger does not show it
  // against the construction spending.
  EXPECT_TRUE(me().ledger.empty());
}

TEST_F(Rules, TheMedievalEraBuildsOnlyItsOwnTypes) {
  const ScopedEra restore(currentEra());  // a medieval world sets the era of the whole thread
  Sim medieval{fixtureState("medieval1200"), nullptr};
  readyToBuild(medieval);
  // Ends up as the last type in the list that this era does not build. If there were none, the
  // assertion below would stop the test before the empty value is read.
  std::optional<BuildingType> modernOnly;
  for (BuildingType t : allValues<BuildingType>())
    if (!eraBuilds(t)) modernOnly = t;
  ASSERT_TRUE(modernOnly);
  // The capital is looked up in this world's own atlas, because the province constants belong to
  // the other fixture.
  const int capital = medieval.atlas().countries[kMe].capitalProvince;
  EXPECT_EQ(medieval.build().check(kMe, capital, *modernOnly).msg, "لا يُبنى في هذا العصر");
}

// Sends the rules through the command layer, where a building is named by its place in the
// province's list and a project by province and type. At first the treasury holds 99, so the chip
// factory and the farm past its top also show that those reasons come before the lack of money.
TEST(BuildCommandRows, RefusedOrdersLeaveTheWorldAsItWas) {
  test::CommandWorld w;
  readyToBuild(w.sim);
  w.country(kMe).treasury = 99;
  w.sim.state.provinces[province::arvCapital].buildings.push_back({B::farm, 6, 1});  // 5 and a small step
  w.sim.state.provinces[province::arvNorth].buildings.push_back({B::granary, 1, 1});
  const test::Refusal cases[] = {
      {"build one unit short", GameCommand::build(province::arvCapital, B::quarry),
       "الخزينة لا تكفي (100 مليون)"},
      {"build without its prerequisites", GameCommand::build(province::arvCapital, B::chipFab),
       "يحتاج أولاً: مصنع إلكترونيات، مركز أبحاث متقدم"},
      {"upgrade past the top", GameCommand::upgrade(province::arvCapital, 0), "وصل إلى أعلى مستوى"},
      {"upgrade without the money", GameCommand::upgrade(province::arvNorth, 0),
       "الخزينة لا تكفي (320 مليون)"},
  };
  for (const test::Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    w.expectRefused(kMe, c.command, c.text);
  }
  // From here each order depends on the one before: the quarry takes all 100, cancelling it with
  // no day worked returns half, 50, and the demolition then removes the farm at position 0. The
  // list ends empty because the cancelled quarry was only ever in the queue.
  w.country(kMe).treasury = 100;
  EXPECT_EQ(w.run(kMe, GameCommand::build(province::arvCapital, B::quarry)),
            CommandResult::done("بدأ البناء"));
  EXPECT_EQ(w.run(kMe, GameCommand::cancelProject(province::arvCapital, B::quarry)),
            CommandResult::done("أُلغي المشروع"));
  EXPECT_EQ(w.country(kMe).treasury, 50);
  EXPECT_EQ(w.run(kMe, GameCommand::demolish(province::arvCapital, 0)), CommandResult::done("تمت الإزالة"));
  EXPECT_TRUE(w.sim.state.provinces[province::arvCapital].buildings.empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
