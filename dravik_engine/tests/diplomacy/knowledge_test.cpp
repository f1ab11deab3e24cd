// Knowledge between countries: the baseline, the drift every 30 days of what
// a country watches, the fuzzy figures of the panels and the secrecy of
// online rounds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/texts.h"
#include "engine/diplomacy/intel_system.h"
#include "model/json_util.h"
#include "support/command_test_util.h"

namespace dravik {
// Checks what countries know about each other by editing a world's state directly and asking its
// IntelSystem for the result. The baseline test pins the sum that sets how much one country can
// know of another. The two drift tests then take baseline() as the target and run daily() around
// the 30-day step. The last two tests cover what a player is shown: figures blurred by the stored
// knowledge, and secrecy that depends on the online setting. Each world starts on day 59, so the
// day must be moved to 60 or 90 before daily() changes any knowledge.
inline namespace DRAVIK_UNITY_ID {

using test::CommandWorld;
namespace country = fixture::country;

// Day 59 is the last day before a drift, which lets a test see one quiet day first. A player of -1
// names no human country, so a test that needs a human watcher sets one itself.
struct KnowWorld : CommandWorld {
  KnowWorld() {
    sim.state.day = 59;
    sim.state.player = -1;
    sim.index.rebuild();
  }
  GameState& s() { return sim.state; }
  IntelSystem& intel() { return sim.intel(); }
  /// A pair of computer countries that neither border nor fight each other.
  std::pair<int, int> distantPair() {
    // Takes the first pair in index order without a common land border. The -1 pair means that no
    // such pair exists, which the drift test rules out by an assertion before it uses the result.
    for (int i = 0; i < s().n(); ++i)
      for (int a = 0; a < s().n(); ++a)
        if (a != i && !sim.index.landNeighbors(i).contains(a)) return {i, a};
    return {-1, -1};
  }
  // Gives the first entry of the neighbour set, or -1 for a country without land neighbours.
  // Callers that use the result as an index assert on it first, because -1 cast to size_t would
  // read far outside the countries.
  int neighborOf(int i) {
    return sim.index.landNeighbors(i).empty() ? -1 : *sim.index.landNeighbors(i).begin();
  }
};

TEST(Knowledge, BaselineAddsItsSourcesWithinLimits) {
  KnowWorld w;
  const int i = country::arvand;
  const int a = w.neighborOf(i);
  ASSERT_GE(a, 0);
  CountryState& mine = w.s().countries[static_cast<std::size_t>(i)];
  CountryState& theirs = w.s().countries[static_cast<std::size_t>(a)];
  // Blocs and treaties are emptied so that only the border, relation, satellites and the two
  // budgets are left in the sum. The treaty list is edited directly, so invalidateTreaties()
  // follows here and again after the push_back below.
  w.s().blocs.clear();
  w.s().treaties.clear();
  w.s().invalidateTreaties();
  mine.depot.insertOrAssign(UnitType::spySatellite, 0);
  mine.budget.insertOrAssign(BudgetLine::intelligence, 0);
  theirs.budget.insertOrAssign(BudgetLine::security, 0);
  w.s().setRelation(i, a, -50);
  const double own = 1.5 * w.intel().intelPower(i);
  const double against = 0.8 * w.intel().counterPower(a);
  // Both terms must lie below their limit of 20. Otherwise the uncapped formula for start would
  // not hold, and the later steps to exactly 20 would prove nothing.
  ASSERT_LT(own, 20);
  ASSERT_LT(against, 20);
  const double start = 30 + own - against;  // a neighbour
  EXPECT_DOUBLE_EQ(w.intel().baseline(i, a), start);
  // The bonus of 10 needs a relation above -50: exactly -50 earned nothing, one point more earns
  // all of it.
  w.s().setRelation(i, a, -49);
  EXPECT_DOUBLE_EQ(w.intel().baseline(i, a), start + 10);
  mine.depot.insertOrAssign(UnitType::spySatellite, 9);  // six each, at most 30
  EXPECT_DOUBLE_EQ(w.intel().baseline(i, a), start + 10 + 30);
  mine.budget.insertOrAssign(BudgetLine::intelligence, 1);  // at most 20
  EXPECT_DOUBLE_EQ(w.intel().baseline(i, a), 30 + 10 + 30 + 20 - against);
  // Both budgets now sit at their limit and cancel out: 30 + 10 + 30 + 20 - 20 = 70.
  theirs.budget.insertOrAssign(BudgetLine::security, 1);  // at most 20
  EXPECT_DOUBLE_EQ(w.intel().baseline(i, a), 30 + 10 + 30);
  mine.budget.insertOrAssign(BudgetLine::intelligence, 0);
  w.s().setRelation(i, a, -90);
  mine.depot.insertOrAssign(UnitType::spySatellite, 0);
  // The 20 taken off here is still the other side's capped security, not a penalty for the bad
  // relation: at -90 the relation simply adds nothing, as at -50.
  EXPECT_DOUBLE_EQ(w.intel().baseline(i, a), 30 + own - 20);
  theirs.budget.insertOrAssign(BudgetLine::security, 0);
  Treaty sharing;
  sharing.id = w.s().newId();
  sharing.type = TreatyType::intelSharing;
  sharing.a = i;
  sharing.b = a;
  w.s().treaties.push_back(sharing);
  w.s().invalidateTreaties();
  mine.depot.insertOrAssign(UnitType::spySatellite, 9);
  mine.budget.insertOrAssign(BudgetLine::intelligence, 1);
  // Without the treaty the sum would be 30 + 30 + 20 - against, at most 80. Sharing intelligence
  // has to lift it by at least 15 + against for the limit of 95 to show.
  EXPECT_DOUBLE_EQ(w.intel().baseline(i, a), 95);  // capped
}

TEST(Knowledge, DriftRisesFastAndSinksSlowlyOnlyForWatchedCountries) {
  KnowWorld w;
  const int i = country::arvand;
  const int a = w.neighborOf(i);
  const auto [far, farTarget] = w.distantPair();
  ASSERT_GE(a, 0);
  ASSERT_GE(far, 0);
  const double b = w.intel().baseline(i, a);
  // One direction starts below its baseline and the other above it, so a single drift shows both
  // speeds. From 0 a baseline of 40 would give 10; from 100 it would give 100 - 0.08 × 60 = 95.2.
  w.s().setKnows(i, a, 0);
  w.s().setKnows(a, i, 100);
  w.s().setKnows(far, farTarget, 0);
  w.intel().daily();  // day 59: no drift
  EXPECT_DOUBLE_EQ(w.s().knows(i, a), 0);
  w.s().day = 60;
  const double back = w.intel().baseline(a, i);
  w.intel().daily();
  // Not rounded: the cells are saved exactly, so a reloaded world drifts alike.
  EXPECT_FLOAT_EQ(w.s().knows(i, a), 0.25 * b);
  EXPECT_FLOAT_EQ(w.s().knows(a, i), 100 - 0.08 * (100 - back));
  // A computer country does not watch a distant country it has no war with, so this cell keeps its
  // 0.
  EXPECT_DOUBLE_EQ(w.s().knows(far, farTarget), 0);
  EXPECT_DOUBLE_EQ(w.s().knows(i, i), 100);
  // Close above the baseline it still sinks: 8 % of a 5-point gap is less than
  // half a point, which a whole number would never lose.
  const double settled = w.intel().baseline(i, a);
  w.s().setKnows(i, a, settled + 5);
  // Day 90 is the next drift day. The gap of 5 loses 0.08 × 5 = 0.4, which leaves 4.6.
  w.s().day = 90;
  w.intel().daily();
  EXPECT_FLOAT_EQ(w.s().knows(i, a), settled + 4.6);

  // A human country watches the whole world; a war adds the other side.
  KnowWorld human;
  // The same pair as above, which stayed at 0 under a computer country, now rises because the
  // watcher is human.
  human.s().player = far;
  human.s().setKnows(far, farTarget, 0);
  human.s().day = 60;
  human.intel().daily();
  EXPECT_GT(human.s().knows(far, farTarget), 0);

  KnowWorld war;
  war.startWar(3, farTarget, far);
  war.s().setKnows(farTarget, far, 0);
  war.s().setKnows(far, farTarget, 0);
  war.s().day = 90;
  war.intel().daily();
  EXPECT_GT(war.s().knows(farTarget, far), 0);
  EXPECT_GT(war.s().knows(far, farTarget), 0);
}

TEST(Knowledge, DriftTakesEachWatchersSatellitesAndBlocsAsItsBaselineDoes) {
  // The drift reads every watcher's satellites and blocs for all of them at once: a satellite
  // in a depot, an army, a wing or a fleet counts for its owner alone, and a bloc for its
  // members alone, however often one is listed in it.
  const int i = country::arvand;
  // The owner is not part of the map; it comes from the depot or the force that the map is put
  // into.
  const auto satellites = [](std::int64_t n) { return UnitMap{{UnitType::spySatellite, n}}; };
  const auto bloc = [](std::string id, std::vector<std::int64_t> members) {
    Bloc b;
    b.id = std::move(id);
    b.kind = "political";
    b.members = std::move(members);
    return b;
  };
  struct Case {
    const char* name;
    std::function<void(KnowWorld&)> setup;
  };
  const Case cases[] = {
      {"none", [](KnowWorld&) {}},
      {"in the depot", [&](KnowWorld& w) { w.country(i).depot.insertOrAssign(UnitType::spySatellite, 1); }},
      {"in every kind of force, some of another owner",
       [&](KnowWorld& w) {
         // Our country owns three satellites here: one each in the depot, an army and a wing. The
         // three in the fleet belong to the neighbour, and the two under owner -1 must count for
         // nobody.
         const int other = w.neighborOf(i);
         w.country(i).depot.insertOrAssign(UnitType::spySatellite, 1);
         w.s().armies.emplace_back(w.s().newId(), i, "a", 0, satellites(1));
         w.s().airWings.emplace_back(w.s().newId(), i, 0, AirMission::support, satellites(1));
         w.s().fleets.emplace_back(w.s().newId(), other, 0, FleetMission::patrol, satellites(3));
         w.s().armies.emplace_back(w.s().newId(), -1, "nobody's", 0, satellites(2));
       }},
      {"blocs, one listing a member twice",
       [&](KnowWorld& w) {
         const int other = w.neighborOf(i);
         w.s().blocs.push_back(bloc("b1", {i, other, i}));
         w.s().blocs.push_back(bloc("b2", {other, i}));
         w.s().blocs.push_back(bloc("b3", {other, 99}));
       }},
      {"a human watching the world",
       [&](KnowWorld& w) {
         w.s().player = i;
         w.country(i).depot.insertOrAssign(UnitType::spySatellite, 2);
         w.s().blocs.push_back(bloc("b1", {i, w.distantPair().second}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KnowWorld w;
    w.s().blocs.clear();
    c.setup(w);
    w.s().day = 60;
    // The copy is made after the setup and the day change, so the two states differ only by the
    // knowledge that the loop writes into the copy.
    GameState expected = w.s();
    int moved = 0;
    for (int x = 0; x < w.s().n(); ++x) {
      // Dead watchers are left out of the expected changes, so the final comparison also demands
      // that their cells do not drift.
      if (!w.s().countries[static_cast<std::size_t>(x)].alive) continue;
      for (int a = 0; a < w.s().n(); ++a) {
        const bool watched = w.sim.index.landNeighbors(x).contains(a) || w.s().isHuman(x);
        if (a == x || !watched) continue;
        // Starting at 50 leaves room on both sides. A target of 70 gives 50 + 0.25 × 20 = 55, a
        // target of 20 gives 50 - 0.08 × 30 = 47.6.
        w.s().setKnows(x, a, 50);
        expected.setKnows(x, a, 50);
        const double target = w.intel().baseline(x, a);
        expected.setKnows(x, a, 50 + (50 <= target ? 0.25 : 0.08) * (target - 50));
        ++moved;
      }
    }
    ASSERT_GT(moved, 0);
    w.intel().daily();
    // Compares all pairs, including the unwatched ones that must stay untouched, and compares
    // exactly: the shared pass in daily() has to reach the same value as baseline() does pair by
    // pair.
    for (int x = 0; x < w.s().n(); ++x)
      for (int a = 0; a < w.s().n(); ++a)
        EXPECT_EQ(w.s().knows(x, a), expected.knows(x, a)) << x << " of " << a;
  }
}

TEST(Knowledge, FuzzyFiguresWidenAsKnowledgeFalls) {
  // From 70 upwards the figure is exact, and below 35 it is withheld. In between the margin grows
  // as knowledge falls: 30 % at 50 gives 700 to 1300, 45 % at 35 gives 550 to 1450.
  const struct {
    double knowledge;
    std::string shown;
  } cases[] = {
      {100, "1000"},      {70, "1000"},        {50, "700 – 1300"},
      {35, "550 – 1450"}, {34.9, "غير معروف"}, {0, "غير معروف"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.knowledge);
    KnowWorld w;
    w.s().setKnows(country::arvand, country::baltora, c.knowledge);
    EXPECT_EQ(w.intel().fuzzy(
                  country::arvand, country::baltora, [](double x) { return wholeNumber(x); }, 1000),
              c.shown);
  }
}

TEST(Knowledge, SecrecyHoldsOnlyOnlineBetweenTwoCountries) {
  KnowWorld w;
  const int me = country::arvand;
  const int other = country::baltora;
  const int human = country::kestria;
  w.s().players = {me, human};
  // Full knowledge shows that the forces are hidden by the online round itself and not by
  // ignorance.
  w.s().setKnows(me, other, 100);
  EXPECT_FALSE(w.intel().forcesSecret(me, other));  // offline
  EXPECT_FALSE(w.intel().statsSecret(me, human));
  w.s().settings.online = true;
  EXPECT_TRUE(w.intel().forcesSecret(me, other));
  // Forces are secret towards a computer country too, but the statistics only towards another
  // player's country.
  EXPECT_FALSE(w.intel().statsSecret(me, other));
  EXPECT_TRUE(w.intel().statsSecret(me, human));
  EXPECT_FALSE(w.intel().forcesSecret(me, me));
  EXPECT_FALSE(w.intel().statsSecret(human, human));
  EXPECT_FALSE(w.intel().forcesSecret(-1, other));
  EXPECT_FALSE(w.intel().forcesSecret(me, -1));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
