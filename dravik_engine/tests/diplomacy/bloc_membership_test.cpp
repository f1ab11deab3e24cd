// Founding, joining, leaving, expulsion, leadership and roles of blocs.
#include <gtest/gtest.h>

#include "diplomacy/bloc_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::BlocSim;
namespace fc = fixture::country;

// Follows one founding through all it touches: the bloc itself, the founder's influence, the news
// and the choice of colour.
TEST(BlocFounding, FoundsWithInfluenceNewsAndAFreshColour) {
  BlocSim w;
  w.country(fc::arvand).influence = 60;
  // Kept so that the end of the test can show that founding takes nothing from the game's own
  // generator; an extra draw there would shift every later random result of the saved game.
  const std::uint64_t drawsBefore = w.s().rng.state;
  // Asked on the same day as the founding and with no colours to avoid, so it must give the very
  // colour createBloc picks for itself.
  const std::int64_t firstCandidate = w.affairs().freshColor({});
  // The name is kept as given, inner spaces and all.
  ASSERT_EQ(w.dip().createBloc(fc::arvand, "حلف   الشمال", "military"), std::nullopt);
  ASSERT_EQ(w.s().blocs.size(), 1u);
  const Bloc& b = w.s().blocs[0];
  EXPECT_EQ(b.name, "حلف   الشمال");
  EXPECT_EQ(b.kind, "military");
  // rfind with position 0 is a test for a prefix: only the start of the id is fixed, not what
  // follows.
  EXPECT_EQ(b.id.rfind("bloc_", 0), 0u);
  EXPECT_EQ(b.members, (std::vector<std::int64_t>{fc::arvand}));
  EXPECT_EQ(b.leader, fc::arvand);
  EXPECT_EQ(b.founded, w.s().day);
  // 60 less the price of 50.
  EXPECT_DOUBLE_EQ(w.country(fc::arvand).influence, 10);
  EXPECT_EQ(w.s().news.front().titleAr, "أرفاند تؤسس \"حلف   الشمال\" (حلف عسكري)");
  // The colour comes from a generator of its own; with no other bloc the first candidate wins.
  EXPECT_EQ(w.s().rng.state, drawsBefore);
  EXPECT_EQ(b.color, firstCandidate);
  // The colour is held in 64 bits, so the shift leaves just the top byte, 0xFF for fully opaque;
  // in a signed 32-bit value the same bits would be negative.
  EXPECT_EQ(b.color >> 24, 0xFF);
}

// Founding returns nothing on success and the reason on refusal; each refusal must also leave the
// saved game identical.
TEST(BlocFounding, RefusalsChangeNothing) {
  BlocSim w;
  w.addBloc("old", {fc::baltora});
  w.country(fc::arvand).influence = 60;
  struct Case {
    const char* name;
    std::string blocName;
    const char* kind;
    double influence;
    const char* text;
  };
  // 49.5 lies just under the price of 50, so influence is compared as a fraction and not rounded
  // up. The last case breaks two rules at once to show which one answers.
  const Case cases[] = {
      {"unknown kind", "حلف جديد", "pirates", 60, "نوع تكتل غير صالح"},
      {"foul word", "حلف حمار", "military", 60, "في الاسم كلمة غير لائقة"},
      {"short of influence", "حلف جديد", "economic", 49.5, "تأسيس تكتل يحتاج 50 نفوذاً"},
      // The influence is looked at before the name.
      {"short of influence with a foul name", "حلف حمار", "economic", 49.5, "تأسيس تكتل يحتاج 50 نفوذاً"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the snapshot, so that the comparison sees just what createBloc changed.
    w.country(fc::arvand).influence = c.influence;
    const std::string before = w.saved();
    EXPECT_EQ(w.dip().createBloc(fc::arvand, c.blocName, c.kind), std::string(c.text));
    EXPECT_EQ(w.saved(), before);
  }
}

TEST(BlocFounding, TheOneBlocRuleComesBeforeInfluenceAndName) {
  BlocSim w;
  w.addBloc("first", {fc::baltora, fc::arvand});
  // The rule of one bloc holds for online players; without this line the founding would get as far
  // as the influence check.
  w.online({fc::arvand});
  // Now three things stand against the founding: a membership, influence of 10 and a foul name.
  // The text shows that membership is checked first; the test above shows that influence comes
  // before the name.
  w.country(fc::arvand).influence = 10;
  const std::string before = w.saved();
  EXPECT_EQ(w.dip().createBloc(fc::arvand, "حلف حمار", "military"),
            "أرفاند عضو في «تكتل first»: لا يمكن الانتماء لأكثر من تكتل. انسحب منه أولاً");
  EXPECT_EQ(w.saved(), before);
}

TEST(BlocFounding, NamesThatOnlyRenamingRefusesFoundABloc) {
  BlocSim w;
  w.addBloc("old", {fc::baltora});
  // Enough for the three foundings Arvand makes here at 50 each: 200, 150, 100, 50. The game is
  // not online, so belonging to several blocs does not get in the way.
  w.country(fc::arvand).influence = 200;
  // One letter, and another bloc's name: founding has no floor and no uniqueness.
  for (const std::string name : {"ح", "تكتل old"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(w.dip().createBloc(fc::arvand, name, "energy"), std::nullopt);
    EXPECT_EQ(w.s().blocs.back().name, name);
  }
  // A computer founder's fixed name passes, even after a player took it.
  w.country(fc::kestria).influence = 60;
  // The player takes the name first, so the next founding shows that a computer country is not
  // held up by a duplicate.
  ASSERT_EQ(w.dip().createBloc(fc::arvand, "تحالف كستريا الدفاعي", "military"), std::nullopt);
  EXPECT_EQ(w.dip().createBloc(fc::kestria, "تحالف كستريا الدفاعي", "military"), std::nullopt);
  // Two blocs now share the name; the leader tells that the last one is Kestria's.
  EXPECT_EQ(w.s().blocs.back().leader, fc::kestria);
}

// Goes through the rule in stages on one world: single player, online while in another bloc,
// online during the wait after leaving, and online once the wait is over.
TEST(BlocOneRule, OnlinePlayersKeepOneBlocAndWaitAfterLeaving) {
  BlocSim w;
  w.addBloc("first", {fc::baltora, fc::arvand});
  Bloc& second = w.addBloc("second", {fc::kestria});
  // Single player: a country may be in several blocs.
  EXPECT_EQ(w.dip().oneBloc(fc::arvand, &second), std::nullopt);
  // The second argument is the real minutes that a game day lasts. From here on the bloc is looked
  // up by id each time, since removing the first one moves the others in the vector.
  w.online({fc::arvand}, 60);
  EXPECT_EQ(w.dip().oneBloc(fc::arvand, &w.bloc("second")),
            "أرفاند عضو في «تكتل first»: لا يمكن الانتماء لأكثر من تكتل. انسحب منه أولاً");
  // Computer countries are never held to it.
  EXPECT_EQ(w.dip().oneBloc(fc::baltora, &w.bloc("second")), std::nullopt);

  // Left 10 days ago, 60 real minutes a day at pace 1: 24 days of wait, 14 hours left.
  w.s().blocs.erase(w.s().blocs.begin());
  // Ten days have passed since day 20. At an hour a day the 24 hours are 24 days, so 14 days
  // remain, which the text gives as 14 hours.
  w.s().day = 30;
  // The key ends in the country's id, 0 for Arvand, and the value is the day it left.
  w.s().stats.insertOrAssign("bleft_0", 20);
  EXPECT_EQ(w.dip().oneBloc(fc::arvand, &w.bloc("second")),
            "أرفاند خرجت من تكتل قبل أقل من 24 ساعة: لا تدخل أي تكتل قبل 14 ساعة");
  // An invitation to a bloc it is in is "already a member" before the wait is looked at.
  w.bloc("second").members.push_back(fc::arvand);
  // Arvand is both a member and still waiting here, so the answer shows which check comes first.
  EXPECT_EQ(w.dip().invite(w.bloc("second"), fc::arvand),
            (std::pair<bool, std::string>{false, "عضو بالفعل"}));
  // 20 + 24 = 44: the wait is over on this day itself, not on the day after.
  w.s().day = 44;
  // Takes out the membership added above, leaving just the wait to decide; it works because Arvand
  // was added last.
  w.bloc("second").members.pop_back();
  EXPECT_EQ(w.dip().oneBloc(fc::arvand, &w.bloc("second")), std::nullopt);
}

// Each case has a single member, so the mean relation is simply the 60 set below. On the same
// continent that gives 60/120 + 0.35 = 0.85.
TEST(BlocJoinChance, MeanRelationReputationDistanceAndWar) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> members;
    const char* kind;
    int candidate;
    bool candidateAtWarElsewhere;
    bool candidateAtWarWithMember;
    double chance;
  };
  // A war elsewhere costs 0.3 in a "military" or "comprehensive" bloc: 0.85 becomes 0.55. It is
  // taken off after the factor for distance, because 0.17 - 0.3 is below zero and ends at 0, while
  // 0.55 x 0.2 would have given 0.11. A "political" bloc does not mind such a war, but a war with
  // a member brings any of these chances to 0.
  const Case cases[] = {
      // Mirel lies on no continent and borders nobody: (60/120 + 0.35) x 0.2.
      {"far away", {fc::arvand}, "political", fc::mirel, false, false, 0.17},
      {"far away, military, at war elsewhere", {fc::arvand}, "military", fc::mirel, true, false, 0},
      {"far away, political, at war elsewhere", {fc::arvand}, "political", fc::mirel, true, false, 0.17},
      {"same continent", {fc::arvand}, "political", fc::kestria, false, false, 0.85},
      {"same continent, military, at war elsewhere",
       {fc::arvand},
       "comprehensive",
       fc::kestria,
       true,
       false,
       0.55},
      {"at war with a member", {fc::arvand}, "political", fc::kestria, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so that wars and relations do not carry over.
    BlocSim w;
    w.country(c.candidate).reputation = 50;
    w.s().setRelation(fc::arvand, c.candidate, 60);
    if (c.candidateAtWarElsewhere) w.startWar(c.candidate, fc::sundar);
    if (c.candidateAtWarWithMember) w.startWar(c.candidate, fc::arvand);
    Bloc& b = w.addBloc("b", c.members, c.kind);
    // Compared within a tolerance, as the chance is a product of fractions that binary floating
    // point cannot hold exactly.
    EXPECT_NEAR(w.dip().blocJoinChance(b, c.candidate), c.chance, 1e-9);
  }
}

TEST(BlocApplications, AHumanLedBlocQueuesTheApplication) {
  BlocSim w;
  // Baltora is the leader, so making it the player is what turns the application into a queue
  // entry instead of an immediate answer.
  w.s().player = fc::baltora;
  Bloc& b = w.addBloc("b", {fc::baltora, fc::kestria});
  // Compared after the application: queuing must not draw from the generator.
  const std::uint64_t draws = w.s().rng.state;
  EXPECT_EQ(w.dip().requestJoin(b, fc::mirel),
            (std::pair<bool, std::string>{true, "أُرسل طلبك إلى قيادة تكتل b، بانتظار القبول أو الرفض"}));
  EXPECT_EQ(w.bloc("b").applicants, (std::vector<std::int64_t>{fc::mirel}));
  EXPECT_EQ(w.noticesOf(fc::baltora),
            (std::vector<std::string>{"ميريل تطلب الانضمام إلى تكتل b: اقبل أو ارفض من إدارة التكتل"}));
  // The notice asks the game to pause, since the leader has a decision to make.
  EXPECT_TRUE(w.sim.notices.back().pause);
  EXPECT_EQ(w.s().rng.state, draws);
  // Asking twice gets its own answer and does not count as a new application.
  EXPECT_EQ(w.dip().requestJoin(w.bloc("b"), fc::mirel).second, "طلبك قيد الانتظار عند قيادة التكتل");
  EXPECT_EQ(w.dip().requestJoin(w.bloc("b"), fc::kestria).second, "عضو بالفعل");
  // The war is with Kestria, an ordinary member: a war with any one member is enough to bar an
  // applicant, not just one with the leader.
  w.startWar(fc::sundar, fc::kestria);
  EXPECT_EQ(w.dip().requestJoin(w.bloc("b"), fc::sundar).second,
            "لا يمكن الانضمام وأنت في حرب مع أحد الأعضاء");

  // Deciding: a refusal costs the applicant 3 with the leader; an acceptance joins.
  EXPECT_EQ(w.dip().decideApplication(fc::kestria, w.bloc("b"), fc::mirel, true),
            "ليست لديك صلاحية قبول الطلبات");
  // Even the leader cannot admit a country that has not applied.
  EXPECT_EQ(w.dip().decideApplication(fc::baltora, w.bloc("b"), fc::arvand, true), "الطلب غير موجود");
  EXPECT_EQ(w.dip().decideApplication(fc::baltora, w.bloc("b"), fc::mirel, false), std::nullopt);
  // Relations begin at 0, so the refusal shows as -3.
  EXPECT_DOUBLE_EQ(w.s().relation(fc::baltora, fc::mirel), -3);
  EXPECT_TRUE(w.bloc("b").applicants.empty());
  // Puts the applicant back by hand, so the second decision starts from a fresh queue without
  // another notice.
  w.bloc("b").applicants = {fc::mirel};
  EXPECT_EQ(w.dip().decideApplication(fc::baltora, w.bloc("b"), fc::mirel, true), std::nullopt);
  EXPECT_EQ(w.bloc("b").members, (std::vector<std::int64_t>{fc::baltora, fc::kestria, fc::mirel}));
  EXPECT_DOUBLE_EQ(w.s().relation(fc::kestria, fc::mirel), 10);
  // Joining gives 10 with each member; with Baltora that is added to the -3 from the refusal,
  // hence 7.
  EXPECT_DOUBLE_EQ(w.s().relation(fc::baltora, fc::mirel), 7);
  EXPECT_EQ(w.s().news.front().titleAr, "ميريل تنضم إلى تكتل b");
}

// With a computer leader the answer comes from the join chance at once, and the applicant is told
// the percentage when it is refused.
TEST(BlocApplications, AComputerLedBlocDecidesWithOneDraw) {
  struct Case {
    const char* name;
    double relation;
    bool atWarWithMember;
    bool joined;
    const char* text;
  };
  const Case cases[] = {
      {"friends", 100, false, true, "قُبلت عضويتك في تكتل b"},
      {"enemies", -100, false, false, "رفض الأعضاء طلب الانضمام (فرصة 0%)"},
      {"at war with a member", 100, true, false, "رفض الأعضاء طلب الانضمام (فرصة 0%)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlocSim w;
    // Arvand is the player but not in the bloc, which leaves Baltora, the leader, in the
    // computer's hands.
    w.s().player = fc::arvand;
    w.country(fc::kestria).reputation = 50;
    w.s().setRelation(fc::baltora, fc::kestria, c.relation);
    // In the third case the relation is as high as in the first, so the war alone brings the
    // chance to 0.
    if (c.atWarWithMember) w.startWar(fc::kestria, fc::baltora);
    Bloc& b = w.addBloc("b", {fc::baltora});
    // The draw stays taken only when the bloc says yes: a refusal leaves the generator as it was.
    GameRng expected = w.s().rng;
    // Moves the copy on by the one draw an acceptance keeps; for a refusal the copy stays where it
    // was.
    if (c.joined) expected.nextDouble();
    EXPECT_EQ(w.dip().requestJoin(b, fc::kestria), (std::pair<bool, std::string>{c.joined, c.text}));
    EXPECT_EQ(w.s().rng.state, expected.state);
    EXPECT_EQ(w.bloc("b").members.size(), c.joined ? 2u : 1u);
  }
}

TEST(BlocInvitations, PlayersGetAProposalComputersAnswerAtOnce) {
  BlocSim w;
  // The invited country is the player, so the invitation becomes a proposal waiting for an answer
  // rather than a draw.
  w.s().player = fc::mirel;
  Bloc& b = w.addBloc("b", {fc::baltora, fc::kestria}, "energy");
  EXPECT_EQ(w.dip().invite(b, fc::mirel), (std::pair<bool, std::string>{true, "أُرسلت الدعوة"}));
  // An assertion and not an expectation, because the next line would read past the end of an empty
  // list.
  ASSERT_EQ(w.s().proposals.size(), 1u);
  const Proposal& p = w.s().proposals[0];
  EXPECT_EQ(p.type, ProposalType::joinBloc);
  // The proposal is sent in the name of the bloc's leader; invite is not told who asked for it.
  EXPECT_EQ(p.from, fc::baltora);
  EXPECT_EQ(p.to, fc::mirel);
  EXPECT_EQ(p.title, "دعوة للانضمام إلى تكتل b");
  EXPECT_EQ(p.body, "كارتل طاقة يضم دولتين.");

  // An isolationist takes 0.4 of its chance: 0.85 becomes 0.34.
  w.s().setRelation(fc::baltora, fc::sundar, 60);
  w.s().setRelation(fc::kestria, fc::sundar, 60);
  w.country(fc::sundar).reputation = 50;
  w.country(fc::sundar).personality = AiPersonality::isolationist;
  // A copy of the generator foretells the next draw without using it up, so the test holds
  // whichever way the answer falls.
  GameRng probe = w.s().rng;
  const std::uint64_t drawsBefore = w.s().rng.state;
  const bool takes = probe.nextDouble() < 0.34;
  const auto [joined, text] = w.dip().invite(w.bloc("b"), fc::sundar);
  EXPECT_EQ(joined, takes);
  EXPECT_EQ(text, takes ? "سوندار انضمت إلى تكتل b" : "سوندار رفضت الانضمام");
  // On a yes the generator stands one draw further; on a no it must be back where it began.
  EXPECT_EQ(w.s().rng.state, takes ? probe.state : drawsBefore);
}

TEST(BlocInvitations, AComputerSayingNoLeavesTheWorldAsItWas) {
  // A chance of 0 (at war with a member) and one of 0.34 over a run of days: every refusal, whatever
  // the draw, leaves the saved world byte for byte as it was, the generator included.
  BlocSim w;
  w.s().player = fc::mirel;
  w.addBloc("b", {fc::baltora, fc::kestria});
  // Puts Arvand at war with a member, so its chance is 0 and it refuses in every round.
  w.startWar(fc::kestria, fc::arvand);
  w.s().setRelation(fc::baltora, fc::sundar, 60);
  w.s().setRelation(fc::kestria, fc::sundar, 60);
  w.country(fc::sundar).reputation = 50;
  w.country(fc::sundar).personality = AiPersonality::isolationist;
  int refused = 0;
  // Arvand alone gives one refusal a round, so five rounds are enough at the latest; the limit of
  // 40 keeps a broken invite from looping on.
  for (int draw = 0; draw < 40 && refused < 5; ++draw) {
    // Starts each round from a different state of the generator, so the refusals are not all
    // tested on the same draw.
    w.s().rng.nextDouble();
    for (int invitee : {fc::arvand, fc::sundar}) {
      // Taken before each invitation and after the draw above, so it holds just the state that
      // invite found.
      const std::string before = writeJson(w.s().toJson());
      if (!w.dip().invite(w.bloc("b"), invitee).first) {
        ++refused;
        EXPECT_EQ(writeJson(w.s().toJson()), before) << "invitee " << invitee;
      } else {
        // An accepted invitation is undone, or the next round would be told "already a member" and
        // count that as a refusal without any draw.
        w.dip().leaveBloc(w.bloc("b"), invitee);
      }
    }
  }
  EXPECT_GE(refused, 5);
}

// Four members leave one after another, which covers the succession, the penalties, the wait for
// online players and the end of the bloc.
TEST(BlocLeaving, TheRichestTakesOverAndTheLastOneEndsTheBloc) {
  BlocSim w;
  // Of the four only Kestria is online, so hers is the departure that has to record a day.
  w.online({fc::kestria});
  w.s().day = 12;
  w.country(fc::baltora).gdp = 500;
  w.country(fc::kestria).gdp = 900;
  // Ties with Kestria on purpose, to fix who succeeds when two members are equally rich.
  w.country(fc::sundar).gdp = 900;
  w.country(fc::arvand).reputation = 2;
  Bloc& b = w.addBloc("b", {fc::arvand, fc::baltora, fc::kestria, fc::sundar});
  // The leaver holds a role so that the test can see the entry go with it.
  b.holders.insertOrAssign(fc::arvand, 1);
  w.dip().leaveBloc(b, fc::arvand);
  const Bloc& left = w.bloc("b");
  EXPECT_EQ(left.leader, fc::kestria);  // equal GDP: the earlier member
  EXPECT_TRUE(left.holders.empty());
  // Sundar is an ordinary member, so the loss of 12 is not limited to the relation with the
  // leader.
  EXPECT_DOUBLE_EQ(w.s().relation(fc::sundar, fc::arvand), -12);
  // Beginning at 2, the reputation ends at exactly 0: the penalty stops there and does not go
  // negative.
  EXPECT_DOUBLE_EQ(w.country(fc::arvand).reputation, 0);
  EXPECT_EQ(w.s().news.front().titleAr, "أرفاند تنسحب من تكتل b");
  // Only an online player's departure starts the wait.
  EXPECT_FALSE(w.s().stats.contains("bleft_0"));
  w.dip().leaveBloc(w.bloc("b"), fc::kestria);
  // The id of Kestria is 2, and the value is the present day, 12, from which the wait is counted.
  EXPECT_EQ(w.s().stats.at("bleft_2"), 12);

  w.dip().leaveBloc(w.bloc("b"), fc::baltora);
  w.dip().leaveBloc(w.bloc("b"), fc::sundar);
  // The bloc goes with its last member, yet the news still names it, so the name has to be used
  // before the bloc is removed.
  EXPECT_FALSE(w.hasBloc("b"));
  EXPECT_EQ(w.s().news.front().titleAr, "سوندار تنسحب من تكتل b");
}

TEST(BlocKick, ExpelsWithAShieldForTheRemainingMembers) {
  BlocSim w;
  w.s().day = 5;
  Bloc& b = w.addBloc("b", {fc::arvand, fc::baltora, fc::kestria, fc::sundar, fc::mirel});
  b.roles.push_back(BlocRole{.id = 1, .name = "حارس", .powers = {BlocPower::kick}});
  // Baltora gets the role in order to expel; Mirel gets it so that the expulsion has a holder
  // entry to clear.
  b.holders.insertOrAssign(fc::baltora, 1);
  b.holders.insertOrAssign(fc::mirel, 1);
  struct Refusal {
    int actor;
    int member;
    const char* text;
  };
  // One refusal each for an actor without the power, for a target who is the leader and for a
  // country outside the bloc.
  for (const Refusal& r :
       {Refusal{fc::kestria, fc::mirel, "ليست لديك صلاحية طرد الأعضاء"},
        Refusal{fc::baltora, fc::arvand, "لا يمكن طرد قائد التكتل"}, Refusal{fc::baltora, 9, "ليست عضواً"}}) {
    const std::string before = w.saved();
    EXPECT_EQ(w.dip().kick(r.actor, w.bloc("b"), r.member), r.text);
    EXPECT_EQ(w.saved(), before);
  }
  ASSERT_EQ(w.dip().kick(fc::baltora, w.bloc("b"), fc::mirel), std::nullopt);
  EXPECT_FALSE(w.bloc("b").holders.contains(fc::mirel));
  // From 0 to -15 between the one who expels and the one expelled.
  EXPECT_DOUBLE_EQ(w.s().relation(fc::baltora, fc::mirel), -15);
  // Offline the shield is two game days: the last day it holds is 7.
  for (int m : {fc::arvand, fc::baltora, fc::kestria, fc::sundar})
    EXPECT_EQ(w.s().stats.at("kick_4_" + std::to_string(m)), 7) << m;
  EXPECT_EQ(w.s().news.front().titleAr, "تكتل b تطرد ميريل");
  // The shield is looked up for a member and the expelled country and returns its last day: 5 + 2
  // = 7.
  EXPECT_EQ(w.dip().kickShield(fc::kestria, fc::mirel), 7);
  w.s().day = 8;
  EXPECT_EQ(w.dip().kickShield(fc::kestria, fc::mirel), std::nullopt);
  // The entry outlives the shield, so a stored key does not mean that the shield still holds; the
  // day has to be compared.
  EXPECT_TRUE(w.s().stats.contains("kick_4_2"));
}

TEST(BlocLeadership, OnlyTheLeaderHandsOverToAnotherMember) {
  BlocSim w;
  w.s().player = fc::baltora;
  Bloc& b = w.addBloc("b", {fc::arvand, fc::baltora});
  // Baltora holds a role before it takes over, to show that a new leader gives it up.
  b.holders.insertOrAssign(fc::baltora, 3);
  // The right to hand over is checked before the target: Baltora is refused as an actor, though
  // Arvand would not be a valid choice either.
  EXPECT_EQ(w.dip().transferLead(fc::baltora, b, fc::arvand), "فقط القائد يسلّم القيادة");
  EXPECT_EQ(w.dip().transferLead(fc::arvand, b, fc::arvand), "اختر عضواً آخر في التكتل");
  // A country outside the bloc gets the same answer as the leader naming itself.
  EXPECT_EQ(w.dip().transferLead(fc::arvand, b, fc::kestria), "اختر عضواً آخر في التكتل");
  EXPECT_EQ(w.dip().transferLead(fc::arvand, b, fc::baltora), std::nullopt);
  EXPECT_EQ(b.leader, fc::baltora);
  EXPECT_TRUE(b.holders.empty());
  EXPECT_EQ(w.noticesOf(fc::baltora), (std::vector<std::string>{"صرنا قادة تكتل b"}));
  EXPECT_EQ(w.s().news.front().titleAr, "بالتورا تتولى قيادة تكتل b");
}

// The steps build on one another: roles are created up to the limit, one is edited, it is given
// out, and at last it is deleted together with its holder.
TEST(BlocRoles, EightRolesAtMostAndTheRolesPowerStaysWithTheLeader) {
  BlocSim w;
  Bloc& b = w.addBloc("b", {fc::arvand, fc::baltora, fc::kestria});
  EXPECT_EQ(w.dip().saveRole(fc::baltora, b, std::nullopt, "وزير", {}), "فقط قائد التكتل ينشئ المناصب");
  EXPECT_EQ(w.dip().saveRole(fc::arvand, b, std::nullopt, "   ", {}), "اكتب اسم المنصب (30 حرفاً كحد أقصى)");
  // One character over the limit of 30; the name of spaces above fails because it is empty once
  // trimmed.
  EXPECT_EQ(w.dip().saveRole(fc::arvand, b, std::nullopt, std::string(31, 'x'), {}),
            "اكتب اسم المنصب (30 حرفاً كحد أقصى)");
  for (int i = 0; i < 8; ++i)
    ASSERT_EQ(w.dip().saveRole(fc::arvand, b, std::nullopt, " دور " + std::to_string(i), {BlocPower::kick}),
              std::nullopt);
  // Ids are given out from 1, so after eight creations the id is one more than the place in the
  // list; the checks by index below depend on that.
  EXPECT_EQ(b.roles.front().id, 1);
  EXPECT_EQ(b.roles.front().name, "دور 0");
  EXPECT_EQ(b.roles.back().id, 8);
  EXPECT_EQ(w.dip().saveRole(fc::arvand, b, std::nullopt, "تاسع", {}), "ثمانية مناصب كحد أقصى");
  // With an id the call edits instead of creating, so the full list does not stand in the way. The
  // role now carries the power to give roles, which the next steps need.
  EXPECT_EQ(w.dip().saveRole(fc::arvand, b, 3, "مدير", {BlocPower::roles}), std::nullopt);
  EXPECT_EQ(b.roles[2].name, "مدير");
  EXPECT_EQ(w.dip().saveRole(fc::arvand, b, 42, "مدير", {}), "المنصب غير موجود");

  // Baltora gets the roles power; it may relieve anyone but not give the roles power.
  ASSERT_EQ(w.dip().assignRole(fc::arvand, b, fc::baltora, 3), std::nullopt);
  EXPECT_EQ(w.noticesOf(fc::baltora), std::vector<std::string>{});  // computer-played: no notice
  EXPECT_EQ(w.dip().assignRole(fc::kestria, b, fc::baltora, 1), "ليست لديك صلاحية منح المناصب");
  // The leader cannot be given a role and is refused with the same words as a country outside the
  // bloc.
  EXPECT_EQ(w.dip().assignRole(fc::baltora, b, fc::arvand, 1), "اختر عضواً في التكتل");
  EXPECT_EQ(w.dip().assignRole(fc::baltora, b, fc::mirel, 1), "اختر عضواً في التكتل");
  EXPECT_EQ(w.dip().assignRole(fc::baltora, b, fc::kestria, 9), "المنصب غير موجود");
  // Baltora has the power to give roles, but role 3 contains that same power, so it cannot pass it
  // on; role 1 it can.
  EXPECT_EQ(w.dip().assignRole(fc::baltora, b, fc::kestria, 3),
            "فقط القائد يمنح منصباً فيه صلاحية منح المناصب");
  EXPECT_EQ(w.dip().assignRole(fc::baltora, b, fc::kestria, 1), std::nullopt);
  EXPECT_EQ(b.holders.at(fc::kestria), 1);
  // An empty role id relieves the holder; it is not refused as an unknown role.
  EXPECT_EQ(w.dip().assignRole(fc::baltora, b, fc::kestria, std::nullopt), std::nullopt);
  EXPECT_FALSE(b.holders.contains(fc::kestria));

  // Deleting drops the holders; an unknown id changes nothing.
  EXPECT_EQ(w.dip().deleteRole(fc::baltora, b, 3), "فقط قائد التكتل يحذف المناصب");
  EXPECT_EQ(w.dip().deleteRole(fc::arvand, b, 3), std::nullopt);
  EXPECT_EQ(b.roles.size(), 7u);
  // Kestria was relieved before, so Baltora's was the last entry, and it went with role 3.
  EXPECT_TRUE(b.holders.empty());
  // Role 3 is gone by now: deleting it again counts as a success, unlike editing or giving out an
  // unknown role.
  EXPECT_EQ(w.dip().deleteRole(fc::arvand, b, 3), std::nullopt);
  EXPECT_EQ(b.roles.size(), 7u);
}

TEST(BlocStatements, ReachTheOtherHumanMembers) {
  BlocSim w;
  w.s().player = fc::baltora;
  Bloc& b = w.addBloc("b", {fc::arvand, fc::baltora});
  EXPECT_EQ(w.dip().blocAnnounce(fc::baltora, b, "نداء"), "ليست لديك صلاحية البيانات");
  // Three characters as typed but one after trimming, so the minimum length is measured on the
  // trimmed text.
  EXPECT_EQ(w.dip().blocAnnounce(fc::arvand, b, " ن "), "اكتب البيان (300 حرف كحد أقصى)");
  EXPECT_EQ(w.dip().blocAnnounce(fc::arvand, b, std::string(301, 'x')), "اكتب البيان (300 حرف كحد أقصى)");
  EXPECT_EQ(w.dip().blocAnnounce(fc::arvand, b, "  استعدوا  "), std::nullopt);
  // One notice with the trimmed text: the statements refused above did not reach Baltora.
  EXPECT_EQ(w.noticesOf(fc::baltora), (std::vector<std::string>{"بيان تكتل b من أرفاند: استعدوا"}));
}

// Each case gets past the checks of the cases before it, so the table follows the order in which
// the refusals come.
TEST(BlocRename, CleansTheNameAndRefusesInOrder) {
  BlocSim w;
  w.s().player = fc::baltora;
  w.addBloc("a", {fc::arvand, fc::baltora});
  w.addBloc("other", {fc::kestria});
  struct Case {
    const char* name;
    int actor;
    std::string newName;
    const char* text;
  };
  // Unlike founding, renaming also shortens runs of spaces inside the name: the one with two
  // spaces before "a" equals the present name. It also sets a minimum of two letters and refuses
  // the name of another bloc.
  const Case cases[] = {
      {"not the leader", fc::baltora, "اسم جديد", "فقط قائد التكتل يغيّر اسمه"},
      {"too short after cleaning", fc::arvand, "  ت  ", "اكتب اسماً من 2 إلى 40 حرفاً"},
      {"too long", fc::arvand, std::string(41, 'x'), "اكتب اسماً من 2 إلى 40 حرفاً"},
      {"foul", fc::arvand, "حلف حمار", "في الاسم كلمة غير لائقة"},
      {"the present name", fc::arvand, "تكتل  a", "هذا هو اسم التكتل الآن"},
      {"another bloc's", fc::arvand, "تكتل other", "يوجد تكتل آخر بهذا الاسم"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = w.saved();
    EXPECT_EQ(w.affairs().rename(c.actor, w.bloc("a"), c.newName), std::string(c.text));
    EXPECT_EQ(w.saved(), before);
  }
  // Tabs and line breaks count as spaces too: the ends are cut, and the run between the two words
  // becomes a single space.
  ASSERT_EQ(w.affairs().rename(fc::arvand, w.bloc("a"), "\tحلف \n الجنوب "), std::nullopt);
  EXPECT_EQ(w.bloc("a").name, "حلف الجنوب");
  EXPECT_EQ(w.s().news.front().titleAr, "«تكتل a» يغيّر اسمه إلى «حلف الجنوب»");
  // The notice gives both names, so the old one has to be kept until the notice is written.
  EXPECT_EQ(w.noticesOf(fc::baltora),
            (std::vector<std::string>{"غيّر أرفاند اسم التكتل من «تكتل a» إلى «حلف الجنوب»"}));
}

TEST(BlocColours, FreshColourIsDeterministicAndKeepsAway) {
  BlocSim w;
  // The day is part of what the pick is seeded with, so it is fixed here and changed at the end.
  w.s().day = 17;
  const std::uint64_t draws = w.s().rng.state;
  const std::int64_t first = w.affairs().freshColor({});
  EXPECT_EQ(w.affairs().freshColor({}), first);
  // Naming the first pick as taken forces the search on to another candidate, and that one must be
  // repeatable as well.
  const std::vector<std::int64_t> near = {first};
  const std::int64_t away = w.affairs().freshColor(near);
  EXPECT_NE(away, first);
  EXPECT_EQ(w.affairs().freshColor(near), away);
  // Four picks have been made without moving the game's generator.
  EXPECT_EQ(w.s().rng.state, draws);
  // Another day seeds another pick.
  w.s().day = 18;
  EXPECT_NE(w.affairs().freshColor({}), first);
}

TEST(BlocColours, HsvConversion) {
  struct Case {
    // Hue is in degrees, saturation and value run from 0 to 1.
    double h, s, v;
    std::int64_t color;
  };
  // Half of 255 is 127.5 and must come out as 128, or 0x80, so channels are rounded and not cut
  // off. In the last case the saturation is 0, so the hue plays no part and the colour is grey.
  const Case cases[] = {
      {0, 1, 1, 0xFFFF0000},   {120, 1, 1, 0xFF00FF00},   {240, 1, 1, 0xFF0000FF},     {60, 1, 1, 0xFFFFFF00},
      {300, 1, 1, 0xFFFF00FF}, {180, 0.5, 1, 0xFF80FFFF}, {359.9, 0, 0.5, 0xFF808080},
  };
  for (const Case& c : cases) EXPECT_EQ(BlocAffairs::_hsv(c.h, c.s, c.v), c.color) << c.h;
}

// Brings a game into line with the rule of one bloc: a country that leads a bloc keeps that one,
// otherwise the first it belongs to, in the order of the list.
TEST(BlocOneRule, KeepOneBlocLeavesTheExtrasWithoutPenalty) {
  BlocSim w;
  w.addBloc("a", {fc::baltora, fc::arvand});
  w.addBloc("b", {fc::arvand, fc::kestria});
  w.addBloc("c", {fc::mirel, fc::kestria});
  w.addBloc("d", {fc::sundar});
  w.addBloc("g", {fc::sundar});
  EXPECT_TRUE(w.dip().keepOneBloc().empty());  // single player: nothing
  // Baltora and Mirel are left out and so stay under the computer, which the rule does not touch.
  w.online({fc::arvand, fc::kestria, fc::sundar});
  w.country(fc::arvand).reputation = 40;
  const std::vector<OneBlocExit> exits = w.dip().keepOneBloc();
  // Stops the test here if the count is wrong, since the checks below index the list.
  ASSERT_EQ(exits.size(), 3u);
  // Arvand leads "b" and keeps it; Kestria leads none and keeps the first; Sundar leads both.
  EXPECT_EQ(exits[0].country, fc::arvand);
  EXPECT_EQ(exits[0].left, (std::vector<std::string>{"تكتل a"}));
  EXPECT_EQ(exits[1].country, fc::kestria);
  EXPECT_EQ(exits[1].left, (std::vector<std::string>{"تكتل c"}));
  EXPECT_EQ(exits[2].country, fc::sundar);
  // Sundar leads both "d" and "g", so the earlier of the two is kept.
  EXPECT_EQ(exits[2].left, (std::vector<std::string>{"تكتل g"}));
  EXPECT_FALSE(w.hasBloc("g"));  // its only member left
  EXPECT_EQ(w.bloc("a").members, (std::vector<std::int64_t>{fc::baltora}));
  EXPECT_EQ(w.bloc("b").members, (std::vector<std::int64_t>{fc::arvand, fc::kestria}));
  EXPECT_DOUBLE_EQ(w.country(fc::arvand).reputation, 40);
  // Stays at 0, where leaving in the ordinary way would cost 12; the reputation of 40 and the
  // missing wait entry belong to the same promise.
  EXPECT_DOUBLE_EQ(w.s().relation(fc::baltora, fc::arvand), 0);
  EXPECT_FALSE(w.s().stats.contains("bleft_0"));
  // The player is told both what was kept and what was left, as the exit was not their own doing.
  EXPECT_EQ(w.noticesOf(fc::kestria),
            (std::vector<std::string>{
                "قاعدة جديدة: لكل لاعب تكتل واحد فقط. بقيت في «تكتل b» وخرجت من «تكتل c» دون أي عقوبة"}));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
