// Factory capacity, what a country may order, the production line, training
// within manpower, and where new units are placed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/war/geography_system.h"
#include "engine/war/military_system.h"
#include "rules/buildings.h"
#include "rules/era.h"
#include "rules/units.h"
#include "support/command_test_util.h"

namespace dravik {
// Checks how a country turns factories, money and people into units. A ProductionWorld gives one
// country research, cash and goods, then each test adds buildings or changes state and calls the
// military system, either directly or through a GameCommand. Orders wait in the country's
// production list and soldiers in its training list, and dailyProduction advances both and brings
// in bought arms. Finished tanks and soldiers go to the depot, while _receive first tries to put
// ships into a fleet and aircraft into a wing. Results are read back from the country, the state's
// lists and the notices.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;
using U = UnitType;
using B = BuildingType;
using Capacity = OrderedMap<BuildingType, double>;

constexpr int kMe = c::arvand;

// A country with few limits of its own, so that a test meets just the limit it sets up. Research 3
// is enough for tankGen3 but not for fighterGen5, and a million people give a manpower cap of
// 25,000.
struct ProductionWorld : test::CommandWorld {
  ProductionWorld() {
    CountryState& me = country(kMe);
    for (TechBranch branch : allValues<TechBranch>()) me.tech[branch] = 3;
    me.treasury = 10'000;
    me.population = 1'000'000;
    me.budget.insertOrAssign(BudgetLine::defense, 0.02);  // a budget factor of 1
    for (Good good : allValues<Good>()) me.stock[enumIndex(good)] = 100;
  }
  MilitarySystem& military() { return sim.military(); }
  // Puts the building straight into the province, with no order, cost or building time, and
  // rebuilds the index so that capacity lookups find it. A condition of 1 means unworn.
  void build(int province, BuildingType type, std::int64_t level, double condition = 1) {
    sim.state.provinces[static_cast<std::size_t>(province)].buildings.push_back(
        BuildingInstance{.type = type, .level = level, .condition = condition});
    sim.index.rebuild();
  }
};

// Capacity is in points a day for each factory type. An armour factory gives 0.5 a level, so level
// 2 gives 1; half condition halves that, and standing on land we merely occupy leaves 0.3. Our own
// factory under foreign occupation gives nothing.
TEST(MilitaryProduction, FactoryCapacity) {
  struct Case {
    const char* name;
    std::function<void(ProductionWorld&)> setUp;
    Capacity expected;
  };
  // Some factories feed a second line: artillery points also count as armour, and helicopter
  // points as aircraft. Car factories join the armour line under the war economy law, and there
  // they count in full even on occupied land. Of the two shipyards abroad, the one whose last
  // argument is 0 is ready and counts; the one with 1 does not.
  const Case cases[] = {
      {"own factory",
       [](ProductionWorld& w) { w.build(p::arvCapital, B::armorFactory, 2); },
       {{B::armorFactory, 1}}},
      {"worn factory",
       [](ProductionWorld& w) { w.build(p::arvCapital, B::armorFactory, 2, 0.5); },
       {{B::armorFactory, 0.5}}},
      {"factory on land we occupy",
       [](ProductionWorld& w) {
         w.sim.state.provinces[p::balEast].occupier = kMe;
         w.build(p::balEast, B::armorFactory, 2);
       },
       {{B::armorFactory, 0.3}}},
      {"our factory under occupation",
       [](ProductionWorld& w) {
         w.sim.state.provinces[p::arvNorth].occupier = c::baltora;
         w.build(p::arvNorth, B::armorFactory, 2);
       },
       {}},
      {"artillery lines also build armour",
       [](ProductionWorld& w) { w.build(p::arvCapital, B::artilleryFactory, 2); },
       {{B::artilleryFactory, 1}, {B::armorFactory, 1}}},
      {"helicopter lines also build aircraft",
       [](ProductionWorld& w) { w.build(p::arvCapital, B::helicopterFactory, 8); },
       {{B::helicopterFactory, 1}, {B::aircraftFactory, 1}}},
      {"car factories in peace", [](ProductionWorld& w) { w.build(p::arvCapital, B::carFactory, 2); }, {}},
      {"car factories in a war economy",
       [](ProductionWorld& w) {
         w.country(kMe).laws.insertOrAssign("warEconomy", 1);
         w.sim.state.provinces[p::balEast].occupier = kMe;
         w.build(p::balEast, B::carFactory, 2);
       },
       {{B::armorFactory, 1}}},
      {"ready shipyard abroad",
       [](ProductionWorld& w) {
         w.sim.state.bases.emplace_back(40, kMe, c::sundar, p::sunWest, BaseKind::shipyard, 0);
         w.sim.state.bases.emplace_back(41, kMe, c::sundar, p::sunSouth, BaseKind::shipyard, 1);
       },
       {{B::shipyard, buildingDef(B::shipyard).productionPoints}}},
      {"production modifier, power and budget",
       [](ProductionWorld& w) {
         w.build(p::arvCapital, B::munitionsFactory, 1);
         w.country(kMe).modifiers["militaryProduction"] = 0.5;
         w.country(kMe).powerRatio = 0.5;
         // The factors multiply: 1.5 from the modifier, 0.7 for power at half, 1.1 for the defence
         // share of 0.04, together 1.155 points.
         w.country(kMe).budget.insertOrAssign(BudgetLine::defense, 0.04);
       },
       {{B::munitionsFactory, 1.5 * 0.7 * 1.1}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ProductionWorld w;
    // Money in the treasury can raise the budget factor too. Emptying it leaves the defence share
    // to decide, so that 0.04 gives 1.1 here, against 1.2 for the same share with 50 in the
    // treasury in the test below.
    w.country(kMe).treasury = 0;
    k.setUp(w);
    const Capacity got = w.military().factoryCapacity(kMe);
    // A type without capacity must be absent from the map, not present with 0. The fallback of -1
    // in the loop makes a missing type fail.
    ASSERT_EQ(got.size(), k.expected.size());
    for (const auto& [type, points] : k.expected)
      EXPECT_NEAR(got.valueOr(type, -1), points, 1e-12) << toName(type);
    // One line asked alone is that line of the whole, to the bit, walked fresh or
    // read from a hold (the first ask walks, the second reads what was kept).
    for (const auto& [type, def] : buildingDefs()) {
      EXPECT_EQ(w.military().factoryCapacity(kMe, type), got.valueOr(type, 0)) << toName(type);
      // The hold ends with the loop body, so the first ask for the next type is again made without
      // one. The comparison is exact, which a sum added up in another order could fail.
      const MilitarySystem::FactoryHold hold = w.military().holdFactories();
      EXPECT_EQ(w.military().factoryCapacity(kMe, type), got.valueOr(type, 0)) << toName(type);
      EXPECT_EQ(w.military().factoryCapacity(kMe, type), got.valueOr(type, 0)) << toName(type);
    }
  }
}

// A share of 0.02, an empty treasury and readiness 80 are the neutral point, with factor 1.
// Extremes stay bounded: a debt of 1e9 with no defence money and no readiness still leaves 0.64, a
// share of -1 leaves 0.6, and a gdp of 0 gives a finite result.
TEST(MilitaryProduction, BudgetFactorAndUnitCost) {
  struct Factor {
    double defense;
    double treasury;
    double gdp;
    double readiness;
    double factor;
  };
  for (const Factor& k :
       {Factor{0.02, 0, 1000, 80, 1}, Factor{0.04, 50, 1000, 80, 1.2}, Factor{0.2, 0, 1000, 80, 1.3},
        Factor{0, -1e9, 1000, 0, 0.64}, Factor{0.02, -1e9, 0, 100, 1.04}, Factor{-1, 0, 0, 80, 0.6}}) {
    CountryState c(0);
    c.budget.insertOrAssign(BudgetLine::defense, k.defense);
    c.treasury = k.treasury;
    c.gdp = k.gdp;
    c.readiness = k.readiness;
    EXPECT_NEAR(MilitarySystem::budgetFactor(c), k.factor, 1e-12) << k.defense << " " << k.treasury;
  }
  CountryState noLine(0);
  noLine.budget.erase(BudgetLine::defense);
  EXPECT_EQ(MilitarySystem::budgetFactor(noLine), 1);  // no defence line counts 0.02

  struct Cost {
    UnitType unit;
    const char* modifier;
    double value;
    double cost;
  };
  // The tank's base cost is 6, as the droneCost row shows, since that modifier does not touch
  // tanks. A militaryCost of 0.5 makes it 9. At -0.9 the cost stops at 0.4 of the base, 2.4, where
  // the plain sum would give 0.6.
  for (const Cost& k :
       {Cost{U::tankGen3, "militaryCost", 0.5, 9}, Cost{U::tankGen3, "militaryCost", -0.9, 2.4},
        Cost{U::combatDrone, "droneCost", -0.3, 10.5}, Cost{U::tankGen3, "droneCost", -0.3, 6},
        Cost{U::frigate, "shipCost", 2, 1400}}) {
    ProductionWorld w;
    w.country(kMe).modifiers[k.modifier] = k.value;
    EXPECT_NEAR(w.military().unitCost(kMe, k.unit), k.cost, 1e-9) << toName(k.unit) << " " << k.modifier;
  }
}

// When several things are missing, the first check that fails picks the text, so reordering the
// checks changes what the player reads. An order for 0 units is refused before the unit is looked
// at.
TEST(MilitaryProduction, OrderRefusalsInTheirOrder) {
  ProductionWorld w;
  EXPECT_EQ(w.military().orderUnits(kMe, U::tankGen3, 0), "العدد غير صالح");
  const test::Refusal cases[] = {
      {"retired", GameCommand::order(U::tanker, 1), "لم تعد تُصنَّع: التزود بالوقود صار ضمن كل سرب"},
      {"missing research", GameCommand::order(U::icbm, 1), "يحتاج بحث الفضاء مستوى 4"},
      {"factory level", GameCommand::order(U::engineers, 1),
       "رقِّ مصنع أسلحة خفيفة وذخيرة إلى المستوى 2 لتنتج كتائب هندسة"},
      {"branch level", GameCommand::order(U::fighterGen5, 1), "تحتاج مستوى بحث أعلى في القوات الجوية"},
      {"no factory", GameCommand::order(U::tankGen3, 1), "لا يوجد مصنع مدرعات — ابنِ واحداً أو اشترِ من الخارج"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    w.expectRefused(kMe, k.command, k.text);
  }
  // The same missile was refused for research above. With space at 4 the refusal moves on to the
  // missing silo, so research is checked before the building.
  w.country(kMe).tech[TechBranch::space] = 4;
  w.expectRefused(kMe, GameCommand::order(U::icbm, 1), "يحتاج " + buildingDef(B::icbmSilo).name);
  // Geography before facilities: a landlocked navy, an industry too small.
  w.country(c::kestria).tech = w.country(kMe).tech;
  // Kestria was given the same research first, so that research is not what refuses it. The
  // expected text comes from the geography system and is dereferenced, so the fixture has to keep
  // this country blocked.
  w.expectRefused(c::kestria, GameCommand::order(U::frigate, 1), *w.sim.geo().navyBlocker(c::kestria));
  w.expectRefused(c::sundar, GameCommand::order(U::fighterGen5, 1),
                  *w.sim.geo().industryBlocker(c::sundar, U::fighterGen5));
}

// A second order for a type already in the list raises that entry, 2 + 3 = 5 in both remaining and
// total, and keeps its place ahead of the apc, even though the apc was ordered in between.
TEST(MilitaryProduction, OrdersOfOneTypeAddUpAndInfantryTrains) {
  ProductionWorld w;
  w.build(p::arvCapital, B::armorFactory, 1);
  EXPECT_EQ(w.run(kMe, GameCommand::order(U::tankGen3, 2)), CommandResult::done("أُضيف إلى خط الإنتاج"));
  EXPECT_EQ(w.run(kMe, GameCommand::order(U::apc, 1)).ok, true);
  EXPECT_EQ(w.run(kMe, GameCommand::order(U::tankGen3, 3)).ok, true);
  EXPECT_EQ(w.country(kMe).production,
            (std::vector<ProductionOrder>{{.unit = U::tankGen3, .remaining = 5, .total = 5},
                                          {.unit = U::apc, .remaining = 1, .total = 1}}));
  // Infantry goes to the training list, not the production line, and is paid for at once: 100
  // soldiers at 0.01 leave 9,999 in the treasury.
  EXPECT_EQ(w.run(kMe, GameCommand::order(U::infantry, 100)).ok, true);
  EXPECT_EQ(w.country(kMe).training, (std::vector<TrainingBatch>{{.soldiers = 100, .days = 60}}));
  EXPECT_EQ(w.country(kMe).treasury,
            10'000 - 100 * unitDef(U::infantry).cost);  // nothing paid for the tanks yet
}

// Points carry over between days. Day one makes a tank and leaves 0.3, day two has 1.3, makes
// another and leaves 0.6, and day three has 1.6 and finishes the third.
TEST(MilitaryProduction, TheLineBuildsPaysAndReportsFinishedOrders) {
  ProductionWorld w;
  CountryState& me = w.country(kMe);
  w.build(p::arvCapital, B::armorFactory, 2);  // one point a day; a tank needs 0.7
  me.production = {{.unit = U::tankGen3, .remaining = 3, .total = 3}};
  const double steel = me.stock[enumIndex(Good::steel)];

  w.military().dailyProduction();
  EXPECT_EQ(me.depotCount(U::tankGen3), 1);
  EXPECT_NEAR(me.production[0].progress, 0.3, 1e-12);
  // Money and goods are taken when a unit is finished, not when it is ordered: one tank costs 6
  // and 0.05 steel. The ledger records the spending as a negative amount.
  EXPECT_NEAR(me.treasury, 10'000 - 6, 1e-9);
  EXPECT_NEAR(me.ledger.at("military"), -6, 1e-9);
  EXPECT_NEAR(me.stock[enumIndex(Good::steel)], steel - 0.05, 1e-12);
  w.military().dailyProduction();
  // Cleared so that the one notice counted below comes from the last day. It names the whole order
  // of 3, not the single tank made that day.
  w.sim.notices.clear();
  w.military().dailyProduction();
  EXPECT_EQ(me.depotCount(U::tankGen3), 3);
  EXPECT_TRUE(me.production.empty());
  ASSERT_EQ(w.sim.notices.size(), 1u);
  EXPECT_EQ(w.sim.notices[0].text, "اكتمل إنتاج 3 " + unitDef(U::tankGen3).plural);
  EXPECT_EQ(w.sim.notices[0].kind, NoticeKind::production);
}

TEST(MilitaryProduction, AFinishedUnitWaitsForMoneyAndMaterials) {
  struct Case {
    const char* name;
    double treasury;
    double electronics;
  };
  // A human keeps three days of taxes (3 x 10) in the treasury.
  for (const Case& k : {Case{"treasury at the reserve", 35, 100}, Case{"electronics short", 10'000, 0.01}}) {
    SCOPED_TRACE(k.name);
    ProductionWorld w;
    CountryState& me = w.country(kMe);
    w.build(p::arvCapital, B::armorFactory, 2);
    me.production = {{.unit = U::tankGen3, .remaining = 3, .total = 3},
                     {.unit = U::apc, .remaining = 1, .total = 1}};
    me.treasury = k.treasury;
    me.ledger.insertOrAssign("taxes", 10.0);
    me.stock[enumIndex(Good::electronics)] = k.electronics;
    w.military().dailyProduction();
    EXPECT_EQ(me.depotCount(U::tankGen3), 0);
    // Progress stops at the 0.7 one tank needs. The unpaid tank holds up the line, so the apc
    // behind it gets nothing from the remaining 0.3.
    EXPECT_EQ(me.production[0].progress, 0.7);
    EXPECT_EQ(me.production[1].progress, 0);  // the rest of the day's points are lost
    EXPECT_EQ(me.treasury, k.treasury);
    // Paid on the first day it can be, before the day's points go to the next unit.
    me.treasury = 10'000;
    me.stock[enumIndex(Good::electronics)] = 100;
    w.military().dailyProduction();
    // The waiting tank is paid first and progress returns to 0. The new day's point then makes a
    // second tank with 0.7 and leaves 0.3.
    EXPECT_EQ(me.depotCount(U::tankGen3), 2);
    EXPECT_NEAR(me.production[0].progress, 0.3, 1e-12);
  }
}

// Depot, training and armies all count against the cap: 5,000 + 3,000 + 2,000 = 10,000 in service,
// which leaves 15,000 of 25,000 to train.
TEST(MilitaryTraining, ManpowerTreasuryAndDays) {
  ProductionWorld w;
  CountryState& me = w.country(kMe);
  me.depot[U::infantry] = 5000;
  me.training = {{.soldiers = 3000, .days = 10}};
  w.sim.state.armies.emplace_back(1, kMe, "أ", p::arvCapital, UnitMap{{U::infantry, 2000}});
  EXPECT_EQ(w.military().soldiersInService(kMe), 10'000);
  EXPECT_EQ(w.military().manpowerCap(me), 25'000);  // 2.5% of a million
  EXPECT_EQ(w.military().trainSoldiers(kMe, 0), "اختر عدد الجنود");
  w.expectRefused(kMe, GameCommand::train(15'001),
                  "لا تكفي القوى البشرية: المتاح 15,000 — غيّر قانون التجنيد");
  // One short of the price of 15,000 soldiers at 0.01 each. The number is just within manpower, so
  // the treasury is what refuses.
  me.treasury = 149;
  w.expectRefused(kMe, GameCommand::train(15'000), "الخزينة لا تكفي");
  // The conscription modifier replaces the usual 2.5%: 0.5% of a million is 5,000. That is below
  // the 10,000 already serving, and the text then gives 0 as available, not a negative number.
  me.modifiers["conscription"] = 0.005;
  w.expectRefused(kMe, GameCommand::train(1), "لا تكفي القوى البشرية: المتاح 0 — غيّر قانون التجنيد");
  // Manpower multiplies the cap by 1 + 2, from 5,000 to 15,000, which leaves room for exactly the
  // 5,000 trained next.
  me.modifiers["manpower"] = 2;
  EXPECT_EQ(w.military().manpowerCap(me), 15'000);

  me.treasury = 150;
  EXPECT_EQ(w.run(kMe, GameCommand::train(5000)), CommandResult::done("بدأ التدريب"));
  EXPECT_NEAR(me.treasury, 100, 1e-9);
  EXPECT_EQ(me.training.back(), (TrainingBatch{.soldiers = 5000, .days = 60}));

  // Training camps shorten the days, to no less than 30.
  struct Case {
    std::int64_t campLevels;
    double days;
  };
  // Each camp level takes 15% off: two levels make 60 days into 42. Four would give 24, which is
  // raised to 30.
  for (const Case& k : {Case{2, 60 * 0.7}, Case{4, 30}}) {
    ProductionWorld t;
    t.build(p::arvCapital, B::trainingCamp, k.campLevels);
    EXPECT_EQ(t.military().trainSoldiers(kMe, 10), std::nullopt);
    EXPECT_NEAR(t.country(kMe).training.back().days, k.days, 1e-9) << k.campLevels;
  }
}

// The Arabic noun changes with the number: singular for 1, dual for 2, plural for 5, singular
// again for 12. Large numbers go by their last two digits, so 1,203 reads like 3.
TEST(MilitaryTraining, TheNoticeCountsTheSoldiersWhoFinished) {
  struct Case {
    std::int64_t soldiers;
    const char* text;
  };
  for (const Case& k :
       {Case{1, "أنهى جندي واحد تدريبه"}, Case{2, "أنهى جنديان تدريبهما"}, Case{5, "أنهى 5 جنود تدريبهم"},
        Case{12, "أنهى 12 جندياً تدريبهم"}, Case{1203, "أنهى 1,203 جنود تدريبهم"}}) {
    ProductionWorld w;
    w.country(kMe).training = {{.soldiers = k.soldiers, .days = 1}};
    w.military().dailyProduction();
    ASSERT_EQ(w.sim.notices.size(), 1u) << k.soldiers;
    EXPECT_EQ(w.sim.notices[0].text, k.text);
  }
}

TEST(MilitaryTraining, ABatchEndsOnItsSixtiethStepAndMayBeCancelled) {
  ProductionWorld w;
  CountryState& me = w.country(kMe);
  ASSERT_EQ(w.military().trainSoldiers(kMe, 1000), std::nullopt);
  // Runs 59 steps, after which the batch must still be in training without any notice. The step
  // after the loop is the sixtieth.
  for (int day = 1; day < 60; ++day) w.military().dailyProduction();
  EXPECT_EQ(me.training.size(), 1u);
  EXPECT_TRUE(w.sim.notices.empty());
  w.military().dailyProduction();
  EXPECT_TRUE(me.training.empty());
  EXPECT_EQ(me.depotCount(U::infantry), 1000);
  ASSERT_EQ(w.sim.notices.size(), 1u);
  EXPECT_EQ(w.sim.notices[0].text, "أنهى 1,000 جندي تدريبهم");

  me.training = {{.soldiers = 400, .days = 10}, {.soldiers = 2000, .days = 20}};
  const double treasury = me.treasury;
  // Batches are named by their place in the list. With two batches, 2 is one past the end, and -1
  // is refused as well, with a refund of 0.
  w.expectRefused(kMe, GameCommand::cancelTraining(2), "دفعة التدريب غير موجودة");
  EXPECT_EQ(w.military().cancelTraining(kMe, -1),
            (std::pair<double, std::optional<std::string>>{0, "دفعة التدريب غير موجودة"}));
  const auto [refund, refusal] = w.military().cancelTraining(kMe, 1);
  EXPECT_EQ(refusal, std::nullopt);
  // Three quarters of the price comes back: 0.75 x 2,000 x 0.01 = 15. The days already trained do
  // not enter into it.
  EXPECT_NEAR(refund, 0.75 * 2000 * unitDef(U::infantry).cost, 1e-12);
  EXPECT_NEAR(me.treasury, treasury + refund, 1e-9);
  EXPECT_EQ(me.training, (std::vector<TrainingBatch>{{.soldiers = 400, .days = 10}}));
}

// Needs both an online game and a country in the players list. Baltora is not in the list, and
// switching online off brings the manpower limit back for the listed player too.
TEST(MilitaryTraining, OnlinePlayersAreBoundByMoneyAlone) {
  ProductionWorld w;
  GameState& s = w.sim.state;
  s.settings.online = true;
  s.players = {kMe};
  EXPECT_TRUE(w.military().manpowerByMoney(kMe));
  EXPECT_EQ(w.military().manpowerCap(w.country(kMe)), 1'000'000'000'000);
  EXPECT_FALSE(w.military().manpowerByMoney(c::baltora));
  s.settings.online = false;
  EXPECT_FALSE(w.military().manpowerByMoney(kMe));
}

TEST(MilitaryProduction, NewUnitsFindAWingAFleetOrTheDepot) {
  ProductionWorld w;
  GameState& s = w.sim.state;
  MilitarySystem& m = w.military();
  // Ships: Kestria has no coast and no base; Sundar has coast only.
  m._receive(c::kestria, U::frigate, 2);
  // With nowhere to base a ship, the units are kept in the depot and not lost.
  EXPECT_EQ(w.country(c::kestria).depotCount(U::frigate), 2);
  m._receive(c::sundar, U::frigate, 2);
  ASSERT_EQ(s.fleets.size(), 1u);
  EXPECT_EQ(s.fleets[0].base, p::sunWest);
  // Sundar's first ships found a fleet at its coast; the corvette that follows joins that fleet
  // because it lies in port.
  EXPECT_EQ(s.fleets[0].units, (UnitMap{{U::frigate, 2}}));
  m._receive(c::sundar, U::corvette, 1);
  EXPECT_EQ(s.fleets.size(), 1u);
  EXPECT_EQ(s.fleets[0].count(U::corvette), 1);
  s.fleets[0].sailTo = p::sunIsland;  // a sailing fleet takes none
  m._receive(c::sundar, U::corvette, 1);
  EXPECT_EQ(s.fleets.size(), 2u);

  // Aircraft: a wing whose base has room, else a new wing at a base with room, else the depot.
  w.build(p::arvCapital, B::airBase, 1);  // room for 60
  m._receive(kMe, U::fighterGen4, 50);
  ASSERT_EQ(s.airWings.size(), 1u);
  EXPECT_EQ(s.airWings[0].base, p::arvCapital);
  m._receive(kMe, U::fighterGen4, 50);  // the whole batch joins while there is any room
  // The wing held 50 of 60, yet all 50 new aircraft joined, giving 100. A batch is not split, so a
  // base can end above its capacity, and after that the next 5 go to the depot.
  EXPECT_EQ(s.airWings[0].count(U::fighterGen4), 100);
  EXPECT_EQ(m.aircraftAt(p::arvCapital), 100);
  m._receive(kMe, U::fighterGen4, 5);
  EXPECT_EQ(w.country(kMe).depotCount(U::fighterGen4), 5);
  // Reconnaissance drones take no room; a ready air base abroad gives 60 more.
  s.airWings[0].add(U::reconDrone, 30);
  EXPECT_EQ(m.aircraftAt(p::arvCapital), 100);
  s.bases.emplace_back(42, kMe, c::sundar, p::sunWest, BaseKind::air, 0);
  EXPECT_EQ(m.airBaseCapacity(p::sunWest), 60);
  // Capacity belongs to the province: the base abroad adds room at sunWest and leaves the capital
  // at 60, however many aircraft stand there.
  EXPECT_EQ(m.airBaseCapacity(p::arvCapital), 60);

  // Expendables go to the depot, and back there from a wing at the next daily step.
  m._receive(kMe, U::loiteringMunition, 40);
  EXPECT_EQ(w.country(kMe).depotCount(U::loiteringMunition), 40);
  // Put into the wing by hand, since _receive sends expendables to the depot. The daily step then
  // has something to move out.
  s.airWings[0].add(U::cruiseMissile, 8);
  m.dailyProduction();
  EXPECT_EQ(s.airWings[0].count(U::cruiseMissile), 0);
  EXPECT_EQ(w.country(kMe).depotCount(U::cruiseMissile), 8);
  m._receive(kMe, U::tankGen3, 3);
  EXPECT_EQ(w.country(kMe).depotCount(U::tankGen3), 3);
}

// The room is read from a per-type table of each era: it must come to the named
// effect's sum to the bit, over levels, worn buildings and types without room.
TEST(MilitaryProduction, AirBaseRoomIsTheBuildingsAirCapacityInEachEra) {
  const std::vector<BuildingInstance> none;
  const std::vector<BuildingInstance> one{{.type = B::airBase, .level = 1, .condition = 1}};
  // The hospital adds no room, and its wear must not matter. The air base alone gives 60 x 3 x
  // 0.37 = 66.6.
  const std::vector<BuildingInstance> worn{{.type = B::hospital, .level = 2, .condition = 0.5},
                                           {.type = B::airBase, .level = 3, .condition = 0.37}};
  // Two air bases in one province add up, each with its own level and wear: 12 + 42 = 54. The oil
  // field between them adds nothing.
  const std::vector<BuildingInstance> twice{{.type = B::airBase, .level = 2, .condition = 0.1},
                                            {.type = B::oilField, .level = 1, .condition = 1},
                                            {.type = B::airBase, .level = 1, .condition = 0.7}};
  const std::vector<BuildingInstance> noRoom{{.type = B::hospital, .level = 1, .condition = 1}};
  const std::tuple<const char*, const std::vector<BuildingInstance>*, double> cases[] = {
      {"none", &none, 0},
      {"one", &one, 60},
      {"worn", &worn, 60 * 3 * 0.37},
      {"twice", &twice, 60 * 2 * 0.1 + 60 * 1 * 0.7},
      {"noRoom", &noRoom, 0},
  };
  for (Era era : allValues<Era>()) {
    // Set before the world is built, so that the world is made and read under the same era; the
    // scope ends with each turn of the loop.
    ScopedEra scope(era);
    for (const auto& [name, buildings, modernRoom] : cases) {
      ProductionWorld w;
      ProvinceState& province = w.sim.state.provinces[static_cast<std::size_t>(p::arvCapital)];
      province.buildings = BuildingList(*buildings);
      EXPECT_EQ(w.military().airBaseCapacity(p::arvCapital), province.effect("airCapacity"))
          << toName(era) << " " << name;
      // The plain numbers in the table hold for the modern era. In the others the room is compared
      // with the summed effect alone.
      if (era == Era::modern) {
        EXPECT_EQ(w.military().airBaseCapacity(p::arvCapital), modernRoom) << name;
      }
    }
  }
}

// A delivery comes in once its day is today or past: on day 10 those for 10 and 9 arrive, and the
// one for 11 stays in the list.
TEST(MilitaryProduction, DeliveriesArriveOnTheirDay) {
  ProductionWorld w;
  GameState& s = w.sim.state;
  s.day = 10;
  CountryState& me = w.country(kMe);
  me.deliveries = {{.unit = U::tankGen3, .count = 1500, .arrivalDay = 10, .seller = -1},
                   {.unit = U::apc, .count = 4, .arrivalDay = 11, .seller = c::baltora},
                   {.unit = U::apc, .count = 2, .arrivalDay = 9, .seller = c::baltora}};
  w.military().dailyProduction();
  EXPECT_EQ(
      me.deliveries,
      (std::vector<ArmsDelivery>{{.unit = U::apc, .count = 4, .arrivalDay = 11, .seller = c::baltora}}));
  EXPECT_EQ(me.depotCount(U::tankGen3), 1500);
  EXPECT_EQ(me.depotCount(U::apc), 2);
  ASSERT_EQ(w.sim.notices.size(), 2u);
  // A seller of -1 reads as the world market, otherwise the seller's name is given. Notices follow
  // the order of the list, and a count of 2 uses the dual form in place of a numeral.
  EXPECT_EQ(w.sim.notices[0].text, "وصلت صفقة سلاح: 1,500 دبابة قتال (جيل 3) من السوق العالمي");
  EXPECT_EQ(w.sim.notices[1].text, "وصلت صفقة سلاح: ناقلتا جند مدرعتان من بالتورا");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
