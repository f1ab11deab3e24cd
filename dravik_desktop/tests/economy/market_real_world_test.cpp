// The good sheet and the game market on Egypt's 2026 world, through the
// program's Navigator and the real command executor: a week of food bought at
// once, a sale of oil at a fixed price signed and cancelled, the export switch,
// light arms bought for the depot, and refusals that leave the world as it was;
// then the food sheet and the goods tab of 1200. Pictures go to DRAVIK_SHOT_DIR.
#include <QAbstractButton>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <boost/json/serialize.hpp>

#include "core/qt_text.h"
#include "features/economy/good_sheet.h"
#include "features/economy/market_sheet.h"
#include "support/real_world_command_test.h"
#include "support/real_world_panel_test.h"
#include "ui/toggle_rows.h"

#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/unit_counts.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/futures_system.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/money.h"
#include "rules/goods.h"
#include "rules/medieval_rules.h"
#include "rules/units.h"

namespace dravik {
// Each test works on one live world from start to end: it presses widgets found by object name,
// then compares the toast and the country's state with figures taken from the engine just before
// the press. Every section of the Egypt test starts from what the one before left behind, so the
// order of sections matters, and closing the sheets in between keeps shown<GoodSheet>() from
// finding the sheet of the previous good. Refused commands go straight to the executor, past the
// buttons.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

class MarketRealWorldTest : public test::RealWorldCommandTest {
 protected:
  void openMarket() {
    GameController& c = *controller;
    // The market frame is put straight into a sheet, without a Navigator route. The controller
    // must exist by now, because it is dereferenced here and again when the frame is built.
    showGameSheet(
        page, [&c](SheetRoute&) -> QWidget* { return marketFrame(c); }, 0.9);
    settle();
  }
};

TEST_F(MarketRealWorldTest, EgyptBuysFoodSellsOilForwardAndBuysLightArms) {
  GameController& c = play("EGY");
  const int me = s().player;
  // The purchase, the cancellation fee and the arms all draw on this fixed sum, so the test does
  // not depend on what the scenario gives Egypt.
  mine().treasury = 50'000;
  EconomySystem& economy = c.simForTests().economy();

  // ---- A week of food, bought at world price with the markup.
  const std::size_t food = enumIndex(Good::food);
  ASSERT_GT(dailyUse(mine(), Good::food), 0);
  navigate(page, &c, ShowGoodSheet{.good = Good::food});
  settle();
  ASSERT_NE(shown<GoodSheet>(), nullptr);
  shoot(QStringLiteral("good-food"));
  const GoodSheetView before = goodSheetView(c, Good::food, {});
  // The view is computed apart from the sheet, and its preset 0 is taken to be the amount behind
  // the button good-preset-0 pressed next. at() throws if the good has no presets.
  const double week = before.presets.at(0).amount;
  click(shown<GoodSheet>(), QStringLiteral("good-preset-0"));
  // These three are read after the preset and before the purchase, so the differences below come
  // from the purchase alone. At a price of 2 and a markup of 1.4, 70 units would cost 70 * 2.8 =
  // 196.
  const double stock = mine().stock[food];
  const double treasury = mine().treasury;
  const double unit = economy.price(Good::food) * economy.buyMarkupFor(me);
  click(shown<GoodSheet>(), QStringLiteral("good-buy"));
  EXPECT_EQ(toast(),
            QStringLiteral("وصل ") + qtext(goodDef(Good::food).name) + QStringLiteral(" إلى المخازن"));
  EXPECT_NEAR(mine().stock[food], stock + week, 1e-9 * (stock + week));
  EXPECT_NEAR(mine().treasury, treasury - week * unit, 1e-9 * treasury);
  // A completed purchase clears the chosen amount, so the sheet is back to having nothing
  // selected.
  EXPECT_FALSE(shown<GoodSheet>()->state().amount);
  expectRefused(GameCommand::buyGood(static_cast<int>(food), -1), QStringLiteral("كمية غير صالحة"));

  // The export switch flips the country's permission without a toast.
  const bool exporting = mine().exportAllowed[food];
  findByName<SwitchRow>(shown<GoodSheet>(), QStringLiteral("good-export"))->click();
  settle();
  EXPECT_NE(mine().exportAllowed[food], exporting);
  closeSheets();

  // ---- Oil sold forward, then the contract cancelled for a tenth of what remains.
  ASSERT_GT(mine().produced[enumIndex(Good::oil)], 0.01);
  navigate(page, &c, ShowGoodSheet{.good = Good::oil});
  settle();
  click(shown<GoodSheet>(), QStringLiteral("futures-sign"));
  EXPECT_EQ(toast(), QStringLiteral("بعنا ") + qtext(goodDef(Good::oil).name) +
                         QStringLiteral(" بعقد آجل بسعر اليوم الثابت"));
  const std::vector<const FuturesContract*> running = c.sim().futures().of(me);
  ASSERT_EQ(running.size(), 1u);
  // A copy is needed: cancelling removes the contract, while its id is still used afterwards for
  // the second, refused cancellation.
  const FuturesContract contract = *running.front();
  EXPECT_EQ(contract.good, Good::oil);
  EXPECT_TRUE(contract.sell);
  EXPECT_NEAR(contract.quantity, 0.5 * mine().produced[enumIndex(Good::oil)], 1e-9);
  settle();
  // The picture shows the futures box with its new contract card.
  auto* scroll = findByName<QScrollArea>(shown<GoodSheet>(), QStringLiteral("good-scroll"));
  auto* futures = findByName<QWidget>(shown<GoodSheet>(), QStringLiteral("futures"));
  ASSERT_TRUE(scroll && futures);
  // mapTo gives the box's position inside the scrolled content, whatever the current scroll
  // offset, and the scroll bar clamps a value beyond its end.
  scroll->verticalScrollBar()->setValue(futures->mapTo(scroll->widget(), QPoint(0, 0)).y());
  shoot(QStringLiteral("good-oil-contract"));
  expectRefused(GameCommand::futures(Good::oil, 200, true, 1),
                QStringLiteral("المدة بين يوم وسبعة أيام حقيقية"));
  const double beforeCancel = mine().treasury;
  // The + 1 counts today among the remaining days. With until 29 days ahead, 0.4 units a day at a
  // price of 10, that is 30 * 0.4 * 10 = 120 still to deliver and a fee of 12.
  const double fee =
      static_cast<double>(contract.until - s().day + 1) * contract.quantity * contract.price * 0.1;
  click(shown<GoodSheet>(), QStringLiteral("futures-cancel-") + QString::number(contract.id));
  EXPECT_EQ(toast(), QStringLiteral("أُلغي العقد الآجل"));
  EXPECT_TRUE(c.sim().futures().of(me).empty());
  EXPECT_NEAR(mine().treasury, beforeCancel - fee, 1e-9 * beforeCancel);
  expectRefused(GameCommand::cancelFutures(contract.id), QStringLiteral("العقد غير موجود أو انتهى"));
  closeSheets();

  // ---- The market: both tabs, then light arms for the depot in 10 days.
  openMarket();
  auto* market = shown<MarketSheet>();
  ASSERT_NE(market, nullptr);
  EXPECT_NE(findByName<QWidget>(market, QStringLiteral("market-good-food")), nullptr);
  shoot(QStringLiteral("market-goods"));
  click(market, QStringLiteral("market-tab-arms"));
  shoot(QStringLiteral("market-arms"));
  // The same function is asked for the offer before the button is pressed, which gives the count
  // the dialog should start with. Nothing may change the treasury, GDP or day between here and the
  // confirmation.
  const std::optional<ArmsPurchase> offer = ArmsPurchase::start(c, UnitType::apc);
  ASSERT_TRUE(offer);
  const std::size_t deliveries = mine().deliveries.size();
  click(market, QStringLiteral("market-arms-apc"));
  DialogRoute* dialog = nullptr;
  // Closed routes can still be children of the application until they are deleted, so they are
  // skipped; with several open, the last one found wins.
  for (DialogRoute* d : app.findChildren<DialogRoute*>())
    if (!d->closed()) dialog = d;
  ASSERT_NE(dialog, nullptr);
  shoot(QStringLiteral("market-arms-dialog"));
  click(dialog, QStringLiteral("market-arms-confirm"));
  EXPECT_EQ(toast(), QStringLiteral("اشتريت ") +
                         qtext(unitCountText(offer->count, UnitType::apc, CountCase::after)) +
                         QStringLiteral(" من السوق العالمي: تصل خلال 10 أيام"));
  // The size is asserted first so that back() is surely the new delivery. The vehicles are not in
  // the depot yet: they are due ten days from the current day.
  ASSERT_EQ(mine().deliveries.size(), deliveries + 1);
  EXPECT_EQ(mine().deliveries.back().unit, UnitType::apc);
  EXPECT_EQ(mine().deliveries.back().count, offer->count);
  EXPECT_EQ(mine().deliveries.back().arrivalDay, s().day + 10);
  expectRefused(GameCommand::buyMarketArms(UnitType::tankGen4, 1),
                QStringLiteral("هذا السلاح لا يُباع في السوق: اصنعه أو اشتره من دولة تصنعه"));
  closeSheets();
}

TEST_F(MarketRealWorldTest, AKingdomOf1200SeesItsFoodSheetAndItsGoodsTab) {
  // The medieval assets load asynchronously, and result() is used only after the wait has
  // succeeded. The controller is then built by hand, with atlas and catalogue taken from the same
  // assets it receives.
  QFuture<GameAssetsPtr> loading = GameAssets::medieval();
  ASSERT_TRUE(test::await(loading));
  ScenarioBuilder builder(loading.result()->atlas, loading.result()->catalog);
  controller = std::make_unique<GameController>(
      loading.result(), profile, builder.build(Difficulty::normal, "FRA", kMedievalScenario, 7),
      SaveService(dir.path() + QStringLiteral("/saves")));
  GameController& c = *controller;
  navigate(page, &c, ShowGoodSheet{.good = Good::food});
  settle();
  auto* sheet = shown<GoodSheet>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_NE(findByName<QWidget>(sheet, QStringLiteral("good-export")), nullptr);
  shoot(QStringLiteral("good-food-1200"));
  closeSheets();
  openMarket();
  auto* market = shown<MarketSheet>();
  ASSERT_NE(market, nullptr);
  // Only the number of rows is compared here; MarketTest checks that they are the medieval goods
  // in the right order.
  EXPECT_EQ(marketGoodRows(c).size(), medievalGoods().size());
  EXPECT_NE(findByName<QWidget>(market, QStringLiteral("market-good-food")), nullptr);
  shoot(QStringLiteral("market-goods-1200"));
  closeSheets();
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
