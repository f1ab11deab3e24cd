// The war system's day: the score of a running war, war weariness,
// capitulation of a side's members, wars that lost a whole side, and
// protected countries leaving wars in online rounds.
#include <gtest/gtest.h>

#include <functional>

#include "war/war_test_util.h"

namespace dravik {
// The day's work is run through daily() on a small world, and the results are read back from the
// state, the news and the notices. Every test, and every case of a table, builds its own WarWorld,
// so nothing carries over between them.
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
namespace fp = fixture::province;
using test::hasText;
using test::WarWorld;

// The whole of Arvand. The score cases give these seven provinces equal weight, and the last case
// occupies them all.
constexpr int kArvand[] = {fp::arvWest,   fp::arvCapital,  fp::arvNorth, fp::arvCape,
                           fp::arvForest, fp::arvHighland, fp::arvSteppe};

TEST(WarDaily, TheScoreOfAWar) {
  struct Case {
    const char* name;
    // Runs after the war has been added and may change the world or the war itself, so one table
    // covers battles, losses and land.
    std::function<void(WarWorld&, War&)> setup;
    // Seen from the attacker: a positive value favours Kestria, a negative one Arvand.
    double score;
  };
  const Case cases[] = {
      {"nothing happened", [](WarWorld&, War&) {}, 0},
      {"three battles to one",
       [](WarWorld&, War& w) {
         // Two battles won net are worth 10, which is five for each.
         w.attackerWins = 3;
         w.defenderWins = 1;
       },
       10},
      {"losses of exactly 1000 do not count",
       [](WarWorld&, War& w) {
         // The losses of both sides are added up first: 400 + 600 = 1000 does not pass the limit.
         w.losses[fc::kestria] = 400;
         w.losses[fc::arvand] = 600;
       },
       0},
      {"losses of 1001 do",
       [](WarWorld&, War& w) {
         // The total is 1001 and Arvand lost 201 more than Kestria, so the score is 15 * 201 /
         // 1001, about 3.01 for the attacker.
         w.losses[fc::kestria] = 400;
         w.losses[fc::arvand] = 601;
       },
       15.0 * 201 / 1001},
      {"an occupied province", [](WarWorld& x, War&) { x.occupy({fp::arvNorth}, fc::kestria); },
       160.0 * 10 / 70},
      {"an occupied capital is worth 15 more",
       [](WarWorld& x, War&) { x.occupy({fp::arvCapital}, fc::kestria); }, 160.0 * 25 / 70},
      {"both sides hold land",
       [](WarWorld& x, War&) {
         // Kestria holds 10 of Arvand's 70 points of weight and Arvand 1 of Kestria's 2. The
         // shares are subtracted and then scaled: 160 * (0.143 - 0.5) is about -57.1, so a light
         // province that is half a country outweighs a heavy one.
         x.occupy({fp::arvNorth}, fc::kestria);
         x.occupy({fp::kesMarsh}, fc::arvand);
       },
       160.0 * (10.0 / 70 - 1.0 / 2)},
      {"all of it held",
       [](WarWorld& x, War&) {
         // The shares alone would give 160 * 85 / 70, about 194, counting the extra 15 of the
         // capital. The score stops at 100.
         x.occupy(std::vector<int>(std::begin(kArvand), std::end(kArvand)), fc::kestria);
       },
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WarWorld w;
    // A province weighs 1 plus its population in millions, so nine million people give a weight of
    // 10 each and 70 for the country.
    for (const int p : kArvand) w.s().provinces[p].population = 9'000'000;
    // Without people a province still weighs 1, which makes Kestria's total 2.
    for (const int p : {fp::kesMarsh, fp::kesCapital}) w.s().provinces[p].population = 0;
    War& war = w.addWar(7, {fc::kestria}, {fc::arvand});
    c.setup(w, war);
    EXPECT_NEAR(w.war()._score(war), c.score, 1e-9);
    w.war().daily();
    // The day must store the figure that _score() computes. The war is looked up again by its id,
    // which also works when the day has ended it.
    EXPECT_NEAR(w.warById(7).score, c.score, 1e-9);
  }
}

TEST(WarDaily, WearinessGrowsInWarsAndFadesInPeace) {
  WarWorld w;
  w.addWar(7, {fc::arvand}, {fc::kestria});
  w.addWar(8, {fc::mirel}, {fc::arvand});
  // Less than the 0.08 that fades in a day, so the value has to stop at 0. Baltora shows the full
  // step, from 100 to 99.92.
  w.country(fc::sundar).exhaustion = 0.05;
  w.country(fc::baltora).exhaustion = 100;
  w.war().daily();
  // An active war adds 0.02 to a member on either side. Arvand attacks in one and defends in the
  // other, hence 0.04.
  EXPECT_NEAR(w.country(fc::arvand).exhaustion, 0.04, 1e-12);
  EXPECT_NEAR(w.country(fc::kestria).exhaustion, 0.02, 1e-12);
  EXPECT_DOUBLE_EQ(w.country(fc::sundar).exhaustion, 0);
  EXPECT_DOUBLE_EQ(w.country(fc::baltora).exhaustion, 99.92);
  // Inactive wars may stay in the list and no longer tire anyone. Arvand's 0.04 is below the daily
  // 0.08 and drops to 0.
  for (War& war : w.s().wars) war.active = false;
  w.war().daily();
  EXPECT_DOUBLE_EQ(w.country(fc::arvand).exhaustion, 0);
}

TEST(WarDaily, TheOnlyDefenderCapitulatesAndIsAnnexed) {
  WarWorld w;
  GameState& s = w.s();
  w.addWar(7, {fc::arvand}, {fc::kestria});
  // These two provinces are all of Kestria's homeland, so its side has nothing left once both are
  // occupied.
  w.occupy({fp::kesMarsh, fp::kesCapital}, fc::arvand);
  w.war().daily();

  // A war ended by capitulation stays in the list, inactive and with its result, unlike a war
  // whose side died out, which is removed.
  const War& war = w.warById(7);
  EXPECT_FALSE(war.active);
  EXPECT_EQ(war.result, "ضم إقليمين");
  for (const int p : {fp::kesMarsh, fp::kesCapital}) {
    EXPECT_EQ(s.provinces[p].owner, fc::arvand);
    EXPECT_EQ(s.provinces[p].occupier, -1);
  }
  EXPECT_FALSE(w.country(fc::kestria).alive);
  // A computer country has no government in exile.
  EXPECT_EQ(w.country(fc::kestria).exileHost, -1);
  const std::string kestria = s.nameOf(fc::kestria);
  EXPECT_TRUE(hasText(w.newsTitles(), "استسلام " + kestria + " — ضم إقليمين"));
  EXPECT_TRUE(hasText(w.newsTitles(), "نهاية دولة: " + kestria + " لم تعد قائمة"));
}

TEST(WarDaily, OneOfTwoDefendersFallsAndTheWarGoesOn) {
  WarWorld w;
  GameState& s = w.s();
  w.addWar(7, {fc::arvand}, {fc::kestria, fc::mirel});
  w.occupy({fp::kesMarsh, fp::kesCapital}, fc::arvand);
  w.war().daily();

  const War& war = w.warById(7);
  EXPECT_TRUE(war.active);
  EXPECT_EQ(war.defenders, std::vector<std::int64_t>{fc::mirel});
  EXPECT_EQ(s.provinces[fp::kesCapital].owner, fc::arvand);
  // Annexed land starts out restless. In war_lands_test.cpp a province already at 90 stops at 100.
  EXPECT_DOUBLE_EQ(s.provinces[fp::kesCapital].unrest, 15);
  EXPECT_FALSE(w.country(fc::kestria).alive);

  // The last one left ends the war the same way.
  w.occupy({fp::mirel}, fc::arvand);
  w.war().daily();
  EXPECT_FALSE(w.warById(7).active);
  EXPECT_EQ(s.provinces[fp::mirel].owner, fc::arvand);
}

TEST(WarDaily, AWarThatLostAWholeSide) {
  WarWorld w;
  GameState& s = w.s();
  w.addWar(7, {fc::sundar, fc::mirel}, {fc::kestria, fc::baltora});
  w.addWar(8, {fc::arvand}, {});
  // Kestria and Sundar are enemies in war 7, so this occupation is released with it. Baltora's
  // hold on Arvand's province stays, because neither war sets those two against each other.
  w.occupy({fp::sunWest}, fc::kestria);
  w.occupy({fp::arvNorth}, fc::baltora);
  w.country(fc::sundar).alive = false;
  w.country(fc::mirel).alive = false;
  w.war().daily();

  // Both wars lost a side and leave the list the same day.
  EXPECT_TRUE(s.wars.empty());
  EXPECT_EQ(s.provinces[fp::sunWest].occupier, -1);
  EXPECT_EQ(s.provinces[fp::arvNorth].occupier, fc::baltora);
  ASSERT_FALSE(s.news.empty());
  const std::string result = "انتهت الحرب بسقوط " + s.nameOf(fc::sundar) + " و" + s.nameOf(fc::mirel);
  EXPECT_EQ(s.news.front().titleAr, result + " — حرب 7");
  // The survivors are listed first, then the fallen side.
  EXPECT_EQ(s.news.front().countries,
            (std::vector<std::int64_t>{fc::kestria, fc::baltora, fc::sundar, fc::mirel}));
}

TEST(WarDaily, AFallenCountrysLandHeldInAWarThatGoesOn) {
  // Kestria falls: the war it fought alone ends, the one beside Baltora goes on, and Sundar holds
  // Kestrian land.
  struct Case {
    const char* name;
    // Whether the war that ends stands before the other in the list. The result must not depend on
    // it, even if Kestria has already been struck from the other war when the land is looked at.
    bool endedFirst;
    bool kestriaInOther;
    // Sundar may keep the land only if the war that goes on was also fought against Kestria.
    bool kept;
  };
  const Case cases[] = {
      {"the war going on comes later", true, true, true},
      {"the war going on comes first", false, true, true},
      {"the war going on is not against Kestria", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WarWorld w;
    GameState& s = w.s();
    // Reads the current case through the reference capture and runs once per case, before or after
    // war 7 is added.
    const auto other = [&] {
      w.addWar(8, {fc::sundar, fc::arvand},
               c.kestriaInOther ? std::vector<std::int64_t>{fc::kestria, fc::baltora}
                                : std::vector<std::int64_t>{fc::baltora});
    };
    if (!c.endedFirst) other();
    w.addWar(7, {fc::sundar}, {fc::kestria});
    if (c.endedFirst) other();
    w.occupy({fp::kesMarsh}, fc::sundar);
    w.country(fc::kestria).alive = false;
    w.war().daily();

    ASSERT_EQ(s.wars.size(), 1u);
    EXPECT_EQ(s.wars[0].id, 8);
    EXPECT_EQ(s.wars[0].defenders, std::vector<std::int64_t>{fc::baltora});
    EXPECT_EQ(s.provinces[fp::kesMarsh].occupier, c.kept ? fc::sundar : -1);
  }
}

TEST(WarDaily, ProtectedCountriesLeaveWarsOnline) {
  const auto online = [](GameState& s) {
    s.settings.online = true;
    s.humans = {fc::sundar, fc::kestria};
    s.players = s.humans;
  };
  {
    SCOPED_TRACE("a protected leader ends the war in white peace");
    WarWorld w;
    online(w.s());
    w.addWar(7, {fc::arvand}, {fc::kestria});
    w.occupy({fp::kesMarsh}, fc::arvand);
    // A shield that names today still protects today.
    w.s().shields[fc::kestria] = w.s().day;
    w.war().daily();
    EXPECT_FALSE(w.warById(7).active);
    EXPECT_EQ(w.warById(7).result, "سلام أبيض");
    EXPECT_EQ(w.s().provinces[fp::kesMarsh].occupier, -1);
    EXPECT_EQ(w.s().news.front().titleAr, "انتهت حرب 7 بسلام أبيض: لا حروب مع دولة تحت الحماية");
  }
  {
    SCOPED_TRACE("a protected member leaves without penalty");
    WarWorld w;
    online(w.s());
    w.addWar(7, {fc::arvand, fc::sundar}, {fc::kestria});
    w.s().shields[fc::sundar] = w.s().day;
    w.war().daily();
    EXPECT_TRUE(w.warById(7).active);
    EXPECT_EQ(w.warById(7).attackers, std::vector<std::int64_t>{fc::arvand});
    EXPECT_DOUBLE_EQ(w.country(fc::sundar).reputation, 60);
    // The country that left and the others get different texts.
    EXPECT_EQ(w.noticeTexts(),
              (std::vector<std::string>{"خرجت من حرب 7 دون أي عقوبة: لا حروب لدولة تحت الحماية",
                                        "سوندار خرجت من حرب 7: هي تحت الحماية"}));
  }
  {
    SCOPED_TRACE("offline nobody is protected");
    WarWorld w;
    w.addWar(7, {fc::arvand}, {fc::kestria});
    // The same shield as in the first block, but without the online setting the war goes on.
    w.s().shields[fc::kestria] = w.s().day;
    w.war().daily();
    EXPECT_TRUE(w.warById(7).active);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
