// The nuclear programme on the fixture world: its conditions, the permit
// request and the computer members' votes, the start with and without a permit
// offline and online, the daily construction, warheads and stalls, and the
// round owner's tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "council/council_test_util.h"
#include "engine/navy_air/nuclear_system.h"

namespace dravik {
// Drives the nuclear rules through a council world in which the acting country already qualifies,
// so a test changes one thing and reads the outcome from the shared simulation state. Starts and
// permit requests go through the command layer, while votes, time estimates and owner tools are
// called on the nuclear system directly. Time passes through a helper that runs the nuclear step
// alone, so treasury, warheads and notices move by that step and not by the rest of a tick.
// Offline worlds count in game days; online worlds turn real hours into days at ten minutes a day.
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
namespace fp = fixture::province;
using test::CouncilWorld;

constexpr int kMe = fc::arvand;

/// Offline council of Arvand and Baltora permanent and Kestria elected; Arvand
/// the player, meeting every condition of a programme.
struct NuclearWorld : CouncilWorld {
  // Leaves the player unset online. The values sit exactly on the limits the start checks: energy
  // 5, 1000 tonnes, and a treasury of 1,000,000, which the refusal text calls one trillion
  // dollars, so money is counted in millions. A test that lowers one of them slightly therefore
  // meets that one refusal.
  explicit NuclearWorld(bool online = false) : CouncilWorld(online) {
    if (!online) sim.state.player = kMe;
    CountryState& c = country(kMe);
    c.tech[TechBranch::energy] = 5;
    c.stock[enumIndex(Good::uranium)] = 1000;
    c.treasury = 1'000'000;
    ProvinceState& p = sim.state.provinces[fp::arvCapital];
    p.buildings.push_back(BuildingInstance{BuildingType::nuclearPlant, 1, 1});
    p.buildings.push_back(BuildingInstance{BuildingType::researchCenter, 1, 1});
  }
  NuclearSystem& nuclear() { return sim.nuclear(); }
  /// Runs the daily step as the tick would on the next day.
  void day() {
    // The day moves before the step because warheads fall due on multiples of the day number: with
    // the day set to 119, one call works on day 120.
    sim.state.day += 1;
    nuclear().daily();
  }
};

// A case spoils a world that otherwise qualifies, so the expected text can come from one condition
// alone. A world is built per case, which keeps one case's damage out of the next.
TEST(NuclearProgramme, EachUnmetConditionRefusesTheStartAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(NuclearWorld&)> setUp;
    std::string text;
  };
  // Builds a set-up step that removes a building type from the capital. The inner lambda copies
  // the type because it runs after the outer call has returned, when a reference would dangle.
  const auto without = [](BuildingType type) {
    return [type](NuclearWorld& w) {
      // Drops the buildings of this type through the list's editable view, so no second one can
      // satisfy the condition.
      std::erase_if(w.sim.state.provinces[fp::arvCapital].buildings.edit(),
                    [type](const BuildingInstance& b) { return b.type == type; });
    };
  };
  // Warheads alone count as a programme, even with progress at zero. The uranium case shows that
  // the stock is rounded down for display: 999.5 reads as 999, where rounding up would show the
  // player the 1000 being asked for.
  const Case cases[] = {
      {"a programme under way", [](NuclearWorld& w) { w.country(kMe).nuclearProgress = 0.2; },
       "لديك برنامج نووي بالفعل"},
      {"warheads without a programme", [](NuclearWorld& w) { w.country(kMe).warheads = 1; },
       "لديك برنامج نووي بالفعل"},
      {"energy research at 4", [](NuclearWorld& w) { w.country(kMe).tech[TechBranch::energy] = 4; },
       "يحتاج بحث الطاقة مستوى 5 أولاً"},
      {"no nuclear plant", without(BuildingType::nuclearPlant), "يحتاج محطة طاقة نووية أولاً"},
      {"a ruined nuclear plant",
       [](NuclearWorld& w) {
         // The constructor adds the plant before the research centre, and this case relies on the
         // plant being the first building. At condition 0.2 it counts as absent and gives the same
         // text as having none.
         w.sim.state.provinces[fp::arvCapital].buildings.edit().front().condition = 0.2;
       },
       "يحتاج محطة طاقة نووية أولاً"},
      {"no research centre", without(BuildingType::researchCenter), "يحتاج مركز أبحاث متقدم أولاً"},
      {"999.5 tonnes of uranium",
       [](NuclearWorld& w) { w.country(kMe).stock[enumIndex(Good::uranium)] = 999.5; },
       "يحتاج 1000 طن يورانيوم في المخزون للتخصيب (لديك 999): ينتجه منجم اليورانيوم أو يُشترى من السوق"},
      {"a treasury short of a trillion", [](NuclearWorld& w) { w.country(kMe).treasury = 999'999; },
       "يحتاج 1 تريليون دولار في الخزينة"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NuclearWorld w;
    c.setUp(w);
    w.expectRefused(kMe, GameCommand::nukeProgram, c.text);
  }
}

TEST(NuclearProgramme, APermittedStartPaysAndIsAnnounced) {
  NuclearWorld w;
  // The permit is set by hand, so no vote or resolution is involved and the list checked at the
  // end stays empty.
  w.country(kMe).nuclearPermit = true;
  ASSERT_EQ(w.run(kMe, GameCommand::nukeProgram), CommandResult::done("بدأ البرنامج النووي"));
  const CountryState& c = w.country(kMe);
  // The start takes its whole price at once: 1,000,000 - 1,000,000 leaves 0, and the 1000 tonnes
  // of uranium go the same way.
  EXPECT_EQ(c.treasury, 0);
  EXPECT_EQ(c.stock[enumIndex(Good::uranium)], 0);
  // Progress begins at 0.001 rather than 0, since a country with zero progress and no warheads
  // counts as having no programme.
  EXPECT_DOUBLE_EQ(c.nuclearProgress, 0.001);
  EXPECT_FALSE(c.nuclearIllegal);
  EXPECT_EQ(w.lastNews(), "أرفاند تبدأ برنامجاً نووياً بإذن مجلس الأمن");
  EXPECT_TRUE(w.resolutions().empty());
}

TEST(NuclearProgramme, OfflineAnIllicitStartBringsAFreeMotionFromTheLeastFriendlyMember) {
  NuclearWorld w;
  GameState& s = w.sim.state;
  // Gives Kestria, an elected member, the worst opinion of Arvand so that it is the one to file.
  // Sundar's 10 shows that friendly countries are offended too, by the same 20 points: -30 becomes
  // -50 and 10 becomes -10.
  s.setRelation(fc::kestria, kMe, -30);
  s.setRelation(fc::sundar, kMe, 10);
  w.country(fc::mirel).alive = false;
  // Kept from before the start to show that the proposer pays no influence for this motion.
  const double influence = w.country(fc::kestria).influence;
  ASSERT_TRUE(w.run(kMe, GameCommand::nukeProgram).ok);

  const CountryState& c = w.country(kMe);
  EXPECT_TRUE(c.nuclearIllegal);
  EXPECT_EQ(c.reputation, 35);
  EXPECT_EQ(s.relation(fc::kestria, kMe), -50);
  EXPECT_EQ(s.relation(fc::sundar, kMe), -10);
  EXPECT_EQ(s.relation(fc::mirel, kMe), 0);  // the dead keep their opinion
  ASSERT_EQ(w.resolutions().size(), 1u);
  const Resolution& r = w.resolutions().front();
  EXPECT_EQ(r.type, ResolutionType::sanctions);
  EXPECT_EQ(r.proposer, fc::kestria);
  EXPECT_EQ(r.target, kMe);
  EXPECT_EQ(r.state, "pending");
  EXPECT_EQ(w.country(fc::kestria).influence, influence);
  // Found by its title instead of taken as the last item, so the check does not depend on what
  // news the motion itself adds.
  const auto illicit = std::find_if(s.news.begin(), s.news.end(), [](const NewsItem& n) {
    return n.titleAr == "عاجل: أرفاند تطلق برنامجاً نووياً رغم رفض مجلس الأمن";
  });
  ASSERT_NE(illicit, s.news.end());
  EXPECT_EQ(illicit->bodyAr, "العالم يتجه لفرض عقوبات.");
}

// The three members drop out for different reasons: Arvand is the offender, Baltora has a defence
// pact with it, and Kestria shares a military bloc with it. The start is still marked illegal;
// what is missing is a proposer.
TEST(NuclearProgramme, OfflineNoMotionWhenEveryMemberIsTheOffenderOrItsPartner) {
  NuclearWorld w;
  GameState& s = w.sim.state;
  Treaty pact;
  pact.id = s.newId();
  pact.type = TreatyType::defensePact;
  pact.a = kMe;
  pact.b = fc::baltora;
  s.treaties.push_back(pact);
  Bloc bloc;
  bloc.id = "b1";
  bloc.kind = "military";
  bloc.members = {kMe, fc::kestria};
  s.blocs.push_back(bloc);
  // The pact and bloc were pushed straight into the state, so whatever is derived from treaties
  // has to be dropped before the command looks at the ties.
  s.invalidateTreaties();
  ASSERT_TRUE(w.run(kMe, GameCommand::nukeProgram).ok);
  EXPECT_TRUE(w.country(kMe).nuclearIllegal);
  EXPECT_TRUE(w.resolutions().empty());
}

// Online there is no pending vote: the resolution is found already passed right after the command,
// with its term and measures set.
TEST(NuclearProgramme, OnlineAnIllicitStartImposesThreeFixedMeasuresAtOnce) {
  NuclearWorld w(true);  // ten real minutes a game day
  ASSERT_TRUE(w.run(kMe, GameCommand::nukeProgram).ok);
  ASSERT_EQ(w.resolutions().size(), 1u);
  const Resolution& r = w.resolutions().front();
  EXPECT_EQ(r.type, ResolutionType::sanctions);
  EXPECT_EQ(r.state, "passed");
  EXPECT_EQ(r.measures, (std::vector<std::string>{"trade", "arms", "finance"}));
  EXPECT_TRUE(r.fixedTerm);
  EXPECT_TRUE(r.nuclear);
  // 15 real days are 360 hours, or 21,600 minutes; at ten minutes a game day that is 2160 days.
  EXPECT_EQ(r.until, w.sim.state.day + 2160);  // 360 real hours
  EXPECT_EQ(r.verdict, "برنامج نووي دون إذن مجلس الأمن: عقوبات 15 يوماً حقيقياً لا تُرفع قبل موعدها");
  const std::vector<std::string> told = w.noticesTo(kMe);
  EXPECT_NE(
      std::find(told.begin(), told.end(),
                "فرض مجلس الأمن علينا فوراً عقوبات (حظر تجاري، حظر سلاح، تجميد مالي) لمدة 15 يوماً حقيقياً، "
                "لأننا بدأنا برنامجاً نووياً دون إذنه. لا تُرفع قبل موعدها"),
      told.end());
  // The owner's pardon leaves fixed nuclear sanctions alone.
  w.council().pardonPlayers();
  EXPECT_EQ(w.resolutions().front().state, "passed");
}

TEST(NuclearPermit, RequestsAreRefusedInOrderAndChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(NuclearWorld&)> setUp;
    std::string text;
  };
  // The second case shows that a request runs the same conditions as a start and appends the
  // reason to its own text. The last one stands one point under the price of 40 influence.
  const Case cases[] = {
      {"a permit already", [](NuclearWorld& w) { w.country(kMe).nuclearPermit = true; }, "لديك إذن بالفعل"},
      {"conditions unmet", [](NuclearWorld& w) { w.country(kMe).treasury = 10; },
       "لا يمكن طلب الإذن قبل تحقيق كل شروط البرنامج النووي: يحتاج 1 تريليون دولار في الخزينة"},
      {"a vote pending", [](NuclearWorld& w) { w.add(ResolutionType::nuclearPermit, kMe, "pending"); },
       "طلبك قيد التصويت"},
      {"39 influence", [](NuclearWorld& w) { w.country(kMe).influence = 39; }, "تحتاج 40 نفوذاً لتقديم الطلب"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NuclearWorld w;
    c.setUp(w);
    w.expectRefused(kMe, GameCommand::nukeRequest, c.text);
  }
}

TEST(NuclearPermit, OfflineARequestGoesToTheCouncilsVote) {
  NuclearWorld w;
  // This also leaves Arvand, which files the request, as a computer country; the command is run on
  // its behalf.
  w.sim.state.player = fc::baltora;  // a human member is asked to vote
  ASSERT_EQ(w.run(kMe, GameCommand::nukeRequest), CommandResult::done("قُدّم الطلب إلى مجلس الأمن"));
  // The request costs 40 influence, taken when it is filed and not when it is decided: 100 - 40 =
  // 60.
  EXPECT_EQ(w.country(kMe).influence, 60);
  ASSERT_EQ(w.resolutions().size(), 1u);
  const Resolution& r = w.resolutions().front();
  EXPECT_EQ(r.type, ResolutionType::nuclearPermit);
  EXPECT_EQ(r.proposer, kMe);
  EXPECT_EQ(r.target, kMe);
  EXPECT_EQ(r.state, "pending");
  EXPECT_EQ(w.lastNews(), "أرفاند تطلب من مجلس الأمن إذناً بإطلاق برنامج نووي");
  EXPECT_EQ(w.noticesTo(fc::baltora),
            std::vector<std::string>{"تصويت في المجلس: هل يُسمح لـأرفاند ببرنامج نووي؟"});
  // The 60 influence left would pay for a second request, so the refusal comes from the vote still
  // pending.
  w.expectRefused(kMe, GameCommand::nukeRequest, "طلبك قيد التصويت");
}

// The illicit start has emptied the treasury and the uranium stock, so the conditions of a start
// can no longer be met. A programme already running without a permit is let past them.
TEST(NuclearPermit, AnIllicitProgrammeMayAskWithoutMeetingTheConditionsAgain) {
  NuclearWorld w;
  ASSERT_TRUE(w.run(kMe, GameCommand::nukeProgram).ok);
  ASSERT_LT(w.country(kMe).treasury, 1'000'000);
  // Removes the sanctions motion the illicit start brought, so the last resolution can only be the
  // request.
  w.resolutions().clear();
  EXPECT_TRUE(w.run(kMe, GameCommand::nukeRequest).ok);
  EXPECT_EQ(w.resolutions().back().type, ResolutionType::nuclearPermit);
}

// The verdict itself is left open. What has to hold is that the resolution is decided at once and
// that the permit flag and the notice agree with it, whichever way it went.
TEST(NuclearPermit, OnlineTheCouncilJudgesAtOnceAndTheAnswerReachesTheProgramme) {
  NuclearWorld w(true);
  ASSERT_TRUE(w.run(kMe, GameCommand::nukeRequest).ok);
  const Resolution& r = w.resolutions().back();
  EXPECT_NE(r.state, "pending");
  EXPECT_EQ(w.country(kMe).nuclearPermit, r.state == "passed");
  const std::vector<std::string> told = w.noticesTo(kMe);
  const char* answer = r.state == "passed" ? "وافق مجلس الأمن على برنامجنا النووي"
                                           : "رفض مجلس الأمن برنامجنا النووي. المضي فيه سيجلب العقوبات";
  EXPECT_NE(std::find(told.begin(), told.end(), answer), told.end());
}

// The scores noted beside the cases fit relation / 100 + (reputation - 50) / 100, less 0.4 for a
// war and plus 0.3 for an alliance with the voter: 0 - 0.2 - 0.4 = -0.6, and 0.3 - 0.4 + 0.3 =
// 0.2. A score of 0.2 is a yes, 0.1 an abstention and -0.06 already a no.
TEST(NuclearPermit, ComputerMembersVoteByRelationReputationWarAndAlliance) {
  struct Case {
    const char* name;
    double relation;
    double reputation;
    bool atWar;
    bool allied;
    int vote;
  };
  const Case cases[] = {
      {"a friend of good name at peace", 50, 70, false, false, 1},   // 0.7
      {"at war with a poor name", 0, 30, true, false, -1},           // -0.6
      {"lukewarm at peace", 10, 50, false, false, 0},                // 0.1
      {"the war offset by an alliance", 30, 50, true, true, 1},      // 0.2
      {"just below the abstention band", -6, 50, false, false, -1},  // -0.06
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NuclearWorld w;
    GameState& s = w.sim.state;
    s.setRelation(fc::kestria, kMe, c.relation);
    w.country(kMe).reputation = c.reputation;
    // The war is with Sundar, not with the voting member: being at war with a third country is
    // enough to lower the score.
    if (c.atWar) w.startWar(s.newId(), kMe, fc::sundar);
    if (c.allied) {
      Treaty pact;
      pact.id = s.newId();
      pact.type = TreatyType::defensePact;
      pact.a = fc::kestria;
      pact.b = kMe;
      s.treaties.push_back(pact);
      s.invalidateTreaties();
    }
    EXPECT_EQ(w.nuclear().aiPermitVote(fc::kestria, kMe), c.vote);
  }
  NuclearWorld w;
  w.country(kMe).reputation = 0;
  // A member votes yes on its own request, although a reputation of 0 would weigh 0.5 against it.
  EXPECT_EQ(w.nuclear().aiPermitVote(kMe, kMe), 1);
}

// The count follows from the head start: 0.001 + 1093 / 1095 is still below 1, and the 1094th day
// carries it over.
TEST(NuclearDaily, OfflineTheProgrammeTakes1094DaysThenAWarheadEvery120) {
  NuclearWorld w;
  w.country(kMe).nuclearPermit = true;
  ASSERT_TRUE(w.run(kMe, GameCommand::nukeProgram).ok);
  CountryState& c = w.country(kMe);
  // The start spent the whole treasury, and below 50,000 the work would stall on the first day.
  c.treasury = 10'000'000;
  // Starting from 0 makes the day number equal to the days worked.
  w.sim.state.day = 0;
  for (int d = 1; d < 1094; ++d) w.day();
  EXPECT_LT(c.nuclearProgress, 1);
  EXPECT_EQ(c.warheads, 0);
  EXPECT_NEAR(w.nuclear().timeLeft(kMe), (1 - c.nuclearProgress) * 1095, 1e-9);
  w.sim.notices.clear();
  w.day();  // day 1094
  // Progress is cut off at exactly 1, and the first warhead comes with completion itself: 1094 is
  // not a multiple of 120.
  EXPECT_EQ(c.nuclearProgress, 1);
  EXPECT_EQ(c.warheads, 1);
  EXPECT_EQ(w.nuclear().timeLeft(kMe), 0);
  EXPECT_EQ(w.noticesTo(kMe), std::vector<std::string>{"نجحنا في صنع أول رأس نووي"});
  EXPECT_EQ(w.lastNews(), "عاجل: أرفاند تعلن امتلاك سلاح نووي");

  const double treasury = c.treasury;
  while (w.sim.state.day < 1199) w.day();
  EXPECT_EQ(c.warheads, 1);
  w.day();  // day 1200, a multiple of 120
  EXPECT_EQ(c.warheads, 2);
  // A later warhead costs 50,000, which is 50 billion dollars, and is booked under military
  // spending.
  EXPECT_EQ(c.treasury, treasury - 50'000);
  EXPECT_EQ(c.ledger.valueOr("military", 0), -50'000);
}

// At the ceiling of 30 the due day 120 passes without a warhead and without a charge. The missed
// one is not made up when a place becomes free: the count stays at 29 through day 239 and rises on
// day 240.
TEST(NuclearDaily, AtThirtyWarheadsProductionWaitsUntilOneIsSpent) {
  NuclearWorld w;
  CountryState& c = w.country(kMe);
  c.nuclearProgress = 1;
  c.warheads = 30;
  c.treasury = 1'000'000;
  w.sim.state.day = 119;
  w.day();
  EXPECT_EQ(c.warheads, 30);
  EXPECT_EQ(c.treasury, 1'000'000);
  c.warheads = 29;
  for (int d = 0; d < 119; ++d) w.day();
  EXPECT_EQ(c.warheads, 29);
  w.day();  // day 240
  EXPECT_EQ(c.warheads, 30);
}

TEST(NuclearDaily, AnEmptyTreasuryStallsTheProgrammeAndTellsOnce) {
  NuclearWorld w;
  CountryState& c = w.country(kMe);
  c.nuclearProgress = 0.5;
  // One below the 50,000 the treasury must hold for work to go on.
  c.treasury = 49'999;
  const std::string key = "nstall_" + std::to_string(kMe);
  w.day();
  w.day();
  EXPECT_EQ(c.nuclearProgress, 0.5);
  EXPECT_TRUE(w.nuclear().stalled(kMe));
  // The key stores the day the stall began, 101, and two stalled days leave it unchanged. Its
  // presence is what keeps the warning from being sent again.
  EXPECT_EQ(w.sim.state.stats.valueOr(key, -1), 101);
  EXPECT_EQ(w.noticesTo(kMe),
            std::vector<std::string>{"توقف بناء برنامجنا النووي وصنع الرؤوس: الخزينة لا تكفي. "
                                     "يعود العمل حين تملك الخزينة 50 مليار دولار على الأقل"});
  c.treasury = 50'000;
  w.day();
  // Holding exactly 50,000 is enough to resume. One day's share is added and the two lost days are
  // not recovered.
  EXPECT_DOUBLE_EQ(c.nuclearProgress, 0.5 + 1.0 / 1095);
  EXPECT_FALSE(w.sim.state.stats.contains(key));
  EXPECT_EQ(c.treasury, 50'000);  // construction itself is free

  // A finished programme short of money skips the due day and waits for the next.
  c.nuclearProgress = 1;
  c.warheads = 3;
  c.treasury = 40'000;
  // The next step lands on day 240, a due day, with 40,000 in hand. The money arrives for day 241,
  // which is not due, so still no warhead is made.
  w.sim.state.day = 239;
  w.day();
  EXPECT_EQ(c.warheads, 3);
  c.treasury = 100'000;
  w.day();
  EXPECT_EQ(c.warheads, 3);
}

// The treasury stays short throughout, so the stall mark can be cleared only by there being
// nothing left to build: no programme at all, or a stock already at the ceiling of 30.
TEST(NuclearDaily, AStallEndsWithItsProgrammeSoTheNextOneWarnsAgain) {
  const std::vector<std::string> warning{
      "توقف بناء برنامجنا النووي وصنع الرؤوس: الخزينة لا تكفي. "
      "يعود العمل حين تملك الخزينة 50 مليار دولار على الأقل"};
  struct Case {
    const char* name;
    std::function<void(NuclearSystem&)> end;
  };
  const Case cases[] = {
      {"cancelled by the owner", [](NuclearSystem& n) { n.cancelProgram(kMe); }},
      {"armed to thirty", [](NuclearSystem& n) { n.arm(kMe, 30); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NuclearWorld w;
    CountryState& me = w.country(kMe);
    me.nuclearProgress = 0.5;
    me.treasury = 49'999;
    const std::string key = "nstall_" + std::to_string(kMe);
    w.day();
    ASSERT_TRUE(w.sim.state.stats.contains(key));
    c.end(w.nuclear());
    w.day();
    EXPECT_FALSE(w.sim.state.stats.contains(key));
    // A new programme that stalls at once is told so.
    me.nuclearProgress = 0.001;
    // Arming left 30 warheads, at which nothing more is built and no stall would be reported.
    me.warheads = 0;
    w.sim.notices.clear();
    w.day();
    EXPECT_EQ(w.noticesTo(kMe), warning);
  }
}

TEST(NuclearDaily, OnlineTheProgrammeAndWarheadsRunOnRealTime) {
  NuclearWorld w(true);  // ten real minutes a game day: 576 days to build, a warhead every 144
  CountryState& c = w.country(kMe);
  c.treasury = 10'000'000;
  // 96 real hours at ten minutes a day are 576 days; the second argument is the offline length,
  // unused here.
  EXPECT_EQ(w.nuclear()._days(96, 1095), 576);
  EXPECT_EQ(w.nuclear().illicitDays(), 2160);
  c.nuclearProgress = 0.5;
  // Online the time left is in real hours: 288 days of ten minutes are 48 hours, and 24 once the
  // pace is doubled.
  EXPECT_DOUBLE_EQ(w.nuclear().timeLeft(kMe), 0.5 * 576 * 10 / 60);
  w.sim.state.settings.pace = 2;  // the hours left follow the pace, the day counts do not
  EXPECT_DOUBLE_EQ(w.nuclear().timeLeft(kMe), 0.5 * 576 * 5 / 60);
  w.day();
  EXPECT_DOUBLE_EQ(c.nuclearProgress, 0.5 + 1.0 / 576);
  c.nuclearProgress = 1;
  c.warheads = 1;
  // The next step is day 288, twice the 144 days that one real day lasts.
  w.sim.state.day = 287;
  w.day();
  EXPECT_EQ(c.warheads, 2);
}

TEST(NuclearOwnerTools, ArmSetsTheWarheadsAskedAndAddsOnlyTheMissingIcbms) {
  struct Case {
    std::int64_t asked;
    std::int64_t icbms;
    std::int64_t warheads;
    std::int64_t icbmsAfter;
  };
  // Missiles are topped up to the number of warheads and not taken away: 2 become 5, while 7 stay
  // 7. The production ceiling of 30 does not bind this tool, and a negative request counts as 0
  // yet still completes the programme.
  for (const Case& c : {Case{5, 2, 5, 5}, Case{5, 7, 5, 7}, Case{45, 0, 45, 45}, Case{1000, 3, 1000, 1000},
                        Case{-3, 1, 0, 1}}) {
    SCOPED_TRACE(c.asked);
    NuclearWorld w;
    CountryState& me = w.country(kMe);
    me.nuclearIllegal = true;
    me.depot.insertOrAssign(UnitType::icbm, c.icbms);
    w.nuclear().arm(kMe, c.asked);
    EXPECT_EQ(me.warheads, c.warheads);
    EXPECT_EQ(me.depotCount(UnitType::icbm), c.icbmsAfter);
    EXPECT_EQ(me.nuclearProgress, 1);
    EXPECT_TRUE(me.nuclearPermit);
    EXPECT_FALSE(me.nuclearIllegal);
    EXPECT_EQ(w.noticesTo(kMe), std::vector<std::string>{"منحتنا إدارة اللعبة " + std::to_string(c.warheads) +
                                                         " رأساً نووياً وصواريخ عابرة للقارات تحملها"});
  }
}

TEST(NuclearOwnerTools, BoostRefusesWithoutAProgrammeUnderWayAndMayFinishIt) {
  NuclearWorld w;
  CountryState& c = w.country(kMe);
  EXPECT_EQ(w.nuclear().boost(kMe, 0.5), "لا يوجد برنامج نووي قيد البناء لهذه الدولة");
  c.nuclearProgress = 1;
  EXPECT_EQ(w.nuclear().boost(kMe, 0.5), "اكتمل البرنامج النووي لهذه الدولة");
  c.nuclearProgress = 0.4;
  EXPECT_EQ(w.nuclear().boost(kMe, 0), "اختر نسبة التسريع");
  // NaN compares false with every number, so a plain test for zero or less would let it through
  // and spoil the progress.
  EXPECT_EQ(w.nuclear().boost(kMe, std::nan("")), "اختر نسبة التسريع");
  EXPECT_EQ(c.nuclearProgress, 0.4);
  // An empty result means success; a text is the reason for a refusal.
  EXPECT_EQ(w.nuclear().boost(kMe, 0.25), std::nullopt);
  EXPECT_DOUBLE_EQ(c.nuclearProgress, 0.65);
  EXPECT_EQ(c.warheads, 0);
  // 0.65 + 0.5 would pass 1, so progress is cut off there, and finishing this way yields the first
  // warhead and the news just as the daily step does.
  EXPECT_EQ(w.nuclear().boost(kMe, 0.5), std::nullopt);
  EXPECT_EQ(c.nuclearProgress, 1);
  EXPECT_EQ(c.warheads, 1);
  EXPECT_EQ(w.lastNews(), "عاجل: أرفاند تعلن امتلاك سلاح نووي");
}

TEST(NuclearOwnerTools, NoPlayerCommandReachesThem) {
  NuclearWorld w;
  // Tries the tools' own names and command-like variants with plausible arguments; they must fail
  // as unknown commands, not as refused ones.
  for (const char* name : {"arm", "boost", "cancelProgram", "nukeArm", "nukeBoost"}) {
    SCOPED_TRACE(name);
    const CommandResult r = w.run(kMe, test::command(name, {{"c", kMe}, {"n", 30}, {"s", 1}}));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.msg, "أمر غير معروف: " + std::string(name));
  }
  EXPECT_EQ(w.country(kMe).warheads, 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
