// The computer peace and intelligence decisions on the fixture world: Baltora
// fights Arvand (the human) or Kestria.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ai_test_util.h"
#include "engine/ai/ai_war.h"
#include "engine/diplomacy/intel_system.h"
#include "model/json_util.h"

namespace dravik::test {
// Puts a single peace or intelligence decision to the computer and reads the outcome from the
// proposals, the wars or the running operations. A fresh world is built for each table row, so no
// row sees what another left behind. Chance is taken out by reseeding the world's generator, which
// has to be the last step before the decision, since a draw in between would use up the steered
// value. The day stays at a fixed value because no test here ticks the world.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;

constexpr int kMe = c::baltora;
// Late enough that the oldest war used here, 540 days, still starts on a positive day, 460.
constexpr std::int64_t kToday = 1000;
constexpr std::int64_t kWarId = 900;

struct PeaceWorld : AiWorld {
  PeaceWorld() { sim.state.day = kToday; }
  /// A war of the given age and score (the attackers' view) between the planner and the enemy.
  War& fight(std::int64_t age, double score, int enemy = c::arvand, bool plannerAttacks = true) {
    // The score keeps the attackers' view whichever side the planner is on, so a defending planner
    // with a score of 35 stands at -35 from its own side.
    War& w = plannerAttacks ? addWar(kWarId, {kMe}, {enemy}) : addWar(kWarId, {enemy}, {kMe});
    w.startDay = kToday - age;
    w.score = score;
    return w;
  }
  War& theWar() { return warById(kWarId); }
  // Lists only what was sent to the human country. An offer to Kestria has to be judged by the
  // state of the war instead.
  std::vector<const Proposal*> offers() const { return proposalsTo(c::arvand); }
};

// Converts the JSON list to plain integers so that it can be compared with an expected vector in
// one step.
std::vector<std::int64_t> ints(const json::value& list) {
  std::vector<std::int64_t> out;
  for (const json::value& v : list.as_array()) out.push_back(jsonInt(v));
  return out;
}

// ---- white peace, stalemates and young wars ---------------------------------------------------

TEST(AiPeace, LosingOrTiredLeadersOfferWhitePeace) {
  struct Case {
    const char* name;
    std::int64_t age;
    double score;  // the attackers' view
    bool plannerAttacks;
    double exhaustion;
    std::optional<bool> winnerIsAttacker;              // none: no offer
    std::optional<bool> stalemateDraw = std::nullopt;  // steer the stalemate draw
  };
  // The rows sit in pairs around the limits: -35 offers and -34.9 does not, 66 offers and 65 does
  // not, 45 days is enough and 44 is not, 366 days may count as a stalemate and 365 may not. The
  // row of 44 days also has a score of -80 and an exhaustion of 90, which shows that the age limit
  // outranks both reasons. At a score of 10 the attackers are named as winners, at 0 the
  // defenders.
  const std::vector<Case> cases = {
      {"losing at -35", 100, -35, true, 0, false},
      {"not yet at -34.9", 100, -34.9, true, 0, std::nullopt},
      {"exhausted above 65", 100, 0, true, 66, false},
      {"65 is not exhausted", 100, 20, true, 65, std::nullopt},
      {"a defender losing at -35", 100, 35, false, 0, true},
      {"too young at 44 days", 44, -80, true, 90, std::nullopt},
      {"45 days is old enough", 45, -80, true, 0, false},
      {"a stalemate of more than a year", 366, 10, true, 0, true, true},
      {"the stalemate draw fails", 366, 10, true, 0, std::nullopt, false},
      {"a stalemate of just a year", 365, -10, true, 0, std::nullopt, true},
      {"no stalemate at 15", 400, 15, true, 0, std::nullopt, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PeaceWorld w;
    w.fight(k.age, k.score, c::arvand, k.plannerAttacks);
    w.country(kMe).exhaustion = k.exhaustion;
    // Only the stalemate rows depend on a draw. The steering comes right before the decision so
    // that the decision's first real draw is the steered one.
    if (k.stalemateDraw) w.nextDraw(*k.stalemateDraw, 0.3);
    w.ai()._peace(kMe);
    const std::vector<const Proposal*> sent = w.offers();
    if (!k.winnerIsAttacker) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    const Proposal& pr = *sent[0];
    EXPECT_EQ(pr.type, ProposalType::peace);
    EXPECT_EQ(pr.title, "عرض سلام من بالتورا");
    EXPECT_EQ(pr.body, "تقترح بالتورا سلاماً أبيض والعودة لحدود ما قبل الحرب.");
    // The offer stays open for 15 days from the day it was made.
    EXPECT_EQ(pr.expires, kToday + 15);
    EXPECT_EQ(jsonInt(pr.payload.at("war")), kWarId);
    EXPECT_TRUE(pr.payload.at("white").as_bool());
    // A white peace carries no demand at all: the list is empty, the sum is zero and there is no
    // vassalage.
    EXPECT_TRUE(pr.payload.at("annex").as_array().empty());
    EXPECT_DOUBLE_EQ(pr.payload.at("reparations").to_number<double>(), 0);
    EXPECT_FALSE(pr.payload.at("vassal").as_bool());
    EXPECT_EQ(pr.payload.at("winnerIsAttacker").as_bool(), *k.winnerIsAttacker);
    // An offer to the human country leaves the war running. With a computer enemy, as in the next
    // test, the answer falls within the same call.
    EXPECT_TRUE(w.theWar().active);
  }
}

TEST(AiPeace, AComputerEnemyAcceptsWhitePeaceByChance) {
  for (const bool accepted : {true, false}) {
    SCOPED_TRACE(accepted);
    PeaceWorld w;
    // The planner attacks and stands at -50, which makes Kestria the winning defender and the
    // planner the side that asks for peace.
    w.fight(100, -50, c::kestria);
    // Kestria wins: only its war exhaustion makes a white peace acceptable, 88 / 220.
    w.country(c::kestria).exhaustion = 88;
    w.nextDraw(accepted, 0.4);
    w.ai()._peace(kMe);
    // The same world gives either outcome: a draw below 0.4 ends the war during the call, and any
    // other draw leaves it active.
    EXPECT_EQ(w.theWar().active, !accepted);
    if (accepted) {
      EXPECT_EQ(w.theWar().result.value_or(""), "سلام أبيض");
    }
  }
}

TEST(AiPeace, ATiredAllyLeavesEvenAYoungWar) {
  struct Case {
    double exhaustion;
    bool drawBelow;
    bool leaves;
  };
  // The second row fails on the draw alone, the third on the exhaustion alone, since 70 is not
  // above the limit even with a lucky draw.
  for (const Case& k : {Case{71, true, true}, Case{71, false, false}, Case{70, true, false}}) {
    SCOPED_TRACE(std::to_string(k.exhaustion) + (k.drawBelow ? " lucky" : ""));
    PeaceWorld w;
    // Kestria comes first among the attackers and so leads the side, which makes the planner a
    // mere ally.
    War& war = w.addWar(kWarId, {c::kestria, kMe}, {c::arvand});
    // Three days is far below the 45 that a leader needs before it offers peace, so leaving must
    // not depend on the age of the war.
    war.startDay = kToday - 3;
    war.score = -90;
    w.country(kMe).exhaustion = k.exhaustion;
    w.nextDraw(k.drawBelow, 0.3);
    w.ai()._peace(kMe);
    // The ally drops out of the war by itself, so the check asks whether it is still involved, not
    // whether the war has ended.
    EXPECT_EQ(!w.theWar().involves(kMe), k.leaves);
    EXPECT_TRUE(w.offers().empty());  // an ally never offers peace for the leader
  }
}

// ---- a winner's terms ---------------------------------------------------------------------------

TEST(AiPeace, AWinnerAsksForWhatItOccupiesAsFarAsTheScorePays) {
  // The planner walks its occupied provinces from the most populous down and adds up their cost.
  // The capital is passed over, the north brings the sum to 26 of 40, and the west would make it
  // 47, which ends the walk. A smaller province further down is not tried, so the demand is the
  // north alone.
  PeaceWorld w;
  GameState& s = w.sim.state;
  // The planner is listed first and leads the attackers, with Kestria beside it holding one
  // province of its own.
  War& war = w.addWar(kWarId, {kMe, c::kestria}, {c::arvand});
  war.startDay = kToday - 100;
  war.score = 30;                                      // the budget is 30 + 10
  s.provinces[p::arvCapital].population = 90'000'000;  // the most populous, but a capital
  s.provinces[p::arvNorth].population = 40'000'000;    // costs 26
  s.provinces[p::arvWest].population = 30'000'000;     // 21 more would pass 40
  s.provinces[p::arvCape].population = 2'000'000;      // would fit, but the walk has stopped
  s.provinces[p::arvForest].population = 60'000'000;   // held by the ally, not the planner
  w.occupy({p::arvCapital, p::arvNorth, p::arvWest, p::arvCape}, kMe);
  w.occupy({p::arvForest}, c::kestria);
  w.ai()._peace(kMe);

  const std::vector<const Proposal*> sent = w.offers();
  ASSERT_EQ(sent.size(), 1u);
  const Proposal& pr = *sent[0];
  EXPECT_EQ(pr.body, "تطالب بالتورا بـضم إقليم محتل واحد مقابل إنهاء الحرب.");
  EXPECT_EQ(ints(pr.payload.at("annex")), (std::vector<std::int64_t>{p::arvNorth}));
  EXPECT_FALSE(pr.payload.at("white").as_bool());
  // Money is not asked for on top of land: the reparations stay at zero once there is something to
  // annex.
  EXPECT_DOUBLE_EQ(pr.payload.at("reparations").to_number<double>(), 0);
  EXPECT_TRUE(pr.payload.at("winnerIsAttacker").as_bool());
}

TEST(AiPeace, TheDemandCountsItsOccupiedProvinces) {
  struct Case {
    std::size_t provinces;
    bool vassal;
    const char* demand;
  };
  // The counts follow Arabic grammar, which has separate forms for one, for two, for 3 to 10 and
  // for 11 upwards. The rows take both ends of the range from 3 to 10 and the first count after
  // it.
  const Case cases[] = {
      {1, false, "ضم إقليم محتل واحد"},  {2, false, "ضم إقليمين محتلين"},
      {3, false, "ضم 3 أقاليم محتلة"},   {10, false, "ضم 10 أقاليم محتلة"},
      {11, false, "ضم 11 إقليماً محتلاً"}, {2, true, "ضم إقليمين محتلين والتبعية السياسية"},
  };
  for (const Case& k : cases) {
    PeaceWorld w;
    War& war = w.fight(100, 80);
    // The same province is repeated because only the length of the list shapes the sentence. This
    // reaches 11 without needing 11 occupied provinces.
    const PeaceTerms terms{.annex = std::vector<int>(k.provinces, p::arvNorth), .vassal = k.vassal};
    // The offer is made directly, without the planner's own decision, so the terms arrive exactly
    // as set here.
    aiOfferPeace(w.sim, war, kMe, c::arvand, terms, true);
    const std::vector<const Proposal*> sent = w.offers();
    ASSERT_EQ(sent.size(), 1u) << k.demand;
    EXPECT_EQ(sent[0]->body, std::string("تطالب بالتورا بـ") + k.demand + " مقابل إنهاء الحرب.");
  }
}

TEST(AiPeace, AWinnerWithNothingToAnnexAsksTwoPercentOfTheLosersGdp) {
  for (const bool plannerAttacks : {true, false}) {
    SCOPED_TRACE(plannerAttacks);
    PeaceWorld w;
    // The sign turns with the side, so the planner is winning by 45 in both rounds and only its
    // role differs.
    w.fight(100, plannerAttacks ? 45 : -45, c::arvand, plannerAttacks);
    // Two percent of 150,000 is 3,000, the sum expected both in the text and in the payload.
    w.country(c::arvand).gdp = 150'000;
    w.ai()._peace(kMe);
    const std::vector<const Proposal*> sent = w.offers();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->body, "تطالب بالتورا بـتعويضات 3000 مليون مقابل إنهاء الحرب.");
    EXPECT_DOUBLE_EQ(sent[0]->payload.at("reparations").to_number<double>(), 3000);
    EXPECT_TRUE(sent[0]->payload.at("annex").as_array().empty());
    EXPECT_FALSE(sent[0]->payload.at("vassal").as_bool());  // vassals only in 1200
    EXPECT_EQ(sent[0]->payload.at("winnerIsAttacker").as_bool(), plannerAttacks);
  }
}

// ---- 1200: khanates fight on, strong winners take vassals -----------------------------------------

struct MedievalPeaceWorld {
  Sim sim{fixtureState("medieval1200"), nullptr};
  static constexpr int kKhan = fixture::kingdom::kesh;
  static constexpr int kFoe = fixture::kingdom::varen;  // the player's kingdom

  MedievalPeaceWorld() {
    sim.state.day = kToday;
    // With the foe as the player's kingdom, the offer waits among the proposals, where the test
    // can read it.
    sim.state.player = kFoe;
  }
  CountryState& country(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
};

TEST(AiPeace, MedievalKhanatesFightOnAndStrongWinnersTakeVassals) {
  struct Case {
    const char* name;
    std::string government;
    double score;
    std::int64_t age;
    bool strong;
    std::optional<bool> vassal;  // none: no offer
  };
  // A khanate needs either 540 days of war or a score of 70 before it settles: 50 at 100 days
  // gives nothing, while a feudal monarchy in the same position makes an offer. Vassalage needs a
  // score of at least 45 and superior strength, so a score of 44 or a missing depot still brings
  // an offer, but without it.
  const std::vector<Case> cases = {
      {"a young khanate winning at 50 fights on", "khanate", 50, 100, true, std::nullopt},
      {"a khanate at 539 days fights on", "khanate", 30, 539, true, std::nullopt},
      {"after 540 days the khanate settles", "khanate", 50, 540, true, true},
      {"at 70 the khanate settles", "khanate", 70, 100, true, true},
      {"a kingdom settles at once", "feudal_monarchy", 50, 100, true, true},
      {"below 45 no vassal", "feudal_monarchy", 44, 100, true, false},
      {"not twice as strong: no vassal", "feudal_monarchy", 50, 100, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    MedievalPeaceWorld w;
    GameState& s = w.sim.state;
    CountryState& khan = w.country(MedievalPeaceWorld::kKhan);
    khan.government = k.government;
    khan.personality = AiPersonality::expansionist;
    // This reserve is the whole difference between a strong planner and one that is not twice as
    // strong as its foe.
    if (k.strong) khan.depot[UnitType::infantry] = 500000;
    War war;
    war.id = kWarId;
    war.attackers = {MedievalPeaceWorld::kKhan};
    war.defenders = {MedievalPeaceWorld::kFoe};
    war.startDay = kToday - k.age;
    war.score = k.score;
    // The list takes a copy, so the age and score must be set before this line.
    s.wars.push_back(war);
    w.sim.ai()._peace(MedievalPeaceWorld::kKhan);
    const Proposal* sent = nullptr;
    // The pointer refers into the proposal list and stays valid because nothing is added to the
    // list after the decision.
    for (const Proposal& pr : s.proposals)
      if (pr.to == MedievalPeaceWorld::kFoe) sent = &pr;
    if (!k.vassal) {
      EXPECT_EQ(sent, nullptr);
      continue;
    }
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->payload.at("vassal").as_bool(), *k.vassal);
    // Nothing is occupied here: a vassal demand names the vassalage, not reparations of nothing.
    if (*k.vassal) {
      EXPECT_EQ(sent->body,
                "تطالب " + s.nameOf(MedievalPeaceWorld::kKhan) + " بـالتبعية السياسية مقابل إنهاء الحرب.");
    }
  }
}

// ---- intelligence -------------------------------------------------------------------------------

struct IntelWorld : AiWorld {
  IntelWorld() {
    sim.state.day = kToday;
    // Money and cyber level are the same in all rows, which leaves the gate, the candidates and
    // the pick to decide the outcome.
    country(kMe).treasury = 1e6;
    country(kMe).tech[TechBranch::cyber] = 5;
  }
  std::vector<IntelOp> opsOfMe() const {
    std::vector<IntelOp> out;
    // Operations of other countries are left out, so they cannot disturb the count.
    for (const IntelOp& op : sim.state.intelOps)
      if (op.owner == kMe) out.push_back(op);
    return out;
  }
};

TEST(AiIntel, OneOperationInAboutEightPassesAgainstAHostileNeighbourOrAnEnemy) {
  struct Case {
    const char* name;
    bool atWar;  // with Sundar, no neighbour of the planner
    bool hostileNeighbour;
    bool gate;
    int kindPick;
    std::optional<IntelOpType> launched;
  };
  // The pick is an index into three kinds, and the three differ by target: index 0 is a network
  // against a hostile neighbour but sabotage against an enemy at war. The first row has both kinds
  // of target available and still launches nothing, because the gate comes first.
  const std::vector<Case> cases = {
      {"the gate fails", true, true, false, 0, std::nullopt},
      {"nobody to spy on", false, false, true, 0, std::nullopt},
      {"a hostile neighbour: a network", false, true, true, 0, IntelOpType::network},
      {"a hostile neighbour: disinformation", false, true, true, 1, IntelOpType::disinformation},
      {"a hostile neighbour: technology", false, true, true, 2, IntelOpType::stealTech},
      {"an enemy: sabotage", true, false, true, 0, IntelOpType::sabotage},
      {"an enemy: reconnaissance", true, false, true, 1, IntelOpType::recon},
      {"an enemy: the power grid", true, false, true, 2, IntelOpType::cyberGrid},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    IntelWorld w;
    if (k.atWar) w.addWar(kWarId, {kMe}, {c::sundar});
    if (k.hostileNeighbour) w.relate(kMe, c::kestria, -31);
    // With one candidate the pick of the target takes no draw; each era offers three kinds here.
    w.steer([&](GameRng& r) { return (r.nextDouble() < 0.12) == k.gate && r.nextInt(3) == k.kindPick; });
    // The decision has to draw in the order the steering tried out: first a real number against
    // 0.12, then one of three kinds. A further draw in between would shift the pick.
    w.ai()._intel(kMe);
    const std::vector<IntelOp> ops = w.opsOfMe();
    if (!k.launched) {
      EXPECT_TRUE(ops.empty());
      continue;
    }
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type, *k.launched);
    EXPECT_EQ(ops[0].target, k.atWar ? c::sundar : c::kestria);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::test
