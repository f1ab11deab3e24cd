// The computer's procurement (soldiers, own factories, computer sellers) and
// how it forms the depot's land units into armies.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "ai/ai_military_test_util.h"
#include "engine/war/military_system.h"
#include "rules/units.h"
#include "support/fixture_state.h"

namespace dravik {
// Checks how the planner turns money into soldiers, factory orders and foreign purchases, and how
// it turns the depot into armies. Each case starts from a fresh world with a well-funded country,
// changes a few things, calls the planner once and reads that country's training, production,
// deliveries, depot or armies. No day passes in between, so orders are still queued in full when
// they are counted.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;
using U = UnitType;
using B = BuildingType;

constexpr int kMe = c::baltora;

struct ProcureWorld : test::AiMilitaryWorld {
  ProcureWorld() {
    CountryState& me = country(kMe);
    me.gdp = 100'000;
    me.treasury = 100'000;
    me.population = 1'000'000;  // room for 25,000 soldiers
    me.budget.insertOrAssign(BudgetLine::defense, 0.02);
    // The three possible sellers get the same technology, bonus and money, so that only factories,
    // relations and being human tell them apart.
    for (const int seller : {c::kestria, c::sundar, c::arvand}) {
      for (TechBranch branch : allValues<TechBranch>()) country(seller).tech[branch] = 5;
      country(seller).armsBonus = 3;
      country(seller).gdp = 100'000;
      country(seller).treasury = 1'000;
    }
    // The planner's country matches the sellers in technology, so what it can build at home
    // depends on the factories a test gives it.
    for (TechBranch branch : allValues<TechBranch>()) me.tech[branch] = 5;
    me.armsBonus = 3;
  }
  CountryState& me() { return country(kMe); }
  std::int64_t trained() {
    std::int64_t n = 0;
    for (const TrainingBatch& b : me().training) n += b.soldiers;
    return n;
  }
  // Sums what is still to be delivered, including orders that were queued before the planner ran.
  std::int64_t ordered(UnitType type) {
    std::int64_t n = 0;
    for (const ProductionOrder& o : me().production)
      if (o.unit == type) n += o.remaining;
    return n;
  }
  // Keeps the order in which the deliveries were placed, which the purchase tests compare as well.
  std::vector<std::pair<UnitType, int>> bought() {
    std::vector<std::pair<UnitType, int>> out;
    for (const ArmsDelivery& d : me().deliveries) out.emplace_back(d.unit, d.seller);
    return out;
  }
  /// Depot units worth at least the desired power at no threat.
  void strong() {
    me().depot.insertOrAssign(U::tankGen4, 10'000);
    // The depot was written directly, so the stored power has to be dropped before it is read
    // again.
    sim.military().invalidatePower();
    // Confirms the precondition of the cases that rely on a strong country. A failure leaves only
    // this helper, not the test that called it.
    ASSERT_GE(sim.military().nationalPower(kMe), planner().desiredPower(kMe, 0));
  }
};

TEST(AiProcurement, DesiredPowerAndArmyLimit) {
  struct Case {
    double gdp;
    AiPersonality personality;
    double threat;
    double power;
    int armies;
  };
  // max(GDP / 1000, 1)^0.85 x 2.2 x (1 + threat) x personality; floor(sqrt(GDP / 1000) / 6 + 1) in 1..14.
  const Case cases[] = {
      {500, AiPersonality::trader, 0, 2.2 * 0.8, 1},
      {-5'000, AiPersonality::loyal, 0, 2.2, 1},
      {35'999, AiPersonality::opportunist, 1, std::pow(35.999, 0.85) * 2.2 * 2, 1},
      {36'000, AiPersonality::expansionist, 0, std::pow(36.0, 0.85) * 2.2 * 1.4, 2},
      {144'000, AiPersonality::superpower, 0.5, std::pow(144.0, 0.85) * 2.2 * 1.5 * 1.35, 3},
      {1'000'000, AiPersonality::isolationist, 3, std::pow(1000.0, 0.85) * 2.2 * 4 * 1.15, 6},
      {1e9, AiPersonality::mediator, 0, std::pow(1e6, 0.85) * 2.2, 14},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.gdp);
    ProcureWorld w;
    w.me().gdp = k.gdp;
    w.me().personality = k.personality;
    // The tolerance scales with the expected power. A GDP of 500 or of -5,000 falls back to the
    // base of 1, so what remains is 2.2 times the personality factor: 1.76 for the trader and 2.2
    // for the loyal one.
    EXPECT_NEAR(w.planner().desiredPower(kMe, k.threat), k.power, 1e-9 * k.power);
    // At 35,999 the formula gives just under 2 and is cut to 1, at 36,000 it gives exactly 2, and
    // at 144,000 it is 12 / 6 + 1 = 3. A GDP of 1e9 would give 167 and is held at 14.
    EXPECT_EQ(w.planner()._maxArmies(kMe), k.armies);
  }
}

TEST(AiProcurement, WhenItBuysAtAll) {
  struct Case {
    const char* name;
    std::function<void(ProcureWorld&)> setUp;
    bool buys;
  };
  // War overrides the check for sufficient strength but not the one for money: 1.5 % of a GDP of
  // 100,000 is 1,500, which is enough, while 1,499 stops everything even at war.
  const Case cases[] = {
      {"weak in peace", [](ProcureWorld&) {}, true},
      {"strong in peace", [](ProcureWorld& w) { w.strong(); }, false},
      {"strong at war",
       [](ProcureWorld& w) {
         w.strong();
         w.war(c::kestria, kMe);
       },
       true},
      {"treasury below 1.5 % of GDP",
       [](ProcureWorld& w) {
         w.war(c::kestria, kMe);
         w.me().treasury = 1'499;
       },
       false},
      {"treasury at 1.5 % of GDP",
       [](ProcureWorld& w) {
         w.war(c::kestria, kMe);
         w.me().treasury = 1'500;
       },
       true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ProcureWorld w;
    k.setUp(w);
    // The whole state is saved as text, so a planner that declines to buy must leave no trace
    // anywhere, not just in the training list.
    const std::string before = w.saved();
    w.planner().procure(kMe, 0);
    EXPECT_EQ(w.trained() > 0, k.buys);
    if (!k.buys) {
      EXPECT_EQ(w.saved(), before);
    }
  }
}

TEST(AiProcurement, SoldiersTrainedTowardsTheManpowerCap) {
  struct Case {
    double population;  // the cap is 2.5 % of it
    std::int64_t serving;
    std::int64_t trained;
  };
  // A population of 10,000,000 gives a cap of 250,000, so a batch is 20,000 and training stops
  // from 175,000 serving. A population of 100,000 gives a cap of 2,500: with 1,000 serving, the
  // remaining gap of 1,500 is trained in one go.
  const Case cases[] = {
      {1'000'000, 0, 2'000},          // 8 % of 25,000 is less than the least batch
      {10'000'000, 0, 20'000},        // 8 % of the cap
      {10'000'000, 174'999, 20'000},  // just under 70 % of the cap
      {10'000'000, 175'000, 0},       // at 70 %
      {100'000, 1'000, 1'500},        // the whole gap, smaller than the least batch
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.population << " " << k.serving);
    ProcureWorld w;
    w.me().population = k.population;
    // A hundred times the usual treasury, so that money does not cut the largest batch short.
    w.me().treasury = 10'000'000;
    w.war(c::kestria, kMe);  // so that the soldiers already serving never make it strong enough
    // Infantry waiting in the depot counts as serving, so no army has to be set up for this.
    if (k.serving > 0) w.me().depot.insertOrAssign(U::infantry, k.serving);
    w.planner().procure(kMe, 0);
    EXPECT_EQ(w.trained(), k.trained);
  }
}

TEST(AiProcurement, OwnFactoryOrders) {
  struct Case {
    const char* name;
    std::function<void(ProcureWorld&)> setUp;
    UnitType type;
    std::int64_t ordered;
  };
  // With a batch of 200 the limit is 400 waiting. An order of 401 blocks a new one and the sum
  // stays at 401, while 400 is not above the limit and grows to 600.
  const Case cases[] = {
      {"land units up to 200 at a time", [](ProcureWorld&) {}, U::tankGen3, 200},
      {"ships one at a time", [](ProcureWorld&) {}, U::frigate, 1},
      {"more than twice the batch still waiting",
       [](ProcureWorld& w) {
         w.me().production.push_back(ProductionOrder{.unit = U::tankGen3, .remaining = 401});
       },
       U::tankGen3, 401},
      {"twice the batch still waiting",
       [](ProcureWorld& w) {
         w.me().production.push_back(ProductionOrder{.unit = U::tankGen3, .remaining = 400});
       },
       U::tankGen3, 600},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ProcureWorld w;
    w.me().treasury = 1'000'000;  // enough for a warship after the land and air rows
    w.build(p::balCapital, B::armorFactory, 3);
    w.build(p::balDelta, B::shipyard, 3);
    // Runs after the factories are built, so a case may add to the production queue of a country
    // that is able to produce.
    k.setUp(w);
    w.planner().procure(kMe, 0);
    EXPECT_EQ(w.ordered(k.type), k.ordered);
    // What its own factories can make is not bought abroad as well.
    EXPECT_TRUE(w.bought().empty());
  }
}

TEST(AiProcurement, PurchasesFromComputerSellers) {
  struct Case {
    const char* name;
    std::vector<int> factories;  // countries with an armour factory
    std::vector<std::pair<int, double>> relations;
    int seller;  // of the tanks, -1 for none
  };
  // Among sellers that can deliver, the better relation wins: 50 beats 20 although Kestria comes
  // first in the atlas. Only a tie falls back to that order. The human country gets no request
  // even with a relation of 80.
  const Case cases[] = {
      {"the first computer seller", {c::kestria, c::sundar}, {{c::kestria, 20}, {c::sundar, 50}}, c::sundar},
      {"equal relations keep the atlas order",
       {c::kestria, c::sundar},
       {{c::kestria, 20}, {c::sundar, 20}},
       c::kestria},
      {"a human seller is never asked", {c::arvand}, {{c::arvand, 80}}, -1},
      {"nobody to sell", {}, {}, -1},
  };
  // Indexed by country number, so the entries must stay in the order of the countries: Arvand,
  // Baltora, Kestria, Sundar.
  const int provinceOf[] = {p::arvCapital, p::balCapital, p::kesCapital, p::sunWest};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ProcureWorld w;
    for (const int f : k.factories) w.build(provinceOf[f], B::armorFactory, 3);
    for (const auto& [other, relation] : k.relations) w.s().setRelation(kMe, other, relation);
    // The constructor gave this country full technology. Clearing it here rules out home
    // production and forces the planner to look abroad.
    w.me().tech.clear();  // nothing of its own
    w.planner().procure(kMe, 0);
    // Other kinds of unit may be bought in the same call, so only the two tank rows are compared.
    std::vector<std::pair<UnitType, int>> tanks;
    for (const auto& row : w.bought())
      if (row.first == U::tankGen4 || row.first == U::tankGen3) tanks.push_back(row);
    if (k.seller < 0) {
      EXPECT_TRUE(tanks.empty());
    } else {
      const std::vector<std::pair<UnitType, int>> expected{{U::tankGen4, k.seller}, {U::tankGen3, k.seller}};
      EXPECT_EQ(tanks, expected);
    }
    EXPECT_TRUE(w.me().production.empty());
  }
}

// In 1200 a khanate spends most on its two cavalry rows: the second batch would cost
// more than is left, and a batch is bought whole or not at all.
TEST(AiProcurement, KhanateRidesAndBuysOnlyWholeBatches) {
  for (const char* government : {"khanate", "kingdom"}) {
    SCOPED_TRACE(government);
    test::AiMilitaryWorld w(fixtureState("medieval1200"));
    const int buyer = fixture::kingdom::kesh;
    const int seller = fixture::kingdom::baltar;
    CountryState& me = w.country(buyer);
    me.government = government;
    me.gdp = 100'000;
    CountryState& maker = w.country(seller);
    for (TechBranch branch : allValues<TechBranch>()) maker.tech[branch] = 5;
    maker.gdp = 100'000;
    maker.budget.insertOrAssign(BudgetLine::defense, 0.02);
    w.s().setRelation(buyer, seller, 50);
    // The factory kind is looked up from the unit's definition, so the seller can make both units
    // whatever building they need.
    for (const U type : {U::tankGen4, U::tankGen3}) w.build(p::balCapital, unitDef(type).factory, 3);
    // The treasury is derived from the current unit prices, so the case keeps its proportions if
    // the prices change. The prices are read only after the buyer's government and GDP are set.
    const double cheaper = std::min(w.sim.military().unitCost(buyer, U::tankGen4),
                                    w.sim.military().unitCost(buyer, U::tankGen3));
    me.treasury = 1'000 * cheaper;  // batches well below 200
    w.planner().procure(buyer, 0);
    std::vector<UnitType> tanks;
    for (const ArmsDelivery& d : me.deliveries)
      if (d.unit == U::tankGen4 || d.unit == U::tankGen3) tanks.push_back(d.unit);
    // The two governments differ in nothing else, so the missing second row comes from how a
    // khanate divides its money.
    const std::vector<UnitType> expected = std::string(government) == "khanate"
                                               ? std::vector<UnitType>{U::tankGen4}
                                               : std::vector<UnitType>{U::tankGen4, U::tankGen3};
    EXPECT_EQ(tanks, expected);
  }
}

// ---- organisation -----------------------------------------------------------------------------

struct Formation {
  int province;
  UnitMap units;
};

TEST(AiOrganize, FormsOrReinforces) {
  struct Case {
    const char* name;
    std::function<void(ProcureWorld&)> setUp;
    std::vector<Formation> armies;  // of the country afterwards, in order
    UnitMap depot;
  };
  // Exactly the 3,000 soldiers an army needs, with tanks to go along and fighters that must stay
  // behind because only land units are formed into armies.
  const UnitMap reserve{{U::infantry, 3'000}, {U::tankGen4, 40}, {U::fighterGen4, 5}};
  const UnitMap landPart{{U::infantry, 3'000}, {U::tankGen4, 40}};
  const UnitMap small{{U::infantry, 1'000}};
  const UnitMap big{{U::infantry, 9'000}};
  // The small army after taking in the land part of the reserve: 1,000 + 3,000 infantry and the 40
  // tanks.
  const UnitMap grown{{U::infantry, 4'000}, {U::tankGen4, 40}};
  const Case cases[] = {
      {"an army at the capital from the land units",
       [](ProcureWorld&) {},
       {{p::balCapital, landPart}},
       {{U::fighterGen4, 5}}},
      {"too few soldiers, whatever the tanks",
       [](ProcureWorld& w) { w.me().depot.insertOrAssign(U::infantry, 2'999); },
       {},
       {{U::infantry, 2'999}, {U::tankGen4, 40}, {U::fighterGen4, 5}}},
      {"an occupied capital gathers at the first own province",
       [](ProcureWorld& w) { w.occupy(p::balCapital, c::arvand); },
       {{p::balNorth, landPart}},
       {{U::fighterGen4, 5}}},
      {"at the limit the weakest is reinforced",
       [&](ProcureWorld& w) {
         // A GDP of 1,000 lowers the limit to one army, since 1 / 6 + 1 is cut to 1. The usual
         // 100,000 allows two, which is why the cases above can form a new one.
         w.me().gdp = 1'000;
         w.add(1, kMe, p::balEast, big);
         w.add(2, kMe, p::balWoods, small);
       },
       {{p::balEast, big}, {p::balWoods, grown}},
       {{U::fighterGen4, 5}}},
      {"at the limit, not while the weakest stands on foreign land",
       [&](ProcureWorld& w) {
         w.me().gdp = 1'000;
         w.add(1, kMe, p::balEast, big);
         w.add(2, kMe, p::arvCape, small);
       },
       {{p::balEast, big}, {p::arvCape, small}},
       reserve},
      {"at the limit, not while the weakest is at sea",
       [&](ProcureWorld& w) {
         w.me().gdp = 1'000;
         // The army stands on its own soil, so the sea target alone has to keep the reinforcements
         // back.
         w.add(1, kMe, p::balEast, small).seaTarget = p::sunIsland;
       },
       {{p::balEast, small}},
       reserve},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ProcureWorld w;
    // The reserve is put in before the case's own set-up, which may then change single entries of
    // it.
    w.me().depot = reserve;
    k.setUp(w);
    w.planner().organize(kMe);
    std::vector<Army*> mine = w.sim.index.armiesOf(kMe);
    // Stops here on a different number of armies, because the loop below uses the same index for
    // both lists.
    ASSERT_EQ(mine.size(), k.armies.size());
    for (std::size_t i = 0; i < mine.size(); ++i) {
      EXPECT_EQ(mine[i]->province, k.armies[i].province);
      EXPECT_EQ(mine[i]->units, k.armies[i].units);
    }
    // Together with the armies this accounts for the whole reserve: what joined an army has left
    // the depot, and the rest is still there.
    EXPECT_EQ(w.me().depot, k.depot);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
