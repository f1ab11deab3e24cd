// The war ban and its asks, the defence right, and one bloc's war on another.
#include <gtest/gtest.h>

#include "diplomacy/bloc_test_util.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/war/war_system.h"

namespace dravik {
// Checks who may take a bloc into war, partly through full commands and partly by calling
// affairs() directly. While warBan is set, a declaration by a member without the war power is
// stored in the bloc's warAsks, and decideWar later uses that ask up, either starting the war or
// leaving things in peace. warGate tells whether a declaration needs such leave, with null meaning
// it does not. blocWar is the separate path that sets two whole blocs against each other. Refusals
// are checked by comparing the saved world before and after.
inline namespace DRAVIK_UNITY_ID {

using test::BlocSim;
namespace fc = fixture::country;

// Finds an active war by the first country on each side, which is the one leading it; a country
// that merely joined does not match. The pointer leads into s.wars, so it must not be used after a
// war is added or removed.
const War* warOf(const GameState& s, int attacker, int defender) {
  for (const War& w : s.wars)
    if (w.active && w.attackers.front() == attacker && w.defenders.front() == defender) return &w;
  return nullptr;
}

/// Arvand leads "ban"; Kestria, a human player, is a member without the war power.
struct BanWorld : BlocSim {
  BanWorld() {
    // Kestria is made the human player so that notices addressed to her can be read back with
    // noticesOf.
    s().player = fc::kestria;
    addBloc("ban", {fc::arvand, fc::baltora, fc::kestria}, "economic");
  }
  // Goes through the command layer, so its checks run too; tests that call affairs() directly skip
  // them.
  CommandResult run(int c, const GameCommand& g) { return sim.commands().apply(c, g); }
};

TEST(BlocWarBan, AskedWarsWaitForTheLeadership) {
  BanWorld w;
  const std::string before = w.saved();
  EXPECT_EQ(w.run(fc::kestria, GameCommand::blocWarBan("ban", true)),
            CommandResult::fail("ليست لديك صلاحية الحرب في التكتل"));
  EXPECT_EQ(w.saved(), before);
  EXPECT_TRUE(w.run(fc::arvand, GameCommand::blocWarBan("ban", true)).ok);
  EXPECT_TRUE(w.bloc("ban").warBan);
  EXPECT_EQ(
      w.noticesOf(fc::kestria),
      (std::vector<std::string>{"قرار من أرفاند: يمنع «تكتل ban» أعضاءه من إعلان أي حرب قبل موافقة القائد أو "
                                "من يملك صلاحية الحرب"}));
  // Switching it on again tells nobody.
  w.sim.notices.clear();
  // Repeating the current setting still succeeds, but it must not send the members the same
  // decision twice.
  EXPECT_TRUE(w.run(fc::arvand, GameCommand::blocWarBan("ban", true)).ok);
  EXPECT_TRUE(w.sim.notices.empty());

  // Kestria's declaration becomes an ask; no war starts.
  const CommandResult asked = w.run(fc::kestria, GameCommand::declare(fc::sundar, WarGoalType::reparations));
  // The answer is a success although no war began, so a caller must not read ok as proof of a war.
  EXPECT_EQ(asked,
            CommandResult::done("«تكتل ban» يمنع الحرب دون موافقة القيادة: أُرسل طلبك لإعلان الحرب على "
                                "سوندار إلى القائد ومن يملك صلاحية الحرب، وتبدأ الحرب حين يوافق أحدهم"));
  EXPECT_TRUE(w.s().wars.empty());
  ASSERT_EQ(w.bloc("ban").warAsks.size(), 1u);
  // Copied, not referenced, because approving the ask removes it from the list while its id is
  // still needed below.
  const BlocWarAsk ask = w.bloc("ban").warAsks[0];
  EXPECT_EQ(ask.member, fc::kestria);
  EXPECT_EQ(ask.target, fc::sundar);
  EXPECT_EQ(ask.goal, "reparations");
  // Asking again for the same target adds no second entry; the member is told that the first one
  // is still waiting.
  EXPECT_EQ(w.run(fc::kestria, GameCommand::declare(fc::sundar, WarGoalType::reparations)).msg,
            "طلبك لإعلان الحرب على سوندار بانتظار موافقة قيادة «تكتل ban»");
  EXPECT_EQ(w.bloc("ban").warAsks.size(), 1u);

  // The leader approves: the war starts with the asked goal.
  EXPECT_EQ(w.run(fc::baltora, GameCommand::blocWarDecide("ban", ask.id, true)),
            CommandResult::fail("ليست لديك صلاحية الحرب في التكتل"));
  // An unknown id is refused without touching the waiting ask, which the next decision still
  // finds.
  EXPECT_EQ(w.run(fc::arvand, GameCommand::blocWarDecide("ban", ask.id + 1, true)),
            CommandResult::fail("الطلب غير موجود"));
  w.sim.notices.clear();
  EXPECT_EQ(w.run(fc::arvand, GameCommand::blocWarDecide("ban", ask.id, true)),
            CommandResult::done("وافقت: بدأت حرب كستريا على سوندار"));
  const War* war = warOf(w.s(), fc::kestria, fc::sundar);
  ASSERT_NE(war, nullptr);
  // The ask keeps its goal as text, so the approval has to turn "reparations" back into the
  // matching goal type.
  EXPECT_EQ(war->goal, WarGoalType::reparations);
  EXPECT_TRUE(w.bloc("ban").warAsks.empty());
  EXPECT_EQ(w.noticesOf(fc::kestria).back(), "وافق أرفاند: أعلنّا الحرب على سوندار");

  // Switching off drops the asks and lets members declare again.
  w.affairs().askWar(w.bloc("ban"), fc::kestria, fc::mirel, WarGoalType::annexProvinces);
  EXPECT_TRUE(w.run(fc::arvand, GameCommand::blocWarBan("ban", false)).ok);
  EXPECT_TRUE(w.bloc("ban").warAsks.empty());
  EXPECT_EQ(w.affairs().warGate(fc::kestria, fc::mirel), nullptr);
}

// Each case stores a valid ask and then breaks one thing it relies on. Whatever the result, the
// ask is gone afterwards, so a decision that fails cannot be tried again on the same id.
TEST(BlocWarBan, DecisionsThatCanNoLongerBeMetUseTheAskUp) {
  struct Case {
    const char* name;
    void (*change)(BanWorld&);
    bool approve;
    // An empty refusal means the decision was carried out, and then the text holds the answer;
    // turning an ask down is such a success.
    std::optional<std::string> refusal;
    const char* text;
  };
  const Case cases[] = {
      {"the asker left", [](BanWorld& w) { std::erase(w.bloc("ban").members, fc::kestria); }, true,
       "لم يعد صاحب الطلب عضواً في التكتل", ""},
      {"the target fell", [](BanWorld& w) { w.country(fc::sundar).alive = false; }, true,
       "سوندار لم تعد موجودة", ""},
      {"the declaration check refuses", [](BanWorld& w) { w.startWar(fc::kestria, fc::sundar); }, true,
       "أنتم في حرب بالفعل", ""},
      {"turned down", [](BanWorld&) {}, false, std::nullopt, "رُفض الطلب"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BanWorld w;
    w.bloc("ban").warBan = true;
    w.affairs().askWar(w.bloc("ban"), fc::kestria, fc::sundar, WarGoalType::annexProvinces);
    const std::int64_t id = w.bloc("ban").warAsks[0].id;
    c.change(w);
    // Counted after the change, because one case starts a war itself and an earlier count would
    // blame the decision for it.
    const std::size_t wars = w.s().wars.size();
    const auto [refusal, text] = w.affairs().decideWar(fc::arvand, w.bloc("ban"), id, c.approve);
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_EQ(text, c.text);
    EXPECT_TRUE(w.bloc("ban").warAsks.empty());
    EXPECT_EQ(w.s().wars.size(), wars);
  }
  BanWorld w;
  w.bloc("ban").warBan = true;
  w.affairs().askWar(w.bloc("ban"), fc::kestria, fc::sundar, WarGoalType::annexProvinces);
  w.affairs().decideWar(fc::arvand, w.bloc("ban"), w.bloc("ban").warAsks[0].id, false);
  EXPECT_EQ(w.noticesOf(fc::kestria).back(), "رفض أرفاند طلبنا لإعلان الحرب على سوندار");
}

// The list starts full with ids 1000 to 1029. The 31st ask pushes out 1000, leaving 1001 in front
// and the new one at the back. The old asks are all Baltora's, so Kestria's repeats none of them.
TEST(BlocWarBan, ThirtyAsksAtMostAndTheOldestGoes) {
  BanWorld w;
  Bloc& b = w.bloc("ban");
  b.warBan = true;
  for (int i = 0; i < 30; ++i)
    b.warAsks.push_back(
        BlocWarAsk{.id = 1000 + i, .member = fc::baltora, .target = 100 + i, .goal = "liberate"});
  w.affairs().askWar(b, fc::kestria, fc::sundar, WarGoalType::liberate);
  ASSERT_EQ(b.warAsks.size(), 30u);
  EXPECT_EQ(b.warAsks.front().id, 1001);
  EXPECT_EQ(b.warAsks.back().target, fc::sundar);
}

// Sundar attacked Kestria, which gives her the right to strike back. The right reaches Mirel, who
// is not in the war but shares a bloc with the attacker; it does not reach Baltora, so that
// declaration still needs an ask.
TEST(BlocWarBan, ADefenderStrikesBackWithoutAnAsk) {
  struct Case {
    const char* name;
    int target;
    bool gated;
  };
  const Case cases[] = {
      {"an attacker's bloc partner", fc::mirel, false},
      {"a country outside the war", fc::baltora, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BanWorld w;
    w.bloc("ban").warBan = true;
    w.startWar(fc::sundar, fc::kestria);
    w.addBloc("theirs", {fc::sundar, fc::mirel});
    EXPECT_EQ(w.affairs().defenseRight(fc::kestria, fc::sundar), true);
    EXPECT_EQ(w.affairs().warGate(fc::kestria, c.target) != nullptr, c.gated);
  }
  // A member holding the war power is never gated.
  BanWorld w;
  w.bloc("ban").warBan = true;
  EXPECT_EQ(w.affairs().warGate(fc::arvand, fc::sundar), nullptr);
  // The power comes in two steps: the role lists its powers, and holders maps a country to the
  // role's id. Both entries are needed before Kestria passes the gate, while the leader passes
  // without a role.
  w.bloc("ban").roles.push_back(BlocRole{.id = 1, .name = "قائد الجيش", .powers = {BlocPower::war}});
  w.bloc("ban").holders.insertOrAssign(fc::kestria, 1);
  EXPECT_EQ(w.affairs().warGate(fc::kestria, fc::sundar), nullptr);
}

// The two treaties show which ones a bloc war ends. Baltora and Sundar stand on opposite sides, so
// theirs closes today; Mirel is in neither bloc, so Arvand's treaty with it goes on.
TEST(BlocWar, OneBlocGoesToWarOnAnother) {
  BlocSim w;
  w.s().player = fc::kestria;
  w.addBloc("a", {fc::arvand, fc::baltora}, "economic");
  w.addBloc("b", {fc::kestria, fc::sundar}, "economic");
  signTreaty(w.s(), TreatyType::freeTrade, fc::baltora, fc::sundar);
  signTreaty(w.s(), TreatyType::freeTrade, fc::arvand, fc::mirel);
  // The war lowers relations between the sides to -60. This pair is already below that and must
  // not be lifted up to it.
  w.s().setRelation(fc::arvand, fc::sundar, -80);
  const auto [refusal, text] =
      w.affairs().blocWar(fc::arvand, w.bloc("a"), w.bloc("b"), WarGoalType::demilitarize);
  ASSERT_EQ(refusal, std::nullopt);
  EXPECT_EQ(text, "بدأت حرب «تكتل a» و«تكتل b»: دولتان منا ضد دولتين");
  const War* war = warOf(w.s(), fc::arvand, fc::kestria);
  ASSERT_NE(war, nullptr);
  EXPECT_EQ(war->name, "حرب «تكتل a» و«تكتل b»");
  EXPECT_EQ(war->goal, WarGoalType::demilitarize);
  // The declaring country and the enemy's leader come first on their sides, and warOf depends on
  // that order.
  EXPECT_EQ(war->attackers, (std::vector<std::int64_t>{fc::arvand, fc::baltora}));
  EXPECT_EQ(war->defenders, (std::vector<std::int64_t>{fc::kestria, fc::sundar}));
  EXPECT_FALSE(w.s().treaties[0].active);
  EXPECT_EQ(w.s().treaties[0].endDay, w.s().day);
  EXPECT_TRUE(w.s().treaties[1].active);
  EXPECT_DOUBLE_EQ(w.s().relation(fc::baltora, fc::kestria), -60);
  EXPECT_LE(w.s().relation(fc::arvand, fc::sundar), -80);  // never raised
  EXPECT_EQ(w.s().news.front().titleAr, "عاجل: «تكتل a» يعلن الحرب على «تكتل b»");
  EXPECT_EQ(w.noticesOf(fc::kestria).back(), "«تكتل a» أعلن الحرب على تكتلنا «تكتل b»!");
}

TEST(BlocWar, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    int actor;
    const char* enemy;
    void (*change)(BlocSim&);
    std::string text;
  };
  const Case cases[] = {
      {"no war power", fc::baltora, "b", [](BlocSim&) {}, "ليست لديك صلاحية الحرب في التكتل"},
      {"the same bloc", fc::arvand, "a", [](BlocSim&) {}, "لا يمكن"},
      {"a pact stands", fc::arvand, "b",
       [](BlocSim& w) {
         // The pact is entered in both blocs and runs until tomorrow, so it is in force when the
         // war is tried.
         w.bloc("a").pacts.insertOrAssign("b", w.s().day + 1);
         w.bloc("b").pacts.insertOrAssign("a", w.s().day + 1);
       },
       "بين «تكتل a» و«تكتل b» معاهدة عدم اعتداء: ألغها أولاً"},
      {"every enemy is one of us", fc::arvand, "b",
       [](BlocSim& w) { w.bloc("b").members = {fc::baltora}, w.bloc("b").leader = fc::baltora; },
       "لا أحد في «تكتل b» يمكن إعلان الحرب عليه الآن"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlocSim w;
    w.addBloc("a", {fc::arvand, fc::baltora}, "economic");
    w.addBloc("b", {fc::kestria, fc::sundar}, "economic");
    c.change(w);
    // Saved after the change and before the call, so that any difference can only come from
    // blocWar.
    const std::string before = w.saved();
    const auto [refusal, text] =
        w.affairs().blocWar(c.actor, w.bloc("a"), w.bloc(c.enemy), WarGoalType::liberate);
    EXPECT_EQ(refusal, c.text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(w.saved(), before);
  }
  // Every candidate protected: the declaration check's text for the last one tried.
  BlocSim w;
  w.addBloc("a", {fc::arvand}, "economic");
  w.addBloc("b", {fc::kestria, fc::sundar}, "economic");
  // Both enemy members are shielded, so each is tried and refused, Sundar last.
  w.s().shields.insertOrAssign(fc::kestria, 5);
  w.s().shields.insertOrAssign(fc::sundar, 5);
  const std::optional<std::string> last = w.sim.war().canDeclare(fc::arvand, fc::sundar);
  // Needed because two empty optionals compare equal: without it the check below would also pass
  // if nothing had been refused.
  ASSERT_TRUE(last);
  const std::string before = w.saved();
  EXPECT_EQ(w.affairs().blocWar(fc::arvand, w.bloc("a"), w.bloc("b"), WarGoalType::liberate).first, last);
  EXPECT_EQ(w.saved(), before);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
