// Armed forces, their deployment and the military industry of the modern build.

#include "engine/scenario.h"

namespace dravik {

void ScenarioBuilder::_buildMilitary([[maybe_unused]] int country) {
  // not yet: the force list from the defence budget, formed into armies, wings and fleets and deployed
}

void ScenarioBuilder::_buildMilitaryIndustry([[maybe_unused]] int country) {
  // not yet: arms factories by arms industry level
}

}  // namespace dravik
