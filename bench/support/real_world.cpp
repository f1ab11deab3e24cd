/*
 * Reads and parses the atlas JSON anew on each call, and builds the benchmark world on such a
 * fresh copy, so every world made here pays for a full load.
 */
#include "support/real_world.h"

#include <fstream>
#include <sstream>

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "rules/events.h"

namespace dravik {

std::shared_ptr<const WorldAtlas> realAtlas() {
  std::ifstream in(DRAVIK_ASSETS_DIR "/geo/world.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return WorldAtlas::load(text.str());
}

// A `day` the new world has already reached plays no tick.
std::unique_ptr<Sim> realWorld2026(std::int64_t day, std::shared_ptr<const EventCatalog> catalog) {
  if (!catalog) catalog = std::make_shared<const EventCatalog>();
  ScenarioBuilder builder(realAtlas(), std::move(catalog));
  auto sim = builder.build(Difficulty::normal, "USA", "world2026", 7);
  while (sim->state.day < day) sim->tick();
  return sim;
}

}  // namespace dravik
