/*
 * Fixes the building catalogue and the formulas that work on its rows, for the modern and the
 * medieval era. Lookups such as buildingDef follow the era current on the calling thread, so a
 * test switches era with a scope object and the same type then yields another row. Medieval rows
 * are laid over the modern ones, and several tests show which fields are inherited and which are
 * cleared. The numbers are compared exactly, so rebalancing a building means updating them here.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "rules/buildings.h"
#include "rules/era.h"
#include "rules/medieval_rules.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using BT = BuildingType;

// Sets no era itself, so it relies on the thread being in the modern one, and therefore on other
// tests leaving no medieval era behind.
TEST(Buildings, ModernRows) {
  const BuildingDef& oilField = buildingDef(BT::oilField);
  EXPECT_EQ(oilField.name, "حقل نفط");
  EXPECT_EQ(oilField.description, "آبار واستخراج النفط الخام من رواسب الإقليم.");
  EXPECT_EQ(oilField.category, BuildingCategory::mining);
  EXPECT_EQ(oilField.cost, 800);
  EXPECT_EQ(oilField.days, 120);
  EXPECT_EQ(oilField.upkeep, 0.6);
  EXPECT_EQ(oilField.power, -20);
  EXPECT_TRUE(oilField.inputs.empty());
  EXPECT_EQ(oilField.outputs, (GoodQuantities{{Good::oil, 50}}));
  EXPECT_EQ(oilField.deposit, "oil");
  EXPECT_FALSE(oilField.coastal);
  EXPECT_FALSE(oilField.river);
  EXPECT_EQ(oilField.maxLevel, 5);
  EXPECT_EQ(oilField.gdpFactor, 0.2);
  EXPECT_EQ(oilField.jobs, 3);
  EXPECT_FALSE(oilField.unique);
  // No value means that the row carries no terrain list, which differs from an empty list.
  EXPECT_EQ(oilField.terrains, std::nullopt);

  const BuildingDef& dam = buildingDef(BT::hydroDam);
  EXPECT_TRUE(dam.river);
  EXPECT_TRUE(dam.unique);
  EXPECT_EQ(dam.maxLevel, 2);
  EXPECT_EQ(dam.effects, (BuildingEffects{{"irrigation", 0.25}, {"damTension", 1}}));

  const BuildingDef& cars = buildingDef(BT::carFactory);
  EXPECT_EQ(cars.inputs, (GoodQuantities{{Good::steel, 3}, {Good::electronics, 4}, {Good::chemicals, 0.5}}));
  EXPECT_EQ(cars.gdpFactor, 0.55);
  EXPECT_EQ(cars.minTech, 3);

  const BuildingDef& shipyard = buildingDef(BT::shipyard);
  EXPECT_TRUE(shipyard.coastal);
  EXPECT_EQ(shipyard.category, BuildingCategory::militaryIndustry);
  EXPECT_EQ(shipyard.productionPoints, 1);

  const BuildingDef& laser = buildingDef(BT::laserDefense);
  EXPECT_EQ(laser.name, "دفاع ليزري");
  EXPECT_EQ(laser.description,
            "أشعة ليزر تتصدى للمسيّرات فوق الإقليم والجوار: تُسقط جزءاً من المسيّرات المهاجمة في الضربات "
            "والمعارك. واحد لكل إقليم ولا يُحسب من سعة المنشآت.");
  EXPECT_EQ(laser.minTech, 2);
}

TEST(Buildings, EveryEraHoldsEveryTypeInEnumerationOrder) {
  // A type must have a row even in an era that cannot build it, so a lookup by a valid type
  // succeeds in each era.
  for (Era era : allValues<Era>()) {
    ScopedEra scope(era);
    ASSERT_EQ(buildingDefs().size(), 82u) << toName(era);
    std::size_t i = 0;
    for (const auto& [type, row] : buildingDefs()) {
      // The counter advances with the rows, so this fails on a row out of enumeration order as
      // well as on a missing one. The next line catches a row filed under the wrong type.
      EXPECT_EQ(type, enumAt<BT>(static_cast<std::int64_t>(i++)));
      EXPECT_EQ(row.type, type);
    }
  }
}

TEST(Buildings, EffectIsZeroWhenTheRowHasNone) {
  // Effect names are matched with their case: "counterIntel" gives 3 but "counterintel" gives 0. A
  // misspelt name therefore looks just like an effect the building lacks, and no error points it
  // out.
  const std::tuple<BT, const char*, double> cases[] = {
      {BT::hospital, "health", 1},      {BT::hospital, "approval", 0.4}, {BT::hospital, "research", 0},
      {BT::smartCity, "tourism", 0.2},  {BT::oilField, "research", 0},   {BT::intelHq, "counterIntel", 3},
      {BT::intelHq, "counterintel", 0},
  };
  for (const auto& [type, name, value] : cases) EXPECT_EQ(buildingDef(type).effect(name), value) << name;
}

TEST(Buildings, CostAtLevel) {
  const BuildingDef& oilField = buildingDef(BT::oilField);
  // The factor is formed before it meets the cost: 800 * (1.6 * 1.6), not (800 * 1.6) * 1.6.
  const std::pair<int, double> cases[] = {{-3, 800}, {0, 800}, {1, 800}, {2, 1280}, {3, 2048.0000000000005}};
  // Exact comparison is intended, since the last digits of level 3 show the order of
  // multiplication. Levels below 1 cost the same as level 1, so both -3 and 0 give 800.
  for (const auto& [level, cost] : cases) EXPECT_EQ(oilField.costAtLevel(level), cost) << level;
}

TEST(Buildings, DaysAtLevel) {
  // The oil field's values fit 120 days plus 30 for each level above the first, with only a
  // quarter of the time past 180 counted: level 4 gives 210, then 180 + 30 / 4 = 187.5, which
  // rounds to 188. Unlike the cost, the time is not held at level 1, so level 0 gives 90.
  const std::tuple<BT, int, int> cases[] = {
      {BT::oilField, 1, 120}, {BT::oilField, 3, 180},  // exactly 180 is not shortened
      {BT::oilField, 4, 188},                          // 210 -> 187.5, half away from zero
      {BT::oilField, 0, 90},  {BT::nuclearPlant, 1, 510}, {BT::smartCity, 1, 635},
  };
  for (const auto& [type, level, days] : cases) {
    EXPECT_EQ(buildingDef(type).daysAtLevel(level), days) << toName(type) << " level " << level;
  }
}

TEST(Buildings, ExtremeLevelsStayDefined) {
  const BuildingDef& smartCity = buildingDef(BT::smartCity);
  // The time must stop at the largest int, because converting a double beyond that range to int is
  // undefined behaviour. The cost stays a double and may become infinite.
  EXPECT_EQ(smartCity.daysAtLevel(INT_MAX), INT_MAX);
  EXPECT_TRUE(std::isinf(smartCity.costAtLevel(INT_MAX)));
}

TEST(Buildings, CementAndSteelAtLevel) {
  const BuildingDef& oilField = buildingDef(BT::oilField);
  // The amounts follow the cost at that level, with 0.05 cement and 0.012 steel per unit of cost:
  // 800 gives 40 and 9.6, and 1280 at level 2 gives 64 and 15.36. The comparison allows for
  // rounding in the last bits.
  EXPECT_DOUBLE_EQ(oilField.cementAtLevel(1), 40);
  EXPECT_DOUBLE_EQ(oilField.steelAtLevel(1), 9.6);
  EXPECT_DOUBLE_EQ(oilField.cementAtLevel(2), 64);
  EXPECT_DOUBLE_EQ(oilField.steelAtLevel(2), 15.36);
}

TEST(Buildings, ConstructionTerrainFactor) {
  const std::pair<Terrain, double> cases[] = {
      {Terrain::plains, 1.0},  {Terrain::desert, 1.05},  {Terrain::mountains, 1.4},
      {Terrain::hills, 1.0},   {Terrain::forest, 1.0},   {Terrain::jungle, 1.3},
      {Terrain::tundra, 1.35}, {Terrain::wetlands, 1.2}, {Terrain::urban, 1.0},
  };
  for (const auto& [terrain, factor] : cases)
    EXPECT_EQ(constructionTerrainFactor(terrain), factor) << toName(terrain);
  // The value just past the last terrain must throw and not fall back to the neutral factor of
  // 1.0.
  EXPECT_THROW(constructionTerrainFactor(static_cast<Terrain>(enumCount<Terrain>)), std::out_of_range);
}

TEST(Buildings, MedievalSmithyReplacesTheSteelMill) {
  ScopedEra scope(Era::medieval);
  const BuildingDef& smithy = buildingDef(BT::steelMill);
  EXPECT_EQ(smithy.name, "حدادة");
  EXPECT_EQ(smithy.cost, 350);
  EXPECT_EQ(smithy.days, 90);
  EXPECT_EQ(smithy.upkeep, 0.2);
  EXPECT_EQ(smithy.inputs, (GoodQuantities{{Good::iron, 6}, {Good::timber, 3}}));
  EXPECT_EQ(smithy.outputs, (GoodQuantities{{Good::steel, 4}}));
  EXPECT_EQ(smithy.power, 0);
  // The deposit, the river flag and the power use do not follow the inheritance shown at the end
  // of this test; here they come out unset, false and 0.
  EXPECT_EQ(smithy.deposit, std::nullopt);
  EXPECT_FALSE(smithy.river);
  EXPECT_EQ(smithy.minTech, 1);
  // Not given by the medieval row, so the modern ones stay.
  EXPECT_EQ(smithy.effects, (BuildingEffects{{"pollution", 1}}));
  EXPECT_EQ(smithy.jobs, 6);
}

TEST(Buildings, MedievalRowsFollowTheirModernRowWhereTheyGiveNothing) {
  ScopedEra scope(Era::medieval);
  const BuildingDef& hospital = buildingDef(BT::hospital);
  EXPECT_EQ(hospital.name, "بيمارستان");
  // Effects and GDP factor carry over from the modern hospital, while the power use comes out as
  // 0, as it does for the smithy.
  EXPECT_EQ(hospital.effects, (BuildingEffects{{"health", 1}, {"approval", 0.4}}));
  EXPECT_EQ(hospital.gdpFactor, 0.2);
  EXPECT_EQ(hospital.upkeep, 0.25);
  EXPECT_EQ(hospital.inputs, (GoodQuantities{{Good::medicine, 1}}));
  EXPECT_EQ(hospital.minTech, 1);
  EXPECT_EQ(hospital.power, 0);

  // Modern inputs are dropped when the medieval row gives none.
  EXPECT_TRUE(buildingDef(BT::pharmaFactory).inputs.empty());
  EXPECT_EQ(buildingDef(BT::shipyard).coastal, true);
  EXPECT_EQ(buildingDef(BT::researchCenter).minTech, 3);
  EXPECT_EQ(buildingDef(BT::armorFactory).minTech, 2);

  const BuildingDef& quarry = buildingDef(BT::quarry);
  EXPECT_FALSE(quarry.unique);
  EXPECT_TRUE(quarry.effects.empty());
  EXPECT_EQ(quarry.outputs, (GoodQuantities{{Good::cement, 12}}));

  const BuildingDef& stables = buildingDef(BT::livestock);
  EXPECT_EQ(stables.outputs, (GoodQuantities{{Good::lithium, 1.2}, {Good::food, 1}}));
  EXPECT_EQ(stables.productionPoints, 0.6);
  EXPECT_EQ(stables.terrains, (std::vector<Terrain>{Terrain::plains, Terrain::desert, Terrain::hills,
                                                    Terrain::tundra, Terrain::wetlands, Terrain::urban}));

  const BuildingDef& castle = buildingDef(BT::bunkers);
  // A medieval row may set its own maximum level and effects, so neither can be assumed equal
  // across eras.
  EXPECT_EQ(castle.maxLevel, 3);
  EXPECT_EQ(castle.effect("fort"), 0.25);
  EXPECT_EQ(castle.effect("hardening"), 0.2);

  const BuildingDef& market = buildingDef(BT::resort);
  // Even the category can differ between eras, so a building should be grouped by its row in the
  // current era and not by its type.
  EXPECT_EQ(market.category, BuildingCategory::infrastructure);
  EXPECT_EQ(market.effects, (BuildingEffects{{"tourismIncome", 1.2}, {"trade", 0.02}}));

  // Types without a medieval row keep the modern one whole.
  EXPECT_EQ(buildingDef(BT::oilField), buildingDefsOf(Era::modern).at(BT::oilField));
  EXPECT_TRUE(buildingDef(BT::hydroDam).river);
}

TEST(Buildings, EraBuilds) {
  for (BT type : allValues<BT>()) EXPECT_TRUE(eraBuilds(type)) << toName(type);

  ScopedEra scope(Era::medieval);
  // The oil field still has a definition in this era, so finding a row does not mean that the type
  // can be built; eraBuilds has to be asked.
  EXPECT_FALSE(eraBuilds(BT::oilField));
  EXPECT_TRUE(eraBuilds(BT::bunkers));
  // Counting over all types gives the same 30 as the table of medieval rows, so a new row there
  // changes both numbers.
  std::size_t buildable = 0;
  for (BT type : allValues<BT>()) buildable += eraBuilds(type) ? 1 : 0;
  EXPECT_EQ(buildable, 30u);
  EXPECT_EQ(medievalBuildingOverrides().size(), 30u);
  EXPECT_EQ(medievalBuildingOverrides().begin()->first, BT::ironMine);
}

TEST(Buildings, Categories) {
  EXPECT_EQ(eraBuildingCategories().size(), 8u);
  EXPECT_EQ(buildingCategoryNames().at(BuildingCategory::energy), "الكهرباء");
  EXPECT_EQ(buildingCategoryNames().at(BuildingCategory::military), "القواعد والدفاع");

  ScopedEra scope(Era::medieval);
  const auto categories = eraBuildingCategories();
  // Stops the test before front and back are called on a list that might be empty.
  ASSERT_EQ(categories.size(), 7u);
  EXPECT_EQ(categories.front(), BuildingCategory::mining);
  EXPECT_EQ(categories.back(), BuildingCategory::military);
  // The names keep all eight categories although the era offers seven, and energy is given a dash.
  // Menus should therefore walk the category list and not the name map.
  EXPECT_EQ(buildingCategoryNames().size(), 8u);
  EXPECT_EQ(buildingCategoryNames().at(BuildingCategory::mining), "المناجم والمقالع");
  EXPECT_EQ(buildingCategoryNames().at(BuildingCategory::energy), "—");
}

TEST(Buildings, PrerequisitesPerEra) {
  const BuildingPrereqMap& modern = buildingPrereqs();
  EXPECT_EQ(modern.size(), 43u);
  EXPECT_EQ(modern.begin()->first, BT::lngTerminal);
  // A type without prerequisites has no entry at all, so callers must look for the key before
  // reading it.
  EXPECT_FALSE(modern.contains(BT::oilField));
  // Prerequisites are lists within a list, and the comparison depends on the order of the groups
  // as well as of the types inside each.
  const BuildingPrereqGroups electronics = {
      {BT::copperMine, BT::port},
      {BT::gasPlant, BT::coalPlant, BT::oilPlant, BT::solarFarm, BT::windFarm, BT::hydroDam,
       BT::nuclearPlant},
      {BT::university},
  };
  EXPECT_EQ(modern.at(BT::electronicsFactory), electronics);

  // The reference taken earlier still names the modern map; the medieval one has to be fetched
  // again after the switch.
  ScopedEra scope(Era::medieval);
  const BuildingPrereqMap& medieval = buildingPrereqs();
  EXPECT_EQ(medieval.size(), 11u);
  EXPECT_EQ(medieval.at(BT::steelMill), (BuildingPrereqGroups{{BT::ironMine, BT::port, BT::highways}}));
  EXPECT_EQ(medieval.at(BT::pharmaFactory), (BuildingPrereqGroups{{BT::farm}}));
  // The modern entry for this type is not inherited: prerequisites do not fall back to the modern
  // ones as unlisted building rows do.
  EXPECT_FALSE(medieval.contains(BT::electronicsFactory));
}

TEST(Buildings, ATypeWithoutARowIsRefused) {
  // Using the number of types as a value gives the first one past the end. It must throw, in the
  // medieval era as well, instead of returning some default row.
  EXPECT_THROW(buildingDef(static_cast<BT>(enumCount<BT>)), std::out_of_range);
  ScopedEra scope(Era::medieval);
  EXPECT_THROW(buildingDef(static_cast<BT>(255)), std::out_of_range);
}

TEST(Buildings, EachThreadSeesTheCatalogueOfItsOwnEra) {
  ScopedEra scope(Era::modern);
  std::string workerName;
  std::thread worker([&] {
    // Sets the era without a scope, as the setting belongs to this thread and ends with it.
    setCurrentEra(Era::medieval);
    workerName = buildingDef(BT::steelMill).name;
  });
  // The join must come before the name is read, since it is what makes the worker's write visible
  // here without a data race.
  worker.join();
  EXPECT_EQ(workerName, "حدادة");
  // The caller still sees the modern row, so the worker's change did not reach it. Code that
  // starts a thread must set the era there itself.
  EXPECT_EQ(buildingDef(BT::steelMill).name, "مصنع صلب");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
