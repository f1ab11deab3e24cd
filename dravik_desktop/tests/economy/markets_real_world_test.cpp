// The markets between countries on Egypt's 2026 world, through the program's
// Navigator and the real command executor: oil listed from the sell tab and
// withdrawn again, a computer country's offer bought through the amount
// dialog, a province sold to the World Bank and another put to auction, a bid
// on a neighbour's auction, a bank sale bought and an own sale withdrawn, and
// the refusals on the way, each leaving the world byte for byte as it was.
// Pictures of both bazaars, the land sale and a land box go to DRAVIK_SHOT_DIR.
#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <boost/json/serialize.hpp>

#include <cmath>
#include <optional>

#include "core/qt_text.h"
#include "features/country/province_sheet.h"
#include "features/economy/bazaar_sheet.h"
#include "features/economy/land_sheet.h"
#include "support/real_world_panel_test.h"
#include "support/scripted_dialogs.h"

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/economy/bazaar_system.h"
#include "engine/economy/land_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/market.h"
#include "model/money.h"

namespace dravik {
// The player acts through widgets, while the other side of each deal is prepared directly: the
// copper offer and the neighbour's auction through the engine systems, the bank sale by adding it
// to the state. After such changes refresh() is called so that the sheets show them. Ids, values
// and treasuries are noted before each press, because the deal changes or removes what they were
// read from. The land test is one chain: the province sold to the bank in its first step is the
// one bought back near its end.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;

class MarketsRealWorldTest : public test::RealWorldPanelTest {
 protected:
  GameState& s() { return controller->stateForTests(); }
  CountryState& country(int i) { return s().countries[static_cast<std::size_t>(i)]; }
  CountryState& mine() { return country(s().player); }
  // The optional is dereferenced unchecked, so the id must exist in the atlas of the world being
  // played.
  int index(const char* id) { return *s().atlasRef().indexOf(std::string_view(id)); }
  std::string saved() { return boost::json::serialize(s().toJson()); }
  LandSystem& lands() { return controller->simForTests().lands(); }
  QWidget* shown(const QString& name) {
    // Sheets that are closing are deleted first, then hidden ones skipped, so null really means
    // that the sheet has gone. The tests look widgets up again after most presses instead of
    // keeping pointers to them.
    test::runDeferredDeletes();
    for (QWidget* w : app.findChildren<QWidget*>(name))
      if (w->isVisible()) return w;
    return nullptr;
  }
  void closeSheets() {
    for (SheetRoute* sheet : app.findChildren<SheetRoute*>()) sheet->close();
    settle();
  }
  /// The first province `country` may sell, other than `except`.
  std::optional<int> sellable(int who, int except = -1) {
    // The lowest index wins, so the choice is the same on every run. A province counts only if
    // `who` owns it now and blocker() names no obstacle, which is why one just sold is not found
    // again.
    for (std::size_t p = 0; p < s().provinces.size(); ++p)
      if (static_cast<int>(p) != except && s().provinces[p].owner == who &&
          !lands().blocker(who, static_cast<int>(p)))
        return static_cast<int>(p);
    return std::nullopt;
  }
  void expectRefused(const GameCommand& command) {
    SCOPED_TRACE(command.t);
    // The whole state is compared as text, so a refused command that still altered any saved
    // field, even a counter, fails here. The wording of the refusal is left open; it only has to
    // exist.
    const std::string before = saved();
    const CommandResult result = controller->simForTests().commands().apply(s().player, command);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.msg.has_value());
    EXPECT_EQ(saved(), before);
  }
};

TEST_F(MarketsRealWorldTest, EgyptListsBuysAndWithdrawsInTheBazaar) {
  GameController& c = play("EGY");
  const int me = s().player;
  mine().treasury = 50'000;
  // A floor of 400 makes the quarter offered from the sell tab at least 100, whatever the
  // scenario's stock is.
  mine().stock[enumIndex(Good::oil)] = std::max(mine().stock[enumIndex(Good::oil)], 400.0);
  const int seller = index("SAU");
  BazaarSystem& bazaar = c.simForTests().bazaar();
  const std::string copper = "g:copper";
  country(seller).stock[enumIndex(Good::copper)] = 500;
  // An empty result means the listing was accepted. Saudi Arabia received 500 units just before,
  // enough to cover the 100 it offers.
  ASSERT_EQ(bazaar.list(seller, copper, 100, bazaar.refPrice(copper)), std::nullopt);
  // A new offer opens for buying only on the following day, so without this step the purchase
  // below would be refused.
  s().offers.back().day -= 1;  // listed the day before
  // The id is kept now because Egypt's own offer will soon take the last place in the list.
  const std::int64_t theirs = s().offers.back().id;
  c.refresh();

  // ---- Oil from the sell tab: the stock moves into an offer, then back.
  navigate(page, &c, ShowBazaar{});
  settle();
  ASSERT_NE(shown(QStringLiteral("bazaar-goods")), nullptr);
  shoot(QStringLiteral("bazaar-goods-browse"));
  click(shown(QStringLiteral("bazaar-goods")), QStringLiteral("bazaar-tab-sell"));
  click(shown(QStringLiteral("bazaar-goods")), QStringLiteral("sell-item-g:oil"));
  shoot(QStringLiteral("bazaar-goods-sell"));
  const double oil = mine().stock[enumIndex(Good::oil)];
  click(shown(QStringLiteral("bazaar-goods")), QStringLiteral("sell-offer"));
  EXPECT_EQ(toast(), QStringLiteral("عُرضت في سوق الدول، وتُفتح للشراء من الغد"));
  ASSERT_EQ(s().offers.back().seller, me);
  // This is a copy, since withdrawing the offer removes it while its id is still needed for the
  // button name.
  const TradeOffer listed = s().offers.back();
  EXPECT_EQ(listed.item, "g:oil");
  EXPECT_NEAR(listed.quantity, 0.25 * oil, 1e-9);
  // The goods leave the stock when they are listed, not when they are sold: of 400 units, 100 move
  // into the offer and 300 remain, and withdrawing brings back the full 400.
  EXPECT_NEAR(mine().stock[enumIndex(Good::oil)], 0.75 * oil, 1e-9);
  shoot(QStringLiteral("bazaar-goods-mine"));
  click(shown(QStringLiteral("bazaar-goods")), QStringLiteral("offer-cancel-") + QString::number(listed.id));
  EXPECT_EQ(toast(), QStringLiteral("أُلغي العرض وعادت البضاعة"));
  EXPECT_NEAR(mine().stock[enumIndex(Good::oil)], oil, 1e-9);

  // ---- A computer's copper through the amount dialog: the seller is paid 97 %.
  const double sellerBefore = country(seller).treasury;
  // With Egypt's offer withdrawn, the copper is last in the list again, so back() gives its price.
  const double price = s().offers.back().price;
  click(shown(QStringLiteral("bazaar-goods")), QStringLiteral("bazaar-tab-browse"));
  click(shown(QStringLiteral("bazaar-goods")), QStringLiteral("offer-buy-") + QString::number(theirs));
  QWidget* dialog = shown(QStringLiteral("amount-dialog"));
  ASSERT_NE(dialog, nullptr);
  findByName<QLineEdit>(dialog, QStringLiteral("amount-field"))->setText(QStringLiteral("40"));
  shoot(QStringLiteral("bazaar-amount"));
  click(dialog, QStringLiteral("amount-confirm"));
  EXPECT_TRUE(toast().startsWith(QStringLiteral("اشتريت ")));
  // At a price of 2, 40 units cost 80 and the seller receives 77.6. The offer stays open with the
  // other 60 of its 100 units.
  EXPECT_NEAR(country(seller).treasury - sellerBefore, 0.97 * 40 * price, 1e-6);
  EXPECT_NEAR(s().offers.back().quantity, 60, 1e-9);

  // ---- Refusals leave the world as it was.
  expectRefused(GameCommand::buyOffer(theirs + 99'999, 1));
  expectRefused(GameCommand::cancelOffer(theirs));
  expectRefused(GameCommand::offer("g:oil", 1, 1e9));
  expectRefused(GameCommand::offer("u:infantry", 1, 1));
  closeSheets();

  // The same route with the arms flag opens a sheet under its own object name, so the goods sheet
  // is closed first and cannot be mistaken for it.
  navigate(page, &c, ShowBazaar{.arms = true});
  settle();
  ASSERT_NE(shown(QStringLiteral("bazaar-arms")), nullptr);
  shoot(QStringLiteral("bazaar-arms-browse"));
  click(shown(QStringLiteral("bazaar-arms")), QStringLiteral("bazaar-tab-sell"));
  shoot(QStringLiteral("bazaar-arms-sell"));
}

TEST_F(MarketsRealWorldTest, EgyptSellsBidsBuysAndWithdrawsLand) {
  GameController& c = play("EGY");
  const int me = s().player;
  mine().treasury = 500'000;
  // This stands in for the confirmation questions. An answer has to be placed before the press,
  // because the question is asked while the press is being handled.
  test::ScriptedDialogs dialogs;

  // ---- To the World Bank for 70 %: the province is left without an owner.
  const std::optional<int> banked = sellable(me);
  ASSERT_TRUE(banked.has_value());
  navigate(page, &c, ShowProvinceSheet{.province = *banked});
  settle();
  ASSERT_NE(shown(QStringLiteral("land-sell")), nullptr);
  // Scrolling only serves the picture, so a missing scroll area is no failure.
  if (auto* scroll = app.findChild<QScrollArea*>(QStringLiteral("province-info-scroll")))
    scroll->ensureWidgetVisible(shown(QStringLiteral("province-land")), 0, 0);
  shoot(QStringLiteral("land-box"));
  click(shown(QStringLiteral("province-land")), QStringLiteral("land-sell"));
  ASSERT_NE(shown(QStringLiteral("land-sale")), nullptr);
  shoot(QStringLiteral("land-sale"));
  // The value is read while Egypt still owns the land. A province worth 1,000 brings in 700.
  const double value = lands().value(*banked);
  const double treasury = mine().treasury;
  dialogs.answers = {true};
  click(shown(QStringLiteral("land-sale")), QStringLiteral("land-bank"));
  EXPECT_EQ(toast(), QStringLiteral("بيعت الأرض للبنك الدولي وقُبض الثمن"));
  EXPECT_NEAR(mine().treasury - treasury, 0.7 * value, 1e-6);
  // An owner of -1 means that no country holds the province, which also lets the bank sale further
  // down offer it again.
  EXPECT_EQ(s().provinces[static_cast<std::size_t>(*banked)].owner, -1);
  EXPECT_EQ(shown(QStringLiteral("land-sale")), nullptr);
  closeSheets();

  // ---- To auction at 120 %.
  const std::optional<int> auctioned = sellable(me);
  ASSERT_TRUE(auctioned.has_value());
  const double worth = lands().value(*auctioned);
  navigate(page, &c, ShowLandSale{.province = *auctioned});
  settle();
  dialogs.answers = {true};
  click(shown(QStringLiteral("land-sale")), QStringLiteral("land-auction"));
  EXPECT_EQ(toast(), QStringLiteral("عُرضت الأرض في المزاد: تذهب لصاحب أعلى عرض حين ينتهي"));
  const LandSale* ours = lands().saleOf(*auctioned);
  ASSERT_NE(ours, nullptr);
  // The asking price is 1.2 times the value, so land worth 1,000 starts at 1,200. The end day is
  // counted from today with the engine's own auction length.
  EXPECT_NEAR(ours->price, 1.2 * worth, 1e-6);
  EXPECT_EQ(ours->ends, s().day + lands().auctionDays());
  // Only the id is kept, as more sales are added below and the pointer should not be relied on
  // after that.
  const std::int64_t ourAuction = ours->id;

  // ---- A neighbour's auction: our bid is held from the treasury.
  const int neighbour = index("LBY");
  const std::optional<int> theirs = sellable(neighbour);
  ASSERT_TRUE(theirs.has_value());
  ASSERT_EQ(lands().list(neighbour, *theirs, lands().value(*theirs)), std::nullopt);
  // The auction is copied for its id and opening price; its current bid is read again through
  // saleOf() after the press.
  const LandSale auction = *lands().saleOf(*theirs);
  // ---- A bank sale of the land we sold, and a fixed sale of our own.
  LandSale bankSale;
  bankSale.id = s().newId();
  bankSale.province = *banked;
  // A seller of -1 marks the World Bank. newId() gives each hand-made sale an id of its own, which
  // matters because the buttons and commands find sales by id.
  bankSale.seller = -1;
  bankSale.price = 1'500;
  bankSale.day = s().day;
  s().landSales.push_back(bankSale);
  const std::optional<int> fixedLand = sellable(me);
  ASSERT_TRUE(fixedLand.has_value());
  // The copy keeps the price and day of the bank sale; the id, province and seller must be
  // replaced to make it a separate sale of Egypt's.
  LandSale fixed = bankSale;
  fixed.id = s().newId();
  fixed.province = *fixedLand;
  fixed.seller = me;
  s().landSales.push_back(fixed);
  c.refresh();

  navigate(page, &c, ShowBazaar{.lands = true});
  settle();
  QWidget* market = shown(QStringLiteral("land-market"));
  ASSERT_NE(market, nullptr);
  shoot(QStringLiteral("bazaar-lands"));
  // An own auction offers no button to withdraw it, and the executor refuses the same command
  // further down, so both levels keep the rule.
  EXPECT_TRUE(
      market->findChildren<QWidget*>(QStringLiteral("land-cancel-") + QString::number(ourAuction)).isEmpty());
  const double before = mine().treasury;
  // The button name carries the factor 1.1: on an opening price of 1,000 the bid is 1,100, and
  // that sum leaves the treasury at once, not when the auction ends.
  const double bid = 1.1 * auction.price;
  dialogs.answers = {true};
  click(market, QStringLiteral("land-bid-") + QString::number(auction.id) + QStringLiteral("-1.1"));
  EXPECT_EQ(toast(), QStringLiteral("قدّمنا أعلى عرض في المزاد، والمبلغ محجوز من الخزينة حتى ينتهي"));
  EXPECT_NEAR(before - mine().treasury, bid, 1e-6);
  EXPECT_EQ(lands().saleOf(*theirs)->bidder, me);
  EXPECT_NEAR(lands().saleOf(*theirs)->bid, bid, 1e-6);
  // Refused here are a repeat of our own standing bid, the withdrawal of a running auction, the
  // sale of the capital's province, and a listing at 0.1 of land that is already on sale.
  expectRefused(GameCommand::bidLand(auction.id, bid));
  expectRefused(GameCommand::cancelLand(ourAuction));
  expectRefused(
      GameCommand::sellLandToBank(s().atlasRef().countries[static_cast<std::size_t>(me)].capitalProvince));
  expectRefused(GameCommand::listLand(*fixedLand, 0.1));

  dialogs.answers = {true};
  click(shown(QStringLiteral("land-market")), QStringLiteral("land-buy-") + QString::number(bankSale.id));
  EXPECT_EQ(toast(), QStringLiteral("اشترينا الأرض وأصبحت جزءاً من دولتنا"));
  EXPECT_EQ(s().provinces[static_cast<std::size_t>(*banked)].owner, me);
  // The purchase used up the sale, so its id no longer leads to anything that can be bought.
  expectRefused(GameCommand::buyLand(bankSale.id));

  click(shown(QStringLiteral("land-market")), QStringLiteral("land-cancel-") + QString::number(fixed.id));
  EXPECT_EQ(toast(), QStringLiteral("سُحب العرض"));
  // Unlike the auction, a fixed sale can be withdrawn by its seller, and afterwards no sale of
  // that province remains.
  EXPECT_EQ(lands().saleOf(*fixedLand), nullptr);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
