// Diplomacy on the real atlas: weeks of drift and daily treaty execution keep
// relations in bounds, bloc members their access and treaties their terms.
#include <gtest/gtest.h>

#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_draft.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(DiplomacyWorld, FiveWeeksOfTreatiesAndDriftOnTheRealAtlas) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "USA", "world2026", 2026);
  GameState& s = sim->state;
  const int n = s.n();
  const int usa = *s.atlasRef().indexOf("USA");
  const int fra = *s.atlasRef().indexOf("FRA");
  const int bra = *s.atlasRef().indexOf("BRA");
  const int deu = *s.atlasRef().indexOf("DEU");

  // Reparations that run the whole time, and a treaty that ends on day 10.
  sim->diplomacy().sign(usa, bra, TreatyDraft{TreatyType::reparations, 1, {{"perDay", 10}}});
  Treaty& shortOne = sim->diplomacy().sign(fra, deu, TreatyDraft{TreatyType::waterSharing, 1, {}});
  shortOne.endDay = 10;
  const std::int64_t shortId = shortOne.id;
  const CountryMatrix start = s.relations;

  for (int day = 0; day < 35; ++day) sim->tick();
  ASSERT_EQ(s.day, 35);

  bool drifted = false;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double r = s.relation(i, j);
      ASSERT_GE(r, -100) << i << " " << j;
      ASSERT_LE(r, 100) << i << " " << j;
      ASSERT_EQ(r, s.relation(j, i));
      if (i != j &&
          s.relations[static_cast<std::size_t>(i * n + j)] != start[static_cast<std::size_t>(i * n + j)])
        drifted = true;
    }
  EXPECT_TRUE(drifted);

  for (const Treaty& t : s.treaties) {
    if (t.id == shortId) {
      EXPECT_FALSE(t.active);
      EXPECT_EQ(t.endDay, 10);
    }
    if (t.active && t.endDay) {
      EXPECT_GE(*t.endDay, s.day) << t.id;
    }
  }
  // Every pair of living members of a bloc may cross each other's land.
  for (const Bloc& bloc : s.blocs)
    for (std::int64_t a : bloc.members)
      for (std::int64_t b : bloc.members) {
        if (a == b || !s.countries[static_cast<std::size_t>(a)].alive ||
            !s.countries[static_cast<std::size_t>(b)].alive)
          continue;
        ASSERT_TRUE(s.hasTreaty(static_cast<int>(a), static_cast<int>(b), TreatyType::militaryAccess))
            << bloc.id << " " << a << " " << b;
      }
  EXPECT_TRUE(s.hasTreaty(usa, bra, TreatyType::reparations));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
