// The world economy on the fixture world: the effect chips of a crisis answer,
// the answer's name, the distance of a price from its base, the sheet's
// figures, energy sentence, commodity lines, running and past crises, the
// crisis card in both forms with its answer tiles, the dashboard card's pills,
// and the sheet and card built offscreen with their controls found by name.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/economy/world_economy_sheet.h"
#include "game/guidance_fixture.h"
#include "ui/format.h"

#include "engine/core/sim.h"
#include "engine/economy/crisis_system.h"
#include "engine/economy/economy_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/events_state.h"
#include "rules/crises.h"
#include "rules/goods.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::runDeferredDeletes;
using test::runFrame;

// The tables below keep their Arabic texts as plain char pointers, and this decodes them from
// UTF-8 at the moment of comparison.
QString weQ(const char* text) {
  return QString::fromUtf8(text);
}

// The result refers to an entry in the crisis definition and is not a copy. An unknown id records
// a failure that does not stop the test, then returns the first option so that the caller still
// has a valid reference.
const CrisisOption& weOption(CrisisKind kind, std::string_view id) {
  for (const CrisisOption& o : crisisDef(kind).options)
    if (o.id == id) return o;
  ADD_FAILURE() << "no option " << id;
  return crisisDef(kind).options.front();
}

TEST(CrisisChips, ModifiersThenApprovalStabilityAndReputationEachWithItsSignAndColour) {
  // The flag in a chip tells whether the change is good for the country, not whether it is
  // positive: inflation at -0.02 is good and corruption at +4 is bad. Most keys hold fractions, so
  // 0.15 reads +15%, while approval, corruption and stability hold points and 5.0 reads +5. Chips
  // keep the order in which the modifiers are listed, and a key without a label counts a rise as
  // good.
  const struct {
    const char* name;
    ModifierMap modifiers;
    // The order here is that of the arguments, with reputation before stability, but the chips
    // come out as approval, stability, reputation. The values 5, -3 and 4 therefore give +5, +4
    // and -3.
    double approval, reputation, stability;
    std::vector<CrisisChip> chips;
  } cases[] = {
      {"a fall of a cost key is good", {{"inflation", -0.02}}, 0, 0, 0, {{weQ("تضخم -2.0%"), true}}},
      {"a rise of a cost key is bad", {{"inflation", 0.03}}, 0, 0, 0, {{weQ("تضخم +3.0%"), false}}},
      {"a rise of income is good", {{"tradeIncome", 0.15}}, 0, 0, 0, {{weQ("دخل التصدير +15%"), true}}},
      {"a cheaper import is good", {{"importCost", -0.15}}, 0, 0, 0, {{weQ("تكلفة الاستيراد -15%"), true}}},
      {"points keys are whole numbers",
       {{"approval", 5.0}, {"corruption", 4.0}, {"stability", -2.0}},
       0,
       0,
       0,
       {{weQ("رضا +5"), true}, {weQ("فساد +4"), false}, {weQ("استقرار -2"), false}}},
      {"one-decimal percent keys",
       {{"gdpGrowth", -0.012}, {"subsidySpend", 0.015}, {"unemployment", -0.012}, {"popGrowth", 0.004}},
       0,
       0,
       0,
       {{weQ("نمو -1.2%"), false},
        {weQ("إنفاق الدعم +1.5%"), false},
        {weQ("بطالة -1.2%"), true},
        {weQ("نمو السكان +0.4%"), true}}},
      {"a key without a label shows itself", {{"oddKey", 0.1}}, 0, 0, 0, {{weQ("oddKey +10%"), true}}},
      {"the changes follow the modifiers, approval first",
       {{"researchSpeed", 0.05}},
       5,
       -3,
       4,
       {{weQ("سرعة الأبحاث +5%"), true},
        {weQ("رضا +5"), true},
        {weQ("استقرار +4"), true},
        {weQ("سمعة -3"), false}}},
      {"zero changes give no chip", {}, 0, 0, 0, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(crisisChips(c.modifiers, c.approval, c.reputation, c.stability), c.chips) << c.name;
}

TEST(CrisisAnswer, NoAnswerNoneAKnownAndAnUnknownOption) {
  // Responses are keyed by country. Country 1 gets no entry at all, while country 2 has the stored
  // answer "none", and both must read as having taken no action.
  Crisis crisis{.id = 1, .kind = CrisisKind::oilShock};
  crisis.responses.insertOrAssign(2, "none");
  crisis.responses.insertOrAssign(3, "reserves");
  // This id matches no option of the oil shock, so the id itself is shown in place of a name.
  crisis.responses.insertOrAssign(4, "gone");
  const struct {
    int country;
    QString name;
  } cases[] = {
      {1, weQ("لم تتخذ إجراءً")},
      {2, weQ("لم تتخذ إجراءً")},
      {3, qtext(weOption(CrisisKind::oilShock, "reserves").name)},
      {4, weQ("gone")},
  };
  for (const auto& c : cases) EXPECT_EQ(crisisAnswerName(crisis, c.country), c.name) << c.country;
}

TEST(PriceShift, NormalWithinOnePercentRedAndGreenBeyondFive) {
  // x is the distance from the base price as a fraction. Text and colour change at different
  // distances: 0.03 already reads +3% but stays grey. Exactly 0.05 is still grey on both sides,
  // 0.06 turns red for a dearer good and -0.06 turns green for a cheaper one.
  const struct {
    double x;
    const char* text;
    unsigned int color;
  } cases[] = {
      {0.009, "طبيعي", Kit::grey}, {0.005, "طبيعي", Kit::grey}, {-0.009, "طبيعي", Kit::grey},
      {0.03, "+3%", Kit::grey},    {0.04, "+4%", Kit::grey},    {0.05, "+5%", Kit::grey},
      {0.06, "+6%", Kit::red},     {0.08, "+8%", Kit::red},     {0.35, "+35%", Kit::red},
      {-0.05, "-5%", Kit::grey},   {-0.06, "-6%", Kit::green},  {-0.08, "-8%", Kit::green},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(priceShiftText(c.x), weQ(c.text)) << c.x;
    EXPECT_EQ(priceShiftColor(c.x), c.color) << c.x;
  }
}

class WorldEconomyTest : public test::GuidanceTest {
 protected:
  void SetUp() override {
    GuidanceTest::SetUp();
    // The state is edited first and then moved into open(). After that the local variable is
    // spent, and further changes go through the controller's state.
    GameState state = fixtureState();
    // With today at 400, a crisis made by add() starts on day 390, and one given an end of -5
    // finished on day 395.
    state.day = 400;
    state.crises.clear();
    // An empty history makes world inflation read 3.0%, the figure that the dashboard tests below
    // count on.
    state.inflationHistory.clear();
    open(std::move(state));
    // Every price at its base, and no trade: a calm world.
    for (Good good : eraGoods()) setPrice(good, 0);
    // Running shocks and the fixture's own trade are removed after the prices are reset, so a test
    // sees just the movements it sets up itself.
    s().market.shocks.clear();
    own().traded = {};
  }
  // This is the live state. An edit made through it shows in the next view that is computed,
  // whereas a widget already built has to be told through refresh().
  GameState& s() { return controller->stateForTests(); }
  CrisisSystem& crises() { return controller->simForTests().crisis(); }
  // x is a fraction of the base price, so 0.06 on a base of 100 gives 106. It is the same measure
  // that the price shift texts and colours start from.
  void setPrice(Good good, double x) { s().market.prices[enumIndex(good)] = goodDef(good).price * (1 + x); }
  /// A crisis of `kind` ending `end` days from today, stored and returned.
  Crisis& add(CrisisKind kind, std::int64_t end, double severity = 1) {
    // Taking the id from the state's own counter keeps it distinct from others drawn from there.
    // An end of 0 means the crisis ends today, and a negative one means it is already over.
    s().crises.push_back(Crisis{
        .id = s().nextId++, .kind = kind, .start = s().day - 10, .end = s().day + end, .severity = severity});
    // The reference points into the crisis list, so a later add() may leave it dangling. Tests
    // that need an earlier crisis after adding another keep its id or a copy.
    return s().crises.back();
  }
  template <class T = QWidget>
  T* find(QWidget* root, const QString& name) {
    // A replaced widget stays a child of its parent until its deferred delete has run. Without
    // this step the search could find the old widget under the same name.
    runDeferredDeletes();
    return test::findByName<T>(root, name);
  }
  QString text(QWidget* root, const QString& name) {
    // An absent label reads as empty text, which then fails against the expected words.
    auto* label = find<QLabel>(root, name);
    return label ? label->text() : QString();
  }
};

TEST_F(WorldEconomyTest, WorldInflationAndItsLineFollowTheMonthlyHistory) {
  // The newest month is the last entry, so 0.04 followed by 0.05 reads 5.0%. The line needs at
  // least three months: two points still give the figure but no line.
  const struct {
    std::vector<double> history;
    const char* world;
    bool line;
  } cases[] = {
      {{}, "3.0%", false},
      {{0.041}, "4.1%", false},
      {{0.04, 0.05}, "5.0%", false},
      {{0.04, 0.05, 0.062}, "6.2%", true},
  };
  for (const auto& c : cases) {
    s().inflationHistory = c.history;
    const WorldEconomyView view = worldEconomyView(*controller);
    EXPECT_EQ(view.world, weQ(c.world)) << c.history.size();
    // Where no line is due, the view's history must be empty, not just short.
    EXPECT_EQ(view.history, c.line ? c.history : std::vector<double>{}) << c.history.size();
  }
}

TEST_F(WorldEconomyTest, OwnInflationIsRedOnlyAboveTheWorlds) {
  s().inflationHistory = {0.03, 0.04, 0.05};
  // World inflation is the last entry, 0.05. An equal own figure is still green, and red begins
  // above it.
  const struct {
    double mine;
    unsigned int color;
  } cases[] = {{0.049, Kit::green}, {0.05, Kit::green}, {0.051, Kit::red}};
  for (const auto& c : cases) {
    own().inflation = c.mine;
    const WorldEconomyView view = worldEconomyView(*controller);
    EXPECT_EQ(view.mine, Fmt::pct(c.mine)) << c.mine;
    EXPECT_EQ(view.mineColor, c.color) << c.mine;
  }
}

TEST_F(WorldEconomyTest, TheLedgersImportedInflationWinsOverTheEngines) {
  s().inflationHistory = {0.08};  // the engine's own figure is well above zero
  // The engine's figure has to be clearly above zero, or the first expectation could pass on a
  // text that merely reads as zero.
  ASSERT_GT(crises().importedInflation(s().player), 0.001);
  EXPECT_EQ(worldEconomyView(*controller).imported,
            Fmt::pct(crises().importedInflation(s().player), 1, true));
  // The negative entry has the opposite sign to the engine's figure, so the text can come only
  // from the ledger.
  own().ledger.insertOrAssign("importedInflation", -0.004);
  EXPECT_EQ(worldEconomyView(*controller).imported, weQ("-0.4%"));
  own().ledger.insertOrAssign("importedInflation", 0.012);
  EXPECT_EQ(worldEconomyView(*controller).imported, weQ("+1.2%"));
}

TEST_F(WorldEconomyTest, TheEnergySentenceFollowsTheImportShareWithBothBoundsBalanced) {
  // With a product of 365 000 and oil at 1 a unit, a share of s is s × 1000 / (oil's trade share) units a
  // day.
  own().gdp = 365'000;
  s().market.prices[enumIndex(Good::oil)] = 1;
  // The 1000 is the product of one day, 365 000 / 365. If the trade share were 0.5, perShare would
  // be 2000 and a share of 0.003 would need 6 units: 6 × 1 × 0.5 / 1000 = 0.003.
  const double perShare = 1000 / categoryShare(goodDef(Good::oil).category);
  // The balanced band is not symmetric: it reaches up to 0.003 for imports but down to -0.004 for
  // exports. Both ends belong to it, and the sentence changes at 0.0031 and -0.0041.
  const struct {
    double share;
    bool bound;
    const char* sentence;
  } cases[] = {
      {0.003, true, "دولتك متوازنة تقريباً في الطاقة."},
      {-0.004, true, "دولتك متوازنة تقريباً في الطاقة."},
      {0, true, "دولتك متوازنة تقريباً في الطاقة."},
      {0.0031, false, "دولتك تستورد الطاقة: كل ارتفاع في النفط والغاز يرفع تضخمك ويستنزف خزينتك."},
      {-0.0041, false, "دولتك تصدّر الطاقة: ارتفاع النفط والغاز يملأ خزينتك."},
  };
  for (const auto& c : cases) {
    // Oil is the one good given any trade here, since the set-up cleared the rest, so the share of
    // the four energy goods is oil's share alone. A positive amount is an import and a negative
    // one an export.
    own().traded[enumIndex(Good::oil)] = c.share * perShare;
    const double share = crises().importShare(s().player, {Good::oil, Good::gas, Good::fuel, Good::coal});
    if (c.bound)
      ASSERT_EQ(share, c.share);  // the bound itself, not a hair beside it
    else
      ASSERT_NEAR(share, c.share, 1e-9);
    EXPECT_EQ(worldEconomyView(*controller).energy, weQ(c.sentence)) << c.share;
  }
}

// 1200 trades no oil, gas or fuel: its world prices were headed by rows of "نفط" and "وقود ومشتقات".
TEST_F(WorldEconomyTest, PriceRowsAreTheGoodsTheEraTrades) {
  struct Case {
    const char* scenario;
    std::vector<Good> goods;
  };
  const Case cases[] = {
      {"world2026", {Good::oil, Good::gas, Good::food, Good::gold, Good::fuel, Good::copper}},
      {"medieval1200", {Good::food, Good::gold, Good::copper}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.scenario);
    // Opening another scenario replaces the state made in the set-up, including its reset prices,
    // so this test compares the goods alone.
    open(fixtureState(k.scenario));
    std::vector<Good> goods;
    for (const PriceRowView& row : worldEconomyView(*controller).prices) goods.push_back(row.good);
    // Comparing whole vectors checks the order of the rows as well as their presence.
    EXPECT_EQ(goods, k.goods);
  }
}

TEST_F(WorldEconomyTest, PriceRowsReadTheWorldPriceAndDrawAtMostTheLast26Weeks) {
  setPrice(Good::gas, 0.009);
  setPrice(Good::food, 0.04);
  setPrice(Good::gold, 0.06);
  setPrice(Good::fuel, -0.06);
  // Each week's value is its own index, so the last 26 of the 104 are 78 to 103. A line cut from
  // the wrong end or one week off would not match.
  std::vector<double> longer(104);
  for (std::size_t i = 0; i < longer.size(); ++i) longer[i] = static_cast<double>(i);
  s().market.history[enumIndex(Good::oil)] = longer;
  // Two weeks are too few for a line, so gas expects none, while food with three gets one.
  s().market.history[enumIndex(Good::gas)] = {1, 2};
  s().market.history[enumIndex(Good::food)] = {1, 2, 3};
  const WorldEconomyView view = worldEconomyView(*controller);
  // The loop below indexes the rows, so a wrong count must stop the test here.
  ASSERT_EQ(view.prices.size(), 6u);
  const struct {
    Good good;
    const char* value;
    unsigned int color;
    std::vector<double> line;
  } cases[] = {
      {Good::oil, "طبيعي", Kit::grey, std::vector<double>(longer.end() - 26, longer.end())},
      {Good::gas, "طبيعي", Kit::grey, {}},
      {Good::food, "+4%", Kit::grey, {1, 2, 3}},
      {Good::gold, "+6%", Kit::red, {}},
      {Good::fuel, "-6%", Kit::green, {}},
      {Good::copper, "طبيعي", Kit::grey, {}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const PriceRowView& row = view.prices[i];
    EXPECT_EQ(row.good, c.good) << i;
    EXPECT_EQ(row.name, qtext(goodDef(c.good).name)) << i;
    EXPECT_EQ(row.value, weQ(c.value)) << i;
    EXPECT_EQ(row.color, c.color) << i;
    EXPECT_EQ(row.line, c.line) << i;
  }
}

TEST_F(WorldEconomyTest, NoCrisisIsCalmWithNoPastSection) {
  const WorldEconomyView view = worldEconomyView(*controller);
  EXPECT_TRUE(view.calm);
  EXPECT_EQ(view.crisesTitle, weQ("لا أزمات حالياً"));
  EXPECT_TRUE(view.active.empty());
  EXPECT_TRUE(view.past.empty());
}

TEST_F(WorldEconomyTest, ACrisisEndingTodayRunsAndOnlyTheFourLastFinishedArePastNewestFirst) {
  // Seven crises with the same end day are added, so newest first can only follow their place in
  // the list. Entries 6, 5, 4 and 3 remain: the second oil shock, the metals boom, the food crisis
  // and the pandemic. The first three drop out.
  const CrisisKind kinds[] = {CrisisKind::oilShock, CrisisKind::inflationWave, CrisisKind::financialCrash,
                              CrisisKind::pandemic, CrisisKind::foodCrisis,    CrisisKind::metalsBoom,
                              CrisisKind::oilShock};
  for (CrisisKind kind : kinds) add(kind, -5);
  // The metals boom has the stored answer "none" and the food crisis before it has no answer, yet
  // both lines must read the same.
  s().crises[5].responses.insertOrAssign(s().player, "none");
  s().crises[6].responses.insertOrAssign(s().player, "reserves");
  // It is added after the loop, so no later add() can invalidate the reference. Its end equals
  // today, which still counts as running.
  const Crisis& today = add(CrisisKind::foodCrisis, 0);
  const WorldEconomyView view = worldEconomyView(*controller);
  EXPECT_FALSE(view.calm);
  EXPECT_EQ(view.crisesTitle, weQ("الأزمات الجارية"));
  EXPECT_EQ(view.active, std::vector<std::int64_t>{today.id});
  // This builds the expected line from the crisis definition, so a renamed crisis does not break
  // the test.
  const auto line = [](CrisisKind kind, const QString& answer) {
    return QStringLiteral("• ") + qtext(crisisDef(kind).name) + QStringLiteral(" — ردك: ") + answer;
  };
  const std::vector<QString> past = {
      line(CrisisKind::oilShock, qtext(weOption(CrisisKind::oilShock, "reserves").name)),
      line(CrisisKind::metalsBoom, weQ("لم تتخذ إجراءً")),
      line(CrisisKind::foodCrisis, weQ("لم تتخذ إجراءً")),
      line(CrisisKind::pandemic, weQ("لم تتخذ إجراءً")),
  };
  EXPECT_EQ(view.past, past);
}

TEST_F(WorldEconomyTest, TheCrisisCardShowsDaysShiftsAndTheAnswerOrTheOptions) {
  // The severity of 1.2 scales the price shifts, so a card that showed the plain definition would
  // fail.
  const Crisis& today = add(CrisisKind::financialCrash, 0, 1.2);
  const CrisisCardView full = crisisCardView(*controller, today, false);
  EXPECT_EQ(full.days, weQ("0 يوماً"));
  EXPECT_EQ(full.name, qtext(crisisDef(CrisisKind::financialCrash).name));
  // gold +55, oil -30, steel -20, copper -25, electronics -15, each × 1.2 and all grey.
  std::vector<CrisisChip> shifts;
  // Each shift is multiplied by the severity and rounded to a whole percent: 55 × 1.2 gives 66 and
  // -30 × 1.2 gives -36. The plus is added by hand, because the number brings its own minus.
  for (const auto& [good, shift] : crisisDef(CrisisKind::financialCrash).priceShifts)
    shifts.push_back({qtext(goodDef(good).name) + u' ' + (shift > 0 ? QStringLiteral("+") : QString()) +
                          QString::number(std::llround(shift * 1.2)) + u'%',
                      false, true});
  EXPECT_EQ(full.shifts, shifts);
  ASSERT_GE(shifts.size(), 2u);
  // The loop above repeats the formula, so these two written-out results tie it to fixed numbers.
  EXPECT_EQ(shifts[0].text, qtext(goodDef(Good::gold).name) + QStringLiteral(" +66%"));
  EXPECT_EQ(shifts[1].text, qtext(goodDef(Good::oil).name) + QStringLiteral(" -36%"));
  EXPECT_FALSE(full.answer);
  // The full card lists the options themselves, so the button that leads to choosing belongs to
  // the compact card alone.
  EXPECT_FALSE(full.choose);
  std::vector<QString> offered;
  // The tiles must match the engine's offer in both content and order.
  for (const CrisisOption* o : crises().optionsFor(s().player, today)) offered.push_back(qtext(o->id));
  std::vector<QString> shown;
  for (const OptionTileView& o : full.options) shown.push_back(o.id);
  EXPECT_EQ(shown, offered);

  // From here on the reference to the first crisis may no longer be valid, and it is not used
  // again.
  const Crisis& later = add(CrisisKind::oilShock, 30);
  const CrisisCardView compact = crisisCardView(*controller, later, true);
  EXPECT_EQ(compact.days, weQ("30 يوماً"));
  EXPECT_TRUE(compact.shifts.empty());
  EXPECT_TRUE(compact.choose);
  EXPECT_TRUE(compact.options.empty());

  // Once an answer is stored, the compact and the full card agree: both show it, and neither
  // offers a choice.
  s().crises.back().responses.insertOrAssign(s().player, "subsidy");
  const QString answer = QStringLiteral("ردك: ") + qtext(weOption(CrisisKind::oilShock, "subsidy").name);
  for (bool small : {true, false}) {
    const CrisisCardView answered = crisisCardView(*controller, s().crises.back(), small);
    EXPECT_EQ(answered.answer, answer) << small;
    EXPECT_FALSE(answered.choose) << small;
    EXPECT_TRUE(answered.options.empty()) << small;
  }
}

TEST_F(WorldEconomyTest, OptionTilesCarryTheirCostGoldIncomeAndTheEnginesBlocker) {
  // Both crises are copied, because adding the second may move the first within the list.
  const Crisis oil = add(CrisisKind::oilShock, 30);
  const Crisis crash = add(CrisisKind::financialCrash, 30);
  own().gdp = 100'000;
  // An empty gold reserve is what makes the sale unsuitable in the last case. The reserve is
  // filled further down to test the income.
  own().stock[enumIndex(Good::gold)] = 0;
  // The treasury of 400 exactly covers the cost and 399 is one short, so the bound itself counts
  // as affordable. A cost chip is marked bad and an income chip good. The income chip stays even
  // when there is nothing to sell and reads zero.
  const struct {
    const char* name;
    CrisisKind kind;
    const char* option;
    double treasury;
    std::vector<CrisisChip> head;  // the chips before the modifiers'
    const char* button;
  } cases[] = {
      {"a free option has no cost chip", CrisisKind::oilShock, "subsidy", 0, {}, "اعتمد"},
      {"a cost within the treasury",
       CrisisKind::oilShock,
       "reserves",
       400,
       {{QStringLiteral("تكلفة ") + Fmt::money(400), false}},
       "اعتمد"},
      {"a short treasury",
       CrisisKind::oilShock,
       "reserves",
       399,
       {{QStringLiteral("تكلفة ") + Fmt::money(400), false}},
       "يحتاج 400 مليون في الخزينة"},
      // Without gold the option does not suit the country: the engine's reason stands on the button.
      {"gold sold from an empty reserve",
       CrisisKind::financialCrash,
       "sellGold",
       0,
       {{QStringLiteral("دخل ") + Fmt::money(0), true}},
       "هذا الخيار لا يناسب دولتك"},
  };
  for (const auto& c : cases) {
    own().treasury = c.treasury;
    const CrisisOption& option = weOption(c.kind, c.option);
    const OptionTileView view =
        optionTileView(*controller, c.kind == CrisisKind::oilShock ? oil : crash, option);
    // The cost or income chip comes first, and the option's own effects follow in the order that
    // crisisChips gives them.
    std::vector<CrisisChip> chips = c.head;
    for (CrisisChip& chip :
         crisisChips(option.modifiers, option.approval, option.reputation, option.stability))
      chips.push_back(chip);
    EXPECT_EQ(view.chips, chips) << c.name;
    EXPECT_EQ(view.button, weQ(c.button)) << c.name;
    // The tile is enabled exactly when its button carries the accept text; otherwise the text is
    // the reason. The string_view makes this compare characters, where two plain char pointers
    // would compare addresses.
    EXPECT_EQ(view.enabled, std::string_view(c.button) == "اعتمد") << c.name;
  }
  // The income of selling 60 % of the reserve at 90 % of the gold price.
  own().stock[enumIndex(Good::gold)] = 10;
  const OptionTileView gold =
      optionTileView(*controller, crash, weOption(CrisisKind::financialCrash, "sellGold"));
  ASSERT_FALSE(gold.chips.empty());
  // 0.6 × 0.9 is the 0.54 here, so a reserve of 10 brings in 5.4 times the price of one unit.
  EXPECT_EQ(gold.chips.front().text,
            QStringLiteral("دخل ") + Fmt::money(10 * controller->sim().economy().price(Good::gold) * 0.54));
}

TEST_F(WorldEconomyTest, TheDashboardPillsReadPricesAndTheDistanceFromWorldInflation) {
  const struct {
    double oil;
    double mine;  // points above world inflation
    const char* oilText;
    unsigned int oilColor;
    const char* mineText;
    unsigned int mineColor;
  } cases[] = {
      {0.005, 0.06, "طبيعي", Kit::grey, "+6%", Kit::red},
      {0.03, -0.06, "+3%", Kit::grey, "-6%", Kit::green},
      {0.08, 0, "+8%", Kit::red, "طبيعي", Kit::grey},
      {-0.08, 0.02, "-8%", Kit::green, "+2%", Kit::grey},
  };
  for (const auto& c : cases) {
    setPrice(Good::oil, c.oil);
    // World inflation is 0.03 because the history is empty. The pill shows the difference in
    // points, not a ratio: 0.09 against 0.03 reads +6%. It follows the same colour bounds as the
    // prices, so +2% stays grey.
    own().inflation = 0.03 + c.mine;
    const WorldEconomyCardView view = worldEconomyCardView(*controller);
    EXPECT_EQ(view.world, weQ("تضخم العالم 3.0%"));
    // The pills are read by index next, so their number has to be right first.
    ASSERT_EQ(view.pills.size(), 4u);
    EXPECT_EQ(view.pills[0], (EconomyPill{weQ("النفط"), weQ(c.oilText), c.oilColor})) << c.oil;
    EXPECT_EQ(view.pills[1], (EconomyPill{weQ("الذهب"), weQ("طبيعي"), Kit::grey}));
    EXPECT_EQ(view.pills[2], (EconomyPill{weQ("الغذاء"), weQ("طبيعي"), Kit::grey}));
    EXPECT_EQ(view.pills[3], (EconomyPill{weQ("تضخمك"), weQ(c.mineText), c.mineColor})) << c.mine;
    EXPECT_TRUE(view.crises.empty());
  }
}

TEST_F(WorldEconomyTest, TheSheetBuildsCalmAndThenWithACrisisToAnswer) {
  // The page is the parent and owns the sheet. The same sheet is kept through the whole test,
  // which shows that it updates in place when a crisis arrives and when it is answered.
  auto* calm = new WorldEconomy(*controller, page);
  calm->resize(480, 900);
  calm->show();
  runFrame();
  EXPECT_EQ(text(calm, QStringLiteral("world-calm")),
            weQ("الأسواق هادئة الآن، لكن الأزمات تأتي فجأة. خزينة ممتلئة واقتصاد متنوع أفضل حماية."));
  EXPECT_EQ(calm->findChild<QWidget*>(QStringLiteral("world-past-title")), nullptr);
  // The inflation history is empty, so there are too few months for a line.
  EXPECT_EQ(calm->findChild<QWidget*>(QStringLiteral("world-inflation-line")), nullptr);
  for (Good good : kWorldPriceGoods) {
    EXPECT_NE(find(calm, QStringLiteral("price-row-") + qtext(toName(good))), nullptr) << toName(good);
    // Every name fits its column whole ("وقود ومشتقات" is the longest).
    auto* name =
        find<QLabel>(calm, QStringLiteral("price-row-") + qtext(toName(good)) + QStringLiteral("-name"));
    ASSERT_NE(name, nullptr) << toName(good);
    // The width the text needs in the label's own font is compared with the width the layout gave
    // it.
    EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->width()) << toName(good);
  }

  // A crisis appears at the next notification; its answer goes through the executor.
  own().treasury = 1e9;
  // The id is kept and not the reference, since the next add() may move the crisis.
  const std::int64_t id = add(CrisisKind::oilShock, 40).id;
  add(CrisisKind::pandemic, -3);
  // The crises were written straight into the state, so the open sheet learns of them only through
  // this call.
  controller->refresh();
  runFrame();
  const QString card = QStringLiteral("world-crisis-") + QString::number(id);
  ASSERT_NE(find(calm, card), nullptr);
  EXPECT_EQ(calm->findChild<QWidget*>(QStringLiteral("world-calm")), nullptr);
  EXPECT_EQ(
      text(calm, QStringLiteral("world-past-0")),
      QStringLiteral("• ") + qtext(crisisDef(CrisisKind::pandemic).name) + weQ(" — ردك: لم تتخذ إجراءً"));
  auto* send = find<QAbstractButton>(calm, QStringLiteral("crisis-option-reserves-send"));
  ASSERT_NE(send, nullptr);
  EXPECT_EQ(send->text(), weQ("اعتمد"));
  send->click();
  runFrame();
  // The list was emptied in the set-up, so the first entry is the oil shock added above. A missing
  // answer comes back as a null pointer, which is checked before it is read.
  const std::string* stored = s().crises.front().responses.get(s().player);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(*stored, "reserves");
  EXPECT_EQ(text(calm, card + QStringLiteral("-answer")),
            QStringLiteral("ردك: ") + qtext(weOption(CrisisKind::oilShock, "reserves").name));
  EXPECT_EQ(calm->findChild<QWidget*>(QStringLiteral("crisis-option-reserves")), nullptr);
}

TEST_F(WorldEconomyTest, TheDashboardCardOpensTheSheetFromAnywhereAndFromItsButton) {
  auto* bare = new WorldEconomyCard(*controller, page);
  bare->resize(460, 200);
  bare->show();
  runFrame();
  EXPECT_EQ(bare->objectName(), QStringLiteral("dashboard-world-economy"));
  EXPECT_EQ(text(bare, QStringLiteral("world-card-inflation")), weQ("تضخم العالم 3.0%"));
  EXPECT_TRUE(bare->findChildren<CrisisCard*>().isEmpty());
  // The click lands on a label deep inside the card and not on the card itself, so it shows that
  // the inner widgets do not swallow it.
  QTest::mouseClick(find(bare, QStringLiteral("world-pill-2-value")), Qt::LeftButton);
  ASSERT_EQ(navigator.requests.size(), 1u);
  EXPECT_EQ(navigator.requests.back().name, ShowWorldEconomy::name);

  const std::int64_t open = add(CrisisKind::metalsBoom, 20).id;
  const std::int64_t answered = add(CrisisKind::foodCrisis, 20).id;
  // The last crisis in the list is the food crisis just added. "none" counts as an answer, so its
  // card shows the text for no action and has no button to choose.
  s().crises.back().responses.insertOrAssign(s().player, "none");
  // A second card is built after the crises are in place, so it shows them without a refresh.
  auto* busy = new WorldEconomyCard(*controller, page);
  busy->resize(460, 400);
  busy->show();
  runFrame();
  const QString first = QStringLiteral("world-crisis-") + QString::number(open);
  const QString second = QStringLiteral("world-crisis-") + QString::number(answered);
  EXPECT_EQ(text(busy, second + QStringLiteral("-answer")), weQ("ردك: لم تتخذ إجراءً"));
  EXPECT_EQ(busy->findChild<QWidget*>(second + QStringLiteral("-choose")), nullptr);
  auto* choose = find<QAbstractButton>(busy, first + QStringLiteral("-choose"));
  ASSERT_NE(choose, nullptr);
  EXPECT_EQ(choose->text(), weQ("اختر ردك"));
  choose->click();
  // The count must rise by exactly one. The button sits inside a card that opens the sheet on a
  // click of its own, and a press handled by both would make it three.
  ASSERT_EQ(navigator.requests.size(), 2u);
  EXPECT_EQ(navigator.requests.back().name, ShowWorldEconomy::name);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
