// The texts of amounts, counts, dates and durations, in both eras.
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "rules/era.h"
#include "ui/format.h"

namespace dravik {
// Checks the Arabic texts made from numbers, dates and time spans, as tables of a computed text
// beside the expected one. expectTexts() compares each table, and the texts are computed while the
// table is being built, so an era that matters must be set before the call. The cases sit mostly
// on the edges: where a unit changes, where rounding reaches the next unit, where a sign
// disappears, and where the input is zero, negative or not a number.
inline namespace DRAVIK_UNITY_ID {

using namespace std::chrono;
using namespace std::chrono_literals;

// One row of a table. The actual text is already computed when the row is made, so it reflects the
// era in force at that moment, not at the comparison.
struct TextCase {
  const char* name;
  QString actual;
  const char* expected;
};

// Uses a non-fatal expectation, so one wrong text does not hide the rest of the table; the row's
// name tells which one failed.
void expectTexts(std::initializer_list<TextCase> cases) {
  for (const TextCase& c : cases) EXPECT_EQ(c.actual, QString::fromUtf8(c.expected)) << c.name;
}

// Non-finite amounts must come out as an ordinary zero or an empty text, never as "nan" or "inf"
// on the screen.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FmtTest, MoneyPicksItsUnitAndEndsInTheEraWord) {
  ScopedEra era(Era::modern);
  // Amounts are in millions: 0.25 is 250 thousand and 1500 is 1.5 billion. The unit is picked
  // before rounding, so 0.9999 stays in thousands and reads 1000 instead of becoming one million.
  // Millions and above keep two decimals below ten, one below a hundred and none from there on,
  // with trailing zeros dropped: 1.05, 12.3, 124. The sign is decided after rounding, so -0.0004,
  // which is 0.4 of a thousand, shows as zero without a minus.
  expectTexts({
      {"billions", Fmt::money(1500), "1.5 مليار $"},
      {"a negative amount under a million", Fmt::money(-0.25), "-250 ألف $"},
      {"a loss that rounds to nothing shows no minus", Fmt::money(-0.0004), "0 ألف $"},
      {"sign before a positive amount", Fmt::money(12.34, true), "+12.3 مليون $"},
      {"trillions", Fmt::money(2'500'000), "2.5 تريليون $"},
      {"zero", Fmt::money(0), "0 ألف $"},
      {"zero with sign has none", Fmt::money(0, true), "0 ألف $"},
      {"sign keeps the minus", Fmt::money(-3, true), "-3 ملايين $"},
      {"just under a million rounds up in thousands", Fmt::money(0.9999), "1000 ألف $"},
      {"one million", Fmt::money(1), "1 مليون $"},
      {"just under a billion rounds up in millions", Fmt::money(999.99), "1000 مليون $"},
      {"one billion", Fmt::money(1000), "1 مليار $"},
      {"two decimals below ten", Fmt::money(1.05), "1.05 مليون $"},
      {"whole below ten drops the point", Fmt::money(2), "2 مليون $"},
      {"a ten with a zero decimal drops it", Fmt::money(40.02), "40 مليون $"},
      {"9.999 rounds to 10", Fmt::money(9.999), "10 ملايين $"},
      {"a hundred and more is whole", Fmt::money(123.6), "124 مليون $"},
      {"not a number is zero", Fmt::money(kNaN), "0 ألف $"},
      {"infinity is zero", Fmt::money(-kInf), "0 ألف $"},
  });
  // From here the inner era applies. Only the currency word changes; the unit and the digits
  // follow the same rules.
  ScopedEra medieval(Era::medieval);
  expectTexts({{"the medieval word", Fmt::money(1200), "1.2 مليار دينار"}});
}

TEST(FmtTest, MoneyShortHasNoCurrencyAndSpacesOnlyAWholeWord) {
  // No era is set, since these texts carry no currency. Unlike the long form, amounts under a
  // million stay in millions: 0.5 is half of the one-letter unit, not 500 thousand. The one-letter
  // units join the digits, while the word for billions is set apart by a space.
  expectTexts({
      {"billions", Fmt::moneyShort(2500), "2.5 مليار"},
      {"under a million", Fmt::moneyShort(0.5), "0.5م"},
      {"negative millions", Fmt::moneyShort(-40), "-40م"},
      {"a loss that rounds to nothing shows no minus", Fmt::moneyShort(-0.0004), "0م"},
      {"a small loss keeps its minus", Fmt::moneyShort(-0.05), "-0.05م"},
      {"trillions", Fmt::moneyShort(3'000'000), "3ت"},
      {"not a number", Fmt::moneyShort(kNaN), "0م"},
  });
}

TEST(FmtTest, PercentCountPeopleAndPoints) {
  // Percentages take a fraction, then the number of decimals, then whether to show a plus: 0.05
  // with no decimals and a sign gives +5%. Zero never gets a sign, even when one is asked for.
  // Counts round halves away from zero, so -0.5 becomes -1, and they round before grouping, so
  // 999.5 gains its comma as 1,000.
  expectTexts({
      {"pct one decimal by default", Fmt::pct(1), "100.0%"},
      {"pct", Fmt::pct(0.256), "25.6%"},
      {"pct sign, no decimals", Fmt::pct(0.05, 0, true), "+5%"},
      {"pct negative", Fmt::pct(-0.1), "-10.0%"},
      {"pct a negative that rounds to zero shows no minus", Fmt::pct(-0.0001), "0.0%"},
      {"pct of nothing with sign", Fmt::pct(0, 1, true), "0.0%"},
      {"count groups", Fmt::count(1234567), "1,234,567"},
      {"count rounds before grouping", Fmt::count(999.5), "1,000"},
      {"count negative", Fmt::count(-999.6), "-1,000"},
      {"count small", Fmt::count(12), "12"},
      {"count a negative half rounds away", Fmt::count(-0.5), "-1"},
      {"count not a number", Fmt::count(kNaN), "0"},
      {"people millions", Fmt::people(83'500'000), "83.5 مليون"},
      {"people drops the sign", Fmt::people(-83'500'000), "83.5 مليون"},
      {"people billions", Fmt::people(1'400'000'000), "1.4 مليار"},
      {"people thousands", Fmt::people(2500), "2.5 ألف"},
      {"people few", Fmt::people(999.4), "999"},
      {"points", Fmt::points(41.5), "42"},
  });
}

// A whole count of thousands, millions or billions takes the noun's number as any counted noun does:
// the noun alone for one and two of them in a head count, the plural from three to ten; a decimal and
// eleven and more keep the singular. Money keeps its digits before a singular for one and two.
TEST(FmtTest, MagnitudeWordsAgreeWithTheirCount) {
  ScopedEra era(Era::modern);
  // The last two digits decide the form: 103 thousand takes the plural because of its 3, while 11
  // and 21 keep the singular. Head counts are plain numbers and money is in millions, so
  // people(3000) and money(0.003) are the same quantity.
  expectTexts({
      {"people one thousand", Fmt::people(1000), "ألف"},
      {"people two thousand", Fmt::people(2000), "ألفان"},
      {"people three thousand", Fmt::people(3000), "3 آلاف"},
      {"people ten thousand", Fmt::people(10'000), "10 آلاف"},
      {"people eleven thousand", Fmt::people(11'000), "11 ألف"},
      {"people a decimal of thousands", Fmt::people(2500), "2.5 ألف"},
      {"people a hundred and three thousand", Fmt::people(103'000), "103 آلاف"},
      {"people one million", Fmt::people(1e6), "مليون"},
      {"people two million", Fmt::people(2e6), "مليونان"},
      {"people three million", Fmt::people(3e6), "3 ملايين"},
      {"people twelve million", Fmt::people(12e6), "12 مليون"},
      {"people three billion", Fmt::people(3e9), "3 مليارات"},
      {"people two billion", Fmt::people(2e9), "ملياران"},
      {"money five thousand", Fmt::money(0.005), "5 آلاف $"},
      {"money three million", Fmt::money(3), "3 ملايين $"},
      {"money ten million", Fmt::money(10), "10 ملايين $"},
      {"money two million keeps its digit", Fmt::money(2), "2 مليون $"},
      {"money four billion", Fmt::money(4000), "4 مليارات $"},
      {"money five trillion", Fmt::money(5'000'000), "5 تريليونات $"},
      {"money decimal billions", Fmt::money(3500), "3.5 مليار $"},
      {"short three billion", Fmt::moneyShort(3000), "3 مليارات"},
      {"short twenty-one billion", Fmt::moneyShort(21'000), "21 مليار"},
  });
}

// A house named with its nominative "بنو" takes "بني" after a preposition: "الحرب على بنو غانية" read
// as no one writes it; other names stay as they are.
TEST(FmtTest, AHouseTakesTheGenitiveAfterAPreposition) {
  // The house word must be the whole first word of the name. What follows it is kept unchanged,
  // and an empty name stays empty.
  const struct {
    const char* name;
    const char* after;
  } cases[] = {
      {"بنو غانية", "بني غانية"},
      {"بنو هلال الكبرى", "بني هلال الكبرى"},
      {"بنوت", "بنوت"},  // a word that only starts with the letters
      {"الأيوبيون", "الأيوبيون"},
      {"مصر", "مصر"},
      {"", ""},
  };
  for (const auto& k : cases)
    EXPECT_EQ(Fmt::afterPreposition(QString::fromUtf8(k.name)), QString::fromUtf8(k.after)) << k.name;
}

TEST(FmtTest, DaysSwitchAfterRounding) {
  // The span is rounded to whole days before its unit is chosen: 59.4 is 59 days, but 59.5 becomes
  // 60 and reads as two months. In the same way 364.5 becomes 365 and reads as a year. Years keep
  // one decimal, so 912 / 365 = 2.499 gives 2.5, and 1825 / 365 gives a whole 5 with its plural.
  // One year and the duals are written without a digit.
  expectTexts({
      {"59", Fmt::days(59), "59 يوماً"},
      {"59.4", Fmt::days(59.4), "59 يوماً"},
      {"59.5", Fmt::days(59.5), "شهرين"},
      {"60", Fmt::days(60), "شهرين"},
      {"364", Fmt::days(364), "12 شهراً"},
      {"364.4", Fmt::days(364.4), "12 شهراً"},
      {"364.5", Fmt::days(364.5), "سنة واحدة"},
      {"365 is one year counted", Fmt::days(365), "سنة واحدة"},
      {"730", Fmt::days(730), "سنتين"},
      {"five whole years", Fmt::days(1825), "5 سنوات"},
      {"a fraction keeps its decimal and the singular", Fmt::days(912), "2.5 سنة"},
      {"not a number", Fmt::days(kNaN), "0 يوماً"},
  });
}

TEST(FmtTest, DatesInBothCalendars) {
  const year_month_day newYear = 2026y / January / 1;  // a Thursday
  // A year_month_day holds no weekday, so fullDate() has to work it out. Sunday 1 March and Monday
  // 2 March 2026 are neighbours at the point where std::chrono starts counting weekdays from zero,
  // so a name table shifted by one fails here.
  expectTexts({
      {"date", Fmt::date(newYear), "1 يناير 2026"},
      {"full date", Fmt::fullDate(newYear), "الخميس 1 يناير 2026"},
      {"month and year", Fmt::monthYear(2026y / December / 31), "ديسمبر 2026"},
      {"a Monday", Fmt::fullDate(2026y / March / 2), "الاثنين 2 مارس 2026"},
      {"a Sunday", Fmt::fullDate(2026y / March / 1), "الأحد 1 مارس 2026"},
      {"medieval", Fmt::date(1200y / January / 1), "1 يناير 1200"},
  });
}

TEST(FmtTest, DayLengthsOfOnlineRounds) {
  // The length is in minutes, and below one minute it is told in seconds: 0.25 × 60 = 15. Zero,
  // negative and non-numeric lengths give an empty text. The two functions part on fractions:
  // dayLength() keeps 1.5, while dayLengthText() rounds it to 2 and so uses the dual.
  expectTexts({
      {"quarter minute", Fmt::dayLength(0.25), "15 ثانية"},
      {"none", Fmt::dayLength(0), ""},
      {"negative", Fmt::dayLength(-1), ""},
      {"not a number", Fmt::dayLength(kNaN), ""},
      {"one", Fmt::dayLength(1), "دقيقة"},
      {"two", Fmt::dayLength(2), "دقيقتين"},
      {"whole", Fmt::dayLength(3), "3 دقائق"},
      {"fraction", Fmt::dayLength(1.5), "1.5 دقيقة"},
      {"text rounds whole minutes", dayLengthText(1.5), "دقيقتين"},
      {"text in seconds below a minute", dayLengthText(0.5), "30 ثانية"},
  });
}

TEST(FmtTest, RemainingTimeInItsLargestUnits) {
  // At most two neighbouring units are shown, and what is left is cut off, not rounded: 1 h 20 min
  // 59 s loses its 59 seconds, and 999,999 microseconds are still 0 seconds. A second unit of zero
  // is left out, as in exactly one hour or three days. A span that is already over counts as zero,
  // so a late countdown never shows a minus.
  expectTexts({
      {"seconds", remainingText(59s), "59 ثانية"},
      {"just under a second", remainingText(999'999us), "0 ثانية"},
      {"exactly an hour", remainingText(1h), "ساعة واحدة"},
      {"hours and minutes", remainingText(23h + 59min), "23 ساعة و59 دقيقة"},
      {"seconds are dropped under an hour's text", remainingText(1h + 20min + 59s), "ساعة واحدة و20 دقيقة"},
      {"minutes", remainingText(5min + 30s), "5 دقائق"},
      {"days and hours", remainingText(days(2) + 5h), "يومين و5 ساعات"},
      {"whole days", remainingText(days(3)), "3 أيام"},
      {"a span already over", remainingText(-5s), "0 ثانية"},
  });
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
