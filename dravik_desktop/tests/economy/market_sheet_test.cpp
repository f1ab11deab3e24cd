// The game market on the fixture world: the goods rows with their shortage and
// stock days, the light-arms note and list as the round administration shapes
// it, the count the arms dialog offers within today's room, and the panel and
// dialog built offscreen: what a tap opens, and what cancelling sends.
#include <QAbstractButton>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include <boost/json/serialize.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/economy/good_sheet.h"
#include "features/economy/market_sheet.h"
#include "game/guidance_fixture.h"
#include "ui/dialog_route.h"
#include "ui/format.h"

#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "rules/era.h"
#include "rules/goods.h"
#include "rules/medieval_rules.h"
#include "rules/units.h"

namespace dravik {
// Exact values are written into the fixture's state, and the results are read at two levels: first
// the plain data from marketGoodRows, marketArmsView and ArmsPurchase::start, then the widgets
// built on them. The data functions read the state afresh at each call, so a test can change the
// world and simply ask again. roomFor ties the arms tests together by turning a wanted number of
// pieces into the GDP that allows it.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

class MarketTest : public test::GuidanceTest {
 protected:
  // The base class sets up first, as open() relies on its fixture; after that every test has its
  // own fresh world to alter.
  void SetUp() override {
    GuidanceTest::SetUp();
    open(fixtureState());
  }

  GameState& world() { return controller->stateForTests(); }
  /// A GDP whose daily room buys `units` of the type at the player's markup, nothing spent today.
  void roomFor(UnitType type, double units) {
    const double price = controller->sim().military().marketArmsPrice(type, 1, world().player);
    // The daily room is 0.2 % of GDP, so this inverts it: 7 pieces at a price of 3 cost 21, and 21
    // / 0.002 = 10,500, of which 0.2 % is 21 again. The price already holds the player's markup,
    // so settings that change the markup must be in place before the call.
    own().gdp = units * price / 0.002;
  }
  // The result refers into the caller's vector, which must outlive it and must not be empty, since
  // a missing good is reported as a failure and answered with the first row.
  const MarketGoodRow& row(const std::vector<MarketGoodRow>& rows, Good good) {
    for (const MarketGoodRow& r : rows)
      if (r.good == good) return r;
    ADD_FAILURE() << "no row of " << toName(good);
    return rows.front();
  }
  MarketSheet* market() {
    // The tests write into the state directly, so the controller is refreshed before the sheet is
    // built. The sheet belongs to page, which deletes it.
    controller->refresh();
    auto* view = new MarketSheet(*controller, page);
    view->resize(480, 900);
    view->show();
    runFrame();
    return view;
  }
  static DialogRoute* dialog(QWidget* root) {
    // The search starts at the top-level window because the dialog is not looked for inside the
    // sheet itself. Null means that no dialog is open, which one test expects.
    QWidget* top = root->window();
    for (DialogRoute* d : top->findChildren<DialogRoute*>())
      if (!d->closed()) return d;
    return nullptr;
  }
};

TEST_F(MarketTest, GoodsRowsListTheErasGoodsInCatalogueOrder) {
  std::vector<Good> modern;
  for (const MarketGoodRow& r : marketGoodRows(*controller)) modern.push_back(r.good);
  EXPECT_EQ(modern.size(), 25u);
  // Sorted by enum value is what catalogue order means here. The medieval list below is compared
  // whole, so its order is checked as well.
  EXPECT_TRUE(std::is_sorted(modern.begin(), modern.end()));

  world().era = Era::medieval;
  std::vector<Good> medieval;
  for (const MarketGoodRow& r : marketGoodRows(*controller)) medieval.push_back(r.good);
  EXPECT_EQ(medieval, medievalGoods());
}

TEST_F(MarketTest, AGoodIsShortAboveTwoPercentAndShowsDaysOnlyWhileItsStockFalls) {
  const std::size_t food = enumIndex(Good::food);
  const QString stock = QStringLiteral("لدينا ") + qtext(goodAmount(Good::food, 80));
  const struct {
    const char* name;
    double shortage;
    double consumed;
    QString sub;
    bool isShort;
  } cases[] = {
      {"2 % exactly is not short", 0.02, 0, stock, false},
      {"just above is", 0.021, 0, stock + QStringLiteral(" · نقص!"), true},
      {"a falling stock has its days", 0, 8, stock + QStringLiteral(" · تكفي ") + Fmt::days(10), false},
      {"days and shortage together", 0.5, 8,
       stock + QStringLiteral(" · تكفي ") + Fmt::days(10) + QStringLiteral(" · نقص!"), true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    CountryState& c = own();
    // With nothing produced and no other demand, the stock falls by consumption alone: 80 / 8
    // gives the 10 days in the expected text. With consumption 0 the stock stands still and no
    // days are shown.
    c.stock[food] = 80;
    c.produced[food] = 0;
    c.consumed[food] = k.consumed;
    c.civilDemand[food] = 0;
    c.industryDemand[food] = 0;
    c.shortage[food] = k.shortage;
    // The rows need a name of their own, because row() returns a reference into them.
    const std::vector<MarketGoodRow> rows = marketGoodRows(*controller);
    const MarketGoodRow& r = row(rows, Good::food);
    EXPECT_EQ(r.sub, k.sub);
    // The limit is strict: 0.02 is still enough, 0.021 is a shortage, and the text, flag and both
    // colours must change together.
    EXPECT_EQ(r.shortage, k.isShort);
    EXPECT_EQ(r.iconColor, k.isShort ? Kit::red : Kit::amber);
    EXPECT_EQ(r.subColor, k.isShort ? Kit::red : Kit::grey);
  }
}

TEST_F(MarketTest, TheArmsNoteNamesTheMarkupOfSinglePlayerAndOfAnOnlineHuman) {
  EXPECT_TRUE(marketArmsView(*controller)
                  .note.contains(QStringLiteral("بسعر المصنع +40%، وتصل إلى مستودعك خلال 10 أيام.")));
  world().settings.online = true;
  // The higher markup is expected once the game is online and the player is listed among its
  // humans. A piece with a factory price of 10 then costs 40 instead of 14.
  world().humans = {world().player};
  const QString note = marketArmsView(*controller).note;
  EXPECT_TRUE(note.contains(QStringLiteral("بسعر المصنع +300%"))) << note.toStdString();
  EXPECT_TRUE(note.endsWith(QStringLiteral("حد الشراء اليوم: ") +
                            Fmt::money(controller->sim().military().marketArmsRoom(world().player)) + u'.'));
}

TEST_F(MarketTest, TheRoundAdministrationAddsAndBansTypes) {
  // The view is rebuilt on each call, so the same question gives a new answer once the lists of
  // the world have changed.
  const auto listed = [&](UnitType type) {
    for (const MarketArmsRow& r : marketArmsView(*controller).rows)
      if (r.type == type) return true;
    return false;
  };
  // Both starting points are asserted, so the later answers can only come from the added and
  // banned entries, which name a unit type after the prefix "u:".
  ASSERT_TRUE(listed(UnitType::apc));
  ASSERT_FALSE(listed(UnitType::tankGen4));
  world().marketAdds.push_back("u:tankGen4");
  world().marketBans.push_back("u:apc");
  EXPECT_TRUE(listed(UnitType::tankGen4));
  EXPECT_FALSE(listed(UnitType::apc));

  own().depot.insertOrAssign(UnitType::ifv, 12);
  for (const MarketArmsRow& r : marketArmsView(*controller).rows)
    if (r.type == UnitType::ifv) {
      EXPECT_EQ(r.sub,
                Fmt::money(controller->sim().military().marketArmsPrice(UnitType::ifv, 1, world().player)) +
                    QStringLiteral(" للقطعة · في المستودع 12"));
    }
}

// The most is the room in whole pieces, cut at kMostMarketArms, and the count starts at a quarter
// of it but at least 1. Room for 7 gives 1.75, shown as 2; room for 1.999 allows 1 piece. The
// quarter is taken after the cap: 25,000, not 62,500 from a room of 250,000.
TEST_F(MarketTest, TheArmsCountStartsAtAQuarterOfTodaysRoom) {
  const struct {
    const char* name;
    double units;
    std::optional<std::int64_t> most;
    std::int64_t count;
  } cases[] = {
      {"room for 7", 7, 7, 2},
      {"room for exactly 1", 1, 1, 1},
      {"room for a little under 2", 1.999, 1, 1},
      {"room beyond the cap", 250000, kMostMarketArms, 25000},
      {"no room", 0.5, std::nullopt, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    roomFor(UnitType::apc, k.units);
    const std::optional<ArmsPurchase> buy = ArmsPurchase::start(*controller, UnitType::apc);
    ASSERT_EQ(buy.has_value(), k.most.has_value());
    // Half a piece of room yields no purchase at all, so there is nothing further to read in that
    // case.
    if (!buy) continue;
    EXPECT_EQ(buy->most, *k.most);
    EXPECT_EQ(buy->count, k.count);
    EXPECT_EQ(buy->title, QStringLiteral("شراء ") + qtext(unitDef(UnitType::apc).plural));
    EXPECT_EQ(buy->command(), GameCommand::buyMarketArms(UnitType::apc, k.count));
  }
}

TEST_F(MarketTest, ATapOnAGoodOpensItsSheet) {
  MarketSheet* view = market();
  // The arms rows are found while the goods tab is current, so both tabs must be built from the
  // start.
  for (const char* name : {"market-tab-goods", "market-tab-arms", "market-good-food", "market-arms-apc"})
    EXPECT_NE(findByName<QWidget>(view, qtext(name)), nullptr) << name;
  EXPECT_EQ(view->current(), kMarketTabGoods);
  findByName<QAbstractButton>(view, QStringLiteral("market-good-oil"))->click();
  // The test navigator keeps the requested route, so the tap is checked by the good it asks for
  // and not by a sheet on screen.
  EXPECT_EQ(navigator.last<ShowGoodSheet>().good, Good::oil);
  findByName<QAbstractButton>(view, QStringLiteral("market-tab-arms"))->click();
  EXPECT_EQ(view->current(), kMarketTabArms);
}

TEST_F(MarketTest, WithoutRoomTheArmsButtonToastsAndOpensNothing) {
  roomFor(UnitType::apc, 0.5);
  MarketSheet* view = market();
  findByName<QAbstractButton>(view, QStringLiteral("market-arms-apc"))->click();
  runFrame();
  ASSERT_NE(currentToast(), nullptr);
  EXPECT_EQ(currentToast()->text(), QStringLiteral("بلغت حد مشتريات السلاح من السوق اليوم"));
  EXPECT_TRUE(currentToast()->error());
  // The refusal comes before any dialog is made, so a player without room never sees a slider with
  // an empty range.
  EXPECT_EQ(dialog(view), nullptr);
}

TEST_F(MarketTest, TheArmsDialogOffersTheRoomAndSendsOnlyWhenConfirmedWhileTheMarketStands) {
  // Money is made plentiful so that the daily room alone decides how many pieces are offered.
  own().treasury = 1e9;
  const auto deliveries = [&] { return own().deliveries.size(); };
  const std::size_t before = deliveries();

  // Room for 7: the slider runs 1 … 7 from 2; cancelling sends nothing.
  roomFor(UnitType::apc, 7);
  MarketSheet* view = market();
  findByName<QAbstractButton>(view, QStringLiteral("market-arms-apc"))->click();
  runFrame();
  DialogRoute* d = dialog(view);
  ASSERT_NE(d, nullptr);
  auto* count = findByName<QSlider>(d, QStringLiteral("market-arms-count"));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->minimum(), 1);
  EXPECT_EQ(count->maximum(), 7);
  EXPECT_EQ(count->value(), 2);
  EXPECT_TRUE(count->isEnabled());
  count->setValue(3);
  // The expected line takes the engine's price for 3 pieces together, not a rounded unit price
  // times 3.
  const double price3 = controller->sim().military().marketArmsPrice(UnitType::apc, 3, world().player);
  EXPECT_EQ(findByName<QLabel>(d, QStringLiteral("market-arms-line"))->text(),
            QStringLiteral("3 قطعة = ") + Fmt::money(price3));
  findByName<QAbstractButton>(d, QStringLiteral("market-arms-cancel"))->click();
  runFrame();
  EXPECT_EQ(deliveries(), before);

  // Room for 1: a fixed slider at 1; the market closes before the confirmation, so nothing is bought.
  roomFor(UnitType::apc, 1);
  findByName<QAbstractButton>(view, QStringLiteral("market-arms-apc"))->click();
  runFrame();
  d = dialog(view);
  ASSERT_NE(d, nullptr);
  count = findByName<QSlider>(d, QStringLiteral("market-arms-count"));
  EXPECT_EQ(count->minimum(), 1);
  EXPECT_EQ(count->maximum(), 1);
  EXPECT_FALSE(count->isEnabled());
  // The dialog stays open while the sheet under it is hidden; confirming now must send nothing,
  // because the purchase depends on the market still being visible.
  view->hide();
  findByName<QAbstractButton>(d, QStringLiteral("market-arms-confirm"))->click();
  runFrame();
  EXPECT_EQ(deliveries(), before);

  // Confirmed while shown: the purchase is queued.
  view->show();
  findByName<QAbstractButton>(view, QStringLiteral("market-arms-apc"))->click();
  runFrame();
  d = dialog(view);
  ASSERT_NE(d, nullptr);
  findByName<QAbstractButton>(d, QStringLiteral("market-arms-confirm"))->click();
  // The command is carried out later by the event loop, so the test waits for the delivery instead
  // of checking at once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return deliveries() == before + 1; }));
  runDeferredDeletes();
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
