// The land forces of world2026 on the real atlas: strength where there are
// forces, and the monthly score reading it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/war/military_system.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

bool hasForces(const GameState& s, int country) {
  if (!s.countries[static_cast<std::size_t>(country)].depot.empty()) return true;
  for (const Army& a : s.armies)
    if (a.owner == country && !a.units.empty()) return true;
  for (const AirWing& w : s.airWings)
    if (w.owner == country && !w.units.empty()) return true;
  for (const Fleet& f : s.fleets)
    if (f.owner == country && !f.units.empty()) return true;
  return false;
}

TEST(MilitaryRealWorld, EveryArmedCountryHasStrengthAndTheScoreReadsIt) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "USA", "world2026", 2026);
  GameState& s = sim->state;
  int armed = 0;
  for (const CountryState& c : s.countries) {
    if (!c.alive || !hasForces(s, c.index)) continue;
    ++armed;
    EXPECT_GT(sim->military().nationalPower(c.index), 0) << s.nameOf(c.index);
  }
  EXPECT_GT(armed, 150);

  // Through the first of the next month: production, upkeep, supply and the score.
  while (static_cast<unsigned>(s.date().day()) != 1 || s.day == 0) sim->tick();
  for (const CountryState& c : s.countries) {
    if (!c.alive) continue;
    const double power = sim->military().nationalPower(c.index);
    EXPECT_NEAR(c.militaryPower, power, 1e-9 * std::max(1.0, power)) << s.nameOf(c.index);
    if (hasForces(s, c.index)) {
      EXPECT_GT(c.militaryPower, 0) << s.nameOf(c.index);
    }
  }
  for (const Army& a : s.armies) ASSERT_TRUE(a.supply >= 0.1 && a.supply <= 1) << a.name;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
