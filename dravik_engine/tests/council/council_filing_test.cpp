// Filing with the council: the refusals in the order they are tested, in a
// single-player world and in an online round, the online wait between two
// proposals, what a filing sets going, and the free proposal a neutral member
// files against the attacker of a new war.
#include <gtest/gtest.h>

#include <functional>

#include "council/council_test_util.h"
#include "engine/war/war_system.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
using test::CouncilWorld;

using Prepare = std::function<void(CouncilWorld&)>;

struct FilingRefusal {
  const char* name;
  Prepare setup;
  int country;
  ResolutionType type;
  int target;
  ProposalArgs args;
  std::string_view text;
};

void expectRefusals(bool online, const std::vector<FilingRefusal>& cases) {
  for (const FilingRefusal& c : cases) {
    SCOPED_TRACE(c.name);
    CouncilWorld w(online);
    w.country(fc::mirel).alive = false;
    if (c.setup) c.setup(w);
    const std::string before = w.saved();
    EXPECT_EQ(w.council().propose(c.country, c.type, c.target, c.args).value_or("<filed>"), c.text);
    EXPECT_EQ(w.saved(), before);
  }
}

constexpr std::string_view kDefaulterLift =
    "لا يستطيع مجلس الأمن رفع العقوبات عن دولة متخلفة عن سداد أقساط البنك الدولي: تُرفع حين تسدد";

constexpr std::int64_t kLifted = 900;

// Sanctions on Kestria, and what a lift of them runs into.
Prepare liftable(std::optional<std::int64_t> until, bool fixedTerm = false, bool defaulter = false) {
  return [=](CouncilWorld& w) {
    Resolution& r = w.add(ResolutionType::sanctions, fc::kestria, "passed", until);
    r.id = kLifted;
    r.fixedTerm = fixedTerm;
    if (defaulter) w.country(fc::kestria).loans.push_back(Loan{.id = 1, .overdue = 1});
  };
}

TEST(CouncilFiling, OfflineRefusalsInTheirOrder) {
  const auto poor = [](CouncilWorld& w) { w.country(fc::baltora).influence = 0; };
  const auto pending = [](CouncilWorld& w) {
    w.add(ResolutionType::condemnation, fc::kestria, "pending", std::nullopt);
    w.country(fc::baltora).influence = 0;
  };
  // Every row but the last also lacks the influence to file, which is tested last.
  const auto with = [&](Prepare more) {
    return [=](CouncilWorld& w) {
      more(w);
      w.country(fc::baltora).influence = 0;
    };
  };
  expectRefusals(
      false,
      {
          {"a non-member, with everything else wrong too",
           poor,
           fc::sundar,
           ResolutionType::truce,
           -1,
           {.amount = 20000},
           "يجب أن تكون عضواً في المجلس"},
          {"a non-member's free proposal",
           nullptr,
           fc::sundar,
           ResolutionType::condemnation,
           fc::kestria,
           {.free = true},
           "يجب أن تكون عضواً في المجلس"},
          {"a world truce offline",
           poor,
           fc::baltora,
           ResolutionType::truce,
           -1,
           {},
           "إيقاف كل الحروب متاح في الأونلاين"},
          {"a fine of 20000 on a dead country",
           poor,
           fc::baltora,
           ResolutionType::fine,
           fc::mirel,
           {.amount = 20000},
           "مبلغ الغرامة غير متاح"},
          {"a fine of 50000 on a dead country",
           poor,
           fc::baltora,
           ResolutionType::fine,
           fc::mirel,
           {.amount = 50000},
           "الدولة غير موجودة"},
          {"a lift of nothing", poor, fc::baltora, ResolutionType::lift, -1, {.ref = 77}, "القرار غير ساري"},
          {"a lift of sanctions ended yesterday",
           with(liftable(99)),
           fc::baltora,
           ResolutionType::lift,
           -1,
           {.ref = kLifted},
           "القرار غير ساري"},
          {"a lift of fixed-term sanctions of a defaulter",
           with(liftable(300, true, true)),
           fc::baltora,
           ResolutionType::lift,
           -1,
           {.ref = kLifted},
           "هذه العقوبات تبقى مدتها كاملة ولا تُرفع بتصويت"},
          {"a lift of a defaulter's sanctions",
           with(liftable(300, false, true)),
           fc::baltora,
           ResolutionType::lift,
           -1,
           {.ref = kLifted},
           kDefaulterLift},
          {"an unknown measure on nobody",
           poor,
           fc::baltora,
           ResolutionType::sanctions,
           -1,
           {.measures = {"oil"}},
           "عقوبة غير معروفة"},
          {"general sanctions on nobody",
           poor,
           fc::baltora,
           ResolutionType::sanctions,
           -1,
           {},
           "الدولة غير موجودة"},
          {"a condemnation beyond the country list",
           poor,
           fc::baltora,
           ResolutionType::condemnation,
           fc::count,
           {},
           "الدولة غير موجودة"},
          {"the same condemnation still pending",
           pending,
           fc::baltora,
           ResolutionType::condemnation,
           fc::kestria,
           {},
           "مشروع مماثل ينتظر التصويت"},
          {"29.9 influence",
           [](CouncilWorld& w) { w.country(fc::baltora).influence = 29.9; },
           fc::baltora,
           ResolutionType::condemnation,
           fc::kestria,
           {},
           "تقديم مشروع قرار يحتاج 30 نفوذاً"},
      });
}

TEST(CouncilFiling, OnlineRefusalsInTheirOrder) {
  const auto filedAt = [](std::int64_t day) {
    return [day](CouncilWorld& w) { w.sim.state.stats.insertOrAssign("cprop_0", static_cast<double>(day)); };
  };
  const auto liftOpen = [](CouncilWorld& w) {
    liftable(300)(w);
    ASSERT_EQ(w.council().propose(fc::baltora, ResolutionType::lift, -1, {.ref = kLifted}), std::nullopt);
  };
  expectRefusals(true, {
                           {"a computer country",
                            [](CouncilWorld& w) { w.sim.state.humans = {fc::arvand}; },
                            fc::sundar,
                            ResolutionType::truce,
                            -1,
                            {},
                            "المقترحات لمجلس الأمن للاعبين فقط"},
                           {"a fallen human",
                            nullptr,
                            fc::mirel,
                            ResolutionType::condemnation,
                            fc::kestria,
                            {},
                            "المقترحات لمجلس الأمن للاعبين فقط"},
                           {"a second proposal 100 game days on",
                            filedAt(0),
                            fc::arvand,
                            ResolutionType::truce,
                            -1,
                            {},
                            "لك اقتراح واحد لمجلس الأمن كل يوم حقيقي: الاقتراح التالي بعد 8 ساعات"},
                           {"five game days short",
                            filedAt(-39),
                            fc::arvand,
                            ResolutionType::truce,
                            -1,
                            {},
                            "لك اقتراح واحد لمجلس الأمن كل يوم حقيقي: الاقتراح التالي بعد 50 دقيقة"},
                           {"a world truce",
                            nullptr,
                            fc::arvand,
                            ResolutionType::truce,
                            -1,
                            {},
                            "مجلس الأمن لا يوقف الحروب: قرار إدارة اللعبة"},
                           {"a ceasefire with a bad fine amount",
                            nullptr,
                            fc::arvand,
                            ResolutionType::ceasefire,
                            fc::kestria,
                            {.amount = 1},
                            "مجلس الأمن لا يوقف الحروب: قرار إدارة اللعبة"},
                           {"peacekeeping, free",
                            nullptr,
                            fc::sundar,
                            ResolutionType::peacekeeping,
                            fc::kestria,
                            {.free = true},
                            "مجلس الأمن لا يوقف الحروب: قرار إدارة اللعبة"},
                           {"sanctions without a measure",
                            nullptr,
                            fc::arvand,
                            ResolutionType::sanctions,
                            -1,
                            {},
                            "اختر عقوبة واحدة على الأقل"},
                           {"an unknown measure",
                            nullptr,
                            fc::arvand,
                            ResolutionType::sanctions,
                            fc::kestria,
                            {.measures = {"trade", "oil"}},
                            "عقوبة غير معروفة"},
                           {"a lift of a defaulter's sanctions",
                            liftable(300, false, true),
                            fc::arvand,
                            ResolutionType::lift,
                            -1,
                            {.ref = kLifted},
                            kDefaulterLift},
                           {"a second lift while the players still vote",
                            liftOpen,
                            fc::arvand,
                            ResolutionType::lift,
                            -1,
                            {.ref = kLifted},
                            "مشروع مماثل ينتظر التصويت"},
                       });
}

TEST(CouncilFiling, OnlineOneProposalPerRealDay) {
  CouncilWorld w(true);
  ASSERT_EQ(w.council().propose(fc::arvand, ResolutionType::condemnation, fc::kestria), std::nullopt);
  EXPECT_EQ(w.sim.state.stat("cprop_0"), 100);
  struct Case {
    std::int64_t day;
    int wait;
    std::string text;
  };
  for (const Case& c : {Case{100, 144, "24 ساعة"}, Case{200, 44, "8 ساعات"}, Case{239, 5, "50 دقيقة"},
                        Case{244, 0, ""}, Case{400, 0, ""}}) {
    w.sim.state.day = c.day;
    EXPECT_EQ(w.council().proposalWait(fc::arvand), c.wait) << c.day;
    if (c.wait > 0) {
      EXPECT_EQ(w.council()._hours(c.wait), c.text) << c.day;
    }
  }
  EXPECT_EQ(w.council().proposalWait(fc::baltora), 0);

  // A free proposal neither waits nor makes the proposer wait.
  w.sim.state.day = 200;
  ASSERT_EQ(w.council().propose(fc::arvand, ResolutionType::humanitarian, fc::kestria, {.free = true}),
            std::nullopt);
  EXPECT_EQ(w.sim.state.stat("cprop_0"), 100);
  w.sim.state.day = 244;
  EXPECT_EQ(w.council().propose(fc::arvand, ResolutionType::armsEmbargo, fc::kestria), std::nullopt);
  EXPECT_EQ(w.sim.state.stat("cprop_0"), 244);
}

TEST(CouncilFiling, OnlineProposalsAreJudgedAtOnceAndLiftsPutToThePlayers) {
  CouncilWorld w(true);
  w.war(fc::kestria, fc::sundar);
  ASSERT_EQ(w.council().propose(fc::arvand, ResolutionType::sanctions, fc::kestria, {.measures = {"arms"}}),
            std::nullopt);
  const Resolution& judged = w.resolutions().back();
  EXPECT_EQ(judged.state, "passed");
  EXPECT_EQ(judged.proposer, fc::arvand);
  EXPECT_EQ(judged.measures, std::vector<std::string>{"arms"});

  ASSERT_EQ(w.council().propose(fc::baltora, ResolutionType::lift, -1, {.ref = judged.id}), std::nullopt);
  const Resolution& lift = w.resolutions().back();
  EXPECT_EQ(lift.state, "pending");
  EXPECT_EQ(lift.votes.valueOr(fc::baltora, 0), 1);  // the proposer's own yes
  EXPECT_EQ(lift.target, -1);
  // Another lift of other sanctions is no copy of it.
  const std::int64_t other = w.add(ResolutionType::sanctions, fc::sundar).id;
  EXPECT_EQ(w.council().propose(fc::mirel, ResolutionType::lift, -1, {.ref = other}), std::nullopt);
}

TEST(CouncilFiling, OfflineFilingChargesMembersButNotThePresident) {
  CouncilWorld w;
  GameState& s = w.sim.state;
  ASSERT_EQ(w.council().president(), fc::arvand);
  w.country(fc::arvand).influence = 0;
  ASSERT_EQ(w.council().propose(fc::arvand, ResolutionType::sanctions, fc::kestria), std::nullopt);
  EXPECT_EQ(w.country(fc::arvand).influence, 0);
  const Resolution& general = w.resolutions().back();
  EXPECT_EQ(general.state, "pending");  // offline the members vote after seven days
  EXPECT_TRUE(general.measures.empty());
  EXPECT_TRUE(general.votes.empty());
  EXPECT_EQ(w.lastNews(),
            "مجلس الأمن العالمي يناقش مشروع \"عقوبات دولية بشأن " + s.nameOf(fc::kestria) + "\"");
  EXPECT_EQ(s.news.front().countries, (std::vector<std::int64_t>{fc::arvand, fc::kestria}));
  // Only the player's country among the members is told.
  const std::string call = "تصويت قريب في المجلس: عقوبات دولية بشأن " + s.nameOf(fc::kestria);
  EXPECT_EQ(w.noticesTo(fc::baltora), std::vector<std::string>{call});
  EXPECT_EQ(w.sim.notices.size(), 1u);

  w.country(fc::baltora).influence = 30;
  w.sim.notices.clear();
  ASSERT_EQ(w.council().propose(fc::baltora, ResolutionType::sanctions, fc::sundar), std::nullopt);
  EXPECT_EQ(w.country(fc::baltora).influence, 0);
  EXPECT_TRUE(w.sim.notices.empty());  // its own proposal is not put to it
  EXPECT_FALSE(s.stats.get("cprop_1"));

  w.country(fc::baltora).influence = 30;
  ASSERT_EQ(w.council().propose(fc::baltora, ResolutionType::sanctions, fc::arvand, {.ownVote = false}),
            std::nullopt);
  EXPECT_EQ(w.noticesTo(fc::baltora).size(), 1u);
}

// Offline a member's draft through the command is filed with no vote, its proposer's neither: the
// proposer votes as every member does, until the count. Online the verdict or the lift vote decides
// what is recorded.
TEST(CouncilFiling, TheCommandCastsNoVoteAtFilingOffline) {
  CouncilWorld w;
  w.country(fc::baltora).influence = 30;
  ASSERT_TRUE(w.run(fc::baltora, GameCommand::councilPropose(ResolutionType::sanctions, fc::kestria)).ok);
  const Resolution& filed = w.resolutions().back();
  EXPECT_EQ(filed.state, "pending");
  EXPECT_TRUE(filed.votes.empty());
  ASSERT_TRUE(w.run(fc::baltora, GameCommand::councilVote(filed.id, 1)).ok);
  EXPECT_EQ(w.resolutions().back().votes, (OrderedMap<std::int64_t, std::int64_t>{{fc::baltora, 1}}));

  // A refused draft records nothing anywhere.
  const std::string before = w.saved();
  EXPECT_FALSE(w.run(fc::baltora, GameCommand::councilPropose(ResolutionType::sanctions, fc::kestria)).ok);
  EXPECT_EQ(w.saved(), before);

  CouncilWorld online(true);
  ASSERT_TRUE(
      online.run(fc::baltora, GameCommand::councilPropose(ResolutionType::condemnation, fc::kestria)).ok);
  EXPECT_FALSE(online.resolutions().back().votes.contains(fc::baltora));
}

TEST(CouncilFiling, TheFreeProposalAgainstTheAttackerOfANewWar) {
  struct Case {
    const char* name;
    Prepare setup;
    bool justified;
    bool filed;
  };
  const Case cases[] = {
      {"an unjustified war with three neutral members", nullptr, false, true},
      {"a justified war", nullptr, true, false},
      {"an online round", [](CouncilWorld& w) { w.sim.state.settings.online = true; }, false, false},
      {"every member a party or allied to one",
       [](CouncilWorld& w) {
         w.sim.state.council.permanent = {fc::sundar, fc::arvand};
         w.sim.state.council.elected.clear();
         Treaty pact;
         pact.id = w.sim.state.newId();
         pact.type = TreatyType::defensePact;
         pact.a = fc::arvand;
         pact.b = fc::mirel;
         w.sim.state.treaties.push_back(pact);
         w.sim.state.invalidateTreaties();
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CouncilWorld w;
    if (c.setup) c.setup(w);
    w.country(fc::baltora).influence = 0;
    if (c.justified) w.country(fc::sundar).casusBelli.insertOrAssign(fc::mirel, 500);
    GameRng expected = w.sim.state.rng;
    const War& war = w.sim.war().declare(fc::sundar, fc::mirel, WarGoalType::annexProvinces);
    ASSERT_EQ(war.justified, c.justified);
    if (!c.filed) {
      EXPECT_TRUE(w.resolutions().empty());
      continue;
    }
    const std::vector<int> neutral = {fc::arvand, fc::baltora, fc::kestria};
    const int proposer = expected.pick(neutral);
    const ResolutionType type =
        expected.nextDouble() >= 0.5 ? ResolutionType::condemnation : ResolutionType::sanctions;
    ASSERT_EQ(w.resolutions().size(), 1u);
    const Resolution& r = w.resolutions().front();
    EXPECT_EQ(r.proposer, proposer);
    EXPECT_EQ(r.type, type);
    EXPECT_EQ(r.target, fc::sundar);
    EXPECT_EQ(r.warId, war.id);
    EXPECT_EQ(r.state, "pending");
    EXPECT_EQ(w.country(fc::baltora).influence, 0);  // free, even for a member short of influence
    EXPECT_EQ(w.sim.state.rng.state, expected.state);
  }
}

TEST(CouncilFiling, AFreeProposalAlreadyPendingIsDroppedSilently) {
  CouncilWorld w;
  w.sim.state.council.permanent = {fc::arvand};
  w.sim.state.council.elected.clear();
  w.add(ResolutionType::condemnation, fc::sundar, "pending", std::nullopt);
  w.add(ResolutionType::sanctions, fc::sundar, "pending", std::nullopt);
  const std::size_t filed = w.resolutions().size();
  w.sim.war().declare(fc::sundar, fc::mirel, WarGoalType::annexProvinces);
  EXPECT_EQ(w.resolutions().size(), filed);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
