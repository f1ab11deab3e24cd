#include "engine/ai/ai_military.h"

#include "engine/sim.h"

namespace dravik {

double AiMilitary::desiredPower(int, double) const {
  // not yet: the national power a computer country aims for
  return 0;
}

void AiMilitary::procure(int, double) {
  // not yet: production orders towards the desired power
}

void AiMilitary::organize(int) {
  // not yet: idle units formed into armies
}

void AiMilitary::controlArmies(int) {
  // not yet: war and peacetime positions, strikes, fleets and air missions
}

void AiMilitary::autoDefend(int) {
  // not yet: idle armies of a country at war sent to the threatened provinces
}

}  // namespace dravik
