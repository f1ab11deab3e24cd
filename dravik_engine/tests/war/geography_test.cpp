// Coasts and ports, navies of landlocked countries, the arms-industry level and
// its national programme, and the profile of a country's land.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/war/geography_system.h"
#include "rules/goods.h"
#include "rules/units.h"
#include "support/command_test_util.h"

namespace dravik {
// Each test builds a small fixture world, writes country, province or base data straight into the
// state, then asks the geography system a question or lets it act. Questions return an optional
// Arabic refusal, where an empty optional means allowed, so the expected texts are compared in
// full. The actions are the arms-programme command and the daily step, which counts programmes
// down and compares the coast with what it remembered the day before. Tests that change bases or
// occupiers rebuild the index before the next call.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;
using U = UnitType;

// Fixture arms levels: Arvand 3, Baltora 2, Kestria 1 (landlocked), Sundar 0, Mirel 0.
struct GeoWorld : test::CommandWorld {
  GeographySystem& geo() { return sim.geo(); }
};

// Both the general navy check and the check for a single ship type must give this same sentence.
// It contains Kestria's name, so it fits no other country.
const std::string kNavyRefusal =
    "كستريا بلا بحر ولا محيط: لا أسطول ولا نقل بحري حتى نملك أرضاً ساحلية (باحتلالها أو بشرائها من سوق "
    "الأراضي)، أو نوقّع معاهدة \"ميناء بحري وأحواض سفن\" مع دولة ساحلية ونبني فيها قاعدة بحرية أو حوض سفن";

// A land unit passes for landlocked Kestria and a frigate does not, so the refusal depends on the
// unit type and not on the country alone.
TEST(Geography, LandlockedNaviesNeedAReadyPortAbroad) {
  GeoWorld w;
  EXPECT_TRUE(w.geo().hasCoast(c::sundar));
  EXPECT_FALSE(w.geo().hasCoast(c::kestria));
  EXPECT_EQ(w.geo().navyBlocker(c::kestria), kNavyRefusal);
  EXPECT_EQ(w.geo().unitBlocker(c::kestria, U::frigate), kNavyRefusal);
  EXPECT_EQ(w.geo().unitBlocker(c::kestria, U::tankGen3), std::nullopt);
  EXPECT_EQ(w.geo().navyBlocker(c::sundar), std::nullopt);

  // One base owned by Kestria on Sundar's soil. Only the kind and the ready day vary: a naval base
  // or shipyard ready on day 0 is a port, a naval base ready on day 1 is not one yet, and an air
  // base does not count even when ready.
  struct Case {
    BaseKind kind;
    int readyDay;
    bool port;
  };
  for (const Case& k : {Case{BaseKind::naval, 0, true}, Case{BaseKind::shipyard, 0, true},
                        Case{BaseKind::naval, 1, false}, Case{BaseKind::air, 0, false}}) {
    SCOPED_TRACE(toName(k.kind));
    // A fresh world per case keeps an earlier base from already serving as the port.
    GeoWorld g;
    g.sim.state.bases.emplace_back(5, c::kestria, c::sundar, p::sunWest, k.kind, k.readyDay);
    // The base was appended directly to the state, so the index has to be rebuilt before the port
    // lookup.
    g.sim.index.rebuild();
    EXPECT_EQ(g.geo().hasPortAbroad(c::kestria), k.port);
    // The port alone lifts the refusal; Kestria still has no coast of its own here.
    EXPECT_EQ(g.geo().navyBlocker(c::kestria).has_value(), !k.port);
  }
}

// The level is the fixture's base plus the bonus earned by programmes, capped at 3: Sundar's 0 + 5
// gives 3, not 5.
TEST(Geography, ArmsLevelAndTheUnitsTheIndustryCannotMake) {
  GeoWorld w;
  GameState& s = w.sim.state;
  EXPECT_EQ(w.geo().armsLevel(c::baltora), 2);
  s.countries[c::sundar].armsBonus = 5;
  EXPECT_EQ(w.geo().armsLevel(c::sundar), 3);
  EXPECT_EQ(w.geo().industryBlocker(c::kestria, U::tankGen3), std::nullopt);
  // The refusal quotes the level needed, the maximum and our own level, here 3, 3 and 1.
  EXPECT_EQ(
      w.geo().industryBlocker(c::kestria, U::fighterGen5),
      "صناعتنا العسكرية لا تصنع مقاتلات شبحية (تحتاج المستوى 3 من 3، ولدينا 1). اشترِها من دولة مصنّعة أو "
      "من سوق الدول، أو ارفع صناعتك ببرنامج التصنيع العسكري الوطني");

  // A levelled start online counts only the levels gained.
  s.settings.online = true;
  SeasonRecord record;
  record.country = c::baltora;
  record.levelled = true;
  s.seasonRecords.insertOrAssign(c::baltora, record);
  // Baltora's base of 2 is left out and its bonus is 0, so the result is 0. With evenArms off, the
  // base counts again although the season record still says levelled.
  EXPECT_EQ(w.geo().armsLevel(c::baltora), 0);
  s.settings.evenArms = false;
  EXPECT_EQ(w.geo().armsLevel(c::baltora), 2);
}

// Covers all countries and unit types of the medieval state, so a new unit definition is checked
// without touching this test.
TEST(Geography, NoUnitIsBeyondTheIndustryInTheMiddleAges) {
  Sim sim(fixtureState("medieval1200"), nullptr);
  for (int country = 0; country < sim.state.n(); ++country)
    for (const auto& [type, def] : unitDefs())
      EXPECT_EQ(sim.geo().industryBlocker(country, type), std::nullopt) << country << " " << toName(type);
}

// Cost is 2% of GDP, at least 3000, times the level being reached. The floor comes before the
// multiplication: Kestria at level 1 with a GDP of 100,000 has 2000 raised to 3000, then doubled
// to 6000. Duration is 365 days times the same level, divided by research speed and rounded.
TEST(Geography, ProgrammeCostAndDays) {
  struct Case {
    int country;
    double gdp;
    double researchSpeed;
    double cost;
    int days;
  };
  // Baltora goes from 2 to 3: 2% of 500,000 is 10,000, times 3 is 30,000, over 3 × 365 = 1095
  // days. Kestria at speed 4 gets 730 / 4 = 182.5, rounded to 183.
  const Case cases[] = {
      {c::sundar, 100'000, 1, 3000, 365},  // 2% is 2000, below the floor
      {c::sundar, 1'000'000, 1, 20'000, 365}, {c::kestria, 100'000, 1, 6000, 730},
      {c::baltora, 500'000, 1, 30'000, 1095}, {c::sundar, 100'000, 2, 3000, 183},  // 182.5 away from zero
      {c::kestria, 100'000, 4, 6000, 183},
  };
  for (const Case& k : cases) {
    GeoWorld w;
    w.country(k.country).gdp = k.gdp;
    w.sim.state.settings.researchSpeed = k.researchSpeed;
    EXPECT_EQ(w.geo().programCost(k.country), k.cost) << k.country << " " << k.gdp;
    EXPECT_EQ(w.geo().programDays(k.country), k.days) << k.country << " " << k.researchSpeed;
  }
}

// The refusals also fix the order of the checks. Research is reported before money while both are
// short, and a running programme is reported although the 2000 left would not pay for another.
TEST(Geography, ArmsProgramCommand) {
  GeoWorld w;
  CountryState& sundar = w.country(c::sundar);
  sundar.gdp = 100'000;
  // Short by 0.4 of the 3000 needed. The amount would round to 3000, so this shows that the
  // unrounded treasury is compared.
  sundar.treasury = 2999.6;
  sundar.tech[TechBranch::industry] = 1;
  const test::Refusal cases[] = {
      {"top level", GameCommand::armsProgram, "صناعتنا العسكرية في أعلى مستوى"},
  };
  for (const auto& k : cases) w.expectRefused(c::arvand, k.command, k.text);
  w.expectRefused(c::sundar, GameCommand::armsProgram, "يحتاج بحث الصناعة مستوى 2 أولاً");
  sundar.tech[TechBranch::industry] = 2;
  w.expectRefused(c::sundar, GameCommand::armsProgram, "الخزينة لا تكفي (3000 مليون)");
  sundar.treasury = 5000;
  // An earlier entry in the ledger shows that the cost is added to it: -10 - 3000 = -3010.
  sundar.ledger.insertOrAssign("military", -10.0);
  EXPECT_EQ(w.run(c::sundar, GameCommand::armsProgram),
            CommandResult::done("بدأ برنامج التصنيع العسكري الوطني"));
  EXPECT_EQ(sundar.treasury, 2000);
  EXPECT_EQ(sundar.ledger.at("military"), -3010);
  EXPECT_EQ(sundar.armsProgramDays, 365);
  w.expectRefused(c::sundar, GameCommand::armsProgram, "البرنامج قيد التنفيذ");
}

TEST(Geography, ProgrammeEndsWithALevelANoticeAndNews) {
  GeoWorld w;
  GameState& s = w.sim.state;
  s.player = c::sundar;
  // Two days left means the first daily step leaves 1 and the second finishes.
  w.country(c::sundar).armsProgramDays = 2;
  w.country(c::mirel).armsProgramDays = 1;
  w.country(c::mirel).alive = false;  // a dead country's programme stands still
  w.geo().daily();
  EXPECT_EQ(w.country(c::sundar).armsProgramDays, 1);
  EXPECT_EQ(w.country(c::mirel).armsProgramDays, 1);
  // Counted after the first step, so only news from the finishing day is measured.
  const std::size_t news = s.news.size();
  w.sim.notices.clear();
  w.geo().daily();
  // A finished programme goes to -1, not 0.
  EXPECT_EQ(w.country(c::sundar).armsProgramDays, -1);
  EXPECT_EQ(w.country(c::sundar).armsBonus, 1);
  EXPECT_EQ(w.geo().armsLevel(c::sundar), 1);
  SimNotice done(NoticeKind::success,
                 "اكتمل برنامج التصنيع العسكري: صناعة عسكرية خفيفة: مدرعات ومدفعية وطائرات قديمة بالشراء",
                 {.pause = true});
  done.country = c::sundar;
  ASSERT_EQ(w.sim.notices.size(), 1u);
  EXPECT_EQ(w.sim.notices[0], done);
  ASSERT_EQ(s.news.size(), news + 1);
  // The newest news item stands at the front of the list.
  EXPECT_EQ(s.news[0].titleAr, "سوندار ترفع قدراتها في التصنيع العسكري");
  EXPECT_EQ(s.news[0].kind, NewsKind::military);
  EXPECT_EQ(s.news[0].countries, (std::vector<std::int64_t>{c::sundar}));
}

// The daily step reports a change of coast, not its absence: landlocked Kestria causes no notice
// on the first day. Losing the coast also calls the fleet back to port and clears both of its
// targets.
TEST(Geography, CoastLostAndRegained) {
  GeoWorld w;
  GameState& s = w.sim.state;
  s.player = c::sundar;
  // The blockade gets a target country and a target strait so that the clearing of both can be
  // seen.
  s.fleets.emplace_back(60, c::sundar, p::sunWest, FleetMission::blockade, UnitMap{{U::frigate, 1}});
  s.fleets[0].targetCountry = c::baltora;
  s.fleets[0].targetStrait = "sundar_strait";
  w.geo().daily();  // the first step only learns the coast
  EXPECT_EQ(w.country(c::sundar).hasCoast, true);
  EXPECT_EQ(w.country(c::kestria).hasCoast, false);
  EXPECT_TRUE(w.sim.notices.empty());

  for (int province : {p::sunWest, p::sunSouth, p::sunIsland})
    s.provinces[static_cast<std::size_t>(province)].occupier = c::baltora;
  w.sim.index.rebuild();
  w.geo().daily();
  EXPECT_EQ(s.fleets[0].mission, FleetMission::port);
  EXPECT_EQ(s.fleets[0].targetCountry, std::nullopt);
  EXPECT_EQ(s.fleets[0].targetStrait, std::nullopt);
  w.geo().daily();  // told once
  ASSERT_EQ(w.sim.notices.size(), 1u);
  EXPECT_EQ(w.sim.notices[0].kind, NoticeKind::warning);
  EXPECT_EQ(w.sim.notices[0].text,
            "خسرنا آخر ساحل لنا: أساطيلنا عالقة لا تبحر، ولا نقل بحري حتى نستعيد أرضاً ساحلية");
  EXPECT_TRUE(w.sim.notices[0].pause);

  // An occupier of -1 means nobody occupies the province. One regained coastal province is enough,
  // while the other two stay with Baltora.
  s.provinces[p::sunSouth].occupier = -1;
  w.sim.index.rebuild();
  w.geo().daily();
  // The notices were not cleared, so the second entry is the new one and the warning was not
  // repeated.
  ASSERT_EQ(w.sim.notices.size(), 2u);
  EXPECT_EQ(w.sim.notices[1].kind, NoticeKind::success);
  EXPECT_EQ(w.sim.notices[1].text,
            "أصبح لنا ساحل: يمكننا الآن بناء حوض سفن وقاعدة بحرية وأسطول، ونقل جيوشنا بحراً");
}

TEST(Geography, ProfileOfTheLand) {
  // Names come from the goods table, so renaming a good does not break the expected texts. The key
  // must belong to a known deposit, because the result is dereferenced unchecked.
  const auto name = [](const char* key) { return goodDef(*goodForDeposit(key)).name; };
  struct Case {
    const char* what;
    double produced;
    double consumed;
    bool hide;
    std::vector<std::string> strengths;
    std::vector<std::string> weaknesses;
  };
  const std::string rich =
      "ثروات وفيرة: " + name("iron") + "، " + name("oil") + " (إنتاج مضاعف من كل حقل ومنجم)";
  const std::string lacking = "لا يوجد في أرضنا: " + name("gas") + "، " + name("uranium") + " (يُستورد)";
  const std::string level = GeographySystem::levelText(1);
  // Food is judged by produced over consumed: 120 / 100 is a strength, 59 / 100 a weakness, and
  // 100 / 100 is not mentioned. With nothing consumed there is no ratio and no sentence. Hiding
  // figures drops the food and arms-level sentences but keeps the deposits.
  const Case cases[] = {
      {"bread basket",
       120,
       100,
       false,
       {rich, "سلة غذاء: ننتج 120% من حاجتنا من الغذاء ونصدّر الفائض", level},
       {lacking}},
      {"weak farming",
       59,
       100,
       false,
       {rich, level},
       {lacking, "زراعة ضعيفة: ننتج 59% فقط من غذائنا والباقي يُستورد"}},
      {"enough food", 100, 100, false, {rich, level}, {lacking}},
      {"no food eaten", 50, 0, false, {rich, level}, {lacking}},
      {"figures hidden", 120, 100, true, {rich}, {lacking}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GeoWorld w;
    GameState& s = w.sim.state;
    // Kestria: an iron mine of size 3 and oil of size 2 in one province, oil of size 4 in the other.
    s.provinces[p::kesMarsh].deposits = {{"iron", 3}, {"oil", 2}};
    // Oil now lies in two provinces yet is named once in the expected text, after iron, although
    // its sizes add up to 6 against 3.
    s.provinces[p::kesCapital].deposits = {{"oil", 4}};
    w.country(c::kestria).produced[enumIndex(Good::food)] = k.produced;
    w.country(c::kestria).consumed[enumIndex(Good::food)] = k.consumed;
    std::vector<std::string> weaknesses = k.weaknesses;
    // The landlocked sentence closes the list in all cases, including the one with hidden figures.
    weaknesses.emplace_back("بلا بحر ولا محيط: لا أسطول ولا نقل بحري");
    EXPECT_EQ(w.geo().profile(c::kestria, k.hide), std::make_pair(k.strengths, weaknesses));
  }
  GeoWorld w;
  // Level 0 is listed as a weakness, whereas Kestria's level 1 above is a strength.
  EXPECT_EQ(w.geo().profile(c::sundar, false).second.back(), GeographySystem::levelText(0));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
