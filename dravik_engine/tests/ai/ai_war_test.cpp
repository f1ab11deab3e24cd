// The computer war decision on the fixture world: Baltora plans, with Arvand
// (the human) and Kestria as its land neighbours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ai_test_util.h"
#include "engine/ai/ai_war.h"
#include "engine/war/military_system.h"

namespace dravik::test {
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;

constexpr int kMe = c::baltora;
constexpr std::int64_t kToday = 400;

struct WarPlanWorld : AiWorld {
  WarPlanWorld() {
    sim.state.day = kToday;
    country(kMe).personality = AiPersonality::expansionist;
    arm(kMe, 200000);
  }
  /// The first draw falls under the expansionist's targeting chance.
  void tempted() {
    steer([](GameRng& r) { return r.nextDouble() < 0.08; });
  }
  /// A war long over between two countries far from the planner.
  void pastWar(std::int64_t id, std::int64_t startDay, int attacker = c::sundar) {
    War& w = addWar(id, {attacker}, {c::mirel});
    w.startDay = startDay;
    w.active = false;
    w.endDay = startDay + 1;
  }
  std::optional<int> target() { return country(kMe).aiTarget; }
};

TEST(AiWar, WarsOfTheLastYearStartedByComputersCount) {
  struct Case {
    const char* name;
    std::int64_t startsAgo;
    int attacker;
    int counted;
  };
  const std::vector<Case> cases = {
      {"364 days ago", 364, c::sundar, 1},
      {"365 days ago", 365, c::sundar, 0},
      {"today", 0, c::sundar, 1},
      {"started by the human", 10, c::arvand, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    WarPlanWorld w;
    w.pastWar(900, kToday - k.startsAgo, k.attacker);
    EXPECT_EQ(aiWarsThisYear(w.sim.state), k.counted);
  }
}

TEST(AiWar, TheYearlyCapOfTheDifficultyStopsNewTargets) {
  struct Case {
    Difficulty difficulty;
    int warsThisYear;
    bool targets;
  };
  const std::vector<Case> cases = {
      {Difficulty::easy, 0, true},      {Difficulty::easy, 1, false},      {Difficulty::normal, 1, true},
      {Difficulty::normal, 2, false},   {Difficulty::hard, 2, true},       {Difficulty::hard, 3, false},
      {Difficulty::nightmare, 3, true}, {Difficulty::nightmare, 4, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(toName(k.difficulty)) + " " + std::to_string(k.warsThisYear));
    WarPlanWorld w;
    w.sim.state.difficulty = k.difficulty;
    w.relate(kMe, c::kestria, -50);
    for (int i = 0; i < k.warsThisYear; ++i) w.pastWar(900 + i, kToday - 30 * i);
    w.tempted();
    w.ai()._war(kMe);
    EXPECT_EQ(w.target() == c::kestria, k.targets);
    EXPECT_EQ(w.target().has_value(), k.targets);
  }
}

TEST(AiWar, APendingTargetIsDeclaredEvenAtTheCapAndAtWar) {
  WarPlanWorld w;
  w.sim.state.difficulty = Difficulty::easy;
  w.pastWar(900, kToday - 5);
  w.addWar(901, {kMe}, {c::sundar});  // already fighting elsewhere
  w.country(kMe).aiTarget = c::kestria;
  w.country(kMe).aiPrep = kToday;
  w.country(kMe).casusBelli[c::kestria] = kToday + 300;
  w.ai()._war(kMe);
  EXPECT_FALSE(w.target());
  const War* declared = w.sim.state.warBetween(kMe, c::kestria);
  ASSERT_NE(declared, nullptr);
  EXPECT_EQ(declared->leaderA(), kMe);
  EXPECT_EQ(declared->goal, WarGoalType::annexProvinces);
  EXPECT_TRUE(declared->justified);
}

TEST(AiWar, NoNewTargetWhileAtWar) {
  WarPlanWorld w;
  w.relate(kMe, c::kestria, -50);
  w.addWar(901, {kMe}, {c::sundar});
  w.tempted();
  const GameRng before = w.sim.state.rng;
  w.ai()._war(kMe);
  EXPECT_FALSE(w.target());
  EXPECT_EQ(drawsBetween(before, w.sim.state.rng), 0u);
}

TEST(AiWar, RelationAboveMinusFifteenNeedsAClaim) {
  struct Case {
    double relation;
    bool claim;
    bool chosen;
  };
  for (const Case& k :
       {Case{-14.9, false, false}, Case{-15, false, true}, Case{60, true, true}, Case{60, false, false}}) {
    SCOPED_TRACE(std::to_string(k.relation) + (k.claim ? " with a claim" : ""));
    WarPlanWorld w;
    w.relate(kMe, c::kestria, k.relation);
    if (k.claim) w.country(kMe).casusBelli[c::kestria] = kToday + 50;
    w.tempted();
    w.ai()._war(kMe);
    EXPECT_EQ(w.target() == c::kestria, k.chosen);
  }
}

TEST(AiWar, TheDifficultyWeighsAHumanVictim) {
  // Both neighbours are powerless, so the relation alone sets their scores apart.
  struct Case {
    Difficulty difficulty;
    double humanRelation;
    double otherRelation;
    int chosen;
  };
  const std::vector<Case> cases = {
      {Difficulty::normal, -50, -40, c::arvand},    {Difficulty::easy, -50, -40, c::kestria},
      {Difficulty::normal, -30, -50, c::kestria},   {Difficulty::hard, -30, -50, c::arvand},
      {Difficulty::nightmare, -30, -50, c::arvand},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(toName(k.difficulty)) + " " + std::to_string(k.humanRelation));
    WarPlanWorld w;
    w.sim.state.difficulty = k.difficulty;
    w.relate(kMe, c::arvand, k.humanRelation);
    w.relate(kMe, c::kestria, k.otherRelation);
    w.tempted();
    w.ai()._war(kMe);
    EXPECT_EQ(w.target(), k.chosen);
  }
}

TEST(AiWar, ANuclearNeighbourIsKeptOnlyOnATenthChance) {
  for (const bool daring : {true, false}) {
    SCOPED_TRACE(daring);
    WarPlanWorld w;
    w.relate(kMe, c::kestria, -50);
    w.country(c::kestria).warheads = 3;
    w.steer([daring](GameRng& r) { return r.nextDouble() < 0.08 && (r.nextDouble() < 0.1) == daring; });
    w.ai()._war(kMe);
    EXPECT_EQ(w.target() == c::kestria, daring);
  }
}

TEST(AiWar, AnUnsettledCountryDoesNotLookForAWar) {
  struct Case {
    const char* name;
    double stability, approval, gdp, debt;
    bool targets;
  };
  const std::vector<Case> cases = {
      {"settled", 40, 35, 1000, 1800, true},
      {"unstable", 39.9, 60, 0, 0, false},
      {"unpopular", 60, 34.9, 0, 0, false},
      {"indebted", 60, 60, 1000, 1801, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    WarPlanWorld w;
    CountryState& me = w.country(kMe);
    me.stability = k.stability;
    me.approval = k.approval;
    me.gdp = k.gdp;
    me.debt = k.debt;
    w.relate(kMe, c::kestria, -50);
    w.tempted();
    w.ai()._war(kMe);
    EXPECT_EQ(w.target().has_value(), k.targets);
  }
}

TEST(AiWar, TargetingPreparesTheWarAndWarnsAHumanVictim) {
  WarPlanWorld w;
  w.relate(kMe, c::arvand, -60);
  w.tempted();
  w.ai()._war(kMe);
  ASSERT_EQ(w.target(), c::arvand);
  const CountryState& me = w.country(kMe);
  EXPECT_GE(me.aiPrep, kToday + 30);
  EXPECT_LE(me.aiPrep, kToday + 59);
  EXPECT_EQ(me.casusBelli.valueOr(c::arvand, 0), kToday + 400);
  ASSERT_FALSE(w.sim.state.news.empty());
  const NewsItem& news = w.sim.state.news.front();
  EXPECT_EQ(news.titleAr, "حشود عسكرية لـبالتورا قرب حدود أرفاند");
  EXPECT_EQ(news.bodyAr, "تقارير عن تصعيد إعلامي وتحركات مدرعة.");
  EXPECT_EQ(news.kind, NewsKind::military);
  EXPECT_EQ(news.importance, 3);
  EXPECT_EQ(news.countries, (std::vector<std::int64_t>{kMe, c::arvand}));
  ASSERT_EQ(w.sim.notices.size(), 1u);
  EXPECT_EQ(w.sim.notices[0].text, "استخباراتنا: بالتورا تحشد قواتها على حدودنا!");
  EXPECT_EQ(w.sim.notices[0].kind, NoticeKind::danger);
  EXPECT_TRUE(w.sim.notices[0].pause);
  EXPECT_EQ(w.sim.notices[0].topic,
            std::optional<std::string>("war"));  // its pause follows the military switch
  EXPECT_FALSE(w.sim.notices[0].alert);
}

TEST(AiWar, ABuildUpAgainstAComputerIsNewsOnlyWhereThePlayerSeesIt) {
  struct Case {
    const char* name;
    int player;
    double knows;
    bool news;
  };
  const std::vector<Case> cases = {
      {"the player borders the planner", c::arvand, 0, true},
      {"a distant player who knows it well", c::mirel, 31, true},
      {"a distant player who barely knows it", c::mirel, 30, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    WarPlanWorld w;
    w.sim.state.player = k.player;
    w.sim.state.setKnows(k.player, kMe, k.knows);
    w.relate(kMe, c::kestria, -50);
    w.country(kMe).casusBelli[c::kestria] = kToday + 5;  // a claim held already is not renewed
    w.tempted();
    w.ai()._war(kMe);
    ASSERT_EQ(w.target(), c::kestria);
    EXPECT_EQ(w.country(kMe).casusBelli.valueOr(c::kestria, 0), kToday + 5);
    EXPECT_EQ(w.sim.state.news.size(), k.news ? 1u : 0u);
    if (k.news) {
      EXPECT_EQ(w.sim.state.news.front().importance, 1);
    }
    EXPECT_TRUE(w.sim.notices.empty());
  }
}

TEST(AiWar, OnTheDayTheWarIsDeclaredOrDropped) {
  struct Case {
    const char* name;
    std::int64_t prepDay;
    bool strongFriend;  // the target's pact partner outweighs the planner
    bool truce;         // a non-aggression treaty now protects the target
    bool declared;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"preparation goes on", kToday + 1, false, false, false, true},
      {"the day has come", kToday, false, false, true, false},
      {"a superior coalition calls it off", kToday, true, false, false, false},
      {"the target can no longer be attacked", kToday + 10, false, true, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    WarPlanWorld w;
    CountryState& me = w.country(kMe);
    me.aiTarget = c::kestria;
    me.aiPrep = k.prepDay;
    if (k.strongFriend) {
      w.arm(c::sundar, 2'000'000);
      signTreaty(w.sim.state, TreatyType::defensePact, c::kestria, c::sundar);
    }
    if (k.truce) signTreaty(w.sim.state, TreatyType::nonAggression, kMe, c::kestria);
    const GameRng before = w.sim.state.rng;
    w.ai()._war(kMe);
    EXPECT_EQ(w.sim.state.warBetween(kMe, c::kestria) != nullptr, k.declared);
    EXPECT_EQ(me.aiTarget.has_value(), k.kept);
    if (!k.declared) {
      EXPECT_EQ(drawsBetween(before, w.sim.state.rng), 0u);
    }
  }
}

TEST(AiWar, CoalitionRatioCountsPactsAndMilitaryBlocs) {
  WarPlanWorld w;
  GameState& s = w.sim.state;
  w.arm(c::arvand, 30000);
  w.arm(c::kestria, 20000);
  w.arm(c::sundar, 40000);
  w.arm(c::mirel, 10000);
  signTreaty(s, TreatyType::defensePact, kMe, c::mirel);
  signTreaty(s, TreatyType::defensePact, c::kestria, c::arvand);
  for (const char* kind : {"military", "comprehensive", "economic"}) {
    Bloc b;
    b.id = kind;
    b.name = kind;
    b.kind = kind;
    b.members = {c::kestria, c::sundar};
    s.blocs.push_back(b);
  }
  const MilitarySystem& m = w.sim.military();
  const auto np = [&m](int i) { return m.nationalPower(i); };
  // Sundar counts once for each of the two military kinds; the economic bloc not at all.
  const double expected = (np(kMe) + 1 + 0.3 * np(c::mirel)) /
                          (np(c::kestria) + 1 + 0.6 * np(c::arvand) + 2 * 0.25 * np(c::sundar));
  EXPECT_GT(np(c::sundar), 0);
  EXPECT_DOUBLE_EQ(aiCoalitionRatio(w.sim, kMe, c::kestria), expected);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::test
