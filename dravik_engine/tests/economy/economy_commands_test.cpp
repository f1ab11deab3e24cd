// The checks of the construction, economy and government rows, and the rows
// the executor carries out itself: exports, the guide, delegation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/economy/build_commands.h"
#include "rules/guide.h"
#include "rules/laws.h"
#include "support/command_test_util.h"

namespace dravik {
// Names such as kMe are declared again in the construction tests, so they sit in a namespace named
// by a macro. Being inline, it lets the tests use them unqualified.
inline namespace DRAVIK_UNITY_ID {

using test::command;
using test::CommandWorld;
using test::kGeneric;
namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;
// JSON text has no way to write infinity, so the value is put straight into the command as a
// double.
constexpr double kInf = std::numeric_limits<double>::infinity();

// All cases share one world, so each relies on the refusals before it having changed nothing.
// Well-formed orders come from the GameCommand helpers. Wrong types, missing keys and unknown
// names are put together with command(), and kGeneric stands where the refusal has no text of its
// own.
TEST(EconomyCommands, RefusalsLeaveTheWorldAsItWas) {
  CommandWorld w;
  GameState& s = w.sim.state;
  // Kestria's marsh, held by our troops but not ours.
  s.provinces[province::kesMarsh].occupier = kMe;
  // One default building gives the capital a list of length 1: index 0 reaches the price check,
  // while 1 and -1 fall just outside the list.
  s.provinces[province::arvCapital].buildings.push_back(BuildingInstance{});
  // The running expansion is of energy, so cancelling mining has to be refused by category and not
  // because nothing runs.
  s.countries[kMe].capWork = CapWork{.category = BuildingCategory::energy};
  // Two events on the same day, one ours and one Baltora's. Asking for drought on day 4 misses by
  // the day alone, and asking for flood on day 3 misses by the country alone.
  s.pendingEvents.push_back(PendingEvent{.eventId = "drought", .country = kMe, .day = 3});
  s.pendingEvents.push_back(PendingEvent{.eventId = "flood", .country = country::baltora, .day = 3});
  // The expected text is worked out from the live upgrade price, rounded to whole millions, so a
  // change of prices does not break the case. It reads buildings[0], so the building must already
  // be in place.
  const std::string upgradeShort = "الخزينة لا تكفي (" +
                                   std::to_string(std::lround(w.sim.build().upgradeCost(
                                       kMe, s.provinces[province::arvCapital].buildings[0]))) +
                                   " مليون)";

  // Some rows pin the order of the checks: an infinite budget with an unknown line is refused for
  // its value, so the value is looked at first. Others pin how a good is named: export and buyGood
  // take an index, while a union vote takes the good's name and refuses index 0.
  const test::Refusal cases[] = {
      {"build in an occupied province", GameCommand::build(province::kesMarsh, BuildingType::oilField),
       "هذا الإقليم ليس من أراضينا"},
      {"build past the provinces", GameCommand::build(province::count, BuildingType::oilField),
       "إقليم غير موجود"},
      {"build an unknown type", command("build", {{"p", province::arvCapital}, {"b", "castle9"}}), kGeneric},
      {"build without the deposit", GameCommand::build(province::arvCapital, BuildingType::oilField),
       "يحتاج رواسب نفط خام في الإقليم"},
      {"upgrade one past the list", GameCommand::upgrade(province::arvCapital, 1), "المنشأة غير موجودة"},
      {"upgrade below the list", GameCommand::upgrade(province::arvCapital, -1), "المنشأة غير موجودة"},
      {"upgrade with an empty treasury", GameCommand::upgrade(province::arvCapital, 0), upgradeShort},
      {"demolish elsewhere", GameCommand::demolish(province::balCapital, 0), "هذا الإقليم ليس من أراضينا"},
      {"cancel a project that is not there",
       GameCommand::cancelProject(province::arvCapital, BuildingType::oilField), "المشروع غير موجود"},
      {"export good 25", GameCommand::setExport(25, true), "سلعة غير معروفة"},
      {"export good -1", GameCommand::setExport(-1, true), "سلعة غير معروفة"},
      {"export with a number", command("export", {{"g", 3}, {"v", 1}}), kGeneric},
      {"export without a switch", command("export", {{"g", 3}}), kGeneric},
      {"budget infinite, before the line", command("budget", {{"v", kInf}, {"l", "noSuchLine"}}),
       "قيمة غير صالحة"},
      {"budget unknown line", command("budget", {{"v", 0.1}, {"l", "noSuchLine"}}), kGeneric},
      {"law with a number key", command("law", {{"l", 4}, {"o", 0}}), kGeneric},
      {"law option out of int", command("law", {{"l", "tax"}, {"o", 1e12}}), "قيمة غير صالحة"},
      {"law unknown id", GameCommand::law("tax", 1), kGeneric},
      {"reform with a number", command("reform", {{"g", 1}}), kGeneric},
      {"reform below the influence it needs", GameCommand::reform("kingdom"),
       "الإصلاح الدستوري يحتاج 120 نفوذاً"},
      {"research unknown branch", command("research", {{"b", "alchemy"}}), kGeneric},
      {"research with every slot busy", GameCommand::research(TechBranch::economy),
       "كل خانات البحث مشغولة (1)"},
      {"cancel research not running", GameCommand::cancelResearch(TechBranch::economy),
       "لا يوجد بحث جارٍ في هذا الفرع"},
      {"event already answered", command("event", {{"e", "drought"}, {"d", 4}, {"c", 0}}),
       "انتهت مهلة هذا القرار"},
      {"event of another country", command("event", {{"e", "flood"}, {"d", 3}, {"c", 0}}),
       "انتهت مهلة هذا القرار"},
      {"event id as a number", command("event", {{"e", 5}, {"d", 3}, {"c", 0}}), "انتهت مهلة هذا القرار"},
      {"event with a bad day", command("event", {{"e", "drought"}, {"d", "3"}, {"c", 0}}), kGeneric},
      {"buy good 25", command("buyGood", {{"g", 25}, {"q", 1}}), "سلعة غير معروفة"},
      {"buy without a quantity", command("buyGood", {{"g", 2}}), kGeneric},
      {"expand unknown category", command("capExpand", {{"c", "magic"}}), kGeneric},
      {"expand with every slot busy", GameCommand::expandCapacity(BuildingCategory::mining),
       "كل خانات البحث مشغولة (1): أوقف بحثاً لتبدأ التوسعة"},
      {"cancel an expansion not running", GameCommand::cancelExpansion(BuildingCategory::mining),
       "لا توجد توسعة جارية في هذه الفئة"},
      {"wonder unknown", command("wonderStart", {{"w", "pyramid"}}), kGeneric},
      {"wonder beyond the treasury", GameCommand::startWonder(WonderType::canal),
       "الخزينة لا تكفي (220 مليار دولار)"},
      {"wonder cancel without a project", GameCommand::wonderCancel, "لا يوجد مشروع عظيم قيد الإنشاء"},
      {"guide unknown step", command("guide", {{"s", "flying"}}), "خطوة غير معروفة"},
      {"guide without a step", command("guide"), "خطوة غير معروفة"},
      {"guide step as a number", command("guide", {{"s", 3}}), kGeneric},
      {"union vote names no good", command("unionVote", {{"g", "silk"}, {"r", 1}}), "سلعة غير معروفة"},
      {"union vote good as index", command("unionVote", {{"g", 0}, {"r", 1}}), "سلعة غير معروفة"},
      {"union vote infinite figure", command("unionVote", {{"g", "oil"}, {"r", kInf}}), "قيمة غير صالحة"},
      {"union vote offline", GameCommand::unionVote(Good::oil, 1.2), "اتحادات المنتجين في الأونلاين فقط"},
      {"crisis reaches the crises", GameCommand::crisisResponse(4, "aid"), "أزمة غير معروفة"},
      {"crisis option as a number", command("crisis", {{"c", 4}, {"o", 1}}), kGeneric},
      {"delegate diplomacy", GameCommand::delegate("diplomacy", true), "مجال غير معروف"},
      {"delegate what was not handed over", GameCommand::delegate("economy", false), "هذه المهمة بيدك أصلاً"},
  };
  for (const test::Refusal& c : cases) {
    // A failure then prints the name of the row, which the shared loop would otherwise hide.
    SCOPED_TRACE(c.name);
    w.expectRefused(kMe, c.command, c.text);
  }
}

// Calls answer directly instead of run, because a fault caught further down could give the same
// refusal and hide that the law was never checked.
TEST(EconomyCommands, AnUnknownLawIsRefusedUpFrontNotCaughtAsAFault) {
  CommandWorld w;
  // The whole save is compared at the end, so a change to any saved field by one of the four
  // refused orders would show.
  const std::string before = w.saved();
  // answer lets through what only apply's last net would catch.
  for (const char* key : {"tax", ""}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(w.sim.commands().answer(kMe, GameCommand::law(key, 1)), CommandResult::fail("أمر غير صالح"));
  }
  // An index outside the law's options is the law's own refusal.
  for (const int option : {-1, 99}) {
    // Takes whichever law is listed first, so the test names no law. The options -1 and 99 lie on
    // either side of the valid range, and the text differs from the one for an unknown law.
    EXPECT_EQ(w.sim.commands().answer(kMe, GameCommand::law(lawDefs().front().id, option)),
              CommandResult::fail("خيار غير صالح"));
  }
  EXPECT_EQ(w.saved(), before);
}

// Goods are addressed by index. 24 is accepted here while the refusal table has 25 turned down, so
// together they fix the upper end of the range.
TEST(EconomyCommands, ExportSetsOneSwitch) {
  CommandWorld w;
  // A reference into the live country, so each check below reads the state after the latest order.
  auto& switches = w.country(kMe).exportAllowed;
  EXPECT_EQ(w.run(kMe, GameCommand::setExport(3, false)), CommandResult::done());
  EXPECT_FALSE(switches[3]);
  // The neighbouring switch is still on, which shows the order did not touch the rest and readies
  // index 2 for the next step.
  EXPECT_TRUE(switches[2]);
  // An index with a fraction is cut toward zero.
  EXPECT_TRUE(w.run(kMe, command("export", {{"g", 2.9}, {"v", false}})).ok);
  // Rounding 2.9 would give 3, a switch that is already off, and would leave this one on. The
  // check therefore tells cutting from rounding.
  EXPECT_FALSE(switches[2]);
  EXPECT_TRUE(w.run(kMe, GameCommand::setExport(24, false)).ok);
  EXPECT_FALSE(switches[24]);
}

TEST(EconomyCommands, CancellingNeedsSomethingRunning) {
  CommandWorld w;
  // The slot is written straight into the state, so the test depends on neither the price nor the
  // free slots that an order to start research would check.
  w.country(kMe).research.push_back(ResearchSlot{.branch = TechBranch::industry});
  EXPECT_EQ(w.run(kMe, GameCommand::cancelResearch(TechBranch::industry)), CommandResult::done());

  // Without a category the order means whatever expansion is running, and its refusal names no
  // category, unlike the text in the refusal table.
  w.expectRefused(kMe, command("capCancel"), "لا توجد توسعة جارية");
  w.country(kMe).capWork = CapWork{.category = BuildingCategory::energy};
  EXPECT_EQ(w.run(kMe, command("capCancel")), CommandResult::done("أُلغيت التوسعة"));
  EXPECT_FALSE(w.country(kMe).capWork);
  // The cancel before emptied capWork, so it is filled again to try the form that names its
  // category.
  w.country(kMe).capWork = CapWork{.category = BuildingCategory::energy};
  EXPECT_EQ(w.run(kMe, GameCommand::cancelExpansion(BuildingCategory::energy)),
            CommandResult::done("أُلغيت التوسعة"));
  // Null reads as no category.
  w.country(kMe).capWork = CapWork{.category = BuildingCategory::mining};
  EXPECT_TRUE(w.run(kMe, command("capCancel", {{"c", nullptr}})).ok);
  EXPECT_FALSE(w.country(kMe).capWork);
}

// Rows that reach the research and inflation systems and are carried out.
TEST(EconomyCommands, GoalRewardAndInflationToolsAnswerWithTheirTexts) {
  CommandWorld w;
  w.country(kMe).gdp = 100'000;
  // Round figures let the treasury be followed exactly through the three orders that succeed.
  w.country(kMe).treasury = 5'000;
  EXPECT_EQ(w.run(kMe, GameCommand::goalReward), CommandResult::done("مكافأة الهدف: 400 مليون و12 نفوذ"));
  EXPECT_EQ(w.run(kMe, GameCommand::priceControls),
            CommandResult::done("ثُبّتت الأسعار 24 ساعة: التضخم ينخفض والنمو أبطأ قليلاً"));
  // The first order is still in force, so a second one is refused instead of extending it.
  w.expectRefused(kMe, GameCommand::priceControls, "تثبيت الأسعار سارٍ الآن");
  EXPECT_EQ(w.run(kMe, GameCommand::absorbMoney),
            CommandResult::done("امتصصنا السيولة: انخفض التضخم نقطة كاملة"));
  // 5'000 plus the goal's 400 makes 5'400, and absorbing money takes 1'000, leaving 4'400. The
  // exact sum also shows that price controls cost the treasury nothing.
  EXPECT_EQ(w.country(kMe).treasury, 5'400 - 1'000);
}

// Single player pays every finished goal, however many a day, the chest on the fifth of the
// player's goal count; online the round spaces claims and keeps its own count.
TEST(EconomyCommands, GoalClaimsCountOnceAndOnlySpaceOutOnline) {
  {
    CommandWorld w;
    w.country(kMe).gdp = 100'000;
    // Starting from 2, the four claims below bring the count to 3, 4, 5 and 6, so the chest must
    // open on the third of them.
    w.sim.state.stats.insertOrAssign("goalsDone", 2);
    EXPECT_EQ(w.run(kMe, GameCommand::goalReward), CommandResult::done("مكافأة الهدف: 400 مليون و12 نفوذ"));
    EXPECT_EQ(w.run(kMe, GameCommand::goalReward), CommandResult::done("مكافأة الهدف: 400 مليون و12 نفوذ"));
    // The fifth goal pays the chest in place of the usual reward: 1200 is three times the plain
    // 400.
    EXPECT_EQ(w.run(kMe, GameCommand::goalReward),
              CommandResult::done("فتحت صندوق الجوائز: 1200 مليون و40 نفوذ، وتقدمت كل أبحاثك الجارية الربع"));
    EXPECT_EQ(w.run(kMe, GameCommand::goalReward), CommandResult::done("مكافأة الهدف: 400 مليون و12 نفوذ"));
    EXPECT_EQ(w.sim.state.stat("goalsDone"), 6);
    // The round's count and cooldown stay out of it.
    EXPECT_EQ(w.sim.state.stats.get("gr_n_0"), nullptr);
    // A null pointer means the key was never written, which is stricter than finding a count of
    // zero.
    EXPECT_EQ(w.sim.state.stats.get("gr_d_0"), nullptr);
  }
  {
    CommandWorld w;
    w.sim.state.settings.online = true;
    w.sim.state.settings.minutesPerDay = 10;
    w.country(kMe).gdp = 100'000;
    // With 4 goals done, the single-player rule would open the chest on the next claim. The plain
    // 400 below shows that online the count is taken from elsewhere.
    w.sim.state.stats.insertOrAssign("goalsDone", 4);  // the client's forecast decides nothing here
    EXPECT_EQ(w.run(kMe, GameCommand::goalReward), CommandResult::done("مكافأة الهدف: 400 مليون و12 نفوذ"));
    w.expectRefused(kMe, GameCommand::goalReward, "استلمت مكافأة هدف قبل قليل: أكمل الهدف التالي");
    // One claim was paid and one refused, and only the paid one is counted.
    EXPECT_EQ(w.sim.state.stat("gr_n_0"), 1);
    EXPECT_EQ(w.sim.state.stat("goalsDone"), 4);
  }
}

TEST(EconomyCommands, EventChoiceFindsThePendingEventByIdAndDay) {
  CommandWorld w;
  w.sim.state.pendingEvents.push_back(PendingEvent{.eventId = "drought", .country = kMe, .day = 3});
  // The day is matched as a number, so 3.0 finds day 3, whereas the string "3" is refused in the
  // table above. The id, day and country must all fit the pending event.
  EXPECT_EQ(w.run(kMe, command("event", {{"e", "drought"}, {"d", 3.0}, {"c", 1}})), CommandResult::done());
}

// There are 13 steps: capital, the eleven in rest and ranking. The step called complete is sent
// before ranking, so the finale follows from the full set and not from one particular step.
TEST(EconomyCommands, GuidePaysEachStepOnceAndTheFinaleWithTheLast) {
  CommandWorld w;
  CountryState& me = w.country(kMe);
  me.gdp = 100'000;  // a step pays 200, the finale 1000
  // These stop the test early if the pay rules change, since every sum below is built on 200 and
  // 1000.
  ASSERT_EQ(guideStepMoney(me), 200);
  ASSERT_EQ(guideFinaleMoney(me), 1000);
  // Copies of the starting figures, needed because me refers to the live country and moves with
  // each payment.
  double treasury = me.treasury;
  double influence = me.influence;

  EXPECT_EQ(w.run(kMe, command("guide", {{"s", "capital"}})),
            CommandResult::done("مكافأة الخطوة: 200 مليون و10 نفوذ"));
  w.expectRefused(kMe, command("guide", {{"s", "capital"}}), "استلمت مكافأة هذه الخطوة من قبل");
  // Checked after the repeated claim, so a second payment would show here.
  EXPECT_EQ(me.treasury, treasury + 200);

  const char* rest[] = {"time",        "economy",   "resources", "build",     "research", "event",
                        "army_select", "army_move", "recruit",   "diplomacy", "complete"};
  for (const char* step : rest) ASSERT_TRUE(w.run(kMe, command("guide", {{"s", step}})).ok) << step;
  // The text names only the finale, but the step's own 200 and 10 are still paid with it, as the
  // totals below show.
  EXPECT_EQ(w.run(kMe, command("guide", {{"s", "ranking"}})),
            CommandResult::done("أتممت دليل المبتدئين! مكافأة كبرى: 1000 مليون و50 نفوذ"));
  // 13 steps of 200 are 2600, and the finale brings the gain to 3600. Influence gains 130 and 50,
  // 180 in all.
  EXPECT_EQ(me.treasury, treasury + 13 * 200 + 1000);
  EXPECT_EQ(me.influence, influence + 13 * 10 + 50);
  // The refused second claim of capital left no second entry.
  EXPECT_EQ(me.guideDone.size(), 13u);
}

TEST(EconomyCommands, DelegationHandsAnAreaOverAndBack) {
  CommandWorld w;
  auto& delegated = w.country(kMe).delegated;
  EXPECT_EQ(w.run(kMe, GameCommand::delegate("research", true)), CommandResult::done("تولّى الوزراء المهمة"));
  // The area is kept by its name, and the list holds just this one after the order.
  EXPECT_EQ(delegated, std::vector<std::string>{"research"});
  w.expectRefused(kMe, GameCommand::delegate("research", true), "الوزراء يتولون هذه المهمة أصلاً");
  // Only the JSON true is on.
  EXPECT_EQ(w.run(kMe, command("delegate", {{"a", "research"}, {"on", 1}})),
            CommandResult::done("عادت المهمة إليك"));
  EXPECT_TRUE(delegated.empty());
}

TEST(BuyGoodCommand, RefusesAQuantityNoSaveCouldHold) {
  test::CommandWorld w;
  // The treasury is made huge so that lack of money cannot be the reason for the refusal.
  w.country(w.sim.state.player).treasury = 1e300;
  // 1.8e19 is finite and positive but lies above the largest signed 64-bit integer, about 9.22e18.
  w.expectRefused(w.sim.state.player, GameCommand::buyGood(0, 1.8e19), "كمية غير صالحة");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
