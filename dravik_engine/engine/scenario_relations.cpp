// Blocs, defence pacts, relations, free trade, the council and knowledge of the modern build.

#include "engine/scenario.h"

namespace dravik {

void ScenarioBuilder::_initBlocs([[maybe_unused]] std::string_view scenario) {
  // not yet: the atlas blocs and defence pacts (none in "multipolar")
}

void ScenarioBuilder::_initRelations([[maybe_unused]] Sim& sim, [[maybe_unused]] std::string_view scenario) {
  // not yet: starting relations ("random_world": one draw per pair) and free-trade treaties
}

void ScenarioBuilder::_initCouncil() {
  // not yet: permanent members, elected seats by region (one draw per seat over the candidates)
}

void ScenarioBuilder::_initKnowledge([[maybe_unused]] Sim& sim) {
  // not yet: what each country knows of every other
}

}  // namespace dravik
