// How long a good's stock lasts and what a country uses of it a day; then the
// good's sheet on the fixture world: the figure tiles, the purchase presets,
// slider and button, the futures form and contract cards, the producers, and
// the sheet built offscreen with its controls found by name.
#include <gtest/gtest.h>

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
#include "game/guidance_fixture.h"
#include "ui/format.h"
#include "ui/toggle_rows.h"

#include "engine/commands/commands.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/futures_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/money.h"
#include "rules/goods.h"

namespace dravik {
// An inline namespace lets the tests use Flow and with() unqualified, while a macro value of its
// own for each source keeps helpers with the same names apart when several sources are compiled as
// one.
inline namespace DRAVIK_UNITY_ID {

// One good's numbers for one country. Every field defaults to zero, so a table row names just the
// fields it is about; designated initialisers must keep the order of declaration here.
struct Flow {
  double stock = 0;
  double produced = 0;
  double consumed = 0;
  double civil = 0;
  double industry = 0;
  double militaryFuel = 0;
};

// Builds a bare country with no world or controller, enough for dailyUse and stockDays. The army's
// fuel is a single number for the country, not one per good, so it is set whatever the good is;
// the food row below relies on that.
CountryState with(Good good, const Flow& f) {
  CountryState c(0);
  const std::size_t i = enumIndex(good);
  c.stock[i] = f.stock;
  c.produced[i] = f.produced;
  c.consumed[i] = f.consumed;
  c.civilDemand[i] = f.civil;
  c.industryDemand[i] = f.industry;
  c.militaryFuel = f.militaryFuel;
  return c;
}

// Use is the larger of what was consumed and the sum of civil and industry demand. Steel with 5
// consumed and 6 + 2 demanded gives 8; with 9 consumed it gives 9. For fuel the army's share goes
// on top of that maximum: max(5, 3) + 4 = 9, while food with the same numbers stays at 5.
TEST(GoodFigures, DailyUseTakesTheLargerNeedAndAddsTheArmysFuelOnlyToFuel) {
  const struct {
    const char* name;
    Good good;
    Flow flow;
    double use;
  } cases[] = {
      {"consumption below demand and input need", Good::steel, {.consumed = 5, .civil = 6, .industry = 2}, 8},
      {"consumption above them", Good::steel, {.consumed = 9, .civil = 6, .industry = 2}, 9},
      {"fuel adds the armed forces' fuel", Good::fuel, {.consumed = 5, .civil = 3, .militaryFuel = 4}, 9},
      {"food does not", Good::food, {.consumed = 5, .civil = 3, .militaryFuel = 4}, 5},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_DOUBLE_EQ(dailyUse(with(k.good, k.flow), k.good), k.use);
  }
}

// Days are the stock divided by the net drain, use less production: 100 / (10 - 6) = 25. A drain
// of 0.0000005 counts as none, so rounding noise does not turn into an enormous number of days.
TEST(GoodFigures, StockDaysOnlyWhileTheStockFalls) {
  const struct {
    const char* name;
    Flow flow;
    // Empty means the stock does not fall, which differs from 0.0, a falling stock that has
    // already run out.
    std::optional<double> days;
  } cases[] = {
      {"100 at 10 a day less 6 made", {.stock = 100, .produced = 6, .consumed = 10}, 25.0},
      {"made as much as used", {.stock = 100, .produced = 10, .consumed = 10}, std::nullopt},
      {"made more", {.stock = 100, .produced = 12, .consumed = 10}, std::nullopt},
      {"a drain within rounding", {.stock = 100, .produced = 9.9999995, .consumed = 10}, std::nullopt},
      {"an empty stock that falls", {.stock = 0, .consumed = 2}, 0.0},
      {"the army's fuel drains it", {.stock = 40, .produced = 5, .consumed = 5, .militaryFuel = 4}, 10.0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Army fuel counts towards use for fuel alone, so the row that sets it must ask about fuel: 40
    // / (5 + 4 - 5) = 10 days. The other rows use oil, where it plays no part.
    const Good good = k.flow.militaryFuel > 0 ? Good::fuel : Good::oil;
    const std::optional<double> days = stockDays(with(good, k.flow), good);
    // Stops the row on a mismatch, so the dereference of the expected value below is reached just
    // when both sides hold one.
    ASSERT_EQ(days.has_value(), k.days.has_value());
    if (days) {
      EXPECT_NEAR(*days, *k.days, 1e-9);
    }
  }
}

// ---- The sheet on the fixture world -----------------------------------------------------------------

namespace country = fixture::country;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// Tests write straight into the live world through these helpers and then ask for a view, which is
// computed from the state at that moment. Set flows, treasury and contracts before calling view(),
// box() or sheet().
class GoodSheetTest : public test::GuidanceTest {
 protected:
  // The base fixture is set up first; the world it would otherwise use is then replaced by one
  // with known prices and no contracts. A test that needs another world calls open() again.
  void SetUp() override {
    GuidanceTest::SetUp();
    open(priced(fixtureState()));
  }

  /// The world at the catalogue's base prices, without forward contracts.
  static GameState priced(GameState state) {
    // Expected sums depend on prices, so each good gets its defined price whatever the fixture
    // holds. Contracts are cleared as well, because the limit of three counts those already
    // running.
    for (const auto& [good, def] : goodDefs()) state.market.prices[enumIndex(good)] = def.price;
    state.futures.clear();
    return state;
  }

  // A mutable reference to the controller's state, fetched anew on each call so that it follows a
  // later open().
  GameState& world() { return controller->stateForTests(); }
  std::string saved() { return boost::json::serialize(world().toJson()); }
  /// The player's flows of the good, with nothing else asked for.
  void flows(Good good, const Flow& f) {
    // Fields left out of the Flow are written as zero, so flows(good, {}) wipes the good's use and
    // stock. The army's fuel is overwritten for the whole country, even when the good is not fuel.
    CountryState& c = own();
    const std::size_t i = enumIndex(good);
    c.stock[i] = f.stock;
    c.produced[i] = f.produced;
    c.consumed[i] = f.consumed;
    c.civilDemand[i] = f.civil;
    c.industryDemand[i] = f.industry;
    c.militaryFuel = f.militaryFuel;
  }
  // What the player pays for one unit: market price times the markup for the player's country. It
  // is read at the time of the call, so a change of player or price after affordUnits() leaves the
  // treasury worth a different number of units.
  double unitPrice(Good good) {
    EconomySystem& e = controller->simForTests().economy();
    return e.price(good) * e.buyMarkupFor(world().player);
  }
  /// A treasury that buys exactly `units` of the good.
  void affordUnits(Good good, double units) { own().treasury = units * unitPrice(good); }
  // A default state has no chosen amount, which makes the view fall back to its first preset.
  GoodSheetView view(Good good, GoodSheetState state = {}) { return goodSheetView(*controller, good, state); }
  FuturesBoxView box(Good good, FuturesBoxState state = {}) {
    return futuresBoxView(*controller, good, state);
  }
  // Pushes a sale at price 2 directly into the world, past the engine's checks, so a test can set
  // up three contracts or an expired one. With lasts = 4 the card reads five days, since the
  // current day counts too; lasts = -1 puts the last day in the past.
  void addContract(Good good, double quantity, double delivered = 0, double shortfall = 0,
                   std::int64_t lasts = 4) {
    world().futures.push_back(FuturesContract{.id = world().newId(),
                                              .country = world().player,
                                              .good = good,
                                              .sell = true,
                                              .quantity = quantity,
                                              .price = 2,
                                              .day = world().day,
                                              .until = world().day + lasts,
                                              .delivered = delivered,
                                              .shortfall = shortfall});
  }
  // Expected texts go through the same formatter as the sheet, so these tests check which number
  // is shown and not how it is written.
  QString amount(Good good, double x) { return qtext(goodAmount(good, x)); }

  /// Clicks the control and lets the rebuild it starts replace the page.
  static void click(QWidget* root, const char* name) {
    // The assertion leaves just this helper, not the calling test, so a missing control is
    // reported and the test goes on.
    auto* button = findByName<QAbstractButton>(root, qtext(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
    // The frame runs the rebuild and the deferred deletes then remove the old controls. Pointers
    // to controls found before a click may dangle afterwards and must be looked up again by name.
    runFrame();
    runDeferredDeletes();
  }

  // The controller is refreshed first because the tests changed the state behind its back. The
  // sheet is built on the fixture's page and not deleted here.
  GoodSheet* sheet(Good good) {
    controller->refresh();
    auto* view = new GoodSheet(*controller, good, page);
    view->resize(480, 900);
    view->show();
    runFrame();
    return view;
  }
};

// The market's note names the goods of the era: 1200's read of fuel, oil and gas it never trades.
TEST_F(GoodSheetTest, TheMarketsNoteNamesTheGoodsOfTheEra) {
  struct Case {
    const char* scenario;
    const char* goods;
  };
  const Case cases[] = {
      {"world2026", "(غذاء، وقود، نفط، غاز، ذخائر، معادن…)"},
      {"medieval1200", "(حبوب، خشب، حديد، سلاح وعتاد، معادن…)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.scenario);
    open(priced(fixtureState(k.scenario)));
    // The list of goods comes from the scenario's era, not from the good the sheet is opened on,
    // so food serves for both rows.
    const QString note = view(Good::food).buyNote;
    // Just the beginning is compared: the markup percentage and whatever follows the plus sign
    // depend on the country.
    EXPECT_TRUE(note.startsWith(QStringLiteral("سوق دائم للمواد التي تستهلكها الدولة ") +
                                QString::fromUtf8(k.goods) +
                                QStringLiteral(" يصل فوراً إلى المخازن بسعر السوق +")))
        << note.toStdString();
  }
}

// With no daily use there is no week or month to offer, so the treasury's maximum is the single
// preset. Slider steps are then a tenth of a unit: 5 units give 50, 1000 units would give 10000
// and are held at 200, and 0.06 is less than one step but still gets one.
TEST_F(GoodSheetTest, AGoodNotUsedOffersOnlyTheTreasuryWhoseStepsFollowWhatItBuys) {
  const struct {
    const char* name;
    double units;
    int steps;
  } cases[] = {
      {"a few units: one step per tenth", 5, 50},
      {"many units: at most 200 steps", 1000, 200},
      {"just above the least: one step", 0.06, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    flows(Good::steel, {});
    affordUnits(Good::steel, k.units);
    const GoodSheetView v = view(Good::steel);
    ASSERT_FALSE(v.cannotBuy);
    ASSERT_EQ(v.presets.size(), 1u);
    EXPECT_EQ(v.presets[0].label,
              QStringLiteral("أقصى ما تكفيه الخزينة (") + amount(Good::steel, v.affordable) + u')');
    EXPECT_TRUE(v.presets[0].selected);
    // The treasury was made by multiplying units by price and is divided back by the view, so the
    // result may differ by rounding; the tolerance grows with the amount.
    EXPECT_NEAR(v.chosen, k.units, 1e-9 * k.units);
    EXPECT_EQ(v.sliderSteps, k.steps);
    EXPECT_TRUE(v.buyEnabled) << "the whole treasury must pass the engine's own check";
  }
}

TEST_F(GoodSheetTest, ATreasuryBelowTheLeastPurchaseHidesThePurchase) {
  // Just under the least purchase, nothing at all, and a debt must all read the same.
  for (const double units : {0.049, 0.0, -3.0}) {
    SCOPED_TRACE(units);
    // Food is in use here, so a week and a month would normally be offered; their absence can come
    // from the treasury alone.
    flows(Good::food, {.consumed = 10});
    affordUnits(Good::food, units);
    const GoodSheetView v = view(Good::food);
    EXPECT_EQ(v.cannotBuy, QStringLiteral("الخزينة لا تكفي للشراء الآن."));
    EXPECT_TRUE(v.presets.empty());
    EXPECT_FALSE(v.buyEnabled);
  }
}

// At 10 a day a week is 70 and a month 300; the third preset is the treasury's 1000. With no
// stored amount the first one is chosen.
TEST_F(GoodSheetTest, PresetsAreCutToWhatTheTreasuryAffordsAndTheFirstIsTheDefault) {
  flows(Good::food, {.consumed = 10});
  affordUnits(Good::food, 1000);
  GoodSheetView v = view(Good::food);
  ASSERT_EQ(v.presets.size(), 3u);
  EXPECT_EQ(v.presets[0].label, QStringLiteral("أسبوع (") + amount(Good::food, 70) + u')');
  EXPECT_EQ(v.presets[1].label, QStringLiteral("شهر (") + amount(Good::food, 300) + u')');
  EXPECT_TRUE(v.presets[0].selected);
  EXPECT_FALSE(v.presets[1].selected);
  EXPECT_DOUBLE_EQ(v.chosen, 70);
  // The command carries the good as its integer index and the amount as chosen, so button text and
  // order must agree on 70.
  EXPECT_EQ(v.buy, GameCommand::buyGood(static_cast<int>(enumIndex(Good::food)), 70));
  EXPECT_EQ(v.buyLabel, QStringLiteral("اشترِ ") + amount(Good::food, 70));

  // Only 50 affordable: the week and the month both read and choose 50.
  affordUnits(Good::food, 50);
  v = view(Good::food);
  // The label is compared with v.affordable and not with a literal 50, because the division by the
  // price can leave it a rounding error away.
  EXPECT_EQ(v.presets[0].label, QStringLiteral("أسبوع (") + amount(Good::food, v.affordable) + u')');
  EXPECT_EQ(v.presets[1].label, QStringLiteral("شهر (") + amount(Good::food, v.affordable) + u')');
  EXPECT_NEAR(v.presets[1].amount, 50, 1e-9);
  EXPECT_NEAR(v.chosen, 50, 1e-9);

  // A stored amount above the treasury is clamped, and nothing chosen disables the button.
  EXPECT_NEAR(view(Good::food, {.amount = 1e9}).chosen, 50, 1e-9);
  // A stored zero is a choice of nothing and is kept, unlike an absent amount, which selects the
  // first preset.
  const GoodSheetView none = view(Good::food, {.amount = 0});
  EXPECT_FALSE(none.buyEnabled);
  EXPECT_FALSE(none.presets[0].selected);
}

// Tiles are read by position: 0 is the stock, 1 the days, 3 the daily use, 4 the trade. 10000 / 5
// = 2000 days passes 999 and becomes a word; 70 / 10 = 7 is still green and 50 / 10 = 5 is red.
TEST_F(GoodSheetTest, TheTilesReadDaysTradeAndTheirColours) {
  const struct {
    const char* name;
    Flow flow;
    double traded;
    QString days;
    unsigned int daysColor;
    QString tradeLabel;
  } cases[] = {
      {"a stock not falling",
       {.stock = 100, .produced = 10, .consumed = 10},
       0,
       QStringLiteral("لا نستهلك منه"),
       Kit::green,
       QStringLiteral("نستورد يومياً")},
      {"above 999 days",
       {.stock = 10000, .consumed = 5},
       2,
       QStringLiteral("طويلاً"),
       Kit::green,
       QStringLiteral("نستورد يومياً")},
      {"a week exactly",
       {.stock = 70, .consumed = 10},
       -3,
       Fmt::days(7),
       Kit::green,
       QStringLiteral("نصدّر يومياً")},
      {"under a week",
       {.stock = 50, .consumed = 10},
       -3,
       Fmt::days(5),
       Kit::red,
       QStringLiteral("نصدّر يومياً")},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    flows(Good::food, k.flow);
    // Trade is not part of Flow, so each row sets it, and so overwrites the value of the row
    // before.
    own().traded[enumIndex(Good::food)] = k.traded;
    const GoodSheetView v = view(Good::food);
    ASSERT_EQ(v.stats.size(), 5u);
    EXPECT_EQ(v.stats[0].value, amount(Good::food, k.flow.stock));
    EXPECT_EQ(v.stats[1].label, QStringLiteral("يكفي"));
    EXPECT_EQ(v.stats[1].value, k.days);
    EXPECT_EQ(v.stats[1].color, k.daysColor);
    EXPECT_EQ(v.stats[3].value, amount(Good::food, k.flow.consumed));
    EXPECT_EQ(v.stats[4].label, k.tradeLabel);
    // The sign shows in the label alone: zero and above read as imports, below zero as exports,
    // and the number itself is the magnitude.
    EXPECT_EQ(v.stats[4].value, amount(Good::food, std::fabs(k.traded)));
  }
}

// The threshold is strict: exactly 0.02 shows nothing. 0.134 is shown as a whole percent, 13.
TEST_F(GoodSheetTest, AShortageAboveTwoPercentStandsInRed) {
  flows(Good::food, {.consumed = 10});
  own().shortage[enumIndex(Good::food)] = 0.02;
  EXPECT_FALSE(view(Good::food).shortage);
  own().shortage[enumIndex(Good::food)] = 0.134;
  EXPECT_EQ(view(Good::food).shortage, QStringLiteral("نقص 13% من حاجتنا: اشترِ الآن أو ابنِ منشآت إنتاج"));
}

TEST_F(GoodSheetTest, TheBuyTextNamesTheMarkupAndASmallCountrysCheaperImports) {
  // The player's country has 7 home provinces: a small bonus of 3; Baltora has 10.
  const double markup = controller->sim().economy().buyMarkupFor(world().player);
  const QString small = QStringLiteral(" (دولتك صغيرة: زيادة أقل، ووارداتك اليومية أرخص بـ12%)");
  const GoodSheetView mine = view(Good::oil);
  EXPECT_TRUE(mine.buyNote.contains(QStringLiteral("بسعر السوق +") +
                                    QString::number(std::llround((markup - 1) * 100)) + u'%' + small + u'.'))
      << mine.buyNote.toStdString();
  // Switching the player in the state is enough for the next view to speak for the other country.
  world().player = country::baltora;
  const GoodSheetView large = view(Good::oil);
  EXPECT_FALSE(large.buyNote.contains(QStringLiteral("دولتك صغيرة")));
  EXPECT_TRUE(large.buyNote.endsWith(QStringLiteral("في «سوق الدول».")));
}

TEST_F(GoodSheetTest, ProducersShowWhatTheCountryOwns) {
  // Buildings are counted once a day, so the world is made before the sheet first looks.
  GameState state = priced(fixtureState());
  // Clearing the provinces first makes the two mills added below the only buildings in the world.
  for (ProvinceState& p : state.provinces) p.buildings.clear();
  state.provinces[fixture::province::arvCapital].buildings.push_back(
      {.type = BuildingType::steelMill, .level = 1});
  state.provinces[fixture::province::arvWest].buildings.push_back(
      {.type = BuildingType::steelMill, .level = 1});
  open(std::move(state));
  // The count is of the player's own buildings, so the expected 2 holds only while the player is
  // this country.
  ASSERT_EQ(world().player, country::arvand);

  const GoodSheetView steel = view(Good::steel);
  const auto mill = std::find_if(steel.producers.begin(), steel.producers.end(),
                                 [](const GoodProducerView& r) { return r.type == BuildingType::steelMill; });
  // Must stop here if the mill is missing, since the iterator is dereferenced below.
  ASSERT_NE(mill, steel.producers.end());
  EXPECT_EQ(mill->owned, 2);
  EXPECT_EQ(mill->ownedText, QStringLiteral("لديك 2"));
  EXPECT_EQ(mill->iconColor, Kit::teal);
  EXPECT_EQ(mill->ownedColor, Kit::amber);
  EXPECT_TRUE(mill->sub.endsWith(QStringLiteral(" يومياً للمستوى الأول")));

  const GoodSheetView food = view(Good::food);
  // Producers are listed for the good even when the country owns none. An empty list would let the
  // loop below pass without checking a row.
  ASSERT_FALSE(food.producers.empty());
  for (const GoodProducerView& row : food.producers) {
    SCOPED_TRACE(row.name.toStdString());
    EXPECT_EQ(row.owned, 0);
    EXPECT_EQ(row.ownedText, QStringLiteral("لا تملك"));
    EXPECT_EQ(row.iconColor, Kit::grey);
    EXPECT_EQ(row.ownedColor, Kit::grey);
  }
}

// ---- Futures ------------------------------------------------------------------------------------

TEST_F(GoodSheetTest, TheFuturesFormStartsOnSellingHalfTheProductionForThreeDays) {
  // A sale is limited by production and a purchase by use: half of 40 is 20 a day to sell, and the
  // full share of 10 is 10 a day to buy.
  flows(Good::oil, {.produced = 40, .consumed = 10});
  const FuturesBoxState start;
  EXPECT_TRUE(start.sell);
  EXPECT_EQ(start.share, 0.5);
  EXPECT_EQ(start.hours, 72);
  const FuturesBoxView v = box(Good::oil, start);
  ASSERT_FALSE(v.nothing);
  EXPECT_EQ(v.signLabel, QStringLiteral("وقّع عقد البيع"));
  EXPECT_TRUE(v.signEnabled);
  EXPECT_EQ(v.sign, GameCommand::futures(Good::oil, 72, true, 20));
  // The price is asked for the selling side, as the form does; the line then multiplies it by the
  // 20 units of a day.
  const double price = controller->sim().futures().price(world().player, Good::oil, true);
  EXPECT_EQ(v.line, amount(Good::oil, 20) + QStringLiteral(" يومياً بـ") +
                        qtext(goodUnitPrice(Good::oil, price)) + QStringLiteral(" = ") +
                        Fmt::money(20 * price) + QStringLiteral(" كل يوم"));
  const FuturesBoxView buying = box(Good::oil, {.sell = false, .share = 1, .hours = 24});
  EXPECT_EQ(buying.signLabel, QStringLiteral("وقّع عقد الشراء"));
  EXPECT_EQ(buying.sign, GameCommand::futures(Good::oil, 24, false, 10));
}

// Each side looks at its own limit, production for selling and use for buying, so one can be
// closed while the other is open. A limit of 0.01 already counts as nothing.
TEST_F(GoodSheetTest, ASideWithNothingToContractSaysSoAndTheOtherStaysOpen) {
  const struct {
    const char* name;
    Flow flow;
    bool sell;
    std::optional<QString> nothing;
  } cases[] = {
      {"selling what is not made",
       {.consumed = 5},
       true,
       QStringLiteral("لا ننتج من هذه المادة شيئاً نبيعه.")},
      {"buying what is used, though nothing is made", {.consumed = 5}, false, std::nullopt},
      {"buying what is not used", {.produced = 5}, false, QStringLiteral("لا نستهلك من هذه المادة شيئاً.")},
      {"a limit of a hundredth is nothing",
       {.produced = 0.01},
       true,
       QStringLiteral("لا ننتج من هذه المادة شيئاً نبيعه.")},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    flows(Good::gas, k.flow);
    const FuturesBoxView v = box(Good::gas, {.sell = k.sell});
    EXPECT_EQ(v.nothing, k.nothing);
    // The summary line is empty exactly when a reason is given, so the form shows one or the
    // other.
    EXPECT_EQ(v.line.isEmpty(), k.nothing.has_value());
  }
}

// The form counts just the contracts on its own good, while the engine counts those on all goods.
// Three on gas therefore leave the oil form open, and the engine turns the signing down.
TEST_F(GoodSheetTest, ThreeContractsOnThisGoodDisableSigningAndOnOtherGoodsTheEngineRefuses) {
  flows(Good::oil, {.produced = 40});
  for (int i = 0; i < 3; ++i) addContract(Good::oil, 1);
  EXPECT_FALSE(box(Good::oil).signEnabled);
  EXPECT_EQ(box(Good::oil).contracts.size(), 3u);

  world().futures.clear();
  for (int i = 0; i < 3; ++i) addContract(Good::gas, 1);
  const FuturesBoxView v = box(Good::oil);
  EXPECT_TRUE(v.signEnabled);
  EXPECT_TRUE(v.contracts.empty());
  // The whole world is serialised before and after, to show that a refused command changes
  // nothing.
  const std::string before = saved();
  const CommandResult result = controller->simForTests().commands().apply(world().player, v.sign);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.msg, "لديك 3 عقود آجلة جارية، انتظر انتهاء أحدها");
  EXPECT_EQ(saved(), before);
}

TEST_F(GoodSheetTest, AContractCardReadsWhatRemainsWhatWasDeliveredAndAnyShortfall) {
  flows(Good::oil, {.produced = 40});
  // The 12 is the quantity passed to addContract below and the 2 is the price it gives every
  // contract.
  const QString title = QStringLiteral("نبيع ") + amount(Good::oil, 12) + QStringLiteral(" يومياً بـ") +
                        qtext(goodUnitPrice(Good::oil, 2));
  const struct {
    const char* name;
    double minutesPerDay;
    double shortfall;
    QString sub;
  } cases[] = {
      {"without real time: game days", 0, 0,
       QStringLiteral("باقٍ ") + Fmt::days(5) + QStringLiteral(" · تم ") + amount(Good::oil, 8)},
      {"with a shortfall", 0, 3,
       QStringLiteral("باقٍ ") + Fmt::days(5) + QStringLiteral(" · تم ") + amount(Good::oil, 8) +
           QStringLiteral(" · نقص ") + amount(Good::oil, 3)},
      // An hour a game day: 24 game days a real day, 5 days left are 5 hours.
      {"online, an hour a game day", 60, 0, QStringLiteral("باقٍ 5 ساعة · تم ") + amount(Good::oil, 8)},
      // Ten minutes a game day: 144 game days a real day, 5 days left round up to an hour.
      {"online, ten minutes a game day", 10, 0, QStringLiteral("باقٍ 1 ساعة · تم ") + amount(Good::oil, 8)},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    world().futures.clear();
    // Zero minutes a day means time is told in game days; a positive value turns the days left
    // into real hours. 5 days at 60 minutes are 300 minutes, 5 hours; at 10 minutes they are 50,
    // rounded up to 1.
    world().settings.minutesPerDay = k.minutesPerDay;
    addContract(Good::oil, 12, 8, k.shortfall);
    const FuturesBoxView v = box(Good::oil);
    ASSERT_EQ(v.contracts.size(), 1u);
    EXPECT_EQ(v.contracts[0].title, title);
    EXPECT_EQ(v.contracts[0].sub, k.sub);
    EXPECT_EQ(v.contracts[0].cancel, GameCommand::cancelFutures(v.contracts[0].id));
  }
  // A contract whose last day has passed is no longer shown.
  world().futures.clear();
  addContract(Good::oil, 12, 8, 0, -1);
  EXPECT_TRUE(box(Good::oil).contracts.empty());
}

// ---- The widget -----------------------------------------------------------------------------------

TEST_F(GoodSheetTest, TheSheetIsFoundByNameAndItsControlsChangeTheChoices) {
  flows(Good::oil, {.stock = 30, .produced = 40, .consumed = 10});
  affordUnits(Good::oil, 1000);
  addContract(Good::oil, 5);
  // The cancel button's name ends in the contract's id, so the id is kept for the lookup.
  const std::int64_t contract = world().futures.back().id;
  GoodSheet* view = sheet(Good::oil);
  for (const char* name : {"good-preset-0", "good-preset-1", "good-preset-2", "good-amount", "good-buy",
                           "good-export", "futures-side-sell", "futures-side-buy", "futures-share",
                           "futures-hours-24", "futures-hours-72", "futures-hours-168", "futures-sign"})
    EXPECT_NE(findByName<QWidget>(view, qtext(name)), nullptr) << name;
  EXPECT_NE(findByName<QWidget>(view, QStringLiteral("futures-cancel-") + QString::number(contract)),
            nullptr);

  // A preset is chosen; the slider moves the amount and the button follows without a rebuild.
  click(view, "good-preset-1");
  // An amount that was never set reads as 0 here and fails the comparison instead of being
  // dereferenced.
  EXPECT_DOUBLE_EQ(view->state().amount.value_or(0), 300);
  // Looked up after the preset click, because that click replaced the page.
  auto* slider = findByName<QSlider>(view, QStringLiteral("good-amount"));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->maximum(), 100);  // 1000 affordable over 10 a day
  // Changing the value sets the amount directly: the last step is the whole 1000. The button is
  // then read without running a frame, which shows that its text follows at once.
  slider->setValue(slider->maximum());
  EXPECT_NEAR(view->state().amount.value_or(0), 1000, 1e-6);
  EXPECT_EQ(findByName<QAbstractButton>(view, QStringLiteral("good-buy"))->text(),
            QStringLiteral("اشترِ ") + amount(Good::oil, view->state().amount.value_or(0)));

  // The futures share runs 0.1 … 1 in 9 steps; the horizon and side chips set the choice.
  auto* share = findByName<QSlider>(view, QStringLiteral("futures-share"));
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->maximum() - share->minimum(), 9);
  // Must come before the horizon click below, which rebuilds the page and leaves this slider
  // pointer unusable.
  share->setValue(share->maximum());
  EXPECT_DOUBLE_EQ(view->futures().share, 1.0);
  click(view, "futures-hours-168");
  EXPECT_EQ(view->futures().hours, 168);
  click(view, "futures-side-buy");
  EXPECT_FALSE(view->futures().sell);
  EXPECT_EQ(findByName<QAbstractButton>(view, QStringLiteral("futures-sign"))->text(),
            QStringLiteral("وقّع عقد الشراء"));
}

// The month is chosen rather than the default week, so that the state holds an amount whose
// clearing after the purchase can be seen.
TEST_F(GoodSheetTest, ABuyReturnsTheChoiceToTheFirstPresetAndTheSwitchSendsTheExport) {
  flows(Good::food, {.stock = 30, .consumed = 10});
  affordUnits(Good::food, 1000);
  const double treasury = own().treasury;
  GoodSheet* view = sheet(Good::food);
  click(view, "good-preset-1");
  ASSERT_TRUE(view->state().amount);
  // Clicked directly and then waited for, since the purchase takes effect through the event loop;
  // the cleared amount is the sign that it went through. The stock is then 30 + 300 = 330.
  findByName<QAbstractButton>(view, QStringLiteral("good-buy"))->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !view->state().amount.has_value(); }));
  EXPECT_DOUBLE_EQ(own().stock[enumIndex(Good::food)], 330);
  EXPECT_NEAR(own().treasury, treasury - 300 * unitPrice(Good::food), 1e-6 * treasury);

  const bool was = own().exportAllowed[enumIndex(Good::food)];
  // Finishes the rebuild that follows the purchase, so the switch found next belongs to the
  // current page.
  runFrame();
  runDeferredDeletes();
  auto* exports = findByName<SwitchRow>(view, QStringLiteral("good-export"));
  ASSERT_NE(exports, nullptr);
  EXPECT_EQ(exports->on(), was);
  exports->click();
  // Compared with the value before the click, so the test holds whether exports start allowed or
  // not.
  EXPECT_TRUE(QTest::qWaitFor([&] { return own().exportAllowed[enumIndex(Good::food)] != was; }));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
