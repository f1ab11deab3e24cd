// What a computer country wishes to build and what it can afford, and the
// research branches it fills its slots with.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/ai/ai_system.h"
#include "engine/core/sim.h"
#include "engine/economy/build_commands.h"
#include "engine/economy/facility_system.h"
#include "model/enum_table.h"
#include "rules/buildings.h"
#include "rules/goods.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using B = BuildingType;
using T = TechBranch;

// GoogleTest builds a new fixture object for each test, so changes to `sim` never reach another
// test, though they do carry over between the cases of a loop inside one. The tests shape
// Kestria's state, then either read the wish list through `_wishes` or let `_construction` spend,
// and look at the country's `construction` list.
class AiBuild : public ::testing::Test {
 protected:
  static constexpr int kMe = country::kestria;  // two provinces: a copper marsh and a lithium plain

  AiBuild() { ready(me()); }
  // Rich enough and far enough in research for every rule to find something to build.
  static void ready(CountryState& c) {
    // A GDP of 100000 makes one percent of it 1000, the figure that the treasuries of 999 and of
    // "+ 1000" further down rely on. A change here shifts those cases too.
    c.gdp = 100000;
    c.treasury = 1000000;
    for (TechBranch b : allValues<TechBranch>()) c.tech.insertOrAssign(b, 3);
  }
  CountryState& me() { return sim.state.countries[kMe]; }
  AiEconomy& economy() { return sim.ai().economy(); }
  // Asks the build system for the price at this moment, so the answer can change once a project
  // has started. Tests that need the listed price read it before they call `_construction`.
  double costOf(const AiWish& w) { return sim.build().check(kMe, w.province, w.type).cost; }
  std::optional<AiWish> wishFor(B type) {
    // The list is sorted by falling score, so the first match is the best wish of that type. An
    // empty result means that the type is not wished for at all.
    for (const AiWish& w : economy()._wishes(kMe, 0)) {
      if (w.type == type) return w;
    }
    return std::nullopt;
  }
  // The free money construction gets at the usual share in peace.
  void setMoney(double money) { me().treasury = money / 0.3 + 0.01 * me().gdp; }

  // Members are initialised before the constructor body runs, so `ready(me())` already finds a
  // complete world here.
  Sim sim{fixtureState(), nullptr};
};

TEST_F(AiBuild, WishesComeBestFirst) {
  const std::vector<AiWish> wishes = economy()._wishes(kMe, 0);
  // A list of one would count as sorted whatever its score, so at least two wishes are needed for
  // the next check to mean anything.
  ASSERT_GE(wishes.size(), 2u);
  EXPECT_TRUE(std::is_sorted(wishes.begin(), wishes.end(),
                             [](const AiWish& a, const AiWish& b) { return a.score > b.score; }));
}

TEST_F(AiBuild, AWishTooDearIsSkippedForTheNextAffordableOne) {
  const std::vector<AiWish> wishes = economy()._wishes(kMe, 0);
  ASSERT_FALSE(wishes.empty());
  const double dearest = costOf(wishes[0]);
  // Takes the first later wish that costs less than the leading one. Those passed over cost at
  // least as much as the leader, so money below the leader's price rules them out too and this
  // wish must be the one started.
  auto cheaper =
      std::find_if(wishes.begin() + 1, wishes.end(), [&](const AiWish& w) { return costOf(w) < dearest; });
  ASSERT_NE(cheaper, wishes.end()) << "the fixture needs a cheaper later wish";
  // Halfway between the two prices. With wishes at 500, 700 and 300 the free money is 400: the
  // first two are out of reach and the third fits. setMoney then stores 400 / 0.3 + 1000 = 2333.3,
  // of which 0.3 x (2333.3 - 1000) gives the 400 back.
  setMoney((costOf(*cheaper) + dearest) / 2);
  economy()._construction(kMe, 0, 1);
  ASSERT_EQ(me().construction.size(), 1u);
  EXPECT_EQ(me().construction[0].type, cheaper->type);
  EXPECT_EQ(me().construction[0].province, cheaper->province);
}

TEST_F(AiBuild, AfterAStartTheNextWishIsPricedAnew) {
  // Copper in both provinces, dear enough to lead the list: the list prices both mines alike,
  // yet once one is started the other pays a tenth more, beyond the money that is left.
  sim.state.market.prices[enumIndex(Good::copper)] = 10 * goodDef(Good::copper).price;
  for (int p : {province::kesMarsh, province::kesCapital}) {
    // Emptying the deposits first leaves copper as the only one in either province, with the same
    // amount, so the two mines differ in nothing but their place.
    sim.state.provinces[p].deposits = {};
    sim.state.provinces[p].deposits.insertOrAssign("copper", 2);
  }
  const std::vector<AiWish> wishes = economy()._wishes(kMe, 0);
  ASSERT_GE(wishes.size(), 2u);
  ASSERT_EQ(wishes[0].type, B::copperMine);
  ASSERT_EQ(wishes[1].type, B::copperMine);
  // Must be read before anything is started, while both mines still have the same price.
  const double listed = costOf(wishes[0]);
  ASSERT_EQ(costOf(wishes[1]), listed);
  // Enough for two mines at the listed price, with a thousandth to spare against rounding. At a
  // price of 100 the money is 200.2: the first mine leaves 100.2, and the second now costs 110.
  setMoney(2 * listed * 1.001);
  economy()._construction(kMe, 0);
  // Counts copper mines alone, because the money left over may still go to a cheaper building of
  // another type.
  EXPECT_EQ(std::count_if(me().construction.begin(), me().construction.end(),
                          [](const ConstructionProject& p) { return p.type == B::copperMine; }),
            1);
}

TEST_F(AiBuild, NothingIsBuiltWithoutFreeLandMoneyOrCapacity) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas capture nothing; `kMe` is a static
    // constant and needs no capture.
    void (*set)(Sim&);
  };
  const Case cases[] = {
      {"every province occupied",
       [](Sim& s) {
         for (int p : {province::kesMarsh, province::kesCapital})
           s.state.provinces[p].occupier = country::sundar;
         // The occupiers were written straight into the state, so the index is rebuilt before the
         // AI plans with it.
         s.index.rebuild();
       }},
      {"treasury below 1 % of GDP", [](Sim& s) { s.state.countries[kMe].treasury = 999; }},
      {"capacity full",
       [](Sim& s) {
         CountryState& c = s.state.countries[kMe];
         const int capacity = s.build().constructionCapacity(c);
         for (int i = 0; i < capacity; ++i)
           c.construction.push_back({.province = province::kesCapital, .type = B::farm});
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Sim world{fixtureState(), nullptr};
    CountryState& c = world.state.countries[kMe];
    // Makes the country able to build first, so that the one obstacle set next is what stops it.
    ready(c);
    k.set(world);
    // Taken after the obstacle is set, because the full capacity case puts projects of its own in
    // the list.
    const std::size_t before = c.construction.size();
    world.ai().economy()._construction(kMe, 0);
    EXPECT_EQ(c.construction.size(), before);
  }
}

TEST_F(AiBuild, AtWarOnlyFortyPercentOfTheShareIsSpent) {
  const std::vector<AiWish> wishes = economy()._wishes(kMe, 0);
  ASSERT_FALSE(wishes.empty());
  // Priced in the fixture's world, which starts from the same state and the same `ready` call as
  // the worlds below, so the figure holds there as well.
  const double first = costOf(wishes[0]);
  for (bool atWar : {false, true}) {
    SCOPED_TRACE(atWar);
    Sim world{fixtureState(), nullptr};
    CountryState& c = world.state.countries[kMe];
    ready(c);
    // For a first wish of 100 the treasury is 1400, and 1400 less the reserve of 1000, times 0.3,
    // leaves 120 in peace. At war 0.4 of that is 48, too little for it.
    c.treasury = first * 1.2 / 0.3 + 1000;  // the first wish is just affordable in peace
    if (atWar) startWar(world.state, country::baltora, kMe);
    world.ai().economy()._construction(kMe, 0, 1);
    const bool firstStarted = !c.construction.empty() && c.construction[0].type == wishes[0].type &&
                              c.construction[0].province == wishes[0].province;
    EXPECT_EQ(firstStarted, !atWar);
    // A cheaper wish may still be started at war, so the test limits each project's cost to the
    // money available instead of expecting an empty list.
    for (const ConstructionProject& p : c.construction)
      EXPECT_LE(p.cost, first * 1.2 * (atWar ? 0.4 : 1) + 1e-6);
  }
}

TEST_F(AiBuild, APowerPlantIsWishedForBelowAPowerRatioOf106) {
  me().produced[enumIndex(Good::gas)] = 10;  // gas to burn
  struct Case {
    double supply;
    std::optional<double> weight;  // before the cost division
  };
  // The weight is (1.3 - supply / demand) x 30: a ratio of 1 gives 0.3 x 30 = 9. The limit itself
  // is excluded, so 105.9 still brings a wish and 106 does not.
  for (const Case& k :
       {Case{100, 9.0}, Case{105.9, (1.3 - 1.059) * 30}, Case{106, std::nullopt}, Case{150, std::nullopt}}) {
    SCOPED_TRACE(k.supply);
    me().powerDemand = 100;
    me().powerSupply = k.supply;
    const std::optional<AiWish> plant = wishFor(B::gasPlant);
    // Compares presence both ways and stops on a mismatch, so `k.weight` is sure to hold a value
    // when it is read below.
    ASSERT_EQ(plant.has_value(), k.weight.has_value());
    if (plant) {
      // The weight is divided by the cost in thousands, but never by less than 1: a weight of 9
      // scores 3.6 at a cost of 2500 and stays 9 at a cost of 400.
      EXPECT_NEAR(plant->score, *k.weight / std::max(costOf(*plant) / 1000, 1.0), 1e-9);
    }
  }
}

TEST_F(AiBuild, DepositsAreWorkedUpToEightLevels) {
  sim.state.market.prices[enumIndex(Good::copper)] = 8;
  const BuildingDef& mine = buildingDef(B::copperMine);
  ASSERT_FALSE(mine.outputs.empty());
  // Value of a year's output against the building cost, times 6. An output of 10 at price 8 and a
  // cost of 1000 gives 10 x 8 x 365 / 1000 x 6 = 175.2. The price is fixed above so that this can
  // be worked out here.
  const double yearly = mine.outputs.begin()->second * 8 * 365 / mine.cost * 6;
  struct Case {
    const char* name;
    std::int64_t amount;
    std::vector<std::int64_t> levels;  // copper mines standing in the marsh
    std::optional<double> weight;      // before the cost division
  };
  // Levels are added up over all mines in the province: {2, 1} counts as three levels and divides
  // the weight by 2.2, and {5, 3} reaches eight with only two buildings.
  const Case cases[] = {
      {"a fresh deposit of amount 2", 2, {}, yearly},
      {"amount 4 and more is richest", 5, {}, yearly * 2.5},
      {"each level worked lowers it", 2, {2, 1}, yearly / 2.2},
      {"eight levels are enough", 2, {5, 3}, std::nullopt},
      {"an exhausted deposit is ignored", 0, {}, std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ProvinceState& marsh = sim.state.provinces[province::kesMarsh];
    marsh.deposits = {};
    marsh.deposits.insertOrAssign("copper", k.amount);
    // Removes the mines of the case before as well, which would otherwise count towards the levels
    // of this one.
    marsh.buildings.clear();
    for (std::int64_t level : k.levels) marsh.buildings.push_back({.type = B::copperMine, .level = level});
    const std::optional<AiWish> wish = wishFor(B::copperMine);
    if (!k.weight) {
      EXPECT_FALSE(wish.has_value());
      continue;
    }
    ASSERT_TRUE(wish.has_value()) << sim.build().check(kMe, province::kesMarsh, B::copperMine).msg;
    EXPECT_EQ(wish->province, province::kesMarsh);
    EXPECT_NEAR(wish->score, *k.weight / std::max(costOf(*wish) / 1000, 1.0), 1e-9);
  }
}

// No new producer for a good the world already makes more of than it buys, nor a shop for a
// medicine import or use a fraction of what one shop makes: in 1200 both filled the world's stores,
// medicine threehundredfold and timber eightyfold in two years.
TEST_F(AiBuild, AGlutOrASmallImportStartsNoProducer) {
  const double copperBase = goodDef(Good::copper).price;
  const double shop = buildingDef(B::pharmaFactory).outputs.valueOr(Good::medicine, 0);
  // `valueOr` gives 0 if the factory makes no medicine, and every import below would then be 0 as
  // well.
  ASSERT_GT(shop, 0);
  struct Case {
    const char* name;
    double copperRatio;    // the world price of copper against its base
    double medicinePrice;  // against its base
    double imports;        // medicine bought abroad a day, against one shop's output
    bool mine;
    bool pharmacy;
  };
  // Both limits are tested from each side: 0.8 of the base price is already a glut while 0.81 is
  // not, and an import of 0.25 of a shop is enough while 0.2 is not.
  const Case cases[] = {
      {"prices at their base, a large import", 1, 1, 0.5, true, true},
      {"an import of a quarter of a shop", 1, 1, 0.25, true, true},
      {"an import below a quarter of a shop", 1, 1, 0.2, true, false},
      {"copper and medicine in glut at 0.8 of their base", 0.8, 0.8, 0.5, false, false},
      {"just above the glut", 0.81, 0.81, 0.5, true, true},
      // A pandemic's prices call the world market's industries, but only to a realm that needs one.
      {"a shock's price, a realm using a fifth of a shop", 1, 1.8, 0.2, true, false},
      {"a shock's price, a realm using a whole shop", 1, 1.8, 1, true, true},
  };
  ProvinceState& capital = sim.state.provinces[province::kesCapital];
  // Added once, outside the loop, so that they stand for every case and do not pile up.
  capital.buildings.push_back({.type = B::university, .level = 1});
  capital.buildings.push_back({.type = B::hospital, .level = 1});
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ProvinceState& marsh = sim.state.provinces[province::kesMarsh];
    marsh.deposits = {};
    marsh.deposits.insertOrAssign("copper", 2);
    sim.state.market.prices[enumIndex(Good::copper)] = k.copperRatio * copperBase;
    sim.state.market.prices[enumIndex(Good::medicine)] = k.medicinePrice * goodDef(Good::medicine).price;
    me().traded[enumIndex(Good::medicine)] = k.imports * shop;
    me().consumed[enumIndex(Good::medicine)] = k.imports * shop;  // all of it bought abroad
    EXPECT_EQ(wishFor(B::copperMine).has_value(), k.mine);
    const std::optional<AiWish> pharmacy = wishFor(B::pharmaFactory);
    EXPECT_EQ(pharmacy.has_value(), k.pharmacy)
        << sim.build().check(kMe, province::kesCapital, B::pharmaFactory).msg;
  }
}

TEST_F(AiBuild, ResearchSlotsGrowWithGdpFromOneToFour) {
  struct Case {
    double gdp;
    std::size_t slots;
  };
  // The upper bounds belong to the lower step: exactly 150000 gives one slot and one more gives
  // two, just as 7000000 still gives three.
  for (const Case& k :
       {Case{150000, 1}, Case{150001, 2}, Case{1200001, 3}, Case{7000000, 3}, Case{7000001, 4}}) {
    SCOPED_TRACE(k.gdp);
    // Branches left from the case before would occupy slots and hide how many this GDP fills.
    me().research.clear();
    me().gdp = k.gdp;
    economy()._research(kMe, 0);
    EXPECT_EQ(me().research.size(), k.slots);
    // Full slots: a second pass starts nothing.
    economy()._research(kMe, 0);
    EXPECT_EQ(me().research.size(), k.slots);
  }
}

TEST(AiResearch, BranchesFollowPreferenceThenLevel) {
  struct Case {
    const char* name;
    const char* scenario;
    AiPersonality personality;
    double threat;
    std::vector<std::pair<TechBranch, std::int64_t>> levels;  // others stay at 1
    std::vector<TechBranch> first;
  };
  const std::vector<std::pair<TechBranch, std::int64_t>> civilAt3 = {
      {T::economy, 3}, {T::industry, 3}, {T::energy, 3}, {T::society, 3}, {T::agriculture, 3}};
  // In "lower levels come first" the three branches still at level 1 lead in their order of
  // preference, then industry at 2, and economy at 3 misses the four slots. Preference only
  // decides between equal levels there.
  const Case cases[] = {
      {"civil branches lead",
       "world2026",
       AiPersonality::trader,
       0,
       {},
       {T::economy, T::industry, T::energy, T::society}},
      {"a superpower wants land and air first",
       "world2026",
       AiPersonality::superpower,
       0,
       {},
       {T::land, T::air, T::economy, T::industry}},
      {"lower levels come first",
       "world2026",
       AiPersonality::trader,
       0,
       {{T::economy, 3}, {T::industry, 2}},
       {T::energy, T::society, T::agriculture, T::industry}},
      {"after the civil branches, peace",
       "world2026",
       AiPersonality::trader,
       0,
       civilAt3,
       {T::air, T::cyber, T::naval, T::land}},
      {"after the civil branches, threat",
       "world2026",
       AiPersonality::trader,
       0.5,
       civilAt3,
       {T::land, T::missiles, T::drones, T::air}},
      {"medieval",
       "medieval1200",
       AiPersonality::trader,
       0,
       {},
       {T::economy, T::agriculture, T::society, T::industry}},
      {"medieval expansionist",
       "medieval1200",
       AiPersonality::expansionist,
       0,
       {},
       {T::land, T::economy, T::agriculture, T::society}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Sim world{fixtureState(k.scenario), nullptr};
    CountryState& c = world.state.countries[country::kestria];
    // Above the 7000000 limit, so four slots are open and each case lists four branches.
    c.gdp = 8000000;
    c.personality = k.personality;
    // All branches get level 1 before the case's own levels go in; the other way round these would
    // be overwritten.
    for (TechBranch b : allValues<TechBranch>()) c.tech.insertOrAssign(b, 1);
    for (const auto& [b, level] : k.levels) c.tech.insertOrAssign(b, level);
    world.ai().economy()._research(country::kestria, k.threat);
    std::vector<TechBranch> started;
    for (const ResearchSlot& slot : c.research) started.push_back(slot.branch);
    // Comparing the whole vectors checks the order of the starts and not just the choice of
    // branches.
    EXPECT_EQ(started, k.first);
  }
}

TEST(AiResearch, CapacityIsExpandedOnTheThirtiethDaysOfTheModernEraOnly) {
  struct Case {
    const char* scenario;
    // The cadence is the number of days one plan answers for. Day 33 with a cadence of 8 covers
    // days 26 to 33, and so day 30; day 31 with a cadence of 1 covers only itself.
    std::int64_t day, cadence;
    bool expands;
  };
  const Case cases[] = {
      {"world2026", 30, 1, true},
      {"world2026", 31, 1, false},
      {"world2026", 33, 8, true},  // a plan eight days after the one of day 25
      {"medieval1200", 30, 1, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.scenario) + " day " + std::to_string(k.day));
    Sim world{fixtureState(k.scenario), nullptr};
    world.state.day = k.day;
    // Runs before the industry capacity is written by hand, so the 5 set below stands whatever
    // this call fills in.
    world.facilities().ensureCaps();
    CountryState& c = world.state.countries[country::baltora];
    // Every branch complete, so the slot stays free; industry is at its capacity.
    for (TechBranch b : allValues<TechBranch>()) c.tech.insertOrAssign(b, 5);
    c.capBase.insertOrAssign(BuildingCategory::industry, 5);
    const int home = world.index.owned(country::baltora).at(0);
    for (int i = 0; i < 5; ++i) world.state.provinces[home].buildings.push_back({B::steelMill, 1, 1});
    world.ai().economy()._research(country::baltora, 0, k.cadence);
    EXPECT_TRUE(c.research.empty());
    EXPECT_EQ(c.capWork.has_value(), k.expands);
    // Calls the expansion directly where the planner held back. If it works, the day or the era
    // was the reason, and not a country with nothing to expand.
    if (!k.expands) {
      world.facilities().aiExpand(c);
      EXPECT_TRUE(c.capWork.has_value()) << "the country had a capacity to expand";
    }
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
