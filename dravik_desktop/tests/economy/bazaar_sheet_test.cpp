// The market between countries on the fixture world: which market and tab the
// sheet opens on, what the browse list and the own offers hold and in which
// order, an offer tile's figures, refusals and largest purchase, the sell
// form's items, amounts, prices and limit, and the amount dialog's reading of
// what the player types or slides. Then the sheet built offscreen, bought from
// and listed to through its controls.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/economy/bazaar_sheet.h"
#include "game/guidance_fixture.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "engine/economy/bazaar_system.h"
#include "engine/economy/economy_system.h"
#include "model/council.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/market.h"
#include "rules/goods.h"
#include "rules/units.h"

namespace dravik {
// Holds the key helpers and the fixture in a scope named by the macro; being inline, it lets the
// tests name them without a qualifier.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// Goods and weapons share one key space in offers, told apart by this prefix: "g:" before a good's
// enum name, "u:" before a unit type's.
std::string goodKey(Good good) {
  return "g:" + std::string(toName(good));
}
std::string unitKey(UnitType type) {
  return "u:" + std::string(toName(type));
}

// Every test starts on day 40 with catalogue prices, bare stocks and depots, and 100,000 in each
// treasury, so whatever a list or form shows comes from what the test itself put there.
class BazaarTest : public test::GuidanceTest {
 protected:
  // The state is prepared as a local first because open() takes it over by move; later changes
  // have to go through s().
  void SetUp() override {
    GuidanceTest::SetUp();
    GameState state = fixtureState();
    state.day = 40;
    // Pins the market to the catalogue prices, so that reference prices, and every ratio built on
    // them, do not depend on the prices the fixture world brings.
    for (const auto& [good, def] : goodDefs()) state.market.prices[enumIndex(good)] = def.price;
    // Clears every country, not just the player's. The sell form and the item lists read the
    // player's holdings, so a leftover stock would add items that the exact comparisons below do
    // not expect.
    for (CountryState& c : state.countries) {
      c.stock.fill(0);
      c.depot.clear();
      c.treasury = 100'000;
    }
    open(std::move(state));
  }

  // Asks the controller on each call, so it also reads the right world after a test has opened
  // another one.
  GameState& s() { return controller->stateForTests(); }
  BazaarSystem& bazaar() { return controller->simForTests().bazaar(); }
  double ref(const std::string& key) { return bazaar().refPrice(key); }

  /// An offer of `seller` at `ratio` of the reference price, listed `ago` days before today; a copy,
  /// as the next offer may move the world's list.
  TradeOffer offer(int seller, const std::string& key, double quantity, double ratio, std::int64_t ago = 1) {
    // The default of one day ago matters: an offer listed today is refused to buyers until
    // tomorrow. With today at 40 the offer dates from day 39 and runs until 69, which leaves 29
    // days.
    TradeOffer o;
    o.id = s().newId();
    o.seller = seller;
    o.item = key;
    o.quantity = quantity;
    // The price is set through the ratio, so a test states how good a bargain is without knowing
    // any catalogue price.
    o.price = ratio * ref(key);
    o.day = s().day - ago;
    o.until = o.day + 30;
    s().offers.push_back(o);
    return o;
  }

  /// Gives the player a stock of the good worth `value` at its reference price.
  double stockWorth(Good good, double value) {
    // Inverts value = units * reference price. A test that changes the good's market price must do
    // so before this call, or the stock is no longer worth the value asked for.
    const double units = value / ref(goodKey(good));
    own().stock[enumIndex(good)] = units;
    return units;
  }

  // Writes an already passed resolution straight into the council, with no vote. The end date lies
  // 10,000 days ahead, so the measure is still running whatever day the test reads it.
  void sanction(int target, std::vector<std::string> measures) {
    Resolution r;
    r.id = s().newId();
    r.type = ResolutionType::sanctions;
    r.target = target;
    r.state = "passed";
    r.until = s().day + 10'000;
    r.measures = std::move(measures);
    s().council.resolutions.push_back(std::move(r));
  }

  // Reduces tiles to their ids in display order, so that one comparison checks both which offers
  // are listed and how they are sorted.
  std::vector<std::int64_t> ids(const std::vector<OfferTileView>& tiles) {
    std::vector<std::int64_t> out;
    for (const OfferTileView& t : tiles) out.push_back(t.id);
    return out;
  }
};

// ---- Markets, tabs and lists --------------------------------------------------------------------------

TEST_F(BazaarTest, TheSheetOpensOnItsMarketsTabAndOnlyTheMaterialsBazaarHasLands) {
  // All four flag pairs are covered. The last row is the telling one: asking for lands in the arms
  // market still opens browse, because that market has no lands tab to open.
  const struct {
    bool arms, lands;
    BazaarSheetTab opens;
    std::vector<const char*> tabs;
  } cases[] = {
      {false, false, BazaarSheetTab::browse, {"browse", "sell", "mine", "lands"}},
      {false, true, BazaarSheetTab::lands, {"browse", "sell", "mine", "lands"}},
      {true, false, BazaarSheetTab::browse, {"browse", "sell", "mine"}},
      {true, true, BazaarSheetTab::browse, {"browse", "sell", "mine"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "arms " << k.arms << " lands " << k.lands);
    EXPECT_EQ(openingTab(k.arms, k.lands), k.opens);
    const std::vector<BazaarTabView> tabs = bazaarTabs(*controller, k.arms);
    // Has to be an ASSERT: the loop below indexes k.tabs by the position in tabs and would run
    // past its end if the sheet had more tabs than expected.
    ASSERT_EQ(tabs.size(), k.tabs.size());
    for (std::size_t i = 0; i < tabs.size(); ++i) EXPECT_EQ(tabs[i].key, QLatin1String(k.tabs[i]));
    EXPECT_EQ(tabs[0].label, QStringLiteral("اشترِ"));
    // Kind chips are a materials matter: their list is empty exactly when arms is true.
    EXPECT_EQ(bazaarBrowseView(*controller, k.arms, BazaarSheetKind::all).kinds.empty(), k.arms);
  }
}

TEST_F(BazaarTest, OwnOffersAreCountedAndListedOnlyInTheirMarketAndNeverBrowsed) {
  // Oil and steel belong to the player's materials offers, the tanks to the arms market, and only
  // the second oil offer has a foreign seller. Two oil offers at the same price show that the
  // seller, not the item, keeps an offer out of browse.
  const int me = s().player;
  const std::int64_t oil = offer(me, goodKey(Good::oil), 10, 1).id;
  const std::int64_t tanks = offer(me, unitKey(UnitType::tankGen3), 2, 1).id;
  const std::int64_t steel = offer(me, goodKey(Good::steel), 4, 1).id;
  const std::int64_t theirs = offer(country::baltora, goodKey(Good::oil), 10, 1).id;
  LandSale land;
  land.id = s().newId();
  land.province = fixture::province::balEast;
  land.seller = country::baltora;
  land.price = 3000;
  s().landSales.push_back(land);

  // The count in the label follows the market shown, not the player's total: three own offers
  // split into 2 for materials and 1 for arms.
  EXPECT_EQ(bazaarTabs(*controller, false)[2].label, QStringLiteral("عروضي (2)"));
  EXPECT_EQ(bazaarTabs(*controller, true)[2].label, QStringLiteral("عروضي (1)"));
  EXPECT_EQ(bazaarTabs(*controller, false)[3].label, QStringLiteral("الأراضي (1)"));
  // Both own offers stand at ratio 1 and appear in the order they were listed.
  EXPECT_EQ(ids(bazaarMineView(*controller, false).offers), (std::vector<std::int64_t>{oil, steel}));
  EXPECT_EQ(ids(bazaarMineView(*controller, true).offers), (std::vector<std::int64_t>{tanks}));
  EXPECT_EQ(ids(bazaarBrowseView(*controller, false, BazaarSheetKind::all).offers),
            (std::vector<std::int64_t>{theirs}));
  // The one weapon on offer is the player's own, so arms browsing has nothing left to show.
  EXPECT_TRUE(bazaarBrowseView(*controller, true, BazaarSheetKind::all).offers.empty());

  // The same tile serves one's own offers with other contents: the days left take the place of the
  // seller line, and the button carries a cancel command for this offer's id.
  const OfferTileView mine = bazaarMineView(*controller, false).offers.front();
  EXPECT_EQ(mine.left, QStringLiteral("ينتهي بعد 29 يوماً"));
  EXPECT_EQ(mine.actionLabel, QStringLiteral("ألغِ العرض"));
  EXPECT_EQ(mine.cancel, GameCommand::cancelOffer(oil));

  // Without offers each market explains its emptiness in its own words, so both are asked.
  s().offers.clear();
  EXPECT_EQ(bazaarMineView(*controller, true).empty,
            QStringLiteral("ليس لديك عروض سلاح. اعرض ما في مستودعاتك من تبويب «بِع»"));
  EXPECT_EQ(bazaarMineView(*controller, false).empty,
            QStringLiteral("ليس لديك عروض. اعرض فائض النفط أو المعادن من تبويب «بِع»"));
}

TEST_F(BazaarTest, BrowseListsTheBestBargainFirstKeepingTiesInTheWorldsOrder) {
  // Listed on purpose out of bargain order. Sorting goes by the ratio to each good's reference
  // price, since the plain prices of oil, iron, steel and fish cannot be compared. The two offers
  // at 1.0 must stay as listed, evenA before evenB, which calls for a stable sort.
  const std::int64_t dear = offer(country::baltora, goodKey(Good::oil), 10, 1.2).id;
  const std::int64_t evenA = offer(country::kestria, goodKey(Good::iron), 10, 1.0).id;
  const std::int64_t cheap = offer(country::kestria, goodKey(Good::steel), 10, 0.9).id;
  const std::int64_t evenB = offer(country::baltora, goodKey(Good::fish), 10, 1.0).id;
  EXPECT_EQ(ids(bazaarBrowseView(*controller, false, BazaarSheetKind::all).offers),
            (std::vector<std::int64_t>{cheap, evenA, evenB, dear}));
}

TEST_F(BazaarTest, AKindChipKeepsOnlyItsGoods) {
  // Collects the expected ids while listing. With every offer at ratio 1 the sort leaves them in
  // that order, so the filtered view can be compared as a sequence.
  std::vector<std::int64_t> food;
  for (const Good g :
       {Good::oil, Good::food, Good::iron, Good::fish, Good::steel, Good::fertilizer, Good::phosphate}) {
    const std::int64_t id = offer(country::baltora, goodKey(g), 10, 1).id;
    if (g == Good::food || g == Good::fish || g == Good::fertilizer || g == Good::phosphate)
      food.push_back(id);
  }
  const BrowseView view = bazaarBrowseView(*controller, false, BazaarSheetKind::food);
  EXPECT_EQ(ids(view.offers), food);
  // Checked before indexing. Food is the fourth chip, after all, energy and metals, and only the
  // chip asked for may be marked as selected.
  ASSERT_EQ(view.kinds.size(), 5u);
  EXPECT_EQ(view.kinds[3].label, QStringLiteral("غذاء"));
  EXPECT_TRUE(view.kinds[3].selected);
  EXPECT_FALSE(view.kinds[0].selected);

  // The offers go first because the kind "all" would otherwise still show them.
  s().offers.clear();
  const BrowseView none = bazaarBrowseView(*controller, false, BazaarSheetKind::all);
  EXPECT_TRUE(none.offers.empty());
  EXPECT_EQ(none.empty, QStringLiteral("لا عروض في هذا القسم الآن. عد لاحقاً أو اعرض بضاعتك أنت"));
}

// 1200 trades no oil, gas, coal or uranium: its materials bazaar offers no energy chip over an empty
// list, and its empty list of one's own offers names grain rather than oil.
TEST_F(BazaarTest, The1200BazaarHasNoEnergyChip) {
  // Both scenarios run through the same checks, so the modern world proves that the energy chip is
  // missing in 1200 because of the scenario and not everywhere.
  struct Case {
    const char* scenario;
    std::vector<QString> kinds;
    QString mineEmpty;
  };
  const Case cases[] = {
      {"world2026",
       {QStringLiteral("الكل"), QStringLiteral("طاقة"), QStringLiteral("معادن"), QStringLiteral("غذاء"),
        QStringLiteral("صناعة")},
       QStringLiteral("ليس لديك عروض. اعرض فائض النفط أو المعادن من تبويب «بِع»")},
      {"medieval1200",
       {QStringLiteral("الكل"), QStringLiteral("معادن"), QStringLiteral("غذاء"), QStringLiteral("صناعة")},
       QStringLiteral("ليس لديك عروض. اعرض فائض الحبوب أو المعادن من تبويب «بِع»")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.scenario);
    // Replaces the world SetUp opened. This state comes as the fixture gives it, without the
    // catalogue prices and emptied stocks, which is fine here as only chips and the empty text are
    // read.
    open(fixtureState(k.scenario));
    std::vector<QString> kinds;
    for (const KindChipView& chip : bazaarBrowseView(*controller, false, BazaarSheetKind::all).kinds)
      kinds.push_back(chip.label);
    EXPECT_EQ(kinds, k.kinds);
    // The empty text appears only when the player has no offers, so any that came with the
    // scenario are dropped.
    s().offers.clear();
    EXPECT_EQ(bazaarMineView(*controller, false).empty, k.mineEmpty);
  }
}

TEST_F(BazaarTest, EveryGoodFallsUnderOneKindAndEveryWeaponUnderWeapons) {
  // States the rule a second time, independently of the sheet: the two named lists win, then a raw
  // good counts as metals and the rest as industry. Uranium and phosphate show why the lists come
  // before the category: they must not end up under metals.
  const std::vector<Good> energy = {Good::oil, Good::gas, Good::coal, Good::fuel, Good::uranium};
  const std::vector<Good> food = {Good::food, Good::fish, Good::fertilizer, Good::phosphate};
  // Walks the whole catalogue, so a good added later is checked too; it needs an entry in one of
  // the lists above if it is meant as energy or food.
  for (const auto& [good, def] : goodDefs()) {
    SCOPED_TRACE(toName(good));
    const bool isEnergy = std::count(energy.begin(), energy.end(), good) > 0;
    const bool isFood = std::count(food.begin(), food.end(), good) > 0;
    const BazaarSheetKind expected = isEnergy                            ? BazaarSheetKind::energy
                                     : isFood                            ? BazaarSheetKind::food
                                     : def.category == GoodCategory::raw ? BazaarSheetKind::metals
                                                                         : BazaarSheetKind::industry;
    EXPECT_EQ(bazaarKindOf(bazaar(), goodKey(good)), expected);
  }
  // Named examples, so a catalogue change that moved them would show here.
  EXPECT_EQ(bazaarKindOf(bazaar(), goodKey(Good::iron)), BazaarSheetKind::metals);
  EXPECT_EQ(bazaarKindOf(bazaar(), goodKey(Good::steel)), BazaarSheetKind::industry);
  EXPECT_EQ(bazaarKindOf(bazaar(), unitKey(UnitType::tankGen3)), BazaarSheetKind::weapons);
  // The "u:" prefix alone decides for weapons; the name after it need not exist. A key with an
  // unknown prefix still gets a general icon rather than failing.
  EXPECT_EQ(bazaarKindOf(bazaar(), "u:nothing"), BazaarSheetKind::weapons);
  EXPECT_EQ(bazaarItemIcon(bazaar(), "x:nothing"), iconNamed("inventory_2"));
  EXPECT_EQ(bazaarItemIcon(bazaar(), unitKey(UnitType::tankGen3)), unitIcon(UnitType::tankGen3));
}

// ---- The offer tile -------------------------------------------------------------------------------

TEST_F(BazaarTest, AnOffersPercentOfTheReferenceIsGreenBelowGreyNearAndRedAbove) {
  // One ratio from each colour band. The exact borders between 96 and 100 and between 100 and 106
  // percent are left open by this test.
  const struct {
    double ratio;
    const char* text;
    unsigned int color;
  } cases[] = {{0.96, "96%", Kit::green}, {1.00, "100%", Kit::grey}, {1.06, "106%", Kit::red}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    // Offers of earlier rows stay in the world, which does no harm: the tile is built from the
    // offer passed in, not looked up by good.
    const TradeOffer o = offer(country::baltora, goodKey(Good::steel), 10, k.ratio);
    const OfferTileView tile = offerTile(*controller, o, false);
    EXPECT_EQ(tile.ratio, QLatin1String(k.text));
    EXPECT_EQ(tile.ratioColor, k.color);
    // The total covers the whole quantity of 10, while the price line below it is for one unit and
    // names the good's unit.
    EXPECT_EQ(tile.total, Fmt::money(10 * o.price));
    EXPECT_EQ(tile.price, Fmt::money(o.price) + QStringLiteral(" / ") + qtext(goodDef(Good::steel).unit));
    EXPECT_EQ(tile.left, QStringLiteral("البائع: "));
    EXPECT_EQ(tile.sellerName, qtext(s().nameOf(country::baltora)));
    EXPECT_TRUE(tile.actionEnabled);
    EXPECT_EQ(tile.actionLabel, QStringLiteral("اشترِ (حدد الكمية)"));
  }
}

// The button's text is the reason for the refusal, so the player reads it where the purchase would
// have been made.
TEST_F(BazaarTest, ATileShowsTheEnginesRefusalOnADisabledButton) {
  const std::string tank = unitKey(UnitType::tankGen3);
  const std::string steel = goodKey(Good::steel);
  // The offers are made by callables because each row also sets the treasury, and that must happen
  // when its turn comes, not while the table is being built.
  const struct {
    const char* name;
    std::function<TradeOffer()> make;
    QString refusal;
  } cases[] = {
      {"listed today", [&]() -> TradeOffer { return offer(country::baltora, steel, 10, 1, 0); },
       QStringLiteral("العرض جديد: يُفتح للشراء غداً ليراه الجميع")},
      {"a weapon one unit dearer than the treasury",
       [&]() -> TradeOffer {
         // One unit is the least a weapon buyer can take, so the text asks for the price of one
         // tank, not of all three, and a treasury one short of it is enough to refuse.
         const TradeOffer o = offer(country::baltora, tank, 3, 1);
         own().treasury = o.price - 1;
         return o;
       },
       QStringLiteral("تحتاج ") + wholeText(ref(tank)) + QStringLiteral(" مليون في الخزينة")},
      {"half a unit of a good, short of its whole price",
       [&]() -> TradeOffer {
         // With only half a unit left, that remainder is the smallest purchase. The text therefore
         // names 0.5 * price, and the treasury is set one percent under that.
         const TradeOffer o = offer(country::baltora, steel, 0.5, 1);
         own().treasury = 0.5 * o.price * 0.99;
         return o;
       },
       QStringLiteral("تحتاج ") + wholeText(0.5 * ref(steel)) + QStringLiteral(" مليون في الخزينة")},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Undoes the treasury of the row before; make() runs after this and may lower it again for its
    // own row.
    own().treasury = 100'000;
    const OfferTileView tile = offerTile(*controller, k.make(), false);
    EXPECT_FALSE(tile.actionEnabled);
    EXPECT_EQ(tile.actionLabel, k.refusal);
  }
}

TEST_F(BazaarTest, AnOfferUnderACouncilMeasureSaysSoAfterItsSeller) {
  // An arms embargo touches weapons alone: the steel of the same seller carries no warning. The
  // text is a warning and not a refusal, as such a purchase is recorded as a violation.
  sanction(country::baltora, {"arms"});
  const TradeOffer arms = offer(country::baltora, unitKey(UnitType::tankGen3), 2, 1);
  const TradeOffer goods = offer(country::baltora, goodKey(Good::steel), 2, 1);
  EXPECT_EQ(offerTile(*controller, arms, false).sanction,
            QStringLiteral(" · ⚠ تحت حظر سلاح من مجلس الأمن: الشراء منها يُسجَّل مخالفة"));
  EXPECT_EQ(offerTile(*controller, goods, false).sanction, std::nullopt);
  EXPECT_EQ(measureLabel("energy"), QStringLiteral("حظر النفط والطاقة"));
  EXPECT_EQ(measureLabel("diplomacy"), QStringLiteral("عزل دبلوماسي"));
}

TEST_F(BazaarTest, TheLargestPurchaseIsWhatTheOfferHoldsOrTheTreasuryPaysWholeForWeapons) {
  // The result is the smaller of the quantity offered and treasury / price. With money for 7.5
  // units a good sells 7.5 and a weapon 7. A debt of three unit prices comes back as -3, not
  // raised to zero.
  const struct {
    const char* name;
    bool weapon;
    double quantity;
    double treasuryUnits;  // the treasury in unit prices
    double largest;
  } cases[] = {
      {"the whole offer", false, 12, 40, 12},
      {"what the treasury pays", false, 12, 7.5, 7.5},
      {"weapons whole", true, 12, 7.5, 7},
      {"a debt buys nothing", true, 12, -3, -3},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const TradeOffer o =
        offer(country::kestria, k.weapon ? unitKey(UnitType::apc) : goodKey(Good::copper), k.quantity, 1);
    // Set from the offer's own price, so the division gives back treasuryUnits; the comparison is
    // a near one because that round trip may lose the last bits.
    own().treasury = k.treasuryUnits * o.price;
    EXPECT_NEAR(largestPurchase(*controller, o), k.largest, 1e-9);
  }
}

// ---- The sell form --------------------------------------------------------------------------------

TEST_F(BazaarTest, AWeaponIsOfferedWholeAndNeverBelowOne) {
  const std::string tank = unitKey(UnitType::tankGen3);
  // The form proposes a quarter of what is held, made whole for weapons: 7 gives 1.75 and so 2, 10
  // gives 2.5 and so 3, and a single tank gives 0.25, which is lifted to 1.
  const struct {
    std::int64_t held;
    double amount;
  } cases[] = {{7, 2}, {1, 1}, {10, 3}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.held);
    // Overwrites the count of the row before, so the tank stays the only item and the form picks
    // it without being given a key.
    own().depot.insertOrAssign(UnitType::tankGen3, k.held);
    const SellFormView view = sellFormView(*controller, true, {});
    EXPECT_EQ(view.key, tank);
    EXPECT_EQ(view.amount, k.amount);
    // With an empty choice the price is the reference price itself, so the command carries a
    // factor of 1.
    EXPECT_EQ(view.offer, GameCommand::offer(tank, k.amount, ref(tank)));
  }
}

TEST_F(BazaarTest, OnlyStocksWorthOfferingAreItemsTheMostValuableFirst) {
  // A reference price of 0.1 for steel: five units are worth half a million.
  s().market.prices[enumIndex(Good::steel)] = 0.1 / categoryShare(goodDef(Good::steel).category);
  own().stock[enumIndex(Good::steel)] = 5;
  // Oil dear enough that 0.8 of a unit is worth 8 million: still under one whole unit.
  s().market.prices[enumIndex(Good::oil)] = 10 / categoryShare(goodDef(Good::oil).category);
  // Together with steel this shows that value and quantity are separate conditions: steel has the
  // units but not the value, oil the value but not one unit.
  own().stock[enumIndex(Good::oil)] = 0.8;
  stockWorth(Good::iron, 200);
  stockWorth(Good::copper, 500);
  // Gold worth 0.9 million is left out as well, which leaves copper at 500 ahead of iron at 200,
  // although iron was stocked first.
  stockWorth(Good::gold, 0.9);
  EXPECT_EQ(bazaarItems(*controller, false),
            (std::vector<std::string>{goodKey(Good::copper), goodKey(Good::iron)}));
  EXPECT_TRUE(bazaarItems(*controller, true).empty());

  // Takes all goods away so that the form has no item; the depot has been empty since SetUp, so
  // the arms form needs no such step.
  own().stock.fill(0);
  const SellFormView empty = sellFormView(*controller, false, {});
  EXPECT_EQ(empty.empty, QStringLiteral("مخازنك فارغة. ابنِ مناجم ومصانع لتنتج ما تبيعه"));
  EXPECT_EQ(sellFormView(*controller, true, {}).empty,
            QStringLiteral("مستودعاتك فارغة من السلاح. اصنع سلاحاً لتبيعه"));
}

TEST_F(BazaarTest, ASellTileWidensForItsWholeNameAndAmount) {
  // The longest names and amounts in the millions; iron's short ones keep the tile's own width.
  for (Good good : {Good::phosphate, Good::fuel, Good::chemicals, Good::cement})
    own().stock[enumIndex(good)] = 8810;
  own().stock[enumIndex(Good::iron)] = 50;
  showBazaar(page, *controller);
  runFrame();
  auto* goods = findByName<Bazaar>(&app, QStringLiteral("bazaar-goods"));
  ASSERT_NE(goods, nullptr);
  findByName<QAbstractButton>(goods, QStringLiteral("bazaar-tab-sell"))->click();
  // Changing the tab rebuilds the page. The frame lays the new tiles out, and the deferred deletes
  // remove the old widgets, which a search by name could otherwise still find.
  runFrame();
  runDeferredDeletes();
  const QList<QWidget*> tiles =
      goods->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^sell-item-g:")));
  // One tile for each stocked good, which also guards the loop below against passing over an empty
  // list.
  ASSERT_EQ(tiles.size(), 5);
  for (QWidget* tile : tiles) {
    SCOPED_TRACE(tile->objectName().toStdString());
    // 92 is the least width. A tile may grow beyond it, and each line of text inside must get at
    // least the width it asks for, or it would be cut off.
    EXPECT_GE(tile->width(), 92);
    for (LineText* line : tile->findChildren<LineText*>())
      EXPECT_GE(line->width(), line->sizeHint().width()) << line->text().toStdString();
  }
  EXPECT_EQ(findByName<QWidget>(goods, QStringLiteral("sell-item-") + qtext(goodKey(Good::iron)))->width(),
            92);
}

TEST_F(BazaarTest, InfantrySpaceUnitsAndUnitsOfTheirOwnBuildingsAreNeverListed) {
  // Plenty of each barred type is held, so an empty list can only come from their type. The
  // carriers at 0 cover the other case: a depot entry that exists but holds nothing.
  own().depot.insertOrAssign(UnitType::infantry, 500);
  own().depot.insertOrAssign(UnitType::spySatellite, 3);
  own().depot.insertOrAssign(UnitType::icbm, 2);
  own().depot.insertOrAssign(UnitType::apc, 0);
  EXPECT_TRUE(bazaarItems(*controller, true).empty());
  own().depot.insertOrAssign(UnitType::apc, 4);
  own().depot.insertOrAssign(UnitType::fighterGen4, 1);
  // The order goes by the value of the whole holding, one fighter against four carriers. Working
  // it out from the catalogue keeps the test valid when costs change.
  const bool fighterFirst = unitDef(UnitType::fighterGen4).cost > 4 * unitDef(UnitType::apc).cost;
  const std::vector<std::string> items = bazaarItems(*controller, true);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0], fighterFirst ? unitKey(UnitType::fighterGen4) : unitKey(UnitType::apc));
}

TEST_F(BazaarTest, ThePriceSliderRunsFrom85To125PercentWithItsHints) {
  // Copper is the only stock, so every form below is about it. Its worth of 1000 makes the default
  // quarter worth 250, the sum on the button.
  const double held = stockWorth(Good::copper, 1000);
  EXPECT_DOUBLE_EQ(priceFactorAt(0), 0.85);
  EXPECT_DOUBLE_EQ(priceFactorAt(kPriceSteps), 1.25);
  // One step is one percent: 40 steps from 85 to 125 make 41 positions, and percent - 85 is the
  // step.
  EXPECT_EQ(kPriceSteps + 1, 41);
  // The rows sit on both sides of each border: 94 is still tempting and 95 near the market, 110
  // still near and 111 high.
  const struct {
    int percent;
    const char* hint;
  } cases[] = {
      {85, "سعر مغرٍ: يُباع بسرعة."},        {94, "سعر مغرٍ: يُباع بسرعة."}, {95, "سعر قريب من السوق."},
      {96, "سعر قريب من السوق."},          {110, "سعر قريب من السوق."},  {111, "سعر مرتفع: قد يتأخر البيع."},
      {125, "سعر مرتفع: قد يتأخر البيع."},
  };
  const std::string copper = goodKey(Good::copper);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.percent);
    // Goes from step to factor, and the view must lead back to the same step; a factor such as
    // 0.94 cut down instead of rounded could land one step lower.
    const SellFormView view = sellFormView(*controller, false, {.factor = priceFactorAt(k.percent - 85)});
    EXPECT_EQ(view.hint, qtext(k.hint));
    EXPECT_EQ(view.priceStep, k.percent - 85);
    EXPECT_TRUE(
        view.priceLine.endsWith(QStringLiteral(" (") + QString::number(k.percent) + QStringLiteral("%)")));
    EXPECT_NEAR(view.unitPrice, k.percent / 100.0 * ref(copper), 1e-9);
  }
  const SellFormView quarter = sellFormView(*controller, false, {});
  // Goods keep the fraction that weapons lose, so a quarter is exactly 0.25 of the stock.
  EXPECT_DOUBLE_EQ(quarter.amount, 0.25 * held);
  EXPECT_EQ(quarter.amountLine, qtext(goodAmount(Good::copper, 0.25 * held)) + QStringLiteral(" من ") +
                                    qtext(goodAmount(Good::copper, held)));
  EXPECT_EQ(quarter.button, QStringLiteral("اعرض للبيع مقابل ") + Fmt::money(250));
}

TEST_F(BazaarTest, SixOffersOfEitherKindBlockTheFormInBothMarkets) {
  const int me = s().player;
  // Both markets need something to sell, or the form would show its empty text and the limit could
  // not be told from it.
  stockWorth(Good::copper, 500);
  own().depot.insertOrAssign(UnitType::apc, 4);
  // Five offers, three of goods and two of weapons, are still allowed. The sixth blocks both
  // markets, as the limit counts the player's offers together.
  for (int i = 0; i < 3; ++i) offer(me, goodKey(Good::iron), 1, 1);
  for (int i = 0; i < 2; ++i) offer(me, unitKey(UnitType::apc), 1, 1);
  EXPECT_FALSE(sellFormView(*controller, false, {}).blocked);
  offer(me, unitKey(UnitType::apc), 1, 1);
  for (const bool arms : {false, true}) {
    SCOPED_TRACE(arms);
    const SellFormView view = sellFormView(*controller, arms, {});
    EXPECT_TRUE(view.blocked);
    EXPECT_EQ(view.button, QStringLiteral("لديك 6 عروض بالفعل"));
  }
}

TEST_F(BazaarTest, TheFormKeepsItsChoiceOnlyWhileTheItemIsStillOffered) {
  stockWorth(Good::copper, 500);
  stockWorth(Good::iron, 200);
  const std::vector<std::string> items = bazaarItems(*controller, false);
  ASSERT_EQ(items.size(), 2u);
  // Copper leads with 500, so items[1] is iron. Asking for it proves the choice is kept, since
  // falling back would give copper, as it does for gold, which is not held.
  EXPECT_EQ(sellFormView(*controller, false, {.key = items[1]}).key, items[1]);
  EXPECT_EQ(sellFormView(*controller, false, {.key = goodKey(Good::gold)}).key, items[0]);
  EXPECT_TRUE(sellFormView(*controller, false, {.key = items[1]}).items[1].selected);
}

// ---- The amount dialog ----------------------------------------------------------------------------

TEST(AmountDialog, TypedTextBecomesAnAmountWithinTheMaximum) {
  const struct {
    const char* name;
    const char* key;
    double maximum;
    QString typed;
    double amount;
  } cases[] = {
      {"a weapon drops the fraction", "u:tankGen3", 10, QStringLiteral("2.7"), 2},
      {"a good keeps it, grouped thousands", "g:oil", 5000, QStringLiteral("1,234.5"), 1234.5},
      {"then the maximum", "g:oil", 1000, QStringLiteral("1,234.5"), 1000},
      {"Arabic-Indic digits", "g:oil", 100, QStringLiteral("١٢"), 12},
      {"not a number", "g:oil", 100, QStringLiteral("abc"), 0},
      {"empty", "u:apc", 5, QString(), 0},
      {"a word around the number", "u:apc", 50, QStringLiteral("12 قطعة"), 12},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    AmountDialogState state(k.key, k.maximum, 2);
    // The dialog starts at the maximum, so each row also shows that typing replaces that amount,
    // even with text that is no number and counts as 0.
    EXPECT_EQ(state.current(), k.maximum);
    state.type(k.typed);
    EXPECT_DOUBLE_EQ(state.current(), k.amount);
    EXPECT_EQ(state.confirmable(), k.amount > 0);
  }
}

// put() returns the new text for the field, or nothing when the amount came from typing; writing
// back then would change the text under the player's cursor.
TEST(AmountDialog, PuttingAnAmountRewritesTheFieldUnlessItWasTyped) {
  // From 100 on no decimals are shown, below that two: 123.456 gives 123 and 99.456 gives 99.46.
  // Amounts outside the range are brought into it, 900 to 500 and -4 to 0.
  const struct {
    const char* key;
    double maximum;
    double put;
    const char* field;
  } cases[] = {
      {"u:apc", 20, 7.9, "7"},    {"g:oil", 500, 123.456, "123"}, {"g:oil", 500, 99.456, "99.46"},
      {"g:oil", 500, 900, "500"}, {"g:oil", 500, -4, "0.00"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.field);
    AmountDialogState state(k.key, k.maximum, 1);
    EXPECT_EQ(state.put(k.put), QLatin1String(k.field));
    EXPECT_EQ(state.put(k.put, true), std::nullopt);
  }
  EXPECT_EQ(bazaarAmount(true, 3.99), QStringLiteral("3"));
  EXPECT_EQ(bazaarAmount(false, 100), QStringLiteral("100"));
  EXPECT_EQ(bazaarAmount(false, 2.5), QStringLiteral("2.50"));
  // A maximum of zero must still give the slider a valid position, and there is nothing to
  // confirm.
  AmountDialogState empty("g:oil", 0, 1);
  EXPECT_EQ(empty.position(), 0);
  EXPECT_FALSE(empty.confirmable());
}

TEST_F(BazaarTest, TheDialogsSliderAndFieldWriteOneAmount) {
  // The outer optional tells whether the callback ran, the inner one what it brought: an amount,
  // or nothing after a cancel.
  std::optional<std::optional<double>> answer;
  askAmount(page, *controller, "g:oil", QStringLiteral("تم"), QStringLiteral("كم تعرض للبيع؟"), 500, 2,
            [&](std::optional<double> amount) { answer = amount; });
  runFrame();
  auto* dialog = findByName<DialogRoute>(&app, QStringLiteral("amount-dialog"));
  ASSERT_NE(dialog, nullptr);
  auto* field = findByName<QLineEdit>(dialog, QStringLiteral("amount-field"));
  auto* slider = findByName<QSlider>(dialog, QStringLiteral("amount-slider"));
  auto* summary = findByName<QLabel>(dialog, QStringLiteral("amount-summary"));
  auto* confirm = findByName<QAbstractButton>(dialog, QStringLiteral("amount-confirm"));
  ASSERT_TRUE(field && slider && summary && confirm);
  EXPECT_EQ(field->text(), QStringLiteral("500"));
  EXPECT_EQ(findByName<QLabel>(dialog, QStringLiteral("amount-available"))->text(),
            QStringLiteral("المتاح ") + qtext(goodAmount(Good::oil, 500)));

  // A tenth of the way along a maximum of 500 is 50, which is under 100 and so shows two decimals.
  slider->setValue(slider->maximum() / 10);
  EXPECT_EQ(field->text(), QStringLiteral("50.00"));
  // The typed 9999 stays in the field although the amount is held to 500. The summary, 500 at a
  // price of 2, and the slider at its end show the amount that counts.
  field->setText(QStringLiteral("9999"));
  EXPECT_EQ(field->text(), QStringLiteral("9999"));
  EXPECT_EQ(summary->text(), qtext(goodAmount(Good::oil, 500)) + QStringLiteral(" = ") + Fmt::money(1000));
  EXPECT_EQ(slider->value(), slider->maximum());
  // Text that is no number makes the amount 0 and locks the button; the next valid entry must
  // unlock it again.
  field->setText(QStringLiteral("abc"));
  EXPECT_FALSE(confirm->isEnabled());
  field->setText(QStringLiteral("12.5"));
  ASSERT_TRUE(confirm->isEnabled());
  confirm->click();
  runFrame();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, 12.5);

  // Cleared so that the second callback can be told from the first.
  answer.reset();
  askAmount(page, *controller, "u:apc", QStringLiteral("اشترِ"), QStringLiteral("شراء"), 3, 2,
            [&](std::optional<double> amount) { answer = amount; });
  runFrame();
  // The first dialog bears the same object name, so it has to be gone before the next search or
  // the old one might be found.
  runDeferredDeletes();
  auto* again = findByName<DialogRoute>(&app, QStringLiteral("amount-dialog"));
  ASSERT_NE(again, nullptr);
  findByName<QAbstractButton>(again, QStringLiteral("amount-cancel"))->click();
  runFrame();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, std::nullopt);
}

// ---- The sheet offscreen --------------------------------------------------------------------------

TEST_F(BazaarTest, TheSheetBuysThroughTheAmountDialogAndListsFromItsSellTab) {
  // One foreign copper offer to buy from and an own stock of iron to sell, so both halves of the
  // test have their material from the start.
  const std::string copper = goodKey(Good::copper);
  const std::int64_t id = offer(country::baltora, copper, 40, 0.95).id;
  stockWorth(Good::iron, 600);
  // Asks for arms and lands together; the sheet must open on browse and show neither the lands
  // tab, the chips nor the copper offer.
  showBazaar(page, *controller, true, true);
  runFrame();
  auto* arms = findByName<Bazaar>(&app, QStringLiteral("bazaar-arms"));
  ASSERT_NE(arms, nullptr);
  EXPECT_EQ(arms->state().tab, BazaarSheetTab::browse);
  EXPECT_TRUE(arms->findChildren<QWidget*>(QStringLiteral("bazaar-tab-lands")).isEmpty());
  EXPECT_TRUE(arms->findChildren<QWidget*>(QStringLiteral("bazaar-kinds")).isEmpty());
  EXPECT_TRUE(arms->findChildren<QWidget*>(QStringLiteral("offer-buy-") + QString::number(id)).isEmpty());
  // Closes the arms sheet and lets its widgets go, so the searches below meet only the materials
  // sheet.
  for (SheetRoute* sheet : app.findChildren<SheetRoute*>()) sheet->close();
  runFrame();
  runDeferredDeletes();

  showBazaar(page, *controller);
  runFrame();
  auto* goods = findByName<Bazaar>(&app, QStringLiteral("bazaar-goods"));
  ASSERT_NE(goods, nullptr);
  ASSERT_NE(findByName<QWidget>(goods, QStringLiteral("bazaar-tab-lands")), nullptr);
  ASSERT_NE(findByName<QWidget>(goods, QStringLiteral("bazaar-kinds")), nullptr);
  auto* buy = findByName<QAbstractButton>(goods, QStringLiteral("offer-buy-") + QString::number(id));
  ASSERT_NE(buy, nullptr);
  buy->click();
  runFrame();
  auto* dialog = findByName<DialogRoute>(&app, QStringLiteral("amount-dialog"));
  ASSERT_NE(dialog, nullptr);
  // Buys 15 of the 40 units. The player held no copper, so the stock becomes 15 and the offer
  // stays in the world with 25.
  findByName<QLineEdit>(dialog, QStringLiteral("amount-field"))->setText(QStringLiteral("15"));
  findByName<QAbstractButton>(dialog, QStringLiteral("amount-confirm"))->click();
  runFrame();
  runDeferredDeletes();
  EXPECT_DOUBLE_EQ(own().stock[enumIndex(Good::copper)], 15);
  ASSERT_FALSE(s().offers.empty());
  EXPECT_DOUBLE_EQ(s().offers.front().quantity, 25);

  // Read after the purchase, because the copper just bought is now an item too and may change
  // which one comes first.
  const std::string first = bazaarItems(*controller, false).front();
  const double held = bazaar().available(s().player, first);
  // The Bazaar widget outlives a change of tab, so goods stays valid, but the controls inside are
  // rebuilt and are searched for again after each step.
  findByName<QAbstractButton>(goods, QStringLiteral("bazaar-tab-sell"))->click();
  runFrame();
  runDeferredDeletes();
  ASSERT_NE(findByName<QWidget>(goods, QStringLiteral("sell-list")), nullptr);
  EXPECT_EQ(goods->state().tab, BazaarSheetTab::sell);
  // Sends the form as it stands, a quarter of the first item at the reference price. The sheet
  // then moves to the player's own offers by itself.
  findByName<QAbstractButton>(goods, QStringLiteral("sell-offer"))->click();
  runFrame();
  runDeferredDeletes();
  EXPECT_EQ(goods->state().tab, BazaarSheetTab::mine);
  // Listing takes the goods out of the available stock at once, not only when someone buys, so
  // three quarters are left.
  EXPECT_DOUBLE_EQ(bazaar().available(s().player, first), 0.75 * held);
  // New offers go to the end of the world's list, so the last one is the one just made, and its
  // cancel button must already be on the tab.
  EXPECT_EQ(s().offers.back().seller, s().player);
  EXPECT_EQ(s().offers.back().item, first);
  EXPECT_NE(
      findByName<QWidget>(goods, QStringLiteral("offer-cancel-") + QString::number(s().offers.back().id)),
      nullptr);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
