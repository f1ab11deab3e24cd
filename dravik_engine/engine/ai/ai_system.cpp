#include "engine/ai/ai_system.h"

#include <algorithm>

#include "engine/sim.h"
#include "engine/war_system.h"

namespace dravik {

AiSystem::AiSystem(Sim& sim) : sim_(sim), economy_(sim), military_(sim), diplomacy_(sim) {}

void AiSystem::daily() {
  // not yet: automatic defence, vice presidents and ministers, plans and army orders of computer countries
}

double AiSystem::honorChance(int country, const War& war, bool defending) const {
  const GameState& s = sim_.state;
  const std::int64_t own = defending ? war.leaderD() : war.leaderA();
  const std::int64_t enemy = defending ? war.leaderA() : war.leaderD();
  double chance = defending ? 0.55 : 0.30;
  switch (s.countries.at(static_cast<std::size_t>(country)).personality) {
    case AiPersonality::loyal:
      chance += 0.25;
      break;
    case AiPersonality::isolationist:
      chance -= 0.30;
      break;
    case AiPersonality::opportunist:
      chance -= 0.10;
      break;
    default:
      break;
  }
  if (own >= 0) chance += s.relation(country, static_cast<int>(own)) / 250;
  if (enemy >= 0) {
    chance -= s.relation(country, static_cast<int>(enemy)) / 300;
    if (sim_.war().militaryRatio(static_cast<int>(enemy), country) > 2) chance -= 0.25;
  }
  if (s.atWarAny(country)) chance -= 0.20;
  if (!defending && !war.justified) chance -= 0.20;
  return std::clamp(chance, 0.05, 0.95);
}

bool AiSystem::willHonorCall(int country, const War& war, bool defending) {
  const double chance = honorChance(country, war, defending);
  return sim_.state.rng.nextDouble() < chance;
}

}  // namespace dravik
