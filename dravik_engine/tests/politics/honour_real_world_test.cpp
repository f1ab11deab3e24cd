// Honours of an online round on world2026: five players among the computer
// countries, ten real minutes a game day, sixty days played.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/politics/honour_system.h"
#include "engine/politics/title_view.h"
#include "engine/season/season_system.h"
#include "model/json_util.h"
#include "support/online_round_util.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using HonourMap = OrderedMap<std::int64_t, std::vector<std::string>>;

// Ticks a full world for sixty days and compares the honours with the day before, so a change on a
// wrong day or a holder outside the five joiners is reported with its day.
TEST(HonourRealWorld, HonoursChangeHandsOnlyOnRecomputeDaysAndOnlyAmongPlayers) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "", "world2026", 2026);
  GameState& s = sim->state;
  s.settings.minutesPerDay = 10;
  s.settings.evenArms = true;
  const std::vector<int> joiners = firstOfPool(*sim, 5);
  // The bloc below reads joiners[0] and joiners[1], so a short pool has to stop the test here.
  ASSERT_EQ(joiners.size(), 5u);
  openOnlineRound(*sim, joiners);
  // One player leads a bloc of two through the days.
  const int lead = joiners[0];
  Bloc bloc;
  bloc.id = "players";
  bloc.name = "تكتل اللاعبين";
  bloc.leader = lead;
  bloc.members = {lead, joiners[1]};
  s.blocs.push_back(bloc);

  const auto isJoiner = [&](std::int64_t c) {
    return std::find(joiners.begin(), joiners.end(), c) != joiners.end();
  };
  HonourMap before = s.honours;
  int changes = 0;
  for (int day = 0; day < 60; ++day) {
    sim->tick();
    // At ten minutes a day an hour is 60 / 10 = 6 days. An empty map is also refilled on other
    // days, and emptiness is judged on the copy from before the tick, because the tick may already
    // have filled s.honours.
    const bool recomputeDay = s.day % 6 == 0 || before.empty();
    if (!(s.honours == before)) {
      ++changes;
      EXPECT_TRUE(recomputeDay) << "day " << s.day;
    }
    for (const auto& [country, ids] : s.honours) {
      EXPECT_TRUE(isJoiner(country)) << country << " on day " << s.day;
      // A country that loses its last honour must drop out of the map, not stay with an empty
      // list.
      EXPECT_FALSE(ids.empty());
    }
    before = s.honours;
  }
  // If nothing had changed in sixty days, the checks inside the loop would pass without testing
  // anything.
  EXPECT_GE(changes, 1);
  ASSERT_FALSE(s.honours.empty());

  const std::string saved = writeJson(s.toJson());
  // Loading and writing again must give the same text, and the search for the "hon" key shows that
  // the honours really are in the save.
  const GameState loaded = GameState::fromJson(parseJson(saved), s.atlas);
  EXPECT_TRUE(loaded.honours == s.honours);
  EXPECT_EQ(writeJson(loaded.toJson()), saved);
  EXPECT_NE(saved.find("\"hon\":{"), std::string::npos);

  // The leader takes a permanent seat, so its titles mix every kind.
  s.council.permanent.push_back(lead);
  // Sixty days of play may have altered the blocs, so the pair is added again if the leader no
  // longer heads one of two or more members. The "bloc" title checked below depends on it.
  if (std::none_of(s.blocs.begin(), s.blocs.end(),
                   [&](const Bloc& b) { return b.leader == lead && b.members.size() >= 2; }))
    s.blocs.push_back(bloc);
  for (const int c : joiners) {
    SCOPED_TRACE(s.nameOf(c));
    const std::vector<PlayerTitle> titles = titlesOf(*sim, c);
    // The comparison is strict, so titles of equal weight may stand in either order.
    EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end(), [](const PlayerTitle& a, const PlayerTitle& b) {
      return a.weight > b.weight;
    }));
    std::vector<std::string> ids;
    for (const PlayerTitle& t : titles) ids.push_back(t.id);
    // Honours are merged into the titles, so each one must turn up there under the same id.
    for (const Honour& h : sim->honours().honoursOf(c))
      EXPECT_NE(std::find(ids.begin(), ids.end(), h.id), ids.end()) << h.id;
    if (c == lead) {
      // Stops before ids[0] is read from a list that is too short.
      ASSERT_GE(ids.size(), 2u);
      EXPECT_EQ(ids[0], "permanent");
      EXPECT_NE(std::find(ids.begin(), ids.end(), "bloc"), ids.end());
    }
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
