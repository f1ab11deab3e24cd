// The states' market: listing goods and arms inside the price band, buying
// from an offer with its checks and the limit of deals between two countries,
// expiry and withdrawal, and the computer countries' week.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/money_test_util.h"
#include "rules/goods.h"
#include "rules/units.h"

namespace dravik {
// Drives the states' market through a test world, mostly in two ways: player commands run or
// expected to be refused with an exact text, and direct calls on the bazaar. A listing takes the
// goods out of the seller's stock at once, a purchase moves money and goods off the offer, and the
// daily step returns expired goods and lets computer countries trade. Since the offers, the
// countries, the day and the deal counters all sit in one game state, most tests set the day
// first, then place an offer, then act. Many place offers straight on the board to reach states
// that a checked listing would not allow.
inline namespace DRAVIK_UNITY_ID {

using test::MoneyWorld;
namespace country = fixture::country;

// The numbers behind these names matter: Arvand is 0 and Baltora 1, which the deal counter keys
// such as bz_0_1 further down spell out by hand.
constexpr int kMe = country::arvand;
constexpr int kBal = country::baltora;
constexpr int kKes = country::kestria;
constexpr std::size_t kOil = enumIndex(Good::oil);
constexpr UnitType kTank = UnitType::tankGen3;

/// Oil at a world price of 100; Arvand holds 1000 of it and 10 tanks.
struct MarketWorld : MoneyWorld {
  MarketWorld() {
    // With crude oil valued at 0.45 of its world price, this makes the reference 45, and the sums
    // in the tests below rest on it.
    setPrice(Good::oil, 100);
    country(kMe).stock[kOil] = 1000;
    country(kMe).addDepot(kTank, 10);
    // Baltora is the usual buyer, so it starts with enough money that a refusal comes from the
    // check under test. Arvand's treasury is not set here, and the tests in which it buys set
    // their own.
    country(kBal).treasury = 1e6;
  }
  // Read live from the bazaar, so a value taken after a change of the world price differs from one
  // taken before it.
  double ref() { return bazaar().refPrice("g:oil"); }
  double tankRef() { return unitDef(kTank).cost; }
  /// An offer as it stands, listed the day before today, bypassing the checks.
  TradeOffer& addOffer(int seller, std::string item, double quantity, double price) {
    // Nothing is taken from the seller's stock here, so goods that come back from such an offer
    // would be added on top of what the seller holds.
    TradeOffer o;
    o.id = state().newId();
    o.seller = seller;
    o.item = std::move(item);
    o.quantity = quantity;
    o.price = price;
    // Offers open for purchase the day after they are listed, so yesterday's date lets a test buy
    // at once.
    o.day = state().day - 1;
    o.until = state().day + 30;
    state().offers.push_back(o);
    // The reference points into the board itself, so it is good only while the offer stays there.
    // Tests that go on to buy or list keep the id instead.
    return state().offers.back();
  }
};

// The share depends on the category of the good: 0.45 for crude oil, 0.4 for fuel, 0.3 for steel,
// 0.25 for medicine and the full price for munitions. Arms use the unit's cost, and an unknown
// good gives 0 rather than an error.
TEST(StatesMarket, TheReferenceIsAShareOfTheWorldPriceByCategory) {
  MarketWorld w;
  EXPECT_DOUBLE_EQ(w.ref(), 100 * 0.45);  // crude oil is raw
  w.setPrice(Good::fuel, 10);
  w.setPrice(Good::steel, 10);
  w.setPrice(Good::medicine, 10);
  w.setPrice(Good::munitions, 10);
  EXPECT_DOUBLE_EQ(w.bazaar().refPrice("g:fuel"), 4);
  EXPECT_DOUBLE_EQ(w.bazaar().refPrice("g:steel"), 3);
  EXPECT_DOUBLE_EQ(w.bazaar().refPrice("g:medicine"), 2.5);
  EXPECT_DOUBLE_EQ(w.bazaar().refPrice("g:munitions"), 10);
  EXPECT_DOUBLE_EQ(w.bazaar().refPrice("u:tankGen3"), w.tankRef());
  EXPECT_DOUBLE_EQ(w.bazaar().refPrice("g:silk"), 0);
  // The band holds the plain limits, 38.25 to 56.25 here. The small tolerance that listing allows
  // is not part of it.
  EXPECT_EQ(w.bazaar().band("g:oil"), std::make_pair(0.85 * 45, 1.25 * 45));
}

TEST(StatesMarket, ListingIsRefusedForBadItemsQuantitiesAndPrices) {
  // A temporary world is enough, because each new MarketWorld sets the same oil price and so gives
  // the same 45.
  const double ref = MarketWorld().ref();
  // An empty setup means the plain world already leads to the refusal. The expected text is
  // compared as players see it, so a case also shows which check answered.
  struct Case {
    const char* name;
    std::function<void(MarketWorld&)> setup;
    std::string item;
    double quantity, price;
    std::string text;
  };
  const Case cases[] = {
      {"an unknown good", {}, "g:silk", 1, 1, "سلعة غير معروفة"},
      {"no prefix", {}, "oil", 1, ref, "سلعة غير معروفة"},
      {"banned by the round", [](MarketWorld& w) { w.state().marketBans.push_back("g:oil"); }, "g:oil", 1,
       ref, "منعت إدارة الجولة هذا الصنف من السوق"},
      {"a seller under a trade embargo", [](MarketWorld& w) { w.sanction(kMe, {"trade"}); }, "g:oil", 1, ref,
       "لا نستطيع البيع: نحن تحت حظر تجاري من مجلس الأمن"},
      {"arms under an arms embargo", [](MarketWorld& w) { w.sanction(kMe, {"arms"}); }, "u:tankGen3", 1, 1,
       "لا نستطيع البيع: نحن تحت حظر سلاح من مجلس الأمن"},
      {"oil under an energy embargo", [](MarketWorld& w) { w.sanction(kMe, {"energy"}); }, "g:oil", 1, ref,
       "لا نستطيع البيع: نحن تحت حظر النفط والطاقة من مجلس الأمن"},
      {"infantry", [](MarketWorld& w) { w.country(kMe).addDepot(UnitType::infantry, 5); }, "u:infantry", 1, 1,
       "هذا الصنف لا يباع في السوق"},
      {"no quantity", {}, "g:oil", 0, ref, "حدد الكمية"},
      {"less than one unit of arms", {}, "u:tankGen3", 0.7, 1, "حدد الكمية"},
      {"more than the stock", {}, "g:oil", 1000.5, ref, "لا تملك هذه الكمية"},
      {"a seventh offer",
       [ref](MarketWorld& w) {
         // The offers go in through list, which returns a refusal text or nothing, so false means
         // success. Six offers of 1 leave plenty of stock, and the seventh can only fail on the
         // count.
         for (int i = 0; i < 6; ++i) ASSERT_FALSE(w.bazaar().list(kMe, "g:oil", 1, ref));
       },
       "g:oil", 1, ref, "لديك 6 عروض بالفعل، ألغِ أحدها أولاً"},
      {"84.9 %", {}, "g:oil", 1, 0.849 * ref, "السعر أقل من المسموح (الحد الأدنى 85% من السعر العالمي)"},
      {"125.2 %", {}, "g:oil", 1, 1.252 * ref, "السعر أعلى من المسموح (الحد الأعلى 125% من السعر العالمي)"},
  };
  // A fresh world for each case keeps bans, sanctions and offers from leaking into the next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarketWorld w;
    // Calling an empty std::function throws, so cases without a setup must skip this.
    if (c.setup) c.setup(w);
    w.expectRefused(kMe, GameCommand::offer(c.item, c.quantity, c.price), c.text);
  }
}

TEST(StatesMarket, TheBandIsWidenedByATenthOfAPercentOfItself) {
  // The lower limit is 0.85 * 0.999 = 0.84915, so 0.8492 passes while 0.849 in the refusals above
  // does not. The upper one is 1.25 * 1.001 = 1.25125, so 1.2512 passes and 1.252 does not.
  for (double share : {0.85, 1.25, 0.8492, 1.2512}) {
    SCOPED_TRACE(share);
    MarketWorld w;
    EXPECT_TRUE(w.run(kMe, GameCommand::offer("g:oil", 10, share * w.ref())).ok);
  }
}

TEST(StatesMarket, ListedGoodsLeaveTheStockAndComeBackWhenWithdrawnOrExpired) {
  MarketWorld w;
  w.state().day = 5;
  // Arms are cut down to whole units: 2.7 becomes an offer of 2, and the depot drops from 10 to 8.
  // Goods keep their fractions.
  const CommandResult r = w.run(kMe, GameCommand::offer("u:tankGen3", 2.7, w.tankRef()));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.msg, "عُرضت في سوق الدول، وتُفتح للشراء من الغد");
  EXPECT_EQ(w.country(kMe).depotCount(kTank), 8);
  // A copy, since the board changes below while the id and dates are still needed.
  const TradeOffer tanks = w.state().offers.back();
  EXPECT_DOUBLE_EQ(tanks.quantity, 2);
  EXPECT_EQ(tanks.day, 5);
  EXPECT_EQ(tanks.until, 35);
  ASSERT_TRUE(w.run(kMe, GameCommand::offer("g:oil", 300, w.ref())).ok);
  EXPECT_DOUBLE_EQ(w.country(kMe).stock[kOil], 700);

  // The last offer is the oil one, so its 300 return and the tanks stay listed.
  const CommandResult back = w.run(kMe, GameCommand::cancelOffer(w.state().offers.back().id));
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.msg, "أُلغي العرض وعادت البضاعة");
  EXPECT_DOUBLE_EQ(w.country(kMe).stock[kOil], 1000);
  // Only the seller can withdraw an offer. To another country it is reported as not existing, even
  // though it is on the board.
  w.expectRefused(kBal, GameCommand::cancelOffer(tanks.id), "العرض غير موجود");

  // An offer lasts 30 days after its listing day, 5 + 30 = 35, and the daily step removes it only
  // when the day is past that.
  w.state().day = 35;
  w.bazaar().daily();
  EXPECT_EQ(w.state().offers.size(), 1u);  // on the board through its last day
  w.state().day = 36;
  w.bazaar().daily();
  EXPECT_TRUE(w.state().offers.empty());
  EXPECT_EQ(w.country(kMe).depotCount(kTank), 10);
  EXPECT_TRUE(w.told(kMe, "انتهى عرضك في سوق الدول وعادت البضاعة إلى مخازنك"));
}

TEST(StatesMarket, ASellerWithSixOffersListsAgainOnceOneIsWithdrawnOrExpired) {
  MarketWorld w;
  // Each offer takes 1 unit of oil, which brings the stock to 994.
  for (int i = 0; i < 6; ++i) ASSERT_FALSE(w.bazaar().list(kMe, "g:oil", 1, w.ref()));
  w.state().offers.front().until = -1;  // its last day has passed
  // Expiry happens in the daily step, so changing the last day alone would not free the place.
  w.bazaar().daily();
  EXPECT_EQ(w.state().offers.size(), 5u);
  ASSERT_FALSE(w.bazaar().list(kMe, "g:oil", 1, w.ref()));
  EXPECT_EQ(w.bazaar().list(kMe, "g:oil", 1, w.ref()), "لديك 6 عروض بالفعل، ألغِ أحدها أولاً");
  ASSERT_FALSE(w.bazaar().cancel(kMe, w.state().offers.back().id));
  EXPECT_FALSE(w.bazaar().list(kMe, "g:oil", 1, w.ref()));
  // Both the expired and the withdrawn unit came back and were listed again, so six units are out:
  // 1000 - 6 = 994.
  EXPECT_DOUBLE_EQ(w.country(kMe).stock[kOil], 994);
}

TEST(StatesMarket, ADeadSellersOffersLeaveTheBoardWithNothingReturned) {
  MarketWorld w;
  // Placed directly, so Baltora's stock stays at 0 and a wrongful return would show up as 50.
  w.addOffer(kBal, "g:oil", 50, w.ref());
  w.country(kBal).alive = false;
  w.bazaar().daily();
  EXPECT_TRUE(w.state().offers.empty());
  EXPECT_DOUBLE_EQ(w.country(kBal).stock[kOil], 0);
}

// Each case breaks one rule for a purchase that would otherwise go through, and expects the text
// of that rule. The setup hands back the id to buy, which lets a case change the world before or
// after the offer is placed.
TEST(StatesMarket, PurchasesAreRefusedByEveryCheckInTurn) {
  struct Case {
    const char* name;
    std::function<std::int64_t(MarketWorld&)> setup;  // the offer bought
    int buyer;
    double quantity;
    std::string text;
  };
  const auto oil = [](MarketWorld& w) { return w.addOffer(kMe, "g:oil", 100, w.ref()).id; };
  const Case cases[] = {
      {"no such offer", [](MarketWorld&) { return std::int64_t{999}; }, kBal, 1, "العرض لم يعد متاحاً"},
      {"our own offer", oil, kMe, 1, "هذا عرضك"},
      {"banned after listing",
       [oil](MarketWorld& w) {
         // The ban can come before the offer because addOffer skips the listing checks. What
         // counts is that it holds at the time of purchase.
         w.state().marketBans.push_back("g:oil");
         return oil(w);
       },
       kBal, 1, "منعت إدارة الجولة هذا الصنف من السوق"},
      {"a buyer under a trade embargo",
       [oil](MarketWorld& w) {
         w.sanction(kBal, {"trade"});
         return oil(w);
       },
       kBal, 1, "لا نستطيع الشراء: نحن تحت حظر تجاري من مجلس الأمن"},
      {"arms to a buyer under an arms embargo",
       [](MarketWorld& w) {
         w.sanction(kBal, {"arms"});
         return w.addOffer(kMe, "u:tankGen3", 2, w.tankRef()).id;
       },
       kBal, 1, "لا نستطيع شراء السلاح: نحن تحت حظر سلاح من مجلس الأمن"},
      {"listed today",
       [oil](MarketWorld& w) {
         const std::int64_t id = oil(w);
         // addOffer dates the offer yesterday, so it is moved to today to keep it closed until
         // tomorrow.
         w.state().offers.back().day = w.state().day;
         return id;
       },
       kBal, 1, "العرض جديد: يُفتح للشراء غداً ليراه الجميع"},
      {"more than offered", oil, kBal, 100.001, "الكمية غير متاحة"},
      {"nothing", oil, kBal, 0, "الكمية غير متاحة"},
      {"half a tank", [](MarketWorld& w) { return w.addOffer(kMe, "u:tankGen3", 2, w.tankRef()).id; }, kBal,
       0.9, "الكمية غير متاحة"},
      {"at war",
       [oil](MarketWorld& w) {
         w.startWar(7, kMe, kBal);
         return oil(w);
       },
       kBal, 1, "لا تجارة مع دولة في حرب معك"},
      {"the world price fell",
       [](MarketWorld& w) {
         // The offer stands at 1.25 * 45 = 56.25. At a world price of 90 the reference is 40.5 and
         // the upper limit about 50.6, so a price that was allowed when listed is now too high.
         const std::int64_t id = w.addOffer(kMe, "g:oil", 100, 1.25 * w.ref()).id;
         w.setPrice(Good::oil, 90);
         return id;
       },
       kBal, 1, "تغيّر السعر العالمي وصار سعر العرض خارج النطاق المسموح"},
      {"three deals already",
       [oil](MarketWorld& w) {
         // The key names the seller first and then the buyer, and the _d key holds the day the
         // window began. A window begun exactly 30 days ago still counts, so the three deals block
         // a fourth.
         w.state().stats.insertOrAssign("bz_0_1", 3);
         w.state().stats.insertOrAssign("bz_0_1_d", static_cast<double>(w.state().day - 30));
         return oil(w);
       },
       kBal, 1, "بلغت حد 3 صفقات مع هذه الدولة خلال 30 يوماً"},
      {"a short treasury",
       [oil](MarketWorld& w) {
         // One unit costs 45, so 44.9 falls just short.
         w.country(kBal).treasury = 44.9;
         return oil(w);
       },
       kBal, 1, "تحتاج 45 مليون في الخزينة"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarketWorld w;
    // Set before the setup runs, because offers and deal windows are dated from the current day.
    w.state().day = 40;
    const std::int64_t id = c.setup(w);
    w.expectRefused(c.buyer, GameCommand::buyOffer(id, c.quantity), c.text);
  }
}

TEST(StatesMarket, FreeBuyersAreThoseWithNoReasonToBeRefused) {
  // The computers' week asks freeBuyers for every buyer of an offer at once: it must
  // answer as buyBlocker does for each of them, whatever refuses whom.
  struct Case {
    const char* name;
    // The lambdas below must spell out the reference as their return type. Without it they would
    // return a copy, and the reference handed on by std::function would not outlive the call.
    std::function<const TradeOffer&(MarketWorld&)> setup;
    double quantity;
  };
  const auto oil = [](MarketWorld& w) -> const TradeOffer& { return w.addOffer(kMe, "g:oil", 100, w.ref()); };
  const auto tanks = [](MarketWorld& w) -> const TradeOffer& {
    return w.addOffer(kMe, "u:tankGen3", 2, w.tankRef());
  };
  const Case cases[] = {
      {"open to all who can pay", oil, 1},
      {"banned by the round",
       [oil](MarketWorld& w) -> const TradeOffer& {
         w.state().marketBans.push_back("g:oil");
         return oil(w);
       },
       1},
      {"listed today",
       [oil](MarketWorld& w) -> const TradeOffer& {
         TradeOffer& o = w.addOffer(kMe, "g:oil", 100, w.ref());
         o.day = w.state().day;
         return o;
       },
       1},
      {"more than offered", oil, 100.001},
      {"nothing", oil, 0},
      {"the world price fell",
       [](MarketWorld& w) -> const TradeOffer& {
         const TradeOffer& o = w.addOffer(kMe, "g:oil", 100, 1.25 * w.ref());
         w.setPrice(Good::oil, 90);
         return o;
       },
       1},
      {"one buyer under a trade embargo",
       [oil](MarketWorld& w) -> const TradeOffer& {
         w.sanction(kBal, {"trade"});
         return oil(w);
       },
       1},
      {"arms to one buyer under an arms embargo",
       [tanks](MarketWorld& w) -> const TradeOffer& {
         // Paired with the goods case below: an arms embargo takes Baltora out of the buyers for
         // tanks but leaves it free to buy oil.
         w.sanction(kBal, {"arms"});
         return tanks(w);
       },
       1},
      {"an arms embargo leaves goods open",
       [oil](MarketWorld& w) -> const TradeOffer& {
         w.sanction(kBal, {"arms"});
         return oil(w);
       },
       1},
      {"one buyer at war with the seller",
       [oil](MarketWorld& w) -> const TradeOffer& {
         w.startWar(7, kMe, kBal);
         return oil(w);
       },
       1},
      {"three deals with one buyer",
       [oil](MarketWorld& w) -> const TradeOffer& {
         w.state().stats.insertOrAssign("bz_0_1", 3);
         w.state().stats.insertOrAssign("bz_0_1_d", static_cast<double>(w.state().day - 30));
         return oil(w);
       },
       1},
      {"one buyer short of money",
       [oil](MarketWorld& w) -> const TradeOffer& {
         w.country(kBal).treasury = 44.9;
         // Kestria gets money so that at least one other country can pay, and the result shows one
         // buyer dropped rather than an empty list for want of funds.
         w.country(kKes).treasury = 1e6;
         return oil(w);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarketWorld w;
    w.state().day = 40;
    // Copied out of the board, so both calls below judge the same offer.
    const TradeOffer offer = c.setup(w);
    std::vector<int> everyone;
    // The seller is in the list too, so freeBuyers must also leave out the country whose own offer
    // it is.
    for (int i = 0; i < w.state().n(); ++i) everyone.push_back(i);
    std::vector<int> expected;
    for (const int buyer : everyone)
      if (!w.bazaar().buyBlocker(buyer, offer, c.quantity)) expected.push_back(buyer);
    // Vectors are compared in order, so freeBuyers must keep the order of the candidates as well
    // as pick the right ones.
    EXPECT_EQ(w.bazaar().freeBuyers(offer, c.quantity, everyone), expected);
  }
}

TEST(StatesMarket, ABuyerPaysThePriceAndTheSellerGets97Percent) {
  MarketWorld w;
  w.state().day = 3;
  w.state().setRelation(kMe, kBal, 98);
  // A price of 40 lies inside the band of 38.25 to 56.25, so the placed offer can be bought.
  const std::int64_t id = w.addOffer(kBal, "g:oil", 100, 40).id;
  w.country(kMe).treasury = 5000;
  // Taken after Arvand's treasury is set, so the difference below comes from the deal alone.
  const double money = w.money();
  const CommandResult r = w.run(kMe, GameCommand::buyOffer(id, 10));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.msg, "اشتريت " + goodAmount(Good::oil, 10) + " " + goodDef(Good::oil).name);
  EXPECT_DOUBLE_EQ(w.country(kMe).treasury, 4600);
  // Ten units at 40 cost 400. The buyer pays all of it, 3 % or 12 is held back, and the seller
  // receives 388.
  EXPECT_DOUBLE_EQ(w.country(kBal).treasury, 1e6 + 388);
  EXPECT_DOUBLE_EQ(w.money(), money - 12);  // the market keeps 3 %
  EXPECT_DOUBLE_EQ(w.country(kMe).ledger["imports"], -400);
  EXPECT_DOUBLE_EQ(w.country(kBal).ledger["exports"], 388);
  EXPECT_DOUBLE_EQ(w.country(kMe).stock[kOil], 1010);
  EXPECT_DOUBLE_EQ(w.state().offers.front().quantity, 90);
  // Buying part of an offer lowers its quantity and leaves its last day as it was, 3 + 30 = 33.
  EXPECT_EQ(w.state().offers.front().until, 33);
  EXPECT_DOUBLE_EQ(w.state().relation(kMe, kBal), 100);
  // Taking the remaining 90 brings the offer to nothing, and the purchase itself removes it
  // without waiting for the daily step.
  ASSERT_TRUE(w.run(kMe, GameCommand::buyOffer(id, 90)).ok);
  EXPECT_TRUE(w.state().offers.empty());
  EXPECT_DOUBLE_EQ(w.country(kMe).stock[kOil], 1100);
}

TEST(StatesMarket, ArmsArriveTenDaysAfterThePurchase) {
  MarketWorld w;
  w.state().day = 12;
  const double price = w.tankRef();
  const std::int64_t id = w.addOffer(kMe, "u:tankGen3", 3, price).id;
  // The buyer's quantity is cut to whole units as in a listing: 1.9 buys one tank, one price is
  // paid, and 2 of the 3 remain on offer.
  const CommandResult r = w.run(kBal, GameCommand::buyOffer(id, 1.9));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.msg, "اشتريت قطعة واحدة " + unitDef(kTank).name + "، تصل خلال 10 أيام");
  ASSERT_EQ(w.country(kBal).deliveries.size(), 1u);
  const ArmsDelivery& d = w.country(kBal).deliveries.front();
  EXPECT_EQ(d.unit, kTank);
  EXPECT_EQ(d.count, 1);
  // Bought on day 12, due on day 22. Until then the tank is only a delivery, so the depot count
  // below is still 0.
  EXPECT_EQ(d.arrivalDay, 22);
  EXPECT_EQ(d.seller, kMe);
  // Suppliers adds up the money spent with a seller, here the price of one tank.
  EXPECT_DOUBLE_EQ(w.country(kBal).suppliers[kMe], price);
  EXPECT_DOUBLE_EQ(w.state().offers.front().quantity, 2);
  EXPECT_EQ(w.country(kBal).depotCount(kTank), 0);
}

TEST(StatesMarket, ThreeDealsBetweenASellerAndABuyerIn30Days) {
  MarketWorld w;
  w.country(kMe).treasury = 1e6;
  w.state().day = 10;
  const std::int64_t id = w.addOffer(kMe, "g:oil", 100, w.ref()).id;
  // The first deal, on day 10, opens the window. Day 40 is 30 days later and still inside it, so
  // the third deal uses up the limit.
  for (std::int64_t day : {10, 20, 40}) {
    w.state().day = day;
    ASSERT_TRUE(w.run(kBal, GameCommand::buyOffer(id, 1)).ok) << day;
  }
  w.expectRefused(kBal, GameCommand::buyOffer(id, 1), "بلغت حد 3 صفقات مع هذه الدولة خلال 30 يوماً");
  // The other way round counts apart.
  const std::int64_t back = w.addOffer(kBal, "g:oil", 100, w.ref()).id;
  ASSERT_TRUE(w.run(kMe, GameCommand::buyOffer(back, 1)).ok);
  // The offer's last day was 40, but it is still on the board because the daily step that clears
  // expired offers is not run here.
  w.state().day = 41;  // 31 days after the window began
  ASSERT_TRUE(w.run(kBal, GameCommand::buyOffer(id, 1)).ok);
  // The deal on day 41 starts a new window: the count goes back to 1 and the start moves to 41,
  // instead of dropping only the oldest deal.
  EXPECT_DOUBLE_EQ(w.state().stat("bz_0_1"), 1);
  EXPECT_DOUBLE_EQ(w.state().stat("bz_0_1_d"), 41);
}

TEST(StatesMarket, ASaleBetweenTwoPlayersPassesTheTransferGuard) {
  MarketWorld w;
  // Both sides must be players for the sale to be entered as a transfer between them.
  w.online({kMe, kBal});
  w.country(kBal).gdp = 100'000;  // room for 10,000 a week to players
  const std::int64_t id = w.addOffer(kMe, "g:oil", 100, 50).id;
  const double money = w.money();
  ASSERT_TRUE(w.run(kBal, GameCommand::buyOffer(id, 10)).ok);
  ASSERT_FALSE(w.state().moneyTransfers.empty());
  const MoneyTransfer& paid = w.state().moneyTransfers.back();
  EXPECT_EQ(paid.from, kBal);
  EXPECT_EQ(paid.to, kMe);
  // The record holds what reaches the seller, 500 less 3 %, and not what the buyer paid.
  EXPECT_DOUBLE_EQ(paid.amount, 485);
  EXPECT_DOUBLE_EQ(w.country(kBal).treasury, 1e6 - 500);
  EXPECT_DOUBLE_EQ(w.money(), money - 15);
}

TEST(StatesMarket, BuyingFromASellerSanctionedAfterListingIsAViolation) {
  MarketWorld w;
  const std::int64_t id = w.addOffer(kBal, "g:oil", 100, w.ref()).id;
  // The sanction has to follow the listing in play, since list refuses a seller under embargo. The
  // buyer is not stopped, but the purchase is recorded against the buyer, not the seller.
  w.sanction(kBal, {"energy"});
  w.country(kMe).treasury = 1000;
  ASSERT_TRUE(w.run(kMe, GameCommand::buyOffer(id, 5)).ok);
  ASSERT_EQ(w.state().council.violations.size(), 1u);
  const CouncilViolation& v = w.state().council.violations.front();
  EXPECT_EQ(v.violator, kMe);
  EXPECT_EQ(v.measure, "energy");
  EXPECT_EQ(v.text, "اشترت " + goodAmount(Good::oil, 5) + " " + goodDef(Good::oil).name + " من " +
                        w.state().nameOf(kBal) + " في سوق الدول");
}

TEST(StatesMarket, WhatMayBeSoldAsArms) {
  EXPECT_TRUE(BazaarSystem::weaponForSale(kTank));
  EXPECT_FALSE(BazaarSystem::weaponForSale(UnitType::infantry));
  // Walks the whole unit table, so a unit added later in the space domain or with required
  // buildings is checked without touching this test.
  for (const auto& [type, def] : unitDefs()) {
    if (def.domain == UnitDomain::space || !def.needsBuildings.empty()) {
      EXPECT_FALSE(BazaarSystem::weaponForSale(type)) << toName(type);
    }
  }
}

/// Only Arvand, the player, and Baltora, the one computer country, are left.
struct ComputerWeek : MarketWorld {
  ComputerWeek() {
    // With the others alive, their own weekly trades could take or add offers and upset the counts
    // below.
    country(kKes).alive = false;
    country(country::sundar).alive = false;
    country(country::mirel).alive = false;
  }
};

TEST(StatesMarket, AComputerCountryBuysWhatItNeedsAtNoMoreThanTenPercentAbove) {
  ComputerWeek w;
  w.country(kBal).shortage[kOil] = 0.2;
  const std::int64_t fair = w.addOffer(kMe, "g:oil", 10, w.ref()).id;
  // 1.11 is inside the band, so a player could buy it. It is only above the 1.10 that a computer
  // country will pay.
  const std::int64_t dear = w.addOffer(kMe, "g:oil", 10, 1.11 * w.ref()).id;
  // Both offers would otherwise expire on the way through the 70 days, and a vanished offer could
  // not be told from a bought one.
  w.state().offers.back().until = 1000;
  w.state().offers.front().until = 1000;
  const auto listed = [&](std::int64_t id) {
    return std::any_of(w.state().offers.begin(), w.state().offers.end(),
                       [id](const TradeOffer& o) { return o.id == id; });
  };
  // A computer country trades on one day in seven, so 70 days give Baltora ten turns to buy.
  for (std::int64_t day = 1; day <= 70; ++day) {
    w.state().day = day;
    w.bazaar().daily();
  }
  EXPECT_FALSE(listed(fair));
  EXPECT_TRUE(listed(dear));
  // It took the whole fair offer of 10 and nothing from the dear one.
  EXPECT_DOUBLE_EQ(w.country(kBal).stock[kOil], 10);
}

TEST(StatesMarket, AComputerCountrySellsAFifthOfASurplusOnItsWeekOnly) {
  ComputerWeek w;
  w.country(kBal).produced[kOil] = 10;
  w.country(kBal).stock[kOil] = 1000;  // 100 days of production
  // Day 9 leaves 2 when divided by 7, which is not Baltora's day, so the surplus is left alone.
  w.state().day = 9;
  w.bazaar().daily();
  EXPECT_TRUE(w.state().offers.empty());
  w.state().day = 10;  // 10 % 7 = 3
  w.bazaar().daily();
  ASSERT_FALSE(w.state().offers.empty());
  // Up to two offers are accepted, so the test looks closely at the first one only, which must be
  // the oil.
  EXPECT_LE(w.state().offers.size(), 2u);
  const TradeOffer& first = w.state().offers.front();
  EXPECT_EQ(first.seller, kBal);
  EXPECT_EQ(first.item, "g:oil");
  // A fifth of the stock of 1000.
  EXPECT_DOUBLE_EQ(first.quantity, 200);
  // The price may vary from week to week, so only its range is fixed: 41.4 to 51.75 at a reference
  // of 45.
  EXPECT_GE(first.price, 0.92 * w.ref());
  EXPECT_LE(first.price, 1.15 * w.ref());
}

TEST(StatesMarket, ComputerSellersStopAt24OffersOnTheBoard) {
  ComputerWeek w;
  w.country(kBal).produced[kOil] = 10;
  w.country(kBal).stock[kOil] = 1e6;
  // Kestria must be alive again, because the daily step clears a dead seller's offers and would
  // empty the board.
  w.country(kKes).alive = true;
  for (int i = 0; i < 24; ++i) w.addOffer(kKes, "g:iron", 1, 1);
  // The same day on which Baltora lists its surplus in the test above, so only the full board
  // holds it back here.
  w.state().day = 10;
  w.bazaar().daily();
  EXPECT_EQ(w.state().offers.size(), 24u);
  // Unchanged stock shows that no goods were taken for a listing that did not happen.
  EXPECT_DOUBLE_EQ(w.country(kBal).stock[kOil], 1e6);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
