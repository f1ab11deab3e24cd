// Futures contracts: opening within the term and the day's production or
// consumption, the daily deliveries at the fixed price with the seller's
// penalty, the end of a contract and the fee for cancelling it.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "economy/money_test_util.h"
#include "engine/economy/economy_system.h"
#include "rules/goods.h"

namespace dravik {
// Follows futures contracts from opening to removal in a small world with round numbers for oil.
// Contracts are opened by command, by calling the futures system, or by pushing a record straight
// into the state where the opening checks would get in the way. The tests set the day by hand and
// then call the futures system's daily step, so stock and treasury move only through the contract
// under test. The order matters: a step works on the day that is set when it is called.
inline namespace DRAVIK_UNITY_ID {

using test::MoneyWorld;
namespace country = fixture::country;

constexpr int kMe = country::arvand;
constexpr std::size_t kOil = enumIndex(Good::oil);

/// Arvand produces 10 oil a day and burns 4, for a world price of 5.
struct FuturesWorld : MoneyWorld {
  // The two demand figures differ on purpose: the buying limit in the tests is 6, which is the
  // civil demand and neither the 4 consumed nor the sum of 10. The selling limit is the 10
  // produced.
  FuturesWorld() {
    setPrice(Good::oil, 5);
    country(kMe).produced[kOil] = 10;
    country(kMe).consumed[kOil] = 4;
    country(kMe).civilDemand[kOil] = 6;
  }
  // The newest contract. The list must not be empty, so call this only while a contract is still
  // stored.
  FuturesContract& contract() { return state().futures.back(); }
};

TEST(Futures, OpeningIsRefusedOutsideTheTermTheLimitAndTheRoundsBans) {
  const std::string oil = goodDef(Good::oil).name;
  const std::string unit = goodDef(Good::oil).unit;
  struct Case {
    const char* name;
    std::function<void(FuturesWorld&)> setup;
    int hours;
    bool sell;
    double quantity;
    std::string text;
  };
  // 23 and 169 hours lie just outside the accepted term of 24 to 168. The quantity 10.000001 is
  // refused although the message shows the limit as 10.0, so the comparison is made on the
  // unrounded number.
  const Case cases[] = {
      {"a banned good", [](FuturesWorld& w) { w.state().marketBans.push_back("g:oil"); }, 24, true, 1,
       "منعت إدارة الجولة هذه السلعة من السوق"},
      {"no quantity", {}, 24, true, 0, "كمية غير صالحة"},
      {"23 hours", {}, 23, true, 1, "المدة بين يوم وسبعة أيام حقيقية"},
      {"169 hours", {}, 169, true, 1, "المدة بين يوم وسبعة أيام حقيقية"},
      {"selling above the day's production",
       {},
       24,
       true,
       10.000001,
       "تبيع حتى ما تنتجه يومياً من " + oil + " (10.0 " + unit + ")"},
      {"buying above the day's need",
       {},
       24,
       false,
       6.01,
       "تشتري حتى ما تستهلكه يومياً من " + oil + " (6.0 " + unit + ")"},
      {"a fourth running contract",
       [](FuturesWorld& w) {
         // open() returns the refusal, so false means the contract was opened. Each of the three
         // is within the production of 10, which leaves the number of running contracts as the
         // only ground for refusing the fourth.
         for (int i = 0; i < 3; ++i) ASSERT_FALSE(w.futures().open(kMe, Good::oil, 24, true, 1));
       },
       24, true, 1, "لديك 3 عقود آجلة جارية، انتظر انتهاء أحدها"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps a ban or three open contracts from deciding the next one.
    FuturesWorld w;
    // Cases written with {} hold an empty std::function, and calling one throws.
    if (c.setup) c.setup(w);
    w.expectRefused(kMe, GameCommand::futures(Good::oil, c.hours, c.sell, c.quantity), c.text);
  }
}

TEST(Futures, TheTermInRealHoursBecomesGameDays) {
  struct Case {
    double minutesPerDay;
    int hours;
    std::int64_t days;
  };
  // At 10 minutes a game day, 24 hours are 1440 minutes and so 144 days; at 60, 168 hours give 168
  // days. With 0 there is no day length to divide by, and the expected term is the real days plus
  // one: 1 gives 2 and 7 gives 8.
  for (const Case& c : {Case{0, 24, 2}, Case{0, 168, 8}, Case{10, 24, 144}, Case{60, 168, 168}}) {
    SCOPED_TRACE(testing::Message() << c.minutesPerDay << " " << c.hours);
    FuturesWorld w;
    w.state().settings.minutesPerDay = c.minutesPerDay;
    // A start other than day 0 shows that the end is stored as a calendar day, not as a length.
    w.state().day = 7;
    ASSERT_TRUE(w.run(kMe, GameCommand::futures(Good::oil, c.hours, true, 10)).ok);  // exactly the limit
    EXPECT_EQ(w.contract().day, 7);
    EXPECT_EQ(w.contract().until, 7 + c.days);
  }
}

TEST(Futures, TheFixedPriceIsTodaysSalePriceOrPurchaseCost) {
  FuturesWorld w;
  const double money = w.money();
  ASSERT_FALSE(w.futures().open(kMe, Good::oil, 24, true, 5));
  EXPECT_DOUBLE_EQ(w.contract().price, 5);
  ASSERT_FALSE(w.futures().open(kMe, Good::oil, 24, false, 6));
  // A purchase is fixed at the cost of buying one unit, which is above the world price of 5 that a
  // sale gets.
  EXPECT_DOUBLE_EQ(w.contract().price, w.sim.economy().buyCost(Good::oil, 1, kMe));
  EXPECT_GT(w.contract().price, 5);
  EXPECT_DOUBLE_EQ(w.money(), money);  // nothing is paid on opening
  EXPECT_EQ(w.futures().of(kMe).size(), 2u);
}

TEST(Futures, EachDayDeliversWhatTheStockOrTreasuryAllows) {
  struct Case {
    const char* name;
    bool sell;
    double stock, treasury;
    double delivered, shortBy, treasuryAfter, stockAfter;
  };
  // The first seller earns 6 * 5 = 30 and pays 4 * 5 * 20 % = 4, ending with 26. The buyer's 20
  // covers 20 / 5 = 4 units, and the 6 missing ones cost no penalty. A negative treasury buys
  // nothing rather than a negative amount.
  const Case cases[] = {
      {"a seller with 6 of 10 pays 20 % on the 4 short", true, 6, 0, 6, 4, 30 - 4, 0},
      {"a seller with enough", true, 50, 0, 10, 0, 50, 40},
      {"a buyer with 20 buys 4", false, 0, 20, 4, 6, 0, 4},
      {"a buyer in debt buys nothing", false, 0, -5, 0, 10, -5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FuturesWorld w;
    // Stored directly because opening would refuse a purchase of 10 against a limit of 6, and
    // would fix a buyer's price above 5.
    FuturesContract f;
    f.id = w.state().newId();
    f.country = kMe;
    f.good = Good::oil;
    f.sell = c.sell;
    f.quantity = 10;
    f.price = 5;
    f.until = 5;
    w.state().futures.push_back(f);
    w.country(kMe).stock[kOil] = c.stock;
    w.country(kMe).treasury = c.treasury;
    w.state().day = 1;
    w.futures().daily();
    EXPECT_DOUBLE_EQ(w.contract().delivered, c.delivered);
    EXPECT_DOUBLE_EQ(w.contract().shortfall, c.shortBy);
    EXPECT_DOUBLE_EQ(w.country(kMe).treasury, c.treasuryAfter);
    EXPECT_DOUBLE_EQ(w.country(kMe).stock[kOil], c.stockAfter);
    // The ledger books the goods alone: the first seller shows exports of 30, without the penalty
    // of 4. Imports are booked as negative amounts.
    EXPECT_DOUBLE_EQ(w.country(kMe).ledger[c.sell ? "exports" : "imports"], (c.sell ? 5 : -5) * c.delivered);
  }
}

TEST(Futures, AContractRunsToItsLastDayAndEndsWithANotice) {
  FuturesWorld w;
  w.state().day = 10;
  ASSERT_FALSE(w.futures().open(kMe, Good::oil, 24, true, 10));  // days 11 and 12
  // Enough for one and a half deliveries: day 11 takes 10, day 12 takes the last 5 and falls 5
  // short. Nothing refills the stock, as only the futures step runs.
  w.country(kMe).stock[kOil] = 15;
  for (std::int64_t day : {11, 12}) {
    w.state().day = day;
    w.futures().daily();
  }
  EXPECT_DOUBLE_EQ(w.contract().delivered, 15);
  EXPECT_DOUBLE_EQ(w.contract().shortfall, 5);
  EXPECT_EQ(w.futures().of(kMe).size(), 1u);
  w.state().day = 13;
  // The lookup already leaves the contract out by its date, while the record stays stored until
  // the next daily step removes it and sends the notice.
  EXPECT_TRUE(w.futures().of(kMe).empty());  // an ended contract no longer counts
  w.futures().daily();
  EXPECT_TRUE(w.state().futures.empty());
  const GoodDef& oil = goodDef(Good::oil);
  EXPECT_TRUE(w.told(
      kMe, "انتهى العقد الآجل: بعنا 15 " + oil.unit + " من " + oil.name + " بالسعر الثابت، ونقص 5 لم نسلّمه"));
}

TEST(Futures, AContractOfADeadCountryGoesWithoutANotice) {
  FuturesWorld w;
  ASSERT_FALSE(w.futures().open(kMe, Good::oil, 168, true, 10));
  // Day 1 is well inside the seven-day term, so it is the death of the country that removes the
  // contract.
  w.country(kMe).alive = false;
  w.state().day = 1;
  w.futures().daily();
  EXPECT_TRUE(w.state().futures.empty());
  EXPECT_TRUE(w.noticesTo(kMe).empty());
}

TEST(Futures, CancellingCostsTenPercentOfTheDeliveriesLeft) {
  // Today's delivery counts as still to come. On day 0 that makes 9 deliveries, days 0 to 8, each
  // worth 10 * 5 = 50 and so costing 5, 45 in all; on day 8 one is left, for 5.
  struct Case {
    std::int64_t today;
    double fee;
  };
  // A contract of 10 a day at 5 delivering until day 8.
  for (const Case& c : {Case{0, 9 * 5.0}, Case{8, 5}}) {
    SCOPED_TRACE(c.today);
    FuturesWorld w;
    ASSERT_FALSE(w.futures().open(kMe, Good::oil, 168, true, 10));
    // Copied beforehand, because cancelling removes the contract that holds it.
    const std::int64_t id = w.contract().id;
    w.state().day = c.today;
    w.country(kMe).treasury = 100;
    ASSERT_TRUE(w.run(kMe, GameCommand::cancelFutures(id)).ok);
    EXPECT_DOUBLE_EQ(w.country(kMe).treasury, 100 - c.fee);
    EXPECT_TRUE(w.state().futures.empty());
    ASSERT_FALSE(w.futures().open(kMe, Good::oil, 24, true, 1));  // the slot is free again
  }
  FuturesWorld w;
  ASSERT_FALSE(w.futures().open(kMe, Good::oil, 24, true, 10));
  const std::int64_t id = w.contract().id;
  // Another country's contract gets the same answer as one that does not exist.
  w.expectRefused(country::baltora, GameCommand::cancelFutures(id), "العقد غير موجود أو انتهى");
  // The contract ended on day 2. Its record is still stored, as no daily step has run, but it can
  // no longer be cancelled.
  w.state().day = 3;
  w.expectRefused(kMe, GameCommand::cancelFutures(id), "العقد غير موجود أو انتهى");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
