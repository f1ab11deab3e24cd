// The electricity sheet: the megawatt figures, the summary by coverage, the
// plants by type with the grid line, the plants below capacity, the consumers
// cut at twelve, and the build button's province; the sheet built offscreen
// on the fixture world.
#include <QAbstractButton>
#include <QLabel>

#include "core/qt_text.h"
#include "features/economy/power_sheet.h"
#include "game/guidance_fixture.h"
#include "ui/widgets.h"

#include "engine/economy/power_report.h"
#include "model/game_state.h"
#include "rules/buildings.h"
#include "rules/goods.h"

namespace dravik {
// Checks the electricity sheet in two layers. The first tests hand-made PowerReport values to
// powerSheetView and compare the texts, colours and rows it returns, with no simulation day run.
// The later ones put a PowerSheet on the fixture page, edit the game state directly, and call
// controller->refresh() so that the sheet reads the edit before its labels, requests and page
// pointer are compared. Widgets are looked up by object name, after pending deletions have run.
inline namespace DRAVIK_UNITY_ID {

namespace province = fixture::province;
namespace country = fixture::country;
using test::runFrame;

/// The one control of that name once the pages a rebuild replaced are gone.
template <class T = QWidget>
T* powerFind(QWidget* root, const QString& name) {
  // A replaced page that still waits for its deferred deletion remains a child with the same
  // object names, so a search made before this call could return a stale control.
  test::runDeferredDeletes();
  return test::findByName<T>(root, name);
}

/// Whether no control of that name and kind stands in `root`.
template <class T = QWidget>
bool powerNone(QWidget* root, const QString& name) {
  test::runDeferredDeletes();
  return root->findChildren<T*>(name).isEmpty();
}

using B = BuildingType;

// The cases sit where the unit or the decimals change. The unit is chosen from the unrounded
// value, so 999.6 prints as 1000 without moving to thousands. One decimal is kept at 99'940 (99.9)
// and dropped by 250'000; in the same way 2'000'000 gives 2.0 and 12'340'000 gives 12. Negative
// values follow the same scale, and -0.2 must print 0 without a minus sign.
TEST(PowerFigures, MegawattsAreWrittenInThousandsAndMillions) {
  const struct {
    double x;
    const char* text;
  } cases[] = {
      {999.6, "1000 م.و"},
      {1500, "1.5 ألف م.و"},
      {99'940, "99.9 ألف م.و"},
      {250'000, "250 ألف م.و"},
      {2'000'000, "2.0 مليون م.و"},
      {12'340'000, "12 مليون م.و"},
      {-2'500'000, "-2.5 مليون م.و"},
      {-40, "-40 م.و"},
      {-0.2, "0 م.و"},
      {0, "0 م.و"},
  };
  for (const auto& c : cases) EXPECT_EQ(mw(c.x), QString::fromUtf8(c.text)) << c.x;
}

class PowerSheetTest : public test::GuidanceTest {
 protected:
  void SetUp() override {
    GuidanceTest::SetUp();
    open(fixtureState());
  }
  // The report supplies the figures, while the state of the open world goes along as the second
  // argument; open() must therefore have run, which SetUp takes care of.
  PowerSheetView view(const PowerReport& report) { return powerSheetView(report, controller->state()); }
  QString place(int p) {
    return qtext(controller->state().atlasRef().provinces[static_cast<std::size_t>(p)].nameAr);
  }
};

// Colour follows the exact ratio of supply to demand, while the headline prints it rounded. 990 of
// 1000 is still green, but 985 is amber although 98.5 also prints as 99%. Likewise 800 is amber
// and 799 red, and both print 80%. An edit that compared the rounded percentage would merge these
// pairs.
TEST_F(PowerSheetTest, TheSummaryFollowsCoverage) {
  const struct {
    double supply, demand;
    unsigned int color;
    const char* headline;
    const char* balanceLabel;
  } cases[] = {
      {0, 0, Kit::green, "الكهرباء تكفي: نغطي 100% من حاجتنا", "الفائض"},
      {1200, 1000, Kit::green, "الكهرباء تكفي: نغطي 120% من حاجتنا", "الفائض"},
      {990, 1000, Kit::green, "الكهرباء تكفي: نغطي 99% من حاجتنا", "العجز"},
      {985, 1000, Kit::amber, "عجز في الكهرباء: نغطي 99% فقط من حاجتنا", "العجز"},
      {800, 1000, Kit::amber, "عجز في الكهرباء: نغطي 80% فقط من حاجتنا", "العجز"},
      {799, 1000, Kit::red, "عجز في الكهرباء: نغطي 80% فقط من حاجتنا", "العجز"},
  };
  for (const auto& c : cases) {
    const PowerSheetView v = view(PowerReport{.supply = c.supply, .demand = c.demand});
    EXPECT_EQ(v.color, c.color) << c.supply;
    EXPECT_EQ(v.headline, QString::fromUtf8(c.headline)) << c.supply;
    EXPECT_EQ(v.balanceLabel, QString::fromUtf8(c.balanceLabel)) << c.supply;
    EXPECT_EQ(v.balance, mw(c.supply - c.demand));
    // The balance has its own rule, the sign of supply minus demand. At 990 of 1000 the sheet is
    // green overall, yet the balance is labelled a deficit and drawn in red.
    EXPECT_EQ(v.balanceColor, c.supply >= c.demand ? Kit::green : Kit::red);
    EXPECT_EQ(v.advice.startsWith(QStringLiteral("كل مصانعنا")), c.color == Kit::green) << c.supply;
  }
  // With no demand there is nothing to divide by; coverage must come out as 1, not as the result
  // of zero over zero.
  EXPECT_DOUBLE_EQ(view(PowerReport{}).coverage, 1);
}

// The note on local generators hangs on smallExempt alone: the default report has no plants
// either, yet leaves it unset.
TEST_F(PowerSheetTest, WithoutPlantsASmallCountryReadsTheHintAndItsGenerators) {
  const PowerSheetView v = view(PowerReport{.supply = 100, .demand = 100, .smallExempt = true});
  EXPECT_EQ(v.noPlants, QStringLiteral("لا محطات كهرباء لدينا. ابنِ محطة من قسم الطاقة في أي إقليم"));
  EXPECT_EQ(v.small, QStringLiteral("دولتنا صغيرة: مولدات محلية تسد الحاجة الأساسية."));
  EXPECT_TRUE(v.sources.empty());
  EXPECT_FALSE(v.grid);
  EXPECT_FALSE(view(PowerReport{}).small);
}

// Plants of one type merge into a single source row: the gas plants give 500 + 100 = 600 and the
// coal plant makes the second row. The weak list stays per plant and takes those short of an input
// or occupied, so the coal plant, which is neither, is absent from it.
TEST_F(PowerSheetTest, PlantsByTypeTheGridAndThePlantsBelowCapacity) {
  PowerReport report{.supply = 900, .demand = 1000, .gridFactor = 1};
  report.plants = {
      {.province = province::arvWest,
       .building = B::gasPlant,
       .output = 500,
       .limitedBy = Good::gas,
       .inputShare = 0.444},
      {.province = province::arvNorth, .building = B::coalPlant, .output = 300},
      {.province = province::arvCape, .building = B::gasPlant, .output = 100, .occupied = true},
  };
  const PowerSheetView plain = view(report);
  ASSERT_EQ(plain.sources.size(), 2u);
  EXPECT_EQ(plain.sources[0].title, qtext(buildingDef(B::gasPlant).name));
  EXPECT_EQ(plain.sources[0].sub, QStringLiteral("محطتان"));
  EXPECT_EQ(plain.sources[0].value, mw(600));
  // A grid factor of exactly 1 changes nothing, so no grid line is given.
  EXPECT_FALSE(plain.grid);
  EXPECT_FALSE(plain.noPlants);
  ASSERT_EQ(plain.weak.size(), 2u);
  EXPECT_EQ(plain.weak[0].title,
            qtext(buildingDef(B::gasPlant).name) + QStringLiteral(" · ") + place(province::arvWest));
  // The input share is printed as a rounded percentage: 0.444 becomes 44%.
  EXPECT_EQ(plain.weak[0].sub,
            QStringLiteral("ينقصها ") + qtext(goodDef(Good::gas).name) + QStringLiteral(" (44% متوفر)"));
  EXPECT_EQ(plain.weak[0].province, province::arvWest);
  EXPECT_EQ(plain.weak[1].sub, QStringLiteral("الإقليم محتل"));
  // The occupied plant now lacks gas too. Both reasons must appear in one row, the missing input
  // first and the occupation after it.
  report.plants[2].limitedBy = Good::gas;
  report.plants[2].inputShare = 0.5;
  EXPECT_EQ(view(report).weak[1].sub, QStringLiteral("ينقصها ") + qtext(goodDef(Good::gas).name) +
                                          QStringLiteral(" (50% متوفر) · الإقليم محتل"));

  const struct {
    double factor;
    const char* line;
  } grids[] = {{1.15, "كفاءة الشبكة +15% على كل المحطات (البحث والقوانين والمشاريع)"},
               {0.9, "كفاءة الشبكة -10% على كل المحطات (البحث والقوانين والمشاريع)"}};
  // The line shows the signed difference from 1 in percent. In binary, 1.15 - 1 falls slightly
  // short of 0.15, so the percentage has to be rounded; cutting it off would print 14.
  for (const auto& g : grids) {
    report.gridFactor = g.factor;
    EXPECT_EQ(view(report).grid, QString::fromUtf8(g.line)) << g.factor;
  }
}

// The civil row comes first and does not count towards the limit, so twelve consumers make 13
// rows. The thirteenth consumer adds no row, only the closing text, which has a separate wording
// for a remainder of one.
TEST_F(PowerSheetTest, TwelveConsumersAreListedAndTheRestCounted) {
  PowerReport report{.civil = 400};
  // Uses run from 100 down to 89, so the entries added later with a use of 1 are smaller than the
  // listed ones and belong to the remainder.
  for (int i = 0; i < 12; ++i)
    report.consumers.push_back({.building = B::steelMill, .count = i + 1, .use = 100.0 - i});
  const PowerSheetView twelve = view(report);
  ASSERT_EQ(twelve.uses.size(), 13u);
  EXPECT_EQ(twelve.uses[0].title, QStringLiteral("الناس والخدمات"));
  EXPECT_EQ(twelve.uses[0].sub, QStringLiteral("البيوت والمستشفيات والمدارس"));
  EXPECT_EQ(twelve.uses[0].value, mw(400));
  EXPECT_EQ(twelve.uses[1].sub, QStringLiteral("مبنى واحد"));
  EXPECT_FALSE(twelve.more);
  report.consumers.push_back({.building = B::steelMill, .count = 1, .use = 1});
  const PowerSheetView thirteen = view(report);
  EXPECT_EQ(thirteen.uses.size(), 13u);
  EXPECT_EQ(thirteen.more, QStringLiteral("ونوع آخر أصغر"));
  // There are now 13 + 10 = 23 consumers, of which 12 are listed and 11 counted.
  for (int i = 0; i < 10; ++i) report.consumers.push_back({.building = B::steelMill, .count = 1, .use = 1});
  EXPECT_EQ(view(report).more, QStringLiteral("و11 نوعاً آخر أصغر"));
}

TEST_F(PowerSheetTest, TheBuildButtonOpensTheEnergyMenuOfTheMostPopulousFreeProvince) {
  GameState& s = controller->stateForTests();
  s.provinces[province::arvCapital].occupier = country::kestria;  // the largest, but held by another
  controller->refresh();
  ASSERT_EQ(powerBuildProvince(*controller), province::arvWest);

  auto* sheet = new PowerSheet(*controller, page);
  sheet->resize(480, 860);
  sheet->show();
  runFrame();
  auto* build = powerFind<QAbstractButton>(sheet, QStringLiteral("power-build"));
  ASSERT_NE(build, nullptr);
  build->click();
  const ShowProvinceSheet& asked = navigator.last<ShowProvinceSheet>();
  EXPECT_EQ(asked.province, province::arvWest);
  EXPECT_TRUE(asked.openBuild);
  EXPECT_EQ(asked.category, BuildingCategory::energy);

  // Ownership stays with the player and only the occupier changes. With no owned province free,
  // powerBuildProvince has no answer, and the button must send no request.
  for (int p : controller->sim().index.owned(s.player))
    s.provinces[static_cast<std::size_t>(p)].occupier = country::kestria;
  controller->refresh();
  EXPECT_EQ(powerBuildProvince(*controller), std::nullopt);
  const std::size_t before = navigator.requests.size();
  // The button is looked up again because the refresh may have rebuilt the page and left the
  // earlier pointer dangling.
  powerFind<QAbstractButton>(sheet, QStringLiteral("power-build"))->click();
  EXPECT_EQ(navigator.requests.size(), before);
  // Plain text keeps Qt from reading a string that resembles markup as rich text.
  for (QLabel* label : sheet->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

// A day that only moves the figures rewrites them on the page already shown; a consumer or a plant
// that comes changes the page's shape, which is drawn anew.
TEST_F(PowerSheetTest, ANewDayRewritesTheFiguresAndANewPlantDrawsThePageAnew) {
  // A negative power figure marks a consumer; the test relies on the mill adding a consumer row,
  // not a source.
  ASSERT_LT(buildingDef(B::steelMill).power, 0);
  GameState& s = controller->stateForTests();
  auto* sheet = new PowerSheet(*controller, page);
  sheet->resize(480, 860);
  sheet->show();
  runFrame();
  // Expected texts are computed from the same state that the sheet reads, so the test does not
  // depend on balance numbers in the rules.
  const auto shown = [&] { return powerSheetView(PowerReport::of(controller->sim(), s.player), s); };
  QWidget* first = powerFind(sheet, QStringLiteral("power-page"));
  ASSERT_NE(first, nullptr);

  CountryState& own = s.countries[static_cast<std::size_t>(s.player)];
  BuildingList& site = s.provinces[province::arvWest].buildings;
  site.push_back({.type = B::steelMill, .level = 1, .condition = 1});
  own.powerDemand = 1000;  // the day's totals, as the daily step leaves them
  controller->refresh();
  runFrame();
  QWidget* withMill = powerFind(sheet, QStringLiteral("power-page"));
  ASSERT_NE(withMill, nullptr);
  EXPECT_NE(withMill, first) << "a new consumer row";
  const PowerSheetView before = shown();

  site.edit().back().level = 3;
  own.powerDemand = 1500;
  controller->refresh();
  runFrame();
  const PowerSheetView after = shown();
  // If the demand text had not changed, the label checks below would also pass on a page that was
  // never rewritten. The equal colour keeps this step to a change of figures.
  ASSERT_NE(after.demand, before.demand);
  ASSERT_EQ(after.color, before.color);
  EXPECT_EQ(powerFind(sheet, QStringLiteral("power-page")), withMill);
  EXPECT_EQ(powerFind<QLabel>(sheet, QStringLiteral("power-demand"))->text(), after.demand);
  EXPECT_EQ(powerFind<QLabel>(sheet, QStringLiteral("power-balance"))->text(), after.balance);
  // Row 0 belongs to the civil use, so the mill is found at index 1.
  EXPECT_EQ(powerFind<QLabel>(sheet, QStringLiteral("power-use-1-value"))->text(), after.uses[1].value);

  // The first plant replaces the hint about missing plants with a source row, which is a change of
  // shape and needs a new page.
  site.push_back({.type = B::coalPlant, .level = 1, .condition = 1});
  own.powerSupply = 1400;
  controller->refresh();
  runFrame();
  QWidget* redrawn = powerFind(sheet, QStringLiteral("power-page"));
  ASSERT_NE(redrawn, nullptr);
  EXPECT_NE(redrawn, withMill);
  EXPECT_NE(powerFind(sheet, QStringLiteral("power-source-0")), nullptr);
  EXPECT_TRUE(powerNone(sheet, QStringLiteral("power-no-plants")));
  const PowerSheetView powered = shown();
  EXPECT_EQ(powerFind<MeterBar>(sheet, QStringLiteral("power-meter"))->value(), powered.coverage);
  EXPECT_EQ(powerFind<QLabel>(sheet, QStringLiteral("power-headline"))->text(), powered.headline);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
