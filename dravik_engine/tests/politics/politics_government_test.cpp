// The monthly step of politics (factions, elections, coups), laws, budget lines
// and the single player's way on after the government falls.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "data/world_atlas.h"
#include "engine/politics/names.h"
#include "model/enum_table.h"
#include "politics/politics_test_util.h"
#include "rules/laws.h"
#include "support/command_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;

using test::PoliticsWorld;

constexpr std::int64_t kToday = 400;
// Counted as 4 * 365 = 1460 days with no leap day, so a vote held on day 400 puts the next one on
// day 1860.
constexpr std::int64_t kFourYears = 4 * 365;

/// The first seed whose next two draws pass `want`, set as the world's generator.
void seedWhere(GameState& s, const std::function<bool(double, double)>& want) {
  // The search has no upper bound, so `want` must accept some pair of draws or the loop never
  // ends. The same seed is found on every run, which keeps the tests repeatable.
  for (std::uint64_t seed = 1;; ++seed) {
    GameRng r(seed);
    const double first = r.nextDouble();
    const double second = r.nextDouble();
    if (want(first, second)) {
      // `r` has already used up the two draws that were checked, so a fresh generator from the
      // same seed is stored. The monthly step then meets `first` and `second` as its own first two
      // draws, as long as nothing else draws before them.
      s.rng = GameRng(seed);
      return;
    }
  }
}

/// Only `country` votes this month; the others' elections lie far ahead.
void electionDue(PoliticsWorld& w, int country) {
  w.s().day = kToday;
  // This overwrites the date of every country, so a test that wants a second vote, or another date
  // for its own country, has to set it after calling this helper.
  for (CountryState& c : w.s().countries) c.election = kToday + 1000;
  w.country(country).election = kToday;
}

/// A government open to a coup: legitimacy 20, and military support of 5 that
/// the monthly faction step leaves where it is (no defence line, readiness 0,
/// at peace: the target is 5).
void shakyGovernment(CountryState& c, double stability) {
  c.budget.clear();
  c.readiness = 0;
  c.factions[enumIndex(Faction::military)] = 5;
  c.legitimacy = 20;
  c.stability = stability;
}

/// A notice as Sim::notify queues it for the country.
SimNotice to(int country, SimNotice notice) {
  notice.country = country;
  return notice;
}

// The logistic curve the tests expect for a government's chance to win. Approval 45 with
// legitimacy 50 gives exactly 0.5. Seven points of approval weigh as much as forty of legitimacy:
// approval 59 gives an exponent of 14 / 7 = 2 and a chance of 0.8808.
double winChance(double approval, double legitimacy) {
  return 1 / (1 + std::exp(-((approval - 45) / 7 + (legitimacy - 50) / 40)));
}

// ---- factions -----------------------------------------------------------------------------------

TEST(PoliticsFactions, EachMovesAQuarterOfTheWayToItsTarget) {
  struct Case {
    const char* name;
    std::function<void(GameState&, CountryState&)> edit;
    Faction faction;
    double target;
  };
  const auto law = [](CountryState& c, const char* id, int option) { c.laws.insertOrAssign(id, option); };
  const Case cases[] = {
      {"military at peace",
       [](GameState&, CountryState& c) { c.budget.insertOrAssign(BudgetLine::defense, 0.02); },
       Faction::military, 24 + 30 + 15},
      {"military at war",
       [](GameState& s, CountryState& c) {
         c.budget.insertOrAssign(BudgetLine::defense, 0.02);
         War w;
         w.attackers = {c.index};
         w.defenders = {fc::baltora};
         s.wars.push_back(w);
       },
       Faction::military, 24 + 30 + 15 + 5},
      {"business under low taxes, open trade",
       [&](GameState&, CountryState& c) {
         law(c, "taxes", 0);
         law(c, "trade", 2);
       },
       Faction::business, 8 + 50 + 10 + 8 - 5},
      {"business under high taxes", [&](GameState&, CountryState& c) { law(c, "taxes", 2); },
       Faction::business, 8 + 50 - 15 - 5},
      {"workers without subsidies", [&](GameState&, CountryState& c) { law(c, "subsidies", 0); },
       Faction::workers, 50 - 3 + 5 - 12},
      {"farmers hungry, protected, subsidised",
       [&](GameState&, CountryState& c) {
         c.shortage[enumIndex(Good::food)] = 0.5;
         law(c, "subsidies", 2);
         law(c, "trade", 0);
       },
       Faction::farmers, 50 - 20 + 8 + 8},
      {"youth under conscription and a free press",
       [&](GameState&, CountryState& c) {
         law(c, "conscription", 2);
         law(c, "press", 2);
       },
       Faction::youth, 50 - 4 + 6 + 8 - 10},
      {"youth under a muzzled press", [&](GameState&, CountryState& c) { law(c, "press", 0); },
       Faction::youth, 50 - 4 + 6 - 10},
      {"technocrats capped at 100",
       [](GameState&, CountryState& c) { c.tech.insertOrAssign(TechBranch::economy, 90); },
       Faction::technocrats, 100},
      {"traditional under a free press", [&](GameState&, CountryState& c) { law(c, "press", 2); },
       Faction::traditional, 47 + 10},
      {"traditional under a muzzled press", [&](GameState&, CountryState& c) { law(c, "press", 0); },
       Faction::traditional, 55 + 10 + 5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PoliticsWorld w;
    CountryState& c = w.country(fc::kestria);
    // The fixture's own budget lines are dropped first, so only the two shares set here and the
    // ones a case adds can enter the targets.
    c.budget.clear();
    c.budget.insertOrAssign(BudgetLine::social, 0.02);
    c.budget.insertOrAssign(BudgetLine::education, 0.02);
    c.growth = 0.02;
    c.unemployment = 0.06;
    c.corruption = 30;
    c.stability = 60;
    c.readiness = 80;
    // The edit runs after the common figures are set, so a case can override them, and before the
    // monthly step that reads them.
    k.edit(w.s(), c);
    w.politics().monthly();
    // The cap applies to the target, not to the result: the technocrats aim at 100 and reach 55 +
    // 45 * 0.25 = 66.25 after one step.
    EXPECT_NEAR(c.factions[enumIndex(k.faction)], 55 + (k.target - 55) * 0.25, 1e-9);
  }
}

// ---- elections ----------------------------------------------------------------------------------

TEST(PoliticsElections, TheFirstMonthlyStepOnlySchedulesTheVote) {
  PoliticsWorld w;
  w.s().day = 31;
  w.country(fc::baltora).government = "absolute_monarchy";
  // A copy of the generator, compared after the step to show that scheduling a vote takes no draw.
  // The coup tests build on this, since their two draws must be the first ones of the step.
  const GameRng before = w.s().rng;
  w.politics().monthly();
  EXPECT_EQ(w.country(fc::kestria).election, 31 + kFourYears);
  EXPECT_EQ(w.country(fc::baltora).election, -1);  // a form without elections
  EXPECT_EQ(w.s().rng.state, before.state);

  PoliticsWorld online;
  online.s().settings.online = true;
  electionDue(online, fc::kestria);
  // With approval 0 a vote held here would almost surely be lost, and a vote that is held moves
  // the date on by four years. The unchanged date and approval below rule out both.
  online.country(fc::kestria).approval = 0;
  online.politics().monthly();
  EXPECT_EQ(online.country(fc::kestria).election, kToday);  // never held online
  EXPECT_EQ(online.country(fc::kestria).approval, 0);
}

// Compares each single vote with a prediction made from the same seed, then the share of wins over
// 300 seeds with the chance itself. The first check pins the exact draw and comparison, the second
// the overall rate.
TEST(PoliticsElections, TheGovernmentWinsWithTheLogisticChance) {
  struct Case {
    double approval;
    double chance;
  };
  EXPECT_DOUBLE_EQ(winChance(45, 50), 0.5);
  EXPECT_NEAR(winChance(59, 50), 0.8808, 0.0001);
  for (const Case& k : {Case{45, 0.5}, Case{59, winChance(59, 50)}}) {
    int wins = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
      PoliticsWorld w;
      electionDue(w, fc::baltora);
      w.country(fc::baltora).approval = k.approval;
      w.country(fc::baltora).legitimacy = 50;
      w.s().rng = GameRng(seed);
      // The prediction draws from a copy, so the world's generator still has its first draw left
      // for the vote.
      GameRng draw = w.s().rng;
      const bool expected = draw.nextDouble() < k.chance;
      w.politics().monthly();
      // A win leaves approval as it was, while a loss resets it to 55. Neither 45 nor 59 equals
      // 55, so the exact comparison tells the two results apart.
      const bool won = w.country(fc::baltora).approval == k.approval;
      ASSERT_EQ(won, expected) << "seed " << seed;
      wins += won;
      EXPECT_EQ(w.country(fc::baltora).election, kToday + kFourYears);
    }
    // One standard deviation at a chance of 0.5 is about 0.029 over 300 votes, so 0.08 leaves room
    // for chance. The seeds are fixed, so the result does not vary between runs.
    EXPECT_NEAR(wins / 300.0, k.chance, 0.08);
  }
}

TEST(PoliticsElections, AComputerGovernmentThatLosesMakesWay) {
  int changed = 0;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    PoliticsWorld w;
    electionDue(w, fc::baltora);
    w.country(fc::kestria).election = kToday;
    // The approval term alone is (-100 - 45) / 7, about -20.7, which leaves a chance of roughly
    // one in a billion.
    for (int i : {fc::baltora, fc::kestria}) w.country(i).approval = -100;  // always loses
    w.country(fc::baltora).personality = AiPersonality::mediator;
    w.country(fc::kestria).personality = AiPersonality::trader;
    w.s().rng = GameRng(seed);
    w.politics().monthly();
    const CountryState& c = w.country(fc::baltora);
    ASSERT_FALSE(c.leader.empty());
    // `rfind` with position 0 tests only the start of the string, so this says that a leader who
    // comes in by election does not carry the general's title that a junta leader gets.
    EXPECT_NE(c.leader.rfind("الجنرال ", 0), 0u);
    EXPECT_EQ(c.legitimacy, 70);
    EXPECT_EQ(c.approval, 55);
    changed += c.personality != AiPersonality::mediator;
    // Kestria starts as a trader and also changes government in each round, so it would show a
    // drawn mediator. As that personality is not drawn, every redraw for baltora gives something
    // other than its starting value, and `changed` misses none of them.
    ASSERT_NE(w.country(fc::kestria).personality, AiPersonality::mediator);  // never drawn
    if (seed == 1) {
      // The newest item stands first in the list, so the country that voted last has index 0 and
      // baltora index 1.
      const NewsItem& news = w.s().news[1];  // kestria voted after baltora
      EXPECT_EQ(news.titleAr, "تغيير الحكومة في " + w.s().nameOf(fc::baltora) + ": فوز " + c.leader);
      EXPECT_EQ(news.kind, NewsKind::politics);
      EXPECT_EQ(news.importance, 1);
      EXPECT_EQ(news.countries, std::vector<std::int64_t>{fc::baltora});
      EXPECT_TRUE(news.bodyAr.empty());
    }
  }
  // 60 changes are expected, with a standard deviation of about 6.5, so the limits lie some three
  // deviations away on either side.
  EXPECT_GT(changed, 40);  // a 30% chance in 200 votes
  EXPECT_LT(changed, 80);
}

TEST(PoliticsElections, ThePlayerHearsOfTheVoteInTheLastMonth) {
  // The warning covers 1 to 31 days ahead. 31 is the last value that still warns and 32 the first
  // that stays silent, which checks the limit from both sides.
  for (std::int64_t ahead : {1, 31, 32}) {
    SCOPED_TRACE(ahead);
    PoliticsWorld w;
    electionDue(w, fc::arvand);
    w.country(fc::arvand).election = kToday + ahead;
    // A half in the last place shows the rounding: 59.5 must read as 60% in the notice.
    w.country(fc::arvand).approval = 59.5;
    w.politics().monthly();
    if (ahead > 31) {
      EXPECT_TRUE(w.sim.notices.empty());
      continue;
    }
    ASSERT_EQ(w.sim.notices.size(), 1u);
    EXPECT_EQ(w.sim.notices[0], to(fc::arvand, SimNotice(NoticeKind::warning, "الانتخابات الوطنية بعد " +
                                                                                  std::to_string(ahead) +
                                                                                  " يوماً — نسبة الرضا 60%")));
  }
}

TEST(PoliticsElections, APlayerWhoWinsGainsLegitimacy) {
  PoliticsWorld w;
  electionDue(w, fc::arvand);
  w.country(fc::arvand).approval = 90;
  // 95 + 12 would be 107, so the expected 100 shows that the gain is capped, although the notice
  // still names the full +12.
  w.country(fc::arvand).legitimacy = 95;
  seedWhere(w.s(), [](double vote, double) { return vote < winChance(90, 95); });
  w.politics().monthly();
  EXPECT_EQ(w.country(fc::arvand).legitimacy, 100);
  EXPECT_EQ(w.s().statOf("electionsWon"), 1);
  EXPECT_EQ(w.s().news.front().titleAr, "فوز الحكومة في انتخابات " + w.s().nameOf(fc::arvand));
  EXPECT_EQ(w.s().news.front().importance, 3);
  ASSERT_EQ(w.sim.notices.size(), 1u);
  EXPECT_EQ(w.sim.notices[0], to(fc::arvand, SimNotice(NoticeKind::success, "فزتم في الانتخابات! الشرعية +12",
                                                       {.pause = true})));
  EXPECT_FALSE(w.s().outcome.over());
}

TEST(PoliticsElections, APlayerWhoLosesStopsTheWorldUntilANewGovernment) {
  PoliticsWorld w;
  GameState& s = w.s();
  electionDue(w, fc::arvand);
  CountryState& me = w.country(fc::arvand);
  // The fraction shows rounding down in the outcome text, where 20.4 reads as 20%. With legitimacy
  // 20 the chance to win is only about 0.014.
  me.approval = 20.4;
  shakyGovernment(me, 0);  // a coup is likely too, but the lost vote comes first
  seedWhere(s, [](double vote, double) { return vote >= winChance(20.4, 20); });
  w.politics().monthly();
  EXPECT_EQ(s.outcome.status, "electionLost");
  EXPECT_EQ(s.outcome.title, "خسرتم الانتخابات");
  EXPECT_EQ(s.outcome.body,
            "صوّت الشعب لحكومة جديدة بنسبة رضا 20%. يمكنكم المتابعة بقيادة جديدة أو إنهاء الحملة.");
  EXPECT_EQ(s.outcome.day, kToday);
  // The unchanged form of government shows that the lost vote ended the player's step before a
  // coup could replace it.
  EXPECT_EQ(me.government, "presidential_republic");

  // An outcome that is over stops the clock: the tick leaves the day alone until the player goes
  // on.
  w.sim.tick();
  EXPECT_EQ(s.day, kToday);  // the world waits

  // Read before the change of government, so that the transition's cost can be checked as a
  // difference of exactly 0.1 whatever the country's other modifiers add up to.
  const double researchSpeed = me.mod("researchSpeed");
  w.politics().continueWithNewGovernment();
  EXPECT_FALSE(me.leader.empty());
  EXPECT_NE(me.leader.rfind("الجنرال ", 0), 0u);
  EXPECT_EQ(me.approval, 55);
  EXPECT_EQ(me.legitimacy, 70);
  ASSERT_EQ(me.tempModifiers.size(), 1u);
  EXPECT_EQ(me.tempModifiers[0], (TempModifier{"researchSpeed", -0.1, kToday + 180, "مرحلة انتقالية"}));
  EXPECT_DOUBLE_EQ(me.mod("researchSpeed"), researchSpeed - 0.1);
  EXPECT_EQ(s.outcome.status, "playing");
  EXPECT_FALSE(s.outcome.title.has_value());
  EXPECT_FALSE(s.outcome.body.has_value());
  // Going on clears the status, title and body, but the day of the fallen government stays
  // recorded.
  EXPECT_EQ(s.outcome.day, kToday);
  w.sim.tick();
  EXPECT_EQ(s.day, kToday + 1);
}

// The new government's leader is drawn from the same pool as the old one: a draw that gives the old
// name again still brings someone else.
TEST(PoliticsElections, ANewGovernmentNeverKeepsTheLeaderItReplaces) {
  for (const char* status : {"electionLost", "coup"}) {
    SCOPED_TRACE(status);
    PoliticsWorld w;
    GameState& s = w.s();
    CountryState& me = w.country(s.player);
    const CountryDef& def = s.atlasRef().countries[static_cast<std::size_t>(s.player)];
    // `leaderNameFor` advances this copy by the same draws the system will make later. The world's
    // own generator stays behind and so yields the very name that is stored as the old leader,
    // which forces the collision.
    GameRng ahead = s.rng;
    const std::string old = leaderNameFor(def, ahead, std::string_view(status) == "coup");
    me.leader = old;
    s.outcome.status = status;
    w.politics().continueWithNewGovernment();
    EXPECT_NE(me.leader, old);
    EXPECT_EQ(me.leader.rfind("الجنرال ", 0) == 0, std::string_view(status) == "coup");
    // The clash of names must be settled without drawing again. An extra draw would leave the
    // generator ahead of the copy and shift every later random result.
    EXPECT_EQ(s.rng.state, ahead.state);  // the same two draws
  }
}

TEST(PoliticsElections, ContinuingWhileStillPlayingChangesNothing) {
  PoliticsWorld w;
  // A victory also counts as a state that has no new government to bring in, so both statuses must
  // leave the whole serialized state as it was.
  for (const char* status : {"playing", "victory"}) {
    w.s().outcome.status = status;
    const std::string before = writeJson(w.s().toJson());
    w.politics().continueWithNewGovernment();
    EXPECT_EQ(writeJson(w.s().toJson()), before) << status;
  }
}

// ---- coups --------------------------------------------------------------------------------------

TEST(PoliticsCoups, RiskOnlyWhereArmyStateAndLegitimacyAreAllWeak) {
  struct Case {
    double military, legitimacy, stability;
    const char* government;
    double risk;
  };
  const Case cases[] = {
      {30, 45, 45, "presidential_republic", 0.03},
      {30, 45, 45, "military", 0.06},
      {31, 45, 45, "presidential_republic", 0},
      {30, 45.5, 45, "presidential_republic", 0},
      {30, 45, 45.5, "military", 0},
      {0, 45, 0, "presidential_republic", 0.28},
      {0, 0, 0, "military", 0.31},
      {0, 0, -30, "presidential_republic", 0.35},  // capped
  };
  PoliticsWorld w;
  CountryState& c = w.country(fc::kestria);
  for (const Case& k : cases) {
    c.factions[enumIndex(Faction::military)] = k.military;
    c.legitimacy = k.legitimacy;
    c.stability = k.stability;
    c.government = k.government;
    EXPECT_NEAR(w.politics().coupRisk(c), k.risk, 1e-12)
        << k.military << " " << k.legitimacy << " " << k.stability << " " << k.government;
  }
}

TEST(PoliticsCoups, AttemptAndSuccessTakeOneDrawEach) {
  struct Case {
    double stability;
    double risk;     // military support 5, legitimacy 20
    double success;  // (40 − stability) / 100 + 0.45 within 0.2..0.85
  };
  // The risks come to about 0.263, 0.113 and 0.33. For the success chance, stability 0 gives 0.4 +
  // 0.45 = 0.85, just at the upper limit, 45 gives 0.4, and -20 would give 1.05 and is held at
  // 0.85.
  const Case cases[] = {{0, 25.0 / 300 + 0.03 + 45.0 / 300, 0.85},
                        {45, 25.0 / 300 + 0.03, 0.4},
                        {-20, 25.0 / 300 + 0.03 + 65.0 / 300, 0.85}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.stability);
    int coups = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
      PoliticsWorld w;
      CountryState& c = w.country(fc::kestria);
      shakyGovernment(c, k.stability);
      w.s().rng = GameRng(seed);
      GameRng draws = w.s().rng;
      const bool attempt = draws.nextDouble() < k.risk;
      // Drawn here even when there is no attempt, which does no harm: the value only counts
      // together with `attempt`, and `draws` is a copy used for this one prediction.
      const bool success = draws.nextDouble() < k.success;
      w.politics().monthly();
      ASSERT_EQ(c.government == "military", attempt && success) << "seed " << seed;
      // A failed attempt is recognised by its gain of 5 stability. Together with the line above
      // this covers all three results: no attempt, a failed one and a junta.
      ASSERT_EQ(c.stability == k.stability + 5, attempt && !success) << "seed " << seed;
      coups += attempt;
    }
    EXPECT_NEAR(coups / 300.0, k.risk, 0.08);
  }
}

TEST(PoliticsCoups, ASuccessfulCoupInstallsAJunta) {
  PoliticsWorld w;
  CountryState& c = w.country(fc::kestria);
  shakyGovernment(c, 10);
  c.reputation = 10;
  // Set to a real date so that the -1 expected below proves that the junta cancels the vote, and
  // not just that none was planned.
  c.election = 900;
  // At stability 10 the risk is 0.23 and the success chance 0.3 + 0.45 = 0.75, so such a pair of
  // draws brings the coup about.
  seedWhere(w.s(), [](double attempt, double success) { return attempt < 0.1 && success < 0.75; });
  const auto modifiersBefore = c.modifiers;
  w.politics().monthly();
  EXPECT_EQ(w.s().news.front().titleAr, "انقلاب عسكري في " + w.s().nameOf(fc::kestria));
  EXPECT_EQ(w.s().news.front().importance, 3);
  EXPECT_EQ(c.government, "military");
  EXPECT_EQ(c.laws.valueOr("emergency", 0), 1);
  EXPECT_EQ(c.legitimacy, 25);
  EXPECT_EQ(c.reputation, 0);
  EXPECT_EQ(c.factions[enumIndex(Faction::military)], 80);
  EXPECT_EQ(c.election, -1);
  EXPECT_EQ(c.leader.rfind("الجنرال ", 0), 0u);
  CountryState fresh = c;
  // Modifiers recomputed from the final government and laws must equal the stored ones. They would
  // differ if the coup changed either of them after its own recomputation, or without one.
  w.sim.recomputeModifiers(fresh);
  EXPECT_EQ(c.modifiers, fresh.modifiers);
  EXPECT_NE(c.modifiers, modifiersBefore);
  // Only the player's own fall can end the campaign; a coup in a computer's country is news.
  EXPECT_FALSE(w.s().outcome.over());
}

TEST(PoliticsCoups, AFailedCoupStrengthensTheState) {
  PoliticsWorld w;
  CountryState& me = w.country(fc::arvand);
  shakyGovernment(me, 0);
  // The risk is 0.263 here, so a first draw below 0.2 starts the attempt, and a second of at least
  // 0.85 misses the success chance.
  seedWhere(w.s(), [](double attempt, double success) { return attempt < 0.2 && success >= 0.85; });
  w.politics().monthly();
  EXPECT_EQ(me.stability, 5);
  EXPECT_EQ(me.factions[enumIndex(Faction::military)], 0);  // 5 − 10, not below 0
  EXPECT_EQ(w.s().news.front().titleAr, "إحباط محاولة انقلاب في " + w.s().nameOf(fc::arvand));
  EXPECT_EQ(w.s().news.front().importance, 2);
  // The order matters: the risk warning is queued before the attempt is resolved, so the player
  // reads the danger first and the result second.
  ASSERT_EQ(w.sim.notices.size(), 2u);
  EXPECT_EQ(
      w.sim.notices[0],
      to(fc::arvand, SimNotice(NoticeKind::danger,
                               "تقارير استخبارية: تململ في الجيش وخطر انقلاب 26% شهرياً — ارفع ميزانية الدفاع "
                               "أو الاستقرار",
                               {.pause = true})));
  EXPECT_EQ(w.sim.notices[1], to(fc::arvand, SimNotice(NoticeKind::warning, "أحبطت قوات الأمن محاولة انقلاب",
                                                       {.pause = true})));
}

TEST(PoliticsCoups, AMildRiskWarnsWithoutPausing) {
  PoliticsWorld w;
  CountryState& me = w.country(fc::arvand);
  shakyGovernment(me, 44);
  me.readiness = 46;  // military target 28, where the support stands
  me.factions[enumIndex(Faction::military)] = 28;
  // The risk is 2 / 300 + 1 / 300 + 0.03 = 0.04, shown as 4%. A first draw of at least 0.04 means
  // no attempt, so the warning is the only notice. It does not pause the game, unlike the 26%
  // warning above.
  seedWhere(w.s(), [](double attempt, double) { return attempt >= 0.04; });
  w.politics().monthly();
  ASSERT_EQ(w.sim.notices.size(), 1u);
  EXPECT_EQ(w.sim.notices[0].text,
            "تقارير استخبارية: تململ في الجيش وخطر انقلاب 4% شهرياً — ارفع ميزانية الدفاع أو الاستقرار");
  EXPECT_FALSE(w.sim.notices[0].pause);
}

TEST(PoliticsCoups, ThePlayersOwnCoupEndsTheCampaignOfflineOnly) {
  for (bool online : {false, true}) {
    SCOPED_TRACE(online);
    PoliticsWorld w;
    GameState& s = w.s();
    s.settings.online = online;
    if (online) s.players = s.humans = {fc::arvand};
    CountryState& me = w.country(fc::arvand);
    me.leader = "القائد";
    shakyGovernment(me, 0);
    s.day = kToday;
    seedWhere(s, [](double attempt, double success) { return attempt < 0.2 && success < 0.85; });
    w.politics().monthly();
    EXPECT_EQ(me.government, "military");
    // The junta keeps the player's leader at first. Offline, a general takes over only once the
    // player chooses to go on; online, the player leads the council.
    EXPECT_EQ(me.leader, "القائد");
    if (online) {
      EXPECT_FALSE(s.outcome.over());
      EXPECT_EQ(w.sim.notices.back(),
                to(fc::arvand, SimNotice(NoticeKind::danger,
                                         "انقلاب عسكري! صار الحكم مجلساً عسكرياً تقوده أنت، والشرعية منهارة",
                                         {.pause = true})));
      continue;
    }
    EXPECT_EQ(s.outcome.status, "coup");
    EXPECT_EQ(s.outcome.title, "انقلاب عسكري");
    EXPECT_EQ(s.outcome.body, "أطاح الجيش بالحكومة. يمكنكم المتابعة بقيادة المجلس العسكري أو إنهاء الحملة.");
    EXPECT_EQ(s.outcome.day, kToday);
    w.politics().continueWithNewGovernment();
    EXPECT_EQ(me.leader.rfind("الجنرال ", 0), 0u);
    // A campaign continued under the junta restarts with legitimacy 30, against 70 after a lost
    // election.
    EXPECT_EQ(me.legitimacy, 30);
    EXPECT_EQ(me.approval, 55);
    EXPECT_EQ(s.outcome.status, "playing");
  }
}

// ---- laws and budget lines through their commands -----------------------------------------------

TEST(PoliticsLaws, RefusalsComeInTheirOrderAndChangeNothing) {
  const double highTaxes = lawDef("taxes").options[2].influenceCost;
  struct Case {
    const char* name;
    double influence;
    bool atWar;
    GameCommand command;
    std::string text;
    Era era = Era::modern;
  };
  const Case cases[] = {
      {"unknown law", 100, false, GameCommand::law("tax", 1), std::string(test::kGeneric)},
      {"an option 1200 does not offer", 100, false, GameCommand::law("environment", 2), "خيار غير صالح",
       Era::medieval},
      {"option below the list", 100, false, GameCommand::law("taxes", -1), "خيار غير صالح"},
      {"option past the list", 100, false, GameCommand::law("taxes", 3), "خيار غير صالح"},
      {"war-only past the list", 0, true, GameCommand::law("conscription", 5), "خيار غير صالح"},
      {"the default, already in force, without influence", 0, false, GameCommand::law("taxes", 1),
       "القانون مفعل بالفعل"},
      {"war-only in peace, without influence", 0, false, GameCommand::law("conscription", 3),
       "هذا الخيار متاح وقت الحرب فقط"},
      {"too little influence", highTaxes - 0.5, false, GameCommand::law("taxes", 2),
       "تحتاج " + std::to_string(static_cast<int>(highTaxes)) + " نفوذاً"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    test::CommandWorld w;
    w.sim.state.era = k.era;
    w.country(fc::arvand).influence = k.influence;
    if (k.atWar) {
      War war;
      war.attackers = {fc::arvand};
      war.defenders = {fc::baltora};
      w.sim.state.wars.push_back(war);
    }
    w.expectRefused(fc::arvand, k.command, k.text);
  }
}

TEST(PoliticsLaws, EnactingPaysAndTakesEffectAtOnce) {
  test::CommandWorld w;
  GameState& s = w.sim.state;
  CountryState& me = w.country(fc::arvand);
  s.day = 6;
  w.sim.politics().daily();
  const double target = *w.sim.politics().approvalTarget(fc::arvand);
  const double cost = lawDef("taxes").options[2].influenceCost;
  const double approvalMod = me.mod("approval");
  // Exactly the price: influence equal to the cost is enough and leaves 0.
  me.influence = cost;
  s.day = 7;  // not a fifth day: the targets follow anyway
  EXPECT_EQ(w.run(fc::arvand, GameCommand::law("taxes", 2)), CommandResult::done("صدر القانون"));
  EXPECT_EQ(me.influence, 0);
  EXPECT_EQ(me.laws.valueOr("taxes", -1), 2);
  EXPECT_DOUBLE_EQ(me.mod("approval"), approvalMod - 6);
  // The law lowers the approval modifier by 6, and the target takes three quarters of that, so it
  // falls by 4.5 on the same day, without another daily step.
  EXPECT_NEAR(*w.sim.politics().approvalTarget(fc::arvand), target - 6 * 0.75, 0.01);
  // Refilled so that the refusal below can only come from the law being in force, not from a lack
  // of influence.
  me.influence = 100;
  w.expectRefused(fc::arvand, GameCommand::law("taxes", 2), "القانون مفعل بالفعل");

  War war;
  war.attackers = {fc::baltora};
  // Being attacked counts as being at war too, so the defender may choose a war-only option.
  war.defenders = {fc::arvand};
  s.wars.push_back(war);
  EXPECT_TRUE(w.run(fc::arvand, GameCommand::law("conscription", 4)).ok);
  EXPECT_EQ(me.laws.valueOr("conscription", -1), 4);
}

TEST(PoliticsBudget, SharesAreClampedAndTheTargetsFollow) {
  struct Case {
    BudgetLine line;
    double share;
    double stored;
  };
  // Shares above 0.3 fall to 0.3, and low ones rise to a minimum that differs by line: 0.015 for
  // social, 0.001 for research, 0.0005 for intelligence. The command succeeds either way, and 0.3
  // itself is allowed.
  const Case cases[] = {
      {BudgetLine::social, 0.5, 0.3},    {BudgetLine::social, 0, 0.015},
      {BudgetLine::research, -1, 0.001}, {BudgetLine::intelligence, 0.0001, 0.0005},
      {BudgetLine::defense, 0.12, 0.12}, {BudgetLine::health, 0.3, 0.3},
  };
  for (const Case& k : cases) {
    test::CommandWorld w;
    EXPECT_EQ(w.run(fc::arvand, GameCommand::budget(k.line, k.share)), CommandResult::done());
    EXPECT_EQ(w.country(fc::arvand).budget.valueOr(k.line, -1), k.stored) << toName(k.line) << " " << k.share;
  }
  test::CommandWorld w;
  w.sim.state.day = 6;
  w.sim.politics().daily();
  const double target = *w.sim.politics().approvalTarget(fc::arvand);
  ASSERT_TRUE(w.run(fc::arvand, GameCommand::budget(BudgetLine::health, 0.1)).ok);
  EXPECT_GT(*w.sim.politics().approvalTarget(fc::arvand), target);
}

// The minimum a panel reads is the one the command clamps to, for every line.
TEST(PoliticsBudget, TheMinimumReadIsTheOneACommandClampsTo) {
  for (BudgetLine line : allValues<BudgetLine>()) {
    test::CommandWorld w;
    ASSERT_TRUE(w.run(fc::arvand, GameCommand::budget(line, 0)).ok);
    EXPECT_EQ(w.country(fc::arvand).budget.valueOr(line, -1), PoliticsSystem::budgetMinimum(line))
        << toName(line);
    // A minimum of 0 would let the check above pass even if nothing were clamped, since the
    // command asked for 0.
    EXPECT_GT(PoliticsSystem::budgetMinimum(line), 0) << toName(line);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
