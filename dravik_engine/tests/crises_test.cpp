/*
 * Checks the fixed table of crises against figures written out here: durations, option order, who
 * is struck, price shifts and the cost of choices. The tests fetch rows through crisisDef, or walk
 * all of them through crisisDefs, and nothing is changed, so they can run in any order. A
 * deliberate change to the table needs the matching numbers here changed too.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "rules/crises.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// Keeps the order of the table, so comparing the result with a list also pins the order of the
// options.
std::vector<std::string> optionIds(const CrisisDef& def) {
  std::vector<std::string> ids;
  for (const CrisisOption& o : def.options) ids.push_back(o.id);
  return ids;
}

TEST(Crises, Rows) {
  struct Case {
    CrisisKind kind;
    const char* key;
    int minDays, maxDays;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {CrisisKind::oilShock, "oil", 150, 300, {"reserves", "subsidy", "renewables", "pump"}},
      {CrisisKind::inflationWave, "inflation", 180, 360, {"rates", "controls", "print"}},
      {CrisisKind::financialCrash, "crash", 240, 420, {"stimulus", "bailout", "sellGold", "austerity"}},
      {CrisisKind::pandemic, "pandemic", 200, 400, {"lockdown", "vaccines", "open"}},
      {CrisisKind::foodCrisis, "food", 150, 300, {"import", "bread", "farms", "sellFood"}},
      {CrisisKind::metalsBoom, "metals", 200, 360, {"mines", "stockpile", "sellGold"}},
  };
  // One row for each kind, so a kind added to the enum without a row fails here.
  ASSERT_EQ(crisisDefs().size(), enumCount<CrisisKind>);
  std::size_t optionCount = 0;
  for (const Case& c : cases) {
    const CrisisDef& def = crisisDef(c.kind);
    // The row found must name the kind that was asked for, which catches rows placed in a
    // different order from the enum.
    EXPECT_EQ(def.kind, c.kind);
    EXPECT_EQ(def.key, c.key);
    EXPECT_EQ(def.minDays, c.minDays) << c.key;
    EXPECT_EQ(def.maxDays, c.maxDays) << c.key;
    EXPECT_EQ(optionIds(def), c.options) << c.key;
    EXPECT_FALSE(def.name.empty());
    EXPECT_FALSE(def.description.empty());
    optionCount += def.options.size();
  }
  // 4 + 3 + 4 + 3 + 4 + 3 options over the six crises.
  EXPECT_EQ(optionCount, 21u);
}

TEST(Crises, OptionsOpenToEveryCountry) {
  const std::pair<CrisisKind, std::size_t> cases[] = {
      {CrisisKind::oilShock, 3}, {CrisisKind::inflationWave, 3}, {CrisisKind::financialCrash, 3},
      {CrisisKind::pandemic, 3}, {CrisisKind::foodCrisis, 3},    {CrisisKind::metalsBoom, 2},
  };
  for (const auto& [kind, count] : cases) {
    std::size_t all = 0;
    // The comparison adds 1 or 0. Options with another fit are not counted: metalsBoom has three
    // options but counts 2, as its gold sale is for goldHolder alone.
    for (const CrisisOption& o : crisisDef(kind).options) all += o.fit == CrisisFit::all;
    EXPECT_EQ(all, count) << enumText(kind);
  }
}

TEST(Crises, TheTwoGoldSalesAreSeparateRows) {
  // The pointers outlive the loops that set them, which relies on crisisDef returning a reference
  // to a lasting row and not a temporary.
  const CrisisOption* crash = nullptr;
  const CrisisOption* boom = nullptr;
  for (const CrisisOption& o : crisisDef(CrisisKind::financialCrash).options) {
    if (o.id == "sellGold") crash = &o;
  }
  for (const CrisisOption& o : crisisDef(CrisisKind::metalsBoom).options) {
    if (o.id == "sellGold") boom = &o;
  }
  // Both must be found before they are dereferenced. The id alone does not pick a row, since the
  // two crises share it with different effects and weights.
  ASSERT_NE(crash, nullptr);
  ASSERT_NE(boom, nullptr);
  EXPECT_EQ(crash->name, "بيع احتياطي الذهب");
  EXPECT_EQ(boom->name, crash->name);
  EXPECT_EQ(crash->fit, CrisisFit::goldHolder);
  EXPECT_EQ(boom->fit, CrisisFit::goldHolder);
  EXPECT_EQ(crash->effect, "الذهب في أعلى سعر: بِع 60% من مخزونك وأنعش الخزينة");
  EXPECT_EQ(boom->effect, "الذهب مرتفع: بِع 60% من مخزونك");
  EXPECT_EQ(crash->weight, 1.5);
  EXPECT_EQ(boom->weight, 1.0);
  EXPECT_TRUE(crash->modifiers.empty());
  EXPECT_TRUE(boom->modifiers.empty());
}

TEST(Crises, WhomEachCrisisStrikes) {
  struct Case {
    CrisisKind kind;
    bool world, importers, debtors;
  };
  // A crisis can strike in more than one way, as the crash hits the world and debtors, or in none
  // of these, as the metals boom does.
  const Case cases[] = {
      {CrisisKind::oilShock, false, true, false},      {CrisisKind::inflationWave, true, false, false},
      {CrisisKind::financialCrash, true, false, true}, {CrisisKind::pandemic, true, false, false},
      {CrisisKind::foodCrisis, false, true, false},    {CrisisKind::metalsBoom, false, false, false},
  };
  for (const Case& c : cases) {
    const CrisisDef& def = crisisDef(c.kind);
    EXPECT_EQ(!def.worldModifiers.empty(), c.world) << enumText(c.kind);
    EXPECT_EQ(!def.importerModifiers.empty(), c.importers) << enumText(c.kind);
    EXPECT_EQ(!def.debtorModifiers.empty(), c.debtors) << enumText(c.kind);
  }
  EXPECT_EQ(crisisDef(CrisisKind::financialCrash).debtorModifiers,
            (ModifierMap{{"debtInterest", 0.35}, {"gdpGrowth", -0.01}}));
}

TEST(Crises, GoodsWhosePriceRises) {
  const std::pair<CrisisKind, std::vector<Good>> cases[] = {
      {CrisisKind::financialCrash, {Good::gold}},
      {CrisisKind::pandemic, {Good::medicine, Good::chemicals}},
      {CrisisKind::oilShock, {Good::oil, Good::gas, Good::fuel, Good::chemicals, Good::fertilizer}},
  };
  for (const auto& [kind, rising] : cases) {
    std::vector<Good> got;
    // Collected in the order of the map, so the expected goods must be listed in that order too.
    // Falling prices, such as oil at -30 in the crash, are left out.
    for (const auto& [good, shift] : crisisDef(kind).priceShifts) {
      if (shift > 0) got.push_back(good);
    }
    EXPECT_EQ(got, rising) << enumText(kind);
  }
  EXPECT_EQ(crisisDef(CrisisKind::financialCrash).priceShifts.at(Good::oil), -30);
  EXPECT_EQ(crisisDef(CrisisKind::metalsBoom).priceShifts.size(), 7u);
}

TEST(Crises, OptionFigures) {
  struct Case {
    CrisisKind kind;
    const char* id;
    double costShare, approval, stability, reputation;
  };
  const Case cases[] = {
      {CrisisKind::financialCrash, "austerity", 0, -6, 0, 0},
      {CrisisKind::financialCrash, "bailout", 0.006, -4, 0, 0},
      {CrisisKind::oilShock, "pump", 0, 2, 0, -3},
      {CrisisKind::foodCrisis, "import", 0.003, 0, 4, 0},
      {CrisisKind::foodCrisis, "sellFood", 0, 0, 0, -4},
      {CrisisKind::pandemic, "lockdown", 0, -3, 0, 0},
  };
  for (const Case& c : cases) {
    const CrisisOption* found = nullptr;
    for (const CrisisOption& o : crisisDef(c.kind).options) {
      if (o.id == c.id) found = &o;
    }
    // A misspelled or removed id stops the test here instead of dereferencing null.
    ASSERT_NE(found, nullptr) << c.id;
    EXPECT_EQ(found->costShare, c.costShare) << c.id;
    EXPECT_EQ(found->approval, c.approval) << c.id;
    EXPECT_EQ(found->stability, c.stability) << c.id;
    EXPECT_EQ(found->reputation, c.reputation) << c.id;
  }
}

TEST(Crises, OptionIdsAreUniqueWithinACrisis) {
  for (const CrisisDef& def : crisisDefs()) {
    const auto ids = optionIds(def);
    // A set drops repeats, so a smaller set than list means a duplicate id. The same id in two
    // crises is allowed.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << def.key;
  }
}

TEST(Crises, UnknownKindFails) {
  // The count itself is the first value past the last kind, which is the closest miss a range
  // check can make.
  EXPECT_THROW(crisisDef(static_cast<CrisisKind>(enumCount<CrisisKind>)), std::out_of_range);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
