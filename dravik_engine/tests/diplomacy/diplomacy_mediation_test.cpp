// Mediation between the leaders of a war: computer leaders draw once, human
// leaders are asked, and the ceasefire holds for 60 days.
#include <gtest/gtest.h>

#include "engine/diplomacy/diplomacy_system.h"
#include "support/command_test_util.h"

namespace dravik {
// Checks how a mediator's offer ends in a ceasefire or a refusal. The cases share one staged war,
// pin the generator where a computer leader has to draw, and call mediate directly; human leaders
// then answer through respond commands. Results are read from the war's ceasefire day, the
// mediator's influence, the open proposals and the consent entries in the state's stats. Answered
// offers leave the proposal list, so later steps that address an offer by position depend on the
// order of the answers.
inline namespace DRAVIK_UNITY_ID {

using test::CommandWorld;
namespace country = fixture::country;
constexpr int kArv = country::arvand, kBal = country::baltora, kKes = country::kestria,
              kSun = country::sundar, kMir = country::mirel;
// The id is part of the consent keys: mediation_70_4 is this war and country 4, Mirel.
constexpr std::int64_t kWar = 70;

/// A generator whose next draw is below (or at least) the given chance.
GameRng drawing(bool below, double chance) {
  // Seeds are tried in turn, so the result is the same on every run. The chance must lie strictly
  // between 0 and 1, or the search may have no seed to find.
  for (std::uint64_t seed = 1;; ++seed) {
    GameRng probe(seed);
    // The probe has spent its first draw by now, so a fresh generator with the same seed is
    // returned; the probe itself would go on to its second draw.
    if ((probe.nextDouble() < chance) == below) return GameRng(seed);
  }
}

/// Baltora and Sundar (with Kestria) against Mirel; Arvand, the single player, mediates.
struct MediationWorld : CommandWorld {
  MediationWorld() {
    GameState& s = sim.state;
    // Ceasefire and expiry days count from here: 100 + 60 = 160 for the ceasefire, 100 + 15 = 115
    // for an unanswered offer.
    s.day = 100;
    War w;
    w.id = kWar;
    w.name = "حرب الوادي";
    // Baltora is listed first and is the one treated as leader of its side; Kestria fights but is
    // not asked.
    w.attackers = {kBal, kKes};
    w.defenders = {kMir};
    s.wars.push_back(w);
    // Exactly the price of one mediation, so 0 afterwards means it was paid.
    s.countries[kArv].influence = 30;
    s.countries[kArv].reputation = 97;
  }
  War& war() { return sim.state.wars.front(); }
  DiplomacySystem& d() { return sim.diplomacy(); }
  // Fills both lists alike, so no player counts as away. Leaders left out of the list are run by
  // the computer.
  void online(std::vector<int> players) {
    sim.state.settings.online = true;
    sim.state.players = players;
    sim.state.humans = players;
  }
};

TEST(DiplomacyMediation, WithoutHumanLeadersOneDrawDecides) {
  {
    SCOPED_TRACE("success");
    MediationWorld w;
    GameState& s = w.sim.state;
    // With untouched exhaustion and relations the chance is 15%, so a first draw below 0.15
    // succeeds.
    s.rng = drawing(true, 0.15);
    std::vector<int> asked;
    // An empty result means the attempt went through; a failure or refusal comes back as its text.
    EXPECT_EQ(w.d().mediate(kArv, w.war(), asked), std::nullopt);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(s.countries[kArv].influence, 0);
    EXPECT_EQ(w.war().ceasefireUntil, 160);
    EXPECT_EQ(s.countries[kArv].prestige, 6);
    EXPECT_EQ(s.countries[kArv].reputation, 100);
    EXPECT_EQ(s.stat("mediations"), 1);
    ASSERT_FALSE(s.news.empty());
    EXPECT_EQ(s.news.front().titleAr, "وساطة " + s.nameOf(kArv) + " تنجح في وقف إطلاق النار في حرب الوادي");
    EXPECT_EQ(s.news.front().kind, NewsKind::peace);
    // The sides are not at war through the ceasefire's last day, and are again the day after.
    for (std::int64_t day : {100, 160}) {
      s.day = day;
      EXPECT_FALSE(s.atWar(kBal, kMir)) << day;
    }
    s.day = 161;
    EXPECT_TRUE(s.atWar(kBal, kMir));
    // The ceasefire suspends the war without ending it, which is why fighting can resume on day
    // 161.
    EXPECT_TRUE(w.war().active);
  }
  {
    SCOPED_TRACE("failure keeps the influence spent");
    MediationWorld w;
    GameState& s = w.sim.state;
    // Exhausted leaders that like the mediator: the chance is capped at 85%.
    s.countries[kBal].exhaustion = 100;
    s.countries[kMir].exhaustion = 100;
    s.setRelation(kArv, kBal, 100);
    s.setRelation(kArv, kMir, 100);
    s.rng = drawing(false, 0.85);
    std::vector<int> asked;
    // The draw alone would also fail at a lower chance; the percentage in the text is what pins
    // the cap.
    EXPECT_EQ(w.d().mediate(kArv, w.war(), asked), "فشلت الوساطة هذه المرة (فرصة النجاح كانت 85%)");
    EXPECT_EQ(s.countries[kArv].influence, 0);
    // -1 stands for no ceasefire.
    EXPECT_EQ(w.war().ceasefireUntil, -1);
  }
  {
    SCOPED_TRACE("fresh leaders who dislike the mediator: 5% at least");
    MediationWorld w;
    GameState& s = w.sim.state;
    s.setRelation(kArv, kBal, -100);
    s.setRelation(kArv, kMir, -100);
    s.rng = drawing(false, 0.05);
    std::vector<int> asked;
    EXPECT_EQ(w.d().mediate(kArv, w.war(), asked), "فشلت الوساطة هذه المرة (فرصة النجاح كانت 5%)");
  }
}

TEST(DiplomacyMediation, RefusalsBeforeAnythingIsSpent) {
  MediationWorld w;
  GameState& s = w.sim.state;
  std::vector<int> asked;
  const auto refused = [&](int mediator, std::string_view text) {
    // The snapshot is taken before the call, so a refusal that spends influence or files an offer
    // shows up as a difference.
    const std::string before = w.saved();
    EXPECT_EQ(w.d().mediate(mediator, w.war(), asked).value_or("<none>"), text);
    EXPECT_EQ(w.saved(), before);
    EXPECT_TRUE(asked.empty());
  };
  // A country fighting in the war, even one that is no leader, cannot broker it.
  s.countries[kKes].influence = 100;
  // With 100 influence Kestria could pay, so the refusal can only come from its part in the war.
  refused(kKes, "لا يمكن التوسط في حرب نحن طرف فيها");
  refused(kMir, "لا يمكن التوسط في حرب نحن طرف فيها");
  // Just short of 30: the amount is not rounded up in the mediator's favour.
  s.countries[kArv].influence = 29.9;
  refused(kArv, "تحتاج 30 نفوذاً");

  // An offer still waiting for a human leader's answer.
  s.countries[kArv].influence = 30;
  w.online({kMir});
  Proposal waiting;
  waiting.id = 9;
  waiting.type = ProposalType::peace;
  waiting.to = kMir;
  waiting.expires = 115;
  // The waiting offer comes from Sundar, not Arvand: one open offer blocks the war for other
  // mediators too.
  waiting.payload = {{"war", kWar}, {"mediation", kWar}, {"mediator", kSun}};
  s.proposals.push_back(waiting);
  refused(kArv, "عرض وساطة في هذه الحرب ينتظر رد الأطراف");
}

TEST(DiplomacyMediation, OneHumanLeaderIsAskedOnceTheComputerLeaderAgrees) {
  {
    SCOPED_TRACE("the computer leader refuses: nobody is asked");
    MediationWorld w;
    GameState& s = w.sim.state;
    w.online({kArv, kMir});
    // Baltora is the computer leader here and draws first; its refusal ends the attempt before
    // Mirel gets an offer, yet the influence is gone.
    s.rng = drawing(false, 0.15);
    std::vector<int> asked;
    EXPECT_EQ(w.d().mediate(kArv, w.war(), asked), "بالتورا رفضت الوساطة (فرصة القبول كانت 15%)");
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(s.proposals.empty());
    EXPECT_EQ(s.countries[kArv].influence, 0);
  }
  MediationWorld w;
  GameState& s = w.sim.state;
  w.online({kArv, kMir});
  s.rng = drawing(true, 0.15);
  s.stats[DiplomacySystem::_mediationKey(w.war(), kMir)] = 1;  // consent to an earlier offer does not count
  std::vector<int> asked;
  EXPECT_EQ(w.d().mediate(kArv, w.war(), asked), std::nullopt);
  EXPECT_EQ(asked, std::vector<int>{kMir});
  // Starting a new mediation clears the old consent; left in place, it could count as Mirel's
  // answer to this offer.
  EXPECT_FALSE(s.stats.contains("mediation_70_4"));
  ASSERT_EQ(s.proposals.size(), 1u);
  // This refers into the proposal list, and answering removes the offer, so p must not be read
  // after the respond command below.
  const Proposal& p = s.proposals.front();
  EXPECT_EQ(p.type, ProposalType::peace);
  EXPECT_EQ(p.expires, 115);
  EXPECT_EQ(p.title, "وساطة " + s.nameOf(kArv) + ": وقف إطلاق النار في حرب الوادي");
  EXPECT_EQ(p.body, "تعرض " + s.nameOf(kArv) +
                        " وقف إطلاق النار 60 يوماً بينكم وبين بالتورا، دون شروط. يبدأ حين "
                        "يوافق كل أطراف الحرب، ويُلغى إن رفض أحدهم.");
  EXPECT_EQ(p.payload, (json::object{{"war", kWar}, {"mediation", kWar}, {"mediator", kArv}}));
  EXPECT_EQ(w.war().ceasefireUntil, -1);

  // Its consent is the last one needed.
  EXPECT_EQ(w.run(kMir, GameCommand::respond(p.id, true)),
            CommandResult::done("بدأ وقف إطلاق النار 60 يوماً"));
  EXPECT_EQ(w.war().ceasefireUntil, 160);
  // Once the ceasefire starts, the consents are dropped and cannot carry over into a later
  // mediation.
  EXPECT_FALSE(s.stats.contains("mediation_70_4"));
  ASSERT_FALSE(w.sim.notices.empty());
  EXPECT_EQ(w.sim.notices.back().country, kArv);
  EXPECT_EQ(w.sim.notices.back().text,
            "نجحت وساطة " + s.nameOf(kArv) + ": وقف إطلاق النار في حرب الوادي 60 يوماً");
}

TEST(DiplomacyMediation, TwoHumanLeadersMustBothAgree) {
  MediationWorld w;
  GameState& s = w.sim.state;
  w.online({kArv, kBal, kMir});
  const std::uint64_t before = s.rng.state;
  std::vector<int> asked;
  EXPECT_EQ(w.d().mediate(kArv, w.war(), asked), std::nullopt);
  EXPECT_EQ(s.rng.state, before);  // no computer leader, no draw
  // The attackers' leader comes first, and the proposals are filed in the same order.
  EXPECT_EQ(asked, (std::vector<int>{kBal, kMir}));
  ASSERT_EQ(s.proposals.size(), 2u);
  EXPECT_NE(s.proposals[1].body.find("بينكم وبين بالتورا"), std::string::npos);  // Mirel faces Baltora
  EXPECT_NE(s.proposals[0].body.find("بينكم وبين " + s.nameOf(kMir)), std::string::npos);

  EXPECT_EQ(w.run(kBal, GameCommand::respond(s.proposals[0].id, true)),
            CommandResult::done("وافقنا. ينتظر وقف إطلاق النار موافقة " + s.nameOf(kMir)));
  // The first yes is stored under the war and Baltora's index; the ceasefire waits until Mirel's
  // is there as well.
  EXPECT_EQ(s.stat("mediation_70_1"), 1);
  EXPECT_EQ(w.war().ceasefireUntil, -1);
  // Index 0 again: Baltora's answered offer has left the list and Mirel's has moved up.
  EXPECT_EQ(w.run(kMir, GameCommand::respond(s.proposals[0].id, true)),
            CommandResult::done("بدأ وقف إطلاق النار 60 يوماً"));
  EXPECT_EQ(w.war().ceasefireUntil, 160);
  EXPECT_FALSE(s.stats.contains("mediation_70_1"));
}

TEST(DiplomacyMediation, ARefusalWithdrawsEveryOfferOfTheWar) {
  MediationWorld w;
  GameState& s = w.sim.state;
  w.online({kArv, kBal, kMir});
  std::vector<int> asked;
  ASSERT_EQ(w.d().mediate(kArv, w.war(), asked), std::nullopt);
  ASSERT_EQ(s.proposals.size(), 2u);
  // Drops the notices sent with the offers, leaving those caused by the answers.
  w.sim.notices.clear();
  EXPECT_EQ(w.run(kBal, GameCommand::respond(s.proposals[0].id, true)).ok, true);
  EXPECT_EQ(w.run(kMir, GameCommand::respond(s.proposals[0].id, false)),
            CommandResult::done("رفضنا الوساطة"));
  EXPECT_TRUE(s.proposals.empty());
  // Baltora had already agreed; the refusal wipes that consent along with the offers.
  EXPECT_FALSE(s.stats.contains("mediation_70_1"));
  EXPECT_EQ(w.war().ceasefireUntil, -1);
  std::vector<int> told;
  for (const SimNotice& n : w.sim.notices)
    if (n.text == "رفضت " + s.nameOf(kMir) + " وساطة وقف إطلاق النار في حرب الوادي")
      told.push_back(n.country);
  // The mediator and the other leader are told, in that order, but not Mirel, who refused.
  EXPECT_EQ(told, (std::vector<int>{kArv, kBal}));

  // An answer after the war has ended changes nothing.
  w.war().active = false;
  // The offers are gone, so the answer is passed in directly with the payload one of them carried.
  EXPECT_EQ(w.d().answerMediation(kMir, {{"war", kWar}, {"mediation", kWar}, {"mediator", kArv}}, true),
            "انتهت هذه الحرب");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
