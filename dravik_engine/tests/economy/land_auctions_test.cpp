// The land market's day: country auctions closing to the best bidder or to the
// World Bank, the bank's foreclosed land going from buy-back to auction to a
// fixed-price offer, and computer countries bidding and buying. Every province
// is worth 2000, so the bank pays 1400 and starts its auctions at 1000.
#include <gtest/gtest.h>

#include <functional>

#include "economy/finance_test_util.h"

namespace dravik {
// Names such as kMe and kBal are also defined by the other land tests, so they sit in an inner
// namespace whose name comes from a macro. Because it is inline, code in dravik can still use them
// unqualified.
inline namespace DRAVIK_UNITY_ID {

using test::FinanceWorld;
namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;
constexpr int kBal = country::baltora;
constexpr int kKes = country::kestria;
constexpr int kSun = country::sundar;
constexpr int kLand = province::arvNorth;

// Money bid has left the bidder's treasury but has not reached the seller, so w.money() misses it
// while an auction is open. Adding this sum gives a total that can be compared before and after a
// closing. A sale without a bid must add 0, which the "no bids" case relies on.
double held(const FinanceWorld& w) {
  double sum = 0;
  for (const LandSale& sale : w.sim.state.landSales) sum += sale.bid;
  return sum;
}

TEST(LandAuctions, ACountryAuctionEndsWithTheBestBidderOrTheBank) {
  struct Case {
    const char* name;
    double bid;  // 0: nobody bids
    std::function<void(FinanceWorld&)> setup;
    // Owner after the closing, where -1 means that no country owns the land because the bank took
    // it.
    int owner;
    // Compared with the seller's whole treasury as well as its "land" ledger entry, so the seller
    // has to start the case with nothing.
    double sellerGets;
    std::string notice;
  };
  const auto none = [](FinanceWorld&) {};
  // Used for its names alone: the expected texts are put together before the worlds of the cases
  // exist, so names have to be the same in each FinanceWorld.
  FinanceWorld names;
  const std::string place = names.placeName(kLand);
  const std::string bal = names.state().nameOf(kBal);
  // The bid itself, not the 95 % that reaches the seller, is measured against the bank's 1400. At
  // exactly 1400 Baltora wins and the seller gets 1330, written as 1.3 billion; 1300 beats the
  // starting price of 1000 yet loses to the bank. A winner barred by war or embargo is passed over
  // with the same notice as a bid that is too low.
  const Case cases[] = {
      {"no bids", 0, none, -1, 1400, "انتهى مزاد " + place + " بلا عروض: اشتراها البنك الدولي بـ1.4 مليار"},
      {"a bid below the bank's price", 1300, none, -1, 1400,
       "انتهى مزاد " + place + " بعرض أقل من قيمتها: اشتراها البنك الدولي بـ1.4 مليار"},
      {"a winner gone to war with the seller", 1500, [](FinanceWorld& w) { w.startWar(60, kMe, kBal); }, -1,
       1400, "انتهى مزاد " + place + " بعرض أقل من قيمتها: اشتراها البنك الدولي بـ1.4 مليار"},
      {"a winner under a trade embargo", 1500, [](FinanceWorld& w) { w.sanction(kBal, {"trade"}); }, -1, 1400,
       "انتهى مزاد " + place + " بعرض أقل من قيمتها: اشتراها البنك الدولي بـ1.4 مليار"},
      {"a winner at the bank's price", 1400, none, kBal, 0.95 * 1400,
       "انتهى مزاد " + place + ": بعناها إلى " + bal + " وقبضنا 1.3 مليار"},
      {"a winner above it", 1500, none, kBal, 0.95 * 1500,
       "انتهى مزاد " + place + ": بعناها إلى " + bal + " وقبضنا 1.4 مليار"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FinanceWorld w;
    w.country(kBal).treasury = 1500;
    // Starting price 1000, closing on day 10. The first sale added to a fresh world gets id 1,
    // which the bid below uses.
    w.addSale(kLand, kMe, 1000, 10);
    if (c.bid > 0) {
      ASSERT_EQ(w.lands().bid(kBal, 1, c.bid), std::nullopt);
    }
    // War and embargo have to come after the bid, because bidding itself is refused to a country
    // at war with the seller or under a trade embargo.
    c.setup(w);
    // Taken with the bid already held, so a closing that only moved the held money to the seller
    // would leave this total unchanged.
    const double before = w.money() + held(w);
    w.runDay(9);
    ASSERT_EQ(w.state().landSales.size(), 1u);  // open until its end day
    w.runDay(10);
    EXPECT_TRUE(w.state().landSales.empty());
    EXPECT_EQ(w.province(kLand).owner, c.owner);
    EXPECT_DOUBLE_EQ(w.country(kMe).treasury, c.sellerGets);
    EXPECT_DOUBLE_EQ(w.country(kMe).ledger.valueOr("land", 0), c.sellerGets);
    EXPECT_EQ(w.province(kLand).soldBy, kMe);
    // The closing day starts a truce of 365 days for the former owner, here until day 375.
    EXPECT_EQ(w.province(kLand).sellerUntil, 10 + 365);
    EXPECT_EQ(w.noticesTo(kMe).back(), c.notice);
    if (c.owner == kBal) {
      // What the buyer paid is what the seller got and the 5 % the sale loses.
      EXPECT_DOUBLE_EQ(w.country(kBal).treasury, 1500 - c.bid);
      // For the bid of 1500, the held 1500 is replaced by the seller's 1425, so the total falls by
      // 75.
      EXPECT_NEAR(w.money(), before - 0.05 * c.bid, 1e-9);
      EXPECT_EQ(w.state().news.front().titleAr, bal + " تربح مزاد " + place + " من " + w.state().nameOf(kMe) +
                                                    " بـ" + LandSystem::_billions(c.bid));
    } else {
      // The bid comes back whole and the bank pays for the land.
      EXPECT_DOUBLE_EQ(w.country(kBal).treasury, 1500);
      // A refunded bid only moves from held back to treasury, so the 1400 the seller receives is
      // new money from the bank.
      EXPECT_NEAR(w.money(), before + 1400, 1e-9);
      EXPECT_EQ(w.state().news.front().importance, 1);
    }
  }
}

// Two ways for a sale to fail. Land under occupation drops out on the next day run, without a word
// to the seller. Besieged land stays listed until its end day, and then the sale is called off
// with a notice. In both the bidder is refunded and the bank does not step in as buyer.
TEST(LandAuctions, ASellerThatLostTheLandLosesTheSaleAndOneThatMayNotSellIsTold) {
  FinanceWorld lost;
  lost.country(kBal).treasury = 2000;
  lost.addSale(kLand, kMe, 1000, 10);
  ASSERT_EQ(lost.lands().bid(kBal, 1, 1200), std::nullopt);
  lost.province(kLand).occupier = kBal;
  // The bid has already sent the seller a notice; without clearing it, the check that the seller
  // hears nothing would fail.
  lost.sim.notices.clear();
  // Day 5 is well before the end on day 10, so the sale goes because of the occupation and not
  // because it closes.
  lost.runDay(5);
  EXPECT_TRUE(lost.state().landSales.empty());
  EXPECT_DOUBLE_EQ(lost.country(kBal).treasury, 2000);
  EXPECT_TRUE(lost.noticesTo(kMe).empty());

  FinanceWorld besieged;
  besieged.country(kBal).treasury = 2000;
  besieged.addSale(kLand, kMe, 1000, 10);
  // At 1500 this bid would beat the bank's 1400 and win, so the siege is the one thing that stops
  // the sale.
  ASSERT_EQ(besieged.lands().bid(kBal, 1, 1500), std::nullopt);
  besieged.province(kLand).besieger = kKes;
  besieged.runDay(10);
  EXPECT_TRUE(besieged.state().landSales.empty());
  EXPECT_EQ(besieged.province(kLand).owner, kMe);
  EXPECT_DOUBLE_EQ(besieged.country(kBal).treasury, 2000);
  EXPECT_DOUBLE_EQ(besieged.country(kMe).treasury, 0);
  EXPECT_EQ(besieged.noticesTo(kMe).back(),
            "أُلغي مزاد " + besieged.placeName(kLand) + ": الأرض تحت حصار العدو");
}

TEST(LandAuctions, ForeclosedLandIsReservedThenAuctionedAtHalfItsValue) {
  FinanceWorld w;
  // The 1800 is what the former owner must pay to get the land back. It plays no part in the later
  // auction price, which comes from the land's value.
  w.lands().seize(kLand, kMe, 1800);
  w.country(kMe).treasury = 5000;
  for (int day = 1; day <= 29; ++day) w.runDay(day);
  ASSERT_EQ(w.state().landSales.size(), 1u);
  {
    // Still the former owner's to buy back on day 29.
    FinanceWorld copy;
    // The purchase is tried on a copy so that w still holds the reserved sale on day 30. Only the
    // state is copied, so the copy's index has to be rebuilt before a command uses it.
    copy.sim.state = w.sim.state;
    copy.sim.index.rebuild();
    ASSERT_TRUE(copy.run(kMe, GameCommand::buyLand(copy.state().landSales.front().id)).ok);
    EXPECT_EQ(copy.province(kLand).owner, kMe);
  }
  // The window ends on day 30 itself: the sale stops being reserved and becomes an auction
  // starting at half of 2000 and running ten days, to day 40.
  w.runDay(30);
  ASSERT_EQ(w.state().landSales.size(), 1u);
  const LandSale& auction = w.state().landSales.front();
  EXPECT_EQ(auction.seller, -1);
  EXPECT_EQ(auction.reservedFor, -1);
  EXPECT_DOUBLE_EQ(auction.price, 1000);
  EXPECT_EQ(auction.day, 30);
  EXPECT_EQ(auction.ends, 40);
  ASSERT_FALSE(w.sim.notices.empty());
  EXPECT_EQ(w.sim.notices.back().text,
            "انتهت مهلة استعادة " + w.placeName(kLand) + " من البنك الدولي: عرضها البنك في المزاد");
  EXPECT_TRUE(w.sim.notices.back().alert);
  EXPECT_EQ(w.state().news.front().titleAr, "البنك الدولي يعرض " + w.placeName(kLand) +
                                                " في المزاد بعد تخلّف " + w.state().nameOf(kMe) +
                                                " عن سداد قرضها");
  // The title names the former owner, yet the item is linked to no country.
  EXPECT_TRUE(w.state().news.front().countries.empty());
}

TEST(LandAuctions, ABankAuctionGoesToItsBidderWhoPaysTheBank) {
  FinanceWorld w;
  w.province(kLand).owner = -1;
  // The owner was changed directly in the state, so the index has to be brought into line by hand.
  w.sim.index.rebuild();
  w.addSale(kLand, -1, 1000, 10);
  w.country(kKes).treasury = 1000;
  ASSERT_EQ(w.lands().bid(kKes, 1, 1000), std::nullopt);
  // Measured after the bid of 1000 has left Kestria's treasury, so an unchanged total at the
  // closing shows that nobody was paid.
  const double money = w.money();
  w.runDay(10);
  EXPECT_EQ(w.province(kLand).owner, kKes);
  EXPECT_DOUBLE_EQ(w.money(), money);  // the bid stays with the bank
  EXPECT_TRUE(w.state().landSales.empty());
  EXPECT_EQ(w.state().news.front().titleAr,
            w.state().nameOf(kKes) + " تربح مزاد البنك الدولي على " + w.placeName(kLand) + " بـ1.0 مليار");
}

// Unsold, the bank offers the land at its full value until computer countries
// have looked at it on their next purchase day; the day after it is gone.
TEST(LandAuctions, AnUnsoldBankAuctionIsOfferedAtFullValueUntilThePurchaseDay) {
  FinanceWorld w;
  w.province(kLand).owner = -1;
  w.sim.index.rebuild();
  w.addSale(kLand, -1, 1000, 20);
  // No country has bid by the end day, so the same land turns into a fixed-price sale: ends
  // becomes -1 and the price rises from 1000 to 2000.
  w.runDay(20);
  ASSERT_EQ(w.state().landSales.size(), 1u);
  const LandSale offer = w.state().landSales.front();
  EXPECT_EQ(offer.ends, -1);
  EXPECT_EQ(offer.reservedFor, -1);
  EXPECT_DOUBLE_EQ(offer.price, 2000);
  EXPECT_EQ(offer.day, 20);
  // Day 30 is the purchase day. No country is given money in this world, so the offer outlives
  // that day and is removed on day 31, with the land still without an owner.
  for (int day = 21; day <= 30; ++day) w.runDay(day);
  EXPECT_EQ(w.state().landSales.size(), 1u);
  w.runDay(31);
  EXPECT_TRUE(w.state().landSales.empty());
  EXPECT_EQ(w.province(kLand).owner, -1);
}

TEST(LandAuctions, ComputerCountriesBuyOfferedBankLandBesideThemOnTheirPurchaseDay) {
  struct Case {
    const char* name;
    std::function<void(FinanceWorld&)> setup;
    int buyer;  // -1: nobody buys
  };
  // The steppe borders Kestria's capital and Baltora's woods.
  const Case cases[] = {
      {"the richest neighbour with more than three times the price",
       [](FinanceWorld& w) {
         w.country(kBal).treasury = 9000;
         w.country(kKes).treasury = 7000;
       },
       kBal},
      {"three times the price is not enough", [](FinanceWorld& w) { w.country(kBal).treasury = 6000; }, -1},
      {"a rich country that is no neighbour", [](FinanceWorld& w) { w.country(kSun).treasury = 1e6; }, -1},
      {"the player's land beside it does not make it buy",
       [](FinanceWorld& w) { w.country(kMe).treasury = 1e6; }, -1},
      {"on a tie the first neighbour in atlas order",
       [](FinanceWorld& w) {
         w.country(kBal).treasury = 9000;
         w.country(kKes).treasury = 9000;
       },
       kKes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FinanceWorld w;
    w.province(province::arvSteppe).owner = -1;
    w.sim.index.rebuild();
    w.state().day = 22;
    // Without an end day the sale is a fixed-price offer, which countries buy outright instead of
    // bidding.
    w.addSale(province::arvSteppe, -1, 2000);
    c.setup(w);
    for (int day = 23; day <= 30; ++day) w.runDay(day);
    EXPECT_EQ(w.province(province::arvSteppe).owner, c.buyer);
    if (c.buyer >= 0) {
      EXPECT_TRUE(w.state().landSales.empty());
      // Works for both buying cases because each gives its buyer 9000; a case with another sum
      // would need its own expected rest.
      EXPECT_DOUBLE_EQ(w.country(c.buyer).treasury, 9000 - 2000);
    }
  }
}

TEST(LandAuctions, ComputerCountriesBidEveryThirdDayUpToTheValueBesideTheLand) {
  struct Case {
    const char* name;
    std::int64_t day;
    double price;
    std::function<void(FinanceWorld&)> setup;
    int bidder;  // -1: no bid
    double bid;
  };
  const auto rich = [](FinanceWorld& w) {
    w.country(kBal).treasury = 10'000;
    w.country(kKes).treasury = 5000;
    w.country(kSun).treasury = 1e6;  // no neighbour of the steppe
  };
  // The three-times rule applies to the bid to be made: 6001 allows a bid of 2000, 3000 does not
  // allow 1000, and 3000.5 does. Once Baltora holds 1000, the next bid is 1000 * 1.05 = 1050, and
  // Kestria's 5000 is above the 3150 needed for it.
  const Case cases[] = {
      {"the richest neighbour bids the start", 3, 1000, rich, kBal, 1000},
      {"not on other days", 4, 1000, rich, -1, 0},
      {"not above the value", 3, 2000.5, rich, -1, 0},
      {"up to the value", 3, 2000, [](FinanceWorld& w) { w.country(kBal).treasury = 6001; }, kBal, 2000},
      {"only with more than three times the bid", 3, 1000,
       [](FinanceWorld& w) {
         w.country(kBal).treasury = 3000;
         w.country(kKes).treasury = 3000.5;
       },
       kKes, 1000},
      {"not against the holder of the best bid, who is outbid by 5 %", 3, 1000,
       [&](FinanceWorld& w) {
         // Treasuries are filled first, because Baltora's own bid is taken from its treasury at
         // once.
         rich(w);
         ASSERT_EQ(w.lands().bid(kBal, 1, 1000), std::nullopt);
       },
       kKes, 1050},
      {"not when at war with the seller", 3, 1000,
       [&](FinanceWorld& w) {
         rich(w);
         w.startWar(61, kBal, kMe);
       },
       kKes, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FinanceWorld w;
    // The end on day 100 keeps the auction open on the day tested, so what is read below is a bid
    // and not a closing.
    w.addSale(province::arvSteppe, kMe, c.price, 100);
    c.setup(w);
    w.runDay(c.day);
    const LandSale& sale = w.state().landSales.front();
    if (c.bidder < 0) {
      EXPECT_EQ(sale.bidder, -1);
    } else {
      EXPECT_EQ(sale.bidder, c.bidder);
      EXPECT_DOUBLE_EQ(sale.bid, c.bid);
    }
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
