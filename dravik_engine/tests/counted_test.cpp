// A count takes its noun in the number Arabic gives it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/agreement.h"
#include "engine/core/texts.h"
#include "engine/core/unit_counts.h"
#include "rules/era.h"
#include "rules/medieval_units.h"
#include "rules/units.h"

namespace dravik {
namespace {

// One and two are spelled out without digits. For the other counts here the last two digits choose
// the form: 03 to 10 take the plural (103, 73406), 11 to 99 the accusative singular (111, 89597),
// and 00 the plain singular (100, 73000). Zero itself goes with 11 to 99, and a negative count
// follows its magnitude, so -5 reads like 5 and -12 like 12.
TEST(CountedText, EachCountTakesItsNounsNumber) {
  struct Case {
    long long n;
    const CountedNoun* noun;
    const char* text;
  };
  // Day and soldier matter most here: their spelling after 11 differs from that after 100, while a
  // noun ending in ة, such as year, is spelled alike in both and would not reveal a mix-up.
  const Case cases[] = {
      {1, &nouns::year, "سنة واحدة"},
      {2, &nouns::year, "سنتان"},
      {3, &nouns::year, "3 سنوات"},
      {10, &nouns::year, "10 سنوات"},
      {11, &nouns::year, "11 سنة"},
      {50, &nouns::year, "50 سنة"},
      {10, &nouns::hour, "10 ساعات"},
      {15, &nouns::hour, "15 ساعة"},
      {10, &nouns::month, "10 أشهر"},
      {24, &nouns::month, "24 شهراً"},
      {5, &nouns::second, "5 ثوانٍ"},
      {2, &nouns::offer, "عرضان"},
      {5, &nouns::offer, "5 عروض"},
      {8, &nouns::province, "8 أقاليم"},
      {1, &nouns::province, "إقليم واحد"},
      {2, &nouns::save, "ملفا حفظ"},
      {3, &nouns::tip, "3 نصائح"},
      {100, &nouns::day, "100 يوم"},
      {103, &nouns::day, "103 أيام"},
      {111, &nouns::day, "111 يوماً"},
      {0, &nouns::day, "0 يوماً"},
      {-5, &nouns::province, "-5 أقاليم"},
      {-12, &nouns::province, "-12 إقليماً"},
      {3, &nouns::facility, "3 منشآت"},
      {10, &nouns::sortie, "10 طلعات"},
      {2, &nouns::airSortie, "طلعتان جويتان"},
      {10, &nouns::airSortie, "10 طلعات جوية"},
      {12, &nouns::airSortie, "12 طلعة جوية"},
      {12, &nouns::aircraft, "12 طائرة"},
      {2, &nouns::ship, "سفينتان"},
      {14, &nouns::missile, "14 صاروخاً"},
      {1, &nouns::soldier, "جندي واحد"},
      {2, &nouns::soldier, "جنديان"},
      {6, &nouns::soldier, "6 جنود"},
      {73406, &nouns::soldier, "73406 جنود"},
      {12, &nouns::soldier, "12 جندياً"},
      {89597, &nouns::soldier, "89597 جندياً"},
      {73000, &nouns::soldier, "73000 جندي"},
      {40, &nouns::defendingSoldier, "40 جندياً مدافعاً"},
  };
  for (const Case& c : cases) EXPECT_EQ(countedText(c.n, *c.noun), c.text) << c.n;
}

TEST(CountedText, ASumKeepsItsDigitsForOneAndTwoAndCountsItsMagnitudeAfter) {
  struct Case {
    double amount;
    const CountedNoun* magnitude;
    const char* text;
  };
  // The amount is rounded before the form is chosen: 2.4 becomes 2 and keeps the singular, 2.5
  // becomes 3 and takes the plural. 1e19 is above the largest long long, about 9.2e18, so its
  // digits cannot come from a cast to that type.
  const Case cases[] = {
      {0, &nouns::million, "0 مليون"},      {1, &nouns::million, "1 مليون"},
      {2.4, &nouns::million, "2 مليون"},    {2.5, &nouns::million, "3 ملايين"},
      {10, &nouns::million, "10 ملايين"},   {11, &nouns::million, "11 مليون"},
      {107, &nouns::million, "107 ملايين"}, {1'318, &nouns::million, "1318 مليون"},
      {-5, &nouns::million, "-5 ملايين"},   {1e19, &nouns::million, "10000000000000000000 مليون"},
  };
  for (const Case& c : cases) EXPECT_EQ(amountText(c.amount, *c.magnitude), c.text) << c.amount;
}

TEST(UnitCountText, TheHeadOfTheNameTakesTheNumberAndItsAdjectivesAgree) {
  struct Case {
    Era era;
    long long n;
    UnitType type;
    CountCase where;
    const char* text;
  };
  // CountCase changes the dual: two missiles end in ان alone and in ين after another word, and the
  // adjectives change with them. The plural after 5 is a shorter phrase than the singular, so it
  // cannot be derived from the singular by rule.
  const Case cases[] = {
      {Era::modern, 1, UnitType::shortRangeBallistic, CountCase::alone, "صاروخ باليستي قصير المدى واحد"},
      {Era::modern, 2, UnitType::shortRangeBallistic, CountCase::alone, "صاروخان باليستيان قصيرا المدى"},
      {Era::modern, 2, UnitType::shortRangeBallistic, CountCase::after, "صاروخين باليستيين قصيري المدى"},
      {Era::modern, 5, UnitType::shortRangeBallistic, CountCase::alone, "5 صواريخ باليستية قصيرة"},
      {Era::modern, 14, UnitType::shortRangeBallistic, CountCase::alone, "14 صاروخاً باليستياً قصير المدى"},
      {Era::modern, 100, UnitType::shortRangeBallistic, CountCase::alone, "100 صاروخ باليستي قصير المدى"},
      {Era::modern, 2, UnitType::groundAttack, CountCase::alone, "طائرتا هجوم أرضي"},
      {Era::modern, 12, UnitType::groundAttack, CountCase::alone, "12 طائرة هجوم أرضي"},
      {Era::modern, 1, UnitType::frigate, CountCase::alone, "فرقاطة واحدة"},
      {Era::modern, 12, UnitType::corvette, CountCase::alone, "12 كورفيتاً"},
      {Era::modern, 103, UnitType::infantry, CountCase::alone, "103 جنود"},
      {Era::medieval, 12, UnitType::corvette, CountCase::alone, "12 سفينة شراعية"},
      {Era::medieval, 7, UnitType::corvette, CountCase::alone, "7 سفن شراعية"},
      {Era::medieval, 2, UnitType::infantry, CountCase::after, "مقاتلين بالسيف"},
      {Era::medieval, 1, UnitType::selfPropelledGun, CountCase::alone, "منجنيق واحد"},
      // A type with no medieval row keeps its modern name, and its forms with it.
      {Era::medieval, 2, UnitType::fighterGen5, CountCase::alone, "مقاتلتان شبحيتان (جيل 5)"},
  };
  for (const Case& c : cases) {
    // unitCountText takes no era argument, so the era has to be set first and this object must
    // stay alive through the call.
    ScopedEra scope(c.era);
    EXPECT_EQ(unitCountText(c.n, c.type, c.where), c.text) << c.n << " " << toName(c.type);
  }
  // The number picks the form and the string is what gets shown, so grouped digits can be passed
  // in. For 2 the string goes unused, because the dual already says the count.
  EXPECT_EQ(unitCountText(1500, "1,500", UnitType::tankGen3), "1,500 دبابة قتال (جيل 3)");
  EXPECT_EQ(unitCountText(2, "2", UnitType::tankGen3), "دبابتا قتال (جيل 3)");
}

// Every name of each era has its forms, begun by the name's own head: a medieval row counted with
// its modern forms would read "كورفيت واحد" for a sailing ship.
TEST(UnitCountText, EveryUnitOfEachEraIsCountedByItsOwnName) {
  for (Era era : {Era::modern, Era::medieval}) {
    ScopedEra scope(era);
    for (const auto& [type, def] : unitDefs()) {
      const CountedNoun noun = unitNoun(type);
      // When the name is a single word, find returns npos and substr yields the whole name.
      const std::string head = def.name.substr(0, def.name.find(' '));
      // The letter ة takes two bytes in UTF-8, hence the 2. It turns into ت in the dual, as in
      // طائرة and طائرتان, so only the part before it is common to the forms.
      const std::string stem =
          head.size() > 2 && head.ends_with("ة") ? head.substr(0, head.size() - 2) : head;
      EXPECT_TRUE(noun.one.starts_with(head)) << toName(era) << " " << toName(type) << ": " << noun.one;
      // The plural is left out of this loop because Arabic plurals often change inside the word,
      // as سفينة becomes سفن; it is compared with the definition's own plural below.
      for (std::string_view form : {noun.two, noun.twoAfter, noun.many})
        EXPECT_TRUE(form.starts_with(stem)) << toName(era) << " " << toName(type) << ": " << form;
      EXPECT_NE(noun.two, noun.twoAfter) << toName(type);
      EXPECT_EQ(noun.few, def.plural) << toName(type);
    }
  }
}

}  // namespace
}  // namespace dravik
