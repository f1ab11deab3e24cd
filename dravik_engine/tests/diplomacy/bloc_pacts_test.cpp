// Non-aggression pacts between blocs, their end an hour after a cancel, and
// the members' vote for a new leader while the leader is away.
#include <gtest/gtest.h>

#include "diplomacy/bloc_test_util.h"
#include "engine/war/war_system.h"

namespace dravik {
// Each test builds a fresh fixture world, sets its state by hand and calls BlocAffairs directly,
// then checks the answer against the pacts, ballots, news, notices or random state left behind. A
// signed pact is stored in both blocs as the other bloc's id mapped to a day, with -1 for no end.
// Proposing either gets an answer at once or queues an offer whose payload has the keys answerPact
// reads. Cancelling replaces -1 with an end day that daily() acts on. VoteWorld prepares a bloc
// whose leader has been away long enough for vote() to take ballots.
inline namespace DRAVIK_UNITY_ID {

using test::BlocSim;
namespace fc = fixture::country;

// Arvand leads "a" and Kestria leads "b", as addBloc makes the first member the leader; Baltora
// and Sundar serve as members without that right.
struct PactWorld : BlocSim {
  PactWorld() {
    addBloc("a", {fc::arvand, fc::baltora}, "economic");
    addBloc("b", {fc::kestria, fc::sundar}, "economic");
  }
  // Reads one direction, so a pact kept by both blocs takes two calls. -1 means it runs without
  // end, another value is its end day, and nullopt means no entry.
  std::optional<std::int64_t> pact(const std::string& from, const std::string& to) {
    const std::int64_t* v = bloc(from).pacts.get(to);
    return v ? std::optional<std::int64_t>(*v) : std::nullopt;
  }
};

TEST(BlocPacts, AComputerLeaderSignsOnGoodRelations) {
  struct Case {
    const char* name;
    // -9 and -10 sit on either side of the limit: -10 already counts as hostile.
    double relation;  // of every member of "a" with Kestria
    bool fighting;
    bool signs;
    int draws;
  };
  const Case cases[] = {
      {"friendly", -9, false, true, 0},
      {"hostile, no war between them", -10, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PactWorld w;
    w.s().setRelation(fc::arvand, fc::kestria, c.relation);
    w.s().setRelation(fc::baltora, fc::kestria, c.relation);
    // Kept to show that neither answer uses a random number while there is no war.
    const std::uint64_t draws = w.s().rng.state;
    const auto [refusal, text] = w.affairs().proposePact(fc::arvand, w.bloc("a"), w.bloc("b"));
    EXPECT_EQ(w.s().rng.state, draws);
    if (c.signs) {
      EXPECT_EQ(refusal, std::nullopt);
      EXPECT_EQ(text, "وافق «تكتل b»: وُقّعت معاهدة عدم الاعتداء");
      EXPECT_EQ(w.pact("a", "b"), -1);
      EXPECT_EQ(w.pact("b", "a"), -1);
      EXPECT_EQ(w.s().news.front().titleAr, "معاهدة عدم اعتداء بين «تكتل a» و«تكتل b»");
    } else {
      EXPECT_EQ(refusal, "رفض «تكتل b» المعاهدة");
      EXPECT_EQ(w.pact("a", "b"), std::nullopt);
    }
  }
  // Hostile and at war with a member of "a": one draw, signed below 0.5.
  PactWorld w;
  w.s().setRelation(fc::arvand, fc::kestria, -50);
  w.s().setRelation(fc::baltora, fc::kestria, -50);
  w.startWar(fc::kestria, fc::baltora);
  // The probe is a copy, so drawing from it predicts the answer without moving the world's own
  // generator. A draw of 0.3 means a signature, 0.5 a refusal.
  GameRng probe = w.s().rng;
  const bool signs = probe.nextDouble() < 0.5;
  const auto [refusal, text] = w.affairs().proposePact(fc::arvand, w.bloc("a"), w.bloc("b"));
  // Equal states mean that proposePact took exactly one draw, the same one as the probe.
  EXPECT_EQ(w.s().rng.state, probe.state);
  EXPECT_EQ(refusal.has_value(), !signs);
}

TEST(BlocPacts, ProposalRefusalsAndTheOfferToAPlayer) {
  PactWorld w;
  // With Kestria as the player, a valid proposal to "b" is queued for an answer instead of being
  // decided at once.
  w.s().player = fc::kestria;
  EXPECT_EQ(w.affairs().proposePact(fc::baltora, w.bloc("a"), w.bloc("b")).first,
            "فقط القائد يعقد المعاهدات بين التكتلات");
  EXPECT_EQ(w.affairs().proposePact(fc::arvand, w.bloc("a"), w.bloc("a")).first, "لا يمكن");
  // An entry of -1 on the proposer's side is enough for the refusal; "b" holds none here.
  w.bloc("a").pacts.insertOrAssign("b", -1);
  EXPECT_EQ(w.affairs().proposePact(fc::arvand, w.bloc("a"), w.bloc("b")).first,
            "بين التكتلين معاهدة عدم اعتداء بالفعل");
  // A cancelled pact that still runs may be offered again.
  w.bloc("a").pacts.insertOrAssign("b", w.s().day + 1);
  EXPECT_EQ(w.affairs().proposePact(fc::arvand, w.bloc("a"), w.bloc("b")),
            (std::pair<std::optional<std::string>, std::string>{
                std::nullopt, "أُرسل عرض المعاهدة إلى كستريا، قائد «تكتل b»"}));
  ASSERT_EQ(w.s().proposals.size(), 1u);
  const Proposal& p = w.s().proposals[0];
  EXPECT_EQ(p.type, ProposalType::aid);
  EXPECT_EQ(p.to, fc::kestria);
  EXPECT_EQ(p.expires - p.day, 15);
  EXPECT_EQ(p.title, "معاهدة عدم اعتداء بين «تكتل a» و«تكتل b»");
  EXPECT_EQ(p.payload.at("blocPact"), "a");
  EXPECT_EQ(p.payload.at("with"), "b");
  EXPECT_EQ(p.payload.at("yes"), "وقّع المعاهدة");
}

TEST(BlocPacts, TheAnswerOfAPlayerLeader) {
  json::object payload{{"blocPact", "a"}, {"with", "b"}};
  {
    PactWorld w;
    // Sundar belongs to "b" but does not lead it. The right to answer is checked when the answer
    // comes, as leaders can change after the offer.
    EXPECT_EQ(w.affairs().answerPact(fc::sundar, payload, true).first, "لم تعد قائد «تكتل b»");
    EXPECT_EQ(w.affairs().answerPact(fc::kestria, {{"blocPact", "a"}, {"with", "gone"}}, true).first,
              "لم يعد أحد التكتلين موجوداً");
    EXPECT_EQ(w.affairs().answerPact(fc::kestria, payload, true),
              (std::pair<std::optional<std::string>, std::string>{std::nullopt,
                                                                  "وُقّعت معاهدة عدم الاعتداء مع «تكتل a»"}));
    EXPECT_EQ(w.pact("b", "a"), -1);
  }
  PactWorld w;
  w.s().player = fc::arvand;
  EXPECT_EQ(w.affairs().answerPact(fc::kestria, payload, false).second, "رفضت المعاهدة");
  EXPECT_EQ(w.pact("a", "b"), std::nullopt);
  EXPECT_EQ(w.noticesOf(fc::arvand),
            (std::vector<std::string>{"رفض «تكتل b» معاهدة عدم الاعتداء مع «تكتل a»"}));
}

TEST(BlocPacts, SigningEndsTheWarBetweenTheBlocs) {
  // Peace itself belongs to the war rules; without them the war cannot end here.
  {
    // A separate world tries a white peace first, so the skip depends on the war rules alone and
    // not on how signing uses them.
    BlocSim probe;
    War& war = probe.startWar(fc::arvand, fc::kestria);
    probe.sim.war().makePeace(war, PeaceTerms{.white = true}, false);
    if (probe.s().wars.front().active) GTEST_SKIP() << "peace between the war sides is not built yet";
  }
  PactWorld w;
  w.startWar(fc::baltora, fc::sundar);
  // Mirel is in neither bloc, so this war must survive the signing. The id is copied at once
  // because startWar returns a reference into a vector that later wars can move.
  const std::int64_t outside = w.startWar(fc::mirel, fc::arvand).id;
  w.affairs()._signPact(w.bloc("a"), w.bloc("b"));
  EXPECT_FALSE(w.s().wars[0].active);
  EXPECT_TRUE(w.s().wars[1].active);
  EXPECT_EQ(w.s().wars[1].id, outside);
}

TEST(BlocPacts, ACancelledPactRunsOneRealHourMore) {
  struct Case {
    const char* name;
    double minutesPerDay;
    // Game days that one real hour covers, at least one: 60 / 30 gives 2, 60 / 120 is half a day
    // and becomes 1, and with no real time it is 1 as well.
    std::int64_t days;
  };
  for (const Case& c : {Case{"30 real minutes a day", 30, 2}, Case{"no real time", 0, 1},
                        Case{"two real hours a day", 120, 1}}) {
    SCOPED_TRACE(c.name);
    PactWorld w;
    w.s().settings.minutesPerDay = c.minutesPerDay;
    if (c.minutesPerDay > 0) w.online({fc::sundar}, c.minutesPerDay);
    w.s().day = 40;
    w.affairs()._signPact(w.bloc("a"), w.bloc("b"));
    w.sim.notices.clear();
    EXPECT_EQ(w.affairs().cancelPact(fc::baltora, w.bloc("a"), w.bloc("b")),
              "فقط القائد يلغي المعاهدات بين التكتلات");
    ASSERT_EQ(w.affairs().cancelPact(fc::arvand, w.bloc("a"), w.bloc("b")), std::nullopt);
    EXPECT_EQ(w.pact("a", "b"), 40 + c.days);
    EXPECT_EQ(w.pact("b", "a"), 40 + c.days);
    // The entry is now an end day instead of -1, so a second cancel is refused and cannot move the
    // end, although the pact still stands.
    EXPECT_EQ(w.affairs().cancelPact(fc::arvand, w.bloc("a"), w.bloc("b")),
              "لا توجد معاهدة قائمة مع «تكتل b»");
    // It stands until its end day, when the daily step drops it.
    w.s().day = 40 + c.days - 1;
    EXPECT_TRUE(w.affairs().pactStands(w.bloc("a"), w.bloc("b")));
    w.affairs().daily();
    EXPECT_EQ(w.pact("a", "b"), 40 + c.days);
    // The end day itself is not covered: with days = 2 the pact holds on 40 and 41 and is over on
    // 42. pactStands says so even before daily() removes the entries.
    w.s().day = 40 + c.days;
    EXPECT_FALSE(w.affairs().pactStands(w.bloc("a"), w.bloc("b")));
    w.affairs().daily();
    EXPECT_EQ(w.pact("a", "b"), std::nullopt);
    EXPECT_EQ(w.pact("b", "a"), std::nullopt);
  }
  PactWorld w;
  w.online({fc::sundar}, 30);
  w.affairs()._signPact(w.bloc("a"), w.bloc("b"));
  w.sim.notices.clear();
  w.affairs().cancelPact(fc::arvand, w.bloc("a"), w.bloc("b"));
  EXPECT_EQ(w.noticesOf(fc::sundar),
            (std::vector<std::string>{
                "أرفاند ألغى معاهدة عدم الاعتداء بين «تكتل a» و«تكتل b»: تنتهي بعد ساعة حقيقية واحدة"}));
}

/// An online bloc led by Arvand, a player who is away, with the given present human members.
struct VoteWorld : BlocSim {
  // online() makes the present countries both humans and players. Arvand is then added to players
  // but not to humans, which is what being away means here, and leads as first member.
  explicit VoteWorld(std::vector<int> present) {
    online(present);
    s().players.push_back(fc::arvand);
    std::vector<std::int64_t> members = {fc::arvand};
    members.insert(members.end(), present.begin(), present.end());
    addBloc("v", members);
    // The absence counts from the daily step that notices it, so daily() has to run on day 10
    // before the day moves to 12.
    s().day = 10;
    affairs().daily();  // finds the leader away
    s().day = 12;       // two game days later: the wait is over
  }
};

TEST(BlocVote, MoreThanHalfOfThePresentVotersElect) {
  {
    VoteWorld w({fc::baltora, fc::kestria, fc::sundar});
    EXPECT_EQ(w.affairs().vote(fc::baltora, w.bloc("v"), fc::kestria).second,
              "صوّتّ لـكستريا: 1 من 3 أصوات، ويفوز من ينال أكثر من النصف");
    // The second of three votes passes one half (2 > 1.5), so the election happens inside this
    // call, without waiting for Kestria's own ballot.
    EXPECT_EQ(w.affairs().vote(fc::sundar, w.bloc("v"), fc::kestria).second,
              "فاز كستريا بالأغلبية وصار قائد التكتل");
    EXPECT_EQ(w.bloc("v").leader, fc::kestria);
    EXPECT_TRUE(w.bloc("v").leaderVotes.empty());
    EXPECT_EQ(w.s().news.front().titleAr, "أعضاء «تكتل v» ينتخبون كستريا قائداً بدل أرفاند الغائب");
  }
  // With four voters, two votes are exactly half and elect nobody; a third is needed.
  VoteWorld w({fc::baltora, fc::kestria, fc::sundar, fc::mirel});
  w.affairs().vote(fc::baltora, w.bloc("v"), fc::kestria);
  EXPECT_EQ(w.affairs().vote(fc::sundar, w.bloc("v"), fc::kestria).second,
            "صوّتّ لـكستريا: 2 من 4 أصوات، ويفوز من ينال أكثر من النصف");
  // A later vote of the same voter replaces its first.
  w.affairs().vote(fc::baltora, w.bloc("v"), fc::mirel);
  // Still two ballots, now one each for Mirel and Kestria.
  EXPECT_EQ(w.bloc("v").leaderVotes.size(), 2u);
  EXPECT_EQ(w.bloc("v").leader, fc::arvand);
  w.affairs().vote(fc::baltora, w.bloc("v"), fc::kestria);
  EXPECT_EQ(w.affairs().vote(fc::mirel, w.bloc("v"), fc::kestria).first, std::nullopt);
  EXPECT_EQ(w.bloc("v").leader, fc::kestria);
}

// The order of checks shows where two conditions fail: with Kestria away as candidate, Baltora is
// also the single present voter, yet the answer is about the candidate and not the minimum of two.
TEST(BlocVote, Refusals) {
  struct Case {
    const char* name;
    std::vector<int> present;
    void (*change)(VoteWorld&);
    int voter;
    int candidate;
    const char* text;
  };
  const Case cases[] = {
      {"the leader votes",
       {fc::baltora, fc::kestria},
       [](VoteWorld&) {},
       fc::arvand,
       fc::kestria,
       "لست عضواً يحق له التصويت"},
      {"an outsider votes",
       {fc::baltora, fc::kestria},
       [](VoteWorld&) {},
       fc::mirel,
       fc::kestria,
       "لست عضواً يحق له التصويت"},
      {"the leader is back",
       {fc::baltora, fc::kestria},
       [](VoteWorld& w) { w.s().humans.push_back(fc::arvand); },
       fc::baltora,
       fc::kestria,
       "التصويت على قائد جديد متاح فقط حين يغيب القائد طويلاً"},
      {"away only a day",
       {fc::baltora, fc::kestria},
       [](VoteWorld& w) { w.s().day = 11; },
       fc::baltora,
       fc::kestria,
       "التصويت على قائد جديد متاح فقط حين يغيب القائد طويلاً"},
      {"single player",
       {fc::baltora, fc::kestria},
       [](VoteWorld& w) { w.s().settings.online = false; },
       fc::baltora,
       fc::kestria,
       "التصويت على قائد جديد متاح فقط حين يغيب القائد طويلاً"},
      {"a candidate away",
       {fc::baltora, fc::kestria},
       [](VoteWorld& w) { std::erase(w.s().humans, fc::kestria); },
       fc::baltora,
       fc::kestria,
       "اختر عضواً حاضراً"},
      {"the leader as candidate",
       {fc::baltora, fc::kestria},
       [](VoteWorld&) {},
       fc::baltora,
       fc::arvand,
       "اختر عضواً حاضراً"},
      {"oneself",
       {fc::baltora, fc::kestria},
       [](VoteWorld&) {},
       fc::baltora,
       fc::baltora,
       "لا يمكنك التصويت لنفسك"},
      {"one present voter besides an away one",
       {fc::kestria},
       [](VoteWorld& w) {
         // Baltora joins as member and player but not as human, so Kestria is the one present
         // member and the minimum of two is missed.
         w.bloc("v").members.push_back(fc::baltora);
         w.s().players.push_back(fc::baltora);
       },
       fc::baltora,
       fc::kestria,
       "التصويت يحتاج عضوين حاضرين على الأقل"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VoteWorld w(c.present);
    c.change(w);
    // Taken after change(), so the comparison covers the vote alone: a refused vote must leave no
    // ballot behind.
    const std::string before = w.saved();
    EXPECT_EQ(w.affairs().vote(c.voter, w.bloc("v"), c.candidate).first, std::string(c.text));
    EXPECT_EQ(w.saved(), before);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
