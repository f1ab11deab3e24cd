// The economy sheet on the fixture world: the overview's tiles, repayment
// buttons, chart, ledger and budget lines; the goods cards; the projects with
// their header, bars, rush and cancel, the building summary and the province
// picker; and the sheet built offscreen, where a drag moves only the figures
// and a day redraws only the tab on screen.
#include <QAbstractButton>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include <boost/json/serialize.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/economy/economy_sheet.h"
#include "features/economy/power_sheet.h"
#include "game/guidance_fixture.h"
#include "game/rush.h"
#include "support/scripted_dialogs.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/build_commands.h"
#include "engine/economy/economy_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "rules/buildings.h"
#include "rules/era.h"
#include "rules/goods.h"
#include "rules/medieval_rules.h"

namespace dravik {
// Checks the economy sheet on two levels. The view functions for the overview, goods, projects and
// province picker are called straight on a world edited in place, and their labels, amounts,
// colours and commands are compared with worked values. The later tests build the sheet itself and
// drive its named controls, reading the outcome from the world, the navigator's recorded requests,
// scripted dialogs or a fake online session that collects commands. Edits to the world reach an
// open sheet after a controller refresh, and replaced widgets are gone once deferred deletes have
// run, so controls are looked up again after a redraw.
inline namespace DRAVIK_UNITY_ID {

namespace province = fixture::province;
namespace country = fixture::country;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// Each test starts from the fixture world with its running figures emptied, so a case sets just
// the few fields it is about. The view functions read an edit of the world at once, while a sheet
// on screen needs settle or a refresh to show it.
class EconomyTest : public test::GuidanceTest {
 protected:
  void SetUp() override {
    GuidanceTest::SetUp();
    reset();
  }

 public:
  using GuidanceTest::own;

  // Clears the figures of all countries, not just the player's. The zeroed goods matter: a good
  // without figures gives no card, so a goods case can count exactly the cards it caused. A new
  // state is opened here, so a reference taken from own() before the call must be taken again
  // after it.
  void reset() {
    GameState state = fixtureState();
    for (CountryState& c : state.countries) {
      c.debt = 0;
      c.history.clear();
      c.ledger.clear();
      c.construction.clear();
      c.produced.fill(0);
      c.consumed.fill(0);
      c.traded.fill(0);
      c.stock.fill(0);
      c.shortage.fill(0);
    }
    open(std::move(state));
    settle();
  }
  void settle() { controller->refresh(); }
  // This is the controller's live state and not a copy, which is why the tests can write through
  // it and then ask a view function for the result.
  GameState& world() { return controller->stateForTests(); }
  ProvinceState& at(int p) { return world().provinces[static_cast<std::size_t>(p)]; }
  QString place(int p) {
    return qtext(controller->sim().atlas().provinces[static_cast<std::size_t>(p)].nameAr);
  }
  // The whole world as text, so that one comparison before and after an action shows whether it
  // changed anything saved.
  std::string saved() { return boost::json::serialize(world().toJson()); }

  // The sheet gets page as its parent and is owned by it; a test that needs it gone earlier
  // deletes it itself. The fixed size of 480 by 900 keeps positions comparable between draws, and
  // the frame at the end lets the layout settle before controls are looked up.
  EconomySheet* sheet(int tab) {
    settle();
    auto* view = new EconomySheet(*controller, tab, page);
    view->resize(480, 900);
    view->show();
    runFrame();
    return view;
  }
  // The frame comes first, so that pending redraws happen, and then the deferred deletes, so that
  // a lookup by name does not meet a widget the redraw has replaced.
  void settleUi() {
    runFrame();
    runDeferredDeletes();
  }
};

QString buildingNameOf(BuildingType t) {
  return qtext(buildingDef(t).name);
}

// ---- The overview ---------------------------------------------------------------------------------

TEST_F(EconomyTest, RepaymentShowsWithDebtAndOffersTheTreasuryOrTheDebtWhicheverIsSmaller) {
  // Each amount is the smaller of the treasury and a tenth, a quarter or all of the debt. With a
  // debt of 1000 and a treasury of 150 the shares are 100, 250 and 1000, which gives 100, 150 and
  // 150. A treasury of 0.9 or -20 still yields three buttons carrying that figure, but all of them
  // are disabled.
  const struct {
    const char* name;
    double debt;
    double treasury;
    bool shows;
    std::array<double, 3> amounts;
    bool enabled;
  } cases[] = {
      {"no debt", 0, 500, false, {}, false},
      {"a treasury below a million", 1000, 0.9, true, {0.9, 0.9, 0.9}, false},
      {"a treasury smaller than the debt", 1000, 150, true, {100, 150, 150}, true},
      {"a debt smaller than the treasury", 400, 5000, true, {40, 100, 400}, true},
      {"a treasury in the red", 400, -20, true, {-20, -20, -20}, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    own().debt = k.debt;
    own().treasury = k.treasury;
    const OverviewView view = economyOverview(*controller);
    EXPECT_EQ(view.debt, k.shows);
    // Without debt there are no buttons at all, rather than three disabled ones, so the checks by
    // index below have to be skipped.
    if (!k.shows) {
      EXPECT_TRUE(view.repay.empty());
      continue;
    }
    ASSERT_EQ(view.repay.size(), 3u);
    const QString labels[] = {QStringLiteral("سدّد 10% · "), QStringLiteral("سدّد 25% · "),
                              QStringLiteral("أقصى ما تسمح به الخزينة · ")};
    const int percents[] = {10, 25, 100};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(view.repay[i].percent, percents[i]);
      EXPECT_DOUBLE_EQ(view.repay[i].amount, k.amounts[i]);
      EXPECT_EQ(view.repay[i].label, labels[i] + Fmt::money(k.amounts[i]));
      EXPECT_EQ(view.repay[i].enabled, k.enabled);
      // The command carries the same capped amount as the label, so what the player reads is what
      // is sent.
      EXPECT_EQ(view.repay[i].command, GameCommand::repayPublicDebt(k.amounts[i]));
    }
  }
}

// A payment changes every button's amount, and the page is drawn anew: the button just pressed, and
// those beside it, stay where they were (buttons as wide as their labels moved under the pointer).
TEST_F(EconomyTest, TheRepaymentButtonsStayPutWhenAPaymentChangesTheirAmounts) {
  // The treasury of 100,000 set below stays above every debt in the table, so the amounts follow
  // the debt alone: in the first case the 10% button goes from 1,000 to 900, which changes the
  // width of its label.
  const struct {
    const char* name;
    double debtBefore, debtAfter;
  } cases[] = {
      {"billions to millions", 10'000, 9'000},
      {"millions to fewer digits", 1'200, 950},
      {"a larger debt, as a loan adds", 90, 12'000},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    own().treasury = 100'000;
    own().debt = k.debtBefore;
    EconomySheet* view = sheet(kEconomyTabOverview);
    // Places are kept by name and in the sheet's own coordinates, since the button objects
    // themselves may not survive the redraw.
    std::map<QString, QRect> before;
    for (const char* name : {"repay-10", "repay-25", "repay-100"}) {
      auto* button = findByName<QAbstractButton>(view, QString::fromLatin1(name));
      ASSERT_NE(button, nullptr) << name;
      before[QString::fromLatin1(name)] = QRect(button->mapTo(view, QPoint(0, 0)), button->size());
    }
    own().debt = k.debtAfter;
    controller->refresh();
    settleUi();
    for (const auto& [name, place] : before) {
      auto* button = findByName<QAbstractButton>(view, name);
      ASSERT_NE(button, nullptr) << name.toStdString();
      EXPECT_EQ(QRect(button->mapTo(view, QPoint(0, 0)), button->size()), place) << name.toStdString();
    }
    // Without this the old sheet would stay on page and go on following the refreshes of the next
    // case.
    delete view;
  }
}

TEST_F(EconomyTest, TheTilesGuardTheirDivisionsAndTheElectricityTileShowsCoverage) {
  // The tile number is a position in the overview's list: 1 is the treasury, 2 the debt, 3 the
  // output with its share per head and 7 the electricity. Moving a tile therefore means changing
  // the numbers here.
  const struct {
    const char* name;
    std::function<void(CountryState&)> setup;
    std::size_t tile;
    std::function<QString(const CountryState&)> value;  // none: not checked
    std::function<QString(const CountryState&)> sub;
    unsigned int color;  // 0: not checked
  } cases[] = {
      {"a GDP of 0 shares no debt",
       [](CountryState& c) {
         // A debt of 50 over a GDP of 0 has no usable share, so the text falls back to 0% and
         // still gives the interest.
         c.gdp = 0;
         c.debt = 50;
         c.interest = 0.04;
       },
       2,
       {},
       [](const CountryState&) { return QStringLiteral("0% من الناتج · فائدة 4.0%"); },
       0},
      {"the debt share without decimals",
       [](CountryState& c) {
         // 456 of 1000 is 45.6%, which is rounded to 46% and not cut to 45%.
         c.gdp = 1000;
         c.debt = 456;
       },
       2,
       {},
       [](const CountryState& c) { return QStringLiteral("46% من الناتج · فائدة ") + Fmt::pct(c.interest); },
       0},
      {"a population below 1 divides by 1",
       [](CountryState& c) {
         // The 0.4 counts as one person, so a GDP of 10 million gives 10,000,000 a head; dividing
         // by 0.4 itself would show 25,000,000.
         c.gdp = 10;
         c.population = 0.4;
       },
       3,
       {},
       [](const CountryState&) { return QStringLiteral("نصيب الفرد 10,000,000 $"); },
       0},
      {"no demand",
       [](CountryState& c) {
         // With a demand of 0 no coverage can be worked out, so words replace the percentage, and
         // the line below still shows the 1500 produced.
         c.powerDemand = 0;
         c.powerSupply = 1500;
       },
       7, [](const CountryState&) { return QStringLiteral("لا استهلاك"); },
       [](const CountryState&) { return QStringLiteral("إنتاج ") + mw(1500); }, 0},
      {"demand half covered, ratio 0.98 is red",
       [](CountryState& c) {
         // The text comes from supply over demand, 101 / 200 = 50.5%, shown as 51%. It does not
         // come from powerRatio, which is 0.98 here and would read 98%.
         c.powerDemand = 200;
         c.powerSupply = 101;
         c.powerRatio = 0.98;
       },
       7,
       [](const CountryState&) { return QStringLiteral("نغطي 51%"); },
       {},
       Kit::red},
      {"ratio 0.99 is green",
       [](CountryState& c) {
         // One hundredth more than in the case before turns the tile green, so the change of
         // colour lies above 0.98 and no higher than 0.99.
         c.powerDemand = 100;
         c.powerSupply = 99;
         c.powerRatio = 0.99;
       },
       7,
       [](const CountryState&) { return QStringLiteral("نغطي 99%"); },
       {},
       Kit::green},
      {"the treasury's day with its sign",
       [](CountryState& c) {
         c.lastDayBalance = 12;
         c.treasury = 300;
       },
       1, [](const CountryState&) { return Fmt::money(300); },
       [](const CountryState&) { return QStringLiteral("يومياً ") + Fmt::money(12, true); }, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Resetting before each case keeps one case's fields, such as the GDP of 0, out of the next.
    // The country is fetched only afterwards, from the newly opened state.
    reset();
    k.setup(own());
    const EconomyTileView tile = economyOverview(*controller).tiles[k.tile];
    if (k.value) {
      EXPECT_EQ(tile.value, k.value(own()));
    }
    if (k.sub) {
      EXPECT_EQ(tile.sub, k.sub(own()));
    }
    if (k.color) {
      EXPECT_EQ(tile.color, k.color);
    }
  }
}

TEST_F(EconomyTest, TheGdpChartNeedsTwoSnapshots) {
  for (int snapshots : {0, 1, 2, 3}) {
    SCOPED_TRACE(snapshots);
    own().history.clear();
    // The figures run 100, 101, 102, so the first and last values of the chart show that it keeps
    // the order of the snapshots and drops none at either end.
    for (int i = 0; i < snapshots; ++i) own().history.push_back({.day = i, .gdp = 100.0 + i});
    const std::vector<double> chart = economyOverview(*controller).gdpHistory;
    if (snapshots < 2) {
      EXPECT_TRUE(chart.empty());
    } else {
      ASSERT_EQ(chart.size(), static_cast<std::size_t>(snapshots));
      EXPECT_EQ(chart.front(), 100);
      EXPECT_EQ(chart.back(), 100.0 + snapshots - 1);
    }
  }
}

TEST_F(EconomyTest, TheLedgerShowsSevenLinesTheUsedExtrasAndARemainderFromHalfAMillion) {
  const QString remainder = QStringLiteral("عقود وتحويلات وقروض ومدفوعات أخرى");
  // The remainder is the day's balance less what the named keys explain, and it appears from 0.5
  // in either direction. In the last case the balance is 100 - 40 - 20 + 300 = 340, the named keys
  // explain 40, and 300 is left over.
  const struct {
    const char* name;
    double construction;
    double rest;                // the day's net beyond the named keys
    std::vector<QString> tail;  // the rows after the seven that always show
  } cases[] = {
      {"conditional keys at 0, nothing else", 0, 0, {}},
      {"0.49 left over", 0, 0.49, {}},
      {"-0.49 left over", 0, -0.49, {}},
      {"0.5 left over", 0, 0.5, {remainder}},
      {"-0.5 left over", 0, -0.5, {remainder}},
      {"a building project and a loan received", -20, 300, {QStringLiteral("مشاريع البناء"), remainder}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    CountryState& c = own();
    c.ledger.clear();
    c.ledger.insertOrAssign("taxes", 100);
    c.ledger.insertOrAssign("spending", -40);
    // These two keys are present but hold 0, and must not add a row: unlike the seven fixed lines,
    // they show only when used.
    c.ledger.insertOrAssign("debtRepay", 0);
    c.ledger.insertOrAssign("military", 0);
    c.ledger.insertOrAssign("construction", k.construction);
    c.ledger.insertOrAssign("bankLoan", k.rest);  // a key the table does not name
    // The balance has to equal the sum of the entries above, 60 from taxes and spending plus the
    // case's own two figures, or the remainder would differ from rest.
    c.lastDayBalance = 60 + k.construction + k.rest;
    const OverviewView view = economyOverview(*controller);
    ASSERT_EQ(view.ledger.size(), 7 + k.tail.size());
    const QString always[] = {QStringLiteral("الضرائب"),        QStringLiteral("الصادرات"),
                              QStringLiteral("الواردات"),       QStringLiteral("سياحة وعبور وصادرات صناعية"),
                              QStringLiteral("بنود الميزانية"), QStringLiteral("صيانة المنشآت"),
                              QStringLiteral("فوائد الدين")};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(view.ledger[i].label, always[i]);
    EXPECT_EQ(view.ledger[0].amount, 100);
    // Exports have no entry in this ledger. A fixed line is shown all the same, with an amount of
    // 0, and 0 is coloured green like a gain.
    EXPECT_EQ(view.ledger[1].amount, 0);
    EXPECT_EQ(view.ledger[4].text(), Fmt::money(-40, true));
    EXPECT_EQ(view.ledger[4].color(), Kit::red);
    EXPECT_EQ(view.ledger[1].color(), Kit::green);
    for (std::size_t i = 0; i < k.tail.size(); ++i) EXPECT_EQ(view.ledger[7 + i].label, k.tail[i]);
    if (!k.tail.empty() && k.tail.back() == remainder) {
      EXPECT_NEAR(view.ledger.back().amount, k.rest, 1e-9);
    }
    EXPECT_EQ(view.net.label, QStringLiteral("الصافي اليومي"));
    EXPECT_TRUE(view.net.bold);
    EXPECT_EQ(view.net.amount, c.lastDayBalance);
    for (const LedgerRow& row : view.ledger) EXPECT_FALSE(row.bold);
  }
}

// ---- Budget lines ---------------------------------------------------------------------------------

TEST_F(EconomyTest, EachBudgetLineHasItsLabelRangeDivisionsAndColour) {
  // The divisions aim at steps of a tenth of a point. Defence spans 0.144, so it has 144 steps of
  // 0.001; intelligence spans 0.0995, where 99.5 steps are rounded up to 100 and each is 0.000995.
  const struct {
    BudgetLine line;
    const char* label;
    double minimum;
    double maximum;
    int divisions;
    unsigned int color;
  } lines[] = {
      {BudgetLine::defense, "الدفاع", 0.006, 0.15, 144, Kit::red},
      {BudgetLine::health, "الصحة", 0.015, 0.10, 85, Kit::amber},
      {BudgetLine::education, "التعليم", 0.015, 0.10, 85, Kit::amber},
      {BudgetLine::infrastructure, "البنية التحتية", 0.008, 0.10, 92, Kit::amber},
      {BudgetLine::security, "الأمن الداخلي", 0.005, 0.10, 95, Kit::amber},
      {BudgetLine::social, "الدعم الاجتماعي", 0.015, 0.25, 235, Kit::amber},
      {BudgetLine::research, "البحث العلمي", 0.001, 0.10, 99, Kit::amber},
      {BudgetLine::intelligence, "الاستخبارات", 0.0005, 0.10, 100, Kit::amber},
  };
  own().budget.clear();
  const OverviewView view = economyOverview(*controller);
  ASSERT_EQ(view.budget.size(), std::size(lines));
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    const auto& k = lines[i];
    SCOPED_TRACE(k.label);
    const BudgetSliderView& s = view.budget[i];
    EXPECT_EQ(s.line, k.line);
    EXPECT_EQ(s.label, qtext(k.label));
    EXPECT_DOUBLE_EQ(s.minimum, k.minimum);
    EXPECT_DOUBLE_EQ(s.maximum, k.maximum);
    EXPECT_EQ(s.divisions, k.divisions);
    EXPECT_EQ(s.color, k.color);
    // A missing line counts as 0: the thumb at the start, the text at 0.
    EXPECT_EQ(s.share, 0);
    EXPECT_EQ(s.position, 0);
    EXPECT_TRUE(s.text.startsWith(QStringLiteral("0.0% · ")));
    // The last step has to land on the maximum itself, also for a line whose step is not exactly
    // 0.001.
    EXPECT_DOUBLE_EQ(s.shareAt(s.divisions), k.maximum);
  }
}

TEST_F(EconomyTest, TheStepsMoveHalfAPointToATenthAndStopAtTheEnds) {
  // A target is the stored share moved by 0.005, rounded to a thousandth and held in the range:
  // 0.0523 leads to 0.0473, so 0.047, and to 0.0573, so 0.057. A button is off when its target
  // equals the stored share. From 0.004, below the range, minus is therefore on and leads up to
  // the minimum of 0.006, while plus counts from the stored share and gives 0.009.
  const struct {
    const char* name;
    double share;
    int position;
    double minus;  // the target
    bool minusOn;
    double plus;
    bool plusOn;
  } cases[] = {
      {"at the minimum", 0.006, 0, 0.006, false, 0.011, true},
      {"at the maximum", 0.15, 144, 0.145, true, 0.15, false},
      {"between tenths", 0.0523, 46, 0.047, true, 0.057, true},
      {"stored below the minimum", 0.004, 0, 0.006, true, 0.009, true},
      {"half a point from the top", 0.147, 141, 0.142, true, 0.15, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // A base of 3650 a year is 10 a day, so a share of 0.15 costs 1.5 a day.
    const BudgetSliderView s = budgetSlider(BudgetLine::defense, k.share, 3650);
    // The position counts steps of 0.001 from the minimum: (0.0523 - 0.006) / 0.001 is 46.3, so
    // 46. A share below the minimum is held at position 0.
    EXPECT_EQ(s.position, k.position);
    EXPECT_NEAR(s.minus.target, k.minus, 1e-12);
    EXPECT_EQ(s.minus.enabled, k.minusOn);
    EXPECT_NEAR(s.plus.target, k.plus, 1e-12);
    EXPECT_EQ(s.plus.enabled, k.plusOn);
    EXPECT_EQ(s.minus.tooltip, QStringLiteral("أنقص 0.5%"));
    EXPECT_EQ(s.plus.tooltip, QStringLiteral("زِد 0.5%"));
    EXPECT_EQ(s.plus.command, GameCommand::budget(BudgetLine::defense, s.plus.target));
    // The text shows the stored share, also below the range.
    EXPECT_EQ(s.text, QString::number(k.share * 100, 'f', 1) + QStringLiteral("% · ") +
                          Fmt::moneyShort(3650 * k.share / 365) + QStringLiteral("/ي"));
  }
}

TEST_F(EconomyTest, TheCostPerDayCountsFromGdpLessWhatIsBuiltWithinATenthAndAll) {
  // The base is the GDP less what is built, held between a tenth of the GDP and the whole of it.
  // 1000 less 950 leaves 50, which is raised to 100; a built figure of -50 would give 1050, which
  // is lowered to 1000.
  const struct {
    double gdp;
    double built;
    double base;
  } cases[] = {{1000, 0, 1000}, {1000, 300, 700}, {1000, 950, 100}, {1000, -50, 1000}, {0, 0, 0}};
  for (const auto& k : cases) EXPECT_DOUBLE_EQ(budgetBase(k.gdp, k.built), k.base) << k.gdp << " " << k.built;

  own().gdp = 36'500;
  own().budget.insertOrAssign(BudgetLine::health, 0.04);
  const OverviewView view = economyOverview(*controller);
  // The built part is asked from the simulation and not written as a number, so the expected base
  // follows whatever the fixture's provinces hold.
  const double built =
      controller->sim().economy().builtGdpByCountry()[static_cast<std::size_t>(world().player)];
  EXPECT_DOUBLE_EQ(view.budgetBase, budgetBase(36'500, built));
  // Health is the second line of the budget. If nothing were built, the base would be 36,500 and
  // 4% of it 1,460 a year, or 4 a day.
  EXPECT_EQ(view.budget[1].text,
            QStringLiteral("4.0% · ") + Fmt::moneyShort(view.budgetBase * 0.04 / 365) + QStringLiteral("/ي"));
}

// ---- Goods ----------------------------------------------------------------------------------------

TEST_F(EconomyTest, AGoodsCardShowsWhatTheCountryHasOfItPricedAgainstItsBase) {
  const Good g = Good::oil;
  const std::size_t i = enumIndex(g);
  const double base = goodDef(g).price;
  const auto amount = [g](double v) { return qtext(goodAmount(g, v, false)); };
  // The limits of 1.15 and 0.85 belong to grey: the price turns red only above the first and green
  // only below the second. The chart has no grey here, being red at the base price and green at
  // 0.85 of it. In traded, a negative figure is an export and a positive one an import, and the
  // text drops the sign.
  const struct {
    const char* name;
    std::function<void(CountryState&, MarketState&)> setup;
    bool card;
    unsigned int priceColor;
    unsigned int chartColor;
    QString trade;
    unsigned int tradeColor;
    std::optional<QString> shortage;
  } cases[] = {
      {"nothing above a millionth",
       [](CountryState& c, MarketState&) {
         // Both figures are just under a millionth in size, one of them negative, so neither makes
         // a card and the remaining columns of this case go unread.
         c.produced[enumIndex(Good::oil)] = 0.0000009;
         c.traded[enumIndex(Good::oil)] = -0.0000009;
       },
       false,
       0,
       0,
       {},
       0,
       {}},
      {"only stock, at the base price",
       [&](CountryState& c, MarketState& m) {
         c.stock[i] = 3;
         m.prices[i] = base;
       },
       true,
       Kit::grey,
       Kit::red,
       QStringLiteral("متوازن"),
       Kit::grey,
       {}},
      {"exactly 1.15 of the base",
       [&](CountryState& c, MarketState& m) {
         c.produced[i] = 5;
         c.traded[i] = -2;
         m.prices[i] = 1.15 * base;
       },
       true,
       Kit::grey,
       Kit::red,
       QStringLiteral("تصدير ") + amount(2),
       Kit::sky,
       {}},
      {"above 1.15 of the base",
       [&](CountryState& c, MarketState& m) {
         c.produced[i] = 5;
         m.prices[i] = 1.16 * base;
       },
       true,
       Kit::red,
       Kit::red,
       QStringLiteral("متوازن"),
       Kit::grey,
       {}},
      {"exactly 0.85 of the base, a shortage of 2%",
       [&](CountryState& c, MarketState& m) {
         c.consumed[i] = 5;
         c.traded[i] = 4;
         // A shortage of 0.02 gives no warning and 0.03 does, so the warning begins somewhere
         // above 2%.
         c.shortage[i] = 0.02;
         m.prices[i] = 0.85 * base;
       },
       true,
       Kit::grey,
       Kit::green,
       QStringLiteral("استيراد ") + amount(4),
       Kit::amber,
       {}},
      {"below 0.85 of the base, a shortage of 3%",
       [&](CountryState& c, MarketState& m) {
         c.consumed[i] = 5;
         c.shortage[i] = 0.03;
         m.prices[i] = 0.84 * base;
       },
       true, Kit::green, Kit::green, QStringLiteral("متوازن"), Kit::grey, QStringLiteral("نقص 3% من الطلب!")},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    reset();
    // The fixture's shocks are emptied so that the price set by the case is the one thing that
    // varies in the market.
    world().market.shocks.clear();
    k.setup(own(), world().market);
    const ResourcesView view = economyResources(*controller);
    const auto row =
        std::find_if(view.goods.begin(), view.goods.end(), [g](const GoodRowView& r) { return r.good == g; });
    // This has to stop the test on a mismatch, because the row is dereferenced below and must not
    // be the end of the list.
    ASSERT_EQ(row != view.goods.end(), k.card);
    EXPECT_EQ(view.goods.size(), k.card ? 1u : 0u);
    if (!k.card) continue;
    EXPECT_EQ(row->priceColor, k.priceColor);
    EXPECT_EQ(row->chartColor, k.chartColor);
    EXPECT_EQ(row->price, qtext(goodUnitPrice(g, world().market.prices[i])));
    EXPECT_EQ(row->trade, k.trade);
    EXPECT_EQ(row->tradeColor, k.tradeColor);
    EXPECT_EQ(row->shortage, k.shortage);
    EXPECT_EQ(row->produced, QStringLiteral("إنتاج ") + amount(own().produced[i]));
    EXPECT_EQ(row->stock, QStringLiteral("مخزون ") + amount(own().stock[i]));
    // The command names the good by its position in the enum, the same index that the price and
    // stock arrays use.
    EXPECT_EQ(row->exportOff, GameCommand::setExport(static_cast<int>(i), false));
  }
}

TEST_F(EconomyTest, AMedievalWorldListsOnlyItsGoodsInCatalogueOrder) {
  // One unit of everything gives each good a card, so in the second listing it is the era alone
  // that leaves goods out.
  own().produced.fill(1);
  EXPECT_EQ(economyResources(*controller).goods.size(), enumCount<Good>);
  world().era = Era::medieval;
  std::vector<Good> listed;
  for (const GoodRowView& row : economyResources(*controller).goods) listed.push_back(row.good);
  EXPECT_EQ(listed, medievalGoods());
}

// ---- Projects -------------------------------------------------------------------------------------

TEST_F(EconomyTest, ProjectCardsNameTheLevelFillTheBarAndCountEveryProjectInTheHeader) {
  using B = BuildingType;
  CountryState& c = own();
  // The bar fills by 1 - days / totalDays: 5 of 20 days left gives 0.75, 30 of 20 would give -0.5
  // and is held at 0, and a total of 0 cannot be divided by and counts as full. Highways and the
  // air defence site are here for the header, which counts them along with the factories.
  c.construction = {
      {.province = province::arvCapital, .type = B::steelMill, .level = 1, .days = 5, .totalDays = 20},
      {.province = province::arvWest, .type = B::cementPlant, .level = 2, .days = 30, .totalDays = 20},
      {.province = province::arvNorth, .type = B::textileFactory, .level = 1, .days = 3, .totalDays = 0},
      {.province = province::arvCapital, .type = B::highways, .level = 1, .days = 1, .totalDays = 4},
      {.province = province::arvWest, .type = B::airDefenseSite, .level = 3, .days = 2, .totalDays = 4},
  };
  ProjectsView view = economyProjects(*controller);
  const int capacity = controller->sim().build().constructionCapacity(c);
  EXPECT_EQ(view.header, QStringLiteral("المشاريع الجارية 5 / ") + QString::number(capacity));
  EXPECT_FALSE(view.empty);
  ASSERT_EQ(view.projects.size(), 5u);
  EXPECT_EQ(view.projects[0].title, buildingNameOf(B::steelMill));
  // The level is written from 2 upwards; the steel mill at level 1 above has the bare name.
  EXPECT_EQ(view.projects[1].title, buildingNameOf(B::cementPlant) + QStringLiteral(" (مستوى 2)"));
  EXPECT_EQ(view.projects[0].line, place(province::arvCapital) + QStringLiteral(" · متبقٍ ") + Fmt::days(5));
  EXPECT_DOUBLE_EQ(view.projects[0].progress, 0.75);
  EXPECT_DOUBLE_EQ(view.projects[1].progress, 0);  // more left than planned
  EXPECT_DOUBLE_EQ(view.projects[2].progress, 1);  // no total: a full bar
  EXPECT_EQ(view.projects[0].cancel, GameCommand::cancelProject(province::arvCapital, B::steelMill));
  EXPECT_EQ(view.projects[0].cancelAsk.title,
            QStringLiteral("إلغاء ") + buildingNameOf(B::steelMill) + QStringLiteral("؟"));
  EXPECT_EQ(view.projects[0].cancelAsk.text, QStringLiteral("يُسترد جزء من التكلفة فقط."));
  EXPECT_EQ(view.projects[0].cancelAsk.cancel, QStringLiteral("تراجع"));
  EXPECT_EQ(view.projects[0].cancelAsk.accept, QStringLiteral("ألغِ المشروع"));
  for (const EconomyProjectView& p : view.projects) EXPECT_FALSE(p.rushKey);

  // A project gets a rush key once a session is set, and had none before. The key is made of the
  // province's number, 1 for the capital, and the building type, which tells apart the same type
  // in two provinces.
  test::FakeOnlineSession session;
  controller->online().setSession(&session);
  view = economyProjects(*controller);
  EXPECT_EQ(view.projects[0].rushKey, QStringLiteral("rush:build:1/steelMill"));
  // The session is a local object and the controller outlives it, so it has to be taken away
  // before the test ends.
  controller->online().setSession(nullptr);

  c.construction.clear();
  EXPECT_EQ(economyProjects(*controller).empty,
            QStringLiteral("لا توجد مشاريع. اختر إقليماً وابدأ ببناء المصانع والمحطات والمزارع."));
}

TEST_F(EconomyTest, TheBuildingSummaryKeepsTheTwentyFourMostLevelsTiesInCatalogueOrder) {
  const std::vector<int>& owned = controller->sim().index.owned(world().player);
  // The spread below takes n modulo the number of owned provinces, so an empty list has to stop
  // the test here.
  ASSERT_FALSE(owned.empty());
  // Buildings that the fixture already placed would add to the levels counted, so the owned
  // provinces are emptied first.
  for (int p : owned) at(p).buildings.clear();
  // 25 types; type n has n + 1 levels, the last two tie at the least.
  std::vector<BuildingType> types;
  for (const auto& [type, def] : buildingDefs()) {
    if (types.size() == 25) break;
    types.push_back(type);
  }
  ASSERT_EQ(types.size(), 25u);
  // The levels run 1, 1, 2, 3 and so on up to 24, dealt out to the owned provinces in turn. From
  // the most downwards, types[24] to types[2] take 23 places, which leaves one for the two types
  // tied at 1.
  for (std::size_t n = 0; n < types.size(); ++n)
    at(owned[n % owned.size()])
        .buildings.push_back({.type = types[n], .level = n < 2 ? 1 : static_cast<std::int64_t>(n)});
  // A province of another country adds nothing.
  at(province::balCapital).buildings.push_back({.type = types[0], .level = 50});
  const ProjectsView view = economyProjects(*controller);
  ASSERT_EQ(view.top.size(), kTopBuildingsShown);
  EXPECT_EQ(view.top.front().type, types[24]);
  EXPECT_EQ(view.top.front().text, buildingNameOf(types[24]) + QStringLiteral(" ×24"));
  // types[0] and types[1] tie at one level: the earlier in the catalogue stays.
  EXPECT_EQ(view.top.back().type, types[0]);
  EXPECT_EQ(view.top.back().count, 1);
}

TEST_F(EconomyTest, ThePickerOffersFreeOwnProvincesMostPopulousFirst) {
  const std::vector<int>& owned = controller->sim().index.owned(world().player);
  // Three provinces are the fewest that work: one to be occupied, one with a building and
  // deposits, and a plain one that is the most populous.
  ASSERT_GE(owned.size(), 3u);
  for (std::size_t n = 0; n < owned.size(); ++n) {
    // The population grows with the index, 1000, 2000, 3000 and so on, so the expected order is
    // the owned list reversed.
    at(owned[n]).population = 1000.0 * static_cast<double>(n + 1);
    at(owned[n]).deposits.clear();
    at(owned[n]).buildings.clear();
  }
  // An occupied province is not offered, even though the player still owns it. That leaves
  // owned[1], with 2000 people, as the last row.
  at(owned[0]).occupier = country::baltora;
  // The subtitle counts the kinds of deposit and not their sizes: oil at 3 and gold at 1 read as
  // 2.
  at(owned[1]).deposits.insertOrAssign("oil", 3);
  at(owned[1]).deposits.insertOrAssign("gold", 1);
  at(owned[1]).buildings.push_back({.type = BuildingType::steelMill});
  std::vector<ProvincePickView> rows = economyPickRows(*controller);
  ASSERT_EQ(rows.size(), owned.size() - 1);
  EXPECT_EQ(rows.front().province, owned.back());
  EXPECT_EQ(rows.back().province, owned[1]);
  EXPECT_EQ(rows.back().title, place(owned[1]));
  EXPECT_EQ(rows.back().subtitle, Fmt::people(2000) + QStringLiteral(" · منشأة واحدة · موارد: 2"));
  // Without deposits the part about resources is left out altogether, whereas a count of 0
  // buildings is still written.
  EXPECT_EQ(rows.front().subtitle, Fmt::people(1000.0 * owned.size()) + QStringLiteral(" · 0 منشأة"));

  for (int p : owned) at(p).occupier = country::baltora;
  EXPECT_TRUE(economyPickRows(*controller).empty());
}

// ---- The sheet ------------------------------------------------------------------------------------

TEST_F(EconomyTest, TheSheetNamesItsControlsAndADayRedrawsOnlyTheTabShown) {
  // These figures bring out controls that would otherwise be missing: the debt its repayment
  // buttons, the oil its card and switch, and the project its row on the last tab.
  own().debt = 500;
  own().treasury = 1000;
  own().produced[enumIndex(Good::oil)] = 4;
  own().construction = {
      {.province = province::arvCapital, .type = BuildingType::steelMill, .days = 5, .totalDays = 10}};
  EconomySheet* view = sheet(kEconomyTabOverview);
  for (int i = 0; i < kEconomyTabCount; ++i)
    EXPECT_NE(findByName<QAbstractButton>(view, QStringLiteral("economy-tab-") + QString::number(i)), nullptr)
        << i;
  for (const char* line : {"defense", "health", "education", "infrastructure", "security", "social",
                           "research", "intelligence"}) {
    const QString key = QString::fromLatin1(line);
    EXPECT_NE(findByName<QSlider>(view, QStringLiteral("budget-") + key), nullptr) << line;
    EXPECT_NE(findByName<QAbstractButton>(view, QStringLiteral("budget-minus-") + key), nullptr) << line;
    EXPECT_NE(findByName<QAbstractButton>(view, QStringLiteral("budget-plus-") + key), nullptr) << line;
  }
  for (const char* repay : {"repay-10", "repay-25", "repay-100"})
    EXPECT_NE(findByName<QAbstractButton>(view, QString::fromLatin1(repay)), nullptr) << repay;
  EXPECT_EQ(findByName<QLabel>(view, QStringLiteral("ledger-net-label"))->font().weight(), QFont::Black);
  // The array counts how often each tab's page has been drawn, in tab order. Opening draws the tab
  // on screen and leaves the other two for later.
  EXPECT_EQ(view->draws(), (std::array<int, 3>{1, 0, 0}));

  controller->refresh();
  EXPECT_EQ(view->draws(), (std::array<int, 3>{2, 0, 0}));
  view->switchTo(kEconomyTabResources);
  EXPECT_NE(findByName<SwitchRow>(view, QStringLiteral("export-oil")), nullptr);
  // Gas has no figures in this world, so it has neither a card nor a switch.
  EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("export-gas")), nullptr);
  controller->refresh();
  controller->refresh();
  // Entering the resources drew them once and the two refreshes twice more, which makes 3. The
  // overview stays at 2, since it was hidden meanwhile.
  EXPECT_EQ(view->draws(), (std::array<int, 3>{2, 3, 0}));
  view->switchTo(kEconomyTabProjects);
  EXPECT_NE(findByName<QAbstractButton>(view, QStringLiteral("economy-new-project")), nullptr);
  EXPECT_NE(findByName<QWidget>(view, QStringLiteral("economy-project-1-steelMill")), nullptr);
  EXPECT_EQ(view->findChild<RushButton*>(), nullptr);  // offline
  // Back to a tab that went stale: drawn once on the way in.
  view->switchTo(kEconomyTabOverview);
  // The overview missed several refreshes and catches up with a single draw, from 2 to 3, not with
  // one for each refresh missed.
  EXPECT_EQ(view->draws(), (std::array<int, 3>{3, 3, 1}));
}

TEST_F(EconomyTest, TheSheetOpensAtItsFullHeightOnEveryTabInBothEras) {
  // Each tab is a scroll area, which says little of its size before its page is drawn: the sheet once
  // opened as a strip of an empty page's height.
  for (Era era : {Era::modern, Era::medieval}) {
    for (int tab = 0; tab < kEconomyTabCount; ++tab) {
      SCOPED_TRACE(testing::Message() << "era " << static_cast<int>(era) << " tab " << tab);
      // The era holds for this pass alone and lasts until the sheet has been closed and deleted at
      // the end of the loop body.
      ScopedEra scoped(era);
      showEconomySheet(page, *controller, tab);
      runFrame();
      const QList<SheetRoute*> routes = app.findChildren<SheetRoute*>();
      ASSERT_EQ(routes.size(), 1);
      SheetRoute* route = routes.front();
      // The full height is 92% of the parent's, rounded down, or the route's own height where that
      // is less: a parent 1000 high allows 920.
      const int cap =
          std::min(route->height(), static_cast<int>(std::floor(route->parentWidget()->height() * 0.92)));
      // Guards the comparison that follows: in a very low window even a strip could count as full
      // height.
      EXPECT_GT(cap, 600);
      EXPECT_EQ(route->sheet()->height(), cap);
      // Height alone is not enough; the sheet also has to stand on the bottom edge of its route.
      EXPECT_EQ(route->sheet()->geometry().bottom(), route->rect().bottom());
      route->close();
      // The closed route has to be deleted before the next pass, which expects to find exactly
      // one.
      settleUi();
    }
  }
}

TEST_F(EconomyTest, ADragMovesOnlyTheFiguresAndTheReleaseSendsOneBudgetWithoutAToast) {
  // With this session set, commands are collected in sent instead of changing the world, so the
  // test can count them and choose when the answer arrives.
  test::FakeOnlineSession session;
  controller->online().setSession(&session);
  own().budget.insertOrAssign(BudgetLine::defense, 0.02);
  EconomySheet* view = sheet(kEconomyTabOverview);
  auto* slider = findByName<QSlider>(view, QStringLiteral("budget-defense"));
  auto* text = findByName<QLabel>(view, QStringLiteral("budget-text-defense"));
  ASSERT_TRUE(slider && text);
  // The same slider view is built by hand to turn positions into shares. A stored 0.02 lies 0.014
  // above the minimum, which is position 14.
  const BudgetSliderView line =
      budgetSlider(BudgetLine::defense, 0.02, economyOverview(*controller).budgetBase);
  EXPECT_EQ(slider->value(), line.position);
  const std::string before = saved();

  // QSlider reports a press and a release when this flag changes, so the value changes made
  // between the two calls count as one drag.
  slider->setSliderDown(true);
  slider->setValue(44);  // 0.05
  slider->setValue(45);
  // Position 45 is 0.006 + 0.045 = 0.051. This last position is the one that must be sent; the
  // 0.05 passed on the way must not be.
  const double share = line.shareAt(45);
  EXPECT_EQ(text->text(),
            budgetSlider(BudgetLine::defense, share, economyOverview(*controller).budgetBase).text);
  EXPECT_EQ(saved(), before);
  EXPECT_TRUE(session.sent.empty());
  // A day under the thumb waits for the release.
  controller->refresh();
  // The very same widget must come back. Had the refresh redrawn the page, the slider under the
  // thumb would have been replaced, and the release below would act on the wrong object.
  EXPECT_EQ(findByName<QSlider>(view, QStringLiteral("budget-defense")), slider);

  slider->setSliderDown(false);
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::budget(BudgetLine::defense, share));
  session.answer(CommandResult::done());
  settleUi();
  EXPECT_EQ(currentToast(), nullptr);

  // The plus step sends its target.
  auto* plus = findByName<QAbstractButton>(view, QStringLiteral("budget-plus-health"));
  ASSERT_TRUE(plus && plus->isEnabled());
  plus->click();
  ASSERT_EQ(session.sent.size(), 2u);
  // The second command comes from a button on another line, which shows that the steps send at
  // once, without a drag or a release.
  EXPECT_EQ(session.sent[1].t, "budget");
  controller->online().setSession(nullptr);
}

TEST_F(EconomyTest, TapsOpenTheInflationPowerAndFinanceSheets) {
  EconomySheet* view = sheet(kEconomyTabOverview);
  const struct {
    const char* control;
    std::string_view entry;
  } taps[] = {{"economy-tile-inflation", ShowInflationSheet::name},
              {"economy-tile-power", ShowPowerSheet::name},
              {"economy-finance", ShowFinanceSheet::name}};
  for (const auto& k : taps) {
    SCOPED_TRACE(k.control);
    auto* w = findByName<QWidget>(view, QString::fromLatin1(k.control));
    ASSERT_NE(w, nullptr);
    // A button is clicked directly. A tile that is a plain widget gets a real mouse press and
    // release at its centre, given in its own coordinates.
    if (auto* button = qobject_cast<QAbstractButton*>(w))
      button->click();
    else
      QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    // The navigator records requests in a list, and taking the last one is valid only if there is
    // one, hence the assertion first.
    ASSERT_FALSE(navigator.requests.empty());
    EXPECT_EQ(navigator.requests.back().name, k.entry);
  }
  EXPECT_EQ(navigator.last<ShowFinanceSheet>().tab, 0);
}

TEST_F(EconomyTest, TheExportSwitchSendsWithoutAToastAndShowsTheWorldsFlagAfterTheAnswer) {
  test::FakeOnlineSession session;
  controller->online().setSession(&session);
  const std::size_t oil = enumIndex(Good::oil);
  own().produced[oil] = 4;
  // Exports must be allowed at the start, so that the click is a switch from on to off and the
  // command carries false.
  own().exportAllowed[oil] = true;
  EconomySheet* view = sheet(kEconomyTabResources);
  auto* toggle = findByName<SwitchRow>(view, QStringLiteral("export-oil"));
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->on());
  toggle->click();
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::setExport(static_cast<int>(oil), false));
  session.answer(CommandResult::done());
  settleUi();
  // The answer alone does not alter the world, so this redraw has to bring the switch back to the
  // stored flag and not leave it where the click put it.
  controller->refresh();
  settleUi();
  EXPECT_EQ(currentToast(), nullptr);
  // The round has not changed the flag: the switch shows it as the world holds it.
  EXPECT_TRUE(findByName<SwitchRow>(view, QStringLiteral("export-oil"))->on());
  controller->online().setSession(nullptr);
}

TEST_F(EconomyTest, CancellingAProjectAsksFirstAndOnlyAnAcceptSends) {
  test::ScriptedDialogs dialogs;
  own().treasury = 1000;
  own().construction = {{.province = province::arvCapital,
                         .type = BuildingType::steelMill,
                         .days = 5,
                         .totalDays = 10,
                         .cost = 100}};
  EconomySheet* view = sheet(kEconomyTabProjects);
  const QString cancel = QStringLiteral("economy-project-cancel-1-steelMill");
  // The answer has to be in place before the click that raises the question. The first pass
  // refuses, and the project must then still be there.
  dialogs.answers = {false};
  findByName<QAbstractButton>(view, cancel)->click();
  settleUi();
  ASSERT_EQ(dialogs.confirms.size(), 1u);
  EXPECT_EQ(dialogs.confirms[0].title,
            QStringLiteral("إلغاء ") + buildingNameOf(BuildingType::steelMill) + QStringLiteral("؟"));
  EXPECT_EQ(own().construction.size(), 1u);
  dialogs.answers = {true};
  // The button is looked up again, as a redraw may have replaced it. No online session is set in
  // this test, so the accepted command runs on the world itself and empties the list.
  findByName<QAbstractButton>(view, cancel)->click();
  settleUi();
  EXPECT_TRUE(own().construction.empty());
  // The toast may appear only after the interface has settled, so the test waits for it instead of
  // looking once.
  ASSERT_TRUE(QTest::qWaitFor([] { return currentToast() != nullptr; }));
  EXPECT_EQ(currentToast()->text(), QStringLiteral("أُلغي المشروع"));
}

TEST_F(EconomyTest, ThePickerLeadsToTheBuildMenuAndTheMapChoiceWaitsForTheTab) {
  EconomySheet* view = sheet(kEconomyTabProjects);
  auto* projects = findByName<EconomySheetProjects>(view, QStringLiteral("economy-projects"));
  ASSERT_NE(projects, nullptr);
  const std::vector<ProvincePickView> rows = economyPickRows(*controller);
  ASSERT_FALSE(rows.empty());

  // A province from the list.
  findByName<QAbstractButton>(view, QStringLiteral("economy-new-project"))->click();
  settleUi();
  // The picker is not part of the sheet, so its rows are searched for from the application and not
  // from view.
  auto* row =
      findByName<QAbstractButton>(&app, QStringLiteral("pick-province-") + QString::number(rows[0].province));
  ASSERT_NE(row, nullptr);
  row->click();
  settleUi();
  ASSERT_FALSE(navigator.requests.empty());
  EXPECT_EQ(navigator.last<ShowProvinceSheet>().province, rows[0].province);
  // The request must carry openBuild as well as the province, which is what sets this path apart
  // from simply looking at a province.
  EXPECT_TRUE(navigator.last<ShowProvinceSheet>().openBuild);

  // From the map: the sheet opens once the map gives a province back.
  projects->pickProvince(projects);
  settleUi();
  findByName<QAbstractButton>(&app, QStringLiteral("pick-from-map"))->click();
  settleUi();
  ASSERT_EQ(navigator.requests.back().name, PickOwnProvince::name);
  // The request just made is the last in the list, so its index is the count less one. Completing
  // it plays the part of the map handing back a province.
  std::size_t asked = navigator.requests.size();
  navigator.complete<PickOwnProvince>(asked - 1, std::optional<std::int64_t>(rows.back().province));
  EXPECT_EQ(navigator.last<ShowProvinceSheet>().province, rows.back().province);

  // Nothing back, or the tab gone meanwhile: nothing opens.
  projects->pickProvince(projects);
  settleUi();
  findByName<QAbstractButton>(&app, QStringLiteral("pick-from-map"))->click();
  settleUi();
  asked = navigator.requests.size();
  // An empty answer stands for a choice given up on the map. The unchanged count shows that it led
  // to no further request.
  navigator.complete<PickOwnProvince>(asked - 1, std::optional<std::int64_t>());
  EXPECT_EQ(navigator.requests.size(), asked);
  projects->pickProvince(projects);
  settleUi();
  findByName<QAbstractButton>(&app, QStringLiteral("pick-from-map"))->click();
  settleUi();
  asked = navigator.requests.size();
  // This deletes the projects tab along with the sheet while the map's answer is still due. The
  // late answer must be dropped without reaching the deleted tab, and neither view nor projects
  // may be used from here on.
  delete view;
  navigator.complete<PickOwnProvince>(asked - 1, std::optional<std::int64_t>(rows[0].province));
  EXPECT_EQ(navigator.requests.size(), asked);
}

TEST_F(EconomyTest, APlayerWithOnlyOccupiedLandIsOfferedOnlyTheMap) {
  // The player goes on owning these provinces; it is the occupier that takes them off the list, so
  // the picker has to cope with having no rows.
  for (int p : controller->sim().index.owned(world().player)) at(p).occupier = country::baltora;
  EconomySheet* view = sheet(kEconomyTabProjects);
  findByName<EconomySheetProjects>(view, QStringLiteral("economy-projects"))->pickProvince(view);
  settleUi();
  QWidget* picker = findByName<QWidget>(&app, QStringLiteral("economy-pick"));
  ASSERT_NE(picker, nullptr);
  int entries = 0;
  // A row for a province would also be a button whose name begins with pick-, so any such row
  // would raise the count above the single map entry.
  for (QAbstractButton* b : picker->findChildren<QAbstractButton*>())
    if (b->objectName().startsWith(QLatin1String("pick-"))) ++entries;
  EXPECT_EQ(entries, 1);
  EXPECT_NE(findByName<QAbstractButton>(picker, QStringLiteral("pick-from-map")), nullptr);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
