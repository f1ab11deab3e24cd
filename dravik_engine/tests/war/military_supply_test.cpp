// The daily upkeep and readiness of the armed forces, the supply of armies on
// land, the goods of an air sortie and expended weapons.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/sim.h"
#include "engine/war/military_system.h"
#include "engine/war/supply_system.h"
#include "rules/units.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"
#include "war/military_test_util.h"

namespace dravik {
// Checks how the armed forces are paid for, how ready they are and how well their armies are
// supplied. One world gives a country forces of a known daily cost and reads the readiness target
// back after a day of upkeep. Another turns the map into a single line of provinces, so that hops
// to a supply source can be counted by hand. Supply tests change owners, treaties, bases or
// stocks, then rebuild the index and run one supply update. The last tests cover the length of a
// provisions period, the goods an air sortie uses and the spending of stored weapons.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;
using U = UnitType;

constexpr int kMe = c::arvand;

// ---- upkeep ----------------------------------------------------------------------------------

struct UpkeepWorld {
  Sim sim{fixtureState(), nullptr};
  CountryState& me() { return sim.state.countries[kMe]; }
  CountryState& other() { return sim.state.countries[c::baltora]; }

  /// Gives the country forces whose daily upkeep is `cost`, a defence budget
  /// paying `budgetShare` of it, and the day's taxes.
  void setUp(CountryState& country, double budgetShare, double treasury, double taxes = 10) {
    // A unit in the depot costs 5 % of its yearly upkeep, spread over 365 days.
    const double perDay = unitDef(U::tankGen3).upkeep / 365 * 0.05;  // one tank in the depot
    country.depot[U::tankGen3] = 1000;
    cost = perDay * 1000;
    country.gdp = 1'000'000;
    // The budget line is a yearly share of GDP, so the daily cost is multiplied by 365 and divided
    // by GDP. The line then yields budgetShare × cost per day.
    country.budget.insertOrAssign(BudgetLine::defense, budgetShare * cost * 365 / country.gdp);
    country.treasury = treasury;
    country.ledger.insertOrAssign("taxes", taxes);
    country.readiness = 50;
  }
  // Undoes one day of readiness change, which closes 2 % of the gap to the target. A target of 90
  // moves readiness from 50 to 50.8, and 50 + 0.8 / 0.02 gives 90 again. It holds just for a
  // single upkeep day started at 50.
  double target(const CountryState& country) const { return 50 + (country.readiness - 50) / 0.02; }
  double cost = 0;
};

// The defence budget pays half of the cost in each case, so coverage starts at 0.5 and reaches 1
// when the treasury adds the rest. That takes a human player, the setting switched on, a call that
// allows it, and money beyond three days of taxes: with taxes of 10, a treasury of 30 gives
// nothing.
TEST(MilitaryUpkeep, TreasuryCoversWhatTheDefenceBudgetLeavesOpenForHumans) {
  struct Case {
    const char* name;
    bool human;
    double treasury;
    bool treasuryUpkeep;
    bool fromTreasury;
    double coverage;
  };
  const Case cases[] = {
      {"human with money", true, 1000, true, true, 1},
      {"computer with money", false, 1000, true, true, 0.5},
      {"human at three days of taxes", true, 30, true, true, 0.5},
      {"human, treasury upkeep switched off", true, 1000, false, true, 0.5},
      {"warm-up of the world build", true, 1000, true, false, 0.5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    UpkeepWorld w;
    // Making Mirel the player's country turns Arvand into a computer country.
    w.sim.state.player = k.human ? kMe : c::mirel;
    w.sim.state.settings.treasuryUpkeep = k.treasuryUpkeep;
    w.setUp(w.me(), 0.5, k.treasury);
    w.sim.military().dailyUpkeep(k.fromTreasury);
    // What the treasury adds: half the cost at coverage 1, nothing at 0.5.
    const double paid = (k.coverage - 0.5) * w.cost;
    // The ledger books the full upkeep even when part of it goes unpaid; the treasury's share has
    // its own entry.
    EXPECT_NEAR(w.me().ledger.at("militaryUpkeep"), -w.cost, 1e-9);
    EXPECT_NEAR(w.me().ledger.at("militaryTreasury"), -paid, 1e-9);
    EXPECT_NEAR(w.me().treasury, k.treasury - paid, 1e-9);
    EXPECT_NEAR(w.target(w.me()), 45 + 45 * k.coverage, 1e-6);
  }
  // Coverage 1 gives target 90; half of it 67.5.
  EXPECT_EQ(45 + 45 * 1.0, 90);
  EXPECT_EQ(45 + 45 * 0.5, 67.5);
}

// A budget that pays the full cost gives a target of 90 before any cut. The limit is strict: a
// relation of exactly -30 costs nothing, while -30.5 costs 35 and leaves 55.
TEST(MilitaryUpkeep, ArmsFromHostileSuppliersCutTheTarget) {
  struct Case {
    const char* name;
    double relation;
    bool atWar;
    double cut;
  };
  const Case cases[] = {
      {"supplier at war with us", 0, true, 35},
      {"supplier at relation -30", -30, false, 0},
      {"supplier below -30", -30.5, false, 35},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    UpkeepWorld w;
    GameState& s = w.sim.state;
    w.setUp(w.me(), 1, 0);
    w.me().armsImport = 200;
    // The whole import of 200 comes from Baltora, so the cut is the one for full dependence on a
    // hostile supplier.
    w.me().suppliers[c::baltora] = 200;
    s.setRelation(kMe, c::baltora, k.relation);
    if (k.atWar) {
      // The relation stays at 0 in this case, so the war alone must cause the cut.
      War war;
      war.id = 1;
      war.attackers = {c::baltora};
      war.defenders = {kMe};
      s.wars.push_back(war);
    }
    w.sim.military().dailyUpkeep();
    EXPECT_NEAR(w.target(w.me()), 90 - k.cut, 1e-6);
  }
}

// ---- supply ----------------------------------------------------------------------------------

// The fixture's provinces rewired into one line 0 - 1 - 2 - ... - 23, all Arvand's;
// its capital is province 1, so province k lies |k - 1| hops away.
struct SupplyWorld {
  SupplyWorld()
      : sim(test::worldOn(test::fixtureAtlasEdited([](std::vector<ProvinceDef>& provinces) {
              for (std::size_t i = 0; i < provinces.size(); ++i) {
                // The fixture's own links are cleared first, otherwise shortcuts would remain and
                // the hop counts would be wrong.
                provinces[i].neighbors.clear();
                if (i > 0) provinces[i].neighbors.push_back(static_cast<int>(i) - 1);
                if (i + 1 < provinces.size()) provinces[i].neighbors.push_back(static_cast<int>(i) + 1);
              }
            })),
            nullptr) {
    for (ProvinceState& province : sim.state.provinces) province.owner = kMe;
    // Ample fuel and munitions keep shortages out of the distance tests.
    me().stock[enumIndex(Good::fuel)] = 1000;
    me().stock[enumIndex(Good::munitions)] = 1000;
    sim.index.rebuild();
  }
  CountryState& me() { return sim.state.countries[kMe]; }
  Army& army(int province, UnitMap units = {{U::infantry, 100}}) {
    Army& a = sim.state.armies.emplace_back(sim.state.newId(), kMe, "جيش", province, std::move(units));
    // Starts at a level that the distance rule does not give in these tests, so an army the update
    // passes over can be recognised.
    a.supply = 0.5;
    return a;
  }
  // Rebuilds the index first because tests edit owners and armies directly. It takes an id rather
  // than a reference, since adding another army may move the stored ones.
  double supplyAfterUpdate(std::int64_t id) {
    sim.index.rebuild();
    sim.military().updateSupply();
    return sim.index.armyById(id)->supply;
  }
  Sim sim;
};

// Supply is full up to two hops and then falls by 0.07 per hop: 1.05 - 0.07 × (hops - 2), so three
// hops give 0.98 and fourteen give 0.21. Fifteen hops would give 0.14 and fall to the 0.15 of an
// army out of reach. On enemy land beside a province at 0.98 the level is 0.84, two steps lower.
// Ten logistics units among 100 infantry multiply the result by 1.3, capped at 1.
TEST(MilitarySupply, DistanceToTheSourcesOverPassableLand) {
  struct Case {
    const char* name;
    int province;
    int enemyAt;  // a province Baltora holds, -1 none
    std::int64_t logistics;
    double supply;
  };
  const Case cases[] = {
      {"at the capital", 1, -1, 0, 1},
      {"two hops", 3, -1, 0, 1},
      {"three hops", 4, -1, 0, 0.98},
      {"fourteen hops", 15, -1, 0, 0.21},
      {"beyond the reach", 16, -1, 0, 0.15},
      {"on enemy land next to three hops", 5, 5, 0, 0.84},
      {"cut off behind enemy land", 7, 6, 0, 0.15},
      {"logistics at fourteen hops", 15, -1, 10, 0.21 * 1.3},
      {"logistics never lift above 1", 4, -1, 10, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SupplyWorld w;
    if (k.enemyAt >= 0) w.sim.state.provinces[static_cast<std::size_t>(k.enemyAt)].owner = c::baltora;
    UnitMap units{{U::infantry, 100}};
    if (k.logistics > 0) units[U::logistics] = k.logistics;
    const std::int64_t id = w.army(k.province, units).id;
    EXPECT_NEAR(w.supplyAfterUpdate(id), k.supply, 1e-9);
  }
}

TEST(MilitarySupply, AlliesAndAccessCarryTheSpreadNeutralLandStopsIt) {
  struct Case {
    const char* name;
    TreatyType treaty;
    bool passes;
  };
  for (const Case& k : {Case{"defence pact", TreatyType::defensePact, true},
                        Case{"military access", TreatyType::militaryAccess, true},
                        Case{"free trade", TreatyType::freeTrade, false}}) {
    SCOPED_TRACE(k.name);
    SupplyWorld w;
    GameState& s = w.sim.state;
    for (int i = 3; i <= 10; ++i) s.provinces[static_cast<std::size_t>(i)].owner = c::baltora;
    Treaty treaty;
    treaty.id = 70;
    treaty.type = k.treaty;
    treaty.a = kMe;
    treaty.b = c::baltora;
    s.treaties.push_back(treaty);
    // Treaties pushed straight into the list need this call, so that lookups do not work from an
    // outdated view.
    s.invalidateTreaties();
    // Province 11 is 10 hops through Baltora, or cut off without passage.
    const std::int64_t id = w.army(11).id;
    // With passage the ten hops give 1.05 - 0.56 = 0.49.
    EXPECT_NEAR(w.supplyAfterUpdate(id), k.passes ? 1.05 - 0.07 * 8 : 0.15, 1e-9);
  }
  SupplyWorld w;
  // Land without an owner blocks the spread as well: over open land province 6 would be five hops
  // away and get 0.84.
  w.sim.state.provinces[5].owner = -1;
  const std::int64_t id = w.army(6).id;
  EXPECT_NEAR(w.supplyAfterUpdate(id), 0.15, 1e-9);
}

TEST(MilitarySupply, SourcesBesideTheCapital) {
  // The capital lost: the first province held serves, but only while there is no other source.
  SupplyWorld w;
  w.sim.state.provinces[1].owner = c::baltora;
  const std::int64_t first = w.army(0).id;
  EXPECT_EQ(w.supplyAfterUpdate(first), 1);
  w.sim.state.provinces[20].buildings.push_back(BuildingInstance{.type = BuildingType::armyBase});
  const std::int64_t nearHub = w.army(17).id;
  EXPECT_NEAR(w.supplyAfterUpdate(nearHub), 0.98, 1e-9);
  EXPECT_EQ(w.sim.index.armyById(first)->supply, 0.15);

  // A ready base abroad serves while its host is not at war with us.
  struct Case {
    const char* name;
    int readyDay;
    bool hostAtWar;
    double supply;
  };
  // The world is at day 0, so a base ready on day 5 does not serve yet. Province 21 is beyond the
  // capital's reach, which means that a level of 1 can come just from the base next door in
  // province 22.
  for (const Case& k : {Case{"ready base", 0, false, 1}, Case{"base not ready", 5, false, 0.15},
                        Case{"host at war", 0, true, 0.15}}) {
    SCOPED_TRACE(k.name);
    SupplyWorld abroad;
    GameState& s = abroad.sim.state;
    s.provinces[22].owner = s.provinces[23].owner = c::baltora;
    s.bases.emplace_back(80, kMe, c::baltora, 22, BaseKind::army, k.readyDay);
    if (k.hostAtWar) {
      War war;
      war.id = 81;
      war.attackers = {kMe};
      war.defenders = {c::baltora};
      s.wars.push_back(war);
    }
    const std::int64_t id = abroad.army(21).id;  // 20 hops from the capital
    EXPECT_EQ(abroad.supplyAfterUpdate(id), k.supply);
  }
}

// The army stands at the capital, so distance gives 1 and the shortages show alone. Fuel for less
// than three days multiplies by 0.6, munitions down to 1 by 0.85, provisions below a fifth of the
// period by 0.85 and none left by 0.5. The factors combine: 0.6 × 0.85 × 0.5 = 0.255. An army
// whose provisions are uncounted takes no cut for them.
TEST(MilitarySupply, FuelMunitionsAndProvisions) {
  struct Case {
    const char* name;
    double fuelStock;
    double fuelNeed;
    double munitions;
    double provisions;
    double supply;
  };
  // Must equal the period under default settings, since the provisions cases are fractions of it:
  // a fifth is 12 days, and 11 already counts as low.
  const double period = 60;
  const Case cases[] = {
      {"never supplied abroad", 1000, 0, 1000, Army::kProvisionsUncounted, 1},
      {"provisions for a fifth of the period", 1000, 0, 1000, 0.2 * period, 1},
      {"provisions running low", 1000, 0, 1000, 0.2 * period - 1, 0.85},
      {"out of provisions", 1000, 0, 1000, 0, 0.5},
      {"fuel for exactly three days", 30, 10, 1000, Army::kProvisionsUncounted, 1},
      {"fuel for less than three days", 29, 10, 1000, Army::kProvisionsUncounted, 0.6},
      {"munitions at 1", 1000, 0, 1, Army::kProvisionsUncounted, 0.85},
      {"everything short", 0, 10, 0, 0, 0.6 * 0.85 * 0.5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SupplyWorld w;
    w.me().stock[enumIndex(Good::fuel)] = k.fuelStock;
    w.me().stock[enumIndex(Good::munitions)] = k.munitions;
    w.me().militaryFuel = k.fuelNeed;
    Army& army = w.army(1);
    army.provisions = k.provisions;
    const std::int64_t id = army.id;
    EXPECT_NEAR(w.supplyAfterUpdate(id), k.supply, 1e-9);
  }
  // The lowest level is 0.1, and armies at sea keep theirs.
  SupplyWorld w;
  w.me().militaryFuel = 10;
  w.me().stock = {};
  // Fifteen hops give 0.15, and the three shortages would bring that down to about 0.04, so the
  // lower limit takes over.
  Army& low = w.army(16);
  low.provisions = 0;
  const std::int64_t lowId = low.id;
  Army& sailing = w.army(1);
  // A sea target takes the army out of the update, so it keeps the 0.5 it was created with.
  sailing.seaTarget = 3;
  const std::int64_t sailingId = sailing.id;
  EXPECT_EQ(w.supplyAfterUpdate(lowId), 0.1);
  EXPECT_EQ(w.sim.index.armyById(sailingId)->supply, 0.5);
}

TEST(MilitarySupply, PeriodOfProvisions) {
  struct Case {
    std::int64_t supplyDays;
    double minutesPerDay;
    int period;
  };
  // A period set in days wins over the pace of the game. Otherwise it is 360 divided by the
  // minutes per day: 10 gives 36, and 48 gives 7.5, rounded to 8. Results below 5 are raised to 5,
  // as 100 minutes (3.6) shows, and with no pace set the period is 60.
  for (const Case& k : {Case{0, 0, 60}, Case{12, 10, 12}, Case{0, 10, 36}, Case{0, 100, 5}, Case{0, 120, 5},
                        Case{0, 48, 8}}) {
    Sim sim(fixtureState(), nullptr);
    sim.state.settings.supplyDays = k.supplyDays;
    sim.state.settings.minutesPerDay = k.minutesPerDay;
    EXPECT_EQ(sim.supply().period(), k.period) << k.supplyDays << " " << k.minutesPerDay;
  }
}

TEST(MilitarySupply, SortieSuppliesAndExpendedWeapons) {
  Sim sim(fixtureState(), nullptr);
  const AirWing wing(1, kMe, p::arvCapital, AirMission::strike,
                     UnitMap{{U::fighterGen4, 10}, {U::bomber, 2}});
  const GoodMap bill = sim.military().sortieSupplies(wing);
  EXPECT_EQ(bill.size(), 2u);
  // Ten fighters at 0.03 and two bombers at 0.1 make 0.5, times 6 gives 3 of fuel. The fallback of
  // -1 makes a missing entry fail instead of passing as zero.
  EXPECT_NEAR(bill.valueOr(Good::fuel, -1), 6 * (10 * 0.03 + 2 * 0.1), 1e-12);
  EXPECT_NEAR(bill.valueOr(Good::munitions, -1), 0.05 * 12, 1e-12);
  const GoodMap empty = sim.military().sortieSupplies(AirWing(2, kMe, p::arvCapital));
  // A wing without aircraft still lists fuel, at zero, but has no munitions entry.
  EXPECT_EQ(empty, (GoodMap{{Good::fuel, 0.0}}));

  CountryState& me = sim.state.countries[kMe];
  me.depot[U::cruiseMissile] = 3;
  // Asked for five with three in store, it spends the three and returns that number, so a caller
  // must use the result and not its request.
  EXPECT_EQ(sim.military().expend(kMe, U::cruiseMissile, 5), 3);
  EXPECT_EQ(me.depotCount(U::cruiseMissile), 0);
  // The entry itself is removed at zero, not kept with a count of 0.
  EXPECT_FALSE(me.depot.get(U::cruiseMissile));
  EXPECT_EQ(sim.military().expend(kMe, U::cruiseMissile, 5), 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
