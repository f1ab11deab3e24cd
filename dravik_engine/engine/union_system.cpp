#include "engine/union_system.h"

#include "engine/unfinished.h"

namespace dravik {

UnionSystem::UnionSystem(Sim& sim) : sim_(sim) {}

void UnionSystem::daily() {
  // not yet: online and modern: recompute each good's union and target; else clear them
}

std::optional<double> UnionSystem::target([[maybe_unused]] Good good) const {
  // not yet: the union's target price ratio from the market's ut
  return std::nullopt;
}

std::optional<std::string> UnionSystem::vote([[maybe_unused]] int country, [[maybe_unused]] Good good,
                                             [[maybe_unused]] double figure) {
  // not yet: vote on the union's target
  return notAvailableYet();
}

}  // namespace dravik
