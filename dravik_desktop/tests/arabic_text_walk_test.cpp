// Every panel, opened on the real world of each era, reads as Arabic should.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "support/arabic_text_rules.h"
#include "support/panel_walk.h"
#include "support/real_world_panel_test.h"

namespace dravik {
namespace {

using test::ShownText;

QString u(const char* s) {
  return QString::fromUtf8(s);
}

TEST(ArabicTextRules, RefuseWhatAReaderTripsOverAndPassWhatIsRight) {
  struct Case {
    const char* text;
    std::size_t faults;
  };
  const Case counts[] = {
      {"1 سنوات", 1},
      {"2 عرض", 1},
      {"5 عرض بانتظار ردك", 1},
      {"يوم جديد كل 5 ثانية", 1},
      {"ضم 8 إقليم", 1},
      {"10 ساعة", 1},
      {"10 شهراً", 1},
      {"11 سنوات", 1},
      {"2 حفظ", 1},
      {"57 عضو", 1},
      {"5 يوماً في اللعبة", 1},
      {"1 جيش معادٍ", 1},
      {"7 دولة", 1},
      {"5 مرة", 1},
      {"سنة واحدة", 0},
      {"سنتان", 0},
      {"3 سنوات", 0},
      {"11 سنة", 0},
      {"15 ساعة", 0},
      {"5 عروض", 0},
      {"يوم جديد كل 5 ثوانٍ", 0},
      {"2.5 سنة", 0},
      {"100 سنة", 0},
      {"103 أيام", 0},
      {"1,200 يوماً", 0},
      {"57 عضواً", 0},
      {"5 أيام في اللعبة", 0},
      {"3 جيوش", 0},
      {"12 دولة", 0},
      {"3 منشأة", 1},
      {"1 منشأة", 1},
      {"6 محطة", 1},
      {"7 قطعة", 1},
      {"12 منشأة", 0},
      {"3 منشآت", 0},
      {"منشأتان", 0},
      {"5 محطات", 0},
      {"11 قطعة", 0},
      // Units and the thousands, millions and billions of a quantity: the last part of a number decides.
      {"6 طائرة", 1},
      {"2 طائرات هجوم أرضي", 1},
      {"12 سفن شراعية", 1},
      {"1 صواريخ باليستية", 1},
      {"15 صاروخ", 1},
      {"805 ألف برميل", 1},
      {"9 ألف $ لكل طن", 1},
      {"+8 ألف طن", 1},
      {"3 مليون $", 1},
      {"7 مليار", 1},
      {"2 آلاف", 1},
      {"111 آلاف", 1},
      {"446 مسيرات انتحارية", 1},
      {"2 مقاتلات", 1},
      {"90,000 جنود", 1},
      {"1 دبابات", 1},
      {"446 مسيرة انتحارية", 0},
      {"10 مقاتلات جيل 4", 0},
      {"3 مروحيات هجومية", 0},
      {"1,200 جندي مشاة", 0},
      {"5 جنود", 0},
      {"12 طائرة هجوم أرضي", 0},
      {"3 طائرات", 0},
      {"5 سفن إنزال", 0},
      {"11 سفينة", 0},
      {"3 صواريخ كروز", 0},
      {"15 صاروخاً", 0},
      {"805 آلاف برميل", 0},
      {"811 ألف برميل", 0},
      {"9 آلاف $ لكل طن", 0},
      {"1.5 مليون", 0},
      {"2.4 ألف $ لكل طن", 0},
      {"1 مليون $", 0},
      {"2 مليار $", 0},
      {"3 ملايين", 0},
      {"50 ألف برميل", 0},
      {"1000 ألف", 0},
      {"102 مليار", 0},
      {"12 حاملة طائرات", 0},
      {"3 حاملات طائرات", 0},
      {"3 ألفونسو", 0},
      // Arabic-Indic digits count the same, with their own thousands and decimal marks.
      {"٥ يوماً", 1},
      {"١ سنوات", 1},
      {"٢ عرض", 1},
      {"١١ سنوات", 1},
      {"١٬٢٠٣ يوماً", 1},
      {"٥ أيام", 0},
      {"١١ سنة", 0},
      {"١٬٢٠٠ يوماً", 0},
      {"٢٫٥ سنة", 0},
      {"١٠٣ أيام", 0},
  };
  for (const Case& c : counts) EXPECT_EQ(test::countFaults(u(c.text)).size(), c.faults) << c.text;

  const Case signs[] = {
      {"العلاقة -2", 1},       {"+25%", 1},      {"105%", 1},   {"\u2066-2\u2069", 0},
      {"\u2066+25%\u2069", 0}, {"2020-2026", 0}, {"3 جيوش", 0}, {"النسبة \u2066105%\u2069 اليوم", 0},
  };
  for (const Case& c : signs) EXPECT_EQ(test::signFaults(u(c.text)).size(), c.faults) << c.text;

  // As the text stands on screen from left to right, a right-to-left run's letters turned round.
  const Case drawn[] = {
      {"ةيعرش 8+", 1}, {"ثحب 5%+", 1},   {"ثحب %5", 1},     {"\u20662-\u2069", 1}, {"ةيعرش +8", 0},
      {"ثحب +5%", 0},  {"2020-2026", 0}, {"ةقالعلا -2", 0}, {"3 - 2", 0},          {"\u2066+105%\u2069", 0},
  };
  for (const Case& c : drawn) EXPECT_EQ(test::drawnSignFaults(u(c.text)).size(), c.faults) << c.text;

  const Case words[] = {
      {"عاجل عاجل: سقوط", 1}, {"مضيق قناة السويس", 1}, {"مضيق المضائق التركية", 1},
      {"مضيق هرمز", 0},       {"قناة السويس", 0},      {"يوم 1 1", 0},
  };
  for (const Case& c : words) EXPECT_EQ(test::doubledWordFaults(u(c.text)).size(), c.faults) << c.text;

  EXPECT_EQ(test::latinFaults(u("90k")).size(), 1u);
  EXPECT_EQ(test::latinFaults(u("Made with Natural Earth")).size(), 2u);
  EXPECT_TRUE(test::latinFaults(u("صنع في Dravik")).empty());
  EXPECT_EQ(test::persianFaults(u("پادشاه")).size(), 1u);
  EXPECT_EQ(test::persianFaults(u("یک")).size(), 2u);
  EXPECT_TRUE(test::persianFaults(u("الملك")).empty());
  const Case lines[] = {
      {"Made with Natural Earth. Free vector and raster map data @ naturalearthdata.com.", 1},
      {"(Unicode License v3)", 1},
      {"\u2066Contains data from GeoNames (geonames.org).\u2069", 0},
      {"بيانات الخرائط: Natural Earth (ملكية عامة)", 0},
      {"Dravik", 0},
      {"CC BY 4.0", 0},
      {"+25%", 0},
  };
  for (const Case& c : lines) EXPECT_EQ(test::latinLineFaults(u(c.text)).size(), c.faults) << c.text;

  EXPECT_EQ(test::cutFaults(ShownText{.text = QString()}).size(), 1u);
  EXPECT_EQ(test::cutFaults(ShownText{.text = u("طويل جداً…")}).size(), 1u);
  EXPECT_TRUE(test::cutFaults(ShownText{.text = u("تام")}).empty());
}

// What the walk finds and is meant: an entry opened with no options has no title or body to show, a
// building's provinces are one line however many there are, and a search hint's list runs on.
const std::set<std::pair<std::string, QString>> kMeant = {
    {"pickCountry", QStringLiteral("game-sheet-title")},
    {"pickUnits", QStringLiteral("units-title")},
    {"pickUnits", QStringLiteral("units-hint")},
    {"showOutcomeDialog", QStringLiteral("outcome-title")},
    {"showOutcomeDialog", QStringLiteral("outcome-body")},
};

std::vector<QString> cutOrEmptyUnlessMeant(const ShownText& shown) {
  if (kMeant.contains({shown.panel, shown.control})) return {};
  if (shown.panel == "showBuildings" && shown.lineText) return {};
  // The construction entry's list of examples ends with "…" on purpose: "and more".
  if (shown.panel == "showFeatureFinder" &&
      (shown.text.endsWith(u("مستشفى…")) || shown.text.endsWith(u("بيمارستان…"))))
    return {};
  return test::cutFaults(shown);
}

// Each era at the walk's own width and at the program window's: a grid that fits more tiles as the window
// widens cuts at 1280 what stands whole at 600.
class ArabicTextWalkTest : public test::RealWorldPanelTest,
                           public ::testing::WithParamInterface<std::tuple<const char*, int>> {};

TEST_P(ArabicTextWalkTest, EveryPanelReadsAsArabicShould) {
  const auto [scenario, width] = GetParam();
  const bool medieval = std::string(scenario) == "medieval1200";
  app.resize(width, app.height());
  GameController& c = play(medieval ? "FRA" : "EGY", scenario);
  std::vector<test::WalkRule> rules = test::arabicTextRules();
  rules.push_back({.name = "cut or empty",
                   .refusesText = {},
                   .refusesIcon = {},
                   .iconName = {},
                   .faultsIn = cutOrEmptyUnlessMeant});
  const std::vector<test::WalkFinding> found = test::check(test::walkPanels(app, page, c, navigator), rules);
  EXPECT_TRUE(found.empty()) << found.size() << " found:\n" << test::describe(found);
}

INSTANTIATE_TEST_SUITE_P(BothEras, ArabicTextWalkTest,
                         ::testing::Combine(::testing::Values("world2026", "medieval1200"),
                                            ::testing::Values(600, 1280)));

}  // namespace
}  // namespace dravik
