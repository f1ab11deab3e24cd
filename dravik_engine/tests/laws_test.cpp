/*
 * Pins the law catalogue returned by lawDefs() and lawDef(): the ids and their order, the default
 * options, the wartime marks, and the names, effect texts, modifiers and costs of chosen options.
 * Expected values are spelled out here, so a deliberate change to one of them in the catalogue has
 * to be made in this file too. Lookups return references, which lets one test compare addresses
 * across eras.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "rules/era.h"
#include "rules/laws.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using Modifiers = std::vector<std::pair<std::string, double>>;

// Copies the modifiers into a vector of pairs so that they can be compared with a braced list. The
// vector keeps their order, so the comparison depends on order as well as on values.
Modifiers modifiersOf(const LawOption& option) {
  return {option.modifiers.begin(), option.modifiers.end()};
}

TEST(LawsCatalogue, EighteenLawsInApplyOrder) {
  const std::vector<std::string> expected = {
      "taxes",  "trade",     "conscription", "press",      "investment", "environment",
      "labor",  "subsidies", "emergency",    "warEconomy", "borders",    "education",
      "health", "integrity", "monetary",     "intelLaw",   "doctrine",   "workweek",
  };
  std::vector<std::string> ids;
  for (const LawDef& law : lawDefs()) {
    ids.push_back(law.id);
    EXPECT_GE(law.options.size(), 2u) << law.id;
    EXPECT_LE(law.options.size(), 5u) << law.id;
    // The sign is checked before the cast in the next check, where a negative index would turn
    // into a huge unsigned number.
    EXPECT_GE(law.defaultOption, 0) << law.id;
    EXPECT_LT(static_cast<std::size_t>(law.defaultOption), law.options.size()) << law.id;
  }
  // Compares the whole list at once, so a law that is added, removed, renamed or moved fails here.
  EXPECT_EQ(ids, expected);
}

TEST(LawsCatalogue, SameInBothEras) {
  const LawDef* modern = &lawDef("taxes");
  // Comes after the first lookup and stays in scope to the end of the test, so both checks below
  // run under the medieval era.
  ScopedEra era(Era::medieval);
  // Compares addresses, not contents: both eras must hand out the same object, not an equal copy.
  EXPECT_EQ(&lawDef("taxes"), modern);
  EXPECT_EQ(lawDefs().size(), 18u);
}

// The option a country stands at while its laws map has no entry for the law.
TEST(LawsCatalogue, DefaultOptions) {
  struct Case {
    const char* id;
    int defaultOption;
    const char* optionName;
  };
  // The default is not simply the first option: taxes start at index 1, emergency at index 0.
  const Case cases[] = {
      {"taxes", 1, "متوسطة"},          {"conscription", 1, "تجنيد محدود"}, {"emergency", 0, "غير مفعلة"},
      {"warEconomy", 0, "اقتصاد سلم"}, {"borders", 1, "هجرة منظمة"},       {"workweek", 1, "عادية"},
  };
  for (const Case& c : cases) {
    const LawDef& law = lawDef(c.id);
    EXPECT_EQ(law.defaultOption, c.defaultOption) << c.id;
    EXPECT_EQ(law.options.at(law.defaultOption).name, c.optionName) << c.id;
  }
}

TEST(LawsCatalogue, UnknownIdIsRefused) {
  // Ids are matched exactly: a prefix, a different case or a trailing space is refused. The quotes
  // in the failure message make the empty id and the trailing space visible.
  for (const char* id : {"", "tax", "Taxes", "doctrine "}) {
    EXPECT_THROW(lawDef(id), std::out_of_range) << '"' << id << '"';
  }
}

TEST(LawsCatalogue, OnlyMobilisationAndWarEconomyNeedAWar) {
  std::vector<std::pair<std::string, std::size_t>> wartime;
  for (const LawDef& law : lawDefs()) {
    for (std::size_t i = 0; i < law.options.size(); ++i) {
      if (law.options[i].wartimeOnly) wartime.emplace_back(law.id, i);
    }
  }
  // Pairs of law id and option index, in catalogue order. Since the full list is compared, an
  // option wrongly marked as wartime fails just as a missing mark does.
  const std::vector<std::pair<std::string, std::size_t>> expected = {
      {"conscription", 3}, {"conscription", 4}, {"warEconomy", 1}};
  EXPECT_EQ(wartime, expected);
}

TEST(LawsCatalogue, OptionsMatchTheirTable) {
  struct Case {
    const char* id;
    std::size_t option;
    const char* name;
    const char* effect;
    Modifiers modifiers;
    bool wartimeOnly;
    double influenceCost;
  };
  // Percentages in the texts are fractions in the modifiers, while approval is in plain points:
  // for taxes, -20% is -0.2 and 0.4% is 0.004, but +4 is 4. Text and modifiers are checked
  // separately and need not share an order: the closed investment option lists gdpGrowth first,
  // though its text starts with the +10%.
  const Case cases[] = {
      {"taxes",
       0,
       "منخفضة",
       "-20% إيرادات، +0.4% نمو، +4 رضا",
       {{"taxRate", -0.2}, {"gdpGrowth", 0.004}, {"approval", 4}},
       false,
       20},
      {"conscription",
       4,
       "تعبئة عامة",
       "12% من السكان، -3% نمو، -25 رضا",
       {{"conscription", 0.12}, {"gdpGrowth", -0.03}, {"approval", -25}},
       true,
       20},
      {"emergency",
       1,
       "مفعلة",
       "+12 استقرار، +20% مكافحة تجسس، -10 شرعية، -0.5% نمو",
       {{"stability", 12}, {"counterIntelPower", 0.2}, {"legitimacy", -10}, {"gdpGrowth", -0.005}},
       false,
       30},
      {"borders",
       2,
       "حدود مفتوحة للمهاجرين",
       "يصل مهاجرون كل شهر فيكبر السكان واحتياطي التجنيد. تكلفة دمج، -4 استقرار، -3 رضا، -15% مكافحة تجسس",
       {{"immigration", 1},
        {"stability", -4},
        {"approval", -3},
        {"counterIntelPower", -0.15},
        {"tourism", 0.1}},
       false,
       25},
      {"doctrine",
       2,
       "هجومية",
       "+8% قتال بري، +5% تكلفة الجيش، -3 رضا",
       {{"landCombat", 0.08}, {"militaryCost", 0.05}, {"approval", -3}},
       false,
       25},
      {"monetary",
       2,
       "تشديد نقدي",
       "مقاومة التضخم +20%، فوائد ديون أقل 10%، -0.3% نمو",
       {{"inflationResist", 0.2}, {"debtInterest", -0.1}, {"gdpGrowth", -0.003}},
       false,
       20},
      // Effect texts that say what the modifiers do.
      {"conscription",
       1,
       "تجنيد محدود",
       "2.5% من السكان، -0.1% نمو، -3 رضا",
       {{"conscription", 0.025}, {"gdpGrowth", -0.001}, {"approval", -3}},
       false,
       20},
      {"investment",
       0,
       "مغلق",
       "+10% مكافحة تجسس، -0.3% نمو",
       {{"gdpGrowth", -0.003}, {"counterIntelPower", 0.1}},
       false,
       20},
      {"warEconomy",
       1,
       "اقتصاد حرب",
       "+40% إنتاج عسكري، -30% دخل التجارة، -10 رضا",
       {{"militaryProduction", 0.4}, {"tradeIncome", -0.3}, {"approval", -10}},
       true,
       30},
  };
  for (const Case& c : cases) {
    // Adds the law id and option index to any failure in this pass, since the checks below do not
    // print them.
    SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.option));
    // at() throws on an option index that does not exist, so a shortened law fails the test
    // instead of reading past its options.
    const LawOption& option = lawDef(c.id).options.at(c.option);
    EXPECT_EQ(option.name, c.name);
    EXPECT_EQ(option.effect, c.effect);
    // The doubles are compared exactly, so a modifier that differs in its last bit fails.
    EXPECT_EQ(modifiersOf(option), c.modifiers);
    EXPECT_EQ(option.wartimeOnly, c.wartimeOnly);
    EXPECT_EQ(option.influenceCost, c.influenceCost);
  }
}

TEST(LawsCatalogue, Doctrine) {
  const LawDef& doctrine = lawDef("doctrine");
  EXPECT_EQ(doctrine.name, "العقيدة العسكرية");
  EXPECT_EQ(doctrine.options.size(), 3u);
  EXPECT_EQ(doctrine.options.at(2).influenceCost, 25);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
