/*
 * Pins the trait and government catalogues: how many rows each holds, the order they are listed
 * in, a few sample rows, and that looking up an unknown id gives null. The table accessors are
 * walked from first to last to check the whole catalogue, while the lookups by id are tried on
 * chosen rows. The tests share no state of their own and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/traits.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(Traits, StrengthsFirstThenTwelveHandicaps) {
  const auto& defs = traitDefs();
  // Stops the test on a wrong count, since begin() + 33 below would run past the end of a shorter
  // table.
  ASSERT_EQ(defs.size(), 45u);
  std::size_t i = 0;
  for (const auto& [id, def] : defs) {
    EXPECT_EQ(def.id, id);
    // Rows 0 to 32 are strengths and rows 33 to 44 handicaps, 33 + 12 = 45, so a new strength
    // shifts both the count and this boundary.
    EXPECT_EQ(def.negative, i >= 33) << id;
    EXPECT_FALSE(def.icon.empty()) << id;
    ++i;
  }
  EXPECT_EQ(defs.begin()->first, "energy_giant");
  EXPECT_EQ((defs.begin() + 33)->first, "water_scarcity");
  EXPECT_EQ((defs.end() - 1)->first, "landlocked_trade");
}

TEST(Traits, Rows) {
  struct Case {
    const char* id;
    const char* name;
    ModifierMap modifiers;
    const char* icon;
  };
  const Case cases[] = {
      {"energy_giant", "عملاق الطاقة", {{"oilOutput", 0.15}, {"gasOutput", 0.15}}, "oil_barrel"},
      {"huge_reserves", "احتياطي هائل", {{"oilOutput", 0.2}}, "oil_barrel"},
      // the canal fee is money per day, not a share
      {"canal_gateway", "بوابة القارات", {{"transitIncome", 25}, {"tradeIncome", 0.08}}, "anchor"},
      {"corruption_legacy", "فساد متجذر", {{"corruption", 12}}, "gavel"},
      {"harsh_winter", "شتاء قاسٍ", {{"energyDemand", 0.1}, {"winterDefense", 0.2}}, "ac_unit"},
  };
  for (const Case& c : cases) {
    const TraitDef* def = traitDef(c.id);
    // A missing id ends the test before def is read through a null pointer.
    ASSERT_NE(def, nullptr) << c.id;
    EXPECT_EQ(def->name, c.name) << c.id;
    EXPECT_EQ(def->modifiers, c.modifiers) << c.id;
    EXPECT_EQ(def->icon, c.icon) << c.id;
  }
}

TEST(Governments, ThreeFormsHoldElectionsEveryFourYears) {
  const auto& defs = governmentDefs();
  ASSERT_EQ(defs.size(), 14u);
  std::vector<std::string> electing;
  for (const auto& [id, def] : defs) {
    EXPECT_EQ(def.id, id);
    EXPECT_TRUE(def.electionYears == 0 || def.electionYears == 4) << id;
    if (def.electionYears == 4) electing.push_back(id);
  }
  // Compared as lists, so the three ids must also come in table order.
  EXPECT_EQ(electing, (std::vector<std::string>{"presidential_republic", "parliamentary_republic",
                                                "constitutional_monarchy"}));
}

TEST(Governments, Rows) {
  struct Case {
    const char* id;
    const char* name;
    ModifierMap modifiers;
  };
  const Case cases[] = {
      {"presidential_republic", "جمهورية رئاسية", {{"legitimacy", 5}}},
      {"caliphate", "خلافة", {{"legitimacy", 12}, {"prestige", 5}}},
      {"military", "مجلس عسكري", {{"militaryCost", -0.05}, {"legitimacy", -12}, {"reputation", -10}}},
  };
  for (const Case& c : cases) {
    const GovernmentDef* def = governmentDef(c.id);
    ASSERT_NE(def, nullptr) << c.id;
    EXPECT_EQ(def->name, c.name) << c.id;
    EXPECT_EQ(def->modifiers, c.modifiers) << c.id;
    EXPECT_FALSE(def->description.empty()) << c.id;
  }
}

TEST(TraitsAndGovernments, UnknownIdsFindNothing) {
  // Ids match exactly: a capital letter or a trailing space is enough to miss, and a government's
  // id finds no trait.
  for (const char* id : {"", "unknown", "Energy_Giant", "energy_giant ", "presidential_republic"}) {
    EXPECT_EQ(traitDef(id), nullptr) << id;
  }
  for (const char* id : {"", "republic", "Kingdom", "energy_giant"}) {
    EXPECT_EQ(governmentDef(id), nullptr) << id;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
