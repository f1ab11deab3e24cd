/*
 * Checks the technology catalogue: its rows, costs, modifiers, branch names and icons in both
 * eras. The lookups take no era argument but read the calling thread's current era, so tests open
 * a ScopedEra first and may nest another to see the other era's list. In the medieval era six
 * branches are open with rows of their own, and the remaining six are closed but keep their modern
 * rows. kMedievalBranches serves both as the expected order and as the test of which branches are
 * open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "rules/era.h"
#include "rules/research.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// The order matters as well as the membership: row i of the medieval list must belong to entry i /
// 5, and eraTechBranches() must return exactly this sequence.
const std::vector<TechBranch> kMedievalBranches = {TechBranch::economy,     TechBranch::industry,
                                                   TechBranch::agriculture, TechBranch::land,
                                                   TechBranch::naval,       TechBranch::society};

bool isMedievalBranch(TechBranch b) {
  return std::find(kMedievalBranches.begin(), kMedievalBranches.end(), b) != kMedievalBranches.end();
}

TEST(Research, ModernListIsFiveLevelsOfEachBranchInOrder) {
  ScopedEra era(Era::modern);
  const auto& rows = techDefs();
  // Sixty rows are twelve branches of five levels. The assertion also guards the indexing below.
  ASSERT_EQ(rows.size(), 60u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Integer division picks the branch and the remainder the level: row 7 is branch 1 (7 / 5) at
    // level 3 (7 % 5 + 1).
    EXPECT_EQ(rows[i].branch, enumAt<TechBranch>(static_cast<std::int64_t>(i / 5))) << i;
    EXPECT_EQ(rows[i].level, static_cast<int>(i % 5) + 1) << i;
  }
}

TEST(Research, MedievalListIsOwnRowsThenModernRowsOfClosedBranches) {
  ScopedEra era(Era::medieval);
  const auto& rows = techDefs();
  ASSERT_EQ(rows.size(), 60u);
  // The first 30 rows are the six open branches, five levels each, in the order of
  // kMedievalBranches rather than of the enum.
  for (std::size_t i = 0; i < 30; ++i) {
    EXPECT_EQ(rows[i].branch, kMedievalBranches[i / 5]) << i;
    EXPECT_EQ(rows[i].level, static_cast<int>(i % 5) + 1) << i;
  }
  EXPECT_EQ(rows[0].name, "الدواوين");
  EXPECT_EQ(rows[29].name, "العدل والأوقاف");

  // Holds pointers into the modern list that are read after the inner scope has ended, so that
  // list must keep its storage when the era changes back.
  std::vector<const TechDef*> closedModern;
  {
    ScopedEra modern(Era::modern);
    for (const TechDef& row : techDefs()) {
      if (!isMedievalBranch(row.branch)) closedModern.push_back(&row);
    }
  }
  ASSERT_EQ(closedModern.size(), 30u);
  for (std::size_t i = 0; i < 30; ++i) {
    // The closed rows start at index 30 and keep their modern order, so rows[37] is compared with
    // closedModern[7]. Values are compared, not addresses, so the medieval list may hold copies.
    const TechDef& got = rows[30 + i];
    EXPECT_EQ(got.branch, closedModern[i]->branch) << i;
    EXPECT_EQ(got.level, closedModern[i]->level) << i;
    EXPECT_EQ(got.name, closedModern[i]->name) << i;
    EXPECT_EQ(got.modifiers, closedModern[i]->modifiers) << i;
  }
  // The inner scope has ended, so the era must be medieval again. Equal addresses show that
  // techDefs() hands out the medieval list itself.
  EXPECT_EQ(&medievalTechDefs(), &techDefs());
}

TEST(Research, LookupFollowsTheEraOfTheCall) {
  struct Case {
    Era era;
    TechBranch branch;
    int level;
    const char* name;
  };
  const Case cases[] = {
      {Era::modern, TechBranch::economy, 1, "أتمتة الضرائب"},
      {Era::medieval, TechBranch::economy, 1, "الدواوين"},
      {Era::modern, TechBranch::land, 4, "الحماية النشطة"},
      {Era::medieval, TechBranch::land, 4, "العمارة الحربية"},
      // closed branches keep their modern rows in the medieval era
      {Era::medieval, TechBranch::energy, 3, "النفط الصخري والبحري"},
      {Era::medieval, TechBranch::cyber, 5, "الذكاء الاصطناعي الدفاعي"},
      {Era::modern, TechBranch::society, 5, "دولة الرفاه الذكية"},
      {Era::medieval, TechBranch::naval, 5, "النار الإغريقية والمدفعية البحرية"},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so the previous era is put back before the next row sets its own.
    ScopedEra era(c.era);
    EXPECT_EQ(techDef(c.branch, c.level).name, c.name) << enumText(c.branch) << c.level;
  }
}

TEST(Research, ModifiersOfNotableRows) {
  struct Case {
    Era era;
    TechBranch branch;
    int level;
    ModifierMap modifiers;
  };
  // The whole map is compared, so an extra modifier fails as surely as a missing one. Medieval
  // land 4 keeps the modern landCombat bonus and adds defenseHome.
  const Case cases[] = {
      {Era::modern, TechBranch::land, 4, {{"landCombat", 0.08}}},
      {Era::medieval, TechBranch::land, 4, {{"landCombat", 0.08}, {"defenseHome", 0.05}}},
      // level 2 gives less than level 1; both count once level 2 is reached
      {Era::modern, TechBranch::air, 1, {{"airCombat", 0.05}}},
      {Era::modern, TechBranch::air, 2, {{"airCombat", 0.03}}},
      {Era::modern, TechBranch::economy, 5, {{"taxEfficiency", 0.1}, {"corruption", -5}}},
      {Era::modern, TechBranch::space, 5, {{"missileAccuracy", 0.1}, {"prestige", 5}}},
  };
  for (const Case& c : cases) {
    ScopedEra era(c.era);
    EXPECT_EQ(techDef(c.branch, c.level).modifiers, c.modifiers) << enumText(c.branch) << c.level;
  }
}

TEST(Research, LevelsOutsideOneToFiveFindNoRow) {
  for (Era e : allValues<Era>()) {
    ScopedEra era(e);
    for (int level : {0, 6, -1}) {
      // A missing level throws instead of being clamped to a neighbour. In the medieval era
      // economy is an open branch and cyber a closed one, so both halves of the list are covered.
      EXPECT_THROW(techDef(TechBranch::economy, level), std::out_of_range) << level;
      EXPECT_THROW(techDef(TechBranch::cyber, level), std::out_of_range) << level;
    }
  }
}

TEST(Research, LevelCosts) {
  // Unlike techDef, techLevelCost does not reject a level outside 1 to 5: both 0 and 6 give the
  // level 5 cost of 12000.
  const std::pair<int, double> cases[] = {{1, 300},   {2, 900},   {3, 2200}, {4, 5200},
                                          {5, 12000}, {0, 12000}, {6, 12000}};
  for (const auto& [level, cost] : cases) EXPECT_EQ(techLevelCost(level), cost) << level;

  for (Era e : allValues<Era>()) {
    ScopedEra era(e);
    for (TechBranch branch : allValues<TechBranch>()) {
      double sum = 0;
      for (const TechDef& row : techDefs()) {
        if (row.branch == branch) sum += row.cost();
      }
      // 300 + 900 + 2200 + 5200 + 12000 = 20600. The total is the same for every branch in both
      // eras, closed ones included, and whole numbers of this size add up exactly in a double.
      EXPECT_EQ(sum, 20600) << enumText(branch);
    }
  }
}

TEST(Research, BranchesNamesAndIconsPerEra) {
  {
    ScopedEra era(Era::modern);
    const auto all = allValues<TechBranch>();
    // The modern era opens every branch, in enum order.
    EXPECT_EQ(eraTechBranches(), std::vector<TechBranch>(all.begin(), all.end()));
  }
  {
    ScopedEra era(Era::medieval);
    EXPECT_EQ(eraTechBranches(), kMedievalBranches);
  }

  struct Case {
    Era era;
    TechBranch branch;
    const char* name;
    const char* icon;
  };
  const Case cases[] = {
      {Era::modern, TechBranch::economy, "الاقتصاد", "trending_up"},
      {Era::medieval, TechBranch::economy, "التجارة والخراج", "paid"},
      {Era::modern, TechBranch::drones, "المسيرات والحرب الإلكترونية", "flight_takeoff"},
      {Era::medieval, TechBranch::energy, "—", "block"},
      {Era::medieval, TechBranch::agriculture, "الزراعة والري", "agriculture"},
      {Era::modern, TechBranch::society, "المجتمع", "school"},
      {Era::medieval, TechBranch::society, "العلوم والإدارة", "menu_book"},
  };
  for (const Case& c : cases) {
    ScopedEra era(c.era);
    // Both tables have an entry for every branch in either era, which lets enumIndex address them
    // directly; the sizes are asserted before the indexing.
    ASSERT_EQ(techBranchNames().size(), enumCount<TechBranch>);
    ASSERT_EQ(techBranchIcons().size(), enumCount<TechBranch>);
    EXPECT_EQ(techBranchNames()[enumIndex(c.branch)], c.name) << enumText(c.branch);
    EXPECT_EQ(techBranchIcons()[enumIndex(c.branch)], c.icon) << enumText(c.branch);
  }

  // Every branch is named in both eras, and closed medieval branches show the dash.
  ScopedEra era(Era::medieval);
  for (TechBranch b : allValues<TechBranch>()) {
    const std::string& name = techBranchNames()[enumIndex(b)];
    EXPECT_FALSE(name.empty()) << enumText(b);
    EXPECT_EQ(name == "—", !isMedievalBranch(b)) << enumText(b);
  }
}

// The era belongs to the thread: a worker that switches to medieval must not change what the main
// thread looks up.
TEST(Research, EachThreadReadsItsOwnEra) {
  ScopedEra era(Era::modern);
  std::string workerName;
  std::thread worker([&] {
    setCurrentEra(Era::medieval);
    workerName = techDef(TechBranch::land, 4).name;
  });
  // The join must come before workerName is read, since it is what orders the worker's write
  // before the checks below.
  worker.join();
  EXPECT_EQ(workerName, "العمارة الحربية");
  EXPECT_EQ(techDef(TechBranch::land, 4).name, "الحماية النشطة");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
