// The land panels on the fixture world: the selling view's prices, slider and
// terms, offline and on a real clock, and its two confirmations; one offered
// province's lines and actions for every kind of sale; the province sheet's
// land box; and the land market's order and map button.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QSlider>

#include <boost/json/serialize.hpp>

#include <vector>

#include "core/qt_text.h"
#include "features/economy/land_sheet.h"
#include "game/guidance_fixture.h"
#include "support/scripted_dialogs.h"
#include "ui/durations.h"
#include "ui/format.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/land_system.h"
#include "model/country_state.h"
#include "model/money.h"

namespace dravik {
// Being inline, this namespace adds no qualifier: the names inside it are still found directly in
// dravik.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// Sales are written straight into the state and then read back through the view functions or the
// widgets, so each test chooses the seller, price and end day it needs.
class LandSheetTest : public test::GuidanceTest {
 protected:
  void SetUp() override {
    GuidanceTest::SetUp();
    GameState state = fixtureState();
    // Day 40 leaves room on both sides: an auction ending on day 45 is still running, and one
    // ending on day 30 is already over.
    state.day = 40;
    // Without deposits and buildings each tile's detail line ends in zero facilities and names no
    // resources, until a test adds a deposit itself. The last battle is put 1040 days back, since
    // a recent one makes the engine refuse a sale.
    for (ProvinceState& p : state.provinces) {
      p.deposits.clear();
      p.buildings.clear();
      p.lastCombat = -1000;
    }
    for (CountryState& c : state.countries) {
      c.gdp = 0;
      // Enough for every price and bid in these tests, the highest being 3,000, so a blocked tile
      // is not blocked for lack of money.
      c.treasury = 50'000;
    }
    open(std::move(state));
    // The provinces were edited before the world was opened, so the index is rebuilt once the
    // edited state is in place.
    controller->simForTests().index.rebuild();
  }

  GameState& s() { return controller->stateForTests(); }
  LandSystem& lands() { return controller->simForTests().lands(); }
  QString place(int p) { return qtext(s().atlasRef().provinces[static_cast<std::size_t>(p)].nameAr); }
  // Follows the current settings, so the same number of days can read differently after online()
  // has been called.
  QString time(double days) { return durations::playTime(s().settings, days); }

  // Adds the sale without the engine's listing checks, so it can also make land of the bank
  // (seller -1) or an auction that is already over. An end of -1 means a fixed price. The
  // reference points into the list: it is dead once the list is cleared and may be after another
  // sale is added, so copy the id when it is needed later.
  LandSale& sale(int p, int seller, double price, std::int64_t ends = -1) {
    LandSale sale;
    sale.id = s().newId();
    sale.province = p;
    sale.seller = seller;
    sale.price = price;
    sale.day = s().day;
    sale.ends = ends;
    s().landSales.push_back(sale);
    return s().landSales.back();
  }

  // Changes the settings of the open world and nothing sets them back, so offline checks have to
  // come first in a test.
  void online(double minutesPerDay) {
    s().settings.online = true;
    s().settings.minutesPerDay = minutesPerDay;
    s().settings.pace = 1;
  }
};

// ---- The selling view -----------------------------------------------------------------------------

TEST_F(LandSheetTest, TheSaleOpensAt120PercentAndTheSliderEndsAtHalfAndThreeTimes) {
  const int p = province::arvNorth;
  // Each expected price is a multiple of this value, so the test does not depend on what the
  // province is worth.
  const double value = lands().value(p);
  const struct {
    double ratio;
    const char* percent;
  } cases[] = {{1.2, "120"}, {ratioAt(0), "50"}, {ratioAt(kRatioSteps), "300"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.percent);
    // The same ratio drives the text and the command: at 1.2 the line reads 120% and the land is
    // listed at 1.2 times its value. The list price is compared exactly, so the view must
    // calculate it as the ratio times the value.
    const LandSaleView view = landSaleView(*controller, p, {.ratio = k.ratio});
    EXPECT_EQ(view.startLine, QStringLiteral("يبدأ المزاد من ") + Fmt::money(k.ratio * value) +
                                  QStringLiteral(" (") + QLatin1String(k.percent) +
                                  QStringLiteral("% من القيمة)"));
    EXPECT_EQ(view.list, GameCommand::listLand(p, k.ratio * value));
  }
  // 25 steps from 0.5 to 3.0 make 0.1 a step on average, or ten percentage points.
  EXPECT_EQ(kRatioSteps, 25);
  EXPECT_EQ(LandSaleState{}.ratio, 1.2);
  const LandSaleView view = landSaleView(*controller, p, {});
  EXPECT_EQ(view.title, QStringLiteral("بيع ") + place(p));
  // The bank pays 0.7 of the value, a price the auction slider has no part in.
  EXPECT_EQ(view.bankButton, QStringLiteral("بِعها للبنك بـ") + Fmt::money(0.7 * value));
  EXPECT_EQ(view.sellToBank, GameCommand::sellLandToBank(p));
}

// One setting changes all the texts. At 4 minutes a day the auction's 60 days last 240 minutes,
// which is shown as 4 hours; offline it lasts 10 game days. The ban on retaking the land reads as
// 365 days offline and as 5 real days online.
TEST_F(LandSheetTest, TheAuctionsTermsAreThoseOfTheWorldsClock) {
  const int p = province::arvNorth;
  const struct {
    const char* name;
    double minutesPerDay;  // 0: single player
    QString length;
    QString title;
    QString truce;
  } cases[] = {
      {"single player", 0, Fmt::days(10), QStringLiteral("في المزاد (") + Fmt::days(10) + u')',
       Fmt::days(365)},
      {"online at 4 minutes a day", 4, QStringLiteral("4 ساعات"), QStringLiteral("في المزاد (4 ساعات)"),
       QStringLiteral("5 أيام حقيقية")},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Single player has to be the first case, because the switch to online stays on for the rest
    // of the loop.
    if (k.minutesPerDay > 0) online(k.minutesPerDay);
    EXPECT_EQ(lands().auctionDays(), k.minutesPerDay > 0 ? 60 : 10);
    const LandSaleView view = landSaleView(*controller, p, {});
    EXPECT_EQ(view.auctionTitle, k.title);
    EXPECT_TRUE(view.auctionText.startsWith(QStringLiteral("تُعرض في «سوق الأراضي» لمدة ") + k.length +
                                            QStringLiteral("، ويبدأ")));
    EXPECT_EQ(view.auctionConfirm[0],
              QStringLiteral("تبقى في المزاد ") + k.length + QStringLiteral(" ولا يمكنك سحبها."));
    EXPECT_EQ(view.auctionConfirm[2],
              QStringLiteral("البيع نهائي: لا تستطيع مهاجمة الأرض أو استعادتها بالقوة ") + k.truce + u'.');
    // The sale to the bank is final on the same terms as the auction, so both confirmations have
    // to name the same period.
    EXPECT_TRUE(view.bankConfirm[1].endsWith(k.truce + u'.'));
  }
}

TEST_F(LandSheetTest, AConfirmedSaleClosesTheViewAndADeclinedOrRefusedOneKeepsIt) {
  const int p = province::arvNorth;
  test::ScriptedDialogs dialogs;
  // The whole state as text, so that a declined sale can be shown to change nothing at all, not
  // merely to add no sale.
  const std::string before = boost::json::serialize(s().toJson());
  showLandSale(page, *controller, p);
  runFrame();
  // The view may be deleted when it closes. A QPointer then becomes null, where a plain pointer
  // would dangle in the last check.
  const QPointer<LandSheetLandSale> view = findByName<LandSheetLandSale>(&app, QStringLiteral("land-sale"));
  ASSERT_NE(view.data(), nullptr);

  dialogs.answers = {false};
  findByName<QAbstractButton>(view, QStringLiteral("land-bank"))->click();
  runFrame();
  // The answer was no, so no command may have reached the engine.
  EXPECT_EQ(boost::json::serialize(s().toJson()), before);
  EXPECT_EQ(dialogs.asked.back(), QStringLiteral("بيع ") + place(p) + QStringLiteral(" للبنك الدولي"));

  // A battle since the view opened: the engine refuses and the view stays.
  s().provinces[static_cast<std::size_t>(p)].lastCombat = s().day;
  // This time the player agrees, but the engine refuses. The view must judge by the engine's
  // answer and not by the dialog's, or it would close without a sale.
  dialogs.answers = {true};
  findByName<QAbstractButton>(view, QStringLiteral("land-auction"))->click();
  runFrame();
  EXPECT_TRUE(s().landSales.empty());
  EXPECT_TRUE(view->isVisible());

  // Moves the battle far into the past again, so the same open view can now go through with the
  // sale.
  s().provinces[static_cast<std::size_t>(p)].lastCombat = -1000;
  // Position 0 is the lower end of the slider, half the value. The start line must follow at once,
  // and the sale listed below must carry that price and not the 120% the view opened with.
  findByName<QSlider>(view, QStringLiteral("land-ratio"))->setValue(0);
  EXPECT_EQ(findByName<QLabel>(view, QStringLiteral("land-start"))->text(),
            landSaleView(*controller, p, {.ratio = 0.5}).startLine);
  dialogs.answers = {true};
  findByName<QAbstractButton>(view, QStringLiteral("land-auction"))->click();
  runFrame();
  runDeferredDeletes();
  ASSERT_EQ(s().landSales.size(), 1u);
  EXPECT_NEAR(s().landSales.front().price, 0.5 * lands().value(p), 1e-6);
  // Closing may hide the view or delete it, and either one passes.
  EXPECT_TRUE(!view || !view->isVisible());
}

// ---- One offered province -------------------------------------------------------------------------

TEST_F(LandSheetTest, BidsStepFromTheLowestAcceptableBid) {
  const struct {
    const char* name;
    double bid;
    int bidder;
    std::vector<double> amounts;
  } cases[] = {
      {"no bid yet", 0, -1, {1000, 1100, 1250}},
      {"a best bid of 2,000", 2000, country::kestria, {2100, 2310, 2625}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    LandSale& auction = sale(province::balEast, country::baltora, 1000, s().day + 5);
    // Changes the listed sale itself through the reference, so the tile sees the bid. A bidder of
    // -1 stands for no bid.
    auction.bid = k.bid;
    auction.bidder = k.bidder;
    const LandSaleTileView tile = landSaleTile(*controller, auction);
    EXPECT_EQ(tile.action, LandAction::bid);
    ASSERT_EQ(tile.bids.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(tile.bids[i].amount, k.amounts[i], 1e-6);
      EXPECT_EQ(tile.bids[i].label, QStringLiteral("زايد بـ") + Fmt::money(k.amounts[i]));
      // Compared with the tile's own amount and not the table's, because the command needs an
      // exact match while the amounts are checked with a tolerance.
      EXPECT_EQ(tile.bids[i].bid, GameCommand::bidLand(auction.id, tile.bids[i].amount));
    }
    EXPECT_EQ(tile.title, place(province::balEast) + QStringLiteral(" · مزاد"));
    const QString best =
        k.bidder < 0 ? QStringLiteral("يبدأ من ") + Fmt::money(1000) + QStringLiteral(" · لا عروض بعد")
                     : QStringLiteral("أعلى عرض ") + Fmt::money(2000) + QStringLiteral(" من ") +
                           qtext(s().nameOf(country::kestria));
    EXPECT_EQ(tile.auctionLine, best + QStringLiteral(" · ينتهي بعد ") + time(5));
    // Leaves the list empty for the next case, which offers the same province again. The auction
    // reference is dead from here on.
    s().landSales.clear();
  }
}

// The seller, the end day and the reservation choose the action between them: our own land can be
// withdrawn at a fixed price but not from an auction, and land of others is bought or bid on. A
// reservation blocks the purchase when it is held for another country, and not when it is held for
// us.
TEST_F(LandSheetTest, ASalesLinesAndActionFollowWhoSellsItAndForWhomItIsHeld) {
  const int me = s().player;
  const QString bal = qtext(s().nameOf(country::baltora));
  const struct {
    const char* name;
    int seller;
    std::int64_t ends;  // -1: fixed price
    int reservedFor;
    int bidder;
    LandAction action;
    QString detailStart;
    bool blocked;
  } cases[] = {
      {"own auction", me, 45, -1, -1, LandAction::ownAuction,
       QStringLiteral("تعرضها ") + qtext(s().nameOf(me)), false},
      {"own fixed sale", me, -1, -1, -1, LandAction::withdraw,
       QStringLiteral("تعرضها ") + qtext(s().nameOf(me)), false},
      {"another's sale", country::baltora, -1, -1, -1, LandAction::buy, QStringLiteral("تعرضها ") + bal,
       false},
      {"the bank's land held for us", -1, -1, me, -1, LandAction::buy,
       QStringLiteral("يملكها البنك الدولي · محجوزة لـنا لنستعيدها مدة ") + time(12) +
           QStringLiteral("، ثم مزاد"),
       false},
      {"the bank's land held for another", -1, -1, country::baltora, -1, LandAction::buy,
       QStringLiteral("يملكها البنك الدولي · محجوزة لـ") + bal + QStringLiteral(" مدة ") + time(12) +
           QStringLiteral("، ثم مزاد"),
       true},
      {"an auction past its end, our bid best", country::baltora, 30, -1, me, LandAction::bid,
       QStringLiteral("تعرضها ") + bal, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Our own sales need a province we hold; the others, the bank's included, use one of
    // Baltora's.
    const int p = k.seller == me ? province::arvNorth : province::balEast;
    LandSale& land = sale(p, k.seller, 1500, k.ends);
    land.reservedFor = k.reservedFor;
    // Set in every case, though the detail line mentions the 12 days only where reservedFor names
    // a country.
    land.reservedUntil = s().day + 12;
    if (k.bidder >= 0) {
      land.bidder = k.bidder;
      land.bid = 1600;
    }
    const LandSaleTileView tile = landSaleTile(*controller, land);
    EXPECT_EQ(tile.action, k.action);
    EXPECT_TRUE(tile.detail.startsWith(k.detailStart)) << tile.detail.toStdString();
    EXPECT_TRUE(tile.detail.endsWith(QStringLiteral(" · 0 منشأة")));
    // Two cases are blocked: land held for another country, and an auction where our own bid is
    // already the best.
    EXPECT_EQ(tile.blocker.has_value(), k.blocked);
    switch (k.action) {
      case LandAction::ownAuction:
        EXPECT_EQ(tile.note, QStringLiteral("أرضنا في المزاد: لا يمكن سحبها حتى ينتهي"));
        EXPECT_TRUE(tile.bids.empty());
        break;
      case LandAction::withdraw:
        EXPECT_EQ(tile.buyLabel, QStringLiteral("اسحب العرض"));
        // The withdrawal is sent with the sale's id, not with the province.
        EXPECT_EQ(tile.command, GameCommand::cancelLand(land.id));
        break;
      case LandAction::buy:
        EXPECT_EQ(tile.title, place(p) + QStringLiteral(" · ") + Fmt::money(1500));
        EXPECT_EQ(tile.buyLabel, QStringLiteral("اشترِها بـ") + Fmt::money(1500));
        EXPECT_EQ(tile.confirmText, QStringLiteral("تدفع ") + Fmt::money(1500) +
                                        QStringLiteral(" وتصبح الأرض جزءاً من دولتك بكل ما عليها."));
        if (k.blocked) {
          // The tile shows the engine's own reason word for word, so the text cannot drift from
          // the rule behind it.
          EXPECT_EQ(tile.blocker, qtext(*lands().buyBlocker(me, land)));
        }
        break;
      case LandAction::bid:
        // The auction ended on day 30 and today is day 40, yet the time left reads as zero and not
        // as minus ten days.
        EXPECT_EQ(tile.auctionLine, QStringLiteral("أعلى عرض ") + Fmt::money(1600) +
                                        QStringLiteral(" من نا · ينتهي بعد ") + time(0));
        EXPECT_EQ(tile.blocker, QStringLiteral("عرضنا هو الأعلى الآن"));
        break;
    }
    s().landSales.clear();
  }
  // The deposits were cleared during setup, so one is added here to bring out the note on
  // resources at the end of the detail line.
  s().provinces[static_cast<std::size_t>(province::balEast)].deposits.insertOrAssign("oil", 3);
  EXPECT_TRUE(landSaleTile(*controller, sale(province::balEast, country::baltora, 900))
                  .detail.endsWith(QStringLiteral(" منشأة · موارد في باطنها")));
}

TEST_F(LandSheetTest, ATilesBuyAsksFirstAndSendsOnlyOnYes) {
  test::ScriptedDialogs dialogs;
  const LandSale& land = sale(province::balEast, country::baltora, 1500);
  // Copied while the sale still exists: the purchase removes it from the list and leaves the land
  // reference dangling.
  const std::int64_t id = land.id;
  auto* tile = new LandSaleTile(*controller, land, true, page);
  tile->show();
  runFrame();
  // One answer for each click: the first is declined, the second accepted.
  dialogs.answers = {false, true};
  auto* buy = findByName<QAbstractButton>(tile, QStringLiteral("land-buy-") + QString::number(id));
  ASSERT_NE(buy, nullptr);
  buy->click();
  runFrame();
  // After the no the sale is still listed, and exactly one question has been asked.
  EXPECT_EQ(s().landSales.size(), 1u);
  ASSERT_EQ(dialogs.confirms.size(), 1u);
  EXPECT_EQ(dialogs.confirms[0].title,
            QStringLiteral("شراء ") + place(province::balEast) + QStringLiteral("؟"));
  EXPECT_EQ(dialogs.confirms[0].accept, QStringLiteral("نعم"));
  EXPECT_EQ(dialogs.confirms[0].cancel, QStringLiteral("تراجع"));
  // The same button is pressed again, so a declined question must leave the tile usable.
  buy->click();
  runFrame();
  EXPECT_TRUE(s().landSales.empty());
  // The land changes hands as soon as the command has run, with no day passing in between.
  EXPECT_EQ(s().provinces[static_cast<std::size_t>(province::balEast)].owner, s().player);
  delete tile;
}

// ---- The land box and the market ------------------------------------------------------------------

TEST_F(LandSheetTest, TheLandBoxShowsOwnLandsValueOrAnySaleAndNothingElse) {
  const int me = s().player;
  // Taken before any sale exists: land of another country that is not for sale gets no box.
  const LandBoxView foreign = landBoxView(*controller, province::balEast);
  EXPECT_FALSE(foreign.shown);

  // The same province is now offered, which is enough to show the box although the land is not
  // ours.
  const LandSale& onSale = sale(province::balEast, country::baltora, 1500);
  const LandBoxView offered = landBoxView(*controller, province::balEast);
  EXPECT_TRUE(offered.shown);
  ASSERT_TRUE(offered.sale.has_value());
  EXPECT_EQ(offered.sale->id, onSale.id);

  const int capital = s().atlasRef().countries[static_cast<std::size_t>(me)].capitalProvince;
  // The capital is our own, so its value is shown, but a reason takes the place of the offer to
  // sell.
  const LandBoxView home = landBoxView(*controller, capital);
  EXPECT_EQ(home.value, QStringLiteral("قيمة هذه الأرض نحو ") + Fmt::money(lands().value(capital)));
  EXPECT_EQ(home.blocker, QStringLiteral("لا تُباع العواصم"));
  EXPECT_FALSE(home.sellLine.has_value());

  const LandBoxView north = landBoxView(*controller, province::arvNorth);
  EXPECT_FALSE(north.blocker.has_value());
  EXPECT_EQ(north.sellLine, QStringLiteral("إن احتجت المال: بِعها للبنك الدولي فوراً بـ") +
                                Fmt::money(lands().bankPrice(province::arvNorth)) +
                                QStringLiteral("، أو ضعها في مزاد لمدة ") + time(10) + u'.');

  // Offscreen: the box of the capital has no button; the sale's box holds the bare tile.
  auto* home_ = new LandBox(*controller, capital, page);
  // A second province of Baltora with no sale, the hidden counterpart to the one on the market.
  auto* away = new LandBox(*controller, province::balWoods, page);
  auto* market = new LandBox(*controller, province::balEast, page);
  home_->show();
  market->show();
  runFrame();
  EXPECT_TRUE(home_->findChildren<QWidget*>(QStringLiteral("land-sell")).isEmpty());
  EXPECT_NE(findByName<QWidget>(home_, QStringLiteral("land-box-blocker")), nullptr);
  EXPECT_TRUE(away->isHidden());
  EXPECT_NE(findByName<QWidget>(market, QStringLiteral("land-buy-") + QString::number(onSale.id)), nullptr);
  EXPECT_TRUE(
      market->findChildren<QWidget*>(QStringLiteral("land-map-") + QString::number(onSale.id)).isEmpty());
  // The box follows the market: the sale withdrawn, another country's land shows nothing.
  s().landSales.clear();
  // The list was cleared behind the controller's back, so a refresh is needed before the open box
  // can follow it.
  controller->refresh();
  runFrame();
  // Lets widgets dropped by the rebuild go before the box is checked.
  runDeferredDeletes();
  EXPECT_TRUE(market->isHidden());
  delete home_;
  delete away;
  delete market;
}

// The sales are added with the dearest first, so the expected order cannot come from the order of
// insertion. The auction is sorted by price among the fixed sales: 500, 1,200, 3,000.
TEST_F(LandSheetTest, TheMarketListsSalesCheapestFirstAndItsMapButtonFliesThere) {
  // The ids are kept instead of the references, since adding the next sale may move the earlier
  // ones.
  const std::int64_t dear = sale(province::balEast, country::baltora, 3000).id;
  const std::int64_t cheap = sale(province::kesMarsh, country::kestria, 500).id;
  const std::int64_t middle = sale(province::balWoods, country::baltora, 1200, s().day + 4).id;
  const LandMarketView view = landMarketView(*controller);
  std::vector<std::int64_t> order;
  // The view holds pointers to sales, so it has to be read before the list changes.
  for (const LandSale* sale : view.sales) order.push_back(sale->id);
  EXPECT_EQ(order, (std::vector<std::int64_t>{cheap, middle, dear}));
  EXPECT_TRUE(view.hint.contains(QStringLiteral("في مزاد لمدة ") + time(10) + QStringLiteral(": صاحب")));

  auto* market = new LandMarket(*controller, page);
  market->show();
  runFrame();
  auto* map = findByName<QAbstractButton>(market, QStringLiteral("land-map-") + QString::number(middle));
  ASSERT_NE(map, nullptr);
  map->click();
  // The map must open on the province of the sale that was clicked, the middle one, not on the
  // first in the list.
  const OpenMap& open = navigator.last<OpenMap>();
  EXPECT_EQ(open.province, province::balWoods);
  EXPECT_EQ(open.zoom, 3);
  // The factor is part of the button's name in its shortest form, so 1.0 gives "1" and the names
  // end in -1, -1.1 and -1.25.
  for (const double factor : {1.0, 1.1, 1.25})
    EXPECT_NE(findByName<QWidget>(market, QStringLiteral("land-bid-") + QString::number(middle) + u'-' +
                                              QString::number(factor)),
              nullptr);
  // Deleted before the list is cleared, so no open market is left showing sales that are gone.
  delete market;

  s().landSales.clear();
  // Neither shown nor given a frame: the notice for an empty market has to be there once the
  // constructor returns.
  auto* empty = new LandMarket(*controller, page);
  EXPECT_NE(findByName<QWidget>(empty, QStringLiteral("land-market-empty")), nullptr);
  delete empty;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
