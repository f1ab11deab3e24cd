/*
 * Tests the dynasty rules step by step: death and succession, regency, throne crisis, marriage,
 * fealty and the absorbing of one realm by another, then the dates on which the daily step sets
 * them off. Each test builds a small world of identical houses, changes the few values that
 * matter, calls one step directly or through daily() or a command, and reads the result from the
 * shared state. Chance comes from the generator inside that state, so tests copy it to foresee a
 * draw, compare it to see whether a draw was made, or try several seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/politics/dynasty_system.h"
#include "model/game_state.h"
#include "model/json_util.h"
#include "model/medieval_state.h"
#include "rules/era.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace fk = fixture::kingdom;

/// The fixture world of 1200, every realm with a plain house, nobody playing.
struct Court {
  // The guard is initialised before the simulation, so the fixture is loaded with the medieval era
  // already in force.
  Court() : keep(Era::medieval), sim(fixtureState("medieval1200"), nullptr) {
    // With no player, marriage offers are answered by the computer and a crisis may end in a
    // union.
    s().player = -1;
    for (int c = 0; c < fk::count; ++c) {
      RoyalHouse house;
      house.dynasty = "بيت " + std::to_string(c);
      house.title = "الملك";
      house.ruler = "فلان";
      // Makes the ruler 30 in the year 1200.
      house.rulerBorn = 1170;
      s().medievalState.houses.insertOrAssign(c, house);
      // Starting at 50 lets later checks be read as differences: 46 means a loss of 4.
      s().countries[static_cast<std::size_t>(c)].stability = 50;
      s().countries[static_cast<std::size_t>(c)].legitimacy = 50;
    }
    sim.index.rebuild();
  }
  GameState& s() { return sim.state; }
  // The realm must have a house, as the pointer is not checked. Tests that clear the houses do not
  // call this for a realm left without one.
  RoyalHouse& house(int c) { return *s().medievalState.houses.get(c); }
  CountryState& country(int c) { return s().countries[static_cast<std::size_t>(c)]; }
  DynastySystem& d() { return sim.dynasty(); }

  ScopedEra keep;
  Sim sim;
};

// The rows sit on both sides of each band edge: 34 and 35, 49 and 50, and so on up to 80. War
// multiplies the chance by 1.3, so 0.05 becomes 0.065 and 0.0008 becomes 0.00104.
TEST(DynastyDeath, ChanceFollowsTheAgeBands) {
  struct Case {
    int age;
    bool war;
    double chance;
  };
  const std::vector<Case> cases = {
      {20, false, 0.0008}, {34, false, 0.0008}, {35, false, 0.002}, {49, false, 0.002},  {50, false, 0.005},
      {59, false, 0.005},  {60, false, 0.012},  {69, false, 0.012}, {70, false, 0.025},  {79, false, 0.025},
      {80, false, 0.05},   {97, false, 0.05},   {80, true, 0.065},  {34, true, 0.00104},
  };
  for (const Case& k : cases) {
    EXPECT_NEAR(DynastySystem::deathChance(k.age, k.war), k.chance, 1e-12) << k.age << " war " << k.war;
  }
}

TEST(DynastyDeath, AnHeirSucceedsWithARegencyOnlyWhenAChild) {
  struct Case {
    int heirAge;
    double stabilityBefore;
    std::int64_t regencyDays;  // -1: none
    double stabilityAfter;
  };
  // Sixteen is old enough to rule. A younger heir gets a regency of (16 - age) * 365 days: 365 at
  // fifteen, 4745 at three. Stability drops by 4 for a grown heir and by 10 for a child, but not
  // below 0, so 3 ends at 0.
  const std::vector<Case> cases = {
      {16, 50, -1, 46}, {30, 50, -1, 46}, {15, 50, 365, 40}, {0, 50, 16 * 365, 40}, {3, 3, 13 * 365, 0},
  };
  for (const Case& k : cases) {
    Court w;
    w.s().day = 1000;
    RoyalHouse& h = w.house(fk::baltar);
    h.heir = "مراد";
    // Day 1000 falls in 1202, so the heir of sixteen is born in 1186.
    h.heirBorn = w.s().year() - k.heirAge;
    w.country(fk::baltar).stability = k.stabilityBefore;
    // Called directly, so the death does not have to wait for a monthly draw.
    w.d()._death(fk::baltar, h);
    EXPECT_EQ(h.ruler, "مراد");
    EXPECT_EQ(h.rulerBorn, w.s().year() - k.heirAge);
    // The heir has moved to the throne and the place is empty again.
    EXPECT_FALSE(h.heir);
    EXPECT_EQ(h.reignSince, w.s().year());
    EXPECT_EQ(h.regencyUntil, k.regencyDays < 0 ? -1 : 1000 + k.regencyDays) << k.heirAge;
    EXPECT_DOUBLE_EQ(w.country(fk::baltar).stability, k.stabilityAfter) << k.heirAge;
    EXPECT_EQ(w.country(fk::baltar).leader, "الملك مراد");
    const std::string& title = w.s().news.back().titleAr;
    if (k.regencyDays < 0) {
      EXPECT_EQ(title, "مات الملك فلان، واعتلى مراد العرش");
    } else {
      EXPECT_EQ(title, "مات الملك فلان، وابنه مراد طفل في " + std::to_string(k.heirAge) +
                           " من عمره: وصيّ يحكم باسمه");
    }
  }
}

TEST(DynastyDeath, WithoutAnHeirTheThroneFallsIntoACrisis) {
  Court w;
  w.s().day = 1000;
  // The two marriages name this realm once first and once second; both sides must count as its
  // spouses.
  w.s().medievalState.marriages.push_back({fk::baltar, fk::sondra, 10, "زواج"});
  w.s().medievalState.marriages.push_back({fk::varen, fk::baltar, 20, "زواج"});
  // Equal relations, so only the order of the marriages can decide the claimant.
  w.s().setRelation(fk::baltar, fk::sondra, 30);
  w.s().setRelation(fk::baltar, fk::varen, 30);
  RoyalHouse& h = w.house(fk::baltar);
  // A regency already running is left as it is by the crisis.
  h.regencyUntil = 1200;
  w.d()._death(fk::baltar, h);
  EXPECT_EQ(h.ruler, "مجلس الأمراء");
  // The length is drawn by chance, so only its bounds are checked: 150 to 359 days after day 1000.
  EXPECT_GE(h.crisisUntil, 1150);
  EXPECT_LE(h.crisisUntil, 1359);
  EXPECT_EQ(h.regencyUntil, 1200);
  EXPECT_EQ(h.claimant, fk::sondra) << "the earlier spouse wins a tie";
  CountryState& c = w.country(fk::baltar);
  EXPECT_EQ(c.leader, "مجلس الأمراء (العرش شاغر)");
  // The empty throne costs 20 points of stability and 20 of legitimacy.
  EXPECT_DOUBLE_EQ(c.stability, 30);
  EXPECT_DOUBLE_EQ(c.legitimacy, 30);
  ASSERT_EQ(c.tempModifiers.size(), 2u);
  EXPECT_EQ(c.tempModifiers[0].key, "taxEfficiency");
  // The modifier lasts as long as the crisis does when it begins.
  EXPECT_EQ(c.tempModifiers[1].until, h.crisisUntil);
  EXPECT_EQ(w.s().news.back().bodyAr, "الأمراء يتنازعون التاج والأقاليم تضطرب. و" + w.s().nameOf(fk::sondra) +
                                          " تطالب بالتاج بحق المصاهرة.");
}

TEST(DynastyCrisis, TheClaimantIsTheFriendliestLivingSpouseNotInCrisis) {
  struct Case {
    const char* name;
    double sondra, varen;
    bool sondraDead, varenInCrisis;
    std::optional<int> claimant;
  };
  // A relation must be above 0 to give a claim, so two spouses at 0 leave no claimant. Otherwise
  // the higher one wins among those alive and not in crisis themselves.
  const std::vector<Case> cases = {
      {"highest relation", 20, 40, false, false, fk::varen},
      {"relations of 0 count for nothing", 0, 0, false, false, std::nullopt},
      {"a dead spouse is skipped", 50, 10, true, false, fk::varen},
      {"a spouse in its own crisis is skipped", 10, 50, false, true, fk::sondra},
  };
  for (const Case& k : cases) {
    Court w;
    w.s().day = 500;
    w.s().medievalState.marriages.push_back({fk::baltar, fk::sondra, 10, "زواج"});
    w.s().medievalState.marriages.push_back({fk::varen, fk::baltar, 20, "زواج"});
    w.s().setRelation(fk::baltar, fk::sondra, k.sondra);
    w.s().setRelation(fk::baltar, fk::varen, k.varen);
    w.country(fk::sondra).alive = !k.sondraDead;
    // A crisis whose last day is today still counts as running.
    if (k.varenInCrisis) w.house(fk::varen).crisisUntil = 500;
    EXPECT_EQ(w.d()._claimant(fk::baltar), k.claimant) << k.name;
  }
}

TEST(DynastyCrisis, TheRulersChoiceShortensTheCrisis) {
  struct Case {
    std::vector<const char*> choices;
    std::int64_t crisisUntil;
    std::int64_t claimant;
  };
  // From day 1100, "strong" leaves 30 days, "sword" 45 and "council" 90, and only "council" keeps
  // the claimant. A second choice cannot lengthen the crisis again: "council" after "strong" would
  // mean 1190, but 1130 stands. An unknown word changes nothing.
  const std::vector<Case> cases = {
      {{"strong"}, 1130, -1},       {{"council"}, 1190, fk::sondra},
      {{"sword"}, 1145, -1},        {{"strong", "council"}, 1130, -1},
      {{"flee"}, 1300, fk::sondra},
  };
  for (const Case& k : cases) {
    Court w;
    w.s().day = 1100;
    RoyalHouse& h = w.house(fk::baltar);
    h.crisisUntil = 1300;
    h.claimant = fk::sondra;
    for (const char* how : k.choices) w.d().resolveCrisis(fk::baltar, how);
    EXPECT_EQ(h.crisisUntil, k.crisisUntil) << k.choices.back();
    EXPECT_EQ(h.claimant, k.claimant) << k.choices.back();
  }
  Court over;
  over.s().day = 1100;
  over.house(fk::baltar).crisisUntil = 1099;
  over.d().resolveCrisis(fk::baltar, "strong");
  EXPECT_EQ(over.house(fk::baltar).crisisUntil, 1099) << "an ended crisis stays as it was";
}

TEST(DynastyCrisis, ItEndsTheDayAfterItsLastDayInAUnionOrANewHouse) {
  struct Case {
    const char* name;
    double relation;
    bool claimantIsVassal;
    bool played;
    bool union_;
  };
  // The union needs a relation above 10, a claimant who is not the realm's own vassal, and a realm
  // that nobody plays. Each failing row breaks just one of these.
  const std::vector<Case> cases = {
      {"a friendly claimant takes the crown", 10.1, false, false, true},
      {"a relation of 10 is not enough", 10, false, false, false},
      {"the realm's own vassal cannot take it", 50, true, false, false},
      {"a played realm never falls to a claimant", 50, false, true, false},
  };
  for (const Case& k : cases) {
    Court w;
    w.s().day = 1130;
    RoyalHouse& h = w.house(fk::baltar);
    h.crisisUntil = 1130;
    h.claimant = fk::sondra;
    h.ruler = "مجلس الأمراء";
    w.s().setRelation(fk::baltar, fk::sondra, k.relation);
    // The first realm named is the overlord and the second its vassal.
    if (k.claimantIsVassal) signTreaty(w.s(), TreatyType::vassal, fk::baltar, fk::sondra);
    const Treaty& old = signTreaty(w.s(), TreatyType::vassal, fk::varen, fk::baltar);
    // The id is kept in place of the reference, because treaties signed in the daily step can move
    // the list's elements in memory.
    const std::int64_t oldId = old.id;
    if (k.played) w.s().player = fk::baltar;
    w.d().daily();
    // The last day belongs to the crisis; the end comes only once the day is past it, on 1131.
    EXPECT_EQ(h.crisisUntil, 1130) << k.name << ": still the last day of the crisis";
    w.s().day = 1131;
    w.d().daily();
    EXPECT_EQ(h.crisisUntil, -1) << k.name;
    EXPECT_EQ(h.claimant, -1) << k.name;
    EXPECT_NE(h.ruler, "مجلس الأمراء") << k.name;
    // A union replaces the old overlord with the claimant. When a new house rises instead, the
    // earlier bond to Varen stays.
    EXPECT_EQ(w.d().overlordOf(fk::baltar),
              k.union_ ? std::optional<int>(fk::sondra) : std::optional<int>(fk::varen))
        << k.name;
    const Treaty& first = *std::find_if(w.s().treaties.begin(), w.s().treaties.end(),
                                        [&](const Treaty& t) { return t.id == oldId; });
    EXPECT_EQ(first.active, !k.union_) << k.name;
    if (k.union_) {
      EXPECT_EQ(first.endDay, 1131);
      // Court numbers the houses by realm, so the name shows that the crown has passed to the
      // claimant's house, under a ruler of 25.
      EXPECT_EQ(h.dynasty, "بيت 3");
      EXPECT_EQ(h.rulerBorn, w.s().year() - 25);
      EXPECT_DOUBLE_EQ(w.s().relation(fk::baltar, fk::sondra), 60);
      const Treaty& access = w.s().treaties.back();
      EXPECT_EQ(access.type, TreatyType::militaryAccess);
      EXPECT_EQ(access.a, fk::sondra);
      EXPECT_EQ(w.s().news.back().titleAr,
                "اتحاد التاجين: " + w.s().nameOf(fk::baltar) + " تتبع " + w.s().nameOf(fk::sondra));
    } else {
      // rfind with position 0 tests for a prefix. A new house gets a name beginning this way and a
      // ruler of 30 to 44, checked as a range.
      EXPECT_EQ(h.dynasty.rfind("آل ", 0), 0u) << k.name;
      EXPECT_GE(w.d().ageOf(fk::baltar), 30);
      EXPECT_LE(w.d().ageOf(fk::baltar), 44);
    }
    // The country's leader must follow the house in both outcomes, since other code may read
    // either.
    EXPECT_EQ(w.country(fk::baltar).leader, w.d().rulerOf(fk::baltar));
  }
}

// Both limits are inclusive: 16 and 58 draw, 15 and 59 do not.
TEST(DynastyMonth, BirthsDrawOnlyForRulersOfSixteenToFiftyEight) {
  struct Case {
    int age;
    bool draws;
  };
  for (const Case& k : std::vector<Case>{{15, false}, {16, true}, {58, true}, {59, false}}) {
    Court w;
    w.s().day = 1000;
    w.house(fk::baltar).rulerBorn = w.s().year() - k.age;
    // A copy of the generator, moved on by one draw. If the real one ends in the same state, the
    // month made no further draw, so no birth was tried.
    GameRng before = w.s().rng;
    before.nextDouble();  // the death draw
    w.d()._month(fk::baltar, w.house(fk::baltar));
    if (!k.draws) {
      EXPECT_EQ(w.s().rng.state, before.state) << k.age;
    } else {
      EXPECT_NE(w.s().rng.state, before.state) << k.age;
    }
  }
}

TEST(DynastyMonth, ACrisisMonthShakesTheRealmWithoutDeathOrBirth) {
  Court w;
  w.s().day = 1000;
  RoyalHouse& h = w.house(fk::baltar);
  // Day 1000 is both today and the last day of the crisis, so the month still counts as a crisis
  // month.
  h.crisisUntil = 1000;
  h.rulerBorn = 1100;  // old enough to die any month
  w.d()._month(fk::baltar, h);
  // Each crisis month costs 2 points of stability.
  EXPECT_DOUBLE_EQ(w.country(fk::baltar).stability, 48);
  EXPECT_EQ(h.crisisUntil, 1000);
  EXPECT_FALSE(h.heir);
}

TEST(DynastyMonth, ARegencyEndsWithLegitimacy) {
  Court w;
  w.s().day = 1000;
  RoyalHouse& h = w.house(fk::baltar);
  // The regency ran out yesterday and the ruler is exactly sixteen.
  h.regencyUntil = 999;
  h.rulerBorn = w.s().year() - 16;
  h.heir = "مراد";
  w.d()._month(fk::baltar, h);
  // Asserted first, because a death in this month would put the heir on the throne and the checks
  // below would speak of another ruler.
  ASSERT_EQ(h.ruler, "فلان") << "a young ruler outlives this seed's month";
  EXPECT_EQ(h.regencyUntil, -1);
  // Coming of age adds 6 to the legitimacy of 50.
  EXPECT_DOUBLE_EQ(w.country(fk::baltar).legitimacy, 56);
  EXPECT_EQ(w.s().news.front().titleAr, "الملك فلان يبلغ الرشد ويحكم بنفسه");
  EXPECT_EQ(w.s().news.front().bodyAr,
            "انتهت الوصاية في " + w.s().nameOf(fk::baltar) + ": الحكم كله بيد فلان الآن.");
}

TEST(DynastyQueries, AgesAndRulers) {
  Court w;
  // Without a house the queries must still answer: age 0, no heir, and the country's own leader as
  // ruler.
  w.s().medievalState.houses = {};
  w.country(fk::sondra).leader = "الدوج";
  EXPECT_EQ(w.d().ageOf(fk::sondra), 0);
  EXPECT_FALSE(w.d().heirAge(fk::sondra));
  EXPECT_EQ(w.d().rulerOf(fk::sondra), "الدوج");
  RoyalHouse h;
  h.title = "الملك";
  h.ruler = "أوريك";
  h.rulerBorn = 1170;
  w.s().medievalState.houses.insertOrAssign(fk::varen, h);
  EXPECT_EQ(w.d().ageOf(fk::varen), 30);
  EXPECT_FALSE(w.d().heirAge(fk::varen));
  // With a house the answer is its title followed by the ruler's name.
  EXPECT_EQ(w.d().rulerOf(fk::varen), "الملك أوريك");
}

TEST(DynastyMarriage, BlockersInOrder) {
  struct Case {
    const char* name;
    std::function<void(Court&)> setUp;
    int a, b;
    std::optional<std::string> reason;
  };
  const std::vector<Case> cases = {
      {"to oneself", [](Court&) {}, fk::varen, fk::varen, "لا يمكن"},
      {"to a dead realm", [](Court& w) { w.country(fk::kesh).alive = false; }, fk::varen, fk::kesh,
       "لا يمكن"},
      {"without a house", [](Court& w) { w.s().medievalState.houses = {}; }, fk::varen, fk::kesh,
       "لا بيت مالك هناك"},
      {"already married",
       [](Court& w) {
         // Stored with the realms the other way round, to show that a marriage counts from both
         // sides.
         w.s().medievalState.marriages.push_back({fk::kesh, fk::varen, 1, "زواج"});
       },
       fk::varen, fk::kesh, "بين البيتين مصاهرة قائمة"},
      {"three spouses",
       [](Court& w) {
         // The same pair three times: the limit counts marriage records, not different spouses.
         for (int i = 0; i < 3; ++i)
           w.s().medievalState.marriages.push_back({fk::varen, fk::sondra, 1, "زواج"});
       },
       fk::varen, fk::kesh, "بيتك مرتبط بثلاث مصاهرات: يكفي"},
      {"three spouses may still accept",
       [](Court& w) {
         // The limit binds only the realm that asks; one with three marriages may still accept a
         // fourth.
         for (int i = 0; i < 3; ++i)
           w.s().medievalState.marriages.push_back({fk::kesh, fk::sondra, 1, "زواج"});
       },
       fk::varen, fk::kesh, std::nullopt},
      {"relation of 0", [](Court&) {}, fk::varen, fk::kesh, std::nullopt},
      {"relation below 0", [](Court& w) { w.s().setRelation(fk::varen, fk::kesh, -0.1); }, fk::varen,
       fk::kesh, "العلاقات سيئة: حسّنها أولاً"},
  };
  // A fresh world for each row, so no set-up carries over to the next.
  for (const Case& k : cases) {
    Court w;
    k.setUp(w);
    EXPECT_EQ(w.d().marriageBlocker(k.a, k.b), k.reason) << k.name;
  }
  // The Court of the last row is gone by now, so its era guard does not overlap with this one.
  ScopedEra modern(Era::modern);
  Sim today(fixtureState("world2026"), nullptr);
  EXPECT_EQ(today.dynasty().marriageBlocker(0, 1), "الزواج السياسي في مود العصور الوسطى فقط");
}

TEST(DynastyMarriage, AcceptanceIsClampedToItsBounds) {
  Court w;
  w.s().setRelation(fk::varen, fk::kesh, 100);
  w.country(fk::varen).prestige = 10;
  // Looked up instead of assumed, because the bonus for a shared border depends on the fixture's
  // map.
  const bool neighbours = w.sim.index.landNeighbors(fk::varen).contains(fk::kesh);
  // Even without the border this is 0.667 + 0.2 + 0.15, about 1.02, so the upper bound of 0.9
  // decides.
  const double open = 100.0 / 150 + 0.2 + 0.15 + (neighbours ? 0.1 : 0);
  EXPECT_NEAR(w.d().marriageAcceptance(fk::varen, fk::kesh), std::min(0.9, open), 1e-9);
  w.s().setRelation(fk::varen, fk::kesh, -100);
  w.country(fk::varen).prestige = 0;
  for (int i = 0; i < 2; ++i) w.s().medievalState.marriages.push_back({fk::kesh, fk::sondra, 1, "زواج"});
  // A relation of -100 pulls the sum below zero, and the lower bound of 0.05 takes over.
  EXPECT_DOUBLE_EQ(w.d().marriageAcceptance(fk::varen, fk::kesh), 0.05);
}

TEST(DynastyMarriage, AWeddingBindsTheHouses) {
  Court w;
  w.s().day = 77;
  w.d().marry(fk::varen, fk::baltar);
  ASSERT_EQ(w.s().medievalState.marriages.size(), 1u);
  const RoyalMarriage& m = w.s().medievalState.marriages[0];
  EXPECT_EQ(m.day, 77);
  EXPECT_EQ(m.text, "زواج بين بيت بيت 0 في " + w.s().nameOf(fk::varen) + " وبيت بيت 2 في " +
                        w.s().nameOf(fk::baltar));
  // A wedding raises the relation by 25 and the stability of 50 by 3.
  EXPECT_DOUBLE_EQ(w.s().relation(fk::varen, fk::baltar), 25);
  EXPECT_DOUBLE_EQ(w.country(fk::baltar).prestige, 3);
  EXPECT_DOUBLE_EQ(w.country(fk::varen).stability, 53);
  // Asked from the other side, the new marriage must block a second one as well.
  EXPECT_TRUE(w.d().marriageBlocker(fk::baltar, fk::varen));
}

TEST(DynastyMarriage, AComputerAnswersWithOneDrawAndARefusalCostsRelation) {
  // Each seed's first draw decides; the outcome must follow it either way.
  for (const std::int64_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    Court w;
    w.s().rng = GameRng(seed);
    w.s().setRelation(fk::varen, fk::kesh, 30);
    // A copy, so that looking ahead at the draw does not use it up.
    GameRng probe = w.s().rng;
    // Worked out before the proposal, because the answer changes the relation on which the chance
    // rests.
    const bool accepts = probe.nextDouble() < w.d().marriageAcceptance(fk::varen, fk::kesh);
    auto [done, text] = w.d().proposeMarriage(fk::varen, fk::kesh);
    EXPECT_EQ(done, accepts) << seed;
    // Equal states prove that the answer took exactly one draw, whichever way it went.
    EXPECT_EQ(w.s().rng.state, probe.state) << seed;
    if (accepts) {
      EXPECT_EQ(text, "قبلت " + w.s().nameOf(fk::kesh) + " المصاهرة: تمّ الزواج");
      // Acceptance lifts the relation from 30 by 25, while a refusal lowers it by 2.
      EXPECT_NEAR(w.s().relation(fk::varen, fk::kesh), 55, 1e-5);
    } else {
      EXPECT_EQ(text, "رفضت " + w.s().nameOf(fk::kesh) + " عرض المصاهرة هذه المرة");
      EXPECT_NEAR(w.s().relation(fk::varen, fk::kesh), 28, 1e-5);
      EXPECT_TRUE(w.s().medievalState.marriages.empty());
    }
  }
}

TEST(DynastyMarriage, AnOfferToAPlayerIsFiledOnce) {
  Court w;
  w.s().player = fk::kesh;
  // The second offer gets the same reply as the first but must not add another proposal.
  for (int i = 0; i < 2; ++i) {
    auto [done, text] = w.d().proposeMarriage(fk::varen, fk::kesh);
    EXPECT_TRUE(done);
    EXPECT_EQ(text, "أُرسل عرض المصاهرة إلى " + w.s().nameOf(fk::kesh));
  }
  ASSERT_EQ(w.s().proposals.size(), 1u);
  // A marriage offer travels as an aid proposal with a "marry" flag in its payload, so the type
  // alone does not identify it.
  EXPECT_EQ(w.s().proposals[0].type, ProposalType::aid);
  EXPECT_TRUE(w.s().proposals[0].payload.at("marry").as_bool());
}

TEST(DynastyFealty, FreeingAndRebellion) {
  struct Case {
    bool overlordActs;
    double relation;
    std::optional<std::int64_t> claimUntil;
  };
  // Starting from a relation of 10, freeing a vassal adds 15. A rebellion takes away 50 and gives
  // the overlord a claim to war for 720 days, from 1000 to 1720.
  for (const Case& k : std::vector<Case>{{true, 25, std::nullopt}, {false, -40, 1720}}) {
    Court w;
    w.s().day = 1000;
    w.s().setRelation(fk::varen, fk::kesh, 10);
    Treaty& vassal = signTreaty(w.s(), TreatyType::vassal, fk::varen, fk::kesh);
    // Kept because the three treaties signed next may move the list and leave the reference
    // invalid; the treaty is looked up again by this id below.
    const std::int64_t vassalId = vassal.id;
    signTreaty(w.s(), TreatyType::militaryAccess, fk::varen, fk::kesh);
    signTreaty(w.s(), TreatyType::militaryAccess, fk::kesh, fk::varen);
    signTreaty(w.s(), TreatyType::militaryAccess, fk::varen, fk::sondra);
    Treaty& t = *std::find_if(w.s().treaties.begin(), w.s().treaties.end(),
                              [&](const Treaty& x) { return x.id == vassalId; });
    const std::string text = w.d().breakFealty(k.overlordActs ? fk::varen : fk::kesh, t);
    EXPECT_EQ(text, k.overlordActs ? "أعتقت " + w.s().nameOf(fk::kesh) + ": لم تعد تدفع لك الجزية"
                                   : "خلعت طاعة " + w.s().nameOf(fk::varen) +
                                         ": لا جزية بعد اليوم، لكنها قد تأتي بجيشها لتعيدك إلى الطاعة");
    // The fealty itself and military access in both directions end together, in the order signed
    // above.
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_FALSE(w.s().treaties[i].active);
      EXPECT_EQ(w.s().treaties[i].endDay, 1000);
    }
    EXPECT_TRUE(w.s().treaties[3].active) << "a third realm's access stays";
    EXPECT_FALSE(w.d().overlordOf(fk::kesh));
    EXPECT_NEAR(w.s().relation(fk::varen, fk::kesh), k.relation, 1e-5);
    // The lookup gives null when there is no claim, which the next line turns into an empty
    // optional.
    const std::int64_t* claim = w.country(fk::varen).casusBelli.get(fk::kesh);
    EXPECT_EQ(claim ? std::optional<std::int64_t>(*claim) : std::nullopt, k.claimUntil);
  }
}

TEST(DynastyFealty, QueriesFollowTreatyOrder) {
  Court w;
  signTreaty(w.s(), TreatyType::vassal, fk::varen, fk::kesh);
  // A second overlord for the same vassal; the treaty signed first is the one that counts.
  signTreaty(w.s(), TreatyType::vassal, fk::baltar, fk::kesh);
  signTreaty(w.s(), TreatyType::vassal, fk::varen, fk::sondra);
  // Military access does not make a vassal, so Baltar must be missing from the list below.
  signTreaty(w.s(), TreatyType::militaryAccess, fk::varen, fk::baltar);
  EXPECT_EQ(w.d().overlordOf(fk::kesh), fk::varen);
  EXPECT_EQ(w.d().vassalsOf(fk::varen), (std::vector<int>{fk::kesh, fk::sondra}));
  EXPECT_FALSE(w.d().overlordOf(fk::varen));
}

TEST(DynastyDaily, MonthlyStepsRunOnTheFirstAndSkipTheDead) {
  // Day 59 of 1200 (a leap year) is 29 February, day 60 is 1 March.
  struct Case {
    std::int64_t day;
    bool monthly;
  };
  for (const Case& k : std::vector<Case>{{59, false}, {60, true}, {0, true}, {1, false}}) {
    Court w;
    w.s().day = k.day;
    for (int c = 0; c < fk::count; ++c) w.house(c).rulerBorn = 1100;  // a century old: dies at 5%
    w.country(fk::kesh).alive = false;
    // Five days overdue, this crisis would be ended in a living realm. An unchanged value shows
    // that the dead one was passed over.
    w.house(fk::kesh).crisisUntil = k.day - 5;
    const GameRng before = w.s().rng;
    w.d().daily();
    // The monthly step draws for the living realms, so a changed generator is the sign that it
    // ran.
    EXPECT_EQ(w.s().rng.state != before.state, k.monthly) << k.day;
    EXPECT_EQ(w.house(fk::kesh).crisisUntil, k.day - 5) << "a dead realm's crisis is left alone";
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// Adds a war and returns a reference into the list, valid only until the next war is added.
// Callers that need it for longer keep the id.
War& warOf(GameState& s, std::vector<std::int64_t> attackers, std::vector<std::int64_t> defenders) {
  War war;
  war.id = s.newId();
  war.name = "حرب";
  war.attackers = std::move(attackers);
  war.defenders = std::move(defenders);
  s.wars.push_back(war);
  return s.wars.back();
}

// The absorbing realm is Varen, the absorbed one Kesh, and Sondra is the third party whose ties to
// Kesh must be settled too.
TEST(DynastyAbsorb, TheAbsorbedRealmLeavesNothingBehind) {
  Court w;
  w.s().day = 900;
  const int a = fk::varen, v = fk::kesh, other = fk::sondra;
  int vProvince = -1;
  for (const ProvinceState& p : w.s().provinces)
    if (p.owner == v && vProvince < 0) vProvince = p.index;
  ASSERT_GE(vProvince, 0);
  int aProvince = w.sim.index.owned(a).front();
  // The two realms occupy each other's land, and Kesh also holds a province of Sondra's, so each
  // kind of occupation is present.
  w.s().provinces[static_cast<std::size_t>(aProvince)].occupier = v;
  w.s().provinces[static_cast<std::size_t>(vProvince)].occupier = a;
  const int thirdProvince = w.sim.index.owned(other).front();
  w.s().provinces[static_cast<std::size_t>(thirdProvince)].occupier = v;
  w.s().armies.emplace_back(w.s().newId(), v, "جيش", vProvince, UnitMap{{UnitType::infantry, 100}});
  w.s().airWings.emplace_back(w.s().newId(), v, vProvince);
  // Sondra has a base with each of the two realms; afterwards a single one is left, hosted by
  // Varen.
  w.s().bases.emplace_back(w.s().newId(), other, v, vProvince, BaseKind::army, 0);
  w.s().bases.emplace_back(w.s().newId(), other, a, aProvince, BaseKind::army, 0);
  IntelOp spying;
  spying.id = w.s().newId();
  spying.owner = v;
  spying.target = other;
  w.s().intelOps.push_back(spying);
  // One war between the two realms and one of Kesh against Sondra. Only the first loses its
  // meaning once they are joined.
  const std::int64_t together = warOf(w.s(), {a}, {v}).id;
  const std::int64_t apart = warOf(w.s(), {v}, {other}).id;
  signTreaty(w.s(), TreatyType::militaryAccess, other, v);

  w.d()._absorb(a, v);

  EXPECT_FALSE(w.country(v).alive);
  EXPECT_EQ(w.s().provinces[static_cast<std::size_t>(vProvince)].owner, a);
  // Varen cannot occupy what it now owns, so the mark is cleared. Its own province is freed as
  // well, because the occupier is gone.
  EXPECT_EQ(w.s().provinces[static_cast<std::size_t>(vProvince)].occupier, -1);
  EXPECT_EQ(w.s().provinces[static_cast<std::size_t>(aProvince)].occupier, -1);
  // Kesh's occupation of a third realm's land is not lifted but passes to Varen.
  EXPECT_EQ(w.s().provinces[static_cast<std::size_t>(thirdProvince)].occupier, a);
  ASSERT_EQ(w.s().armies.size(), 1u);
  EXPECT_EQ(w.s().armies[0].owner, a);
  // The army changes hands with its soldiers and carries its old realm's name in brackets.
  EXPECT_EQ(w.s().armies[0].name, "جيش (" + w.s().nameOf(v) + ")");
  EXPECT_EQ(w.s().armies[0].count(UnitType::infantry), 100);
  // Unlike the army, the air wing is not handed over but removed.
  EXPECT_TRUE(w.s().airWings.empty());
  ASSERT_EQ(w.s().bases.size(), 1u);
  EXPECT_EQ(w.s().bases[0].host, a);
  EXPECT_TRUE(w.s().intelOps.empty());
  for (const War& war : w.s().wars) {
    // The war against Sondra stays active; the war between the joined realms ends today.
    EXPECT_EQ(war.active, war.id == apart) << war.id;
    if (war.id == together) {
      EXPECT_EQ(war.endDay, 900);
    }
  }
  EXPECT_FALSE(w.s().treaties.back().active);
  EXPECT_EQ(w.s().treaties.back().endDay, 900);
  EXPECT_EQ(w.s().news.back().titleAr, w.s().nameOf(v) + " تنضوي تحت راية " + w.s().nameOf(a));
}

TEST(DynastyFealty, AStrongVassalRebelsOnTheFirstOfJanuary) {
  // Varen's armies dwarf Kesh's, or the other way round; the ratio decides who may rebel.
  struct Case {
    const char* name;
    std::int64_t overlordInfantry, vassalInfantry;
    bool mayRebel;
  };
  const std::vector<Case> cases = {
      {"a weak vassal stays", 100000, 10, false},
      {"a vassal as strong as its lord", 10, 100000, true},
  };
  for (const Case& k : cases) {
    // Rebellion depends on chance, so each row tries ten seeds: the weak vassal must stay in all
    // of them, the strong one must rise in at least one.
    bool rebelled = false;
    for (const std::int64_t seed : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
      Court w;
      w.s().rng = GameRng(seed);
      w.s().armies.clear();
      w.s().armies.emplace_back(w.s().newId(), fk::varen, "أ", w.sim.index.owned(fk::varen).front(),
                                UnitMap{{UnitType::infantry, k.overlordInfantry}});
      w.s().armies.emplace_back(w.s().newId(), fk::kesh, "ب", w.sim.index.owned(fk::kesh).front(),
                                UnitMap{{UnitType::infantry, k.vassalInfantry}});
      // The armies were replaced by hand, so the index has to be rebuilt before strengths are
      // compared.
      w.sim.index.rebuild();
      signTreaty(w.s(), TreatyType::vassal, fk::varen, fk::kesh);
      // Called directly, which leaves the calendar out; the date has its own test below.
      w.d()._aiFealty();
      if (!w.d().overlordOf(fk::kesh)) rebelled = true;
    }
    EXPECT_EQ(rebelled, k.mayRebel) << k.name;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(DynastyDaily, ComputerWeddingsFallOnlyOnTheFirstOfEachQuarter) {
  Court w;
  // Good relations between all pairs and rulers of about twenty, so that weddings are likely to
  // occur.
  for (int a = 0; a < fk::count; ++a)
    for (int b = a + 1; b < fk::count; ++b) w.s().setRelation(a, b, 80);
  for (int c = 0; c < fk::count; ++c) w.house(c).rulerBorn = 1180;
  // Day 0 is 1 January 1200; 1200 is a leap year.
  const std::vector<std::int64_t> quarters = {60, 152, 244, 335};
  for (std::int64_t day = 0; day < 366; ++day) {
    w.s().day = day;
    w.d().daily();
  }
  // Without a single wedding the loop below would pass while checking nothing.
  ASSERT_FALSE(w.s().medievalState.marriages.empty());
  for (const RoyalMarriage& m : w.s().medievalState.marriages) {
    EXPECT_NE(std::find(quarters.begin(), quarters.end(), m.day), quarters.end()) << m.day;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(DynastyCommands, RefusedMarriagesLeaveTheWorldAsItWas) {
  struct Case {
    const char* name;
    std::function<void(Court&)> setUp;
    int other;
    std::string refusal;
  };
  // The reasons must reach the player unchanged through the command, including the refusal for
  // realms at war.
  const std::vector<Case> cases = {
      {"at war", [](Court& w) { warOf(w.s(), {fk::varen}, {fk::kesh}); }, fk::kesh, "لا زواج بين متحاربين"},
      {"bad relations", [](Court& w) { w.s().setRelation(fk::varen, fk::kesh, -30); }, fk::kesh,
       "العلاقات سيئة: حسّنها أولاً"},
      {"a realm without a house", [](Court& w) { w.s().medievalState.houses.erase(fk::kesh); }, fk::kesh,
       "لا بيت مالك هناك"},
  };
  for (const Case& k : cases) {
    Court w;
    w.s().player = fk::varen;
    k.setUp(w);
    // Taken after the set-up, so only what the command itself does can make a difference.
    // Comparing the whole saved state also catches side effects in places nobody thought to check.
    const std::string before = writeJson(w.s().toJson());
    const CommandResult result = w.sim.commands().apply(fk::varen, GameCommand::marry(k.other));
    EXPECT_FALSE(result.ok) << k.name;
    EXPECT_EQ(result.msg.value_or(""), k.refusal) << k.name;
    EXPECT_EQ(writeJson(w.s().toJson()), before) << k.name;
  }
}

TEST(DynastyCommands, CancellingFealtyInThe1200sIsARebellionOrAFreeing) {
  // The same command on the same treaty, given once by the overlord and once by the vassal; who
  // gives it decides between freeing and rebellion.
  for (const int actor : {fk::varen, fk::kesh}) {
    Court w;
    w.s().player = actor;
    const std::int64_t id = signTreaty(w.s(), TreatyType::vassal, fk::varen, fk::kesh).id;
    const CommandResult result = w.sim.commands().apply(actor, GameCommand::cancelTreaty(id));
    EXPECT_TRUE(result.ok);
    // Only the beginning of the message is compared, as the realm's name follows it.
    EXPECT_EQ(result.msg.value_or("").rfind(actor == fk::varen ? "أعتقت " : "خلعت طاعة ", 0), 0u);
    EXPECT_FALSE(w.d().overlordOf(fk::kesh));
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(DynastyDaily, VassalsRiseOnlyOnTheFirstOfJanuary) {
  bool anyRebellion = false;
  for (const std::int64_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    Court w;
    w.s().rng = GameRng(seed);
    // Kesh alone gets an army, so its strength leaves no doubt that it may rebel.
    w.s().armies.clear();
    w.s().armies.emplace_back(w.s().newId(), fk::kesh, "ب", w.sim.index.owned(fk::kesh).front(),
                              UnitMap{{UnitType::infantry, 100000}});
    w.sim.index.rebuild();
    const std::int64_t id = signTreaty(w.s(), TreatyType::vassal, fk::varen, fk::kesh).id;
    // Starts at 1 to pass over 1 January 1200, which leaves day 366 as the only New Year in the
    // run.
    for (std::int64_t day = 1; day <= 366; ++day) {  // 2 January 1200 to 1 January 1201
      w.s().day = day;
      w.d().daily();
    }
    const Treaty& t = *std::find_if(w.s().treaties.begin(), w.s().treaties.end(),
                                    [&](const Treaty& x) { return x.id == id; });
    if (!t.active) {
      anyRebellion = true;
      // A seed without a rebellion is fine, but one that has it must show this day and no other.
      EXPECT_EQ(t.endDay, 366) << seed;
    }
  }
  // At least one seed has to rebel, or the date would never have been checked.
  EXPECT_TRUE(anyRebellion);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
