// The computer diplomacy planner on the fixture world: Baltora plans, with
// Arvand and Kestria as its land neighbours and Arvand played by the human.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ai/ai_test_util.h"
#include "engine/core/texts.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/economy/economy_system.h"
#include "engine/war/military_system.h"
#include "model/json_util.h"
#include "rules/goods.h"
#include "rules/units.h"

namespace dravik::test {
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;

constexpr int kMe = c::baltora;
constexpr int kHuman = c::arvand;

struct DiplomacyWorld : AiWorld {
  DiplomacyWorld() { sim.state.day = 100; }
  AiDiplomacy& dip() { return ai().diplomacy(); }
};

// ---- the influence floor and the candidates ---------------------------------------------------

TEST(AiDiplomacy, BelowFifteenInfluenceNothingHappensAtAll) {
  struct Case {
    double influence;
    bool acts;
  };
  for (const Case& k : {Case{14.99, false}, Case{0, false}, Case{15, true}}) {
    SCOPED_TRACE(k.influence);
    DiplomacyWorld w;
    w.country(kMe).influence = k.influence;
    // Everything would tempt it: a friendly human neighbour and a friendly computer one.
    w.relate(kMe, kHuman, 80);
    w.relate(kMe, c::kestria, 40);
    const GameRng before = w.sim.state.rng;
    const std::string saved = w.saved();
    w.dip().plan(kMe, 1.0);
    if (k.acts) {
      EXPECT_GT(drawsBetween(before, w.sim.state.rng), 0u);
    } else {
      EXPECT_EQ(drawsBetween(before, w.sim.state.rng), 0u);
      EXPECT_EQ(w.saved(), saved);
    }
  }
}

// With every relation 0, no human and no bloc, each candidate costs no draw, so the
// draws after the four picks show how many candidates were handled: one visit draw each.
TEST(AiDiplomacy, ACandidateDrawnTwiceOrAlsoANeighbourIsHandledOnce) {
  DiplomacyWorld w;
  w.sim.state.player = -1;
  for (int n = 0; n < c::count; ++n)
    if (n != kMe) w.relate(kMe, n, 20);
  // A visit made yesterday refuses a new one, so a candidate costs exactly its visit draw.
  for (int n = 0; n < c::count; ++n) w.sim.state.visits.insertOrAssign(kMe * 1000 + n, w.sim.state.day - 1);
  std::size_t unique = 0;
  w.steer([&](GameRng& g) {
    std::set<int> seen{c::arvand, c::kestria};  // the neighbours always come
    int repeats = 0;
    for (int i = 0; i < 4; ++i) {
      const int n = static_cast<int>(g.nextInt(c::count));
      if (n == kMe) continue;
      if (!seen.insert(n).second) ++repeats;
    }
    unique = seen.size();
    return repeats >= 2;
  });
  const GameRng before = w.sim.state.rng;
  w.dip().plan(kMe, 0);
  // Four picks, one visit draw per distinct candidate, the bloc draw and the founding draw.
  EXPECT_EQ(drawsBetween(before, w.sim.state.rng), 4 + unique + 2);
  EXPECT_LT(unique, 6u);
}

// ---- proposals to the human ---------------------------------------------------------------------

TEST(AiDiplomacy, TowardTheHumanTheFirstFittingProposalAloneGoesOut) {
  struct Case {
    const char* name;
    double relation;
    std::vector<TreatyType> treaties;
    std::string title;  // empty: none
    TreatyType type = TreatyType::freeTrade;
  };
  const std::vector<Case> cases = {
      {"friendly: free trade before the pact",
       60,
       {},
       "بالتورا تقترح اتفاقية تجارة حرة",
       TreatyType::freeTrade},
      {"just above 30: free trade", 30.5, {}, "بالتورا تقترح اتفاقية تجارة حرة", TreatyType::freeTrade},
      {"trading already: the defence pact",
       60,
       {TreatyType::freeTrade},
       "بالتورا تعرض معاهدة دفاع مشترك",
       TreatyType::defensePact},
      {"trading and allied: nothing left", 60, {TreatyType::freeTrade, TreatyType::defensePact}, ""},
      {"30 is not enough for trade", 30, {}, ""},
      {"55 is not enough for a pact", 55, {TreatyType::freeTrade}, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DiplomacyWorld w;
    w.relate(kMe, kHuman, k.relation);
    for (const TreatyType t : k.treaties) signTreaty(w.sim.state, t, kMe, kHuman);
    w.nextDraw(true, 0.25);
    w.dip()._towardHuman(kMe, kHuman);
    const std::vector<const Proposal*> sent = w.proposalsTo(kHuman);
    if (k.title.empty()) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->title, k.title);
    EXPECT_EQ(sent[0]->type, ProposalType::treaty);
    EXPECT_EQ(sent[0]->from, kMe);
    EXPECT_EQ(sent[0]->expires, w.sim.state.day + 30);
    EXPECT_EQ(TreatyDraft::fromJson(sent[0]->payload), (TreatyDraft{k.type, 10, {}}));
  }
}

TEST(AiDiplomacy, NothingTowardTheHumanAtWarOrWithoutTheQuarterChance) {
  {
    DiplomacyWorld w;
    w.relate(kMe, kHuman, 60);
    w.startWar(900, kMe, kHuman);
    const GameRng before = w.sim.state.rng;
    w.dip()._towardHuman(kMe, kHuman);
    EXPECT_EQ(drawsBetween(before, w.sim.state.rng), 0u);
    EXPECT_TRUE(w.sim.state.proposals.empty());
  }
  {
    DiplomacyWorld w;
    w.relate(kMe, kHuman, 60);
    w.nextDraw(false, 0.25);
    w.dip()._towardHuman(kMe, kHuman);
    EXPECT_TRUE(w.sim.state.proposals.empty());
  }
}

TEST(AiDiplomacy, HumanGetsAtMostOneProposalPerPassFromOneComputer) {
  // The human is both a neighbour and often one of the random picks; many passes, one world each.
  int passesWithOne = 0;
  for (std::uint64_t seed = 1; seed <= 120; ++seed) {
    DiplomacyWorld w;
    w.sim.state.rng = GameRng(seed);
    w.relate(kMe, kHuman, 70);
    w.dip().plan(kMe, 1.0);
    const std::size_t n = w.proposalsTo(kHuman).size();
    ASSERT_LE(n, 1u) << seed;
    passesWithOne += static_cast<int>(n);
  }
  // A quarter of the passes, give or take.
  EXPECT_GT(passesWithOne, 15);
  EXPECT_LT(passesWithOne, 50);
}

TEST(AiDiplomacy, SupplyContractForTheFirstGoodInCatalogueOrderThatFits) {
  DiplomacyWorld w;
  w.relate(kMe, kHuman, 10);
  CountryState& me = w.country(kMe);
  CountryState& human = w.country(kHuman);
  const auto g = [](Good good) { return enumIndex(good); };
  // Oil: lacking and sold by the human, but half the demand rounds to nothing.
  me.shortage[g(Good::oil)] = 0.5;
  me.civilDemand[g(Good::oil)] = 0.8;
  human.traded[g(Good::oil)] = -100;
  // Gas: the first that fits, by shortage; coal would fit too, by imports.
  me.shortage[g(Good::gas)] = 0.2;
  me.civilDemand[g(Good::gas)] = 50;
  human.traded[g(Good::gas)] = -100;
  me.traded[g(Good::coal)] = 5;
  me.civilDemand[g(Good::coal)] = 50;
  human.traded[g(Good::coal)] = -100;
  w.nextDraw(true, 0.25);
  w.dip()._towardHuman(kMe, kHuman);

  const std::vector<const Proposal*> sent = w.proposalsTo(kHuman);
  ASSERT_EQ(sent.size(), 1u);
  const Proposal& pr = *sent[0];
  EXPECT_EQ(pr.title, "بالتورا تطلب عقد توريد " + goodDef(Good::gas).name);
  const TreatyDraft d = TreatyDraft::fromJson(pr.payload);
  EXPECT_EQ(d.type, TreatyType::supplyContract);
  EXPECT_EQ(d.years, 3);
  EXPECT_EQ(jsonInt(d.terms.at("seller")), kHuman);
  EXPECT_EQ(d.terms.at("good").as_string(), "gas");
  EXPECT_DOUBLE_EQ(d.terms.at("qty").to_number<double>(), 25);  // min(0.6 x 100, 0.5 x 50)
  const double price = d.terms.at("price").to_number<double>();
  const double market = w.sim.economy().price(Good::gas);
  EXPECT_GE(price, 1.02 * market);
  EXPECT_LE(price, 1.10 * market);
  EXPECT_EQ(pr.body, goodAmount(Good::gas, 25) + " يومياً لمدة 3 سنوات بسعر " +
                         goodUnitPrice(Good::gas, price) + " (أعلى من السوق).");
}

TEST(AiDiplomacy, ArmsSaleOfTheDrawnTypeWithItsCount) {
  struct Case {
    int pick;
    UnitType unit;
    std::int64_t count;
    const char* offered;
  };
  const std::vector<Case> cases = {
      {0, UnitType::fighterGen45, 24, "24 مقاتلة متعددة المهام (جيل 4.5)"},
      {1, UnitType::tankGen4, 24, "24 دبابة قتال حديثة (جيل 4)"},
      {2, UnitType::longRangeAirDefense, 4, "4 بطاريات دفاع بعيدة"},
      {3, UnitType::combatDrone, 24, "24 مسيرة هجومية"},
      {4, UnitType::frigate, 2, "فرقاطتان"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(toName(k.unit));
    DiplomacyWorld w;
    w.relate(kMe, kHuman, 25);
    CountryState& me = w.country(kMe);
    for (const TechBranch b : allValues<TechBranch>()) me.tech[b] = 8;
    me.armsBonus = 5;
    for (const BuildingType f :
         {BuildingType::aircraftFactory, BuildingType::armorFactory, BuildingType::airDefenseFactory,
          BuildingType::droneFactory, BuildingType::shipyard})
      w.sim.state.provinces[p::balCapital].buildings.push_back(BuildingInstance{f, 3, 1});
    w.steer(
        [&](GameRng& r) { return r.nextDouble() < 0.25 && r.nextDouble() < 0.3 && r.nextInt(5) == k.pick; });
    w.dip()._towardHuman(kMe, kHuman);

    const std::vector<const Proposal*> sent = w.proposalsTo(kHuman);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->type, ProposalType::armsSale);
    EXPECT_EQ(sent[0]->title, "بالتورا تعرض صفقة سلاح");
    EXPECT_EQ(sent[0]->payload.at("unit").as_string(), toName(k.unit));
    EXPECT_EQ(jsonInt(sent[0]->payload.at("count")), k.count);
    EXPECT_EQ(sent[0]->body, std::string(k.offered) + " بقيمة " +
                                 wholeNumber(w.sim.military().armsPrice(k.unit, k.count)) +
                                 " مليون دولار مع التدريب والصيانة.");
  }
}

TEST(AiDiplomacy, ArmsDrawThatWinsEndsThePassEvenWhenNothingCanBeMade) {
  // Nothing can be produced without factories; the threat that would follow never comes.
  DiplomacyWorld w;
  w.relate(kMe, kHuman, 25);
  w.steer([](GameRng& r) { return r.nextDouble() < 0.25 && r.nextDouble() < 0.3; });
  const GameRng before = w.sim.state.rng;
  w.dip()._towardHuman(kMe, kHuman);
  EXPECT_TRUE(w.sim.state.proposals.empty());
  EXPECT_EQ(drawsBetween(before, w.sim.state.rng), 3u);  // the gate, the sale and the pick
}

TEST(AiDiplomacy, ExpansionistThreatensAWeakerHostileHuman) {
  struct Case {
    const char* name;
    AiPersonality personality;
    bool claim;
    std::string body;  // empty: no threat
  };
  const std::vector<Case> cases = {
      {"with a claim: 1 % of the GDP", AiPersonality::expansionist, true,
       "تطالب بالتورا بتعويض قدره 2000 مليون دولار وإلا ستلجأ للقوة."},
      {"without one: half of that", AiPersonality::expansionist, false,
       "تطالب بالتورا بوقف \"الاستفزازات\" ودفع 1000 مليون دولار، وتلوّح بالتصعيد."},
      {"a trader never threatens", AiPersonality::trader, true, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DiplomacyWorld w;
    w.relate(kMe, kHuman, -50);
    w.country(kMe).personality = k.personality;
    w.country(kHuman).gdp = 200000;
    w.arm(kMe, 500000);
    if (k.claim) w.country(kMe).casusBelli[kHuman] = w.sim.state.day + 10;
    w.nextDraw(true, 0.25);
    w.dip()._towardHuman(kMe, kHuman);
    const std::vector<const Proposal*> sent = w.proposalsTo(kHuman);
    if (k.body.empty()) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->type, ProposalType::threat);
    EXPECT_EQ(sent[0]->title, "إنذار من بالتورا");
    EXPECT_EQ(sent[0]->body, k.body);
    EXPECT_EQ(sent[0]->expires, w.sim.state.day + 20);
    EXPECT_DOUBLE_EQ(sent[0]->payload.at("amount").to_number<double>(), k.claim ? 2000 : 1000);
  }
}

// ---- computer partners, sanctions and blocs ---------------------------------------------------

TEST(AiDiplomacy, SanctionsAHatedNeighbourUnlessATrader) {
  struct Case {
    AiPersonality personality;
    double relation;
    bool sanctions;
  };
  for (const Case& k : {Case{AiPersonality::expansionist, -70, true}, Case{AiPersonality::trader, -70, false},
                        Case{AiPersonality::expansionist, -65, false}}) {
    SCOPED_TRACE(toName(k.personality));
    DiplomacyWorld w;
    w.sim.state.player = -1;
    w.country(kMe).personality = k.personality;
    w.relate(kMe, c::kestria, k.relation);
    // Relations of 0 elsewhere cost no draws: the sanction draw is the fifth.
    w.steer([](GameRng& r) {
      for (int i = 0; i < 4; ++i) r.nextInt(c::count);
      return r.nextDouble() < 0.08;
    });
    w.dip().plan(kMe, 0);
    const std::vector<std::int64_t>* by = w.sim.state.sanctions.get(c::kestria);
    const bool sanctioned = by && std::find(by->begin(), by->end(), kMe) != by->end();
    EXPECT_EQ(sanctioned, k.sanctions);
  }
}

TEST(AiDiplomacy, AppliesOnlyToBlocsOfAtMostFortyMembers) {
  // The bloc is led by the human, so an application waits in its list for an answer.
  for (const std::size_t members : {std::size_t{40}, std::size_t{41}}) {
    SCOPED_TRACE(members);
    DiplomacyWorld w;
    w.sim.state.player = c::arvand;
    for (int n = 0; n < c::count; ++n)
      if (n != kMe) w.relate(kMe, n, 90);
    // Friendly ties make visits tempting; a visit yesterday refuses them without a draw.
    for (int n = 0; n < c::count; ++n) w.sim.state.visits.insertOrAssign(kMe * 1000 + n, w.sim.state.day - 1);
    signTreaty(w.sim.state, TreatyType::freeTrade, kMe, c::kestria);
    Bloc bloc;
    bloc.id = "b1";
    bloc.name = "تكتل الشمال";
    bloc.kind = "economic";
    bloc.leader = c::arvand;
    for (std::size_t i = 0; i < members; ++i) bloc.members.push_back(i % 2 == 0 ? c::arvand : c::kestria);
    w.sim.state.blocs.push_back(bloc);
    ASSERT_GT(w.sim.diplomacy().blocJoinChance(w.sim.state.blocs[0], kMe), 0.6);
    // Find passes whose bloc draws fall right, by running each seed on a copy of the world.
    bool applied = false;
    for (std::uint64_t seed = 1; seed <= 400 && !applied; ++seed) {
      GameState copy = w.sim.state;
      copy.rng = GameRng(seed);
      Sim t(std::move(copy), nullptr);
      t.ai().diplomacy().plan(kMe, 0);
      applied = !t.state.blocs[0].applicants.empty();
    }
    EXPECT_EQ(applied, members <= 40);
  }
}

TEST(AiDiplomacy, FoundsABlocOnlyOfflineAndWhenRankedInTheTopThirty) {
  struct Case {
    const char* name;
    bool online;
    std::int64_t rank;
    AiPersonality personality;
    double influence;
    bool founds;
  };
  const std::vector<Case> cases = {
      {"superpower ranked 5", false, 5, AiPersonality::superpower, 200, true},
      {"mediator ranked 30", false, 30, AiPersonality::mediator, 200, true},
      {"online round", true, 5, AiPersonality::superpower, 200, false},
      {"unranked", false, 0, AiPersonality::superpower, 200, false},
      {"ranked 31", false, 31, AiPersonality::superpower, 200, false},
      {"an expansionist", false, 5, AiPersonality::expansionist, 200, false},
      {"influence of 150", false, 5, AiPersonality::superpower, 150, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DiplomacyWorld w;
    GameState& s = w.sim.state;
    s.player = -1;
    s.settings.online = k.online;
    CountryState& me = w.country(kMe);
    me.rank = k.rank;
    me.personality = k.personality;
    me.influence = k.influence;
    // Arvand is a friend worth inviting (a treaty already in place, so no draw for it); Kestria is not.
    w.relate(kMe, c::arvand, 70);
    signTreaty(s, TreatyType::freeTrade, kMe, c::arvand);
    // Four picks, the bloc draw, then founding (below 0.0008) and the kind (economic).
    w.steer([](GameRng& r) {
      for (int i = 0; i < 4; ++i) r.nextInt(c::count);
      r.nextDouble();
      return r.nextDouble() < 0.0008 && r.nextDouble() < 0.5;
    });
    w.dip().plan(kMe, 0);
    if (!k.founds) {
      EXPECT_TRUE(s.blocs.empty());
      continue;
    }
    ASSERT_EQ(s.blocs.size(), 1u);
    EXPECT_EQ(s.blocs[0].name, "منتدى بالتورا للتعاون");
    EXPECT_EQ(s.blocs[0].kind, "economic");
    EXPECT_EQ(s.blocs[0].leader, kMe);
    EXPECT_DOUBLE_EQ(me.influence, k.influence - 50);
  }
}

TEST(AiDiplomacy, ANewBlocInvitesTheFriendlyNeighbours) {
  DiplomacyWorld w;
  GameState& s = w.sim.state;
  s.player = c::arvand;
  CountryState& me = w.country(kMe);
  me.rank = 3;
  me.personality = AiPersonality::superpower;
  me.influence = 300;
  w.relate(kMe, c::arvand, 70);
  signTreaty(s, TreatyType::freeTrade, kMe, c::arvand);
  signTreaty(s, TreatyType::defensePact, kMe, c::arvand);
  // Arvand, the human, is always a candidate and takes its quarter draw; then bloc, founding
  // and a military kind.
  w.steer([](GameRng& r) {
    for (int i = 0; i < 4; ++i) r.nextInt(c::count);
    if (r.nextDouble() < 0.25) return false;
    r.nextDouble();
    return r.nextDouble() < 0.0008 && r.nextDouble() >= 0.5;
  });
  w.dip().plan(kMe, 0);
  ASSERT_EQ(s.blocs.size(), 1u);
  EXPECT_EQ(s.blocs[0].name, "تحالف بالتورا الدفاعي");
  EXPECT_EQ(s.blocs[0].kind, "military");
  const std::vector<const Proposal*> sent = w.proposalsTo(c::arvand);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->type, ProposalType::joinBloc);
  EXPECT_EQ(sent[0]->payload.at("bloc").as_string(), s.blocs[0].id);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::test
