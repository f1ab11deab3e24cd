// World crises and world events on the real atlas: a crisis in world2026
// strikes the oil importers and is answered by every computer country, prices
// and imported inflation follow it through the tick; as an online round, the
// world events fire and a treasure is marked beside the player's land.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/economy/crisis_system.h"
#include "engine/economy/economy_system.h"
#include "engine/season/world_event_system.h"
#include "model/json_util.h"
#include "rules/crises.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(CrisisRealWorld, AnOilShockThroughTheTick) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "DEU", "world2026", 2026);
  GameState& s = sim->state;
  sim->tick();
  ASSERT_TRUE(s.stats.contains("nextCrisis"));
  EXPECT_GE(s.stat("nextCrisis"), 240);

  const double oilBefore = sim->economy().price(Good::oil);
  s.stats.insertOrAssign("nextCrisis", static_cast<double>(s.day + 1));
  s.crises.push_back(Crisis{.id = s.newId(), .kind = CrisisKind::foodCrisis, .start = 0, .end = 0});
  // Drawn from the five kinds other than the last one; force the oil shock for the checks.
  const Crisis crisis = sim->crisis().start(CrisisKind::oilShock);
  const std::string& name = crisis.def().name;
  int hit = 0, answered = 0, pumped = 0;
  for (int i = 0; i < s.n(); ++i) {
    const CountryState& c = s.countries[static_cast<std::size_t>(i)];
    if (!c.alive) continue;
    hit += std::any_of(c.tempModifiers.begin(), c.tempModifiers.end(),
                       [&](const TempModifier& t) { return t.label == name; });
    if (i == s.player) continue;
    const std::string* answer = s.crises.back().responses.get(i);
    ASSERT_NE(answer, nullptr) << i;
    answered += *answer != "none";
    pumped += *answer == "pump";
  }
  EXPECT_GT(hit, 20);  // the importers
  EXPECT_GT(answered, s.n() / 2);
  EXPECT_GT(pumped, 0);  // some exporters take the exporters' answer

  for (int d = 0; d < 40; ++d) sim->tick();
  EXPECT_GT(sim->economy().price(Good::oil), oilBefore * 1.3);
  EXPECT_GT(sim->crisis().commodityIndex(), 1.2);
  EXPECT_FALSE(s.inflationHistory.empty());
  const int deu = *sim->atlas().indexOf("DEU");
  EXPECT_GT(sim->crisis().importedInflation(deu), 0);

  const std::string saved = writeJson(s.toJson());
  EXPECT_EQ(writeJson(GameState::fromJson(parseJson(saved), sim->state.atlas).toJson()), saved);
}

TEST(CrisisRealWorld, OnlineWorldEventsAndTreasure) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "FRA", "world2026", 2026);
  GameState& s = sim->state;
  const int fra = *sim->atlas().indexOf("FRA");
  s.settings.online = true;
  s.humans = {fra};
  s.players = {fra};
  for (int d = 0; d < 8; ++d) sim->tick();
  EXPECT_TRUE(s.stats.contains("worldEventLast"));
  const std::size_t worldNews = std::count_if(s.news.begin(), s.news.end(),
                                              [](const NewsItem& n) { return n.kind == NewsKind::world; });
  EXPECT_GE(worldNews, 3u);

  sim->worldEvents()._run(6);
  const int t = sim->worldEvents().treasureProvince();
  ASSERT_GE(t, 0);
  const auto& neighbours = sim->atlas().provinces[static_cast<std::size_t>(t)].neighbors;
  EXPECT_TRUE(std::any_of(neighbours.begin(), neighbours.end(), [&](int n) {
    return s.provinces[static_cast<std::size_t>(n)].controller() == fra;
  }));
  const double treasury = s.countries[static_cast<std::size_t>(fra)].treasury;
  sim->worldEvents().onCapture(t, fra);
  EXPECT_EQ(s.countries[static_cast<std::size_t>(fra)].treasury, treasury + 100000);
  EXPECT_EQ(sim->worldEvents().treasureProvince(), -1);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
