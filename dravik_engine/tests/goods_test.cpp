/*
 * Checks the goods catalogue and the Arabic texts built from it: rows per era, lookup by deposit
 * key, base units, amounts and unit prices. Which rows apply depends on a current era that each
 * thread keeps for itself, so a test of medieval values holds a ScopedEra while it calls goodDef,
 * eraGoods or the formatters. Tests that expect modern values without setting an era rely on
 * modern being in force when they start. Expected values are written out as literals, so a change
 * to a price, unit or wording in the catalogue has to be repeated here.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "rules/era.h"
#include "rules/goods.h"
#include "rules/medieval_rules.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(Goods, ModernRows) {
  struct Case {
    Good good;
    const char* name;
    const char* unit;
    double price;
    GoodCategory category;
    const char* icon;
    // std::nullopt demands a row with no deposit key at all; a row holding an empty string would
    // not compare equal to it.
    std::optional<std::string> deposit;
  };
  const Case cases[] = {
      {Good::oil, "نفط خام", "ألف برميل", 0.08, GoodCategory::raw, "oil_barrel", "oil"},
      {Good::gas, "غاز طبيعي", "مليون م³", 0.3, GoodCategory::raw, "local_fire_department", "gas"},
      {Good::rareEarths, "عناصر نادرة", "طن", 0.05, GoodCategory::raw, "diamond", "rare_earths"},
      {Good::fish, "ثروة سمكية", "ألف طن", 2, GoodCategory::consumer, "set_meal", "fish"},
      {Good::fuel, "وقود ومشتقات", "ألف برميل", 0.11, GoodCategory::energy, "local_gas_station",
       std::nullopt},
      {Good::batteries, "بطاريات", "ميغاواط ساعة", 0.15, GoodCategory::industrial, "battery_full",
       std::nullopt},
      {Good::munitions, "ذخائر", "ألف قذيفة", 3, GoodCategory::military, "track_changes", std::nullopt},
  };
  for (const Case& c : cases) {
    const GoodDef& row = goodDef(c.good);
    // The checks below carry no message of their own, so this trace is what names the failing
    // good.
    SCOPED_TRACE(toName(c.good));
    EXPECT_EQ(row.good, c.good);
    EXPECT_EQ(row.name, c.name);
    EXPECT_EQ(row.unit, c.unit);
    // Exact comparison of doubles: a price that is off by the last bit fails.
    EXPECT_EQ(row.price, c.price);
    EXPECT_EQ(row.category, c.category);
    EXPECT_EQ(row.icon, c.icon);
    EXPECT_EQ(row.deposit, c.deposit);
  }
}

TEST(Goods, EveryEraHoldsEveryGoodInEnumerationOrder) {
  for (Era era : allValues<Era>()) {
    ScopedEra scope(era);
    // ASSERT rather than EXPECT: with surplus rows the loop below would ask enumAt for an index
    // past the last good.
    ASSERT_EQ(goodDefs().size(), enumCount<Good>) << toName(era);
    std::size_t i = 0;
    for (const auto& [good, row] : goodDefs()) {
      // EXPECT_EQ evaluates each argument once, so the increment inside it advances i by one per
      // row.
      EXPECT_EQ(good, enumAt<Good>(static_cast<std::int64_t>(i++)));
      EXPECT_EQ(row.good, good);
    }
  }
}

TEST(Goods, MedievalRowsTakeWhatTheyDoNotGiveFromTheModernRow) {
  ScopedEra scope(Era::medieval);
  const GoodDef& horses = goodDef(Good::lithium);
  EXPECT_EQ(horses.name, "خيول");
  EXPECT_EQ(horses.unit, "ألف رأس");
  EXPECT_EQ(horses.icon, "pets");
  EXPECT_EQ(horses.price, 0.4);
  EXPECT_EQ(horses.category, GoodCategory::raw);
  // The row is renamed to horses but keeps the modern deposit key, so a "lithium" deposit still
  // leads to this good in both eras.
  EXPECT_EQ(horses.deposit, "lithium");

  const GoodDef& arms = goodDef(Good::munitions);
  EXPECT_EQ(arms.name, "سلاح وعتاد");
  EXPECT_EQ(arms.price, 1.2);
  // An override can replace the category too: the modern munitions row is military and costs 3.
  EXPECT_EQ(arms.category, GoodCategory::industrial);

  const GoodDef& grain = goodDef(Good::food);
  EXPECT_EQ(grain.name, "حبوب");
  EXPECT_EQ(grain.icon, "grass");
  EXPECT_EQ(grain.price, 0.5);
  EXPECT_EQ(grain.category, GoodCategory::consumer);
  EXPECT_EQ(grain.deposit, std::nullopt);

  // A good without an override has a medieval row equal to the modern one in every compared field.
  // goodDefsOf reads the modern table while the medieval era stays in force.
  EXPECT_EQ(goodDef(Good::oil), goodDefsOf(Era::modern).at(Good::oil));
  EXPECT_EQ(medievalGoodOverrides().size(), 11u);
  // The overrides start with food although the era's own list starts with iron, so the two orders
  // must not be taken for one another.
  EXPECT_EQ(medievalGoodOverrides().begin()->first, Good::food);
}

TEST(Goods, EraGoods) {
  EXPECT_EQ(eraGoods().size(), 25u);
  EXPECT_EQ(eraGoods().front(), Good::oil);

  // Declared after the modern checks, since it changes what eraGoods returns from here on.
  ScopedEra scope(Era::medieval);
  // The order counts, as vectors compare element by element. This list is shorter than the
  // medieval catalogue, which holds a row for every good: oil is absent here yet goodDef still
  // finds it.
  const std::vector<Good> expected = {Good::iron,   Good::copper,    Good::lithium, Good::gold,
                                      Good::timber, Good::fish,      Good::food,    Good::steel,
                                      Good::cement, Good::munitions, Good::medicine};
  EXPECT_EQ(eraGoods(), expected);
  EXPECT_EQ(medievalGoods(), expected);
}

TEST(Goods, GoodForDepositIsTheSameInBothEras) {
  // Keys are matched as the rows' deposit strings, not as enumerator names: "rare_earths" is found
  // and "rareEarths" is not.
  const std::pair<const char*, std::optional<Good>> cases[] = {
      {"rare_earths", Good::rareEarths},
      {"fish", Good::fish},
      {"lithium", Good::lithium},
      {"sand", std::nullopt},
      {"", std::nullopt},
      {"rareEarths", std::nullopt},
  };
  for (Era era : allValues<Era>()) {
    ScopedEra scope(era);
    for (const auto& [key, good] : cases) EXPECT_EQ(goodForDeposit(key), good) << key << " " << toName(era);
  }
}

TEST(Goods, BaseUnit) {
  // A leading number word in the row's unit becomes the multiplier and the rest is the base unit:
  // "ألف برميل" gives 1000 and "برميل". The two words of "ميغاواط ساعة" hold no number, so they
  // stay whole with multiplier 1.
  const std::tuple<Good, double, const char*> cases[] = {
      {Good::oil, 1000, "برميل"},
      {Good::gas, 1000000, "م³"},
      {Good::copper, 1, "طن"},
      {Good::batteries, 1, "ميغاواط ساعة"},
  };
  for (const auto& [good, multiplier, word] : cases) {
    EXPECT_EQ(goodBaseUnit(good), std::make_pair(multiplier, std::string(word))) << toName(good);
  }
  ScopedEra scope(Era::medieval);
  EXPECT_EQ(goodBaseUnit(Good::lithium), std::make_pair(1000.0, std::string("رأس")));
}

TEST(Goods, AmountText) {
  struct Case {
    Good good;
    // Counted in the row's own unit, so 50 of oil means 50,000 barrels.
    double amount;
    // False drops the unit noun but keeps the scale word: "50 ألف".
    bool unit;
    const char* text;
  };
  // The amount is first brought to base units, then scaled: -2500 of food is -2,500,000 tons,
  // hence "-2.5 مليون طن". Decimals shrink as the shown number grows: 0.125 gives 0.13, 12.25
  // thousand gives 12.3 and 150.5 thousand gives 151, while a bare 10.5 tons already rounds to 11.
  const Case cases[] = {
      {Good::oil, 50, true, "50 ألف برميل"},
      {Good::oil, 50, false, "50 ألف"},
      {Good::gas, 15, true, "15 مليون م³"},
      {Good::copper, 400, true, "400 طن"},
      {Good::gold, 0.04, true, "0.04 طن"},
      {Good::chips, 1.25, true, "1.25 ألف رقاقة"},
      {Good::aluminum, 12.5, true, "12.5 ألف طن"},
      {Good::food, -2500, true, "-2.5 مليون طن"},
      {Good::oil, 0, true, "0 برميل"},
      {Good::gas, 2500, true, "2.5 مليار م³"},
      {Good::gold, 70, true, "70 طن"},
      // The tier is chosen before rounding, so a value just under the next tier stays in its own.
      {Good::copper, 999600, true, "1000 ألف طن"},
      {Good::copper, 999.6, true, "1000 طن"},
      // Exact halves round away from zero, never to even.
      {Good::copper, 10.5, true, "11 طن"},
      {Good::copper, 0.125, true, "0.13 طن"},
      {Good::copper, -0.125, true, "-0.13 طن"},
      {Good::copper, 12250, true, "12.3 ألف طن"},
      {Good::copper, 150500, true, "151 ألف طن"},
      // A whole number of thousands, millions or billions counts its word by its last part; one and
      // two keep their digits, as a sum does.
      {Good::oil, 805, true, "805 آلاف برميل"},
      {Good::oil, 811, true, "811 ألف برميل"},
      {Good::oil, 3, true, "3 آلاف برميل"},
      {Good::oil, 2, true, "2 ألف برميل"},
      {Good::food, -8, true, "-8 آلاف طن"},
      {Good::gas, 10, true, "10 ملايين م³"},
      {Good::gas, 7000, true, "7 مليارات م³"},
      {Good::gas, 105000, true, "105 مليارات م³"},
      // Three to ten whole units of the bare unit take its plural; an abbreviation keeps its form.
      {Good::gold, 4, true, "4 أطنان"},
      {Good::gold, 10, true, "10 أطنان"},
      {Good::gold, 2, true, "2 طن"},
      {Good::gold, 4.5, true, "4.5 طن"},
      {Good::food, 0.004, true, "4 أطنان"},
      {Good::oil, 0.003, true, "3 براميل"},
      {Good::food, -0.005, true, "-5 أطنان"},
      {Good::gas, 0.000005, true, "5 م³"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(goodAmount(c.good, c.amount, c.unit), c.text) << toName(c.good) << " " << c.amount;
  }
}

TEST(Goods, AmountTextUsesTheUnitOfTheEra) {
  ScopedEra scope(Era::medieval);
  // Without the third argument the unit noun is included.
  EXPECT_EQ(goodAmount(Good::lithium, 1.2), "1.2 ألف رأس");
  EXPECT_EQ(goodAmount(Good::oil, 50), "50 ألف برميل");
}

TEST(Goods, UnitPriceText) {
  struct Case {
    Era era;
    Good good;
    // In millions of the era's currency per row unit: oil at 0.08 is 80,000 for a thousand
    // barrels, so 80 for one. It is passed in and need not match the row, as gas at 5 shows.
    double price;
    const char* text;
  };
  const Case cases[] = {
      {Era::modern, Good::oil, 0.08, "80 $ لكل برميل"},
      {Era::modern, Good::gas, 0.3, "0.30 $ لكل م³"},
      {Era::modern, Good::gold, 70, "70 مليون $ لكل طن"},
      {Era::modern, Good::copper, 0.009, "9 آلاف $ لكل طن"},
      {Era::modern, Good::batteries, 0.15, "150 ألف $ لكل ميغاواط ساعة"},
      {Era::modern, Good::gas, 5, "5.00 $ لكل م³"},
      {Era::medieval, Good::oil, 0.08, "80 دينار لكل برميل"},
      {Era::medieval, Good::lithium, 0.4, "400 دينار لكل رأس"},
      {Era::medieval, Good::gold, 70, "70 مليون دينار لكل طن"},
  };
  for (const Case& c : cases) {
    ScopedEra scope(c.era);
    EXPECT_EQ(goodUnitPrice(c.good, c.price), c.text) << toName(c.good) << " " << toName(c.era);
  }
}

TEST(Goods, AGoodWithoutARowIsRefused) {
  // With enumerators numbered from 0, the count itself is the first value that names no good.
  const auto missing = static_cast<Good>(enumCount<Good>);
  EXPECT_THROW(goodDef(missing), std::out_of_range);
  // The formatters need the row for its unit, so they throw as goodDef does instead of printing a
  // bare number.
  EXPECT_THROW(goodAmount(missing, 1), std::out_of_range);
  EXPECT_THROW(goodUnitPrice(missing, 1), std::out_of_range);
}

TEST(Goods, EachThreadSeesTheCatalogueOfItsOwnEra) {
  ScopedEra scope(Era::modern);
  std::string workerName;
  std::thread worker([&] {
    // Sets the era of the worker thread alone; the ScopedEra above belongs to the test's thread.
    setCurrentEra(Era::medieval);
    workerName = goodDef(Good::lithium).name;
  });
  // The join must come before workerName is read: it orders the worker's write before that read,
  // and destroying a std::thread that is still joinable ends the program.
  worker.join();
  EXPECT_EQ(workerName, "خيول");
  // The same good still reads as lithium here after the worker saw horses, which a single era
  // shared by all threads would break.
  EXPECT_EQ(goodDef(Good::lithium).name, "ليثيوم");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
