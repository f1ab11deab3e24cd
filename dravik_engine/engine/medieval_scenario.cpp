// The campaign of 1200, which takes its own road from the first step of the build.

#include "engine/scenario.h"
#include "engine/sim.h"
#include "engine/unfinished.h"

namespace dravik {

std::unique_ptr<Sim> ScenarioBuilder::_buildMedieval([[maybe_unused]] Difficulty difficulty,
                                                     [[maybe_unused]] std::string_view player,
                                                     [[maybe_unused]] std::int64_t seed) {
  // not yet: kingdoms, royal houses, economy, armies, relations and the scripted wars of 1200
  unfinishedRecord("ScenarioBuilder::_buildMedieval");
}

}  // namespace dravik
