// Weekly bloc goals of online rounds, the week's prize and the leader's report.
#include <gtest/gtest.h>

#include "diplomacy/bloc_test_util.h"
#include "engine/core/texts.h"
#include "engine/core/world_index.h"
#include "engine/diplomacy/bloc_week.h"
#include "support/synthetic_world.h"

namespace dravik {
// Follows the weekly goal of a bloc from its draw to the prize and the report. The running week
// lives in stats under keys built from the bloc's id: the goal, its measure at the start, the end
// day and the treasury at the start. setGoal writes these four, the test then changes the world,
// and reached and progressAr compare the present with the stored start. On the end day daily()
// settles the week, pays for a goal that was met, reports to the leader and sets the next goal.
inline namespace DRAVIK_UNITY_ID {

using test::BlocSim;
namespace fc = fixture::country;
namespace fp = fixture::province;

// Both members are online players and Arvand, named first, leads the bloc. The index is rebuilt at
// the end because the measures read who holds which province from it.
struct WeekWorld : BlocSim {
  WeekWorld() {
    online({fc::arvand, fc::baltora});
    addBloc("w", {fc::arvand, fc::baltora});
    sim.index.rebuild();
  }
  BlocWeek& week() { return sim.blocWeek(); }
  /// Sets the bloc's goal as the weekly step would, with the start measure now.
  void setGoal(BlocGoal goal, std::int64_t ends) {
    s().stats.insertOrAssign("bg_w_k", static_cast<double>(goal));
    // Measured at this moment, so changes meant to count as the week's progress have to come after
    // this call.
    s().stats.insertOrAssign("bg_w_s", week()._measure(bloc("w"), goal));
    s().stats.insertOrAssign("bg_w_u", static_cast<double>(ends));
    // The report takes its weekly change of the treasury from this value.
    s().stats.insertOrAssign("bg_w_t", bloc("w").treasury);
  }
  // Sets the occupier and rebuilds the index at once; without the rebuild the goals would still
  // count the old holders.
  void occupy(int province, int by) {
    s().provinces[static_cast<std::size_t>(province)].occupier = by;
    sim.index.rebuild();
  }
};

TEST(BlocWeek, ANewBlocGetsItsFirstGoalAndNoReport) {
  WeekWorld w;
  w.s().day = 3;
  // A copy of the generator foretells the goal. Comparing both states afterwards also proves that
  // the step took this one draw and no other.
  GameRng probe = w.s().rng;
  const auto goal = static_cast<BlocGoal>(probe.nextInt(4));
  w.week().daily();
  EXPECT_EQ(w.week().goalOf(w.bloc("w")), goal);
  EXPECT_EQ(w.week().goalEnds(w.bloc("w")), 3 + 8);  // 168 hours without real time: 8 game days
  EXPECT_EQ(w.s().rng.state, probe.state);
  EXPECT_EQ(w.noticesOf(fc::baltora).size(), 1u);
  EXPECT_EQ(w.noticesOf(fc::baltora)[0].find("هدف «تكتل w» لهذا الأسبوع: "), 0u);
  EXPECT_NE(w.noticesOf(fc::baltora)[0].find(". الجائزة 500 مليار لخزينة التكتل"), std::string::npos);
  // Nothing more until the week ends.
  w.s().day = 10;
  // The week ends on day 11, so on day 10 the step has nothing to settle or announce.
  w.week().daily();
  EXPECT_EQ(w.noticesOf(fc::baltora).size(), 1u);
}

// Offline the step writes nothing, and every query has an answer for a bloc without a goal: no
// value, -1, false or an empty text.
TEST(BlocWeek, NothingHappensOutsideOnlineRounds) {
  WeekWorld w;
  w.s().settings.online = false;
  const std::string before = w.saved();
  w.week().daily();
  EXPECT_EQ(w.saved(), before);
  EXPECT_EQ(w.week().goalOf(w.bloc("w")), std::nullopt);
  EXPECT_EQ(w.week().goalEnds(w.bloc("w")), -1);
  EXPECT_FALSE(w.week().reached(w.bloc("w")));
  EXPECT_EQ(w.week().progressAr(w.bloc("w")), "");
}

TEST(BlocWeek, GoalBoundaries) {
  struct Case {
    const char* name;
    BlocGoal goal;
    // Runs after the start was measured, so what it does counts as gained during the week.
    void (*during)(WeekWorld&);
    bool reached;
    const char* progress;
  };
  const Case cases[] = {
      {"no strait", BlocGoal::strait, [](WeekWorld&) {}, false, "لا مضيق بيدكم بعد"},
      {"a strait held at the end", BlocGoal::strait,
       [](WeekWorld& w) { w.s().straits.insertOrAssign("mirel_strait", fc::baltora); }, true, "بيدكم 1 مضيق"},
      {"a strait held by an outsider", BlocGoal::strait,
       [](WeekWorld& w) { w.s().straits.insertOrAssign("mirel_strait", fc::sundar); }, false,
       "لا مضيق بيدكم بعد"},
      {"a foreign capital taken", BlocGoal::capital,
       [](WeekWorld& w) { w.occupy(fp::kesCapital, fc::arvand); }, true, "عواصم بيدكم 1 (كانت 0)"},
      {"four provinces more", BlocGoal::land,
       [](WeekWorld& w) {
         // Four provinces fall one short of the goal. The captured capital counts as a single
         // province here, like the rest.
         for (int p : {fp::kesMarsh, fp::kesCapital, fp::sunWest, fp::sunSouth}) w.occupy(p, fc::arvand);
       },
       false, "زادت أقاليمكم 4 من 5"},
      {"exactly five provinces more", BlocGoal::land,
       [](WeekWorld& w) {
         for (int p : {fp::kesMarsh, fp::kesCapital, fp::sunWest, fp::sunSouth, fp::sunIsland})
           w.occupy(p, fc::arvand);
       },
       true, "زادت أقاليمكم 5 من 5"},
      {"exactly 5% more GDP", BlocGoal::economy,
       [](WeekWorld& w) {
         // Both start at 1000, so the sum grows from 2000 to 2100, exactly 5%, and meeting the
         // limit is enough.
         w.country(fc::arvand).gdp = 1050;
         w.country(fc::baltora).gdp = 1050;
       },
       true, "نما اقتصادكم 5.0% من 5%"},
      {"4.5% more GDP", BlocGoal::economy,
       [](WeekWorld& w) {
         // 1040 + 1050 = 2090 is 4.5% above 2000 and stays below the limit.
         w.country(fc::arvand).gdp = 1040;
         w.country(fc::baltora).gdp = 1050;
       },
       false, "نما اقتصادكم 4.5% من 5%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WeekWorld w;
    w.country(fc::arvand).gdp = 1000;
    w.country(fc::baltora).gdp = 1000;
    w.setGoal(c.goal, 8);
    c.during(w);
    EXPECT_EQ(w.week().reached(w.bloc("w")), c.reached);
    EXPECT_EQ(w.week().progressAr(w.bloc("w")), c.progress);
  }
}

// The goal compares how many capitals are held, not which ones: one at the start and one at the
// end is no progress.
TEST(BlocWeek, ACapitalSwappedForAnotherIsNoGain) {
  WeekWorld w;
  w.occupy(fp::kesCapital, fc::arvand);
  w.setGoal(BlocGoal::capital, 8);
  // Written without a rebuild, which is fine only because the occupy call that follows rebuilds
  // the index for both changes.
  w.s().provinces[static_cast<std::size_t>(fp::kesCapital)].occupier = -1;
  w.occupy(fp::mirel, fc::baltora);
  EXPECT_FALSE(w.week().reached(w.bloc("w")));
  EXPECT_EQ(w.week().progressAr(w.bloc("w")), "عواصم بيدكم 1 (كانت 1)");
}

// The closing week covers days 12 to 20, so the gift of day 11 is left out and Baltora's 100 + 200
// make 300. The payout of day 15 is not a gift, and Arvand is still named as giving nothing. The
// treasury goes from 100 to 400 and, with the prize of 500,000, to 500,400, a gain of 500,300.
TEST(BlocWeek, TheWeeksEndPaysThePrizeAndReportsToTheLeader) {
  WeekWorld w;
  w.s().day = 20;
  Bloc& b = w.bloc("w");
  b.treasury = 100;
  // Has to come between the two treasury values, since it stores the first as the start of the
  // week.
  w.setGoal(BlocGoal::strait, 20);
  w.s().straits.insertOrAssign("mirel_strait", fc::arvand);
  b.treasury = 400;  // donations during the week
  b.log = {
      BlocEntry{.day = 11, .member = fc::baltora, .by = fc::baltora, .amount = 999},  // older than the week
      BlocEntry{.day = 12, .member = fc::baltora, .by = fc::baltora, .amount = 100},
      BlocEntry{.day = 15, .outflow = true, .member = fc::arvand, .by = fc::baltora, .amount = 50},
      BlocEntry{.day = 19, .member = fc::baltora, .by = fc::baltora, .amount = 200}};
  w.week().daily();
  EXPECT_DOUBLE_EQ(w.bloc("w").treasury, 500'400);
  EXPECT_EQ(w.s().news.front().titleAr, "تكتل «تكتل w» يبلغ هدف الأسبوع وينال 500 مليار لخزينته");
  const std::vector<std::string> told = w.noticesOf(fc::arvand);
  // The leader hears the result, the report and the next goal, one notice more than an ordinary
  // member.
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told[0], "بلغ «تكتل w» هدف الأسبوع! دخلت خزينته 500 مليار");
  EXPECT_EQ(told[1],
            "تقرير «تكتل w» الأسبوعي: تبرّع بالتورا 300 مليون. لم يتبرع: أرفاند. الخزينة 500.40 مليار "
            "(+500.30 مليار هذا الأسبوع).");
  EXPECT_EQ(w.week().goalEnds(w.bloc("w")), 28);
  // Only the leader gets the report.
  EXPECT_EQ(w.noticesOf(fc::baltora).size(), 2u);
}

TEST(BlocWeek, AMissedWeekAndTheWarAbsentees) {
  WeekWorld w;
  w.s().players = w.s().humans = {fc::arvand, fc::baltora, fc::kestria};
  w.bloc("w").members.push_back(fc::kestria);
  w.bloc("w").treasury = 100;
  // A week ending on day 0 is already over, so the first daily step settles it.
  w.setGoal(BlocGoal::strait, 0);
  w.bloc("w").treasury = 40;
  // Baltora fights in this war, so the report names only the other two as absent.
  w.startWar(fc::baltora, fc::sundar);
  w.week().daily();
  const std::vector<std::string> told = w.noticesOf(fc::arvand);
  ASSERT_GE(told.size(), 2u);
  EXPECT_EQ(told[0], "انتهى أسبوع «تكتل w» دون بلوغ هدفه");
  EXPECT_EQ(told[1],
            "تقرير «تكتل w» الأسبوعي: لم يتبرع أحد. لم يتبرع: أرفاند، بالتورا، كستريا. لم يشارك في حروب "
            "التكتل: أرفاند، كستريا. الخزينة 40 مليون (-60 مليون هذا الأسبوع).");
}

// All twelve members gave nothing and eleven of them, 0 to 10, are in no war, so both lists would
// run past ten names. The text searched for has a full stop right after the tenth, which shows
// that each list is cut there.
TEST(BlocWeek, TheReportListsTenNamesAtMost) {
  Sim sim(syntheticWorld({.countries = 13,
                          .provincesPerCountry = 1,
                          .armiesPerCountry = 0,
                          .wars = 0,
                          .treaties = 0,
                          .news = 0}),
          nullptr);
  GameState& s = sim.state;
  s.settings.online = true;
  s.humans = s.players = {0};
  Bloc b;
  b.id = "big";
  b.name = "الكبير";
  for (int c = 0; c < 12; ++c) b.members.push_back(c);
  s.blocs = {b};
  War war;
  war.id = 1;
  war.attackers = {11};
  war.defenders = {12};
  s.wars = {war};
  s.stats.insertOrAssign("bg_big_k", 0);
  s.stats.insertOrAssign("bg_big_u", 0);
  sim.blocWeek().daily();
  std::vector<std::string> first, absent;
  for (int c = 0; c < 10; ++c) first.push_back(s.nameOf(c));
  // The first notice gives the week's result; the report is the second.
  const std::string report = sim.notices.at(1).text;
  SCOPED_TRACE(report);
  EXPECT_NE(report.find("لم يتبرع: " + joinTexts(first, "، ") +
                        ". لم يشارك في حروب التكتل: " + joinTexts(first, "، ") + ". الخزينة"),
            std::string::npos);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
