// Warnings to a human country of enemy marches, landings, airborne drops and
// air strikes on its provinces, each given once per attacker and target.
#include <gtest/gtest.h>

#include <cmath>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/military_system.h"
#include "engine/war/warning_system.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
// The tests share one picture of a warning: daily() looks at enemy armies and air wings, and each
// new threat adds one entry to the simulation's notices, which the tests then read.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;
constexpr int kEnemy = country::baltora;

// A fixture simulation in which kEnemy is already at war with kMe, without the side effects of a
// real declaration. Tests add armies or air wings and then call dayOn().
struct WarningWorld {
  WarningWorld() {
    War war;
    war.id = 1;
    war.attackers = {kEnemy};
    war.defenders = {kMe};
    sim.state.wars.push_back(war);
    sim.state.armies.reserve(8);  // the tests hold references to the armies they add
  }
  // Adds an enemy army standing in balWoods. legDays is the length of the march to path[0] and
  // progress the days of it already done, so 5 and 2 leave three days. An empty path gives an army
  // that is not marching, ready for a sea or air target.
  Army& army(std::vector<int> path, double legDays, double progress) {
    Army a(sim.state.newId(), kEnemy, "الفيلق الثالث", province::balWoods, {{UnitType::infantry, 10}});
    a.path = std::move(path);
    a.legDays = legDays;
    a.moveProgress = progress;
    sim.state.armies.push_back(a);
    // The element in the state is returned, not the local a, so later changes by a test reach the
    // army that the warnings see.
    return sim.state.armies.back();
  }
  std::string place(int p) const { return sim.atlas().provinces[static_cast<std::size_t>(p)].nameAr; }
  // Sets the date and runs the warnings alone. No other system has its turn, so armies neither
  // advance nor arrive between two calls, and a test can jump weeks ahead.
  void dayOn(std::int64_t day) {
    sim.state.day = day;
    sim.warnings().daily();
  }

  Sim sim{fixtureState(), nullptr};
};

// A march is announced by its last province and by its whole remaining time, which must be at most
// eight days.
TEST(Warnings, MarchesWithinEightDays) {
  struct Case {
    const char* name;
    std::vector<int> path;
    double legDays, progress;
    bool warns;
    bool pause;
    const char* within = "";  // the arrival as the notice counts it
  };
  // In the second row 2 - 0.5 = 1.5 days remain, which the notice counts as two. The fourth row
  // has nine days left, over the limit. The last is only two days away but heads for a country
  // that gets no warnings.
  const Case cases[] = {
      {"the goal is the second province",
       {province::balNorth, province::arvWest},
       5,
       2,
       true,
       false,
       "6 أيام"},
      {"arrives within two days", {province::arvCape}, 2, 0.5, true, true, "يومين"},
      {"the capital pauses", {province::arvCapital}, 6, 1, true, true, "5 أيام"},
      {"the first leg alone is too long", {province::arvCape}, 9, 0, false, false},
      {"a province of a computer country", {province::kesCapital}, 2, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WarningWorld w;
    Army& a = w.army(c.path, c.legDays, c.progress);
    // The leg under way counts only for what is left of it. Later legs count in full, so the loop
    // starts at 1, as path[0] is the leg already begun.
    double days = c.legDays - c.progress;
    for (std::size_t i = 1; i < c.path.size(); ++i) days += w.sim.military().legDays(a, c.path[i]);
    w.dayOn(5);
    if (!c.warns) {
      EXPECT_TRUE(w.sim.notices.empty());
      continue;
    }
    // The second leg's length comes from the fixture's map, so this confirms that the row really
    // lies within the limit before the notice is examined.
    ASSERT_LE(days, 8);
    ASSERT_EQ(w.sim.notices.size(), 1u);
    const SimNotice& n = w.sim.notices[0];
    EXPECT_EQ(n.text, "إنذار: الفيلق الثالث التابع لـ" + w.sim.state.nameOf(kEnemy) + " يتقدم نحو " +
                          w.place(c.path.back()) + "، يصل خلال " + c.within);
    EXPECT_EQ(n.kind, NoticeKind::danger);
    EXPECT_EQ(n.province, c.path.back());
    EXPECT_EQ(n.pause, c.pause);
    EXPECT_TRUE(n.alert);
  }
}

// The next test sends the same march on the same day and gets its warning, so here the silence
// comes from the ceasefire alone.
TEST(Warnings, NoneDuringACeasefire) {
  WarningWorld w;
  w.sim.state.wars[0].ceasefireUntil = 20;
  w.army({province::arvCape}, 2, 0);
  w.dayOn(10);
  EXPECT_TRUE(w.sim.notices.empty());
}

TEST(Warnings, OncePerKeyUntilForgotten) {
  WarningWorld w;
  w.army({province::arvCape}, 2, 0);
  w.dayOn(10);
  EXPECT_EQ(w.sim.notices.size(), 1u);
  // The march key names the country: turning toward another province warns no more.
  w.sim.state.armies[0].path = {province::arvNorth};
  w.dayOn(11);
  w.dayOn(60);  // 50 days old: kept
  EXPECT_EQ(w.sim.notices.size(), 1u);
  w.dayOn(90);  // 80 days old: forgotten, and the threat is announced again
  EXPECT_EQ(w.sim.notices.size(), 2u);

  // A new system (a loaded save) starts with no keys.
  WarningSystem fresh(w.sim);
  // Asking about a key also records it: the first call answers true and the second false. The
  // memory belongs to the WarningSystem object, not to the game state.
  EXPECT_TRUE(fresh._fresh("army_1_0"));
  EXPECT_FALSE(fresh._fresh("army_1_0"));
}

// Covers threats that do not come by road. Travel time is rounded up here too: 0.2 days is told as
// one day and 3.5 as four.
TEST(Warnings, LandingsDropsAndAirStrikes) {
  WarningWorld w;
  Army& landing = w.army({}, 0, 0);
  landing.seaTarget = province::arvCape;
  landing.seaDaysLeft = 0.2;
  Army& drop = w.army({}, 0, 0);
  drop.seaTarget = province::arvNorth;
  drop.seaDaysLeft = 3.5;
  drop.airlift = true;
  AirWing wing(w.sim.state.newId(), kEnemy, province::balNorth, AirMission::strike);
  wing.target = province::arvCapital;
  w.sim.state.airWings.push_back(wing);
  // Same target as the strike wing but on a support mission, which must stay silent. That is why
  // three notices are expected and not four.
  AirWing idle(w.sim.state.newId(), kEnemy, province::balNorth, AirMission::support);
  idle.target = province::arvCapital;
  w.sim.state.airWings.push_back(idle);
  w.dayOn(3);
  const std::string enemy = w.sim.state.nameOf(kEnemy);
  ASSERT_EQ(w.sim.notices.size(), 3u);
  EXPECT_EQ(w.sim.notices[0].text, "إنذار: قوة إنزال من " + enemy + " تبحر نحو " +
                                       w.place(province::arvCape) + "، تصل خلال يوم واحد");
  EXPECT_EQ(w.sim.notices[1].text, "إنذار: قوات محمولة جواً من " + enemy + " تطير نحو " +
                                       w.place(province::arvNorth) + "، تصل خلال 4 أيام");
  EXPECT_TRUE(w.sim.notices[1].pause);
  EXPECT_EQ(w.sim.notices[2].text, "إنذار جوي: طيران " + enemy + " يستعد لقصف " +
                                       w.place(province::arvCapital) + ". عزّز الدفاع الجوي هناك");
  // An air strike does not ask for a pause even when its target is the capital, unlike a march on
  // it.
  EXPECT_FALSE(w.sim.notices[2].pause);
  EXPECT_EQ(w.sim.notices[2].province, province::arvCapital);
  // All three threats still stand the next day, but their keys are remembered.
  w.dayOn(4);
  EXPECT_EQ(w.sim.notices.size(), 3u);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
