// What a building gives and costs: the treasury line with its reasons, the
// market share of each kind of good, the special effects' texts, the lines of
// a level against the catalogue's, the level and construction lines, and the
// sheet offscreen, opened directly and through the Navigator.
#include <QLabel>

#include <map>
#include <set>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/economy/building_info.h"
#include "game/guidance_fixture.h"
#include "ui/format.h"
#include "ui/game_sheet.h"

#include "engine/economy/economy_system.h"
#include "rules/buildings.h"
#include "rules/goods.h"
#include "ui/counted.h"

namespace dravik {
// The helpers and tests below have external linkage, so the namespace keeps them apart from equal
// names elsewhere as far as its macro gives a different name. Being inline, it lets callers in
// `dravik` use them unqualified.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runFrame;

// Catalogue names and `goodAmount` results are UTF-8 `std::string`s, while the benefit lines are
// `QString`s. `fromStdString` decodes UTF-8, so the Arabic text survives the comparison.
QString q(const std::string& text) {
  return QString::fromStdString(text);
}

// The returned lookup holds its own copy of the map, so it stays valid after the argument is gone.
// A good missing from the map is priced 0.0 instead of failing, so a case lists just the goods
// whose price matters to it.
PriceLookup pricesOf(std::map<Good, double> prices) {
  return [prices](Good g) {
    const auto at = prices.find(g);
    return at == prices.end() ? 0.0 : at->second;
  };
}

// Starts from a cost of 1000 and 100 days, then lets `fill` change the row. As `fill` runs last,
// it can override the defaults, as the case with a cost of 2920 does. With the default cost a
// `gdpFactor` of 0.1 means 100 of GDP a year.
BuildingDef rowWith(std::function<void(BuildingDef&)> fill) {
  BuildingDef row;
  row.name = "منشأة";
  row.cost = 1000;
  row.days = 100;
  fill(row);
  return row;
}

// The line is built from taxes, sales, materials and upkeep in that order, and a part that is zero
// is left out. The net decides the ending: zero or more reads as a gain, a loss reads as a cost
// followed by a reason in brackets. The reason depends on the row: positive power, no GDP factor,
// or neither.
TEST(BuildingBenefits, TheTreasuryLineSumsTaxesSalesMaterialsAndUpkeepAndSaysWhyALossIsWorthIt) {
  struct Case {
    const char* what;
    BuildingDef row;
    PriceLookup price;
    double taxShare;
    QString text;
    bool good;
  };
  const Case cases[] = {
      {"nothing at all still nets zero", rowWith([](BuildingDef&) {}), pricesOf({}), 0.2,
       QStringLiteral("للخزينة سنوياً: ") + QStringLiteral(" = ") + QStringLiteral("صافي +") + Fmt::money(0),
       true},
      {"a power plant whose coal and upkeep cost more than its taxes", rowWith([](BuildingDef& r) {
         // Taxes are cost × factor × tax share: 1000 × 0.1 × 0.2 = 20.
         r.gdpFactor = 0.1;
         // Power that is produced adds no money to the sum; it selects the reason that speaks of
         // electricity.
         r.power = 500;
         // Ten a day at price 1 is 3650 a year, and inputs are charged at 0.45 of the price: 3650
         // × 0.45 = 1642.5.
         r.inputs.insertOrAssign(Good::coal, 10);
         // A quarter of the upkeep figure is paid per day, so 40 costs 10 a day and 3650 a year.
         // The net is 20 − 1642.5 − 3650 = −5272.5, printed without its sign after the word for
         // cost.
         r.upkeep = 40;
       }),
       pricesOf({{Good::coal, 1}}), 0.2,
       QStringLiteral("للخزينة سنوياً: ضرائب ") + Fmt::money(20) + QStringLiteral(" − مواده ") +
           Fmt::money(1642.5) + QStringLiteral(" − صيانة ") + Fmt::money(3650) + QStringLiteral(" = كلفة ") +
           Fmt::money(5272.5) + QStringLiteral(" (فائدته الكهرباء لمصانعك ومدنك)"),
       false},
      {"a hospital that draws power", rowWith([](BuildingDef& r) {
         r.gdpFactor = 0.1;
         // Negative power is consumption and must not earn the electricity reason. The row has a
         // GDP factor too, so it gets the general reason about services, unlike the barracks
         // below, whose missing factor gives the military one.
         r.power = -20;
         r.upkeep = 40;
       }),
       pricesOf({}), 0.2,
       QStringLiteral("للخزينة سنوياً: ضرائب ") + Fmt::money(20) + QStringLiteral(" − صيانة ") +
           Fmt::money(3650) + QStringLiteral(" = كلفة ") + Fmt::money(3630) +
           QStringLiteral(" (فائدته في خدماته وأثره لا في المال)"),
       false},
      {"a barracks without a GDP factor", rowWith([](BuildingDef& r) { r.upkeep = 40; }), pricesOf({}), 0.2,
       QStringLiteral("للخزينة سنوياً: − صيانة ") + Fmt::money(3650) + QStringLiteral(" = كلفة ") +
           Fmt::money(3650) + QStringLiteral(" (فائدته عسكرية لا مالية)"),
       false},
      {"a mine that sells more than it costs", rowWith([](BuildingDef& r) {
         // Ten a day at price 2 is 7300 a year; a raw good brings 0.45 of that, 3285. Upkeep takes
         // 4 × 0.25 × 365 = 365, which leaves 2920 and no reason in brackets.
         r.outputs.insertOrAssign(Good::iron, 10);
         r.upkeep = 4;
       }),
       pricesOf({{Good::iron, 2}}), 0.2,
       QStringLiteral("للخزينة سنوياً: بيع إنتاجه ") + Fmt::money(3285) + QStringLiteral(" − صيانة ") +
           Fmt::money(365) + QStringLiteral(" = صافي +") + Fmt::money(2920),
       true},
      {"a loss of exactly nothing is no loss", rowWith([](BuildingDef& r) {
         // 2920 × 0.5 × 0.25 is 365, the same as the upkeep. These factors are exact in binary, so
         // the difference is a true zero and not a tiny negative that would turn the line into a
         // loss.
         r.cost = 2920;
         r.gdpFactor = 0.5;
         r.upkeep = 4;  // 365 a year, as much as the taxes
       }),
       pricesOf({}), 0.25,
       QStringLiteral("للخزينة سنوياً: ضرائب ") + Fmt::money(365) + QStringLiteral(" − صيانة ") +
           Fmt::money(365) + QStringLiteral(" = صافي +") + Fmt::money(0),
       true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::vector<BenefitLine> lines = buildingBenefits(k.row, 1, k.price, k.taxShare);
    // `front()` on an empty vector is undefined, so the emptiness check has to stop the test
    // first. The treasury line stands first whatever else the row does.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().text, k.text);
    EXPECT_EQ(lines.front().good, k.good);
  }
  // Nothing else to say: the treasury line alone.
  EXPECT_EQ(buildingBenefits(rowWith([](BuildingDef&) {}), 1, pricesOf({}), 0.2).size(), 1u);
}

// A sale brings in a share of the market price that depends on the good's category, from 0.25 for
// consumer goods up to the full price for military ones.
TEST(BuildingBenefits, SalesCountTheMarketShareOfTheGoodsKind) {
  const std::map<GoodCategory, double> shares = {{GoodCategory::raw, 0.45},
                                                 {GoodCategory::energy, 0.4},
                                                 {GoodCategory::industrial, 0.3},
                                                 {GoodCategory::consumer, 0.25},
                                                 {GoodCategory::military, 1}};
  std::set<GoodCategory> seen;
  for (const auto& [good, def] : goodDefs()) {
    // One good stands for its whole category: `insert` reports false for a category already met,
    // and the loop moves on.
    if (!seen.insert(def.category).second) continue;
    SCOPED_TRACE(toName(good));
    // Before C++20 a lambda could not capture a structured binding, so the good is copied into a
    // plain variable for it.
    const Good g = good;
    const BuildingDef row = rowWith([g](BuildingDef& r) { r.outputs.insertOrAssign(g, 1); });
    const std::vector<BenefitLine> lines = buildingBenefits(row, 1, pricesOf({{good, 100}}), 0);
    // One unit a day at price 100 is 36500 a year; a raw good then brings 36500 × 0.45 = 16425.
    // With no upkeep, inputs or taxes the sale and the net are the same amount. A category missing
    // from `shares` makes `at` throw.
    EXPECT_EQ(lines.front().text,
              QStringLiteral("للخزينة سنوياً: بيع إنتاجه ") + Fmt::money(36500 * shares.at(def.category)) +
                  QStringLiteral(" = صافي +") + Fmt::money(36500 * shares.at(def.category)));
  }
  // Without this a category that no good belongs to would go unchecked and the loop would still
  // pass.
  EXPECT_EQ(seen.size(), shares.size());
}

TEST(BuildingBenefits, EveryEffectHasItsTextAndUnknownOnesNone) {
  struct Case {
    const char* key;
    double value;
    const char* text;
    bool good;
  };
  // Fractions such as 0.2 are shown as percents, amounts such as 2.5 as plain numbers, and flags
  // print no number. The last column is the sign's colour, not the sign in the text:
  // `gridEfficiency` prints "-5%" and is still good, because it is waste that shrinks. Just
  // `pollution` and `damTension` count against the building.
  const Case cases[] = {
      {"pollution", 1, "تلوث يخفض رضا السكان القريبين", false},
      {"solar", 1, "كهرباء نظيفة تزيد في المناطق المشمسة", true},
      {"wind", 1, "كهرباء نظيفة تزيد في المناطق العاصفة", true},
      {"irrigation", 0.2, "+20% إنتاج زراعي في الإقليم", true},
      {"damTension", 1, "قد يغضب دول المصب ويوتر العلاقات", false},
      {"gridEfficiency", 0.05, "-5% من هدر الكهرباء في الدولة", true},
      {"cementBonus", 0.15, "+15% إنتاج الإسمنت", true},
      {"survey", 1, "يكتشف ثروات معدنية جديدة في الإقليم مع الوقت", true},
      {"exportIncome", 2.5, "+2.5 مليون دخل صادرات يومياً", true},
      {"warConversion", 1, "يتحول إلى إنتاج عسكري وقت الحرب", true},
      {"foodBonus", 0.1, "+10% من الغذاء المتاح", true},
      {"prestige", 4, "+4 هيبة دولية", true},
      {"research", 1.5, "+1.5 نقطة بحث علمي يومياً", true},
      {"fertilizerOptional", 1, "ينتج أكثر إن توفرت الأسمدة", true},
      {"water", 0.3, "+30% مياه للزراعة في المناطق الجافة", true},
      {"foodStorage", 1, "احتياطي غذاء يحمي من المجاعة والحصار", true},
      {"infrastructure", 2, "+2 بنية تحتية: بناء وتحرك جيوش أسرع ونمو أعلى", true},
      {"trade", 0.08, "+8% كفاءة التجارة والتصدير", true},
      {"transitIncome", 12, "+12 مليون دخل عبور يومياً", true},
      {"tourism", 0.25, "+25% دخل السياحة", true},
      {"tourismIncome", 0.5, "+0.5 مليون دخل سياحة يومياً", true},
      {"pipeline", 0.12, "+12% من دخل تصدير النفط والغاز", true},
      {"gasExportBonus", 0.07, "+7% من دخل تصدير الغاز", true},
      {"counterIntel", 3, "+3 مكافحة تجسس", true},
      {"cyber", 5, "+5 قدرة سيبرانية", true},
      {"intel", 6, "+6 قدرة استخباراتية", true},
      {"health", 1, "رعاية صحية: نمو سكاني أعلى ورضا", true},
      {"approval", 1.5, "+1.5 رضا شعبي", true},
      {"education", 1, "تعليم: بحث علمي ونمو اقتصادي أعلى", true},
      {"training", 0.1, "+10% سرعة تدريب الجنود", true},
      {"supplyHub", 1, "مركز إمداد يغذي الجيوش القريبة", true},
      {"airCapacity", 24, "يتسع لـ24 طائرة حربية", true},
      {"navalBase", 1, "ميناء عسكري يرسو فيه الأسطول ويُصلح", true},
      {"airDefense", 0.35, "+35% دفاع جوي فوق الإقليم", true},
      {"radar", 0.2, "+20% إنذار مبكر واعتراض للضربات", true},
      {"fort", 0.4, "+40% قوة دفاع في الإقليم", true},
      {"hardening", 1, "يحمي المنشآت من الضربات", true},
      {"launchSite", 1, "يطلق الأقمار الصناعية", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.key);
    const std::optional<BenefitLine> line = buildingEffectText(k.key, k.value);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->text, QString::fromUtf8(k.text));
    EXPECT_EQ(line->good, k.good);
  }
  // Keys must match whole and with their case: "Fort" is not `fort`, and a trailing space is
  // enough to make a key unknown.
  for (const char* stranger : {"", "Fort", "nuclear", "pollution "})
    EXPECT_FALSE(buildingEffectText(stranger, 1)) << stranger;
  // An unknown effect of a row adds no line between the known ones.
  const BuildingDef row = rowWith([](BuildingDef& r) {
    r.effects.insertOrAssign("fort", 0.1);
    r.effects.insertOrAssign("mystery", 9);
    r.effects.insertOrAssign("radar", 0.1);
  });
  const std::vector<BenefitLine> lines = buildingBenefits(row, 1, pricesOf({}), 0);
  // Three lines are the treasury line, `fort` and `radar`; the unknown effect leaves no blank
  // line, so the two known ones are neighbours.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].text, QStringLiteral("+10% قوة دفاع في الإقليم"));
  EXPECT_EQ(lines[2].text, QStringLiteral("+10% إنذار مبكر واعتراض للضربات"));
}

TEST(BuildingBenefits, PercentsAndNumbersAreRoundedAsPlayersRead) {
  struct Case {
    double x;
    const char* pct;
    const char* n;
  };
  // Halves round away from zero: 0.125 is 12.5% and becomes 13%, and −0.25 becomes −0.3. Numbers
  // keep one decimal unless they are whole, so 3 prints as "3", while 0.005 is not whole and
  // prints as "0.0".
  const Case cases[] = {
      {0.5, "50%", "0.5"},     {3, "300%", "3"}, {0.125, "13%", "0.1"},    {0.005, "1%", "0.0"},
      {-0.25, "-25%", "-0.3"}, {0, "0%", "0"},   {12.25, "1225%", "12.3"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.x);
    EXPECT_EQ(buildingPercent(k.x), QString::fromUtf8(k.pct));
    EXPECT_EQ(buildingNumber(k.x), QString::fromUtf8(k.n));
  }
  // An effect of 0.25 a level at level 2, and a whole 1.5 doubled.
  const BuildingDef row = rowWith([](BuildingDef& r) {
    r.effects.insertOrAssign("irrigation", 0.25);
    r.effects.insertOrAssign("prestige", 0.25);
    r.effects.insertOrAssign("airCapacity", 1.5);
  });
  // The level is applied before rounding. 0.25 × 2 is 0.5 and prints exactly; rounding first would
  // have made 0.3 of each level. 1.5 × 2 is whole, so its decimal disappears.
  const std::vector<BenefitLine> lines = buildingBenefits(row, 2, pricesOf({}), 0);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].text, QStringLiteral("+50% إنتاج زراعي في الإقليم"));
  EXPECT_EQ(lines[2].text, QStringLiteral("+0.5 هيبة دولية"));
  EXPECT_EQ(lines[3].text, QStringLiteral("يتسع لـ3 طائرة حربية"));
}

// Goods, power, points, jobs, effects and upkeep double at level 2. GDP, and the taxes taken from
// it, follow the cost of the level instead: the cost goes from 1000 to 1600, so at a factor of
// 0.05 GDP goes from 50 to 80, not to 100.
TEST(BuildingBenefits, ALevelMultipliesWhatTheBuildingDoesWhileTaxesAndGdpFollowItsCost) {
  const BuildingDef row = rowWith([](BuildingDef& r) {
    r.outputs.insertOrAssign(Good::steel, 2);
    r.inputs.insertOrAssign(Good::iron, 3);
    r.power = -10;
    r.productionPoints = 1.5;
    r.gdpFactor = 0.05;
    // Jobs are held in thousands: 1.2 prints as 1,200 with a grouping comma, and as 2,400 at level
    // 2.
    r.jobs = 1.2;
    r.effects.insertOrAssign("research", 1);
    r.upkeep = 8;
  });
  const QString steel = q(goodDef(Good::steel).name);
  const QString iron = q(goodDef(Good::iron).name);
  struct Case {
    int level;
    double cost;
    std::vector<QString> lines;  // after the treasury line
  };
  const Case cases[] = {
      {1,
       1000,
       {QStringLiteral("ينتج ") + q(goodAmount(Good::steel, 2)) + u' ' + steel + QStringLiteral(" يومياً"),
        QStringLiteral("يستهلك ") + q(goodAmount(Good::iron, 3)) + u' ' + iron + QStringLiteral(" يومياً"),
        QStringLiteral("يستهلك 10 ميغاواط كهرباء"),
        QStringLiteral("1.5 نقطة إنتاج عسكري يومياً (دبابات، طائرات، ذخيرة…)"),
        QStringLiteral("يرفع الناتج المحلي ") + Fmt::money(50) + QStringLiteral(" سنوياً"),
        QStringLiteral("يوفر 1,200 وظيفة"), QStringLiteral("+1 نقطة بحث علمي يومياً"),
        QStringLiteral("صيانة ") + Fmt::money(2) + QStringLiteral(" يومياً")}},
      {2,
       1600,
       {QStringLiteral("ينتج ") + q(goodAmount(Good::steel, 4)) + u' ' + steel + QStringLiteral(" يومياً"),
        QStringLiteral("يستهلك ") + q(goodAmount(Good::iron, 6)) + u' ' + iron + QStringLiteral(" يومياً"),
        QStringLiteral("يستهلك 20 ميغاواط كهرباء"),
        QStringLiteral("3 نقطة إنتاج عسكري يومياً (دبابات، طائرات، ذخيرة…)"),
        QStringLiteral("يرفع الناتج المحلي ") + Fmt::money(80) + QStringLiteral(" سنوياً"),
        QStringLiteral("يوفر 2,400 وظيفة"), QStringLiteral("+2 نقطة بحث علمي يومياً"),
        QStringLiteral("صيانة ") + Fmt::money(4) + QStringLiteral(" يومياً")}},
  };
  // Runs parallel to the `lines` of each case: what the building consumes (iron, power) and its
  // upkeep are marked bad, the rest good. A new expected line needs a flag at the same index.
  const std::vector<bool> good = {true, false, false, true, true, true, true, false};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.level);
    const std::vector<BenefitLine> lines =
        buildingBenefits(row, k.level, pricesOf({{Good::steel, 1}, {Good::iron, 1}}), 0.5);
    // The expected list leaves out the treasury line, hence the one extra here and the `i + 1`
    // below. The assertion also keeps those indexes in range.
    ASSERT_EQ(lines.size(), k.lines.size() + 1);
    for (std::size_t i = 0; i < k.lines.size(); ++i) {
      EXPECT_EQ(lines[i + 1].text, k.lines[i]) << i;
      EXPECT_EQ(lines[i + 1].good, good[i]) << i;
    }
    // Taxes are half the GDP the level's cost brings; steel sells at 0.3, iron costs 0.45 of its price.
    const double sales = 2 * k.level * 0.3 * 365, materials = 3 * k.level * 0.45 * 365,
                 upkeep = 365 * 8 * k.level * 0.25;
    // At level 1 this is 25 + 219 − 492.75 − 730 = −978.75. Both levels run at a loss, so the text
    // expects the amount with its sign turned round. The row has a GDP factor and draws power,
    // which gives the services reason.
    const double net = k.cost * 0.05 * 0.5 + sales - materials - upkeep;
    EXPECT_EQ(lines.front().text, QStringLiteral("للخزينة سنوياً: ضرائب ") + Fmt::money(k.cost * 0.05 * 0.5) +
                                      QStringLiteral(" بيع إنتاجه ") + Fmt::money(sales) +
                                      QStringLiteral(" − مواده ") + Fmt::money(materials) +
                                      QStringLiteral(" − صيانة ") + Fmt::money(upkeep) +
                                      QStringLiteral(" = كلفة ") + Fmt::money(-net) +
                                      QStringLiteral(" (فائدته في خدماته وأثره لا في المال)"));
  }
}

/// The first type of the current era whose catalogue top level is `top`.
const BuildingDef& rowOfTop(int top) {
  for (const auto& [type, def] : buildingDefs())
    if (def.maxLevel == top) return def;
  // `ADD_FAILURE` marks the test as failed without leaving the function, so a row still has to be
  // returned for the reference to refer to.
  ADD_FAILURE() << "no type with top level " << top;
  return buildingDefs().begin()->second;
}

// Adds nothing of its own; the sheet test below works with the inherited `open`, `page`, `app`,
// `controller` and `navigator`.
class BuildingInfoTest : public test::GuidanceTest {};

TEST_F(BuildingInfoTest, TheLevelLineTheConstructionOfLevelOneAndTheUpgradeNote) {
  const BuildingDef& five = rowOfTop(5);
  const BuildingDef& one = rowOfTop(1);
  // Steel and cement follow from the cost: a building costing 1000 takes 12 of steel and 50 of
  // cement. The same text is expected at levels 1, 2 and 3, since the line describes the first
  // construction and not the level being viewed.
  const QString construction = QStringLiteral("التكلفة ") + Fmt::money(five.cost) + QStringLiteral(" · ") +
                               counted(five.days, nouns::day) + QStringLiteral(" من اللعب · ") +
                               q(goodAmount(Good::steel, 0.012 * five.cost)) + QStringLiteral(" صلب و") +
                               q(goodAmount(Good::cement, 0.05 * five.cost)) + QStringLiteral(" إسمنت");
  const QString note = QStringLiteral("كل ترقية تضاعف تقريباً الإنتاج والفوائد، وتكلف أكثر.");
  struct Case {
    const BuildingDef* row;
    int level;
    QString levelLine;
    bool upgradeNote;
  };
  // Level 1 has wording of its own that names the top level, even where that top is 1. Higher
  // levels read "3 of 5". The upgrade note hangs on the catalogue's top level, so the type with a
  // single level has none.
  const Case cases[] = {
      {&five, 1, QStringLiteral("المستوى الأول (حتى 5 بالترقية)"), true},
      {&five, 3, QStringLiteral("المستوى 3 من 5"), true},
      {&five, 2, QStringLiteral("المستوى 2 من 5"), true},
      {&one, 1, QStringLiteral("المستوى الأول (حتى 1 بالترقية)"), false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.levelLine.toStdString());
    const BuildingInfoView view = buildingInfoView(k.row->type, pricesOf({}), 0.1, k.level);
    EXPECT_EQ(view.title, q(k.row->name));
    EXPECT_EQ(view.description, q(k.row->description));
    EXPECT_EQ(view.levelLine, k.levelLine);
    EXPECT_EQ(view.upgradeNote, k.upgradeNote ? std::optional<QString>(note) : std::nullopt);
    EXPECT_EQ(view.benefits, buildingBenefits(*k.row, k.level, pricesOf({}), 0.1));
    // `construction` was put together from the five-level row's cost and days, so it says nothing
    // about the other row.
    if (k.row == &five) {
      EXPECT_EQ(view.construction, construction);
    }
  }
}

TEST_F(BuildingInfoTest, TheSheetShowsEachLineWithItsSignAndTheNavigatorPassesThePrices) {
  open(fixtureState());
  const BuildingDef& row = rowOfTop(5);
  const PriceLookup prices = pricesOf({{Good::oil, 80}, {Good::steel, 3}});
  // The sheet is opened at level 3 with a tax share of 0.15, and the same values go into
  // `buildingBenefits` below, so the screen can be compared line by line with the computed list.
  showBuildingInfo(page, row.type, prices, 0.15, 3);
  runFrame();
  auto* sheet = findByName<GameSheet>(&app, QStringLiteral("building-info"));
  ASSERT_NE(sheet, nullptr);
  EXPECT_DOUBLE_EQ(SheetRoute::of(sheet)->heightFraction(), 0.7);
  EXPECT_EQ(findByName<QLabel>(sheet, QStringLiteral("game-sheet-title"))->text(), q(row.name));
  const std::vector<BenefitLine> lines = buildingBenefits(row, 3, prices, 0.15);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto* line = findByName<QWidget>(sheet, QStringLiteral("building-benefit-") + QString::number(i));
    ASSERT_NE(line, nullptr) << i;
    EXPECT_EQ(line->findChild<QLabel*>()->text(), lines[i].text);
    EXPECT_EQ(line->findChild<IconView*>()->color(), argb(lines[i].good ? Kit::green : Kit::red)) << i;
  }
  // Looks for a row numbered one past the last line, which catches a sheet that shows more than it
  // was given.
  EXPECT_TRUE(
      sheet->findChildren<QWidget*>(QStringLiteral("building-benefit-") + QString::number(lines.size()))
          .isEmpty());
  // With plain text forced, Qt shows any markup in a name as it stands; a label left on automatic
  // detection could render it as rich text.
  for (QLabel* label : sheet->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(findByName<QLabel>(sheet, QStringLiteral("building-info-level"))->text(),
            QStringLiteral("المستوى 3 من 5"));
  // The sheet must be gone, deferred deletion included, before the next one opens: later lookups
  // use the same object name and could otherwise find this one.
  SheetRoute::of(sheet)->close();
  runFrame();
  test::runDeferredDeletes();

  // Through the program's Navigator: with the prices given, and without any, the world's.
  Navigator program;
  registerPanels(program);
  // `program` takes the place of the fixture's navigator, so requests now open real panels instead
  // of just being recorded.
  Navigator::install(&program);
  struct Case {
    const char* what;
    PriceLookup price;
    double taxShare;
    // A function rather than a ready list, so that the world's prices and tax share are read after
    // the sheet has been opened.
    std::function<std::vector<BenefitLine>()> expected;
  };
  Sim& sim = controller->simForTests();
  const int player = controller->state().player;
  const Case cases[] = {
      {"prices passed in", prices, 0.15, [&] { return buildingBenefits(row, 2, prices, 0.15); }},
      {"the world's", nullptr, 0.15,
       [&] {
         return buildingBenefits(
             row, 2, [&sim](Good g) { return sim.economy().price(g); }, sim.economy().taxShare(player));
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    int closed = 0;
    navigate(page, controller.get(),
             ShowBuildingInfo{.type = row.type, .price = k.price, .taxShare = k.taxShare, .level = 2},
             [&closed] { ++closed; });
    runFrame();
    auto* opened = findByName<GameSheet>(&app, QStringLiteral("building-info"));
    ASSERT_NE(opened, nullptr);
    const std::vector<BenefitLine> want = k.expected();
    // The treasury line alone is enough here, since it depends on the prices as well as on the tax
    // share.
    EXPECT_EQ(findByName<QWidget>(opened, QStringLiteral("building-benefit-0"))->findChild<QLabel*>()->text(),
              want.front().text);
    SheetRoute::of(opened)->close();
    runFrame();
    test::runDeferredDeletes();
    EXPECT_EQ(closed, 1);
  }
  // `program` is a local, and the installed pointer must not outlive it, so the fixture's
  // navigator goes back in before the scope ends.
  Navigator::install(&this->navigator);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
