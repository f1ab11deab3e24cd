/*
 * Checks the table of intelligence operations against the era it is read in. Each test enters an
 * era through a ScopedEra object before it asks for the whole table or for one definition, because
 * both lookups answer for the era in force. The modern table must follow the enum entry by entry.
 * The medieval one must be a renamed subset with the same figures, and looking up an operation it
 * lacks yields a null pointer.
 */
#include <gtest/gtest.h>

#include "rules/era.h"
#include "rules/intel_ops.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(IntelOps, ModernTableHoldsEveryOperationInOrder) {
  ScopedEra era(Era::modern);
  const IntelOpDefMap& defs = intelOpDefs();
  ASSERT_EQ(defs.size(), enumCount<IntelOpType>);
  // i advances once per entry, so the map's iteration order is itself under test: entry 0 must be
  // enumAt(0), entry 1 enumAt(1), and so on.
  std::size_t i = 0;
  for (const auto& [type, def] : defs) {
    EXPECT_EQ(type, enumAt<IntelOpType>(static_cast<std::int64_t>(i++)));
    EXPECT_EQ(def.type, type);
  }
  const IntelOpDef* network = intelOpDef(IntelOpType::network);
  // An ASSERT, since the next line reads through the pointer.
  ASSERT_NE(network, nullptr);
  EXPECT_EQ(network->name, "زرع شبكة تجسس");
}

TEST(IntelOps, ShortCyberOperations) {
  ScopedEra era(Era::modern);
  struct Case {
    IntelOpType type;
    int days;
    double cost;
  };
  const Case cases[] = {{IntelOpType::cyberAirDefense, 3, 90}, {IntelOpType::cyberComms, 4, 110}};
  for (const Case& c : cases) {
    const IntelOpDef* def = intelOpDef(c.type);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->days, c.days) << enumText(c.type);
    EXPECT_EQ(def->cost, c.cost) << enumText(c.type);
    EXPECT_TRUE(def->cyber) << enumText(c.type);
  }
}

TEST(IntelOps, MedievalTableKeepsEightRenamedOperations) {
  const std::pair<IntelOpType, const char*> expected[] = {
      {IntelOpType::network, "زرع العيون في البلاط"},
      {IntelOpType::recon, "عيون على الجيوش"},
      {IntelOpType::stealTech, "سرقة أسرار الصنعة"},
      {IntelOpType::sabotage, "إحراق مخزن أو ورشة"},
      {IntelOpType::disinformation, "نشر الشائعات في الأسواق"},
      {IntelOpType::supportOpposition, "دعم الأمراء المتمردين"},
      {IntelOpType::recruitOfficial, "شراء وزير"},
      {IntelOpType::leakScandal, "فضيحة في البلاط"},
  };
  // Held by value, so the modern definitions are still there to compare with once the era has
  // changed.
  IntelOpDefMap modern;
  {
    ScopedEra era(Era::modern);
    modern = intelOpDefs();
  }
  ScopedEra era(Era::medieval);
  const IntelOpDefMap& defs = intelOpDefs();
  // A mismatch has to stop the test here: the loop below indexes expected, which has eight rows,
  // by position in the table.
  ASSERT_EQ(defs.size(), 8u);
  std::size_t i = 0;
  for (const auto& [type, def] : defs) {
    EXPECT_EQ(type, expected[i].first) << i;
    EXPECT_EQ(def.name, expected[i].second) << i;
    EXPECT_FALSE(def.cyber) << i;
    // Only the name changes.
    const IntelOpDef& m = modern.at(type);
    EXPECT_EQ(def.type, m.type);
    EXPECT_EQ(def.effect, m.effect);
    EXPECT_EQ(def.cost, m.cost);
    EXPECT_EQ(def.days, m.days);
    EXPECT_EQ(def.success, m.success);
    EXPECT_EQ(def.detection, m.detection);
    ++i;
  }
  EXPECT_EQ(medievalIntelOpNames().size(), 8u);
}

TEST(IntelOps, MedievalStealTech) {
  ScopedEra era(Era::medieval);
  const IntelOpDef* def = intelOpDef(IntelOpType::stealTech);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->name, "سرقة أسرار الصنعة");
  EXPECT_EQ(def->effect, "نقاط بحث في فرع تتفوق فيه الدولة");
  EXPECT_EQ(def->cost, 120);
  EXPECT_EQ(def->days, 60);
  EXPECT_EQ(def->success, 0.5);
  EXPECT_EQ(def->detection, 0.3);
}

TEST(IntelOps, CyberOperationsDoNotExistInTheMedievalEra) {
  for (IntelOpType type : {IntelOpType::cyberGrid, IntelOpType::cyberBanks, IntelOpType::cyberAirDefense,
                           IntelOpType::cyberComms}) {
    {
      // The inner block ends this scope before the modern one begins, so the same type is looked
      // up in both eras in turn.
      ScopedEra era(Era::medieval);
      EXPECT_EQ(intelOpDef(type), nullptr) << enumText(type);
      EXPECT_FALSE(intelOpDefs().contains(type)) << enumText(type);
    }
    ScopedEra era(Era::modern);
    EXPECT_NE(intelOpDef(type), nullptr) << enumText(type);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
