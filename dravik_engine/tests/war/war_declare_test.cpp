/*
 * Checks who may declare war, what a declaration changes, and what the leaders say about it.
 * canDeclare() answers with a refusal text or nothing, while declare() carries the war out. For
 * the refusals, blockEverything() sets up the obstacles at once and refusalOrder() pairs each
 * expected text with the change that lifts it, so the two must agree on list positions, keys and
 * days. The remaining tests take the truce length, the wording of real time and the letters on
 * their own, each on a fresh Sim.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/sim.h"
#include "engine/diplomacy/message_system.h"
#include "engine/war/war_system.h"
#include "support/command_test_util.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;

// One declaration by Arvand. A claim and a justified war are kept apart because a war of
// liberation is justified without a claim.
struct DeclareCase {
  const char* name;
  WarGoalType goal;
  bool claim;
  bool justified;
};

TEST(WarDeclare, TheWarAndItsEffects) {
  const DeclareCase cases[] = {
      {"unjustified", WarGoalType::annexProvinces, false, false},
      {"a claim", WarGoalType::annexProvinces, true, true},
      {"liberation needs no claim", WarGoalType::liberate, false, true},
  };
  for (const DeclareCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sim sim(fixtureState(), nullptr);
    GameState& s = sim.state;
    s.day = 10;
    s.countries[fc::arvand].government = "parliamentary_republic";  // war costs it 0.3
    // The entry carries the current day, 10, and still counts as a claim.
    if (c.claim) s.countries[fc::arvand].casusBelli[fc::kestria] = 10;
    s.setRelation(fc::arvand, fc::kestria, 20);
    // Sundar is a bystander. Its opinion of Arvand falls from 50 to 38 after an unjustified attack
    // and stays put after a justified one.
    s.setRelation(fc::sundar, fc::arvand, 50);
    // The pact names Kestria first and Arvand second, so ending it must not depend on which party
    // attacks.
    Treaty& pact = s.treaties.emplace_back();
    pact.type = TreatyType::nonAggression;
    pact.a = fc::kestria;
    pact.b = fc::arvand;
    // Close to the top on purpose: the rise in the attacked country's approval has to stop at 100.
    s.countries[fc::kestria].approval = 95;

    // Called directly, without asking canDeclare(), which refuses while a non-aggression pact
    // stands. declare() goes ahead and closes the pact with today's date.
    const War& war = sim.war().declare(fc::arvand, fc::kestria, c.goal);
    EXPECT_EQ(war.attackers, (std::vector<std::int64_t>{fc::arvand}));
    EXPECT_EQ(war.defenders, (std::vector<std::int64_t>{fc::kestria}));
    EXPECT_EQ(war.startDay, 10);
    EXPECT_EQ(war.justified, c.justified);
    EXPECT_EQ(war.name, "حرب " + s.nameOf(fc::arvand) + " و" + s.nameOf(fc::kestria));
    EXPECT_TRUE(s.atWar(fc::arvand, fc::kestria));
    // Relations started at 20, so the declaration costs the two countries 80 points.
    EXPECT_DOUBLE_EQ(s.relation(fc::arvand, fc::kestria), -60);
    EXPECT_FALSE(s.treaties[0].active);
    EXPECT_EQ(s.treaties[0].endDay, 10);
    EXPECT_DOUBLE_EQ(s.countries[fc::kestria].approval, 100);
    const CountryState& a = s.countries[fc::arvand];
    if (c.justified) {
      // The justified war costs 8 points scaled by the government's 0.3, so 60 becomes 57.6.
      EXPECT_DOUBLE_EQ(a.legitimacy, 60 - 8 * 0.3);
      EXPECT_DOUBLE_EQ(a.reputation, 60);
      EXPECT_DOUBLE_EQ(s.relation(fc::sundar, fc::arvand), 50);
    } else {
      // An unjustified war takes a flat 10 that the government does not soften, plus 20 * 0.3 = 6,
      // so 60 becomes 44. Reputation loses 20 as well.
      EXPECT_DOUBLE_EQ(a.legitimacy, 60 - 10 - 20 * 0.3);
      EXPECT_DOUBLE_EQ(a.reputation, 40);
      EXPECT_DOUBLE_EQ(s.relation(fc::sundar, fc::arvand), 38);
    }
    ASSERT_FALSE(s.news.empty());
    EXPECT_EQ(s.news.front().titleAr,
              "عاجل: " + s.nameOf(fc::arvand) + " تعلن الحرب على " + s.nameOf(fc::kestria));
    EXPECT_EQ(s.news.front().importance, 3);
    EXPECT_DOUBLE_EQ(s.statOf("warsDeclared"), 1);
  }
}

using test::CommandWorld;

// Late enough for the days counted back from it to stay positive; the earliest is kDay - 288 =
// 112.
constexpr int kDay = 400;

// A war that is over and matters just for the truce after it, which is counted from endDay.
War endedWar(std::int64_t id, std::vector<std::int64_t> attackers, std::vector<std::int64_t> defenders,
             std::int64_t endDay) {
  War w;
  w.id = id;
  w.attackers = std::move(attackers);
  w.defenders = std::move(defenders);
  w.active = false;
  w.endDay = endDay;
  return w;
}

// The order of a and b carries no meaning for the checks, so the tests use both orders.
Treaty treatyOf(TreatyType type, int a, int b) {
  Treaty t;
  t.type = type;
  t.a = a;
  t.b = b;
  return t;
}

// A bloc of one country, which also leads it.
Bloc blocOf(std::string id, int member) {
  Bloc b;
  b.id = std::move(id);
  b.kind = "economic";
  b.members = {member};
  b.leader = member;
  return b;
}

/// An online world where every check but the first two refuses Arvand's war on Kestria.
void blockEverything(GameState& s, double minutesPerDay) {
  s.day = kDay;
  s.settings.online = true;
  // Also picks the wording of the refusals: with 0 they count game days, above 0 they speak of
  // real time.
  s.settings.minutesPerDay = minutesPerDay;
  // With the join day three days back, this leaves 5 - 3 = 2 days of start protection.
  s.settings.protectDays = 5;
  // Has to be the first war in the list, because the first lift erases the front one and the last
  // lift then expects the ended war there.
  War running;
  running.id = 90;
  running.attackers = {fc::arvand};
  running.defenders = {fc::kestria};
  s.wars.push_back(running);
  // Arvand fought beside Sundar, so either side counts for the truce.
  s.wars.push_back(endedWar(91, {fc::sundar, fc::arvand}, {fc::kestria}, kDay - 179));
  // The lifts address these by position: 0 is the alliance, 1 the non-aggression pact.
  s.treaties = {treatyOf(TreatyType::defensePact, fc::arvand, fc::kestria),
                treatyOf(TreatyType::nonAggression, fc::kestria, fc::arvand)};
  // Needed after the treaties are changed by hand; the lifts that cancel a treaty do the same.
  s.invalidateTreaties();
  s.shields[fc::kestria] = kDay + 1;  // two days left, today included
  s.shields[fc::arvand] = kDay + 1;
  for (const int c : {fc::kestria, fc::arvand}) {
    SeasonRecord& r = s.seasonRecords[c];
    r.country = c;
    r.joinDay = kDay - 3;  // two days of start protection left
  }
  // A forced stop of a single day. The last day is included, so moving the end to kDay - 1 lifts
  // it.
  s.stats["otFrom"] = kDay;
  s.stats["otUntil"] = kDay;
  s.council.truceUntil = kDay;
  // The key holds the expelled country first and the country that may not attack it second.
  // refusalOrder() builds the same key to lift the ban.
  s.stats["kick_" + std::to_string(fc::kestria) + "_" + std::to_string(fc::arvand)] = kDay + 5;
  s.blocs = {blocOf("b1", fc::arvand), blocOf("b2", fc::kestria)};
  // Both blocs record the pact, and -1 means it stands with no end day.
  s.blocs[0].pacts["b2"] = -1;
  s.blocs[1].pacts["b1"] = -1;
}

// A refusal and the change that removes its cause.
struct Step {
  std::string text;
  std::function<void(GameState&)> lift;
};

/// The refusals in the order they are tested, each lifted in turn until the war is allowed.
std::vector<Step> refusalOrder(const std::string& kestria, bool realTime) {
  // Two days are left on the shields and on the start protection. At 3 minutes a day both read as
  // 6 minutes; in game days the two checks word the same two days differently.
  const std::string twoDays = realTime ? "6 دقائق بالوقت الحقيقي" : "2 يوماً";
  const std::string startLeft = realTime ? "6 دقائق بالوقت الحقيقي" : "يومين في اللعبة";
  // The order of this list is what the test checks. A lift may rely on the ones before it, so
  // moving an entry can also change what a position such as wars.front() refers to.
  return {
      {"أنتم في حرب بالفعل", [](GameState& s) { s.wars.erase(s.wars.begin()); }},
      {"لا يمكن مهاجمة حليف",
       [](GameState& s) {
         // Ends the alliance alone; the pact at position 1 must go on blocking until its own turn.
         s.treaties[0].active = false;
         s.invalidateTreaties();
       }},
      {kestria + " تحت حماية إدارة اللعبة: لا يمكن مهاجمتها قبل " + twoDays,
       [](GameState& s) { s.shields[fc::kestria] = kDay - 1; }},
      {"دولتك تحت حماية إدارة اللعبة: لا تستطيع إعلان الحرب قبل " + twoDays,
       [](GameState& s) { s.shields[fc::arvand] = kDay - 1; }},
      {kestria + " تحت حماية البداية: لا يمكن مهاجمتها قبل " + startLeft,
       [](GameState& s) { s.seasonRecords[fc::kestria].waived = true; }},
      {"أنت تحت حماية البداية: لا يمكنك مهاجمة أي دولة قبل " + startLeft + ". استغل الوقت للبناء والاستعداد",
       [](GameState& s) { s.seasonRecords[fc::arvand].waived = true; }},
      {"إيقاف إجباري للحرب من إدارة اللعبة: لا حروب جديدة حتى ينتهي",
       [](GameState& s) { s.stats["otUntil"] = kDay - 1; }},
      {"هدنة عالمية بقرار من مجلس الأمن: لا حروب جديدة حتى تنتهي",
       [](GameState& s) { s.council.truceUntil = kDay - 1; }},
      // Always 24 hours, though this shield has five days left.
      {"طرد تكتلكم " + kestria + " قبل قليل: لا يحق لأعضاء التكتل مهاجمته قبل مرور 24 ساعة حقيقية على طرده",
       [](GameState& s) {
         s.stats["kick_" + std::to_string(fc::kestria) + "_" + std::to_string(fc::arvand)] = kDay - 1;
       }},
      {"بينكما معاهدة عدم اعتداء — ألغها أولاً",
       [](GameState& s) {
         s.treaties[1].active = false;
         s.invalidateTreaties();
       }},
      // A cancelled pact ending today no longer stands.
      {"بين تكتليكما معاهدة عدم اعتداء: لا حرب بين أعضائهما ما دامت قائمة",
       [](GameState& s) {
         s.blocs[0].pacts["b2"] = kDay;
         s.blocs[1].pacts["b1"] = kDay;
       }},
      {realTime ? "هدنة ما بعد الحرب سارية: لا حرب بينكما قبل 3 دقائق بالوقت الحقيقي"
                : "هدنة ما بعد الحرب سارية (1 يوماً)",
       [](GameState& s) { s.wars.front().endDay = kDay - 180; }},
  };
}

TEST(WarDeclare, RefusalsComeInTheirOrderAndChangeNothing) {
  // Runs the whole list once in game days and once in real time.
  for (const double minutesPerDay : {0.0, 3.0}) {
    SCOPED_TRACE(minutesPerDay);
    CommandWorld w;
    GameState& s = w.sim.state;
    blockEverything(s, minutesPerDay);
    const GameCommand declare = GameCommand::declare(fc::kestria, WarGoalType::annexProvinces);
    for (const Step& step : refusalOrder(s.nameOf(fc::kestria), minutesPerDay > 0)) {
      // The text is checked before its cause is lifted, while the later causes are still in place.
      // A check that moved forward or back would show up as the wrong text.
      w.expectRefused(fc::arvand, declare, step.text);
      step.lift(s);
    }
    EXPECT_EQ(w.run(fc::arvand, declare), CommandResult::done("بدأت الحرب!"));
    EXPECT_TRUE(s.atWar(fc::arvand, fc::kestria));
  }
}

TEST(WarDeclare, SelfAndTheDeadComeFirst) {
  Sim sim(fixtureState(), nullptr);
  GameState& s = sim.state;
  // The world is full of other reasons to refuse, which proves that these two answers come before
  // them.
  blockEverything(s, 0);
  EXPECT_EQ(sim.war().canDeclare(fc::arvand, fc::arvand), "لا يمكن");
  s.countries[fc::kestria].alive = false;
  EXPECT_EQ(sim.war().canDeclare(fc::arvand, fc::kestria), "الدولة غير موجودة");
  // One past the last country and -1 are no valid ids. They get the same answer as a dead country,
  // so the range must be tested before the id is used as an index.
  EXPECT_EQ(sim.war().canDeclare(fc::arvand, fc::count), "الدولة غير موجودة");
  EXPECT_EQ(sim.war().canDeclare(fc::arvand, -1), "الدولة غير موجودة");
}

TEST(WarDeclare, ACeasefireIsNoWarForTheCheck) {
  Sim sim(fixtureState(), nullptr);
  GameState& s = sim.state;
  s.day = kDay;
  War held;
  held.attackers = {fc::arvand};
  held.defenders = {fc::kestria};
  // The ceasefire includes its last day. The war itself is still active, yet a new declaration is
  // allowed until the day after.
  held.ceasefireUntil = kDay;
  s.wars.push_back(held);
  EXPECT_EQ(sim.war().canDeclare(fc::arvand, fc::kestria), std::nullopt);
  s.wars.front().ceasefireUntil = kDay - 1;
  EXPECT_EQ(sim.war().canDeclare(fc::arvand, fc::kestria), "أنتم في حرب بالفعل");
}

TEST(WarDeclare, PostWarTruceBetweenHumans) {
  struct Case {
    const char* name;
    bool online;
    double minutesPerDay;
    std::vector<int> humans;
    // The expected truce. 288 days of 10 minutes make 48 real hours; at 20 minutes those hours
    // would be 144 days, so the usual 180 apply.
    int days;
  };
  const Case cases[] = {
      {"offline", false, 10, {fc::arvand, fc::kestria}, 180},
      {"two humans at 10 minutes a day", true, 10, {fc::arvand, fc::kestria}, 288},
      {"one human", true, 10, {fc::arvand}, 180},
      {"never below 180", true, 20, {fc::arvand, fc::kestria}, 180},
      {"no real time", true, 0, {fc::arvand, fc::kestria}, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sim sim(fixtureState(), nullptr);
    GameState& s = sim.state;
    s.day = kDay;
    s.settings.online = c.online;
    s.settings.minutesPerDay = c.minutesPerDay;
    s.humans = c.humans;
    EXPECT_EQ(sim.war().postWarTruceDays(fc::arvand, fc::kestria), c.days);
  }
  // The truce between the two humans: blocking on its last day, gone the day after.
  Sim sim(fixtureState(), nullptr);
  GameState& s = sim.state;
  s.day = kDay;
  s.settings.online = true;
  s.settings.minutesPerDay = 10;
  // The pace shortens the real time that is shown, not the number of days in the truce.
  s.settings.pace = 2;
  s.humans = {fc::arvand, fc::kestria};
  // Kestria was the attacker in the old war and Arvand wants to attack now: the truce binds both.
  // Of 288 days 287 have passed, which leaves one.
  s.wars.push_back(endedWar(5, {fc::kestria}, {fc::arvand}, kDay - 287));
  // One game day left at five real minutes a day after the pace.
  EXPECT_EQ(sim.war().canDeclare(fc::arvand, fc::kestria),
            "هدنة ما بعد الحرب سارية: لا حرب بينكما قبل 5 دقائق بالوقت الحقيقي");
  s.wars.front().endDay = kDay - 288;
  EXPECT_EQ(sim.war().canDeclare(fc::arvand, fc::kestria), std::nullopt);
}

TEST(WarDeclare, RealTimeLeftReadsInItsUnits) {
  // Parts of a unit are rounded up: 0.2 minutes read as one minute, 4500 minutes are 3.125 days
  // and read as 4. Minutes are used below 90, hours below 2880, days from there on. The values
  // also cover the Arabic forms for one, two, three to ten, and eleven and above.
  const std::pair<double, const char*> cases[] = {
      {0.2, "دقيقة"},     {2, "دقيقتين"},  {6, "6 دقائق"},   {11, "11 دقيقة"},
      {89.5, "90 دقيقة"}, {90, "ساعتين"},  {150, "3 ساعات"}, {660, "11 ساعة"},
      {2879, "48 ساعة"},  {2880, "يومين"}, {4500, "4 أيام"}, {15000, "11 يوماً"},
  };
  for (const auto& [minutes, text] : cases) {
    SCOPED_TRACE(minutes);
    EXPECT_EQ(WarSystem::_realLeft(minutes), text);
  }
}

struct LettersCase {
  const char* name;
  // The player's own country posts no statement here, and the other side writes the letter to it.
  int player;
  // Without the player in the war, a target ranked 25th still brings statements from both sides;
  // with 26 there are none.
  std::int64_t targetRank;
  bool justified;
  std::int64_t day;  // with Arvand attacking, the line is the day modulo 3
  std::vector<std::pair<std::int64_t, std::string>> posts;
  std::optional<std::pair<std::int64_t, std::string>> letter;  // writer and text
};

TEST(WarDeclare, StatementsAndLettersOfTheLeaders) {
  // Used just for the country names, which the table needs before any case has its own Sim.
  Sim names(fixtureState(), nullptr);
  const std::string a = names.state.nameOf(fc::arvand);
  const std::string t = names.state.nameOf(fc::kestria);
  const LettersCase cases[] = {
      {"a computer attacks the player",
       fc::kestria,
       0,
       true,
       30,
       {{fc::arvand, "بدأنا عملية عسكرية ضد " + t + " لحماية أمننا ومصالحنا. لن نتوقف قبل تحقيق أهدافنا."}},
       std::pair<std::int64_t, std::string>{
           fc::arvand,
           "لقد استنفدتم صبرنا. قواتنا تتحرك الآن، ولن تتوقف حتى نحقق أهدافنا. "
           "الاستسلام بشروطنا هو مخرجكم الوحيد."}},
      {"the player attacks without a claim",
       fc::arvand,
       0,
       false,
       31,
       {{fc::kestria, "نطالب المجتمع الدولي بالوقوف في وجه " + a + "."}},
       std::pair<std::int64_t, std::string>{fc::kestria,
                                            "ستندمون على هذا العدوان. شعبنا سيدافع عن كل شبر من أرضه."}},
      {"two computers, the target ranked 25th",
       fc::sundar,
       25,
       false,
       32,
       {{fc::arvand, "لا مكان للضعفاء. " + t + " اختارت المواجهة."},
        {fc::kestria, "شعبنا موحّد خلف جيشه. " + a + " ستندم."}},
       std::nullopt},
      {"two computers of no rank", fc::sundar, 26, true, 30, {}, std::nullopt},
  };
  for (const LettersCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sim sim(fixtureState(), nullptr);
    GameState& s = sim.state;
    s.day = c.day;
    s.player = c.player;
    // Rank 0 does not count as a high rank, so between two computers the target's rank decides.
    s.countries[fc::arvand].rank = 0;
    s.countries[fc::kestria].rank = c.targetRank;
    // Called without declare(), so the threads hold what this call wrote and nothing else.
    sim.war()._warLetters(fc::arvand, fc::kestria, c.justified);
    std::vector<std::pair<std::int64_t, std::string>> posts;
    for (const LeaderMessage& m : sim.messages().worldThread()) posts.emplace_back(m.from, m.text);
    EXPECT_EQ(posts, c.posts);
    const std::vector<LeaderMessage> letters = sim.messages().thread(fc::arvand, fc::kestria);
    if (c.letter) {
      // Stops the test before an empty thread is indexed.
      ASSERT_EQ(letters.size(), 1U);
      EXPECT_EQ(letters[0].from, c.letter->first);
      EXPECT_EQ(letters[0].text, c.letter->second);
    } else {
      EXPECT_TRUE(letters.empty());
    }
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
