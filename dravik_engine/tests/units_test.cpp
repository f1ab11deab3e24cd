/*
 * Pins the unit catalogue and the combat matrix in both eras: sample rows, key order, the medieval
 * overrides, retired types, and the lists by domain and by army branch. The accessors take no era
 * argument and read the calling thread's current one, so a test opens a ScopedEra before asking,
 * and the earlier era returns when it closes. The medieval table is the modern one with sixteen
 * rows replaced in place. Giving a type a medieval row or taking it away therefore touches several
 * tests at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <thread>

#include "rules/era.h"
#include "rules/medieval_units.h"
#include "rules/units.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using U = UnitType;

// Lists the map's keys as iteration meets them, so comparing the result with a vector checks the
// order as well as the content.
std::vector<UnitType> keysOf(const UnitDefMap& map) {
  std::vector<UnitType> keys;
  for (const auto& [type, def] : map) keys.push_back(type);
  return keys;
}

// clang-format off
const std::vector<UnitType> kModernKeyOrder = {
    U::infantry, U::specialForces, U::apc, U::ifv, U::tankGen3, U::tankGen4, U::selfPropelledGun,
    U::rocketLauncher, U::shortRangeAirDefense, U::longRangeAirDefense, U::missileDefense,
    U::electronicWarfare, U::engineers, U::logistics, U::fighterGen4, U::fighterGen45, U::fighterGen5,
    U::groundAttack, U::bomber, U::awacs, U::tanker, U::transportAircraft, U::attackHelicopter,
    U::transportHelicopter, U::reconDrone, U::combatDrone, U::loiteringMunition, U::patrolBoat, U::corvette,
    U::frigate, U::destroyer, U::submarine, U::nuclearSubmarine, U::carrier, U::amphibiousShip,
    U::minesweeper, U::supplyShip, U::shortRangeBallistic, U::mediumRangeBallistic, U::cruiseMissile,
    U::hypersonicMissile, U::antiShipMissile, U::interceptor, U::abmInterceptor, U::icbm, U::manpadsInfantry,
    U::aaVehicle, U::spySatellite, U::commsSatellite, U::navSatellite
};
// clang-format on
// clang-format off
const std::vector<UnitType> kMedievalOverrideOrder = {
    U::infantry, U::ifv, U::apc, U::specialForces, U::tankGen3, U::tankGen4, U::selfPropelledGun,
    U::engineers, U::rocketLauncher, U::logistics, U::patrolBoat, U::corvette, U::frigate, U::destroyer,
    U::amphibiousShip, U::supplyShip
};
// clang-format on
// A row's figures as the catalogue lists them, for spot checks of both eras.
struct RowCase {
  // Not a column of the row but the era to switch to before the lookup, as the same type may have
  // a different row in each era.
  Era era;
  UnitType type;
  const char* name;
  const char* plural;
  UnitDomain domain;
  CombatClass combatClass;
  BuildingType factory;
  int crew;
  int minTech;
  int factoryLevel;
  // Compared with EXPECT_EQ, so with no tolerance: the table must hold the very same double as the
  // literal written in the case.
  double cost, upkeep, buildDays;
  double attack, airDefense, naval, toughness, range, strike, interception, evasion, fuel;
  int transport, deckCapacity;
  bool expendable;
};

// Each case is looked up under its own era and compared field by field. The braces fill RowCase by
// position, so swapping two neighbours of one type in the struct, such as cost and upkeep, would
// still compile and mix up the figures.
TEST(UnitsCatalogue, RowsMatchTheirTables) {
  using D = UnitDomain;
  using C = CombatClass;
  using B = BuildingType;
  // clang-format off
  // era, type, name, plural, domain, class, factory, crew, minTech, factoryLevel, cost, upkeep, buildDays,
  // attack, airDefense, naval, toughness, range, strike, interception, evasion, fuel, transport, deck, expendable
  const RowCase cases[] = {
      {Era::modern, U::infantry, "جندي مشاة", "جنود", D::land, C::infantry, B::munitionsFactory, 1, 1, 1, 0.01, 0.03, 0.0005,
       0.0008, 0.00005, 0, 0.0012, 0, 0, 0, 0, 0, 0, 0, false},
      {Era::modern, U::tankGen4, "دبابة قتال حديثة (جيل 4)", "دبابات حديثة", D::land, C::armor, B::armorFactory, 3, 4, 1, 10, 0.8, 0.7,
       1.6, 0, 0, 1.5, 0, 0, 0, 0, 0.0005, 0, 0, false},
      {Era::modern, U::fighterGen5, "مقاتلة شبحية (جيل 5)", "مقاتلات شبحية", D::air, C::aircraft, B::aircraftFactory, 25, 5, 1, 110, 10, 1.5,
       3, 6, 0, 3, 6000, 2.5, 0, 0.5, 0.035, 0, 0, false},
      {Era::modern, U::loiteringMunition, "مسيرة انتحارية", "مسيرات انتحارية", D::air, C::drone, B::droneFactory, 0, 2, 1, 0.05, 0.002, 0.02,
       0.08, 0, 0, 0.01, 1500, 0.12, 0, 0, 0, 0, 0, true},
      {Era::modern, U::carrier, "حاملة طائرات", "حاملات طائرات", D::sea, C::ship, B::shipyard, 3000, 4, 1, 12000, 600, 1800,
       0, 2, 2, 25, 0, 0, 0, 0, 0.2, 0, 60, false},
      {Era::modern, U::amphibiousShip, "سفينة إنزال برمائي", "سفن إنزال", D::sea, C::ship, B::shipyard, 400, 3, 1, 1000, 50, 450,
       0, 0.5, 0.5, 4, 0, 0, 0, 0, 0.08, 2500, 0, false},
      {Era::modern, U::icbm, "صاروخ باليستي عابر للقارات", "صواريخ عابرة للقارات", D::missile, C::artillery, B::missileFactory, 0, 5, 1, 4000, 60, 240,
       0, 0, 0, 1, 20000, 60, 0, 0.6, 0, 0, 0, true},
      {Era::modern, U::manpadsInfantry, "سرية مشاة دفاع جوي", "سرايا مشاة دفاع جوي", D::land, C::airDefense, B::munitionsFactory, 40, 2, 2, 4, 0.5, 0.8,
       0.2, 0.6, 0, 0.5, 0, 0, 0.03, 0, 0, 0, 0, false},
      {Era::modern, U::engineers, "كتيبة هندسة", "كتائب هندسة", D::land, C::infantry, B::munitionsFactory, 400, 1, 2, 20, 1.5, 4,
       0.2, 0, 0, 0.6, 0, 0, 0, 0, 0, 0, 0, false},
      {Era::modern, U::navSatellite, "قمر ملاحة", "أقمار ملاحة", D::space, C::aircraft, B::spaceCenter, 15, 4, 1, 400, 15, 50,
       0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, false},
      {Era::medieval, U::frigate, "شيني حربي", "شواني حربية", D::sea, C::ship, B::shipyard, 200, 2, 1, 50, 4, 50,
       0.1, 0, 2.5, 2.5, 0, 0, 0, 0, 0, 0, 0, false},
      {Era::medieval, U::apc, "سرية رماة", "سرايا رماة", D::land, C::artillery, B::munitionsFactory, 100, 1, 1, 1, 0.09, 0.4,
       0.22, 0, 0, 0.12, 0, 0, 0, 0, 0, 0, 0, false},
      {Era::medieval, U::tankGen4, "سرية فرسان ثقيلة", "سرايا فرسان ثقيلة", D::land, C::armor, B::livestock, 40, 3, 1, 4.5, 0.45, 0.8,
       0.65, 0, 0, 0.6, 0, 0, 0, 0, 0, 0, 0, false},
      {Era::medieval, U::destroyer, "سفينة حربية كبيرة", "سفن حربية كبيرة", D::sea, C::ship, B::shipyard, 260, 4, 1, 150, 10, 110,
       0.4, 0, 5.5, 5, 0, 0, 0, 0, 0, 300, 0, false},
      {Era::medieval, U::logistics, "قافلة تموين", "قوافل تموين", D::land, C::infantry, B::livestock, 200, 1, 1, 4, 0.4, 1,
       0, 0, 0, 0.4, 0, 0, 0, 0, 0, 0, 0, false},
      // Not overridden: the modern row stands in the medieval table.
      {Era::medieval, U::fighterGen4, "مقاتلة (جيل 4)", "مقاتلات جيل 4", D::air, C::aircraft, B::aircraftFactory, 20, 3, 1, 60, 5, 1,
       1.5, 3, 0, 2, 1200, 1.2, 0, 0, 0.03, 0, 0, false},
  };
  // clang-format on
  for (const RowCase& c : cases) {
    ScopedEra era(c.era);
    SCOPED_TRACE(enumText(c.era) + " " + enumText(c.type));
    const UnitDef& def = unitDef(c.type);
    EXPECT_EQ(def.type, c.type);
    EXPECT_EQ(def.name, c.name);
    EXPECT_EQ(def.plural, c.plural);
    EXPECT_EQ(def.domain, c.domain);
    EXPECT_EQ(def.combatClass, c.combatClass);
    EXPECT_EQ(def.factory, c.factory);
    EXPECT_EQ(def.crew, c.crew);
    EXPECT_EQ(def.minTech, c.minTech);
    EXPECT_EQ(def.factoryLevel, c.factoryLevel);
    EXPECT_EQ(def.cost, c.cost);
    EXPECT_EQ(def.upkeep, c.upkeep);
    EXPECT_EQ(def.buildDays, c.buildDays);
    EXPECT_EQ(def.attack, c.attack);
    EXPECT_EQ(def.airDefense, c.airDefense);
    EXPECT_EQ(def.naval, c.naval);
    EXPECT_EQ(def.toughness, c.toughness);
    EXPECT_EQ(def.range, c.range);
    EXPECT_EQ(def.strike, c.strike);
    EXPECT_EQ(def.interception, c.interception);
    EXPECT_EQ(def.evasion, c.evasion);
    EXPECT_EQ(def.fuel, c.fuel);
    EXPECT_EQ(def.transport, c.transport);
    EXPECT_EQ(def.deckCapacity, c.deckCapacity);
    EXPECT_EQ(def.expendable, c.expendable);
  }
}

TEST(UnitsCatalogue, MaterialsKeepTheirListedOrder) {
  struct Case {
    Era era;
    UnitType type;
    // Pairs in a vector rather than a map, so that the listed order is part of what is compared.
    std::vector<std::pair<Good, double>> materials;
  };
  const Case cases[] = {
      {Era::modern, U::infantry, {}},
      {Era::modern, U::tankGen4, {{Good::steel, 0.07}, {Good::chips, 0.03}, {Good::electronics, 0.01}}},
      {Era::modern, U::nuclearSubmarine, {{Good::steel, 6}, {Good::chips, 2}, {Good::uranium, 2}}},
      {Era::medieval, U::infantry, {}},
      {Era::medieval, U::tankGen3, {{Good::lithium, 0.05}, {Good::steel, 0.003}}},
      {Era::medieval, U::rocketLauncher, {{Good::steel, 0.08}, {Good::copper, 0.3}}},
  };
  for (const Case& c : cases) {
    ScopedEra era(c.era);
    const auto& materials = unitDef(c.type).materials;
    // Copied into a vector because its == goes entry by entry: steel, chips, electronics does not
    // equal chips, steel, electronics even with the same amounts.
    std::vector<std::pair<Good, double>> got(materials.begin(), materials.end());
    EXPECT_EQ(got, c.materials) << enumText(c.era) << " " << enumText(c.type);
  }
}

// An empty description is a valid value and is pinned too. The medieval carrier has the modern
// text, as no medieval row replaces it, while the medieval frigate has a text where the modern one
// has none.
TEST(UnitsCatalogue, DescriptionsAndEmptyOnes) {
  struct Case {
    Era era;
    UnitType type;
    const char* description;
  };
  const Case cases[] = {
      {Era::modern, U::carrier, "قاعدة جوية عائمة تحمل 60 طائرة إلى أي مكان."},
      {Era::modern, U::commsSatellite, "+5% تنسيق الجيوش (حتى 3 أقمار)."},
      {Era::modern, U::apc, ""},
      {Era::modern, U::frigate, ""},
      {Era::medieval, U::frigate, "سفينة حربية بالمجاديف والأشرعة: تصدم وتقترب ليقفز رجالها إلى سفن العدو."},
      {Era::medieval, U::supplyShip, "تحمل الماء والطعام: تطيل مدى الأسطول."},
      {Era::medieval, U::carrier, "قاعدة جوية عائمة تحمل 60 طائرة إلى أي مكان."},
  };
  for (const Case& c : cases) {
    ScopedEra era(c.era);
    EXPECT_EQ(unitDef(c.type).description, c.description) << enumText(c.era) << " " << enumText(c.type);
  }
}

// Runs through both tables, so the medieval rows, replaced or not, must have both maps empty too,
// with the icbm as the one exception.
TEST(UnitsCatalogue, OnlyTheIcbmNeedsFurtherResearchAndBuildings) {
  for (Era e : allValues<Era>()) {
    ScopedEra era(e);
    for (const auto& [type, def] : unitDefs()) {
      if (type == U::icbm) continue;
      EXPECT_TRUE(def.needsTech.empty()) << enumText(type);
      EXPECT_TRUE(def.needsBuildings.empty()) << enumText(type);
    }
  }
  // Read after the loop's ScopedEra has closed, so in the thread's own era. The icbm has no
  // medieval row, so the figures are the same in either era.
  const UnitDef& icbm = unitDef(U::icbm);
  EXPECT_EQ(icbm.minTech, 5);
  EXPECT_EQ(icbm.factory, BuildingType::missileFactory);
  EXPECT_EQ(icbm.needsTech, (OrderedMap<TechBranch, int>{{TechBranch::space, 4}}));
  EXPECT_EQ(icbm.needsBuildings, (OrderedMap<BuildingType, int>{{BuildingType::icbmSilo, 1}}));
}

// The overrides list ifv before apc, the modern table apc before ifv. Both tables must show the
// second order, so an override has to replace the row under its existing key and not be removed
// and added again at the end.
TEST(UnitsCatalogue, BothErasHoldAllTypesInTheModernKeyOrder) {
  for (Era e : allValues<Era>()) {
    ScopedEra era(e);
    EXPECT_EQ(keysOf(unitDefs()), kModernKeyOrder) << enumText(e);
    for (const auto& [type, def] : unitDefs()) EXPECT_EQ(def.type, type);
  }
}

TEST(UnitsCatalogue, UnknownTypeIsRefused) {
  // With values counted from 0, the number of types is the first value that belongs to none of
  // them.
  const auto bogus = static_cast<UnitType>(enumCount<UnitType>);
  for (Era e : allValues<Era>()) {
    ScopedEra era(e);
    EXPECT_THROW(unitDef(bogus), std::out_of_range);
  }
}

// The override table is read directly, before any era is set; the ScopedEra is there for unitDef,
// which must then return the override's row.
TEST(MedievalUnits, OverridesAreSixteenRowsInTheirOwnOrder) {
  EXPECT_EQ(keysOf(medievalUnitOverrides()), kMedievalOverrideOrder);
  ScopedEra era(Era::medieval);
  for (const auto& [type, row] : medievalUnitOverrides()) {
    SCOPED_TRACE(enumText(type));
    EXPECT_EQ(unitDef(type).name, row.name);  // the override is in force
    // What the row-building routine fills in for every medieval row.
    EXPECT_EQ(row.airDefense, 0);
    EXPECT_EQ(row.range, 0);
    EXPECT_EQ(row.strike, 0);
    EXPECT_EQ(row.interception, 0);
    EXPECT_EQ(row.evasion, 0);
    EXPECT_EQ(row.fuel, 0);
    EXPECT_EQ(row.deckCapacity, 0);
    EXPECT_FALSE(row.expendable);
    EXPECT_TRUE(row.needsTech.empty());
    EXPECT_TRUE(row.needsBuildings.empty());
    // The modern engineers have factory level 2, so the medieval row must carry its own 1 and not
    // take over the modern figure.
    EXPECT_EQ(row.factoryLevel, 1);
    EXPECT_FALSE(row.description.empty());
  }
}

// The 50 types less the 16 with a medieval row leave 34. A type given a medieval row has to leave
// this set, and the count, the override order and the domain and branch lists change along with
// it.
TEST(MedievalUnits, BannedAndRetiredAreTheTypesWithoutAMedievalRow) {
  // clang-format off
  const UnitTypeSet expected = {
      U::shortRangeAirDefense, U::longRangeAirDefense, U::electronicWarfare, U::fighterGen4, U::fighterGen45,
      U::fighterGen5, U::groundAttack, U::bomber, U::awacs, U::tanker, U::transportAircraft,
      U::attackHelicopter, U::transportHelicopter, U::reconDrone, U::combatDrone, U::loiteringMunition,
      U::submarine, U::nuclearSubmarine, U::carrier, U::minesweeper, U::shortRangeBallistic,
      U::mediumRangeBallistic, U::cruiseMissile, U::hypersonicMissile, U::antiShipMissile, U::interceptor,
      U::spySatellite, U::commsSatellite, U::navSatellite, U::missileDefense, U::abmInterceptor, U::icbm,
      U::manpadsInfantry, U::aaVehicle
  };
  // clang-format on
  EXPECT_EQ(medievalBannedUnits(), expected);
  EXPECT_EQ(medievalBannedUnits().size(), 34u);

  ScopedEra era(Era::medieval);
  // retiredUnits() follows the era: here it is the whole banned set, in the modern era the tanker
  // alone.
  EXPECT_EQ(retiredUnits(), expected);
  EXPECT_EQ(retiredReason(), "لا وجود لهذا السلاح في العصور الوسطى");
  // Banned types keep their modern rows.
  EXPECT_EQ(unitDef(U::carrier).name, "حاملة طائرات");
}

// Retired means no longer produced, not removed: the row keeps its figures and the type stays in
// airUnitTypes(), but no army branch shows it.
TEST(UnitsCatalogue, TheTankerIsRetiredButStillListed) {
  ScopedEra era(Era::modern);
  EXPECT_EQ(unitDef(U::tanker).cost, 200);
  EXPECT_EQ(unitDef(U::tanker).upkeep, 15);
  EXPECT_EQ(retiredUnits(), UnitTypeSet{U::tanker});
  EXPECT_EQ(retiredReason(), "لم تعد تُصنَّع: التزود بالوقود صار ضمن كل سرب");
  EXPECT_NE(std::find(airUnitTypes().begin(), airUnitTypes().end(), U::tanker), airUnitTypes().end());
  for (const auto& [branch, types] : armyBranchUnits()) {
    EXPECT_EQ(std::find(types.begin(), types.end(), U::tanker), types.end()) << enumText(branch);
  }
}

TEST(UnitsCatalogue, AccessorsFollowTheEraOfEachCall) {
  const UnitDefMap* medievalTable = nullptr;
  {
    ScopedEra era(Era::medieval);
    medievalTable = &unitDefs();
    EXPECT_EQ(unitDef(U::frigate).name, "شيني حربي");
  }
  EXPECT_EQ(unitDef(U::frigate).name, "فرقاطة");
  // Compares addresses, not contents: each era has its own table object, so a switch must not
  // rewrite one table in place.
  EXPECT_NE(&unitDefs(), medievalTable);
  ScopedEra era(Era::medieval);
  EXPECT_EQ(&unitDefs(), medievalTable);  // built once, kept across era switches
}

// The current era belongs to the thread. A worker does not inherit the medieval era of the thread
// that starts it, so code that moves work to another thread has to set the era there.
TEST(UnitsCatalogue, EachThreadReadsItsOwnEra) {
  ScopedEra era(Era::medieval);
  std::string workerName;
  std::thread worker([&] { workerName = unitDef(U::frigate).name; });  // a new thread starts modern
  // The join comes before the read of workerName, which the worker writes without a lock.
  worker.join();
  EXPECT_EQ(workerName, "فرقاطة");
  EXPECT_EQ(unitDef(U::frigate).name, "شيني حربي");

  std::thread medievalWorker([&] {
    setCurrentEra(Era::medieval);
    workerName = unitDef(U::frigate).name;
  });
  medievalWorker.join();
  EXPECT_EQ(workerName, "شيني حربي");
}

// Each domain list names exactly the types of that domain that can be produced in the era.
TEST(UnitGroups, DomainListsMatchTheRows) {
  struct Case {
    UnitDomain domain;
    // A function pointer, not a stored list: the call has to happen inside the era scope of the
    // loop below, where the same pointer gives a different list for each era.
    const UnitTypeList& (*list)();
  };
  const Case cases[] = {
      {UnitDomain::land, landUnitTypes},   {UnitDomain::sea, seaUnitTypes},
      {UnitDomain::air, airUnitTypes},     {UnitDomain::missile, missileUnitTypes},
      {UnitDomain::space, spaceUnitTypes},
  };
  for (Era e : allValues<Era>()) {
    ScopedEra era(e);
    for (const Case& c : cases) {
      SCOPED_TRACE(enumText(e) + " " + enumText(c.domain));
      UnitTypeSet expected;
      for (const auto& [type, def] : unitDefs()) {
        // In the modern era no type is left out, so the tanker has to be in the air list although
        // it is retired. In the medieval era only the 16 types with a medieval row remain, 10 land
        // and 6 sea, so the air, missile and space lists must be empty.
        if (def.domain == c.domain && (e == Era::modern || !medievalBannedUnits().contains(type))) {
          expected.insert(type);
        }
      }
      const UnitTypeList& list = c.list();
      EXPECT_EQ(UnitTypeSet(list.begin(), list.end()), expected);
      // A set drops repeats: a list of 3 with one type twice would give a set of 2, and the sizes
      // would differ.
      EXPECT_EQ(UnitTypeSet(list.begin(), list.end()).size(), list.size());
    }
  }
}

TEST(UnitGroups, ListOrders) {
  {
    ScopedEra era(Era::modern);
    EXPECT_EQ(missileUnitTypes(), (UnitTypeList{U::shortRangeBallistic, U::mediumRangeBallistic,
                                                U::cruiseMissile, U::hypersonicMissile, U::antiShipMissile,
                                                U::interceptor, U::abmInterceptor, U::icbm}));
    // The branch is not the domain list: the icbm comes before the two interceptors instead of
    // last, and missileDefense, which the domain list does not hold, closes the nine.
    EXPECT_EQ(
        armyBranchUnits().at(ArmyBranch::missiles),
        (UnitTypeList{U::shortRangeBallistic, U::mediumRangeBallistic, U::cruiseMissile, U::hypersonicMissile,
                      U::antiShipMissile, U::icbm, U::interceptor, U::abmInterceptor, U::missileDefense}));
  }
  ScopedEra era(Era::medieval);
  // The medieval land and sea lists keep the order of the override table: its first ten rows here,
  // its last six in the sea list.
  EXPECT_EQ(landUnitTypes(),
            (UnitTypeList{U::infantry, U::ifv, U::apc, U::specialForces, U::tankGen3, U::tankGen4,
                          U::selfPropelledGun, U::engineers, U::rocketLauncher, U::logistics}));
  EXPECT_EQ(seaUnitTypes(), (UnitTypeList{U::patrolBoat, U::corvette, U::frigate, U::destroyer,
                                          U::amphibiousShip, U::supplyShip}));
  EXPECT_EQ(armyBranchUnits().at(ArmyBranch::infantry),
            (UnitTypeList{U::infantry, U::ifv, U::apc, U::specialForces}));
  // The four infantry types and these six make up the ten land types, but logistics moves up from
  // last to third.
  EXPECT_EQ(armyBranchUnits().at(ArmyBranch::armor),
            (UnitTypeList{U::tankGen3, U::tankGen4, U::logistics, U::selfPropelledGun, U::engineers,
                          U::rocketLauncher}));
}

// Every branch is present in ArmyBranch order, and every type the era can
// produce (modern: all but the tanker) is shown under exactly one branch.
TEST(UnitGroups, ArmyBranchesCoverTheProducibleTypesOnce) {
  for (Era e : allValues<Era>()) {
    ScopedEra era(e);
    SCOPED_TRACE(enumText(e));
    std::vector<ArmyBranch> branches;
    std::map<UnitType, int> shown;
    for (const auto& [branch, types] : armyBranchUnits()) {
      branches.push_back(branch);
      for (UnitType t : types) ++shown[t];
    }
    const auto all = allValues<ArmyBranch>();
    // A branch with nothing to show in an era must still be present, in its usual place.
    EXPECT_EQ(branches, std::vector<ArmyBranch>(all.begin(), all.end()));
    for (UnitType t : allValues<UnitType>()) {
      // shown[t] gives 0 for a type no branch holds, so one left out fails just as one shown twice
      // does. Retired types must stay at 0: 1 in the modern era and 34 in the medieval, which
      // leaves 49 and 16 shown.
      EXPECT_EQ(shown[t], retiredUnits().contains(t) ? 0 : 1) << enumText(t);
    }
  }
}

// The factor is read from the firing class to the target and is not symmetric: in the medieval era
// ship against artillery gives 0.4, artillery against ship 0.3.
TEST(CombatMatrix, Cells) {
  using C = CombatClass;
  struct Case {
    Era era;
    CombatClass firing;
    CombatClass target;
    double factor;
  };
  const Case cases[] = {
      {Era::modern, C::infantry, C::infantry, 1.0},
      {Era::modern, C::helicopter, C::armor, 1.8},
      {Era::modern, C::airDefense, C::drone, 1.6},
      {Era::modern, C::airDefense, C::infantry, 0.0},
      {Era::modern, C::ship, C::aircraft, 0.9},
      {Era::modern, C::artillery, C::ship, 0.2},
      {Era::medieval, C::armor, C::artillery, 1.7},
      {Era::medieval, C::ship, C::artillery, 0.4},
      {Era::medieval, C::artillery, C::ship, 0.3},
      {Era::medieval, C::infantry, C::helicopter, 0.0},
      // Empty medieval rows: no factor, counted as 0.
      {Era::medieval, C::aircraft, C::infantry, 0.0},
      {Era::medieval, C::airDefense, C::aircraft, 0.0},
      {Era::medieval, C::drone, C::ship, 0.0},
      {Era::medieval, C::helicopter, C::armor, 0.0},
  };
  for (const Case& c : cases) {
    ScopedEra era(c.era);
    // A missing cell and a stored zero give the same answer: the medieval infantry row holds a
    // helicopter cell of 0, while the aircraft row has no cells at all. combatFactor must return 0
    // for both rather than throw.
    EXPECT_EQ(combatFactor(c.firing, c.target), c.factor)
        << enumText(c.era) << " " << enumText(c.firing) << " -> " << enumText(c.target);
  }
}

TEST(CombatMatrix, RowsPresentPerEra) {
  {
    ScopedEra era(Era::modern);
    EXPECT_EQ(combatMatrix().size(), enumCount<CombatClass>);
    for (const auto& [firing, row] : combatMatrix()) EXPECT_EQ(row.size(), enumCount<CombatClass>);
  }
  ScopedEra era(Era::medieval);
  EXPECT_EQ(combatMatrix().size(), enumCount<CombatClass>);
  for (const auto& [firing, row] : combatMatrix()) {
    // The rows of these four classes must be present but empty, so the outer size stays the full
    // class count and only the row sizes differ between the eras.
    const bool airborne = firing == CombatClass::helicopter || firing == CombatClass::aircraft ||
                          firing == CombatClass::drone || firing == CombatClass::airDefense;
    EXPECT_EQ(row.size(), airborne ? 0u : enumCount<CombatClass>) << enumText(firing);
  }
  EXPECT_TRUE(combatMatrix().at(CombatClass::aircraft).empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
