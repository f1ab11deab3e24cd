// The land market: what a province is worth, who may sell it, listing it for
// auction, bidding, buying at a fixed price, withdrawing, selling to the World
// Bank and buying back land the bank foreclosed. Every province of the world
// below is worth 2000 unless a case gives it more.
#include <gtest/gtest.h>

#include <functional>

#include "economy/finance_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::FinanceWorld;
namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;
constexpr int kBal = country::baltora;
constexpr int kKes = country::kestria;
constexpr int kLand = province::arvNorth;

// The GDP share replaces the basic 2000 and is not added to it: the north is worth 2 * 70,000 *
// 0.9 / 12 = 10,500. The bank's price and the pledge limit are fixed parts of the value, 7350 and
// 5250 in that case.
TEST(LandMarket, AProvinceIsWorthItsShareOfGdpItsBuildingsAndDeposits) {
  struct Case {
    const char* name;
    std::function<void(FinanceWorld&)> setup;
    int province;
    double value;
  };
  const Case cases[] = {
      {"no owner, nothing on it", [](FinanceWorld&) {}, province::frontier, 2000},
      {"a level-3 building of cost 800 at half condition, and ten deposits",
       [](FinanceWorld& w) {
         w.province(kLand).buildings.push_back(BuildingInstance{BuildingType::oilField, 3, 0.5});
         w.province(kLand).deposits.insertOrAssign("oil", 10);
       },
       kLand, 4000 + 716.8},
      // Arvand's 12 million people: its north holds 0.9 million of them.
      {"twice its share of the owner's GDP", [](FinanceWorld& w) { w.country(kMe).gdp = 70'000; }, kLand,
       2 * 70'000 * 0.9 / 12.0},
      {"land without an owner is valued by its occupier",
       [](FinanceWorld& w) {
         // With no owner, the occupier's GDP and population are used instead: twice a million
         // shared over 14 million people, of whom 50,000 live here, gives about 7143.
         w.province(province::frontier).occupier = kBal;
         w.country(kBal).gdp = 1e6;
       },
       province::frontier, 2e6 * 50'000 / 14e6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FinanceWorld w;
    c.setup(w);
    EXPECT_NEAR(w.lands().value(c.province), c.value, 1e-6);
    EXPECT_NEAR(w.lands().bankPrice(c.province), 0.7 * c.value, 1e-6);
    EXPECT_NEAR(w.bank().pledgeLimit(c.province), 0.5 * c.value, 1e-6);
  }
}

TEST(LandMarket, MoneyIsWrittenInMillionsThenBillions) {
  const std::pair<double, const char*> cases[] = {
      {999.4, "999 مليون"}, {999.6, "1000 مليون"}, {1000, "1.0 مليار"},
      {2100, "2.1 مليار"},  {9999, "10.0 مليار"},  {12'345, "12 مليار"},
  };
  for (const auto& [millions, text] : cases) EXPECT_EQ(LandSystem::_billions(millions), text) << millions;
}

TEST(LandMarket, SpansFollowTheRoundsMinutesPerDayOnlyOnline) {
  struct Case {
    bool online;
    double minutes;
    int auction, truce, buyback;
  };
  // Online spans are fixed stretches of real time turned into game days. At 15 minutes a day, 16
  // auction days are four hours, 480 truce days are five real days and 288 buy-back days are
  // three. At 1440 minutes four hours would be a sixth of a day, so the auction is held at one
  // day. Zero minutes falls back to the offline spans, as does an offline round whatever its
  // minutes.
  const Case cases[] = {
      {false, 0, 10, 365, 30},  {false, 15, 10, 365, 30}, {true, 0, 10, 365, 30},
      {true, 15, 16, 480, 288}, {true, 1440, 1, 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.online << " " << c.minutes);
    FinanceWorld w;
    w.state().settings.online = c.online;
    w.state().settings.minutesPerDay = c.minutes;
    EXPECT_EQ(w.lands().auctionDays(), c.auction);
    EXPECT_EQ(w.lands().sellerTruceDays(), c.truce);
    EXPECT_EQ(w.lands().buybackDays(), c.buyback);
  }
}

TEST(LandMarket, SaleRefusalsLeaveTheWorldAsItWas) {
  struct Case {
    const char* name;
    std::function<void(FinanceWorld&)> setup;
    // The country giving the command. It is Arvand in most cases and Kestria where a country is
    // down to its last province.
    int acting;
    GameCommand command;
    std::string text;
  };
  const auto none = [](FinanceWorld&) {};
  // A price of 2000 lies inside the allowed range, so cases using this command are refused for
  // their own reason and never for the price.
  const GameCommand listNorth = GameCommand::listLand(kLand, 2000);
  // Each setup breaks one condition of an otherwise valid sale. The price limits are tried 0.01
  // outside the range of half to three times the value, 1000 to 6000.
  const Case cases[] = {
      {"a seller under a trade embargo may not list", [](FinanceWorld& w) { w.sanction(kMe, {"trade"}); },
       kMe, listNorth, "لا نستطيع البيع: نحن تحت حظر تجاري من مجلس الأمن"},
      {"foreign land", none, kMe, GameCommand::listLand(province::balEast, 2000), "الأرض ليست تحت سيطرتنا"},
      {"our land the enemy holds", [](FinanceWorld& w) { w.province(kLand).occupier = kBal; }, kMe,
       GameCommand::sellLandToBank(kLand), "الأرض ليست تحت سيطرتنا"},
      {"land we only occupy", [](FinanceWorld& w) { w.province(province::balEast).occupier = kMe; }, kMe,
       GameCommand::sellLandToBank(province::balEast),
       "هذه أرض محتلة: لا تُباع حتى تصبح لنا رسمياً بمعاهدة سلام وتنتهي الحرب عليها"},
      {"a capital", none, kMe, GameCommand::sellLandToBank(province::arvCapital), "لا تُباع العواصم"},
      {"nuclear grey land", [](FinanceWorld& w) { w.province(kLand).nuclearScar = NuclearScar{}; }, kMe,
       listNorth, "أرض رمادية ضُربت بالسلاح النووي: لا يمكن العيش فيها أو احتلالها أو البناء عليها"},
      {"a government in exile", [](FinanceWorld& w) { w.country(kMe).exileHost = kBal; }, kMe, listNorth,
       "حكومة المنفى لا تبيع الأرض"},
      {"the last land of a country",
       [](FinanceWorld& w) {
         // Leaves Kestria with the marsh alone. Ownership is changed by hand, so the index has to
         // be rebuilt before provinces are counted.
         w.province(province::kesCapital).owner = kBal;
         w.sim.index.rebuild();
       },
       kKes, GameCommand::sellLandToBank(province::kesMarsh), "لا يمكن بيع آخر أرض للدولة"},
      {"land on sale already", [](FinanceWorld& w) { w.addSale(kLand, kMe, 3000); }, kMe,
       GameCommand::sellLandToBank(kLand), "هذه الأرض معروضة للبيع بالفعل"},
      {"land pledged to the bank",
       [](FinanceWorld& w) { w.country(kMe).loans.push_back(Loan{.id = 5, .pledge = kLand}); }, kMe,
       listNorth, "هذه الأرض مرهونة للبنك الدولي: سدّد قرضها أولاً"},
      {"under siege", [](FinanceWorld& w) { w.province(kLand).besieger = kBal; }, kMe, listNorth,
       "الأرض تحت حصار العدو"},
      {"a battle six days ago",
       [](FinanceWorld& w) {
         w.state().day = 20;
         // Six days before day 20 is still too recent; the listing test below shows that seven
         // days is enough.
         w.province(kLand).lastCombat = 14;
       },
       kMe, listNorth, "تدور معارك قرب هذه الأرض"},
      {"an enemy army on the land",
       [](FinanceWorld& w) {
         // Without the war the army would be merely foreign; the refusal is about hostile troops
         // on the land.
         w.startWar(70, kBal, kMe);
         w.state().armies.emplace_back(71, kBal, "غزاة", kLand, UnitMap{{UnitType::infantry, 3}});
       },
       kMe, listNorth, "قوات معادية على هذه الأرض"},
      {"below half the value", none, kMe, GameCommand::listLand(kLand, 999.99),
       "السعر بين 1.0 مليار و6.0 مليار"},
      {"above three times the value", none, kMe, GameCommand::listLand(kLand, 6000.01),
       "السعر بين 1.0 مليار و6.0 مليار"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world per case, since the setups would otherwise pile up and an earlier obstacle could
    // answer for a later one.
    FinanceWorld w;
    c.setup(w);
    w.expectRefused(c.acting, c.command, c.text);
  }
}

TEST(LandMarket, ListingOpensAnAuctionAtAnyPriceFromHalfToThreeTimesTheValue) {
  // Both limits belong to the range: exactly half and exactly three times the value are accepted.
  for (double price : {1000.0, 6000.0}) {
    FinanceWorld w;
    w.state().day = 20;
    w.province(kLand).lastCombat = 13;  // seven days ago: quiet again
    CommandResult result = w.run(kMe, GameCommand::listLand(kLand, price));
    ASSERT_TRUE(result.ok) << price;
    EXPECT_EQ(result.msg, "عُرضت الأرض في المزاد: تذهب لصاحب أعلى عرض حين ينتهي");
    ASSERT_EQ(w.state().landSales.size(), 1u);
    const LandSale& sale = w.state().landSales.front();
    EXPECT_EQ(sale.seller, kMe);
    EXPECT_EQ(sale.price, price);
    EXPECT_EQ(sale.day, 20);
    EXPECT_EQ(sale.ends, 30);
    EXPECT_EQ(sale.bidder, -1);
    // Compares addresses: saleOf points at the entry in the state itself, not at a copy.
    EXPECT_EQ(w.lands().saleOf(kLand), &sale);
    EXPECT_EQ(w.state().news.front().titleAr, "مزاد: " + w.state().nameOf(kMe) + " تعرض " +
                                                  w.placeName(kLand) + " للبيع، يبدأ من " +
                                                  LandSystem::_billions(price));
    EXPECT_EQ(w.state().news.front().importance, 1);
  }
  // Online the news of a new auction is too minor to keep.
  FinanceWorld online;
  online.state().settings.online = true;
  ASSERT_TRUE(online.run(kMe, GameCommand::listLand(kLand, 2000)).ok);
  EXPECT_TRUE(online.state().news.empty());
}

TEST(LandMarket, BidRefusalsLeaveTheWorldAsItWas) {
  struct Case {
    const char* name;
    std::function<void(FinanceWorld&)> setup;
    int acting;
    double amount;
    std::string text;
  };
  const auto none = [](FinanceWorld&) {};
  // The lowest bid is the starting price, or 5 % above the best bid, less a tolerance of 0.5. So
  // 1999.4 fails against a start of 2000, and 2099.4 fails against 2000 * 1.05 = 2100. The
  // treasury check has no such tolerance: 50,000.5 is refused with 50,000 in hand.
  const Case cases[] = {
      {"a fixed-price sale", [](FinanceWorld& w) { w.state().landSales.front().ends = -1; }, kBal, 2000,
       "هذه الأرض بسعر ثابت: اشترِها مباشرة"},
      {"our own auction", none, kMe, 2000, "هذا مزادك"},
      {"a government in exile", [](FinanceWorld& w) { w.country(kBal).exileHost = kKes; }, kBal, 2000,
       "غير مسموح"},
      {"a seller at war with us", [](FinanceWorld& w) { w.startWar(80, kBal, kMe); }, kBal, 2000,
       "لا مزايدة على أرض دولة في حرب معنا"},
      {"a bidder under a trade embargo", [](FinanceWorld& w) { w.sanction(kBal, {"trade"}); }, kBal, 2000,
       "لا نستطيع الشراء: نحن تحت حظر تجاري من مجلس الأمن"},
      {"raising our own best bid",
       [](FinanceWorld& w) { ASSERT_EQ(w.lands().bid(kBal, 1, 2000), std::nullopt); }, kBal, 3000,
       "عرضنا هو الأعلى الآن"},
      {"a first bid more than 0.5 below the start", none, kBal, 1999.4, "أقل عرض الآن 2.0 مليار"},
      {"less than 5 % over the best bid, beyond the tolerance",
       [](FinanceWorld& w) { ASSERT_EQ(w.lands().bid(kKes, 1, 2000), std::nullopt); }, kBal, 2099.4,
       "أقل عرض الآن 2.1 مليار"},
      {"more than the treasury", none, kBal, 50'000.5, "الخزينة لا تكفي (50 مليار)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FinanceWorld w;
    w.country(kBal).treasury = 50'000;
    w.country(kKes).treasury = 50'000;
    // The commands name the sale by its id, so the test stops here if the first sale is not number
    // 1.
    ASSERT_EQ(w.addSale(kLand, kMe, 2000, 10).id, 1);
    // Runs after the sale exists, because some setups change that sale or place a bid on it.
    c.setup(w);
    w.expectRefused(c.acting, GameCommand::bidLand(1, c.amount), c.text);
  }
  FinanceWorld w;
  // This world has no sale at all, and a missing id is answered as an auction that has ended.
  w.expectRefused(kBal, GameCommand::bidLand(1, 2000), "المزاد انتهى");
}

TEST(LandMarket, ABidIsHeldFromTheTreasuryAndOutbiddingGivesItBack) {
  {
    FinanceWorld w;
    w.country(kKes).treasury = 10'000;
    w.addSale(kLand, kMe, 2000, 10);
    CommandResult first = w.run(kKes, GameCommand::bidLand(1, 1999.5));  // the start less the tolerance
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.msg, "قدّمنا أعلى عرض في المزاد، والمبلغ محجوز من الخزينة حتى ينتهي");
    EXPECT_DOUBLE_EQ(w.country(kKes).treasury, 10'000 - 1999.5);
    // A bid is booked under "land" when the money is held, not when the auction closes.
    EXPECT_DOUBLE_EQ(w.country(kKes).ledger.valueOr("land", 0), -1999.5);
    // The seller hears of the bid.
    EXPECT_EQ(w.noticesTo(kMe).back(),
              "عرض جديد في مزاد " + w.placeName(kLand) + ": 2.0 مليار من " + w.state().nameOf(kKes));
  }
  // Sundar sells; we hold the best bid and Baltora outbids us.
  FinanceWorld w;
  w.country(kMe).treasury = 10'000;
  w.country(kBal).treasury = 10'000;
  w.addSale(province::sunSouth, country::sundar, 1500, 10);
  // Taken before either bid, so the total can be compared with treasuries plus the one bid still
  // held.
  const double money = w.money();
  ASSERT_EQ(w.lands().bid(kMe, 1, 2000), std::nullopt);
  // Exactly 5 % above 2000 less the tolerance of 0.5, the lowest sum that can outbid us.
  ASSERT_TRUE(w.run(kBal, GameCommand::bidLand(1, 2099.5)).ok);
  EXPECT_DOUBLE_EQ(w.country(kMe).treasury, 10'000);
  // The refund is booked under the same heading as the bid, so a lost bid leaves no trace in the
  // ledger.
  EXPECT_DOUBLE_EQ(w.country(kMe).ledger.valueOr("land", 0), 0);
  EXPECT_DOUBLE_EQ(w.country(kBal).treasury, 10'000 - 2099.5);
  const LandSale& sale = w.state().landSales.front();
  EXPECT_EQ(sale.bidder, kBal);
  EXPECT_DOUBLE_EQ(sale.bid, 2099.5);
  EXPECT_DOUBLE_EQ(w.money() + sale.bid, money);  // only the best bid is held
  EXPECT_EQ(w.noticesTo(kMe).back(), w.state().nameOf(kBal) + " رفعت السعر في مزاد " +
                                         w.placeName(province::sunSouth) +
                                         " إلى 2.1 مليار، وأعيد لنا مبلغ عرضنا");
  EXPECT_EQ(w.sim.notices.back().kind, NoticeKind::warning);
}

TEST(LandMarket, BuyingAtAFixedPricePaysTheSellerNinetyFivePercent) {
  FinanceWorld w;
  w.country(kBal).treasury = 5000;
  w.addSale(kLand, kMe, 3000);
  w.state().armies.emplace_back(90, kMe, "الحامية", kLand, UnitMap{{UnitType::infantry, 3}});
  // The day of the purchase fixes the end of the seller's truce checked below, 40 + 365.
  w.state().day = 40;

  // Every refusal is tried on a copy of the prepared world, so w itself stays ready for the
  // purchase that succeeds afterwards. A treasury of 2999 is one short of the price, and setting
  // ends to 50 turns the offer into an auction, which cannot be bought outright.
  const struct {
    const char* name;
    std::function<void(FinanceWorld&)> setup;
    int acting;
    std::int64_t id;
    std::string text;
  } refusals[] = {
      {"no such sale", [](FinanceWorld&) {}, kBal, 99, "العرض لم يعد متاحاً"},
      {"our own sale", [](FinanceWorld&) {}, kMe, 1, "هذا عرضك"},
      {"a seller at war with us", [](FinanceWorld& w) { w.startWar(81, kMe, kBal); }, kBal, 1,
       "لا شراء من دولة في حرب معنا"},
      {"a trade embargo", [](FinanceWorld& w) { w.sanction(kBal, {"trade"}); }, kBal, 1,
       "لا نستطيع الشراء: نحن تحت حظر تجاري من مجلس الأمن"},
      {"short of the price", [](FinanceWorld& w) { w.country(kBal).treasury = 2999; }, kBal, 1,
       "الخزينة لا تكفي (3.0 مليار)"},
      {"a seller that may no longer sell", [](FinanceWorld& w) { w.province(kLand).besieger = kKes; }, kBal,
       1, "لم يعد البائع قادراً على البيع: الأرض تحت حصار العدو"},
      {"an auction", [](FinanceWorld& w) { w.state().landSales.front().ends = 50; }, kBal, 1,
       "هذه الأرض في مزاد: قدّم عرضاً أعلى"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    FinanceWorld copy;
    copy.sim.state = w.sim.state;
    // The copied state brings in other armies and sales than the copy was built with, so its index
    // has to be rebuilt.
    copy.sim.index.rebuild();
    c.setup(copy);
    copy.expectRefused(c.acting, GameCommand::buyLand(c.id), c.text);
  }

  const double money = w.money();
  CommandResult bought = w.run(kBal, GameCommand::buyLand(1));
  ASSERT_TRUE(bought.ok);
  EXPECT_EQ(bought.msg, "اشترينا الأرض وأصبحت جزءاً من دولتنا");
  EXPECT_DOUBLE_EQ(w.country(kBal).treasury, 2000);
  // The seller gets 2850 of the 3000 paid, which the notice rounds to 2.9 billion, while the news
  // gives the full price of 3.0.
  EXPECT_DOUBLE_EQ(w.country(kMe).treasury, 0.95 * 3000);
  EXPECT_DOUBLE_EQ(w.country(kMe).ledger.valueOr("land", 0), 0.95 * 3000);
  EXPECT_NEAR(w.money(), money - 0.05 * 3000, 1e-9);  // the buyer pays what the seller receives and 5 % more
  EXPECT_EQ(w.province(kLand).owner, kBal);
  EXPECT_EQ(w.province(kLand).soldBy, kMe);
  EXPECT_EQ(w.province(kLand).sellerUntil, 40 + 365);
  EXPECT_TRUE(w.state().landSales.empty());
  EXPECT_EQ(w.state().armies.back().province, province::arvCapital);  // the seller's garrison went home
  EXPECT_EQ(w.noticesTo(kMe).back(),
            "بعنا " + w.placeName(kLand) + " إلى " + w.state().nameOf(kBal) + " وقبضنا 2.9 مليار");
  EXPECT_EQ(w.state().news.front().titleAr, w.state().nameOf(kBal) + " تشتري " + w.placeName(kLand) + " من " +
                                                w.state().nameOf(kMe) + " بـ3.0 مليار");
  // The buyer is listed first and the seller second.
  EXPECT_EQ(w.state().news.front().countries, (std::vector<std::int64_t>{kBal, kMe}));
}

TEST(LandMarket, OnlyAFixedPriceSaleOfOurOwnCanBeWithdrawn) {
  FinanceWorld w;
  w.addSale(kLand, kMe, 3000);
  // An end day makes this one an auction, and auctions cannot be withdrawn; the sale above has
  // none. In the order added they have the ids 1 and 2.
  w.addSale(province::arvForest, kMe, 3000, 10);
  // Another country's sale and an unknown id get the same answer.
  w.expectRefused(kBal, GameCommand::cancelLand(1), "العرض غير موجود");
  w.expectRefused(kMe, GameCommand::cancelLand(9), "العرض غير موجود");
  w.expectRefused(kMe, GameCommand::cancelLand(2), "لا يمكن سحب أرض من المزاد: تبقى معروضة حتى ينتهي");
  CommandResult result = w.run(kMe, GameCommand::cancelLand(1));
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.msg, "سُحب العرض");
  ASSERT_EQ(w.state().landSales.size(), 1u);
  EXPECT_EQ(w.state().landSales.front().id, 2);
}

TEST(LandMarket, ACountryOfTwoProvincesMaySellOneButNotTheLast) {
  FinanceWorld w;
  w.province(province::kesCapital).owner = kBal;  // Kestria keeps its marsh and takes Sundar's west
  w.province(province::sunSouth).owner = kKes;
  w.sim.index.rebuild();
  // The first sale has to update the count of Kestria's provinces by itself: the test does not
  // rebuild the index before the second attempt, which must already see the last one.
  ASSERT_TRUE(w.run(kKes, GameCommand::sellLandToBank(province::kesMarsh)).ok);
  w.expectRefused(kKes, GameCommand::sellLandToBank(province::sunSouth), "لا يمكن بيع آخر أرض للدولة");
}

// Land sold to the bank has to be cleared of whatever stood on it. Both armies go to their own
// capitals, the foreign base disappears and building work there is dropped, while work in another
// province goes on.
TEST(LandMarket, SellingToTheBankLeavesTheLandWithoutOwnerArmiesOrBases) {
  FinanceWorld w;
  GameState& s = w.state();
  s.day = 12;
  s.armies.emplace_back(91, kBal, "الضيوف", kLand, UnitMap{{UnitType::infantry, 2}});
  s.armies.emplace_back(92, kMe, "الحامية", kLand, UnitMap{{UnitType::infantry, 2}});
  s.bases.emplace_back(93, kBal, kMe, kLand, BaseKind::army, 0);
  w.country(kMe).construction.push_back(ConstructionProject{.province = kLand, .days = 5});
  // A project elsewhere shows that only work on the sold land is removed.
  w.country(kMe).construction.push_back(ConstructionProject{.province = province::arvWest, .days = 5});

  CommandResult result = w.run(kMe, GameCommand::sellLandToBank(kLand));
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.msg, "بيعت الأرض للبنك الدولي وقُبض الثمن");
  EXPECT_EQ(w.province(kLand).owner, -1);
  EXPECT_DOUBLE_EQ(w.country(kMe).treasury, 1400);
  EXPECT_DOUBLE_EQ(w.country(kMe).ledger.valueOr("land", 0), 1400);
  EXPECT_EQ(w.province(kLand).soldBy, kMe);
  EXPECT_EQ(w.province(kLand).sellerUntil, 12 + 365);
  // The truce also holds while the bank has the land: the former owner is blocked even though no
  // other country owns it.
  EXPECT_TRUE(w.lands().sellerBlocked(kMe, kLand));
  // The two armies are found by position, so this needs a world that starts without armies.
  EXPECT_EQ(s.armies[0].province, province::balCapital);
  EXPECT_EQ(s.armies[1].province, province::arvCapital);
  EXPECT_TRUE(s.bases.empty());
  ASSERT_EQ(w.country(kMe).construction.size(), 1u);
  EXPECT_EQ(w.country(kMe).construction.front().province, province::arvWest);
  EXPECT_EQ(s.news.front().titleAr, s.nameOf(kMe) + " تبيع " + w.placeName(kLand) +
                                        " للبنك الدولي بـ1.4 مليار، والأرض تبقى لدى البنك");
}

TEST(LandMarket, OnlyTheFormerOwnerMayBuyBackForeclosedLandInTheWindow) {
  FinanceWorld w;
  GameState& s = w.state();
  s.day = 100;
  // An open auction on the land before the seizure, so that the test also covers how seize clears
  // it.
  w.addSale(kLand, kMe, 2500, 110);
  w.country(kBal).treasury = 5000;
  ASSERT_EQ(w.lands().bid(kBal, 1, 2500), std::nullopt);
  // Cancels the running auction with its bid of 2500 returned, takes the land from its owner and
  // puts it up again, reserved for that owner for 30 days, until day 130.
  w.lands().seize(kLand, kMe, 1800);
  EXPECT_DOUBLE_EQ(w.country(kBal).treasury, 5000);  // the auction it bid in is gone, the bid refunded
  ASSERT_EQ(s.landSales.size(), 1u);
  EXPECT_EQ(s.landSales.front().reservedUntil, 130);
  EXPECT_EQ(w.province(kLand).owner, -1);

  // Read from the state because the reserved sale was created by seize; the id used for the
  // auction above belongs to a sale that is gone.
  const std::int64_t id = s.landSales.front().id;
  w.expectRefused(kBal, GameCommand::buyLand(id),
                  "أرض مرهونة استولى عليها البنك: محجوزة لـ" + s.nameOf(kMe) +
                      " لتستعيدها حتى تنتهي المهلة، ثم تُعرض في المزاد");
  // More than the 1800 given to seize but no more than the land's value, so the purchase goes
  // through at the foreclosure price.
  w.country(kMe).treasury = 2000;
  const double money = w.money();
  ASSERT_TRUE(w.run(kMe, GameCommand::buyLand(id)).ok);
  EXPECT_EQ(w.province(kLand).owner, kMe);
  // The whole 1800 leaves circulation. When a country is the seller, just 5 % of the price does.
  EXPECT_NEAR(w.money(), money - 1800, 1e-9);  // a bank sale pays nobody
  EXPECT_EQ(w.province(kLand).soldBy, -1);     // no truce on land bought from the bank
  EXPECT_EQ(s.news.front().titleAr,
            s.nameOf(kMe) + " تشتري " + w.placeName(kLand) + " من البنك الدولي بـ1.8 مليار");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
