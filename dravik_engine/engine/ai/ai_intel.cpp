// The intelligence decision of a computer country: now and then an operation
// against a hostile neighbour or an enemy at war.
#include <set>
#include <vector>

#include "engine/ai/ai_system.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/intel_system.h"

namespace dravik {

void AiSystem::_intel(int country) {
  GameState& s = sim_.state;
  if (!(s.rng.nextDouble() < 0.12)) return;
  std::vector<int> candidates;
  for (const int n : sim_.index.landNeighbors(country))
    if (s.relation(country, n) < -30) candidates.push_back(n);
  // An enemy met in several wars, or also a hostile neighbour, is listed each time.
  for (const War* w : s.warsOf(country))
    for (const std::int64_t e : w->enemiesOf(country)) candidates.push_back(static_cast<int>(e));
  if (candidates.empty()) return;
  const int target = s.rng.pick(candidates);
  std::vector<IntelOpType> kinds;
  if (s.atWar(country, target)) {
    kinds = {IntelOpType::sabotage, IntelOpType::recon};
    if (!s.medieval()) kinds.push_back(IntelOpType::cyberGrid);
  } else {
    kinds = {IntelOpType::network, IntelOpType::disinformation, IntelOpType::stealTech};
  }
  sim_.intel().launch(country, target, s.rng.pick(kinds));
}

}  // namespace dravik
