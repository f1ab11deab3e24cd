// A count takes its noun in the number Arabic gives it.
#include <gtest/gtest.h>

#include "engine/agreement.h"
#include "engine/texts.h"

namespace dravik {
namespace {

TEST(CountedText, EachCountTakesItsNounsNumber) {
  struct Case {
    long long n;
    const CountedNoun* noun;
    const char* text;
  };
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
      {12, &nouns::aircraft, "12 طائرة"},
      {2, &nouns::ship, "سفينتان"},
      {14, &nouns::missile, "14 صاروخاً"},
  };
  for (const Case& c : cases) EXPECT_EQ(countedText(c.n, *c.noun), c.text) << c.n;
}

TEST(CountedText, ASumKeepsItsDigitsForOneAndTwoAndCountsItsMagnitudeAfter) {
  struct Case {
    double amount;
    const CountedNoun* magnitude;
    const char* text;
  };
  const Case cases[] = {
      {0, &nouns::million, "0 مليون"},       {1, &nouns::million, "1 مليون"},
      {2.4, &nouns::million, "2 مليون"},     {2.5, &nouns::million, "3 ملايين"},
      {10, &nouns::million, "10 ملايين"},    {11, &nouns::million, "11 مليون"},
      {107, &nouns::million, "107 ملايين"},  {1'318, &nouns::million, "1318 مليون"},
      {-5, &nouns::million, "-5 ملايين"},
      {1e19, &nouns::million, "10000000000000000000 مليون"},
  };
  for (const Case& c : cases) EXPECT_EQ(amountText(c.amount, *c.magnitude), c.text) << c.amount;
}

}  // namespace
}  // namespace dravik
