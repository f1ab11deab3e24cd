// Ally guards of an away player sent to the fronts of allies that defend themselves.
#include <gtest/gtest.h>

#include <functional>

#include "engine/war/ally_support_system.h"
#include "model/game_state.h"
#include "war/joint_operations_test_util.h"

namespace dravik {
// Runs the ally support step directly and checks which guard armies it sends, where they go and
// what it leaves alone. GuardWorld sets up one war in which sending succeeds. The tests then
// change facts in that world, rebuild the index where armies or provinces were edited by hand, and
// call run() or front(). Results are read from the war's defender list, the army's path or
// seaTarget, the notices and the saved text. A sent army loses its allyGuard flag, so a second
// run() in the same world sends nothing.
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
namespace fp = fixture::province;
using test::hasText;
using U = UnitType;

constexpr int kAway = fc::arvand;
constexpr int kAlly = fc::kestria;
constexpr int kFoe = fc::baltora;
constexpr std::int64_t kDefence = 9;

// Online: Arvand's player is away; Baltora attacks Kestria, Arvand's pact partner, whose player is here.
struct GuardWorld : test::JointWorld {
  // Old wars are cleared so that kDefence is the one war the step can find. The away player is
  // listed in players and awayCountries but not in humans, and the steppe army gets its flag
  // through the reference add() returns.
  GuardWorld() {
    s().wars.clear();
    s().settings.online = true;
    s().players = {kAway, kAlly};
    s().humans = {kAlly};
    s().awayCountries = {kAway};
    signTreaty(s(), TreatyType::defensePact, kAway, kAlly);
    addWar(kDefence, {kFoe}, {kAlly});
    add(101, kAway, fp::arvSteppe, {{U::infantry, 10}}, "الحرس").allyGuard = true;
  }
  void run() { sim.allySupport().daily(); }
  std::string name(int p) const { return sim.atlas().provinces[static_cast<std::size_t>(p)].nameAr; }
};

TEST(AllySupport, TheGuardJoinsTheDefendersAndMarchesToTheNearestFront) {
  GuardWorld w;
  w.run();
  EXPECT_EQ(w.warById(kDefence).defenders, (std::vector<std::int64_t>{kAlly, kAway}));
  const Army& guard = w.army(101);
  EXPECT_FALSE(guard.allyGuard);
  ASSERT_FALSE(guard.path.empty());
  EXPECT_EQ(guard.path.back(), fp::kesCapital);
  EXPECT_TRUE(hasText(w.noticeTexts(), "أرفاند أرسلت الحرس لمساندتنا، إلى " + w.name(fp::kesCapital)));
  // Sent once: the flag is gone.
  w.sim.notices.clear();
  w.run();
  EXPECT_TRUE(w.sim.notices.empty());
}

// Each row breaks one condition of the working GuardWorld, so a row that still sends an army
// points to the condition that is no longer checked.
TEST(AllySupport, NothingIsSent) {
  struct Case {
    const char* name;
    std::function<void(GuardWorld&)> setUp;
  };
  const Case cases[] = {
      {"offline", [](GuardWorld& w) { w.s().settings.online = false; }},
      {"everyone connected", [](GuardWorld& w) { w.s().awayCountries.clear(); }},
      {"not a guard", [](GuardWorld& w) { w.army(101).allyGuard = false; }},
      {"marching", [](GuardWorld& w) { w.army(101).path = {fp::arvHighland}; }},
      {"at sea", [](GuardWorld& w) { w.army(101).seaTarget = fp::arvCape; }},
      {"in an operation", [](GuardWorld& w) { w.army(101).operation = 4; }},
      {"empty", [](GuardWorld& w) { w.army(101).units.clear(); }},
      {"on land it does not hold", [](GuardWorld& w) { w.occupy({fp::arvSteppe}, kFoe); }},
      {"the ally attacks",
       [](GuardWorld& w) { std::swap(w.warById(kDefence).attackers, w.warById(kDefence).defenders); }},
      {"we attack in that war", [](GuardWorld& w) { w.warById(kDefence).attackers.push_back(kAway); }},
      {"no tie to the defender",
       [](GuardWorld& w) {
         w.s().treaties.clear();
         w.s().invalidateTreaties();
       }},
      {"the enemy is protected", [](GuardWorld& w) { w.s().shields.insertOrAssign(kFoe, w.s().day + 5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardWorld w;
    c.setUp(w);
    w.sim.index.rebuild();
    // Taken after the setup and the rebuild, so the comparison sees only what run() changes.
    const std::string before = w.saved();
    w.run();
    EXPECT_EQ(w.saved(), before);
    EXPECT_TRUE(w.sim.notices.empty());
  }
}

TEST(AllySupport, FrontsSkipGreyLandAndFallBackOnTheCapital) {
  struct Case {
    const char* name;
    std::function<void(GuardWorld&)> setUp;
    std::optional<int> front;
  };
  const auto invaded = [](GuardWorld& w) { w.add(301, kFoe, fp::kesMarsh, {{U::infantry, 1}}, "غزاة"); };
  // kesCapital is expected for different reasons: in the first and third rows it is the front on
  // the border, in the fourth the fallback once Sundar has taken the hills that made the border.
  // In the last row Sundar holds kesCapital itself, which removes front and fallback together and
  // leaves nullopt.
  const Case cases[] = {
      {"the border with the enemy", nullptr, fp::kesCapital},
      {"an enemy army inside, nearer", invaded, fp::kesMarsh},
      {"grey land is passed over",
       [&](GuardWorld& w) {
         invaded(w);
         w.s().provinces[fp::kesMarsh].nuclearScar = NuclearScar{};
       },
       fp::kesCapital},
      {"no front: the capital", [](GuardWorld& w) { w.s().provinces[fp::balHills].occupier = fc::sundar; },
       fp::kesCapital},
      {"no front and the capital lost",
       [](GuardWorld& w) { w.s().provinces[fp::kesCapital].occupier = fc::sundar; }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardWorld w;
    // From the highlands the marshes lie nearer than Kestra.
    w.army(101).province = fp::arvHighland;
    // The first row carries a nullptr, which makes an empty std::function; calling it would throw.
    if (c.setUp) c.setUp(w);
    w.sim.index.rebuild();
    EXPECT_EQ(w.sim.allySupport().front(kAlly, w.warById(kDefence), w.army(101)), c.front);
  }
}

TEST(AllySupport, AWarWeMayNotJoinGivesWayToTheNextNearest) {
  GuardWorld w;
  // Sundar, also bound to Arvand, defends against Mirel, whose troops stand in its port.
  signTreaty(w.s(), TreatyType::defensePact, kAway, fc::sundar);
  w.addWar(10, {fc::mirel}, {fc::sundar});
  w.add(302, fc::mirel, fp::sunWest, {{U::infantry, 1}}, "إنزال");
  // The shield bars Arvand from the war against Baltora, as in the last row of NothingIsSent, so
  // the guard must go on to war 10 instead of giving up.
  w.s().shields.insertOrAssign(kFoe, w.s().day + 5);
  w.run();
  EXPECT_FALSE(w.warById(kDefence).involves(kAway));
  EXPECT_TRUE(w.warById(10).involves(kAway));
  EXPECT_FALSE(w.army(101).allyGuard);
}

TEST(AllySupport, WithNoWayToTheFrontTheCountryStaysOutOfTheWar) {
  GuardWorld w;
  w.army(101).province = fp::sunIsland;
  // Holding the island rules out the refusal for standing on land the owner does not hold, so the
  // test is about the missing route.
  w.s().provinces[fp::sunIsland].occupier = kAway;
  w.country(kAway).treasury = 0;
  w.sim.index.rebuild();
  const std::string before = w.saved();
  w.run();
  EXPECT_EQ(w.warById(kDefence).defenders, std::vector<std::int64_t>{kAlly});
  // Equal text shows that no half-finished entry into the war is left behind.
  EXPECT_EQ(w.saved(), before);
}

TEST(AllySupport, OverTheSeaWhenNoRoadLeadsThere) {
  GuardWorld w;
  // Mirel, an island, defends against Baltora; Arvand is bound to it by a pact.
  w.s().wars.clear();
  w.addWar(kDefence, {kFoe}, {fc::mirel});
  signTreaty(w.s(), TreatyType::defensePact, kAway, fc::mirel);
  w.s().humans = {fc::mirel};
  Army& guard = w.army(101);
  guard.province = fp::arvCape;
  w.sim.index.rebuild();
  // Outside the war Arvand may not land there at all; standing among the defenders it may, by sea.
  EXPECT_TRUE(w.sim.deploy().plan(guard, fp::mirel, DeployMode::sea).blocker);
  w.run();
  EXPECT_EQ(w.warById(kDefence).defenders, (std::vector<std::int64_t>{fc::mirel, kAway}));
  // The route has to be judged with Arvand among the defenders, since the same sea plan was
  // blocked before run().
  EXPECT_EQ(guard.seaTarget, fp::mirel);
  EXPECT_FALSE(guard.airlift);
  EXPECT_FALSE(guard.allyGuard);
  EXPECT_EQ(w.noticeTexts(), std::vector<std::string>{"أرفاند أرسلت الحرس لمساندتنا، إلى ميريل"});
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
