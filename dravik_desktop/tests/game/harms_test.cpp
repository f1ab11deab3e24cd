// National harms: each row at its edges, the trade row's remedy, the cost
// lines, the order of the list and the card with and without a row limit.
#include <QLabel>

#include <functional>

#include "game/guidance_fixture.h"
#include "game/harm_card.h"
#include "ui/game_sheet.h"

#include "engine/core/sim.h"
#include "engine/navy_air/naval_system.h"
#include "model/council.h"
#include "model/enum_table.h"

namespace dravik {
// Builds game states with a known set of harms and checks what harmsFor() and HarmCard make of
// them. The states start from sound(), which yields no harms, so a case changes just the fields it
// is about. A state then goes through open(), which makes the controller that the list and the
// card read. Row actions are run against the fixture's navigator, which records the requested
// screen instead of leaving the test to inspect a real one. Tests that open several states drop
// the controller, and any card built on it, before the next pass.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runFrame;

/// A country nothing harms.
GameState sound() {
  // The values sit on the harmless side of the edges tested below. A GDP of 36500 also makes the
  // arithmetic easy: 36500 / 365 = 100 a day, the base against which the deficit lines are
  // weighed.
  GameState s = fixtureState();
  CountryState& c = s.countries[static_cast<std::size_t>(s.player)];
  c.gdp = 36500;
  c.treasury = 1000;
  c.stability = 60;
  // Below the inflation edge: 0.05 still gives no harm, 0.06 does.
  c.inflation = 0.03;
  return s;
}

// Puts the player under a naval blockade by an enemy at war with it. It needs a controller, so it
// runs after open() and not in a case's set function.
void blockade(GameController& c) {
  GameState& s = c.stateForTests();
  War w;
  w.id = 1;
  w.attackers = {country::baltora};
  w.defenders = {s.player};
  s.wars.push_back(w);
  Fleet f(5, country::baltora, province::balNorth, FleetMission::blockade, {{UnitType::frigate, 3}});
  f.targetCountry = s.player;
  s.fleets.push_back(f);
  // No day passes in these tests, so the daily naval step is run by hand to let the new fleet's
  // mission take effect before harmsFor() reads it.
  c.simForTests().naval().daily();
}

// The expected row. The last three fields are optional: an empty opens or a null advice or label
// means that the case doesn't check that part.
struct Expected {
  const char* title;
  const char* effect;
  // The sort key of the list. It often equals the growth lost in percent but need not: stability
  // at 40 costs 0.5% and weighs 2, the debt limit costs 3.0% and weighs 5.
  double weight;
  std::string_view opens = {};
  const char* advice = nullptr;
  const char* label = nullptr;
};

class HarmsTest : public test::GuidanceTest {};

TEST_F(HarmsTest, EachHarmAtItsEdges) {
  struct Case {
    const char* name;
    std::function<void(GameState&, CountryState&)> set;
    std::vector<Expected> harms;
    // Runs on the opened controller, before the harms are read; left empty where the state alone
    // is enough.
    std::function<void(GameController&)> after = {};
  };
  // The growth figures are linear in the shortfall: power at 0.9 gives 0.1 * 15 = 1.5, fuel short
  // by 0.2 gives 0.2 * 8 = 1.6, and trade at 0.96 gives 0.04 * 5 = 0.2. Trade at -0.5 counts as 0
  // for the loss, so it gives 5 and not 7.5, while its title still shows -50%.
  const Case cases[] = {
      {"nothing", [](GameState&, CountryState&) {}, {}},
      {"power at 0.9",
       [](GameState&, CountryState& c) { c.powerRatio = 0.9; },
       {{"نقص الكهرباء (90% من الحاجة)", "-1.5% من النمو سنوياً، والمصانع تعمل أبطأ", 1.5,
         ShowBuildings::name}}},
      {"power at 0.99", [](GameState&, CountryState& c) { c.powerRatio = 0.99; }, {}},
      {"food short by 1 %",
       [](GameState&, CountryState& c) { c.shortage[enumIndex(Good::food)] = 0.01; },
       {{"نقص الغذاء (1%)", "-0.08% من النمو سنوياً، ويرتفع التضخم ويغضب الشعب", 0.08, ShowMarket::name}}},
      {"food short by exactly 0.5 %",
       [](GameState&, CountryState& c) { c.shortage[enumIndex(Good::food)] = 0.005; },
       {}},
      {"fuel short by 20 %",
       [](GameState&, CountryState& c) { c.shortage[enumIndex(Good::fuel)] = 0.2; },
       {{"نقص الوقود (20%)", "-1.6% من النمو سنوياً، ويرتفع التضخم ويغضب الشعب", 1.6, ShowMarket::name}}},
      {"trade at 0.96, free of measures",
       [](GameState&, CountryState& c) { c.tradeEfficiency = 0.96; },
       {{"تجارة ضعيفة (كفاءة 96%)", "-0.2% من النمو سنوياً، وصادرات أقل", 0.2, ShowEconomySheet::name,
         "مضيق مغلق أو قلة اتفاقيات: وقّع معاهدات تجارة حرة وانضم لتكتل اقتصادي.", "الاقتصاد"}}},
      {"trade at 0.96 under sanctions and a blockade",
       [](GameState& s, CountryState& c) {
         // With sanctions and a blockade together the advice names both, sanctions first, and the
         // button follows the sanctions to the council. The blockade alone leads to the war room.
         c.tradeEfficiency = 0.96;
         s.sanctions.insertOrAssign(s.player, std::vector<std::int64_t>{country::kestria});
       },
       {{"تجارة ضعيفة (كفاءة 96%)", "-0.2% من النمو سنوياً، وصادرات أقل", 0.2, ShowCouncilSheet::name,
         "علينا عقوبات: حسّن العلاقات أو اطلب من مجلس الأمن رفعها. علينا حصار بحري: اكسره بأسطولنا أو "
         "بحلفائنا، أو "
         "وقّع السلام.",
         "مجلس الأمن"}},
       blockade},
      {"trade at 0.96 under a blockade alone",
       [](GameState&, CountryState& c) { c.tradeEfficiency = 0.96; },
       {{"تجارة ضعيفة (كفاءة 96%)", "-0.2% من النمو سنوياً، وصادرات أقل", 0.2, ShowWarRoom::name,
         "علينا حصار بحري: اكسره بأسطولنا أو بحلفائنا، أو وقّع السلام.", "غرفة الحرب"}},
       blockade},
      {"an empty sanctions set counts for nothing",
       [](GameState& s, CountryState& c) {
         // The key is present but its list is empty, so the row must fall back to the plain trade
         // remedy. A test for the key alone would wrongly report sanctions.
         c.tradeEfficiency = 0.96;
         s.sanctions.insertOrAssign(s.player, std::vector<std::int64_t>{});
       },
       {{"تجارة ضعيفة (كفاءة 96%)", "-0.2% من النمو سنوياً، وصادرات أقل", 0.2, ShowEconomySheet::name}}},
      {"trade below 0 is clamped",
       [](GameState&, CountryState& c) { c.tradeEfficiency = -0.5; },
       {{"تجارة ضعيفة (كفاءة -50%)", "-5.0% من النمو سنوياً، وصادرات أقل", 5}}},
      {"trade above 1", [](GameState&, CountryState& c) { c.tradeEfficiency = 1.6; }, {}},
      {"exhaustion 40",
       [](GameState&, CountryState& c) { c.exhaustion = 40; },
       {{"إنهاك الحرب (40 من 100)", "-2.0% من النمو سنوياً", 2, ShowWarRoom::name}}},
      {"exhaustion 15", [](GameState&, CountryState& c) { c.exhaustion = 15; }, {}},
      {"inflation 0.05", [](GameState&, CountryState& c) { c.inflation = 0.05; }, {}},
      {"inflation 0.06",
       [](GameState&, CountryState& c) { c.inflation = 0.06; },
       {{"تضخم مرتفع (6.0%)", "-0.9% من النمو سنوياً", 0.9, ShowEconomySheet::name}}},
      {"stability 40",
       [](GameState&, CountryState& c) { c.stability = 40; },
       {{"استقرار منخفض (40)", "-0.5% من النمو سنوياً، وخطر اضطرابات", 2, ShowPoliticsSheet::name}}},
      {"an empty treasury with the debt at its limit",
       [](GameState&, CountryState& c) {
         // Both conditions are needed for this row: nothing in the treasury and a debt of ten
         // times GDP.
         c.treasury = 0;
         c.debt = 10 * c.gdp;
       },
       {{"خزينة فارغة ودين عند الحد", "-3.0% من النمو سنوياً", 5, ShowFinanceSheet::name}}},
      {"an empty treasury without GDP",
       [](GameState&, CountryState& c) {
         // With GDP at 0 the debt limit would be 0 too, and any debt would reach it. The row is
         // expected to stay away in that case.
         c.treasury = 0;
         c.debt = 1e6;
         c.gdp = 0;
       },
       {}},
      {"a deficit: only the negative lines of the three largest",
       [](GameState&, CountryState& c) {
         // Ordered by cost, the first three lines are -20, -5 and 0. The zero is dropped for not
         // being negative, and the income of 3 is never reached, so two rows remain. Against 100 a
         // day they weigh 20 / 100 * 10 = 2 and 5 / 100 * 10 = 0.5.
         c.lastDayBalance = -30;
         c.ledger.insertOrAssign("interest", -20);
         c.ledger.insertOrAssign("imports", -5);
         c.ledger.insertOrAssign("spending", 0);
         c.ledger.insertOrAssign("upkeep", 3);
       },
       {{"فوائد الدين", "-20 مليون $ يومياً (الصافي -30 مليون $)", 2, ShowEconomySheet::name},
        {"الواردات", "-5 ملايين $ يومياً (الصافي -30 مليون $)", 0.5, ShowBuildings::name}}},
      {"a deficit with every line at 0", [](GameState&, CountryState& c) { c.lastDayBalance = -30; }, {}},
      {"a GDP under 365 divides by 1",
       [](GameState&, CountryState& c) {
         // 200 / 365 is about 0.55, which is raised to 1, so the weight is 0.5 / 1 * 10 = 5.
         // Without that floor it would be about 9.1.
         c.gdp = 200;
         c.lastDayBalance = -1;
         c.ledger.insertOrAssign("militaryUpkeep", -0.5);
       },
       {{"صيانة الجيش", "-500 ألف $ يومياً (الصافي -1 مليون $)", 5, ShowMilitarySheet::name}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = sound();
    k.set(s, own(s));
    GameController& c = open(std::move(s));
    if (k.after) k.after(c);
    const std::vector<Harm> harms = harmsFor(c);
    // Must stop the test on a mismatch, because the loop below indexes the expected rows with the
    // same i.
    ASSERT_EQ(harms.size(), k.harms.size());
    for (std::size_t i = 0; i < harms.size(); ++i) {
      const Expected& e = k.harms[i];
      EXPECT_EQ(harms[i].title, QString::fromUtf8(e.title));
      EXPECT_EQ(harms[i].effect, QString::fromUtf8(e.effect));
      EXPECT_NEAR(harms[i].weight, e.weight, 1e-9);
      if (!e.opens.empty()) {
        // Drops the requests of earlier rows and cases, so that exactly one request proves that
        // this action opened one screen.
        navigator.requests.clear();
        harms[i].action(page, c);
        ASSERT_EQ(navigator.requests.size(), 1u);
        EXPECT_EQ(navigator.requests.back().name, e.opens);
      }
      if (e.advice) {
        EXPECT_EQ(harms[i].advice, QString::fromUtf8(e.advice));
      }
      if (e.label) {
        EXPECT_EQ(harms[i].actionLabel, QString::fromUtf8(e.label));
      }
    }
    // The next case opens its own state; the controller of this one must not outlive it.
    controller.reset();
  }
}

// The fields are set out of weight order on purpose. Two pairs tie, at 5 and at 0.8, so an
// unstable sort could swap stability with debt or food with fuel.
TEST_F(HarmsTest, TheHeaviestComeFirstAndEqualWeightsKeepTheirOrder) {
  GameState s = sound();
  CountryState& c = own(s);
  c.powerRatio = 0.9;  // 1.5
  c.exhaustion = 40;   // 2
  c.stability = 10;    // 5
  c.treasury = 0;
  c.debt = 10 * c.gdp;                      // 5, after stability
  c.shortage[enumIndex(Good::food)] = 0.1;  // 0.8
  c.shortage[enumIndex(Good::fuel)] = 0.1;  // 0.8, after food
  GameController& g = open(std::move(s));
  QStringList titles;
  for (const Harm& h : harmsFor(g)) titles << h.title;
  EXPECT_EQ(
      titles,
      (QStringList{QStringLiteral("استقرار منخفض (10)"), QStringLiteral("خزينة فارغة ودين عند الحد"),
                   QStringLiteral("إنهاك الحرب (40 من 100)"), QStringLiteral("نقص الكهرباء (90% من الحاجة)"),
                   QStringLiteral("نقص الغذاء (10%)"), QStringLiteral("نقص الوقود (10%)")}));
}

TEST_F(HarmsTest, TheCardShowsItsLimitAndAButtonForTheRest) {
  const struct {
    const char* name;
    int harms;
    // Without a value the card shows all its rows and has no button for the rest.
    std::optional<int> limit;
    int rows;
    bool all;
  } cases[] = {
      {"none", 0, 3, 0, false},
      {"three at a limit of three", 3, 3, 3, false},
      {"four at a limit of three", 4, 3, 3, true},
      {"four without a limit", 4, std::nullopt, 4, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = sound();
    CountryState& c = own(s);
    // The conditions add up: a case with three harms gets power, stability and exhaustion, one
    // with four gets inflation as well.
    if (k.harms >= 1) c.powerRatio = 0.5;
    if (k.harms >= 2) c.stability = 30;
    if (k.harms >= 3) c.exhaustion = 60;
    if (k.harms >= 4) c.inflation = 0.2;
    GameController& g = open(std::move(s));
    auto* card = new HarmCard(g, k.limit, page);
    card->show();
    runFrame();
    EXPECT_EQ(card->rows(), k.rows);
    EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("harm-all")) != nullptr, k.all);
    // A card without harms collapses instead of showing an empty frame.
    if (k.harms == 0) {
      EXPECT_EQ(card->height(), 0);
      EXPECT_TRUE(card->findChildren<QLabel*>().isEmpty());
    } else {
      // The title counts all harms, not the rows shown: four harms at a limit of three still read
      // (4).
      EXPECT_EQ(findByName<QLabel>(card, QStringLiteral("harm-card-title"))->text(),
                QStringLiteral("ما يضر دولتك وكيف تصلحه (") + QString::number(k.harms) + QStringLiteral(")"));
      for (QLabel* label : card->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    if (k.all) {
      // The button opens a sheet whose own card has no limit, hence four rows there against three
      // here.
      findByName<QAbstractButton>(card, QStringLiteral("harm-all"))->click();
      runFrame();
      SheetRoute* sheet = app.findChild<SheetRoute*>();
      ASSERT_NE(sheet, nullptr);
      auto* full = sheet->findChild<HarmCard*>();
      ASSERT_NE(full, nullptr);
      EXPECT_EQ(full->rows(), 4);
      sheet->close();
      runFrame();
      // The closed sheet is deleted later by Qt. Flushing that now removes its card before the
      // controller goes and keeps the next findChild from meeting an old sheet.
      test::runDeferredDeletes();
    }
    // The card was built on the controller, so it is deleted first.
    delete card;
    controller.reset();
  }
}

TEST_F(HarmsTest, TappingARowRunsItsAction) {
  GameState s = sound();
  // The sole harm, so its row is harm-row-0.
  own(s).powerRatio = 0.5;
  GameController& g = open(std::move(s));
  auto* card = new HarmCard(g, 3, page);
  card->resize(440, 300);
  card->show();
  runFrame();
  QWidget* row = findByName(card, QStringLiteral("harm-row-0"));
  QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_EQ(navigator.requests.size(), 1u);
  // The power row leads straight to the energy buildings on tab 1, not just to the buildings
  // screen.
  EXPECT_EQ(navigator.last<ShowBuildings>().tab, 1);
  EXPECT_EQ(navigator.last<ShowBuildings>().category, BuildingCategory::energy);
  delete card;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
