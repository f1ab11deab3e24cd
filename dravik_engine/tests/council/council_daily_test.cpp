// The council's daily step: the seven-day votes, expiry and pruning, the
// truce, ceasefire motions on long bloody wars; online the empty seats, the
// immediate verdicts, the one-real-day cap, the end of the council's stops of
// war and the owner's truce.
#include <gtest/gtest.h>

#include <algorithm>

#include "council/council_test_util.h"

namespace dravik {
// Runs the council's daily step on small hand-made worlds and reads back the resolutions, wars and
// news it leaves. A CouncilWorld starts on day 100 and is offline unless built with `true`; the
// online one counts 144 game days as one real day. Most limits are tested in pairs, with one item
// on the boundary and one a single day or casualty beside it. Stops of war can come from the
// council, the game's owner or the belligerents, and the later tests check that ending one kind
// leaves the others alone.
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
using test::CouncilWorld;

// Compared as whole titles, so a change of wording in the engine must be repeated here.
constexpr const char* kStopsEnded =
    "إدارة اللعبة: مجلس الأمن لا يوقف الحروب بعد اليوم، وعادت كل الحروب التي أوقفها";
constexpr const char* kOwnerTruceBegins =
    "بدأ الإيقاف الإجباري للحرب بقرار إدارة اللعبة: كل الحروب متوقفة ولا حروب جديدة حتى ينتهي";

// Counts exact titles over all news, which lets a test prove that an announcement was made once
// even after several daily steps.
std::size_t newsCount(const GameState& s, std::string_view title) {
  return static_cast<std::size_t>(
      std::count_if(s.news.begin(), s.news.end(), [&](const NewsItem& n) { return n.titleAr == title; }));
}

TEST(CouncilDaily, OfflineMotionsWaitSevenDaysPassedOnesExpireOldOnesArePruned) {
  CouncilWorld w;
  GameState& s = w.sim.state;
  s.day = 1000;
  // Far in the future, so no election falls due and disturbs the members during the step.
  s.council.nextElection = 5000;
  Resolution& waiting = w.add(ResolutionType::condemnation, fc::sundar, "pending", std::nullopt);
  // Six days old on day 1000, one short of the vote. The next motion, from day 993, is exactly
  // seven days old and gets counted.
  waiting.day = 994;
  Resolution& due = w.add(ResolutionType::condemnation, fc::mirel, "pending", std::nullopt);
  due.day = 993;
  // The last day in force is included: a resolution running to 999 expires on day 1000, one
  // running to 1000 does not yet, and one without an end stays.
  w.add(ResolutionType::sanctions, fc::sundar, "passed", 999);
  w.add(ResolutionType::sanctions, fc::mirel, "passed", 1000);
  w.add(ResolutionType::humanitarian, fc::mirel, "passed", std::nullopt);
  // A closed resolution 721 days old is dropped, while the next one, 720 days old, is still kept.
  w.add(ResolutionType::sanctions, fc::kestria, "failed").day = 279;
  w.add(ResolutionType::sanctions, fc::kestria, "expired").day = 280;
  // A thousand days old, but still in force until day 5000, so its age must not prune it.
  w.add(ResolutionType::sanctions, fc::kestria, "passed", 5000).day = 0;
  const std::int64_t first = w.resolutions().front().id;

  w.council().daily();
  std::vector<std::pair<std::int64_t, std::string>> states;
  for (const Resolution& r : w.resolutions()) states.emplace_back(r.id - first, r.state);
  // Ids are given relative to the first resolution. Number 5 is absent because it was pruned.
  const std::vector<std::pair<std::int64_t, std::string>> expected = {
      {0, "pending"}, {1, "failed"},  {2, "expired"}, {3, "passed"},
      {4, "passed"},  {6, "expired"}, {7, "passed"}};
  EXPECT_EQ(states, expected);
  // Three members can never give nine yes votes.
  EXPECT_EQ(w.resolutions()[1].votes.size(), 3u);
}

TEST(CouncilDaily, OfflineTheElectionFallsDueAndTheTruceHoldsEveryWar) {
  CouncilWorld w;
  GameState& s = w.sim.state;
  s.council.nextElection = 100;
  s.council.truceUntil = 105;
  w.war(fc::sundar, fc::mirel);
  w.war(fc::kestria, fc::mirel).ceasefireUntil = 200;
  w.council().daily();
  // The election due on day 100 sets the next one a year later: 100 + 365.
  EXPECT_EQ(s.council.nextElection, 465);
  // The truce raises a war without a ceasefire to its own last day, but never shortens a longer
  // one, so the second war keeps 200.
  EXPECT_EQ(s.wars[0].ceasefireUntil, 105);
  EXPECT_EQ(s.wars[1].ceasefireUntil, 200);

  // One day after the truce ended, the step must leave an old ceasefire date where it is.
  s.day = 106;
  s.wars[0].ceasefireUntil = 100;
  w.council().daily();
  EXPECT_EQ(s.wars[0].ceasefireUntil, 100);
}

TEST(CouncilDaily, LongBloodyWarsDrawAFreeCeasefireMotionFromANeutralMember) {
  // The defaults describe a war that does draw a motion: it began on day 30, it is now day 120,
  // and 20,000 have died. Each case spoils one condition. `files` has no default, so every case
  // states its outcome.
  struct Case {
    const char* name;
    std::int64_t day = 120;
    std::int64_t started = 30;
    std::int64_t losses = 20'000;
    const char* standing = nullptr;  // a resolution already naming the war
    bool everyoneAllied = false;
    bool files;
  };
  // The case on day 121 also moves the start to 31, which keeps the war at ninety days, so only
  // the calendar day can stop the motion. "Too young" keeps day 120 and makes the war 89 days old.
  const Case cases[] = {
      {.name = "ninety days and twenty thousand dead", .files = true},
      {.name = "not a ceasefire day", .day = 121, .started = 31, .files = false},
      {.name = "too young", .started = 31, .files = false},
      {.name = "too few dead", .losses = 19'999, .files = false},
      {.name = "a motion on it is pending", .standing = "pending", .files = false},
      {.name = "a resolution on it is in force", .standing = "passed", .files = false},
      {.name = "a failed one does not count", .standing = "failed", .files = true},
      {.name = "no neutral member", .everyoneAllied = true, .files = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CouncilWorld w;
    GameState& s = w.sim.state;
    s.day = c.day;
    s.council.nextElection = 5000;
    War& war = w.war(fc::sundar, fc::mirel);
    war.startDay = c.started;
    // The losses are split over both sides, so the limit must be applied to their sum: 14,999 and
    // 5,000 fall one short of twenty thousand.
    war.losses.insertOrAssign(fc::sundar, c.losses - 5000);
    war.losses.insertOrAssign(fc::mirel, 5000);
    const std::int64_t warId = war.id;
    if (c.standing) w.add(ResolutionType::sanctions, fc::sundar, c.standing, 5000).warId = warId;
    if (c.everyoneAllied) {
      // These are the three members of the offline council. A pact with one side of the war takes
      // away their neutrality, and nobody is left to propose.
      for (int member : {fc::arvand, fc::baltora, fc::kestria}) {
        Treaty t;
        t.id = s.newId();
        t.type = TreatyType::defensePact;
        t.a = member;
        t.b = fc::mirel;
        s.treaties.push_back(t);
      }
      // The treaties were pushed into the state directly, so anything derived from them has to be
      // told to start over.
      s.invalidateTreaties();
    }
    const std::size_t before = w.resolutions().size();
    // Influence is recorded for every country because the motion must cost its proposer nothing,
    // and which member proposes is not fixed in advance.
    std::vector<double> influence;
    for (const CountryState& country : s.countries) influence.push_back(country.influence);
    w.council().daily();
    // An ASSERT, because the checks below read the last resolution, which would be the wrong one
    // if no motion had been filed.
    ASSERT_EQ(w.resolutions().size(), before + (c.files ? 1 : 0));
    if (!c.files) continue;
    const Resolution& r = w.resolutions().back();
    EXPECT_EQ(r.type, ResolutionType::ceasefire);
    EXPECT_EQ(r.target, fc::sundar);
    EXPECT_EQ(r.warId, warId);
    EXPECT_EQ(r.state, "pending");
    EXPECT_TRUE(s.council.isMember(r.proposer));
    std::vector<double> after;
    for (const CountryState& country : s.countries) after.push_back(country.influence);
    EXPECT_EQ(after, influence);
  }
}

TEST(CouncilDaily, OnlineTheSeatsAreEmptiedAndMotionsJudgedAtOnce) {
  CouncilWorld w(true);
  GameState& s = w.sim.state;
  // Seats are filled by hand in a world that is already online, so that the step has something to
  // empty.
  s.council.permanent = {fc::arvand};
  s.council.elected.insertOrAssign(fc::kestria, 900);
  s.council.president = fc::sundar;
  Resolution& motion = w.add(ResolutionType::condemnation, fc::mirel, "pending", std::nullopt);
  // Only one day old. Offline it would wait for its seventh day; online it is judged in this very
  // step.
  motion.day = 99;
  const std::int64_t motionId = motion.id;
  Resolution& closing = w.add(ResolutionType::lift, -1, "pending", std::nullopt);
  // A vote on a lift stays open for one real day. Opened 144 game days ago it closes now, and
  // without a yes it fails; the next one, a day younger, is still pending.
  closing.day = 100 - 144;
  const std::int64_t closingId = closing.id;
  Resolution& open = w.add(ResolutionType::lift, -1, "pending", std::nullopt);
  open.day = 100 - 143;
  const std::int64_t openId = open.id;

  w.council().daily();
  EXPECT_TRUE(s.council.permanent.empty());
  EXPECT_TRUE(s.council.elected.empty());
  EXPECT_EQ(s.council.president, -1);
  EXPECT_TRUE(s.council.playersOnly);
  EXPECT_EQ(w.council()._byId(motionId)->state, "failed");
  EXPECT_EQ(w.council()._byId(motionId)->verdict,
            "لا مبرر: " + s.nameOf(fc::mirel) + " لم تعتدِ ولم تخالف قرارات المجلس");
  EXPECT_EQ(w.council()._byId(closingId)->state, "failed");
  EXPECT_EQ(w.council()._byId(openId)->state, "pending");
}

TEST(CouncilDaily, OnlineSanctionsRunOneRealDayAtMostUnlessFixedTerm) {
  struct Case {
    const char* name;
    ResolutionType type;
    std::int64_t until;
    bool fixedTerm = false;
    std::int64_t after;
  };
  // The cap is day 100 + 144 = 244, and an end already on it stays. It touches sanctions and arms
  // embargoes only, and a fixed term is exempt, so 830 survives for the last two cases.
  const Case cases[] = {
      {.name = "sanctions of two years", .type = ResolutionType::sanctions, .until = 830, .after = 244},
      {.name = "an arms embargo", .type = ResolutionType::armsEmbargo, .until = 300, .after = 244},
      {.name = "within the day", .type = ResolutionType::sanctions, .until = 244, .after = 244},
      {.name = "fixed term",
       .type = ResolutionType::sanctions,
       .until = 830,
       .fixedTerm = true,
       .after = 830},
      {.name = "a condemnation", .type = ResolutionType::condemnation, .until = 830, .after = 830},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CouncilWorld w(true);
    w.add(c.type, fc::mirel, "passed", c.until).fixedTerm = c.fixedTerm;
    w.council().daily();
    EXPECT_EQ(w.resolutions().back().until, c.after);
    EXPECT_EQ(w.resolutions().back().state, "passed");
  }
}

TEST(CouncilDaily, OnlineTheCouncilsStopsOfWarEndAndTheOwnersTruceHolds) {
  CouncilWorld w(true);
  GameState& s = w.sim.state;
  s.council.truceUntil = 150;
  w.add(ResolutionType::truce, -1, "passed", 150);
  w.add(ResolutionType::ceasefire, fc::sundar, "passed", 130);
  w.add(ResolutionType::peacekeeping, fc::kestria, "pending", std::nullopt);
  w.add(ResolutionType::ceasefire, fc::kestria, "expired", 90);
  War& byTruce = w.war(fc::sundar, fc::mirel);
  byTruce.ceasefireUntil = 150;
  War& byCeasefire = w.war(fc::kestria, fc::mirel);
  byCeasefire.ceasefireUntil = 130;
  // This entry records the date the council gave the war, which tells a council ceasefire from one
  // the belligerents agreed on.
  s.stats.insertOrAssign("cf_" + std::to_string(byCeasefire.id), 130);
  War& byOwner = w.war(fc::arvand, fc::baltora);
  // Ends on the same day as the owner's truce set just below, so it belongs to the owner and must
  // survive.
  byOwner.ceasefireUntil = 160;
  s.stats.insertOrAssign("otFrom", 90);
  s.stats.insertOrAssign("otUntil", 160);
  War& byPeace = w.war(fc::arvand, fc::kestria);
  byPeace.ceasefireUntil = 120;  // a ceasefire of its own making

  EXPECT_EQ(w.council().endCouncilStops(), 2);
  std::vector<std::string> states;
  for (const Resolution& r : w.resolutions()) states.push_back(r.state);
  // Passed stops are lifted, and a motion still pending fails so that it cannot stop a war later.
  // One already expired keeps its state.
  EXPECT_EQ(states, (std::vector<std::string>{"lifted", "lifted", "failed", "expired"}));
  EXPECT_EQ(w.resolutions()[0].until, 99);
  EXPECT_EQ(w.resolutions()[1].until, 99);
  EXPECT_EQ(s.council.truceUntil, 99);
  std::vector<std::int64_t> ceasefires;
  for (const War& war : s.wars) ceasefires.push_back(war.ceasefireUntil);
  // The council's two stops now end on day 99, yesterday, so those wars are open again today. The
  // owner's 160 and the agreed 120 are untouched.
  EXPECT_EQ(ceasefires, (std::vector<std::int64_t>{99, 99, 160, 120}));
  EXPECT_EQ(w.lastNews(), kStopsEnded);
  EXPECT_EQ(s.news.front().importance, 3);
  EXPECT_TRUE(s.news.front().countries.empty());

  const std::size_t news = s.news.size();
  // A second call finds nothing left to end, returns 0 and adds no news, so it can be repeated
  // every day.
  EXPECT_EQ(w.council().endCouncilStops(), 0);
  EXPECT_EQ(s.news.size(), news);
}

TEST(CouncilDaily, AWorldTurnedOnlineResumesTheWarsTheCouncilStoppedButNotTheOwners) {
  CouncilWorld w;
  GameState& s = w.sim.state;
  s.council.nextElection = 5000;
  War& stopped = w.war(fc::sundar, fc::mirel);
  stopped.ceasefireUntil = 180;
  s.stats.insertOrAssign("cf_" + std::to_string(stopped.id), 180);
  w.add(ResolutionType::ceasefire, fc::sundar, "passed", 180).warId = stopped.id;
  w.war(fc::kestria, fc::mirel);
  w.add(ResolutionType::sanctions, fc::kestria, "passed", 830);
  s.stats.insertOrAssign("otFrom", 100);
  s.stats.insertOrAssign("otUntil", 140);

  s.settings.online = true;
  // A real day has 1440 minutes, so ten minutes per game day make 144 game days. That shortens the
  // sanctions from 830 to 100 + 144 = 244.
  s.settings.minutesPerDay = 10;
  s.humans = {fc::arvand, fc::baltora, fc::kestria, fc::sundar, fc::mirel};
  w.council().daily();
  EXPECT_TRUE(s.council.members().empty());
  // The ceasefire ends and the owner's truce takes over the same day.
  EXPECT_EQ(w.resolutions()[0].state, "lifted");
  // The owner's truce does not shorten a longer ceasefire, so reaching 140 from 180 shows that the
  // council's stop was ended first.
  EXPECT_EQ(s.wars[0].ceasefireUntil, 140);
  EXPECT_EQ(s.wars[1].ceasefireUntil, 140);
  EXPECT_EQ(newsCount(s, kStopsEnded), 1u);
  EXPECT_EQ(newsCount(s, kOwnerTruceBegins), 1u);
  EXPECT_EQ(w.resolutions()[1].until, 244);

  // The owner's truce ran to day 140. The day after, no war is frozen again and the council's news
  // is not repeated.
  s.day = 141;
  w.council().daily();
  EXPECT_EQ(s.wars[0].ceasefireUntil, 140);
  EXPECT_EQ(newsCount(s, kStopsEnded), 1u);
  s.day = 245;
  w.council().daily();
  EXPECT_EQ(w.resolutions()[1].state, "expired");
}

TEST(CouncilDaily, TheOwnersTruceIsNewsOnItsFirstDayAndFreezesEveryWarToItsEnd) {
  CouncilWorld w(true);
  GameState& s = w.sim.state;
  w.war(fc::sundar, fc::mirel).ceasefireUntil = 300;
  w.war(fc::kestria, fc::mirel);
  // The truce opens tomorrow, on day 101, so today's call must neither freeze a war nor make news.
  s.stats.insertOrAssign("otFrom", 101);
  s.stats.insertOrAssign("otUntil", 130);
  const std::size_t news = s.news.size();
  w.council()._holdOwnerTruce();  // not open yet
  EXPECT_EQ(s.wars[1].ceasefireUntil, -1);
  s.day = 101;
  w.council()._holdOwnerTruce();
  EXPECT_EQ(s.news.size(), news + 1);
  EXPECT_EQ(w.lastNews(), kOwnerTruceBegins);
  EXPECT_EQ(s.wars[0].ceasefireUntil, 300);
  EXPECT_EQ(s.wars[1].ceasefireUntil, 130);
  // The second day of the truce is still inside its term, but the opening was already announced.
  s.day = 102;
  w.council()._holdOwnerTruce();
  EXPECT_EQ(s.news.size(), news + 1);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
